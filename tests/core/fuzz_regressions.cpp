// The inputs fuzzing found harmful, kept in tests/data/fuzz-regressions/<reader>/,
// fed once more to the same reader calls the fuzz targets make: each must be
// read or refused cleanly, with every promise of the reader kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "files/source_dir.h"
#include "readers.h"

namespace fs = std::filesystem;
using namespace moonrig;

namespace {

const fs::path kKept = SourceDirectory() / "tests" / "data" / "fuzz-regressions";

std::vector<std::uint8_t> Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(FuzzRegressions, KeptInputsAreReadOrRefusedCleanly) {
    int replayed = 0;
    for (const fuzz::Reader& reader : fuzz::CoreReaders()) {
        const fs::path folder = kKept / reader.name;
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            SCOPED_TRACE(entry.path().string());
            const auto bytes = Bytes(entry.path());
            const fuzz::Outcome o = reader.read(bytes);
            EXPECT_EQ(o.fault, "");
            ++replayed;
        }
    }
    // Every kept folder belongs to a reader (the windows' readers replay in the app tests).
    for (const auto& entry : fs::directory_iterator(kKept)) {
        const std::string name = entry.path().filename().string();
        bool known = name == "settings" || name == "xlsx_workbook";
        for (const fuzz::Reader& reader : fuzz::CoreReaders()) known = known || name == reader.name;
        EXPECT_TRUE(known) << name << " names no reader";
    }
    EXPECT_GT(replayed, 0);
}

// The shipped files themselves go through the same calls: they are read, and
// nothing the fuzz targets check fails on them.
TEST(FuzzRegressions, ShippedFilesAreAccepted) {
    const fs::path src = SourceDirectory();
    struct Case {
        const char* reader;
        fs::path file;
    };
    const Case cases[] = {
        {"station_file", src / "data" / "Default.cal"},
        {"rx_file", src / "data" / "Default.rec"},
        {"home_file", src / "fuzz" / "seeds" / "home_file" / "EcholabHome.DAT"},
        {"last_file", src / "data" / "LastFile.DAT"},
        {"flux_store", src / "fuzz" / "seeds" / "flux_store" / "FluxDataNew.dta"},
        {"noaa_bulletin", src / "tests" / "data" / "noaa_bulletin.txt"},
        {"ips_bulletin", src / "tests" / "data" / "ips_bulletin.txt"},
        {"grid_ini", src / "data" / "Quarto 144.ini"},
        {"grid_ini", src / "data" / "FeedTypes.ini"},
        {"xls_workbook", src / "tests" / "data" / "Quarto 50.xls"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        for (const fuzz::Reader& reader : fuzz::CoreReaders()) {
            if (std::string_view(reader.name) != c.reader) continue;
            const fuzz::Outcome o = reader.read(Bytes(c.file));
            EXPECT_TRUE(o.accepted);
            EXPECT_EQ(o.fault, "");
        }
    }
}
