#pragma once
// The Sun seen from the Earth's centre, from a short trigonometric series for
// the Earth's heliocentric orbit: the abridged VSOP87 (version D) Earth terms
// published for hand computation (195 terms in heliocentric longitude,
// latitude and radius, in powers of Julian millennia from J2000 TT), with
// their analytic time derivative for the velocity.
//
// The result is geometric (no light time, no aberration), referred to the
// mean ecliptic and equinox of date, with the small correction from the
// theory's dynamical equinox to the conventional one applied (-0.09" in
// longitude, under 0.06" in latitude). The velocity is inertial: the
// precession of the equinox of date (50.3" a year) is taken out of the
// longitude rate, so it is the geocentric Sun's velocity as the annual
// aberration wants it.
//
// Accuracy, measured against ERFA's eraEpv00 taken to the same frame
// (tests/core/astro_sun_series.cpp, 2000 seeded instants over 1900-2100):
// direction within 1.0" (typically 0.3"), distance within 0.00000021 au
// (32 km), velocity within 0.5 mm/s in each component. The Moon's figures and
// the sky map need far less; at 1" the Sun's place changes the computed
// instant of an equinox by under half a minute.
//
// Cost: about 2 us (one sincos per term).
namespace moonrig::astro {

// The geocentric Sun, geometric, mean ecliptic and equinox of date, for the
// TT Julian date tt1 + tt2: pv[0] position in au, pv[1] velocity in au/day.
void SunMeanEclipticOfDate(double tt1, double tt2, double pv[2][3]);

}  // namespace moonrig::astro
