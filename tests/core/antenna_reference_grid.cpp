// Grid files, applying a reference yagi row to the stations, and the feed types grid's mapping.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "antenna/antenna.h"
#include "antenna/feed_table.h"
#include "antenna/reference_grid.h"
#include "temp_dir.h"
#include "test_support.h"
#include "view/format.h"

using namespace moonrig;
using moonrig::testing::ExpectNear;
using moonrig::testing::Fixture;

namespace {

// A table with one yagi at row 3 (figures given as the band's table gives them).
GridTable OneRowTable(int band, const std::vector<std::pair<int, std::string>>& cells) {
    GridTable g(kReferenceGridColumns, ReferenceGridRowCount(band), 1, 3);
    g.SetCell(0, 0, "heading");
    for (const auto& [col, text] : cells) g.SetCell(col, 3, text);
    return g;
}

// 144 and 432 MHz: name, gain, E, H, 4-stack gain, Ta, P1..P3, G/T.
GridTable Table(int band, const std::string& gain, const std::string& gain4, const std::string& p2 = "14.0") {
    if (band == 50)
        return OneRowTable(50, {{0, "6M-T5"}, {2, gain}, {3, "4.10"}, {4, "4.50"}, {5, gain4},
                                {13, "18.0"}, {14, p2}, {15, "0"}});
    return OneRowTable(band, {{0, "TEST-Y"}, {2, gain}, {3, "2.80"}, {4, "3.00"}, {5, gain4}, {7, "412.5"},
                              {8, "21.0"}, {9, p2}, {10, "17.0"}, {13, "-9.25"}});
}

void MakeYagi(Calculator& c, Station s, int stackIndex) {
    c.st(s).IsDish = false;
    c.st(s).IsYagi = true;
    c.st(s).StackIndex = stackIndex;
    ComputeStack(c, s);
}

class GridFiles : public moonrig::testing::TempDirTest {
protected:
    GridFiles() : TempDirTest("grid") {}
};

}  // namespace

TEST(GridFormat, RoundTripsEveryCell) {
    GridTable g(7, 30, 1, 2);
    const std::vector<std::string> texts = {
        "plain", " lead and trail ", "a=b=c", "back\\slash", "two\nlines", "cr\rhere", "tab\there",
        "[Cells]", ";not a comment", "R1C1=x", "Ünïcödé °", "\\n literally", "=", " "};
    for (std::size_t i = 0; i < texts.size(); ++i) g.SetCell(static_cast<int>(i % 7), static_cast<int>(i * 2 % 30), texts[i]);
    std::string error;
    const auto back = GridFromText(GridToText(g), "t.ini", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, g);
    // Windows line ends read the same.
    std::string crlf;
    for (char ch : GridToText(g)) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    const auto back2 = GridFromText(crlf, "t.ini", error);
    ASSERT_TRUE(back2) << error;
    EXPECT_EQ(*back2, g);
}

TEST(GridFormat, DamageIsRefusedWithFileAndLine) {
    const std::string head = "[Grid]\nColumns=3\nRows=4\nFixedColumns=1\nFixedRows=1\n[Cells]\n";
    struct Case {
        std::string text, wanted;
    } cases[] = {
        {"", "t.ini, line 1: no [Grid] section"},
        {"[Grid]\nColumns=3\nRows=4\n[Cells]\n", "line 4: the grid's sizes"},
        {"[Grid]\nColumns=x\n", "line 2: Columns is not a whole number"},
        {"[Grid]\nColumns=0\nRows=4\nFixedColumns=0\nFixedRows=0\n[Cells]\n", "line 6: the grid's sizes"},
        {head + "R4C0=a\n", "line 7: cell R4C0 lies outside"},
        {head + "R1C3=a\n", "line 7: cell R1C3 lies outside"},
        {head + "R1C1=a\nR1C1=b\n", "line 8: cell R1C1 is given twice"},
        {head + "R1C1=bad\\q\n", "line 7: cell R1C1 holds a broken escape"},
        {head + "Rx=1\n", "line 7: a cell name"},
        {head + "no equals\n", "line 7: a line without '='"},
        {head + "[Other]\n", "line 7: unexpected section"},
    };
    for (const Case& k : cases) {
        std::string error;
        EXPECT_FALSE(GridFromText(k.text, "t.ini", error)) << k.text;
        EXPECT_NE(error.find(k.wanted), std::string::npos) << "got: " << error;
        EXPECT_EQ(error.rfind("t.ini, line ", 0), 0u) << error;
    }
}

