/*
 * Converts between sky coordinates and pixels of the all-sky picture, reads picture colours as
 * temperature levels, and finds the marked radio sources' boxes and their frequency-dependent
 * figures. It also holds the 400 MHz temperature grid read from a raw float file.
 * SkyTemperatureText chains these: the pixel's colour blanks the text, keeps it or sets a level,
 * and a loaded grid's interpolated temperature replaces that level. A hot-spot box then overrides
 * the text with its figure. The tables are fixed and searched in listed order, so the first match
 * wins.
 */
#include "astro/sky_map.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>

namespace moonrig::astro {

Pixel SkyToPixel(double raDeg, double decDeg) {
    Pixel p;
    // RA from 180 up is laid leftward from the right frame, and RA below 180 leftward from the 0 h
    // meridian. RA 90 gives 399 - 187.75, x = 211; RA 360 gives 774 - 375.5, which lround takes to
    // 399.
    if (raDeg >= 180) p.x = static_cast<int>(std::lround(kMapRight - (raDeg - 180) * kPixelsPerDegreeRa));
    else if (raDeg < 179.999) p.x = static_cast<int>(std::lround(kMeridianX - raDeg * kPixelsPerDegreeRa));
    else p.x = kMapLeft;
    // Dec 30 gives 259 - 86.33, y = 173, a grid line; Dec +90 comes out at y = 0.
    p.y = static_cast<int>(std::lround(kEquatorY - decDeg * kPixelsPerDegreeDec));
    return p;
}

SkyPosition PixelToSky(double x, double y) {
    SkyPosition s;
    s.decDeg = 90 - y / kPixelsPerDegreeDec;
    // x = 399 gives 180 + 180.00005, wrapped to about 0; x = 774 and x = 24 both give about 180,
    // over a 750-pixel span.
    s.raDeg = 180 + 360 * (774.0001 - x) / 750;
    if (s.raDeg >= 360) s.raDeg -= 360;
    return s;
}

namespace {
constexpr SkyLevel kLevels[] = {
    {"15", 15, 0x3A3A3A, {0x383838, 0x383C38, 0x403C40}},
    {"20", 20, 0x606060, {0x605C60, 0x686468, 0}},
    {"25", 25, 0xAA0000, {0xA80000, 0xB00000, 0}},
    {"30", 30, 0xFF5555, {0xFF5458, 0xFF5858, 0}},
    {"35", 35, 0xFF7F00, {0xFF7C00, 0xFF8000, 0}},
    {"40", 40, 0xFF9F7F, {0xFF9C80, 0xFFA080, 0}},
    {"45", 45, 0xFFC5B5, {0xFFC4B8, 0xFFC8B8, 0}},
    {"50", 50, 0xFF7FDF, {0xFF7CE0, 0xFF80E0, 0}},
    {"60", 60, 0xFF7FFF, {0xFF7CFF, 0xFF80FF, 0}},
    {"70", 70, 0x9F7FFF, {0xA07CFF, 0xA080FF, 0}},
    {"80", 80, 0x7F9FFF, {0x809CFF, 0x80A0FF, 0}},
    {"100", 100, 0x7FBFFF, {0x80BCFF, 0x80C0FF, 0}},
    {"120", 120, 0x7FFFDF, {0x80FCE0, 0x80FFE0, 0}},
    {"140", 140, 0x7FDFFF, {0x80DCFF, 0x80E0FF, 0}},
    {"160", 160, 0x00BFFF, {0x00BCFF, 0x00C0FF, 0}},
    {"180", 180, 0x007FFF, {0x007CFF, 0x0080FF, 0}},
    {"200", 200, 0xFF55FF, {0xFF54FF, 0xFF58FF, 0}},
    {"240", 240, 0xBF00FF, {0xC000FF, 0, 0}},
    {"260", 260, 0x0040FF, {0x003CFF, 0x0044FF, 0}},
};

// Pixel boxes of the sources the picture marks, and the centres of the marks.
constexpr HotSpotBox kHotSpots[] = {
    {HotSpot::CentaurusA, "Centaurus A", 730, 734, 381, 383, {732, 382}, false},
    {HotSpot::VirgoA, "Virgo A", 756, 761, 221, 223, {758, 222}, false},
    {HotSpot::CygnusA, "Cygnus A", 524, 526, 141, 143, {525, 142}, false},
    {HotSpot::CassiopeiaA, "Cassiopeia A", 418, 420, 90, 92, {419, 91}, false},
    {HotSpot::TaurusA, "Taurus A", 224, 226, 195, 197, {225, 196}, false},
    {HotSpot::SagittariusA, "Sagittarius A", 591, 593, 341, 343, {592, 342}, true},
};

// Sagittarius A by frequency (MHz), highest first.
constexpr std::pair<double, double> kSagittarius[] = {
    {10368, 700}, {8840, 800},  {5760, 950},  {3456, 1200}, {3400, 1250}, {2800, 1350}, {2695, 1450},
    {2424, 1500}, {2320, 1550}, {2304, 1570}, {2295, 1600}, {1420, 1760}, {1296, 1775}, {900, 1890},
    {432, 2325},  {406, 2500},  {222, 2930},  {144, 4000},  {70, 7000},   {50, 9000},
};
}  // namespace

std::span<const SkyLevel> SkyLevels() { return kLevels; }

// The exact colour is checked before the near variants, level by level; near slots holding 0 are
// skipped, so black matches no level through them.
const SkyLevel* LevelForColour(BgrColour colour) {
    for (const SkyLevel& l : kLevels) {
        if (l.colour == colour) return &l;
        for (BgrColour n : l.near)
            if (n != 0 && n == colour) return &l;
    }
    return nullptr;
}

// Because the levels rise, the last one not above kelvin wins: 47 K gives "45", while 10 K and NaN
// keep the first level, "15".
const SkyLevel& LevelForTemperature(double kelvin) {
    const SkyLevel* found = &kLevels[0];
    for (const SkyLevel& l : kLevels)
        if (kelvin >= l.kelvin) found = &l;
    return *found;
}

std::span<const HotSpotBox> HotSpots() { return kHotSpots; }

const HotSpotBox* HotSpotAt(Pixel p, bool mouse) {
    for (const HotSpotBox& b : kHotSpots) {
        if (b.mouseOnly && !mouse) continue;
        if (p.x >= b.x0 && p.x <= b.x1 && p.y >= b.y0 && p.y <= b.y1) return &b;
    }
    return nullptr;
}

double SagittariusFigure(double f) {
    constexpr auto n = std::size(kSagittarius);
    // Frequencies at or above the top entry, or NaN, give the top value; frequencies at or below
    // the bottom entry give the bottom value.
    if (!(f < kSagittarius[0].first)) return kSagittarius[0].second;
    if (!(f > kSagittarius[n - 1].first)) return kSagittarius[n - 1].second;
    for (std::size_t i = 1; i < n; ++i) {
        const auto [fLow, sLow] = kSagittarius[i];
        const auto [fHigh, sHigh] = kSagittarius[i - 1];
        if (f == fLow) return sLow;
        if (f > fLow) {
            // Power-law interpolation between neighbours: f = 2000 lies between 1420 (1760) and
            // 2295 (1600), so u = ln(2000/1420) / ln(2295/1420) = 0.713, giving 1760 x
            // (1600/1760)^0.713, about 1644.
            const double u = std::log(f / fLow) / std::log(fHigh / fLow);
            return std::exp(std::log(sLow) + u * std::log(sHigh / sLow));
        }
    }
    return kSagittarius[n - 1].second;
}

std::optional<double> HotSpotFigure(HotSpot spot, double f, double year) {
    f = std::max(f, 1.0);   // the logarithms need a frequency; every band is far above this
    const double lf = std::log10(f);
    switch (spot) {
    case HotSpot::CentaurusA:
        return f >= 900 ? std::pow(10.0, 3.794 - 0.278 * lf) : 8218.4 * std::pow(f, -0.2989);
    case HotSpot::VirgoA: return std::pow(10.0, 5.023 - 0.856 * lf);
    case HotSpot::CygnusA:
        return f < 2000 ? std::pow(10.0, 4.695 + 0.085 * lf - 0.178 * lf * lf) : std::pow(10.0, 7.161 - 1.244 * lf);
    case HotSpot::CassiopeiaA: {
        // The flux falls by (1.87 - 0.3 log f) % a year from 1980.
        const double remaining = 1 - (0.0187 - 0.003 * lf) * (year - 1980);
        // At 144 MHz in 2026 the rate is 0.0187 - 0.003 x 2.158 = 0.0122 a year, so remaining = 1
        // - 0.0122 x 46 = 0.438 and the figure is about 5300. A non-positive or NaN remainder
        // gives no figure.
        if (!(remaining > 0)) return std::nullopt;
        return std::pow(10.0, 5.745 - 0.77 * lf + std::log10(remaining));
    }
    case HotSpot::TaurusA: return std::pow(10.0, 3.915 - 0.299 * lf);
    case HotSpot::SagittariusA: return SagittariusFigure(f);
    }
    return std::nullopt;
}

double DeclineYear(const DateTime& d) { return d.year + d.month / 12.0 + d.day / 365.0; }

bool SkyTemperatureGrid::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the sky temperature grid " + file.string();
        return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t want = std::size_t{kRows} * kColumns * 4;
    if (bytes.size() != want) {
        error = file.string() + ": " + std::to_string(bytes.size()) + " bytes, a sky temperature grid has " +
                std::to_string(want);
        return false;
    }
    std::vector<float> t(std::size_t{kRows} * kColumns);
    for (std::size_t i = 0; i < t.size(); ++i) {
        std::uint32_t u = 0;
        // Byte 3 goes in first as the high byte, so the value is read little-endian whatever the
        // host byte order.
        for (int b = 3; b >= 0; --b) u = (u << 8) | static_cast<unsigned char>(bytes[i * 4 + b]);
        t[i] = std::bit_cast<float>(u);
        if (!std::isfinite(t[i]) || !(t[i] > 0) || t[i] > 1e6f) {
            error = file.string() + ": value " + std::to_string(i) + " is no sky temperature";
            return false;
        }
    }
    // The grid is replaced only after every value passes, so a failed Load keeps whatever grid was
    // loaded before.
    t_ = std::move(t);
    return true;
}

