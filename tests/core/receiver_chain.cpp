// The receive-chain noise model: worked figures, the mismatch conversions
// both ways round, the switches (LNA, isolation relay, metric) and the guard
// values that keep every result finite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "receiver/rx_chain.h"
#include "receiver/rx_fields.h"
#include "receiver/rx_tables.h"

using namespace moonrig;

namespace {

struct Want {
    const char* name;
    long double got;
    long double want;
    long double tol;
};

void ExpectAll(const std::vector<Want>& rows) {
    for (const auto& w : rows)
        EXPECT_NEAR(w.got, w.want, w.tol) << w.name << ": want " << static_cast<double>(w.want) << " ± "
                                          << static_cast<double>(w.tol) << ", got " << static_cast<double>(w.got);
}

RxCalcResults Compute(const RxCalcState& s) {
    RxCalcResults r;
    RecalculateReceiver(s, r);
    return r;
}

// Names of the results that differ between two runs.
std::vector<std::string> Differences(const RxCalcResults& a, const RxCalcResults& b) {
    std::vector<std::string> names;
    for (const auto& f : RxResultFields())
        if (a.*f.Member != b.*f.Member) names.push_back(f.Name);
    return names;
}

void ExpectFinite(const RxCalcState& s, const RxCalcResults& r, const std::string& where) {
    for (const auto& f : RxResultFields())
        ASSERT_TRUE(std::isfinite(r.*f.Member)) << where << ": " << f.Name << " = " << static_cast<double>(r.*f.Member);
    for (const auto& f : RxStateFields()) {
        if (auto m = std::get_if<long double RxCalcState::*>(&f.Member)) {
            ASSERT_TRUE(std::isfinite(s.**m)) << where << ": state " << f.Name;
        }
    }
}

}  // namespace

TEST(ReceiverChain, StartUpMismatchAndTableLosses) {
    const RxCalcState s = StartupRxCalcState();
    ExpectAll({
        {"ReflectionCoeff", s.ReflectionCoeff, 0.1111L, 0.00005L},
        {"ReturnLossDb", s.ReturnLossDb, 19.08L, 0.005L},
        {"MismatchLossDb", s.MismatchLossDb, 0.054L, 0.0005L},
        {"FrequencyMHz", s.FrequencyMHz, 1296, 0},
        {"Cable1LossPer100m", s.Cable1LossPer100m, 4.7507L, 0},
        {"Cable2LossPer100m", s.Cable2LossPer100m, 3.4252L, 0},
        {"ConnectorLossDb", s.ConnectorLossDb, 0.09L, 1e-15L},
    });
}

// The worked example: the start-up chain at 1296 MHz with the LNA in, not
// terminated, lengths in metres.
TEST(ReceiverChain, WorkedExampleAt1296MHz) {
    const RxCalcResults r = StartupRxCalcResults();
    ExpectAll({
        {"AntennaTempK", r.AntennaTempK, 39, 0},
        {"Cable2AttDb", r.Cable2AttDb, 0.0034L, 0.00005L},
        {"Cable1AttDb", r.Cable1AttDb, 0.6033L, 0.00005L},
        {"LossBeforeLnaDb", r.LossBeforeLnaDb, 0.1034L, 0.00005L},
        {"LnaTempK", r.LnaTempK, 27.98L, 0.005L},
        {"RxTempK", r.RxTempK, 262.58L, 0.005L},
        {"LossInK", r.LossInK, 7.66L, 0.005L},
        {"RxChainTempK", r.RxChainTempK, 35.75L, 0.005L},
        {"RxChainNfDb", r.RxChainNfDb, 0.505L, 0.0005L},
        {"TotalLoss1Db", r.TotalLoss1Db, 0.6033L, 0.00005L},
        {"SystemTempK", r.SystemTempK, 74.75L, 0.005L},
        {"SystemNfDb", r.SystemNfDb, 0.996L, 0.0005L},
        {"NoisePowerDbm", r.NoisePowerDbm, -159.07L, 0.005L},
        {"NoiseVoltageUv", r.NoiseVoltageUv, 0.00249L, 0.000005L},
    });
}

TEST(ReceiverChain, NoisePowerAndVoltage) {
    const long double dbm = BandNoisePowerDbm(120, 100);
    ExpectAll({
        {"120 Hz, 100 K: dBm", dbm, -157.81L, 0.005L},
        {"120 Hz, 100 K: uV", NoiseVoltageUvFromDbm(dbm), 0.00288L, 0.000005L},
        // 1 W into 50 Ω is √50 V.
        {"+30 dBm: uV", NoiseVoltageUvFromDbm(30), std::sqrt(50.0L) * 1e6L, 1e-6L},
    });
}

