// The sky windows' own time and position methods: hand-worked values, the
// guarded arctangent and the rounding, and comparisons with ERFA's models.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "astro/sky_positions.h"

using namespace moonrig::astro;

namespace {
constexpr double kPi = 3.14159265358979323846;

// Right ascension and declination of Cygnus A (J2000), radians.
const double kCygRa = (19 + 59 / 60.0 + 28.36 / 3600.0) * 15 * kPi / 180;
const double kCygDec = (40 + 44 / 60.0 + 2.0 / 3600.0) * kPi / 180;

double erfaGmstHours(const UtcTime& t) {
    double d1, d2;
    eraCal2jd(t.year, t.month, t.day, &d1, &d2);
    d2 += (t.hour + t.minute / 60.0 + t.second / 3600.0) / 24.0;
    return eraGmst82(d1, d2) * 12 / kPi;   // IAU 1982 mean sidereal time
}

std::string when(const UtcTime& t) {
    return std::to_string(t.year) + "-" + std::to_string(t.month) + "-" + std::to_string(t.day) + " " +
           std::to_string(t.hour) + ":" + std::to_string(t.minute);
}
}  // namespace

TEST(GuardedAtan2, QuirkAtTheOriginAndOrdinaryElsewhere) {
    // Both arguments 0: y becomes 0.00001, so the angle is a right angle.
    EXPECT_DOUBLE_EQ(static_cast<double>(GuardedAtan2(0, 0)), kPi / 2);
    // Signed zero in y does not count as negative.
    EXPECT_DOUBLE_EQ(static_cast<double>(GuardedAtan2(-0.0L, -1)), kPi);
    EXPECT_DOUBLE_EQ(static_cast<double>(GuardedAtan2(0, -1)), kPi);
    EXPECT_DOUBLE_EQ(static_cast<double>(GuardedAtan2(1, 0)), kPi / 2);
    EXPECT_DOUBLE_EQ(static_cast<double>(GuardedAtan2(-1, 0)), -kPi / 2);
    // Both branches (|x| >= |y| and |x| < |y|) in every quadrant.
    for (double y : {-3.0, -1.0, -0.2, 0.2, 1.0, 3.0}) {
        for (double x : {-3.0, -1.0, -0.2, 0.2, 1.0, 3.0}) {
            EXPECT_NEAR(static_cast<double>(GuardedAtan2(y, x)), std::atan2(y, x), 1e-15) << y << ", " << x;
        }
    }
}

TEST(RoundedDegrees, TwoDecimalsByIntOfXPlusAHalf) {
    const auto deg = [](double d) { return static_cast<double>(RoundedDegrees(d * kPi / 180)); };
    EXPECT_DOUBLE_EQ(deg(10.126), 10.13);
    EXPECT_DOUBLE_EQ(deg(10.124), 10.12);
    // Negative values come out a hundredth nearer zero than rounding would
    // give: int() truncates -1012.9 (from -10.134) to -1012.
    EXPECT_DOUBLE_EQ(deg(-10.126), -10.12);
    EXPECT_DOUBLE_EQ(deg(-10.134), -10.12);
    EXPECT_DOUBLE_EQ(deg(-10.124), -10.11);
    EXPECT_DOUBLE_EQ(deg(-0.014), 0.0);
}

TEST(DayNumber, NamesTheWeekday) {
    struct Case {
        int y, m, d;
        const char* weekday;
    };
    const Case cases[] = {
        {1980, 1, 1, "Tue"}, {1990, 1, 1, "Mon"}, {2000, 2, 29, "Tue"}, {2024, 1, 1, "Mon"}, {2026, 12, 13, "Sun"},
        // Before 1980 the day number is negative.
        {1979, 12, 31, "Mon"}, {1976, 6, 15, "Tue"}, {1977, 2, 10, "Thu"}, {1969, 7, 20, "Sun"}, {1899, 12, 31, "Sun"},
    };
    for (const auto& c : cases) EXPECT_STREQ(WeekdayName(c.y, c.m, c.d), c.weekday) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(DayNumber(1980, 1, 1), 1);
    EXPECT_EQ(DayNumber(1979, 12, 31), 0);
    EXPECT_EQ(DayNumber(1976, 6, 15), -1294);
}

// The method's sidereal time against the IAU 1982 mean sidereal time: its
// seven-digit constants hold it within a few seconds over the decades. The
// dates before 1980 include a leap year and the year after it after February,
// where truncating the negative day counts put it a whole day (3.9 minutes of
// sidereal time) off.
TEST(FixedPosition, SiderealTimeFollowsTheIauModel) {
    const std::vector<UtcTime> times = {
        {1965, 3, 1, 0, 0, 0},  {1976, 6, 15, 6, 0, 0},  {1977, 2, 10, 18, 0, 0}, {1977, 6, 15, 6, 0, 0},
        {1979, 11, 30, 23, 0, 0}, {1990, 1, 1, 0, 0, 0}, {2000, 2, 29, 12, 0, 0}, {2024, 1, 15, 20, 0, 0},
        {2026, 12, 13, 0, 0, 0}, {2040, 7, 4, 9, 30, 0},
    };
    for (const auto& t : times) {
        const double got = static_cast<double>(FixedMethodSiderealTime(t));
        double diff = std::fmod(got - erfaGmstHours(t) + 36, 24) - 12;
        EXPECT_NEAR(diff * 3600, 0, 5.0) << when(t) << ": want " << erfaGmstHours(t) << " h, got " << got;
    }
}

