#include "files/station_file.h"

#include <cmath>
#include <limits>

#include "link/bands.h"

namespace moonrig::files {
namespace {

using Rec = StationFileRecord;

// A value held once per station block: where it is for A and B in the
// record, and where it lives in the station's records.
template <class FileT, class Owner, class ModelT>
struct BlockValue {
    FileT Rec::*a;
    FileT Rec::*b;
    ModelT Owner::*model;
};

// Station block inputs.
constexpr BlockValue<long double, StationParams, Real> kBlockInputs[] = {
    {&StationFileRecord::TxPowerA, &StationFileRecord::TxPowerB, &StationParams::TxPower},
    {&StationFileRecord::DishDiamA, &StationFileRecord::DishDiamB, &StationParams::DishDiam},
    {&StationFileRecord::EfficiencyA, &StationFileRecord::EfficiencyB, &StationParams::Efficiency},
    {&StationFileRecord::LNANfA, &StationFileRecord::LNANfB, &StationParams::LNANf},
    {&StationFileRecord::LNALossA, &StationFileRecord::LNALossB, &StationParams::LNALoss},
    {&StationFileRecord::RxBandwidthA, &StationFileRecord::RxBandwidthB, &StationParams::RxBandwidth},
    {&StationFileRecord::LNAGainA, &StationFileRecord::LNAGainB, &StationParams::LNAGain},
    {&StationFileRecord::LNARxLossA, &StationFileRecord::LNARxLossB, &StationParams::LNARxLoss},
    {&StationFileRecord::RxNFA, &StationFileRecord::RxNFB, &StationParams::RxNF},
    {&StationFileRecord::SpillPctA, &StationFileRecord::SpillPctB, &StationParams::SpillPct},
    {&StationFileRecord::FeedLossA, &StationFileRecord::FeedLossB, &StationParams::FeedLoss},
    {&StationFileRecord::MeshSpacingHorizA, &StationFileRecord::MeshSpacingHorizB, &StationParams::MeshSpacingHoriz},
    {&StationFileRecord::SingleYagiDbdA, &StationFileRecord::SingleYagiDbdB, &StationParams::SingleYagiDbd},
    {&StationFileRecord::ArrayDbiA, &StationFileRecord::ArrayDbiB, &StationParams::ArrayDbi},
    {&StationFileRecord::YagiCountA, &StationFileRecord::YagiCountB, &StationParams::YagiCount},
    {&StationFileRecord::ArrayDbdA, &StationFileRecord::ArrayDbdB, &StationParams::ArrayDbd},
    {&StationFileRecord::StackSpacingEA, &StationFileRecord::StackSpacingEB, &StationParams::StackSpacingE},
    {&StationFileRecord::StackSpacingHA, &StationFileRecord::StackSpacingHB, &StationParams::StackSpacingH},
    {&StationFileRecord::FeedthroughKA, &StationFileRecord::FeedthroughKB, &StationParams::FeedthroughK},
    {&StationFileRecord::MeshWireDiamA, &StationFileRecord::MeshWireDiamB, &StationParams::MeshWireDiam},
    {&StationFileRecord::MeshSpacingVertA, &StationFileRecord::MeshSpacingVertB, &StationParams::MeshSpacingVert},
    {&Rec::SpillAdjustA, &Rec::SpillAdjustB, &StationParams::SpillAdjust},
};
// Station block results, written for the record; a load takes them too and
// the recalculation at its end works them out again.
constexpr BlockValue<long double, StationResults, Real> kBlockResults[] = {
    {&StationFileRecord::GainA, &StationFileRecord::GainB, &StationResults::Gain},
    {&StationFileRecord::GainDbdA, &StationFileRecord::GainDbdB, &StationResults::GainDbd},
    {&StationFileRecord::BeamwidthA, &StationFileRecord::BeamwidthB, &StationResults::Beamwidth},
    {&StationFileRecord::SkyLnaTotalKA, &StationFileRecord::SkyLnaTotalKB, &StationResults::SkyLnaTotalK},
    {&StationFileRecord::TSysA, &StationFileRecord::TSysB, &StationResults::TSys},
    {&StationFileRecord::NoiseFloorA, &StationFileRecord::NoiseFloorB, &StationResults::NoiseFloor},
    {&StationFileRecord::EchoSNA, &StationFileRecord::EchoSNB, &StationResults::EchoSN},
    {&StationFileRecord::FeedPowerDbwA, &StationFileRecord::FeedPowerDbwB, &StationResults::FeedPowerDbw},
    {&StationFileRecord::SunYA, &StationFileRecord::SunYB, &StationResults::SunY},
    {&StationFileRecord::TLnaLossA, &StationFileRecord::TLnaLossB, &StationResults::TLnaLoss},
    {&StationFileRecord::TLnaA, &StationFileRecord::TLnaB, &StationResults::TLna},
    {&StationFileRecord::T2A, &StationFileRecord::T2B, &StationResults::T2},
    {&StationFileRecord::TSysDbA, &StationFileRecord::TSysDbB, &StationResults::TSysDb},
    {&StationFileRecord::TRxA, &StationFileRecord::TRxB, &StationResults::TRx},
    {&StationFileRecord::RxDbA, &StationFileRecord::RxDbB, &StationResults::RxDb},
    {&StationFileRecord::SkySideTotalKA, &StationFileRecord::SkySideTotalKB, &StationResults::SkySideTotalK},
    {&StationFileRecord::GOverTA, &StationFileRecord::GOverTB, &StationResults::GOverT},
    {&StationFileRecord::YGroundA, &StationFileRecord::YGroundB, &StationResults::YGround},
    {&StationFileRecord::GainNumericA, &StationFileRecord::GainNumericB, &StationResults::GainNumeric},
};
constexpr BlockValue<bool, StationParams, bool> kBlockFlags[] = {
    {&Rec::SolidDishA, &Rec::SolidDishB, &StationParams::SolidDish},
    {&Rec::IsDishA, &Rec::IsDishB, &StationParams::IsDish},
    {&Rec::IsYagiA, &Rec::IsYagiB, &StationParams::IsYagi},
    {&Rec::MetricA, &Rec::MetricB, &StationParams::Metric},
};
constexpr BlockValue<std::int32_t, StationParams, int> kBlockInts[] = {
    {&Rec::StackIndexA, &Rec::StackIndexB, &StationParams::StackIndex},
    {&Rec::LinEffOffsetA, &Rec::LinEffOffsetB, &StationParams::LinEffOffset},
};
// Held for both stations, each taken into its own station by every load.
constexpr BlockValue<long double, StationParams, Real> kEveryLoadReals[] = {
    {&Rec::GroundTempA, &Rec::GroundTempB, &StationParams::GroundTemp},
    {&Rec::AtmLossA, &Rec::AtmLossB, &StationParams::AtmLoss},
};
constexpr BlockValue<std::int32_t, StationParams, int> kEveryLoadInts[] = {
    {&Rec::CatalogueIndexA, &Rec::CatalogueIndexB, &StationParams::CatalogueIndex},
};
constexpr BlockValue<bool, StationParams, bool> kEveryLoadFlags[] = {
    {&Rec::ReferenceYagiA, &Rec::ReferenceYagiB, &StationParams::ReferenceYagi},
    {&Rec::CatalogueYagiA, &Rec::CatalogueYagiB, &StationParams::CatalogueYagi},
};
// Station A's value goes into station A by every load and into station B
// too by a Dx load; station B's own value only by a Combined load.
constexpr BlockValue<long double, StationParams, Real> kHomeFollowsReals[] = {
    {&Rec::FocalRatioA, &Rec::FocalRatioB, &StationParams::FocalRatio},
};
constexpr BlockValue<std::int32_t, StationParams, int> kHomeFollowsInts[] = {
    {&Rec::FeedTypeA, &Rec::FeedTypeB, &StationParams::FeedType},
};
constexpr BlockValue<bool, StationParams, bool> kHomeFollowsFlags[] = {
    {&Rec::LinearPolA, &Rec::LinearPolB, &StationParams::LinearPol},
};

// The receiver calculator's inputs held in the file.
struct CalcReal {
    long double Rec::*file;
    long double RxCalcState::*model;
};
constexpr CalcReal kCalcReals[] = {
    {&Rec::CalcFrequencyMHz, &RxCalcState::FrequencyMHz}, {&Rec::CalcBandwidthHz, &RxCalcState::BandwidthHz},
    {&Rec::CalcLnaNfDb, &RxCalcState::LnaNfDb},           {&Rec::CalcLnaGainDb, &RxCalcState::LnaGainDb},
    {&Rec::CalcRxNfDb, &RxCalcState::RxNfDb},             {&Rec::CalcCable1Length, &RxCalcState::Cable1Length},
    {&Rec::CalcCable2Length, &RxCalcState::Cable2Length}, {&Rec::CalcSpillOverK, &RxCalcState::SpillOverK},
    {&Rec::CalcFeedThruK, &RxCalcState::FeedThruK},       {&Rec::CalcVswr, &RxCalcState::Vswr},
    {&Rec::CalcRelayLossDb, &RxCalcState::RelayLossDb},   {&Rec::CalcColdSkyK, &RxCalcState::ColdSkyK},
};
struct CalcInt {
    std::int32_t Rec::*file;
    int RxCalcState::*model;
};
constexpr CalcInt kCalcInts[] = {
    {&Rec::CalcConnectorCount, &RxCalcState::ConnectorCount}, {&Rec::CalcRxBandIndex, &RxCalcState::RxBandIndex},
    {&Rec::CalcCable1Type, &RxCalcState::Cable1Type},         {&Rec::CalcConnectorType, &RxCalcState::ConnectorType},
    {&Rec::CalcTerminationTemp, &RxCalcState::TerminationTemp},
};

// The measurement record (Day, Month and Year are reals in the file too).
constexpr struct {
    long double Rec::*file;
    Real MeasurementRecord::*model;
} kMeasurement[] = {
    {&Rec::MeasuredGroundNoise, &MeasurementRecord::MeasuredGroundNoise},
    {&Rec::MeasuredSunNoise, &MeasurementRecord::MeasuredSunNoise},
    {&Rec::MeasuredMoonNoise, &MeasurementRecord::MeasuredMoonNoise},
    {&Rec::MeasurementDay, &MeasurementRecord::Day},
    {&Rec::MeasurementMonth, &MeasurementRecord::Month},
    {&Rec::MeasurementYear, &MeasurementRecord::Year},
    {&Rec::MeasuredEcho, &MeasurementRecord::MeasuredEcho},
};

constexpr long double kDistanceIfTooSmallKm = 356400;
constexpr long double kGroundTempIfZeroK = 290;
constexpr int kResolutionIfOutOfRange = 2;
constexpr std::size_t kNotesMaxChars = 255;

// Nearest whole number, saturated so that no stored real, however large,
// makes the conversion undefined.
int RoundToInt(long double x) {
    constexpr long double kMax = std::numeric_limits<int>::max();
    constexpr long double kMin = std::numeric_limits<int>::min();
    if (!(x == x)) return 0;
    if (x >= kMax) return std::numeric_limits<int>::max();
    if (x <= kMin) return std::numeric_limits<int>::min();
    return static_cast<int>(std::nearbyint(x));
}

// Figures the file keeps that follow from the inputs; 0 where they overflow,
// so that a file we write can always be read back.
long double Finite(long double x) { return std::isfinite(x) ? x : 0; }

template <class FileT, class Owner, class ModelT, std::size_t N>
void TakeSide(const Rec& r, const BlockValue<FileT, Owner, ModelT> (&table)[N], bool fromA, Owner& into) {
    for (const auto& v : table) into.*v.model = static_cast<ModelT>(r.*(fromA ? v.a : v.b));
}

template <class FileT, class Owner, class ModelT, std::size_t N>
void FillBoth(Rec& r, const BlockValue<FileT, Owner, ModelT> (&table)[N], const Owner& a, const Owner& b) {
    for (const auto& v : table) {
        r.*v.a = static_cast<FileT>(a.*v.model);
        r.*v.b = static_cast<FileT>(b.*v.model);
    }
}

std::string CutToChars(const std::string& utf8, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
        if (chars++ == maxChars) return utf8.substr(0, i);
    }
    return utf8;
}

}  // namespace

