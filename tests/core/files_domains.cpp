// Every number a file holds is held to the domain of its field: for each
// field of the station, receiver and home layouts, a value just inside its
// domain loads, and values just outside, beyond the double range or not
// finite are refused with a message naming the file, the field and the value,
// with nothing changed. The spin buttons stay inside the same table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>

#include "files/home_file.h"
#include "files/record_fixture.h"
#include "files/station_file.h"
#include "link/fields.h"
#include "receiver/rx_file.h"
#include "temp_dir.h"

using namespace moonrig;
using namespace moonrig::files;

namespace {

class DomainTest : public moonrig::testing::TempDirTest {
protected:
    DomainTest() : TempDirTest("domains") {}

    // One layout: `load` reads the file into the program's records and
    // `snapshot` gives those records as bytes, to see that a refusal changes
    // nothing. Fields whose load rule replaces every value are skipped.
    template <class R>
    void ExpectDomainsHeld(const Layout<R>& layout, const std::string& fileName, const std::set<std::string>& replacedByRule,
                           const std::function<FileStatus(const std::filesystem::path&)>& load,
                           const std::function<Bytes()>& snapshot) {
        int checked = 0;
        for (const auto& f : layout.fields) {
            if (f.type == FieldType::Flag || f.type == FieldType::Text || replacedByRule.count(f.name)) continue;
            const Domain& d = f.domain;
            const bool anyWhole = d.min <= -2147483648.0L && d.max >= 2147483647.0L;
            const bool anyFinite = d.min <= -1e300L && d.max >= 1e300L;
            struct Case {
                long double value;
                bool inside;
            };
            std::vector<Case> cases;
            if (!anyWhole && !anyFinite) {
                const auto delta = [&](long double bound) {
                    return d.whole ? 1.0L : std::max<long double>(std::fabs(bound), 1) * 1e-6L;
                };
                cases.push_back({d.minOpen ? d.min + delta(d.min) : d.min, true});
                cases.push_back({d.minOpen ? d.min : d.min - delta(d.min), false});
                cases.push_back({d.max, true});
                cases.push_back({d.max + delta(d.max), false});
            }
            if (f.type == FieldType::ExtendedReal) cases.push_back({1e4000L, false});  // beyond the double range
            if (f.type == FieldType::Int32 && !anyWhole) {
                cases.push_back({2147483647.0L, false});
                cases.push_back({-2147483648.0L, false});
            }
            for (const Case& k : cases) {
                ++checked;
                RecordFixture<R> fx(layout);
                fx.Set(f, NumberAs(f.type, k.value));
                const auto path = Write(fileName, fx.bytes());
                const Bytes before = snapshot();
                const FileStatus st = load(path);
                const std::string what = std::string(layout.kind) + " " + f.name + " = " + std::to_string(k.value);
                if (k.inside) {
                    EXPECT_TRUE(st.ok()) << what << ": " << st.message;
                    continue;
                }
                EXPECT_EQ(st.outcome, FileOutcome::Damaged) << what;
                EXPECT_NE(st.message.find(path.string()), std::string::npos) << st.message;
                EXPECT_NE(st.message.find(std::string(f.name) + " = "), std::string::npos) << st.message;
                EXPECT_EQ(snapshot(), before) << what << ": a refused file changed the records";
            }
            if (f.type == FieldType::ExtendedReal) {
                // Not a number at all: an infinity's bytes.
                RecordFixture<R> fx(layout);
                fx.Bytes(f.offset, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F});
                const FileStatus st = load(Write(fileName, fx.bytes()));
                EXPECT_EQ(st.outcome, FileOutcome::Damaged) << f.name;
                EXPECT_NE(st.message.find(f.name), std::string::npos) << st.message;
            }
        }
        EXPECT_GT(checked, 0);
    }
};

template <class R>
std::vector<std::uint8_t> AsBytes(const Layout<R>& layout, const R& r) {
    std::vector<std::uint8_t> b(layout.recordSize, 0);
    EncodeRecord(layout, b, r);
    return b;
}

}  // namespace

