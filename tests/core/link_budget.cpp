// The link budget against the worked figures of the echo, noise, sky and
// polarisation models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "antenna/antenna.h"
#include "link/bands.h"
#include "link/engine.h"
#include "test_support.h"

using namespace moonrig;
using moonrig::testing::ExpectNear;
using moonrig::testing::Fixture;

namespace {
// Short names for the two stations' inputs and results, used through every test below.
StationParams& A(Calculator& c) { return c.st(Station::A); }
StationParams& B(Calculator& c) { return c.st(Station::B); }
StationResults& RA(Calculator& c) { return c.res(Station::A); }
StationResults& RB(Calculator& c) { return c.res(Station::B); }
}  // namespace

// Path loss at the fixture's 1296 MHz and 384400 km, then one change at a time: the distance
// alone, then the reflectivity alone.
TEST(PathLoss, RadarEquationAndReflectivity) {
    Fixture f;
    Calculator& c = f.c;
    ComputePathLoss(c);
    const Real base = c.link.PathLoss;
    const Real radar = c.moon.RadarTermDb;
    c.link.MoonDistance = 407000;
    ComputePathLoss(c);
    const Real far = c.link.PathLoss;
    // The distance goes back to 384400 km before the reflectivity changes, so the last difference
    // holds the reflectivity alone.
    c.link.MoonDistance = 384400;
    c.link.ReflectivityMode = 1;
    ComputePathLoss(c);
    ExpectNear({
        {"path loss at 1296 MHz, 384400 km", base, 271.19L, 0.005L},
        {"radar-equation term", radar, 52.92L, 0.005L},
        {"distance change is 40 log of the ratio", far - base, 40 * std::log10(407000.0L / 384400), 1e-9L},
        {"planet reflectivity 0.1", base - c.link.PathLoss, 10 * std::log10(0.1L / 0.065L), 1e-9L},
        {"planet reflectivity value", c.link.Reflectivity, 0.1L, 0},
    });
}

TEST(Recalculate, DishGainPowerAndAtmosphere) {
    Fixture f;
    Calculator& c = f.c;
    A(c).SolidDish = true;
    // Run after SolidDish is set so the mesh figures are those of a solid dish.
    EvaluateMesh(c, Station::A);
    // 1 dB of atmosphere gives TAtm = (1 − 10^−0.1) × 260 ≈ 53.47 K.
    A(c).AtmLoss = 1;
    Recalculate(c);
    ExpectNear({
        {"dish dBi", RA(c).Gain, 39.62L, 0.005L},
        {"dish dBd", RA(c).GainDbd, 37.47L, 0.005L},
        {"beamwidth", RA(c).Beamwidth, 1.704L, 0.0005L},
        {"transmitter dBW", RA(c).TxDbw, 31.76L, 0.005L},
        {"feed dBW", RA(c).FeedPowerDbw, 30.76L, 0.005L},
        {"TAtm for 1 dB", RA(c).TAtm, 53.47L, 0.005L},
        {"EIRP", RA(c).Eirp, std::pow(10.0L, (RA(c).FeedPowerDbw + RA(c).Gain) / 10), 1e-6L},
    });
    EXPECT_EQ(c.display.at(Station::A, StationPanel::GainDbi).text, "39.62 dBi");
    EXPECT_EQ(c.display.at(Station::A, StationPanel::Beamwidth).text, "1.70°");
}

// With the loss applied, A's own echo crosses the atmosphere up and down, while A's signal at B
// crosses it once.
TEST(Recalculate, AtmosphereAppliedCountsOwnLossTwiceAndCrossOnce) {
    Fixture f;
    Calculator& c = f.c;
    A(c).AtmLoss = 1;
    Recalculate(c);
    const Real echoA = RA(c).EchoSN, crossB = RB(c).CrossSN;
    // The panel is opened and the loss applied before recalculating; only then does the 1 dB count
    // in the budget.
    c.view.AtmPanelOpen = true;
    c.link.AtmosphereApplied = true;
    Recalculate(c);
    ExpectNear({
        {"own echo of A falls by twice its loss", echoA - RA(c).EchoSN, 2, 1e-9L},
        {"A at B falls by A's loss", crossB - RB(c).CrossSN, 1, 1e-9L},
    });
}

TEST(Recalculate, IdempotentAndGuards) {
    Fixture f;
    Calculator& c = f.c;
    Recalculate(c);
    const StationResults first = RA(c);
    const std::string text = c.display.at(Station::A, StationPanel::EchoSN).text;
    // Repeated runs must give the same figures and texts, so nothing accumulates from one run to
    // the next.
    Recalculate(c);
    Recalculate(c);
    EXPECT_EQ(RA(c).EchoSN, first.EchoSN);
    EXPECT_EQ(RA(c).TSys, first.TSys);
    EXPECT_EQ(c.display.at(Station::A, StationPanel::EchoSN).text, text);

    // Zero power and negative efficiency are raised to 1e-11 W and 1e-5, which keeps the
    // logarithms in the echo finite.
    A(c).TxPower = 0;
    A(c).Efficiency = -3;
    Recalculate(c);
    EXPECT_EQ(A(c).TxPower, 1e-11L);
    EXPECT_EQ(A(c).Efficiency, 1e-5L);
    EXPECT_TRUE(std::isfinite(RA(c).EchoSN));
}

TEST(NoiseBudget, DefaultChainAndVariants) {
    Fixture f;
    Calculator& c = f.c;
    c.link.TSky = 10;
    A(c).SpillPct = 1;
    // A solid dish lets no ground noise through, so FeedthroughK is 0.
    A(c).SolidDish = true;   // no feed-through
    EvaluateMesh(c, Station::A);
    ComputeNoiseBudget(c);
    ExpectNear({
        {"TLna", RA(c).TLna, 42.96L, 0.005L},
        {"T2", RA(c).T2, 75.09L, 0.005L},
        {"TLnaLoss", RA(c).TLnaLoss, 7.76L, 0.005L},
        {"TRx", RA(c).TRx, 51.46L, 0.005L},
        {"RxDb", RA(c).RxDb, 0.71L, 0.005L},
        {"TSys", RA(c).TSys, 62.46L, 0.005L},
        {"TSysDb", RA(c).TSysDb, 0.85L, 0.005L},
    });
    EXPECT_EQ(A(c).FeedthroughK, 0);
    PresentResults(c);
    EXPECT_EQ(c.display.at(Station::A, StationPanel::TSys).text, "TSys 62.46 K = 0.85 dB");

    // With no LNA gain the receiver's own noise is no longer masked, so TRx rises to about 346 K.
    A(c).LNAGain = 0;
    A(c).SpillPct = 10;
    ComputeNoiseBudget(c);
    ExpectNear({
        {"TRx with a 0 dB LNA", RA(c).TRx, 346.1L, 0.05L},
        {"effective ground with 10 % spill", RA(c).GroundTeff, 275.5L, 1e-9L},
    });
}

