#include "station_block.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "antenna/antenna.h"
#include "link/engine.h"
#include "widgets.h"

namespace moonrig::app {

namespace {

// Face colours of the antenna blocks: the chosen one in the station's colour.
const QColor kChosenA(170, 200, 235);
const QColor kChosenB(192, 220, 192);   // money green
const QColor kNeutral(238, 237, 221);

// The block colour the display model gives, as a face.
QColor BlockFace(Colour c) {
    switch (c) {
    case Colour::Blue: return kChosenA;
    case Colour::Green: return kChosenB;
    default: return kNeutral;
    }
}

void PaintFace(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    if (pal.color(QPalette::Window) == c) return;
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
}

// Lines of the dish block's note area: the size in wavelengths (or the
// warning of a dish under 10 wavelengths), the feed's name and the f/D,
// beamwidth and mesh warnings.
constexpr int kDishNoteLines = 6;

// An area `lines` lines of text high in its own font, as wide as it is given.
class LineArea : public QWidget {
public:
    explicit LineArea(int lines) : lines_(lines) { setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed); }
    QSize sizeHint() const override { return {0, lines_ * fontMetrics().lineSpacing()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return false; }   // wrapped notes never make it taller

private:
    int lines_;
};

const char* kTSkySpinHint = "Vary T Sky Only .. others are fixed for chosen frequency and source.";

QGroupBox* SubBox(const QString& title) {
    auto* box = new QGroupBox(title);
    box->setFlat(false);
    return box;
}

}  // namespace

AntennaBlock::AntennaBlock(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
    setAutoFillBackground(true);
}

void AntennaBlock::mousePressEvent(QMouseEvent* e) {
    // Controls keep their clicks; what reaches here fell on the block or on a value in it.
    QGroupBox::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) {
        e->accept();
        emit clickedInside();
    }
}

StationBlock::StationBlock(Station s, Calculator& calc, PanelBindings& bindings, QWidget* parent)
    : ModelWidget(s == Station::A ? "Home Station" : "Dx Station", calc, bindings, parent), s_(s) {
    setObjectName(s == Station::A ? "stationA" : "stationB");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 0, 2, 0);
    v->setSpacing(0);
    v->addWidget(buildTransmitter());
    v->addWidget(buildReceiver());
    auto* antennas = new QHBoxLayout;
    antennas->setSpacing(2);
    antennas->addWidget(buildDish(), 8);   // the dish has a third column of values
    yagiColumn_ = new QStackedWidget;
    yagiColumn_->addWidget(buildYagi());
    yagiColumn_->addWidget(buildFeedDisplay());
    antennas->addWidget(yagiColumn_, 5);
    v->addLayout(antennas);
    v->addWidget(buildResults());
    v->addStretch(1);
}

SpinButton* StationBlock::paramSpin(Param p, const QString& hint) {
    auto* spin = new SpinButton(hint);
    connect(spin, &SpinButton::stepped, this, [this, p](bool up) {
        act([&](Calculator& c) { StepParameter(c, s_, p, up ? StepDir::Up : StepDir::Down); });
    });
    paramSpins_.emplace_back(p, spin);
    return spin;
}

SpinButton* StationBlock::spin(Param p) const {
    for (const auto& [param, spin] : paramSpins_)
        if (param == p) return spin;
    return nullptr;
}

QWidget* StationBlock::buildTransmitter() {
    auto* box = SubBox("Transmitter");
    auto* grid = TightGrid(box);
    RowGrid rows(grid);
    using SP = StationPanel;
    bind_.bind(s_, SP::TxPower, rows.spinValue(0, 0, "Power", paramSpin(Param::TxPower), 62));
    bind_.bind(s_, SP::FeedLoss, rows.spinValue(0, 1, "Loss", paramSpin(Param::FeedLoss), 44), Paint::Text,
               "Transmission Loss");
    bind_.bind(s_, SP::TxDbw, rows.value(1, 0, "Tx"), Paint::Text, "Transmitter power in dBW");
    bind_.bind(s_, SP::FeedPowerDbw, rows.value(1, 1, "Feed"), Paint::Text, "Power at the feed in dBW");
    // The EIRP of a large dish at 24 GHz runs to ten digits: it takes the width of two values.
    auto* eirp = new ValuePanel;
    grid->addWidget(Caption("EIRP"), 2, 0);
    grid->addWidget(eirp, 2, 1, 1, 2);
    bind_.bind(s_, SP::Eirp, eirp);
    bind_.bind(s_, SP::FeedPowerW, rows.value(2, 1, {}), Paint::Text, "Power at the feed");
    return box;
}

