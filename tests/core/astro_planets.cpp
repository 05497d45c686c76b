// The planet table (return loss, echo delay), a planet as the echo target and
// back, the source positions table, and the sky and planets commands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <string>

#include "astro/planet_target.h"
#include "astro/planets.h"
#include "astro/sources.h"
#include "json_reader.h"
#include "test_support.h"

using namespace moonrig;
using namespace moonrig::astro;
using moonrig::testing::ExpectNear;

namespace {
constexpr double kPi = 3.14159265358979323846;
const UtcTime kWhen{2026, 12, 13, 4, 0, 0};

// The radar equation written out: the received fraction of the power between
// isotropic antennas, for a sphere of radius r and reflectivity rho
// (cross-section rho * pi * r^2) at distance d: lambda^2 sigma / ((4 pi)^3 d^4).
double RadarEquationLossDb(double dKm, double diameterKm, double fMHz, double rho) {
    const double lambda = 299.792458 / fMHz, d = dKm * 1000, r = diameterKm * 500;
    const double sigma = rho * kPi * r * r;
    return -10 * std::log10(lambda * lambda * sigma / (std::pow(4 * kPi, 3) * std::pow(d, 4)));
}
}  // namespace

TEST(Planets, ReturnLossIsTheRadarEquationWithMeanDiameters) {
    for (Planet p : {Planet::Mercury, Planet::Venus, Planet::Jupiter, Planet::Neptune})
        for (double f : {144.0, 1296.0, 10368.0}) {
            const double d = 6e8;
            EXPECT_NEAR(PlanetReturnLossDb(d, PlanetMeanDiameterKm(p), f),
                        RadarEquationLossDb(d, PlanetMeanDiameterKm(p), f, 0.1), 0.01)
                << PlanetName(p) << " at " << f;
        }
    // IAU mean diameters; Neptune's old 12,800 km made its loss 11.7 dB too high.
    ExpectNear({
        {"Mercury km", PlanetMeanDiameterKm(Planet::Mercury), 4879, 1},
        {"Venus km", PlanetMeanDiameterKm(Planet::Venus), 12104, 1},
        {"Mars km", PlanetMeanDiameterKm(Planet::Mars), 6779, 1},
        {"Jupiter km", PlanetMeanDiameterKm(Planet::Jupiter), 139822, 1},
        {"Saturn km", PlanetMeanDiameterKm(Planet::Saturn), 116464, 1},
        {"Uranus km", PlanetMeanDiameterKm(Planet::Uranus), 50724, 1},
        {"Neptune km", PlanetMeanDiameterKm(Planet::Neptune), 49244, 1},
        {"Neptune at 12,800 km, dB too high",
         PlanetReturnLossDb(4.4e9, 12800, 1296) - PlanetReturnLossDb(4.4e9, PlanetMeanDiameterKm(Planet::Neptune), 1296),
         11.70, 0.01},
    });
    // Guards: nothing breaks a logarithm.
    EXPECT_TRUE(std::isfinite(PlanetReturnLossDb(0, 0, 0)));
}

TEST(Planets, EchoDelayTexts) {
    // One astronomical unit: 0.1386 h one way, 997.92 s both ways.
    EXPECT_EQ(EchoDelaySeconds(0.1386), 998);
    const std::pair<long, const char*> cases[] = {
        {998, "         16 min 38 sec"},  // under an hour: nine blanks
        {59, "         0 min 59 sec"},
        {3599, "         59 min 59 sec"},
        {3600, "1 Hrs 0 min 0 sec"},
        {29673, "8 Hrs 14 min 33 sec"},
    };
    for (const auto& [s, text] : cases) EXPECT_EQ(EchoDelayText(s), text) << s;
}

TEST(Planets, TableRowsFollowThePositions) {
    const auto rows = PlanetTable(kWhen, 52, 5, 1296);
    for (const auto& r : rows) {
        const PlanetPlace place = PlanetPosition(r.planet, kWhen, 52, 5);
        EXPECT_NEAR(r.distanceKm, static_cast<double>(place.distanceAu) * kAstronomicalUnitKm, 1e-3) << r.name;
        EXPECT_DOUBLE_EQ(r.elevationDeg, static_cast<double>(place.elevationDeg)) << r.name;
        EXPECT_EQ(r.belowHorizon, r.elevationDeg < 0) << r.name;
        EXPECT_EQ(r.echoDelayS, EchoDelaySeconds(r.distanceAu * kLightHoursPerAu)) << r.name;
        for (double v : {r.azimuthDeg, r.elevationDeg, r.distanceKm, r.returnLossDb, r.reflectionTermDb})
            EXPECT_TRUE(std::isfinite(v)) << r.name;
    }
    EXPECT_STREQ(rows[0].name, "Mercury");
    EXPECT_STREQ(rows[6].name, "Neptune");
    EXPECT_EQ(PlanetWindowTimeText("UTC", {2026, 9, 3, 23, 59, 59}), "UTC ...  3 Sept 2026 ... 2359:59");
    EXPECT_EQ(PlanetWindowTimeText("Local", {2026, 6, 30, 0, 5, 7}), "Local ...  30 June 2026 ... 0005:07");
}

