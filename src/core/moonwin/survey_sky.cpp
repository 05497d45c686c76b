/*
 * Reads the 408 MHz survey grid through astro::SkyTemperatureGrid, finds its coldest cell within
 * the Moon's declination band at load time, and scales any temperature to the operating frequency.
 * Without a loaded grid, lookups and the coldest sky both fall back to the cosmic background.
 */
#include "moonwin/survey_sky.h"

#include <algorithm>
#include <cmath>
#include "files/shipped_data.h"

namespace moonrig::moonwin {

namespace {
constexpr const char* kFileName = "tsky408_j2000_1deg.f32";
}  // namespace

double ScaleSkyFrom408(double t408K, double frequencyMHz) {
    // The frequency is floored at 1 MHz and the galactic part at 0 K. Example: 100 K at 408 MHz
    // gives 97.3 x (1296/408)^-2.6 + 2.7, about 7.5 K, at 1296 MHz.
    const double f = std::max(frequencyMHz, 1.0);
    const double galactic = std::max(t408K - kCosmicBackgroundK, 0.0);
    return galactic * std::pow(f / kSurveyFrequencyMHz, -kSkySpectralIndex) + kCosmicBackgroundK;
}

bool SurveySky::Load(const std::filesystem::path& file, std::string& error) {
    if (!grid_.Load(file, error)) return false;
    // Only rows centred within 30 degrees of the equator count, each cell read at its centre (RA c
    // + 0.5, Dec 89.5 - r).
    coldest408_ = 1e9;
    for (int r = 0; r < astro::SkyTemperatureGrid::kRows; ++r) {
        const double dec = 89.5 - r;
        if (std::fabs(dec) > kMoonDeclinationBandDeg) continue;
        for (int c = 0; c < astro::SkyTemperatureGrid::kColumns; ++c)
            coldest408_ = std::min(coldest408_, grid_.Cell(c + 0.5, dec));
    }
    return true;
}

double SurveySky::T408(double raDeg, double decDeg) const {
    return grid_.Loaded() ? grid_.Bilinear(raDeg, decDeg) : kCosmicBackgroundK;
}

double SurveySky::TempK(double raDeg, double decDeg, double frequencyMHz) const {
    return ScaleSkyFrom408(T408(raDeg, decDeg), frequencyMHz);
}

double SurveySky::ColdestMoonSkyK(double frequencyMHz) const {
    return ScaleSkyFrom408(grid_.Loaded() ? coldest408_ : kCosmicBackgroundK, frequencyMHz);
}

std::filesystem::path FindSurveyFile(const std::filesystem::path& dataDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!dataDir.empty()) {
        // When dataDir is empty or holds no file, the shipped path is returned whether or not that
        // file exists.
        for (const fs::path& p : {dataDir / "sky408" / kFileName, dataDir / kFileName})
            if (fs::exists(p, ec)) return p;
    }
    return moonrig::ShippedDataDirectory() / "sky408" / kFileName;
}

}  // namespace moonrig::moonwin
