// The flux record store: bytes spelt out by hand, round trips, append and
// delete with the backup of the store as it was, and damaged stores refused
// with the file unchanged.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/record_fixture.h"
#include "flux/flux_store.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using namespace moonrig;

namespace {

class FluxStoreTest : public moonrig::testing::TempDirTest {
protected:
    FluxStoreTest() : TempDirTest("flux_store") {}
    fs::path store() const { return dir_ / kFluxStoreName; }
    fs::path backup() const { return dir_ / kFluxBackupName; }
};

// Flux values are base + index + 0.25, so each entry differs, and fractions must survive the exact
// double comparisons.
FluxRecord SomeRecord(double base, const std::string& source) {
    FluxRecord r;
    for (int e = 0; e < kFluxEntries; ++e) {
        r.entries[e].FrequencyMHz = kFluxEntryMHz[e];
        r.entries[e].FluxSfu = base + e + 0.25;
        r.entries[e].SourceText = source;
        r.entries[e].TimeText = "Issued: 2024 Mar 05 0245z 1700z";
        r.entries[e].DateTime = 45356.5;
    }
    return r;
}

// Compares all five fields of every entry with exact equality, doubles included.
void ExpectSame(const FluxRecord& a, const FluxRecord& b, const std::string& why) {
    for (int e = 0; e < kFluxEntries; ++e) {
        EXPECT_EQ(a.entries[e].FrequencyMHz, b.entries[e].FrequencyMHz) << why << " entry " << e;
        EXPECT_EQ(a.entries[e].FluxSfu, b.entries[e].FluxSfu) << why << " entry " << e;
        EXPECT_EQ(a.entries[e].SourceText, b.entries[e].SourceText) << why << " entry " << e;
        EXPECT_EQ(a.entries[e].TimeText, b.entries[e].TimeText) << why << " entry " << e;
        EXPECT_EQ(a.entries[e].DateTime, b.entries[e].DateTime) << why << " entry " << e;
    }
}

TEST(FluxStoreLayout, TheTableIsSoundAndTheBytesAreWhereTheyBelong) {
    // An empty result from CheckLayout means the layout table has no faults.
    EXPECT_TRUE(files::CheckLayout(kFluxEntryLayout).empty());
    // One entry built from the layout table, against bytes spelt out by hand.
    files::RecordFixture<FluxEntry> fx(kFluxEntryLayout, 0);
    fx.Set("FrequencyMHz", std::int32_t{1296}).Set("FluxSfu", 1.5).Set("SourceText", std::string("Ab"))
        .Set("TimeText", std::string("z")).Set("DateTime", -2.0);
    // Every byte not set below must stay zero. Each text is a count byte followed by its
    // characters.
    std::vector<std::uint8_t> want(kFluxEntrySize, 0);
    want[0] = 0x10, want[1] = 0x05;                         // 1296
    want[14] = 0xF8, want[15] = 0x3F;                       // 1.5
    want[17] = 2, want[18] = 'A', want[19] = 'b';
    want[63] = 1, want[64] = 'z';
    want[119] = 0xC0;                                       // -2.0
    EXPECT_EQ(fx.bytes(), want);

    FluxRecord r;
    r.entries[3] = {1296, 1.5, "Ab", "z", -2.0};
    const auto bytes = EncodeFluxRecord(r);
    ASSERT_EQ(bytes.size(), kFluxRecordSize);
    // Only entry 3 is compared; the encoder must place it 3 × kFluxEntrySize bytes into the
    // record.
    EXPECT_TRUE(std::equal(want.begin(), want.end(), bytes.begin() + 3 * kFluxEntrySize));
}

// A new store is an empty file. Reading record 1 from it gives count 0 and a default record, whose
// DateTime is the value passed in (45000.25).
TEST_F(FluxStoreTest, CreatedEmptyAndShownAsTheDefaultRecord) {
    ASSERT_TRUE(EnsureStore(store()).ok());
    EXPECT_EQ(fs::file_size(store()), 0u);
    RecordRead r = ReadRecord(store(), 1, 45000.25);
    ASSERT_TRUE(r.status.ok());
    EXPECT_EQ(r.count, 0);
    for (const auto& e : r.record.entries) {
        EXPECT_EQ(e.FrequencyMHz, 0);
        EXPECT_EQ(e.FluxSfu, 0);
        EXPECT_EQ(e.SourceText, "blank");
        EXPECT_EQ(e.TimeText, "");
        EXPECT_EQ(e.DateTime, 45000.25);
    }
    // An existing store is left as it is.
    Write(kFluxStoreName, Bytes(kFluxRecordSize, 0));
    ASSERT_TRUE(EnsureStore(store()).ok());
    EXPECT_EQ(fs::file_size(store()), kFluxRecordSize);
}

// Appends three records and checks the backup is the store as it stood before the last append.
// Then deletes by 1-based index, checking the backup equals the store as it stood before the
// delete.
TEST_F(FluxStoreTest, AppendReadBackAndDeleteKeepTheOtherRecords) {
    ASSERT_TRUE(EnsureStore(store()).ok());
    const FluxRecord a = SomeRecord(10, "first"), b = SomeRecord(20, "second"), c = SomeRecord(30, "third");
    for (const auto* r : {&a, &b, &c}) ASSERT_TRUE(AppendRecord(store(), *r).ok());
    EXPECT_EQ(fs::file_size(store()), 3 * kFluxRecordSize);
    EXPECT_EQ(fs::file_size(backup()), 2 * kFluxRecordSize);   // the store before the last append
    {
        StoreContents s = ReadStore(store());
        ASSERT_TRUE(s.status.ok()) << s.status.message;
        ASSERT_EQ(s.records.size(), 3u);
        ExpectSame(s.records[0], a, "a");
        ExpectSame(s.records[1], b, "b");
        ExpectSame(s.records[2], c, "c");
    }
    const Bytes before = Read(store());
    // Index 2 is b, so a and c remain, in that order.
    ASSERT_TRUE(DeleteRecord(store(), 2).ok());
    EXPECT_EQ(Read(backup()), before);
    StoreContents s = ReadStore(store());
    ASSERT_EQ(s.records.size(), 2u);
    ExpectSame(s.records[0], a, "a after delete");
    ExpectSame(s.records[1], c, "c after delete");
    // Deleting the last one left leaves an empty file.
    ASSERT_TRUE(DeleteRecord(store(), 2).ok());
    ASSERT_TRUE(DeleteRecord(store(), 1).ok());
    EXPECT_EQ(fs::file_size(store()), 0u);
    ASSERT_TRUE(DeleteRecord(store(), 1).ok());   // an empty store is left alone
    EXPECT_EQ(fs::file_size(store()), 0u);
}

TEST_F(FluxStoreTest, LongTextsAreCutAndMissingStoreIsNotCreatedByAppend) {
    // Appending needs an existing store: the call fails with kSaveFailed and creates nothing.
    EXPECT_EQ(AppendRecord(store(), SomeRecord(1, "x")).message, kSaveFailed);
    EXPECT_FALSE(fs::exists(store()));
    ASSERT_TRUE(EnsureStore(store()).ok());
    ASSERT_TRUE(AppendRecord(store(), SomeRecord(1, std::string(60, 'S'))).ok());
    // A 60-character source is stored cut to 45 characters. The read takes record 1, entry 7.
    EXPECT_EQ(ReadRecord(store(), 1, 0).record.entries[7].SourceText, std::string(45, 'S'));
}

// Each damaged image is written fresh, with the backup removed. Reading must report Damaged, and
// append and delete must both fail, leaving the bytes unchanged and making no backup.
TEST_F(FluxStoreTest, DamagedStoresAreRefusedAndLeftAlone) {
    ASSERT_TRUE(EnsureStore(store()).ok());
    ASSERT_TRUE(AppendRecord(store(), SomeRecord(1, "good")).ok());
    Bytes good = Read(store());
    Bytes badText = good;
    // Byte 17 of an entry is the source text's count byte (see the layout test). 46 is one more
    // than the 45 characters the field holds.
    badText[kFluxRecordSize - kFluxEntrySize + 17] = 46;   // last entry's source length beyond its field
    Bytes negative = good;
    negative[8 + 7] = 0xC0;                                 // entry 0's flux -2 sfu, below the no-data mark
    for (int i = 8; i < 15; ++i) negative[i] = 0;
    Bytes nan = good;
    for (int i = 8; i < 16; ++i) nan[i] = 0xFF;              // entry 0's flux is not a number
    struct Case {
        const char* what;
        Bytes bytes;
        const char* message;
    } cases[] = {
        {"cut short", Bytes(good.begin(), good.end() - 1), "not a whole number of 3600-byte flux records"},
        {"one byte too many", [&] { Bytes b = good; b.push_back(0); return b; }(), "not a whole number"},
        {"bad text length", badText, "record 1, entry 29"},
        {"not a number", nan, "record 1, entry 0: FluxSfu is not a finite number"},
        {"negative flux", negative, "record 1, entry 0: the flux -2.000000 sfu is out of range"},
    };
    for (const auto& c : cases) {
        Write(kFluxStoreName, c.bytes);
        fs::remove(backup());
        auto read = ReadStore(store());
        EXPECT_EQ(read.status.outcome, files::FileOutcome::Damaged) << c.what;
        EXPECT_NE(read.status.message.find(c.message), std::string::npos) << read.status.message;
        EXPECT_FALSE(AppendRecord(store(), SomeRecord(2, "more")).ok()) << c.what;
        EXPECT_FALSE(DeleteRecord(store(), 1).ok()) << c.what;
        EXPECT_EQ(Read(store()), c.bytes) << c.what;
        EXPECT_FALSE(fs::exists(backup())) << c.what;
    }
}

// The hook runs before the rename and returns false, so the delete stops there. The store must
// keep its two records byte for byte.
TEST_F(FluxStoreTest, AnInterruptedDeleteLeavesTheStoreAsItWas) {
    ASSERT_TRUE(EnsureStore(store()).ok());
    ASSERT_TRUE(AppendRecord(store(), SomeRecord(1, "a")).ok());
    ASSERT_TRUE(AppendRecord(store(), SomeRecord(2, "b")).ok());
    const Bytes before = Read(store());
    files::SaveHooks crash;
    crash.beforeRename = [](const fs::path&) { return false; };
    EXPECT_FALSE(DeleteRecord(store(), 1, crash).ok());
    EXPECT_EQ(Read(store()), before);
}

}  // namespace
