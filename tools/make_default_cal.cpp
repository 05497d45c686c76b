// Writes the files the program directory is seeded with on the first start:
// data/Default.cal, the start state written by our own station-file writer,
// and data/LastFile.DAT naming it, so a first start loads the default station
// without reporting a missing pointer.
//
//   tool_make_default_cal [FOLDER]     (default: data/ of the source tree)
#include <cstdio>
#include <filesystem>

#include "files/last_file.h"
#include "files/startup.h"

int main(int argc, char** argv) {
    const std::filesystem::path folder =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(MOONRIG_SOURCE_DIR) / "data";
    const std::filesystem::path cal = folder / "Default.cal";
    auto status = moonrig::files::WriteDefaultStationFile(cal);
    if (!status.ok()) {
        std::fprintf(stderr, "%s\n", status.message.c_str());
        return 1;
    }
    moonrig::files::LastFile pointer;
    status = moonrig::files::WriteLastFilePointer(pointer, folder, moonrig::files::LastFileNameOf(cal));
    if (!status.ok()) {
        std::fprintf(stderr, "%s\n", status.message.c_str());
        return 1;
    }
    std::printf("wrote %s and %s\n", cal.string().c_str(), (folder / "LastFile.DAT").string().c_str());
    return 0;
}
