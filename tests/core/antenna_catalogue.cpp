// Picking yagis from the catalogue, the side-lobe figures of an entry and the
// switch between dish and yagi.
#include <gtest/gtest.h>

#include <cmath>

#include "antenna/antenna.h"
#include "antenna/catalogue_table.h"
#include "test_support.h"

using namespace moonrig;
using moonrig::testing::ExpectNear;
using moonrig::testing::Fixture;

namespace {
void MakeYagi(Calculator& c, Station s, int stackIndex = 1) {
    c.st(s).IsDish = false;
    c.st(s).IsYagi = true;
    c.st(s).StackIndex = stackIndex;
    ComputeStack(c, s);
}
}  // namespace

TEST(Catalogue, PickAtStackIndexThree) {
    Fixture f;
    Calculator& c = f.c;
    MakeYagi(c, Station::A, 3);
    OpenCatalogue(c, Station::A);
    EXPECT_TRUE(c.view.CatalogueOpen);
    PickCatalogueEntry(c, 6);   // "    2M5WL"
    const StationParams& p = c.st(Station::A);
    ExpectNear({
        {"single gain", p.SingleYagiDbd, 14.7L, 1e-12L},
        {"array dBd", p.ArrayDbd, 20.4L, 1e-12L},
        {"array dBi", p.ArrayDbi, 22.55L, 1e-12L},
        {"G/T", p.YagiGOverT, -1.38L, 1e-12L},
        {"side lobes", p.SideLobeK, 65.44L, 0.005L},
        {"spill", p.SpillPct, p.SideLobeK, 0},
    });
    EXPECT_EQ(p.SideLobeWholeK, 65);
    EXPECT_EQ(p.YagiTypeName, "M2 2M5WL");
    EXPECT_EQ(p.CatalogueIndex, 6);
    EXPECT_FALSE(c.view.CatalogueOpen);
    EXPECT_EQ(CatalogueRowMark(c, 6), CatalogueMark::StationA);
}

TEST(Catalogue, SideLobeRulesByBandAndStation) {
    struct Case {
        int row;
        Station s;
        Real want;
    };
    const Case cases[] = {
        {1, Station::A, 5 * 3400 / std::pow(10.0L, 1.87L)},    // 6M7, 229.32 K
        {12, Station::A, 35000 / std::pow(10.0L, 2.3L)},       // M2-432-12, 175.42 K
        {16, Station::A, 35000 / std::pow(10.0L, 2.5L)},       // 23CM35, 110.68 K
        {16, Station::B, 35000 / std::pow(10.0L, 2.5L)},
    };
    for (const Case& k : cases) {
        Fixture f;
        Calculator& c = f.c;
        MakeYagi(c, k.s);
        OpenCatalogue(c, k.s);
        PickCatalogueEntry(c, k.row);
        EXPECT_NEAR(static_cast<double>(c.st(k.s).SideLobeK), static_cast<double>(k.want), 1e-9) << "row " << k.row;
    }
    ExpectNear({
        {"6M7", CatalogueSideLobeK(50, 18.7L, 0, 0, Station::A, 0), 229.32L, 0.005L},
        {"M2-432-12", CatalogueSideLobeK(432, 23, 0, 0, Station::A, 0), 175.42L, 0.005L},
        {"23CM35", CatalogueSideLobeK(1296, 25, 0, 0, Station::A, 0), 110.68L, 0.005L},
        {"432 with a2 for A keeps", CatalogueSideLobeK(432, 23, 5, 0, Station::A, 7), 7, 0},
        {"432 with a2 for B from a1", CatalogueSideLobeK(432, 23, 5, 0, Station::B, 7), 175.42L, 0.005L},
        {"50 with a2 keeps", CatalogueSideLobeK(50, 18.7L, 3, 0, Station::A, 9), 9, 0},
    });
}

TEST(Catalogue, HeaderExitAndEmptyRows) {
    Fixture f;
    Calculator& c = f.c;
    MakeYagi(c, Station::A);
    OpenCatalogue(c, Station::A);
    PickCatalogueEntry(c, 6);
    const StationParams before = c.st(Station::A);
    for (int row : {kCatalogueExitRow, 99, 100}) {
        OpenCatalogue(c, Station::A);
        PickCatalogueEntry(c, row);
        EXPECT_EQ(c.st(Station::A).YagiTypeName, before.YagiTypeName) << row;
        EXPECT_EQ(c.st(Station::A).SingleYagiDbd, before.SingleYagiDbd) << row;
        EXPECT_FALSE(c.view.CatalogueOpen);
    }
    c.st(Station::A).ReferenceYagi = true;
    PickCatalogueEntry(c, 0);   // a header
    EXPECT_EQ(c.st(Station::A).YagiTypeName, "");
    EXPECT_FALSE(c.st(Station::A).ReferenceYagi);
    EXPECT_EQ(c.st(Station::A).SingleYagiDbd, before.SingleYagiDbd);
    EXPECT_EQ(c.st(Station::A).SideLobeK, before.SideLobeK);
}

