// The station data file: its layout against the byte map, bytes spelt out
// by hand, fixtures from the table, round trips, the three load modes with
// their guards, saving, and damaged files refused with nothing changed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>

#include "files/record_fixture.h"
#include "files/station_file.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using namespace moonrig;
using namespace moonrig::files;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Fixture for the tests that touch the disk: each test works in its own temporary directory, and
// the tests place and read their files there through Write, Read and dir_.
class StationFileTest : public moonrig::testing::TempDirTest {
protected:
    StationFileTest() : TempDirTest("station") {}
};

// The shared records a station file fills, owned together as the program does.
struct Model {
    // The calculator is the only record here; a station file is read into it and written from it.
    Calculator calc;
    // Every load and save call in these tests passes this reference as the place to read into or
    // write from.
    Calculator& target() { return calc; }
};

bool Same(const FieldValue& a, const FieldValue& b) { return detail::SameValue(a, b); }

std::string Show(const FieldValue& v) { return ShowFieldValue(v); }

// Every field of the model as the file would hold it, so two models can be
// compared field by field.
void ExpectSameModel(Model& a, Model& b, const std::string& why) {
    // Both calculators go through the same conversion, so the comparison covers exactly the fields
    // of kStationFields, each in the form the file would store.
    const auto ra = StationRecordFromModel(a.calc);
    const auto rb = StationRecordFromModel(b.calc);
    // A failure names the field and prints both values, so one run lists every field that differs
    // rather than stopping at the first.
    for (const auto& f : kStationFields)
        EXPECT_TRUE(Same(GetField(ra, f), GetField(rb, f))) << why << ": " << f.name << " " << Show(GetField(ra, f)) << " vs " << Show(GetField(rb, f));
    // And what the record does not show of the calculator.
    EXPECT_EQ(a.calc.view.ResolutionIndex, b.calc.view.ResolutionIndex) << why;
    // ResolutionIndex and Cable2Type are compared by hand because the record has no field for
    // them.
    EXPECT_EQ(a.calc.rx.Cable2Type, b.calc.rx.Cable2Type) << why;
}

// A model whose values differ from the start values and between the stations.
void MakeDistinct(Model& m, long double base) {
    // Builds a whole record first and takes it over in one step, so every field the table covers
    // gets a value from this function.
    StationFileRecord r;
    int i = 0;
    // i counts table positions from 1, so each field gets a value tied to its position. With base
    // 100 the third field gives 103, and a Flag at position 4 gives (4 + 100) % 2 == 0, which is
    // true. Base 500 gives 503 and the same flag, so flags at a given position agree between the
    // two bases. Double fields are left at their start values.
    for (const auto& f : kStationFields) {
        ++i;
        switch (f.type) {
        case FieldType::ExtendedReal:
        case FieldType::Int32: SetField(r, f, DistinctNumber(f, i + static_cast<int>(base))); break;
        case FieldType::Flag: SetField(r, f, FieldValue((i + static_cast<int>(base)) % 2 == 0)); break;
        case FieldType::Text: SetField(r, f, FieldValue("notes " + std::to_string(i + static_cast<int>(base)))); break;
        case FieldType::Double: break;
        }
    }
    // These two overwrite the table values with ones inside the ranges the load guards accept, so
    // the guards leave them as set. Base 100 gives slider 40 and resolution 2; base 500 gives
    // slider 40 and resolution 3.
    r.MoonSliderPosition = 40 + static_cast<int>(base) % 50;
    r.Resolution = 1 + static_cast<int>(base) % 3;
    // Combined with the second option true takes both stations' blocks and the shared fields,
    // which is what the later comparisons of whole models need.
    TakeOverStationRecord(r, {LoadMode::Combined, true}, m.target());
    // The load leaves frequency, flux and band row to the frequency question and the band restore,
    // so they are set here after the takeover. Base 100 gives 1100, 170 and row 10; base 500 gives
    // 1500, 570 and row 5.
    m.calc.link.Frequency = base + 1000;
    m.calc.link.SolarFlux = static_cast<double>(base) + 70;
    m.calc.link.BandIndex = static_cast<int>(base) % 15;
}

// The bytes no field of the table covers: the reserved and unused ranges of
// the byte map, as [first, last].
const std::vector<std::pair<int, int>> kNotInTheTable = {
    {160, 169},   {180, 209},   {320, 329},   {360, 369},   {380, 399},   {470, 479},   {540, 559},
    {570 + 10, 659},  // 580..659 unused
    {810, 819},   {830, 859},   {970, 979},   {1010, 1019}, {1040, 1059}, {1120, 1129}, {1190, 1209},
    {1220, 1289}, {1339, 1339}, {1388, 1391}, {1622, 1631}, {1692, 1703}, {1732, 1743}, {1786, 1786},
    {2050, 2055},
};

}  // namespace

