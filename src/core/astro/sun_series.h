#pragma once
// The Sun seen from the Earth's centre, from a short trigonometric series for
// the Earth's heliocentric orbit: the abridged VSOP87 (version D) Earth terms
// published for hand computation (195 terms in heliocentric longitude,
// latitude and radius, in powers of Julian millennia from J2000 TT), with
// their analytic time derivative for the velocity.
//
// The result is geometric (no light time, no aberration), referred to the
// mean ecliptic and equinox of date. The theory's dynamical equinox is kept:
// it is the one of the IAU precession the ephemeris uses (the correction to
// the old catalogue equinox, -0.09", made the agreement with ERFA worse). The
// velocity is inertial: the precession of the equinox of date (50.3" a year)
// is taken out of the longitude rate, so it is the geocentric Sun's velocity
// as the annual aberration wants it.
//
// Accuracy, measured against ERFA's eraEpv00 taken to the same frame
// (tests/core/astro_sun_series.cpp, 2000 seeded instants over 1900-2100 and
// the two ends): direction within 0.78" (0.21" on average), distance within
// 2.2e-6 au (330 km), velocity within 0.35 m/s in each component (the terms
// left out of the published abridgement are small in place but some are
// fast). The sky map draws at 0.3-0.5 degree a pixel and the Moon's phase and
// illumination need far less; at 1" the Sun's place moves the computed
// instant of an equinox by under half a minute.
//
// Cost: about 15,600 instructions, some 1.3 us (the 195 terms share 68
// frequencies, one sine and cosine each); eraEpv00 takes about 327,000.
namespace moonrig::astro {

// The geocentric Sun, geometric, mean ecliptic and equinox of date, for the
// TT Julian date tt1 + tt2: pv[0] position in au, pv[1] velocity in au/day.
void SunMeanEclipticOfDate(double tt1, double tt2, double pv[2][3]);

}  // namespace moonrig::astro
