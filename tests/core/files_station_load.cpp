// Loading a station file the way the main window does: the fall-back to the
// default file, the frequency question, the band restore, the models run
// again, the load buttons and "Default", and damaged files refused with
// nothing changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "antenna/antenna.h"
#include "files/record_fixture.h"
#include "files/station_load.h"
#include "link/bands.h"
#include "test_support.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using namespace moonrig;
using namespace moonrig::files;
using moonrig::testing::Fixture;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string Show(const FieldValue& v) { return ShowFieldValue(v); }

// The names of the record's fields whose values differ between two calculators.
std::vector<std::string> Differences(const Calculator& a, const Calculator& b) {
    const auto ra = StationRecordFromModel(a);
    const auto rb = StationRecordFromModel(b);
    std::vector<std::string> out;
    for (const auto& f : kStationFields)
        if (!detail::SameValue(GetField(ra, f), GetField(rb, f)))
            out.push_back(std::string(f.name) + " " + Show(GetField(ra, f)) + " vs " + Show(GetField(rb, f)));
    return out;
}

class StationLoadTest : public moonrig::testing::TempDirTest {
protected:
    StationLoadTest() : TempDirTest("load") {}
    void SetUp() override {
        TempDirTest::SetUp();
        files_.programDir = dir_;
    }

    // Saves a calculator as `name` through a writer of its own.
    fs::path Save(Calculator& c, const std::string& name) {
        StationFile writer;
        const fs::path p = dir_ / name;
        EXPECT_TRUE(SaveStationFile(writer, p, c).ok());
        return p;
    }
    // "Default.cal" from the start state.
    void WriteDefault() {
        Fixture start;
        Save(start.c, kDefaultStationFileName);
    }
    static std::vector<std::string> Texts(const ScriptedPrompter& p) {
        std::vector<std::string> t;
        for (const auto& r : p.shown) t.push_back(r.prompt.text);
        return t;
    }

    StationFiles files_;
};

}  // namespace

TEST_F(StationLoadTest, CombinedRoundTripRestoresEveryInput) {
    Fixture saved;
    Calculator& c = saved.c;
    SelectBand(c, 8);  // 5760 MHz
    SelectFeedType(c, Station::A, 10);
    SelectFeedType(c, Station::B, 20);
    c.st(Station::A).StackSpacingH = 3.25L;
    c.st(Station::B).StackSpacingH = 4.75L;
    c.st(Station::B).TxPower = 400;
    c.st(Station::A).LNANf = 0.35L;
    c.record.Notes = "notes";
    c.rx.Vswr = 1.5L;
    c.FileLoaded = true;
    // The array figures as the yagi model gives them (the start values are
    // the same figures rounded differently).
    ComputeStack(c, Station::A);
    ComputeStack(c, Station::B);
    Recalculate(c);
    const fs::path p = Save(c, "round.cal");

    // Results the file holds are for the record only: spoil them, and the
    // load still gives the figures of the inputs.
    StationFile raw;
    auto r = raw.Load(p, {});
    ASSERT_TRUE(r.status.ok());
    r.record->TSysA = r.record->TSysB = 1;
    r.record->EchoSNA = r.record->GainB = -99;
    ASSERT_TRUE(raw.Save(p, *r.record).ok());

    Fixture loaded;
    SelectBand(loaded.c, 0);
    const LoadResult result = LoadStationFile(loaded.c, files_, LoadMode::Combined, p);
    ASSERT_TRUE(result.ok()) << result.status.message;
    EXPECT_EQ(result.loaded, p);
    for (const auto& d : Differences(c, loaded.c)) ADD_FAILURE() << d;
    EXPECT_EQ(loaded.c.st(Station::A).StackSpacingH, 3.25L);
    EXPECT_EQ(loaded.c.st(Station::B).StackSpacingH, 4.75L);
    EXPECT_TRUE(loaded.prompter.shown.empty()) << "a Combined load asks nothing";
    EXPECT_EQ(files_.HomeFileLabel, "round");
    EXPECT_EQ(files_.DxFileLabel, "round");
    EXPECT_EQ(Read(dir_ / kLastFilePointerName), (Bytes{5, 'r', 'o', 'u', 'n', 'd'} + Bytes(25, 0)));
}