TEST(ReceiverChain, MismatchFixedPoints) {
    RxCalcState s;
    s.ReturnLossDb = 0.5;   // the return-loss control's floor
    MismatchFromReturnLoss(s);
    EXPECT_NEAR(s.Vswr, 34.75L, 0.005L);
    EXPECT_EQ(s.ReturnLossDb, 0.5L) << "the input itself is left alone";

    s.Vswr = 1.01L;   // the VSWR control's floor
    MismatchFromVswr(s);
    ExpectAll({
        {"VSWR 1.01: rho", s.ReflectionCoeff, 0.01L / 2.01L, 1e-18L},
        {"VSWR 1.01: RL", s.ReturnLossDb, 46.06L, 0.005L},
        {"VSWR 1.01: ML", s.MismatchLossDb, 0.0001075L, 0.0000005L},
    });
}

// VSWR → return loss → VSWR and return loss → VSWR → return loss over the
// whole range the controls reach and beyond it, with the mismatch loss the
// same whichever way it was derived.
TEST(ReceiverChain, VswrReturnLossRoundTrips) {
    // Tolerances follow the digits the arithmetic can keep: near a total
    // reflection 1 − ρ loses them, near a perfect match VSWR − 1 does.
    const long double eps = std::numeric_limits<long double>::epsilon();
    for (long double v = 1.01L; v < 1e6L; v *= 1.07L) {
        RxCalcState a;
        a.Vswr = v;
        MismatchFromVswr(a);
        RxCalcState b;
        b.ReturnLossDb = a.ReturnLossDb;
        MismatchFromReturnLoss(b);
        const long double tol = 10 * eps * (v + 1);
        ASSERT_NEAR(b.Vswr / v, 1, tol) << "VSWR " << static_cast<double>(v);
        ASSERT_NEAR(b.MismatchLossDb, a.MismatchLossDb, tol) << "VSWR " << static_cast<double>(v);
        ASSERT_NEAR(b.ReflectionCoeff, a.ReflectionCoeff, 10 * eps) << "VSWR " << static_cast<double>(v);
        ASSERT_GT(a.MismatchLossDb, 0) << "VSWR " << static_cast<double>(v);
    }
    for (long double rl = 0.5L; rl <= 120; rl += 0.37L) {
        RxCalcState a;
        a.ReturnLossDb = rl;
        MismatchFromReturnLoss(a);
        RxCalcState b;
        b.Vswr = a.Vswr;
        MismatchFromVswr(b);
        const long double tol = 20 * eps / a.ReflectionCoeff + 1e-15L * rl;
        ASSERT_NEAR(b.ReturnLossDb, rl, tol) << "return loss " << static_cast<double>(rl);
        ASSERT_NEAR(b.MismatchLossDb, a.MismatchLossDb, tol) << "return loss " << static_cast<double>(rl);
        ASSERT_GE(a.MismatchLossDb, 0) << "return loss " << static_cast<double>(rl);
    }
}

TEST(ReceiverChain, ExtremeMismatchStaysFinite) {
    struct Case {
        const char* what;
        long double vswr;
        long double returnLoss;
    } cases[] = {
        {"perfect match", 1, 1e6L},
        {"below 1 (damaged file)", 0.2L, -3},
        {"negative", -1, -1e30L},
        {"huge", 1e300L, 0},
        {"NaN", NAN, NAN},
    };
    for (const auto& c : cases) {
        RxCalcState s = StartupRxCalcState();
        s.Vswr = c.vswr;
        MismatchFromVswr(s);
        s.Vswr = 1.25L;   // only the derived figures are under test here
        ExpectFinite(s, Compute(s), std::string(c.what) + " VSWR");
        EXPECT_GT(s.ReturnLossDb, 0) << c.what;
        s.ReturnLossDb = c.returnLoss;
        MismatchFromReturnLoss(s);
        s.ReturnLossDb = 10;
        ExpectFinite(s, Compute(s), std::string(c.what) + " return loss");
        EXPECT_GE(s.Vswr, 1) << c.what;
        EXPECT_GE(s.MismatchLossDb, 0) << c.what;
    }
    // A return loss of 0 is a total reflection: the VSWR and mismatch loss
    // take their guard values instead of infinities.
    RxCalcState s;
    s.ReturnLossDb = 0;
    MismatchFromReturnLoss(s);
    EXPECT_GT(s.Vswr, 1e8L);
    EXPECT_GT(s.MismatchLossDb, 80);
}

TEST(ReceiverChain, CableLengthsAndUnits) {
    RxCalcState s = StartupRxCalcState();
    s.Cable1Length = 10;
    const long double metric = Compute(s).Cable1AttDb;
    s.RxMetric = false;
    const RxCalcResults feet = Compute(s);
    EXPECT_NEAR(feet.Cable1AttDb, metric / kRxFeetPerMetre, 1e-18L);
    EXPECT_EQ(s.Cable1Length, 10) << "the number is read in the new unit, never converted";

    for (long double len : {0.0L, -5.0L}) {
        s.Cable1Length = len;
        s.Cable2Length = len;
        const RxCalcResults r = Compute(s);
        EXPECT_EQ(r.Cable1AttDb, 0) << "length " << static_cast<double>(len);
        EXPECT_EQ(r.Cable2AttDb, 0) << "length " << static_cast<double>(len);
        ExpectFinite(s, r, "zero-length cables");
    }
}