// CheckLayout reports layout problems, and an empty result means none. The gap scan below then
// pins each field's bytes: a field that is moved, resized or dropped changes the list of uncovered
// runs.
TEST(StationFileLayout, CoversExactlyTheByteMap) {
    EXPECT_TRUE(CheckLayout(kStationLayout).empty());
    // One entry per byte of the record, set where some table field's bytes lie.
    std::vector<bool> covered(kStationFileRecordSize, false);
    for (const auto& f : kStationFields)
        for (std::size_t i = f.offset; i < f.offset + f.size(); ++i) covered[i] = true;
    std::vector<std::pair<int, int>> gaps;
    for (int i = 0; i < static_cast<int>(covered.size()); ++i) {
        if (covered[i]) continue;
        // An uncovered byte right after the current run extends it, and any other uncovered byte
        // starts a new run. Bytes 160 to 169 become the single pair {160, 169}.
        if (!gaps.empty() && gaps.back().second == i - 1) gaps.back().second = i;
        else gaps.emplace_back(i, i);
    }
    EXPECT_EQ(gaps, kNotInTheTable);
}

// Values put at their offsets by hand, not through the table, reach the
// records they belong to.
TEST_F(StationFileTest, BytesSpeltOutByHandReachTheirRecords) {
    // Every number field inside its domain to start with.
    Bytes b = RecordFixture<StationFileRecord>(kStationLayout).bytes();
    // Writes the listed bytes one after another from offset at, overwriting what the fixture put
    // there.
    auto put = [&](std::size_t at, std::initializer_list<std::uint8_t> v) {
        for (auto x : v) b[at++] = x;
    };
    // Ten zero bytes, one ten-byte real field. The ground temperature and resolution fields below
    // use it to trigger the load's guards for a zero value.
    const std::initializer_list<std::uint8_t> zero = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::initializer_list<std::uint8_t> one = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};        // 1.0
    const std::initializer_list<std::uint8_t> minus2_5 = {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0};   // -2.5
    const std::initializer_list<std::uint8_t> four = {0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x40};       // 4.0
    // The offsets are written out here rather than taken from the table, so a table offset that
    // disagrees with the byte map makes the values land in the wrong records.
    put(10, one);          // station A TxPower
    put(660, four);        // station B TxPower
    put(910, minus2_5);    // station B single yagi gain
    put(280, four);        // station A YagiCount
    put(920, one);         // station B YagiCount (before its ArrayDbi)
    put(930, four);        // station B ArrayDbi
    put(1030, four);       // station B rear lobe
    // 4.0 lies below the 10 km limit, so the load puts 356400 in its place, as checked below.
    put(1612, four);       // Moon distance: below 10 km
    put(1632, zero);       // station A ground temperature 0
    put(400, zero);        // resolution 0
    // Four-byte integers, least significant byte first; the raw load at the end reads this one
    // back as 7.
    put(1348, {7, 0, 0, 0});           // BandIndex
    put(1356, {4, 0, 0, 0});           // NoiseSource
    put(1376, {1, 0, 0, 0});           // calculator LNA in chain
    // Flags take one byte each, so a single byte set to 1 turns on exactly that flag.
    put(1335, {1});                    // station B IsDish
    put(1785, {1});                    // station B LinearPol
    put(1793, {1});                    // FileLoaded
    // A length byte of 3 followed by three single-byte characters. The test expects the byte 0xE9
    // to come back as the "é" in "Aéz".
    put(1794, {3, 'A', 0xE9, 'z'});    // notes "Aéz"
    auto path = Write("hand.cal", b);

    StationFile file;
    Model m;
    // Reads the file into `file` and then takes the record over into the calculator in Combined
    // mode.
    ASSERT_TRUE(ReadStationFile(file, path, {LoadMode::Combined, true}, m.target()).ok());
    const auto& A = m.calc.st(Station::A);
    const auto& B = m.calc.st(Station::B);
    EXPECT_EQ(A.TxPower, 1.0L);
    EXPECT_EQ(B.TxPower, 4.0L);
    EXPECT_EQ(B.SingleYagiDbd, -2.5L);
    EXPECT_EQ(A.YagiCount, 4.0L);
    EXPECT_EQ(B.YagiCount, 1.0L);
    EXPECT_EQ(B.ArrayDbi, 4.0L);
    EXPECT_EQ(m.calc.st(Station::B).RearLobeK, 4.0L);
    EXPECT_EQ(m.calc.link.MoonDistance, 356400) << "a distance below 10 km";
    EXPECT_EQ(m.calc.link.NoiseSource, 4);
    EXPECT_TRUE(m.calc.rx.LnaOn);
    EXPECT_TRUE(B.IsDish);
    EXPECT_FALSE(A.IsDish);
    EXPECT_TRUE(B.LinearPol);
    EXPECT_TRUE(m.calc.FileLoaded);
    EXPECT_EQ(m.calc.record.Notes, "Aéz");
    EXPECT_EQ(A.GroundTemp, 290) << "a ground temperature of 0";
    EXPECT_EQ(m.calc.link.Resolution, 2) << "a resolution of 0";

    // A bare Load with empty options gives the record as stored, before any takeover, so the raw
    // BandIndex can be checked.
    auto loaded = file.Load(path, {});
    ASSERT_TRUE(loaded.status.ok());
    EXPECT_EQ(loaded.record->BandIndex, 7) << "BandIndex waits for the band restore";
}

