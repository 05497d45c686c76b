// The start-up: the program directory seeded on the first start, the
// station file through the last-file pointer else the default file, and the
// default file we ship.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "files/startup.h"
#include "link/engine.h"
#include "files/source_dir.h"

namespace fs = std::filesystem;
using namespace moonrig;
using namespace moonrig::files;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct Session {
    Calculator c;
    ScriptedPrompter prompter;
    StationFiles files;
    explicit Session(const fs::path& programDir) {
        c.prompter = &prompter;
        c.clockUtc = [] { return CivilTime{2026, 12, 13, 0, 0, 0}; };
        files.programDir = programDir;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const auto& r : prompter.shown) t.push_back(r.prompt.text);
        return t;
    }
};

class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("moonrig_start_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        data_ = root_ / "data";
        program_ = root_ / "user" / "moonrig";
        fs::create_directories(data_);
        ASSERT_TRUE(WriteDefaultStationFile(data_ / "Default.cal").ok());
        fs::create_directories(data_ / "help");
        std::ofstream(data_ / "help" / "index.html") << "help";
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
    fs::path data_;      // the shipped data folder
    fs::path program_;   // the program directory, made by the start-up
};

}  // namespace

TEST_F(StartUpTest, FirstStartSeedsTheDirectoryAndLoadsTheDefault) {
    fs::create_directories(root_ / "user" / "moonrig.seeding" / "junk");  // an earlier start that was cut short
    Session run(program_);
    const LoadResult r = StartUp(run.c, run.files, data_);
    ASSERT_TRUE(r.ok()) << r.status.message;
    EXPECT_EQ(run.texts(), (std::vector<std::string>{"File not found", "Last File used not found .. Loading your Default file"}));
    EXPECT_EQ(r.loaded, program_ / "Default.cal");
    EXPECT_EQ(Read(program_ / "Default.cal"), Read(data_ / "Default.cal"));
    EXPECT_TRUE(fs::exists(program_ / "help" / "index.html"));
    EXPECT_FALSE(fs::exists(program_ / "junk"));
    EXPECT_FALSE(fs::exists(root_ / "user" / "moonrig.seeding"));
    Bytes pointer(31, 0);
    pointer[0] = 7;
    for (int i = 0; i < 7; ++i) pointer[1 + i] = static_cast<std::uint8_t>("Default"[i]);
    EXPECT_EQ(Read(program_ / "LastFile.DAT"), pointer);
    EXPECT_EQ(run.files.LastFileName, "Default");
    EXPECT_TRUE(run.c.FileLoaded);
    EXPECT_TRUE(run.c.link.MoonNoiseIncluded);
    EXPECT_EQ(run.c.link.Frequency, 1296);
}

TEST_F(StartUpTest, LaterStartsLoadTheFileThePointerNames) {
    ASSERT_TRUE(PrepareProgramDirectory(program_, data_).ok());
    {
        Session first(program_);
        StartUp(first.c, first.files, data_);
        SelectBand(first.c, 9);  // 10.368 GHz
        first.c.link.MoonDistance = 370000;
        first.c.st(Station::B).TxPower = 250;
        ASSERT_TRUE(SaveStationData(first.c, first.files, program_ / "Mine.cal").ok());
        ASSERT_TRUE(LoadStationFile(first.c, first.files, LoadMode::Home, program_ / "Mine.cal").ok());
    }
    Session next(program_);
    const LoadResult r = StartUp(next.c, next.files, data_);
    ASSERT_TRUE(r.ok()) << r.status.message;
    EXPECT_TRUE(next.prompter.shown.empty()) << next.texts().front();
    EXPECT_EQ(r.loaded, program_ / "Mine.cal");
    EXPECT_EQ(next.c.link.Frequency, 10368) << "taken without a question";
    EXPECT_EQ(next.c.link.BandIndex, 9);
    EXPECT_EQ(next.c.link.MoonDistance, 370000) << "the file's distance";
    EXPECT_EQ(next.c.st(Station::B).TxPower, 250);
    EXPECT_EQ(next.files.HomeFileLabel, "Mine");
    EXPECT_EQ(next.files.DxFileLabel, "Mine");
}

// An existing directory is not seeded again: with the default file removed
// and the pointer naming a file that is gone, the start ends in the start
// state after saying so.
TEST_F(StartUpTest, NothingToLoad) {
    ASSERT_TRUE(PrepareProgramDirectory(program_, data_).ok());
    fs::remove(program_ / "Default.cal");
    LastFile pointer;
    ASSERT_TRUE(WriteLastFilePointer(pointer, program_, "Gone").ok());
    Session run(program_);
    const LoadResult r = StartUp(run.c, run.files, data_);
    EXPECT_EQ(r.status.outcome, FileOutcome::NotFound);
    const auto texts = run.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], kLastFileUsedNotFound);
    EXPECT_NE(texts[1].find("Default.cal"), std::string::npos) << texts[1];
    EXPECT_FALSE(fs::exists(program_ / "Default.cal"));
    EXPECT_FALSE(run.c.FileLoaded);
    EXPECT_EQ(run.files.LastFileName, "Gone");
}