TEST(ReceiverChain, ConnectorLossNeverExactlyZero) {
    RxCalcState s = StartupRxCalcState();
    s.ConnectorCount = 0;
    SelectReceiverBand(s, 5);
    EXPECT_EQ(s.ConnectorLossDb, 0.00001L);

    s.ConnectorType = 0;   // three "PL259" at 2304 MHz: 0 per connector there
    s.ConnectorCount = 3;
    SelectReceiverBand(s, 6);
    EXPECT_EQ(s.ConnectorLossDb, 0.00001L);

    s.ConnectorType = 99;   // outside the table: counts as loss-free
    SelectReceiverBand(s, 5);
    EXPECT_EQ(s.ConnectorLossDb, 0.00001L);

    s.ConnectorType = 3;
    s.ConnectorCount = -4;   // a damaged file: no negative loss
    SelectReceiverBand(s, 5);
    EXPECT_EQ(s.ConnectorLossDb, 0.00001L);
}

// Without an LNA neither cable 2 nor the LNA's ambient temperature matters and
// the mismatch does; with the LNA it is the other way about.
TEST(ReceiverChain, WhatTakesPartWithAndWithoutLna) {
    for (bool lna : {false, true}) {
        RxCalcState base = StartupRxCalcState();
        base.LnaOn = lna;
        const RxCalcResults before = Compute(base);
        const std::string mode = lna ? "LNA on" : "LNA off";

        RxCalcState c2 = base;
        c2.Cable2Length = 40;
        RxCalcState amb = base;
        amb.LnaAmbientK = 323;
        RxCalcState mis = base;
        mis.Vswr = 3;
        MismatchFromVswr(mis);

        // Results that describe the loss in front of the LNA are shown either way.
        const std::vector<std::string> lossBeforeLna{"Cable2AttDb", "LossBeforeLnaDb", "LossInK"};
        const auto chain = [](const std::vector<std::string>& d) {
            return std::find(d.begin(), d.end(), "SystemTempK") != d.end();
        };
        if (lna) {
            EXPECT_TRUE(chain(Differences(before, Compute(c2)))) << mode << ": cable 2";
            EXPECT_TRUE(chain(Differences(before, Compute(amb)))) << mode << ": LNA ambient";
            EXPECT_TRUE(Differences(before, Compute(mis)).empty()) << mode << ": mismatch";
        } else {
            EXPECT_EQ(Differences(before, Compute(c2)), lossBeforeLna) << mode << ": cable 2";
            EXPECT_TRUE(Differences(before, Compute(amb)).empty()) << mode << ": LNA ambient";
            EXPECT_TRUE(chain(Differences(before, Compute(mis)))) << mode << ": mismatch";
        }
    }
}

TEST(ReceiverChain, WithoutLnaTheLossesAddToTheReceiverFigure) {
    RxCalcState s = StartupRxCalcState();
    s.LnaOn = false;
    const RxCalcResults r = Compute(s);
    const long double total = 0.01L + s.MismatchLossDb + 0.09L + 0.6033389L;
    ExpectAll({
        {"TotalLoss1Db", r.TotalLoss1Db, total, 1e-12L},
        {"RxChainNfDb", r.RxChainNfDb, 2.8L + total, 1e-12L},
        {"RxChainTempK", r.RxChainTempK, (std::pow(10.0L, (2.8L + total) / 10) - 1) * 290, 1e-9L},
        {"SystemTempK", r.SystemTempK, r.RxChainTempK + 39, 1e-12L},
    });
}

// A line unsuitable at the band has loss 0 per 100 m: it computes as a
// loss-free line, and choosing a band where it is suitable restores its loss.
TEST(ReceiverChain, UnsuitableLine) {
    RxCalcState s = StartupRxCalcState();
    s.Cable1Type = 5;   // "LMR-400"
    SelectReceiverBand(s, 9);   // 10368 MHz
    EXPECT_EQ(s.Cable1LossPer100m, 0);
    const RxCalcResults r = Compute(s);
    EXPECT_EQ(r.Cable1AttDb, 0);
    ExpectFinite(s, r, "unsuitable cable 1");

    SelectReceiverBand(s, 8);   // 5760 MHz
    EXPECT_GT(s.Cable1LossPer100m, 0);
    EXPECT_GT(Compute(s).Cable1AttDb, 0);
}

