#include "rx_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>

#include "receiver/rx_tables.h"

namespace moonrig::app {

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }
QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QColor ScreenColour(RxColour c) {
    switch (c) {
    case RxColour::Black: return Qt::black;
    case RxColour::Red: return QColor(255, 0, 0);
    case RxColour::Blue: return QColor(0, 0, 255);
    case RxColour::Green: return QColor(0, 128, 0);
    case RxColour::Yellow: return QColor(255, 255, 0);
    case RxColour::MoneyGreen: return QColor(192, 220, 192);
    case RxColour::SkyBlue: return QColor(166, 202, 240);
    case RxColour::Cream: return QColor(238, 235, 221);   // the toolkit colour value 14544110
    case RxColour::Default: break;
    }
    return {};
}

// A sunken value box. When it belongs to a spin control the arrow keys and
// the mouse wheel step it too.
class ValueBox : public QLabel {
public:
    explicit ValueBox(int minWidth) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setAlignment(Qt::AlignCenter);
        setTextFormat(Qt::PlainText);
        setAutoFillBackground(true);
        setMinimumWidth(minWidth);
        setMinimumHeight(20);
    }
    std::function<void(bool up)> onStep;

protected:
    void wheelEvent(QWheelEvent* e) override {
        if (!onStep) return QLabel::wheelEvent(e);
        wheel_ += e->angleDelta().y();
        for (; wheel_ >= 120; wheel_ -= 120) onStep(true);
        for (; wheel_ <= -120; wheel_ += 120) onStep(false);
        e->accept();
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (onStep && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) {
            onStep(e->key() == Qt::Key_Up);
            return;
        }
        QLabel::keyPressEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (onStep) setFocus(Qt::MouseFocusReason);
        QLabel::mousePressEvent(e);
    }

private:
    int wheel_ = 0;   // eighths of a degree not yet turned into steps
};

// A coloured panel that answers a click (reference bars, the default-cold-sky
// box, the metric switch).
class ClickPanel : public QLabel {
public:
    explicit ClickPanel(std::function<void()> onClick) : onClick_(std::move(onClick)) {
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        setAutoFillBackground(true);
        setAlignment(Qt::AlignCenter);
        setTextFormat(Qt::PlainText);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        QLabel::mousePressEvent(e);
        if (onClick_) onClick_();
    }

private:
    std::function<void()> onClick_;
};

// One element of the chain picture. The chain line runs through every
// element from edge to edge, so that neighbours join up.
class ChainElement : public QWidget {
public:
    enum class Kind { Antenna, Relay, Cable, Lna, Receiver };
    ChainElement(Kind kind, const QString& label) : kind_(kind), label_(label) { setFixedHeight(58); }
    void setState(bool shown, bool terminated, const QString& label) {
        if (shown == shown_ && terminated == terminated_ && label == label_) return;
        shown_ = shown, terminated_ = terminated, label_ = label;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int y = 22, cx = width() / 2;
        QPen line(QColor(40, 40, 40), 2);
        p.setPen(line);
        const int left = kind_ == Kind::Antenna ? cx : 0;
        const int right = kind_ == Kind::Receiver ? cx : width();
        switch (kind_) {
        case Kind::Antenna: {
            p.drawLine(cx, y, right, y);
            QPainterPath dish;
            dish.moveTo(cx - 16, y - 18);
            dish.quadTo(cx + 4, y, cx - 16, y + 18);
            p.drawPath(dish);
            p.drawLine(cx - 14, y, cx, y);
            break;
        }
        case Kind::Relay:
            p.drawLine(left, y, cx - 12, y);
            p.drawLine(cx + 12, y, right, y);
            p.setBrush(Qt::black);
            p.drawEllipse(QPoint(cx - 12, y), 2, 2);
            p.drawEllipse(QPoint(cx + 12, y), 2, 2);
            p.setBrush(Qt::NoBrush);
            if (!terminated_) {
                p.drawLine(cx + 12, y, cx - 12, y - 3);   // the lever on the antenna contact
            } else {
                // The lever down on the terminating resistor, which goes to ground.
                p.drawLine(cx + 12, y, cx, y + 9);
                QPolygon zig;
                for (int i = 0; i <= 6; ++i) {
                    const int dx = i == 0 || i == 6 ? 0 : (i % 2 ? 4 : -4);
                    zig << QPoint(cx + dx, y + 9 + i * 2);
                }
                p.drawPolyline(zig);
                p.drawLine(cx - 6, y + 21, cx + 6, y + 21);
                p.drawLine(cx - 3, y + 23, cx + 3, y + 23);
            }
            break;
        case Kind::Cable:
            p.drawLine(left, y, right, y);
            if (shown_) {
                QPen shield(QColor(90, 90, 90), 1, Qt::DashLine);
                p.setPen(shield);
                p.drawLine(left + 8, y - 4, right - 8, y - 4);
                p.drawLine(left + 8, y + 4, right - 8, y + 4);
            }
            break;
        case Kind::Lna:
            if (!shown_) {
                p.drawLine(left, y, right, y);
                break;
            }
            p.drawLine(left, y, cx - 14, y);
            p.drawLine(cx + 14, y, right, y);
            p.setBrush(QColor(192, 220, 192));
            p.drawPolygon(QPolygon({QPoint(cx - 14, y - 14), QPoint(cx - 14, y + 14), QPoint(cx + 14, y)}));
            break;
        case Kind::Receiver:
            p.drawLine(left, y, cx - 22, y);
            p.setBrush(QColor(230, 230, 230));
            p.drawRect(cx - 22, y - 14, 44, 28);
            p.drawText(QRect(cx - 22, y - 14, 44, 28), Qt::AlignCenter, "Rx");
            break;
        }
        p.setPen(Qt::black);
        p.drawText(QRect(0, 42, width(), 16), Qt::AlignHCenter | Qt::AlignTop, label_);
    }

private:
    Kind kind_;
    QString label_;
    bool shown_ = true;
    bool terminated_ = false;
};

