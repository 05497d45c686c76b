// The Moon and Sun ephemeris against published almanac figures, a classical
// parallax computation, and an analytic libration rate.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "astro/ephemeris.h"

using namespace moonrig::astro;

namespace {

UtcTime shifted(UtcTime t, double seconds) {
    t.second += seconds;
    return Normalised(t);
}

double wrap180(double deg) {
    deg = std::fmod(deg, 360.0);
    if (deg > 180) deg -= 360;
    if (deg < -180) deg += 360;
    return deg;
}

// Root of a function that changes sign once in [a, b] (seconds).
double bisect(const std::function<double(double)>& f, double a, double b) {
    double fa = f(a);
    for (int i = 0; i < 60; ++i) {
        const double m = 0.5 * (a + b);
        const double fm = f(m);
        if ((fm < 0) == (fa < 0)) {
            a = m;
            fa = fm;
        } else {
            b = m;
        }
    }
    return 0.5 * (a + b);
}

// Minimum of a unimodal function in [a, b] (seconds), golden section.
double argmin(const std::function<double(double)>& f, double a, double b) {
    const double g = (std::sqrt(5.0) - 1) / 2;
    double c = b - g * (b - a), d = a + g * (b - a);
    for (int i = 0; i < 80; ++i) {
        if (f(c) < f(d)) b = d; else a = c;
        c = b - g * (b - a);
        d = a + g * (b - a);
    }
    return 0.5 * (a + b);
}

std::string when(const UtcTime& t) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02.0f", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

enum class Kind { Perigee, Apogee, MarchEquinox, JuneSolstice, SeptemberEquinox, DecemberSolstice, FullMoon };

struct Published {
    Kind kind;
    UtcTime instant;     // UTC as published (to the minute unless seconds are given)
    double distanceKm;   // perigee and apogee rows
    const char* source;
};

// Perigee and apogee tables: computed from the ELP-2000/82 lunar theory and
// given to the minute and the km (their own error is up to a few minutes in
// time and a few km in distance).
constexpr const char* kLunarTable = "published lunar perigee/apogee table (ELP-2000/82)";
constexpr const char* kNasa = "NASA perigee announcement";
constexpr const char* kSeasons = "US Naval Observatory, Earth's Seasons table";
constexpr const char* kSeasons1901 = "equinox and solstice table 1901-2050 (to the second)";
constexpr const char* kPhases = "US Naval Observatory, Phases of the Moon";
constexpr const char* kEclipse = "lunar eclipse catalogue, instant of full Moon";

const std::vector<Published> kPublished = {
    {Kind::Perigee, {2011, 3, 19, 19, 10, 0}, 356577, kNasa},
    {Kind::Perigee, {2012, 5, 6, 3, 34, 0}, 356955, kNasa},
    {Kind::Perigee, {2016, 11, 14, 11, 23, 0}, 356509, kNasa},
    {Kind::Perigee, {2022, 7, 13, 9, 4, 0}, 357264, kNasa},
    {Kind::Apogee, {2017, 8, 30, 11, 25, 0}, 404307, kLunarTable},
    {Kind::Apogee, {2017, 11, 21, 18, 52, 0}, 406132, kLunarTable},
    {Kind::Apogee, {2017, 12, 19, 1, 27, 0}, 406605, kLunarTable},
    {Kind::Apogee, {2018, 1, 15, 2, 10, 0}, 406461, kLunarTable},
    {Kind::Apogee, {2018, 3, 11, 9, 13, 0}, 404682, kLunarTable},
    {Kind::Apogee, {2024, 10, 29, 22, 50, 0}, 406164, kLunarTable},
    {Kind::MarchEquinox, {1910, 3, 21, 12, 3, 2}, 0, kSeasons1901},
    {Kind::JuneSolstice, {1920, 6, 21, 17, 40, 21}, 0, kSeasons1901},
    {Kind::MarchEquinox, {1992, 3, 20, 8, 48, 0}, 0, kSeasons},
    {Kind::DecemberSolstice, {1995, 12, 22, 8, 17, 0}, 0, kSeasons},
    {Kind::MarchEquinox, {2000, 3, 20, 7, 35, 0}, 0, kSeasons},
    {Kind::JuneSolstice, {2000, 6, 21, 1, 48, 0}, 0, kSeasons},
    {Kind::SeptemberEquinox, {2000, 9, 22, 17, 27, 0}, 0, kSeasons},
    {Kind::DecemberSolstice, {2000, 12, 21, 13, 37, 0}, 0, kSeasons},
    {Kind::MarchEquinox, {2019, 3, 20, 21, 58, 0}, 0, kSeasons},
    {Kind::DecemberSolstice, {2019, 12, 22, 4, 19, 0}, 0, kSeasons},
    {Kind::JuneSolstice, {2020, 6, 20, 21, 43, 0}, 0, kSeasons},
    {Kind::SeptemberEquinox, {2020, 9, 22, 13, 31, 0}, 0, kSeasons},
    {Kind::JuneSolstice, {2021, 6, 21, 3, 32, 0}, 0, kSeasons},
    {Kind::MarchEquinox, {2022, 3, 20, 15, 33, 0}, 0, kSeasons},
    {Kind::SeptemberEquinox, {2023, 9, 23, 6, 50, 0}, 0, kSeasons},
    {Kind::DecemberSolstice, {2024, 12, 21, 9, 20, 0}, 0, kSeasons},
    {Kind::JuneSolstice, {2025, 6, 21, 2, 42, 0}, 0, kSeasons},
    {Kind::FullMoon, {2000, 1, 21, 4, 40, 0}, 0, kEclipse},
    {Kind::FullMoon, {2011, 3, 19, 18, 10, 0}, 0, kPhases},
    {Kind::FullMoon, {2012, 5, 6, 3, 35, 0}, 0, kPhases},
    {Kind::FullMoon, {2016, 11, 14, 13, 52, 0}, 0, kPhases},
    {Kind::FullMoon, {2018, 1, 2, 2, 24, 0}, 0, kPhases},
    {Kind::FullMoon, {2018, 1, 31, 13, 27, 0}, 0, kEclipse},
    {Kind::FullMoon, {2019, 1, 21, 5, 16, 0}, 0, kEclipse},
    {Kind::FullMoon, {2022, 11, 8, 11, 2, 0}, 0, kEclipse},
    {Kind::FullMoon, {2025, 3, 14, 6, 55, 0}, 0, kEclipse},
};

// Mean obliquity of the ecliptic (IAU 2006): 84381.406" at J2000, falling
// 46.836769" per Julian century; nutation moves the true value by at most 9.2".
double meanObliquityDeg(const UtcTime& t) {
    const double centuries = (t.year + (t.month - 0.5) / 12.0 - 2000.0) / 100.0;
    return (84381.406 - 46.836769 * centuries) / 3600.0;
}

constexpr double kMaxNutationDeg = 9.3 / 3600.0;

const Observer kGeocentreish{0, 0, 0};   // the figures checked here are geocentric

}  // namespace

