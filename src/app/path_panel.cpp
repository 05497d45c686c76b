#include "path_panel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "link/engine.h"
#include "moonwin/dx_now.h"
#include "widgets.h"

namespace moonrig::app {

namespace {
// Atmospheric attenuation is a question only above 10 GHz.
constexpr Real kAtmosphereFromMHz = 10000;
}  // namespace

PathPanel::PathPanel(Calculator& calc, PanelBindings& bindings, QWidget* parent)
    : ModelWidget("Two Station Path", calc, bindings, parent) {
    auto* grid = TightGrid(this);
    // The transmission panels and the atmosphere question share their place
    // with the atmosphere panel, which covers them while it is open: the
    // place is as tall as the taller of the two, whichever shows.
    auto* paths = new QWidget;
    auto* pathGrid = new QGridLayout(paths);
    pathGrid->setContentsMargins(0, 0, 0, 0);
    pathGrid->setSpacing(2);
    // The two panels are named "Tx B at Rx A" and "Tx A at Rx B"; their text says the rest.
    auto cross = [&](LinkPanel p, int row, const QString& caption) {
        auto* v = new ValuePanel;
        v->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        v->setIndent(4);
        pathGrid->addWidget(v, row, 0);
        bind_.bind(p, v, Paint::Text, caption);
        connect(v, &ValuePanel::clicked, this, [this] {
            if (calc_.link.Frequency > kAtmosphereFromMHz) act([](Calculator& c) { AtmosphereYes(c); });
        });
    };
    cross(LinkPanel::CrossBtoA, 0, "Tx B at Rx A");
    cross(LinkPanel::CrossAtoB, 1, "Tx A at Rx B");

    // The question takes three lines beside its buttons, within the place of the atmosphere panel.
    auto* prompt = new QWidget;
    auto* ph = new QHBoxLayout(prompt);
    ph->setContentsMargins(0, 0, 0, 0);
    auto* question = WrapCaption({}, 3);
    ph->addWidget(question, 1);
    yes_ = MakeButton("Yes");
    no_ = MakeButton("No");
    ph->addWidget(yes_);
    ph->addWidget(no_);
    pathGrid->addWidget(prompt, 2, 0);
    // The spatial polarisation shares the question's place: the model shows
    // one or the other, so nothing moves when the question comes.
    auto* spatial = new QWidget;
    auto* sv = new QVBoxLayout(spatial);
    sv->setContentsMargins(0, 0, 0, 0);
    sv->setSpacing(1);
    spatialPol_ = new ValuePanel;
    spatialPol_->setObjectName("spatialPolPanel");
    spatialPol_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    spatialPol_->setIndent(4);
    spatialBox_ = new QCheckBox("include spatial polarisation");
    spatialBox_->setObjectName("spatialPolBox");
    sv->addWidget(spatialPol_);
    sv->addWidget(spatialBox_);
    sv->addStretch(1);
    pathGrid->addWidget(spatial, 2, 0);
    bind_.bind(LinkPanel::SpatialPol, spatialPol_, Paint::Text);
    bind_.bind(LinkPanel::SpatialPolBox, spatial, Paint::Companion);
    connect(spatialBox_, &QCheckBox::toggled, this, [this](bool on) {
        act([on](Calculator& c) { moonwin::SetSpatialPolIncluded(c, on); });
        emit spatialPolToggled(on);
    });
    pathGrid->setRowStretch(3, 1);
    grid->addWidget(paths, 0, 0, 1, 4);
    QWidget* atmosphere = buildAtmospherePanel();
    grid->addWidget(atmosphere, 0, 0, 1, 4);
    atmosphere->raise();
    bind_.bind(LinkPanel::AtmPrompt, question);
    bind_.bind(LinkPanel::AtmPrompt, prompt, Paint::Companion);
    connect(yes_, &QPushButton::clicked, this, [this] { act([](Calculator& c) { AtmosphereYes(c); }); });
    connect(no_, &QPushButton::clicked, this, [this] { act([](Calculator& c) { AtmosphereNo(c); }); });

    auto* switches = new QHBoxLayout;
    switches->setSpacing(4);
    moonNoise_ = new ValuePanel(nullptr, 16);
    moonNoise_->setFixedSize(16, 16);
    moonNoise_->setCursor(Qt::PointingHandCursor);
    bind_.bind(LinkPanel::MoonNoiseIndicator, moonNoise_, Paint::Face);
    auto* moonNoiseLabel = new ValuePanel;
    moonNoiseLabel->setFrameStyle(QFrame::NoFrame);
    moonNoiseLabel->setAutoFillBackground(false);
    moonNoiseLabel->reserveWidthOf("Moon noise excluded");
    bind_.bind(LinkPanel::MoonNoiseLabel, moonNoiseLabel, Paint::Text,
               "Moon Noise included in calculation (gray default), excluded red.");
    for (ValuePanel* v : {moonNoise_, moonNoiseLabel})
        connect(v, &ValuePanel::clicked, this, [this] { act([](Calculator& c) { ToggleMoonNoise(c); }); });
    switches->addWidget(moonNoise_);
    switches->addWidget(moonNoiseLabel);
    switches->addStretch(1);
    auto* narrow = narrowButton_ = MakeButton("BWR", "Narrow-beam (BWR) correction of the echo at 24, 47 and 77.5 GHz");
    connect(narrow, &QPushButton::clicked, this, [this] {
        if (narrowBeam_->isVisible()) {
            narrowBeam_->hide();
            return;
        }
        for (int i = 0; i < 3; ++i) narrowBoxes_[i]->setChecked(calc_.link.NarrowBeamMask & (1 << i));
        narrowBeam_->show();
    });
    switches->addWidget(narrow);
    multiplier_ = MakeButton("  x 10 Multiplier");
    switches->addWidget(multiplier_);
    bind_.bind(LinkPanel::Multiplier, multiplier_, Paint::Face, "Data input multiplier");
    connect(multiplier_, &QPushButton::clicked, this, [this] { act([](Calculator& c) { ToggleMultiplier(c); }); });
    grid->addLayout(switches, 1, 0, 1, 4);
    // The narrow-beam boxes open over the switches and the foot of the paths;
    // their "Close" gives them back.
    QWidget* narrowBeam = buildNarrowBeamPanel();
    grid->addWidget(narrowBeam, 0, 0, 2, 4, Qt::AlignBottom);
    narrowBeam->raise();
    grid->setColumnStretch(1, 1);
}

QWidget* PathPanel::buildAtmospherePanel() {
    auto* panel = new QFrame;
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAutoFillBackground(true);
    bind_.bind(LinkPanel::AtmPanel, panel, Paint::Companion);
    auto* grid = TightGrid(panel);
    auto lossRow = [&](Station s, LinkPanel p, int row, const QString& caption) {
        grid->addWidget(Caption(caption), row, 0);
        auto* v = new ValuePanel(nullptr, 60);
        grid->addWidget(v, row, 1);
        bind_.bind(p, v, Paint::Text, caption);
        const struct {
            Param param;
            const char* hint;
        } steps[] = {{Param::AtmLossX1, "X 1"}, {Param::AtmLossX01, "X 0.1"}, {Param::AtmLossX001, "X 0.01"}};
        int col = 2;
        for (const auto& st : steps) {
            auto* spin = new SpinButton(st.hint);
            const Param param = st.param;
            connect(spin, &SpinButton::stepped, this, [this, s, param](bool up) {
                act([&](Calculator& c) { StepParameter(c, s, param, up ? StepDir::Up : StepDir::Down); });
            });
            grid->addWidget(spin, row, col++);
        }
    };
    lossRow(Station::A, LinkPanel::AtmPanelA, 0, "Hm Atmospheric Loss");
    lossRow(Station::B, LinkPanel::AtmPanelB, 1, "Dx Atmospheric Loss");
    auto crossRow = [&](LinkPanel p, int row, const QString& caption) {
        grid->addWidget(Caption(caption), row, 0);
        auto* v = new ValuePanel(nullptr, 60);
        grid->addWidget(v, row, 1);
        bind_.bind(p, v, Paint::Text, caption);
    };
    crossRow(LinkPanel::AtmPanelCrossBtoA, 2, "Tx B at Rx A");
    crossRow(LinkPanel::AtmPanelCrossAtoB, 3, "Tx A at Rx B");
    auto* close = atmClose_ = MakeButton("Close");
    grid->addWidget(close, 3, 2, 1, 3);
    connect(close, &QPushButton::clicked, this, [this] { act([](Calculator& c) { AtmosphereClose(c); }); });
    grid->setColumnStretch(5, 1);
    return panel;
}

QWidget* PathPanel::buildNarrowBeamPanel() {
    narrowBeam_ = new QFrame;
    static_cast<QFrame*>(narrowBeam_)->setFrameStyle(QFrame::Panel | QFrame::Raised);
    narrowBeam_->setAutoFillBackground(true);
    auto* grid = new QGridLayout(narrowBeam_);
    grid->setContentsMargins(4, 1, 4, 1);
    grid->setVerticalSpacing(1);
    const char* bands[] = {"24.048 GHz", "47.088 GHz", "77.500 GHz"};
    for (int i = 0; i < 3; ++i) {
        narrowBoxes_[i] = new QCheckBox(bands[i]);
        grid->addWidget(narrowBoxes_[i], 0, i);
    }
    grid->addWidget(Caption("Only applied to Echo S/N"), 1, 0, 1, 2);
    auto* close = narrowClose_ = MakeButton("Close");
    grid->addWidget(close, 1, 2);
    connect(close, &QPushButton::clicked, this, [this] {
        narrowBeam_->hide();
        const bool b24 = narrowBoxes_[0]->isChecked(), b47 = narrowBoxes_[1]->isChecked(),
                   b77 = narrowBoxes_[2]->isChecked();
        act([&](Calculator& c) { SetNarrowBeamMask(c, b24, b47, b77); });
    });
    narrowBeam_->hide();
    // Its row is kept while it is closed: opening it moves nothing.
    QSizePolicy policy = narrowBeam_->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    narrowBeam_->setSizePolicy(policy);
    return narrowBeam_;
}

void PathPanel::openAtmospherePanel() {
    act([](Calculator& c) { ReopenAtmospherePanel(c); });
}

void PathPanel::sync() {
    const QSignalBlocker quiet(spatialBox_);
    spatialBox_->setChecked(calc_.link.SpatialPolIncluded);
    // The boxes show the mask in force; while the panel is open they hold the user's choice.
    if (narrowBeam_->isVisible()) return;
    for (int i = 0; i < 3; ++i) narrowBoxes_[i]->setChecked(calc_.link.NarrowBeamMask & (1 << i));
}

}  // namespace moonrig::app