TEST(Catalogue, BothStationsOnOneRowAndRestore) {
    Fixture f;
    Calculator& c = f.c;
    MakeYagi(c, Station::A);
    MakeYagi(c, Station::B);
    OpenCatalogue(c, Station::A);
    PickCatalogueEntry(c, 6);
    OpenCatalogue(c, Station::B);
    PickCatalogueEntry(c, 13);
    EXPECT_EQ(c.st(Station::A).CatalogueIndex, 13);   // both receive every pick now
    EXPECT_EQ(c.st(Station::B).CatalogueIndex, 13);
    EXPECT_EQ(CatalogueRowMark(c, 13), CatalogueMark::StationB);

    c.st(Station::A).CatalogueIndex = 6;
    c.FileLoaded = true;
    RestoreCatalogue(c);
    EXPECT_NEAR(static_cast<double>(c.st(Station::A).SideLobeK), 65.44, 0.005);
    EXPECT_EQ(c.st(Station::B).SideLobeK, CatalogueSideLobeK(432, 24, 0, 0, Station::B, -1));
    EXPECT_EQ(c.st(Station::A).CatalogueBand, 144);
    c.st(Station::A).CatalogueIndex = 0;
    RestoreCatalogue(c);
    EXPECT_EQ(c.st(Station::A).YagiTypeName, "User Defined");
}

// A pick gives the station its yagi; the band of the entry counts only once
// RestoreCatalogue has restored it (the dish-to-yagi switch does that first).
TEST(Catalogue, OnlyTheRestoreSetsTheCatalogueBand) {
    Fixture f;
    Calculator& c = f.c;
    MakeYagi(c, Station::A);
    OpenCatalogue(c, Station::A);
    PickCatalogueEntry(c, 6);
    EXPECT_EQ(c.st(Station::A).YagiTypeName, "M2 2M5WL");
    EXPECT_EQ(c.st(Station::A).CatalogueBand, 0);
    RestoreCatalogue(c);
    EXPECT_EQ(c.st(Station::A).CatalogueBand, 144);
}

TEST(Selection, DishToYagiMovesTheBand) {
    Fixture f;
    Calculator& c = f.c;
    StationParams& a = c.st(Station::A);
    // Station A has had the 2M5WL: a yagi that was then switched back to a dish.
    MakeYagi(c, Station::A);
    OpenCatalogue(c, Station::A);
    PickCatalogueEntry(c, 6);
    SelectDish(c, Station::A);
    EXPECT_TRUE(a.IsDish);
    ASSERT_EQ(f.prompter.shown.size(), 1u);
    EXPECT_EQ(f.prompter.shown[0].prompt.text.substr(0, 33), "You have selected a Dish Antennae");
    SelectBand(c, 5);   // 1296 MHz
    f.prompter.shown.clear();

    SelectYagi(c, Station::A);
    ASSERT_EQ(f.prompter.shown.size(), 1u);
    EXPECT_EQ(f.prompter.shown[0].prompt.type, PromptType::Warning);
    EXPECT_EQ(c.link.BandIndex, 1);
    EXPECT_EQ(c.link.Frequency, 144);
    EXPECT_EQ(a.SpillPct, 65);
    EXPECT_EQ(c.res(Station::A).Gain, a.ArrayDbi);

    // A second dish click changes nothing and asks nothing.
    SelectDish(c, Station::A);
    f.prompter.shown.clear();
    const StationParams before = a;
    SelectDish(c, Station::A);
    EXPECT_TRUE(f.prompter.shown.empty());
    EXPECT_EQ(a.Efficiency, before.Efficiency);
}

TEST(Selection, UserYagiWarnsAndStays) {
    Fixture f;
    Calculator& c = f.c;
    SelectYagi(c, Station::B);
    EXPECT_EQ(f.prompter.shown.size(), 1u);
    EXPECT_EQ(c.link.Frequency, 1296);
    EXPECT_TRUE(c.st(Station::B).IsYagi);
    SelectDish(c, Station::B);
    f.prompter.shown.clear();
    SelectYagi(c, Station::B);
    EXPECT_EQ(f.prompter.shown.size(), 1u);

    // A reference yagi of the 432 MHz table moves the band to 432 MHz.
    Fixture g;
    g.c.ReferenceTableBand = 432;
    SelectYagi(g.c, Station::A);
    EXPECT_EQ(g.c.link.Frequency, 432);
    EXPECT_EQ(g.c.link.BandIndex, 3);

    // Station A's dish switch resets the cold source; station B's does not.
    Fixture h;
    SelectYagi(h.c, Station::A);
    SelectYagi(h.c, Station::B);
    h.c.link.QuietSource = 1;
    SelectDish(h.c, Station::B);
    EXPECT_EQ(h.c.link.QuietSource, 1);
    SelectDish(h.c, Station::A);
    EXPECT_EQ(h.c.link.QuietSource, 0);
}