TEST(NoiseBudget, HugeSpillKeepsGroundYFinite) {
    Fixture f;
    Calculator& c = f.c;
    // 500 % of spill would make the effective ground negative; it is held at 0 K and YGround stays
    // a plain 10·log10(TLna/TSys).
    A(c).SpillPct = 500;   // reachable with coarse spill steps
    Recalculate(c);
    // The ground view bottoms out at 0 K instead of going negative.
    EXPECT_EQ(RA(c).GroundTeff, 0);
    EXPECT_TRUE(std::isfinite(RA(c).YGround));
    EXPECT_EQ(RA(c).YGround, 10 * std::log10(RA(c).TLna / RA(c).TSys));
    EXPECT_EQ(c.display.at(Station::A, StationPanel::GroundTeff).text, "Effective ground 0.00K");
}

TEST(Atmosphere, YesAndNo) {
    Fixture f;
    Calculator& c = f.c;
    // Row 10 is 24.048 GHz: the atmosphere prompt appears and both dishes turn solid.
    SelectBand(c, 10);   // 24.048 GHz
    EXPECT_TRUE(c.view.AtmPromptVisible);
    EXPECT_TRUE(A(c).SolidDish && B(c).SolidDish);
    const Real before = c.link.TSky;
    // No leaves TSky as it was and says so in a prompt.
    AtmosphereNo(c);
    EXPECT_EQ(c.link.TSky, before);
    ASSERT_EQ(f.prompter.shown.size(), 1u);
    EXPECT_NE(f.prompter.shown[0].prompt.text.find("remain at 3 K."), std::string::npos);
    // Yes sets the 3.4 K cosmic background and marks the atmosphere applied.
    AtmosphereYes(c);
    EXPECT_EQ(c.link.TSky, 3.4L);
    EXPECT_TRUE(c.link.AtmosphereApplied);
    EXPECT_EQ(c.display.at(Station::A, StationPanel::TSkyCaption).text, "CMB");
    EXPECT_EQ(c.display.at(Station::A, StationPanel::TSky).text, "3.4 K");
    // Selecting 10.368 GHz afterwards leaves both dishes solid.
    SelectBand(c, 9);
    EXPECT_TRUE(A(c).SolidDish && B(c).SolidDish);
}

TEST(Polarisation, DishPairsAndYagis) {
    // Builds one fixture with the chosen polarisations, both dishes solid, an optional yagi at B
    // and an optional atmosphere, and returns (B→A at A, A→B at B).
    auto cross = [](bool aLinear, bool bLinear, bool atmosphere, bool bYagi) {
        Fixture f;
        Calculator& c = f.c;
        A(c).LinearPol = aLinear;
        B(c).LinearPol = bLinear;
        for (Station s : {Station::A, Station::B}) {
            c.st(s).SolidDish = true;
            EvaluateMesh(c, s);
        }
        if (bYagi) {
            B(c).IsDish = false;
            B(c).IsYagi = true;
            ComputeStack(c, Station::B);
        }
        if (atmosphere) AtmosphereYes(c);
        Recalculate(c);
        return std::pair{RA(c).CrossSN, RB(c).CrossSN};   // B->A, A->B
    };
    // Expected: like polarisation at both ends costs nothing; mixed costs 3 dB on both paths; with
    // the atmosphere applied only the paths named below lose the 3 dB; a yagi at B costs A→B 3 dB
    // when A is circular.
    const auto cc = cross(false, false, false, false);
    const auto ll = cross(true, true, false, false);
    const auto cl = cross(false, true, false, false);
    const auto ccAtm = cross(false, false, true, false);
    const auto clAtm = cross(false, true, true, false);
    const auto lcAtm = cross(true, false, true, false);
    const auto cYagi = cross(false, true, false, true);
    const auto lYagi = cross(true, true, false, true);
    ExpectNear({
        {"circular pair = linear pair (B->A)", cc.first, ll.first, 1e-12L},
        {"circular pair = linear pair (A->B)", cc.second, ll.second, 1e-12L},
        {"mixed: B->A 3 dB down", cc.first - cl.first, 3, 1e-9L},
        {"mixed: A->B 3 dB down", cc.second - cl.second, 3, 1e-9L},
        {"mixed, atmosphere: only B->A down", ccAtm.first - clAtm.first, 3, 1e-9L},
        {"mixed, atmosphere: A->B unchanged", ccAtm.second - clAtm.second, 0, 1e-9L},
        {"linear home, circular dx, atmosphere: A->B down", ccAtm.second - lcAtm.second, 3, 1e-9L},
        {"circular home dish with a yagi: A->B down", lYagi.second - cYagi.second, 3, 1e-9L},
        {"circular home dish with a yagi: B->A same", lYagi.first - cYagi.first, 0, 1e-9L},
    });
    // With a yagi on one side neither cross path carries the Moon noise.
    Fixture f;
    // A separate fixture with B as a yagi and default polarisations, to check the Moon-noise
    // toggle.
    Calculator& c = f.c;
    B(c).IsDish = false;
    B(c).IsYagi = true;
    ComputeStack(c, Station::B);
    Recalculate(c);
    const Real ba = RA(c).CrossSN, ab = RB(c).CrossSN;
    // Switching off the Moon noise leaves both cross paths exactly as they were.
    ToggleMoonNoise(c);
    EXPECT_EQ(RA(c).CrossSN, ba);
    EXPECT_EQ(RB(c).CrossSN, ab);
}

