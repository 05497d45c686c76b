#include "moonwin/survey_sky.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace moonrig::moonwin {

namespace {
constexpr int kRows = 180, kCols = 360;
constexpr const char* kFileName = "tsky408_j2000_1deg.f32";
}  // namespace

double ScaleSkyFrom408(double t408K, double frequencyMHz) {
    const double f = std::max(frequencyMHz, 1.0);
    const double galactic = std::max(t408K - kCosmicBackgroundK, 0.0);
    return galactic * std::pow(f / kSurveyFrequencyMHz, -kSkySpectralIndex) + kCosmicBackgroundK;
}

bool SurveySky::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the sky survey grid " + file.string();
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != static_cast<size_t>(kRows) * kCols * 4) {
        error = "the sky survey grid " + file.string() + " is " + std::to_string(bytes.size()) +
                " bytes, not 259200";
        return false;
    }
    std::vector<float> t(static_cast<size_t>(kRows) * kCols);
    for (size_t i = 0; i < t.size(); ++i) {
        const std::uint32_t u = static_cast<std::uint32_t>(bytes[4 * i]) | static_cast<std::uint32_t>(bytes[4 * i + 1]) << 8 |
                                static_cast<std::uint32_t>(bytes[4 * i + 2]) << 16 |
                                static_cast<std::uint32_t>(bytes[4 * i + 3]) << 24;
        float v;
        std::memcpy(&v, &u, sizeof v);
        if (!std::isfinite(v) || v <= 0) {
            error = "the sky survey grid " + file.string() + " holds a value that is not a temperature";
            return false;
        }
        t[i] = v;
    }
    t_ = std::move(t);
    coldest408_ = 1e9;
    for (int r = 0; r < kRows; ++r) {
        const double dec = 89.5 - r;
        if (std::fabs(dec) > kMoonDeclinationBandDeg) continue;
        for (int c = 0; c < kCols; ++c) coldest408_ = std::min(coldest408_, cell(r, c));
    }
    return true;
}

double SurveySky::T408(double raDeg, double decDeg) const {
    if (t_.empty()) return kCosmicBackgroundK;
    // Fractional row and column of the cell centres.
    const double y = std::clamp(89.5 - decDeg, 0.0, static_cast<double>(kRows - 1));
    double x = std::fmod(raDeg - 0.5, 360.0);
    if (x < 0) x += 360.0;
    const int r0 = std::min(static_cast<int>(y), kRows - 2);
    const double fy = y - r0;
    const int c0 = static_cast<int>(x) % kCols;
    const int c1 = (c0 + 1) % kCols;
    const double fx = x - std::floor(x);
    const double top = cell(r0, c0) * (1 - fx) + cell(r0, c1) * fx;
    const double bottom = cell(r0 + 1, c0) * (1 - fx) + cell(r0 + 1, c1) * fx;
    return top * (1 - fy) + bottom * fy;
}

double SurveySky::TempK(double raDeg, double decDeg, double frequencyMHz) const {
    return ScaleSkyFrom408(T408(raDeg, decDeg), frequencyMHz);
}

double SurveySky::ColdestMoonSkyK(double frequencyMHz) const {
    return ScaleSkyFrom408(t_.empty() ? kCosmicBackgroundK : coldest408_, frequencyMHz);
}

std::filesystem::path FindSurveyFile(const std::filesystem::path& dataDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!dataDir.empty()) {
        for (const fs::path& p : {dataDir / "sky408" / kFileName, dataDir / kFileName})
            if (fs::exists(p, ec)) return p;
    }
    return fs::path(MOONRIG_SOURCE_DIR) / "data" / "sky408" / kFileName;
}

}  // namespace moonrig::moonwin
