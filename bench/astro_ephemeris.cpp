// One Moon and one Sun computation for a station, the work a sky window does
// on each timer tick, and the planets of the planet window.
#include <benchmark/benchmark.h>

#include "astro/ephemeris.h"
#include "astro/sky_positions.h"
#include "astro/sun_series.h"

using namespace moonrig::astro;

namespace {
const Observer kStation{52.0, 5.0, 30.0};

// A window with its own cache of the instant's frame, one second further on
// each tick: the Moon and the Sun share one frame matrix, sidereal time and
// Sun. (The instant moves with a counter of our own: the State's iteration
// count does not change inside the loop.)
void MoonAndSun(benchmark::State& state) {
    SunCache cache;
    UtcTime t{2026, 12, 13, 0, 0, 0};
    int tick = 0;
    for (auto _ : state) {
        t.second = static_cast<double>(++tick % 3600);
        benchmark::DoNotOptimize(compute(kStation, t, Body::Moon, 1296, cache));
        benchmark::DoNotOptimize(compute(kStation, t, Body::Sun, 1296, cache));
    }
}
BENCHMARK(MoonAndSun);

// One-off computations (the command line): each call works out the instant's
// frame and Sun on its own, a new instant each time.
void MoonAndSunUncached(benchmark::State& state) {
    UtcTime t{2026, 12, 13, 0, 0, 0};
    int tick = 0;
    for (auto _ : state) {
        t.second = static_cast<double>(++tick % 3600);
        benchmark::DoNotOptimize(compute(kStation, t, Body::Moon, 1296));
        benchmark::DoNotOptimize(compute(kStation, t, Body::Sun, 1296));
    }
}
BENCHMARK(MoonAndSunUncached);

// The Sun series alone (the geocentric Sun of one instant).
void SunSeries(benchmark::State& state) {
    double tt2 = 0.5;
    for (auto _ : state) {
        double pv[2][3];
        tt2 += 1.0 / 86400.0;
        SunMeanEclipticOfDate(2461387.0, tt2, pv);
        benchmark::DoNotOptimize(pv);
    }
}
BENCHMARK(SunSeries);

void SevenPlanets(benchmark::State& state) {
    const UtcTime t{2026, 12, 13, 0, 0, 0};
    for (auto _ : state) {
        for (int p = 0; p < 7; ++p) benchmark::DoNotOptimize(PlanetPosition(static_cast<Planet>(p), t, 52, 5));
    }
}
BENCHMARK(SevenPlanets);
}  // namespace
