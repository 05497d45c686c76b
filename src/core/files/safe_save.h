#pragma once
// Replacing a data file so that a crash, a full disk or a failed write never
// leaves it half written: the new contents go to a temporary file in the same
// folder, are flushed to the disk, and only then renamed over the target.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace moonrig::files {

struct SaveHooks {
    // Called once the temporary file is written and flushed, before it is
    // renamed over the target. Returning false stops the save right there, as
    // a crash at that moment would: the temporary file stays, the target is
    // untouched. Tests use it; the program leaves it empty.
    std::function<bool(const std::filesystem::path& temporary)> beforeRename;
};

// Returns an empty string on success, else what went wrong (naming the file);
// on failure the target keeps its old contents.
std::string ReplaceFileContents(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                                const SaveHooks& hooks = {});

}  // namespace moonrig::files