// A folder made by an earlier version gets what this one ships new (a help
// page, a grid file), never loses or has overwritten what the user changed,
// and a station file the user removed stays removed.
TEST_F(StartUpTest, LaterStartsAddOnlyWhatIsNewlyShipped) {
    ASSERT_TRUE(PrepareProgramDirectory(program_, data_).ok());
    std::ofstream(program_ / "help" / "index.html") << "edited";
    fs::remove(program_ / "Default.cal");
    fs::create_directories(data_ / "help" / "feeds");
    std::ofstream(data_ / "help" / "feeds" / "horns.html") << "new page";
    std::ofstream(data_ / "Quarto 144.ini") << "[Grid]";
    std::ofstream(data_ / "Mine.cal") << "not the user's";

    ASSERT_TRUE(PrepareProgramDirectory(program_, data_).ok());
    EXPECT_TRUE(fs::exists(program_ / "help" / "feeds" / "horns.html"));
    EXPECT_TRUE(fs::exists(program_ / "Quarto 144.ini"));
    EXPECT_EQ(Read(program_ / "help" / "index.html"), (Bytes{'e', 'd', 'i', 't', 'e', 'd'}));
    EXPECT_FALSE(fs::exists(program_ / "Default.cal"));
    EXPECT_FALSE(fs::exists(program_ / "Mine.cal"));
}

// The default file we ship is what our writer makes of the start state.
TEST(ShippedDefault, IsTheStartStateAsOurWriterWritesIt) {
    const fs::path tmp = fs::temp_directory_path() / "moonrig_default_check.cal";
    ASSERT_TRUE(WriteDefaultStationFile(tmp).ok());
    const Bytes made = Read(tmp);
    fs::remove(tmp);
    EXPECT_EQ(made.size(), 2056u);
    EXPECT_EQ(Read(moonrig::SourceDirectory() / "data" / "Default.cal"), made)
        << "run tool_make_default_cal after changing the start state or the writer";
}

// With the files we ship, a first start finds the pointer and asks nothing.
TEST_F(StartUpTest, FirstStartWithTheShippedDataIsQuiet) {
    Session run(program_);
    const LoadResult r = StartUp(run.c, run.files, moonrig::SourceDirectory() / "data");
    ASSERT_TRUE(r.ok()) << r.status.message;
    EXPECT_TRUE(run.texts().empty());
    EXPECT_EQ(r.loaded, program_ / "Default.cal");
    EXPECT_EQ(run.files.LastFileName, "Default");
    EXPECT_TRUE(fs::exists(program_ / "Default.rec"));
}

// The pointer names a file inside the program folder only: a name that would
// lead elsewhere (a station file is waiting there) or into the folder itself
// falls back to the default file with the program's message.
TEST_F(StartUpTest, APointerOutOfTheFolderFallsBackToTheDefault) {
    ASSERT_TRUE(PrepareProgramDirectory(program_, data_).ok());
    fs::create_directories(program_ / "sub");
    for (const fs::path& bait : {root_ / "user" / "outside.cal", program_ / "sub" / "inner.cal", fs::path("/tmp/moonrig_abs.cal")})
        ASSERT_TRUE(WriteDefaultStationFile(bait).ok());
    auto record = [](const std::string& name, std::uint8_t length) {
        Bytes b(31, 0);
        b[0] = length;
        for (std::size_t i = 0; i < name.size() && i < 30; ++i) b[1 + i] = static_cast<std::uint8_t>(name[i]);
        return b;
    };
    struct Case {
        const char* what;
        Bytes pointer;
    };
    const Case cases[] = {
        {"a separator", record("sub/inner", 9)},
        {"a backslash", record("sub\\inner", 9)},
        {"..", record("../outside", 10)},
        {"an absolute path", record("/tmp/moonrig_abs", 16)},
        {"NUL bytes", record(std::string(3, '\0'), 3)},
        {"a name longer than the record", record(std::string(30, 'x'), 31)},
    };
    for (const Case& k : cases) {
        std::ofstream(program_ / "LastFile.DAT", std::ios::binary)
            .write(reinterpret_cast<const char*>(k.pointer.data()), static_cast<std::streamsize>(k.pointer.size()));
        Session run(program_);
        const LoadResult r = StartUp(run.c, run.files, data_);
        ASSERT_TRUE(r.ok()) << k.what << ": " << r.status.message;
        EXPECT_EQ(r.loaded, program_ / "Default.cal") << k.what;
        const auto texts = run.texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), kLastFileUsedNotFound), texts.end()) << k.what;
        EXPECT_EQ(run.files.LastFileName, "Default") << k.what;
    }
    fs::remove("/tmp/moonrig_abs.cal");
}
