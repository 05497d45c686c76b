// A short fuzz run over the file readers: the files we ship (and a home
// file) mutated a few thousand times with a fixed seed, as a damaged disk or
// a hostile hand would. Every load either refuses the file or leaves only
// finite figures in every panel and result. The settings file is read by
// the windows' own settings class, not by the core, so it is not run here.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <random>

#include "astro/ephemeris.h"
#include "files/home_file.h"
#include "files/record_fixture.h"
#include "files/station_load.h"
#include "link/fields.h"
#include "receiver/rx_fields.h"
#include "receiver/rx_file.h"
#include "temp_dir.h"
#include "test_support.h"
#include "files/source_dir.h"

namespace fs = std::filesystem;
using namespace moonrig;
using namespace moonrig::files;

namespace {

class FuzzTest : public moonrig::testing::TempDirTest {
protected:
    FuzzTest() : TempDirTest("fuzz") {}

    static Bytes Shipped(const char* name) { return Read(moonrig::SourceDirectory() / "data" / name); }

    // One mutation of `b`: bits flipped, bytes set, a 10-byte real replaced
    // by a value no control gives, or the length changed.
    Bytes Mutate(Bytes b, std::size_t recordSize) {
        std::uniform_int_distribution<int> kind(0, 9);
        auto at = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); };
        const int k = kind(rng_);
        if (b.empty()) return b;
        if (k <= 3) {
            for (int i = 0, n = 1 + static_cast<int>(at(8)); i < n; ++i) b[at(b.size())] ^= static_cast<std::uint8_t>(1u << at(8));
        } else if (k <= 6) {
            for (int i = 0, n = 1 + static_cast<int>(at(4)); i < n; ++i) b[at(b.size())] = static_cast<std::uint8_t>(at(256));
        } else if (k <= 8 && b.size() >= 10) {
            static const std::uint8_t specials[][10] = {
                {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},                         // 0
                {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F},                // +inf
                {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xFF},                // NaN
                {0x5E, 0x2B, 0x2A, 0x5B, 0x66, 0x8E, 0xD1, 0xA3, 0x5D, 0x74},  // about 1e4000
                {0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0xC0},                // -4
                {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x00},                // a denormal-range tiny value
            };
            const std::size_t off = at(b.size() - 9);
            const auto& s = specials[at(std::size(specials))];
            std::copy(std::begin(s), std::end(s), b.begin() + static_cast<std::ptrdiff_t>(off));
        } else {
            // A length that is not a whole number of records, or a second record.
            if (at(2) == 0) b.resize(b.size() - 1 - at(std::min<std::size_t>(b.size(), recordSize) - 1));
            else b.insert(b.end(), b.begin(), b.begin() + static_cast<std::ptrdiff_t>(std::min(b.size(), recordSize)));
        }
        return b;
    }

    std::mt19937 rng_{20260314};
};

// The fields of the station file's last record that differ from the shipped file's.
std::string Changed(const std::vector<std::uint8_t>& shipped, const std::vector<std::uint8_t>& mutated) {
    if (mutated.size() < kStationFileRecordSize) return "short";
    const std::span<const std::uint8_t> last(mutated.data() + mutated.size() - kStationFileRecordSize, kStationFileRecordSize);
    std::string out;
    for (const auto& f : kStationFields) {
        const auto a = DecodeField<StationFileRecord>(shipped, f), b = DecodeField<StationFileRecord>(last, f);
        if (a && b && !detail::SameValue(*a, *b)) out += std::string(f.name) + "=" + ShowFieldValue(*b) + " ";
    }
    return out;
}

bool ShowsNonFinite(const std::string& text) {
    std::string lower;
    for (char ch : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos;
}

// Every panel of the display model and every real of the records.
void ExpectAllFinite(const Calculator& c, const std::string& why) {
    for (const auto& p : c.display.link) {
        if (!p.visible) continue;
        ASSERT_FALSE(ShowsNonFinite(p.text)) << why << ": " << p.text;
    }
    for (const auto& station : c.display.station) {
        for (const auto& p : station) {
            if (!p.visible) continue;
            ASSERT_FALSE(ShowsNonFinite(p.text)) << why << ": " << p.text;
        }
    }
    for (Station s : {Station::A, Station::B}) {
        for (const auto& f : ResultFields()) {
            if (auto m = std::get_if<Real StationResults::*>(&f.member)) {
                ASSERT_TRUE(std::isfinite(c.res(s).*(*m))) << why << ": " << f.name;
            }
        }
        for (const auto& f : StationFields()) {
            if (auto m = std::get_if<Real StationParams::*>(&f.member)) {
                ASSERT_TRUE(std::isfinite(c.st(s).*(*m))) << why << ": " << f.name;
            }
        }
    }
    for (const auto& f : LinkFields()) {
        if (auto m = std::get_if<Real LinkParams::*>(&f.member)) {
            ASSERT_TRUE(std::isfinite(c.link.*(*m))) << why << ": " << f.name;
        }
    }
}

}  // namespace