TEST(EchoBudget, NarrowBeamAndMoonNoise) {
    Fixture f;
    Calculator& c = f.c;
    const Real withMoon = RA(c).EchoSN;
    ToggleMoonNoise(c);
    // Dropping the Moon noise raises the echo by exactly MoonY; the second toggle brings it back.
    EXPECT_NEAR(static_cast<double>(RA(c).EchoSN - withMoon), static_cast<double>(RA(c).MoonY), 1e-12);
    ToggleMoonNoise(c);

    SelectBand(c, 10);
    // AtmosphereNo answers the 24 GHz prompt so the sky stays as the band set it.
    AtmosphereNo(c);
    // A beam half as wide as the Moon at 24 GHz with the correction ticked.
    const Real theta = c.link.MoonAngDiam / 60;
    // θ is the Moon's diameter in degrees; the diameter is chosen by the 70·λ/beamwidth rule for a
    // beam of 0.5·θ, scaled by 100 into the units DishDiam holds.
    A(c).DishDiam = c.link.Wavelength * 70 / (0.5L * theta) * 100;
    Recalculate(c);
    B(c).DishDiam = 100;   // a beam wider than the Moon: no correction for B
    Recalculate(c);
    const Real off = RA(c).EchoSN;
    const Real crossAB = RB(c).CrossSN, crossBA = RA(c).CrossSN;
    // Only A's correction is ticked; A's ratio is 0.5, so the correction is 20·log10(0.5/0.55) ≈
    // −0.83 dB.
    SetNarrowBeamMask(c, true, false, false);
    ExpectNear({
        {"beam/Moon ratio", RA(c).BeamMoonRatio, 0.5L, 1e-12L},
        {"correction", RA(c).NarrowBeamCorrection, 20 * std::log10(0.5L / 0.55L), 1e-12L},
        {"echo drops by 0.83 dB", off - RA(c).EchoSN, 0.83L, 0.005L},
        {"the path from A carries A's correction", RB(c).CrossSN - crossAB, RA(c).NarrowBeamCorrection, 1e-9L},
        {"the path from the wide B none", RA(c).CrossSN - crossBA, 0, 1e-9L},
        {"B's own echo uncorrected", RB(c).NarrowBeamCorrection, 0, 0},
    });
    EXPECT_TRUE(c.display.at(Station::A, StationPanel::NarrowBeam).visible);
}

TEST(Sources, FluxScalesAndBeamFill) {
    // Month, day and the time fields of 0 make t exactly 1980.0 for the decline of Cassiopeia A;
    // `none` leaves the date unset.
    const CivilTime y1980{1980, 0, 0, 0, 0, 0};   // t = 1980 exactly
    const CivilTime y1981{1981, 0, 0, 0, 0, 0};
    const CivilTime none{};
    const Real cas1980 = HotSourceFluxJy(1, 1296, y1980, 0);
    ExpectNear({
        {"Cassiopeia A at 1296 MHz, 1980", cas1980, 2229.9L, 0.05L},
        {"Cassiopeia A decline per year", (cas1980 - HotSourceFluxJy(1, 1296, y1981, 0)) / cas1980, 0.00936L, 0.00001L},
        {"Cygnus A at 1999 MHz", HotSourceFluxJy(2, 1999, none, 0), 1086.9L, 0.05L},
        {"Cygnus A at 2000 MHz", HotSourceFluxJy(2, 2000, none, 0), 1133.8L, 0.05L},
        {"Sagittarius A at 10.368 GHz", HotSourceFluxJy(0, 10368, none, 0), 700, 0},
        {"Sagittarius A off the table keeps the flux", HotSourceFluxJy(0, 1000, none, 123), 123, 0},
    });

    Fixture f;
    Calculator& c = f.c;
    const Real theta = c.link.MoonAngDiam / 60;
    // A beamwidth equal to the Moon's diameter makes v = 1, where Kf is 2·ln 2 for either station.
    for (Station s : {Station::A, Station::B}) c.res(s).Beamwidth = theta;   // v = 1
    ComputeMoonSunFigures(c);
    ExpectNear({
        {"Kf of A at v = 1", RA(c).Kf, 2 * std::log(2.0L), 1e-12L},
        {"Kf of B at v = 1: the same formula", RB(c).Kf, 2 * std::log(2.0L), 1e-12L},
    });
}

TEST(Sources, QuietSkyByBandAndSource) {
    Fixture f;
    Calculator& c = f.c;
    SelectBand(c, 10);   // 24.048 GHz
    AtmosphereNo(c);
    // At 24.048 GHz with the atmosphere declined, the sky is 3.4 K.
    EXPECT_EQ(c.link.TSky, 3.4L);
    // Choosing quiet source 1 and then 0 gives 40 K; a band selection brings back the band's 3.4
    // K.
    SelectQuietSource(c, 1);
    SelectQuietSource(c, 0);
    EXPECT_EQ(c.link.TSky, 40);
    SelectBand(c, 10);
    AtmosphereNo(c);
    EXPECT_EQ(c.link.TSky, 3.4L);

    // The aperture method takes Tcold = 50 K at 432 MHz.
    SelectBand(c, 3);   // 432 MHz: the aperture method uses Tcold = 50 K
    ComputeApertureY(c);
    EXPECT_EQ(c.yf.Tcold, 50);
}

TEST(Bands, SubBandCyclingAndLimits) {
    Fixture f;
    Calculator& c = f.c;
    // Row 14 is the 2295 MHz row; panel 3 cycles it through 8840, 32000, 77500 and back to 2295
    // MHz.
    SelectBand(c, 14);
    const Real seq[] = {8840, 32000, 77500, 2295};
    for (Real want : seq) {
        CycleSubBand(c, 3);
        EXPECT_EQ(c.link.Frequency, want);
        if (want == 32000) {
            EXPECT_EQ(c.link.TSky, 3.4L);
        }
        if (want == 77500) {
            // At 77.5 GHz TSky limits of 3.4 and 120 K are those set at 32 GHz.
            EXPECT_EQ(c.link.TSkyMin, 3.4L);   // the 32 GHz limits stay
            EXPECT_EQ(c.link.TSkyMax, 120);
        }
    }
    // A click on another row's panel changes nothing.
    CycleSubBand(c, 0);
    EXPECT_EQ(c.link.Frequency, 2295);
    EXPECT_EQ(c.display[LinkPanel::BandRow14].text, "2295 MHz");

    SelectBand(c, 13);
    // Row 13, panel 2 gives 1420 MHz and the hydrogen-line hint on its panel.
    CycleSubBand(c, 2);
    EXPECT_EQ(c.link.Frequency, 1420);
    EXPECT_EQ(c.display[LinkPanel::SubBand406].hint, "Hydrogen Line 1420.40575 MHz");
}

