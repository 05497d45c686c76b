// Mutual Moon windows against an independent search, the survey grid against
// its published cell values, the year planner and the command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "astro/ephemeris.h"
#include "json_reader.h"
#include "moonwin/moon_windows.h"
#include "moonwin/survey_sky.h"

namespace moonrig::moonwin {
namespace {

using moonrig::testing::JsonReader;
using moonrig::testing::RunCli;

const Observer kBerlin{52.52, 13.40, 40};          // JO62qm
const Observer kMassachusetts{42.45, -71.35, 60};  // FN42
// At 89.5 degrees north, the Moon stays below the horizon while its declination is south.
const Observer kNorthPole{89.5, 0, 0};

// If the load fails, the failure is recorded and the sky is still returned, so the callers go on
// to fail on their own checks.
SurveySky LoadedSky() {
    SurveySky sky;
    std::string error;
    EXPECT_TRUE(sky.Load(FindSurveyFile(), error)) << error;
    return sky;
}

// Edges of "above the limit at both" found by stepping the ephemeris itself
// every 10 s: the times of the first sample of each change.
std::vector<double> SteppedEdges(double from, double to, const Observer& a, const Observer& b, double minA, double minB) {
    // Each observer keeps its own cache across the whole run of steps.
    astro::SunCache ca, cb;
    std::vector<double> edges;
    // prev starts false and the first sample is never compared. A window already open at the start
    // of the period therefore yields no edge here.
    bool prev = false;
    for (double t = from; t <= to; t += 10) {
        const astro::UtcTime utc = UtcFromUnix(t);
        const bool up = astro::compute(a, utc, astro::Body::Moon, 1296, ca).elevationDeg > minA &&
                        astro::compute(b, utc, astro::Body::Moon, 1296, cb).elevationDeg > minB;
        // The edge is placed halfway between the two samples. For example, false at 1000 s and
        // true at 1010 s gives an edge at 1005 s.
        if (t > from && up != prev) edges.push_back(t - 5);   // the change lies within +-5 s of this
        prev = up;
    }
    return edges;
}

TEST(MoonWindows, EdgesAgreeWithTenSecondSteppingOfTheEphemeris) {
    WindowRequest req;
    req.fromUnixS = UnixSeconds({2026, 3, 2, 0, 0, 0});
    req.days = 7;
    req.home = {kBerlin, 5};
    req.dx = {kMassachusetts, 10};
    const SurveySky sky = LoadedSky();
    const WindowSearch found = FindWindows(req, sky, {});
    ASSERT_GE(found.windows.size(), 5u);
    EXPECT_EQ(found.note, "");

    const std::vector<double> stepped =
        SteppedEdges(req.fromUnixS, req.fromUnixS + 7 * 86400.0, kBerlin, kMassachusetts, 5, 10);
    std::vector<double> ours;
    for (const auto& w : found.windows) {
        // The stepped search reports no edge at the ends of the period, so window edges clipped by
        // the period are left out before the lists are compared.
        if (!w.startsBeforePeriod) ours.push_back(w.start);
        if (!w.endsAfterPeriod) ours.push_back(w.end);
    }
    // Both lists run in time order, so the edges are compared pairwise, each to within 20 s.
    ASSERT_EQ(ours.size(), stepped.size());
    for (size_t i = 0; i < ours.size(); ++i)
        EXPECT_NEAR(ours[i], stepped[i], 20.0) << "edge " << i << ": ours " << IsoUtc(ours[i]) << ", stepped "
                                               << IsoUtc(stepped[i]);

    for (const auto& w : found.windows) {
        EXPECT_GT(w.lengthS(), 0);
        EXPECT_GE(w.homeMaxElevationDeg, 5.0);
        EXPECT_GE(w.dxMaxElevationDeg, 10.0);
        // These are plausibility bounds: the Moon's declination stays under 29 degrees, and its
        // distance lies between perigee and apogee values.
        EXPECT_LT(std::fabs(w.declinationDeg), 29.0);
        EXPECT_GT(w.distanceKm, 356000);
        EXPECT_LT(w.distanceKm, 407000);
        // No window's sky can be colder than the coldest sky the search found.
        EXPECT_GE(w.skyTempK, found.coldSkyK);
        EXPECT_GE(w.degradationDb, -0.05);
        EXPECT_TRUE(std::isfinite(w.degradationDb));
    }
}

TEST(MoonWindows, HighestElevationIsTheTrueMaximumWithinTheWindow) {
    WindowRequest req;
    req.fromUnixS = UnixSeconds({2026, 3, 2, 0, 0, 0});
    req.days = 2;
    req.home = {kBerlin, 5};
    req.dx = {kMassachusetts, 5};
    const WindowSearch found = FindWindows(req, LoadedSky(), {});
    ASSERT_FALSE(found.windows.empty());
    astro::SunCache cache;
    for (const auto& w : found.windows) {
        double best = -90;
        // Sampling every 30 s can only find a value at or below the true maximum, so the 0.02
        // degree tolerance allows for that shortfall.
        for (double t = w.start; t <= w.end; t += 30)
            best = std::max(best, astro::compute(kBerlin, UtcFromUnix(t), astro::Body::Moon, 1296, cache).elevationDeg);
        EXPECT_NEAR(w.homeMaxElevationDeg, best, 0.02) << IsoUtc(w.start);
    }
}

TEST(MoonWindows, AMoonThatNeverRisesAtOneStationGivesNoWindowAndSaysSo) {
    // Near the pole the Moon stays below the horizon while its declination is
    // south; 2026-03-08 .. 03-12 it lies between -21 and -28 degrees.
    WindowRequest req;
    req.fromUnixS = UnixSeconds({2026, 3, 8, 0, 0, 0});
    req.days = 4;
    req.home = {kBerlin, 5};
    req.dx = {kNorthPole, 5};
    const WindowSearch found = FindWindows(req, LoadedSky(), {});
    EXPECT_TRUE(found.windows.empty());
    EXPECT_TRUE(found.dxUp.empty());
    // The home station still sees the Moon rise. Only the Dx list is empty, and the note names the
    // Dx station and its limit.
    EXPECT_FALSE(found.homeUp.empty());
    EXPECT_NE(found.note.find("never rises above 5.0\xC2\xB0 at the Dx station"), std::string::npos) << found.note;
}

TEST(MoonWindows, AGrazingCulminationBetweenSamplesIsFound) {
    // The limit set just under the day's highest elevation: the Moon stays above
    // it for a few minutes only, between two samples of the scan.
    MoonSampler sampler;
    const double from = UnixSeconds({2026, 3, 2, 0, 0, 0});
    double top = -90, topAt = from;
    // A five-second scan of one day finds the highest elevation and when it occurs. The comma
    // operator records both together.
    for (double t = from; t <= from + 86400; t += 5) {
        const MoonInstant m = sampler.At(t);
        const double el = ElevationDeg(sampler.Station(MakeStation(kBerlin), m), m);
        if (el > top) top = el, topAt = t;
    }
    // The maximum must lie at least an hour inside the day, so it is a true culmination and not a
    // rising or setting at the edge.
    ASSERT_GT(topAt, from + 3600);   // a culmination, not the edge of the day
    ASSERT_LT(topAt, from + 86400 - 3600);
    // With the limit 0.01 degree under the top, the interval lasts between 1 and 10 minutes.
    // StationIntervals must find it although it lies between its own samples.
    const std::vector<Interval> grazing = StationIntervals(sampler, {kBerlin, top - 0.01}, from, from + 86400);
    ASSERT_EQ(grazing.size(), 1u);
    EXPECT_GT(grazing[0].end - grazing[0].start, 60);
    EXPECT_LT(grazing[0].end - grazing[0].start, 600);
}

TEST(MoonWindows, TheYearPlannerKeepsEachDaysLeastDegradedWindow) {
    WindowRequest req;
    req.fromUnixS = UnixSeconds({2026, 5, 1, 0, 0, 0});
    req.days = 4;
    // Builds a window that starts some hours after the start of the period, with its length in
    // hours and a degradation.
    auto at = [&](double hours, double lengthH, double degr) {
        MoonWindow w;
        w.start = req.fromUnixS + hours * 3600;
        w.end = w.start + lengthH * 3600;
        w.degradationDb = degr;
        return w;
    };
    // Day 1: two windows, the second better. Day 2: a tie, the longer wins.
    // Day 3: one window that starts late on day 2 but has its middle on day 3.
    // Day 4: none.
    const std::vector<MoonWindow> windows{at(1, 2, 3.0), at(10, 2, 1.5), at(25, 2, 2.0), at(30, 4, 2.0),
                                          at(47.9, 0.5, 0.5)};
    // There is one entry per requested day, numbered from 1, including days with no window. Day
    // 2's two windows tie at 2.0 dB, and the 4-hour one wins.
    const auto plan = BestByDay(req, windows);
    ASSERT_EQ(plan.size(), 4u);
    EXPECT_EQ(plan[0].windowCount, 2);
    EXPECT_DOUBLE_EQ(plan[0].best.degradationDb, 1.5);
    EXPECT_EQ(plan[1].windowCount, 2);
    EXPECT_DOUBLE_EQ(plan[1].best.lengthS(), 4 * 3600);
    EXPECT_EQ(plan[2].windowCount, 1);
    EXPECT_DOUBLE_EQ(plan[2].best.degradationDb, 0.5);
    EXPECT_FALSE(plan[3].hasWindow());
    EXPECT_EQ(plan[3].day, 4);
}

TEST(SurveySky, CellsAndScalingMatchTheGridsPublishedFigures) {
    const SurveySky sky = LoadedSky();
    struct Case {
        const char* what;
        double ra, dec, want, tol;
    } cases[] = {
        {"Galactic centre cell", 266.5, -29.5, 747.4, 0.1},
        {"Cassiopeia A cell", 350.5, 58.5, 597.0, 0.1},
        {"Cygnus A cell", 299.5, 40.5, 563.6, 0.1},
        {"coldest cell", 144.5, 29.5, 12.3, 0.05},
        {"north Galactic pole, bilinear", 192.9, 27.1, 20.2, 0.1},
        {"Cygnus A, bilinear", 299.87, 40.73, 496.6, 0.5},
    };
    // T408 gives the 408 MHz sky temperature in K at a right ascension and declination in degrees.
    for (const auto& c : cases) EXPECT_NEAR(sky.T408(c.ra, c.dec), c.want, c.tol) << c.what;
    // The whole grid wraps in right ascension without a step.
    EXPECT_NEAR(sky.T408(359.999, 10), sky.T408(0.001, 10), 0.05);
    // 408 MHz scales to itself; the background alone stays 2.7 K at any frequency.
    EXPECT_NEAR(ScaleSkyFrom408(30, 408), 30, 1e-12);
    EXPECT_NEAR(ScaleSkyFrom408(2.7, 10368), 2.7, 1e-12);
    // Only the part above the 2.7 K background is scaled, with index -2.6. For example, 27.3 x
    // (1296/408)^-2.6 is about 1.35, and adding 2.7 gives about 4.05 K.
    EXPECT_NEAR(ScaleSkyFrom408(30, 1296), 27.3 * std::pow(1296 / 408.0, -2.6) + 2.7, 1e-9);
    // The coldest sky the Moon can stand in front of (|Dec| <= 30).
    EXPECT_NEAR(sky.ColdestMoonSkyK(408), 12.3, 0.05);

    SurveySky bad;
    std::string error;
    // A missing file makes Load return false and put "cannot open" in the error text.
    EXPECT_FALSE(bad.Load("/nonexistent/tsky.f32", error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(WindowsCli, JsonGivesIsoEdgesAndTheSameWindowsAsTheCore) {
    const auto run = RunCli("windows --from 2026-03-02 --days 2 --lat 52.52 --lon 13.40 --height 40 "
                            "--dx-lat 42.45 --dx-lon -71.35 --dx-height 60 --min-el 5,10 --json");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto doc = JsonReader::parse(run.out);
    WindowRequest req;
    req.fromUnixS = UnixSeconds({2026, 3, 2, 0, 0, 0});
    req.days = 2;
    req.home = {kBerlin, 5};
    req.dx = {kMassachusetts, 10};
    const WindowSearch found = FindWindows(req, LoadedSky(), {});
    const auto& windows = doc["windows"].array;
    ASSERT_EQ(windows.size(), found.windows.size());
    for (size_t i = 0; i < windows.size(); ++i) {
        EXPECT_EQ(windows[i]["start"].string, IsoUtc(found.windows[i].start));
        EXPECT_EQ(windows[i]["end"].string, IsoUtc(found.windows[i].end));
        // Every window's path loss exceeds 250 dB, and its Dx-at-home signal-to-noise figure is
        // finite.
        EXPECT_GT(windows[i]["pathLossDb"].number, 250);
        EXPECT_TRUE(std::isfinite(windows[i]["dxAtHomeSnDb"].number));
    }
    // Without --band, the frequency reported is 1296 MHz.
    EXPECT_EQ(doc["frequencyMHz"].number, 1296);
}

TEST(WindowsCli, ByDayCsvAndRefusedInput) {
    const auto run = RunCli("windows --from 2026-03-02 --days 3 --home JO62qm --dx FN42ei --by-day --csv --band 7");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
              "date,windowCount,start,end,lengthMin,degradationDb,skyTempK,distanceKm,dxAtHomeSnDb");
    // Four newlines are expected: the header, plus one row for each of the three days.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 4);
    EXPECT_NE(run.out.find("\n2026-03-02,"), std::string::npos);

    struct Bad {
        const char* args;
        const char* says;
    } bad[] = {
        {"windows --home JO62qm --dx FN42ei --days 367", "--days must lie within"},
        {"windows --home JO62qm --dx FN42ei --days 2.5", "whole number"},
        {"windows --home JO62qm --dx FN42ei --min-el 5,91", "--min-el must lie within"},
        {"windows --home JO62qm --dx ZZ00aa", "not a locator"},
        {"windows --home JO62qm", "give the Dx station"},
        {"windows --home JO62qm --dx FN42ei --json --csv", "exclude each other"},
        {"windows --home JO62qm --dx FN42ei --from 2026-02-30", ""},
        {"windows --home JO62qm --dx FN42ei --frobnicate", "unknown option"},
    };
    // Each refused input exits with status 2, with the expected words on stderr. An empty expected
    // text matches any message, so for the impossible date only the status is checked.
    for (const auto& b : bad) {
        const auto r = RunCli(b.args);
        EXPECT_EQ(r.status, 2) << b.args;
        EXPECT_NE(r.err.find(b.says), std::string::npos) << b.args << ": " << r.err;
    }
}

}  // namespace
}  // namespace moonrig::moonwin