// Every field put by the table's fixture reads back as put, and a load and
// save of the fixture gives it back byte for byte, unused bytes included.
TEST_F(StationFileTest, FixtureFromTheTableReadsBackAndSavesByteForByte) {
    // The 0xA5 filler puts a non-zero pattern in every byte no field covers, so the byte
    // comparison below shows whether saving keeps them.
    RecordFixture<StationFileRecord> fx(kStationLayout, 0xA5);
    // One value per field of the table, chosen so that no two fields share a value and a field
    // read from the wrong offset shows.
    auto values = DistinctValues(kStationLayout);
    for (const auto& [f, v] : values) fx.Set(*f, v);
    auto path = Write("fixture.cal", fx.bytes());

    StationFile file;
    auto loaded = file.Load(path, {});
    ASSERT_TRUE(loaded.status.ok()) << loaded.status.message;
    for (const auto& [f, v] : values) EXPECT_TRUE(Same(GetField(*loaded.record, *f), v)) << f->name << " = " << Show(GetField(*loaded.record, *f));

    // Save is given only the record. The unused bytes in the new file must therefore come from the
    // buffer `file` kept from its Load.
    ASSERT_TRUE(file.Save(dir_ / "again.cal", *loaded.record).ok());
    EXPECT_EQ(Read(dir_ / "again.cal"), fx.bytes());
}

// Each flag on its own: a flag read from or written to a neighbour's byte shows.
TEST_F(StationFileTest, EachFlagOnItsOwn) {
    // One pass per Flag field, each with a fresh all-default fixture, so exactly one flag byte is
    // set in each pass.
    for (const auto& f : kStationFields) {
        if (f.type != FieldType::Flag) continue;
        RecordFixture<StationFileRecord> fx(kStationLayout);
        fx.Set(f, true);
        StationFile file;
        auto loaded = file.Load(Write("flag.cal", fx.bytes()), {});
        ASSERT_TRUE(loaded.status.ok());
        for (const auto& g : kStationFields)
            if (g.type == FieldType::Flag) {
                // Comparing addresses picks out the one flag that was set: it must read true, and
                // every other flag must read false.
                EXPECT_EQ(std::get<bool>(GetField(*loaded.record, g)), &g == &f) << f.name << " set, " << g.name << " read";
            }
        // And through the records: a Combined load and a save keep it alone.
        Model m;
        // The same check made after a trip into the calculator and back, which catches a flag
        // taken over into, or written from, a neighbour's member.
        TakeOverStationRecord(*loaded.record, {LoadMode::Combined, true}, m.target());
        auto back = StationRecordFromModel(m.calc);
        for (const auto& g : kStationFields)
            if (g.type == FieldType::Flag) {
                EXPECT_EQ(std::get<bool>(GetField(back, g)), &g == &f) << f.name << " set, " << g.name << " written";
            }
    }
}