// A file at 5760 MHz with its own TSky and flux, loaded into the start state
// at 1296 MHz.
TEST_F(StationLoadTest, FrequencyQuestionOfHomeAndDxLoads) {
    Fixture saved;
    SelectBand(saved.c, 8);
    saved.c.link.QuietSource = 1;  // TSky as stored, not from the sky table
    saved.c.link.TSky = 20;
    saved.c.link.SolarFlux = 120;
    const fs::path p = Save(saved.c, "cband.cal");

    struct Case {
        const char* what;
        LoadMode mode;
        std::optional<PromptAnswer> answer;  // nothing: no question expected
        Real wantMHz;
        int wantRow;
        double wantFlux;
    };
    const Case cases[] = {
        {"Home, No", LoadMode::Home, PromptAnswer::No, 1296, 5, 75},
        {"Home, Yes", LoadMode::Home, PromptAnswer::Yes, 5760, 8, 120},
        {"Dx, No", LoadMode::Dx, PromptAnswer::No, 1296, 5, 75},
        {"Dx, Yes", LoadMode::Dx, PromptAnswer::Yes, 5760, 8, 120},
        {"Combined", LoadMode::Combined, std::nullopt, 5760, 8, 120},
    };
    for (const auto& k : cases) {
        Fixture f;
        if (k.answer) f.prompter.answers.push_back(*k.answer);
        StationFiles files;
        files.programDir = dir_;
        ASSERT_TRUE(LoadStationFile(f.c, files, k.mode, p).ok()) << k.what;
        ASSERT_EQ(f.prompter.shown.size(), k.answer ? 1u : 0u) << k.what;
        if (k.answer) {
            const Prompt& q = f.prompter.shown[0].prompt;
            EXPECT_EQ(q.text, "The imported File is not of the same Frequency.\rDo you wish to change the frequency to this file?");
            EXPECT_EQ(q.type, PromptType::Warning);
            EXPECT_EQ(q.buttons, PromptButtons::YesNo);
        }
        EXPECT_EQ(f.c.link.Frequency, k.wantMHz) << k.what;
        EXPECT_EQ(f.c.link.BandIndex, k.wantRow) << k.what;
        EXPECT_EQ(f.c.link.SolarFlux, k.wantFlux) << k.what;
        EXPECT_EQ(f.c.link.TSky, 20) << k.what << ": the stored TSky is taken before the question";
    }

    // At the file's own frequency nothing is asked, and the flux stays.
    Fixture same;
    SelectBand(same.c, 8);
    ASSERT_TRUE(LoadStationFile(same.c, files_, LoadMode::Home, p).ok());
    EXPECT_TRUE(same.prompter.shown.empty());
    EXPECT_EQ(same.c.link.SolarFlux, 75);
    EXPECT_EQ(same.c.link.TSky, 20);
}

// The band restore picks the alternative frequency of the stored row and,
// on the 406 and 2295 rows, its sky temperature, before the sources are
// evaluated (which then set the quiet-sky figure when the cold source is
// "Aquarius or Leo").
TEST_F(StationLoadTest, BandRestoreSelectsTheSubBand) {
    struct Case {
        int row;
        Real mhz;
        int quietSource;
        int wantSubBand;
        const char* wantLabel;
        Real wantTSky;
    };
    const Case cases[] = {
        {14, 8840, 1, 1, "8840 MHz", 6},    {14, 8840, 0, 1, "8840 MHz", 8},  {14, 2295, 1, 0, "2295 MHz", 5},
        {14, 32000, 1, 2, "    32 GHz", 3.4L}, {14, 77500, 1, 3, "  77.5 GHz", 3.4L},
        {13, 406, 1, 0, " 406 MHz", 30},    {13, 1420, 1, 1, "1420 MHz", 5},  {13, 2800, 1, 3, "2800 MHz", 5},
        {6, 2320, 1, 1, "2320 MHz", 20},    {6, 2424, 1, 2, "2424 MHz", 20},  {7, 3400, 1, 1, "3400 MHz", 20},
    };
    for (const auto& k : cases) {
        const std::string what = std::to_string(static_cast<int>(k.mhz)) + " MHz, cold source " + std::to_string(k.quietSource);
        Fixture saved;
        saved.c.link.Frequency = k.mhz;
        saved.c.link.BandIndex = k.row;
        saved.c.link.TSky = 20;
        saved.c.link.QuietSource = k.quietSource;
        const fs::path p = Save(saved.c, "band.cal");

        Fixture f;
        ASSERT_TRUE(LoadStationFile(f.c, files_, LoadMode::Combined, p).ok()) << what;
        const int slot = BandTable()[k.row].subBandSlot;
        EXPECT_EQ(f.c.link.BandIndex, k.row) << what;
        EXPECT_EQ(f.c.link.SubBand[slot], k.wantSubBand) << what;
        EXPECT_EQ(BandLabel(k.row, f.c.link.SubBand), k.wantLabel) << what;
        EXPECT_NEAR(static_cast<double>(f.c.link.TSky), static_cast<double>(k.wantTSky), 1e-12) << what;
        EXPECT_TRUE(f.prompter.shown.empty()) << what;
        EXPECT_EQ(f.c.view.AtmPromptVisible, k.mhz > 20000) << what << ": the atmosphere question above 20 GHz";
    }
}

