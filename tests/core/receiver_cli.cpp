// moonrig-cli rx end to end: the worked chain as JSON, a receiver data file
// read and then changed by --set, and bad usage refused with exit status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "json_reader.h"
#include "receiver/rx_file.h"

namespace fs = std::filesystem;
using namespace moonrig;

namespace {

// moonrig-cli rx with the test's arguments.
using moonrig::testing::CliRun;
CliRun RunCli(const std::string& args) { return moonrig::testing::RunCli("rx " + args); }

// The number after "key": in the JSON text; NaN when the key is missing.
double JsonNumber(const std::string& json, const std::string& key) {
    const auto at = json.find("\"" + key + "\": ");
    if (at == std::string::npos) return NAN;
    return std::strtod(json.c_str() + at + key.size() + 4, nullptr);
}

class ReceiverCli : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("MOONRIG_CLI")) GTEST_SKIP() << "MOONRIG_CLI is set when run through CTest";
    }
};

}  // namespace

TEST_F(ReceiverCli, WorkedChainAsJson) {
    const CliRun r = RunCli("--json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NEAR(JsonNumber(r.out, "SystemTempK"), 74.75, 0.005);
    EXPECT_NEAR(JsonNumber(r.out, "NoisePowerDbm"), -159.07, 0.005);
    EXPECT_EQ(JsonNumber(r.out, "NoiseChangeDb"), 0) << "never terminated: the figure keeps its start value";
    EXPECT_NE(r.out.find("\"LnaOn\": true"), std::string::npos);
}

TEST_F(ReceiverCli, FileThenSetInOrder) {
    RxCalcState s = StartupRxCalcState();
    s.LnaNfDb = 0.9L;
    s.ColdSkyK = 200;
    SelectReceiverBand(s, 1);
    const fs::path file = fs::temp_directory_path() / ("moonrig_rxcli_" + std::to_string(::getpid()) + ".rec");
    RxDataFile writer;
    ASSERT_TRUE(SaveRxFile(writer, file, s).ok());

    const CliRun r = RunCli("--file '" + file.string() + "' --set ColdSkyK=150 --json");
    fs::remove(file);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(JsonNumber(r.out, "LnaNfDb"), 0.9);
    EXPECT_EQ(JsonNumber(r.out, "ColdSkyK"), 150) << "--set after --file wins";
    EXPECT_EQ(JsonNumber(r.out, "FrequencyMHz"), 144);
    EXPECT_EQ(JsonNumber(r.out, "TerminationTemp"), 290);
}

TEST_F(ReceiverCli, BadUsageExitsWithTwoAndSaysWhy) {
    const struct {
        const char* args;
        const char* says;
    } cases[] = {
        {"--set NoSuchField=1", "unknown field 'NoSuchField'"},
        {"--set LnaNfDb=abc", "not a decimal number"},
        {"--set LnaNfDb=nan", "not a decimal number"},
        {"--set Vswr=0.999", "Vswr must be 1 .. 1000000000"},
        {"--set ResistorK=400", "ResistorK must be whole numbers 223 .. 323"},
        {"--set ConnectorType=6", "ConnectorType must be whole numbers 0 .. 5"},
        {"--set LnaOn=maybe", "not a flag"},
        {"--set MismatchLossDb=1", "cannot be set"},
        {"--set LnaNfDb", "wants Field=value"},
        {"--file /nonexistent/x.rec", "File not found"},
        {"--frobnicate", "unknown option"},
    };
    for (const auto& c : cases) {
        const CliRun r = RunCli(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": stderr was " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
}