QWidget* StationBlock::buildReceiver() {
    auto* box = SubBox("Receiver");
    auto* grid = TightGrid(box);
    RowGrid rows(grid);
    using SP = StationPanel;
    bind_.bind(s_, SP::LNANf, rows.spinValue(0, 0, "LNA Nf", paramSpin(Param::LNANf), 44), Paint::Text,
               "LNA Noise Figure");
    bind_.bind(s_, SP::LNALoss, rows.spinValue(0, 1, "Pre", paramSpin(Param::LNALoss), 44), Paint::Text,
               "Loss between Antennae and LNA");
    bind_.bind(s_, SP::LNAGain, rows.spinValue(0, 2, "Gain", paramSpin(Param::LNAGain), 44), Paint::Text,
               "LNA Gain in dB");
    bind_.bind(s_, SP::LNARxLoss, rows.spinValue(1, 0, "Coax", paramSpin(Param::LNARxLoss), 44), Paint::Text,
               "Coax Loss between LNA and next amplifier (Rx /LNA) stage ");
    bind_.bind(s_, SP::RxNF, rows.spinValue(1, 1, "Rx NF", paramSpin(Param::RxNF), 44), Paint::Text,
               "Noise factor of second amplifier stage");
    auto* bandwidth = rows.spinValue(1, 2, "B/W", paramSpin(Param::RxBandwidth), 44);
    bind_.bind(s_, SP::RxBandwidth, bandwidth, Paint::Text,
               "Receiver audio Bandwidth .. click to reveal other preset options");
    connect(bandwidth, &ValuePanel::clicked, this, [this, bandwidth] { showBandwidthPresets(bandwidth); });

    // The noise rows: a caption over each value says where the figure comes from.
    auto caption = [&](StationPanel p, int col, const QString& text) {
        auto* c = Caption(text);
        c->setAlignment(Qt::AlignCenter);
        grid->addWidget(c, 2, col * 2, 1, 2);
        bind_.bind(s_, p, c);
    };
    caption(SP::TSkyCaption, 0, "T Sky");
    caption(SP::NoiseRow1Caption, 1, "Spillover");
    caption(SP::NoiseRow2Caption, 2, "Feedthrough");
    tskySpin_ = new SpinButton(kTSkySpinHint);
    connect(tskySpin_, &SpinButton::stepped, this,
            [this](bool up) { act([&](Calculator& c) { StepTSky(c, up ? StepDir::Up : StepDir::Down); }); });
    bind_.bind(s_, SP::TSky, rows.spinValue(3, 0, "Sky", tskySpin_, 44), Paint::Text,
               "Cold Sky temperature in K  for frequency or Quiet Source selected");
    bind_.bind(s_, SP::Spill, rows.spinValue(3, 1, "Spill", paramSpin(Param::Spill), 44), Paint::Text,
               "Additional Noise due to Dish spill over at 45°");
    bind_.bind(s_, SP::Feedthrough, rows.value(3, 2, "Feed"), Paint::Text,
               "Calculated value of Dish feed through at 45°");

    groundSlider_ = new QSlider(Qt::Horizontal);
    groundSlider_->setRange(223, 323);
    groundSlider_->setToolTip("Ambient temperature.");
    connect(groundSlider_, &QSlider::valueChanged, this,
            [this](int k) { act([&](Calculator& c) { SetGroundTemp(c, s_, k); }); });
    auto* ground = new QWidget;
    auto* h = new QHBoxLayout(ground);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(3);
    h->addWidget(groundSlider_, 1);
    auto* groundText = new ValuePanel(nullptr, 96);
    h->addWidget(groundText);
    auto* groundPct = new ValuePanel(nullptr, 36);
    h->addWidget(groundPct);
    grid->addWidget(Caption("Amb."), 4, 0);
    grid->addWidget(ground, 4, 1, 1, 5);
    bind_.bind(s_, SP::GroundTemp, groundText, Paint::Text, "Ambient temperature.");
    bind_.bind(s_, SP::GroundPct, groundPct, Paint::Text, "% ground");

    auto* atm = new ValuePanel;
    grid->addWidget(atm, 5, 0, 1, 6);
    bind_.bind(s_, SP::AtmSummary, atm);
    connect(atm, &ValuePanel::clicked, this, &StationBlock::atmospherePanelWanted);
    return box;
}

