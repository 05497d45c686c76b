#include "files/home_file.h"

#include "files/file_names.h"

namespace moonrig::files {

std::filesystem::path HomeFileToRead(const std::filesystem::path& folder) {
    return FindIgnoringCase(folder, kHomeFileName);
}

FileStatus ReadHomeData(HomeFile& file, const std::filesystem::path& folder, HomeData& home) {
    auto loaded = file.Load(HomeFileToRead(folder), home);
    if (!loaded.status.ok()) return loaded.status;
    // The locator is left alone here: the window derives it on its refresh.
    const HomeData& r = *loaded.record;
    home.HomeLat = r.HomeLat;
    home.HomeLon = r.HomeLon;
    home.ConfirmedLat = r.HomeLat;
    home.ConfirmedLon = r.HomeLon;
    home.HomeHeight = r.HomeHeight;
    home.HomeUtcOffset = r.HomeUtcOffset;
    home.HomeLocationName = r.HomeLocationName;
    home.HomeCallSign = r.HomeCallSign;
    return {};
}

FileStatus WriteHomeData(HomeFile& file, const std::filesystem::path& folder, HomeData& home, const SaveHooks& hooks) {
    home.ConfirmedLat = home.HomeLat;
    home.ConfirmedLon = home.HomeLon;
    return file.Save(folder / kHomeFileName, home, hooks);
}

}  // namespace moonrig::files
