// One tick of the sky map's 10 ms timer: the clock read and the check that
// nothing shown has changed (the usual case, 99 ticks in 100), and the full
// update when the displayed second moves on (Moon and Sun, the marker, the
// reading under it, every panel text).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "files/source_dir.h"
#include "astro/clock.h"
#include "astro/sky_map_view.h"

using namespace moonrig::astro;

namespace {
SkyMapStation Station() {
    SkyMapStation s;
    s.latitudeDeg = 52;
    s.longitudeDeg = 5;
    s.frequencyMHz = 1296;
    return s;
}

const SkyTemperatureGrid& Grid() {
    static SkyTemperatureGrid g = [] {
        SkyTemperatureGrid grid;
        std::string error;
        grid.Load(moonrig::SourceDirectory() / "data" / kSkyGridFile, error);
        return grid;
    }();
    return g;
}

BgrColour Picture(Pixel) { return 0xFF9F7F; }

// What the window's timer does with nothing changed: read the system clock
// and the daylight flag, compare, return.
void SkyMapTickIdle(benchmark::State& state) {
    SystemClock clock;
    SkyMapView view(Picture, &Grid());
    view.Activate();
    const SkyMapStation st = Station();
    view.Update(clock.NowUtc(), clock.DaylightSavingInForce(), st);
    long worked = 0;
    for (auto _ : state) worked += view.Tick(clock.NowUtc(), clock.DaylightSavingInForce(), st);
    state.counters["updates"] = static_cast<double>(worked);
}
BENCHMARK(SkyMapTickIdle);

// A tick on which the second has changed: the whole update (Moon + Sun).
void SkyMapTickNewSecond(benchmark::State& state) {
    SkyMapView view(Picture, &Grid());
    view.Activate();
    const SkyMapStation st = Station();
    UtcTime t{2026, 12, 13, 4, 0, 0};
    long i = 0;
    for (auto _ : state) {
        t.second = static_cast<double>(++i % 60);
        t.minute = static_cast<int>(i / 60 % 60);
        benchmark::DoNotOptimize(view.Tick(t, false, st));
    }
}
BENCHMARK(SkyMapTickNewSecond);

// The same for a fixed source (Cassiopeia A): the Moon still places the line.
void SkyMapTickNewSecondFixedSource(benchmark::State& state) {
    SkyMapView view(Picture, &Grid());
    view.Activate();
    view.SelectSource(kSkySourceCassiopeia);
    const SkyMapStation st = Station();
    UtcTime t{2026, 12, 13, 4, 0, 0};
    long i = 0;
    for (auto _ : state) {
        t.second = static_cast<double>(++i % 60);
        t.minute = static_cast<int>(i / 60 % 60);
        benchmark::DoNotOptimize(view.Tick(t, false, st));
    }
}
BENCHMARK(SkyMapTickNewSecondFixedSource);
}  // namespace
