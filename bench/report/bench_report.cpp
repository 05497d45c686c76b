// Reads the JSON that the benchmark programs wrote (--benchmark_format=json)
// and prints one table: what is measured, the figure, the figure wanted and
// the verdict, headed by the processor and the date.
//
//   bench_report RESULT.json ...
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// Selects which JSON field Find reads for a row: Cpu reads "cpu_time", Wall reads "real_time", the
// field the start-up benchmark fills through its manual timing.
enum class Clock { Cpu, Wall };

// One line of the table: the label printed first, the name Find compares with BaseName of each
// run, the clock to read, the limit in nanoseconds and the reason printed in the last column.
struct Row {
    const char* what;
    const char* benchmark;   // run name without the repetition and timing suffixes
    Clock clock;
    // Compared with <=, so a figure exactly at the limit still reads "ok".
    double wantedNs;
    const char* why;
};

// Factors from a unit to nanoseconds, so a limit such as 20 * kUs is 20000 ns and 1 * kS is 1e9
// ns.
constexpr double kUs = 1e3, kMs = 1e6, kS = 1e9;

// The figures wanted, as a user would want them.
const Row kRows[] = {
    {"Click to display (spin button: step, noise budget, driver, every panel)", "BM_SpinButtonClick", Clock::Cpu,
     20 * kUs, "a held spin button repeats every few tens of ms and the redraw needs its frame; the sums must not show"},
    {"Band change (core; the Moon reading apart)", "BM_BandChange", Clock::Cpu, 100 * kUs,
     "a band click re-runs every model twice; still far below one frame"},
    {"Band change in the window (the Moon from the ephemeris at a new second)", "BM_BandChangeWithEphemeris",
     Clock::Cpu, 100 * kUs, "as above, with the Moon read once for the instant"},
    {"Ephemeris Moon + Sun, new instant, two one-off calls", "MoonAndSunUncached", Clock::Cpu, 20 * kUs,
     "one-off readings (command line, a new second in a window) should not be felt in a 1 s update"},
    {"Ephemeris Moon + Sun, new instant, one frame shared (SunCache)", "MoonAndSun", Clock::Cpu, 20 * kUs,
     "what a sky window computes each displayed second"},
    {"Sky-map tick, nothing changed", "SkyMapTickIdle", Clock::Cpu, 1 * kUs,
     "the timer fires every 10 ms: 1 µs is 0.01 % of a core for an open window"},
    {"Sky-map tick, new second", "SkyMapTickNewSecond", Clock::Cpu, 1 * kMs,
     "once a second: under 0.1 % of a core"},
    {"Station file load", "StationFileLoad", Clock::Cpu, 1 * kMs, "a file opens at once; the recalculation after it is the click's"},
    {"Station file save (the wall time adds the disk's flush)", "StationFileSave", Clock::Cpu, 1 * kMs,
     "saving is felt as instant; the flush that keeps a crash from leaving half a file is the disk's time"},
    {"Bulletin parse, NOAA", "BulletinParseNoaa", Clock::Cpu, 1 * kMs, "the download's seconds dominate; parsing must not add"},
    {"Bulletin parse, IPS", "BulletinParseIps", Clock::Cpu, 1 * kMs, "as for NOAA"},
    {"Moon windows, 7 days", "Windows/7", Clock::Cpu, 100 * kMs, "the window fills as it opens: 0.1 s feels instant"},
    {"Moon windows, 366 days", "Windows/366", Clock::Cpu, 1 * kS, "the year planner: within a second keeps the user's train of thought"},
    {"Start-up to first drawn window (fresh per-user folder, median)", "StartupToFirstPaint", Clock::Wall, 1 * kS,
     "the program is opened often for a quick check; a second is the limit of not waiting"},
};

// A figure already converted to nanoseconds; median is true when it came from a median aggregate
// rather than from a single run.
struct Result {
    double ns;
    bool median;
};

// Factor from a benchmark "time_unit" to nanoseconds; "s" and any unlisted string both fall
// through to seconds.
double UnitNs(const std::string& unit) {
    if (unit == "ns") return 1;
    if (unit == "us") return kUs;
    if (unit == "ms") return kMs;
    return kS;
}

// "StartupToFirstPaint/iterations:1/repeats:7/manual_time" -> "StartupToFirstPaint".
std::string BaseName(const std::string& runName) {
    // Splits on '/', drops every part holding a ':' and the two timing words, and rejoins the
    // rest, so argument parts survive: "Windows/366/iterations:1" gives "Windows/366", matching
    // its row.
    std::string out;
    std::istringstream parts(runName);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.find(':') != std::string::npos || part == "manual_time" || part == "real_time") continue;
        out += (out.empty() ? "" : "/") + part;
    }
    return out;
}

