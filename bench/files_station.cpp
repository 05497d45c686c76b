// Loading and saving a station file: the read of the 2056-byte record and the
// take-over into the calculator, and the save through a temporary file and a
// rename. The recalculation that follows a load in the window is the click's
// cost, measured apart.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "files/source_dir.h"
#include "files/station_file.h"
#include "link/calculator.h"

using namespace moonrig;

namespace {

std::filesystem::path Scratch(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / ("moonrig_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

void StationFileLoad(benchmark::State& state) {
    const auto path = SourceDirectory() / "data" / files::kDefaultStationFileName;
    Calculator c;
    InitialiseStartState(c);
    files::StationFile file;
    for (auto _ : state) {
        const files::FileStatus s = files::ReadStationFile(file, path, {files::LoadMode::Combined, true}, c);
        if (!s.ok()) state.SkipWithError("the default station file does not load");
        benchmark::DoNotOptimize(c.link.Frequency);
    }
}
BENCHMARK(StationFileLoad)->Unit(benchmark::kMicrosecond);

void StationFileSave(benchmark::State& state) {
    const auto path = Scratch("Saved.cal");
    Calculator c;
    InitialiseStartState(c);
    files::StationFile file;
    for (auto _ : state) {
        const files::FileStatus s = files::SaveStationFile(file, path, c);
        if (!s.ok()) state.SkipWithError("the station file cannot be saved");
    }
    std::filesystem::remove_all(path.parent_path());
}
BENCHMARK(StationFileSave)->Unit(benchmark::kMicrosecond);

}  // namespace