QWidget* StationBlock::buildDish() {
    dishBox_ = new AntennaBlock("Parabolic Reflector");
    connect(dishBox_, &AntennaBlock::clickedInside, this,
            [this] { act([&](Calculator& c) { SelectDish(c, s_); }); });
    auto* grid = TightGrid(dishBox_);
    grid->setVerticalSpacing(1);   // the dish has the most rows of the station's blocks
    grid->setColumnStretch(2, 1);  // the bare values as wide as the captioned ones
    RowGrid rows(grid);
    using SP = StationPanel;
    const bool a = s_ == Station::A;
    // Two columns: a captioned value (with its spin button) and a bare value.
    auto bare = [&](StationPanel p, int row, const QString& hint = {}) {
        auto* v = new ValuePanel;
        grid->addWidget(v, row, 2);
        bind_.bind(s_, p, v, Paint::Text, hint);
        return v;
    };
    auto spin = [&](const QString& hint, auto op) {
        auto* sp = new SpinButton(hint);
        connect(sp, &SpinButton::stepped, this,
                [this, op](bool up) { act([&](Calculator& c) { op(c, up ? StepDir::Up : StepDir::Down); }); });
        return sp;
    };
    const Station s = s_;

    bind_.bind(s_, SP::DishDiam,
               rows.spinValue(0, 0, "Diam", spin("Vary dish diameter",
                                                 [s](Calculator& c, StepDir d) { StepDishDiam(c, s, d); }), 46),
               Paint::Text, "Vary dish diameter");
    auto* metric = MakeButton("Metric");
    grid->addWidget(metric, 0, 2);
    bind_.bind(s_, SP::MetricButton, metric, Paint::Text, "Click to change between Metric and Imperial");
    connect(metric, &QPushButton::clicked, this, [this] { act([&](Calculator& c) { ToggleMetric(c, s_); }); });

    linEffSpin_ = spin("Vary Linear Efficiency", [s](Calculator& c, StepDir d) { StepLinEff(c, s, d); });
    bind_.bind(s_, SP::Efficiency, rows.spinValue(1, 0, "Eff", linEffSpin_, 46), Paint::Text,
               "Calculated Dish overall efficiency (-5% of theoetical) .. red when offset");
    bare(SP::Beamwidth, 1, "Beam width");
    auto* fd = rows.spinValue(2, 0, "f/D",
                              spin("Vary Dish f/D", [s](Calculator& c, StepDir d) { StepFocalRatio(c, s, d); }), 46);
    bind_.bind(s_, SP::FocalRatio, fd, Paint::Text, "Dish f/D .. click to fix  focal length");
    connect(fd, &ValuePanel::clicked, this,
            [this] { act([&](Calculator& c) { ToggleFixedFocalLength(c, s_); }); });
    bare(SP::GainNumeric, 2, "Dish gain as a ratio");
    auto* focal = Caption({});   // short: it never needs to wrap
    grid->addWidget(focal, 3, 0, 1, 2);
    bind_.bind(s_, SP::FocalLength, focal);
    bind_.bind(s_, SP::GainDbi, rows.value(4, 0, "Gain"), Paint::Text, "Dish gain in dBi");
    bare(SP::GainDbd, 4, "Dish gain in dBd");
    // The size in wavelengths, the feed's name and the warnings share one area
    // of a fixed height: a warning that comes or a long text moves no control.
    auto* notes = new LineArea(kDishNoteLines);
    auto* notesBox = new QVBoxLayout(notes);
    notesBox->setContentsMargins(0, 0, 0, 0);
    notesBox->setSpacing(0);
    for (StationPanel p : {SP::DiamLambda, SP::FeedName, SP::FDWarning, SP::BeamWidthWarning, SP::MeshWarning}) {
        auto* l = Caption({});
        l->setWordWrap(true);
        notesBox->addWidget(l);
        bind_.bind(s_, p, l);
        QSizePolicy policy = l->sizePolicy();
        policy.setRetainSizeWhenHidden(false);   // an empty one takes no line of the area
        l->setSizePolicy(policy);
    }
    notesBox->addStretch(1);

    // The feed: its type and name, polarisation, and the Feed Type Display.
    // All of it belongs to a dish and goes when the station is a yagi.
    feedType_ = MakeButton("Feed Type", "Choose the feed type from the feed types table");
    connect(feedType_, &QPushButton::clicked, this, &StationBlock::feedTypesWanted);
    // Beside the focal length, where the feed sits; as wide as the column (the
    // caption is short, the button's own minimum is not).
    feedType_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    feedType_->setMinimumWidth(0);
    grid->addWidget(feedType_, 3, 2);
    grid->addWidget(notes, 5, 0, 2, 3);

    linearPol_ = new QCheckBox("Linear Pol.");
    circularPol_ = new QCheckBox("Circular Pol.");
    auto* pol = new QHBoxLayout;
    pol->setSpacing(2);
    for (QCheckBox* box : {linearPol_, circularPol_}) {
        box->setStyleSheet("QCheckBox { spacing: 2px; }");   // the pair must fit the dish block's width
        pol->addWidget(box);
    }
    pol->addStretch(1);
    grid->addLayout(pol, 7, 0, 1, 3);
    bind_.bind(s_, SP::LinearPolBox, linearPol_, Paint::Companion);
    bind_.bind(s_, SP::CircularPolBox, circularPol_, Paint::Companion);
    // The two boxes are exclusive: ticking one clears the other, clearing one ticks the other.
    connect(linearPol_, &QCheckBox::clicked, this,
            [this](bool on) { act([&](Calculator& c) { SetPolarisation(c, s_, on); }); });
    connect(circularPol_, &QCheckBox::clicked, this,
            [this](bool on) { act([&](Calculator& c) { SetPolarisation(c, s_, !on); }); });

    feedDisplayButton_ = MakeButton("Feed Type Display", "Show or hide the feed figures of this dish");
    connect(feedDisplayButton_, &QPushButton::clicked, this,
            [this] { act([&](Calculator& c) { ToggleFeedDisplay(c, s_); }); });
    grid->addWidget(feedDisplayButton_, 8, 0, 1, 3, Qt::AlignLeft);
    for (QWidget* w : {static_cast<QWidget*>(feedType_), static_cast<QWidget*>(feedDisplayButton_)})
        bind_.bind(s_, SP::FeedName, w, Paint::Companion);

    auto* surface = MakeButton(a ? "Select Mesh or Solid Dish" : "Select Solid or Mesh Dish");
    grid->addWidget(surface, 9, 0, 1, 3);
    bind_.bind(s_, SP::SolidMeshButton, surface, Paint::Face);
    connect(surface, &QPushButton::clicked, this, [this] { act([&](Calculator& c) { ToggleSolidMesh(c, s_); }); });
    auto* captions = new QHBoxLayout;
    captions->setSpacing(3);
    for (StationPanel p : {SP::SurfaceLabel, SP::MeshCaption1, SP::MeshCaption2}) {
        auto* l = Caption(p == SP::MeshCaption2 ? "Mesh size" : "");
        captions->addWidget(l);
        bind_.bind(s_, p, l);
    }
    captions->addStretch(1);
    grid->addLayout(captions, 10, 0, 1, 3);

    const QString wireHint = "Diameter of the Mesh wires .. (1.65mm = 16g)";
    const QString horizHint =
        "Horizontal center to center between the wires (12.70 mm = ½')  (double click to equal horizontal value)";
    const QString vertHint =
        "Vertical center to center between the wires (12.70 mm = ½')  (double click to equal horizontal value)";
    auto meshSpin = [&](MeshQuantity q, const QString& hint) {
        return spin(hint, [s, q](Calculator& c, StepDir d) { StepMesh(c, s, q, d); });
    };
    bind_.bind(s_, SP::MeshWireDiam, rows.spinValue(11, 0, "Wire", meshSpin(MeshQuantity::WireDiam, wireHint), 46),
               Paint::Text, wireHint);
    bare(SP::MeshLeak1, 11);
    auto* horiz = rows.spinValue(12, 0, "H", meshSpin(MeshQuantity::SpacingHoriz, horizHint), 46);
    bind_.bind(s_, SP::MeshSpacingHoriz, horiz, Paint::Text, horizHint);
    bare(SP::MeshLeak2, 12);
    auto* vert = rows.spinValue(13, 0, "V", meshSpin(MeshQuantity::SpacingVert, vertHint), 46);
    bind_.bind(s_, SP::MeshSpacingVert, vert, Paint::Text, vertHint);
    // A solid dish has no vertical spacing: its caption and spin button go with it.
    bind_.bind(s_, SP::MeshSpacingVert, rows.lastCell(), Paint::Companion);
    bind_.bind(s_, SP::MeshSpacingVert, rows.lastCaption(), Paint::Companion);
    bare(SP::FeedthroughPct, 13, "Mesh feed through");
    connect(horiz, &ValuePanel::doubleClicked, this,
            [this] { act([&](Calculator& c) { EqualiseSpacing(c, s_, MeshQuantity::SpacingHoriz); }); });
    connect(vert, &ValuePanel::doubleClicked, this,
            [this] { act([&](Calculator& c) { EqualiseSpacing(c, s_, MeshQuantity::SpacingVert); }); });
    dishArrow_ = MakeButton("-->", a ? "Select Home Dish" : "Select Dx Dish");
    dishArrow_->setMaximumWidth(30);
    grid->addWidget(dishArrow_, 14, 0);
    connect(dishArrow_, &QPushButton::clicked, this, [this] { act([&](Calculator& c) { SelectDish(c, s_); }); });
    auto* loss = new ValuePanel;
    grid->addWidget(loss, 14, 1, 1, 2);
    bind_.bind(s_, SP::MeshLoss, loss, Paint::Text, "Gain lost to the mesh surface");
    grid->setRowStretch(15, 1);
    return dishBox_;
}

