// The last-file pointer: its record by hand, the name it keeps of a station
// file, and damage refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "files/last_file.h"

namespace fs = std::filesystem;
using namespace moonrig::files;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Record(const std::string& cp1252) {
    Bytes b(31, 0);
    b[0] = static_cast<std::uint8_t>(cp1252.size());
    for (std::size_t i = 0; i < cp1252.size(); ++i) b[1 + i] = static_cast<std::uint8_t>(cp1252[i]);
    return b;
}

class LastFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("moonrig_last_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void Write(const std::string& name, const Bytes& bytes) {
        std::ofstream(dir_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Bytes Read(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir_;
};

}  // namespace

TEST(LastFileName, KeepsTheNameWithoutFolderAndExtension) {
    struct Case {
        const char* path;
        const char* want;
    };
    const Case cases[] = {
        {"/home/op/stations/Default.cal", "Default"},
        {"Big dish 10 GHz.cal", "Big dish 10 GHz"},
        {"Zürich.cal", "Zürich"},                 // characters, not bytes
        {"x.cal", "x"},
        {".cal", ""},
        {"abcdefghijklmnopqrstuvwxyz0123456789.cal", "abcdefghijklmnopqrstuvwxyz0123"},  // 30 characters
        {"noext", "n"},                            // the last four characters go, whatever they are
    };
    for (const auto& c : cases) EXPECT_EQ(LastFileNameOf(c.path), c.want) << c.path;
}

TEST_F(LastFileTest, ReadsTheLastRecordAndWritesOne) {
    Bytes three = Record("First");
    for (const char* n : {"Second", "D\xFCsseldorf"}) {
        Bytes r = Record(n);
        three.insert(three.end(), r.begin(), r.end());
    }
    Write("LastFile.DAT", three);
    LastFile file;
    std::string name = "before";
    ASSERT_TRUE(ReadLastFilePointer(file, dir_, name).ok());
    EXPECT_EQ(name, "Düsseldorf");

    ASSERT_TRUE(WriteLastFilePointer(file, dir_, "Default").ok());
    Bytes want = Record("Default");
    // The bytes after the text carry over from the record last read.
    for (std::size_t i = 8; i < 12; ++i) want[i] = static_cast<std::uint8_t>("D\xFCsseldorf"[i - 1]);
    EXPECT_EQ(Read("LastFile.DAT"), want);

    LastFile fresh;
    ASSERT_TRUE(WriteLastFilePointer(fresh, dir_, std::string(40, 'x')).ok());
    EXPECT_EQ(Read("LastFile.DAT"), Record(std::string(30, 'x')));
}

TEST_F(LastFileTest, MissingOrDamagedKeepsTheName) {
    LastFile file;
    std::string name = "Keep";
    auto missing = ReadLastFilePointer(file, dir_, name);
    EXPECT_EQ(missing.outcome, FileOutcome::NotFound);
    EXPECT_EQ(name, "Keep");

    Bytes tooLong = Record("abc");
    tooLong[0] = 31;
    Bytes partial = Record("abc");
    partial.resize(40);
    for (const Bytes& bad : {tooLong, partial, Bytes{}}) {
        Write("LastFile.DAT", bad);
        auto status = ReadLastFilePointer(file, dir_, name);
        EXPECT_EQ(status.outcome, FileOutcome::Damaged) << status.message;
        EXPECT_NE(status.message.find("LastFile.DAT"), std::string::npos) << status.message;
        EXPECT_EQ(name, "Keep");
    }
}

TEST_F(LastFileTest, AnySpellingOfTheNameIsReadAndReplaced) {
    Write("lastfile.dat", Record("Lower"));
    LastFile file;
    std::string name;
    ASSERT_TRUE(ReadLastFilePointer(file, dir_, name).ok());
    EXPECT_EQ(name, "Lower");
    // One pointer file, as on a file system blind to letter case.
    ASSERT_TRUE(WriteLastFilePointer(file, dir_, "Upper").ok());
    EXPECT_EQ(Read("lastfile.dat"), Record("Upper"));
    EXPECT_FALSE(fs::exists(dir_ / "LastFile.DAT"));
}