constexpr int kColumnWidth = 166;   // px, one element of the chain

QLabel* Caption(const QString& text, QWidget* parent = nullptr) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);   // long captions take two lines rather than being cut
    return l;
}

QLabel* Heading(const QString& text) {
    auto* l = Caption(text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QPushButton* Button(const RxText& t, const char* name) {
    auto* b = new QPushButton(Q(t.caption));
    b->setObjectName(name);
    b->setAutoDefault(false);
    if (*t.hint) b->setToolTip(Q(t.hint));
    return b;
}

QFrame* Column() {
    auto* f = new QFrame;
    f->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    auto* v = new QVBoxLayout(f);
    v->setContentsMargins(5, 4, 5, 4);
    v->setSpacing(3);
    return f;
}

QVBoxLayout* ColumnLayout(QWidget* column) { return static_cast<QVBoxLayout*>(column->layout()); }

// The platform's open and save dialogs for receiver data files.
class PlatformRxDialogs : public RxFileDialogs {
public:
    QString openName(QWidget* parent, const QString& folder) override {
        return run(parent, folder, QFileDialog::AcceptOpen, "Get Rx Data");
    }
    QString saveName(QWidget* parent, const QString& folder) override {
        return run(parent, folder, QFileDialog::AcceptSave, "Save Rx Data");
    }

private:
    static QString run(QWidget* parent, const QString& folder, QFileDialog::AcceptMode mode, const QString& title) {
        QFileDialog d(parent, title, folder, "Data (*.rec)");
        d.setAcceptMode(mode);   // saving asks before it replaces a file
        d.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        d.setDefaultSuffix("rec");
        // Qt's own dialog: a modal widget of this program, so that closing it
        // does not count as a new activation of the window.
        d.setOption(QFileDialog::DontUseNativeDialog);
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
        return d.selectedFiles().first();
    }
};

}  // namespace

struct RxWindow::Binding {
    RxBox box;
    QPointer<QWidget> widget;
    bool text, face, visibility;
    QPalette base;
};

RxWindow::RxWindow(Calculator& calc, Prompter& prompter, QWidget* parent)
    : QWidget(parent, Qt::Window), calc_(calc), prompter_(prompter),
      platformDialogs_(std::make_unique<PlatformRxDialogs>()) {
    setWindowTitle(Q(kRxWindowCaption));
    setObjectName("RxWindow");

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 4, 6, 6);
    outer->setSpacing(4);

    // The tab strip shared with the two-station window, and the status line.
    auto* top = new QHBoxLayout;
    tabs_ = new QTabBar;
    tabs_->setObjectName("tabs");
    for (const char* t : kRxTabs) tabs_->addTab(Q(t));
    tabs_->setCurrentIndex(1);
    tabs_->setDrawBase(false);
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (index == 0) hide();   // "Two Station EME": back to the two-station window
    });
    top->addWidget(tabs_);
    top->addStretch(1);
    auto* status = new QLabel;
    status->setObjectName("box.StatusLine");
    status->setTextFormat(Qt::PlainText);
    QFont bold = status->font();
    bold.setBold(true);
    status->setFont(bold);
    bind(RxBox::StatusLine, status, true, false, false);
    top->addWidget(status);
    outer->addLayout(top);

    // The chain: a picture element above each element's inputs.
    auto* chain = new QGridLayout;
    chain->setHorizontalSpacing(0);
    chain->setVerticalSpacing(2);
    const std::pair<ChainElement::Kind, const char*> elements[] = {
        {ChainElement::Kind::Antenna, "Antenna"}, {ChainElement::Kind::Relay, "Isolation Relay"},
        {ChainElement::Kind::Cable, "Cable 2"},   {ChainElement::Kind::Lna, "LNA"},
        {ChainElement::Kind::Cable, "Cable 1"},   {ChainElement::Kind::Receiver, "Receiver"}};
    for (int i = 0; i < 6; ++i) {
        auto* e = new ChainElement(elements[i].first, Q(elements[i].second));
        e->setObjectName(QString("picture.%1").arg(i));
        pictures_.push_back(e);
        chain->addWidget(e, 0, i);
    }
    QWidget* columns[] = {buildAntennaColumn(), buildRelayColumn(), buildCable2Column(),
                          buildLnaColumn(),     buildCable1Column(), buildReceiverColumn()};
    for (int i = 0; i < 6; ++i) {
        // Fixed widths: switching the LNA or the relay must not move the chain.
        auto* holder = new QWidget;
        auto* h = new QVBoxLayout(holder);
        h->setContentsMargins(2, 0, 2, 0);
        h->addWidget(columns[i]);
        holder->setFixedWidth(kColumnWidth);
        chain->addWidget(holder, 1, i);
    }
    outer->addLayout(chain, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    bottom->addWidget(buildResults(), 3);
    bottom->addWidget(buildControls(), 2);
    outer->addLayout(bottom);

    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QWidget::hide);

    RecalculateReceiverView(calc_, view_);
    refresh();
}

