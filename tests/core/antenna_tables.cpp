// The feed type table and the yagi catalogue as data: their structure, the published rows, the
// bounds of our generated rows, and generator outputs recomputed from the generators' own code
// (tools/feed_pattern.h, tools/yagi_model.h) without running nec2c.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "../tools/feed_pattern.h"
#include "../tools/yagi_model.h"
#include "antenna/catalogue_table.h"
#include "antenna/feed_table.h"
#include "files/source_dir.h"

namespace moonrig {
namespace {

// Names for the bool station argument of FeedTaperFit and FeedGroundFit: station A is false,
// station B is true.
constexpr bool kStationA = false;
constexpr bool kStationB = true;

// ---------------------------------------------------------------- feed table

TEST(FeedTable, PublishedRowsGiveTheWorkedValues) {
    // Each case pairs a computed value with its expected figure and a tolerance, and is named in
    // its failure message.
    struct Case {
        const char* what;
        long double got, want, tol;
    };
    const FeedRow& r16 = FeedTable[16];
    const FeedRow& r6 = FeedTable[6];
    // Every case is evaluated at f/D 0.4; a tolerance of 0.005 means agreement to two decimals.
    const long double x = 0.4L;
    const Case cases[] = {
        {"row 16 eff", r16.eff(x), 58.57L, 0.005L},
        {"row 16 spill", FeedSpillFigure(r16, x), 37.22L, 0.005L},
        {"row 16 ground (G1)", FeedGroundFit(r16, kStationA)(x), 58.87L, 0.005L},
        {"row 6 eff", r6.eff(x), 72.91L, 0.005L},
        {"row 6 taper", FeedTaperFit(r6, kStationA)(x), -5.18L, 0.005L},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.got, c.want, c.tol) << c.what << ": want " << c.want << " got " << c.got;
    // Row 16 is linear and has no station A taper fit, so FeedTaperFit reports it absent; row 6 is
    // reduced.
    EXPECT_STREQ(r16.label, "Dipole rod reflector 0.24L");
    EXPECT_TRUE(r16.linear);
    EXPECT_FALSE(FeedTaperFit(r16, kStationA).present);
    EXPECT_TRUE(r6.reduced);
}

// The row structure: linear, reduced, taper for A / B, ground fit for A / B.
TEST(FeedTable, RowsFollowTheirStructure) {
    using G = GroundFit;
    // Expected flags for a row, and its ground fit kind for station A and station B.
    struct Shape {
        bool linear, reduced, taperA, taperB;
        G a, b;
    };
    // Conditions are tried in order and the first match wins: row 14 is caught before row <= 18
    // and stays reduced, row 37 before row <= 39, and rows 41, 42, 45 and 46 reach the last return
    // only because rows 40, 43, 44 and 47 upward are caught earlier.
    auto shapeOf = [](int row) -> Shape {
        if (row <= 7 || row == 9 || row == 19 || row >= 47) return {false, true, true, true, G::Own, G::Own};
        if (row == 8) return {false, true, true, false, G::Own, G::Own};
        if (row == 10) return {false, true, false, false, G::Own, G::Own};
        if (row == 14) return {false, true, false, false, G::G1, G::G1};
        if (row <= 18) return {true, false, false, false, G::G1, G::G1};
        if (row <= 24) return {false, false, false, false, G::G1, G::G1};
        if (row == 25 || row == 40 || row == 44) return {false, false, false, false, G::None, G::None};
        if (row <= 28) return {true, false, false, false, G::G2, G::G1};
        if (row == 37) return {false, false, true, true, G::G2, G::G1};
        if (row <= 34 || row == 36) return {false, false, false, false, G::G2, G::G1};
        if (row <= 39) return {false, false, false, false, G::G1, G::G1};
        if (row == 43) return {false, false, true, true, G::G1, G::G1};
        return {false, true, true, true, G::G1, G::G1};  // 41, 42, 45, 46
    };
    for (int row = 0; row < kFeedTypeCount; ++row) {
        const FeedRow& r = FeedTable[static_cast<std::size_t>(row)];
        const Shape s = shapeOf(row);
        // Rows 25, 40 and 44 are the empty rows: no data, no label, no eff or spill polynomial,
        // and no ground fit for either station.
        const bool empty = row == 25 || row == 40 || row == 44;
        EXPECT_EQ(r.hasData, !empty) << "row " << row;
        EXPECT_EQ(r.linear, s.linear) << "row " << row;
        EXPECT_EQ(r.reduced, s.reduced) << "row " << row;
        EXPECT_EQ(FeedTaperFit(r, kStationA).present, s.taperA) << "row " << row;
        EXPECT_EQ(FeedTaperFit(r, kStationB).present, s.taperB) << "row " << row;
        EXPECT_EQ(r.groundA, s.a) << "row " << row;
        EXPECT_EQ(r.groundB, s.b) << "row " << row;
        // Only row 50 marks its spill as captured.
        EXPECT_EQ(r.spillIsCaptured, row == 50) << "row " << row;
        EXPECT_EQ(r.eff.present, !empty) << "row " << row;
        EXPECT_EQ(r.spill.present, !empty) << "row " << row;
        EXPECT_EQ(std::string(r.label).empty(), empty) << "row " << row;
    }
}

TEST(FeedTable, EveryRowIsFiniteOverTheWholeFocalRatioRange) {
    for (int row = 0; row < kFeedTypeCount; ++row) {
        const FeedRow& r = FeedTable[static_cast<std::size_t>(row)];
        if (!r.hasData) continue;
        // Steps f/D from 0.20 to 2.00 in 0.01 steps for every row with data and both stations; an
        // absent taper fit counts as 0.
        for (int i = 20; i <= 200; ++i) {
            const long double x = i / 100.0L;
            for (bool station : {kStationA, kStationB}) {
                const long double values[] = {
                    r.eff(x), FeedSpillFigure(r, x),
                    FeedTaperFit(r, station).present ? FeedTaperFit(r, station)(x) : 0.0L,
                    FeedGroundFit(r, station)(x)};
                for (long double v : values)
                    ASSERT_TRUE(std::isfinite(v)) << "row " << row << " f/D " << x;
            }
        }
    }
}

// Only the rows listed by GeneratedRows, over f/D 0.30 to 0.90: eff, spill and ground must lie
// within 0 to 100 for both stations, and any present taper fit within 0 to 40.
TEST(FeedTable, GeneratedRowsStayWithinPhysicalBounds) {
    for (const auto& g : feedmodel::GeneratedRows()) {
        const FeedRow& r = FeedTable[static_cast<std::size_t>(g.row)];
        for (int i = 30; i <= 90; ++i) {
            const long double x = i / 100.0L;
            const long double eff = r.eff(x), spill = FeedSpillFigure(r, x);
            EXPECT_TRUE(eff >= 0 && eff <= 100) << "row " << g.row << " f/D " << x << " eff " << eff;
            EXPECT_TRUE(spill >= 0 && spill <= 100)
                << "row " << g.row << " f/D " << x << " spill " << spill;
            for (bool station : {kStationA, kStationB}) {
                const FeedPolynomial& t = FeedTaperFit(r, station);
                if (t.present) {
                    EXPECT_TRUE(t(x) >= 0 && t(x) <= 40)
                        << "row " << g.row << " f/D " << x << " taper " << t(x);
                }
                const long double gnd = FeedGroundFit(r, station)(x);
                EXPECT_TRUE(gnd >= 0 && gnd <= 100)
                    << "row " << g.row << " f/D " << x << " ground " << gnd;
            }
        }
    }
}

// A few rows recomputed from the pattern models: the table's polynomials must agree within the
// fit error the generator reports (below 1 % and 1 dB).
TEST(FeedTable, GeneratedRowsMatchTheirPatternModels) {
    // Sample rows; generated rows not in this list are skipped.
    const int rows[] = {0, 9, 21, 33, 43, 50};
    for (const auto& g : feedmodel::GeneratedRows()) {
        if (std::find(std::begin(rows), std::end(rows), g.row) == std::end(rows)) continue;
        const FeedRow& r = FeedTable[static_cast<std::size_t>(g.row)];
        EXPECT_STREQ(r.label, g.label);
        // The pattern built from the generator's model gives, through AtFocalRatio, the figures
        // the table's polynomials were fitted to; each must agree within 1 at three f/D values,
        // taper only where g.taper and ground only where g.ownGround.
        const feedmodel::FeedPattern pattern(g.model);
        for (long double x : {0.33L, 0.5L, 0.77L}) {
            const feedmodel::DishFigures d = pattern.AtFocalRatio(x);
            EXPECT_NEAR(r.eff(x), d.effPct, 1.0L) << "row " << g.row << " f/D " << x;
            EXPECT_NEAR(FeedSpillFigure(r, x), d.spillPct, 1.0L) << "row " << g.row << " f/D " << x;
            if (g.taper) {
                EXPECT_NEAR(r.taper(x), d.taperDb, 1.0L) << "row " << g.row << " f/D " << x;
            }
            if (g.ownGround) {
                EXPECT_NEAR(r.ground(x), d.groundPct, 1.0L) << "row " << g.row << " f/D " << x;
            }
        }
    }
}

// The dish integrals against a textbook case: a feed whose power pattern is cos²θ peaks at an
// aperture efficiency of about 83 % near a 66° half-angle (here less the 1 % in the floor).
TEST(FeedPattern, CosineSquaredFeedPeaksNearEightyThreePercent) {
    // Helix rule: a 90° half-power beamwidth gives q = 1 (field), cos²θ in power.
    const feedmodel::FeedPattern p({feedmodel::Kind::AxialHelix, 1.0L, (52.0L / 90.0L) * (52.0L / 90.0L)});
    // The model must yield q = 1 from these parameters, to within 1e-9, so the feed power pattern
    // is cos²θ.
    EXPECT_NEAR(p.qE(), 1.0L, 1e-9L);
    long double best = 0, bestX = 0;
    // Scans f/D from 0.300 to 0.500 in 0.001 steps; the strict comparison keeps the first f/D that
    // reaches the highest efficiency.
    for (int i = 300; i <= 500; ++i) {
        const long double x = i / 1000.0L;
        const long double eff = p.AtFocalRatio(x).effPct;
        if (eff > best) best = eff, bestX = x;
    }
    EXPECT_NEAR(best, 82.3L, 0.3L);
    // Half-angle a parabola subtends at its focus, 2·atan(1/(4·f/D)), divided by kDeg to give
    // degrees; for f/D 0.38, atan(0.658) is 33.3°, so about 66.7°.
    const long double halfAngle = 2.0L * std::atan(1.0L / (4.0L * bestX)) / feedmodel::kDeg;
    EXPECT_NEAR(halfAngle, 66.5L, 1.5L);
}

TEST(FeedPattern, FitRecoversAPolynomialInPlainPowers) {
    // Coefficients of x⁰ through x⁶; sampling this polynomial at the fit abscissae and refitting
    // at degree 6 must reproduce it within 1e-6 at every abscissa.
    const std::array<long double, 7> c = {-563.18L, 6529.4L, -28129, 62776, -75783, 47023, -11769};
    const auto xs = feedmodel::FitAbscissae();
    std::vector<long double> ys;
    for (long double x : xs) ys.push_back(feedmodel::EvalPlain(c, x));
    const auto fit = feedmodel::FitDegree6(xs, ys);
    for (long double x : xs) EXPECT_NEAR(feedmodel::EvalPlain(fit, x), feedmodel::EvalPlain(c, x), 1e-6L);
}

// ---------------------------------------------------------------- catalogue

TEST(CatalogueTable, ListStructure) {
    // Header row indices; rows 99 and 100 are empty, 101 is the exit row and every other row is an
    // entry.
    const std::set<int> headers = {0, 17, 22, 35, 47, 55, 79};
    for (int i = 0; i < kCatalogueRowCount; ++i) {
        const CatalogueRow& r = CatalogueTable[static_cast<std::size_t>(i)];
        CatalogueRowKind want = CatalogueRowKind::Entry;
        if (headers.count(i)) want = CatalogueRowKind::Header;
        if (i == 99 || i == 100) want = CatalogueRowKind::Empty;
        if (i == 101) want = CatalogueRowKind::Exit;
        EXPECT_EQ(r.kind, want) << "row " << i;
        // Silver by default, grey for rows 17 to 21, 35 to 46 and 55 to 78, and white for headers
        // and the exit row, which overrides both.
        CatalogueShade shade = CatalogueShade::Silver;
        if ((i >= 17 && i <= 21) || (i >= 35 && i <= 46) || (i >= 55 && i <= 78))
            shade = CatalogueShade::Grey;
        if (headers.count(i) || i == 101) shade = CatalogueShade::White;
        EXPECT_EQ(r.shade, shade) << "row " << i;
        if (r.kind == CatalogueRowKind::Entry) {
            // rfind at position 0 is a prefix test: entry labels start with four spaces.
            EXPECT_EQ(std::string(r.label).rfind("    ", 0), 0u) << "row " << i;
            EXPECT_NE(std::string(r.name), "") << "row " << i;
            // Maps each allowed band to its bandRow; an entry on any other band fails the ASSERT.
            const std::map<int, int> rowOfBand = {{50, 0}, {144, 1}, {432, 3}, {1296, 5}, {2304, 6}};
            ASSERT_TRUE(rowOfBand.count(r.bandMHz)) << "row " << i;
            EXPECT_EQ(r.bandRow, rowOfBand.at(r.bandMHz)) << "row " << i;
            EXPECT_GT(r.gainDbd, 0) << "row " << i;
            EXPECT_GT(r.a1Db, 0) << "row " << i;
        } else {
            // Headers, empty rows and the exit row all carry an empty name.
            EXPECT_STREQ(r.name, "") << "row " << i;
        }
    }
    EXPECT_STREQ(CatalogueTable[0].label, " ***     KLM      ***");
    EXPECT_STREQ(CatalogueTable[101].label, "    +++ Exit  +++");
    EXPECT_STREQ(CatalogueTable[99].label, "");
}

TEST(CatalogueTable, PublishedRowsGiveTheWorkedSideLobeFigures) {
    auto row = [](int i) { return CatalogueTable[static_cast<std::size_t>(i)]; };
    const CatalogueRow r6 = row(6);
    EXPECT_STREQ(r6.label, "    2M5WL");
    EXPECT_STREQ(r6.name, "M2 2M5WL");
    EXPECT_EQ(r6.bandMHz, 144);
    EXPECT_EQ(r6.gainDbd, 14.7L);
    EXPECT_EQ(r6.gOverTDb, -1.38L);
    // Turns the a2 and a3 dB figures into power ratios and sums 1200 divided by each; an a2 of 10
    // dB alone would contribute 1200 / 10 = 120.
    const long double k144 = 1200 / std::pow(10.0L, r6.a2Db / 10) + 1200 / std::pow(10.0L, r6.a3Db / 10);
    EXPECT_NEAR(k144, 65.44L, 0.005L);
    // Rows 1, 12 and 16 use the same conversion of a1 with their own numerators.
    EXPECT_NEAR(5 * 3400 / std::pow(10.0L, row(1).a1Db / 10), 229.32L, 0.005L);   // "    6M7"
    EXPECT_NEAR(35000 / std::pow(10.0L, row(12).a1Db / 10), 175.42L, 0.005L);     // "    M2-432-12"
    EXPECT_NEAR(35000 / std::pow(10.0L, row(16).a1Db / 10), 110.68L, 0.005L);     // "    23CM35"
    EXPECT_STREQ(row(12).label, "    M2-432-12");
    EXPECT_STREQ(row(16).label, "    23CM35");
}

// Our groups: the bands each group holds, and the pattern figures the side-lobe rules need: at
// 144 MHz a2 and a3; at 50 MHz and 432 MHz and above a1 with a2 = 0, so the rules fire for
// station A (a2 = 0) and station B (a1 > 0) alike.
TEST(CatalogueTable, OurGroupsHoldTheirBandsAndFigures) {
    // Inclusive row ranges lying between the headers; each range must hold exactly the listed set
    // of bands.
    struct Group {
        int from, to;
        std::set<int> bands;
    };
    const Group groups[] = {{18, 21, {144, 432}},           {23, 34, {144, 432}},
                            {36, 46, {50, 144, 432, 1296, 2304}}, {48, 54, {144, 432}},
                            {56, 78, {144, 432}},           {80, 98, {50, 144, 432}}};
    // Shared across all groups, so a label repeated anywhere in these ranges fails.
    std::set<std::string> labels;
    for (const Group& g : groups) {
        std::set<int> seen;
        for (int i = g.from; i <= g.to; ++i) {
            const CatalogueRow& r = CatalogueTable[static_cast<std::size_t>(i)];
            seen.insert(r.bandMHz);
            EXPECT_TRUE(labels.insert(r.label).second) << "row " << i << " label repeated";
            EXPECT_NE(r.gOverTDb, 0) << "row " << i;
            // 144 MHz rows need positive a2 and a3; rows on every other band must have both at
            // zero.
            if (r.bandMHz == 144) {
                EXPECT_GT(r.a2Db, 0) << "row " << i;
                EXPECT_GT(r.a3Db, 0) << "row " << i;
            } else {
                EXPECT_EQ(r.a2Db, 0) << "row " << i;
                EXPECT_EQ(r.a3Db, 0) << "row " << i;
            }
        }
        EXPECT_EQ(seen, g.bands) << "group from row " << g.from;
    }
}

// Two designs recomputed from their stored nec2c patterns, and the element tables that the
// catalogue rows come from.
TEST(CatalogueTable, OurRowsMatchTheirModels) {
    const std::string root = moonrig::SourceDirectory().string();
    for (const char* code : {"2M-LN12", "70CM-HG19"}) {
        // Each stored pattern must parse into three grid blocks, and its row is found by the label
        // "    " plus the code, keeping the last match.
        std::ifstream in(root + "/tools/yagi_patterns/" + code + ".txt");
        ASSERT_TRUE(in) << code;
        const auto blocks = yagimodel::ReadGridBlocks(in);
        ASSERT_EQ(blocks.size(), 3u) << code;
        const CatalogueRow* row = nullptr;
        for (const auto& r : CatalogueTable)
            if (std::string(r.label) == std::string("    ") + code) row = &r;
        ASSERT_NE(row, nullptr) << code;
        // Figures derived at the row's band; gain and G/T must match within 0.0051, two decimals,
        // and a1, a2 and a3 within 0.051, one decimal.
        const yagimodel::Figures f = yagimodel::Analyse(blocks, row->bandMHz);
        EXPECT_NEAR(row->gainDbd, f.gainDbd, 0.0051) << code;
        EXPECT_NEAR(row->gOverTDb, f.gOverTDb, 0.0051) << code;
        EXPECT_NEAR(row->a1Db, f.a1, 0.051) << code;
        if (row->bandMHz == 144) {
            EXPECT_NEAR(row->a2Db, f.a2, 0.051) << code;
            EXPECT_NEAR(row->a3Db, f.a3, 0.051) << code;
        }
        // The antenna sees mostly sky at 30° elevation, some ground.
        EXPECT_GT(f.taK, yagimodel::QuietSkyK(row->bandMHz) * 0.9) << code;
    }

    std::ifstream tables(root + "/tools/yagi_elements.txt");
    ASSERT_TRUE(tables);
    const auto designs = yagimodel::ParseDesigns(tables);
    // The element file must give exactly 76 designs, each with at least four elements placed at
    // strictly increasing xMm.
    EXPECT_EQ(designs.size(), 76u);
    std::set<std::string> codes;
    for (const auto& d : designs) {
        codes.insert(d.code);
        EXPECT_GE(d.elements.size(), 4u) << d.code;
        for (std::size_t i = 1; i < d.elements.size(); ++i)
            EXPECT_GT(d.elements[i].xMm, d.elements[i - 1].xMm) << d.code;
    }
    // Every entry in rows 17 to 98 must have its label, minus the four-space prefix, among the
    // parsed design codes.
    for (int i = 17; i <= 98; ++i) {
        const CatalogueRow& r = CatalogueTable[static_cast<std::size_t>(i)];
        if (r.kind == CatalogueRowKind::Entry) {
            EXPECT_TRUE(codes.count(std::string(r.label).substr(4))) << "row " << i;
        }
    }
}

}  // namespace
}  // namespace moonrig
