// The window planner: one station pair's windows over a week (the "Moon
// Windows" window on opening) and over a year (the planner tab), with the link
// engine's figures for every window.
#include <benchmark/benchmark.h>

#include <string>

#include "link/calculator.h"
#include "link/engine.h"
#include "moonwin/link_figures.h"
#include "moonwin/moon_windows.h"
#include "moonwin/survey_sky.h"

using namespace moonrig;
using namespace moonrig::moonwin;

namespace {

WindowRequest Request(int days) {
    WindowRequest r;
    r.fromUnixS = UnixSeconds({2026, 12, 13, 0, 0, 0});
    r.days = days;
    r.home = {{52.52, 13.40, 40}, 5};
    r.dx = {{42.45, -71.35, 60}, 5};
    return r;
}

void Windows(benchmark::State& state) {
    SurveySky sky;
    std::string error;
    if (!sky.Load(FindSurveyFile(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Calculator c;
    InitialiseStartState(c);
    const LinkEvaluator link = MakeLinkEvaluator(c);
    const WindowRequest req = Request(static_cast<int>(state.range(0)));
    size_t n = 0;
    for (auto _ : state) {
        const WindowSearch found = FindWindows(req, sky, link);
        n = found.windows.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["windows"] = static_cast<double>(n);
}
BENCHMARK(Windows)->Arg(7)->Arg(366)->Unit(benchmark::kMillisecond);

// One Moon instant for two stations, the unit of the scan.
void MoonInstantBothStations(benchmark::State& state) {
    MoonSampler sampler;
    const StationGeo a = MakeStation({52.52, 13.40, 40}), b = MakeStation({42.45, -71.35, 60});
    double t = UnixSeconds({2026, 12, 13, 0, 0, 0});
    for (auto _ : state) {
        t += 600;
        const MoonInstant m = sampler.At(t);
        benchmark::DoNotOptimize(ElevationDeg(sampler.Station(a, m), m) + ElevationDeg(sampler.Station(b, m), m));
    }
}
BENCHMARK(MoonInstantBothStations);

}  // namespace