QWidget* StationBlock::buildYagi() {
    yagiBox_ = new AntennaBlock("Yagi");
    connect(yagiBox_, &AntennaBlock::clickedInside, this,
            [this] { act([&](Calculator& c) { SelectYagi(c, s_); }); });
    auto* grid = TightGrid(yagiBox_);
    RowGrid rows(grid);
    using SP = StationPanel;
    const bool a = s_ == Station::A;

    auto* type = new ValuePanel;
    grid->addWidget(type, 0, 0, 1, 2);
    bind_.bind(s_, SP::YagiTypeName, type, Paint::Text, "Yagi Type");

    auto* single = singleGainSpin_ = new SpinButton("Vary Single Yagi Gain.");
    connect(single, &SpinButton::stepped, this, [this](bool up) {
        act([&](Calculator& c) { StepSingleGain(c, s_, up ? StepDir::Up : StepDir::Down); });
    });
    bind_.bind(s_, SP::SingleYagiDbd, rows.spinValue(1, 0, "Single", single, 54), Paint::Text,
               "Single Yagi Gain in dBd ..... Add 2.15dB for dBi.");
    auto* count = stackCountSpin_ = new SpinButton("Select Number of Stacked yagis");
    connect(count, &SpinButton::stepped, this, [this](bool up) {
        act([&](Calculator& c) { StepStackCount(c, s_, up ? StepDir::Up : StepDir::Down); });
    });
    bind_.bind(s_, SP::YagiCount, rows.spinValue(2, 0, "# Yagis", count, 40), Paint::Text,
               "Select Number of Stacked yagis");
    bind_.bind(s_, SP::ArrayDbd, rows.value(3, 0, "Array"), Paint::Text, "Yagi dBd");
    bind_.bind(s_, SP::ArrayDbi, rows.value(4, 0, {}), Paint::Text, "Yagi dBi");

    auto* spacing = Caption({});
    spacing->setAlignment(Qt::AlignCenter);
    grid->addWidget(spacing, 5, 0, 1, 2);
    bind_.bind(s_, SP::SpacingCaption, spacing);
    bind_.bind(s_, SP::SpacingE, rows.value(6, 0, "E"), Paint::Text, "E Space");
    bind_.bind(s_, SP::SpacingH, rows.value(7, 0, "H"), Paint::Text, "H Space");
    bind_.bind(s_, SP::YagiGOverT, rows.value(8, 0, "G/T"), Paint::Text, "G/T of the yagi type");
    auto* gtLabel = Caption({});
    grid->addWidget(gtLabel, 9, 1);
    bind_.bind(s_, SP::YagiGOverTLabel, gtLabel);

    auto* note = WrapCaption({}, 2);
    grid->addWidget(note, 10, 0, 1, 2);
    bind_.bind(s_, SP::YagiNote, note);

    catalogue_ = MakeButton("Catalogue");
    bind_.bind(s_, SP::CataloguePanel, catalogue_, Paint::Face, "Select commercial Yagi Types from Orvex data base.");
    connect(catalogue_, &QPushButton::clicked, this, [this] {
        emit catalogueOpening(s_);
        act([&](Calculator& c) { OpenCatalogue(c, s_); });
    });
    reference_ = MakeButton("Reference");
    bind_.bind(s_, SP::ReferencePanel, reference_, Paint::Face, "Select Yagi type from Quarto Data base");
    connect(reference_, &QPushButton::clicked, this, &StationBlock::referenceGridWanted);
    yagiArrow_ = MakeButton("-->", a ? "Select Home Yagi" : "Select Dx Yagi");
    yagiArrow_->setMaximumWidth(34);
    connect(yagiArrow_, &QPushButton::clicked, this, [this] { act([&](Calculator& c) { SelectYagi(c, s_); }); });
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    buttons->addWidget(yagiArrow_);
    buttons->addWidget(catalogue_, 1);
    grid->addLayout(buttons, 11, 0, 1, 2);
    grid->addWidget(reference_, 12, 0, 1, 2);
    grid->setRowStretch(13, 1);
    return yagiBox_;
}

