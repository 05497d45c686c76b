#include "files/file_names.h"

#include <string>
#include <system_error>

namespace moonrig::files {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::filesystem::path FindIgnoringCase(const std::filesystem::path& folder, std::string_view name) {
    namespace fs = std::filesystem;
    const fs::path exact = folder / fs::path(name);
    std::error_code ec;
    if (fs::exists(exact, ec)) return exact;
    std::string best;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (SameIgnoringCase(entry, name) && (best.empty() || entry < best)) best = entry;
    }
    return best.empty() ? exact : folder / best;
}

}  // namespace moonrig::files
