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