RxWindow::~RxWindow() = default;

void RxWindow::bind(RxBox box, QWidget* w, bool text, bool face, bool visibility) {
    if (w->objectName().isEmpty()) w->setObjectName(QString("box.") + rxBoxName(box));
    bindings_.push_back({box, w, text, face, visibility, w->palette()});
}

QWidget* RxWindow::valueBox(RxBox box, int minWidth) {
    auto* b = new ValueBox(minWidth);
    bind(box, b, true, true, true);
    return b;
}

QWidget* RxWindow::mark(RxBox box) {
    auto* m = new QLabel("*");
    m->setTextFormat(Qt::PlainText);
    m->setFixedWidth(10);
    bind(box, m, true, false, true);
    return m;
}

// A spin control: its caption, the value box and the up and down arrows.
QWidget* RxWindow::spin(RxBox box, RxInput input, const char* caption) {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(1);
    if (caption && *caption) v->addWidget(Caption(Q(caption)));
    auto* row = new QHBoxLayout;
    row->setSpacing(1);
    auto* value = new ValueBox(84);
    value->setFocusPolicy(Qt::StrongFocus);
    bind(box, value, true, true, true);
    auto step = [this, input](bool up) { run([&] { RxStep(calc_, view_, input, up ? StepDir::Up : StepDir::Down); }); };
    value->onStep = step;
    row->addWidget(value, 1);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    for (bool up : {true, false}) {
        auto* b = new QToolButton;
        b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        b->setFixedSize(18, 11);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setObjectName(QString(rxBoxName(box)) + (up ? ".up" : ".down"));
        connect(b, &QToolButton::clicked, this, [step, up] { step(up); });
        arrows->addWidget(b);
    }
    row->addLayout(arrows);
    v->addLayout(row);
    return w;
}

