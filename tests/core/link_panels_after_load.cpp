// After "Default" and after a load every panel shows the state the file
// brings: the display model after a session's worth of clicks and a load
// equals the display model of the same file loaded into a fresh start.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "antenna/antenna.h"
#include "files/station_load.h"
#include "temp_dir.h"
#include "test_support.h"

namespace fs = std::filesystem;
using namespace moonrig;
using namespace moonrig::files;
using moonrig::testing::Fixture;

namespace {

std::string Describe(const Panel& p) {
    return "\"" + p.text + "\" " + colourName(p.colour) + (p.visible ? "" : " hidden") +
           (p.enabled ? "" : " disabled");
}

// A panel out of sight may keep any text; one in sight must agree in everything.
void Compare(const Panel& got, const Panel& want, const std::string& name, std::vector<std::string>& out) {
    const bool differs = got.visible != want.visible ||
                         (want.visible && (got.text != want.text || got.colour != want.colour ||
                                           got.enabled != want.enabled || got.hint != want.hint));
    if (differs) out.push_back(name + ": " + Describe(got) + ", fresh " + Describe(want));
}

std::vector<std::string> PanelDifferences(const DisplayModel& got, const DisplayModel& want) {
    std::vector<std::string> out;
    for (int i = 0; i < kLinkPanelCount; ++i)
        Compare(got.link[i], want.link[i], panelName(static_cast<LinkPanel>(i)), out);
    for (Station s : {Station::A, Station::B})
        for (int i = 0; i < kStationPanelCount; ++i)
            Compare(got.station[idx(s)][i], want.station[idx(s)][i],
                    std::string(s == Station::A ? "A." : "B.") + panelName(static_cast<StationPanel>(i)), out);
    return out;
}

class PanelsAfterLoad : public moonrig::testing::TempDirTest {
protected:
    PanelsAfterLoad() : TempDirTest("panels_after_load") {}

    fs::path Save(Calculator& c, const std::string& name) {
        StationFile writer;
        const fs::path p = dir_ / name;
        EXPECT_TRUE(SaveStationFile(writer, p, c).ok());
        return p;
    }

    // One run of the program: its own calculator and station-file state.
    struct Run {
        Fixture f;
        StationFiles files;
        explicit Run(const fs::path& dir) { files.programDir = dir; }
    };
};

// What a user may have done before the load: every entry leaves state behind
// that the file either replaces or that the load must show afresh.
const std::vector<std::pair<const char*, std::function<void(Calculator&)>>> kHistories = {
    {"nothing", [](Calculator&) {}},
    {"catalogue yagi picked for A",
     [](Calculator& c) {
         SelectYagi(c, Station::A);
         OpenCatalogue(c, Station::A);
         PickCatalogueEntry(c, 6);
     }},
    {"catalogue yagi picked for B, then B back on its dish",
     [](Calculator& c) {
         SelectYagi(c, Station::B);
         OpenCatalogue(c, Station::B);
         PickCatalogueEntry(c, 13);
         SelectDish(c, Station::B);
     }},
    {"Moon slider at apogee", [](Calculator& c) { MoonDistanceSlider(c, 100); }},
    {"focal length frozen on both dishes, diameters stepped",
     [](Calculator& c) {
         for (Station s : {Station::A, Station::B}) {
             ToggleFixedFocalLength(c, s);
             StepDishDiam(c, s, StepDir::Up);
         }
     }},
    {"24 GHz with the atmosphere panel open and a loss",
     [](Calculator& c) {
         SelectBand(c, 10);
         AtmosphereYes(c);
         StepParameter(c, Station::A, Param::AtmLossX01, StepDir::Up);
     }},
    {"x 10, feed rows, efficiency and spill offsets, mesh steps",
     [](Calculator& c) {
         ToggleMultiplier(c);
         SelectFeedType(c, Station::A, 16);
         SelectFeedType(c, Station::B, 37);
         StepLinEff(c, Station::A, StepDir::Up);
         StepParameter(c, Station::B, Param::Spill, StepDir::Up);
         StepMesh(c, Station::A, MeshQuantity::SpacingHoriz, StepDir::Up);
     }},
    {"imperial, cold source by hand, termination as hot source, narrow-beam boxes",
     [](Calculator& c) {
         ToggleMetric(c, Station::A);
         ToggleMetric(c, Station::B);
         SelectQuietSource(c, 1);
         StepTSky(c, StepDir::Up);
         SelectNoiseSource(c, 6);
         SetNarrowBeamMask(c, true, true, true);
         SetGroundTemp(c, Station::A, 300);
         SetPolarisation(c, Station::B, true);
     }},
    {"yagi arrays stepped on both stations, 144 MHz",
     [](Calculator& c) {
         SelectBand(c, 1);
         for (Station s : {Station::A, Station::B}) {
             SelectYagi(c, s);
             StepStackCount(c, s, StepDir::Up);
             StepSingleGain(c, s, StepDir::Up);
         }
     }},
    {"10.368 GHz with a coarse mesh and a typed frequency",
     [](Calculator& c) {
         SelectBand(c, 9);
         EnterUserFrequency(c, "11000");
     }},
};

}  // namespace

