// The home station file: bytes spelt out by hand, round trips, the two
// spellings of its name, and damaged files refused with nothing changed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cfloat>
#include <limits>

#include "files/home_file.h"
#include "files/record_fixture.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using namespace moonrig;
using namespace moonrig::files;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes HandRecord() {
    Bytes b(72, 0);
    auto put = [&](std::size_t at, std::initializer_list<std::uint8_t> v) {
        for (auto x : v) b[at++] = x;
    };
    put(0, {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0});        // HomeLat -2.5
    put(10, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F});       // HomeLon 1.0
    put(20, {0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F});  // HomeHeight 0.1
    put(30, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80});             // HomeUtcOffset -0
    put(40, {4, 0xC9, 'l', 'a', 'n'});                      // HomeLocationName "Élan"
    for (std::size_t i = 45; i < 56; ++i) b[i] = 0x5A;      // leftovers of a longer name
    put(56, {6, 'N', '0', 'C', 'A', 'L', 'L', 0x33, 0x44}); // HomeCallSign "N0CALL" + leftovers
    put(65, {1, 2, 3, 4, 5, 6, 7});                         // reserved
    return b;
}

class HomeFileTest : public moonrig::testing::TempDirTest {
protected:
    HomeFileTest() : TempDirTest("home") {}
};

bool Same(long double a, long double b) { return a == b && std::signbit(a) == std::signbit(b); }

void ExpectSameHome(const HomeData& a, const HomeData& b, const std::string& why) {
    EXPECT_TRUE(Same(a.HomeLat, b.HomeLat)) << why;
    EXPECT_TRUE(Same(a.HomeLon, b.HomeLon)) << why;
    EXPECT_TRUE(Same(a.HomeHeight, b.HomeHeight)) << why;
    EXPECT_TRUE(Same(a.HomeUtcOffset, b.HomeUtcOffset)) << why;
    EXPECT_EQ(a.HomeCallSign, b.HomeCallSign) << why;
    EXPECT_EQ(a.HomeLocationName, b.HomeLocationName) << why;
    EXPECT_EQ(a.HomeLocator, b.HomeLocator) << why;
    EXPECT_TRUE(Same(a.ConfirmedLat, b.ConfirmedLat)) << why;
    EXPECT_TRUE(Same(a.ConfirmedLon, b.ConfirmedLon)) << why;
}

HomeData SomeHome() {
    HomeData h;
    h.HomeLat = 12.5L;
    h.HomeLon = -7.25L;
    h.HomeHeight = 120;
    h.HomeUtcOffset = 5.5L;
    h.HomeCallSign = "XX9XX";
    h.HomeLocationName = "Somewhere";
    h.HomeLocator = "IK02ug";
    h.ConfirmedLat = 1;
    h.ConfirmedLon = 2;
    return h;
}

}  // namespace

TEST(HomeFileLayout, IsSound) { EXPECT_TRUE(CheckLayout(kHomeLayout).empty()); }

TEST_F(HomeFileTest, ReadsTheHandRecordAndWritesItBackByteForByte) {
    Write(kHomeFileName, HandRecord());
    HomeFile file;
    HomeData home = SomeHome();
    ASSERT_TRUE(ReadHomeData(file, dir_, home).ok());
    EXPECT_EQ(home.HomeLat, -2.5L);
    EXPECT_EQ(home.HomeLon, 1.0L);
    EXPECT_EQ(home.HomeHeight, 0.1L);
    EXPECT_TRUE(Same(home.HomeUtcOffset, -0.0L));
    EXPECT_EQ(home.HomeLocationName, "Élan");
    EXPECT_EQ(home.HomeCallSign, "N0CALL");
    EXPECT_EQ(home.ConfirmedLat, -2.5L);
    EXPECT_EQ(home.ConfirmedLon, 1.0L);
    EXPECT_EQ(home.HomeLocator, "IK02ug") << "the locator is the window's to derive";

    ASSERT_TRUE(WriteHomeData(file, dir_, home).ok());
    EXPECT_EQ(Read(dir_ / kHomeFileName), HandRecord());

    home.HomeCallSign = "ABCDEFGHIJ";  // ten characters: the file keeps eight
    ASSERT_TRUE(WriteHomeData(file, dir_, home).ok());
    Bytes want = HandRecord();
    want[56] = 8;
    for (int i = 0; i < 8; ++i) want[57 + i] = static_cast<std::uint8_t>('A' + i);
    EXPECT_EQ(Read(dir_ / kHomeFileName), want);
    ASSERT_TRUE(ReadHomeData(file, dir_, home).ok());
    EXPECT_EQ(home.HomeCallSign, "ABCDEFGH");
}

TEST_F(HomeFileTest, ValuesRoundTripWhole) {
    struct Row {
        long double lat, lon, height, utc;
        const char* call;
        const char* location;
    };
    const Row rows[] = {
        {-37.9375L, 144.958333L, 35, 10, "N0CALL", "Élan Valley"},
        {90, -180, -400, -23.5L, "", ""},
        {-0.0L, 0.0L, -0.0L, 23.5L, "12345678", "123456789012345"},
        {-90, 180, 100000, -DBL_MIN, "ÄÖÜäöüß", "€‚ƒ„…†‡ˆ‰Š‹ŒŽ"},
        {DBL_MIN, -DBL_MIN, 0.1L, -0.1L, "a", "b"},
    };
    for (const auto& r : rows) {
        HomeFile file;
        HomeData out;
        out.HomeLat = r.lat, out.HomeLon = r.lon, out.HomeHeight = r.height, out.HomeUtcOffset = r.utc;
        out.HomeCallSign = r.call, out.HomeLocationName = r.location;
        ASSERT_TRUE(WriteHomeData(file, dir_, out).ok());
        EXPECT_TRUE(Same(out.ConfirmedLat, r.lat) && Same(out.ConfirmedLon, r.lon)) << "saving confirms the position";
        HomeFile fresh;
        HomeData in;
        ASSERT_TRUE(ReadHomeData(fresh, dir_, in).ok());
        ExpectSameHome(in, out, std::string("row ") + r.location);
    }
}

