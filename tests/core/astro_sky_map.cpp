// The sky picture's geometry, colour levels, hot spots and the 400 MHz
// temperature grid behind it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "astro/sky_map.h"
#include "test_support.h"
#include "files/source_dir.h"

using namespace moonrig::astro;
using moonrig::testing::ExpectNear;

namespace {
const std::filesystem::path kData = moonrig::SourceDirectory() / "data";

const SkyTemperatureGrid& ShippedGrid() {
    static SkyTemperatureGrid grid = [] {
        SkyTemperatureGrid g;
        std::string error;
        EXPECT_TRUE(g.Load(kData / kSkyGridFile, error)) << error;
        return g;
    }();
    return grid;
}
}  // namespace

TEST(SkyMapGeometry, FixedPointsOfThePicture) {
    EXPECT_EQ(SkyToPixel(0, 0), (Pixel{kMeridianX, kEquatorY}));
    EXPECT_EQ(SkyToPixel(180, 0).x, kMapRight);
    EXPECT_EQ(SkyToPixel(179.9995, 0).x, kMapLeft);   // the gap between the two halves' formulas
    EXPECT_EQ(SkyToPixel(179.99, 0).x, kMapLeft);
    EXPECT_EQ(SkyToPixel(30, 0).x, 336);              // 2 h: a grid line
    EXPECT_EQ(SkyToPixel(330, 0).x, 461);             // 22 h
    EXPECT_EQ(SkyToPixel(0, 30).y, 173);
    EXPECT_EQ(SkyToPixel(0, -30).y, 345);
    // The picture's grid lines stand within a pixel of where their hours and degrees map.
    for (int i = 0; i < 11; ++i) {
        const double ra = i <= 5 ? (5 - i) * 30.0 : 360 - (i - 5) * 30.0;
        EXPECT_LE(std::abs(SkyToPixel(ra, 0).x - kGridX[i]), 1) << i;
    }
    for (int i = 0; i < 5; ++i) EXPECT_LE(std::abs(SkyToPixel(0, 60 - 30 * i).y - kGridY[i]), 1) << i;
    // The mouse's inverse: 0 h at x = 399, 12 h at both edges.
    EXPECT_NEAR(PixelToSky(399, 0).raDeg, 0, 1e-3);
    EXPECT_NEAR(PixelToSky(774, 0).raDeg, 180, 1e-3);
    EXPECT_NEAR(PixelToSky(24, 0).raDeg, 180, 1e-3);
    EXPECT_NEAR(PixelToSky(0, kEquatorY).decDeg, 0, 1e-6);
    EXPECT_NEAR(PixelToSky(0, 0).decDeg, 90, 1e-6);
}

TEST(SkyMapGeometry, RoundTripsWithinOnePixelOverTheWholeMap) {
    int worstX = 0, worstY = 0;
    for (int y = kMapTop; y <= kMapBottom; ++y)
        for (int x = kMapLeft + 1; x <= kMapRight; ++x) {
            const SkyPosition s = PixelToSky(x, y);
            ASSERT_TRUE(s.raDeg >= 0 && s.raDeg < 360 && s.decDeg >= -90.5 && s.decDeg <= 90) << x << "," << y;
            const Pixel back = SkyToPixel(s.raDeg, s.decDeg);
            worstX = std::max(worstX, std::abs(back.x - x));
            worstY = std::max(worstY, std::abs(back.y - y));
        }
    EXPECT_LE(worstX, 1);
    EXPECT_LE(worstY, 1);
    // The left edge is 12 h, drawn again at the right edge.
    EXPECT_EQ(SkyToPixel(PixelToSky(kMapLeft, 100).raDeg, 0).x, kMapRight);
    // And sky -> pixel -> sky over a grid of positions, within a pixel's size.
    for (double ra = 0; ra < 360; ra += 0.7)
        for (double dec = -89.9; dec <= 89.9; dec += 1.3) {
            const Pixel p = SkyToPixel(ra, dec);
            const SkyPosition s = PixelToSky(p.x, p.y);
            const double dRa = std::remainder(s.raDeg - ra, 360.0);
            EXPECT_LE(std::abs(dRa), 1 / kPixelsPerDegreeRa + 0.3) << ra << "," << dec;
            EXPECT_LE(std::abs(s.decDeg - dec), 0.5 / kPixelsPerDegreeDec + 1e-9) << ra << "," << dec;
        }
}