// A file whose home station is a 4-yagi array, loaded as Dx into a dish
// station: station B becomes the array; station A keeps its antenna and
// its efficiency (its feed evaluation is off) but takes the file's home
// feed, focal ratio, ground, atmosphere, polarisation and catalogue choices.
TEST_F(StationLoadTest, DxLoadOfAFourYagiArray) {
    Fixture saved;
    Calculator& s = saved.c;
    StationParams& a = s.st(Station::A);
    a.IsDish = false, a.IsYagi = true;
    a.StackIndex = 3;  // 4 yagis
    a.SingleYagiDbd = 15.2L;
    a.TxPower = 800;
    a.FeedType = 7, a.FocalRatio = 0.45L, a.GroundTemp = 300, a.AtmLoss = 0.5L, a.LinearPol = true;
    a.CatalogueIndex = 6, a.CatalogueYagi = true, a.ReferenceYagi = false;
    s.link.AtmosphereApplied = true;  // else a load clears the atmospheric losses
    ComputeStack(s, Station::A);
    const fs::path p = Save(s, "array.cal");

    Fixture f;
    const StationParams a0 = f.c.st(Station::A);
    ASSERT_TRUE(LoadStationFile(f.c, files_, LoadMode::Dx, p).ok());
    const StationParams& A = f.c.st(Station::A);
    const StationParams& B = f.c.st(Station::B);
    EXPECT_TRUE(B.IsYagi);
    EXPECT_FALSE(B.IsDish);
    EXPECT_EQ(B.YagiCount, 4);
    EXPECT_EQ(B.StackIndex, 3);
    EXPECT_EQ(B.TxPower, 800);
    EXPECT_NEAR(static_cast<double>(f.c.res(Station::B).Gain), 15.2 + 5.7 + 2.15, 1e-12) << "the array gain";
    EXPECT_EQ(B.FeedType, 7);
    EXPECT_EQ(B.GroundTemp, 300);

    EXPECT_TRUE(A.IsDish);
    EXPECT_FALSE(A.IsYagi);
    EXPECT_EQ(A.TxPower, a0.TxPower);
    EXPECT_EQ(A.DishDiam, a0.DishDiam);
    EXPECT_EQ(A.Efficiency, a0.Efficiency) << "station A's feed evaluation is off";
    EXPECT_FALSE(A.FeedEvalEnabled);
    EXPECT_TRUE(B.FeedEvalEnabled);
    EXPECT_EQ(A.FeedType, 7);
    EXPECT_EQ(A.FocalRatio, 0.45L);
    EXPECT_EQ(A.GroundTemp, 300);
    EXPECT_EQ(A.AtmLoss, 0.5L);
    EXPECT_TRUE(A.LinearPol);
    EXPECT_EQ(A.CatalogueIndex, 6);
    EXPECT_TRUE(A.CatalogueYagi);
    EXPECT_FALSE(A.ReferenceYagi);

    EXPECT_EQ(files_.DxFileLabel, "array");
    EXPECT_EQ(files_.HomeFileLabel, "");
    EXPECT_FALSE(fs::exists(dir_ / kLastFilePointerName)) << "only home loads move the pointer";
}