// Values worked by hand (independently of this code) from the method's
// formulas: Cygnus A seen from 52 N, 5 E.
TEST(FixedPosition, HandWorkedPositions) {
    struct Case {
        UtcTime utc;
        double azimuth, elevation, gha;   // degrees
    };
    const Case cases[] = {
        {{2024, 1, 15, 20, 0, 0}, 316.80, 16.36, 114.9045},
        {{1976, 6, 15, 6, 0, 0}, 278.10, 49.12, 53.7784},    // before 1980
        {{1977, 2, 10, 18, 0, 0}, 314.14, 18.12, 110.8267},  // before 1980, month <= 2
    };
    for (const auto& c : cases) {
        const auto p = FixedPositionAzEl(kCygRa, kCygDec, c.utc, 52, 5);
        EXPECT_NEAR(static_cast<double>(p.azimuthDeg), c.azimuth, 1e-9) << when(c.utc);
        EXPECT_NEAR(static_cast<double>(p.elevationDeg), c.elevation, 1e-9) << when(c.utc);
        EXPECT_NEAR(static_cast<double>(p.greenwichHourAngleDeg), c.gha, 1e-3) << when(c.utc);
        EXPECT_NEAR(static_cast<double>(p.localHourAngleDeg), c.gha + 5, 1e-3) << when(c.utc);
        EXPECT_NEAR(static_cast<double>(p.rightAscensionHours), kCygRa * 12 / kPi, 1e-12);
    }
}

TEST(FixedPosition, MeridianAndZenith) {
    const UtcTime t{2025, 10, 1, 21, 0, 0};
    const double lst = static_cast<double>(FixedMethodSiderealTime(t)) + 5.0 / 15.0;   // hours, at 5 E
    const double ra = lst * 15 * kPi / 180;
    // On the meridian south of the zenith: azimuth 180, elevation 90 - (lat - dec).
    auto p = FixedPositionAzEl(ra, 20 * kPi / 180, t, 52, 5);
    EXPECT_NEAR(static_cast<double>(p.azimuthDeg), 180.0, 0.011);
    EXPECT_NEAR(static_cast<double>(p.elevationDeg), 58.0, 0.011);
    EXPECT_NEAR(std::fmod(static_cast<double>(p.localHourAngleDeg) + 360, 360.0), 0.0, 1e-6);
    // North of the zenith the meridian azimuth is 360 (the method never gives 0).
    p = FixedPositionAzEl(ra, 70 * kPi / 180, t, 52, 5);
    EXPECT_NEAR(static_cast<double>(p.azimuthDeg), 360.0, 0.011);
    // At the zenith sin e can round above 1; elevation is 90, not a NaN.
    p = FixedPositionAzEl(ra, 52 * kPi / 180, t, 52, 5);
    EXPECT_TRUE(std::isfinite(static_cast<double>(p.azimuthDeg)));
    EXPECT_NEAR(static_cast<double>(p.elevationDeg), 90.0, 0.011);
}

TEST(EpochAndSiderealTime, JulianDaySiderealTimeAndObliquity) {
    // 1 January 1990, 0 h UT: JD 2447892.5, one day after the epoch.
    auto e = EpochAndSiderealTime(UtcTime{1990, 1, 1, 0, 0, 0});
    EXPECT_DOUBLE_EQ(static_cast<double>(e.julianDay), 2447892.5);
    EXPECT_DOUBLE_EQ(static_cast<double>(e.daysSinceEpoch), 1.0);
    // Worked by hand: month <= 2 before 1980, and a time of day.
    e = EpochAndSiderealTime(UtcTime{1977, 2, 10, 18, 0, 0});
    EXPECT_DOUBLE_EQ(static_cast<double>(e.julianDay), 2443185.25);
    EXPECT_NEAR(static_cast<double>(e.gstHours), 3.3796714, 1e-6);
    EXPECT_NEAR(static_cast<double>(e.obliquityDeg), 23.4422683, 1e-6);
    e = EpochAndSiderealTime(UtcTime{2024, 6, 15, 12, 30, 0});
    EXPECT_NEAR(static_cast<double>(e.julianDay), 2460477.0208333, 1e-6);
    EXPECT_NEAR(static_cast<double>(e.daysSinceEpoch), 12585.5208333, 1e-6);
    EXPECT_NEAR(static_cast<double>(e.gstHours), 6.1188965, 1e-6);

    // Against the IAU 1982 sidereal time and the IAU 1980 obliquity, at every
    // hour of a day (counting the time of day twice would drift 0.0027 h an hour).
    for (int hour = 0; hour < 24; hour += 3) {
        const UtcTime t{2024, 6, 15, hour, 17, 0};
        const auto r = EpochAndSiderealTime(t);
        EXPECT_NEAR(static_cast<double>(r.gstHours), erfaGmstHours(t), 1e-5) << hour;
        double d1, d2;
        eraCal2jd(t.year, t.month, t.day, &d1, &d2);
        EXPECT_NEAR(static_cast<double>(r.obliquityDeg), eraObl80(d1, d2) * 180 / kPi, 1e-5);
    }
}