void SettleStationRecord(StationFileRecord& r) {
    const int slider = RoundToInt(r.MoonSliderPosition);
    if (slider > 99 || slider < 0) r.MoonSliderPosition = 0;
    const int res = RoundToInt(r.Resolution);
    if (res < 1 || res > 3) r.Resolution = kResolutionIfOutOfRange;
    if (r.BandIndex < -1 || r.BandIndex >= kBandRows) r.BandIndex = -1;
    if (r.MoonDistance < 10) r.MoonDistance = kDistanceIfTooSmallKm;
    for (long double* t : {&r.GroundTempA, &r.GroundTempB})
        if (*t == 0) *t = kGroundTempIfZeroK;
}

StationFileRecord StationRecordFromModel(const Calculator& c) {
    Rec r;
    const StationParams& A = c.st(Station::A);
    const StationParams& B = c.st(Station::B);
    FillBoth(r, kBlockInputs, A, B);
    FillBoth(r, kBlockResults, c.res(Station::A), c.res(Station::B));
    FillBoth(r, kBlockFlags, A, B);
    FillBoth(r, kBlockInts, A, B);
    FillBoth(r, kEveryLoadReals, A, B);
    FillBoth(r, kEveryLoadInts, A, B);
    FillBoth(r, kEveryLoadFlags, A, B);
    FillBoth(r, kHomeFollowsReals, A, B);
    FillBoth(r, kHomeFollowsInts, A, B);
    FillBoth(r, kHomeFollowsFlags, A, B);

    // The figures of the receive chain the noise budget works with.
    auto derived = [](const StationParams& p, long double& gainNoiseK, long double& lossNoiseK, long double& gain) {
        gain = Finite(std::pow(10.0L, p.LNAGain / 10));
        gainNoiseK = Finite((gain - 1) * kReferenceTempK);
        lossNoiseK = Finite((std::pow(10.0L, p.LNARxLoss / 10) - 1) * p.GroundTemp);
    };
    derived(A, r.LnaGainNoiseKA, r.PostLnaLossNoiseKA, r.LnaGainRatioA);
    derived(B, r.LnaGainNoiseKB, r.PostLnaLossNoiseKB, r.LnaGainRatioB);
    r.DishDiamWorkingA = A.DishDiam;
    r.DishDiamWorkingB = B.DishDiam;
    r.SideLobeWholeKA = A.SideLobeWholeK;
    r.SideLobeWholeKB = B.SideLobeWholeK;
    r.Resolution = c.link.Resolution;
    r.RearLobeKB = B.RearLobeK;

    const LinkParams& L = c.link;
    r.MoonSliderPosition = c.moon.SliderPosition;
    r.MoonTemp = L.MoonTemp;
    r.SolarFlux = L.SolarFlux;
    r.SolarFluxAtFreq = L.SolarFluxAtFreq;
    r.TSky = L.TSky;
    r.Frequency = L.Frequency;
    r.Multiplier = L.Multiplier;
    r.BandIndex = L.BandIndex;
    r.QuietSource = L.QuietSource;
    r.NoiseSource = L.NoiseSource;
    r.MoonDistance = L.MoonDistance;
    r.ReflectivityMode = L.ReflectivityMode;
    r.NarrowBeamMask = L.NarrowBeamMask;
    r.AtmosphereApplied = L.AtmosphereApplied;

    for (const auto& v : kCalcReals) r.*v.file = c.rx.*v.model;
    for (const auto& v : kCalcInts) r.*v.file = c.rx.*v.model;
    r.CalcLnaInChain = c.rx.LnaOn ? 1 : 0;

    for (const auto& v : kMeasurement) r.*v.file = c.record.*v.model;
    r.FluxEntry = L.SolarFlux;  // the record's flux entry edits SolarFlux itself
    r.Notes = c.record.Notes;
    r.ReferenceTableBand = c.ReferenceTableBand;
    r.ReferenceRowA = c.ReferenceRow[idx(Station::A)];
    r.ReferenceRowB = c.ReferenceRow[idx(Station::B)];

    r.HintIndex = c.view.HintIndex;
    r.WelcomeFlag = c.view.WelcomeFlag;
    r.FluxMode = static_cast<std::int32_t>(c.flux.mode);
    r.FileLoaded = c.FileLoaded;
    r.Reserved1768 = r.Reserved1772 = r.Reserved1776 = 0;
    return r;
}

