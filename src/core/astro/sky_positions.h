#pragma once
// The small time and position methods the sky windows share, apart from the
// ERFA ephemeris: a low-precision sidereal time and horizon transform for fixed
// positions, the Julian day with sidereal time and obliquity, and planet
// positions from mean orbital elements of epoch 1990.0.
//
// These reproduce the program's traditional arithmetic exactly, including its
// own guarded arctangent and its rounding of azimuth and elevation to two
// decimals by int(x + 0.5), which leaves negative values a hundredth nearer
// zero than rounding would (-10.134 becomes -10.12). They are good to a few hundredths of a degree for
// fixed positions and to about a degree for planets near the epoch; the sky
// windows use them for display, the Moon and Sun come from astro/ephemeris.h.
//
// One departure from the traditional arithmetic: the day numbers of the
// fixed-position method take int((Y - 1980) * 365.25) as the floor, not the
// truncation toward zero. Truncation counts one day too many for negative
// values, and as the year base and the date do not always both fall on the
// negative side, dates before 1980 in leap years and the years after them
// came out a day off (sidereal time 3.9 minutes off, positions about a
// degree), and the weekday of a negative day number was no weekday at all.
// From 1980 on both give the same numbers.
//
// And one in EpochAndSiderealTime: the Julian day it returns includes the time
// of day, but the sidereal time at 0 h UT is taken from the Julian day of 0 h,
// so the time of day is counted once (in 1.002737909 UT), not twice.
#include <string>

#include "astro/time.h"

namespace moonrig::astro {

using Real = long double;

// atan2 as the sky windows compute it: both arguments 0 become y = 0.00001
// (so the result is pi/2); otherwise the ordinary quadrant-correct angle in
// (-pi, pi].
Real GuardedAtan2(Real y, Real x);

// Rounds radians to degrees with two decimals: int(x * 5729.5779513 + 0.5) / 100.
Real RoundedDegrees(Real radians);

// The day number of a date in the fixed-position method (days counted from the
// end of 1979, 1980-01-01 is day 1).
long DayNumber(int year, int month, int day);

// "Mon" ... "Sun": the weekday of a date, from its day number.
const char* WeekdayName(int year, int month, int day);

struct FixedPosition {
    Real azimuthDeg = 0;              // rounded to two decimals, (0, 360]
    Real elevationDeg = 0;            // rounded to two decimals
    Real rightAscensionHours = 0;
    Real declinationDeg = 0;
    Real greenwichHourAngleDeg = 0;   // 0..360
    Real localHourAngleDeg = 0;       // Greenwich hour angle + longitude, not reduced
    Real siderealTimeHours = 0;       // Greenwich, of this method
    long dayNumber = 0;
};

// Sidereal time of the fixed-position method, hours (steps 1-3).
Real FixedMethodSiderealTime(const UtcTime& utc);

// Azimuth, elevation and hour angle of a fixed position (right ascension and
// declination in radians) seen from a station at latitude/longitude in degrees
// (north and east positive).
FixedPosition FixedPositionAzEl(Real raRad, Real decRad, const UtcTime& utc, Real homeLatDeg,
                                Real homeLonDeg);

// Horizon coordinates from a Greenwich sidereal time (hours): the second half
// of the fixed-position method, shared by the planet positions.
FixedPosition HorizonFromSiderealTime(Real raRad, Real decRad, Real gstHours, Real homeLatDeg,
                                      Real homeLonDeg);

struct EpochSidereal {
    Real julianDay = 0;
    Real gstHours = 0;            // Greenwich mean sidereal time, 0..24
    Real daysSinceEpoch = 0;      // since 1990 January 0.0
    Real obliquityDeg = 0;
};

EpochSidereal EpochAndSiderealTime(const UtcTime& utc);

enum class Planet { Mercury, Venus, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto };
const char* PlanetName(Planet p);

// Which sidereal time turns a planet's equatorial place into azimuth and
// elevation: the one of EpochAndSiderealTime (planet window) or the
// fixed-position method's own (sky map).
enum class SiderealSource { EpochAndSidereal, FixedPositionMethod };

struct PlanetPlace {
    Real rightAscensionHours = 0;
    Real declinationDeg = 0;
    Real azimuthDeg = 0;          // rounded to two decimals
    Real elevationDeg = 0;        // rounded to two decimals
    Real distanceAu = 0;
    Real distanceKm = 0;
    Real eclipticLongitudeDeg = 0;
    Real eclipticLatitudeDeg = 0;
};

PlanetPlace PlanetPosition(Planet planet, const UtcTime& utc, Real homeLatDeg, Real homeLonDeg,
                           SiderealSource sidereal = SiderealSource::EpochAndSidereal);

}  // namespace moonrig::astro
