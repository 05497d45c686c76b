// The receiver data file: bytes spelt out by hand, round trips through save
// and read, the last of several records, a missing file, damaged files
// refused with nothing changed, and the safe save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/record_fixture.h"
#include "receiver/rx_fields.h"
#include "receiver/rx_file.h"
#include "receiver/rx_tables.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using namespace moonrig;
using Bytes = std::vector<std::uint8_t>;

namespace {

class RxFileTest : public moonrig::testing::TempDirTest {
protected:
    RxFileTest() : TempDirTest("rxfile") {}
    void SetUp() override {
        TempDirTest::SetUp();
        state_ = StartupRxCalcState();
        RecalculateReceiver(state_, results_);
    }

    RxDataFile file_;
    RxCalcState state_;
    RxCalcResults results_;
};

// Every input and result, bit for bit: "nothing changed" means exactly that.
void ExpectUnchanged(const RxCalcState& a, const RxCalcResults& ra, const RxCalcState& b, const RxCalcResults& rb) {
    for (const auto& f : RxStateFields())
        std::visit([&](auto m) { EXPECT_EQ(a.*m, b.*m) << "state " << f.Name; }, f.Member);
    for (const auto& f : RxResultFields()) EXPECT_EQ(ra.*f.Member, rb.*f.Member) << "result " << f.Name;
}

// A 160-byte receiver record spelt out byte by byte in the file format: the LNA
// off, cable 1 row 5, cable 2 row 20, connector row 2, band 3 (432 MHz),
// 4 connectors, 2500 Hz, LNA NF 0.5 dB, gain 20 dB, receiver NF 6 dB, cable 1
// 25 long, cable 2 1.5 long, spill-over 12 K, feed-through 3 K, VSWR 2,
// relay 0.25 dB, cold sky 40 K, termination 290, frequency 433 MHz.
const Bytes kHandRecord = [] {
    Bytes b = {
        0x00, 0x00, 0x00, 0x00,                                      //   0 LNA in chain: no
        0x05, 0x00, 0x00, 0x00,                                      //   4 cable 1 type 5
        0x14, 0x00, 0x00, 0x00,                                      //   8 cable 2 type 20
        0x02, 0x00, 0x00, 0x00,                                      //  12 connector type 2
        0x03, 0x00, 0x00, 0x00,                                      //  16 band 3
        0x04, 0x00, 0x00, 0x00,                                      //  20 4 connectors
        0, 0, 0, 0, 0, 0, 0x40, 0x9C, 0x0A, 0x40,                    //  24 2500
        0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F,                       //  34 0.5
        0, 0, 0, 0, 0, 0, 0, 0xA0, 0x03, 0x40,                       //  44 20
        0, 0, 0, 0, 0, 0, 0, 0xC0, 0x01, 0x40,                       //  54 6
        0, 0, 0, 0, 0, 0, 0, 0xC8, 0x03, 0x40,                       //  64 25
        0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F,                       //  74 1.5
        0, 0, 0, 0, 0, 0, 0, 0xC0, 0x02, 0x40,                       //  84 12
        0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0x40,                       //  94 3
        0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x40,                       // 104 2
        0, 0, 0, 0, 0, 0, 0, 0x80, 0xFD, 0x3F,                       // 114 0.25
        0, 0, 0, 0, 0, 0, 0, 0xA0, 0x04, 0x40,                       // 124 40
        0, 0, 0, 0, 0, 0, 0, 0x91, 0x07, 0x40,                       // 134 290
        0, 0, 0, 0, 0, 0, 0x80, 0xD8, 0x07, 0x40,                    // 144 433
        0x11, 0x22, 0x33, 0x44, 0x55, 0x66,                          // 154 reserved
    };
    return b;
}();

}  // namespace

TEST(ReceiverFile, LayoutCoversTheRecordWithoutGaps) {
    EXPECT_TRUE(files::CheckLayout(kRxFileLayout).empty());
    std::size_t next = 0;
    for (const auto& f : kRxFileFields) {
        EXPECT_EQ(f.offset, next) << f.name;
        next = f.offset + f.size();
    }
    EXPECT_EQ(next, 154u) << "six reserved bytes end the record";
    EXPECT_EQ(kHandRecord.size(), kRxFileRecordSize);
}