// Wanted: Moon distance within 10 km, positions within 0.05 degree, instants
// within 2 minutes. Perigee and apogee instants are checked more loosely
// (5 minutes): the distance is flat there (0.1 km over 10 minutes) and the
// published tables are themselves good only to a few minutes.
TEST(Ephemeris, AgreesWithPublishedAlmanacFigures) {
    double worstDistanceKm = 0, worstApsisMin = 0, worstSeasonMin = 0, worstFullMoonMin = 0, worstPositionDeg = 0;
    for (const auto& row : kPublished) {
        const std::string what = when(row.instant) + " (" + row.source + ")";
        switch (row.kind) {
        case Kind::Perigee:
        case Kind::Apogee: {
            const double sign = row.kind == Kind::Perigee ? 1.0 : -1.0;
            const auto distance = [&](double s) {
                return compute(kGeocentreish, shifted(row.instant, s), Body::Moon, 1296).distanceKm;
            };
            const double got = distance(0);
            EXPECT_NEAR(got, row.distanceKm, 10.0) << what << ": want " << row.distanceKm << " km, got " << got;
            const double extremumS = argmin([&](double s) { return sign * distance(s); }, -3 * 3600.0, 3 * 3600.0);
            EXPECT_NEAR(extremumS / 60, 0.0, 5.0) << what << ": extremum found " << extremumS / 60 << " min away";
            worstDistanceKm = std::max(worstDistanceKm, std::fabs(got - row.distanceKm));
            worstApsisMin = std::max(worstApsisMin, std::fabs(extremumS / 60));
            break;
        }
        case Kind::MarchEquinox:
        case Kind::JuneSolstice:
        case Kind::SeptemberEquinox:
        case Kind::DecemberSolstice: {
            const int quadrant = static_cast<int>(row.kind) - static_cast<int>(Kind::MarchEquinox);
            const double longitude = 90.0 * quadrant;
            const double rootS = bisect(
                [&](double s) {
                    return wrap180(compute(kGeocentreish, shifted(row.instant, s), Body::Sun, 1296).eclipticLongitudeDeg -
                                   longitude);
                },
                -86400, 86400);
            EXPECT_NEAR(rootS / 60, 0.0, 2.0) << what << ": instant found " << rootS / 60 << " min away";
            worstSeasonMin = std::max(worstSeasonMin, std::fabs(rootS / 60));

            // At the published instant the Sun stands at right ascension
            // 0, 6, 12 or 18 h with declination 0 or +-obliquity.
            const auto sun = compute(kGeocentreish, row.instant, Body::Sun, 1296);
            const double wantRaDeg = longitude;
            const double wantDecDeg = quadrant == 1 ? meanObliquityDeg(row.instant)
                                      : quadrant == 3 ? -meanObliquityDeg(row.instant) : 0.0;
            const double raErr = std::fabs(wrap180(sun.geocentricRaHours * 15 - wantRaDeg));
            const double decErr = std::fabs(sun.geocentricDecDeg - wantDecDeg);
            EXPECT_LT(raErr, 0.05) << what << ": right ascension " << sun.geocentricRaHours << " h";
            EXPECT_LT(decErr, quadrant % 2 ? kMaxNutationDeg + 0.001 : 0.002)
                << what << ": declination want " << wantDecDeg << ", got " << sun.geocentricDecDeg;
            worstPositionDeg = std::max({worstPositionDeg, raErr, quadrant % 2 ? 0.0 : decErr});
            break;
        }
        case Kind::FullMoon: {
            const double rootS = bisect(
                [&](double s) {
                    return wrap180(compute(kGeocentreish, shifted(row.instant, s), Body::Moon, 1296).phase * 360 - 180);
                },
                -43200, 43200);
            EXPECT_NEAR(rootS / 60, 0.0, 2.0) << what << ": full Moon found " << rootS / 60 << " min away";
            worstFullMoonMin = std::max(worstFullMoonMin, std::fabs(rootS / 60));
            break;
        }
        }
    }
    std::printf("worst errors: Moon distance %.2f km, apsis instant %.2f min, season instant %.2f min, "
                "full Moon instant %.2f min, Sun position %.5f deg\n",
                worstDistanceKm, worstApsisMin, worstSeasonMin, worstFullMoonMin, worstPositionDeg);
}