// Every real field at once holding each value of the table, written and read.
TEST_F(StationFileTest, ExtremeValuesRoundTrip) {
    using L = std::numeric_limits<long double>;
    // 2^-16445 is the smallest positive subnormal of an extended real with a 64-bit mantissa, and
    // L::min() - denorm below is the largest subnormal.
    const long double denorm = std::ldexp(1.0L, -16445);
    const long double reals[] = {0.0L, -0.0L, L::max(), -L::max(), L::min(), denorm, -denorm, L::min() - denorm, 0.1L, 1e-4000L};
    const std::int32_t ints[] = {0, -1, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()};
    // Ten rows. The integer row cycles with k % 4, flags alternate between even and odd rows, and
    // the notes are empty on even rows and 300 characters on odd ones.
    for (int k = 0; k < 10; ++k) {
        StationFileRecord r;
        for (const auto& f : kStationFields) {
            if (f.type == FieldType::ExtendedReal) SetField(r, f, FieldValue(reals[k]));
            if (f.type == FieldType::Int32) SetField(r, f, FieldValue(ints[k % 4]));
            if (f.type == FieldType::Flag) SetField(r, f, FieldValue(k % 2 == 1));
        }
        r.Notes = k % 2 ? std::string(300, 'n') : "";
        StationFile out;
        // Save works without any earlier Load, and these values are written as they are even
        // though most lie outside their domains.
        ASSERT_TRUE(out.Save(dir_ / "x.cal", r).ok());
        // Read back field by field from the bytes: most of these values lie
        // outside their fields' domains, which the reader refuses.
        const Bytes bytes = Read(dir_ / "x.cal");
        for (const auto& f : kStationFields) {
            if (f.type == FieldType::Text) continue;
            // DecodeField reads one field straight from the bytes without the reader's domain
            // checks, so out-of-domain values can be compared exactly.
            auto back = DecodeField<StationFileRecord>(bytes, f);
            ASSERT_TRUE(back.has_value()) << "row " << k << " " << f.name;
            EXPECT_TRUE(Same(*back, GetField(r, f))) << "row " << k << " " << f.name;
        }
        // The last field of the table is taken as the notes. Its stored form keeps at most 255
        // characters, so 300 characters come back as 255.
        EXPECT_EQ(std::get<std::string>(*DecodeField<StationFileRecord>(bytes, kStationFields.back())),
                  k % 2 ? std::string(255, 'n') : "")
            << "notes are cut to 255 characters";
    }
}

// A Combined load of a saved set-up brings back every input of both
// stations, and saving again writes the same file.
TEST_F(StationFileTest, SaveAndCombinedLoadRestoreEverything) {
    Model saved;
    MakeDistinct(saved, 100);
    // Fractional spacings check that these values are kept exactly and not rounded on the way
    // through.
    saved.calc.st(Station::A).StackSpacingH = 3.25L;
    saved.calc.st(Station::B).StackSpacingH = 4.75L;
    StationFile file;
    auto path = dir_ / "setup.cal";
    ASSERT_TRUE(SaveStationFile(file, path, saved.target()).ok());

    Model loaded;
    // Starting the reader's model from base 500 makes every input differ from the file, so any
    // field the load skips shows as a difference.
    MakeDistinct(loaded, 500);
    StationFile reader;
    ASSERT_TRUE(ReadStationFile(reader, path, {LoadMode::Combined, true}, loaded.target()).ok());
    // The frequency question and the band restore settle these three.
    loaded.calc.link.Frequency = saved.calc.link.Frequency;
    loaded.calc.link.SolarFlux = saved.calc.link.SolarFlux;
    loaded.calc.link.BandIndex = saved.calc.link.BandIndex;
    ExpectSameModel(loaded, saved, "combined");
    EXPECT_EQ(loaded.calc.st(Station::A).StackSpacingH, 3.25L);
    EXPECT_EQ(loaded.calc.st(Station::B).StackSpacingH, 4.75L);

    // Saved through `reader`, whose buffer came from the first file, so the unused bytes must
    // match as well.
    ASSERT_TRUE(SaveStationFile(reader, dir_ / "again.cal", loaded.target()).ok());
    EXPECT_EQ(Read(dir_ / "again.cal"), Read(path));
}

