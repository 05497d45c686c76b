// The fixed-record reader and writer, on a small record of every field type:
// bytes spelt out by hand, the last record kept, damage refused with nothing
// changed, unused bytes carried over, and the safe save.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "files/cp1252.h"
#include "files/fixed_record.h"
#include "files/record_fixture.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using namespace moonrig::files;

namespace {

struct Sample {
    std::int32_t Count = 0;
    long double Level = 0;
    double Flux = 0;
    bool On = false;
    std::string Name;
    int NotInFile = 42;
};

// 0 Count, 4 Level, 14 Flux, 22 On, 23 unused, 24 Name (5 characters), 30..31 unused.
constexpr std::array<Field<Sample>, 5> kSampleFields{{
    Int32Field("Count", 0, &Sample::Count),
    RealField("Level", 4, &Sample::Level),
    DoubleField("Flux", 14, &Sample::Flux),
    FlagField("On", 22, &Sample::On),
    TextField("Name", 24, 5, &Sample::Name),
}};
constexpr Layout<Sample> kSample{"sample file", 32, kSampleFields};

using Bytes = std::vector<std::uint8_t>;

// 1.0 and -2.5 as extended reals, 100.0 as a double.
const Bytes kHandRecord = {
    0xFE, 0xFF, 0xFF, 0xFF,                                  // Count -2
    0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0,                   // Level -2.5
    0, 0, 0, 0, 0, 0, 0x59, 0x40,                            // Flux 100.0
    0x01,                                                    // On
    0x77,                                                    // unused
    0x04, 'Z', 0xFC, 'r', 'i', 0x55,                         // Name "Züri", one byte of old text after it
    0x88, 0x99,                                              // unused
};

class TempDir : public moonrig::testing::TempDirTest {
protected:
    TempDir() : TempDirTest("fixed") {}
};


}  // namespace

TEST(FixedRecord, LayoutIsSound) { EXPECT_TRUE(CheckLayout(kSample).empty()); }

TEST(FixedRecord, CheckLayoutFindsOverlapsAndOverruns) {
    constexpr std::array<Field<Sample>, 3> bad{{
        Int32Field("Count", 0, &Sample::Count),
        RealField("Level", 2, &Sample::Level),
        TextField("Name", 28, 5, &Sample::Name),
    }};
    auto problems = CheckLayout(Layout<Sample>{"bad", 32, bad});
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("Level overlaps Count"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("Name ends beyond"), std::string::npos) << problems[1];
}

TEST_F(TempDir, ReadsBytesSpeltOutByHandAndKeepsTheLastRecord) {
    Bytes first(32, 0);
    first[0] = 9;
    Bytes file = first;
    file.insert(file.end(), kHandRecord.begin(), kHandRecord.end());
    RecordFile<Sample> rf(kSample);
    Sample base;
    base.NotInFile = 7;
    auto got = rf.Load(Write("two.dat", file), base);
    ASSERT_TRUE(got.status.ok()) << got.status.message;
    EXPECT_EQ(got.record->Count, -2);
    EXPECT_EQ(got.record->Level, -2.5L);
    EXPECT_EQ(got.record->Flux, 100.0);
    EXPECT_TRUE(got.record->On);
    EXPECT_EQ(got.record->Name, "Züri");
    EXPECT_EQ(got.record->NotInFile, 7) << "fields the file does not hold keep the base's values";
    EXPECT_EQ(Bytes(rf.Raw().begin(), rf.Raw().end()), kHandRecord);
}

TEST_F(TempDir, WritesTheSameBytesItReadsAndOnlyWhatChanged) {
    RecordFile<Sample> rf(kSample);
    auto path = Write("hand.dat", kHandRecord);
    auto got = rf.Load(path, {});
    ASSERT_TRUE(got.status.ok());
    ASSERT_TRUE(rf.Save(path, *got.record).ok());
    EXPECT_EQ(Read(path), kHandRecord) << "a load and save changes nothing";

    Sample changed = *got.record;
    changed.Count = 0x01020304;
    changed.Name = "Bern";
    ASSERT_TRUE(rf.Save(path, changed).ok());
    Bytes want = kHandRecord;
    want[0] = 4, want[1] = 3, want[2] = 2, want[3] = 1;
    want[25] = 'B', want[26] = 'e', want[27] = 'r', want[28] = 'n';
    EXPECT_EQ(Read(path), want) << "unused bytes and the byte after the text carry over";
}