// Searches every document and every run for the row's benchmark, skipping runs that report an
// error and aggregates other than the median; the first match is kept unless a median turns up
// later, and a median, once found, is never replaced.
std::optional<Result> Find(const std::vector<nlohmann::json>& docs, const Row& row) {
    std::optional<Result> found;
    for (const auto& doc : docs) {
        for (const auto& b : doc.value("benchmarks", nlohmann::json::array())) {
            // run_name is preferred when present; the plain name is the fallback.
            const std::string run = b.value("run_name", b.value("name", ""));
            if (BaseName(run) != row.benchmark) continue;
            if (b.contains("error_occurred") && b["error_occurred"].get<bool>()) continue;
            const bool aggregate = b.value("run_type", "") == "aggregate";
            if (aggregate && b.value("aggregate_name", "") != "median") continue;
            const double t = b.value(row.clock == Clock::Cpu ? "cpu_time" : "real_time", 0.0);
            // The time is in the run's own time_unit; UnitNs turns it into nanoseconds, e.g. 0.85
            // with "ms" gives 850000 ns.
            const Result r{t * UnitNs(b.value("time_unit", "ns")), aggregate};
            if (!found || (r.median && !found->median)) found = r;
        }
    }
    return found;
}

// Picks the largest unit the value reaches and scales to it, e.g. 1234567 ns is at least kMs, so
// it becomes 1.234567 and prints "1.23 ms"; values under 1000 stay in ns.
std::string Human(double ns) {
    const char* unit = "ns";
    double v = ns;
    if (ns >= kS) v = ns / kS, unit = "s";
    else if (ns >= kMs) v = ns / kMs, unit = "ms";
    else if (ns >= kUs) v = ns / kUs, unit = "µs";
    char buf[32];
    // Three significant figures at most: no decimals from 100 up, one from 10, two below, so 20000
    // ns prints "20.0 µs".
    std::snprintf(buf, sizeof buf, v >= 100 ? "%.0f %s" : v >= 10 ? "%.1f %s" : "%.2f %s", v, unit);
    return buf;
}

// Takes the first line starting with "model name" and returns what follows its colon, leading
// blanks and tabs removed; a missing file or no such line gives "unknown processor".
std::string Processor() {
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("model name", 0) != 0) continue;
        const auto colon = line.find(':');
        if (colon != std::string::npos) return line.substr(line.find_first_not_of(" \t", colon + 1));
    }
    return "unknown processor";
}

std::string Today() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    // The date is the UTC one, taken with the reentrant gmtime_r.
    gmtime_r(&t, &tm);
    char buf[16];
    // "%Y-%m-%d" gives ten characters, which with the terminator fit the 16-byte buffer.
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

}  // namespace

// Each argument is read as one whole JSON document; rows are then looked up across all documents,
// so the order of the files does not decide which program supplies a figure.
int main(int argc, char** argv) {
    std::vector<nlohmann::json> docs;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i]);
        // A program that ran nothing (a filter that matched none of its
        // benchmarks, a crash) leaves no JSON: its rows read "not run".
        try {
            docs.push_back(nlohmann::json::parse(in));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench_report: %s: no results (%s)\n", argv[i], e.what());
        }
    }
    // The header names the host, its thread count as std::thread reports it, and today's UTC date.
    std::printf("Processor: %s (%u logical processors), %s\n\n", Processor().c_str(),
                std::thread::hardware_concurrency(), Today().c_str());
    std::printf("| What is measured | Figure | Wanted | Verdict | Why that figure is wanted |\n");
    std::printf("|---|---:|---:|---|---|\n");
    // missed counts rows with a figure above the limit; notRun counts rows for which Find returned
    // nothing.
    int missed = 0, notRun = 0;
    for (const Row& row : kRows) {
        const auto r = Find(docs, row);
        const std::string clock = row.clock == Clock::Cpu ? "CPU" : "wall";
        std::string figure = "not run", verdict = "no figure";
        if (r) {
            figure = Human(r->ns) + " " + clock;
            verdict = r->ns <= row.wantedNs ? "ok" : "MISSES";
        }
        // A row is counted once: either as not run or as a miss, never both.
        if (!r) ++notRun;
        else if (verdict != "ok") ++missed;
        std::printf("| %s | %s | ≤ %s | %s | %s |\n", row.what, figure.c_str(), Human(row.wantedNs).c_str(),
                    verdict.c_str(), row.why);
    }
    // Singular and plural are chosen by the count: one gives "1 figure is", more give "3 figures
    // are".
    if (missed) std::printf("\n%d figure%s not within what is wanted.\n", missed, missed == 1 ? " is" : "s are");
    if (notRun) std::printf("\n%d row%s no figure (not run).\n", notRun, notRun == 1 ? " has" : "s have");
    // The exit status stays 0 whatever the verdicts; misses show only in the table and the summary
    // lines.
    return 0;
}