TEST_F(StationFileTest, LoadModesTakeWhatTheirRulesSay) {
    Model fileModel;
    MakeDistinct(fileModel, 100);
    auto& fa = fileModel.calc.st(Station::A);
    // The file's home station is a 4-yagi array and station B is a dish, so a takeover that mixes
    // up the stations or the antenna kinds shows.
    fa.IsDish = false, fa.IsYagi = true, fa.YagiCount = 4;
    fileModel.calc.st(Station::B).IsDish = true;
    fileModel.calc.st(Station::B).IsYagi = false;
    StationFile writer;
    auto path = dir_ / "modes.cal";
    ASSERT_TRUE(SaveStationFile(writer, path, fileModel.target()).ok());
    const auto r = StationRecordFromModel(fileModel.calc);

    // For each mode, `before` is built the same way as m but never loaded. Because MakeDistinct
    // always gives the same result for the same base, it shows what m held before the load.
    for (LoadMode mode : {LoadMode::Home, LoadMode::Dx, LoadMode::Combined}) {
        const std::string name = mode == LoadMode::Home ? "Home" : mode == LoadMode::Dx ? "Dx" : "Combined";
        Model m;
        MakeDistinct(m, 500);
        Model before;
        MakeDistinct(before, 500);
        StationFile file;
        ASSERT_TRUE(ReadStationFile(file, path, {mode, true}, m.target()).ok()) << name;
        const auto& A = m.calc.st(Station::A);
        const auto& B = m.calc.st(Station::B);
        const auto& A0 = before.calc.st(Station::A);
        const auto& B0 = before.calc.st(Station::B);

        // The home block.
        const auto& homeInto = mode == LoadMode::Dx ? B : A;
        EXPECT_EQ(homeInto.TxPower, r.TxPowerA) << name;
        EXPECT_EQ(homeInto.YagiCount, 4) << name;
        EXPECT_TRUE(homeInto.IsYagi) << name;
        EXPECT_EQ(homeInto.StackSpacingH, r.StackSpacingHA) << name;
        EXPECT_EQ(m.calc.res(mode == LoadMode::Dx ? Station::B : Station::A).TSys, r.TSysA) << name;
        // Station B's block: Combined only.
        if (mode == LoadMode::Combined) {
            EXPECT_EQ(B.TxPower, r.TxPowerB);
            EXPECT_TRUE(B.IsDish);
            EXPECT_EQ(B.FeedType, r.FeedTypeB);
            EXPECT_EQ(B.FocalRatio, r.FocalRatioB);
            EXPECT_EQ(m.calc.st(Station::B).RearLobeK, r.RearLobeKB);
        }
        if (mode == LoadMode::Home) {
            EXPECT_EQ(B.TxPower, B0.TxPower);
            EXPECT_EQ(B.IsDish, B0.IsDish);
            EXPECT_EQ(B.FeedType, B0.FeedType);
            EXPECT_EQ(m.calc.st(Station::B).RearLobeK, before.calc.st(Station::B).RearLobeK);
        }
        if (mode == LoadMode::Dx) {
            // Station A keeps its antenna but takes the file's home feed,
            // focal ratio, ground, atmosphere, polarisation and catalogue choices.
            EXPECT_EQ(A.TxPower, A0.TxPower);
            EXPECT_EQ(A.IsYagi, A0.IsYagi);
            EXPECT_EQ(A.YagiCount, A0.YagiCount);
            EXPECT_EQ(A.StackIndex, A0.StackIndex);
            // Station B becomes the file's home station, feed and ground included.
            EXPECT_EQ(B.FeedType, r.FeedTypeA);
            EXPECT_EQ(B.FocalRatio, r.FocalRatioA);
            EXPECT_EQ(B.GroundTemp, r.GroundTempA);
            EXPECT_EQ(B.LinearPol, r.LinearPolA);
            EXPECT_EQ(m.calc.st(Station::B).RearLobeK, r.FeedthroughKA) << "home FeedthroughK becomes B's rear lobe";
        }
        // Into station A by every mode.
        EXPECT_EQ(A.FeedType, r.FeedTypeA) << name;
        EXPECT_EQ(A.FocalRatio, r.FocalRatioA) << name;
        EXPECT_EQ(A.GroundTemp, r.GroundTempA) << name;
        EXPECT_EQ(A.AtmLoss, r.AtmLossA) << name;
        EXPECT_EQ(A.LinearPol, r.LinearPolA) << name;
        EXPECT_EQ(A.CatalogueIndex, r.CatalogueIndexA) << name;
        EXPECT_EQ(A.ReferenceYagi, r.ReferenceYagiA) << name;
        EXPECT_EQ(A.CatalogueYagi, r.CatalogueYagiA) << name;
        // Into station B's own fields by every mode.
        EXPECT_EQ(B.AtmLoss, r.AtmLossB) << name;
        EXPECT_EQ(B.CatalogueIndex, r.CatalogueIndexB) << name;
        EXPECT_EQ(B.SideLobeWholeK, r.SideLobeWholeKB) << name;
        // Shared fields, every mode.
        EXPECT_EQ(m.calc.link.TSky, r.TSky) << name;
        EXPECT_EQ(m.calc.link.MoonTemp, r.MoonTemp) << name;
        EXPECT_EQ(m.calc.link.QuietSource, r.QuietSource) << name;
        EXPECT_EQ(m.calc.rx.Vswr, r.CalcVswr) << name;
        EXPECT_EQ(m.calc.record.MeasuredEcho, r.MeasuredEcho) << name;
        EXPECT_EQ(m.calc.record.Notes, r.Notes) << name;
        EXPECT_EQ(static_cast<int>(m.calc.flux.mode), r.FluxMode) << name;
        EXPECT_EQ(m.calc.FileLoaded, r.FileLoaded) << name;
        // By mode.
        EXPECT_EQ(m.calc.link.Resolution, mode == LoadMode::Dx ? before.calc.link.Resolution : static_cast<int>(r.Resolution)) << name;
        EXPECT_EQ(m.calc.link.SolarFluxAtFreq,
                  mode == LoadMode::Home ? before.calc.link.SolarFluxAtFreq : r.SolarFluxAtFreq) << name;
        // Left to the frequency question and the band restore.
        EXPECT_EQ(m.calc.link.Frequency, before.calc.link.Frequency) << name;
        EXPECT_EQ(m.calc.link.SolarFlux, before.calc.link.SolarFlux) << name;
        EXPECT_EQ(m.calc.link.BandIndex, before.calc.link.BandIndex) << name;
    }
}

