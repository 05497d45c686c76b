/*
 * Finds the mutual Moon windows of two stations and the year planner's best window of each day.
 * Scan samples both stations from one MoonSampler. It turns sign changes of elevation minus limit
 * into edges with Bisect, and catches near-touches between samples with a parabola check and
 * Extreme; each station's edges then become its up intervals, which Intersect combines.
 * FindWindows measures each mutual interval (HighestIn, PlaceOf at the middle, sky temperature,
 * DegradationDb, the link callback), and BestByDay files the windows under the UTC day of their
 * middle. The one sampler is passed through every call, so its held daily frame is reused.
 */
#include "moonwin/moon_windows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace moonrig::moonwin {

namespace {

// The inverse golden ratio: each step of Extreme keeps one interior point and its value, so only
// one new Height is computed per step.
constexpr double kGolden = 0.6180339887498949;

// One station as the scan sees it; g is filled by Scan and read again while its edges are sought,
// holding n + 1 values of the latest scan only.
struct Scanned {
    StationGeo geo;
    double limitDeg = 0;
    std::vector<double> g;   // elevation minus limit at each sample, degrees
};

// Positive when the Moon is above the station's limit; each call costs a full Moon computation at
// t.
double Height(MoonSampler& s, const Scanned& st, double t) {
    const MoonInstant m = s.At(t);
    return ElevationDeg(s.Station(st.geo, m), m) - st.limitDeg;
}

// The edge between a and b, where the sign of the height changes.
double Bisect(MoonSampler& s, const Scanned& st, double a, double b) {
    // Only the sign at a is known; the loop keeps the sign change inside [a, b] by moving
    // whichever end shares the midpoint's sign. A height of exactly 0 counts as down. A 600 s step
    // needs 12 halvings to get below 0.25 s (600 / 2^12 = 0.15 s).
    const bool upAtA = Height(s, st, a) > 0;
    while (b - a > kEdgeToleranceS) {
        const double mid = 0.5 * (a + b);
        if ((Height(s, st, mid) > 0) == upAtA) a = mid;
        else b = mid;
    }
    return 0.5 * (a + b);
}

// Golden-section search for the highest (sign 1) or lowest (sign -1) point.
double Extreme(MoonSampler& s, const Scanned& st, double a, double b, double sign, double& value) {
    // c and d split [a, b] at 0.382 and 0.618 of its width; sign turns the search for a minimum
    // into one for a maximum.
    double c = b - kGolden * (b - a), d = a + kGolden * (b - a);
    double fc = sign * Height(s, st, c), fd = sign * Height(s, st, d);
    // Stops at a width of 1 s; a 1200 s bracket shrinks by 0.618 a step and needs about 15 steps.
    while (b - a > 1.0) {
        // The larger value is at c, so the extreme lies in [a, d]; the old c becomes the new d and
        // only the new c is computed.
        if (fc > fd) {
            b = d; d = c; fd = fc;
            c = b - kGolden * (b - a);
            fc = sign * Height(s, st, c);
        } else {
            a = c; c = d; fc = fd;
            d = a + kGolden * (b - a);
            fd = sign * Height(s, st, d);
        }
    }
    const double t = 0.5 * (a + b);
    // value is the unsigned height, so callers compare it with 0 directly.
    value = Height(s, st, t);
    return t;
}

// Each station's intervals above its limit, from a shared scan.
std::vector<std::vector<Interval>> Scan(MoonSampler& sampler, std::vector<Scanned>& stations, double from,
                                        double to, const Progress& progress, bool& cancelled) {
    // At least one step; the last one may be shorter because timeOf(n) is set to to. Example: 7
    // days = 604800 s gives n = 1008 and 1009 samples.
    const int n = std::max(1, static_cast<int>(std::ceil((to - from) / kScanStepS)));
    auto timeOf = [&](int k) { return k == n ? to : from + k * kScanStepS; };
    for (auto& st : stations) st.g.assign(static_cast<size_t>(n) + 1, 0.0);
    for (int k = 0; k <= n; ++k) {
        const MoonInstant m = sampler.At(timeOf(k));
        for (auto& st : stations) st.g[static_cast<size_t>(k)] = ElevationDeg(sampler.Station(st.geo, m), m) - st.limitDeg;
        // Reported every 144 samples (a day at 600 s), covering 0..0.8 of the whole search; a
        // cancel returns no intervals at all.
        if (progress && (k % 144 == 0) && !progress(0.8 * k / n)) {
            cancelled = true;
            return {};
        }
    }
    std::vector<std::vector<Interval>> out;
    for (auto& st : stations) {
        const auto& g = st.g;
        std::vector<double> edges;   // sorted times where the Moon crosses the limit
        for (int k = 0; k < n; ++k) {
            const double a = g[static_cast<size_t>(k)], b = g[static_cast<size_t>(k) + 1];
            // A sign change between neighbouring samples gives exactly one edge between them.
            if ((a > 0) != (b > 0)) {
                edges.push_back(Bisect(sampler, st, timeOf(k), timeOf(k + 1)));
                continue;
            }
            // A turn between samples k-1 .. k+1 that may just touch the limit.
            if (k == 0) continue;
            const double p = g[static_cast<size_t>(k) - 1];
            if ((p > 0) != (a > 0)) continue;
            const bool peak = a > p && a >= b && a <= 0;     // below the limit, highest in the middle
            const bool dip = a < p && a <= b && a > 0;       // above the limit, lowest in the middle
            if (!peak && !dip) continue;
            // curve is the second difference; for samples at -h, 0, h the parabola's vertex value
            // is a - (p - b)^2 / (8 curve). Example: p = -1, a = -0.2, b = -0.6 gives curve = -1.2
            // and a vertex of -0.183, so the check below skips it.
            const double curve = p - 2 * a + b;
            if (curve == 0) continue;
            const double vertex = a - (p - b) * (p - b) / (8 * curve);
            // A margin of 0.05 degree for the parabola's own error.
            if (peak ? vertex <= -0.05 : vertex >= 0.05) continue;
            double value = 0;
            const double t = Extreme(sampler, st, timeOf(k - 1), timeOf(k + 1), peak ? 1.0 : -1.0, value);
            // Only a real crossing at the extreme adds edges, one on each side of it, so a touch
            // always adds a pair.
            if (peak ? value > 0 : value <= 0) {
                edges.push_back(Bisect(sampler, st, timeOf(k - 1), t));
                edges.push_back(Bisect(sampler, st, t, timeOf(k + 1)));
            }
        }
        // Sorting puts the edges of all steps in time order; from the state of the first sample
        // they alternate between rise and set.
        std::sort(edges.begin(), edges.end());
        std::vector<Interval> up;
        // g.front() is the state at from, so an interval already up at the start begins at from,
        // and one still up at the end closes at to.
        bool isUp = g.front() > 0;
        double start = from;
        for (double e : edges) {
            if (isUp) up.push_back({start, e});
            else start = e;
            isUp = !isUp;
        }
        if (isUp) up.push_back({start, to});
        out.push_back(std::move(up));
    }
    return out;
}

// Two-pointer walk over sorted, non-overlapping lists; after each overlap test the interval that
// ends first is dropped. Intervals that only touch (e == s) give nothing.
std::vector<Interval> Intersect(const std::vector<Interval>& a, const std::vector<Interval>& b) {
    std::vector<Interval> out;
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const double s = std::max(a[i].start, b[j].start), e = std::min(a[i].end, b[j].end);
        if (e > s) out.push_back({s, e});
        if (a[i].end < b[j].end) ++i;
        else ++j;
    }
    return out;
}