// After a Combined load the linear-efficiency offsets are gone and both
// dish efficiencies come from the feed table again.
TEST_F(StationLoadTest, LinearEfficiencyOffsetsAreResetByALoad) {
    Fixture saved;
    SelectFeedType(saved.c, Station::A, 10);
    SelectFeedType(saved.c, Station::B, 20);
    Fixture plain = saved;  // the same feeds with no offset
    plain.c.prompter = &plain.prompter;
    for (int i = 0; i < 3; ++i) {
        StepLinEff(saved.c, Station::A, StepDir::Up);
        StepLinEff(saved.c, Station::B, StepDir::Down);
    }
    ASSERT_EQ(saved.c.st(Station::A).LinEffOffset, 3);
    const fs::path p = Save(saved.c, "offset.cal");

    Fixture f;
    f.c.BlockageReduction = 0;
    ASSERT_TRUE(LoadStationFile(f.c, files_, LoadMode::Combined, p).ok());
    EXPECT_EQ(f.c.BlockageReduction, 5);
    for (Station s : {Station::A, Station::B}) {
        EXPECT_EQ(f.c.st(s).LinEffOffset, 0);
        EXPECT_EQ(f.c.st(s).Efficiency, plain.c.st(s).Efficiency) << "station " << idx(s);
    }
}

// Values out of range load with their guards.
TEST_F(StationLoadTest, GuardsOfTheLoad) {
    Fixture saved;
    saved.c.link.Resolution = 0;         // "None"
    saved.c.st(Station::A).DishDiam = 950.7L;
    saved.c.st(Station::B).DishDiam = 1234.99L;
    const fs::path p = Save(saved.c, "guards.cal");
    StationFile raw;
    auto r = raw.Load(p, {});
    ASSERT_TRUE(r.status.ok());
    r.record->BandIndex = 99;
    r.record->MoonSliderPosition = 100;
    r.record->MoonDistance = 5;
    ASSERT_TRUE(raw.Save(p, *r.record).ok());

    Fixture f;
    f.c.link.MoonDiameter = 1;
    ASSERT_TRUE(LoadStationFile(f.c, files_, LoadMode::Combined, p).ok());
    EXPECT_EQ(f.c.link.Resolution, 2) << "no decimals loads as 2";
    EXPECT_EQ(f.c.st(Station::A).DishDiam, 950) << "whole centimetres";
    EXPECT_EQ(f.c.st(Station::B).DishDiam, 1234);
    EXPECT_EQ(f.c.link.BandIndex, -1) << "a row the selector does not have";
    EXPECT_EQ(f.c.link.Frequency, 1296);
    EXPECT_EQ(f.c.link.MoonDistance, 356400);
    EXPECT_EQ(f.c.moon.SliderPosition, 1) << "the slider sits at the distance in use";
    EXPECT_EQ(f.c.link.MoonDiameter, 3474);
}

TEST_F(StationLoadTest, MissingFileFallsBackToTheDefaultOnce) {
    WriteDefault();
    Fixture f;
    f.c.link.SolarFlux = 99;
    const LoadResult r = LoadStationFile(f.c, files_, LoadMode::Home, dir_ / "gone.cal");
    ASSERT_TRUE(r.ok()) << r.status.message;
    EXPECT_EQ(r.loaded, dir_ / "Default.cal");
    EXPECT_EQ(Texts(f.prompter), std::vector<std::string>{"Last File used not found .. Loading your Default file"});
    EXPECT_EQ(f.prompter.shown[0].prompt.type, PromptType::Warning);
    EXPECT_TRUE(f.c.FileLoaded);
    EXPECT_EQ(files_.LastFileName, "Default");
    EXPECT_EQ(files_.HomeFileLabel, "Default");

    // With the default file missing as well the load ends and nothing changes.
    fs::remove(dir_ / "Default.cal");
    fs::remove(dir_ / kLastFilePointerName);
    Fixture g, before;
    g.c.FileLoaded = before.c.FileLoaded = false;
    const LoadResult r2 = LoadStationFile(g.c, files_, LoadMode::Combined, dir_ / "gone.cal");
    EXPECT_EQ(r2.status.outcome, FileOutcome::NotFound);
    const auto texts = Texts(g.prompter);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], kLastFileUsedNotFound);
    EXPECT_NE(texts[1].find("Default.cal"), std::string::npos) << texts[1];
    for (const auto& d : Differences(g.c, before.c)) ADD_FAILURE() << d;
    EXPECT_FALSE(g.c.FileLoaded);
    EXPECT_FALSE(fs::exists(dir_ / kLastFilePointerName));

    // The command line reads only the file it is given.
    StationFiles exact;
    exact.programDir = dir_;
    exact.fallBackToDefault = false;
    WriteDefault();
    Fixture h;
    EXPECT_EQ(LoadStationFile(h.c, exact, LoadMode::Combined, dir_ / "gone.cal").status.outcome, FileOutcome::NotFound);
    EXPECT_EQ(h.prompter.shown.size(), 1u);
}