void TakeOverStationRecord(const StationFileRecord& r, const TakeOverOptions& how, Calculator& c) {
    LinkParams& L = c.link;
    StationParams& A = c.st(Station::A);
    StationParams& B = c.st(Station::B);
    const bool dx = how.mode == LoadMode::Dx;
    const bool combined = how.mode == LoadMode::Combined;

    // Every load.
    const int slider = RoundToInt(r.MoonSliderPosition);
    c.moon.SliderPosition = slider > 99 || slider < 0 ? 0 : slider;
    L.MoonTemp = r.MoonTemp;
    L.TSky = r.TSky;
    L.Multiplier = r.Multiplier;
    L.QuietSource = r.QuietSource;
    L.NoiseSource = r.NoiseSource;
    L.MoonDistance = r.MoonDistance < 10 ? kDistanceIfTooSmallKm : r.MoonDistance;
    L.ReflectivityMode = r.ReflectivityMode;
    L.NarrowBeamMask = r.NarrowBeamMask;
    L.AtmosphereApplied = r.AtmosphereApplied;
    for (const auto& v : kCalcReals) c.rx.*v.model = r.*v.file;
    for (const auto& v : kCalcInts) c.rx.*v.model = r.*v.file;
    c.rx.LnaOn = r.CalcLnaInChain != 0;
    for (const auto& v : kMeasurement) c.record.*v.model = r.*v.file;
    c.record.Notes = r.Notes;
    c.ReferenceTableBand = r.ReferenceTableBand;
    c.ReferenceRow[idx(Station::A)] = r.ReferenceRowA;
    c.ReferenceRow[idx(Station::B)] = r.ReferenceRowB;
    c.view.HintIndex = r.HintIndex;
    c.view.WelcomeFlag = r.WelcomeFlag;
    c.flux.mode = static_cast<FluxMode>(r.FluxMode);
    c.FileLoaded = r.FileLoaded;
    for (bool a : {true, false}) {
        StationParams& s = a ? A : B;
        TakeSide(r, kEveryLoadReals, a, s);
        TakeSide(r, kEveryLoadInts, a, s);
        TakeSide(r, kEveryLoadFlags, a, s);
    }
    if (how.takeSideLobeWholeK) {
        A.SideLobeWholeK = r.SideLobeWholeKA;
        B.SideLobeWholeK = r.SideLobeWholeKB;
    }

    // Station A's feed, focal ratio, ground and polarisation: into station A
    // always, and with the rest of the home block into station B by a Dx
    // load (after B's own ground temperature, so the home station's wins).
    TakeSide(r, kHomeFollowsReals, true, A);
    TakeSide(r, kHomeFollowsInts, true, A);
    TakeSide(r, kHomeFollowsFlags, true, A);
    if (dx) {
        TakeSide(r, kHomeFollowsReals, true, B);
        TakeSide(r, kHomeFollowsInts, true, B);
        TakeSide(r, kHomeFollowsFlags, true, B);
        B.GroundTemp = r.GroundTempA;
        B.RearLobeK = r.FeedthroughKA;
    }

    // Station A's block.
    const Station homeInto = dx ? Station::B : Station::A;
    TakeSide(r, kBlockInputs, true, c.st(homeInto));
    TakeSide(r, kBlockResults, true, c.res(homeInto));
    TakeSide(r, kBlockFlags, true, c.st(homeInto));
    TakeSide(r, kBlockInts, true, c.st(homeInto));
    if (!dx) {
        const int res = RoundToInt(r.Resolution);
        L.Resolution = res >= 1 && res <= 3 ? res : kResolutionIfOutOfRange;
        c.view.ResolutionIndex = L.Resolution;
    }
    if (dx || combined) L.SolarFluxAtFreq = r.SolarFluxAtFreq;

    // Station B's block.
    if (combined) {
        TakeSide(r, kBlockInputs, false, B);
        TakeSide(r, kBlockResults, false, c.res(Station::B));
        TakeSide(r, kBlockFlags, false, B);
        TakeSide(r, kBlockInts, false, B);
        TakeSide(r, kHomeFollowsReals, false, B);
        TakeSide(r, kHomeFollowsInts, false, B);
        TakeSide(r, kHomeFollowsFlags, false, B);
        B.RearLobeK = r.RearLobeKB;
    }

    for (StationParams* s : {&A, &B})
        if (s->GroundTemp == 0) s->GroundTemp = kGroundTempIfZeroK;
}

FileStatus ReadStationFile(StationFile& file, const std::filesystem::path& path, const TakeOverOptions& how,
                           Calculator& to) {
    auto loaded = file.Load(path, {});
    if (loaded.status.ok()) TakeOverStationRecord(*loaded.record, how, to);
    return loaded.status;
}

FileStatus SaveStationFile(StationFile& file, const std::filesystem::path& path, Calculator& from,
                           const SaveHooks& hooks) {
    from.record.Notes = CutToChars(from.record.Notes, kNotesMaxChars);
    for (Station s : {Station::A, Station::B})
        from.st(s).SideLobeWholeK = RoundToInt(from.st(s).SideLobeK);
    // "Termination" is not a hot source a file can hold.
    if (from.link.NoiseSource == 6) from.link.NoiseSource = 5;
    return file.Save(path, StationRecordFromModel(from), hooks);
}

}  // namespace moonrig::files