TEST(SkyMapLevels, EveryColourAndItsNearVariantsReadAsTheirLevel) {
    struct Case {
        BgrColour colour;
        const char* text;
    };
    const Case cases[] = {
        {0x3A3A3A, "15"},  {0x383838, "15"},  {0x383C38, "15"},  {0x403C40, "15"},  {0x606060, "20"},
        {0x686468, "20"},  {0xAA0000, "25"},  {0xB00000, "25"},  {0xFF5458, "30"},  {0xFF7F00, "35"},
        {0xFF9C80, "40"},  {0xFFC8B8, "45"},  {0xFF7CE0, "50"},  {0xFF80FF, "60"},  {0xA07CFF, "70"},
        {0x7F9FFF, "80"},  {0x80C0FF, "100"}, {0x80FCE0, "120"}, {0x80DCFF, "140"}, {0x00BCFF, "160"},
        {0x0080FF, "180"}, {0xFF58FF, "200"}, {0xC000FF, "240"}, {0xBF00FF, "240"}, {0x003CFF, "260"},
        {0x0044FF, "260"},
    };
    for (const Case& c : cases) {
        const SkyLevel* l = LevelForColour(c.colour);
        ASSERT_NE(l, nullptr) << std::hex << c.colour;
        EXPECT_STREQ(l->text, c.text) << std::hex << c.colour;
    }
    for (BgrColour none : {kBlack, kGridColour, kFrameColour, BgrColour{0xFFFFFF}, kReadWindowColour,
                           kBlankTextColour, BgrColour{0x3A3A3B}}) {
        EXPECT_EQ(LevelForColour(none), nullptr) << std::hex << none;
    }
    // Every level's own colour, and no colour read as two levels.
    for (const SkyLevel& l : SkyLevels()) {
        EXPECT_EQ(LevelForColour(l.colour), &l);
        for (BgrColour n : l.near) {
            if (n != 0) {
                EXPECT_EQ(LevelForColour(n), &l);
            }
        }
    }
}

TEST(SkyMapLevels, TemperaturesFallToTheLevelBelow) {
    const std::pair<double, const char*> cases[] = {{3, "15"},    {14.9, "15"},  {15, "15"},   {19.99, "15"},
                                                    {20, "20"},   {99.9, "80"},  {100, "100"}, {259, "240"},
                                                    {260, "260"}, {5000, "260"}};
    for (const auto& [k, text] : cases) EXPECT_STREQ(LevelForTemperature(k).text, text) << k;
}

