#include "moon_source.h"

#include "astro/clock.h"
#include "astro/ephemeris.h"

namespace moonrig::app {

void WireEphemeris(Calculator& c) {
    c.moonEphemeris = [&c](const CivilTime& utc, double frequencyMHz) {
        const HomeData& home = c.home;
        const astro::Observer observer{static_cast<double>(home.HomeLat), static_cast<double>(home.HomeLon),
                                       static_cast<double>(home.HomeHeight)};
        const astro::MoonSunState m = astro::compute(observer, utc, astro::Body::Moon, frequencyMHz);
        MoonReading r;
        r.distanceKm = m.GetDistance();
        r.illuminationPct = m.GetMoonIllum();
        r.phase = m.GetMoonPhase();
        r.quarterName = m.GetQuarter();
        r.declinationDeg = m.GetDecTopo();
        r.angularDiameterDeg = m.GetAngularDiam();
        return r;
    };
    c.moon.DaylightSaving = astro::SystemClock().DaylightSavingInForce();
}

}  // namespace moonrig::app
