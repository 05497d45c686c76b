#include "moon_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <functional>
#include <vector>

#include "link/engine.h"
#include "widgets.h"

namespace moonrig::app {

namespace {
// The override panel ends the override when its background is clicked.
class ClickFrame : public QFrame {
public:
    using QFrame::QFrame;
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && onClick) onClick();
        QFrame::mousePressEvent(e);
    }
};
}  // namespace

MoonPanel::MoonPanel(Calculator& calc, PanelBindings& bindings, QWidget* parent)
    : ModelWidget("Moon Data", calc, bindings, parent) {
    auto* grid = TightGrid(this);
    RowGrid rows(grid);
    // Two rows of three bare panels, then (caption, value) pairs.
    auto triple = [&](int row, std::initializer_list<std::pair<LinkPanel, const char*>> panels) {
        auto* h = new QHBoxLayout;
        h->setSpacing(2);
        std::vector<ValuePanel*> made;
        for (const auto& [p, hint] : panels) {
            auto* v = new ValuePanel;
            h->addWidget(v, 1);
            bind_.bind(p, v, Paint::Text, hint);
            made.push_back(v);
        }
        grid->addLayout(h, row, 0, 1, 4);
        return made;
    };
    triple(0, {{LinkPanel::MoonPhase, "Moon phase, a fraction of the lunation (0.5 = full Moon)"},
               {LinkPanel::MoonIllumination, "Illuminated part of the Moon"},
               {LinkPanel::MoonQuarter, "Quarter of the lunation"}});
    phaseAngle_ = triple(1, {{LinkPanel::MoonPhaseAngle, "Degrees from New Moon (0-360) double click to change."},
                             {LinkPanel::MoonDeclination, "Topocentric declination of the Moon"},
                             {LinkPanel::MoonAngSize, "Angular size of the Moon"}})[0];
    connect(phaseAngle_, &ValuePanel::doubleClicked, this, [this] { act([](Calculator& c) { BeginPhaseOverride(c); }); });
    bind_.bind(LinkPanel::MoonFlux, rows.value(2, 0, "Flux"), Paint::Text, "Moon Flux 10^ -22");
    bind_.bind(LinkPanel::MoonTemp, rows.value(2, 1, "Temp"), Paint::Text,
               "Moon temperature relative to Moon phase at 2.77cm");
    bind_.bind(LinkPanel::RadarEq, rows.value(3, 0, "Radar Eq"), Paint::Text, "Radar Eq");
    bind_.bind(LinkPanel::MoonLoss, rows.value(3, 1, "Moon Loss"));

    // The phase-angle override sits in the first two pairs of row 3 while it is in force.
    auto* frame = new ClickFrame;
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setAutoFillBackground(true);
    frame->setToolTip("Click to return to the phase of the ephemeris");
    frame->onClick = [this] { act([](Calculator& c) { EndPhaseOverride(c); }); };
    auto* h = new QHBoxLayout(frame);
    h->setContentsMargins(3, 1, 3, 1);
    h->setSpacing(4);
    h->addWidget(Caption("Phase angle"));
    phaseSpin_ = new SpinButton("Adjust Solar Flux");
    connect(phaseSpin_, &SpinButton::stepped, this, [this](bool up) {
        act([&](Calculator& c) { StepPhaseAngle(c, up ? StepDir::Up : StepDir::Down); });
    });
    h->addWidget(phaseSpin_);
    auto* angle = new ValuePanel(nullptr, 40);
    h->addWidget(angle);
    h->addStretch(1);
    grid->addWidget(frame, 3, 0, 1, 4);   // over the Radar Eq and Moon Loss pairs
    frame->raise();
    override_ = frame;
    bind_.bind(LinkPanel::PhaseOverride, angle);
    bind_.bind(LinkPanel::PhaseOverride, frame, Paint::Companion);

    const QString redHint = "If the Moon distance is not equal to the current distance the display will be red";
    bind_.bind(LinkPanel::MoonDistance, rows.value(4, 0, "In use"), Paint::Text, redHint);
    bind_.bind(LinkPanel::CurrentDistance, rows.value(4, 1, "Now"), Paint::Text, "Current Moon distance");

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    buttons->addWidget(Caption("Change Moon Distance"), 1);
    auto* useCurrent = MakeButton("= Now", "Make variable Moon distance = current Moon distance.");
    update_ = MakeButton("Update Moon", "Update Moon distance & phase and set Moon Distance to current distance.");
    buttons->addWidget(useCurrent);
    buttons->addWidget(update_);
    grid->addLayout(buttons, 5, 0, 1, 4);
    for (QPushButton* b : {useCurrent, update_})
        connect(b, &QPushButton::clicked, this, [this] {
            act([](Calculator& c) {
                RefreshMoonData(c);
                SetCurrentDistance(c);
            });
        });

    slider_ = new QSlider(Qt::Horizontal);
    slider_->setRange(0, 100);
    connect(slider_, &QSlider::valueChanged, this,
            [this](int position) { act([&](Calculator& c) { MoonDistanceSlider(c, position); }); });
    auto* sliderRow = new QHBoxLayout;
    sliderRow->addWidget(Caption("Perigee"));
    sliderRow->addWidget(slider_, 1);
    sliderRow->addWidget(Caption("Apogee"));
    grid->addLayout(sliderRow, 6, 0, 1, 4);
    bind_.bind(LinkPanel::MoonDistanceSlider, slider_, Paint::Text,
               "Variation of path loss due tho varying Moon Distance.");
}

void MoonPanel::sync() {
    const bool planet = calc_.link.ReflectivityMode > 0;
    const QString title = planet ? QString::fromStdString(calc_.display[LinkPanel::EchoTarget].text) : "Moon Data";
    if (title == this->title()) return;
    setTitle(title);
    setStyleSheet(planet ? "QGroupBox::title { color: red; }" : QString());
}

}  // namespace moonrig::app
