#pragma once
// The source tree this program was built from: its data/ folder is the
// shipped data of a build that has not been installed.
#include <filesystem>

namespace moonrig {

std::filesystem::path SourceDirectory();

}  // namespace moonrig