TEST_F(GridFiles, FileRoundTripAndMissingFile) {
    GridTable g = Table(144, "12.50", "18.10");
    const auto file = dir_ / "Quarto 144.ini";
    ASSERT_EQ(WriteGridFile(file, g), "");
    std::string error;
    const auto back = ReadGridFile(file, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, g);
    EXPECT_FALSE(ReadGridFile(dir_ / "none.ini", error));
    EXPECT_NE(error.find("none.ini"), std::string::npos);
}

TEST(GridTable, RowCountKeepsCells) {
    GridTable g(3, 5, 1, 1);
    g.SetCell(2, 4, "last");
    g.SetCell(1, 1, "kept");
    g.SetRowCount(3);
    EXPECT_EQ(g.Cell(1, 1), "kept");
    EXPECT_EQ(g.Cell(2, 4), "");
    g.SetRowCount(389);
    EXPECT_EQ(g.rows, 389);
    EXPECT_EQ(g.Cell(2, 4), "");
    EXPECT_EQ(g.Cell(-1, 0), "");
}

// Each band: the target station's figures, stack, reference sky and captions as the Part gives them.
TEST(ReferenceRow, AppliesEachBand) {
    struct Case {
        int band;
        const char* gain;   // as the table holds it
        const char* gain4;
        Real singleDbd, array4Dbd, taK, tskyK, sideLobeK, gOverT;
        int bandRow;
    } cases[] = {
        {144, "12.50", "18.10", 12.5L, 18.1L, 412.5L, 300, 412.5L, -9.25L, 1},
        {432, "16.65", "22.25", 14.5L, 20.1L, 412.5L, 40, 412.5L, -9.25L, 3},
        // 50 MHz: no Ta, no G/T column; P2 = 14 is not 0 so the side-lobe rule stays off.
        {50, "8.20", "13.60", 8.2L, 13.6L, 3200, 2400, -1, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.band);
        Fixture f;
        Calculator& c = f.c;
        MakeYagi(c, Station::A, 3);
        c.st(Station::A).YagiPickTarget = true;
        c.st(Station::A).SideLobeK = -1;   // to see whether the row sets it
        TakeReferenceBand(c, k.band);
        EXPECT_EQ(c.link.BandIndex, k.bandRow);
        std::string error;
        ASSERT_TRUE(ApplyReferenceRow(c, Table(k.band, k.gain, k.gain4), k.band, 3, "Q.ini", error)) << error;
        const StationParams& p = c.st(Station::A);
        EXPECT_TRUE(p.ReferenceYagi);
        EXPECT_EQ(p.YagiTypeName, k.band == 50 ? "6M-T5" : "TEST-Y");
        ExpectNear({
            {"single", p.SingleYagiDbd, k.singleDbd, 1e-9L},
            {"4-stack", p.RefArray4Dbd, k.array4Dbd, 1e-9L},
            {"array dBd (reference column at 4 yagis)", p.ArrayDbd, k.array4Dbd, 1e-9L},
            {"array dBi", p.ArrayDbi, k.array4Dbd + 2.15L, 1e-9L},
            {"E", p.StackSpacingE, k.band == 50 ? 4.1L : 2.8L, 1e-9L},
            {"H", p.StackSpacingH, k.band == 50 ? 4.5L : 3.0L, 1e-9L},
            {"TaRef", p.TaRef, k.taK, 0},
            {"TSky", c.link.TSky, k.tskyK, 0},
            {"frequency", c.link.Frequency, static_cast<Real>(k.band), 0},
            {"side lobes", p.SideLobeK, k.sideLobeK, 1e-9L},
            {"G/T", p.YagiGOverT, k.gOverT, 1e-9L},
            {"TAnt", c.res(Station::A).TAnt, k.taK, 0},
        });
        EXPECT_EQ(c.ReferenceRow[0], 3);
        EXPECT_EQ(c.ReferenceTableBand, k.band);
        for (Station s : {Station::A, Station::B})
            EXPECT_EQ(c.display.at(s, StationPanel::TSkyCaption).text, "Reference");
        EXPECT_EQ(c.display.at(Station::A, StationPanel::NoiseRow1Caption).text, "Antenna Ta");
        EXPECT_EQ(c.display.at(Station::A, StationPanel::SingleYagiDbd).text,
                  k.band == 144 ? "12.50 dBd*" : Fixed(k.singleDbd, 2) + " dBd");
        EXPECT_EQ(c.display.at(Station::A, StationPanel::SpacingCaption).text, "Stacking Distance");
        // Station B was no target: untouched.
        EXPECT_FALSE(c.st(Station::B).ReferenceYagi);
    }
}

