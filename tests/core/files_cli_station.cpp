// moonrig-cli with station files: save writes what the program's "Save Data"
// writes after the same actions; budget --station loads a file as the
// program does; missing and damaged files are bad input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "files/record_fixture.h"
#include "files/station_load.h"
#include "json_reader.h"
#include "link/fields.h"
#include "test_support.h"

namespace fs = std::filesystem;
using namespace moonrig;
using namespace moonrig::files;
using moonrig::testing::CliPath;
using moonrig::testing::Fixture;
using moonrig::testing::JsonReader;
using moonrig::testing::JsonValue;
using moonrig::testing::RunCommand;

namespace {

using Bytes = std::vector<std::uint8_t>;
const std::string kUtc = " --utc 2026-12-13T00:00:00";

Bytes Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

class CliStationTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("moonrig_cli_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

}  // namespace

TEST_F(CliStationTest, SaveWritesWhatSaveDataWrites) {
    auto [out, status] = RunCommand(CliPath() + " save --station " + Path("cli.cal") +
                                    " --band 8 --set A.TxPower=800 --step B.LNANf=up" + kUtc);
    ASSERT_EQ(status, 0) << out;

    Fixture f;
    SelectBand(f.c, 8);
    ASSERT_EQ(SetFieldByControl(f.c, *ParseFieldAddress("A.TxPower"), "800"), "");
    ASSERT_EQ(StepFieldByControl(f.c, *ParseFieldAddress("B.LNANf"), StepDir::Up), "");
    StationFiles files;
    ASSERT_TRUE(SaveStationData(f.c, files, dir_ / "here.cal").ok());
    EXPECT_EQ(Read(dir_ / "cli.cal"), Read(dir_ / "here.cal"));
}

TEST_F(CliStationTest, BudgetLoadsTheFileAsTheProgramDoes) {
    Fixture saved;
    SelectBand(saved.c, 8);
    saved.c.st(Station::A).TxPower = 800;
    saved.c.st(Station::B).TxPower = 50;
    StationFile writer;
    ASSERT_TRUE(SaveStationFile(writer, dir_ / "s.cal", saved.c).ok());

    struct Case {
        const char* options;
        LoadMode mode;
        std::optional<PromptAnswer> answer;
    };
    const Case cases[] = {
        {"", LoadMode::Combined, std::nullopt},
        {"--load both", LoadMode::Combined, std::nullopt},
        {"--load dx", LoadMode::Dx, std::nullopt},
        {"--load home", LoadMode::Home, std::nullopt},
        {"--answer yes --station {} --load home", LoadMode::Home, PromptAnswer::Yes},
    };
    for (const auto& k : cases) {
        std::string options = k.options;
        const std::string station = "--station " + Path("s.cal");
        if (auto at = options.find("--station {}"); at != std::string::npos) options.replace(at, 12, station);
        else options = station + " " + options;
        auto [out, status] = RunCommand(CliPath() + " budget --json " + options + kUtc);
        ASSERT_EQ(status, 0) << options;
        const JsonValue j = JsonReader::parse(out);

        Fixture f;
        if (k.answer) f.prompter.answers.push_back(*k.answer);
        StationFiles files;
        files.fallBackToDefault = files.rememberLastFile = false;
        ASSERT_TRUE(LoadStationFile(f.c, files, k.mode, dir_ / "s.cal").ok());
        moonrig::testing::ExpectNear({
            {"Frequency", static_cast<long double>(j["link"]["Frequency"].number), f.c.link.Frequency, 0},
            {"A.TxPower", static_cast<long double>(j["A"]["params"]["TxPower"].number), f.c.st(Station::A).TxPower, 0},
            {"B.TxPower", static_cast<long double>(j["B"]["params"]["TxPower"].number), f.c.st(Station::B).TxPower, 0},
            {"A.EchoSN", static_cast<long double>(j["A"]["results"]["EchoSN"].number), f.c.res(Station::A).EchoSN, 1e-9},
            {"B.EchoSN", static_cast<long double>(j["B"]["results"]["EchoSN"].number), f.c.res(Station::B).EchoSN, 1e-9},
        });
        EXPECT_EQ(j["prompts"].array.size(), f.prompter.shown.size()) << options;
    }
    EXPECT_FALSE(fs::exists(dir_ / kLastFilePointerName)) << "the command line leaves the pointer alone";
}

// Unused bytes of the file loaded with --from reach the file written.
TEST_F(CliStationTest, SaveFromAFileCarriesItsUnusedBytes) {
    Fixture start;
    StationFile writer;
    ASSERT_TRUE(SaveStationFile(writer, dir_ / "plain.cal", start.c).ok());
    Bytes bytes = Read(dir_ / "plain.cal");
    for (std::size_t i = 580; i < 660; ++i) bytes[i] = 0xA5;
    std::ofstream(dir_ / "old.cal", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 2056);

    auto [out, status] = RunCommand(CliPath() + " save --from " + Path("old.cal") + " --station " + Path("new.cal") +
                                    " --set A.TxPower=900" + kUtc);
    ASSERT_EQ(status, 0) << out;
    const Bytes written = Read(dir_ / "new.cal");
    ASSERT_EQ(written.size(), 2056u);
    for (std::size_t i = 580; i < 660; ++i) ASSERT_EQ(written[i], 0xA5) << "byte " << i;
}

TEST_F(CliStationTest, BadFilesAndOptionsAreRefused) {
    std::ofstream(dir_ / "short.cal") << "not a station file";
    struct Case {
        std::string command;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"budget --station " + Path("missing.cal"), 2, "missing.cal"},
        {"budget --station " + Path("short.cal"), 2, "is damaged"},
        {"budget --load dx", 2, "--load needs --station"},
        {"budget --station " + Path("missing.cal") + " --load sideways", 2, "--load takes home, dx or both"},
        {"save --band 3", 2, "--station FILE names the file to write"},
        {"save --station " + Path("x.cal") + " --from " + Path("short.cal"), 2, "is damaged"},
        {"save --station " + dir_.string(), 1, dir_.string()},
    };
    for (const auto& k : cases) {
        auto [out, status] = RunCommand(CliPath() + " " + k.command + " 2>&1");
        EXPECT_EQ(status, k.status) << k.command << "\n" << out;
        EXPECT_NE(out.find(k.message), std::string::npos) << k.command << "\n" << out;
    }
    EXPECT_FALSE(fs::exists(dir_ / "x.cal"));
}