TEST_F(HomeFileTest, FixtureFromTheTableReadsBackFieldByField) {
    RecordFixture<HomeData> fx(kHomeLayout, 0xEE);
    auto values = DistinctValues(kHomeLayout);
    for (const auto& [f, v] : values) fx.Set(*f, v);
    Write(kHomeFileName, fx.bytes());
    HomeFile file;
    HomeData home;
    ASSERT_TRUE(ReadHomeData(file, dir_, home).ok());
    for (const auto& [f, v] : values) EXPECT_TRUE(GetField(home, *f) == v) << f->name;
    ASSERT_TRUE(WriteHomeData(file, dir_, home).ok());
    EXPECT_EQ(Read(dir_ / kHomeFileName), fx.bytes());
}

// Written under one name; the other spelling is read only when it is alone.
TEST_F(HomeFileTest, TheOtherSpellingIsReadWhenOnlyItExists) {
    HomeFile file;
    HomeData home;
    EXPECT_EQ(ReadHomeData(file, dir_, home).outcome, FileOutcome::NotFound);

    Write("EcholabHome.dat", HandRecord());
    ASSERT_TRUE(ReadHomeData(file, dir_, home).ok());
    EXPECT_EQ(home.HomeLat, -2.5L);

    home.HomeLat = 45;
    ASSERT_TRUE(WriteHomeData(file, dir_, home).ok());
    EXPECT_TRUE(fs::exists(dir_ / "EcholabHome.DAT"));
    EXPECT_EQ(HomeFileToRead(dir_), dir_ / "EcholabHome.DAT");
    HomeData again;
    ASSERT_TRUE(ReadHomeData(file, dir_, again).ok());
    EXPECT_EQ(again.HomeLat, 45) << "the file just written wins over the old spelling";
}

TEST_F(HomeFileTest, DamagedFilesAreRefusedAndChangeNothing) {
    const Bytes hand = HandRecord();
    Bytes twoRecords = hand;
    twoRecords.insert(twoRecords.end(), hand.begin(), hand.end());
    Bytes garbage(72);
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);
    Bytes allOnes(72, 0xFF);
    Bytes longName = HandRecord();
    longName[40] = 16;
    Bytes twoAndAHalf = twoRecords;
    twoAndAHalf.resize(72 * 2 + 36);
    struct Case {
        const char* what;
        Bytes bytes;
        const char* expected;
    };
    const Case cases[] = {
        {"zero length", {}, "it is empty"},
        {"cut at a field boundary", Bytes(hand.begin(), hand.begin() + 40), "40 bytes"},
        {"cut inside a field", Bytes(hand.begin(), hand.begin() + 45), "45 bytes"},
        {"cut inside the third record", twoAndAHalf, "180 bytes"},
        {"garbage", garbage, "is not a finite number"},
        {"all ones", allOnes, "HomeLat is not a finite number"},
        {"name length beyond its field", longName, "length byte of HomeLocationName (16) is beyond its 15 characters"},
    };
    for (const auto& c : cases) {
        HomeFile file;
        HomeData home = SomeHome();
        const HomeData before = home;
        auto path = Write(kHomeFileName, c.bytes);
        auto status = ReadHomeData(file, dir_, home);
        EXPECT_EQ(status.outcome, FileOutcome::Damaged) << c.what;
        EXPECT_NE(status.message.find(path.string()), std::string::npos) << status.message;
        EXPECT_NE(status.message.find(c.expected), std::string::npos) << c.what << ": " << status.message;
        ExpectSameHome(home, before, c.what);
        EXPECT_EQ(std::count(file.Raw().begin(), file.Raw().end(), 0), 72) << c.what << ": buffer untouched";
    }

    fs::remove(dir_ / kHomeFileName);
    fs::create_directory(dir_ / kHomeFileName);
    HomeFile file;
    HomeData home = SomeHome();
    auto status = ReadHomeData(file, dir_, home);
    EXPECT_EQ(status.outcome, FileOutcome::Damaged);
    EXPECT_NE(status.message.find("is a folder"), std::string::npos) << status.message;
    ExpectSameHome(home, SomeHome(), "a folder");
}

// Cut exactly after a whole record, a file is indistinguishable from a sound
// shorter one: its last whole record is used.
TEST_F(HomeFileTest, TheLastWholeRecordIsUsed) {
    Bytes first = HandRecord();
    Bytes second = HandRecord();
    second[9] = 0x40;  // HomeLat +2.5
    Bytes file = first;
    file.insert(file.end(), second.begin(), second.end());
    Write(kHomeFileName, file);
    HomeFile hf;
    HomeData home;
    ASSERT_TRUE(ReadHomeData(hf, dir_, home).ok());
    EXPECT_EQ(home.HomeLat, 2.5L);
}
