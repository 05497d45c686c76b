#pragma once
// What the program does with the records when it starts: the initial values,
// the Moon-distance slider at its stored position, Moon noise on, the sources,
// the station file named by the last-file pointer (else the default file)
// loaded into both stations, then the mesh of both dishes and the
// recalculation. The program directory is created and seeded on the first
// start.
#include <filesystem>

#include "files/station_load.h"

namespace moonrig::files {

// Creates a missing program directory with a copy of every file of the
// shipped data folder in it. The copy is made in a temporary folder beside
// it and renamed into place, so an interrupted first start never leaves a
// half-seeded directory that later starts would take as complete. An
// existing directory is left as it is: a file the user removed stays removed.
FileStatus PrepareProgramDirectory(const std::filesystem::path& programDir, const std::filesystem::path& dataDir);

// The station file of the start-up: a Combined load of the file the pointer
// names, else of "Default.cal"; no frequency question and no distance
// question.
LoadResult StartUpLoad(Calculator& c, StationFiles& f);

// The whole start-up of the main window's records, in order. `f.programDir`
// is the program directory; `dataDir` the shipped data folder that seeds it.
LoadResult StartUp(Calculator& c, StationFiles& f, const std::filesystem::path& dataDir);

// "Default.cal" as we ship it: the start state written by our own writer,
// with a fixed clock so that the file does not depend on the day it is made.
FileStatus WriteDefaultStationFile(const std::filesystem::path& file);

}  // namespace moonrig::files