TEST_F(TempDir, WritesEachTypeAsSpeltOut) {
    RecordFile<Sample> rf(kSample);  // nothing loaded: unused bytes are zero
    Sample s;
    s.Count = -2;
    s.Level = -2.5L;
    s.Flux = 100.0;
    s.On = true;
    s.Name = "Züri";
    auto path = dir_ / "new.dat";
    ASSERT_TRUE(rf.Save(path, s).ok());
    Bytes want = kHandRecord;
    want[23] = 0, want[29] = 0, want[30] = 0, want[31] = 0;
    EXPECT_EQ(Read(path), want);
}

TEST_F(TempDir, TextsAreCutToTheirFieldAndConvertedAtTheEdge) {
    struct Case {
        std::string inMemory;
        Bytes inFile;  // length byte and characters
        std::string readBack;
    };
    const Case cases[] = {
        {"ABCDEFGH", {5, 'A', 'B', 'C', 'D', 'E'}, "ABCDE"},
        {"€–Ωé", {4, 0x80, 0x96, '?', 0xE9}, "€–?é"},      // Omega is not in Windows-1252
        {"ééééééé", {5, 0xE9, 0xE9, 0xE9, 0xE9, 0xE9}, "ééééé"},  // cut by characters, not UTF-8 bytes
        {"a\xFF" "b", {3, 'a', '?', 'b'}, "a?b"},              // not UTF-8
        {"", {0}, ""},
    };
    for (const auto& c : cases) {
        RecordFile<Sample> rf(kSample);
        Sample s;
        s.Name = c.inMemory;
        auto path = dir_ / "t.dat";
        ASSERT_TRUE(rf.Save(path, s).ok());
        Bytes bytes = Read(path);
        EXPECT_EQ(Bytes(bytes.begin() + 24, bytes.begin() + 24 + static_cast<long>(c.inFile.size())), c.inFile) << c.inMemory;
        auto back = rf.Load(path, {});
        ASSERT_TRUE(back.status.ok());
        EXPECT_EQ(back.record->Name, c.readBack);
    }
}

TEST(Cp1252, EveryByteSurvivesTheTripThroughUtf8) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
    EXPECT_EQ(Cp1252ToUtf8("\x80\x9F\xA0\xFF"), "€Ÿ\u00A0ÿ");
    EXPECT_EQ(Cp1252ToUtf8("\x81"), "\u0081");
    EXPECT_EQ(Utf8ToCp1252("\xC3\x28\xE2\x82"), "?(?");  // broken sequences
}

// Each damaged file is refused with a message naming it and the fault; the
// record, the caller's copy and the carried-over bytes stay as they were.
TEST_F(TempDir, DamagedFilesAreRefusedAndChangeNothing) {
    auto withByte = [](std::size_t at, std::uint8_t b) {
        Bytes r = kHandRecord;
        r[at] = b;
        return r;
    };
    Bytes nanLevel = kHandRecord;
    nanLevel[12] = 0xFF, nanLevel[13] = 0x7F;  // exponent all ones
    Bytes nanFlux = kHandRecord;
    nanFlux[20] = 0xF8, nanFlux[21] = 0x7F;  // exponent all ones, mantissa not zero
    Bytes twoAndABit = kHandRecord;
    twoAndABit.insert(twoAndABit.end(), kHandRecord.begin(), kHandRecord.end());
    twoAndABit.resize(twoAndABit.size() + 5, 0);
    struct Case {
        const char* what;
        Bytes bytes;
        const char* expected;
    };
    const Case cases[] = {
        {"empty", {}, "it is empty"},
        {"cut inside the record", Bytes(kHandRecord.begin(), kHandRecord.begin() + 20), "20 bytes, is not a whole number of 32-byte records"},
        {"a partial record after whole ones", twoAndABit, "69 bytes"},
        {"text length beyond its field", withByte(24, 6), "length byte of Name (6) is beyond its 5 characters"},
        {"infinite real", nanLevel, "Level is not a finite number"},
        {"NaN double", nanFlux, "Flux is not a finite number"},
    };
    for (const auto& c : cases) {
        RecordFile<Sample> rf(kSample);
        auto good = rf.Load(Write("good.dat", kHandRecord), {});
        ASSERT_TRUE(good.status.ok());
        Bytes before(rf.Raw().begin(), rf.Raw().end());
        auto path = Write(std::string("bad ") + c.what, c.bytes);
        auto got = rf.Load(path, *good.record);
        EXPECT_EQ(got.status.outcome, FileOutcome::Damaged) << c.what;
        EXPECT_FALSE(got.record) << c.what;
        EXPECT_NE(got.status.message.find(path.string()), std::string::npos) << got.status.message;
        EXPECT_NE(got.status.message.find(c.expected), std::string::npos) << got.status.message;
        EXPECT_EQ(Bytes(rf.Raw().begin(), rf.Raw().end()), before) << c.what;
    }
}

