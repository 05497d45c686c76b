#include "sky_map_window.h"

#include <QButtonGroup>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "widgets.h"

namespace moonrig::app {

using namespace moonrig::astro;

namespace {
QColor FromBgr(BgrColour c) { return QColor::fromRgb(RgbOf(c)); }
constexpr int kTickMs = 10;
}  // namespace

// ------------------------------------------------------------ picture

SkyPictureWidget::SkyPictureWidget(QWidget* parent) : QWidget(parent) {
    setFixedSize(kSkyMapWidth, kSkyMapHeight);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SkyPictureWidget::setPicture(const QImage& picture) {
    picture_ = picture.convertToFormat(QImage::Format_RGB32);
    update();
}

void SkyPictureWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, picture_);
    if (!frame_) return;
    const SkyMapFrame& f = *frame_;
    // The local sidereal-time line with its time.
    p.setPen(Qt::white);
    p.drawLine(f.lstX, kMapBottom, f.lstX, 0);
    QFont small = font();
    small.setPointSize(7);
    p.setFont(small);
    const int ascent = p.fontMetrics().ascent();
    // Beside the picture's title box the time goes below it, so neither text
    // is written over the other.
    const int titleRight = kMapLeft + 2 + 104;
    const int textWidth = p.fontMetrics().horizontalAdvance("LMST  00:00");
    const int below = (f.lstX + 4 <= titleRight && f.lstX + 4 + textWidth >= kMapLeft) ? 14 : 0;
    p.drawText(f.lstX + 4, 5 + below + ascent, "LMST");
    p.drawText(f.lstX + 4, 15 + below + ascent, QString::fromStdString(f.lstText));
    for (const SkyMarker& m : f.markers) {
        p.setPen(FromBgr(m.colour));
        p.setBrush(Qt::NoBrush);
        for (int r = 5; r >= 2; --r) p.drawEllipse(QPoint(m.at.x, m.at.y), r, r);
        if (!m.name.empty()) p.drawText(m.at.x - 10, m.at.y - 18 + ascent, QString::fromStdString(m.name));
    }
}

void SkyPictureWidget::mouseMoveEvent(QMouseEvent* e) {
    emit mouseAt(e->position().toPoint());
    QWidget::mouseMoveEvent(e);
}

// ------------------------------------------------------------ window

