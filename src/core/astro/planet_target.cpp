/*
 * Switches the link budget's echo target between a planet table row and the Moon. It writes
 * distance, diameter and reflectivity mode into the calculator's link record, then runs
 * ComputePathLoss before Recalculate.
 */
#include "astro/planet_target.h"

#include <cmath>

#include "link/engine.h"

namespace moonrig {

const char* EchoTargetName(int mode) {
    // Modes 1..kPlanetRows name planets 0..kPlanetRows-1; zero and any out-of-range mode read as
    // the Moon.
    if (mode >= 1 && mode <= astro::kPlanetRows) return astro::PlanetName(static_cast<astro::Planet>(mode - 1));
    return "Moon";
}

void SelectPlanetTarget(Calculator& c, const astro::PlanetRowResult& row) {
    LinkParams& L = c.link;
    L.MoonDistance = std::round(row.distanceKm);
    L.MoonDiameter = astro::PlanetMeanDiameterKm(row.planet);
    L.ReflectivityMode = static_cast<int>(row.planet) + 1;
    L.Wavelength = 299.792458L / L.Frequency;
    ComputePathLoss(c);
    Recalculate(c);
}

void SelectMoonTarget(Calculator& c) {
    LinkParams& L = c.link;
    L.MoonDistance = 356000;
    L.MoonDiameter = 3474;
    L.ReflectivityMode = 0;
    L.Reflectivity = 0.065L;
    // The path loss follows the Moon again (the recalculation alone would keep the planet's).
    ComputePathLoss(c);
    Recalculate(c);
}

}  // namespace moonrig
