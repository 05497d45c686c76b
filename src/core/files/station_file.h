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

// Domains of the fields no control sets: the figures the file keeps for the
// record and the working values the load works out again. They need only be
// finite and make physical sense.
inline constexpr Domain kLengthOrZero{0, 1e6L};             // cm or m
inline constexpr Domain kCount{0, 10000};                    // yagis in the array
inline constexpr Domain kGainDb{-100, 100};                  // dBi or dBd
inline constexpr Domain kTemperatureK{0, 1e6L};              // K
inline constexpr Domain kWholeTemperatureK{0, 1e6L, false, true};
inline constexpr Domain kRow{0, 10000, false, true};         // a remembered table row
inline constexpr Domain kReferenceTableBand{0, 432, false, true};  // MHz: 0, 50, 144 or 432
inline constexpr Domain kDay{0, 31}, kMonth{0, 12}, kYear{0, 9999};  // 0 while the entry is empty
// Fields whose load rule replaces every value outside the control's range:
// what remains after the rule.
inline constexpr Domain kSliderAfterRule{-0.5L, 99.5L};      // rounded to 0..99, else 0
inline constexpr Domain kResolutionAfterRule{0.5L, 3.5L};    // rounded to 1..3, else 2
inline constexpr Domain kBandIndexAfterRule{-1, 14, false, true};  // a row the selector lacks: -1

// The load rules that replace a stored value, applied before the fields are
// held to their domains: a slider position that rounds beyond 0..99 becomes
// 0, a resolution that rounds beyond 1..3 becomes 2, a band row the selector
// lacks becomes -1 (a user frequency), a Moon distance below 10 km becomes
// 356,400 km and a ground temperature of 0 becomes 290 K.
void SettleStationRecord(StationFileRecord& r);

