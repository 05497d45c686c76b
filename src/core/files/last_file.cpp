#include "files/last_file.h"

#include <algorithm>
#include <vector>

#include "files/file_names.h"

namespace moonrig::files {
namespace {

// Byte offsets of the UTF-8 characters of s.
std::vector<std::size_t> CharacterStarts(const std::string& s) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
    return starts;
}

}  // namespace

std::string NameWithoutExtension(const std::filesystem::path& stationFile) {
    const std::string name = stationFile.filename().string();
    const auto starts = CharacterStarts(name);
    if (starts.size() <= 4) return {};
    return name.substr(0, starts[starts.size() - 4]);
}

std::string LastFileNameOf(const std::filesystem::path& stationFile) {
    const std::string name = NameWithoutExtension(stationFile);
    const auto starts = CharacterStarts(name);
    return starts.size() <= 30 ? name : name.substr(0, starts[30]);
}

bool NamesFileInFolder(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    for (char ch : name)
        if (ch == '/' || ch == '\\' || ch == ':' || static_cast<unsigned char>(ch) < 0x20) return false;
    return true;
}

FileStatus ReadLastFilePointer(LastFile& file, const std::filesystem::path& folder, std::string& lastFileName) {
    auto loaded = file.Load(FindIgnoringCase(folder, kLastFilePointerName), LastFilePointer{lastFileName});
    if (loaded.status.ok()) lastFileName = loaded.record->LastFileName;
    return loaded.status;
}

FileStatus WriteLastFilePointer(LastFile& file, const std::filesystem::path& folder, const std::string& lastFileName,
                                const SaveHooks& hooks) {
    return file.Save(FindIgnoringCase(folder, kLastFilePointerName), LastFilePointer{lastFileName}, hooks);
}

}  // namespace moonrig::files