SkyMapWindow::SkyMapWindow(Calculator& calc, const QString& dataDir, QWidget* parent)
    : QWidget(parent, Qt::Window),
      calc_(calc),
      view_([this](Pixel px) -> BgrColour {
          const QImage& img = picture_->picture();
          if (px.x < 0 || px.y < 0 || px.x >= img.width() || px.y >= img.height()) return kBlack;
          return BgrOf(img.pixel(px.x, px.y) & 0xFFFFFF);
      },
            &grid_) {
    setWindowTitle("Orvex Background Sky Temperature");
    std::string error;
    grid_.Load(QDir(QDir(dataDir).filePath(kSkyGridFile)).filesystemAbsolutePath(), error);   // without it the picture's levels
    picture_ = new SkyPictureWidget;
    QImage img(QDir(dataDir).filePath(kSkyPictureFile));
    if (img.isNull()) {
        img = QImage(kSkyMapWidth, kSkyMapHeight, QImage::Format_RGB32);
        img.fill(Qt::black);
    }
    picture_->setPicture(img);
    picture_->setFrame(&shown_);
    connect(picture_, &SkyPictureWidget::mouseAt, this, [this](QPoint p) {
        view_.MouseMoved({p.x(), p.y()});
        refresh(false);
    });

    // The "Sources" selector below the picture, nine columns.
    auto* selector = new QWidget;
    auto* sg = new QGridLayout(selector);
    sg->setContentsMargins(4, 0, 4, 0);
    sg->setHorizontalSpacing(6);
    sg->setVerticalSpacing(0);
    sources_ = new QButtonGroup(this);
    int i = 0;
    for (const SkySource& s : SkySources()) {
        auto* b = new QRadioButton(s.caption);
        sources_->addButton(b, i);
        sg->addWidget(b, i % 3, i / 3);
        ++i;
    }
    connect(sources_, &QButtonGroup::idClicked, this, &SkyMapWindow::selectSource);


    // The side panels.
    auto* side = new QGridLayout;
    side->setContentsMargins(4, 4, 4, 4);
    side->setVerticalSpacing(2);
    int row = 0;
    const auto value = [&](const QString& name, const QString& caption, const QString& hint = {}) {
        auto* v = new ValuePanel(nullptr, 120);
        v->setObjectName(name);
        v->setToolTip(hint);
        if (!caption.isEmpty()) side->addWidget(Caption(caption), row, 0);
        side->addWidget(v, row++, caption.isEmpty() ? 0 : 1, 1, caption.isEmpty() ? 2 : 1);
        return v;
    };
    value("Source", "Source");
    value("UtcTime", "UTC");
    value("UtcDate", "");
    value("LocalTime", "Local");
    value("LocalDate", "");
    value("Azimuth", "Azimuth");
    value("Elevation", "Elevation");
    raCaption_ = Caption("Right Ascension");
    side->addWidget(raCaption_, row, 0);
    auto* ra = new ValuePanel(nullptr, 120);
    ra->setObjectName("RightAscension");
    side->addWidget(ra, row++, 1);
    auto* raMode = new ValuePanel;
    raMode->setText("Dec or Hrs");
    raMode->setObjectName("RaMode");
    raMode->setFrameStyle(QFrame::Panel | QFrame::Raised);
    connect(raMode, &ValuePanel::clicked, this, [this] {
        view_.ToggleRaMode();
        refresh(false);
    });
    side->addWidget(raMode, row++, 1);
    value("Declination", "Declination");
    auto* decMode = new ValuePanel;
    decMode->setText("Dec or Hrs");
    decMode->setObjectName("DecMode");
    decMode->setFrameStyle(QFrame::Panel | QFrame::Raised);
    connect(decMode, &ValuePanel::clicked, this, [this] {
        view_.ToggleDecMode();
        refresh(false);
    });
    side->addWidget(decMode, row++, 1);
    value("HourAngle", "GHA");
    value("SkyTemp", "Sky Temp", "Sky temperature at 400 MHz under the marker or the mouse");

    // Park controls.
    parkGroup_ = new QWidget;
    auto* ph = new QHBoxLayout(parkGroup_);
    ph->setContentsMargins(0, 0, 0, 0);
    ph->addWidget(Caption("Park El."));
    auto* parkSpin = new SpinButton("Park elevation");
    connect(parkSpin, &SpinButton::stepped, this, [this](bool up) {
        view_.StepPark(up);
        refresh(false);
    });
    ph->addWidget(parkSpin);
    auto* parkValue = new ValuePanel(nullptr, 40);
    parkValue->setObjectName("Park");
    ph->addWidget(parkValue);
    ph->addStretch(1);
    side->addWidget(parkGroup_, row++, 0, 1, 2);

    // The "User RA/Dec" entry: right ascension in hours, declination in degrees.
    userGroup_ = new QWidget;
    auto* ug = new QHBoxLayout(userGroup_);
    ug->setContentsMargins(0, 0, 0, 0);
    const auto box = [&](const char* name, const QString& caption, double lo, double hi, const QString& hint) {
        ug->addWidget(Caption(caption));
        auto* e = new QLineEdit("0");
        e->setObjectName(name);
        e->setToolTip(hint);
        e->setMaximumWidth(70);
        auto* validator = new QDoubleValidator(lo, hi, 4, e);
        validator->setNotation(QDoubleValidator::StandardNotation);
        validator->setLocale(QLocale::c());
        e->setValidator(validator);
        ug->addWidget(e);
        connect(e, &QLineEdit::editingFinished, this, [this] {
            bool raOk = false, decOk = false;
            const double ra = userBox(false)->text().toDouble(&raOk);
            const double dec = userBox(true)->text().toDouble(&decOk);
            if (raOk && decOk && view_.SetUserPosition(ra, dec)) refresh(false);
        });
    };
    box("UserRa", "RA h", 0, 24, "User right ascension, hours (0 - 24)");
    box("UserDec", "Dec °", -90, 90, "User declination, degrees (-90 - 90)");
    ug->addStretch(1);
    side->addWidget(userGroup_, row++, 0, 1, 2);

    // The Moon's figures.
    moonGroup_ = new QWidget;
    auto* mg = new QVBoxLayout(moonGroup_);
    mg->setContentsMargins(0, 2, 0, 2);
    mg->setSpacing(1);
    const std::pair<const char*, const char*> moonPanels[] = {
        {"MoonDistance", "Additional path loss referenced to a Moon perigee of 356953 kMs"},
        {"MoonLoss", ""},
        {"MoonDiameter", ""},
        {"MoonLibration", ""},
        {"MoonIllumination", ""},
        {"MoonPhase", ""},
        {"MoonQuarter", ""},
        {"MoonPhaseAngle", ""},
        {"MoonTemperature", "Moon temperature referenced to frequency selected"},
    };
    for (const auto& [name, hint] : moonPanels) {
        auto* v = new ValuePanel(nullptr, 150);
        v->setObjectName(name);
        v->setToolTip(hint);
        mg->addWidget(v);
    }
    side->addWidget(moonGroup_, row++, 0, 1, 2);

    // Time buttons.
    auto* tb = new QGridLayout;
    tb->setSpacing(2);
    const std::pair<const char*, double> steps[] = {{"+ Month", 30},        {"- Month", -30},
                                                    {"+ Day", 1},           {"- Day", -1},
                                                    {"+ Hour", 1.0 / 24},   {"- Hour", -1.0 / 24},
                                                    {"+ 10 min", 10.0 / 1440}, {"- 10 min", -10.0 / 1440}};
    int k = 0;
    for (const auto& [caption, days] : steps) {
        auto* b = MakeButton(caption);
        b->setObjectName(caption);
        const double d = days;
        connect(b, &QPushButton::clicked, this, [this, d] {
            view_.StepOffsetDays(d);
            refresh(false);
        });
        tb->addWidget(b, k / 2, k % 2);
        ++k;
    }
    current_ = MakeButton("Current Time");
    current_->setObjectName("Current Time");
    connect(current_, &QPushButton::clicked, this, [this] {
        view_.RestoreCurrentTime();
        refresh(false);
    });
    tb->addWidget(current_, k / 2, 0, 1, 2);
    side->addLayout(tb, row++, 0, 1, 2);

    diagnostic_ = new ValuePanel(nullptr, 120);
    diagnostic_->setObjectName("Diagnostic");
    diagnostic_->setVisible(false);
    side->addWidget(diagnostic_, row++, 0, 1, 2);
    side->setRowStretch(row++, 1);
    auto* close = MakeButton("&Close [Esc]");
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    side->addWidget(close, row++, 0, 1, 2);

    // A double click on the side panel shows the marker's pixel.
    auto* sidePanel = new QFrame;
    sidePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    sidePanel->setLayout(side);
    sidePanel->installEventFilter(this);
    // The picture at the top left, the side panels beside it, the selector below both.
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 2);
    v->setSpacing(1);
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(picture_, 0, Qt::AlignTop);
    h->addWidget(sidePanel, 1);
    v->addLayout(h);
    auto* sourcesCaption = Caption("Sources");
    sourcesCaption->setContentsMargins(4, 0, 0, 0);
    v->addWidget(sourcesCaption);
    v->addWidget(selector);
    setFixedWidth(1052);

    timer_ = new QTimer(this);
    timer_->setInterval(kTickMs);
    connect(timer_, &QTimer::timeout, this, &SkyMapWindow::tick);
}