TEST_F(RxFileTest, ReadsAHandMadeRecord) {
    state_.RxMetric = false;   // not stored: the lengths are read in the unit in use
    state_.Terminated = true;
    state_.LnaAmbientK = 250;
    ASSERT_TRUE(ReadRxFile(file_, Write("hand.rec", kHandRecord), state_, results_).ok());

    EXPECT_FALSE(state_.LnaOn);
    EXPECT_EQ(state_.Cable1Type, 5);
    EXPECT_EQ(state_.Cable2Type, 20);
    EXPECT_EQ(state_.ConnectorType, 2);
    EXPECT_EQ(state_.RxBandIndex, 3);
    EXPECT_EQ(state_.ConnectorCount, 4);
    const struct {
        const char* name;
        long double got, want;
    } reals[] = {
        {"BandwidthHz", state_.BandwidthHz, 2500},
        {"LnaNfDb", state_.LnaNfDb, 0.5L},
        {"LnaGainDb", state_.LnaGainDb, 20},
        {"RxNfDb", state_.RxNfDb, 6},
        {"Cable1Length", state_.Cable1Length, 25},
        {"Cable2Length", state_.Cable2Length, 1.5L},
        {"SpillOverK", state_.SpillOverK, 12},
        {"FeedThruK", state_.FeedThruK, 3},
        {"Vswr", state_.Vswr, 2},
        {"RelayLossDb", state_.RelayLossDb, 0.25L},
        {"ColdSkyK", state_.ColdSkyK, 40},
        // What follows from the record rather than being in it:
        {"FrequencyMHz (the band's, not the 433 stored)", state_.FrequencyMHz, 432},
        {"ReflectionCoeff", state_.ReflectionCoeff, 1.0L / 3},
        {"Cable1LossPer100m", state_.Cable1LossPer100m, *CoaxLossPer100m(5, 3)},
        {"Cable2LossPer100m", state_.Cable2LossPer100m, *CoaxLossPer100m(20, 3)},
        {"ConnectorLossDb", state_.ConnectorLossDb, 4 * *ConnectorLossEachDb(2, 3)},
    };
    for (const auto& r : reals) EXPECT_NEAR(r.got, r.want, 1e-15L) << r.name;
    EXPECT_EQ(state_.TerminationTemp, kTerminationTempAfterFileRead);
    EXPECT_FALSE(state_.RxMetric);
    EXPECT_TRUE(state_.Terminated);
    EXPECT_EQ(state_.LnaAmbientK, 250);

    RxCalcResults fresh;
    RecalculateReceiver(state_, fresh);
    EXPECT_EQ(results_.SystemTempK, fresh.SystemTempK) << "the results follow the record";
}

TEST_F(RxFileTest, WritesTheRecordByteForByte) {
    // Reading the hand-made record and saving it gives the same bytes back,
    // the reserved ones included, except the frequency (now the band's 432)
    // and the termination reference (now the reader's 290, as before).
    ReadRxFile(file_, Write("hand.rec", kHandRecord), state_, results_);
    const fs::path out = dir_ / "out.rec";
    ASSERT_TRUE(SaveRxFile(file_, out, state_).ok());
    Bytes want = kHandRecord;
    const Bytes f432 = {0, 0, 0, 0, 0, 0, 0, 0xD8, 0x07, 0x40};
    std::copy(f432.begin(), f432.end(), want.begin() + 144);
    EXPECT_EQ(Read(out), want);
}