// With the second load option false, the whole-number side-lobe figures already in the calculator
// stay as they were, whatever the file holds.
TEST_F(StationFileTest, SideLobeFiguresAreLeftAloneAfterTheDefaultLoad) {
    Model fileModel;
    MakeDistinct(fileModel, 100);
    const auto r = StationRecordFromModel(fileModel.calc);
    Model m;
    m.calc.st(Station::A).SideLobeWholeK = 11;
    m.calc.st(Station::B).SideLobeWholeK = 12;
    TakeOverStationRecord(r, {LoadMode::Combined, false}, m.target());
    EXPECT_EQ(m.calc.st(Station::A).SideLobeWholeK, 11);
    EXPECT_EQ(m.calc.st(Station::B).SideLobeWholeK, 12);
}

// Each case changes one field of a record that is otherwise inside every domain: distance 384400,
// ground 280 K and resolution 1. Only that field's guard is then tested. Worked values: slider
// 42.6 rounds to 43, while 100 and -1e300 give 0. A distance of 9.99 becomes 356400 but exactly 10
// is kept. Ground temperatures of -0 become 290. Resolution 0 and 1e4000 give 2, and 2.6 rounds to
// 3.
TEST(StationFileGuards, OutOfRangeValuesLoadWithTheirGuards) {
    struct Case {
        const char* what;
        void (*set)(StationFileRecord&);
        bool (*check)(const Model&);
    };
    const Case cases[] = {
        {"slider above 99", [](StationFileRecord& r) { r.MoonSliderPosition = 100; }, [](const Model& m) { return m.calc.moon.SliderPosition == 0; }},
        {"slider rounds", [](StationFileRecord& r) { r.MoonSliderPosition = 42.6L; }, [](const Model& m) { return m.calc.moon.SliderPosition == 43; }},
        {"slider below 0", [](StationFileRecord& r) { r.MoonSliderPosition = -1e300L; }, [](const Model& m) { return m.calc.moon.SliderPosition == 0; }},
        {"distance below 10 km", [](StationFileRecord& r) { r.MoonDistance = 9.99L; }, [](const Model& m) { return m.calc.link.MoonDistance == 356400; }},
        {"distance of 10 km", [](StationFileRecord& r) { r.MoonDistance = 10; }, [](const Model& m) { return m.calc.link.MoonDistance == 10; }},
        {"ground of 0 K", [](StationFileRecord& r) { r.GroundTempA = r.GroundTempB = -0.0L; },
         [](const Model& m) { return m.calc.st(Station::A).GroundTemp == 290 && m.calc.st(Station::B).GroundTemp == 290; }},
        {"resolution none", [](StationFileRecord& r) { r.Resolution = 0; }, [](const Model& m) { return m.calc.link.Resolution == 2 && m.calc.view.ResolutionIndex == 2; }},
        {"resolution 2.6", [](StationFileRecord& r) { r.Resolution = 2.6L; }, [](const Model& m) { return m.calc.link.Resolution == 3; }},
        {"resolution huge", [](StationFileRecord& r) { r.Resolution = 1e4000L; }, [](const Model& m) { return m.calc.link.Resolution == 2; }},
        {"LNA flag not 0 or 1", [](StationFileRecord& r) { r.CalcLnaInChain = 7; }, [](const Model& m) { return m.calc.rx.LnaOn; }},
    };
    for (const auto& c : cases) {
        StationFileRecord r;
        r.MoonDistance = 384400;
        r.GroundTempA = r.GroundTempB = 280;
        r.Resolution = 1;
        c.set(r);
        Model m;
        TakeOverStationRecord(r, {LoadMode::Combined, true}, m.target());
        EXPECT_TRUE(c.check(m)) << c.what;
    }
}

