#pragma once
// A planet as the echo target of the link budget in place of the Moon, and
// back to the Moon: what the planet window writes into the shared records.
#include "astro/planets.h"
#include "link/calculator.h"

namespace moonrig {

// The echo target's name for a ReflectivityMode: "Moon" for 0, the planet for 1..7.
const char* EchoTargetName(int reflectivityMode);

// The planet of a table row becomes the echo target: MoonDistance the row's
// distance (whole km, as its cell shows it), MoonDiameter the planet's mean
// diameter, ReflectivityMode the row number (1..7), then the path loss and
// the recalculation.
void SelectPlanetTarget(Calculator& c, const astro::PlanetRowResult& row);

// The Moon again: 356000 km, 3474 km, reflectivity 0.065, then the path loss
// and the recalculation.
void SelectMoonTarget(Calculator& c);

}  // namespace moonrig