TEST_F(RxFileTest, StartUpValuesOnDisk) {
    const fs::path out = dir_ / "startup.rec";
    ASSERT_TRUE(SaveRxFile(file_, out, state_).ok());
    const Bytes got = Read(out);
    ASSERT_EQ(got.size(), kRxFileRecordSize);
    const struct {
        std::size_t offset;
        Bytes bytes;
        const char* what;
    } spots[] = {
        {0, {1, 0, 0, 0}, "LNA in chain"},
        {4, {22, 0, 0, 0}, "cable 1 type"},
        {8, {23, 0, 0, 0}, "cable 2 type"},
        {16, {5, 0, 0, 0}, "band"},
        {24, {0, 0, 0, 0, 0, 0, 0, 0xF0, 0x05, 0x40}, "bandwidth 120"},
        {104, {0, 0, 0, 0, 0, 0, 0, 0xA0, 0xFF, 0x3F}, "VSWR 1.25"},
        {134, {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x03, 0x40}, "termination 20"},
        {144, {0, 0, 0, 0, 0, 0, 0, 0xA2, 0x09, 0x40}, "frequency 1296"},
        {154, {0, 0, 0, 0, 0, 0}, "reserved, zero before any read"},
    };
    for (const auto& s : spots)
        EXPECT_EQ(Bytes(got.begin() + s.offset, got.begin() + s.offset + s.bytes.size()), s.bytes) << s.what;
}

// Saving and reading back restores every stored field, whatever its value.
TEST_F(RxFileTest, RoundTripOfEveryStoredField) {
    files::RecordFixture<RxFileRecord> fixture(kRxFileLayout);
    for (const auto& [field, value] : files::DistinctValues(kRxFileLayout)) fixture.Set(*field, value);
    ASSERT_TRUE(ReadRxFile(file_, Write("distinct.rec", fixture.bytes()), state_, results_).ok());
    const RxCalcState saved = state_;
    ASSERT_TRUE(SaveRxFile(file_, dir_ / "again.rec", saved).ok());

    RxDataFile other;   // a fresh run of the program
    RxCalcState back = StartupRxCalcState();
    RxCalcResults backResults;
    ASSERT_TRUE(ReadRxFile(other, dir_ / "again.rec", back, backResults).ok());
    ExpectUnchanged(saved, results_, back, backResults);
}

TEST_F(RxFileTest, LengthsKeepTheirNumberAcrossUnits) {
    state_.Cable1Length = 12.7L;
    ASSERT_TRUE(SaveRxFile(file_, dir_ / "metric.rec", state_).ok());
    RxCalcState imperial = StartupRxCalcState();
    imperial.RxMetric = false;
    ASSERT_TRUE(ReadRxFile(file_, dir_ / "metric.rec", imperial, results_).ok());
    EXPECT_EQ(imperial.Cable1Length, 12.7L);
    EXPECT_FALSE(imperial.RxMetric);
}

TEST_F(RxFileTest, TheLastOfSeveralRecordsIsUsed) {
    Bytes three;
    for (int band : {1, 2, 8}) {
        files::RecordFixture<RxFileRecord> r(kRxFileLayout);
        r.Set("RxBandIndex", std::int32_t{band}).Set("Vswr", 1.5L).Set("BandwidthHz", 100.0L * band);
        three.insert(three.end(), r.bytes().begin(), r.bytes().end());
    }
    ASSERT_TRUE(ReadRxFile(file_, Write("three.rec", three), state_, results_).ok());
    EXPECT_EQ(state_.RxBandIndex, 8);
    EXPECT_EQ(state_.BandwidthHz, 800);
    EXPECT_EQ(state_.FrequencyMHz, 5760);
}

TEST_F(RxFileTest, MissingFileKeepsTheInputsButSettlesTheRest) {
    state_.Vswr = 3;             // changed without deriving the mismatch
    state_.Cable1LossPer100m = 99;
    const RxCalcState before = state_;
    const auto status = ReadRxFile(file_, dir_ / kDefaultRxFileName, state_, results_);
    EXPECT_EQ(status.outcome, files::FileOutcome::NotFound);
    EXPECT_EQ(state_.Vswr, 3);
    EXPECT_EQ(state_.ColdSkyK, before.ColdSkyK);
    EXPECT_NEAR(state_.ReflectionCoeff, 0.5L, 1e-18L) << "the mismatch follows the VSWR";
    EXPECT_EQ(state_.Cable1LossPer100m, 4.7507L) << "the band's table loss is selected again";
    EXPECT_EQ(state_.TerminationTemp, kTerminationTempAfterFileRead);
}

