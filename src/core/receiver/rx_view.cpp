#include "receiver/rx_view.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "link/domains.h"
#include "receiver/rx_tables.h"
#include "view/format.h"

namespace moonrig {
namespace {

#define MOONRIG_RX_NAME(name, caption) #name,
#define MOONRIG_RX_CAPTION(name, caption) caption,
constexpr const char* kBoxNames[] = {MOONRIG_RX_PANELS(MOONRIG_RX_NAME)};
constexpr const char* kBoxCaptions[] = {MOONRIG_RX_PANELS(MOONRIG_RX_CAPTION)};
#undef MOONRIG_RX_NAME
#undef MOONRIG_RX_CAPTION

constexpr long double kCelsiusZeroK = 273.15L;
constexpr int kLastMainWindowBandRow = 14;

// ---------------------------------------------------------------- stepping

// How one spin control steps its input. "Below" limits apply after a step
// down (and after a step up too where `afterUp` says so).
struct StepRule {
    RxInput input;
    const char* name;               // the field's name in the table of input domains
    long double RxCalcState::*field;
    long double fine, coarse;       // step without and with the "x 10" multiplier
    long double limit;              // the value the floor is tested against
    bool inclusive;                 // "limit or below" rather than "below limit"
    long double becomes;            // what a value beyond the floor becomes
    bool afterUp;
};

constexpr StepRule kStepRules[] = {
    {RxInput::ColdSky, "ColdSkyK", &RxCalcState::ColdSkyK, 1, 10, 0.1L, false, 0, false},
    {RxInput::SpillOver, "SpillOverK", &RxCalcState::SpillOverK, 1, 10, 0, false, 0, false},
    {RxInput::FeedThru, "FeedThruK", &RxCalcState::FeedThruK, 1, 10, 0, true, 0, false},
    {RxInput::Vswr, "Vswr", &RxCalcState::Vswr, 0.01L, 0.1L, 1.01L, true, 1.01L, false},
    {RxInput::ReturnLoss, "ReturnLossDb", &RxCalcState::ReturnLossDb, 0.1L, 0.1L, 0.5L, true, 0.5L, false},
    {RxInput::RelayLoss, "RelayLossDb", &RxCalcState::RelayLossDb, 0.01L, 1.0L, 0, false, 0, false},
    {RxInput::Cable1Length, "Cable1Length", &RxCalcState::Cable1Length, 0.1L, 1.0L, 0, false, 0, true},
    {RxInput::Cable2Length, "Cable2Length", &RxCalcState::Cable2Length, 0.1L, 1.0L, 0, false, 0, true},
    {RxInput::LnaNf, "LnaNfDb", &RxCalcState::LnaNfDb, 0.01L, 0.1L, 0.01L, false, 0, false},
    {RxInput::LnaGain, "LnaGainDb", &RxCalcState::LnaGainDb, 0.5L, 1.0L, 0.5L, false, 0, false},
    {RxInput::RxNf, "RxNfDb", &RxCalcState::RxNfDb, 0.01L, 0.5L, 0.01L, false, 0, false},
    {RxInput::Bandwidth, "BandwidthHz", &RxCalcState::BandwidthHz, 1, 100, 0.01L, false, 0.01L, false},
};

const StepRule* RuleFor(RxInput input) {
    for (const auto& r : kStepRules)
        if (r.input == input) return &r;
    return nullptr;
}

// Repeated decimal steps in binary leave noise in the last bits (0.02 − 0.01
// comes out a hair below 0.01 and would fall through the LNA floor to 0).
// Every step lands on a whole number of nanounits, so it is put back there.
long double OnStepGrid(long double v) {
    constexpr long double kGrid = 1e9L;
    if (!(std::fabs(v) < 1e15L)) return v;
    return std::round(v * kGrid) / kGrid;
}

// ---------------------------------------------------------------- formats

struct Decimal {
    std::string digits;   // most significant first; digit i weighs 10^(exp − i)
    int exp = 0;
    bool zero() const { return digits.empty(); }
};

// Keeps the first `keep` digits, rounding half away from zero.
void RoundDigits(Decimal& d, int keep) {
    if (d.zero() || keep >= static_cast<int>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (!up) {
        while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
        return;
    }
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i < 0) {
        d.digits.insert(d.digits.begin(), '1');
        ++d.exp;
    } else {
        ++d.digits[i];
    }
}

// ---------------------------------------------------------------- presentation helpers

void Show(RxPanel& p, std::string text, RxColour colour = RxColour::Black) {
    p.text = std::move(text);
    p.colour = colour;
    p.visible = true;
}

long double ReferenceCurrent(const RxCalcResults& r, int kind) {
    switch (static_cast<RxReference>(kind)) {
    case RxReference::Sensitivity: return r.NoisePowerDbm + 30;
    // The system noise figure box shows the figure in dB, and its difference
    // is shown in dB: the figure, not the noise factor, is compared.
    case RxReference::SystemNf: return r.SystemNfDb;
    case RxReference::RxNoiseTemp: return r.RxChainTempK;
    case RxReference::SystemTemp: return r.SystemTempK;
    case RxReference::RxNf: return r.RxChainNfDb;
    case RxReference::None: break;
    }
    return 0;
}

const char* ReferenceUnit(int kind) {
    switch (static_cast<RxReference>(kind)) {
    case RxReference::Sensitivity: return " dBm/Hz";
    case RxReference::SystemNf:
    case RxReference::RxNf: return " dB";
    case RxReference::RxNoiseTemp:
    case RxReference::SystemTemp: return " K";
    case RxReference::None: break;
    }
    return "";
}

std::string CableLossText(long double lossPer100m, bool metric) {
    return metric ? SignificantFixed(lossPer100m, 4, 2) + " dB/100 m"
                  : SignificantFixed(lossPer100m / kRxFeetPerMetre, 4, 2) + " dB/100 ft";
}

void PresentReference(const RxCalcResults& r, RxView& v) {
    RxDisplay& d = v.display;
    const int kind = std::clamp(v.ReferenceKind, 0, kRxReferenceCount);
    Show(d[RxBox::ReferenceTop], kind > 0 ? kReferenceSelected : "");
    Show(d[RxBox::ReferenceName], kind > 0 ? kReferenceNames[kind - 1] : "");
    if (v.ReferenceValue == 0 || kind == 0) {
        Show(d[RxBox::ReferenceValue], kReferenceEmpty);
    } else {
        const long double diff = v.ReferenceValue - ReferenceCurrent(r, kind);
        Show(d[RxBox::ReferenceValue], SignificantFixed(diff, 6, 2) + ReferenceUnit(kind),
             diff >= 0 ? RxColour::Black : RxColour::Red);
    }
    constexpr RxBox kBars[kRxReferenceCount] = {RxBox::ReferenceBar1, RxBox::ReferenceBar2, RxBox::ReferenceBar3,
                                                RxBox::ReferenceBar4, RxBox::ReferenceBar5};
    for (int i = 0; i < kRxReferenceCount; ++i) {
        RxPanel& bar = d[kBars[i]];
        Show(bar, "");
        bar.face = kind == 0 || kind == i + 1 ? RxColour::SkyBlue : RxColour::Cream;
    }
}

}  // namespace

const char* rxColourName(RxColour c) {
    switch (c) {
    case RxColour::Default: return "default";
    case RxColour::Black: return "black";
    case RxColour::Red: return "red";
    case RxColour::Blue: return "blue";
    case RxColour::Green: return "green";
    case RxColour::Yellow: return "yellow";
    case RxColour::MoneyGreen: return "moneygreen";
    case RxColour::SkyBlue: return "skyblue";
    case RxColour::Cream: return "cream";
    }
    return "default";
}

const char* rxBoxName(RxBox b) { return kBoxNames[static_cast<int>(b)]; }
const char* rxBoxCaption(RxBox b) { return kBoxCaptions[static_cast<int>(b)]; }

const RxPanel* RxDisplay::find(std::string_view name) const {
    for (int i = 0; i < kRxBoxCount; ++i)
        if (name == kBoxNames[i]) return &box[i];
    return nullptr;
}

std::string SignificantFixed(long double value, int significant, int decimals) {
    decimals = std::clamp(decimals, 0, 20);
    const double x = static_cast<double>(value);
    if (!std::isfinite(x)) return Fixed(value, decimals);
    // Fifteen significant digits first: the decimal value that the steps
    // meant, free of binary noise (0.25 rather than 0.24999999999999997).
    Decimal d;
    if (x != 0) {
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 14);
        const std::string_view text(buf, res.ptr - buf);
        const auto e = text.find('e');
        for (char ch : text.substr(0, e))
            if (ch != '.') d.digits += ch;
        d.exp = std::atoi(std::string(text.substr(e + 1)).c_str());
        while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    }
    RoundDigits(d, std::clamp(significant, 1, 15));
    RoundDigits(d, d.exp + decimals + 1);   // digits weighing 10^-decimals or more

