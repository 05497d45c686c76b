// What one click costs: the noise budget, the recalculation and the
// presentation of both stations.
#include <benchmark/benchmark.h>

#include "link/calculator.h"
#include "link/engine.h"

using namespace moonrig;

static void BM_ClickRecalculate(benchmark::State& state) {
    Calculator c;
    c.clockUtc = [] { return CivilTime{2026, 12, 13, 0, 0, 0}; };
    InitialiseStartState(c);
    for (auto _ : state) {
        ComputeNoiseBudget(c);
        Recalculate(c);
        PresentResults(c);
        benchmark::DoNotOptimize(c.res(Station::A).EchoSN);
    }
}
BENCHMARK(BM_ClickRecalculate)->Unit(benchmark::kMicrosecond);

static void BM_PresentOnly(benchmark::State& state) {
    Calculator c;
    InitialiseStartState(c);
    for (auto _ : state) {
        PresentResults(c);
        benchmark::DoNotOptimize(c.display.link[0].text.data());
    }
}
BENCHMARK(BM_PresentOnly)->Unit(benchmark::kMicrosecond);

static void BM_BandChange(benchmark::State& state) {
    Calculator c;
    c.clockUtc = [] { return CivilTime{2026, 12, 13, 0, 0, 0}; };
    InitialiseStartState(c);
    int row = 0;
    for (auto _ : state) {
        SelectBand(c, row);
        row = (row + 1) % 10;
        benchmark::DoNotOptimize(c.link.PathLoss);
    }
}
BENCHMARK(BM_BandChange)->Unit(benchmark::kMicrosecond);

// One spin-button click as the window runs it: step, noise budget, driver, one presentation.
static void BM_SpinButtonClick(benchmark::State& state) {
    Calculator c;
    c.clockUtc = [] { return CivilTime{2026, 12, 13, 0, 0, 0}; };
    InitialiseStartState(c);
    bool up = true;
    for (auto _ : state) {
        StepParameter(c, Station::A, Param::LNANf, up ? StepDir::Up : StepDir::Down);
        up = !up;
        benchmark::DoNotOptimize(c.res(Station::A).EchoSN);
    }
}
BENCHMARK(BM_SpinButtonClick)->Unit(benchmark::kMicrosecond);

// A band click in the window: the Moon read from the ephemeris for the home
// station (a new second of the clock each time), both Moon refreshes of the
// band change, the models and one presentation.
static void BM_BandChangeWithEphemeris(benchmark::State& state) {
    Calculator c;
    long tick = 0;
    c.clockUtc = [&tick] {
        return CivilTime{2026, 12, 13, static_cast<int>(tick / 3600 % 24), static_cast<int>(tick / 60 % 60),
                         static_cast<double>(tick % 60)};
    };
    c.home.HomeLat = 52;
    c.home.HomeLon = 5;
    UseEphemeris(c);
    InitialiseStartState(c);
    int row = 0;
    for (auto _ : state) {
        ++tick;
        SelectBand(c, row);
        row = (row + 1) % 10;
        benchmark::DoNotOptimize(c.link.PathLoss);
    }
}
BENCHMARK(BM_BandChangeWithEphemeris)->Unit(benchmark::kMicrosecond);