// A damaged file is refused with a message naming it; the default file is
// not tried, the pointer is not written, and nothing in memory changes.
TEST_F(StationLoadTest, DamagedFileChangesNothing) {
    WriteDefault();
    Fixture saved;
    SelectBand(saved.c, 8);
    const Bytes good = Read(Save(saved.c, "good.cal"));
    const Bytes cut(good.begin(), good.begin() + 2000);
    Bytes nan = good;
    nan[1320 + 7] = 0xC0, nan[1320 + 8] = 0xFF, nan[1320 + 9] = 0x7F;  // Frequency: a NaN
    for (const Bytes* bytes : {&cut, static_cast<const Bytes*>(&nan)}) {
        const fs::path p = Write("bad.cal", *bytes);
        for (LoadMode mode : {LoadMode::Home, LoadMode::Dx, LoadMode::Combined}) {
            Fixture f, before;
            StationFiles files;
            files.programDir = dir_;
            const Bytes buffer(files.record.Raw().begin(), files.record.Raw().end());
            const LoadResult r = LoadStationFile(f.c, files, mode, p);
            EXPECT_EQ(r.status.outcome, FileOutcome::Damaged);
            ASSERT_EQ(f.prompter.shown.size(), 1u);
            EXPECT_EQ(f.prompter.shown[0].prompt.text, r.status.message);
            EXPECT_NE(r.status.message.find(p.string()), std::string::npos) << r.status.message;
            for (const auto& d : Differences(f.c, before.c)) ADD_FAILURE() << d;
            EXPECT_EQ(f.c.st(Station::A).FeedEvalEnabled, before.c.st(Station::A).FeedEvalEnabled);
            EXPECT_EQ(f.c.view.WelcomeFlag, before.c.view.WelcomeFlag);
            EXPECT_EQ(Bytes(files.record.Raw().begin(), files.record.Raw().end()), buffer);
            EXPECT_FALSE(fs::exists(dir_ / kLastFilePointerName));
            EXPECT_EQ(LoadButton(f.c, files, mode, p).status.outcome, FileOutcome::Damaged);
            EXPECT_EQ(f.prompter.shown.size(), 2u) << "no distance question after a refused file";
        }
    }
}

// The buttons: the welcome panel closes, the receiver calculator's mismatch
// follows its VSWR, and the distance question keeps or replaces the file's
// distance.
TEST_F(StationLoadTest, LoadButtonsAskForTheDistance) {
    Fixture saved;
    saved.c.link.MoonDistance = 370000;
    saved.c.rx.Vswr = 2;
    saved.c.view.WelcomeFlag = true;
    const fs::path p = Save(saved.c, "moon.cal");
    RxCalcState want = saved.c.rx;
    MismatchFromVswr(want);

    for (PromptAnswer answer : {PromptAnswer::Yes, PromptAnswer::No}) {
        Fixture f;
        f.prompter.answers.push_back(answer);
        ASSERT_TRUE(LoadButton(f.c, files_, LoadMode::Combined, p).ok());
        ASSERT_EQ(f.prompter.shown.size(), 1u);
        EXPECT_EQ(f.prompter.shown[0].prompt.text,
                  "Do you wish to make the Moon Distance\r   equal to the current distance ?\r\r The value of the "
                  "imported file may\rnot be the same as the current value.");
        EXPECT_EQ(f.c.link.MoonDistance, answer == PromptAnswer::Yes ? f.c.moon.CurrentDistance : 370000);
        EXPECT_FALSE(f.c.view.WelcomeFlag);
        EXPECT_EQ(f.c.rx.ReturnLossDb, want.ReturnLossDb);
        EXPECT_EQ(f.c.rx.MismatchLossDb, want.MismatchLossDb);
    }
}

