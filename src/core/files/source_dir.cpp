#include "files/source_dir.h"

namespace moonrig {

// MOONRIG_SOURCE_DIR is given to this one file only, so that the other
// objects do not depend on where the tree was checked out.
std::filesystem::path SourceDirectory() { return std::filesystem::path(MOONRIG_SOURCE_DIR); }

}  // namespace moonrig