// The station's view, worked out a second way: the geocentric apparent place
// taken to the station with the classical parallax formulas (geocentric
// latitude and radius of the station on the WGS84 ellipsoid), the sidereal
// time of the IAU 2006/2000A model, and the spherical horizon formulas.
TEST(Ephemeris, TopocentricPlaceAgreesWithClassicalParallax) {
    struct Case {
        Observer observer;
        UtcTime utc;
        Body body;
    };
    const std::vector<Case> cases = {
        {{52.0, 5.0, 0.0}, {2016, 11, 14, 20, 0, 0}, Body::Moon},
        {{-33.9, 151.2, 50.0}, {2024, 3, 25, 12, 30, 0}, Body::Moon},
        {{0.0, -78.5, 2800.0}, {2019, 7, 2, 19, 0, 0}, Body::Moon},
        {{64.8, -147.7, 150.0}, {2026, 12, 13, 0, 0, 0}, Body::Moon},
        {{40.0, -105.0, 1600.0}, {2020, 6, 20, 18, 0, 0}, Body::Sun},
        {{-45.0, 170.0, 0.0}, {2023, 1, 10, 3, 15, 0}, Body::Sun},
    };
    for (const auto& c : cases) {
        const auto s = compute(c.observer, c.utc, c.body, 1296);
        const TimeScales ts = ScalesFromUtc(c.utc);
        const double gast = eraGst06a(ts.ut1.jd1, ts.ut1.jd2, ts.tt.jd1, ts.tt.jd2);

        // Station: geocentric latitude phi' and radius rho (km), WGS84.
        const double a = 6378.137, f = 1 / 298.257223563;
        const double phi = c.observer.latitudeDeg * ERFA_DD2R;
        const double u = std::atan((1 - f) * std::tan(phi));
        const double h = c.observer.heightM / 1000.0;
        const double rhoSin = (1 - f) * std::sin(u) + h / a * std::sin(phi);
        const double rhoCos = std::cos(u) + h / a * std::cos(phi);

        // Classical parallax in right ascension and declination.
        const double alpha = s.geocentricRaHours * 15 * ERFA_DD2R;
        const double delta = s.geocentricDecDeg * ERFA_DD2R;
        const double sinPi = a / s.distanceKm;
        const double hourAngle = gast + c.observer.longitudeDeg * ERFA_DD2R - alpha;
        const double dAlpha = std::atan2(-rhoCos * sinPi * std::sin(hourAngle),
                                         std::cos(delta) - rhoCos * sinPi * std::cos(hourAngle));
        const double deltaTopo = std::atan2((std::sin(delta) - rhoSin * sinPi) * std::cos(dAlpha),
                                            std::cos(delta) - rhoCos * sinPi * std::cos(hourAngle));
        const double haTopo = hourAngle - dAlpha;

        // Horizon: azimuth from north through east.
        const double el = std::asin(std::sin(phi) * std::sin(deltaTopo) + std::cos(phi) * std::cos(deltaTopo) * std::cos(haTopo));
        const double az = std::atan2(-std::cos(deltaTopo) * std::sin(haTopo),
                                     std::sin(deltaTopo) * std::cos(phi) - std::cos(deltaTopo) * std::cos(haTopo) * std::sin(phi));

        const std::string what = when(c.utc) + (c.body == Body::Moon ? " Moon" : " Sun");
        const double tol = 0.005;   // deg
        EXPECT_NEAR(wrap180((alpha + dAlpha) * ERFA_DR2D - s.rightAscensionHours * 15), 0, tol) << what << " RA";
        EXPECT_NEAR(deltaTopo * ERFA_DR2D, s.declinationTopoDeg, tol) << what << " Dec";
        EXPECT_NEAR(el * ERFA_DR2D, s.elevationDeg, tol) << what << " elevation";
        EXPECT_NEAR(wrap180(az * ERFA_DR2D - s.azimuthDeg), 0, tol * std::max(1.0, 1 / std::cos(el))) << what << " azimuth";
        EXPECT_NEAR(wrap180(eraAnp(gast - alpha - dAlpha) * ERFA_DR2D - s.greenwichHourAngleDeg), 0, tol) << what << " GHA";
        EXPECT_NEAR(wrap180((gast * ERFA_DR2D + c.observer.longitudeDeg) - s.localSiderealTimeHours * 15), 0, tol)
            << what << " LST";
        // The station sits between the Earth's centre and the body by the
        // projection of its position on the line of sight.
        EXPECT_LT(std::fabs(s.topocentricDistanceKm - s.distanceKm), 6400.0) << what;
    }
}

