/*
 * Gives the home station's pointing azimuth and elevation at one UTC instant: the Moon and the Sun
 * come from astro::compute, a fixed J2000 place from ERFA's eraAtco13.
 */
#include "moonwin/pointing_target.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>

namespace moonrig::moonwin {

AzEl TargetAzEl(PointingTarget target, const astro::Observer& home, const astro::UtcTime& utc, double raHours,
                double decDeg) {
    if (target != PointingTarget::FixedRaDec) {
        // Only azimuth and elevation of the returned state are used.
        const astro::MoonSunState s =
            astro::compute(home, utc, target == PointingTarget::Moon ? astro::Body::Moon : astro::Body::Sun, 1296.0);
        return {s.azimuthDeg, s.elevationDeg};
    }
    const astro::TimeScales t = astro::ScalesFromUtc(utc);
    // Out-of-range inputs are clamped, not rejected; hours times 15 gives degrees.
    const double ra = std::clamp(raHours, 0.0, 24.0) * 15.0 * ERFA_DD2R;
    const double dec = std::clamp(decDeg, -90.0, 90.0) * ERFA_DD2R;
    double aob = 0, zob = 0, hob = 0, dob = 0, rob = 0, eo = 0;
    // Proper motion, parallax, radial velocity and polar motion are zero; pressure (hPa),
    // temperature (C), relative humidity and wavelength (micrometres) set the refraction.
    const int rc = eraAtco13(ra, dec, 0, 0, 0, 0, t.utc.jd1, t.utc.jd2, t.ut1MinusUtcS, home.longitudeDeg * ERFA_DD2R,
                             home.latitudeDeg * ERFA_DD2R, home.heightM, 0, 0, 1013.25, 10.0, 0.5, 0.21, &aob, &zob,
                             &hob, &dob, &rob, &eo);
    // A negative ERFA status gives azimuth 0 and elevation 0.
    if (rc < 0) return {};
    AzEl out;
    // Adding 360 before fmod brings a negative azimuth into 0..360.
    out.azimuthDeg = std::fmod(aob * ERFA_DR2D + 360.0, 360.0);
    out.elevationDeg = 90.0 - zob * ERFA_DR2D;
    return out;
}

}  // namespace moonrig::moonwin