TEST(Bands, UserFrequency) {
    Fixture f;
    Calculator& c = f.c;
    // "0" and "." leave 1296 MHz; the band index reads −1, marking no band row.
    EnterUserFrequency(c, "0");
    EXPECT_EQ(c.link.Frequency, 1296);
    EXPECT_EQ(c.link.BandIndex, -1);
    EnterUserFrequency(c, ".");
    EXPECT_EQ(c.link.Frequency, 1296);
    // Outside the box's domain (1 kHz .. 1 THz): the value stays, as for text that does not parse.
    for (const char* typed : {"0.0001", "2000000", "0.00000000000000000000000000000000000000001"}) {
        EnterUserFrequency(c, typed);
        EXPECT_EQ(c.link.Frequency, 1296) << typed;
    }
    const Real tsky = c.link.TSky;
    // 11500 MHz keeps the sky temperature, while 600 MHz sets 15 K.
    EnterUserFrequency(c, "11500");
    EXPECT_EQ(c.link.Frequency, 11500);
    EXPECT_EQ(c.link.TSky, tsky);
    EnterUserFrequency(c, "600");
    EXPECT_EQ(c.link.TSky, 15);
}

// Sub-band cycling and a typed frequency do what the band change does once
// the frequency has changed: the Moon data for the new frequency, solid dishes
// above 15 GHz and both mesh models run again.
TEST(Bands, EveryFrequencyChangeRefreshesMoonAndMesh) {
    struct Case {
        const char* what;
        // Each case starts from row 14 at 2295 MHz, clicks the 2295 panel `cycles` times and then
        // types `typed` if there is one.
        int cycles;           // clicks on the 2295 panel after selecting its row
        const char* typed;    // then a typed frequency, or nothing
        Real wantMHz;
    };
    const Case cases[] = {
        {"8840 MHz through the 2295 row", 1, nullptr, 8840},
        {"32 GHz through the 2295 row", 2, nullptr, 32000},
        {"77.5 GHz through the 2295 row", 3, nullptr, 77500},
        {"32 GHz typed", 0, "32000", 32000},
        {"10.368 GHz typed", 0, "10368", 10368},
    };
    for (const Case& k : cases) {
        Fixture f;
        Calculator& c = f.c;
        SelectBand(c, 14);   // 2295 MHz, both dishes mesh
        for (int i = 0; i < k.cycles; ++i) CycleSubBand(c, 3);
        if (k.typed) EnterUserFrequency(c, k.typed);
        ASSERT_EQ(c.link.Frequency, k.wantMHz) << k.what;
        // The Moon temperature must already be the one for the new frequency and the current
        // phase.
        EXPECT_EQ(c.link.MoonTemp, MoonTemperature(k.wantMHz, c.link.MoonPhaseAngle)) << k.what;
        for (Station s : {Station::A, Station::B}) {
            // Dishes are solid exactly above 15000 MHz: 24048 and 32000 MHz yes, 8840 and 10368
            // MHz no.
            EXPECT_EQ(c.st(s).SolidDish, k.wantMHz > 15000) << k.what;
            // The mesh model already holds the figures of this frequency.
            Calculator again = c;
            EvaluateMesh(again, s);
            EXPECT_EQ(again.st(s).MeshLoss, c.st(s).MeshLoss) << k.what;
            EXPECT_EQ(again.st(s).FeedthroughK, c.st(s).FeedthroughK) << k.what;
        }
    }
}

TEST(Stepping, SpinButtonRules) {
    struct Case {
        const char* what;
        Param p;
        Real start;
        bool coarse;
        StepDir d;
        Real want;
    };
    // Each case sets one field of A, sets Multiplier to the coarse flag and takes one step. The
    // floors show in 0.1 Hz bandwidth and 0 for NF, gain and feed loss; 11 W coarse down lands at
    // 0.05 W, not 1 W.
    const Case cases[] = {
        {"10 W down coarse", Param::TxPower, 10, true, StepDir::Down, 9},
        {"11 W down coarse", Param::TxPower, 11, true, StepDir::Down, 0.05L},
        {"0.95 W up", Param::TxPower, 0.95L, false, StepDir::Up, 1},
        {"1.05 W down (small step)", Param::TxPower, 1.05L, false, StepDir::Down, 1},
        {"1500 W up coarse", Param::TxPower, 1500, true, StepDir::Up, 1550},
        {"5.5 W up truncates", Param::TxPower, 5.5L, false, StepDir::Up, 6},
        {"bandwidth 1 Hz down", Param::RxBandwidth, 1, false, StepDir::Down, 0.9L},
        {"bandwidth 0.1 Hz down", Param::RxBandwidth, 0.1L, false, StepDir::Down, 0.1L},
        {"bandwidth 120 Hz up coarse", Param::RxBandwidth, 120, true, StepDir::Up, 220},
        {"LNA NF floor", Param::LNANf, 0.01L, false, StepDir::Down, 0},
        {"LNA NF coarse", Param::LNANf, 0.6L, true, StepDir::Up, 0.7L},
        {"LNA gain floor", Param::LNAGain, 0.5L, false, StepDir::Down, 0},
        {"feed loss floor", Param::FeedLoss, 0.05L, false, StepDir::Down, 0},
        {"Rx NF up from 0", Param::RxNF, 0, false, StepDir::Up, 0.1L},
    };
    for (const Case& k : cases) {
        Fixture f;
        Calculator& c = f.c;
        StationParams& p = A(c);
        // Param values not named here fall through to RxNF.
        Real* field = k.p == Param::TxPower       ? &p.TxPower
                      : k.p == Param::RxBandwidth ? &p.RxBandwidth
                      : k.p == Param::LNANf       ? &p.LNANf
                      : k.p == Param::LNAGain     ? &p.LNAGain
                      : k.p == Param::FeedLoss    ? &p.FeedLoss
                                                  : &p.RxNF;
        *field = k.start;
        c.link.Multiplier = k.coarse;
        StepParameter(c, Station::A, k.p, k.d);
        EXPECT_NEAR(static_cast<double>(*field), static_cast<double>(k.want), 1e-12) << k.what;
    }

    Fixture f;
    Calculator& c = f.c;
    A(c).SpillPct = 0;
    // At 0 % a down step changes nothing, and SpillAdjust stays 0.
    StepParameter(c, Station::A, Param::Spill, StepDir::Down);
    EXPECT_EQ(A(c).SpillPct, 0);
    EXPECT_EQ(A(c).SpillAdjust, 0);   // no down step at 0
    // One up step of AtmLossX01 is 0.1 dB, and it marks the atmosphere applied.
    StepParameter(c, Station::A, Param::AtmLossX01, StepDir::Up);
    EXPECT_NEAR(static_cast<double>(A(c).AtmLoss), 0.1, 1e-12);
    EXPECT_TRUE(c.link.AtmosphereApplied);
    c.link.TSky = 30;
    // From 30 K two up steps stop at 31 K, the 1296 MHz maximum.
    StepTSky(c, StepDir::Up);
    StepTSky(c, StepDir::Up);
    EXPECT_EQ(c.link.TSky, 31);   // clamped to the 1296 MHz limit
}

