#pragma once
// Wires the ephemeris into the calculator for the home station, and the
// machine's daylight rule that the home station's local date follows.
#include "link/calculator.h"

namespace moonrig::app {

void WireEphemeris(Calculator& c);

}  // namespace moonrig::app