TEST(SkyMapHotSpots, BoxesFiguresAndTheDecline) {
    // Boxes are inclusive; Sagittarius A only under the mouse.
    ASSERT_NE(HotSpotAt({418, 90}, false), nullptr);
    EXPECT_EQ(HotSpotAt({420, 92}, false)->id, HotSpot::CassiopeiaA);
    EXPECT_EQ(HotSpotAt({421, 92}, false), nullptr);
    EXPECT_EQ(HotSpotAt({592, 342}, false), nullptr);
    ASSERT_NE(HotSpotAt({592, 342}, true), nullptr);
    EXPECT_EQ(HotSpotAt({592, 342}, true)->id, HotSpot::SagittariusA);
    EXPECT_EQ(HotSpotAt({761, 223}, false)->id, HotSpot::VirgoA);
    // The marks stand at the picture's pixels and inside their boxes.
    for (const HotSpotBox& b : HotSpots()) {
        EXPECT_EQ(HotSpotAt(b.mark, true), &b) << b.name;
    }
    // Cassiopeia A's own position maps into its box.
    EXPECT_EQ(HotSpotAt(SkyToPixel(350.866416, 58.81177), false)->id, HotSpot::CassiopeiaA);

    // Figures at 1296 MHz, worked by hand from the formulas (log f = 3.112605).
    const double f = 1296, lf = std::log10(f);
    ExpectNear({
        {"Cen A", *HotSpotFigure(HotSpot::CentaurusA, f, 2026), std::pow(10.0, 3.794 - 0.278 * lf), 1e-9},
        {"Cen A below 900", *HotSpotFigure(HotSpot::CentaurusA, 432, 2026), 8218.4 * std::pow(432.0, -0.2989), 1e-9},
        {"Vir A", *HotSpotFigure(HotSpot::VirgoA, f, 2026), 228.35, 0.05},
        {"Cyg A", *HotSpotFigure(HotSpot::CygnusA, f, 2026), 1718.1, 0.1},
        {"Cyg A from 2000", *HotSpotFigure(HotSpot::CygnusA, 10368, 2026), std::pow(10.0, 7.161 - 1.244 * std::log10(10368.0)), 1e-9},
        {"Tau A", *HotSpotFigure(HotSpot::TaurusA, f, 2026), 964.56, 0.01},
        {"Sgr A at a table frequency", SagittariusFigure(1296), 1775, 0},
        {"Sgr A at 144", SagittariusFigure(144), 4000, 0},
        {"Sgr A above the table", SagittariusFigure(24048), 700, 0},
        {"Sgr A below the table", SagittariusFigure(28), 9000, 0},
    });
    // Between table frequencies: between the neighbours.
    const double s = SagittariusFigure(1000);
    EXPECT_GT(s, 1775);
    EXPECT_LT(s, 1890);
    // Cassiopeia A falls each year; centuries ahead it has no figure.
    double last = 1e9;
    for (int year = 1980; year <= 2060; year += 5) {
        const double v = *HotSpotFigure(HotSpot::CassiopeiaA, f, year);
        EXPECT_LT(v, last) << year;
        last = v;
    }
    EXPECT_FALSE(HotSpotFigure(HotSpot::CassiopeiaA, f, 2100).has_value());
    EXPECT_DOUBLE_EQ(DeclineYear({2026, 6, 73}), 2026 + 0.5 + 0.2);
}

TEST(SkyTemperatureReading, LevelsGridLinesBlankingAndHotSpots) {
    const SkyTemperatureGrid& grid = ShippedGrid();
    const SkyLevel& level20 = LevelForTemperature(20);
    // A level pixel reads the grid's level at the position (the north Galactic pole is cold).
    const SkyPosition ngp{192.9, 27.1};
    const Pixel p = SkyToPixel(ngp.raDeg, ngp.decDeg);
    EXPECT_EQ(SkyTemperatureText("99", level20.colour, p, ngp, &grid, 1296, 2026, false), "20");
    // Without a grid the pixel's own level.
    EXPECT_EQ(SkyTemperatureText("99", LevelForTemperature(45).colour, p, ngp, nullptr, 1296, 2026, false), "45");
    // Grid line, frame, label and black keep the text; the blanking colour empties it.
    for (BgrColour c : {kGridColour, kFrameColour, kBlack, BgrColour{0xFFFFFF}})
        EXPECT_EQ(SkyTemperatureText("99", c, p, ngp, &grid, 1296, 2026, false), "99");
    EXPECT_EQ(SkyTemperatureText("99", kBlankTextColour, p, ngp, &grid, 1296, 2026, false), "");
    // In a hot-spot box the source's figure, whole part, replaces the text.
    const Pixel cas{419, 91};
    const std::string want = std::to_string(static_cast<long long>(*HotSpotFigure(HotSpot::CassiopeiaA, 1296, 2026.5)));
    EXPECT_EQ(SkyTemperatureText("99", kGridColour, cas, PixelToSky(cas.x, cas.y), &grid, 1296, 2026.5, false), want);
    // Sagittarius A's box counts only under the mouse.
    const Pixel sgr{592, 342};
    const SkyLevel& hot = LevelForTemperature(grid.Bilinear(266.4, -29));
    EXPECT_EQ(SkyTemperatureText("", hot.colour, sgr, {266.4, -29}, &grid, 1296, 2026, true), "1775");
    EXPECT_EQ(SkyTemperatureText("", hot.colour, sgr, {266.4, -29}, &grid, 1296, 2026, false), hot.text);
}