// Saving writes settled values back into the calculator as well as the file. NoiseSource 6 becomes
// 5. SideLobeK 41.6 rounds to 42 and 12.4 to 12. The 257-character notes lose their last two
// characters and keep 255.
TEST_F(StationFileTest, SavingSettlesTheFiguresItStores) {
    Model m;
    MakeDistinct(m, 100);
    m.calc.link.NoiseSource = 6;
    m.calc.st(Station::A).SideLobeK = 41.6L;
    m.calc.st(Station::B).SideLobeK = 12.4L;
    m.calc.st(Station::A).LNAGain = 20;
    m.calc.st(Station::A).LNARxLoss = 3;
    m.calc.st(Station::A).GroundTemp = 300;
    m.calc.record.Notes = std::string(250, 'x') + "ééééééé";  // 257 characters
    StationFile file;
    // A file whose reserved 1768..1776 are not zero was loaded before.
    RecordFixture<StationFileRecord> old(kStationLayout, 0x11);
    for (const auto& [f, v] : DistinctValues(kStationLayout)) old.Set(*f, v);
    old.Set("Reserved1772", std::int32_t{99});
    ASSERT_TRUE(file.Load(Write("old.cal", old.bytes()), {}).status.ok());

    auto path = dir_ / "saved.cal";
    ASSERT_TRUE(SaveStationFile(file, path, m.target()).ok());
    EXPECT_EQ(m.calc.link.NoiseSource, 5) << "Termination becomes 5 in memory";
    EXPECT_EQ(m.calc.st(Station::A).SideLobeWholeK, 42);
    EXPECT_EQ(m.calc.st(Station::B).SideLobeWholeK, 12);
    EXPECT_EQ(m.calc.record.Notes, std::string(250, 'x') + "ééééé");

    StationFile reader;
    auto r = reader.Load(path, {});
    ASSERT_TRUE(r.status.ok());
    EXPECT_EQ(r.record->NoiseSource, 5);
    EXPECT_EQ(r.record->SideLobeWholeKA, 42);
    EXPECT_EQ(r.record->Reserved1772, 0);
    // A 20 dB gain is a ratio of 100, whose noise figure is (100 - 1) * 290 = 28710. A 3 dB loss
    // at 300 K gives (10^0.3 - 1) * 300, about 298.6.
    EXPECT_NEAR(static_cast<double>(r.record->LnaGainRatioA), 100, 1e-12);
    EXPECT_NEAR(static_cast<double>(r.record->LnaGainNoiseKA), 99 * 290, 1e-9);
    EXPECT_NEAR(static_cast<double>(r.record->PostLnaLossNoiseKA), (std::pow(10.0, 0.3) - 1) * 300, 1e-9);
    EXPECT_EQ(r.record->DishDiamWorkingA, m.calc.st(Station::A).DishDiam);
    EXPECT_EQ(r.record->FluxEntry, m.calc.link.SolarFlux);
    // The unused bytes came from the file loaded before.
    const Bytes bytes = Read(path);
    // Offsets 600 and 2055 lie inside the unused ranges 580..659 and 2050..2055.
    EXPECT_EQ(bytes[600], 0x11);
    EXPECT_EQ(bytes[2055], 0x11);
}

TEST_F(StationFileTest, AnOverflowingFigureIsNotWrittenAsInfinity) {
    Model m;
    // A gain of 1e6 dB is a ratio of 10^(1e6/10) = 10^100000, beyond the largest extended real.
    // The saved ratio field must hold 0.
    m.calc.st(Station::B).LNAGain = 1e6L;  // 10^100000 overflows the format
    StationFile file;
    ASSERT_TRUE(SaveStationFile(file, dir_ / "big.cal", m.target()).ok());
    // The gain itself lies outside its domain, so the field is read alone.
    const auto ratio = DecodeField<StationFileRecord>(Read(dir_ / "big.cal"),
                                                      RecordFixture<StationFileRecord>(kStationLayout).FieldNamed("LnaGainRatioB"));
    ASSERT_TRUE(ratio.has_value());
    EXPECT_EQ(std::get<long double>(*ratio), 0);
}

