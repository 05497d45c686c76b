#include "astro/sky_positions.h"

#include <array>
#include <cmath>

namespace moonrig::astro {

namespace {

constexpr Real kPi = 3.141592653589793238462643383279502884L;
constexpr Real kTwoPi = 2 * kPi;
constexpr Real kDegPerRad = 180 / kPi;
constexpr Real kRadPerDeg = kPi / 180;

Real frac(Real x) { return x - std::floor(x); }
// Truncation toward zero, the traditional int() of the formulas.
long truncToLong(Real x) { return static_cast<long>(std::trunc(x)); }
// Brings an angle into 0..360 (the formulas add or subtract 360 until it is).
Real reduce360(Real deg) { return deg - 360 * std::floor(deg / 360); }
Real reduce24(Real h) { return h - 24 * std::floor(h / 24); }

Real sinD(Real deg) { return std::sin(deg * kRadPerDeg); }
Real cosD(Real deg) { return std::cos(deg * kRadPerDeg); }

// Mean orbital elements, epoch 1990.0.
struct Elements {
    Real periodTropicalYears;   // Tp
    Real longitudeAtEpochDeg;   // epsilon
    Real perihelionDeg;         // varpi
    Real eccentricity;
    Real semiMajorAxisAu;
    Real inclinationDeg;
    Real ascendingNodeDeg;
    bool inner;
};
constexpr Elements kEarth{1.00004L, 99.403308L, 102.768413L, 0.016713L, 1, 0, 0, false};
constexpr std::array<Elements, 8> kPlanets{{
    {0.240852L, 60.750646L, 77.299833L, 0.205633L, 0.387099L, 7.00454L, 48.21274L, true},          // Mercury
    {0.615211L, 88.455855L, 131.430236L, 0.006778L, 0.7233316L, 3.394535L, 76.58982L, true},       // Venus
    {1.880932L, 240.739474L, 335.874939L, 0.093396L, 1.523688L, 1.849736L, 49.480308L, false},     // Mars
    {11.863075L, 90.638185L, 14.170747L, 0.048482L, 5.202561L, 1.303613L, 100.353142L, false},     // Jupiter
    {29.471362L, 287.690033L, 92.861407L, 0.055581L, 9.554747L, 2.48898L, 113.576139L, false},     // Saturn
    {84.039492L, 271.063148L, 172.884833L, 0.046321L, 19.21814L, 0.773059L, 73.926961L, false},    // Uranus
    {164.79246L, 282.349556L, 48.009758L, 0.009003L, 30.10957L, 1.770646L, 131.670559L, false},    // Neptune
    {246.77027L, 221.4127L, 224.133L, 0.24624L, 39.3414L, 17.142L, 110.144L, false},               // Pluto
}};

constexpr std::array<const char*, 8> kPlanetNames{"Mercury", "Venus", "Mars", "Jupiter",
                                                 "Saturn", "Uranus", "Neptune", "Pluto"};
constexpr std::array<const char*, 7> kWeekdays{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// Heliocentric longitude (degrees, 0..360) and radius (AU) from the elements.
void heliocentric(const Elements& e, Real daysSinceEpoch, bool reduceAnomaly, Real& l, Real& r) {
    const Real n = reduce360(0.98564735638660102L * daysSinceEpoch / e.periodTropicalYears);
    Real m = n + e.longitudeAtEpochDeg - e.perihelionDeg;
    if (reduceAnomaly) m = reduce360(m);
    l = reduce360(n + 114.59155902616464L * e.eccentricity * sinD(m) + e.longitudeAtEpochDeg);
    const Real v = l - e.perihelionDeg;
    r = e.semiMajorAxisAu * (1 - e.eccentricity * e.eccentricity) / (1 + e.eccentricity * cosD(v));
}

}  // namespace

Real GuardedAtan2(Real y, Real x) {
    if (x == 0 && y == 0) y = 0.00001L;
    Real a = std::fabs(x) >= std::fabs(y) ? std::atan(std::fabs(y) / std::fabs(x))
                                          : kPi / 2 - std::atan(std::fabs(x) / std::fabs(y));
    if (x < 0) a = kPi - a;
    if (y < 0) a = -a;
    return a;
}

Real RoundedDegrees(Real radians) { return static_cast<Real>(truncToLong(radians * 5729.5779513L + 0.5L)) / 100; }

long DayNumber(int year, int month, int day) {
    long y = year, m = month;
    if (m <= 2) {
        m += 12;
        y -= 1;
    }
    // Floor, not truncation: see the header.
    return static_cast<long>(std::floor((y - 1980) * 365.25L)) - truncToLong(y / 100.0L) + truncToLong(y / 400.0L) - 16 +
           truncToLong(0.6L * m - 0.3L) + 30 * m + day;
}

const char* WeekdayName(int year, int month, int day) {
    long d = DayNumber(year, month, day) % 7;
    if (d < 0) d += 7;
    return kWeekdays[static_cast<std::size_t>(d)];
}

Real FixedMethodSiderealTime(const UtcTime& utc) {
    const long d = DayNumber(utc.year, utc.month, utc.day);
    const long y1 = utc.year - 1;
    const long d0 = static_cast<long>(std::floor((y1 - 1980) * 365.25L)) - truncToLong(y1 / 100.0L) +
                    truncToLong(y1 / 400.0L) + 381;
    const Real t = (d0 + 29218.5L) / 36525;
    const Real g0 = t * (t * 0.00002581L + 2400.051262L) + 6.6460656L - (utc.year - 1900) * 24.0L;
    const Real ut = utc.hour + utc.minute / 60.0L + static_cast<Real>(utc.second) / 3600;
    return 24 * frac(((d - d0) * 0.0657098L + g0 + ut * 1.002738L) / 24);
}

FixedPosition HorizonFromSiderealTime(Real raRad, Real decRad, Real gstHours, Real homeLatDeg, Real homeLonDeg) {
    const Real phi = homeLatDeg * kRadPerDeg;
    const Real lambda = homeLonDeg * kRadPerDeg;
    const Real bigH = kTwoPi * frac(gstHours / 24 - raRad / kTwoPi);
    const Real h = bigH + lambda;

    const Real sinE = std::cos(h) * std::cos(decRad) * std::cos(phi) + std::sin(decRad) * std::sin(phi);
    // At the zenith rounding can take sin e a hair above 1; the square root
    // of the negative remainder would be no number at all.
    const Real cosE = std::sqrt(std::fmax(0.0L, 1 - sinE * sinE));
    const Real e = GuardedAtan2(sinE, cosE);
    Real a = GuardedAtan2(-std::sin(h) * std::cos(decRad) * std::cos(phi), std::sin(decRad) - std::sin(phi) * sinE);
    if (a <= 0) a += kTwoPi;

    FixedPosition r;
    r.azimuthDeg = RoundedDegrees(a);
    r.elevationDeg = RoundedDegrees(e);
    r.rightAscensionHours = raRad * 12 / kPi;
    r.declinationDeg = decRad * kDegPerRad;
    r.greenwichHourAngleDeg = bigH * kDegPerRad;
    r.localHourAngleDeg = h * kDegPerRad;
    r.siderealTimeHours = gstHours;
    return r;
}

FixedPosition FixedPositionAzEl(Real raRad, Real decRad, const UtcTime& utc, Real homeLatDeg, Real homeLonDeg) {
    FixedPosition r = HorizonFromSiderealTime(raRad, decRad, FixedMethodSiderealTime(utc), homeLatDeg, homeLonDeg);
    r.dayNumber = DayNumber(utc.year, utc.month, utc.day);
    return r;
}

EpochSidereal EpochAndSiderealTime(const UtcTime& utc) {
    long y = utc.year, m = utc.month;
    if (m < 3) {
        y -= 1;
        m += 12;
    }
    const long a = truncToLong(y / 100.0L);
    const long b = 2 - a + truncToLong(a / 4.0L);
    const Real ut = utc.hour + utc.minute / 60.0L + static_cast<Real>(utc.second) / 3600;

    EpochSidereal r;
    r.julianDay = truncToLong(365.25L * y) + truncToLong(30.6001L * (m + 1)) + utc.day + 1720994.5L + b + ut / 24;
    const Real t = (r.julianDay - 2451545) / 36525;
    // The sidereal time at 0 h UT takes the centuries to 0 h; the day's own
    // turn comes in through 1.002737909 UT (counting UT in both would run
    // the clock 0.0027 h fast per hour of the day, a degree by midnight).
    const Real tMidnight = (r.julianDay - ut / 24 - 2451545) / 36525;
    const Real t0 = reduce24(6.697374558L + 2400.051336L * tMidnight + 0.000025862L * tMidnight * tMidnight);
    r.gstHours = reduce24(t0 + 1.002737909L * ut);
    r.daysSinceEpoch = r.julianDay - 2447891.5L;
    r.obliquityDeg = 23.439292L - (46.815L * t + 0.0006L * t * t - 0.00181L * t * t * t) / 3600;
    return r;
}

const char* PlanetName(Planet p) { return kPlanetNames[static_cast<std::size_t>(p)]; }

PlanetPlace PlanetPosition(Planet planet, const UtcTime& utc, Real homeLatDeg, Real homeLonDeg, SiderealSource sidereal) {
    const EpochSidereal es = EpochAndSiderealTime(utc);
    const Elements& p = kPlanets[static_cast<std::size_t>(planet)];

    Real l, r, bigL, bigR;
    heliocentric(p, es.daysSinceEpoch, true, l, r);
    heliocentric(kEarth, es.daysSinceEpoch, false, bigL, bigR);

    // Onto the ecliptic.
    const Real psi = std::asin(sinD(l - p.ascendingNodeDeg) * sinD(p.inclinationDeg));
    Real proj = GuardedAtan2(sinD(l - p.ascendingNodeDeg) * cosD(p.inclinationDeg), cosD(l - p.ascendingNodeDeg));
    if (proj < 0) proj += kTwoPi;
    const Real lp = proj * kDegPerRad + p.ascendingNodeDeg;
    const Real rp = r * std::cos(psi);

    // Geocentric ecliptic longitude and latitude (single-argument arctangents).
    Real lambda;
    if (p.inner) {
        lambda = 180 + bigL +
                 std::atan(rp * sinD(bigL - lp) / (bigR - rp * cosD(bigL - lp))) * kDegPerRad;
    } else {
        lambda = std::atan(bigR * sinD(lp - bigL) / (rp - bigR * cosD(lp - bigL))) * kDegPerRad + lp;
    }
    lambda = reduce360(lambda);
    const Real beta = std::atan(rp * std::tan(psi) * sinD(lambda - lp) / (bigR * sinD(lp - bigL)));

    // Equatorial.
    const Real eps = es.obliquityDeg * kRadPerDeg;
    const Real lam = lambda * kRadPerDeg;
    const Real sinDelta = std::sin(beta) * std::cos(eps) + std::cos(beta) * std::sin(eps) * std::sin(lam);
    const Real delta = std::asin(sinDelta);
    Real alpha = GuardedAtan2(std::sin(lam) * std::cos(eps) - std::tan(beta) * std::sin(eps), std::cos(lam));
    if (alpha < 0) alpha += kTwoPi;

    const Real gst = sidereal == SiderealSource::EpochAndSidereal ? es.gstHours : FixedMethodSiderealTime(utc);
    const FixedPosition h = HorizonFromSiderealTime(alpha, delta, gst, homeLatDeg, homeLonDeg);

    PlanetPlace out;
    out.rightAscensionHours = alpha * kDegPerRad / 15;
    out.declinationDeg = delta * kDegPerRad;
    out.azimuthDeg = h.azimuthDeg;
    out.elevationDeg = h.elevationDeg;
    out.eclipticLongitudeDeg = lambda;
    out.eclipticLatitudeDeg = beta * kDegPerRad;
    out.distanceAu = std::sqrt(bigR * bigR + r * r - 2 * bigR * r * cosD(l - bigL));
    out.distanceKm = out.distanceAu * 1.498e8L;
    return out;
}

}  // namespace moonrig::astro
