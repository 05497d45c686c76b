/*
 * Computes the Moon's geometry as two ground stations see it: elevation, range rate, parallactic
 * angle, echo Doppler, libration spreading and the polarisation offset between linear stations.
 * Times are Unix seconds. MoonSampler turns each time into TT and UT1 dates, apparent sidereal
 * time and the bias-precession-nutation matrix, caching the per-day parts, and places the Moon in
 * GCRS and in the equator of date. Stations are built once on WGS84 and are turned into the date
 * frame at each instant.
 */
#include "moonwin/moon_geometry.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace moonrig::moonwin {

namespace {

// Julian date at the Unix epoch, so adding a Unix day number gives the Julian date of that day's
// midnight.
constexpr double kUnixEpochJd = 2440587.5;
constexpr double kKmPerAu = ERFA_DAU / 1000.0;
// Sidereal-to-solar ratio times one turn per day: about 7.2921e-5 rad/s.
constexpr double kEarthRotationRadPerS = 1.00273781191135448 * ERFA_D2PI / ERFA_DAYSEC;
constexpr double kSpreadHalfStepS = 30.0;

V3 add(const V3& a, const V3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V3 sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 scale(const V3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
double dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double norm(const V3& a) { return std::sqrt(dot(a, a)); }
V3 rotate(const double r[3][3], const V3& p) {
    V3 o{};
    for (int i = 0; i < 3; ++i) o[i] = r[i][0] * p[0] + r[i][1] * p[1] + r[i][2] * p[2];
    return o;
}
V3 rotateBack(const double r[3][3], const V3& p) {
    V3 o{};
    for (int i = 0; i < 3; ++i) o[i] = r[0][i] * p[0] + r[1][i] * p[1] + r[2][i] * p[2];
    return o;
}
// Earth-fixed to true equator of date: a turn by the sidereal time about z.
V3 turn(const V3& p, double angleRad) {
    const double c = std::cos(angleRad), s = std::sin(angleRad);
    return {c * p[0] - s * p[1], s * p[0] + c * p[1], p[2]};
}

}  // namespace

// Whole civil days times 86400 plus the time of day, so no leap second enters the count.
double UnixSeconds(const astro::UtcTime& t) {
    return static_cast<double>(astro::DaysFromCivil(t.year, t.month, t.day)) * 86400.0 + t.hour * 3600.0 +
           t.minute * 60.0 + t.second;
}

astro::UtcTime UtcFromUnix(double s) {
    // floor keeps negative times on their own day: -1 s gives day -1 with 86399 s left, which is
    // 23:59:59.
    const double days = std::floor(s / 86400.0);
    double rest = s - days * 86400.0;
    astro::UtcTime t;
    astro::CivilFromDays(static_cast<std::int64_t>(days), t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600.0);
    rest -= t.hour * 3600.0;
    t.minute = static_cast<int>(rest / 60.0);
    t.second = rest - t.minute * 60.0;
    return t;
}

// The time is rounded to whole seconds before it is split, so all printed fields come from one
// rounded instant.
std::string IsoUtc(double s) {
    const astro::UtcTime t = UtcFromUnix(std::round(s));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day, t.hour, t.minute,
                  static_cast<int>(std::lround(t.second)) % 60);
    return buf;
}

StationGeo MakeStation(const Observer& o) {
    StationGeo s;
    s.place = o;
    const double lon = o.longitudeDeg * ERFA_DD2R, lat = o.latitudeDeg * ERFA_DD2R;
    double xyz[3];
    eraGd2gc(ERFA_WGS84, lon, lat, o.heightM, xyz);
    s.itrsKm = {xyz[0] / 1000.0, xyz[1] / 1000.0, xyz[2] / 1000.0};
    // The ellipsoid normal in Earth-fixed axes, the local zenith against which elevation is
    // measured.
    s.upItrs = {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
    return s;
}

double MoonInstant::ttDaysSinceJ2000() const { return (ttJd1 - ERFA_DJ00) + ttJd2; }

// Time scales, the bias-precession-nutation matrix and the equation of the equinoxes are computed
// at midnight of the sample's day and reused until a sample falls on another day.
MoonInstant MoonSampler::At(double unixS) {
    const double day = std::floor(unixS / 86400.0);
    if (day != day_) {
        const astro::TimeScales ts = astro::ScalesFromUtc(UtcFromUnix(day * 86400.0));
        ttMinusUtcS_ = (ts.tt.value() - ts.utc.value()) * 86400.0;
        ut1MinusUtcS_ = ts.ut1MinusUtcS;
        double dpsi, deps, epsa, rb[3][3], rp[3][3], rbp[3][3], rn[3][3];
        eraPn00b(ts.tt.jd1, ts.tt.jd2, &dpsi, &deps, &epsa, rb, rp, rbp, rn, bpn_);
        eqEquinoxesRad_ = eraEe00(ts.tt.jd1, ts.tt.jd2, epsa, dpsi);
        day_ = day;
    }
    MoonInstant m;
    m.unixS = unixS;
    const double jd1 = kUnixEpochJd + day;
    const double secOfDay = unixS - day * 86400.0;
    m.ttJd1 = jd1;
    // Two-part TT date: midnight's Julian date goes in jd1, and the day fraction shifted by TT-UTC
    // goes in jd2.
    m.ttJd2 = (secOfDay + ttMinusUtcS_) / 86400.0;
    const double ut1Jd2 = (secOfDay + ut1MinusUtcS_) / 86400.0;
    // Apparent sidereal time: mean sidereal time from UT1 and TT plus the cached equation of the
    // equinoxes, normalised to 0..2pi.
    m.gastRad = eraAnp(eraGmst00(jd1, ut1Jd2, m.ttJd1, m.ttJd2) + eqEquinoxesRad_);
    std::copy(&bpn_[0][0], &bpn_[0][0] + 9, &m.bpn[0][0]);
    double pv[2][3];
    eraMoon98(m.ttJd1, m.ttJd2, pv);
    for (int i = 0; i < 3; ++i) {
        m.gcrsKm[i] = pv[0][i] * kKmPerAu;
        m.gcrsKmPerS[i] = pv[1][i] * kKmPerAu / ERFA_DAYSEC;
    }
    m.dateKm = rotate(m.bpn, m.gcrsKm);
    m.dateKmPerS = rotate(m.bpn, m.gcrsKmPerS);
    return m;
}

StationOfDate MoonSampler::Station(const StationGeo& s, const MoonInstant& m) const {
    StationOfDate o;
    o.p = turn(s.itrsKm, m.gastRad);
    o.v = {-kEarthRotationRadPerS * o.p[1], kEarthRotationRadPerS * o.p[0], 0};
    o.up = turn(s.upItrs, m.gastRad);
    return o;
}

namespace {
V3 apparentFrom(const StationOfDate& st, const MoonInstant& m, V3* relOut = nullptr, V3* relVOut = nullptr) {
    const V3 rel = sub(m.dateKm, st.p);
    const V3 relV = sub(m.dateKmPerS, st.v);
    if (relOut) *relOut = rel;
    if (relVOut) *relVOut = relV;
    // First-order light time: the Moon is moved back along the relative velocity for distance/c,
    // about 1.28 s at 384400 km.
    return sub(rel, scale(relV, norm(rel) / kSpeedOfLightKmPerS));
}
}  // namespace

double ElevationDeg(const StationOfDate& st, const MoonInstant& m) {
    const V3 a = apparentFrom(st, m);
    // The clamp keeps rounding from pushing the argument of asin past +-1.
    return std::asin(std::clamp(dot(a, st.up) / norm(a), -1.0, 1.0)) * ERFA_DR2D;
}

MoonView ViewFrom(const StationOfDate& st, const Observer& place, const MoonInstant& m) {
    V3 rel, relV;
    V3 a = apparentFrom(st, m, &rel, &relV);
    MoonView v;
    v.elevationDeg = ElevationDeg(st, m);
    v.distanceKm = norm(rel);
    // Range rate is the relative velocity along the geometric line of sight, positive while the
    // distance grows.
    v.rangeRateKmPerS = dot(rel, relV) / v.distanceKm;
    double ra, dec;
    eraC2s(a.data(), &ra, &dec);
    // Hour angle from apparent sidereal time, east longitude and apparent right ascension, folded
    // to -pi..pi, then turned into azimuth and parallactic angle at the station's latitude.
    const double lha = eraAnpm(m.gastRad + place.longitudeDeg * ERFA_DD2R - ra);
    const double lat = place.latitudeDeg * ERFA_DD2R;
    double az, el;
    eraHd2ae(lha, dec, lat, &az, &el);
    v.azimuthDeg = az * ERFA_DR2D;
    v.hourAngleRad = lha;
    v.declinationRad = dec;
    v.parallacticDeg = eraHd2pa(lha, dec, lat) * ERFA_DR2D;
    return v;
}

MoonPlace PlaceOf(const MoonInstant& m) {
    MoonPlace p;
    double ra, dec;
    V3 g = m.gcrsKm;
    eraC2s(g.data(), &ra, &dec);
    p.raJ2000Deg = eraAnp(ra) * ERFA_DR2D;
    p.decJ2000Deg = dec * ERFA_DR2D;
    V3 d = m.dateKm;
    eraC2s(d.data(), &ra, &dec);
    p.declinationOfDateDeg = dec * ERFA_DR2D;
    p.distanceKm = norm(m.gcrsKm);
    return p;
}

// For the centre and for points one Moon radius out on each body-fixed axis, the rate of the path
// length x-point-y is taken as a central difference over +-30 s. The axis points' differences from
// the centre give the Doppler gradient across the disc. The part of that gradient across the
// bisector of the two station directions, times the radius, is the spread. With x and y the same,
// it is one station's echo spread.
double PathSpreadHz(MoonSampler& sampler, const StationGeo& x, const StationGeo& y, double unixS,
                    double frequencyMHz) {
    const MoonInstant m0 = sampler.At(unixS);
    const double R = astro::kMoonRadiusKm;
    // Path length rate of the centre and of the three axis points, over +-h.
    double rate[4] = {};
    double body0[3][3];
    astro::MoonBodyFixedMatrix(m0.ttDaysSinceJ2000(), body0);
    for (int side = 0; side < 2; ++side) {
        const double dt = side == 0 ? -kSpreadHalfStepS : kSpreadHalfStepS;
        const MoonInstant m = sampler.At(unixS + dt);
        // Both stations are taken back from the date frame to GCRS, the frame of the Moon and its
        // axis points.
        const V3 xs = rotateBack(m.bpn, sampler.Station(x, m).p);
        const V3 ys = rotateBack(m.bpn, sampler.Station(y, m).p);
        double body[3][3];
        astro::MoonBodyFixedMatrix(m.ttDaysSinceJ2000(), body);
        for (int k = 0; k < 4; ++k) {
            V3 offset{};
            if (k > 0) {
                V3 axis{};
                axis[k - 1] = R;
                offset = rotateBack(body, axis);   // body-fixed point, in GCRS at this instant
            }
            const V3 p = add(m.gcrsKm, offset);
            const double len = norm(sub(xs, p)) + norm(sub(ys, p));
            rate[k] += (side == 0 ? -len : len) / (2.0 * kSpreadHalfStepS);
        }
    }
    // g in body axes (Hz per km of offset), then its part across the bisector.
    const double f = frequencyMHz * 1e6;
    V3 g{};
    // Minus because a shortening path raises the frequency; dividing by R makes each difference a
    // gradient in Hz per km.
    for (int k = 0; k < 3; ++k) g[k] = -f * (rate[k + 1] - rate[0]) / (kSpeedOfLightKmPerS * R);
    const V3 toX = sub(rotateBack(m0.bpn, sampler.Station(x, m0).p), m0.gcrsKm);
    const V3 toY = sub(rotateBack(m0.bpn, sampler.Station(y, m0).p), m0.gcrsKm);
    V3 n = add(scale(toX, 1.0 / norm(toX)), scale(toY, 1.0 / norm(toY)));
    // Unit bisector of the Moon-to-station directions, taken into body axes to match g.
    n = rotate(body0, scale(n, 1.0 / norm(n)));
    const V3 across = sub(g, scale(n, dot(g, n)));
    return R * norm(across);
}

DopplerFigures Doppler(MoonSampler& sampler, const StationGeo& home, const StationGeo& dx, double unixS,
                       double frequencyMHz) {
    const MoonInstant m = sampler.At(unixS);
    const double rrA = ViewFrom(sampler.Station(home, m), home.place, m).rangeRateKmPerS;
    const double rrB = ViewFrom(sampler.Station(dx, m), dx.place, m).rangeRateKmPerS;
    const double f = frequencyMHz * 1e6;
    DopplerFigures d;
    // An echo covers the path twice, giving -2f*rdot/c, so at 144 MHz a range rate of +0.1 km/s
    // gives about -96 Hz. The Dx signal heard at home has one leg from each station.
    d.homeEchoHz = -2.0 * f * rrA / kSpeedOfLightKmPerS;
    d.dxEchoHz = -2.0 * f * rrB / kSpeedOfLightKmPerS;
    d.dxAtHomeHz = -f * (rrA + rrB) / kSpeedOfLightKmPerS;
    // Each spread samples +-30 s around the instant; the sampler's day cache serves all three
    // calls unless they straddle midnight.
    d.homeSpreadHz = PathSpreadHz(sampler, home, home, unixS, frequencyMHz);
    d.dxSpreadHz = PathSpreadHz(sampler, dx, dx, unixS, frequencyMHz);
    d.pathSpreadHz = PathSpreadHz(sampler, dx, home, unixS, frequencyMHz);
    return d;
}

double SpatialLossDb(double offsetDeg) {
    const double c = std::fabs(std::cos(offsetDeg * ERFA_DD2R));
    // Flooring the cosine at the cap's level turns 90 degrees into kSpatialLossCapDb instead of
    // infinity; 45 degrees gives about 3.01 dB unless the cap is lower.
    const double floorCos = std::pow(10.0, -kSpatialLossCapDb / 20.0);
    return -20.0 * std::log10(std::max(c, floorCos));
}

SpatialPolarisation SpatialPol(MoonSampler& sampler, const StationGeo& home, const StationGeo& dx, double unixS) {
    const MoonInstant m = sampler.At(unixS);
    SpatialPolarisation s;
    s.homeParallacticDeg = ViewFrom(sampler.Station(home, m), home.place, m).parallacticDeg;
    s.dxParallacticDeg = ViewFrom(sampler.Station(dx, m), dx.place, m).parallacticDeg;
    // A polarisation plane is the same after half a turn: fold into -90..90.
    double d = std::fmod(s.homeParallacticDeg - s.dxParallacticDeg, 180.0);
    if (d < -90.0) d += 180.0;
    if (d >= 90.0) d -= 180.0;
    s.offsetDeg = d;
    s.lossDb = SpatialLossDb(d);
    return s;
}

std::string DopplerReportText(const DopplerFigures& d, const SpatialPolarisation& sp, double unixS, double frequencyMHz) {
    char buf[640];
    std::snprintf(buf, sizeof buf,
                  "%s UTC at %.3f MHz\n\n"
                  "Home echo Doppler        %8.1f Hz   spreading %.1f Hz\n"
                  "Dx echo Doppler          %8.1f Hz   spreading %.1f Hz\n"
                  "Dx signal at home        %8.1f Hz   spreading %.1f Hz\n\n"
                  "Parallactic angle home   %.1f\u00B0   Dx %.1f\u00B0\n"
                  "Spatial polarisation     %.1f\u00B0   loss %.2f dB for linear stations",
                  IsoUtc(unixS).c_str(), frequencyMHz, d.homeEchoHz, d.homeSpreadHz, d.dxEchoHz, d.dxSpreadHz,
                  d.dxAtHomeHz, d.pathSpreadHz, sp.homeParallacticDeg, sp.dxParallacticDeg, sp.offsetDeg, sp.lossDb);
    return buf;
}

}  // namespace moonrig::moonwin