    auto digitAt = [&](int i) { return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0'; };
    std::string out = !d.zero() && x < 0 ? "-" : "";
    if (d.zero() || d.exp < 0) out += '0';
    else
        for (int i = 0; i <= d.exp; ++i) out += digitAt(i);
    if (decimals > 0) {
        out += '.';
        for (int k = 1; k <= decimals; ++k) out += d.zero() ? '0' : digitAt(d.exp + k);
    }
    return out;
}

int RxSelectorRowFor(int bandIndex) {
    if (bandIndex < 0) return -1;
    return std::min(bandIndex, kRxBandCount - 1);
}

// ---------------------------------------------------------------- operations

void StepRxInput(RxCalcState& s, RxInput input, StepDir dir, bool coarse) {
    const bool up = dir == StepDir::Up;
    if (input == RxInput::ConnectorCount) {
        s.ConnectorCount += up ? 1 : -1;
        s.ConnectorCount = std::clamp(s.ConnectorCount, 0, static_cast<int>(RxDomain("ConnectorCount").max));
        return;
    }
    const StepRule* rule = RuleFor(input);
    if (!rule) return;
    long double& value = s.*rule->field;
    long double step = coarse ? rule->coarse : rule->fine;
    if (input == RxInput::Bandwidth && value <= 1) step = 0.01L;   // fine steps below 1 Hz, whatever the mode
    value = OnStepGrid(value + (up ? step : -step));
    if (!up || rule->afterUp) {
        const bool beyond = rule->inclusive ? value <= rule->limit : value < rule->limit;
        if (beyond) value = rule->becomes;
    }
    if (input == RxInput::ReturnLoss && up && value < 0) value = 0;
    // Nor above the top of its domain: a receiver file holding more would be refused.
    value = std::min(value, RxDomain(rule->name).max);

    if (input == RxInput::Vswr) MismatchFromVswr(s);
    if (input == RxInput::ReturnLoss) MismatchFromReturnLoss(s);
}

void RecalculateReceiverView(Calculator& c, RxView& v) {
    RecalculateReceiver(c.rx, c.rxResults);
    PresentReceiver(c, v);
}

void RxStep(Calculator& c, RxView& v, RxInput input, StepDir dir) {
    StepRxInput(c.rx, input, dir, c.link.Multiplier);
    if (input == RxInput::ConnectorCount) SelectReceiverBand(c.rx, c.rx.RxBandIndex);
    RecalculateReceiverView(c, v);
}

void RxSelectBand(Calculator& c, RxView& v, int row) {
    row = std::clamp(row, 0, kRxBandCount - 1);
    v.BandSelectorRow = row;
    SelectReceiverBand(c.rx, row);
    RecalculateReceiverView(c, v);
}

void RxSelectCable1(Calculator& c, RxView& v, int coaxType) {
    c.rx.Cable1Type = coaxType;
    SelectReceiverBand(c.rx, c.rx.RxBandIndex);
    RecalculateReceiverView(c, v);
}

void RxSelectCable2(Calculator& c, RxView& v, int coaxType) {
    c.rx.Cable2Type = coaxType;
    SelectReceiverBand(c.rx, c.rx.RxBandIndex);
    RecalculateReceiverView(c, v);
}

void RxSelectConnector(Calculator& c, RxView& v, int connectorType) {
    c.rx.ConnectorType = connectorType;
    SelectReceiverBand(c.rx, c.rx.RxBandIndex);
    RecalculateReceiverView(c, v);
}

void RxToggleMetric(Calculator& c, RxView& v) {
    c.rx.RxMetric = !c.rx.RxMetric;   // the lengths keep their numbers
    RecalculateReceiverView(c, v);
}

void RxToggleLna(Calculator& c, RxView& v) {
    c.rx.LnaOn = !c.rx.LnaOn;
    RecalculateReceiverView(c, v);
}

void RxToggleTerminated(Calculator& c, RxView& v) {
    c.rx.Terminated = !c.rx.Terminated;
    RecalculateReceiverView(c, v);
}

void RxSetLnaAmbient(Calculator& c, RxView& v, int kelvin) {
    c.rx.LnaAmbientK = std::clamp(kelvin, kRxMinAmbientK, kRxMaxAmbientK);
    RecalculateReceiverView(c, v);
}

void RxSetResistor(Calculator& c, RxView& v, int kelvin) {
    c.rx.ResistorK = std::clamp(kelvin, kRxMinAmbientK, kRxMaxAmbientK);
    RecalculateReceiverView(c, v);
}

void RxToggleMultiplier(Calculator& c, RxView& v) {
    ToggleMultiplier(c);
    SelectReceiverBand(c.rx, c.rx.RxBandIndex);
    RecalculateReceiverView(c, v);
}

void RxDefaultColdSky(Calculator& c, RxView& v) {
    const int row = v.BandSelectorRow >= 0 ? v.BandSelectorRow : RxBandRow(c.rx.RxBandIndex);
    c.rx.ColdSkyK = RxBandDefaultColdSkyK(row);
    c.rx.FrequencyMHz = RxBandFrequencyMHz(row);
    // The two-station window's path loss is brought up to date as well, and
    // its results with it, so that its panels still agree.
    ComputePathLoss(c);
    Recalculate(c);
    RecalculateReceiverView(c, v);
}

void RxSelectReference(Calculator& c, RxView& v, RxReference kind) {
    v.ReferenceKind = static_cast<int>(kind);
    v.ReferenceValue = ReferenceCurrent(c.rxResults, v.ReferenceKind);
    PresentReceiver(c, v);
}

void ImportStation(Calculator& c, RxView& v, Station s) {
    const StationParams& p = c.st(s);
    RxCalcState& rx = c.rx;
    rx.LnaNfDb = p.LNANf;
    rx.LnaGainDb = p.LNAGain;
    rx.BandwidthHz = p.RxBandwidth;
    rx.RxNfDb = p.RxNF;
    rx.SpillOverK = p.SpillPct;                              // the percentage, taken as kelvin
    rx.FeedThruK = s == Station::B ? p.RearLobeK : 0;        // the home station keeps no rear-lobe figure
    rx.FrequencyMHz = c.link.Frequency;
    rx.ColdSkyK = c.link.TSky;
    rx.RxBandIndex = c.link.BandIndex;
    // Only a change of the selector's item brings the band table's frequency:
    // an import on the band already shown keeps the imported frequency.
    const int row = RxSelectorRowFor(rx.RxBandIndex);
    if (row != v.BandSelectorRow) {
        v.BandSelectorRow = row;
        if (row >= 0) SelectReceiverBand(rx, rx.RxBandIndex);
    }
    v.LastImport = s == Station::A ? RxImportSource::Home : RxImportSource::Dx;
    v.StatusLine = s == Station::A ? kHomeStatus : kDxStatus;
    RecalculateReceiverView(c, v);
}

void ActivateReceiverWindow(Calculator& c, RxView& v) {
    MismatchFromVswr(c.rx);
    for (int row = 0; row < kRxBandCount; ++row) {
        if (RxBandFrequencyMHz(row) == c.rx.FrequencyMHz && row != v.BandSelectorRow) {
            v.BandSelectorRow = row;
            SelectReceiverBand(c.rx, row);
            break;
        }
    }
    ImportStation(c, v, Station::A);
}

void LeaveReceiverWindow(Calculator& c, RxView& v) {
    if (c.link.Multiplier) ToggleMultiplier(c);
    PresentReceiver(c, v);
}

// ---------------------------------------------------------------- files

RxReadChoice ChooseRxFileToRead(RxView& v, const std::filesystem::path& folder) {
    RxReadChoice choice;
    if (v.AskForFile) choice.askDialog = true;
    else choice.path = RxFileToRead(v.CurrentFileName, folder);
    v.AskForFile = true;
    return choice;
}

void ForgetRxFile(RxView& v) {
    v.CurrentFileName.clear();
    v.AskForFile = false;
}

files::FileOutcome ReadRxData(Calculator& c, RxView& v, const std::filesystem::path& path, Prompter& prompter) {
    const files::FileStatus status = ReadRxFile(v.file, path, c.rx, c.rxResults);
    Prompt p;
    p.buttons = PromptButtons::Ok;
    switch (status.outcome) {
    case files::FileOutcome::Ok:
        v.StatusLine = RxFileStatusLine(path);
        v.CurrentFileName = RxFileCurrentName(path);
        v.BandSelectorRow = RxSelectorRowFor(c.rx.RxBandIndex);
        PresentReceiver(c, v);
        break;
    case files::FileOutcome::NotFound:
        v.BandSelectorRow = RxSelectorRowFor(c.rx.RxBandIndex);
        PresentReceiver(c, v);
        p.type = PromptType::Warning;
        p.text = kRxFileNotFound + v.CurrentFileName;
        prompter.ask(p);
        break;
    case files::FileOutcome::Damaged:
    case files::FileOutcome::Failed:
        p.type = PromptType::Warning;
        p.text = status.message;
        prompter.ask(p);
        break;
    }
    return status.outcome;
}

bool SaveRxData(Calculator& c, RxView& v, const std::filesystem::path& path, Prompter& prompter) {
    // The two-station window takes this window's band, through its own band
    // selection so that its frequency and everything that follows agree.
    const int band = c.rx.RxBandIndex;
    if (band >= 0 && band <= kLastMainWindowBandRow && band != c.link.BandIndex) SelectBand(c, band);
    const files::FileStatus status = SaveRxFile(v.file, path, c.rx);
    if (!status.ok()) {
        Prompt p;
        p.type = PromptType::Warning;
        p.buttons = PromptButtons::Ok;
        p.text = kRxDataNotSaved + status.message;
        prompter.ask(p);
        PresentReceiver(c, v);
        return false;
    }
    RecalculateReceiverView(c, v);
    return true;
}

void OpenReceiverCalculator(Calculator& c, RxView& v, const std::filesystem::path& folder, Prompter& prompter) {
    v.AskForFile = false;
    const RxReadChoice choice = ChooseRxFileToRead(v, folder);
    ReadRxData(c, v, choice.path, prompter);
    ImportStation(c, v, Station::A);
}

// ---------------------------------------------------------------- presentation

void PresentReceiver(const Calculator& c, RxView& v) {
    const RxCalcState& s = c.rx;
    const RxCalcResults& r = c.rxResults;
    RxDisplay& d = v.display;
    const bool lna = s.LnaOn;
    const RxColour inputFace = c.link.Multiplier ? RxColour::Yellow : RxColour::MoneyGreen;
    auto F = SignificantFixed;

    Show(d[RxBox::Frequency], F(s.FrequencyMHz, 10, 0) + " MHz");
    Show(d[RxBox::ReturnLoss], F(s.ReturnLossDb, 3, 1) + " dB");
    Show(d[RxBox::MismatchLoss], F(s.MismatchLossDb, 3, 2) + " dB");
    Show(d[RxBox::ColdSky], F(s.ColdSkyK, 5, 0) + " K");
    Show(d[RxBox::SpillOver], F(s.SpillOverK, 4, 0) + " K");
    Show(d[RxBox::FeedThru], F(s.FeedThruK, 4, 0) + " K");
    Show(d[RxBox::AntennaTemp], F(r.AntennaTempK, 4, 0) + " K");
    Show(d[RxBox::Vswr], F(s.Vswr, 5, 2));
    Show(d[RxBox::RelayLoss], F(s.RelayLossDb, 1, 2) + " dB");
    const char* lengthUnit = s.RxMetric ? " m" : " ft";
    Show(d[RxBox::Cable1LossPerLength], CableLossText(s.Cable1LossPer100m, s.RxMetric));
    Show(d[RxBox::Cable2LossPerLength], CableLossText(s.Cable2LossPer100m, s.RxMetric));
    Show(d[RxBox::Cable1Length], F(s.Cable1Length, 4, 1) + lengthUnit);
    Show(d[RxBox::Cable2Length], F(s.Cable2Length, 4, 1) + lengthUnit);
    Show(d[RxBox::Cable1Att], F(r.Cable1AttDb, 4, 2) + " dB");
    Show(d[RxBox::Cable2Att], F(r.Cable2AttDb, 4, 2) + " dB");
    Show(d[RxBox::ConnectorCount], F(s.ConnectorCount, 4, 0));
    Show(d[RxBox::ConnectorLoss], F(s.ConnectorLossDb, 4, 2) + " dB");
    Show(d[RxBox::LnaGain], F(s.LnaGainDb, 3, 1) + " dB");
    Show(d[RxBox::RxNf], F(s.RxNfDb, 3, 2) + " dB");
    Show(d[RxBox::Bandwidth], F(s.BandwidthHz, 5, s.BandwidthHz >= 1 ? 0 : 2) + " Hz");
    Show(d[RxBox::TotalLoss2], F(r.LossBeforeLnaDb, 6, 2) + " dB");
    Show(d[RxBox::LnaNf], F(s.LnaNfDb, 6, 2) + " dB");
    Show(d[RxBox::LnaTemp], F(r.LnaTempK, 10, 2) + " K");
    Show(d[RxBox::RxTemp], F(r.RxTempK, 10, 2) + " K");
    Show(d[RxBox::ResistorK], F(s.ResistorK, 4, 0) + " K");
    Show(d[RxBox::ResistorC], F(s.ResistorK - kCelsiusZeroK, 4, 0) + " °c");
    Show(d[RxBox::LnaAmbientK], F(s.LnaAmbientK, 4, 0) + " K");
    Show(d[RxBox::LnaAmbientC], F(s.LnaAmbientK - kCelsiusZeroK, 4, 0) + " °c");
    Show(d[RxBox::RxChainTemp], F(r.RxChainTempK, 10, lna ? 2 : 1) + " K");
    Show(d[RxBox::RxChainNf], F(r.RxChainNfDb, 10, 2) + " dB");
    Show(d[RxBox::LossInK], F(r.LossInK, 6, 2) + " K");
    d[RxBox::LossInK].visible = lna;
    Show(d[RxBox::TotalLoss1], F(r.TotalLoss1Db, 6, 2) + (lna ? " dB" : " db"));
    Show(d[RxBox::SystemTemp], F(r.SystemTempK, 6, 1) + " K");
    Show(d[RxBox::SystemNf], F(r.SystemNfDb, 5, 2) + " dB");
    Show(d[RxBox::NoisePower], F(r.NoisePowerDbm, 6, 2) + " dBm");
    Show(d[RxBox::NoiseVoltage], F(r.NoiseVoltageUv, 5, 4) + " uV");

    // The change of noise on termination, shown only while terminated.
    const bool increase = r.NoiseChangeDb >= 0;
    Show(d[RxBox::NoiseChange], F(std::fabs(r.NoiseChangeDb), 4, lna ? 2 : 1) + " dB",
         increase ? RxColour::Black : RxColour::Red);
    Show(d[RxBox::NoiseChangeLabel], increase ? "Increase" : "Decrease", increase ? RxColour::Green : RxColour::Red);
    d[RxBox::NoiseChange].visible = d[RxBox::NoiseChangeLabel].visible = s.Terminated;

    // Input boxes: yellow while the steps are coarse.
    for (RxBox b : {RxBox::ColdSky, RxBox::SpillOver, RxBox::FeedThru, RxBox::Cable1Length, RxBox::LnaNf, RxBox::Vswr,
                    RxBox::Bandwidth, RxBox::Cable2Length, RxBox::LnaGain, RxBox::RxNf, RxBox::RelayLoss})
        d[b].face = inputFace;
    if (!lna && !c.link.Multiplier) d[RxBox::LnaGain].face = RxColour::Cream;

    // The LNA switch and what it shows or hides.
    Show(d[RxBox::LnaSwitch], lna ? "LNA is on" : "LNA is off");
    d[RxBox::LnaSwitch].face = lna ? RxColour::MoneyGreen : RxColour::Cream;
    Show(d[RxBox::LnaGroup], "");
    Show(d[RxBox::LnaPicture], "");
    Show(d[RxBox::LnaLabel], "LNA");
    Show(d[RxBox::Cable2PictureLabel], "Cable 2");
    Show(d[RxBox::TotalLnaInputLossLabel], "Total LNA Input Loss");
    Show(d[RxBox::TotalInputLossesLabel], "Total Input Losses");
    for (RxBox b : {RxBox::LnaGroup, RxBox::LnaPicture, RxBox::LnaLabel, RxBox::Cable2PictureLabel,
                    RxBox::TotalLnaInputLossLabel, RxBox::TotalLoss2})
        d[b].visible = lna;
    d[RxBox::TotalInputLossesLabel].visible = !lna;
    Show(d[RxBox::Cable2Heading], lna ? "Cable 2" : "Not applicable");
    if (!lna)
        for (RxBox b : {RxBox::Cable2Length, RxBox::Cable2LossPerLength, RxBox::Cable2Att}) d[b].text.clear();

    // Which losses make up which total: red marks feed "Total Loss 2", the
    // blue one of cable 1 "Total Loss 1"; without an LNA every mark is red
    // and feeds "Total Loss 1".
    const RxColour cable1Mark = lna ? RxColour::Blue : RxColour::Red;
    for (RxBox b : {RxBox::MarkCable2, RxBox::MarkRelay, RxBox::MarkConnector, RxBox::MarkCable1,
                    RxBox::MarkReflection})
        Show(d[b], "*", RxColour::Red);
    Show(d[RxBox::SumOfAll2], "Sum of all", RxColour::Red);
    Show(d[RxBox::SumOfAll1], "Sum of all", cable1Mark);
    d[RxBox::MarkCable1].colour = cable1Mark;
    d[RxBox::MarkReflection].visible = !lna;
    d[RxBox::MarkCable2].visible = d[RxBox::SumOfAll2].visible = lna;

    // Lines unsuitable at the band.
    if (s.Cable1LossPer100m == 0) {
        Show(d[RxBox::Cable1LossPerLength], kUnsuitable, RxColour::Red);
        for (RxBox b : {RxBox::Cable1Length, RxBox::RxChainTemp, RxBox::RxChainNf, RxBox::NoisePower, RxBox::Cable1Att,
                        RxBox::NoiseVoltage, RxBox::SystemNf, RxBox::SystemTemp, RxBox::ConnectorCount,
                        RxBox::ConnectorLoss})
            d[b].text.clear();
    }
    if (s.Cable2LossPer100m == 0) {
        Show(d[RxBox::Cable2LossPerLength], kUnsuitable, RxColour::Red);
        for (RxBox b : {RxBox::Cable2Length, RxBox::Cable2Att, RxBox::TotalLoss1}) d[b].text.clear();
    }

    // Switches and buttons.
    Show(d[RxBox::RelaySwitch], s.Terminated ? "Terminated" : "Antenna");
    d[RxBox::ResistorGroup].visible = s.Terminated;
    Show(d[RxBox::MetricSwitch], "");
    d[RxBox::MetricSwitch].face = s.RxMetric ? RxColour::Green : RxColour::Red;
    Show(d[RxBox::Multiplier], kRxMultiplier.caption);
    d[RxBox::Multiplier].face = c.link.Multiplier ? RxColour::Yellow : RxColour::Default;
    Show(d[RxBox::HomeButton], kRxHomeData.caption,
         v.LastImport == RxImportSource::Home ? RxColour::Red : RxColour::Black);
    Show(d[RxBox::DxButton], kRxDxData.caption, v.LastImport == RxImportSource::Dx ? RxColour::Red : RxColour::Black);
    Show(d[RxBox::StatusLine], v.StatusLine);

    PresentReference(r, v);
}

}  // namespace moonrig
