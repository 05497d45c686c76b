// Doppler, libration spreading and spatial polarisation against independent
// computations, the spatial loss in the cross paths, and both as the main
// window's display model shows them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "astro/ephemeris.h"
#include "json_reader.h"
#include "link/engine.h"
#include "moonwin/dx_now.h"
#include "moonwin/moon_geometry.h"
#include "test_support.h"

namespace moonrig::moonwin {
namespace {

using moonrig::testing::Fixture;
using moonrig::testing::JsonReader;
using moonrig::testing::RunCli;

// Observers as latitude and longitude in degrees and height in metres.
const Observer kBerlin{52.52, 13.40, 40};
const Observer kMassachusetts{42.45, -71.35, 60};
const Observer kSydney{-33.87, 151.21, 20};

// Range rate from the ephemeris's own topocentric distance, differenced over +-1 s.
double DifferencedRangeRate(const Observer& o, double t) {
    // The Moon's topocentric distance in km at a Unix time, from the ephemeris at 1296 MHz.
    auto d = [&](double s) { return astro::compute(o, UtcFromUnix(s), astro::Body::Moon, 1296).topocentricDistanceKm; };
    // A central difference over two seconds, so the result is the range rate in km/s, positive
    // while the Moon recedes.
    return (d(t + 1) - d(t - 1)) / 2.0;
}

TEST(MoonDoppler, AgreesWithDifferencedTopocentricRangesAt1296MHz) {
    const double f = 1296e6;
    struct Case {
        const char* what;
        astro::UtcTime utc;
        Observer home, dx;
    } cases[] = {
        {"Berlin and Massachusetts", {2026, 3, 2, 18, 0, 0}, kBerlin, kMassachusetts},
        {"Berlin and Sydney", {2026, 7, 14, 6, 30, 0}, kBerlin, kSydney},
        {"Massachusetts and Sydney", {2025, 12, 31, 23, 59, 30}, kMassachusetts, kSydney},
    };
    for (const auto& c : cases) {
        MoonSampler sampler;
        const double t = UnixSeconds(c.utc);
        const DopplerFigures d = Doppler(sampler, MakeStation(c.home), MakeStation(c.dx), t, 1296);
        const double rrA = DifferencedRangeRate(c.home, t), rrB = DifferencedRangeRate(c.dx, t);
        // An echo covers the path twice, hence the factor 2. For example, 0.1 km/s at 1.296 GHz
        // gives -2 x 1.296e9 x 0.1 / 299792.458, about -864.6 Hz, and a receding Moon lowers the
        // frequency.
        const double wantHome = -2 * f * rrA / kSpeedOfLightKmPerS;
        const double wantDx = -2 * f * rrB / kSpeedOfLightKmPerS;
        // The Dx signal heard at home travels one leg from each station, so each range rate counts
        // once.
        const double wantPath = -f * (rrA + rrB) / kSpeedOfLightKmPerS;
        EXPECT_NEAR(d.homeEchoHz, wantHome, 0.5) << c.what;
        EXPECT_NEAR(d.dxEchoHz, wantDx, 0.5) << c.what;
        EXPECT_NEAR(d.dxAtHomeHz, wantPath, 0.5) << c.what;
        // All three figures could agree at zero. Requiring more than 10 Hz on the home echo makes
        // the comparison mean something.
        EXPECT_GT(std::fabs(d.homeEchoHz), 10) << c.what;   // a real shift, not a zero that passes
    }
}

TEST(MoonDoppler, EchoSpreadingAgreesWithTheEphemerisAndThePathIsSymmetric) {
    for (const astro::UtcTime utc : {astro::UtcTime{2026, 3, 2, 18, 0, 0}, astro::UtcTime{2026, 9, 20, 3, 0, 0}}) {
        MoonSampler sampler;
        const double t = UnixSeconds(utc);
        const auto home = MakeStation(kBerlin), dx = MakeStation(kSydney);
        // The ephemeris finds the same figure from the sub-observer point's drift.
        const double ephemeris = astro::compute(kBerlin, utc, astro::Body::Moon, 1296).librationHz;
        // A station's own echo spread is compared with the ephemeris's libration figure to within
        // 2 %.
        EXPECT_NEAR(PathSpreadHz(sampler, home, home, t, 1296), ephemeris, 0.02 * ephemeris);
        // Swapping the two ends of the path must leave the spread unchanged.
        EXPECT_NEAR(PathSpreadHz(sampler, home, dx, t, 1296), PathSpreadHz(sampler, dx, home, t, 1296), 1e-6);
        // Spreading scales with frequency.
        EXPECT_NEAR(PathSpreadHz(sampler, home, dx, t, 10368), 8 * PathSpreadHz(sampler, home, dx, t, 1296), 1e-6);
    }
}

TEST(SpatialPolarisation, ParallacticAnglesAndLoss) {
    const astro::UtcTime utc{2026, 3, 2, 18, 0, 0};
    MoonSampler sampler;
    const auto sp = SpatialPol(sampler, MakeStation(kBerlin), MakeStation(kMassachusetts), UnixSeconds(utc));
    // The parallactic angle from the ephemeris's hour angle and declination:
    // q = atan2(sin H, tan(lat) cos(dec) - sin(dec) cos H).
    for (const auto& [o, got] : {std::pair{kBerlin, sp.homeParallacticDeg}, std::pair{kMassachusetts, sp.dxParallacticDeg}}) {
        // The hour angle and topocentric declination come from the ephemeris, so this check uses
        // only the textbook formula above and not the code under test.
        const auto m = astro::compute(o, utc, astro::Body::Moon, 1296);
        const double h = m.localHourAngleDeg * M_PI / 180, dec = m.declinationTopoDeg * M_PI / 180;
        const double lat = o.latitudeDeg * M_PI / 180;
        const double want = std::atan2(std::sin(h), std::tan(lat) * std::cos(dec) - std::sin(dec) * std::cos(h)) * 180 / M_PI;
        EXPECT_NEAR(got, want, 0.01);
    }
    // The offset is kept in [-90, 90), since a linear polarisation turned by 180 degrees is the
    // same.
    EXPECT_GE(sp.offsetDeg, -90);
    EXPECT_LT(sp.offsetDeg, 90);
    EXPECT_NEAR(sp.lossDb, SpatialLossDb(sp.offsetDeg), 1e-12);

    // The loss is -20 log10|cos offset|: 45 degrees gives 3.0103 dB and -60 degrees gives 6.0206
    // dB. At 90 degrees the cosine is zero and the cap applies. At 89.99 degrees the formula would
    // give about 75.2 dB, so the cap is expected to be reached there as well.
    struct Case {
        double offsetDeg, lossDb;
    } cases[] = {{0, 0}, {45, 3.0103}, {-60, 6.0206}, {90, kSpatialLossCapDb}, {89.99, kSpatialLossCapDb}};
    for (const auto& c : cases) EXPECT_NEAR(SpatialLossDb(c.offsetDeg), c.lossDb, 1e-4) << c.offsetDeg;
}

TEST(SpatialPolarisation, TakenOffTheCrossPathsOfLinearStationsOnlyWhenIncluded) {
    Fixture f;
    Calculator& c = f.c;
    for (Station s : {Station::A, Station::B}) c.st(s).LinearPol = true;
    Recalculate(c);
    const Real a0 = c.res(Station::A).CrossSN, b0 = c.res(Station::B).CrossSN;
    c.link.SpatialPolLossDb = 4.5L;
    Recalculate(c);
    // SpatialPolIncluded starts false, so setting the loss alone must leave the cross-path figure
    // unchanged bit for bit.
    EXPECT_EQ(c.res(Station::A).CrossSN, a0) << "off by default: the budget stays as it was";
    c.link.SpatialPolIncluded = true;
    Recalculate(c);
    // Once it is included, both cross paths lose exactly the set 4.5 dB.
    EXPECT_NEAR(static_cast<double>(c.res(Station::A).CrossSN), static_cast<double>(a0 - 4.5L), 1e-9);
    EXPECT_NEAR(static_cast<double>(c.res(Station::B).CrossSN), static_cast<double>(b0 - 4.5L), 1e-9);
    // A circular dish on one side: the 3 dB of the mixture applies, not the spatial loss.
    c.st(Station::B).LinearPol = false;
    // With station B circular, the spatial loss no longer applies, so turning inclusion off
    // afterwards must give the same figure.
    Recalculate(c);
    const Real mixedA = c.res(Station::A).CrossSN;
    c.link.SpatialPolIncluded = false;
    Recalculate(c);
    EXPECT_EQ(c.res(Station::A).CrossSN, mixedA);
}

// Signed, with one decimal, as the display is expected to write it. For example, 12.34 becomes
// "+12.3 Hz" and -3 becomes "-3.0 Hz".
std::string SignedHz(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%+.1f Hz", v);
    return buf;
}

TEST(DxNow, DisplayShowsDopplerAtTheFrequencyInUseAndTheSpatialPolarisation) {
    const astro::UtcTime utc{2026, 3, 2, 18, 0, 0};
    Fixture f(utc);
    Calculator& c = f.c;
    c.home.HomeLat = static_cast<Real>(kBerlin.latitudeDeg);
    c.home.HomeLon = static_cast<Real>(kBerlin.longitudeDeg);
    c.home.HomeHeight = static_cast<Real>(kBerlin.heightM);
    Recalculate(c);
    // With no Dx place set, neither the Doppler summary nor the spatial panel is shown.
    EXPECT_FALSE(c.display[LinkPanel::DopplerSummary].visible) << "no Dx place, nothing to show";
    EXPECT_FALSE(c.display[LinkPanel::SpatialPol].visible);

    SetDxPlace(c, kMassachusetts.latitudeDeg, kMassachusetts.longitudeDeg, kMassachusetts.heightM);
    // The figures follow the frequency in use, as the geometry gives them there.
    for (Real mhz : {1296.0L, 10368.0L}) {
        c.link.Frequency = mhz;
        Recalculate(c);
        // A fresh sampler computes the expected figures at the same instant and frequency,
        // independently of the calculator.
        MoonSampler sampler;
        const DopplerFigures d = Doppler(sampler, MakeStation(kBerlin), MakeStation(kMassachusetts), UnixSeconds(utc),
                                         static_cast<double>(mhz));
        const Panel& summary = c.display[LinkPanel::DopplerSummary];
        ASSERT_TRUE(summary.visible);
        for (const std::string& want : {"home echo " + SignedHz(d.homeEchoHz), "Dx signal at home " + SignedHz(d.dxAtHomeHz)})
            EXPECT_NE(summary.hint.find(want), std::string::npos) << mhz << " MHz: want " << want << " in " << summary.hint;
        // The current-distance panel's hint carries the home echo shift too.
        EXPECT_NE(c.display[LinkPanel::CurrentDistance].hint.find("home echo " + SignedHz(d.homeEchoHz)), std::string::npos);
        EXPECT_EQ(summary.text.find("nan"), std::string::npos);
    }

    // Beside the cross paths: shown, in use only when included for two linear stations.
    for (Station s : {Station::A, Station::B}) c.st(s).LinearPol = true;
    Recalculate(c);
    // A reference into the display model, read again after each later call, so it shows the state
    // that call left behind.
    const Panel& spatial = c.display[LinkPanel::SpatialPol];
    EXPECT_TRUE(spatial.visible);
    EXPECT_EQ(spatial.text.find("in use"), std::string::npos);
    const Real before = c.res(Station::A).CrossSN;
    // The cross-path figure is read straight after this call, with no Recalculate, so the setter
    // is expected to update the results itself.
    SetSpatialPolIncluded(c, true);
    EXPECT_NE(spatial.text.find("in use"), std::string::npos) << spatial.text;
    EXPECT_NEAR(static_cast<double>(c.res(Station::A).CrossSN), static_cast<double>(before - c.link.SpatialPolLossDb), 1e-9);
    // The atmosphere question takes the place while it is asked.
    c.view.AtmPromptVisible = true;
    Recalculate(c);
    EXPECT_FALSE(spatial.visible);
    EXPECT_FALSE(c.display[LinkPanel::SpatialPolBox].visible);
}

TEST(MoonCli, DxStationAddsDopplerAndSpatialPolarisation) {
    const auto run = RunCli("moon --utc 2026-03-02T18:00:00 --lat 52.52 --lon 13.40 --height 40 "
                            "--dx-lat 42.45 --dx-lon -71.35 --dx-height 60 --json");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto doc = JsonReader::parse(run.out);
    MoonSampler sampler;
    const DopplerFigures d = Doppler(sampler, MakeStation(kBerlin), MakeStation(kMassachusetts),
                                     UnixSeconds({2026, 3, 2, 18, 0, 0}), 1296);
    EXPECT_NEAR(doc["doppler"]["dxAtHomeHz"].number, d.dxAtHomeHz, 1e-6);
    // The CLI's home echo agrees with the Moon block's own Doppler figure within 0.5 Hz.
    EXPECT_NEAR(doc["doppler"]["homeEchoHz"].number, doc["moon"]["dopplerHz"].number, 0.5);
    EXPECT_TRUE(doc["spatialPolarisation"].has("lossDb"));
    // Without a Dx station nothing of it is printed.
    const auto alone = RunCli("moon --utc 2026-03-02T18:00:00 --lat 52.52 --lon 13.40 --height 40 --json");
    EXPECT_FALSE(JsonReader::parse(alone.out).has("doppler"));
    // A Dx latitude given without a Dx longitude is refused with exit status 2.
    EXPECT_EQ(RunCli("moon --lat 1 --lon 2 --height 0 --dx-lat 3").status, 2);
}

}  // namespace
}  // namespace moonrig::moonwin