TEST(Yagi, StackingTableAndBeamwidths) {
    Fixture f;
    Calculator& c = f.c;
    StationParams& p = A(c);
    p.IsDish = false;
    p.IsYagi = true;
    p.SingleYagiDbd = 14.7L;
    // Stack index 3 is four yagis; 14.7 dBd becomes 20.4 dBd for the array, and 22.55 dBi after
    // adding 2.15.
    p.StackIndex = 3;
    ComputeStack(c, Station::A);
    ExpectNear({
        {"count", p.YagiCount, 4, 0},
        {"array dBd", p.ArrayDbd, 20.4L, 1e-12L},
        {"array dBi", p.ArrayDbi, 22.55L, 1e-12L},
        {"E beamwidth", RA(c).BeamwidthE, 12.25L, 0.005L},
        {"H beamwidth", RA(c).BeamwidthH, 12.25L, 0.005L},
    });
    // Index 4 is six yagis: the E-plane beam narrows to 10.39° while the H-plane stays 12.25°.
    p.StackIndex = 4;
    ComputeStack(c, Station::A);
    ExpectNear({
        {"six: E", RA(c).BeamwidthE, 10.39L, 0.005L},
        {"six: H", RA(c).BeamwidthH, 12.25L, 0.005L},
    });
    p.StackIndex = 15;
    // The stack index is held to 1..15 at both ends.
    StepStackCount(c, Station::A, StepDir::Up);
    EXPECT_EQ(p.StackIndex, 15);
    p.StackIndex = 1;
    StepStackCount(c, Station::A, StepDir::Down);
    EXPECT_EQ(p.StackIndex, 1);
    // A hand-stepped gain makes the yagi user-defined; the array is rebuilt from
    // the single gain and dBi stays dBd + 2.15.
    p.ArrayDbd = 0.005L;
    p.SingleYagiDbd = 0.005L;
    // A down step of 0.01 takes 0.005 dBd below 0, to −0.005; the gain may go negative.
    StepSingleGain(c, Station::A, StepDir::Down);
    EXPECT_NEAR(static_cast<double>(p.ArrayDbd), -0.005, 1e-12);
    EXPECT_EQ(p.ArrayDbi, p.ArrayDbd + kDbdToDbi);
    EXPECT_EQ(p.YagiTypeName, "User Defined");
    EXPECT_TRUE(p.CatalogueYagi);
    // The reference column, then the stack button switches back to the generic one.
    p.ReferenceYagi = true;
    p.RefArray4Dbd = 20;
    p.SingleYagiDbd = 13;
    p.StackIndex = 5;
    // With the reference column, index 5 gives 22.95 dBd from a four-yagi reference of 20 dBd.
    ApplyReferenceStack(c, Station::A);
    EXPECT_NEAR(static_cast<double>(p.ArrayDbd), 22.95, 1e-12);
    // Stepping the stack leaves the reference column: the array is 13 dBd plus the generic 9.88
    // dB, and the station gain follows the array dBi.
    StepStackCount(c, Station::A, StepDir::Up);
    EXPECT_NEAR(static_cast<double>(p.ArrayDbd), 13 + 9.88, 1e-12);
    EXPECT_EQ(RA(c).Gain, p.ArrayDbi);
}

TEST(Mesh, WorkedGridAndWarnings) {
    Fixture f;
    Calculator& c = f.c;
    StationParams& p = A(c);
    // The fixture's mesh at 1296 MHz: feed-through is the circular leak of 290 K, 4.162 % × 290 =
    // 12.07 K, and the loss is −10·log10(1 − 0.04162) ≈ 0.185 dB.
    EvaluateMesh(c, Station::A);
    ExpectNear({
        {"leak H", p.MeshLeakH, 2.774L, 0.0005L},
        {"leak V", p.MeshLeakV, 2.774L, 0.0005L},
        {"leak circular", p.MeshLeakCirc, 4.162L, 0.0005L},
        {"loss circular", p.MeshLoss, 0.185L, 0.0005L},
        {"feed-through circular", p.FeedthroughK, 12.07L, 0.005L},
    });
    // Linear polarisation uses the 2.774 % leak: 0.122 dB and 8.05 K.
    p.LinearPol = true;
    EvaluateMesh(c, Station::A);
    ExpectNear({
        {"loss linear", p.MeshLoss, 0.122L, 0.0005L},
        {"feed-through linear", p.FeedthroughK, 8.05L, 0.005L},
    });
    // A coarse mesh at 10 GHz leaks more than all: the loss stays finite.
    p.LinearPol = false;
    p.MeshWireDiam = 0.1L;
    p.MeshSpacingHoriz = p.MeshSpacingVert = 50;
    // Row 9 is 10.368 GHz, where the dish stays mesh, so the coarse mesh is judged at that band.
    SelectBand(c, 9);
    EXPECT_FALSE(p.SolidDish);
    EXPECT_TRUE(std::isfinite(p.MeshLoss));
    EXPECT_TRUE(MeshWarningVisible(c, Station::A));
    EXPECT_EQ(c.display.at(Station::A, StationPanel::EchoSN).text, "-");
    EXPECT_EQ(c.display[LinkPanel::CrossBtoA].text, "Gain is now in error due to unsuitable mesh size");
}