// The range rate behind the Doppler figure, against the change of the
// topocentric distance over two seconds.
TEST(Ephemeris, DopplerFollowsTheChangingDistance) {
    const Observer station{52.0, 5.0, 30.0};
    for (const UtcTime t : {UtcTime{2016, 11, 14, 6, 0, 0}, UtcTime{2024, 5, 1, 18, 45, 0}, UtcTime{2026, 12, 13, 0, 0, 0}}) {
        const auto s = compute(station, t, Body::Moon, 10368);
        const double before = compute(station, shifted(t, -1), Body::Moon, 10368).topocentricDistanceKm;
        const double after = compute(station, shifted(t, 1), Body::Moon, 10368).topocentricDistanceKm;
        const double rate = (after - before) / 2;   // km/s
        EXPECT_NEAR(s.rangeRateKmPerS, rate, 1e-4) << when(t);
        EXPECT_NEAR(s.dopplerHz, -2 * 10368e6 * rate / 299792.458, 5.0) << when(t);
    }
}

// The apparent rotation rate, worked out analytically: the angular velocity of
// the line of sight (station relative to the Moon, from ERFA's Moon series)
// less the Moon's own spin about its pole, resolved across the line of sight.
TEST(Ephemeris, LibrationRateAgreesWithAnalyticRotation) {
    const std::vector<std::pair<Observer, UtcTime>> cases = {
        {{52.0, 5.0, 0.0}, {2016, 11, 14, 11, 23, 0}},
        {{0.0, 0.0, 0.0}, {2021, 4, 3, 6, 0, 0}},
        {{-35.0, 149.0, 600.0}, {2025, 9, 1, 14, 0, 0}},
        {{89.0, 0.0, 0.0}, {2019, 2, 19, 9, 0, 0}},
    };
    for (const auto& [observer, utc] : cases) {
        const auto s = compute(observer, utc, Body::Moon, 1296);
        const TimeScales ts = ScalesFromUtc(utc);

        double pvm[2][3];
        eraMoon98(ts.tt.jd1, ts.tt.jd2, pvm);
        const double gast = eraGst06a(ts.ut1.jd1, ts.ut1.jd2, ts.tt.jd1, ts.tt.jd2);
        double npb[3][3];
        eraPnm06a(ts.tt.jd1, ts.tt.jd2, npb);
        double pvo[2][3], pvoGcrs[2][3];
        eraPvtob(observer.longitudeDeg * ERFA_DD2R, observer.latitudeDeg * ERFA_DD2R, observer.heightM, 0, 0, 0, gast, pvo);
        eraTrxpv(npb, pvo, pvoGcrs);

        const double kmPerAu = ERFA_DAU / 1000, kmsPerAud = kmPerAu / ERFA_DAYSEC;
        double r[3], v[3];
        for (int i = 0; i < 3; ++i) {
            r[i] = pvoGcrs[0][i] / 1000 - pvm[0][i] * kmPerAu;
            v[i] = pvoGcrs[1][i] / 1000 - pvm[1][i] * kmsPerAud;
        }
        double los[3];
        eraPxp(r, v, los);
        const double r2 = eraPdp(r, r);
        for (double& x : los) x /= r2;   // rad/s

        // The Moon's spin: mean rate about its mean pole (the periodic terms
        // change it by about 0.1 percent).
        const double d = (ts.tt.jd1 - ERFA_DJ00) + ts.tt.jd2;
        const double e1 = (125.045 - 0.0529921 * d) * ERFA_DD2R;
        const double poleRa = (269.9949 - 3.8787 * std::sin(e1)) * ERFA_DD2R;
        const double poleDec = (66.5392 + 1.5419 * std::cos(e1)) * ERFA_DD2R;
        double pole[3];
        eraS2c(poleRa, poleDec, pole);
        const double spin = 13.17635815 * ERFA_DD2R / ERFA_DAYSEC;

        double rel[3];
        for (int i = 0; i < 3; ++i) rel[i] = los[i] - spin * pole[i];
        double unit[3];
        double mod;
        eraPn(r, &mod, unit);
        const double along = eraPdp(rel, unit);
        double across[3];
        for (int i = 0; i < 3; ++i) across[i] = rel[i] - along * unit[i];
        const double want = eraPm(across);

        EXPECT_NEAR(s.librationRateRadPerS, want, 0.02 * want) << when(utc) << " lat " << observer.latitudeDeg;
        EXPECT_NEAR(s.librationHz, 2 * want * kMoonRadiusKm * 1296e6 / 299792.458, 0.02 * s.librationHz);
    }
}

