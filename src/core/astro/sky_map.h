#pragma once
// The all-sky picture of the sky map window: where a right ascension and
// declination fall on it and back, the colour levels it is drawn in, the
// boxes of the strong sources it marks, and the 400 MHz brightness
// temperature grid behind it.
//
// Picture geometry (800 x 600 pixels, x to the right, y down): the map is
// framed at x = 24 and 774 and at y = 1 and 517; right ascension 12 h stands at
// both side edges and 0 h at x = 399, increasing to the left; declination +90
// at the top, 0 at y = 259, -90 at the bottom.
//
// Colours are written 0xBBGGRR (blue in the high byte), as the window's
// colour constants are; RgbOf()/BgrOf() convert for image libraries.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "astro/time.h"

namespace moonrig::astro {

using BgrColour = std::uint32_t;   // 0xBBGGRR

constexpr BgrColour RgbOf(BgrColour bgr) {
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}
constexpr BgrColour BgrOf(std::uint32_t rgb) { return RgbOf(rgb); }   // the swap is its own inverse

constexpr int kSkyMapWidth = 800;
constexpr int kSkyMapHeight = 600;
constexpr int kMapLeft = 24, kMapRight = 774, kMapTop = 1, kMapBottom = 517;
constexpr int kMeridianX = 399;      // 0 h
constexpr int kEquatorY = 259;       // 0 degrees
constexpr int kBlackFromY = 519;     // the picture is black from here down
constexpr double kPixelsPerDegreeRa = 2.0861111;    // 751 / 360
constexpr double kPixelsPerDegreeDec = 2.8777778;   // 259 / 90
constexpr BgrColour kFrameColour = 0xFFFF55;
constexpr BgrColour kGridColour = 0x555555;
constexpr BgrColour kBlack = 0x000000;
constexpr std::array<int, 11> kGridX{86, 149, 211, 274, 336, 399, 461, 524, 586, 649, 711};   // every 2 h
constexpr std::array<int, 5> kGridY{87, 173, 259, 345, 431};                                // every 30 degrees

struct Pixel {
    int x = 0;
    int y = 0;
    bool operator==(const Pixel&) const = default;
};

struct SkyPosition {
    double raDeg = 0;    // 0..360
    double decDeg = 0;   // -90..90
};

// Right ascension and declination (degrees) to the pixel they are drawn at.
// Right ascensions in [179.999, 180) fall between the two halves' formulas
// and map with the 12 h edge of the left half.
Pixel SkyToPixel(double raDeg, double decDeg);

// The sky position under a pixel (the mouse). The right ascension is the
// window's own inverse (0 h at x = 399, 12 h at x = 774 and x = 24); the
// declination is the exact inverse of SkyToPixel, 90 - y / 2.8777778.
SkyPosition PixelToSky(double x, double y);

// ------------------------------------------------------------ colour levels

struct SkyLevel {
    const char* text;        // "15" ... "260", kelvin
    int kelvin;
    BgrColour colour;        // the colour in the picture
    std::array<BgrColour, 3> near;   // other colours read as this level (0 = unused)
};

std::span<const SkyLevel> SkyLevels();

// The level a colour stands for, its near variants included; null for any
// other colour (black, grid, frame, labels).
const SkyLevel* LevelForColour(BgrColour colour);

// The level a temperature is drawn in: the highest level not above it
// (below 15 K reads "15", from 260 K up "260").
const SkyLevel& LevelForTemperature(double kelvin);

// Colours the lookup treats specially: read the window at the pixel instead,
// or blank the text.
constexpr BgrColour kReadWindowColour = 0x5D555D;
constexpr BgrColour kBlankTextColour = 0x585C58;

// ------------------------------------------------------------ hot spots

enum class HotSpot { CentaurusA, VirgoA, CygnusA, CassiopeiaA, TaurusA, SagittariusA };

struct HotSpotBox {
    HotSpot id;
    const char* name;
    int x0, x1, y0, y1;   // inclusive
    Pixel mark;           // centre of the plus sign in the picture
    bool mouseOnly;       // Sagittarius A is looked up only under the mouse
};

std::span<const HotSpotBox> HotSpots();

// The box holding a pixel; null when none (mouse: Sagittarius A included).
const HotSpotBox* HotSpotAt(Pixel p, bool mouse);

// The source's figure that replaces the sky temperature text, at a frequency
// (MHz) and, for Cassiopeia A's secular decline, a decimal year. Empty when
// the decline has gone past the whole flux (a date centuries ahead).
std::optional<double> HotSpotFigure(HotSpot spot, double frequencyMHz, double decimalYear);

// Sagittarius A's figure from its table by frequency; between the table's
// frequencies it is interpolated on log scales, outside them held at the end
// values.
double SagittariusFigure(double frequencyMHz);

// year + month / 12 + day / 365, the decimal year of the Cassiopeia A decline.
double DeclineYear(const DateTime& date);

// ------------------------------------------------------------ temperature grid

// The 400 MHz sky brightness temperature on a 1-degree equatorial J2000 grid:
// 180 rows x 360 columns of little-endian float32 kelvin, row 0 centred on
// Dec +89.5, column 0 on RA 0.5 (data/sky/tsky400_1deg.f32, made from the
// 408 MHz all-sky survey by tools/make_sky_map.cpp).
class SkyTemperatureGrid {
public:
    static constexpr int kRows = 180;
    static constexpr int kColumns = 360;
    static constexpr double kFrequencyMHz = 400;

    // Reads a grid file; false with a reason when it is missing, of the
    // wrong size or holds a value that is not a finite positive temperature.
    bool Load(const std::filesystem::path& file, std::string& error);
    void Assign(std::vector<float> kelvin);   // kRows * kColumns values
    bool Loaded() const { return !t_.empty(); }
    const std::vector<float>& Values() const { return t_; }

    // The cell holding a position.
    double Cell(double raDeg, double decDeg) const;
    // Bilinear between cell centres, right ascension wrapping, declination
    // held at the first and last row centres.
    double Bilinear(double raDeg, double decDeg) const;

private:
    double At(int row, int column) const { return t_[static_cast<std::size_t>(row) * kColumns + column]; }
    std::vector<float> t_;
};

// The shipped grid and picture, relative to the data folder.
constexpr const char* kSkyGridFile = "sky/tsky400_1deg.f32";
constexpr const char* kSkyPictureFile = "sky/skymap400.png";

// ------------------------------------------------------------ reading

// The sky temperature text (without " K") at a marker or under the mouse.
//   previous: the text shown so far, kept where the pixel is no level;
//   colour:   the picture's colour at the pixel;
//   position: the sky position read (the grid gives the level there).
// A level colour gives the level of the grid's temperature at the position
// (the pixel's own level without a grid); the blanking colour empties the
// text; a hot-spot box replaces it by the whole part of the source's figure.
std::string SkyTemperatureText(const std::string& previous, BgrColour colour, Pixel pixel, const SkyPosition& position,
                               const SkyTemperatureGrid* grid, double frequencyMHz, double declineYear, bool mouse);

}  // namespace moonrig::astro