TEST_F(DomainTest, StationFileFields) {
    Calculator c;
    InitialiseStartState(c);
    ExpectDomainsHeld<StationFileRecord>(
        kStationLayout, "domain.cal", {"MoonSliderPosition", "Resolution", "BandIndex"},
        [&](const auto& path) {
            StationFile file;
            return ReadStationFile(file, path, {LoadMode::Combined, true}, c);
        },
        [&] { return AsBytes(kStationLayout, StationRecordFromModel(c)); });
}

TEST_F(DomainTest, ReceiverFileFields) {
    RxCalcState s = StartupRxCalcState();
    RxCalcResults r;
    RecalculateReceiver(s, r);
    ExpectDomainsHeld<RxFileRecord>(
        kRxFileLayout, "domain.rec", {},
        [&](const auto& path) {
            RxDataFile file;
            return ReadRxFile(file, path, s, r);
        },
        [&] {
            auto b = AsBytes(kRxFileLayout, RxFileRecordFromState(s));
            b.push_back(s.Terminated);
            return b;
        });
}

TEST_F(DomainTest, HomeFileFields) {
    HomeData home;
    home.HomeLat = 51.5L, home.HomeCallSign = "G0ABC";
    ExpectDomainsHeld<HomeData>(
        kHomeLayout, kHomeFileName, {},
        [&](const auto& path) {
            HomeFile file;
            return ReadHomeData(file, path.parent_path(), home);
        },
        [&] {
            auto b = AsBytes(kHomeLayout, home);
            b.push_back(home.ConfirmedLat == home.HomeLat);
            return b;
        });
}

// The load rules that replace a stored value run before the check: each of
// these values lies outside its field's domain, yet the file loads with the
// rule's value.
TEST_F(DomainTest, LoadRulesReplaceBeforeTheCheck) {
    struct Rule {
        const char* field;
        long double stored;
        std::function<bool(const Calculator&)> holds;
    };
    const Rule rules[] = {
        {"GroundTempA", 0, [](const Calculator& c) { return c.st(Station::A).GroundTemp == 290; }},
        {"GroundTempB", 0, [](const Calculator& c) { return c.st(Station::B).GroundTemp == 290; }},
        {"MoonDistance", 9.5L, [](const Calculator& c) { return c.link.MoonDistance == 356400; }},
        {"MoonSliderPosition", 250, [](const Calculator& c) { return c.moon.SliderPosition == 0; }},
        {"MoonSliderPosition", -7, [](const Calculator& c) { return c.moon.SliderPosition == 0; }},
        {"Resolution", 1e30L, [](const Calculator& c) { return c.link.Resolution == 2; }},
    };
    for (const Rule& r : rules) {
        RecordFixture<StationFileRecord> fx(kStationLayout);
        fx.Set(r.field, r.stored);
        Calculator c;
        InitialiseStartState(c);
        StationFile file;
        const FileStatus st = ReadStationFile(file, Write("rule.cal", fx.bytes()), {LoadMode::Combined, true}, c);
        ASSERT_TRUE(st.ok()) << r.field << ": " << st.message;
        EXPECT_TRUE(r.holds(c)) << r.field << " = " << static_cast<double>(r.stored);
    }
    // A band row the selector lacks is a user frequency.
    RecordFixture<StationFileRecord> fx(kStationLayout);
    fx.Set("BandIndex", std::int32_t{99});
    StationFile file;
    auto loaded = file.Load(Write("band.cal", fx.bytes()), {});
    ASSERT_TRUE(loaded.status.ok()) << loaded.status.message;
    EXPECT_EQ(loaded.record->BandIndex, -1);
}

