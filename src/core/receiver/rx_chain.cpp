#include "receiver/rx_chain.h"

#include <cmath>

#include "receiver/rx_tables.h"

namespace moonrig {
namespace {

constexpr long double kBoltzmannJPerK = 1.38e-23L;   // the value every noise figure here uses
constexpr long double kReferenceK = 290;             // noise-figure reference temperature
constexpr long double kCelsiusZeroK = 273.15L;
constexpr long double kLoadOhm = 50;                 // the noise voltage is across 50 Ω

// Guard values. Inside them every step below stays finite even where long
// double is only a 64-bit double; outside them the figures would mean
// nothing physically anyway.
constexpr long double kMaxDb = 1000;            // largest dB value turned into a ratio (10^100)
constexpr long double kMaxTempK = 1e9L;         // any temperature input
constexpr long double kMinPhysicalK = 1;        // ambient and resistor temperatures divide
constexpr long double kMinNoiseK = 1e-9L;       // a noise temperature inside a logarithm
constexpr long double kMaxLength = 1e9L;        // m or ft
constexpr long double kMaxLossPer100m = 1e6L;   // dB/100 m
constexpr long double kMinBandwidthHz = 0.01L;  // the bandwidth control's floor
constexpr long double kMaxBandwidthHz = 1e15L;
constexpr long double kMinVswr = 1;
constexpr long double kMaxVswr = 1e9L;          // ρ stays distinguishable from 1
constexpr long double kMinReflection = 1e-20L;  // a perfect match: return loss 400 dB, not infinite
constexpr long double kNoConnectorLossDb = 0.00001L;  // stands in for a connector loss of exactly 0

// v limited to [lo, hi]; a NaN becomes lo.
long double Guard(long double v, long double lo, long double hi) {
    if (!(v >= lo)) return lo;
    if (!(v <= hi)) return hi;
    return v;
}

long double DbToRatio(long double db) { return std::pow(10.0L, Guard(db, -kMaxDb, kMaxDb) / 10); }

long double CableAttDb(long double length, long double lossPer100m, bool metric) {
    const long double len = Guard(length, 0, kMaxLength);
    if (!(len > 0)) return 0;
    long double att = len / 100 * Guard(lossPer100m, 0, kMaxLossPer100m);
    if (!metric) att /= kRxFeetPerMetre;   // the length is in feet
    return att;
}

void SetMismatchFromReflection(RxCalcState& s, long double rho) {
    const long double rhoMax = (kMaxVswr - 1) / (kMaxVswr + 1);
    rho = Guard(rho, kMinReflection, rhoMax);
    s.ReflectionCoeff = rho;
    // 1 − ρ² as (1 − ρ)(1 + ρ): keeps its digits when ρ is close to 1
    s.MismatchLossDb = -10 * std::log10((1 - rho) * (1 + rho));
}

}  // namespace

long double TerminationReferenceK(int terminationTemp) {
    constexpr int kFirstKelvinNumber = 200;
    const long double tt = terminationTemp >= kFirstKelvinNumber
                               ? static_cast<long double>(terminationTemp)
                               : terminationTemp + kCelsiusZeroK;
    return tt < kMinPhysicalK ? kMinPhysicalK : tt;
}

void MismatchFromVswr(RxCalcState& s) {
    const long double v = Guard(s.Vswr, kMinVswr, kMaxVswr);
    const long double rho = (v - 1) / (v + 1);
    SetMismatchFromReflection(s, rho);
    s.ReturnLossDb = -20 * std::log10(s.ReflectionCoeff);
}

void MismatchFromReturnLoss(RxCalcState& s) {
    SetMismatchFromReflection(s, std::pow(10.0L, Guard(-s.ReturnLossDb / 20, -kMaxDb, kMaxDb)));
    const long double rho = s.ReflectionCoeff;
    s.Vswr = (1 + rho) / (1 - rho);
}

void SelectReceiverBand(RxCalcState& s, int bandIndex) {
    s.RxBandIndex = bandIndex;
    s.FrequencyMHz = RxBandFrequencyMHz(bandIndex);
    if (auto loss = CoaxLossPer100m(s.Cable1Type, bandIndex)) s.Cable1LossPer100m = *loss;
    if (auto loss = CoaxLossPer100m(s.Cable2Type, bandIndex)) s.Cable2LossPer100m = *loss;
    // A connector row outside the table (a damaged file) adds nothing, and
    // neither does a negative count.
    const long double each = ConnectorLossEachDb(s.ConnectorType, bandIndex).value_or(0.0L);
    const long double total = each * (s.ConnectorCount > 0 ? s.ConnectorCount : 0);
    s.ConnectorLossDb = total == 0 ? kNoConnectorLossDb : total;
}

long double NoiseTempFromNfK(long double nfDb) { return (DbToRatio(nfDb) - 1) * kReferenceK; }

long double BandNoisePowerDbm(long double bandwidthHz, long double systemTempK) {
    const long double b = Guard(bandwidthHz, kMinBandwidthHz, kMaxBandwidthHz);
    const long double t = Guard(systemTempK, kMinNoiseK, HUGE_VALL);
    return 10 * std::log10(kBoltzmannJPerK * b * t) + 30;
}

long double NoiseVoltageUvFromDbm(long double powerDbm) {
    constexpr long double kMaxPowerDbm = 3000;   // 10^297 W still fits a 64-bit double
    const long double watts = std::pow(10.0L, Guard(powerDbm, -kMaxPowerDbm, kMaxPowerDbm) / 10) / 1000;
    return std::sqrt(watts * kLoadOhm) * 1e6L;
}

void RecalculateReceiver(const RxCalcState& s, RxCalcResults& r) {
    // Inputs within their guard values.
    const long double relayDb = Guard(s.RelayLossDb, 0, kMaxDb);
    const long double connectorDb = Guard(s.ConnectorLossDb, 0, kMaxDb);
    const long double mismatchDb = Guard(s.MismatchLossDb, 0, kMaxDb);
    const long double ambientK = Guard(s.LnaAmbientK, kMinPhysicalK, kMaxTempK);
    const long double resistorK = Guard(s.ResistorK, kMinPhysicalK, kMaxTempK);
    const long double tt = TerminationReferenceK(s.TerminationTemp);

    r.AntennaTempK = Guard(s.ColdSkyK, 0, kMaxTempK) + Guard(s.SpillOverK, 0, kMaxTempK) +
                     Guard(s.FeedThruK, 0, kMaxTempK);
    r.Cable1AttDb = CableAttDb(s.Cable1Length, s.Cable1LossPer100m, s.RxMetric);
    r.Cable2AttDb = CableAttDb(s.Cable2Length, s.Cable2LossPer100m, s.RxMetric);

    r.LnaGainRatio = DbToRatio(Guard(s.LnaGainDb, 0, kMaxDb));
    r.LnaTempK = NoiseTempFromNfK(Guard(s.LnaNfDb, 0, kMaxDb));
    r.RxTempK = NoiseTempFromNfK(Guard(s.RxNfDb, 0, kMaxDb));

    // The loss in front of the LNA is shown whether or not the LNA is in
    // the chain; the mismatch is not part of it.
    r.LossBeforeLnaDb = r.Cable2AttDb + relayDb + connectorDb;
    const long double l1 = DbToRatio(r.LossBeforeLnaDb);
    r.LossInK = (l1 - 1) * kReferenceK + (l1 - 1) * r.LnaTempK;

    if (s.LnaOn) {
        const long double l2 = DbToRatio(r.Cable1AttDb);
        const long double g = r.LnaGainRatio;
        // Friis cascade referred to the antenna terminals: loss in front of
        // the LNA, the LNA, cable 1 behind it, the receiver.
        r.RxChainTempK = (l1 - 1) * ambientK + l1 * r.LnaTempK + (l1 / g) * (l2 - 1) * ambientK +
                         (l1 * l2 / g) * r.RxTempK;
        r.RxChainNfDb = 10 * std::log10((ambientK + r.RxChainTempK) / ambientK);
        r.TotalLoss1Db = r.Cable1AttDb;
        if (s.Terminated) {
            const long double antennaSide = r.RxChainTempK + r.AntennaTempK;
            r.NoiseChangeDb = 10 * std::log10((r.RxChainTempK + resistorK) / Guard(antennaSide, kMinNoiseK, HUGE_VALL));
            r.SystemTempK = r.RxChainTempK + resistorK;
        } else {
            r.SystemTempK = r.AntennaTempK + r.RxChainTempK;
        }
    } else {
        // Cable 2 takes no part without an LNA; the mismatch does.
        r.TotalLoss1Db = relayDb + mismatchDb + connectorDb + r.Cable1AttDb;
        r.RxChainNfDb = Guard(s.RxNfDb, 0, kMaxDb) + r.TotalLoss1Db;
        r.RxChainTempK = (DbToRatio(r.RxChainNfDb) - 1) * resistorK;
        if (s.Terminated) {
            r.SystemTempK = tt;
            r.NoiseChangeDb = 10 * std::log10(resistorK / r.SystemTempK);
        } else {
            r.SystemTempK = r.RxChainTempK + r.AntennaTempK;
        }
    }

    r.SystemNoiseFactor = s.Terminated ? (tt + r.SystemTempK) / tt : (r.SystemTempK + kReferenceK) / kReferenceK;
    r.SystemNfDb = 10 * std::log10(r.SystemNoiseFactor);
    r.NoisePowerDbm = BandNoisePowerDbm(s.BandwidthHz, r.SystemTempK);
    r.NoiseVoltageUv = NoiseVoltageUvFromDbm(r.NoisePowerDbm);
}

RxCalcState StartupRxCalcState() {
    RxCalcState s;
    MismatchFromVswr(s);
    SelectReceiverBand(s, s.RxBandIndex);
    return s;
}

RxCalcResults StartupRxCalcResults() {
    RxCalcResults r;
    RecalculateReceiver(StartupRxCalcState(), r);
    return r;
}

}  // namespace moonrig