QWidget* StationBlock::buildFeedDisplay() {
    feedBox_ = SubBox("Feed Type Display");
    feedBox_->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(feedBox_);
    v->setContentsMargins(2, 1, 2, 2);
    v->setSpacing(2);
    using SP = StationPanel;
    // A point smaller than the blocks: the lines fit the narrow column without wrapping.
    QFont small = feedBox_->font();
    small.setPixelSize(10);
    auto* name = WrapCaption({}, 2);
    name->setFont(small);
    v->addWidget(name);
    bind_.bind(s_, SP::FeedName, name);
    for (StationPanel p : {SP::FeedSpillPct, SP::FeedDish, SP::FeedEcho, SP::FeedSunY, SP::FeedSpillK, SP::FeedEffic,
                           SP::FeedFocalLength, SP::FeedEdgeTaper, SP::FeedAngle, SP::FeedSpaceAtten}) {
        auto* line = WrapCaption({});   // wraps rather than widen the block in a narrow window
        line->setFont(small);
        v->addWidget(line);
        bind_.bind(s_, p, line);
    }
    v->addStretch(1);
    return feedBox_;
}

QWidget* StationBlock::buildResults() {
    auto* box = SubBox("Results");
    auto* grid = TightGrid(box);
    grid->setVerticalSpacing(1);
    RowGrid rows(grid);
    using SP = StationPanel;
    auto across = [&](StationPanel p, int row, int col, int span, const QString& hint) {
        auto* v = new ValuePanel;
        grid->addWidget(v, row, col, 1, span);
        bind_.bind(s_, p, v, Paint::Text, hint);
        return v;
    };
    bind_.bind(s_, SP::EchoSN, rows.value(0, 0, "Echo"), Paint::Text,
               "S+N/N of Moon Echo including Moon noise (default condition) referenced to TSky adjusted by Moon Beam "
               "fill factor when applicable.");
    bind_.bind(s_, SP::PathLoss, rows.value(0, 1, "Path"), Paint::Text, "Path Loss derived from Moon distance slider");
    bind_.bind(s_, SP::NoiseFloor, rows.value(0, 2, "Floor"), Paint::Text,
               "System Noise Floor .. Receiver maximum sensitivity");
    across(SP::NarrowBeam, 1, 0, 6, "BWR correction factor .. S/N without BWR correction.");
    // TSys and TRx halve the row between them.
    auto* temperatures = new QHBoxLayout;
    temperatures->setSpacing(2);
    for (auto [p, hint] : {std::pair{SP::TSys, "System Noise Temperature + TSky but does NOT include Moon noise"},
                           std::pair{SP::TRx, "Receiver Noise Temperature"}}) {
        auto* v = new ValuePanel;
        temperatures->addWidget(v, 1);
        bind_.bind(s_, p, v, Paint::Text, hint);
    }
    grid->addLayout(temperatures, 2, 0, 1, 6);
    across(SP::RxDegradation, 3, 0, 6, "Composite Receiver degradation in K");
    bind_.bind(s_, SP::TLna, rows.value(4, 0, "LNA"), Paint::Text, "LNA Nf in K");
    bind_.bind(s_, SP::TLnaLoss, rows.value(4, 1, "+loss"), Paint::Text, "LNA + thermal resistive loss in K");
    bind_.bind(s_, SP::EffAperture, rows.value(4, 2, "Ae"), Paint::Text, "Effective aperture");
    bind_.bind(s_, SP::SunY, rows.value(5, 0, "Sun Y"), Paint::Text, "Y factor between Sun and cold Sky. (TSky)");
    bind_.bind(s_, SP::YGround, rows.value(5, 1, "Gnd Y"), Paint::Text,
               "Y factor between Ground and cold Sky (TSky)");
    bind_.bind(s_, SP::MoonY, rows.value(5, 2, "Moon Y"), Paint::Text, "Y factor between Moon and cold sky (TSky)");
    bind_.bind(s_, SP::MoonK, rows.value(6, 0, "Moon"), Paint::Text, "Moon noise in K");
    bind_.bind(s_, SP::MoonRatio, rows.value(6, 1, "BW/M"), Paint::Text, "Beam Width to Moon Diam Ratio");
    bind_.bind(s_, SP::KfDb, rows.value(6, 2, "Kf"), Paint::Text,
               "Aperture Correction for Moon in dB .. (reduced gain in dB)");
    grid->addWidget(Caption("G/T"), 7, 0);
    across(SP::GOverT, 7, 1, 3, "G/T");
    bind_.bind(s_, SP::KsDb, rows.value(7, 2, "Ks"), Paint::Text, "Aperture correction for the Sun in dB");
    bind_.bind(s_, SP::Frequency, rows.value(8, 0, "Freq"), Paint::Text,
               "Operating Frequency.  Choose from bottom panel.");
    bind_.bind(s_, SP::SolarFlux, rows.value(8, 1, "sfu"), Paint::Text, "10.7 cm Solar Flux");
    auto* fluxAt = rows.value(8, 2, "sfu");
    bind_.bind(s_, SP::SolarFluxAtFreq, fluxAt, Paint::Text,
               "Interpolated or extrapolated sfu at the frequency selected (derived from IPS)");
    connect(fluxAt, &ValuePanel::doubleClicked, this, &StationBlock::welcomeResetWanted);
    auto* groundTeff = Caption({});
    grid->addWidget(groundTeff, 9, 0, 1, 4);
    bind_.bind(s_, SP::GroundTeff, groundTeff);
    auto* fluxAtLabel = Caption({});
    fluxAtLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(fluxAtLabel, 9, 4, 1, 2);
    bind_.bind(s_, SP::SolarFluxAtLabel, fluxAtLabel);
    return box;
}