TEST(ReceiverChain, EmptyCableItemKeepsThePreviousLoss) {
    RxCalcState s = StartupRxCalcState();
    const long double before = s.Cable2LossPer100m;
    s.Cable2Type = kCoaxTypeCount;   // the empty last item of the cable 2 selector
    SelectReceiverBand(s, 3);
    EXPECT_EQ(s.Cable2LossPer100m, before);
    EXPECT_EQ(s.FrequencyMHz, 432);
    EXPECT_EQ(s.Cable1LossPer100m, *CoaxLossPer100m(22, 3));
}

TEST(ReceiverChain, MainWindowRowsAboveElevenSelectTheLastBand) {
    RxCalcState s = StartupRxCalcState();
    SelectReceiverBand(s, 13);
    EXPECT_EQ(s.RxBandIndex, 13);
    EXPECT_EQ(s.FrequencyMHz, 47088);
}

TEST(ReceiverChain, TerminatedModes) {
    // With the LNA: the resistor replaces the antenna.
    RxCalcState s = StartupRxCalcState();
    s.Terminated = true;
    s.ResistorK = 300;
    RxCalcResults r = Compute(s);
    const long double chain = r.RxChainTempK;
    ExpectAll({
        {"LNA, SystemTempK", r.SystemTempK, chain + 300, 1e-12L},
        {"LNA, NoiseChangeDb", r.NoiseChangeDb, 10 * std::log10((chain + 300) / (chain + 39)), 1e-12L},
        {"LNA, SystemNoiseFactor", r.SystemNoiseFactor, (293.15L + chain + 300) / 293.15L, 1e-12L},
    });

    // Without the LNA the system temperature is the reference itself: 20 °C
    // at start-up, the 290 K reference once a receiver file has been read.
    s.LnaOn = false;
    struct Case {
        int number;
        long double ttK;
    } refs[] = {{20, 293.15L}, {kTerminationTempAfterFileRead, 290}, {-300, 1}};
    for (const auto& c : refs) {
        s.TerminationTemp = c.number;
        r = Compute(s);
        const std::string what = "TerminationTemp " + std::to_string(c.number);
        ExpectAll({
            {(what + ": SystemTempK").c_str(), r.SystemTempK, c.ttK, 1e-12L},
            {(what + ": NoiseChangeDb").c_str(), r.NoiseChangeDb, 10 * std::log10(300 / c.ttK), 1e-12L},
            {(what + ": SystemNoiseFactor").c_str(), r.SystemNoiseFactor, 2, 1e-15L},
        });
    }

    // Not terminated, the change figure keeps its last value.
    const long double kept = r.NoiseChangeDb;
    s.Terminated = false;
    RecalculateReceiver(s, r);
    EXPECT_EQ(r.NoiseChangeDb, kept);
}

// Any finite inputs, however absurd, give finite results: a seeded sweep over
// plausible values, extreme magnitudes, negatives and zeros.
TEST(ReceiverChain, RandomSweepNeverNonFinite) {
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto real = [&]() -> long double {
        switch (rng() % 6) {
        case 0: return 0;
        case 1: return unit(rng) * 50;                                       // everyday values
        case 2: return unit(rng) * 2 - 1;                                    // around zero
        case 3: return std::pow(10.0L, unit(rng) * 600 - 300);               // any magnitude
        case 4: return -std::pow(10.0L, unit(rng) * 600 - 300);
        default: return std::numeric_limits<long double>::max() * (rng() % 2 ? 1 : -1);
        }
    };
    const auto integer = [&]() -> int {
        switch (rng() % 4) {
        case 0: return static_cast<int>(rng() % 40) - 3;
        case 1: return std::numeric_limits<int>::max();
        case 2: return std::numeric_limits<int>::min();
        default: return static_cast<int>(rng());
        }
    };
    RxCalcResults r;
    for (int i = 0; i < 200000; ++i) {
        RxCalcState s = StartupRxCalcState();
        for (const auto& f : RxStateFields()) {
            if (rng() % 3 == 0) continue;   // keep some start-up values
            std::visit(
                [&](auto m) {
                    using T = std::remove_reference_t<decltype(s.*m)>;
                    if constexpr (std::is_same_v<T, bool>) s.*m = rng() % 2;
                    else if constexpr (std::is_same_v<T, int>) s.*m = integer();
                    else s.*m = real();
                },
                f.Member);
        }
        switch (rng() % 4) {
        case 0: MismatchFromVswr(s); break;
        case 1: MismatchFromReturnLoss(s); break;
        default: break;   // derived figures as the file or a bad sequence left them
        }
        if (rng() % 2) SelectReceiverBand(s, s.RxBandIndex);
        RecalculateReceiver(s, r);
        ExpectFinite(s, r, "sweep case " + std::to_string(i));
        if (HasFatalFailure()) return;   // one case tells the story
    }
}