QWidget* RxWindow::buildAntennaColumn() {
    QWidget* col = Column();
    auto* v = ColumnLayout(col);
    auto* sky = new QHBoxLayout;
    sky->setSpacing(3);
    sky->addWidget(spin(RxBox::ColdSky, RxInput::ColdSky, kRxSkyNoise.caption), 1);
    auto* defaultSky = new ClickPanel([this] { run([&] { RxDefaultColdSky(calc_, view_); }); emit mainRecordsChanged(); });
    defaultSky->setObjectName("DefaultColdSky");
    defaultSky->setToolTip(Q(kRxDefaultColdSky.hint));
    defaultSky->setFixedSize(14, 14);
    QPalette pal = defaultSky->palette();
    pal.setColor(QPalette::Window, ScreenColour(RxColour::SkyBlue));
    defaultSky->setPalette(pal);
    sky->addWidget(defaultSky, 0, Qt::AlignBottom);
    v->addLayout(sky);
    v->addWidget(spin(RxBox::SpillOver, RxInput::SpillOver, kRxSpillOver.caption));
    v->addWidget(spin(RxBox::FeedThru, RxInput::FeedThru, kRxFeedThru.caption));
    v->addWidget(Caption("Ant °K"));
    v->addWidget(valueBox(RxBox::AntennaTemp));

    // The terminating resistor, shown only while the relay terminates.
    auto* group = new QFrame;
    group->setFrameStyle(QFrame::Box | QFrame::Plain);
    bind(RxBox::ResistorGroup, group, false, false, true);
    auto* g = new QVBoxLayout(group);
    g->setContentsMargins(3, 2, 3, 3);
    g->setSpacing(2);
    g->addWidget(Caption(Q(kRxResistorTemperature.caption)));
    resistor_ = new QScrollBar(Qt::Horizontal);
    resistor_->setObjectName("ResistorTemperature");
    resistor_->setRange(kRxMinAmbientK, kRxMaxAmbientK);
    resistor_->setToolTip(Q(kRxResistorTemperature.hint));
    connect(resistor_, &QScrollBar::valueChanged, this,
            [this](int k) { run([&] { RxSetResistor(calc_, view_, k); }); });
    g->addWidget(resistor_);
    auto* temps = new QHBoxLayout;
    temps->addWidget(valueBox(RxBox::ResistorK, 44));
    temps->addWidget(valueBox(RxBox::ResistorC, 44));
    auto* reset = new QPushButton(Q(kRxResetTemperature.caption));
    reset->setObjectName("ResetResistor");
    reset->setToolTip(Q(kRxResetTemperature.hint));
    reset->setAutoDefault(false);
    connect(reset, &QPushButton::clicked, this,
            [this] { run([&] { RxSetResistor(calc_, view_, kRxReferenceAmbientK); }); });
    temps->addWidget(reset);
    g->addLayout(temps);
    g->addWidget(Caption("Rx Noise"));
    auto* change = new QHBoxLayout;
    change->addWidget(valueBox(RxBox::NoiseChange, 60));
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    bind(RxBox::NoiseChangeLabel, label, true, false, true);
    change->addWidget(label);
    g->addLayout(change);
    v->addWidget(group);
    v->addStretch(1);
    return col;
}

QWidget* RxWindow::buildRelayColumn() {
    QWidget* col = Column();
    auto* v = ColumnLayout(col);
    v->addWidget(Caption(Q(kRxRelaySwitch.caption)));
    auto* relay = new QPushButton;
    relay->setAutoDefault(false);
    relay->setToolTip(Q(kRxRelaySwitch.hint));
    bind(RxBox::RelaySwitch, relay, true, false, false);
    connect(relay, &QPushButton::clicked, this, [this] { run([&] { RxToggleTerminated(calc_, view_); }); });
    v->addWidget(relay);
    v->addWidget(spin(RxBox::Vswr, RxInput::Vswr, kRxVswr.caption));
    v->addWidget(spin(RxBox::ReturnLoss, RxInput::ReturnLoss, kRxReturnLoss.caption));
    v->addWidget(Caption("Reflection Loss"));
    auto* refl = new QHBoxLayout;
    refl->addWidget(valueBox(RxBox::MismatchLoss), 1);
    refl->addWidget(mark(RxBox::MarkReflection));
    v->addLayout(refl);
    auto* relayLoss = new QHBoxLayout;
    relayLoss->addWidget(spin(RxBox::RelayLoss, RxInput::RelayLoss, kRxRelayLoss.caption), 1);
    relayLoss->addWidget(mark(RxBox::MarkRelay), 0, Qt::AlignBottom);
    v->addLayout(relayLoss);
    v->addStretch(1);
    return col;
}

QWidget* RxWindow::buildCable2Column() {
    QWidget* col = Column();
    auto* v = ColumnLayout(col);
    auto* heading = Heading({});
    bind(RxBox::Cable2Heading, heading, true, false, false);
    v->addWidget(heading);
    coax2_ = new QComboBox;
    coax2_->setObjectName("CoaxType2");
    for (int i = 0; i < kCoaxTypeCount; ++i) coax2_->addItem(Q(CoaxName(i)));
    coax2_->addItem(QString());   // the empty item: the loss stays as it was
    coax2_->setPlaceholderText(Q(kCoaxPlaceholder));
    connect(coax2_, &QComboBox::activated, this, [this](int i) { run([&] { RxSelectCable2(calc_, view_, i); }); });
    v->addWidget(coax2_);
    v->addWidget(spin(RxBox::Cable2Length, RxInput::Cable2Length, "Length"));
    v->addWidget(valueBox(RxBox::Cable2LossPerLength));
    v->addWidget(Caption("Att B"));
    auto* att = new QHBoxLayout;
    att->addWidget(valueBox(RxBox::Cable2Att), 1);
    att->addWidget(mark(RxBox::MarkCable2));
    v->addLayout(att);
    connector_ = new QComboBox;
    connector_->setObjectName("Connector");
    for (int i = 0; i < kConnectorTypeCount; ++i) connector_->addItem(Q(ConnectorName(i)));
    connector_->setPlaceholderText(Q(kConnectorPlaceholder));
    connect(connector_, &QComboBox::activated, this,
            [this](int i) { run([&] { RxSelectConnector(calc_, view_, i); }); });
    v->addWidget(connector_);
    v->addWidget(spin(RxBox::ConnectorCount, RxInput::ConnectorCount, "#Con"));
    v->addWidget(Caption("Att Con"));
    auto* con = new QHBoxLayout;
    con->addWidget(valueBox(RxBox::ConnectorLoss), 1);
    con->addWidget(mark(RxBox::MarkConnector));
    v->addLayout(con);
    auto* label = Caption({});
    bind(RxBox::TotalLnaInputLossLabel, label, true, false, true);
    v->addWidget(label);
    auto* total = new QHBoxLayout;
    total->addWidget(valueBox(RxBox::TotalLoss2), 1);
    v->addLayout(total);
    auto* sum = Caption({});
    bind(RxBox::SumOfAll2, sum, true, false, true);
    v->addWidget(sum);
    v->addStretch(1);
    return col;
}

