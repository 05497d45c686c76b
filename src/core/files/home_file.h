#pragma once
// The home station file: one 72-byte record in the program directory.
//
//   0  10  HomeLat, extended real, degrees north
//  10  10  HomeLon, degrees east
//  20  10  HomeHeight, m
//  30  10  HomeUtcOffset, h
//  40  16  HomeLocationName, length byte + 15 characters
//  56   9  HomeCallSign, length byte + 8 characters (the writer cuts longer ones)
//  65   7  reserved
//
// The locator is not stored: it follows from the position.
#include <array>
#include <filesystem>

#include "files/fixed_record.h"
#include "home/home_data.h"

namespace moonrig::files {

// Written under this name, and read under it or, when only that exists,
// under a spelling that differs in letter case ("EcholabHome.dat").
inline constexpr const char* kHomeFileName = "EcholabHome.DAT";

// The program's own texts.
inline constexpr const char* kHomeFileNotFound = "File not found";
inline constexpr const char* kHomeFileUpdated = "The Home Set up Data File has been updated.";

inline constexpr std::array<Field<HomeData>, 6> kHomeFields{{
    RealField("HomeLat", 0, &HomeData::HomeLat, HomeDomain("HomeLat")),
    RealField("HomeLon", 10, &HomeData::HomeLon, HomeDomain("HomeLon")),
    RealField("HomeHeight", 20, &HomeData::HomeHeight, HomeDomain("HomeHeight")),
    RealField("HomeUtcOffset", 30, &HomeData::HomeUtcOffset, HomeDomain("HomeUtcOffset")),
    TextField("HomeLocationName", 40, 15, &HomeData::HomeLocationName),
    TextField("HomeCallSign", 56, 8, &HomeData::HomeCallSign),
}};
inline constexpr Layout<HomeData> kHomeLayout{"home station file", 72, kHomeFields};

class HomeFile : public RecordFile<HomeData> {
public:
    HomeFile() : RecordFile<HomeData>(kHomeLayout) {}
};

// The file `ReadHomeData` reads in `folder`.
std::filesystem::path HomeFileToRead(const std::filesystem::path& folder);

// Takes the position (also as the confirmed pair), height, UTC offset,
// location and call sign from the last record of the file. A missing or
// damaged file changes nothing and says so.
FileStatus ReadHomeData(HomeFile& file, const std::filesystem::path& folder, HomeData& home);

// Confirms the current position and writes the home data as the file's only
// record. On success the window shows kHomeFileUpdated.
FileStatus WriteHomeData(HomeFile& file, const std::filesystem::path& folder, HomeData& home,
                         const SaveHooks& hooks = {});

}  // namespace moonrig::files