// The grid's README gives these 408 MHz figures (bilinear); at 400 MHz the
// survey is 5 % brighter, within the 10 % wanted.
TEST(SkyTemperatureGridTest, SurveyChecksAtKnownPlaces) {
    const SkyTemperatureGrid& grid = ShippedGrid();
    ASSERT_TRUE(grid.Loaded());
    struct Place {
        const char* what;
        double ra, dec, readmeK;
    };
    const Place places[] = {
        {"Galactic centre", 266.4, -29.0, 753.5},
        {"Cassiopeia A", 350.9, 58.8, 595.1},
        {"Cygnus A", 299.87, 40.73, 496.6},
        {"north Galactic pole (cold)", 192.9, 27.1, 20.2},
    };
    for (const Place& p : places) {
        const double t = grid.Bilinear(p.ra, p.dec);
        EXPECT_NEAR(t / p.readmeK, 1.0, 0.10) << p.what << ": grid " << t << " K, README " << p.readmeK << " K";
        EXPECT_GT(t, p.readmeK) << p.what << " (400 MHz is above the 408 MHz figure)";
    }
    // Cells as the README lays them out: row 0 is the north, column 0 RA 0.5.
    EXPECT_NEAR(grid.Cell(266.4, -29.0) / 747.4, 1.05, 0.01);
    EXPECT_NEAR(grid.Cell(192.9, 27.1) / 19.6, 1.05, 0.02);
    // The cold and hot ends of the whole sky, and nothing else beyond them.
    double lo = 1e9, hi = 0;
    for (float v : grid.Values()) lo = std::min<double>(lo, v), hi = std::max<double>(hi, v);
    EXPECT_NEAR(lo, (12.3 - 2.7) * std::pow(408 / 400.0, 2.6) + 2.7, 0.05);
    EXPECT_NEAR(hi, (781.7 - 2.7) * std::pow(408 / 400.0, 2.6) + 2.7, 0.5);
    // Wrapping in right ascension and holding at the poles.
    EXPECT_NEAR(grid.Bilinear(359.99, 10), grid.Bilinear(-0.01, 10), 1e-9);
    EXPECT_NEAR(grid.Bilinear(0.0, 10), grid.Bilinear(360.0, 10), 1e-9);
    EXPECT_NEAR(grid.Bilinear(10, 90), grid.Bilinear(10, 89.5), 1e-9);
    EXPECT_NEAR(grid.Bilinear(10, -90), grid.Bilinear(10, -89.5), 1e-9);
    EXPECT_TRUE(std::isfinite(grid.Bilinear(1e300, -1e300)));
}

TEST(SkyTemperatureGridTest, DamagedFilesAreRefused) {
    const auto dir = std::filesystem::temp_directory_path() / ("moonrig_skygrid_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    SkyTemperatureGrid g;
    std::string error;
    EXPECT_FALSE(g.Load(dir / "missing.f32", error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    {
        std::ofstream(dir / "short.f32", std::ios::binary) << "abcd";
    }
    EXPECT_FALSE(g.Load(dir / "short.f32", error));
    {
        // Right size, but a NaN in it.
        std::ofstream out(dir / "nan.f32", std::ios::binary);
        const float ok = 20, bad = std::nanf("");
        for (int i = 0; i < 180 * 360; ++i) out.write(reinterpret_cast<const char*>(i == 777 ? &bad : &ok), 4);
    }
    EXPECT_FALSE(g.Load(dir / "nan.f32", error));
    EXPECT_NE(error.find("777"), std::string::npos);
    EXPECT_FALSE(g.Loaded());
    std::filesystem::remove_all(dir);
}
