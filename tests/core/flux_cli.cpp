// moonrig-cli flux end to end: its JSON read back and compared with the core
// run in process, and bad input refused with exit status 2.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "flux/bulletin.h"
#include "flux/flux_store.h"
#include "json_reader.h"
#include "temp_dir.h"
#include "files/source_dir.h"

namespace fs = std::filesystem;
using namespace moonrig;
using moonrig::testing::CliPath;
using moonrig::testing::RunCommand;

namespace {

// Returned as a string because it is pasted into a shell command line.
std::string Data(const std::string& name) {
    return (moonrig::SourceDirectory() / "tests" / "data" / name).string();
}

// Runs the command line tool with stderr discarded. Output is parsed as JSON only on exit status
// 0; otherwise an empty JSON value comes back with the status. Paths are wrapped in single quotes
// so spaces survive the shell.
std::pair<nlohmann::json, int> Cli(const std::string& args) {
    auto [out, status] = RunCommand("'" + CliPath() + "' flux " + args + " 2>/dev/null");
    if (status != 0) return {nlohmann::json(), status};
    return {nlohmann::json::parse(out), status};
}

class FluxCliTest : public moonrig::testing::TempDirTest {
protected:
    FluxCliTest() : TempDirTest("flux_cli") {}
    // The check runs before the base SetUp, so a skipped test returns before that setup.
    void SetUp() override {
        if (!std::getenv("MOONRIG_CLI")) GTEST_SKIP() << "MOONRIG_CLI is set when run through CTest";
        TempDirTest::SetUp();
    }
};

// The tool's JSON is checked against the same file read in process. Flux values are keyed by
// frequency in MHz as strings.
TEST_F(FluxCliTest, BulletinsAsTheReadersSeeThem) {
    auto [noaa, s1] = Cli("--noaa '" + Data("noaa_bulletin.txt") + "' --json");
    ASSERT_EQ(s1, 0);
    NoaaBulletin b;
    ASSERT_TRUE(ReadNoaaFile(Data("noaa_bulletin.txt"), b).ok());
    EXPECT_EQ(noaa["Issued"], b.issued);
    ASSERT_EQ(noaa["Sites"].size(), 7u);
    for (int s = 0; s < 7; ++s) {
        EXPECT_EQ(noaa["Sites"][s]["Name"], b.sites[s].name);
        EXPECT_EQ(noaa["Sites"][s]["Sfu"]["2695"], b.sites[s].sfu[4]);
        EXPECT_EQ(noaa["Sites"][s]["Sfu"]["15400"], b.sites[s].sfu[7]);
    }
    EXPECT_EQ(noaa["Sites"][2]["SourceText"], "Sag Hill [MA]");

    auto [ips, s2] = Cli("--ips '" + Data("ips_bulletin.txt") + "' --json");
    ASSERT_EQ(s2, 0);
    EXPECT_EQ(ips["Date"], "05/03/2024");
    EXPECT_EQ(ips["Sfu"]["245"], 15);
    EXPECT_EQ(ips["TimeText"], "       05/03/2024 0300z");
}

// Each entry's flux is 50.5 plus its index, so the "3400" key holding 50.5 + 29 ties it to entry
// 29.
TEST_F(FluxCliTest, StoreAndBase) {
    const fs::path store = dir_ / kFluxStoreName;
    ASSERT_TRUE(EnsureStore(store).ok());
    FluxRecord r;
    for (int e = 0; e < kFluxEntries; ++e) r.entries[e] = {kFluxEntryMHz[e], 50.5 + e, "somewhere", "sometime", 1.5};
    ASSERT_TRUE(AppendRecord(store, r).ok());
    auto [j, s] = Cli("--store '" + store.string() + "' --json");
    ASSERT_EQ(s, 0);
    ASSERT_EQ(j.size(), 1u);
    EXPECT_EQ(j[0]["SourceText"], "somewhere");
    EXPECT_EQ(j[0]["Sfu"]["3400"], 50.5 + 29);

    // At base 150, 2695 MHz reads 150 itself, and 15400 MHz reads 150 × 7.464.
    auto [base, s3] = Cli("--base 150 --json");
    ASSERT_EQ(s3, 0);
    EXPECT_EQ(base["Sfu"]["2695"], 150);
    EXPECT_DOUBLE_EQ(base["Sfu"]["15400"].get<double>(), 150 * 7.464);
}

// A hundred zero bytes cannot be a whole number of records, so the store read fails. Every listed
// input, including no arguments at all, must end with status 2.
TEST_F(FluxCliTest, BadInputEndsWithStatus2) {
    Write("damaged.dta", Bytes(100, 0));
    for (std::string args : {std::string("--noaa '") + Data("noaa_malformed.txt") + "'",
                             std::string("--ips '") + Data("ips_malformed.txt") + "'",
                             std::string("--noaa '") + (dir_ / "missing.txt").string() + "'",
                             std::string("--store '") + (dir_ / "damaged.dta").string() + "'",
                             std::string("--base 59"), std::string("--base 221"), std::string("--base nan"),
                             std::string("--base"), std::string(""), std::string("--bogus")}) {
        EXPECT_EQ(RunCommand("'" + CliPath() + "' flux " + args + " >/dev/null 2>&1").second, 2) << args;
    }
}

}  // namespace
