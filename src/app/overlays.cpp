#include "overlays.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>
#include <QVBoxLayout>

#include "hint_timing.h"

namespace moonrig::app {

namespace {
const char* kWelcomeText =
    "Welcome to Moonrig, the two station Earth - Moon - Earth link calculator.\n\n"
    "New here? \"Help .. Quick set up procedure\" below (or the Help tab at any time) walks you\n"
    "through entering your own station, saving it and reading the results.\n\n"
    "The window can be enlarged to any screen size.\n\n"
    "Above 24 GHz the beam of a large dish can be narrower than the Moon. Echo values\n"
    "for such beamwidths are approximate; a correction is applied at 77.5 GHz only.";
}  // namespace

WelcomePanel::WelcomePanel(QWidget* parent) : FloatingPanel(parent) {
    setObjectName("welcomePanel");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 12, 16, 12);
    auto* text = Caption(kWelcomeText);
    v->addWidget(text);
    v->addWidget(new QCheckBox("  Dont Show this Message again"));
    auto* buttons = new QHBoxLayout;
    auto* help = MakeButton("Help .. Quick set up procedure");
    start_ = MakeButton("Start Program");
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(start_);
    v->addLayout(buttons);
    connect(help, &QPushButton::clicked, this, &WelcomePanel::helpWanted);
    connect(start_, &QPushButton::clicked, this, &WelcomePanel::startWanted);
}

OptionsPanel::OptionsPanel(QWidget* parent) : FloatingPanel(parent) {
    setObjectName("optionsPanel");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 8, 10, 8);
    auto group = [](const QString& title, QButtonGroup* buttons, std::array<QRadioButton*, 4>& items,
                    const std::array<const char*, 4>& texts) {
        auto* box = new QGroupBox(title);
        auto* v = new QVBoxLayout(box);
        for (int i = 0; i < 4; ++i) {
            items[i] = new QRadioButton(texts[i]);
            buttons->addButton(items[i], i);
            v->addWidget(items[i]);
        }
        return box;
    };
    hintGroup_ = new QButtonGroup(this);
    resolutionGroup_ = new QButtonGroup(this);
    std::array<const char*, 4> hintTexts{};
    for (int i = 0; i < 4; ++i) hintTexts[i] = HintTimingFor(i).item;
    grid->addWidget(group("  On Screen Hints", hintGroup_, hints_, hintTexts), 0, 0);
    grid->addWidget(group("       Resolution", resolutionGroup_, resolution_,
                          {"None   x", "One     x.x", "Two    x.xx", "Three   x.xxx"}),
                    0, 1);
    auto* note = Caption("Both of these parameters may be saved\nalong with your *.cal file.");
    grid->addWidget(note, 1, 0, 1, 2);
    auto* exit = MakeButton("Exit - no change");
    grid->addWidget(exit, 2, 0, 1, 2);
    connect(exit, &QPushButton::clicked, this, &QWidget::hide);
    connect(resolutionGroup_, &QButtonGroup::idClicked, this, &OptionsPanel::resolutionChosen);
    connect(hintGroup_, &QButtonGroup::idClicked, this, &OptionsPanel::hintsChosen);
}

void OptionsPanel::open(int hintIndex, int resolution) {
    if (auto* b = hintGroup_->button(hintIndex)) b->setChecked(true);
    if (auto* b = resolutionGroup_->button(resolution)) b->setChecked(true);
    showInFront();
}

EngineeringPanel::EngineeringPanel(PanelBindings& bindings, QWidget* parent) : FloatingPanel(parent) {
    setObjectName("engineeringPanel");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->addWidget(Caption("Engineering Debug Control Panel"), 0, 0, 1, 2);
    grid->addWidget(Caption("Home Station"), 1, 0);
    grid->addWidget(Caption("Dx Station"), 1, 1);
    const StationPanel rows[] = {StationPanel::EngSpillPct, StationPanel::EngSpillK, StationPanel::EngFeedName,
                                 StationPanel::EngDish,     StationPanel::EngEcho,   StationPanel::EngEdgeTaper,
                                 StationPanel::EngSunY};
    int row = 2;
    for (StationPanel p : rows) {
        for (Station s : {Station::A, Station::B}) {
            auto* v = new ValuePanel(nullptr, 130);
            v->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            grid->addWidget(v, row, idx(s));
            bindings.bind(s, p, v);
        }
        ++row;
    }
    auto* close = MakeButton("Close");
    grid->addWidget(close, row, 1, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &EngineeringPanel::toggleInFront);
}

void EngineeringPanel::toggleInFront() {
    if (isVisible()) {
        hide();
        lower();
    } else {
        showInFront();
    }
}

VersionHistory::VersionHistory(QWidget* parent) : FloatingPanel(parent) {
    setObjectName("versionHistory");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    text_ = new QPlainTextEdit;
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);   // lines break where the file breaks them
    text_->setToolTip("Click to close");
    text_->viewport()->installEventFilter(this);
    v->addWidget(text_);
}

void VersionHistory::toggleWith(const QString& text) {
    if (isVisible()) {
        hide();
        return;
    }
    text_->setPlainText(text);
    // As wide as the longest line, so no word is left alone on a line of its own;
    // a window too narrow for it scrolls sideways rather than wrap.
    const QFontMetrics fm(text_->font());
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
    const int chrome = 2 * text_->frameWidth() + 2 * int(text_->document()->documentMargin()) +
                       text_->verticalScrollBar()->sizeHint().width() + 4;
    const QSize room = parentWidget() ? parentWidget()->size() - QSize(40, 40) : QSize(900, 600);
    text_->setFixedSize(std::min(widest + chrome, room.width()), std::min(360, room.height()));
    showInFront();
}

QString VersionHistory::text() const { return text_->toPlainText(); }

bool VersionHistory::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text_->viewport() && event->type() == QEvent::MouseButtonPress) {
        hide();
        return true;
    }
    return FloatingPanel::eventFilter(watched, event);
}

LoadDataPanel::LoadDataPanel(QWidget* parent) : FloatingPanel(parent) {
    setObjectName("loadDataPanel");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(12, 8, 12, 8);
    v->addWidget(Caption("     Load Data as "));
    const struct {
        const char* text;
        const char* hint;
    } buttons[] = {
        {"Home Stn", "Home Station data is loaded only into Home Station Panel."},
        {"Dx Station", "Home Station data is loaded into Dx Station Panel."},
        {"Combined", "Home Station and Dx Data is loaded into both Panels. [as origionaly saved]"},
    };
    for (int i = 0; i < 3; ++i) {
        auto* b = MakeButton(buttons[i].text, buttons[i].hint);
        v->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { emit loadWanted(i); });
    }
    connect(this, &FloatingPanel::backgroundClicked, this, &QWidget::hide);
}

}  // namespace moonrig::app