TEST_F(RxFileTest, DamagedFilesAreRefusedWithNothingChanged) {
    // A first good read fills the record buffer with these reserved bytes.
    ASSERT_TRUE(ReadRxFile(file_, Write("good.rec", kHandRecord), state_, results_).ok());
    // Then the state moves on to values a read would settle differently.
    state_.ColdSkyK = 77;
    state_.TerminationTemp = 20;
    state_.Vswr = 3;   // mismatch not derived yet
    state_.FrequencyMHz = 1000;
    RecalculateReceiver(state_, results_);

    Bytes nanRecord = kHandRecord;
    const Bytes nan = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F};
    std::copy(nan.begin(), nan.end(), nanRecord.begin() + 104);
    Bytes unnormal = kHandRecord;
    unnormal[24 + 7] = 0x1C;   // the bandwidth's integer bit cleared
    Bytes longer = kHandRecord;
    longer.push_back(0);
    Bytes twoAndABit = kHandRecord;
    twoAndABit.insert(twoAndABit.end(), kHandRecord.begin(), kHandRecord.end());
    twoAndABit.resize(2 * kRxFileRecordSize + 40);

    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"short", Bytes(kHandRecord.begin(), kHandRecord.begin() + 159)},
        {"one byte too long", longer},
        {"a partial third record", twoAndABit},
        {"NaN VSWR", nanRecord},
        {"unnormal bandwidth", unnormal},
    };
    for (const auto& c : cases) {
        const RxCalcState before = state_;
        const RxCalcResults beforeResults = results_;
        const auto status = ReadRxFile(file_, Write("bad.rec", c.bytes), state_, results_);
        EXPECT_EQ(status.outcome, files::FileOutcome::Damaged) << c.what;
        EXPECT_NE(status.message.find("bad.rec"), std::string::npos) << c.what << ": " << status.message;
        ExpectUnchanged(before, beforeResults, state_, results_);
    }
    // The record buffer was not touched either: the next save still carries
    // the reserved bytes of the last good file.
    ASSERT_TRUE(SaveRxFile(file_, dir_ / "next.rec", state_).ok());
    const Bytes saved = Read(dir_ / "next.rec");
    EXPECT_EQ(Bytes(saved.begin() + 154, saved.end()), Bytes(kHandRecord.begin() + 154, kHandRecord.end()));
}

TEST_F(RxFileTest, AFailedSaveLeavesTheOldFile) {
    const fs::path target = Write("keep.rec", kHandRecord);
    files::SaveHooks crash;
    crash.beforeRename = [](const fs::path&) { return false; };
    state_.ColdSkyK = 5;
    EXPECT_EQ(SaveRxFile(file_, target, state_, crash).outcome, files::FileOutcome::Failed);
    EXPECT_EQ(Read(target), kHandRecord);

    const auto status = SaveRxFile(file_, dir_ / "no such folder" / "x.rec", state_);
    EXPECT_EQ(status.outcome, files::FileOutcome::Failed);
    EXPECT_FALSE(status.message.empty());
    EXPECT_FALSE(fs::exists(dir_ / "no such folder"));
}

TEST(ReceiverFileNames, CurrentNameStatusLineAndDefault) {
    EXPECT_EQ(RxFileCurrentName("/x/My 10 GHz.rec"), "My 10 GHz");
    EXPECT_EQ(RxFileStatusLine("/x/My 10 GHz.rec"), "Current Receiver File = My 10 GHz.rec");
    const std::string longName = "A receive chain with a rather long name.rec";
    EXPECT_EQ(RxFileCurrentName(longName), "A receive chain with a rather ");
    EXPECT_EQ(RxFileCurrentName("ÄÖÜäöüßéèêÄÖÜäöüßéèêÄÖÜäöüßéèêXYZ.rec"), "ÄÖÜäöüßéèêÄÖÜäöüßéèêÄÖÜäöüßéèê")
        << "characters, not bytes";
    EXPECT_EQ(RxFileToRead("", "/d"), fs::path("/d/Default.rec"));
    EXPECT_EQ(RxFileToRead("Mine", "/d"), fs::path("/d/Mine.rec"));
}