void SkyTemperatureGrid::Assign(std::vector<float> kelvin) {
    // A vector of any other length is ignored and the current grid is kept.
    if (kelvin.size() == std::size_t{kRows} * kColumns) t_ = std::move(kelvin);
}

namespace {
double Wrap360(double a) {
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360 : a;
}
}  // namespace

double SkyTemperatureGrid::Cell(double raDeg, double decDeg) const {
    if (t_.empty() || !std::isfinite(raDeg) || !std::isfinite(decDeg)) return 0;
    const int r = std::clamp(static_cast<int>(std::floor(90 - decDeg)), 0, kRows - 1);
    const int c = std::clamp(static_cast<int>(std::floor(Wrap360(raDeg))), 0, kColumns - 1);
    return At(r, c);
}

double SkyTemperatureGrid::Bilinear(double raDeg, double decDeg) const {
    if (t_.empty() || !std::isfinite(raDeg) || !std::isfinite(decDeg)) return 0;
    const double rowF = std::clamp(89.5 - decDeg, 0.0, kRows - 1.0);   // fractional row of the cell centres
    const double colF = Wrap360(raDeg) - 0.5;                           // -0.5 .. 359.5
    // r0 is capped at kRows - 2 so that r0 + 1 is still a row; at rowF = 179 this gives r0 = 178
    // and fr = 1.
    const int r0 = std::min(static_cast<int>(std::floor(rowF)), kRows - 2);
    const double fr = rowF - r0;
    const int cFloor = static_cast<int>(std::floor(colF));
    const double fc = colF - cFloor;
    // For Dec 0, RA 0.2: colF = -0.3, cFloor = -1 and fc = 0.7, so columns 359 and 0 are blended
    // 0.3 to 0.7 across the 0 h seam.
    const int c0 = (cFloor + kColumns) % kColumns;
    const int c1 = (c0 + 1) % kColumns;
    const double top = At(r0, c0) * (1 - fc) + At(r0, c1) * fc;
    const double bottom = At(r0 + 1, c0) * (1 - fc) + At(r0 + 1, c1) * fc;
    return top * (1 - fr) + bottom * fr;
}

std::string SkyTemperatureText(const std::string& previous, BgrColour colour, Pixel pixel, const SkyPosition& position,
                               const SkyTemperatureGrid* grid, double frequencyMHz, double declineYear, bool mouse) {
    std::string text = previous;
    if (colour == kBlankTextColour) {
        text.clear();
    } else if (const SkyLevel* level = LevelForColour(colour)) {
        text = grid && grid->Loaded() ? LevelForTemperature(grid->Bilinear(position.raDeg, position.decDeg)).text
                                      : level->text;
    }
    if (const HotSpotBox* spot = HotSpotAt(pixel, mouse)) {
        // The figure is cut toward zero, so 1644.3 shows as "1644"; with no figure, the text from
        // the colour step stays.
        if (const auto s = HotSpotFigure(spot->id, frequencyMHz, declineYear))
            text = std::to_string(static_cast<long long>(std::trunc(*s)));
    }
    return text;
}

}  // namespace moonrig::astro