// Whatever the spin buttons do, fine or coarse, the inputs stay inside the
// domains the files and --set are held to: 200 steps down from the start
// state, and up from the top of the domain for the spins that stop there.
TEST(Domains, SpinButtonsStayInsideTheTable) {
    struct Spin {
        const char* name;
        bool stopsAtTop;
    };
    const Spin spins[] = {{"TxPower", true},     {"FeedLoss", true},       {"LNANf", true},
                          {"LNALoss", true},     {"LNAGain", true},        {"LNARxLoss", true},
                          {"RxNF", true},        {"RxBandwidth", true},    {"SpillPct", true},
                          {"DishDiam", true},    {"FocalRatio", false},    {"MeshWireDiam", true},
                          {"MeshSpacingHoriz", true}, {"MeshSpacingVert", true}, {"StackIndex", false}};
    auto value = [](const Calculator& c, const char* name) {
        for (const auto& f : StationFields())
            if (f.name == name) {
                if (auto p = std::get_if<Real StationParams::*>(&f.member)) return c.st(Station::A).*(*p);
                if (auto p = std::get_if<int StationParams::*>(&f.member)) return static_cast<Real>(c.st(Station::A).*(*p));
            }
        return Real(-1);
    };
    const FieldAddress::Scope A = FieldAddress::Scope::A;
    for (bool coarse : {false, true}) {
        for (const Spin& spin : spins) {
            Calculator c;
            InitialiseStartState(c);
            if (coarse) ToggleMultiplier(c);
            const Domain d = StationDomain(spin.name);
            const std::string how = std::string(spin.name) + (coarse ? " coarse" : " fine");
            for (int i = 0; i < 200; ++i) {
                ASSERT_EQ(StepFieldByControl(c, {A, spin.name}, StepDir::Down), "") << how;
                ASSERT_TRUE(d.Contains(value(c, spin.name))) << how << " down step " << i << ": "
                                                             << static_cast<double>(value(c, spin.name)) << " outside "
                                                             << d.Describe();
            }
            if (!spin.stopsAtTop) continue;
            char top[40];
            std::snprintf(top, sizeof top, "%.12Lg", d.max);
            ASSERT_EQ(SetFieldByControl(c, {A, spin.name}, top), "") << how;
            for (int i = 0; i < 3; ++i) ASSERT_EQ(StepFieldByControl(c, {A, spin.name}, StepDir::Up), "") << how;
            EXPECT_TRUE(d.Contains(value(c, spin.name))) << how << " up from the top: "
                                                         << static_cast<double>(value(c, spin.name));
        }
    }
    Calculator c;
    InitialiseStartState(c);
    for (const char* spin : {"AtmLossX1", "AtmLossX0.01"})
        for (int i = 0; i < 80; ++i) ASSERT_EQ(StepFieldByControl(c, {A, spin}, StepDir::Down), "");
    EXPECT_TRUE(StationDomain("AtmLoss").Contains(c.st(Station::A).AtmLoss));
    for (int i = 0; i < 200; ++i) StepTSky(c, StepDir::Down);
    EXPECT_TRUE(LinkDomain("TSky").Contains(c.link.TSky));

    // The running offsets behind a spin (spill adjustment, linear-efficiency
    // offset) and the single yagi gain stop with the value they move.
    ToggleMultiplier(c);
    ASSERT_EQ(SetFieldByControl(c, {A, "SpillPct"}, "10000"), "");
    for (int i = 0; i < 5; ++i) ASSERT_EQ(StepFieldByControl(c, {A, "SpillPct"}, StepDir::Up), "");
    EXPECT_TRUE(StationDomain("SpillAdjust").Contains(c.st(Station::A).SpillAdjust));
    for (StepDir dir : {StepDir::Up, StepDir::Down}) {
        for (int i = 0; i < 250; ++i) ASSERT_EQ(StepFieldByControl(c, {A, "Efficiency"}, dir), "");
        EXPECT_TRUE(StationDomain("LinEffOffset").Contains(c.st(Station::A).LinEffOffset));
    }
    ASSERT_EQ(SetFieldByControl(c, {A, "IsYagi"}, "1"), "");
    for (StepDir dir : {StepDir::Up, StepDir::Down}) {
        for (int i = 0; i < 1200; ++i) ASSERT_EQ(StepFieldByControl(c, {A, "SingleYagiDbd"}, dir), "");
        EXPECT_TRUE(StationDomain("SingleYagiDbd").Contains(c.st(Station::A).SingleYagiDbd))
            << static_cast<double>(c.st(Station::A).SingleYagiDbd);
    }
}
