// One Moon and one Sun computation for a station, the work a sky window does
// on each timer tick, and the planets of the planet window.
#include <benchmark/benchmark.h>

#include "astro/ephemeris.h"
#include "astro/sky_positions.h"

using namespace moonrig::astro;

namespace {
const Observer kStation{52.0, 5.0, 30.0};

// A window with its own cache of the Earth's orbit, one second further on
// each tick.
void MoonAndSun(benchmark::State& state) {
    SunCache cache;
    UtcTime t{2026, 12, 13, 0, 0, 0};
    for (auto _ : state) {
        t.second = static_cast<double>(state.iterations() % 3600);
        benchmark::DoNotOptimize(compute(kStation, t, Body::Moon, 1296, cache));
        benchmark::DoNotOptimize(compute(kStation, t, Body::Sun, 1296, cache));
    }
}
BENCHMARK(MoonAndSun);

// One-off computations (the command line): the Earth's orbit from eraEpv00
// at the instant, twice.
void MoonAndSunUncached(benchmark::State& state) {
    UtcTime t{2026, 12, 13, 0, 0, 0};
    for (auto _ : state) {
        t.second = static_cast<double>(state.iterations() % 3600);
        benchmark::DoNotOptimize(compute(kStation, t, Body::Moon, 1296));
        benchmark::DoNotOptimize(compute(kStation, t, Body::Sun, 1296));
    }
}
BENCHMARK(MoonAndSunUncached);

void SevenPlanets(benchmark::State& state) {
    const UtcTime t{2026, 12, 13, 0, 0, 0};
    for (auto _ : state) {
        for (int p = 0; p < 7; ++p) benchmark::DoNotOptimize(PlanetPosition(static_cast<Planet>(p), t, 52, 5));
    }
}
BENCHMARK(SevenPlanets);
}  // namespace
