#pragma once
// The two stations now, for the main window: the Doppler of the home echo and
// of the Dx signal at home with their libration spreading, and the spatial
// polarisation between the stations' linear planes (moon_geometry.h holds the
// formulas). The figures go into the calculator's Moon state; the spatial
// loss reaches the cross paths only while it is included.
#include "link/calculator.h"

namespace moonrig::moonwin {

// Sets the Dx station's place (held to -90..90, -180..180 and -500..100000 m),
// then refreshes the figures.
void SetDxPlace(Calculator& c, double latDeg, double lonDeg, double heightM);
// The figures at the calculator's clock; recalculates the budget.
void RefreshDxFigures(Calculator& c);
// The "include spatial polarisation" box; recalculates the budget.
void SetSpatialPolIncluded(Calculator& c, bool included);

}  // namespace moonrig::moonwin
