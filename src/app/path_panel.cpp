#include "path_panel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include "link/engine.h"
#include "widgets.h"

namespace moonrig::app {

namespace {
// Atmospheric attenuation is a question only above 10 GHz.
constexpr Real kAtmosphereFromMHz = 10000;
}  // namespace

PathPanel::PathPanel(Calculator& calc, PanelBindings& bindings, QWidget* parent)
    : ModelWidget("Two Station Path", calc, bindings, parent) {
    auto* grid = TightGrid(this);
    // The two panels are named "Tx B at Rx A" and "Tx A at Rx B"; their text says the rest.
    auto cross = [&](LinkPanel p, int row, const QString& caption) {
        auto* v = new ValuePanel;
        v->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        v->setIndent(4);
        grid->addWidget(v, row, 0, 1, 4);
        bind_.bind(p, v, Paint::Text, caption);
        connect(v, &ValuePanel::clicked, this, [this] {
            if (calc_.link.Frequency > kAtmosphereFromMHz) act([](Calculator& c) { AtmosphereYes(c); });
        });
    };
    cross(LinkPanel::CrossBtoA, 0, "Tx B at Rx A");
    cross(LinkPanel::CrossAtoB, 1, "Tx A at Rx B");
    grid->addWidget(buildAtmospherePanel(), 2, 0, 1, 4);

    auto* prompt = new QWidget;
    auto* ph = new QHBoxLayout(prompt);
    ph->setContentsMargins(0, 0, 0, 0);
    auto* question = Caption({});
    ph->addWidget(question, 1);
    yes_ = MakeButton("Yes");
    no_ = MakeButton("No");
    ph->addWidget(yes_);
    ph->addWidget(no_);
    grid->addWidget(prompt, 3, 0, 1, 4);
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
    bind_.bind(LinkPanel::MoonNoiseLabel, moonNoiseLabel, Paint::Text,
               "Moon Noise included in calculation (gray default), excluded red.");
    for (ValuePanel* v : {moonNoise_, moonNoiseLabel})
        connect(v, &ValuePanel::clicked, this, [this] { act([](Calculator& c) { ToggleMoonNoise(c); }); });
    switches->addWidget(moonNoise_);
    switches->addWidget(moonNoiseLabel);
    switches->addStretch(1);
    auto* narrow = MakeButton("BWR", "Narrow-beam (BWR) correction of the echo at 24, 47 and 77.5 GHz");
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
    grid->addLayout(switches, 4, 0, 1, 4);
    grid->addWidget(buildNarrowBeamPanel(), 5, 0, 1, 4);
    grid->setColumnStretch(1, 1);
}

QWidget* PathPanel::buildAtmospherePanel() {
    auto* panel = new QFrame;
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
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
    auto* close = MakeButton("Close");
    grid->addWidget(close, 3, 2, 1, 3);
    connect(close, &QPushButton::clicked, this, [this] { act([](Calculator& c) { AtmosphereClose(c); }); });
    grid->setColumnStretch(5, 1);
    return panel;
}

QWidget* PathPanel::buildNarrowBeamPanel() {
    narrowBeam_ = new QFrame;
    static_cast<QFrame*>(narrowBeam_)->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* h = new QHBoxLayout(narrowBeam_);
    h->setContentsMargins(4, 2, 4, 2);
    const char* bands[] = {"24.048 GHz", "47.088 GHz", "77.500 GHz"};
    for (int i = 0; i < 3; ++i) {
        narrowBoxes_[i] = new QCheckBox(bands[i]);
        h->addWidget(narrowBoxes_[i]);
    }
    h->addWidget(Caption("Only applied to Echo S/N"), 1);
    auto* close = MakeButton("Close");
    h->addWidget(close);
    connect(close, &QPushButton::clicked, this, [this] {
        narrowBeam_->hide();
        const bool b24 = narrowBoxes_[0]->isChecked(), b47 = narrowBoxes_[1]->isChecked(),
                   b77 = narrowBoxes_[2]->isChecked();
        act([&](Calculator& c) { SetNarrowBeamMask(c, b24, b47, b77); });
    });
    narrowBeam_->hide();
    return narrowBeam_;
}

void PathPanel::openAtmospherePanel() {
    act([](Calculator& c) { ReopenAtmospherePanel(c); });
}

void PathPanel::sync() {
    // The boxes show the mask in force; while the panel is open they hold the user's choice.
    if (narrowBeam_->isVisible()) return;
    for (int i = 0; i < 3; ++i) narrowBoxes_[i]->setChecked(calc_.link.NarrowBeamMask & (1 << i));
}

}  // namespace moonrig::app
