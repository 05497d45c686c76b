#pragma once
// The 408 MHz all-sky survey (Haslam et al. 1981, 1982) on a 1-degree grid of
// J2000 right ascension and declination, as the window planner reads it: the
// sky temperature behind the Moon, scaled to the operating frequency.
//
// File: 64,800 little-endian float32 brightness temperatures in kelvin, 180
// rows of 360; row r is centred on Dec 89.5 - r, column c on RA c + 0.5.
// Values between cell centres are interpolated bilinearly, RA wrapping and
// Dec held at the first and last row centres.
//
// Frequency scaling: a power law with spectral index 2.6 for the Galactic
// synchrotron, the 2.7 K of the cosmic background taken out before scaling and
// put back after:  T(f) = (T408 - 2.7) * (f / 408 MHz)^-2.6 + 2.7.
#include <filesystem>
#include <string>
#include <vector>

#include "astro/sky_map.h"

namespace moonrig::moonwin {

constexpr double kSurveyFrequencyMHz = 408.0;
constexpr double kSkySpectralIndex = 2.6;
constexpr double kCosmicBackgroundK = 2.7;
// The Moon never strays further than this from the equator (18.6-year cycle
// maximum 28.7 degrees, plus parallax): the band the coldest sky is sought in.
constexpr double kMoonDeclinationBandDeg = 30.0;

double ScaleSkyFrom408(double t408K, double frequencyMHz);

class SurveySky {
public:
    // Reads the grid; false with a message when the file is missing or not
    // 259,200 bytes of finite, positive temperatures.
    bool Load(const std::filesystem::path& file, std::string& error);
    bool Loaded() const { return grid_.Loaded(); }

    // 408 MHz temperature at a J2000 place, K (bilinear).
    double T408(double raDeg, double decDeg) const;
    // At the frequency, K.
    double TempK(double raDeg, double decDeg, double frequencyMHz) const;
    // The coldest cell within the Moon's declination band, at the frequency, K.
    double ColdestMoonSkyK(double frequencyMHz) const;

private:
    astro::SkyTemperatureGrid grid_;   // the same reader and interpolation as the sky map's grid
    double coldest408_ = 0;
};

// Where the grid is looked for: the program's data folder (a "sky408"
// subfolder) first, then the shipped data folder.
std::filesystem::path FindSurveyFile(const std::filesystem::path& dataDir = {});

}  // namespace moonrig::moonwin
