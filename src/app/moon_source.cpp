#include "moon_source.h"

#include "astro/clock.h"

namespace moonrig::app {

void WireEphemeris(Calculator& c) {
    UseEphemeris(c);
    c.moon.DaylightSaving = astro::SystemClock().DaylightSavingInForce();
}

}  // namespace moonrig::app
