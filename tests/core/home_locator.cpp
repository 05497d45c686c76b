// Degrees, degrees/minutes/seconds and the Maidenhead locator, against the
// worked examples and the locator grid's own definition across the globe.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <string>

#include "home/locator.h"

using namespace moonrig;

namespace {

std::string Show(const Dms& d) {
    return std::to_string(d.Degrees) + "° " + std::to_string(d.Minutes) + "′ " + std::to_string(d.Seconds) + "″";
}

// The sub-square centre from the grid's definition: 18 fields of 20° by 10°
// from 180° W and 90° S, 10 squares of 2° by 1°, 24 sub-squares of 5′ by 2.5′.
void CentreOf(const std::string& loc, long double& lat, long double& lon) {
    auto up = [](char c) { return c >= 'a' ? c - 'a' : c - 'A'; };
    lon = -180 + 20.0L * up(loc[0]) + 2.0L * (loc[2] - '0') + (up(loc[4]) + 0.5L) / 12;
    lat = -90 + 10.0L * up(loc[1]) + 1.0L * (loc[3] - '0') + (up(loc[5]) + 0.5L) / 24;
}

}  // namespace

TEST(Locator, WorkedExamples) {
    struct Case {
        const char* typed;
        const char* locator;
        char latHem;
        Dms lat;
        char lonHem;
        Dms lon;
    };
    const Case cases[] = {
        {"qf22lb", "QF22lb", 'S', {37, 56, 15}, 'E', {144, 57, 30}},
        {"JJ00ml", "JJ00ml", 'N', {0, 28, 45}, 'E', {1, 2, 30}},
        {"IO91wm", "IO91wm", 'N', {51, 31, 15}, 'W', {0, 7, 30}},
        {"FN20xr", "FN20xr", 'N', {40, 43, 45}, 'W', {74, 2, 30}},
        {"QF22LBextra", "QF22lb", 'S', {37, 56, 15}, 'E', {144, 57, 30}},  // only six characters count
    };
    for (const auto& c : cases) {
        auto p = LocatorToPosition(c.typed);
        ASSERT_TRUE(p) << c.typed;
        EXPECT_EQ(p->Locator, c.locator) << c.typed;
        EXPECT_EQ(p->LatHemisphere, c.latHem) << c.typed;
        EXPECT_EQ(p->LonHemisphere, c.lonHem) << c.typed;
        EXPECT_EQ(Show(p->LatDms), Show(c.lat)) << c.typed;
        EXPECT_EQ(Show(p->LonDms), Show(c.lon)) << c.typed;
        EXPECT_EQ(PositionToLocator(p->Lat, p->Lon), c.locator) << c.typed;
    }
    auto qf = LocatorToPosition("QF22lb");
    EXPECT_NEAR(static_cast<double>(qf->Lat), -37.9375, 1e-12);
    EXPECT_NEAR(static_cast<double>(qf->Lon), 144.958333, 1e-6);
    EXPECT_EQ(PositionToLocator(-37.9375L, 144.958333L), "QF22lb");
}

TEST(Locator, ZeroAndPoleCases) {
    // A longitude of exactly 0 counts as just west, a latitude of 0 as just north.
    EXPECT_EQ(PositionToLocator(0, 0), "IJ90xa");
    // The north pole gives a second letter beyond R, which is not accepted back.
    EXPECT_EQ(PositionToLocator(90, 0), "IS90xa");
    EXPECT_FALSE(LocatorToPosition("IS90xa"));
    EXPECT_EQ(PositionToLocator(-90, 180), "AA00aa");
}

TEST(Locator, NotALocatorChangesNothing) {
    for (const char* bad : {"QS22lb", "SF22lb", "QFA2lb", "QF2Zlb", "QF22yb", "QF22lz", "QF22l", "", "QF 2lb"})
        EXPECT_FALSE(LocatorToPosition(bad)) << bad;
}

TEST(SplitDegrees, RoundsSecondsToATenthThenCarries) {
    struct Case {
        long double degrees;
        Dms want;
    };
    const Case cases[] = {
        {51.499999L, {51, 30, 0}},       // 59.9964″ rounds to 60.0 and carries into the minutes
        {-37.9375L, {37, 56, 15}},       // sign dropped
        {144.958333L, {144, 57, 30}},    // 29.9988″ rounds up
        {0.0L, {0, 0, 0}},
        {10.0L + 59.0L / 60 + 59.96L / 3600, {10, 60, 0}},  // minutes reach 60, nothing into the degrees
        {1.0L / 3600 * 12.34L, {0, 0, 12}},
    };
    for (const auto& c : cases) EXPECT_EQ(Show(SplitDegrees(c.degrees)), Show(c.want)) << static_cast<double>(c.degrees);
    EXPECT_EQ(JoinDegrees({37, 56, 15}, true), -37.9375L);
}

TEST(SplitDegrees, TypedValuesAreClamped) {
    EXPECT_EQ(Show(ClampTypedDms({95, 60, 75}, true)), Show({90, 59, 59}));
    EXPECT_EQ(Show(ClampTypedDms({195, 59, 59}, false)), Show({180, 59, 59}));
    EXPECT_EQ(Show(ClampTypedDms({120, 0, 0}, false)), Show({120, 0, 0}));
}