inline constexpr std::array<Field<StationFileRecord>, 173> kStationFields{{
    // Station A's block
    RealField("TxPowerA", 10, &StationFileRecord::TxPowerA, StationDomain("TxPower")),
    RealField("DishDiamWorkingA", 20, &StationFileRecord::DishDiamWorkingA, kLengthOrZero),
    RealField("DishDiamA", 30, &StationFileRecord::DishDiamA, StationDomain("DishDiam")),
    RealField("GainA", 40, &StationFileRecord::GainA),
    RealField("GainDbdA", 50, &StationFileRecord::GainDbdA),
    RealField("EfficiencyA", 60, &StationFileRecord::EfficiencyA, StationDomain("Efficiency")),
    RealField("BeamwidthA", 70, &StationFileRecord::BeamwidthA),
    RealField("LNANfA", 80, &StationFileRecord::LNANfA, StationDomain("LNANf")),
    RealField("LNALossA", 90, &StationFileRecord::LNALossA, StationDomain("LNALoss")),
    RealField("RxBandwidthA", 100, &StationFileRecord::RxBandwidthA, StationDomain("RxBandwidth")),
    RealField("LNAGainA", 110, &StationFileRecord::LNAGainA, StationDomain("LNAGain")),
    RealField("LNARxLossA", 120, &StationFileRecord::LNARxLossA, StationDomain("LNARxLoss")),
    RealField("RxNFA", 130, &StationFileRecord::RxNFA, StationDomain("RxNF")),
    RealField("SpillPctA", 140, &StationFileRecord::SpillPctA, StationDomain("SpillPct")),
    RealField("FeedLossA", 150, &StationFileRecord::FeedLossA, StationDomain("FeedLoss")),
    RealField("MeshSpacingHorizA", 170, &StationFileRecord::MeshSpacingHorizA, StationDomain("MeshSpacingHoriz")),
    RealField("SkyLnaTotalKA", 210, &StationFileRecord::SkyLnaTotalKA),
    RealField("TSysA", 220, &StationFileRecord::TSysA),
    RealField("NoiseFloorA", 230, &StationFileRecord::NoiseFloorA),
    RealField("EchoSNA", 240, &StationFileRecord::EchoSNA),
    RealField("FeedPowerDbwA", 250, &StationFileRecord::FeedPowerDbwA),
    RealField("SingleYagiDbdA", 260, &StationFileRecord::SingleYagiDbdA, StationDomain("SingleYagiDbd")),
    RealField("ArrayDbiA", 270, &StationFileRecord::ArrayDbiA, kGainDb),
    RealField("YagiCountA", 280, &StationFileRecord::YagiCountA, kCount),
    RealField("ArrayDbdA", 290, &StationFileRecord::ArrayDbdA, kGainDb),
    RealField("StackSpacingEA", 300, &StationFileRecord::StackSpacingEA, kLengthOrZero),
    RealField("StackSpacingHA", 310, &StationFileRecord::StackSpacingHA, kLengthOrZero),
    RealField("FeedthroughKA", 330, &StationFileRecord::FeedthroughKA, kTemperatureK),
    RealField("MeshWireDiamA", 340, &StationFileRecord::MeshWireDiamA, StationDomain("MeshWireDiam")),
    RealField("SunYA", 350, &StationFileRecord::SunYA),
    RealField("MeshSpacingVertA", 370, &StationFileRecord::MeshSpacingVertA, StationDomain("MeshSpacingVert")),
    RealField("Resolution", 400, &StationFileRecord::Resolution, kResolutionAfterRule),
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
    RealField("TxPowerB", 660, &StationFileRecord::TxPowerB, StationDomain("TxPower")),
    RealField("DishDiamWorkingB", 670, &StationFileRecord::DishDiamWorkingB, kLengthOrZero),
    RealField("DishDiamB", 680, &StationFileRecord::DishDiamB, StationDomain("DishDiam")),
    RealField("GainB", 690, &StationFileRecord::GainB),
    RealField("GainDbdB", 700, &StationFileRecord::GainDbdB),
    RealField("EfficiencyB", 710, &StationFileRecord::EfficiencyB, StationDomain("Efficiency")),
    RealField("BeamwidthB", 720, &StationFileRecord::BeamwidthB),
    RealField("LNANfB", 730, &StationFileRecord::LNANfB, StationDomain("LNANf")),
    RealField("LNALossB", 740, &StationFileRecord::LNALossB, StationDomain("LNALoss")),
    RealField("RxBandwidthB", 750, &StationFileRecord::RxBandwidthB, StationDomain("RxBandwidth")),
    RealField("LNAGainB", 760, &StationFileRecord::LNAGainB, StationDomain("LNAGain")),
    RealField("LNARxLossB", 770, &StationFileRecord::LNARxLossB, StationDomain("LNARxLoss")),
    RealField("RxNFB", 780, &StationFileRecord::RxNFB, StationDomain("RxNF")),
    RealField("SpillPctB", 790, &StationFileRecord::SpillPctB, StationDomain("SpillPct")),
    RealField("FeedLossB", 800, &StationFileRecord::FeedLossB, StationDomain("FeedLoss")),
    RealField("MeshSpacingHorizB", 820, &StationFileRecord::MeshSpacingHorizB, StationDomain("MeshSpacingHoriz")),
    RealField("SkyLnaTotalKB", 860, &StationFileRecord::SkyLnaTotalKB),
    RealField("TSysB", 870, &StationFileRecord::TSysB),
    RealField("NoiseFloorB", 880, &StationFileRecord::NoiseFloorB),
    RealField("EchoSNB", 890, &StationFileRecord::EchoSNB),
    RealField("FeedPowerDbwB", 900, &StationFileRecord::FeedPowerDbwB),
    RealField("SingleYagiDbdB", 910, &StationFileRecord::SingleYagiDbdB, StationDomain("SingleYagiDbd")),
    RealField("YagiCountB", 920, &StationFileRecord::YagiCountB, kCount),
    RealField("ArrayDbiB", 930, &StationFileRecord::ArrayDbiB, kGainDb),
    RealField("ArrayDbdB", 940, &StationFileRecord::ArrayDbdB, kGainDb),
    RealField("StackSpacingEB", 950, &StationFileRecord::StackSpacingEB, kLengthOrZero),
    RealField("StackSpacingHB", 960, &StationFileRecord::StackSpacingHB, kLengthOrZero),
    RealField("FeedthroughKB", 980, &StationFileRecord::FeedthroughKB, kTemperatureK),
    RealField("MeshWireDiamB", 990, &StationFileRecord::MeshWireDiamB, StationDomain("MeshWireDiam")),
    RealField("SunYB", 1000, &StationFileRecord::SunYB),
    RealField("MeshSpacingVertB", 1020, &StationFileRecord::MeshSpacingVertB, StationDomain("MeshSpacingVert")),
    RealField("RearLobeKB", 1030, &StationFileRecord::RearLobeKB, kTemperatureK),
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
    RealField("MoonSliderPosition", 0, &StationFileRecord::MoonSliderPosition, kSliderAfterRule),
    RealField("MoonTemp", 570, &StationFileRecord::MoonTemp, LinkDomain("MoonTemp")),
    RealField("SolarFlux", 1290, &StationFileRecord::SolarFlux, LinkDomain("SolarFlux")),
    RealField("SolarFluxAtFreq", 1300, &StationFileRecord::SolarFluxAtFreq, LinkDomain("SolarFluxAtFreq")),
    RealField("TSky", 1310, &StationFileRecord::TSky, LinkDomain("TSky")),
    RealField("Frequency", 1320, &StationFileRecord::Frequency, LinkDomain("Frequency")),
    FlagField("SolidDishA", 1330, &StationFileRecord::SolidDishA),
    FlagField("IsDishA", 1331, &StationFileRecord::IsDishA),
    FlagField("Multiplier", 1332, &StationFileRecord::Multiplier),
    FlagField("IsYagiA", 1333, &StationFileRecord::IsYagiA),
    FlagField("SolidDishB", 1334, &StationFileRecord::SolidDishB),
    FlagField("IsDishB", 1335, &StationFileRecord::IsDishB),
    FlagField("IsYagiB", 1336, &StationFileRecord::IsYagiB),
    FlagField("MetricA", 1337, &StationFileRecord::MetricA),
    FlagField("MetricB", 1338, &StationFileRecord::MetricB),
    Int32Field("StackIndexA", 1340, &StationFileRecord::StackIndexA, StationDomain("StackIndex")),
    Int32Field("StackIndexB", 1344, &StationFileRecord::StackIndexB, StationDomain("StackIndex")),
    Int32Field("BandIndex", 1348, &StationFileRecord::BandIndex, kBandIndexAfterRule),
    Int32Field("QuietSource", 1352, &StationFileRecord::QuietSource, LinkDomain("QuietSource")),
    Int32Field("NoiseSource", 1356, &StationFileRecord::NoiseSource, LinkDomain("NoiseSource")),
    Int32Field("CalcConnectorCount", 1360, &StationFileRecord::CalcConnectorCount, RxDomain("ConnectorCount")),
    Int32Field("CalcRxBandIndex", 1364, &StationFileRecord::CalcRxBandIndex, RxDomain("RxBandIndex")),
    Int32Field("CalcCable1Type", 1368, &StationFileRecord::CalcCable1Type, RxDomain("Cable1Type")),
    Int32Field("CalcConnectorType", 1372, &StationFileRecord::CalcConnectorType, RxDomain("ConnectorType")),
    Int32Field("CalcLnaInChain", 1376, &StationFileRecord::CalcLnaInChain),
    Int32Field("CalcTerminationTemp", 1380, &StationFileRecord::CalcTerminationTemp, RxDomain("TerminationTemp")),
    Int32Field("FeedTypeA", 1384, &StationFileRecord::FeedTypeA, StationDomain("FeedType")),
    RealField("CalcFrequencyMHz", 1392, &StationFileRecord::CalcFrequencyMHz, RxDomain("FrequencyMHz")),
    RealField("CalcBandwidthHz", 1402, &StationFileRecord::CalcBandwidthHz, RxDomain("BandwidthHz")),
    RealField("CalcLnaNfDb", 1412, &StationFileRecord::CalcLnaNfDb, RxDomain("LnaNfDb")),
    RealField("CalcLnaGainDb", 1422, &StationFileRecord::CalcLnaGainDb, RxDomain("LnaGainDb")),
    RealField("CalcRxNfDb", 1432, &StationFileRecord::CalcRxNfDb, RxDomain("RxNfDb")),
    RealField("CalcCable1Length", 1442, &StationFileRecord::CalcCable1Length, RxDomain("Cable1Length")),
    RealField("CalcCable2Length", 1452, &StationFileRecord::CalcCable2Length, RxDomain("Cable2Length")),
    RealField("CalcSpillOverK", 1462, &StationFileRecord::CalcSpillOverK, RxDomain("SpillOverK")),
    RealField("CalcFeedThruK", 1472, &StationFileRecord::CalcFeedThruK, RxDomain("FeedThruK")),
    RealField("CalcVswr", 1482, &StationFileRecord::CalcVswr, RxDomain("Vswr")),
    RealField("CalcRelayLossDb", 1492, &StationFileRecord::CalcRelayLossDb, RxDomain("RelayLossDb")),
    RealField("CalcColdSkyK", 1502, &StationFileRecord::CalcColdSkyK, RxDomain("ColdSkyK")),
    RealField("MeasuredGroundNoise", 1512, &StationFileRecord::MeasuredGroundNoise),
    RealField("MeasuredSunNoise", 1522, &StationFileRecord::MeasuredSunNoise),
    RealField("MeasuredMoonNoise", 1532, &StationFileRecord::MeasuredMoonNoise),
    RealField("FluxEntry", 1542, &StationFileRecord::FluxEntry, LinkDomain("SolarFlux")),
    RealField("MeasurementDay", 1552, &StationFileRecord::MeasurementDay, kDay),
    RealField("MeasurementMonth", 1562, &StationFileRecord::MeasurementMonth, kMonth),
    RealField("MeasurementYear", 1572, &StationFileRecord::MeasurementYear, kYear),
    RealField("MeasuredEcho", 1582, &StationFileRecord::MeasuredEcho),
    RealField("FocalRatioB", 1592, &StationFileRecord::FocalRatioB, StationDomain("FocalRatio")),
    RealField("FocalRatioA", 1602, &StationFileRecord::FocalRatioA, StationDomain("FocalRatio")),
    RealField("MoonDistance", 1612, &StationFileRecord::MoonDistance, LinkDomain("MoonDistance")),
    RealField("GroundTempA", 1632, &StationFileRecord::GroundTempA, StationDomain("GroundTemp")),
    RealField("GroundTempB", 1642, &StationFileRecord::GroundTempB, StationDomain("GroundTemp")),
    RealField("SpillAdjustA", 1652, &StationFileRecord::SpillAdjustA, StationDomain("SpillAdjust")),
    RealField("SpillAdjustB", 1662, &StationFileRecord::SpillAdjustB, StationDomain("SpillAdjust")),
    RealField("AtmLossB", 1672, &StationFileRecord::AtmLossB, StationDomain("AtmLoss")),
    RealField("AtmLossA", 1682, &StationFileRecord::AtmLossA, StationDomain("AtmLoss")),
    Int32Field("FeedTypeB", 1704, &StationFileRecord::FeedTypeB, StationDomain("FeedType")),
    Int32Field("CatalogueIndexA", 1708, &StationFileRecord::CatalogueIndexA, StationDomain("CatalogueIndex")),
    Int32Field("CatalogueIndexB", 1712, &StationFileRecord::CatalogueIndexB, StationDomain("CatalogueIndex")),
    Int32Field("ReflectivityMode", 1716, &StationFileRecord::ReflectivityMode, LinkDomain("ReflectivityMode")),
    Int32Field("LinEffOffsetA", 1720, &StationFileRecord::LinEffOffsetA),
    Int32Field("LinEffOffsetB", 1724, &StationFileRecord::LinEffOffsetB),
    Int32Field("HintIndex", 1728, &StationFileRecord::HintIndex, LinkDomain("HintIndex")),
    Int32Field("ReferenceTableBand", 1744, &StationFileRecord::ReferenceTableBand, kReferenceTableBand),
    Int32Field("NarrowBeamMask", 1748, &StationFileRecord::NarrowBeamMask, LinkDomain("NarrowBeamMask")),
    Int32Field("SideLobeWholeKA", 1752, &StationFileRecord::SideLobeWholeKA, kWholeTemperatureK),
    Int32Field("SideLobeWholeKB", 1756, &StationFileRecord::SideLobeWholeKB, kWholeTemperatureK),
    Int32Field("ReferenceRowA", 1760, &StationFileRecord::ReferenceRowA, kRow),
    Int32Field("ReferenceRowB", 1764, &StationFileRecord::ReferenceRowB, kRow),
    Int32Field("Reserved1768", 1768, &StationFileRecord::Reserved1768),
    Int32Field("Reserved1772", 1772, &StationFileRecord::Reserved1772),
    Int32Field("Reserved1776", 1776, &StationFileRecord::Reserved1776),
    Int32Field("FluxMode", 1780, &StationFileRecord::FluxMode, LinkDomain("FluxMode")),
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
inline constexpr Layout<StationFileRecord> kStationLayout{"station data file", kStationFileRecordSize, kStationFields,
                                                          &SettleStationRecord};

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
