// Writes data/Default.rec, the receiver data file the program directory is
// seeded with: the receiver calculator's start-up inputs, written by our own
// receiver-file writer.
//
//   tool_make_default_rec [OUTPUT]     (default: data/Default.rec of the source tree)
#include <cstdio>
#include <filesystem>

#include "receiver/rx_chain.h"
#include "receiver/rx_file.h"

int main(int argc, char** argv) {
    const std::filesystem::path out =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(MOONRIG_SOURCE_DIR) / "data" / "Default.rec";
    moonrig::RxDataFile file;
    const auto status = moonrig::SaveRxFile(file, out, moonrig::StartupRxCalcState());
    if (!status.ok()) {
        std::fprintf(stderr, "%s\n", status.message.c_str());
        return 1;
    }
    std::printf("wrote %s\n", out.string().c_str());
    return 0;
}
