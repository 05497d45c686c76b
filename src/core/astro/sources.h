#pragma once
// The radio sources of the sky windows. The source positions window and the
// sky map keep separate lists: their positions differ for several sources
// (the sky map's are J2000 catalogue places, the table's older ones), and each
// window shows its own.
#include <array>
#include <span>
#include <string>

#include "astro/ephemeris.h"
#include "astro/sky_map.h"
#include "astro/sky_positions.h"
#include "astro/time.h"

namespace moonrig::astro {

// ------------------------------------------------------------ source positions window

enum class TableSourceKind { Moon, Sun, Fixed };

struct TableSource {
    const char* name;
    TableSourceKind kind;
    double raDeg, decDeg;
    BgrColour shade;       // the name cell's colour, 0xBBGGRR
};

constexpr int kTableSourceRows = 14;
std::span<const TableSource> TableSources();

struct TableRow {
    const TableSource* source = nullptr;
    double azimuthDeg = 0;
    double elevationDeg = 0;
    bool belowHorizon = false;   // silver azimuth and elevation cells
    std::string AzimuthText() const;
    std::string ElevationText() const;
};

// Every row for one instant: the Moon and the Sun from the ephemeris (the
// frequency rounded to whole MHz), the fixed positions by the fixed-position
// method. The cache is the window's own.
std::array<TableRow, kTableSourceRows> SourcePositionRows(const Observer& home, const UtcTime& utc, double frequencyMHz,
                                                          SunCache& cache);

// "UTC ... Sun 13 December 2026 ... 0435:07": lead "UTC ... " or "Local .. ".
std::string SourceWindowTimeText(const char* lead, const DateTime& t);

// ------------------------------------------------------------ sky map selector

enum class SkySourceKind { MoonAndSun, Sun, Planet, Fixed, User, Park, Mouse };

struct SkySource {
    const char* caption;   // in the "Sources" selector
    const char* name;      // in the "Source" panel
    SkySourceKind kind;
    double raDeg, decDeg;  // fixed positions
    Planet planet;         // planets
    bool pictureLabelled;  // the picture carries its label: no name at the marker
};

constexpr int kSkySourceCount = 25;
constexpr int kSkySourceLeo = 12;
constexpr int kSkySourceCassiopeia = 14;
constexpr int kSkySourceUser = 22;
constexpr int kSkySourcePark = 23;
constexpr int kSkySourceMouse = 24;
std::span<const SkySource> SkySources();

}  // namespace moonrig::astro
