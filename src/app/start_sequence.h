#pragma once
// What the main window does to the records when it is created and when it is
// first shown, in that order. Tests run the same steps on a calculator of
// their own and compare.
#include <filesystem>

#include "files/station_load.h"
#include "link/calculator.h"

namespace moonrig::app {

// On creation: the program directory made and seeded when it is missing, the
// initial values, the Moon-distance slider at its stored position, the
// station file named by the last-file pointer (else the default file), the
// mesh of both dishes and the recalculation.
void RunCreationSequence(Calculator& c, files::StationFiles& f, const std::filesystem::path& dataDir);

// When the window is first shown: the Moon data and the current distance, so
// the program always starts at the current Moon distance.
void RunShownSequence(Calculator& c);

}  // namespace moonrig::app