QWidget* RxWindow::buildLnaColumn() {
    QWidget* col = Column();
    auto* v = ColumnLayout(col);
    auto* lna = new QPushButton;
    lna->setObjectName("box.LnaSwitch");
    lna->setAutoDefault(false);
    lna->setToolTip(Q(kRxLnaSwitch.hint));
    bind(RxBox::LnaSwitch, lna, true, true, false);
    connect(lna, &QPushButton::clicked, this, [this] { run([&] { RxToggleLna(calc_, view_); }); });
    v->addWidget(lna);

    auto* group = new QWidget;
    bind(RxBox::LnaGroup, group, false, false, true);
    auto* g = new QVBoxLayout(group);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(3);
    g->addWidget(spin(RxBox::LnaNf, RxInput::LnaNf, kRxLnaNf.caption));
    g->addWidget(valueBox(RxBox::LnaTemp));
    g->addWidget(spin(RxBox::LnaGain, RxInput::LnaGain, kRxLnaGain.caption));
    g->addWidget(Caption(Q(kRxLnaTemperature.caption)));
    lnaAmbient_ = new QScrollBar(Qt::Horizontal);
    lnaAmbient_->setObjectName("LnaTemperature");
    lnaAmbient_->setRange(kRxMinAmbientK, kRxMaxAmbientK);
    lnaAmbient_->setToolTip(Q(kRxLnaTemperature.hint));
    connect(lnaAmbient_, &QScrollBar::valueChanged, this,
            [this](int k) { run([&] { RxSetLnaAmbient(calc_, view_, k); }); });
    g->addWidget(lnaAmbient_);
    auto* temps = new QHBoxLayout;
    temps->addWidget(valueBox(RxBox::LnaAmbientK, 44));
    temps->addWidget(valueBox(RxBox::LnaAmbientC, 44));
    auto* reset = new QPushButton(Q(kRxResetTemperature.caption));
    reset->setObjectName("ResetLnaTemperature");
    reset->setToolTip(Q(kRxResetTemperature.hint));
    reset->setAutoDefault(false);
    connect(reset, &QPushButton::clicked, this,
            [this] { run([&] { RxSetLnaAmbient(calc_, view_, kRxReferenceAmbientK); }); });
    temps->addWidget(reset);
    g->addLayout(temps);
    v->addWidget(group);

    auto* lossCaption = Caption("Loss in K");
    v->addWidget(lossCaption);
    v->addWidget(valueBox(RxBox::LossInK));
    // The caption goes with its box.
    bindings_.push_back({RxBox::LossInK, lossCaption, false, false, true, lossCaption->palette()});
    v->addStretch(1);
    return col;
}

QWidget* RxWindow::buildCable1Column() {
    QWidget* col = Column();
    auto* v = ColumnLayout(col);
    v->addWidget(Heading("Cable 1"));
    coax1_ = new QComboBox;
    coax1_->setObjectName("CoaxType");
    for (int i = 0; i < kCoaxTypeCount; ++i) coax1_->addItem(Q(CoaxName(i)));
    coax1_->setPlaceholderText(Q(kCoaxPlaceholder));
    connect(coax1_, &QComboBox::activated, this, [this](int i) { run([&] { RxSelectCable1(calc_, view_, i); }); });
    v->addWidget(coax1_);
    v->addWidget(spin(RxBox::Cable1Length, RxInput::Cable1Length, "Length"));
    v->addWidget(valueBox(RxBox::Cable1LossPerLength));
    v->addWidget(Caption("Att A"));
    auto* att = new QHBoxLayout;
    att->addWidget(valueBox(RxBox::Cable1Att), 1);
    att->addWidget(mark(RxBox::MarkCable1));
    v->addLayout(att);
    auto* inputLosses = Caption({});
    bind(RxBox::TotalInputLossesLabel, inputLosses, true, false, true);
    v->addWidget(inputLosses);
    v->addWidget(Caption("Total Loss 1"));
    v->addWidget(valueBox(RxBox::TotalLoss1));
    auto* sum = Caption({});
    bind(RxBox::SumOfAll1, sum, true, false, true);
    v->addWidget(sum);
    v->addStretch(1);
    return col;
}

