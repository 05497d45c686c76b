#pragma once
// Mutual Moon windows: the intervals when the Moon stands above a minimum
// elevation at both the home and the Dx station, with the figures an operator
// weighs them by, and the year planner's best window of each day.
//
// Search: each station's elevation is sampled every 10 minutes over the
// period (one Moon computation per instant serves both stations). Where the
// elevation minus the limit changes sign between two samples, the edge is
// found by bisection to a quarter second. Where three samples show a maximum
// (or minimum) that stays below (or above) the limit, a parabola through them
// says whether the Moon might just touch the limit in between; if so the
// extreme is found by golden-section search and, when it crosses, both edges
// are bisected. Each station's intervals above its limit are then intersected.
// Windows cut by the start or the end of the period are marked as such.
//
// Figures of a window (the Moon at mid-window unless said otherwise):
//   highest elevation of each station within the window;
//   geocentric declination (of date) and distance;
//   the two-way path loss at the frequency and the echo S/N of every path,
//     from the link engine (a LinkEvaluator, below);
//   the sky temperature behind the Moon, from the 408 MHz survey scaled to
//     the frequency (moonwin/survey_sky.h);
//   the degradation against the best case, the Moon at the reference
//   perigee (356,953 km) in front of the coldest sky of its declination band:
//
//     D = 40 log10(d / 356953 km) + 10 log10((Tsky + Trest) / (Tcold + Trest))   dB
//
//     d the geocentric distance, Tsky the sky behind the Moon, Tcold the
//     coldest sky within 30 degrees of the equator (both at the frequency),
//     Trest the home station's system temperature apart from the sky
//     (TSys - TSky of the link engine). D is 0 in the best case and grows with
//     what a window loses; a Moon nearer than the reference perigee (down to
//     356,400 km) makes the distance term slightly negative (-0.03 dB).
#include <functional>
#include <string>
#include <vector>

#include "moonwin/moon_geometry.h"
#include "moonwin/survey_sky.h"

namespace moonrig::moonwin {

constexpr double kScanStepS = 600;
constexpr double kEdgeToleranceS = 0.25;
constexpr int kMaxDays = 366;
constexpr double kDefaultMinElevationDeg = 5.0;

// What the link engine says about one Moon distance and sky temperature.
struct EchoFigures {
    double pathLossDb = 0;          // two-way path loss at the frequency
    double homeEchoSnDb = 0;        // own echo of the home station
    double dxEchoSnDb = 0;          // own echo of the Dx station
    double dxAtHomeSnDb = 0;        // Tx Dx at Rx home ("Tx B at Rx A")
    double homeAtDxSnDb = 0;        // Tx home at Rx Dx ("Tx A at Rx B")
};
using LinkEvaluator = std::function<EchoFigures(double distanceKm, double skyTempK)>;

struct StationLimit {
    Observer place;
    double minElevationDeg = kDefaultMinElevationDeg;
};

struct WindowRequest {
    double fromUnixS = 0;           // start of the period, UTC seconds since 1970
    int days = 7;                   // 1 .. 366
    StationLimit home, dx;
    double frequencyMHz = 1296;
    double systemTempExSkyK = 60;   // Trest of the degradation formula
};

struct Interval {
    double start = 0, end = 0;      // UTC seconds since 1970
};

struct MoonWindow {
    double start = 0, end = 0;      // UTC seconds since 1970, to the second
    bool startsBeforePeriod = false;   // cut by the start of the period
    bool endsAfterPeriod = false;      // cut by its end
    double lengthS() const { return end - start; }
    double midS() const { return 0.5 * (start + end); }
    double homeMaxElevationDeg = 0;
    double dxMaxElevationDeg = 0;
    double declinationDeg = 0;      // geocentric, of date
    double distanceKm = 0;          // geocentric
    double skyTempK = 0;            // behind the Moon, at the frequency
    double degradationDb = 0;
    EchoFigures echo;
};

struct WindowSearch {
    std::vector<MoonWindow> windows;
    std::vector<Interval> homeUp, dxUp;   // each station's intervals above its limit
    double coldSkyK = 0;                  // Tcold of the degradation
    bool cancelled = false;
    // Why there is no window, or "" when there are windows.
    std::string note;
};

// Called now and then with the fraction done; returning false cancels.
using Progress = std::function<bool(double fraction)>;

// The intervals above the limit of one station (the first part of the search,
// exposed for checks).
std::vector<Interval> StationIntervals(MoonSampler& sampler, const StationLimit& station, double fromS, double toS);

WindowSearch FindWindows(const WindowRequest& request, const SurveySky& sky, const LinkEvaluator& link,
                         const Progress& progress = {});

// The degradation formula above.
double DegradationDb(double distanceKm, double skyTempK, double coldSkyK, double restTempK);

// The year planner: each UTC day of the period with its best window (least
// degradation; a tie goes to the longer window). A window belongs to the day
// of its middle.
struct DayPlan {
    int year = 0, month = 0, day = 0;
    int windowCount = 0;
    bool hasWindow() const { return windowCount > 0; }
    MoonWindow best;
};
std::vector<DayPlan> BestByDay(const WindowRequest& request, const std::vector<MoonWindow>& windows);

}  // namespace moonrig::moonwin
