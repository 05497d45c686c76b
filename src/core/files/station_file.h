#pragma once
// The station data file (".cal"): a complete set-up of the main window in
// one 2056-byte record. Both stations' blocks of extended reals (station A at
// 10..569, station B at 660..1219, with the yagi gain and count in swapped
// order in B), then the band, sky and source choices, the receiver
// calculator's inputs, the measurement record, the display options and the
// notes. Bytes the table leaves out (reserved and unused) are carried over
// from the file last loaded.
//
// A file is read into a StationFileRecord, which holds the file as it is;
// TakeOverStationRecord then applies it to the shared records by the load
// mode's rules. StationRecordFromModel fills a record for writing.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "files/fixed_record.h"
#include "link/calculator.h"
#include "receiver/rx_chain.h"

namespace moonrig {

// The record as the file holds it.
struct StationFileRecord {
    // Station blocks: A at 10..569, B at 660..1219.
    long double TxPowerA = 0, TxPowerB = 0;
    long double DishDiamWorkingA = 0, DishDiamWorkingB = 0;
    long double DishDiamA = 0, DishDiamB = 0;
    long double GainA = 0, GainB = 0;
    long double GainDbdA = 0, GainDbdB = 0;
    long double EfficiencyA = 0, EfficiencyB = 0;
    long double BeamwidthA = 0, BeamwidthB = 0;
    long double LNANfA = 0, LNANfB = 0;
    long double LNALossA = 0, LNALossB = 0;
    long double RxBandwidthA = 0, RxBandwidthB = 0;
    long double LNAGainA = 0, LNAGainB = 0;
    long double LNARxLossA = 0, LNARxLossB = 0;
    long double RxNFA = 0, RxNFB = 0;
    long double SpillPctA = 0, SpillPctB = 0;
    long double FeedLossA = 0, FeedLossB = 0;
    long double MeshSpacingHorizA = 0, MeshSpacingHorizB = 0;
    long double SkyLnaTotalKA = 0, SkyLnaTotalKB = 0;
    long double TSysA = 0, TSysB = 0;
    long double NoiseFloorA = 0, NoiseFloorB = 0;
    long double EchoSNA = 0, EchoSNB = 0;
    long double FeedPowerDbwA = 0, FeedPowerDbwB = 0;
    long double SingleYagiDbdA = 0, SingleYagiDbdB = 0;
    long double ArrayDbiA = 0, ArrayDbiB = 0;
    long double YagiCountA = 0, YagiCountB = 0;
    long double ArrayDbdA = 0, ArrayDbdB = 0;
    long double StackSpacingEA = 0, StackSpacingEB = 0;
    long double StackSpacingHA = 0, StackSpacingHB = 0;
    long double FeedthroughKA = 0, FeedthroughKB = 0;
    long double MeshWireDiamA = 0, MeshWireDiamB = 0;
    long double SunYA = 0, SunYB = 0;
    long double MeshSpacingVertA = 0, MeshSpacingVertB = 0;
    long double TLnaLossA = 0, TLnaLossB = 0;
    long double TLnaA = 0, TLnaB = 0;
    long double T2A = 0, T2B = 0;
    long double LnaGainNoiseKA = 0, LnaGainNoiseKB = 0;
    long double PostLnaLossNoiseKA = 0, PostLnaLossNoiseKB = 0;
    long double LnaGainRatioA = 0, LnaGainRatioB = 0;
    long double TSysDbA = 0, TSysDbB = 0;
    long double TRxA = 0, TRxB = 0;
    long double RxDbA = 0, RxDbB = 0;
    long double SkySideTotalKA = 0, SkySideTotalKB = 0;
    long double GOverTA = 0, GOverTB = 0;
    long double YGroundA = 0, YGroundB = 0;
    long double GainNumericA = 0, GainNumericB = 0;
    long double Resolution = 0;        // A 400: decimals of the results, held as a real
    long double RearLobeKB = 0;        // B 1030: K
    // Common fields.
    long double MoonSliderPosition = 0;  // 0..100
    long double MoonTemp = 0;          // K
    long double SolarFlux = 0, SolarFluxAtFreq = 0;  // sfu
    long double TSky = 0;              // K
    long double Frequency = 0;         // MHz
    bool SolidDishA = false, IsDishA = false, Multiplier = false, IsYagiA = false;
    bool SolidDishB = false, IsDishB = false, IsYagiB = false, MetricA = false, MetricB = false;
    std::int32_t StackIndexA = 0, StackIndexB = 0, BandIndex = 0, QuietSource = 0, NoiseSource = 0;
    // The receiver calculator's inputs.
    std::int32_t CalcConnectorCount = 0, CalcRxBandIndex = 0, CalcCable1Type = 0, CalcConnectorType = 0;
    std::int32_t CalcLnaInChain = 0;   // 1 yes, 0 no
    std::int32_t CalcTerminationTemp = 0;
    std::int32_t FeedTypeA = 0;
    long double CalcFrequencyMHz = 0, CalcBandwidthHz = 0, CalcLnaNfDb = 0, CalcLnaGainDb = 0, CalcRxNfDb = 0;
    long double CalcCable1Length = 0, CalcCable2Length = 0, CalcSpillOverK = 0, CalcFeedThruK = 0, CalcVswr = 0;
    long double CalcRelayLossDb = 0, CalcColdSkyK = 0;
    // Measurement record.
    long double MeasuredGroundNoise = 0, MeasuredSunNoise = 0, MeasuredMoonNoise = 0;
    long double FluxEntry = 0;         // sfu, the record's flux entry, which is SolarFlux itself
    long double MeasurementDay = 0, MeasurementMonth = 0, MeasurementYear = 0, MeasuredEcho = 0;
    long double FocalRatioB = 0, FocalRatioA = 0;
    long double MoonDistance = 0;      // km
    long double GroundTempA = 0, GroundTempB = 0;  // K
    long double SpillAdjustA = 0, SpillAdjustB = 0;
    long double AtmLossB = 0, AtmLossA = 0;  // dB
    std::int32_t FeedTypeB = 0, CatalogueIndexA = 0, CatalogueIndexB = 0, ReflectivityMode = 0;
    std::int32_t LinEffOffsetA = 0, LinEffOffsetB = 0, HintIndex = 0;
    std::int32_t ReferenceTableBand = 0;  // MHz
    std::int32_t NarrowBeamMask = 0, SideLobeWholeKA = 0, SideLobeWholeKB = 0;
    std::int32_t ReferenceRowA = 0, ReferenceRowB = 0;
    std::int32_t Reserved1768 = 0, Reserved1772 = 0, Reserved1776 = 0;  // always written as 0
    std::int32_t FluxMode = 0;
    bool LinearPolA = false, LinearPolB = false, WelcomeFlag = false, AtmosphereApplied = false;
    bool ReferenceYagiA = false, ReferenceYagiB = false, CatalogueYagiA = false, CatalogueYagiB = false;
    bool FileLoaded = false;
    std::string Notes;                 // at most 255 characters
};

namespace files {

inline constexpr std::size_t kStationFileRecordSize = 2056;

inline constexpr std::array<Field<StationFileRecord>, 173> kStationFields{{
    // Station A's block
    RealField("TxPowerA", 10, &StationFileRecord::TxPowerA),
    RealField("DishDiamWorkingA", 20, &StationFileRecord::DishDiamWorkingA),
    RealField("DishDiamA", 30, &StationFileRecord::DishDiamA),
    RealField("GainA", 40, &StationFileRecord::GainA),
    RealField("GainDbdA", 50, &StationFileRecord::GainDbdA),
    RealField("EfficiencyA", 60, &StationFileRecord::EfficiencyA),
    RealField("BeamwidthA", 70, &StationFileRecord::BeamwidthA),
    RealField("LNANfA", 80, &StationFileRecord::LNANfA),
    RealField("LNALossA", 90, &StationFileRecord::LNALossA),
    RealField("RxBandwidthA", 100, &StationFileRecord::RxBandwidthA),
    RealField("LNAGainA", 110, &StationFileRecord::LNAGainA),
    RealField("LNARxLossA", 120, &StationFileRecord::LNARxLossA),
    RealField("RxNFA", 130, &StationFileRecord::RxNFA),
    RealField("SpillPctA", 140, &StationFileRecord::SpillPctA),
    RealField("FeedLossA", 150, &StationFileRecord::FeedLossA),
    RealField("MeshSpacingHorizA", 170, &StationFileRecord::MeshSpacingHorizA),
    RealField("SkyLnaTotalKA", 210, &StationFileRecord::SkyLnaTotalKA),
    RealField("TSysA", 220, &StationFileRecord::TSysA),
    RealField("NoiseFloorA", 230, &StationFileRecord::NoiseFloorA),
    RealField("EchoSNA", 240, &StationFileRecord::EchoSNA),
    RealField("FeedPowerDbwA", 250, &StationFileRecord::FeedPowerDbwA),
    RealField("SingleYagiDbdA", 260, &StationFileRecord::SingleYagiDbdA),
    RealField("ArrayDbiA", 270, &StationFileRecord::ArrayDbiA),
    RealField("YagiCountA", 280, &StationFileRecord::YagiCountA),
    RealField("ArrayDbdA", 290, &StationFileRecord::ArrayDbdA),
    RealField("StackSpacingEA", 300, &StationFileRecord::StackSpacingEA),
    RealField("StackSpacingHA", 310, &StationFileRecord::StackSpacingHA),
    RealField("FeedthroughKA", 330, &StationFileRecord::FeedthroughKA),
    RealField("MeshWireDiamA", 340, &StationFileRecord::MeshWireDiamA),
    RealField("SunYA", 350, &StationFileRecord::SunYA),
    RealField("MeshSpacingVertA", 370, &StationFileRecord::MeshSpacingVertA),
    RealField("Resolution", 400, &StationFileRecord::Resolution),
    RealField("TLnaLossA", 410, &StationFileRecord::TLnaLossA),
    RealField("TLnaA", 420, &StationFileRecord::TLnaA),
    RealField("T2A", 430, &StationFileRecord::T2A),
    RealField("LnaGainNoiseKA", 440, &StationFileRecord::LnaGainNoiseKA),
    RealField("PostLnaLossNoiseKA", 450, &StationFileRecord::PostLnaLossNoiseKA),
    RealField("LnaGainRatioA", 460, &StationFileRecord::LnaGainRatioA),
    RealField("TSysDbA", 480, &StationFileRecord::TSysDbA),
    RealField("TRxA", 490, &StationFileRecord::TRxA),
    RealField("RxDbA", 500, &StationFileRecord::RxDbA),
    RealField("SkySideTotalKA", 510, &StationFileRecord::SkySideTotalKA),
    RealField("GOverTA", 520, &StationFileRecord::GOverTA),
    RealField("YGroundA", 530, &StationFileRecord::YGroundA),
    RealField("GainNumericA", 560, &StationFileRecord::GainNumericA),
    // Station B's block
    RealField("TxPowerB", 660, &StationFileRecord::TxPowerB),
    RealField("DishDiamWorkingB", 670, &StationFileRecord::DishDiamWorkingB),
    RealField("DishDiamB", 680, &StationFileRecord::DishDiamB),
    RealField("GainB", 690, &StationFileRecord::GainB),
    RealField("GainDbdB", 700, &StationFileRecord::GainDbdB),
    RealField("EfficiencyB", 710, &StationFileRecord::EfficiencyB),
    RealField("BeamwidthB", 720, &StationFileRecord::BeamwidthB),
    RealField("LNANfB", 730, &StationFileRecord::LNANfB),
    RealField("LNALossB", 740, &StationFileRecord::LNALossB),
    RealField("RxBandwidthB", 750, &StationFileRecord::RxBandwidthB),
    RealField("LNAGainB", 760, &StationFileRecord::LNAGainB),
    RealField("LNARxLossB", 770, &StationFileRecord::LNARxLossB),
    RealField("RxNFB", 780, &StationFileRecord::RxNFB),
    RealField("SpillPctB", 790, &StationFileRecord::SpillPctB),
    RealField("FeedLossB", 800, &StationFileRecord::FeedLossB),
    RealField("MeshSpacingHorizB", 820, &StationFileRecord::MeshSpacingHorizB),
    RealField("SkyLnaTotalKB", 860, &StationFileRecord::SkyLnaTotalKB),
    RealField("TSysB", 870, &StationFileRecord::TSysB),
    RealField("NoiseFloorB", 880, &StationFileRecord::NoiseFloorB),
    RealField("EchoSNB", 890, &StationFileRecord::EchoSNB),
    RealField("FeedPowerDbwB", 900, &StationFileRecord::FeedPowerDbwB),
    RealField("SingleYagiDbdB", 910, &StationFileRecord::SingleYagiDbdB),
    RealField("YagiCountB", 920, &StationFileRecord::YagiCountB),
    RealField("ArrayDbiB", 930, &StationFileRecord::ArrayDbiB),
    RealField("ArrayDbdB", 940, &StationFileRecord::ArrayDbdB),
    RealField("StackSpacingEB", 950, &StationFileRecord::StackSpacingEB),
    RealField("StackSpacingHB", 960, &StationFileRecord::StackSpacingHB),
    RealField("FeedthroughKB", 980, &StationFileRecord::FeedthroughKB),
    RealField("MeshWireDiamB", 990, &StationFileRecord::MeshWireDiamB),
    RealField("SunYB", 1000, &StationFileRecord::SunYB),
    RealField("MeshSpacingVertB", 1020, &StationFileRecord::MeshSpacingVertB),
    RealField("RearLobeKB", 1030, &StationFileRecord::RearLobeKB),
    RealField("TLnaLossB", 1060, &StationFileRecord::TLnaLossB),
    RealField("TLnaB", 1070, &StationFileRecord::TLnaB),
    RealField("T2B", 1080, &StationFileRecord::T2B),
    RealField("LnaGainNoiseKB", 1090, &StationFileRecord::LnaGainNoiseKB),
    RealField("PostLnaLossNoiseKB", 1100, &StationFileRecord::PostLnaLossNoiseKB),
    RealField("LnaGainRatioB", 1110, &StationFileRecord::LnaGainRatioB),
    RealField("TSysDbB", 1130, &StationFileRecord::TSysDbB),
    RealField("TRxB", 1140, &StationFileRecord::TRxB),
    RealField("RxDbB", 1150, &StationFileRecord::RxDbB),
    RealField("SkySideTotalKB", 1160, &StationFileRecord::SkySideTotalKB),
    RealField("GOverTB", 1170, &StationFileRecord::GOverTB),
    RealField("YGroundB", 1180, &StationFileRecord::YGroundB),
    RealField("GainNumericB", 1210, &StationFileRecord::GainNumericB),
    // Common fields
    RealField("MoonSliderPosition", 0, &StationFileRecord::MoonSliderPosition),
    RealField("MoonTemp", 570, &StationFileRecord::MoonTemp),
    RealField("SolarFlux", 1290, &StationFileRecord::SolarFlux),
    RealField("SolarFluxAtFreq", 1300, &StationFileRecord::SolarFluxAtFreq),
    RealField("TSky", 1310, &StationFileRecord::TSky),
    RealField("Frequency", 1320, &StationFileRecord::Frequency),
    FlagField("SolidDishA", 1330, &StationFileRecord::SolidDishA),
    FlagField("IsDishA", 1331, &StationFileRecord::IsDishA),
    FlagField("Multiplier", 1332, &StationFileRecord::Multiplier),
    FlagField("IsYagiA", 1333, &StationFileRecord::IsYagiA),
    FlagField("SolidDishB", 1334, &StationFileRecord::SolidDishB),
    FlagField("IsDishB", 1335, &StationFileRecord::IsDishB),
    FlagField("IsYagiB", 1336, &StationFileRecord::IsYagiB),
    FlagField("MetricA", 1337, &StationFileRecord::MetricA),
    FlagField("MetricB", 1338, &StationFileRecord::MetricB),
    Int32Field("StackIndexA", 1340, &StationFileRecord::StackIndexA),
    Int32Field("StackIndexB", 1344, &StationFileRecord::StackIndexB),
    Int32Field("BandIndex", 1348, &StationFileRecord::BandIndex),
    Int32Field("QuietSource", 1352, &StationFileRecord::QuietSource),
    Int32Field("NoiseSource", 1356, &StationFileRecord::NoiseSource),
    Int32Field("CalcConnectorCount", 1360, &StationFileRecord::CalcConnectorCount),
    Int32Field("CalcRxBandIndex", 1364, &StationFileRecord::CalcRxBandIndex),
    Int32Field("CalcCable1Type", 1368, &StationFileRecord::CalcCable1Type),
    Int32Field("CalcConnectorType", 1372, &StationFileRecord::CalcConnectorType),
    Int32Field("CalcLnaInChain", 1376, &StationFileRecord::CalcLnaInChain),
    Int32Field("CalcTerminationTemp", 1380, &StationFileRecord::CalcTerminationTemp),
    Int32Field("FeedTypeA", 1384, &StationFileRecord::FeedTypeA),
    RealField("CalcFrequencyMHz", 1392, &StationFileRecord::CalcFrequencyMHz),
    RealField("CalcBandwidthHz", 1402, &StationFileRecord::CalcBandwidthHz),
    RealField("CalcLnaNfDb", 1412, &StationFileRecord::CalcLnaNfDb),
    RealField("CalcLnaGainDb", 1422, &StationFileRecord::CalcLnaGainDb),
    RealField("CalcRxNfDb", 1432, &StationFileRecord::CalcRxNfDb),
    RealField("CalcCable1Length", 1442, &StationFileRecord::CalcCable1Length),
    RealField("CalcCable2Length", 1452, &StationFileRecord::CalcCable2Length),
    RealField("CalcSpillOverK", 1462, &StationFileRecord::CalcSpillOverK),
    RealField("CalcFeedThruK", 1472, &StationFileRecord::CalcFeedThruK),
    RealField("CalcVswr", 1482, &StationFileRecord::CalcVswr),
    RealField("CalcRelayLossDb", 1492, &StationFileRecord::CalcRelayLossDb),
    RealField("CalcColdSkyK", 1502, &StationFileRecord::CalcColdSkyK),
    RealField("MeasuredGroundNoise", 1512, &StationFileRecord::MeasuredGroundNoise),
    RealField("MeasuredSunNoise", 1522, &StationFileRecord::MeasuredSunNoise),
    RealField("MeasuredMoonNoise", 1532, &StationFileRecord::MeasuredMoonNoise),
    RealField("FluxEntry", 1542, &StationFileRecord::FluxEntry),
    RealField("MeasurementDay", 1552, &StationFileRecord::MeasurementDay),
    RealField("MeasurementMonth", 1562, &StationFileRecord::MeasurementMonth),
    RealField("MeasurementYear", 1572, &StationFileRecord::MeasurementYear),
    RealField("MeasuredEcho", 1582, &StationFileRecord::MeasuredEcho),
    RealField("FocalRatioB", 1592, &StationFileRecord::FocalRatioB),
    RealField("FocalRatioA", 1602, &StationFileRecord::FocalRatioA),
    RealField("MoonDistance", 1612, &StationFileRecord::MoonDistance),
    RealField("GroundTempA", 1632, &StationFileRecord::GroundTempA),
    RealField("GroundTempB", 1642, &StationFileRecord::GroundTempB),
    RealField("SpillAdjustA", 1652, &StationFileRecord::SpillAdjustA),
    RealField("SpillAdjustB", 1662, &StationFileRecord::SpillAdjustB),
    RealField("AtmLossB", 1672, &StationFileRecord::AtmLossB),
    RealField("AtmLossA", 1682, &StationFileRecord::AtmLossA),
    Int32Field("FeedTypeB", 1704, &StationFileRecord::FeedTypeB),
    Int32Field("CatalogueIndexA", 1708, &StationFileRecord::CatalogueIndexA),
    Int32Field("CatalogueIndexB", 1712, &StationFileRecord::CatalogueIndexB),
    Int32Field("ReflectivityMode", 1716, &StationFileRecord::ReflectivityMode),
    Int32Field("LinEffOffsetA", 1720, &StationFileRecord::LinEffOffsetA),
    Int32Field("LinEffOffsetB", 1724, &StationFileRecord::LinEffOffsetB),
    Int32Field("HintIndex", 1728, &StationFileRecord::HintIndex),
    Int32Field("ReferenceTableBand", 1744, &StationFileRecord::ReferenceTableBand),
    Int32Field("NarrowBeamMask", 1748, &StationFileRecord::NarrowBeamMask),
    Int32Field("SideLobeWholeKA", 1752, &StationFileRecord::SideLobeWholeKA),
    Int32Field("SideLobeWholeKB", 1756, &StationFileRecord::SideLobeWholeKB),
    Int32Field("ReferenceRowA", 1760, &StationFileRecord::ReferenceRowA),
    Int32Field("ReferenceRowB", 1764, &StationFileRecord::ReferenceRowB),
    Int32Field("Reserved1768", 1768, &StationFileRecord::Reserved1768),
    Int32Field("Reserved1772", 1772, &StationFileRecord::Reserved1772),
    Int32Field("Reserved1776", 1776, &StationFileRecord::Reserved1776),
    Int32Field("FluxMode", 1780, &StationFileRecord::FluxMode),
    FlagField("LinearPolA", 1784, &StationFileRecord::LinearPolA),
    FlagField("LinearPolB", 1785, &StationFileRecord::LinearPolB),
    FlagField("WelcomeFlag", 1787, &StationFileRecord::WelcomeFlag),
    FlagField("AtmosphereApplied", 1788, &StationFileRecord::AtmosphereApplied),
    FlagField("ReferenceYagiA", 1789, &StationFileRecord::ReferenceYagiA),
    FlagField("ReferenceYagiB", 1790, &StationFileRecord::ReferenceYagiB),
    FlagField("CatalogueYagiA", 1791, &StationFileRecord::CatalogueYagiA),
    FlagField("CatalogueYagiB", 1792, &StationFileRecord::CatalogueYagiB),
    FlagField("FileLoaded", 1793, &StationFileRecord::FileLoaded),
    TextField("Notes", 1794, 255, &StationFileRecord::Notes),
}};
inline constexpr Layout<StationFileRecord> kStationLayout{"station data file", kStationFileRecordSize, kStationFields};

// The record buffer lives as long as the calculator: every load fills it and
// every save writes it.
class StationFile : public RecordFile<StationFileRecord> {
public:
    StationFile() : RecordFile<StationFileRecord>(kStationLayout) {}
};

inline constexpr const char* kDefaultStationFileName = "Default.cal";

// Into the home station only, the file's home station into the Dx station,
// or both stations as saved.
enum class LoadMode { Home, Dx, Combined };

struct TakeOverOptions {
    LoadMode mode = LoadMode::Combined;
    // Cleared for the rest of the run by the first load of the default file.
    bool takeSideLobeWholeK = true;
};

// The record for writing, from the current values.
StationFileRecord StationRecordFromModel(const Calculator& calc);

// Takes the record's fields over by the mode's rules:
// - station A's block: into station A (Home, Combined) or station B (Dx);
// - station B's block: into station B (Combined only);
// - fields for every load: into the field named, whatever the mode;
// - FeedType, FocalRatio, GroundTemp and LinearPol of station A: into station
//   A always, and into station B as well by a Dx load (which also takes
//   station A's FeedthroughK as station B's rear-lobe temperature).
// With the guards for values out of range: a slider position above 99 (or
// below 0) becomes 0, a Moon distance below 10 km becomes 356400 km, a ground
// temperature of exactly 0 becomes 290 K, a resolution other than 1..3
// becomes 2 (Home and Combined only).
// Not taken here: Frequency, SolarFlux and BandIndex, which the frequency
// question and the band restore of the load settle; the derived figures
// and the working copy of DishDiam, which the recalculation refreshes; and
// the flux entry, which is SolarFlux itself.
void TakeOverStationRecord(const StationFileRecord& r, const TakeOverOptions& how, Calculator& to);

// Reads the last record of a station file and takes it over. A missing or
// damaged file is refused and nothing at all changes: not the records, not
// the record buffer.
FileStatus ReadStationFile(StationFile& file, const std::filesystem::path& path, const TakeOverOptions& how,
                           Calculator& to);

// The saving steps around the write: the notes are cut to 255 characters,
// each station's SideLobeWholeK becomes its SideLobeK rounded, and a
// "Termination" hot source (6) becomes 5, in memory as well. Then the record
// is written as the file's only record, through a temporary file; a failed
// save says so and keeps the old file.
FileStatus SaveStationFile(StationFile& file, const std::filesystem::path& path, Calculator& from,
                           const SaveHooks& hooks = {});

}  // namespace files
}  // namespace moonrig
