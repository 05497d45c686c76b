#pragma once
// Wires the ephemeris into the calculator: the Moon readings of the Moon
// Data panel for the home station's position (read from the calculator's
// home data at each refresh), and the machine's daylight rule.
#include "link/calculator.h"

namespace moonrig::app {

void WireEphemeris(Calculator& c);

}  // namespace moonrig::app
