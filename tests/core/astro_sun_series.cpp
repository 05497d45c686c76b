// The short Sun series against ERFA's full Earth ephemeris (eraEpv00) taken to
// the same frame, the mean ecliptic and equinox of date.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>

#include "astro/ephemeris.h"
#include "astro/sun_series.h"

using namespace moonrig::astro;

namespace {

// ERFA's geocentric Sun (the negative of the Earth's heliocentric place) in
// the mean ecliptic and equinox of date: frame bias and precession, then the
// mean obliquity.
void ReferenceSun(double tt1, double tt2, double pv[2][3]) {
    double pvh[2][3], pvb[2][3];
    eraEpv00(tt1, tt2, pvh, pvb);
    double dpsi, deps, epsa, rb[3][3], rp[3][3], rbp[3][3], rn[3][3], rbpn[3][3];
    eraPn00b(tt1, tt2, &dpsi, &deps, &epsa, rb, rp, rbp, rn, rbpn);
    eraRx(epsa, rbp);
    double geo[2][3];
    eraSxpv(-1.0, pvh, geo);
    eraRxpv(rbp, geo, pv);
}

struct Worst {
    double directionArcsec = 0, distanceAu = 0, velocityMmPerS = 0;
};

Worst Compare(double tt1, double tt2) {
    double got[2][3], want[2][3];
    SunMeanEclipticOfDate(tt1, tt2, got);
    ReferenceSun(tt1, tt2, want);
    Worst w;
    w.directionArcsec = eraSepp(got[0], want[0]) / ERFA_DAS2R;
    w.distanceAu = std::fabs(eraPm(got[0]) - eraPm(want[0]));
    const double mmPerSPerAuPerDay = ERFA_DAU * 1000.0 / ERFA_DAYSEC;
    for (int i = 0; i < 3; ++i) {
        w.velocityMmPerS = std::max(w.velocityMmPerS, std::fabs(got[1][i] - want[1][i]) * mmPerSPerAuPerDay);
    }
    return w;
}

}  // namespace

// Seeded instants spread over 1900-2100, plus the ends of that span: the
// direction within 1", the distance within 3e-6 au (450 km), the velocity
// within 0.5 m/s in each component (an error of 0.0003" in the annual
// aberration).
TEST(SunSeries, AgreesWithErfaOver1900To2100) {
    std::mt19937_64 generator(20260213);
    const double first = 2415020.5, last = 2488069.5;   // 1900-01-01 .. 2100-01-01
    Worst worst;
    double sumDirection = 0;
    const int n = 2000;
    for (int k = 0; k < n + 2; ++k) {
        double jd;
        if (k == n) {
            jd = first;
        } else if (k == n + 1) {
            jd = last;
        } else {
            const double u = static_cast<double>(generator() >> 11) * 0x1.0p-53;
            jd = first + u * (last - first);
        }
        const double whole = std::floor(jd);
        const Worst w = Compare(whole, jd - whole);
        sumDirection += w.directionArcsec;
        EXPECT_LT(w.directionArcsec, 1.0) << "JD " << jd;
        EXPECT_LT(w.distanceAu, 3e-6) << "JD " << jd;
        EXPECT_LT(w.velocityMmPerS, 500.0) << "JD " << jd;
        worst.directionArcsec = std::max(worst.directionArcsec, w.directionArcsec);
        worst.distanceAu = std::max(worst.distanceAu, w.distanceAu);
        worst.velocityMmPerS = std::max(worst.velocityMmPerS, w.velocityMmPerS);
    }
    std::printf("worst: direction %.3f\" (mean %.3f\"), distance %.2e au, velocity %.3f mm/s\n",
                worst.directionArcsec, sumDirection / (n + 2), worst.distanceAu, worst.velocityMmPerS);
}

// The Sun of the ephemeris (the series taken to the true equator of date, with
// aberration) against eraEpv00 taken through the same frame matrix: the
// geocentric apparent right ascension and declination and the distance.
TEST(SunSeries, EphemerisSunAgreesWithErfa) {
    std::mt19937_64 generator(7);
    const Observer station{52.0, 5.0, 30.0};
    double worstArcsec = 0;
    for (int k = 0; k < 200; ++k) {
        const double u = static_cast<double>(generator() >> 11) * 0x1.0p-53;
        const UtcTime utc{1900 + static_cast<int>(u * 200), 1 + static_cast<int>(generator() % 12),
                          1 + static_cast<int>(generator() % 28), static_cast<int>(generator() % 24),
                          static_cast<int>(generator() % 60), 0};
        const MoonSunState s = compute(station, utc, Body::Sun, 1296);

        const TimeScales ts = ScalesFromUtc(utc);
        double pvh[2][3], pvb[2][3];
        eraEpv00(ts.tt.jd1, ts.tt.jd2, pvh, pvb);
        double dpsi, deps, epsa, rb[3][3], rp[3][3], rbp[3][3], rn[3][3], rbpn[3][3];
        eraPn00b(ts.tt.jd1, ts.tt.jd2, &dpsi, &deps, &epsa, rb, rp, rbp, rn, rbpn);
        double geo[2][3], ofDate[2][3];
        eraSxpv(-1.0, pvh, geo);
        eraRxpv(rbpn, geo, ofDate);
        const double lightDays = eraPm(ofDate[0]) * ERFA_AULT / ERFA_DAYSEC;
        double apparent[3];
        eraPpsp(ofDate[0], -lightDays, ofDate[1], apparent);
        double ra, dec;
        eraC2s(apparent, &ra, &dec);

        double got[3];
        eraS2c(s.geocentricRaHours * 15 * ERFA_DD2R, s.geocentricDecDeg * ERFA_DD2R, got);
        const double arcsec = eraSepp(got, apparent) / ERFA_DAS2R;
        EXPECT_LT(arcsec, 1.0) << utc.year << "-" << utc.month << "-" << utc.day;
        EXPECT_NEAR(s.distanceKm, eraPm(ofDate[0]) * ERFA_DAU / 1000, 450.0);
        worstArcsec = std::max(worstArcsec, arcsec);
    }
    std::printf("worst apparent place: %.3f\"\n", worstArcsec);
}