QWidget* RxWindow::buildReceiverColumn() {
    QWidget* col = Column();
    auto* v = ColumnLayout(col);
    v->addWidget(Heading("Receiver"));
    v->addWidget(spin(RxBox::RxNf, RxInput::RxNf, kRxRxNf.caption));
    v->addWidget(valueBox(RxBox::RxTemp));
    v->addWidget(spin(RxBox::Bandwidth, RxInput::Bandwidth, kRxBandwidth.caption));
    v->addSpacing(8);

    auto* metric = new QHBoxLayout;
    auto* metricBox = new ClickPanel([this] { run([&] { RxToggleMetric(calc_, view_); }); });
    metricBox->setFixedSize(16, 16);
    metricBox->setToolTip(Q(kRxMetric.hint));
    bind(RxBox::MetricSwitch, metricBox, false, true, false);
    metric->addWidget(metricBox);
    auto* metricLabel = new QLabel(Q(kRxMetric.caption));
    metricLabel->setWordWrap(true);
    metric->addWidget(metricLabel, 1);
    v->addLayout(metric);

    auto* multiplier = new QPushButton;
    multiplier->setAutoDefault(false);
    multiplier->setToolTip(Q(kRxMultiplier.hint));
    bind(RxBox::Multiplier, multiplier, true, true, false);
    connect(multiplier, &QPushButton::clicked, this, [this] {
        run([&] { RxToggleMultiplier(calc_, view_); });
        emit mainRecordsChanged();   // the two-station window steps coarsely too
    });
    v->addWidget(multiplier);
    v->addStretch(1);
    return col;
}

QWidget* RxWindow::buildResults() {
    auto* frame = new QFrame;
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    auto* v = new QVBoxLayout(frame);
    v->setContentsMargins(5, 4, 5, 4);
    v->setSpacing(4);

    // The results, each with its reference bar.
    struct Result {
        const char* caption;
        RxBox box;
        RxReference reference;
        RxBox bar;
    };
    const Result results[] = {
        {"Rx Noise Temp °K", RxBox::RxChainTemp, RxReference::RxNoiseTemp, RxBox::ReferenceBar3},
        {"Rx Noise Figure", RxBox::RxChainNf, RxReference::RxNf, RxBox::ReferenceBar5},
        {"System Noise Temp", RxBox::SystemTemp, RxReference::SystemTemp, RxBox::ReferenceBar4},
        {"Sys Noise", RxBox::SystemNf, RxReference::SystemNf, RxBox::ReferenceBar2},
        {"System Sensitivity", RxBox::NoisePower, RxReference::Sensitivity, RxBox::ReferenceBar1},
        {"dBuV", RxBox::NoiseVoltage, RxReference::None, RxBox::Count},
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);
    int col = 0;
    for (const Result& r : results) {
        grid->addWidget(Caption(Q(r.caption)), 0, col);
        QWidget* box = valueBox(r.box, 96);
        box->setFixedHeight(24);
        grid->addWidget(box, 1, col);
        if (r.reference != RxReference::None) {
            const RxReference kind = r.reference;
            auto* bar = new ClickPanel([this, kind] { run([&] { RxSelectReference(calc_, view_, kind); }); });
            bar->setFixedHeight(8);
            bar->setFrameStyle(QFrame::NoFrame);
            bar->setToolTip(Q(kRxReferenceBar.hint));
            bind(r.bar, bar, false, true, false);
            grid->addWidget(bar, 2, col);
        }
        ++col;
    }
    v->addLayout(grid);

    // The reference box and its explanation.
    auto* refRow = new QHBoxLayout;
    auto* ref = new QFrame;
    ref->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ref->setFixedWidth(180);
    auto* r = new QVBoxLayout(ref);
    r->setContentsMargins(4, 3, 4, 3);
    r->setSpacing(2);
    for (RxBox b : {RxBox::ReferenceTop, RxBox::ReferenceValue, RxBox::ReferenceName}) {
        auto* l = Caption({});
        if (b == RxBox::ReferenceValue) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        bind(b, l, true, false, false);
        r->addWidget(l);
    }
    refRow->addWidget(ref, 0);
    QStringList memo;
    for (const char* line : kReferenceMemo) memo << Q(line);
    auto* memoLabel = Caption(memo.join('\n'));
    memoLabel->setObjectName("ReferenceMemo");
    QFont small = memoLabel->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    memoLabel->setFont(small);
    refRow->addWidget(memoLabel, 1);
    v->addLayout(refRow);
    v->addStretch(1);
    return frame;
}