// "Default" asks nothing, and from then on the whole-number side-lobe
// figures stay as they are. A file named "Default.cal" also counts as not
// loaded while the catalogue is restored, so the catalogue entry does not
// set the side-lobe figure.
TEST_F(StationLoadTest, DefaultButton) {
    Fixture saved;
    StationParams& a = saved.c.st(Station::A);
    a.IsDish = false, a.IsYagi = true, a.CatalogueYagi = true, a.CatalogueIndex = 6;
    a.SideLobeK = 41;
    Save(saved.c, "Default.cal");
    fs::copy_file(dir_ / "Default.cal", dir_ / "yagi.cal");

    // Catalogue entries apply while a file other than the default is loaded.
    for (const char* name : {"yagi.cal", "Default.cal"}) {
        Fixture f;
        f.c.st(Station::A).YagiPickTarget = true;  // station A has opened the catalogue
        f.c.st(Station::A).SideLobeK = -1;
        ASSERT_TRUE(LoadStationFile(f.c, files_, LoadMode::Combined, dir_ / name).ok());
        if (name == std::string("yagi.cal")) EXPECT_EQ(f.c.st(Station::A).SideLobeWholeK, 65) << "the entry's side lobes";
        else EXPECT_EQ(f.c.st(Station::A).SideLobeK, -1) << "not from the entry while loading the default file";
    }

    Fixture f;
    ASSERT_TRUE(LoadStationFile(f.c, files_, LoadMode::Combined, dir_ / "yagi.cal").ok());
    EXPECT_EQ(f.c.st(Station::A).SideLobeWholeK, 41) << "from the file";
    f.c.st(Station::A).SideLobeWholeK = 7;
    ASSERT_TRUE(LoadDefault(f.c, files_).ok());
    EXPECT_EQ(f.c.st(Station::A).SideLobeWholeK, 7);
    EXPECT_TRUE(f.c.FileLoaded);
    EXPECT_FALSE(f.c.view.WelcomeFlag);
    EXPECT_TRUE(f.prompter.shown.empty()) << "no distance question";
    ASSERT_TRUE(LoadStationFile(f.c, files_, LoadMode::Combined, dir_ / "yagi.cal").ok());
    EXPECT_EQ(f.c.st(Station::A).SideLobeWholeK, 7) << "not from files for the rest of the run";
}

TEST_F(StationLoadTest, SaveDataSettlesTheHotSourceAndSaysWhenItFails) {
    Fixture f;
    f.c.link.NoiseSource = 6;  // "Termination"
    const fs::path p = dir_ / "saved.cal";
    ASSERT_TRUE(SaveStationData(f.c, files_, p).ok());
    EXPECT_EQ(f.c.link.NoiseSource, 5);
    StationFile reader;
    EXPECT_EQ(reader.Load(p, {}).record->NoiseSource, 5);

    const Bytes before = Read(p);
    SaveHooks crash;
    crash.beforeRename = [](const fs::path&) { return false; };
    f.c.st(Station::A).TxPower = 10;
    const FileStatus st = SaveStationData(f.c, files_, p, crash);
    EXPECT_FALSE(st.ok());
    ASSERT_EQ(f.prompter.shown.size(), 1u);
    EXPECT_EQ(f.prompter.shown[0].prompt.text, st.message);
    EXPECT_EQ(Read(p), before) << "the old file stays";
}

// The solar fluxes are extended reals like every other real of the file: a
// load and save keeps each of their 64 mantissa bits.
TEST_F(StationLoadTest, SolarFluxesKeepEveryBit) {
    Fixture start;
    Calculator& c = start.c;
    c.link.Frequency = 5760;   // the file's frequency is taken, with its flux
    RecordFixture<StationFileRecord> fx(kStationLayout);
    const long double flux = 100 + 1.0L / 3.0L, atFreq = 42 + 2.0L / 3.0L;
    ASSERT_NE(static_cast<long double>(static_cast<double>(flux)), flux) << "the test needs the bits a double lacks";
    fx.Set("Frequency", 1296.0L).Set("SolarFlux", flux).Set("SolarFluxAtFreq", atFreq);
    const Bytes original = fx.bytes();
    const fs::path p = Write("flux.cal", original);

    ASSERT_TRUE(LoadStationFile(c, files_, LoadMode::Combined, p).ok());
    EXPECT_EQ(c.link.SolarFlux, flux);
    ASSERT_TRUE(SaveStationData(c, files_, dir_ / "again.cal").ok());
    const Bytes again = Read(dir_ / "again.cal");
    for (std::size_t at : {1290u, 1300u})
        EXPECT_EQ(Bytes(again.begin() + at, again.begin() + at + 10), Bytes(original.begin() + at, original.begin() + at + 10))
            << "bytes " << at;
}