// Planet places worked by hand from the orbital elements (independently of
// this code), seen from 52 N, 5 E.
TEST(PlanetPosition, HandWorkedPlaces) {
    struct Case {
        Planet planet;
        UtcTime utc;
        double raHours, decDeg, azimuth, elevation, distanceAu;
    };
    const Case cases[] = {
        {Planet::Venus, {1977, 2, 10, 18, 0, 0}, 0.4186299, 5.1918763, 238.98, 28.05, 0.5599776},
        {Planet::Mars, {1977, 2, 10, 18, 0, 0}, 20.2690039, -20.7585608, 273.54, -29.45, 2.3039772},
        {Planet::Jupiter, {1977, 2, 10, 18, 0, 0}, 3.3382168, 17.5694680, 189.44, 55.28, 4.9304667},
        {Planet::Neptune, {1977, 2, 10, 18, 0, 0}, 16.9597018, -21.1766129, 327.74, -55.93, 30.7315428},
        {Planet::Venus, {2024, 6, 15, 12, 30, 0}, 5.8090583, 23.7748587, 198.34, 60.82, 1.7320863},
        {Planet::Mars, {2024, 6, 15, 12, 30, 0}, 2.1311180, 11.7577384, 257.11, 24.65, 1.7934243},
        {Planet::Jupiter, {2024, 6, 15, 12, 30, 0}, 4.1485456, 20.2616034, 233.37, 48.47, 5.9608650},
        {Planet::Neptune, {2024, 6, 15, 12, 30, 0}, 23.9571520, -1.6441914, 274.85, -5.85, 29.9981481},
    };
    for (const auto& c : cases) {
        const auto p = PlanetPosition(c.planet, c.utc, 52, 5);
        const std::string what = std::string(PlanetName(c.planet)) + " " + when(c.utc);
        EXPECT_NEAR(static_cast<double>(p.rightAscensionHours), c.raHours, 1e-6) << what;
        EXPECT_NEAR(static_cast<double>(p.declinationDeg), c.decDeg, 1e-6) << what;
        EXPECT_NEAR(static_cast<double>(p.azimuthDeg), c.azimuth, 1e-9) << what;
        EXPECT_NEAR(static_cast<double>(p.elevationDeg), c.elevation, 1e-9) << what;
        EXPECT_NEAR(static_cast<double>(p.distanceAu), c.distanceAu, 1e-6) << what;
        EXPECT_NEAR(static_cast<double>(p.distanceKm / p.distanceAu), 1.498e8, 1e-3) << what;
        // The sky map's variant differs only by the sidereal time it uses.
        const auto sky = PlanetPosition(c.planet, c.utc, 52, 5, SiderealSource::FixedPositionMethod);
        EXPECT_EQ(sky.rightAscensionHours, p.rightAscensionHours);
        EXPECT_NEAR(static_cast<double>(sky.azimuthDeg), c.azimuth, 0.06) << what;
    }
}

// Mean elements of 1990 against ERFA's planetary theory (eraPlan94) over
// 1960-2040: a wrong branch, sign or table entry shows as tens of degrees.
// The elements themselves are good to about 3 degrees at worst (Mars near
// opposition, Mercury) and a few per cent in distance.
TEST(PlanetPosition, FollowsErfaPlanetaryTheory) {
    for (int year = 1960; year <= 2040; year += 2) {
        for (int month = 1; month <= 12; month += 1) {
            double d1, d2;
            eraCal2jd(year, month, 7, &d1, &d2);
            double pvh[2][3], pvb[2][3], npb[3][3];
            eraEpv00(d1, d2, pvh, pvb);
            eraPnm80(d1, d2, npb);
            for (int p = 0; p < 7; ++p) {
                const auto got = PlanetPosition(static_cast<Planet>(p), UtcTime{year, month, 7, 0, 0, 0}, 0, 0);
                double pv[2][3];
                eraPlan94(d1, d2, p < 2 ? p + 1 : p + 2, pv);
                double geo[3], ofDate[3];
                for (int i = 0; i < 3; ++i) geo[i] = pv[0][i] - pvh[0][i];
                eraRxp(npb, geo, ofDate);
                double ra, dec;
                eraC2s(ofDate, &ra, &dec);
                const double sep = eraSeps(ra, dec, static_cast<double>(got.rightAscensionHours) * 15 * ERFA_DD2R,
                                           static_cast<double>(got.declinationDeg) * ERFA_DD2R) * ERFA_DR2D;
                EXPECT_LT(sep, 3.5) << PlanetName(static_cast<Planet>(p)) << " " << year << "-" << month;
                EXPECT_NEAR(static_cast<double>(got.distanceAu) / eraPm(ofDate), 1.0, 0.04)
                    << PlanetName(static_cast<Planet>(p)) << " " << year << "-" << month;
            }
        }
    }
}
