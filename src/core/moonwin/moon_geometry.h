#pragma once
// The Moon seen from two stations at once: elevations for the window search,
// range rates and Doppler, the libration spreading of a path between two
// stations, and the parallactic angles that set the spatial polarisation.
//
// Time runs as UTC seconds since 1970-01-01 00:00 (POSIX count, leap seconds
// not counted), so a week or a year is plain arithmetic.
//
// Frame (the same chain as astro/ephemeris.h, tuned for many instants):
//   Moon: eraMoon98, geocentric GCRS position and velocity, once per instant
//     and shared by both stations.
//   Precession-nutation (eraPn00b), the equation of the equinoxes and the
//     TT-UTC and UT1-UTC offsets are taken at 0 h UTC of each day and held for
//     that day; over a day they move by under 0.2 arc second, far below what a
//     window edge can see (the Moon's elevation changes by 0.25 degree a
//     minute at most). The sidereal time itself (eraGmst00) is per instant.
//   Station: WGS84 geodetic position (eraGd2gc) turned by the apparent
//     sidereal time; the local vertical is the geodetic normal.
//   Elevation: geometric (no refraction) elevation of the Moon's centre, with
//     the light-time correction of the ephemeris (apparent = r - v |r| / c).
#include <array>
#include <string>

#include "astro/ephemeris.h"
#include "astro/time.h"

namespace moonrig::moonwin {

using astro::Observer;
using V3 = std::array<double, 3>;

// UTC <-> seconds since 1970-01-01 00:00.
double UnixSeconds(const astro::UtcTime& t);
astro::UtcTime UtcFromUnix(double s);
// "2026-12-13T04:05:06Z", rounded to the second.
std::string IsoUtc(double s);

constexpr double kSpeedOfLightKmPerS = 299792.458;

// A station turned into what every instant needs: its geocentric position
// and local vertical in the Earth-fixed frame.
struct StationGeo {
    Observer place;
    V3 itrsKm{};      // geocentric, km
    V3 upItrs{};      // unit geodetic normal
};
StationGeo MakeStation(const Observer& o);

// A station at one instant, in the true equator and equinox of date.
struct StationOfDate {
    V3 p{};    // km
    V3 v{};    // km/s
    V3 up{};   // unit vertical
};

// The Moon at one instant.
struct MoonInstant {
    double unixS = 0;
    double ttJd1 = 0, ttJd2 = 0;
    double gastRad = 0;            // Greenwich apparent sidereal time
    double bpn[3][3] = {};         // GCRS -> true equator and equinox of date
    V3 gcrsKm{}, gcrsKmPerS{};     // geocentric, GCRS (J2000 axes)
    V3 dateKm{}, dateKmPerS{};     // geocentric, of date
    double ttDaysSinceJ2000() const;
};

// Computes Moon instants, holding the slowly changing frame of one day.
class MoonSampler {
public:
    MoonInstant At(double unixS);
    StationOfDate Station(const StationGeo& s, const MoonInstant& m) const;

private:
    double day_ = -1e300;          // days since 1970 of the held frame
    double ttMinusUtcS_ = 0, ut1MinusUtcS_ = 0, eqEquinoxesRad_ = 0;
    double bpn_[3][3] = {};
};

// Topocentric view of the Moon from one station.
struct MoonView {
    double elevationDeg = 0;        // geometric, centre of the disc
    double azimuthDeg = 0;          // north through east
    double distanceKm = 0;          // topocentric
    double rangeRateKmPerS = 0;     // positive receding
    double hourAngleRad = 0;        // local, of the topocentric place
    double declinationRad = 0;      // topocentric, of date
    double parallacticDeg = 0;      // -180..180 (eraHd2pa)
};
MoonView ViewFrom(const StationOfDate& st, const Observer& place, const MoonInstant& m);
// The elevation alone, for the window search (degrees).
double ElevationDeg(const StationOfDate& st, const MoonInstant& m);

// Geocentric figures of the Moon at an instant.
struct MoonPlace {
    double raJ2000Deg = 0, decJ2000Deg = 0;   // direction in GCRS axes (for the sky survey)
    double declinationOfDateDeg = 0;          // geocentric, true equator of date
    double distanceKm = 0;                    // geocentric
};
MoonPlace PlaceOf(const MoonInstant& m);

// Doppler at a frequency, Hz (positive when the path shortens).
//   own echo of a station:  -2 f rr / c
//   a path X -> Y:          -f (rrX + rrY) / c
// with rr the topocentric range rates.
struct DopplerFigures {
    double homeEchoHz = 0;        // the home station's own echo
    double dxEchoHz = 0;          // the Dx station's own echo
    double dxAtHomeHz = 0;        // the Dx station's signal received at home
    double homeSpreadHz = 0;      // libration spreading of the home echo (half-width, limb to centre)
    double dxSpreadHz = 0;        // of the Dx echo
    double pathSpreadHz = 0;      // of the path Dx -> home
};

// Libration spreading of the path from station X to station Y, Hz: the
// largest Doppler offset of a point of the Moon's visible disc from that of
// its centre. A point fixed on the Moon (body-fixed axes of the IAU rotation
// model) has a path length |X - p| + |Y - p|; its rate is linear in the
// point's offset s from the centre, d = g . s, and g is found by differencing
// the path length of the centre and of three points one radius along the body
// axes over +-30 s. The visible disc is taken perpendicular to the bisector of
// the directions to the two stations, so the half-width is f R |g_perp| / c.
// For X = Y this is the echo spreading 2 w R f / c of the ephemeris.
double PathSpreadHz(MoonSampler& sampler, const StationGeo& x, const StationGeo& y, double unixS,
                    double frequencyMHz);

DopplerFigures Doppler(MoonSampler& sampler, const StationGeo& home, const StationGeo& dx, double unixS,
                       double frequencyMHz);

// Spatial polarisation between two linearly polarised stations. Each
// station's horizontal (or vertical) polarisation plane, seen from the Moon,
// is turned by its parallactic angle; the planes of the two stations meet at
// the difference of the two angles (Faraday rotation in the ionosphere is not
// included; it adds to this on the real path).
//   offsetDeg = parallactic(home) - parallactic(Dx), folded into -90..90
//   lossDb    = -20 log10 |cos offsetDeg|, held at 30 dB near 90 degrees
struct SpatialPolarisation {
    double homeParallacticDeg = 0;
    double dxParallacticDeg = 0;
    double offsetDeg = 0;
    double lossDb = 0;
};
constexpr double kSpatialLossCapDb = 30.0;
double SpatialLossDb(double offsetDeg);
SpatialPolarisation SpatialPol(MoonSampler& sampler, const StationGeo& home, const StationGeo& dx, double unixS);

// The Doppler tab's text: both echoes and the Dx signal at home with their
// spreading, the parallactic angles and the spatial polarisation, at an
// instant (Unix seconds) and a frequency.
std::string DopplerReportText(const DopplerFigures& d, const SpatialPolarisation& sp, double unixS, double frequencyMHz);

}  // namespace moonrig::moonwin