TEST(ReferenceRow, StationBAt432StacksOne) {
    Fixture f;
    Calculator& c = f.c;
    MakeYagi(c, Station::B, 5);
    c.st(Station::B).YagiPickTarget = true;
    TakeReferenceBand(c, 432);
    std::string error;
    ASSERT_TRUE(ApplyReferenceRow(c, Table(432, "16.65", "22.25"), 432, 3, "Q.ini", error));
    const StationParams& p = c.st(Station::B);
    EXPECT_EQ(p.StackIndex, 1);
    EXPECT_EQ(p.YagiCount, 1);
    ExpectNear({{"array", p.ArrayDbd, 14.5L, 1e-9L}});
    EXPECT_EQ(c.display.at(Station::B, StationPanel::SingleYagiDbd).text, "14.50 dBd");
}

TEST(ReferenceRow, FiftyMHzSideLobesOfEveryYagiStation) {
    Fixture f;
    Calculator& c = f.c;
    MakeYagi(c, Station::A, 1);
    MakeYagi(c, Station::B, 1);
    c.st(Station::A).YagiPickTarget = true;
    TakeReferenceBand(c, 50);
    std::string error;
    ASSERT_TRUE(ApplyReferenceRow(c, Table(50, "8.20", "13.60", "0"), 50, 3, "Q.ini", error));
    const Real k = 3400 / std::pow(10.0L, 1.8L);   // P1 = 18 dB
    ExpectNear({
        {"A pattern", c.ReferencePattern1[0], k, 1e-9L},
        {"A side lobes", c.st(Station::A).SideLobeK, 5 * k, 1e-9L},
        {"B side lobes", c.st(Station::B).SideLobeK, 5 * k, 1e-9L},
    });
    EXPECT_EQ(c.display.at(Station::A, StationPanel::Spill).text, "N/A");
    EXPECT_EQ(c.display.at(Station::A, StationPanel::YagiNote).text,
              "Note.. only Echo S/N and Sun Y  factor are valid for 50 MHz antennae");
}

// Heading rows, empty names and damaged figures change nothing; damage says file, row and column.
TEST(ReferenceRow, NothingHappensOrRefused) {
    struct Case {
        int row, band;
        std::vector<std::pair<int, std::string>> cells;
        const char* error;   // "" = silently nothing
    } cases[] = {
        {2, 144, {}, ""},
        {0, 144, {}, ""},
        {3, 144, {{0, "  "}}, ""},
        {3, 144, {{2, "12,5"}}, "Q.ini, row 3, column 2: \"12,5\" is not a number"},
        {3, 144, {{7, ""}}, "Q.ini, row 3, column 7: \"\" is not a number"},
        {3, 144, {{13, "n/a"}}, "row 3, column 13"},
        {3, 144, {{5, "inf"}}, "row 3, column 5"},
        {3, 144, {{3, "-1"}}, "row 3, column 3: -1 lies outside"},
        {3, 432, {{2, "70"}}, "row 3, column 2: 70 lies outside"},
        {3, 50, {{14, "x"}}, "row 3, column 14"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.error);
        Fixture f;
        Calculator& c = f.c;
        MakeYagi(c, Station::A, 3);
        c.st(Station::A).YagiPickTarget = true;
        GridTable g = Table(k.band, "12.50", "18.10");
        for (const auto& [col, text] : k.cells) g.SetCell(col, 3, text);
        const StationParams before = c.st(Station::A);
        const Real tsky = c.link.TSky, freq = c.link.Frequency;
        std::string error = "stale";
        EXPECT_FALSE(ApplyReferenceRow(c, g, k.band, k.row, "Q.ini", error));
        EXPECT_NE(error.find(k.error), std::string::npos) << error;
        if (!*k.error) {
            EXPECT_EQ(error, "");
        }
        EXPECT_EQ(c.st(Station::A).SingleYagiDbd, before.SingleYagiDbd);
        EXPECT_EQ(c.st(Station::A).ReferenceYagi, before.ReferenceYagi);
        EXPECT_EQ(c.st(Station::A).YagiTypeName, before.YagiTypeName);
        EXPECT_EQ(c.link.TSky, tsky);
        EXPECT_EQ(c.link.Frequency, freq);
    }
}

