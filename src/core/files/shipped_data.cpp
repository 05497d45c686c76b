#include "files/shipped_data.h"

#include <system_error>

#include "files/source_dir.h"

namespace moonrig {

std::filesystem::path ShippedDataDirectoryFor(const std::filesystem::path& executable) {
    namespace fs = std::filesystem;
    if (!executable.empty()) {
        const fs::path installed = (executable.parent_path() / ".." / "share" / "moonrig").lexically_normal();
        std::error_code ec;
        if (fs::is_directory(installed, ec)) return installed;
    }
    return SourceDirectory() / "data";
}

std::filesystem::path ShippedDataDirectory() {
    std::error_code ec;
    // Unreadable (no /proc): an empty path, and the build tree's folder stands.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ShippedDataDirectoryFor(ec ? std::filesystem::path() : self);
}

}  // namespace moonrig
