// Reading the solar flux bulletins: the NOAA and the IPS text as downloaded,
// parsed into the sites' fluxes (the file is in memory; the download is the
// network's time).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "files/source_dir.h"
#include "flux/bulletin.h"

using namespace moonrig;

namespace {

std::string Slurp(const char* name) {
    std::ifstream in(SourceDirectory() / "tests" / "data" / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void BulletinParseNoaa(benchmark::State& state) {
    const std::string text = Slurp("noaa_bulletin.txt");
    for (auto _ : state) {
        NoaaBulletin b;
        if (!ReadNoaaText(text, "noaa_bulletin.txt", b).ok()) state.SkipWithError("the NOAA bulletin does not parse");
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BulletinParseNoaa)->Unit(benchmark::kMicrosecond);

void BulletinParseIps(benchmark::State& state) {
    const std::string text = Slurp("ips_bulletin.txt");
    for (auto _ : state) {
        IpsBulletin b;
        if (!ReadIpsText(text, "ips_bulletin.txt", b).ok()) state.SkipWithError("the IPS bulletin does not parse");
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BulletinParseIps)->Unit(benchmark::kMicrosecond);

}  // namespace