TEST_F(FuzzTest, MutatedFilesAreRefusedOrShowOnlyFiniteFigures) {
    int loaded[4] = {}, refused[4] = {};

    // Station files, loaded as the load buttons do, one after another.
    moonrig::testing::Fixture station;
    StationFiles files;
    files.programDir = dir_;
    files.fallBackToDefault = false;
    files.rememberLastFile = false;
    const Bytes cal = Shipped("Default.cal");
    for (int i = 0; i < 700; ++i) {
        const auto path = Write("fuzz.cal", Mutate(cal, kStationFileRecordSize));
        station.prompter.shown.clear();
        const LoadMode mode = static_cast<LoadMode>(i % 3);
        if (LoadAndRefresh(station.c, files, mode, path).ok()) {
            ++loaded[0];
            ExpectAllFinite(station.c, "station file " + std::to_string(i) + " (" + Changed(cal, Read(path)) + ")");
        } else {
            ++refused[0];
        }
        if (HasFatalFailure()) return;
    }

    // Receiver files.
    RxCalcState s = StartupRxCalcState();
    RxCalcResults r;
    RxDataFile rx;
    const Bytes rec = Shipped("Default.rec");
    for (int i = 0; i < 1500; ++i) {
        if (ReadRxFile(rx, Write("fuzz.rec", Mutate(rec, kRxFileRecordSize)), s, r).ok()) {
            ++loaded[1];
            for (const auto& f : RxResultFields()) ASSERT_TRUE(std::isfinite(r.*f.Member)) << "receiver file " << i << ": " << f.Name;
        } else {
            ++refused[1];
        }
    }

    // Home files: the position read must give finite Moon figures.
    HomeData home;
    home.HomeLat = -37.9375L, home.HomeLon = 144.958333L, home.HomeHeight = 35, home.HomeUtcOffset = 10;
    home.HomeCallSign = "VK3ABC", home.HomeLocationName = "Melbourne";
    HomeFile writer;
    ASSERT_TRUE(WriteHomeData(writer, dir_, home).ok());
    const Bytes homeBytes = Read(dir_ / kHomeFileName);
    HomeFile reader;
    for (int i = 0; i < 400; ++i) {
        Write(kHomeFileName, Mutate(homeBytes, 72));
        if (ReadHomeData(reader, dir_, home).ok()) {
            ++loaded[2];
            const auto m = astro::compute({static_cast<double>(home.HomeLat), static_cast<double>(home.HomeLon),
                                           static_cast<double>(home.HomeHeight)},
                                          {2026, 3, 14, 12, 0, 0}, astro::Body::Moon, 1296);
            ASSERT_TRUE(std::isfinite(m.GetAzimuth()) && std::isfinite(m.GetElevation())) << "home file " << i;
        } else {
            ++refused[2];
        }
    }

    // The last-file pointer: whatever it holds, the start-up reads a file of
    // the program folder or falls back.
    const Bytes pointer = Shipped("LastFile.DAT");
    for (int i = 0; i < 1000; ++i) {
        Write("LastFile.DAT", Mutate(pointer, 31));
        station.prompter.shown.clear();
        StationFiles f;
        f.programDir = dir_;
        const fs::path chosen = StartUpStationFile(station.c, f);
        if (chosen.empty()) {
            ++refused[3];
        } else {
            ++loaded[3];
            ASSERT_EQ(chosen.parent_path(), dir_) << "pointer " << i << " led to " << chosen;
            ASSERT_NE(chosen.filename().string().find_first_not_of('\0'), std::string::npos);
        }
    }

    // Both ways happen for every reader.
    for (int k = 0; k < 4; ++k) {
        EXPECT_GT(loaded[k], 0) << k;
        EXPECT_GT(refused[k], 0) << k;
    }
}