// The highest elevation of a station within [a, b].
double HighestIn(MoonSampler& s, const Scanned& st, double a, double b) {
    // A coarse pass on the 600 s grid from a, plus b itself, picks the best sample; golden-section
    // then refines within one step either side, clamped to [a, b]. The larger of the two is kept,
    // and the limit is added back to give an elevation.
    double bestT = a, best = Height(s, st, a);
    for (double t = a + kScanStepS; t < b; t += kScanStepS) {
        const double h = Height(s, st, t);
        if (h > best) best = h, bestT = t;
    }
    if (const double h = Height(s, st, b); h > best) best = h, bestT = b;
    double value = best;
    Extreme(s, st, std::max(a, bestT - kScanStepS), std::min(b, bestT + kScanStepS), 1.0, value);
    return std::max(best, value) + st.limitDeg;
}

// The limit with one decimal, for the notes of FindWindows.
std::string LimitText(double deg) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f\xC2\xB0", deg);
    return buf;
}

}  // namespace

// Distance is floored at 1 km and the temperatures at 0 K (Trest at 1 K), so the logarithms stay
// finite. Example: a Moon 10% beyond the reference perigee adds 40 log10(1.1) = 1.66 dB, and Tsky
// + Trest = 100 K against Tcold + Trest = 80 K adds 0.97 dB.
double DegradationDb(double distanceKm, double skyTempK, double coldSkyK, double restTempK) {
    const double d = std::max(distanceKm, 1.0);
    const double rest = std::max(restTempK, 1.0);
    return 40.0 * std::log10(d / astro::kReferencePerigeeKm) +
           10.0 * std::log10((std::max(skyTempK, 0.0) + rest) / (std::max(coldSkyK, 0.0) + rest));
}

// With no progress callback the scan is never cancelled.
std::vector<Interval> StationIntervals(MoonSampler& sampler, const StationLimit& station, double fromS, double toS) {
    std::vector<Scanned> st{{MakeStation(station.place), station.minElevationDeg, {}}};
    bool cancelled = false;
    auto r = Scan(sampler, st, fromS, toS, {}, cancelled);
    return r.empty() ? std::vector<Interval>{} : r.front();
}