QWidget* RxWindow::buildControls() {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);

    auto* bandBox = new QGroupBox(Q(kRxBandSelectorCaption));
    auto* bandGrid = new QGridLayout(bandBox);
    bandGrid->setContentsMargins(6, 2, 6, 2);
    bandGrid->setVerticalSpacing(0);
    bands_ = new QButtonGroup(this);
    for (int i = 0; i < kRxBandCount; ++i) {
        auto* b = new QRadioButton(Q(kRxBandItems[i]));
        b->setObjectName(QString("band.%1").arg(i));
        bands_->addButton(b, i);
        bandGrid->addWidget(b, i % 4, i / 4);
    }
    connect(bands_, &QButtonGroup::idClicked, this, [this](int row) { run([&] { RxSelectBand(calc_, view_, row); }); });
    v->addWidget(bandBox);

    auto* lower = new QHBoxLayout;
    // Import from the two-station window.
    auto* import = new QFrame;
    import->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    auto* iv = new QVBoxLayout(import);
    iv->setContentsMargins(4, 3, 4, 3);
    iv->setSpacing(2);
    QStringList heading;
    for (const char* line : kImportHeading) heading << Q(line);
    iv->addWidget(Caption(heading.join('\n')));
    auto* buttons = new QHBoxLayout;
    auto* home = Button(kRxHomeData, "box.HomeButton");
    bind(RxBox::HomeButton, home, true, false, false);
    connect(home, &QPushButton::clicked, this, [this] { run([&] { ImportStation(calc_, view_, Station::A); }); });
    auto* dx = Button(kRxDxData, "box.DxButton");
    bind(RxBox::DxButton, dx, true, false, false);
    connect(dx, &QPushButton::clicked, this, [this] { run([&] { ImportStation(calc_, view_, Station::B); }); });
    buttons->addWidget(home);
    buttons->addWidget(dx);
    iv->addLayout(buttons);
    iv->addWidget(valueBox(RxBox::Frequency));
    QStringList note;
    for (const char* line : kImportNote) note << Q(line);
    auto* noteLabel = Caption(note.join('\n'));
    QPalette red = noteLabel->palette();
    red.setColor(QPalette::WindowText, ScreenColour(RxColour::Red));
    noteLabel->setPalette(red);
    iv->addWidget(noteLabel);
    lower->addWidget(import, 1);

    // The receiver data files, print and exit.
    auto* files = new QVBoxLayout;
    files->setSpacing(3);
    auto* save = Button(kRxSave, "SaveRxData");
    connect(save, &QPushButton::clicked, this, [this] { saveFile(); });
    auto* get = Button(kRxGet, "GetRxData");
    connect(get, &QPushButton::clicked, this, [this] { readFile(false); });
    auto* def = Button(kRxDefaultData, "DefaultData");
    connect(def, &QPushButton::clicked, this, [this] { readFile(true); });
    auto* print = Button(kRxPrint, "PrintScreen");
    connect(print, &QPushButton::clicked, this, [this] { printWindow(); });
    auto* exit = Button(kRxExit, "Exit");
    connect(exit, &QPushButton::clicked, this, &QWidget::hide);
    for (auto* b : {save, get, def, print, exit}) files->addWidget(b);
    files->addStretch(1);
    lower->addLayout(files);
    v->addLayout(lower);
    return w;
}

template <class Op>
void RxWindow::run(Op op) {
    op();
    refresh();
}

void RxWindow::refresh() {
    for (Binding& b : bindings_) {
        if (!b.widget) continue;
        const RxPanel& p = view_.display[b.box];
        QWidget* w = b.widget;
        if (b.text) {
            const QString text = Q(p.text);
            if (auto* l = qobject_cast<QLabel*>(w); l && l->text() != text) l->setText(text);
            else if (auto* a = qobject_cast<QAbstractButton*>(w); a && a->text() != text) a->setText(text);
        }
        QPalette pal = b.base;
        if (b.text && p.colour != RxColour::Default)
            for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
                pal.setColor(role, ScreenColour(p.colour));
        if (b.face && p.face != RxColour::Default)
            for (auto role : {QPalette::Window, QPalette::Button}) pal.setColor(role, ScreenColour(p.face));
        if (pal != w->palette()) w->setPalette(pal);
        if (b.visibility && w->isVisibleTo(this) != p.visible) w->setVisible(p.visible);
    }
    syncControls();
}