// Every value of every character position: each locator gives the centre of
// its sub-square by the grid's definition, and that centre gives the locator
// back. All fields and squares, with the sub-square letters running through
// all 24 values across them, plus every sub-square of a few squares.
TEST(Locator, EveryLocatorRoundTripsThroughItsCentre) {
    int checked = 0;
    auto check = [&](int l1, int l2, int d3, int d4, int l5, int l6) {
        std::string loc = {char('A' + l1), char('A' + l2), char('0' + d3), char('0' + d4), char('a' + l5), char('a' + l6)};
        auto p = LocatorToPosition(loc);
        ASSERT_TRUE(p) << loc;
        ASSERT_EQ(p->Locator, loc);
        long double lat, lon;
        CentreOf(loc, lat, lon);
        ASSERT_NEAR(static_cast<double>(p->Lat), static_cast<double>(lat), 1e-12) << loc;
        ASSERT_NEAR(static_cast<double>(p->Lon), static_cast<double>(lon), 1e-12) << loc;
        ASSERT_EQ(PositionToLocator(p->Lat, p->Lon), loc);
        ++checked;
    };
    for (int l1 = 0; l1 < 18; ++l1)
        for (int l2 = 0; l2 < 18; ++l2)
            for (int d3 = 0; d3 < 10; ++d3)
                for (int d4 = 0; d4 < 10; ++d4)
                    for (int k : {0, 13}) check(l1, l2, d3, d4, (l1 + 3 * d3 + d4 + k) % 24, (l2 + d3 + 5 * d4 + k) % 24);
    for (auto [l1, l2, d3, d4] : {std::array{0, 0, 0, 0}, {17, 17, 9, 9}, {9, 9, 0, 0}, {8, 8, 9, 9}})
        for (int l5 = 0; l5 < 24; ++l5)
            for (int l6 = 0; l6 < 24; ++l6) check(l1, l2, d3, d4, l5, l6);
    EXPECT_EQ(checked, 18 * 18 * 10 * 10 * 2 + 4 * 24 * 24);
}

// Positions across the globe fall inside the sub-square of their locator.
// The locator is worked out from whole seconds, so a position less than a
// second past a line may land in the neighbouring square.
TEST(Locator, PositionsLieInTheirSubSquare) {
    const long double second = 1.0L / 3600;
    for (long double lat = -89.99L; lat < 90; lat += 0.3731L) {
        for (long double lon = -179.99L; lon < 180; lon += 0.7177L) {
            std::string loc = PositionToLocator(lat, lon);
            auto p = LocatorToPosition(loc);
            ASSERT_TRUE(p) << loc << " from " << static_cast<double>(lat) << ", " << static_cast<double>(lon);
            ASSERT_LE(std::fabs(p->Lat - lat), 1.0L / 48 + second) << loc << " lat " << static_cast<double>(lat);
            ASSERT_LE(std::fabs(p->Lon - lon), 1.0L / 24 + second) << loc << " lon " << static_cast<double>(lon);
        }
    }
}

TEST(Locator, HemisphereLetters) {
    EXPECT_EQ(LatHemisphere(0), 'N');
    EXPECT_EQ(LatHemisphere(-0.1L), 'S');
    EXPECT_EQ(LonHemisphere(0), 'W');
    EXPECT_EQ(LonHemisphere(0.1L), 'E');
}

TEST(Locator, GarbagePositionsDoNotBreakIt) {
    // A finite but absurd position (a file may hold one) gives some text of
    // six characters, never undefined behaviour.
    EXPECT_EQ(PositionToLocator(1e300L, -1e300L).size(), 6u);
    EXPECT_EQ(PositionToLocator(-1e4000L, 1e4000L).size(), 6u);
}

// The command line end to end, when the test runs under CTest.
TEST(LocatorCommand, ConvertsBothWays) {
    const char* cli = std::getenv("MOONRIG_CLI");
    if (!cli) GTEST_SKIP() << "MOONRIG_CLI not set";
    auto run = [&](const std::string& args) {
        std::string out;
        FILE* p = popen((std::string("'") + cli + "' locator " + args + " 2>&1").c_str(), "r");
        char buf[256];
        while (p && std::fgets(buf, sizeof buf, p)) out += buf;
        int status = p ? pclose(p) : -1;
        return std::make_pair(status, out);
    };
    auto [s1, toPosition] = run("qf22lb --json");
    EXPECT_EQ(s1, 0) << toPosition;
    EXPECT_NE(toPosition.find("\"Locator\": \"QF22lb\""), std::string::npos) << toPosition;
    EXPECT_NE(toPosition.find("\"HomeLat\": -37.9375"), std::string::npos) << toPosition;
    EXPECT_NE(toPosition.find("\"HomeLon\": 144.9583333"), std::string::npos) << toPosition;
    auto [s2, toLocator] = run("-37.9375 144.958333");
    EXPECT_EQ(s2, 0) << toLocator;
    EXPECT_NE(toLocator.find("QF22lb"), std::string::npos) << toLocator;
    EXPECT_NE(toLocator.find("37° 56′ 15″ S"), std::string::npos) << toLocator;
    auto [s3, refused] = run("QS22lb");
    EXPECT_NE(s3, 0);
    EXPECT_NE(refused.find("six-character grid locator"), std::string::npos) << refused;
}