TEST(ReferenceBand, OpeningFollowsFrequencyAndRowsReset) {
    EXPECT_EQ(ReferenceBandForFrequency(1296), 144);
    EXPECT_EQ(ReferenceBandForFrequency(500.5L), 144);
    EXPECT_EQ(ReferenceBandForFrequency(500), 0);
    EXPECT_EQ(ReferenceBandForFrequency(222), 0);
    for (int b : kReferenceBands) EXPECT_EQ(ReferenceBandForFrequency(b), b);

    Fixture f;
    Calculator& c = f.c;
    c.ReferenceRow = {279, 278};
    int gridRow = 300;
    ResetRememberedRows(c, 144, gridRow);
    EXPECT_EQ(c.ReferenceRow[0], 3);
    EXPECT_EQ(c.ReferenceRow[1], 278);
    EXPECT_EQ(gridRow, 3);
    c.ReferenceRow = {142, 141};
    gridRow = 142;
    ResetRememberedRows(c, 50, gridRow);
    EXPECT_EQ(c.ReferenceRow[0], 3);
    EXPECT_EQ(c.ReferenceRow[1], 141);
    EXPECT_EQ(gridRow, 4);
    c.ReferenceRow = {76, 75};
    gridRow = 75;
    ResetRememberedRows(c, 432, gridRow);
    EXPECT_EQ(c.ReferenceRow[0], 3);
    EXPECT_EQ(c.ReferenceRow[1], 75);
    EXPECT_EQ(gridRow, 75);

    // 222 MHz: no table at first; a 144 MHz band click then a row sets the 144 MHz sky.
    c.link.Frequency = 222;
    MakeYagi(c, Station::A, 1);
    c.st(Station::A).YagiPickTarget = true;
    TakeReferenceBand(c, 144);
    std::string error;
    ASSERT_TRUE(ApplyReferenceRow(c, Table(144, "12.50", "18.10"), 144, 3, "Q.ini", error));
    EXPECT_EQ(c.link.TSky, 300);
}

// Every feed type: its cell, and a click on that cell (and on its link cell) gives it back.
TEST(FeedGrid, ClickAndCellMapBothWays) {
    for (int t = 0; t < kFeedTypeCount; ++t) {
        SCOPED_TRACE(t);
        const GridCellRef cell = FeedGridCell(t);
        EXPECT_EQ(cell, (t <= 27 ? GridCellRef{0, t + 2} : GridCellRef{4, t - 26}));
        EXPECT_LT(cell.row, kFeedGridRows);
        EXPECT_EQ(FeedGridClickAt(cell.column, cell.row, 99, 7).feedType, t);
        const GridCellRef link = FeedLinkCell(t);
        const FeedGridClick onLink = FeedGridClickAt(link.column, link.row, 5, 7);
        EXPECT_EQ(onLink.linkIndex, t);
        EXPECT_EQ(onLink.feedType, 5);
    }
    EXPECT_EQ(FeedGridCell(30), (GridCellRef{4, 4}));
    // Heading rows, columns 2 and 3, right of column 5, and the empty rows under column 4.
    EXPECT_EQ(FeedGridClickAt(0, 0, 9, 0).feedType, 0);
    EXPECT_EQ(FeedGridClickAt(4, 0, 9, 0).feedType, 28);
    EXPECT_EQ(FeedGridClickAt(1, 1, 9, 3).linkIndex, 0);
    EXPECT_EQ(FeedGridClickAt(5, 1, 9, 3).linkIndex, 28);
    EXPECT_EQ(FeedGridClickAt(2, 10, 9, 3).feedType, 9);
    EXPECT_EQ(FeedGridClickAt(3, 10, 9, 3).feedType, 9);
    const FeedGridClick right = FeedGridClickAt(6, 10, 9, 3);
    EXPECT_EQ(right.feedType, 8);
    EXPECT_EQ(right.selectColumn, 0);
    EXPECT_EQ(FeedGridClickAt(4, 27, 9, 3).feedType, 9);
    EXPECT_EQ(FeedGridClickAt(5, 29, 9, 3).linkIndex, 3);
}

TEST(FeedGrid, LinkDocumentsAndKinds) {
    const std::vector<std::pair<std::vector<int>, int>> groups = {
        {{0}, 0}, {{1, 2, 3, 6}, 1}, {{4, 5}, 2}, {{7, 8, 9}, 3}, {{10}, 4},
        {{11, 12, 13, 16, 17, 18, 19, 20, 43}, 5}, {{14, 15}, 6}, {{21, 22, 23, 24, 25}, 7},
        {{41, 42}, 8}, {{45, 46, 47, 48, 49, 50, 51, 52}, 9},
        {{26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39}, 10}, {{40, 44}, -1}};
    int seen = 0;
    for (const auto& [members, doc] : groups)
        for (int i : members) {
            EXPECT_EQ(FeedLinkDocument(i), doc) << i;
            ++seen;
        }
    EXPECT_EQ(seen, kFeedTypeCount);
    EXPECT_EQ(FeedLinkDocument(53), -1);
    for (int t : {25, 40, 44}) EXPECT_EQ(FeedKindOf(t), FeedKind::None);
    for (int t = 0; t < kFeedTypeCount; ++t)
        if (FeedTable[t].linear) {
            EXPECT_EQ(FeedKindOf(t), FeedKind::Linear) << t;
        }
}