SkyMapWindow::~SkyMapWindow() = default;

QPushButton* SkyMapWindow::timeButton(const QString& caption) const { return findChild<QPushButton*>(caption); }
QLabel* SkyMapWindow::panel(const QString& name) const { return findChild<QLabel*>(name); }
QLineEdit* SkyMapWindow::userBox(bool declination) const {
    return findChild<QLineEdit*>(declination ? "UserDec" : "UserRa");
}

SkyMapStation SkyMapWindow::station() const {
    SkyMapStation s;
    s.latitudeDeg = static_cast<double>(calc_.home.HomeLat);
    s.longitudeDeg = static_cast<double>(calc_.home.HomeLon);
    s.heightM = static_cast<double>(calc_.home.HomeHeight);
    s.utcOffsetHours = static_cast<double>(calc_.home.HomeUtcOffset);
    s.frequencyMHz = static_cast<double>(calc_.link.Frequency);
    s.resolution = calc_.link.Resolution;
    return s;
}

void SkyMapWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Activation: the state of a fresh window, the timer running.
    view_.Activate();
    if (QAbstractButton* b = sources_->button(view_.Source())) b->setChecked(true);
    refresh(true);
    timer_->start();
}

void SkyMapWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (e->spontaneous()) return;
    timer_->stop();
    calc_.home.HomeLat = calc_.home.ConfirmedLat;
    calc_.home.HomeLon = calc_.home.ConfirmedLon;
    emit closed();
}

void SkyMapWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) close();
    else QWidget::keyPressEvent(e);
}

bool SkyMapWindow::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonDblClick) {
        view_.ToggleDiagnostic();
        diagnostic_->setVisible(view_.DiagnosticShown());
        refresh(false);
    }
    return QWidget::eventFilter(o, e);
}

void SkyMapWindow::selectSource(int item) {
    view_.SelectSource(item);
    refresh(false);
}

void SkyMapWindow::tick() { refresh(false); }

void SkyMapWindow::refresh(bool force) {
    const UtcTime now = clock_->NowUtc();
    const SkyMapStation st = station();
    if (force) view_.Update(now, clock_->DaylightSavingInForce(), st);
    else if (!view_.Tick(now, clock_->DaylightSavingInForce(), st)) return;
    ++ticksWithWork_;
    const SkyMapFrame& f = view_.Frame();
    if (f == shown_) return;
    const bool redraw = f.markers != shown_.markers || f.lstX != shown_.lstX || f.lstText != shown_.lstText;
    present(f);
    shown_ = f;
    if (redraw) picture_->update();
}

void SkyMapWindow::present(const SkyMapFrame& f) {
    const auto set = [this](const char* name, const std::string& text) {
        if (QLabel* l = panel(name)) l->setText(QString::fromStdString(text));
    };
    set("Source", f.sourceName);
    set("UtcTime", f.utcTime);
    set("UtcDate", f.utcDate);
    set("LocalTime", f.localTime);
    set("LocalDate", f.localDate);
    set("Azimuth", f.azimuthText);
    set("Elevation", f.elevationText);
    set("RightAscension", f.rightAscensionText);
    set("Declination", f.declinationText);
    set("HourAngle", f.hourAngleText);
    set("SkyTemp", f.skyTemperatureText);
    set("Park", f.parkText);
    set("Diagnostic", f.diagnosticText);
    set("MoonDistance", f.moonDistance);
    set("MoonLoss", f.moonLoss);
    set("MoonDiameter", f.moonDiameter);
    set("MoonLibration", f.moonLibration);
    set("MoonIllumination", f.moonIllumination);
    set("MoonPhase", f.moonPhase);
    set("MoonQuarter", f.moonQuarter);
    set("MoonPhaseAngle", f.moonPhaseAngle);
    set("MoonTemperature", f.moonTemperature);
    raCaption_->setText(QString::fromStdString(f.rightAscensionCaption));
    panel("HourAngle")->setVisible(f.hourAngleVisible);
    moonGroup_->setVisible(f.moonPanelVisible);
    parkGroup_->setVisible(f.parkControlsVisible);
    userGroup_->setVisible(f.userControlsVisible);
    // Dates in the offset colour while the time is stepped away from now.
    const QString dateStyle = f.offsetInForce ? QString("background-color: %1;").arg(FromBgr(kOffsetDateColour).name())
                                              : QString();
    for (const char* name : {"UtcTime", "UtcDate", "LocalTime", "LocalDate"}) panel(name)->setStyleSheet(dateStyle);
    current_->setText(QString::fromStdString(f.timeButtonText));
    current_->setStyleSheet(f.offsetInForce ? "color: red;" : "color: black;");
}

}  // namespace moonrig::app