TEST(PlanetTarget, APlanetThenTheMoonAgain) {
    moonrig::testing::Fixture f;
    Calculator& c = f.c;
    const double moonLoss = static_cast<double>(c.link.PathLoss);
    const double moonKm = static_cast<double>(c.link.MoonDistance);
    const auto rows = PlanetTable(kWhen, 52, 5, std::round(static_cast<double>(c.link.Frequency)));
    const PlanetRowResult& jupiter = rows[3];
    SelectPlanetTarget(c, jupiter);
    EXPECT_EQ(c.link.ReflectivityMode, 4);
    EXPECT_EQ(static_cast<double>(c.link.MoonDistance), std::round(jupiter.distanceKm));
    EXPECT_EQ(static_cast<double>(c.link.MoonDiameter), PlanetMeanDiameterKm(Planet::Jupiter));
    EXPECT_DOUBLE_EQ(static_cast<double>(c.link.Reflectivity), 0.1);
    // The budget's path loss is the row's return loss (the row's distance is rounded to whole km).
    EXPECT_NEAR(static_cast<double>(c.link.PathLoss), jupiter.returnLossDb, 0.001);
    EXPECT_NEAR(static_cast<double>(c.moon.RadarTermDb), jupiter.reflectionTermDb, 0.001);
    EXPECT_EQ(c.display[LinkPanel::EchoTarget].text, "Jupiter return Loss");
    EXPECT_EQ(c.display[LinkPanel::EchoTarget].colour, Colour::Red);
    EXPECT_FALSE(c.display[LinkPanel::MoonDistanceSlider].enabled);
    for (Station s : {Station::A, Station::B})
        EXPECT_TRUE(std::isfinite(static_cast<double>(c.res(s).EchoSN)));

    SelectMoonTarget(c);
    EXPECT_EQ(static_cast<double>(c.link.MoonDistance), 356000.0);
    EXPECT_EQ(static_cast<double>(c.link.MoonDiameter), 3474.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(c.link.Reflectivity), 0.065);
    EXPECT_EQ(c.link.ReflectivityMode, 0);
    EXPECT_LT(static_cast<double>(c.link.PathLoss), 300);   // the Moon's loss again, not the planet's
    EXPECT_NEAR(static_cast<double>(c.link.PathLoss), moonLoss + 40 * std::log10(356000 / moonKm), 1e-9);
    EXPECT_EQ(c.display[LinkPanel::EchoTarget].text, "Moon return Loss");
    EXPECT_EQ(c.display[LinkPanel::EchoTarget].colour, Colour::Black);
    EXPECT_TRUE(c.display[LinkPanel::MoonDistanceSlider].enabled);
}

TEST(SourcePositions, RowsTextsAndHorizon) {
    const Observer home{52, 5, 30};
    SunCache cache;
    const auto rows = SourcePositionRows(home, kWhen, 1296.4, cache);
    EXPECT_STREQ(rows[0].source->name, "Moon");
    EXPECT_STREQ(rows[13].source->name, "Pictor");
    // The Moon and the Sun from the ephemeris, at the whole MHz; the others by the fixed-position method.
    EXPECT_NEAR(rows[0].elevationDeg, compute(home, kWhen, Body::Moon, 1296).GetElevation(), 1e-6);
    EXPECT_NEAR(rows[1].azimuthDeg, compute(home, kWhen, Body::Sun, 1296).GetAzimuth(), 1e-6);
    const FixedPosition cas = FixedPositionAzEl(350.2749 * kPi / 180, 58.55 * kPi / 180, kWhen, 52, 5);
    EXPECT_DOUBLE_EQ(rows[3].azimuthDeg, static_cast<double>(cas.azimuthDeg));
    EXPECT_EQ(rows[3].ElevationText(), (std::ostringstream() << std::fixed << std::setprecision(2)
                                                              << static_cast<double>(cas.elevationDeg)).str());
    int below = 0;
    for (const auto& r : rows) {
        EXPECT_EQ(r.belowHorizon, r.elevationDeg < -0.005) << r.source->name;
        below += r.belowHorizon;
    }
    EXPECT_GT(below, 0);
    EXPECT_LT(below, kTableSourceRows);
    // Name cell shades.
    EXPECT_EQ(rows[1].source->shade, 0x8080FFu);
    EXPECT_EQ(rows[10].source->shade, 0xB3BCFFu);
    EXPECT_EQ(rows[11].source->shade, 0xFEF7B4u);
    // 13 December 2026 is a Sunday; at 23:59:59 the panel ends 2359:59.
    EXPECT_EQ(SourceWindowTimeText("UTC ... ", {2026, 12, 13, 23, 59, 59}), "UTC ... Sun 13 December 2026 ... 2359:59");
    EXPECT_EQ(SourceWindowTimeText("Local .. ", {2026, 12, 14, 1, 2, 3}), "Local .. Mon 14 December 2026 ... 0102:03");
}