TEST_F(TempDir, MissingFileAndFolderAreRefused) {
    RecordFile<Sample> rf(kSample);
    auto missing = rf.Load(dir_ / "nothing.dat", {});
    EXPECT_EQ(missing.status.outcome, FileOutcome::NotFound);
    fs::create_directory(dir_ / "folder.dat");
    auto folder = rf.Load(dir_ / "folder.dat", {});
    EXPECT_EQ(folder.status.outcome, FileOutcome::Damaged);
    EXPECT_NE(folder.status.message.find("is a folder, not a sample file"), std::string::npos) << folder.status.message;
}

TEST_F(TempDir, InterruptedSaveLeavesTheOldFileIntact) {
    RecordFile<Sample> rf(kSample);
    auto path = Write("keep.dat", kHandRecord);
    auto got = rf.Load(path, {});
    ASSERT_TRUE(got.status.ok());
    Sample changed = *got.record;
    changed.Count = 5;

    fs::path temporary;
    SaveHooks crash;
    crash.beforeRename = [&](const fs::path& t) {
        temporary = t;
        return false;
    };
    auto status = rf.Save(path, changed, crash);
    EXPECT_EQ(status.outcome, FileOutcome::Failed);
    EXPECT_NE(status.message.find(path.string()), std::string::npos) << status.message;
    EXPECT_EQ(Read(path), kHandRecord) << "the old file is untouched";
    EXPECT_EQ(temporary.parent_path(), path.parent_path()) << "the temporary file is in the target's folder";
    EXPECT_EQ(Read(temporary).size(), 32u) << "the new record was complete on disk before the rename";
    EXPECT_EQ(Bytes(rf.Raw().begin(), rf.Raw().end()), kHandRecord) << "a failed save keeps the buffer";

    ASSERT_TRUE(rf.Load(path, {}).status.ok());
    ASSERT_TRUE(rf.Save(path, changed).ok());
    EXPECT_EQ(Read(path)[0], 5);
}

TEST_F(TempDir, FailedSaveSaysSoAndKeepsTheOldFile) {
    RecordFile<Sample> rf(kSample);
    fs::create_directory(dir_ / "folder.dat");
    auto status = rf.Save(dir_ / "folder.dat", {});
    EXPECT_EQ(status.outcome, FileOutcome::Failed);
    EXPECT_NE(status.message.find("folder"), std::string::npos) << status.message;
    EXPECT_TRUE(fs::is_directory(dir_ / "folder.dat"));

    auto nowhere = rf.Save(dir_ / "no such folder" / "x.dat", {});
    EXPECT_EQ(nowhere.outcome, FileOutcome::Failed);
    EXPECT_NE(nowhere.message.find("x.dat"), std::string::npos) << nowhere.message;
    // No temporary files are left behind by failed saves.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(TempDir, SavingThroughALinkReplacesTheFileItPointsTo) {
    auto real = Write("real.dat", kHandRecord);
    fs::create_symlink(real, dir_ / "link.dat");
    RecordFile<Sample> rf(kSample);
    Sample s;
    s.Count = 3;
    ASSERT_TRUE(rf.Save(dir_ / "link.dat", s).ok());
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.dat"));
    EXPECT_EQ(Read(real)[0], 3);
}

// The fixture builder puts each value where the table says; every field reads
// back as put, and the fill shows in the unused bytes.
TEST_F(TempDir, FixtureFromTheTableReadsBackFieldByField) {
    RecordFixture<Sample> fx(kSample, 0xA5);
    auto values = DistinctValues(kSample);
    for (const auto& [f, v] : values) fx.Set(*f, v);
    RecordFile<Sample> rf(kSample);
    auto got = rf.Load(Write("fx.dat", fx.bytes()), {});
    ASSERT_TRUE(got.status.ok()) << got.status.message;
    for (const auto& [f, v] : values) EXPECT_TRUE(GetField(*got.record, *f) == v) << f->name;
    EXPECT_EQ(fx.bytes()[23], 0xA5);
}

// A value that is not a finite number is never written: the file could not
// be read back, and the old one is kept.
TEST_F(TempDir, NonFiniteValuesAreNotWritten) {
    auto path = Write("keep.dat", kHandRecord);
    for (bool level : {true, false}) {
        RecordFile<Sample> rf(kSample);
        Sample s;
        if (level) s.Level = std::numeric_limits<long double>::infinity();
        else s.Flux = std::nan("");
        auto status = rf.Save(path, s);
        EXPECT_EQ(status.outcome, FileOutcome::Failed);
        EXPECT_NE(status.message.find(level ? "Level is not a finite number" : "Flux is not a finite number"), std::string::npos)
            << status.message;
        EXPECT_EQ(Read(path), kHandRecord);
    }
}