TEST(Ephemeris, PhaseIlluminationAndQuarterFollowTheLunation) {
    struct Case {
        UtcTime utc;
        double phase;          // fraction of the lunation
        double illuminationPct;
        double tolPct;
        const char* quarter;
        const char* source;
    };
    const std::vector<Case> cases = {
        {{2017, 8, 21, 18, 30, 0}, 0.0, 0.0, 0.1, nullptr, "new Moon of the total solar eclipse (USNO)"},
        {{2019, 1, 14, 5, 45, 0}, 0.25, 50.0, 2.0, "First", "first quarter 2019-01-14 06:45 (USNO), one hour before"},
        {{2019, 1, 14, 7, 45, 0}, 0.25, 50.0, 2.0, "Second", "first quarter, one hour after"},
        {{2016, 11, 14, 12, 52, 0}, 0.5, 99.8, 0.3, "Second", "full Moon 13:52 (USNO), one hour before"},
        {{2016, 11, 14, 14, 52, 0}, 0.5, 99.8, 0.3, "Third", "full Moon, one hour after"},
    };
    for (const auto& c : cases) {
        const auto s = compute(kGeocentreish, c.utc, Body::Moon, 1296);
        EXPECT_NEAR(wrap180((s.phase - c.phase) * 360), 0, 1.0) << c.source << ": phase " << s.phase;
        EXPECT_NEAR(s.illuminationPct, c.illuminationPct, c.tolPct) << c.source;
        if (c.quarter) {
            EXPECT_EQ(s.GetQuarter(), c.quarter) << c.source;
        }
        EXPECT_LE(s.GetQuarter().size(), 11u);
    }
    // Through one lunation the quarter names come in order.
    std::vector<std::string> seen;
    for (int h = 0; h < 30 * 24; h += 6) {
        const auto s = compute(kGeocentreish, shifted(UtcTime{2017, 8, 21, 19, 0, 0}, h * 3600.0), Body::Moon, 1296);
        if (seen.empty() || seen.back() != s.GetQuarter()) seen.push_back(s.GetQuarter());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"First", "Second", "Third", "Fourth", "First"}));
}

