// Writes data/Default.cal, the station file the program directory is seeded
// with: the start state, written by our own station-file writer.
//
//   tool_make_default_cal [OUTPUT]     (default: data/Default.cal of the source tree)
#include <cstdio>
#include <filesystem>

#include "files/startup.h"

int main(int argc, char** argv) {
    const std::filesystem::path out =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(MOONRIG_SOURCE_DIR) / "data" / "Default.cal";
    const auto status = moonrig::files::WriteDefaultStationFile(out);
    if (!status.ok()) {
        std::fprintf(stderr, "%s\n", status.message.c_str());
        return 1;
    }
    std::printf("wrote %s\n", out.string().c_str());
    return 0;
}