TEST(SkySources, SelectorOrderAndPositions) {
    const auto s = SkySources();
    ASSERT_EQ(s.size(), 25u);
    EXPECT_STREQ(s[0].caption, "Moon + Sun");
    EXPECT_STREQ(s[0].name, "Moon");
    EXPECT_STREQ(s[kSkySourceCassiopeia].name, "Cassiopeia");
    EXPECT_EQ(SkyToPixel(s[kSkySourceCassiopeia].raDeg, s[kSkySourceCassiopeia].decDeg), (Pixel{418, 90}));
    EXPECT_STREQ(s[kSkySourceLeo].name, "Leo");
    EXPECT_STREQ(s[kSkySourcePark].name, "Parked");
    EXPECT_STREQ(s[kSkySourceMouse].name, "Mouse");
    EXPECT_EQ(s[9].planet, Planet::Pluto);
}

// ------------------------------------------------------------ the commands

namespace {
class SkyCli : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("MOONRIG_CLI")) GTEST_SKIP() << "MOONRIG_CLI is set when run through CTest";
    }
    std::pair<std::string, int> Run(const std::string& args) {
        return moonrig::testing::RunCommand("cd /tmp && '" + moonrig::testing::CliPath() + "' " + args + " 2>/dev/null");
    }
};
}  // namespace

TEST_F(SkyCli, PlanetsPrintsTheCoreTable) {
    const auto [out, status] = Run("planets --utc 2026-12-13T04:00 --lat 52 --lon 5 --freq 1296.3 --json");
    ASSERT_EQ(status, 0) << out;
    const auto j = moonrig::testing::JsonReader::parse(out);
    EXPECT_EQ(j["frequencyMHz"].number, 1296);
    const auto rows = PlanetTable(kWhen, 52, 5, 1296);
    ASSERT_EQ(j["planets"].array.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& p = j["planets"].array[i];
        EXPECT_EQ(p["planet"].string, rows[i].name);
        EXPECT_DOUBLE_EQ(p["returnLossDb"].number, rows[i].returnLossDb);
        EXPECT_DOUBLE_EQ(p["distanceKm"].number, rows[i].distanceKm);
        EXPECT_EQ(p["echoDelay"].string, rows[i].EchoDelayText());
    }
    EXPECT_EQ(Run("planets --freq -3").second, 2);
    EXPECT_EQ(Run("planets --lat 91 --lon 0").second, 2);
    EXPECT_EQ(Run("planets --utc yesterday").second, 2);
}

TEST_F(SkyCli, SkyReadsTheGridAndTheMarkedSources) {
    auto [out, status] = Run("sky --ra 23.39h --dec 58.81 --freq 1296 --year 2026.5 --json");
    ASSERT_EQ(status, 0) << out;
    auto j = moonrig::testing::JsonReader::parse(out);
    EXPECT_EQ(j["source"].string, "Cassiopeia A");
    EXPECT_EQ(j["mapShows"].string,
              std::to_string(static_cast<long long>(*HotSpotFigure(HotSpot::CassiopeiaA, 1296, 2026.5))) + " K");
    EXPECT_GT(j["temperatureK"].number, 500);
    std::tie(out, status) = Run("sky --ra 192.9 --dec 27.1 --json");
    ASSERT_EQ(status, 0) << out;
    j = moonrig::testing::JsonReader::parse(out);
    EXPECT_NEAR(j["temperatureK"].number, 20.2 * 1.05, 2);
    EXPECT_EQ(j["mapShows"].string, "20 K");
    EXPECT_FALSE(j.has("source"));
    EXPECT_EQ(Run("sky --ra 10").second, 2);
    EXPECT_EQ(Run("sky --ra 10 --dec 91").second, 2);
    EXPECT_EQ(Run("sky --ra 25h --dec 0").second, 2);
    EXPECT_EQ(Run("sky --ra 10 --dec 0 --data /nonexistent").second, 1);
}
