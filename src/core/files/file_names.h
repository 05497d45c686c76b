#pragma once
// Our files were named on a file system blind to letter case, where
// "EcholabHome.DAT" and "EcholabHome.dat" are one file. Here they are two, so
// a file is looked up by its exact name first and then by any spelling that
// differs only in case.
#include <filesystem>
#include <string_view>

namespace moonrig::files {

// Whether two names are equal ignoring ASCII letter case.
bool SameIgnoringCase(std::string_view a, std::string_view b);

// `folder / name` when that exists; else the entry of `folder` whose name
// equals `name` ignoring ASCII letter case (the first in name order, so the
// choice does not depend on the directory's order); else `folder / name`.
std::filesystem::path FindIgnoringCase(const std::filesystem::path& folder, std::string_view name);

}  // namespace moonrig::files
