#pragma once
// Where the antenna should point: the Moon, the Sun or a fixed place in the
// sky (J2000 right ascension and declination, a radio source), as azimuth and
// elevation at the home station for one instant.
#include "astro/ephemeris.h"
#include "astro/time.h"

namespace moonrig::moonwin {

enum class PointingTarget { Moon, Sun, FixedRaDec };

struct AzEl {
    double azimuthDeg = 0;     // north through east, 0..360
    double elevationDeg = 0;   // geometric for the Moon and Sun, refracted for a fixed place
};

// raHours (0..24) and decDeg (-90..90) are used by FixedRaDec only. A fixed
// place goes through ERFA's full astrometry (eraAtco13: precession, nutation,
// aberration, the standard refraction of a dry 10 C atmosphere).
AzEl TargetAzEl(PointingTarget target, const astro::Observer& home, const astro::UtcTime& utc, double raHours = 0,
                double decDeg = 0);

}  // namespace moonrig::moonwin