// No more than all of the power leaks through a mesh: the leaks, the loss, the
// feed-through and the ground view stay in their physical range, and a mesh
// that lets everything through is unsuitable for either polarisation.
TEST(Mesh, LeaksHeldToTheWholePower) {
    // Each case selects a band for A with a chosen polarisation and, with coarse steps on, adds
    // spill, then checks every mesh figure against its physical range.
    struct Case {
        const char* what;
        int row;          // band selector row
        bool linear;
        Real spillSteps;  // coarse spill steps up on top of the feed's figure
        bool wantWarning;
        const char* wantLeak1;
    };
    const Case cases[] = {
        {"12.7 mm mesh at 10.368 GHz, circular", 9, false, 0, true, "Circ 100.00 %"},
        {"12.7 mm mesh at 10.368 GHz, linear", 9, true, 0, true, "Horiz 100.00 %"},
        {"same with a spill-over of 251", 9, false, 25, true, "Circ 100.00 %"},
        {"5760 MHz, circular: loss above 2 dB", 8, false, 0, true, nullptr},
        {"5760 MHz, linear: a loss above 2 dB but leaks below 100 %", 8, true, 0, false, nullptr},
        {"1296 MHz, circular", 5, false, 0, false, "Circ 4.16 %"},
    };
    for (const Case& k : cases) {
        Fixture f;
        Calculator& c = f.c;
        // Polarisation is set before the band so the band's mesh run sees it.
        SetPolarisation(c, Station::A, k.linear);
        SelectBand(c, k.row);
        c.link.Multiplier = true;
        for (int i = 0; i < k.spillSteps; ++i) StepParameter(c, Station::A, Param::Spill, StepDir::Up);
        const StationParams& p = A(c);
        const StationResults& r = RA(c);
        for (Real leak : {p.MeshLeakH, p.MeshLeakV, p.MeshLeakCirc}) {
            EXPECT_GE(leak, 0) << k.what;
            EXPECT_LE(leak, 100) << k.what;
        }
        // The mesh loss is held finite between 0 and 30 dB, even when the whole power leaks.
        EXPECT_TRUE(std::isfinite(p.MeshLoss) && p.MeshLoss >= 0 && p.MeshLoss <= 30 + 1e-9L) << k.what << " " << p.MeshLoss;
        EXPECT_LE(p.FeedthroughPct, 100) << k.what;
        EXPECT_GE(p.FeedthroughK, 0) << k.what;
        EXPECT_LE(p.FeedthroughK, p.GroundTemp) << k.what;
        EXPECT_GE(r.GroundTeff, 0) << k.what;
        // The ground panel text may never show a minus sign.
        EXPECT_EQ(c.display.at(Station::A, StationPanel::GroundTeff).text.find('-'), std::string::npos)
            << k.what << ": " << c.display.at(Station::A, StationPanel::GroundTeff).text;
        EXPECT_TRUE(std::isfinite(r.YGround)) << k.what;
        // The warning, its panel and the "-" echo text must agree.
        EXPECT_EQ(MeshWarningVisible(c, Station::A), k.wantWarning) << k.what;
        EXPECT_EQ(c.display.at(Station::A, StationPanel::MeshWarning).visible, k.wantWarning) << k.what;
        EXPECT_EQ(c.display.at(Station::A, StationPanel::EchoSN).text == "-", k.wantWarning) << k.what;
        if (k.wantLeak1) {
            EXPECT_EQ(c.display.at(Station::A, StationPanel::MeshLeak1).text, k.wantLeak1) << k.what;
        }
    }
}

TEST(Dish, GeometryStepsAndWarnings) {
    Fixture f;
    Calculator& c = f.c;
    StationParams& p = A(c);
    // At 144 MHz a 150 diameter is below 10 wavelengths and asks for less efficiency for feed
    // blockage.
    SelectBand(c, 1);   // 144 MHz
    p.DishDiam = 150;
    Recalculate(c);
    EXPECT_EQ(c.display.at(Station::A, StationPanel::DiamLambda).text,
              "Dish diameter is less than 10 Lambda .. reduce efficiency for feed blockage");
    p.DishDiam = 300;
    // 24048 MHz shows the beamwidth warning for the 300 dish; 24000 MHz does not.
    EnterUserFrequency(c, "24048");
    EXPECT_TRUE(c.display.at(Station::A, StationPanel::BeamWidthWarning).visible);
    EnterUserFrequency(c, "24000");
    EXPECT_FALSE(c.display.at(Station::A, StationPanel::BeamWidthWarning).visible);

    struct Fd {
        int feed;
        Real start;
        bool coarse;
        StepDir d;
        Real want;
    };
    // Feeds set their own f/D range: feed 0 stops at 0.2, feed 43 stays in 0.25..0.9, feed 21
    // reaches 2.0 coarse, and feed 25 stays at 0.5.
    const Fd cases[] = {{0, 0.201L, false, StepDir::Down, 0.2L}, {0, 0.2L, false, StepDir::Down, 0.2L},
                        {43, 0.251L, false, StepDir::Down, 0.25L}, {21, 1.995L, true, StepDir::Up, 2.0L},
                        {25, 0.5L, false, StepDir::Up, 0.5L},      {43, 0.895L, true, StepDir::Up, 0.9L}};
    for (const Fd& k : cases) {
        p.FeedType = k.feed;
        p.FocalRatio = k.start;
        c.link.Multiplier = k.coarse;
        StepFocalRatio(c, Station::A, k.d);
        EXPECT_NEAR(static_cast<double>(p.FocalRatio), static_cast<double>(k.want), 1e-12) << "feed " << k.feed;
    }
    c.link.Multiplier = false;
    p.DishDiam = 1;
    // The diameter does not step below 10.
    StepDishDiam(c, Station::A, StepDir::Down);
    EXPECT_EQ(p.DishDiam, 10);
}

TEST(Flux, ScalingExamples) {
    LinkParams L;
    FluxState flux;
    L.SolarFlux = 100;
    flux.observatory = {30, 45, 60, 70, 100, 140, 250, 200};
    // 2695 MHz is 10.7 cm, so the band flux is the base flux.
    BandFluxFromObservatories(flux, L, 2695);
    EXPECT_EQ(L.SolarFluxAtFreq, 100);   // 2695 MHz gives the 10.7 cm flux itself

    // Above 15400 MHz the 8800-15400 line is extended: it falls when 15400 < 8800.
    BandFluxFromObservatories(flux, L, 24048);
    EXPECT_LT(flux.derived[derivedIndex(24048)], 200);
    EXPECT_NEAR(flux.derived[derivedIndex(24048)], 200 - 50.0 / 6600 * (24048 - 15400), 1e-9);

    // A zero observatory entry is replaced only inside the band rule.
    FluxState z;
    z.observatory = {0, 45, 60, 70, 100, 140, 250, 200};
    // Interpolating the whole table leaves the 50 MHz value at 0 and the base and band flux at
    // 100.
    InterpolateFluxTable(z, L);
    EXPECT_NEAR(z.derived[derivedIndex(50)], 0, 1e-12);
    EXPECT_EQ(L.SolarFluxAtFreq, 100);
    EXPECT_EQ(L.SolarFlux, 100);
    // At 144 MHz the zero at 245 MHz is replaced by 33.3, and the band flux scales it linearly:
    // 33.3/245 × 144 ≈ 19.6.
    BandFluxFromObservatories(z, L, 144);
    EXPECT_NEAR(z.observatory[0], 33.3, 1e-9);
    EXPECT_NEAR(L.SolarFluxAtFreq, 33.3 / 245 * 144, 1e-9);

    // Mode 1 leaves the flux alone in the gaps of its ratio table.
    for (double f : {1420.0, 2295.0, 2800.0, 8840.0}) {
        // At each gap frequency the prior band flux must survive DeriveFluxFromBase.
        L.SolarFluxAtFreq = 42;
        DeriveFluxFromBase(flux, L, f);
        EXPECT_EQ(L.SolarFluxAtFreq, 42) << f;
    }
    DeriveFluxFromBase(flux, L, 1296);
    // At 1296 MHz the base of 100 gives 67.6 sfu, and observatory[7] is set to 746.4.
    EXPECT_NEAR(L.SolarFluxAtFreq, 67.6, 1e-9);
    EXPECT_NEAR(flux.observatory[7], 746.4, 1e-9);   // 7.464, not 7.7464
}