WindowSearch FindWindows(const WindowRequest& request, const SurveySky& sky, const LinkEvaluator& link,
                         const Progress& progress) {
    WindowSearch out;
    // days is clamped to 1..366, so the period is always whole days from fromUnixS.
    const int days = std::clamp(request.days, 1, kMaxDays);
    const double from = request.fromUnixS, to = from + days * 86400.0;
    MoonSampler sampler;
    std::vector<Scanned> st{{MakeStation(request.home.place), request.home.minElevationDeg, {}},
                            {MakeStation(request.dx.place), request.dx.minElevationDeg, {}}};
    // One Scan serves both stations: up[0] is home, up[1] is Dx.
    auto up = Scan(sampler, st, from, to, progress, out.cancelled);
    if (out.cancelled) return out;
    out.homeUp = up[0];
    out.dxUp = up[1];
    // Tcold depends on the frequency alone, so it is computed once for all windows.
    out.coldSkyK = sky.ColdestMoonSkyK(request.frequencyMHz);

    const std::vector<Interval> mutual = Intersect(out.homeUp, out.dxUp);
    for (size_t i = 0; i < mutual.size(); ++i) {
        // The second phase reports 0.8..1.0, one step per mutual interval.
        if (progress && !progress(0.8 + 0.2 * static_cast<double>(i) / static_cast<double>(mutual.size()))) {
            out.cancelled = true;
            return out;
        }
        MoonWindow w;
        // Edges are rounded to the second, while the cut flags and the highest elevations use the
        // unrounded interval.
        w.start = std::round(mutual[i].start);
        w.end = std::round(mutual[i].end);
        w.startsBeforePeriod = mutual[i].start <= from;
        w.endsAfterPeriod = mutual[i].end >= to;
        w.homeMaxElevationDeg = HighestIn(sampler, st[0], mutual[i].start, mutual[i].end);
        w.dxMaxElevationDeg = HighestIn(sampler, st[1], mutual[i].start, mutual[i].end);
        // Place, sky temperature and degradation all come from the middle of the rounded edges.
        const MoonPlace place = PlaceOf(sampler.At(w.midS()));
        w.declinationDeg = place.declinationOfDateDeg;
        w.distanceKm = place.distanceKm;
        w.skyTempK = sky.TempK(place.raJ2000Deg, place.decJ2000Deg, request.frequencyMHz);
        w.degradationDb = DegradationDb(w.distanceKm, w.skyTempK, out.coldSkyK, request.systemTempExSkyK);
        // Without a link evaluator the echo figures stay at zero.
        if (link) w.echo = link(w.distanceKm, w.skyTempK);
        out.windows.push_back(w);
    }
    if (progress) progress(1.0);

    // The note names the station that never saw the Moon above its limit; if both did, but never
    // together, the last message applies.
    if (out.windows.empty()) {
        const std::string period = " between " + IsoUtc(from) + " and " + IsoUtc(to);
        if (out.homeUp.empty() && out.dxUp.empty())
            out.note = "The Moon stays below the minimum elevation at both stations" + period + ": no window.";
        else if (out.homeUp.empty())
            out.note = "The Moon never rises above " + LimitText(request.home.minElevationDeg) +
                       " at the home station" + period + ": no window.";
        else if (out.dxUp.empty())
            out.note = "The Moon never rises above " + LimitText(request.dx.minElevationDeg) +
                       " at the Dx station" + period + ": no window.";
        else
            out.note = "The Moon is never above the minimum elevation at both stations at once" + period +
                       ": no window.";
    }
    return out;
}

// One DayPlan per UTC day the period touches; the -1 keeps an end exactly at midnight from adding
// an extra day. Example: a 1-day period starting at 12:00 spans two entries, while one starting at
// midnight spans one.
std::vector<DayPlan> BestByDay(const WindowRequest& request, const std::vector<MoonWindow>& windows) {
    const int days = std::clamp(request.days, 1, kMaxDays);
    const double firstDay = std::floor(request.fromUnixS / 86400.0);
    const double lastDay = std::floor((request.fromUnixS + days * 86400.0 - 1) / 86400.0);
    std::vector<DayPlan> plan;
    for (double d = firstDay; d <= lastDay; ++d) {
        DayPlan p;
        const astro::UtcTime t = UtcFromUnix(d * 86400.0);
        p.year = t.year;
        p.month = t.month;
        p.day = t.day;
        plan.push_back(p);
    }
    for (const MoonWindow& w : windows) {
        const double day = std::floor(w.midS() / 86400.0);
        // Windows whose middle falls outside the planned days are skipped.
        if (day < firstDay || day > lastDay) continue;
        DayPlan& p = plan[static_cast<size_t>(day - firstDay)];
        // Degradations within 1e-9 dB count as equal and the tie goes to the longer window;
        // windowCount counts every window of the day, not only improvements.
        const bool better = p.windowCount == 0 || w.degradationDb < p.best.degradationDb - 1e-9 ||
                            (std::fabs(w.degradationDb - p.best.degradationDb) <= 1e-9 && w.lengthS() > p.best.lengthS());
        if (better) p.best = w;
        ++p.windowCount;
    }
    return plan;
}

}  // namespace moonrig::moonwin