TEST_F(PanelsAfterLoad, EveryPanelShowsTheLoadedStateWhateverCameBefore) {
    // "Default.cal" as the start state writes it, and a station file of a
    // 144 MHz catalogue yagi against a mesh dish, three decimals, Moon nearer.
    {
        Fixture start;
        Save(start.c, kDefaultStationFileName);
    }
    fs::path yagiFile;
    {
        Fixture saver;
        Calculator& c = saver.c;
        SelectBand(c, 1);
        SelectYagi(c, Station::A);
        OpenCatalogue(c, Station::A);
        PickCatalogueEntry(c, 8);
        StepStackCount(c, Station::A, StepDir::Up);
        c.link.Resolution = 3;
        MoonDistanceSlider(c, 20);
        yagiFile = Save(c, "yagi144.cal");
    }

    struct Load {
        const char* what;
        std::function<LoadResult(Run&)> run;
    };
    const Load loads[] = {
        {"Default", [](Run& r) { return LoadDefault(r.f.c, r.files); }},
        {"Combined load of a yagi file, distance kept",
         [&](Run& r) { return LoadButton(r.f.c, r.files, LoadMode::Combined, yagiFile); }},
    };
    for (const Load& load : loads) {
        Run fresh(dir_);
        ASSERT_TRUE(load.run(fresh).ok()) << load.what;
        for (const auto& [what, history] : kHistories) {
            Run used(dir_);
            history(used.f.c);
            ASSERT_TRUE(load.run(used).ok()) << load.what << " after " << what;
            for (const std::string& d : PanelDifferences(used.f.c.display, fresh.f.c.display))
                ADD_FAILURE() << load.what << " after " << what << ": " << d;
        }
    }
}

// A Combined load shows what the saving station showed: a session that began
// with "Default", switched station A to a catalogue yagi and saved.
TEST_F(PanelsAfterLoad, CombinedLoadShowsWhatWasSaved) {
    {
        Fixture start;
        Save(start.c, kDefaultStationFileName);
    }
    Run saver(dir_);
    Calculator& c = saver.f.c;
    ASSERT_TRUE(LoadDefault(c, saver.files).ok());
    SelectBand(c, 1);
    SelectYagi(c, Station::A);
    OpenCatalogue(c, Station::A);
    PickCatalogueEntry(c, 6);
    const fs::path p = Save(c, "saved.cal");
    Run r(dir_);
    ASSERT_TRUE(LoadStationFile(r.f.c, r.files, LoadMode::Combined, p).ok());
    EXPECT_EQ(r.f.c.st(Station::A).SpillPct, c.st(Station::A).SpillPct) << "the yagi's side-lobe figure";
    for (const std::string& d : PanelDifferences(r.f.c.display, c.display)) {
        if (d.rfind("MoonDistance:", 0) == 0) continue;   // red: a file set it
        ADD_FAILURE() << d;
    }
}

// The slider sits where the distance in use is, whatever the file's own
// slider field says (the guard turns an apogee slider into a perigee one).
TEST_F(PanelsAfterLoad, MoonSliderFollowsTheLoadedDistance) {
    struct Case {
        int savedPosition;
        int wantPosition;
    };
    for (const Case k : {Case{0, 0}, Case{37, 37}, Case{100, 100}}) {
        Fixture saver;
        MoonDistanceSlider(saver.c, k.savedPosition);
        const fs::path p = Save(saver.c, "slider.cal");
        Run r(dir_);
        ASSERT_TRUE(LoadStationFile(r.f.c, r.files, LoadMode::Combined, p).ok());
        EXPECT_EQ(r.f.c.link.MoonDistance, DistanceForSliderPosition(k.savedPosition));
        EXPECT_EQ(r.f.c.moon.SliderPosition, k.wantPosition) << "saved at " << k.savedPosition;
        EXPECT_EQ(r.f.c.display[LinkPanel::MoonDistanceSlider].text, std::to_string(k.wantPosition));
        EXPECT_EQ(r.f.c.display[LinkPanel::MoonDistance].colour, Colour::Red) << "a file set the distance";
    }
    // The start state's 384,400 km is not at perigee.
    Fixture start;
    Save(start.c, kDefaultStationFileName);
    Run r(dir_);
    ASSERT_TRUE(LoadDefault(r.f.c, r.files).ok());
    EXPECT_EQ(r.f.c.display[LinkPanel::MoonDistance].text, "384,400 kms");
    EXPECT_EQ(r.f.c.moon.SliderPosition, 56);
}