// Every figure stays finite and in range over two centuries, at the poles,
// at height, and for fields that need carrying (month 13, second 75).
TEST(Ephemeris, FiguresAreFiniteAndInRangeEverywhere) {
    const std::vector<Observer> observers = {{90, 0, 0}, {-90, 0, 0}, {0, 180, 0}, {45, -180, 8848}, {-12.3, 45.6, -400}};
    const std::vector<UtcTime> times = {{1900, 1, 1, 0, 0, 0}, {1955, 6, 30, 23, 59, 59}, {1972, 1, 1, 0, 0, 0},
                                        {2016, 12, 31, 23, 59, 59}, {2025, 13, 1, 0, 0, 75}, {2100, 12, 31, 12, 0, 0},
                                        {2150, 3, 1, 0, 0, 0}};
    for (const auto& o : observers) {
        for (const auto& t : times) {
            for (Body body : {Body::Moon, Body::Sun}) {
                const auto s = compute(o, t, body, 10368);
                const double all[] = {s.azimuthDeg, s.elevationDeg, s.rightAscensionHours, s.declinationTopoDeg,
                                      s.greenwichHourAngleDeg, s.localSiderealTimeHours, s.distanceKm,
                                      s.topocentricDistanceKm, s.pathLossDb, s.angularDiameterDeg, s.librationHz,
                                      s.dopplerHz, s.illuminationPct, s.phase, s.eclipticLongitudeDeg};
                for (double x : all) ASSERT_TRUE(std::isfinite(x)) << when(t) << " lat " << o.latitudeDeg;
                EXPECT_GE(s.azimuthDeg, 0);
                EXPECT_LT(s.azimuthDeg, 360);
                EXPECT_LE(std::fabs(s.elevationDeg), 90);
                EXPECT_GE(s.rightAscensionHours, 0);
                EXPECT_LT(s.rightAscensionHours, 24);
                EXPECT_GE(s.greenwichHourAngleDeg, 0);
                EXPECT_LT(s.greenwichHourAngleDeg, 360);
                if (body == Body::Moon) {
                    EXPECT_GT(s.distanceKm, 350000);
                    EXPECT_LT(s.distanceKm, 410000);
                    EXPECT_GE(s.illuminationPct, 0);
                    EXPECT_LE(s.illuminationPct, 100);
                    EXPECT_GE(s.phase, 0);
                    EXPECT_LT(s.phase, 1);
                    EXPECT_GT(s.librationHz, 0);
                    // Path-loss figure against the 356,953 km reference perigee.
                    EXPECT_NEAR(s.pathLossDb, 40 * std::log10(s.topocentricDistanceKm / kReferencePerigeeKm), 1e-9);
                } else {
                    EXPECT_NEAR(s.distanceKm / (ERFA_DAU / 1000), 1.0, 0.0175);
                    EXPECT_NEAR(s.angularDiameterDeg, 0.533, 0.01);
                    EXPECT_EQ(s.librationHz, 0);
                    EXPECT_EQ(s.GetQuarter(), "");
                }
            }
        }
    }
}

