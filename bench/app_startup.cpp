// Start-up to the first drawn window: the whole program from exec to the end
// of the main window's first paint, under the offscreen platform, each run
// with a fresh per-user folder (so the first start's seeding from data/ is in
// it). The program leaves on its first paint when MOONRIG_EXIT_AFTER_FIRST_PAINT
// is set; the figure is wall-clock time, the median of the repetitions.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path Program() {
    if (const char* p = std::getenv("MOONRIG_APP")) return p;
    return MOONRIG_APP_PATH;
}

void StartupToFirstPaint(benchmark::State& state) {
    const std::filesystem::path program = Program();
    const auto root = std::filesystem::temp_directory_path() / ("moonrig_start_" + std::to_string(::getpid()));
    int run = 0;
    for (auto _ : state) {
        const auto home = root / std::to_string(run++);
        std::filesystem::create_directories(home);
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::setenv("MOONRIG_EXIT_AFTER_FIRST_PAINT", "1", 1);
            ::setenv("HOME", home.c_str(), 1);
            ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
            ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
            ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        // A program that never draws (a question held up before the window) is
        // stopped after a minute; the wait looks every 0.2 ms.
        int status = 0;
        std::chrono::duration<double> took{};
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            took = std::chrono::steady_clock::now() - start;
            if (took.count() > 60) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                break;
            }
            ::usleep(200);
        }
        took = std::chrono::steady_clock::now() - start;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the program did not start and draw");
        state.SetIterationTime(took.count());
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(StartupToFirstPaint)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