TEST(MoonData, SliderTemperatureAndPhase) {
    ExpectNear({
        {"perigee distance", DistanceForSliderPosition(0), 356000, 0},
        {"apogee distance", DistanceForSliderPosition(100), 407000, 0},
        {"perigee diameter", MoonAngularDiameterArcmin(356000), 33.55L, 0.005L},
        {"apogee diameter", MoonAngularDiameterArcmin(407000), 29.34L, 0.005L},
        {"T0 at 1296 MHz", MoonTemperature(1296, 30), 223.7L, 0.05L},
        {"T0 at 1296 MHz past 340", MoonTemperature(1296, 350), 223.7L, 0.05L},
        {"10368 MHz at 121.3 degrees", MoonTemperature(10368, 121.3L), 195.0L, 0.05L},
    });
    // 384400 km is (384400 − 356000)/51000 × 100 ≈ 55.7 of the slider, rounded to 56.
    EXPECT_EQ(SliderPositionForDistance(384400), 56);
    // Every half GHz from 1 to 80 GHz at five phase angles, the temperature stays finite.
    for (Real ghz = 1; ghz <= 80; ghz += 0.5L)
        for (Real phi : {0.0L, 57.0L, 120.0L, 200.0L, 340.0L})
            EXPECT_TRUE(std::isfinite(MoonTemperature(ghz * 1000, phi)));

    Fixture f;
    Calculator& c = f.c;
    MoonDistanceSlider(c, 0);
    const Real nearLoss = c.link.PathLoss;
    MoonDistanceSlider(c, 100);
    // 40·log10(407000/356000) ≈ 2.33 dB between perigee and apogee.
    EXPECT_NEAR(static_cast<double>(c.link.PathLoss - nearLoss), 2.33, 0.005);
    EXPECT_EQ(c.display[LinkPanel::MoonDistance].colour, Colour::Red);
    // SetCurrentDistance restores 384400 km and its grouped caption.
    SetCurrentDistance(c);
    EXPECT_EQ(c.link.MoonDistance, 384400);
    EXPECT_EQ(c.display[LinkPanel::MoonDistance].text, "384,400 kms");

    // In phase override the angle wraps: down from 0 gives 359 and up from 359 gives 0, with the
    // temperature panel red.
    BeginPhaseOverride(c);
    c.link.MoonPhaseAngle = 0;
    StepPhaseAngle(c, StepDir::Down);
    EXPECT_EQ(c.link.MoonPhaseAngle, 359);
    StepPhaseAngle(c, StepDir::Up);
    EXPECT_EQ(c.link.MoonPhaseAngle, 0);
    EXPECT_EQ(c.display[LinkPanel::MoonTemp].colour, Colour::Red);
}

TEST(Presentation, FormatsAndClamps) {
    Fixture f;
    Calculator& c = f.c;
    const Real echo = RA(c).EchoSN;
    for (int r = 0; r <= 3; ++r) {
        // The resolution sets the echo's decimals from 0 to 3, while the path loss keeps two.
        c.link.Resolution = r;
        PresentResults(c);
        char want[32];
        std::snprintf(want, sizeof want, "%.*Lf dB", r, echo);
        EXPECT_EQ(c.display.at(Station::A, StationPanel::EchoSN).text, want);
        EXPECT_EQ(c.display.at(Station::A, StationPanel::PathLoss).text, "271.19 dB");
    }
    c.link.Frequency = 10368;
    PresentResults(c);
    EXPECT_EQ(c.display.at(Station::A, StationPanel::Frequency).text, "10.368 GHz");
    c.link.Frequency = 8000;
    A(c).RxBandwidth = 0.5L;
    B(c).RxBandwidth = 2500;
    // PresentResults holds a feed-through above 290 K to 290 K.
    A(c).FeedthroughK = 400;
    PresentResults(c);
    EXPECT_EQ(c.display.at(Station::A, StationPanel::Frequency).text, "8000 MHz");
    EXPECT_EQ(c.display.at(Station::A, StationPanel::RxBandwidth).text, "0.5 Hz");
    EXPECT_EQ(c.display.at(Station::B, StationPanel::RxBandwidth).text, "2500 Hz");
    EXPECT_EQ(A(c).FeedthroughK, 290);
    // The EIRP text groups its digits, so its first comma is at index 2.
    EXPECT_EQ(c.display.at(Station::A, StationPanel::Eirp).text.find(','), 2u);   // grouped digits
}