void StationBlock::showBandwidthPresets(QWidget* anchor) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString title = "Receiver Bandwidth .. defaults";
    menu->addSection(title);
    // A section title does not widen a menu by itself: the items are short.
    menu->setMinimumWidth(menu->fontMetrics().horizontalAdvance(title) + 48);
    const char* items[] = {"WSJT", "500 Hz", "250 Hz", "125 Hz", "50 Hz", "10 Hz"};
    for (int i = 0; i < 6; ++i)
        menu->addAction(items[i], this, [this, i] { act([&](Calculator& c) { SelectBandwidthPreset(c, s_, i); }); });
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

void StationBlock::setFileLabel(const QString& label) {
    const QString name = s_ == Station::A ? "Home Station" : "Dx Station";
    const QString title = label.isEmpty() ? name : name + "   " + label;
    if (title != this->title()) setTitle(title);
}

void StationBlock::sync() {
    const StationParams& p = calc_.st(s_);
    {
        const QSignalBlocker quiet(groundSlider_);
        groundSlider_->setValue(static_cast<int>(p.GroundTemp));
    }
    const DisplayModel& d = calc_.display;
    const QColor dishFace = BlockFace(d.at(s_, StationPanel::DishBlock).colour);
    PaintFace(dishBox_, dishFace);
    PaintFace(yagiBox_, BlockFace(d.at(s_, StationPanel::YagiBlock).colour));
    PaintFace(feedBox_, dishFace);   // the dish's own figures
    yagiColumn_->setCurrentWidget(d.at(s_, StationPanel::FeedDisplay).visible ? static_cast<QWidget*>(feedBox_)
                                                                               : yagiBox_);
    const QSignalBlocker quietLinear(linearPol_), quietCircular(circularPol_);
    linearPol_->setChecked(d.at(s_, StationPanel::LinearPolBox).text == "1");
    circularPol_->setChecked(d.at(s_, StationPanel::CircularPolBox).text == "1");
}

}  // namespace moonrig::app
