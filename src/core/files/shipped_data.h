#pragma once
// The data folder we ship: the default station and receiver files, the grids,
// the sky pictures and the help pages that seed the per-user data folder.
#include <filesystem>

namespace moonrig {

// The shipped data folder of the program at `executable`: "../share/moonrig"
// beside its "bin" folder when that exists (an installed program), else the
// source tree's data/ (a program run from its build tree).
std::filesystem::path ShippedDataDirectoryFor(const std::filesystem::path& executable);

// The same for the running program (read from /proc/self/exe).
std::filesystem::path ShippedDataDirectory();

}  // namespace moonrig
