// Where the antenna points for a fixed place in the sky, against geometry
// that needs no ephemeris: the celestial poles stand at the station's
// latitude, and a source whose declination equals the latitude passes the
// zenith once a day.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "moonwin/moon_geometry.h"
#include "moonwin/pointing_target.h"

namespace moonrig::moonwin {
namespace {

// Precession moves the J2000 pole some 0.15 degree by the 2020s; refraction near 50 degrees is under 0.02.
constexpr double kPoleToleranceDeg = 0.25;

TEST(PointingTarget, CelestialPoleStandsAtTheLatitude) {
    const struct {
        double latDeg, decDeg;
    } cases[] = {{52.52, 90}, {-33.87, -90}, {10.0, 90}};
    for (const auto& k : cases)
        for (double hour : {0.0, 7.5, 15.25}) {
            const astro::UtcTime t = UtcFromUnix(UnixSeconds({2026, 3, 2, 0, 0, 0}) + hour * 3600);
            const AzEl p = TargetAzEl(PointingTarget::FixedRaDec, {k.latDeg, 13.4, 40}, t, 3.0, k.decDeg);
            EXPECT_NEAR(p.elevationDeg, std::fabs(k.latDeg), kPoleToleranceDeg)
                << "latitude " << k.latDeg << " at " << hour << " h";
            EXPECT_TRUE(p.azimuthDeg >= 0 && p.azimuthDeg < 360);
        }
}

TEST(PointingTarget, SourceAtTheLatitudesDeclinationPassesTheZenith) {
    // Cygnus A from a station at its declination, sampled each minute of a sidereal day.
    const double from = UnixSeconds({2026, 3, 2, 0, 0, 0});
    double highest = -90;
    for (int m = 0; m < 1437; ++m) {
        const AzEl p = TargetAzEl(PointingTarget::FixedRaDec, {40.734, -100, 0}, UtcFromUnix(from + m * 60.0),
                                  19.9912, 40.734);
        ASSERT_TRUE(std::isfinite(p.elevationDeg) && std::isfinite(p.azimuthDeg));
        highest = std::max(highest, p.elevationDeg);
    }
    EXPECT_NEAR(highest, 90.0, 0.4);
}

}  // namespace
}  // namespace moonrig::moonwin
