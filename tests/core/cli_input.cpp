// What the command line takes from a script: empty paths, frequencies,
// numbers, times, receiver fields and home folders, each refused with exit
// status 2 and a message that says why, or taken with status 0.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "json_reader.h"

namespace fs = std::filesystem;
using moonrig::testing::CliRun;
using moonrig::testing::JsonReader;
using moonrig::testing::RunCli;

namespace {

class CliInput : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("MOONRIG_CLI")) GTEST_SKIP() << "MOONRIG_CLI is set when run through CTest";
        dir_ = fs::temp_directory_path() / ("moonrig_cliin_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "empty");
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

}  // namespace

TEST_F(CliInput, ArgumentsAreHeldToTheirDomains) {
    const std::string empty = "'" + (dir_ / "empty").string() + "'";
    const std::string place = " --lat 0 --lon 0 --height 0";
    struct Case {
        std::string args;
        int status;
        std::string says;   // in the error output (exit 2) or the output (exit 0)
    };
    const Case cases[] = {
        // Empty paths.
        {"budget --station ''", 2, "--station needs a value"},
        {"save --station '" + (dir_ / "x.cal").string() + "' --from ''", 2, "--from needs a value"},
        {"rx --file ''", 2, "--file wants a receiver data file"},
        // The user frequency.
        {"budget --freq abc", 2, "is not a decimal number"},
        {"budget --freq -5", 2, "out of range (0.001 .. 1000000)"},
        {"budget --freq 0", 2, "out of range"},
        {"budget --freq 1e400", 2, "too large"},
        {"budget --freq 1000000000000", 2, "out of range"},
        {"budget --freq 1" + std::string(400, '0'), 2, "too large"},
        {"budget --freq 1e3", 2, "frequency box takes"},
        {"budget --freq 1296.5", 0, "1296.5"},
        // Numbers are decimal, and fit a double.
        {"budget --set A.TxPower=1e-400", 2, "underflows"},
        {"budget --set A.TxPower=0x10", 2, "is not a decimal number"},
        {"budget --set A.TxPower=inf", 2, "is not a decimal number"},
        {"budget --set A.FeedType=99", 2, "out of range (whole numbers 0 .. 52)"},
        {"budget --set A.StackIndex=2.5", 2, "out of range"},
        {"budget --band 0x3", 2, "out of range"},
        // One strict time parser, years 1900..2100.
        {"budget --utc 2026-02-31", 2, "is not a date and time"},
        {"budget --utc 2026-02-28T12:00:00junk", 2, "is not a date and time"},
        {"budget --utc -99999-01-01", 2, "is not a date and time"},
        {"budget --utc 2147483647-01-01", 2, "is not a date and time"},
        {"moon --utc 2026-02-30T00:00:00" + place, 2, "is not a date and time"},
        {"moon --utc 1899-12-31T23:59:59" + place, 2, "from 1900 to 2100"},
        {"budget --utc 2024-02-29", 0, "Frequency"},
        {"moon --utc 2026-03-01T12:00" + place, 0, "Moon"},
        // Receiver fields at their controls' domains.
        {"rx --set LnaNfDb=1e400", 2, "too large"},
        {"rx --set TerminationTemp=-2147483648", 2, "TerminationTemp must be whole numbers 0 .. 10000"},
        {"rx --set ConnectorCount=2147483647", 2, "ConnectorCount must be"},
        {"rx --set Vswr=0.99", 2, "Vswr must be 1 .. 1000000000"},
        {"rx --set LnaAmbientK=300.5", 2, "LnaAmbientK must be whole numbers 223 .. 323"},
        {"rx --set RxBandIndex=15", 2, "RxBandIndex must be"},
        {"rx --set TerminationTemp=20", 0, "TerminationTemp"},
        // A home folder the user names must hold a readable home file.
        {"moon --utc 2026-03-01 --home '" + (dir_ / "missing").string() + "'", 2, "no such folder"},
        {"moon --utc 2026-03-01 --home " + empty, 2, "File not found"},
        // Taken as the window takes them.
        {"budget --step A.Efficiency=up", 0, "Efficiency"},
        {"locator JN58td27", 0, "JN58td"},
        {"locator JN58t", 2, "six-character grid locator"},
    };
    for (const Case& k : cases) {
        const CliRun r = RunCli(k.args);
        EXPECT_EQ(r.status, k.status) << k.args << "\n" << r.err;
        const std::string& text = k.status == 0 ? r.out : r.err;
        EXPECT_NE(text.find(k.says), std::string::npos) << k.args << " should say '" << k.says << "':\n" << text;
    }
}

// "Vary Linear Efficiency" steps the efficiency as the spin button does.
TEST_F(CliInput, EfficiencyStepsAsTheSpinButton) {
    const auto start = JsonReader::parse(RunCli("budget --json").out);
    const auto up = JsonReader::parse(RunCli("budget --json --step A.Efficiency=up --step A.Efficiency=up").out);
    const auto down = JsonReader::parse(RunCli("budget --json --step B.Efficiency=down").out);
    EXPECT_DOUBLE_EQ(up["A"]["params"]["Efficiency"].number, start["A"]["params"]["Efficiency"].number + 2);
    EXPECT_DOUBLE_EQ(up["A"]["params"]["LinEffOffset"].number, 2);
    EXPECT_DOUBLE_EQ(down["B"]["params"]["Efficiency"].number, start["B"]["params"]["Efficiency"].number - 1);
}

// With the termination switched on and off again, NoiseChangeDb keeps the
// figure of the terminated chain, as the calculator keeps it.
TEST_F(CliInput, NoiseChangeKeepsItsLastValue) {
    const auto on = JsonReader::parse(RunCli("rx --json --set Terminated=1").out);
    const auto onOff = JsonReader::parse(RunCli("rx --json --set Terminated=1 --set Terminated=0").out);
    const auto& change = onOff["RxCalcResults"]["NoiseChangeDb"];
    ASSERT_EQ(change.kind, moonrig::testing::JsonValue::Kind::Number);
    EXPECT_DOUBLE_EQ(change.number, on["RxCalcResults"]["NoiseChangeDb"].number);
    EXPECT_NE(change.number, 0);
}
