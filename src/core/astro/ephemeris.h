#pragma once
// Moon and Sun ephemeris for one station and one instant, on ERFA.
//
// One call, compute(observer, utc, body, frequency), returns a value holding
// every figure the program reads about the Moon or the Sun; nothing is kept
// between calls.
//
// Algorithm
//   Time: UTC -> TT and UT1 as described in astro/time.h (ERFA leap seconds,
//     our Delta T table).
//   Moon: eraMoon98, geocentric position and velocity in the GCRS (a
//     truncated ELP/MPP02 series).
//   Sun: the abridged VSOP87 Earth series published for hand computation
//     (195 terms, with their analytic time derivative for the velocity; see
//     astro/sun_series.h), geocentric in the mean ecliptic of date, taken to
//     the true equator and equinox of date with the nutation in longitude and
//     the true obliquity of the frame below.
//   Frame: one IAU 2000B precession-nutation-bias matrix (eraPn00b) per instant
//     takes the Moon to the true equator and equinox of date; Greenwich
//     apparent sidereal time is eraGmst00 plus the equation of the equinoxes
//     from the same nutation, dpsi*cos(eps), without its complementary terms
//     (under 0.003", a tenth of the cost of an instant). Polar motion is ignored (under 0.5"). The
//     frame, the sidereal time and the Sun are worked out once per instant
//     (InstantFrame); a caller holding a SunCache shares them between the
//     Moon and the Sun of one instant.
//   Station: WGS84 geodetic latitude, longitude and height to geocentric
//     (eraGd2gc, once per call), rotated by the apparent sidereal time, with
//     its diurnal velocity (eraPvtob's figures with no polar motion).
//   Apparent place: light time and aberration to first order, both from the
//     body's velocity relative to the observer: apparent vector = r - v*(|r|/c).
//     For the Sun this is the annual aberration (20.5"), for the Moon mostly
//     the 0.7" of its light time. Light deflection is left out (well under
//     0.01" for both).
//   Topocentric right ascension and declination are from the station; azimuth
//     (north through east) and elevation from the local hour angle with the
//     geodetic latitude (eraHd2ae).
//
// Refraction: none. Elevation is the geometric (airless) elevation of the
//   centre of the disc. The atmosphere lifts a body at the horizon by about
//   0.5 degrees, more at radio than at optical wavelengths and depending on
//   the humidity, so callers that want it add their own.
//
// Accuracy (tests/core/astro_ephemeris.cpp compares with published figures,
// tests/core/astro_sun_series.cpp with ERFA's full Earth ephemeris):
//   eraMoon98 is good to a few arc seconds and a few km in distance over
//   1900-2100. The Sun's geocentric apparent place agrees with eraEpv00's
//   taken through the same frame within 0.6" (200 seeded instants 1900-2100),
//   its distance within 330 km, its velocity within 0.35 m/s (0.0003" of
//   aberration; 3 Hz of the Sun's echo Doppler at 1296 MHz). The sky map
//   draws at 0.3-0.5 degree a pixel, and 1" of the Sun moves the Moon's
//   illumination by at most 0.0003 percent. Measured: perigee and apogee
//   distances within 7 km of the published tables (which are themselves
//   good to a few km), equinox, solstice and full-Moon instants within 0.7
//   minute of the published minute (1910-2025), the Sun's place at them
//   within 0.0005 degree; the station's view agrees with a classical
//   parallax computation to 0.005 degree.
// Cost: one Moon and one Sun for a new instant, each call on its own, about
//   123,000 instructions (some 17 us here); with a SunCache, which works out
//   the frame once for both, about 84,000 (some 12.5 us). The frame of an
//   instant is about 39,000 (IAU 2000B nutation 22,000, the Sun series
//   16,000), the Moon series 30,000.
// Limits: meant for 1900-2100. Outside the Delta T table (before 1900, after
//   its last row) Delta T is held at the end value; the Moon series degrades
//   slowly over centuries. Nothing fails: any date gives finite numbers.
//
// Figures that are ours to define:
//   distanceKm: geocentric, centre to centre, geometric (the figure of
//     published perigee and apogee tables); topocentricDistanceKm beside it.
//   pathLossDb: the extra two-way path loss of the current station-Moon
//     distance over the reference perigee of 356,953 km, 40*log10(d/356953)
//     dB with d the topocentric distance (the echo travels from the
//     station, so the station's distance is the one that counts). Negative
//     when the Moon is nearer than the reference; callers show its magnitude.
//   angularDiameterDeg: 2*asin(R/d), R the body's mean radius (Moon
//     1737.4 km, Sun 695,700 km), d topocentric.
//   dopplerHz: the Doppler shift of the station's own echo at the frequency,
//     -2*f*(dd/dt)/c with d the topocentric distance (positive when the body
//     approaches).
//   librationHz (Moon): the Doppler spreading of the echo by the Moon's
//     apparent rotation as seen from the station, 2*w*R*f/c, the two-way
//     Doppler offset of a limb from the centre of the disc (the limb-to-limb
//     width is twice this). w is the rate at which the sub-observer point moves
//     across the Moon's surface: the unit vector from the Moon's centre to the
//     station is taken into the Moon's body-fixed frame (IAU rotation model,
//     2009 report of the IAU Working Group on Cartographic Coordinates and
//     Rotational Elements) 30 s before and 30 s after the instant, and w is
//     the angle between the two over 60 s. It holds the libration in
//     longitude and latitude and the diurnal term from the station's own
//     rotation with the Earth (the largest part, about 1.2e-6 rad/s at the
//     equator). The Moon's position at the two ends comes from its position
//     and velocity at the instant (over 30 s the error is a few metres).
//   illuminationPct, phase, quarter (Moon): illumination (1+cos i)/2 with i
//     the geocentric Sun-Moon-Earth angle; phase the geocentric elongation in
//     apparent ecliptic longitude of date, Moon minus Sun, over 360 degrees
//     (0 new, 0.25 first quarter, 0.5 full); the quarter of the lunation the
//     Moon is in, "First", "Second", "Third" or "Fourth" (callers append
//     " Quarter").
//   For the Sun the Moon-only figures (path loss, libration, illumination,
//   phase, quarter) are zero or empty.
#include <string>

