#include "astro/ephemeris.h"

#include "astro/sun_series.h"

#include <erfa.h>
#include <erfam.h>

#include <array>
#include <cmath>
#include <cstring>

namespace moonrig::astro {

namespace {

using V3 = std::array<double, 3>;

constexpr double kKmPerAu = ERFA_DAU / 1000.0;
constexpr double kKmPerSPerAuPerDay = kKmPerAu / ERFA_DAYSEC;
constexpr double kLightKmPerS = ERFA_CMPS / 1000.0;
// Earth's rotation rate, rad/s (the ratio of the sidereal to the solar day).
constexpr double kEarthRotationRadPerS = 1.00273781191135448 * ERFA_D2PI / ERFA_DAYSEC;
// Half of the interval over which the sub-observer point is differenced, s.
constexpr double kLibrationHalfStepS = 30.0;

V3 add(const V3& a, const V3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V3 sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 scale(const V3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
double dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double norm(const V3& a) { return std::sqrt(dot(a, a)); }

V3 rotate(double r[3][3], V3 p) {
    V3 out{};
    eraRxp(r, p.data(), out.data());
    return out;
}
V3 rotateBack(double r[3][3], V3 p) {
    V3 out{};
    eraTrxp(r, p.data(), out.data());
    return out;
}

struct PosVel {
    V3 p{};   // km
    V3 v{};   // km/s
};

PosVel fromErfaAu(const double pv[2][3]) {
    PosVel r;
    for (int i = 0; i < 3; ++i) {
        r.p[i] = pv[0][i] * kKmPerAu;
        r.v[i] = pv[1][i] * kKmPerSPerAuPerDay;
    }
    return r;
}

// The station on the rotating Earth (WGS84), metres: worked out once per call
// and turned to each sidereal time it is wanted at.
V3 stationTerrestrial(const Observer& o) {
    V3 xyz{};
    eraGd2gc(ERFA_WGS84, o.longitudeDeg * ERFA_DD2R, o.latitudeDeg * ERFA_DD2R, o.heightM, xyz.data());
    return xyz;
}

// The station in the true equator and equinox of date, km and km/s: what
// eraPvtob gives with no polar motion, without working out the geodetic
// conversion again.
PosVel stationOfDate(const V3& xyzM, double siderealTimeRad) {
    const double s = std::sin(siderealTimeRad), c = std::cos(siderealTimeRad);
    const double x = xyzM[0], y = xyzM[1], z = xyzM[2];
    PosVel r;
    r.p = {(c * x - s * y) / 1000.0, (s * x + c * y) / 1000.0, z / 1000.0};
    r.v = {kEarthRotationRadPerS * (-s * x - c * y) / 1000.0, kEarthRotationRadPerS * (c * x - s * y) / 1000.0, 0.0};
    return r;
}

// Ecliptic longitude and latitude (radians) of an equatorial vector of date.
void eclipticOfDate(const V3& p, double obliquityRad, double& lon, double& lat) {
    const double c = std::cos(obliquityRad), s = std::sin(obliquityRad);
    const V3 e{p[0], c * p[1] + s * p[2], -s * p[1] + c * p[2]};
    V3 copy = e;
    eraC2s(copy.data(), &lon, &lat);
    lon = eraAnp(lon);
}

// The Moon's orientation, ICRF to body-fixed axes, for TT days since J2000.
// Rotational elements of the IAU Working Group on Cartographic Coordinates and
// Rotational Elements (2009 report): pole right ascension and declination and
// the prime meridian W, with their periodic terms in E1..E13.
struct MoonAngleTerm {
    double e0Deg, rateDegPerDay;   // Ek = e0 + rate * d
    double raSin, decCos, wSin;    // coefficients, degrees
};
constexpr std::array<MoonAngleTerm, 13> kMoonTerms{{
    {125.045, -0.0529921, -3.8787, 1.5419, 3.5610},
    {250.089, -0.1059842, -0.1204, 0.0239, 0.1208},
    {260.008, 13.0120009, 0.0700, -0.0278, -0.0642},
    {176.625, 13.3407154, -0.0172, 0.0068, 0.0158},
    {357.529, 0.9856003, 0.0, 0.0, 0.0252},
    {311.589, 26.4057084, 0.0072, -0.0029, -0.0066},
    {134.963, 13.0649930, 0.0, 0.0009, -0.0047},
    {276.617, 0.3287146, 0.0, 0.0, -0.0046},
    {34.226, 1.7484877, 0.0, 0.0, 0.0028},
    {15.134, -0.1589763, -0.0052, 0.0008, 0.0052},
    {119.743, 0.0036096, 0.0, 0.0, 0.0040},
    {239.961, 0.1643573, 0.0, 0.0, 0.0019},
    {25.053, 12.9590088, 0.0043, -0.0009, -0.0044},
}};

void moonBodyFixedMatrix(double daysSinceJ2000, double m[3][3]) {
    const double d = daysSinceJ2000;
    const double t = d / 36525.0;
    double ra = 269.9949 + 0.0031 * t;
    double dec = 66.5392 + 0.0130 * t;
    double w = 38.3213 + 13.17635815 * d - 1.4e-12 * d * d;
    for (const auto& k : kMoonTerms) {
        const double e = (k.e0Deg + k.rateDegPerDay * d) * ERFA_DD2R;
        ra += k.raSin * std::sin(e);
        dec += k.decCos * std::cos(e);
        w += k.wSin * std::sin(e);
    }
    eraIr(m);
    eraRz((90.0 + ra) * ERFA_DD2R, m);
    eraRx((90.0 - dec) * ERFA_DD2R, m);
    eraRz(std::fmod(w, 360.0) * ERFA_DD2R, m);
}

// Apparent rotation rate of the Moon seen from the station, rad/s: the rate at
// which the sub-observer point moves over the Moon's surface, by a central
// difference over 2 * kLibrationHalfStepS.
double apparentRotationRate(const V3& stationXyzM, double gastRad, double bpn[3][3], const PosVel& moonGcrs,
                            double ttDaysSinceJ2000) {
    V3 u[2];
    for (int k = 0; k < 2; ++k) {
        const double dt = (k == 0 ? -1.0 : 1.0) * kLibrationHalfStepS;
        const PosVel station = stationOfDate(stationXyzM, gastRad + kEarthRotationRadPerS * dt);
        const V3 stationGcrs = rotateBack(bpn, station.p);
        const V3 moon = add(moonGcrs.p, scale(moonGcrs.v, dt));
        double m[3][3];
        moonBodyFixedMatrix(ttDaysSinceJ2000 + dt / ERFA_DAYSEC, m);
        const V3 toStation = rotate(m, sub(stationGcrs, moon));
        u[k] = scale(toStation, 1.0 / norm(toStation));
    }
    const double chord = norm(sub(u[1], u[0]));
    return 2.0 * std::asin(chord / 2.0) / (2.0 * kLibrationHalfStepS);
}

MoonQuarter quarterOfPhase(double phase) {
    const int q = static_cast<int>(std::floor(phase * 4.0));
    switch (q <= 0 ? 0 : (q >= 3 ? 3 : q)) {
    case 0: return MoonQuarter::First;
    case 1: return MoonQuarter::Second;
    case 2: return MoonQuarter::Third;
    default: return MoonQuarter::Fourth;
    }
}

}  // namespace

namespace {
MoonSunState computeAt(const Observer& observer, const InstantFrame& frame, Body body, double frequencyMHz);
}  // namespace

const char* QuarterName(MoonQuarter q) {
    switch (q) {
    case MoonQuarter::First: return "First";
    case MoonQuarter::Second: return "Second";
    case MoonQuarter::Third: return "Third";
    case MoonQuarter::Fourth: return "Fourth";
    case MoonQuarter::None: break;
    }
    return "";
}

void MoonBodyFixedMatrix(double ttDaysSinceJ2000, double m[3][3]) { moonBodyFixedMatrix(ttDaysSinceJ2000, m); }

void InstantFrame::Set(const UtcTime& utc) {
    const TimeScales ts = ScalesFromUtc(utc);
    tt1 = ts.tt.jd1;
    tt2 = ts.tt.jd2;

    double dpsi, deps, epsa, rb[3][3], rp[3][3], rbp[3][3], rn[3][3];
    eraPn00b(tt1, tt2, &dpsi, &deps, &epsa, rb, rp, rbp, rn, bpn);
    // The equation of the equinoxes is its main term, the nutation in
    // longitude projected on the equator; its complementary terms (eraEect00)
    // stay under 0.003" and cost a tenth of the whole computation.
    gastRad = eraAnp(eraGmst00(ts.ut1.jd1, ts.ut1.jd2, tt1, tt2) + dpsi * std::cos(epsa));
    trueObliquityRad = epsa + deps;

    // The geocentric Sun of the series, from the mean ecliptic of date to the
    // true equator and equinox of date: nutation in longitude, then the true
    // obliquity.
    double ecliptic[2][3], toEquator[3][3];
    SunMeanEclipticOfDate(tt1, tt2, ecliptic);
    eraIr(toEquator);
    eraRz(-dpsi, toEquator);
    eraRx(-trueObliquityRad, toEquator);
    eraRxpv(toEquator, ecliptic, sunOfDate);
}

MoonSunState compute(const Observer& observer, const UtcTime& utc, Body body, double frequencyMHz) {
    InstantFrame frame;
    frame.Set(utc);
    return computeAt(observer, frame, body, frequencyMHz);
}

MoonSunState compute(const Observer& observer, const UtcTime& utc, Body body, double frequencyMHz, SunCache& cache) {
    return computeAt(observer, cache.At(utc), body, frequencyMHz);
}

const InstantFrame& SunCache::At(const UtcTime& utc) {
    if (!valid_ || !(utc == utc_)) {
        frame_.Set(utc);
        utc_ = utc;
        valid_ = true;
    }
    return frame_;
}

namespace {

MoonSunState computeAt(const Observer& observer, const InstantFrame& frame, Body body, double frequencyMHz) {
    const double tt1 = frame.tt1, tt2 = frame.tt2;
    // ERFA's rotation helpers take non-const matrices.
    double bpn[3][3];
    std::memcpy(bpn, frame.bpn, sizeof bpn);
    const double gast = frame.gastRad;
    const double trueObliquity = frame.trueObliquityRad;
    const double lonRad = observer.longitudeDeg * ERFA_DD2R;
    const double latRad = observer.latitudeDeg * ERFA_DD2R;

    // Geocentric Sun of date (always needed: it is the body, or it lights the Moon).
    const PosVel sunOfDate = fromErfaAu(frame.sunOfDate);

    PosVel bodyGcrs;   // Moon only
    PosVel bodyOfDate = sunOfDate;
    if (body == Body::Moon) {
        double pvm[2][3];
        eraMoon98(tt1, tt2, pvm);
        bodyGcrs = fromErfaAu(pvm);
        bodyOfDate = {rotate(bpn, bodyGcrs.p), rotate(bpn, bodyGcrs.v)};
    }

    const V3 stationXyzM = stationTerrestrial(observer);
    const PosVel station = stationOfDate(stationXyzM, gast);

    const V3 rel = sub(bodyOfDate.p, station.p);
    const V3 relV = sub(bodyOfDate.v, station.v);
    const double topoKm = norm(rel);
    const V3 apparent = sub(rel, scale(relV, topoKm / kLightKmPerS));

    const double geoKm = norm(bodyOfDate.p);
    const V3 geoApparent = sub(bodyOfDate.p, scale(bodyOfDate.v, geoKm / kLightKmPerS));

    MoonSunState s;
    s.body = body;
    double ra, dec;
    V3 apparentCopy = apparent;
    eraC2s(apparentCopy.data(), &ra, &dec);
    ra = eraAnp(ra);
    const double last = eraAnp(gast + lonRad);
    const double lha = eraAnp(last - ra);
    double az, el;
    eraHd2ae(lha, dec, latRad, &az, &el);

    s.azimuthDeg = az * ERFA_DR2D;
    s.elevationDeg = el * ERFA_DR2D;
    s.rightAscensionHours = ra * ERFA_DR2D / 15.0;
    s.declinationTopoDeg = dec * ERFA_DR2D;
    s.greenwichHourAngleDeg = eraAnp(gast - ra) * ERFA_DR2D;
    s.localHourAngleDeg = lha * ERFA_DR2D;
    s.localSiderealTimeHours = last * ERFA_DR2D / 15.0;
    s.distanceKm = geoKm;
    s.topocentricDistanceKm = topoKm;

    const double radiusKm = body == Body::Moon ? kMoonRadiusKm : kSunRadiusKm;
    s.angularDiameterDeg = 2.0 * std::asin(radiusKm / topoKm) * ERFA_DR2D;

    const double frequencyHz = frequencyMHz * 1e6;
    s.rangeRateKmPerS = dot(rel, relV) / topoKm;
    s.dopplerHz = -2.0 * frequencyHz * s.rangeRateKmPerS / kLightKmPerS;

    double geoRa, geoDec;
    V3 geoCopy = geoApparent;
    eraC2s(geoCopy.data(), &geoRa, &geoDec);
    s.geocentricRaHours = eraAnp(geoRa) * ERFA_DR2D / 15.0;
    s.geocentricDecDeg = geoDec * ERFA_DR2D;
    double eclLon, eclLat;
    eclipticOfDate(geoApparent, trueObliquity, eclLon, eclLat);
    s.eclipticLongitudeDeg = eclLon * ERFA_DR2D;
    s.eclipticLatitudeDeg = eclLat * ERFA_DR2D;

    if (body == Body::Moon) {
        s.pathLossDb = 40.0 * std::log10(topoKm / kReferencePerigeeKm);

        // Phase angle at the Moon between the Sun and the Earth (geocentric).
        const V3 moonToSun = sub(sunOfDate.p, bodyOfDate.p);
        const double cosI = -dot(bodyOfDate.p, moonToSun) / (geoKm * norm(moonToSun));
        s.illuminationPct = 50.0 * (1.0 + cosI);

        const V3 sunApparent = sub(sunOfDate.p, scale(sunOfDate.v, norm(sunOfDate.p) / kLightKmPerS));
        double sunLon, sunLat;
        eclipticOfDate(sunApparent, trueObliquity, sunLon, sunLat);
        s.phase = eraAnp(eclLon - sunLon) / ERFA_D2PI;
        s.quarter = quarterOfPhase(s.phase);

        const double ttDays = (tt1 - ERFA_DJ00) + tt2;
        s.librationRateRadPerS = apparentRotationRate(stationXyzM, gast, bpn, bodyGcrs, ttDays);
        s.librationHz = 2.0 * s.librationRateRadPerS * kMoonRadiusKm * frequencyHz / kLightKmPerS;
    }
    return s;
}

}  // namespace

}  // namespace moonrig::astro