// A window's cache of the instant's frame gives exactly the figures of the
// direct evaluation, whether the instant is new (forwards, backwards, across
// days, a millisecond on) or the one the other body was just computed at.
TEST(Ephemeris, SunCacheMatchesDirectEvaluation) {
    SunCache cache;
    const Observer station{52.0, 5.0, 30.0};
    const UtcTime start{2026, 12, 12, 20, 0, 0};
    for (double hours : {0.0, 0.5, 3.9, 4.1, 27.0, 26.0, -30.0, 300.0, 300.001, 0.0}) {
        const UtcTime t = shifted(start, hours * 3600);
        for (Body body : {Body::Moon, Body::Sun, Body::Moon}) {
            const auto direct = compute(station, t, body, 1296);
            const auto cached = compute(station, t, body, 1296, cache);
            EXPECT_EQ(cached.distanceKm, direct.distanceKm) << when(t);
            EXPECT_EQ(cached.azimuthDeg, direct.azimuthDeg) << when(t);
            EXPECT_EQ(cached.elevationDeg, direct.elevationDeg) << when(t);
            EXPECT_EQ(cached.localSiderealTimeHours, direct.localSiderealTimeHours) << when(t);
            EXPECT_EQ(cached.phase, direct.phase) << when(t);
            EXPECT_EQ(cached.dopplerHz, direct.dopplerHz) << when(t);
            EXPECT_EQ(cached.librationHz, direct.librationHz) << when(t);
        }
    }
}