// Damaged files are refused, and every field of every record stays as it was.
TEST_F(StationFileTest, DamagedFilesAreRefusedAndChangeNothing) {
    Model source;
    MakeDistinct(source, 100);
    StationFile writer;
    ASSERT_TRUE(SaveStationFile(writer, dir_ / "good.cal", source.target()).ok());
    const Bytes good = Read(dir_ / "good.cal");
    // Two whole records followed by 100 zero bytes: 2 * 2056 + 100 = 4212 bytes, the length the
    // expected message names.
    Bytes twoAndABit = good;
    twoAndABit.insert(twoAndABit.end(), good.begin(), good.end());
    twoAndABit.resize(2 * 2056 + 100);
    Bytes garbage(2056);
    // A fixed pattern, the same on every run, that fills the record with bytes that do not form a
    // valid file.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>((i * 131 + 7) ^ (i >> 3));
    Bytes infinite = good;
    // Only the top three bytes of the ten-byte Frequency field at offset 1320 change, so the load
    // is refused for this one field alone.
    infinite[1320 + 7] = 0x80, infinite[1320 + 8] = 0xFF, infinite[1320 + 9] = 0x7F;  // Frequency
    struct Case {
        const char* what;
        Bytes bytes;
        const char* expected;
    };
    const Case cases[] = {
        {"zero length", {}, "it is empty"},
        {"cut inside the record", Bytes(good.begin(), good.begin() + 1000), "1000 bytes"},
        {"cut inside the third record", twoAndABit, "4212 bytes"},
        {"garbage", garbage, "is not a finite number"},
        {"infinite frequency", infinite, "Frequency is not a finite number"},
    };
    // Every damaged file is tried in every mode. `file` first loads the good file, so the test can
    // check that a refused read leaves its buffer, the calculator and the message's path and
    // reason as expected.
    for (const auto& c : cases) {
        for (LoadMode mode : {LoadMode::Home, LoadMode::Dx, LoadMode::Combined}) {
            Model m, before;
            MakeDistinct(m, 500);
            MakeDistinct(before, 500);
            StationFile file;
            ASSERT_TRUE(file.Load(dir_ / "good.cal", {}).status.ok());
            const Bytes buffer(file.Raw().begin(), file.Raw().end());
            auto path = Write("bad.cal", c.bytes);
            auto status = ReadStationFile(file, path, {mode, true}, m.target());
            EXPECT_EQ(status.outcome, FileOutcome::Damaged) << c.what;
            EXPECT_NE(status.message.find(path.string()), std::string::npos) << status.message;
            EXPECT_NE(status.message.find(c.expected), std::string::npos) << c.what << ": " << status.message;
            ExpectSameModel(m, before, c.what);
            EXPECT_EQ(Bytes(file.Raw().begin(), file.Raw().end()), buffer) << c.what;
        }
    }
    // A directory with a station file's name is refused as damaged, not reported as missing.
    fs::create_directory(dir_ / "folder.cal");
    Model m, before;
    StationFile file;
    auto status = ReadStationFile(file, dir_ / "folder.cal", {LoadMode::Combined, true}, m.target());
    EXPECT_EQ(status.outcome, FileOutcome::Damaged);
    EXPECT_NE(status.message.find("is a folder, not a station data file"), std::string::npos) << status.message;
    ExpectSameModel(m, before, "a folder");
    // A missing file gives NotFound rather than Damaged, and it also leaves the calculator
    // untouched.
    EXPECT_EQ(ReadStationFile(file, dir_ / "missing.cal", {LoadMode::Combined, true}, m.target()).outcome, FileOutcome::NotFound);
    ExpectSameModel(m, before, "a missing file");
}

// Three whole records, with TxPowerA set to 100, 200 and 300. A file of exactly this length is
// accepted, and the third record is the one taken over.
TEST_F(StationFileTest, AFileWithThreeRecordsUsesTheThird) {
    Bytes three;
    for (int k = 1; k <= 3; ++k) {
        RecordFixture<StationFileRecord> fx(kStationLayout);
        fx.Set("TxPowerA", static_cast<long double>(k * 100));
        three.insert(three.end(), fx.bytes().begin(), fx.bytes().end());
    }
    StationFile file;
    Model m;
    ASSERT_TRUE(ReadStationFile(file, Write("three.cal", three), {LoadMode::Home, true}, m.target()).ok());
    EXPECT_EQ(m.calc.st(Station::A).TxPower, 300);
}
