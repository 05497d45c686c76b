// moonrig-cli moon end to end: the figures of the core for a given place, the
// home station file when no place is given, and bad usage refused.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "astro/ephemeris.h"
#include "files/home_file.h"
#include "json_reader.h"

namespace fs = std::filesystem;
using namespace moonrig;
using namespace moonrig::testing;

namespace {

class MoonCli : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("MOONRIG_CLI")) GTEST_SKIP() << "MOONRIG_CLI is set when run through CTest";
        dir_ = fs::temp_directory_path() / ("moonrig_mooncli_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    // Runs "moonrig-cli moon ARGS" in the test's own folder; stderr is dropped.
    std::pair<std::string, int> Run(const std::string& args) {
        return RunCommand("cd '" + dir_.string() + "' && '" + CliPath() + "' moon " + args + " 2>/dev/null");
    }
    fs::path dir_;
};

}  // namespace

TEST_F(MoonCli, GivenPlacePrintsTheCoreFiguresAndTheLinkFigures) {
    const auto [out, status] = Run("--utc 2016-11-14T11:23:00 --lat 52 --lon 5 --height 30 --freq 1296 --json");
    ASSERT_EQ(status, 0) << out;
    const JsonValue j = JsonReader::parse(out);
    const auto want = astro::compute({52, 5, 30}, {2016, 11, 14, 11, 23, 0}, astro::Body::Moon, 1296);
    EXPECT_EQ(j["observer"]["source"].string, "command line");
    EXPECT_NEAR(j["moon"]["distanceKm"].number, want.distanceKm, 1e-6);
    EXPECT_NEAR(j["moon"]["azimuthDeg"].number, want.azimuthDeg, 1e-9);
    EXPECT_NEAR(j["moon"]["librationHz"].number, want.librationHz, 1e-9);
    EXPECT_EQ(j["moon"]["quarter"].string, want.GetQuarter());
    EXPECT_TRUE(j["sun"].has("azimuthDeg"));
    EXPECT_FALSE(j["sun"].has("librationHz"));
    // EME path loss: 271.19 dB at 1296 MHz and 384,400 km, 40 log10 of the
    // distance ratio elsewhere.
    EXPECT_NEAR(j["pathLossDb"].number, 271.19 + 40 * std::log10(want.distanceKm / 384400), 0.01);
    // Full Moon at 1296 MHz: the temperature is close to its mean of 223.7 K.
    EXPECT_NEAR(j["moonTemperatureK"].number, 223.7, 1.0);
}

TEST_F(MoonCli, WithoutAPlaceTakesTheHomeStationFile) {
    HomeData home;
    home.HomeLat = -33.9L;
    home.HomeLon = 151.2L;
    home.HomeHeight = 50;
    files::HomeFile file;
    ASSERT_TRUE(files::WriteHomeData(file, dir_, home).ok());

    const auto [out, status] = Run("--utc 2024-03-25T12:30:00 --json");
    ASSERT_EQ(status, 0) << out;
    const JsonValue j = JsonReader::parse(out);
    EXPECT_EQ(j["observer"]["source"].string, "home station file");
    EXPECT_NEAR(j["observer"]["latitudeDeg"].number, -33.9, 1e-12);
    EXPECT_NEAR(j["observer"]["longitudeDeg"].number, 151.2, 1e-12);
    const auto want = astro::compute({-33.9, 151.2, 50}, {2024, 3, 25, 12, 30, 0}, astro::Body::Moon, 1296);
    EXPECT_NEAR(j["moon"]["elevationDeg"].number, want.elevationDeg, 1e-9);

    // A value on the command line overrides just that one.
    const auto [out2, status2] = Run("--utc 2024-03-25T12:30:00 --height 0 --json");
    ASSERT_EQ(status2, 0);
    const JsonValue j2 = JsonReader::parse(out2);
    EXPECT_NEAR(j2["observer"]["latitudeDeg"].number, -33.9, 1e-12);
    EXPECT_EQ(j2["observer"]["heightM"].number, 0);
}

TEST_F(MoonCli, WithoutAPlaceOrHomeFileTakesTheEquatorAtGreenwich) {
    const auto [out, status] = Run("--utc 2026-12-13T00:00:00 --json");
    ASSERT_EQ(status, 0) << out;
    const JsonValue j = JsonReader::parse(out);
    EXPECT_EQ(j["observer"]["latitudeDeg"].number, 0);
    EXPECT_EQ(j["observer"]["longitudeDeg"].number, 0);
    EXPECT_NE(j["observer"]["source"].string.find("no home station file"), std::string::npos);
}

TEST_F(MoonCli, BadUsageIsRefusedWithStatus2) {
    for (const char* args : {"--utc 2026-02-30T00:00:00", "--utc tomorrow", "--lat 91", "--lon abc", "--freq 0",
                             "--freq", "--phase 3"}) {
        EXPECT_EQ(Run(args).second, 2) << args;
    }
    EXPECT_EQ(Run("--help").second, 0);
}