// "x 10" paints the panels whose spin steps it changes, and only while the
// panel shows the value its spin button steps.
TEST(Presentation, CoarseStepMarksOnlyWhatASpinButtonChanges) {
    using SP = StationPanel;
    // These panels turn yellow on every antenna; each case adds its own, and every other panel of
    // A must stay unmarked.
    const std::vector<SP> always = {SP::TxPower, SP::LNANf, SP::LNAGain, SP::RxBandwidth, SP::TSky, SP::FocalRatio};
    struct Case {
        const char* what;
        void (*make)(Calculator&);
        std::vector<SP> alsoYellow;
    };
    const Case cases[] = {
        {"mesh dish", [](Calculator&) {},
         {SP::Spill, SP::DishDiam, SP::MeshWireDiam, SP::MeshSpacingHoriz, SP::MeshSpacingVert}},
        {"solid dish", [](Calculator& c) { ToggleSolidMesh(c, Station::A); }, {SP::Spill, SP::DishDiam}},
        {"yagi", [](Calculator& c) { SelectYagi(c, Station::A); }, {SP::Spill, SP::SingleYagiDbd}},
        {"yagi at 50 MHz (spill N/A)",
         [](Calculator& c) {
             SelectYagi(c, Station::A);
             // Row 0 is 50 MHz, where spill does not apply, so its panel is not marked.
             SelectBand(c, 0);
         },
         {SP::SingleYagiDbd}},
    };
    for (const Case& k : cases) {
        Fixture f;
        Calculator& c = f.c;
        k.make(c);
        // The first toggle turns coarse steps on; the second, after the checks, must take every
        // yellow off station A's panels.
        ToggleMultiplier(c);
        std::vector<SP> want = always;
        want.insert(want.end(), k.alsoYellow.begin(), k.alsoYellow.end());
        for (int i = 0; i < kStationPanelCount; ++i) {
            const SP id = static_cast<SP>(i);
            const Panel& panel = c.display.at(Station::A, id);
            const bool wantYellow = std::find(want.begin(), want.end(), id) != want.end();
            EXPECT_EQ(panel.colour == Colour::Yellow, wantYellow)
                << k.what << ": " << panelName(id) << " \"" << panel.text << "\" is " << colourName(panel.colour);
        }
        EXPECT_EQ(c.display[LinkPanel::Multiplier].colour, Colour::Yellow);
        ToggleMultiplier(c);
        for (const Panel& panel : c.display.station[0]) EXPECT_NE(panel.colour, Colour::Yellow) << k.what;
    }
}

// An atmospheric loss stays in the station's budget at every band, and while
// it is above 0 its summary stays in sight to open the panel that clears it.
TEST(Atmosphere, SummaryStaysInSightWhileALossCounts) {
    Fixture f;
    Calculator& c = f.c;
    SelectBand(c, 10);
    AtmosphereYes(c);
    // Two up steps make 0.2 dB on A only; closing the panel leaves its summary in sight.
    for (int i = 0; i < 2; ++i) StepParameter(c, Station::A, Param::AtmLossX01, StepDir::Up);
    AtmosphereClose(c);
    // (1 − 10^−0.02) × 260 ≈ 11.70 K.
    const Real tAtm = (1 - std::pow(10.0L, -0.02L)) * 260;   // 0.2 dB
    for (int row : {10, 11, 9, 5, 1, 0}) {
        SelectBand(c, row);
        const Panel& a = c.display.at(Station::A, StationPanel::AtmSummary);
        EXPECT_TRUE(a.visible) << "row " << row;
        EXPECT_EQ(a.text, "Hm Atmosphere -0.20 dB") << "row " << row;
        EXPECT_FALSE(c.display.at(Station::B, StationPanel::AtmSummary).visible) << "row " << row;
        EXPECT_NEAR(static_cast<double>(RA(c).TAtm), static_cast<double>(tAtm), 1e-12) << "row " << row;
        // The antenna temperature is the sum of the sky, SpillPct, the feed-through and TAtm at
        // every row.
        EXPECT_NEAR(static_cast<double>(RA(c).TAnt), static_cast<double>(c.link.TSky + A(c).SpillPct + A(c).FeedthroughK + tAtm),
                    1e-9)
            << "row " << row;
    }
    // At 1296 MHz the summary opens the panel, the loss is stepped back to 0 and the summary goes.
    ReopenAtmospherePanel(c);
    EXPECT_TRUE(c.display[LinkPanel::AtmPanel].visible);
    EXPECT_FALSE(c.display.at(Station::A, StationPanel::AtmSummary).visible) << "the panel itself is open";
    for (int i = 0; i < 2; ++i) StepParameter(c, Station::A, Param::AtmLossX01, StepDir::Down);
    AtmosphereClose(c);
    EXPECT_FALSE(c.display.at(Station::A, StationPanel::AtmSummary).visible);
    EXPECT_EQ(RA(c).TAtm, 0);
}

// Station B reckons the Moon as station A does: two stations alike in every
// input see the same echo, Moon and Sun at every band and alternative
// frequency. A dish with no feed row chosen, and a user-defined yagi array.
TEST(MoonFigures, IdenticalStationsSeeTheSameMoon) {
    struct Kind {
        const char* what;
        void (*make)(Calculator&, Station);
    };
    const Kind kinds[] = {
        {"dish", [](Calculator&, Station) {}},
        {"yagi array",
         [](Calculator& c, Station s) {
             c.st(s).IsDish = false;
             c.st(s).IsYagi = true;
             c.st(s).SingleYagiDbd = 14.5L;
             c.st(s).StackIndex = 5;   // 8 yagis
             ComputeStack(c, s);
         }},
    };
    for (const Kind& kind : kinds) {
        for (int row = 0; row < kBandRows; ++row) {
            const BandRow& band = BandTable()[row];
            // A row with no alternatives still gets one pass.
            for (int alt = 0; alt < std::max(1, band.alternativeCount); ++alt) {
                Fixture f;
                Calculator& c = f.c;
                kind.make(c, Station::A);
                // B is copied from A and its stack recomputed, so the two stations differ in
                // nothing before the band is chosen.
                c.st(Station::B) = c.st(Station::A);
                ComputeStack(c, Station::B);
                // The alternative is set before SelectBand so the selection uses it.
                if (band.subBandSlot >= 0) c.link.SubBand[band.subBandSlot] = alt;
                SelectBand(c, row);
                const std::string where = std::string(kind.what) + " at " + std::to_string(static_cast<double>(c.link.Frequency)) + " MHz";
                const StationResults& a = RA(c);
                const StationResults& b = RB(c);
                const std::pair<const char*, std::pair<Real, Real>> figures[] = {
                    {"own echo", {a.EchoSN, b.EchoSN}},     {"Moon Y", {a.MoonY, b.MoonY}},
                    {"Moon K", {a.MoonK, b.MoonK}},         {"Kf", {a.Kf, b.Kf}},
                    {"Sun Y", {a.SunY, b.SunY}},            {"Ks", {a.Ks, b.Ks}},
                    {"TSys", {a.TSys, b.TSys}},             {"cross path", {a.CrossSN, b.CrossSN}},
                };
                // Every figure must be exactly equal, not just close.
                for (const auto& [what, v] : figures)
                    EXPECT_EQ(v.first, v.second) << where << ": " << what;
                // The Moon's noise never exceeds what the Moon itself is warm.
                EXPECT_LE(b.MoonK, c.link.MoonTemp) << where;
            }
        }
    }
}
