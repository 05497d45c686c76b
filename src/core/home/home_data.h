#pragma once
// Where the home station is. The ephemeris, the Moon data, the sky map and
// the source and planet windows read the position from here.
#include <string>

namespace moonrig {

struct HomeData {
    long double HomeLat = 0;        // degrees, north positive
    long double HomeLon = 0;        // degrees, east positive
    long double HomeHeight = 0;     // m above sea level
    long double HomeUtcOffset = 0;  // h, local time minus UTC, -23.5..23.5
    std::string HomeCallSign;       // at most 15 characters (8 reach the file)
    std::string HomeLocationName;   // at most 15 characters
    std::string HomeLocator;        // 6 characters, derived from the position, not stored
    // The position as last read, saved or confirmed by closing the home data
    // window; the sky map moves HomeLat/HomeLon while it runs and restores
    // them from here.
    long double ConfirmedLat = 0;   // degrees
    long double ConfirmedLon = 0;   // degrees
};

}  // namespace moonrig