#include "astro/time.h"

namespace moonrig::astro {

enum class Body { Moon = 0, Sun = 1 };

struct Observer {
    double latitudeDeg = 0;    // geodetic, north positive
    double longitudeDeg = 0;   // east positive
    double heightM = 0;        // above the WGS84 ellipsoid (sea level is close enough)
    bool operator==(const Observer&) const = default;
};

enum class MoonQuarter { None, First, Second, Third, Fourth };
const char* QuarterName(MoonQuarter q);   // "First" ... "Fourth", "" for None

constexpr double kReferencePerigeeKm = 356953.0;
constexpr double kMoonRadiusKm = 1737.4;
constexpr double kSunRadiusKm = 695700.0;

struct MoonSunState {
    Body body = Body::Moon;
    double azimuthDeg = 0;             // north through east, 0..360
    double elevationDeg = 0;           // geometric, no refraction
    double rightAscensionHours = 0;    // topocentric apparent, true equinox of date
    double declinationTopoDeg = 0;     // topocentric apparent
    double greenwichHourAngleDeg = 0;  // 0..360, of the topocentric place
    double localHourAngleDeg = 0;      // 0..360
    double localSiderealTimeHours = 0; // apparent
    double distanceKm = 0;             // geocentric
    double topocentricDistanceKm = 0;
    double pathLossDb = 0;             // Moon: 40 log10(topocentric distance / 356953 km)
    double angularDiameterDeg = 0;
    double librationRateRadPerS = 0;   // Moon: apparent rotation rate w
    double librationHz = 0;            // Moon: 2 w R f / c
    double rangeRateKmPerS = 0;        // topocentric, positive receding
    double dopplerHz = 0;              // own echo at the frequency
    double illuminationPct = 0;        // Moon
    double phase = 0;                  // Moon: fraction of the lunation, 0..1
    MoonQuarter quarter = MoonQuarter::None;
    // Geocentric apparent place (true equator, equinox and ecliptic of date).
    double geocentricRaHours = 0;
    double geocentricDecDeg = 0;
    double eclipticLongitudeDeg = 0;
    double eclipticLatitudeDeg = 0;

    // The getters of the ephemeris interface.
    double GetAzimuth() const { return azimuthDeg; }
    double GetElevation() const { return elevationDeg; }
    double GetRightAsc() const { return rightAscensionHours; }
    double GetDecTopo() const { return declinationTopoDeg; }
    double GetGHA() const { return greenwichHourAngleDeg; }
    double GetLST() const { return localSiderealTimeHours; }
    double GetDistance() const { return distanceKm; }
    double GetDB() const { return pathLossDb; }
    double GetAngularDiam() const { return angularDiameterDeg; }
    double GetLibration() const { return librationHz; }
    double GetDoppler() const { return dopplerHz; }
    double GetMoonIllum() const { return illuminationPct; }
    double GetMoonPhase() const { return phase; }
    std::string GetQuarter() const { return QuarterName(quarter); }   // at most 11 characters
};

MoonSunState compute(const Observer& observer, const UtcTime& utc, Body body, double frequencyMHz);

// What one instant gives every computation at it, whatever the body and the
// station: the time scales, the frame matrix, the sidereal time and the
// geocentric Sun.
struct InstantFrame {
    double tt1 = 0, tt2 = 0;     // TT, two-part Julian date
    double bpn[3][3] = {};       // GCRS to the true equator and equinox of date
    double gastRad = 0;          // Greenwich apparent sidereal time
    double trueObliquityRad = 0;
    double sunOfDate[2][3] = {}; // geocentric Sun, geometric, true equator of date: au, au/day

    void Set(const UtcTime& utc);
};

// The frame of the instant last asked about, for a caller that computes more
// than one body (or station) at the same instant, as a sky window does on
// each tick: the Moon and the Sun then share one frame matrix, sidereal time
// and Sun. The owner passes it in; nothing is shared behind its back.
class SunCache {
public:
    const InstantFrame& At(const UtcTime& utc);

private:
    bool valid_ = false;
    UtcTime utc_;
    InstantFrame frame_;
};

// As above, with the instant's frame taken from a cache the caller owns
// (the same figures).
MoonSunState compute(const Observer& observer, const UtcTime& utc, Body body, double frequencyMHz, SunCache& cache);

// The Moon's orientation for TT days since J2000: the matrix that takes a GCRS
// vector to the Moon's body-fixed axes (the IAU rotation model used for the
// libration above).
void MoonBodyFixedMatrix(double ttDaysSinceJ2000, double m[3][3]);

}  // namespace moonrig::astro
