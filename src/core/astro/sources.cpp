#include "astro/sources.h"

#include <cmath>
#include <cstdio>

namespace moonrig::astro {

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180;
constexpr BgrColour kMoonShade = 0xFFFFFF, kSunShade = 0x8080FF, kStrongShade = 0xB3BCFF, kQuietShade = 0xFEF7B4;

constexpr TableSource kTable[kTableSourceRows] = {
    {"Moon", TableSourceKind::Moon, 0, 0, kMoonShade},
    {"Sun", TableSourceKind::Sun, 0, 0, kSunShade},
    {"Sagittarius A", TableSourceKind::Fixed, 266.416665, -29.00777, kStrongShade},
    {"Cassiopeia A", TableSourceKind::Fixed, 350.2749, 58.55, kStrongShade},
    {"Cygnus A", TableSourceKind::Fixed, 299.42499, 40.6, kStrongShade},
    {"Taurus A", TableSourceKind::Fixed, 82.875, 21.98333, kStrongShade},
    {"Virgo A", TableSourceKind::Fixed, 186.9999, 12.66666, kStrongShade},
    {"Centaurus A", TableSourceKind::Fixed, 201.3666, -43.01, kStrongShade},
    {"Orion M42", TableSourceKind::Fixed, 88.22082, -5.39111, kStrongShade},
    {"M17", TableSourceKind::Fixed, 275.2, -16, kStrongShade},
    {"Perseus", TableSourceKind::Fixed, 49.95066, 41.511694, kStrongShade},
    {"Aquarius", TableSourceKind::Fixed, 336.99999, 0, kQuietShade},
    {"Leo", TableSourceKind::Fixed, 149.85834, 30.746389, kQuietShade},
    {"Pictor", TableSourceKind::Fixed, 82.5, -45, kQuietShade},
};

constexpr SkySource kSky[kSkySourceCount] = {
    {"Moon + Sun", "Moon", SkySourceKind::MoonAndSun, 0, 0, Planet::Mercury, false},
    {"Sun ", "Sun", SkySourceKind::Sun, 0, 0, Planet::Mercury, false},
    {"Mercury", "Mercury", SkySourceKind::Planet, 0, 0, Planet::Mercury, false},
    {"Venus", "Venus", SkySourceKind::Planet, 0, 0, Planet::Venus, false},
    {"Mars", "Mars", SkySourceKind::Planet, 0, 0, Planet::Mars, false},
    {"Jupiter", "Jupiter", SkySourceKind::Planet, 0, 0, Planet::Jupiter, false},
    {"Saturn", "Saturn", SkySourceKind::Planet, 0, 0, Planet::Saturn, false},
    {"Uranus", "Uranus", SkySourceKind::Planet, 0, 0, Planet::Uranus, false},
    {"Neptune", "Neptune", SkySourceKind::Planet, 0, 0, Planet::Neptune, false},
    {"Pluto", "Pluto", SkySourceKind::Planet, 0, 0, Planet::Pluto, false},
    {"Aquarius", "Aquarius", SkySourceKind::Fixed, 336.99999, 0, Planet::Mercury, false},
    {"Sagittarius A", "Sagittarius", SkySourceKind::Fixed, 266.41683705, -29.00781056, Planet::Mercury, true},
    {"Leo [M65]", "Leo", SkySourceKind::Fixed, 149.85834, 30.746389, Planet::Mercury, false},
    {"Pictor", "Pictor", SkySourceKind::Fixed, 82.5, -45, Planet::Mercury, false},
    {"Cassiopeia A", "Cassiopeia", SkySourceKind::Fixed, 350.866416, 58.81177, Planet::Mercury, true},
    {"Cygnus A", "Cygnus A", SkySourceKind::Fixed, 299.8681665, 40.73388, Planet::Mercury, true},
    {"Omega [M17]", "Omega M17", SkySourceKind::Fixed, 275.19625005, -16.171389, Planet::Mercury, false},
    {"Perseus [M34]", "Perseus", SkySourceKind::Fixed, 49.95066, 41.511694, Planet::Mercury, false},
    {"Virgo A [M87]", "Virgo A", SkySourceKind::Fixed, 187.7029167, 12.3875, Planet::Mercury, false},
    {"Centaurus A", "Centaurus A", SkySourceKind::Fixed, 201.3666, -43.01, Planet::Mercury, true},
    {"Taurus A", "Taurus A", SkySourceKind::Fixed, 83.633325, 22.014461, Planet::Mercury, true},
    {"Orion [M42]", "Orion M42", SkySourceKind::Fixed, 83.8186665, -5.3896777, Planet::Mercury, false},
    {"User RA/Dec", "User RA/Dec", SkySourceKind::User, 0, 0, Planet::Mercury, false},
    {"Park Position", "Parked", SkySourceKind::Park, 0, 0, Planet::Mercury, false},
    {"Mouse Pointer", "Mouse", SkySourceKind::Mouse, 0, 0, Planet::Mercury, false},
};

constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

std::string TwoDecimals(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}
}  // namespace

std::span<const TableSource> TableSources() { return kTable; }
std::span<const SkySource> SkySources() { return kSky; }

std::string TableRow::AzimuthText() const { return TwoDecimals(azimuthDeg); }
std::string TableRow::ElevationText() const { return TwoDecimals(elevationDeg); }

std::array<TableRow, kTableSourceRows> SourcePositionRows(const Observer& home, const UtcTime& utc, double frequencyMHz,
                                                          SunCache& cache) {
    std::array<TableRow, kTableSourceRows> rows;
    UtcTime whole = utc;
    whole.second = std::floor(utc.second);
    const double f = std::round(frequencyMHz);
    for (int i = 0; i < kTableSourceRows; ++i) {
        const TableSource& s = kTable[i];
        TableRow& r = rows[i];
        r.source = &s;
        if (s.kind == TableSourceKind::Fixed) {
            const FixedPosition p = FixedPositionAzEl(s.raDeg * kDegToRad, s.decDeg * kDegToRad, whole, home.latitudeDeg,
                                                      home.longitudeDeg);
            r.azimuthDeg = static_cast<double>(p.azimuthDeg);
            r.elevationDeg = static_cast<double>(p.elevationDeg);
        } else {
            const MoonSunState m = compute(home, whole, s.kind == TableSourceKind::Moon ? Body::Moon : Body::Sun, f, cache);
            r.azimuthDeg = m.GetAzimuth();
            r.elevationDeg = m.GetElevation();
        }
        // Compared as shown: an elevation that shows 0.00 is on the horizon.
        r.belowHorizon = std::round(r.elevationDeg * 100) < 0;
    }
    return rows;
}

std::string SourceWindowTimeText(const char* lead, const DateTime& t) {
    char buf[112];
    const int month = t.month >= 1 && t.month <= 12 ? t.month : 1;
    std::snprintf(buf, sizeof buf, "%s%s %d %s %d ... %02d%02d:%02d", lead, WeekdayName(t.year, t.month, t.day),
                  t.day, kMonths[month - 1], t.year, t.hour, t.minute, static_cast<int>(t.second));
    return buf;
}

}  // namespace moonrig::astro