// Lines the selectors, scroll bars and the picture up with the state.
void RxWindow::syncControls() {
    const RxCalcState& s = calc_.rx;
    {
        const int row = view_.BandSelectorRow;
        if (row >= 0 && row < kRxBandCount) {
            bands_->button(row)->setChecked(true);
        } else if (QAbstractButton* checked = bands_->checkedButton()) {
            bands_->setExclusive(false);
            checked->setChecked(false);
            bands_->setExclusive(true);
        }
    }
    auto setIndex = [](QComboBox* box, int index) {
        if (index < 0 || index >= box->count()) index = -1;   // a row outside the table: no valid item
        if (box->currentIndex() != index) box->setCurrentIndex(index);
    };
    setIndex(coax1_, s.Cable1Type);
    setIndex(coax2_, s.Cable2Type);
    setIndex(connector_, s.ConnectorType);
    for (auto [bar, kelvin] : {std::pair{lnaAmbient_, s.LnaAmbientK}, {resistor_, s.ResistorK}}) {
        const QSignalBlocker quiet(bar);
        bar->setValue(static_cast<int>(std::lround(kelvin)));
    }
    const RxDisplay& d = view_.display;
    static_cast<ChainElement*>(pictures_[1])->setState(true, s.Terminated, "Isolation Relay");
    static_cast<ChainElement*>(pictures_[2])->setState(
        d[RxBox::Cable2PictureLabel].visible, false,
        d[RxBox::Cable2PictureLabel].visible ? Q(d[RxBox::Cable2PictureLabel].text) : QString());
    static_cast<ChainElement*>(pictures_[3])->setState(d[RxBox::LnaPicture].visible, false,
                                                       d[RxBox::LnaLabel].visible ? Q(d[RxBox::LnaLabel].text) : QString());
}

void RxWindow::refreshFromMain() {
    {
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(1);
    }
    OpenReceiverCalculator(calc_, view_, folderPath(), prompter_);
    refresh();
}

void RxWindow::setProgramDir(const QString& folder) { folder_ = folder; }

void RxWindow::setFileDialogs(RxFileDialogs* dialogs) { dialogs_ = dialogs; }

std::filesystem::path RxWindow::folderPath() const {
    return QDir(folder_.isEmpty() ? QDir::currentPath() : folder_).filesystemAbsolutePath();
}

void RxWindow::readFile(bool forgetCurrent) {
    if (forgetCurrent) ForgetRxFile(view_);
    const RxReadChoice choice = ChooseRxFileToRead(view_, folderPath());
    std::filesystem::path path = choice.path;
    if (choice.askDialog) {
        RxFileDialogs& d = dialogs_ ? *dialogs_ : *platformDialogs_;
        const QString name = d.openName(this, QDir(folder_.isEmpty() ? QDir::currentPath() : folder_).absolutePath());
        if (name.isEmpty()) return;   // cancelled: nothing is read
        path = QFileInfo(name).filesystemAbsoluteFilePath();
    }
    run([&] { ReadRxData(calc_, view_, path, prompter_); });
}

void RxWindow::saveFile() {
    RxFileDialogs& d = dialogs_ ? *dialogs_ : *platformDialogs_;
    const QString name = d.saveName(this, QDir(folder_.isEmpty() ? QDir::currentPath() : folder_).absolutePath());
    if (name.isEmpty()) return;   // cancelled: nothing is saved and the band stays
    const int bandBefore = calc_.link.BandIndex;
    run([&] { SaveRxData(calc_, view_, QFileInfo(name).filesystemAbsoluteFilePath(), prompter_); });
    if (calc_.link.BandIndex != bandBefore) emit mainRecordsChanged();
}

void RxWindow::printWindow() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    const QPixmap image = grab();
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    QSize size = image.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    painter.setWindow(image.rect());
    painter.drawPixmap(0, 0, image);
}

void RxWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::ActivationChange) return;
    if (!isActiveWindow()) {
        // Lost to a message box or dialog of this window: coming back from it
        // is not a new activation. Otherwise the home station's chain would
        // be imported over a file just read, or over the inputs a refused
        // file was to leave alone.
        QWidget* modal = QApplication::activeModalWidget();
        returningFromModal_ = modal && modal != this;
        return;
    }
    if (returningFromModal_) {
        returningFromModal_ = false;
        return;
    }
    run([&] { ActivateReceiverWindow(calc_, view_); });
}

void RxWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (e->spontaneous()) return;
    const bool coarse = calc_.link.Multiplier;
    {
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(1);
    }
    run([&] { LeaveReceiverWindow(calc_, view_); });
    if (coarse) emit mainRecordsChanged();
    emit closed();
}

}  // namespace moonrig::app
