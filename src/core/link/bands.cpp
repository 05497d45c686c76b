#include "link/bands.h"

#include "link/records.h"

namespace moonrig {

const std::array<BandRow, kBandRows>& BandTable() {
    static const std::array<BandRow, kBandRows> table{{
        {"    50 MHz", 50, -1, {}, 0},
        {"  144 MHz", 144, -1, {}, 0},
        {"  222 MHz", 222, -1, {}, 0},
        {"  432 MHz", 432, -1, {}, 0},
        {"  900 MHz", 900, -1, {}, 0},
        {"1296 MHz", 1296, -1, {}, 0},
        {"2304 MHz", 2304, 0, {{{2304, "2304 MHz"}, {2320, "2320 MHz"}, {2424, "2424 MHz"}}}, 3},
        {"3456 MHz", 3456, 1, {{{3456, "3456 MHz"}, {3400, "3400 MHz"}}}, 2},
        {"5760 MHz", 5760, -1, {}, 0},
        {"10.368 GHz", 10368, -1, {}, 0},
        {"24.048 GHz", 24048, -1, {}, 0},
        {"47.088 GHz", 47088, -1, {}, 0},
        {"    70 MHz", 70, -1, {}, 0},
        {"  406 MHz", 406, 2, {{{406, " 406 MHz"}, {1420, "1420 MHz"}, {2695, "2695 MHz"}, {2800, "2800 MHz"}}}, 4},
        {"2295 MHz", 2295, 3, {{{2295, "2295 MHz"}, {8840, "8840 MHz"}, {32000, "    32 GHz"}, {77500, "  77.5 GHz"}}}, 4},
    }};
    return table;
}

Real BandFrequency(int row, const std::array<int, 4>& subBand) {
    const BandRow& b = BandTable().at(row);
    if (b.subBandSlot < 0) return b.frequencyMHz;
    return b.alternatives[subBand[b.subBandSlot] % b.alternativeCount].frequencyMHz;
}

std::string_view BandLabel(int row, const std::array<int, 4>& subBand) {
    const BandRow& b = BandTable().at(row);
    if (b.subBandSlot < 0) return b.label;
    return b.alternatives[subBand[b.subBandSlot] % b.alternativeCount].label;
}

std::string_view SubBandHint(int button, const LinkParams& link) {
    switch (button) {
    case 0: return "Select 2304 MHz first then click to change from 2304 .. 2320 .. 2424 MHz";
    case 1: return "Select 3456 MHz first then click to change from 3456 .. 3400 MHz";
    case 2:
        if (link.BandIndex == 13 && link.Frequency == 1420) return "Hydrogen Line 1420.40575 MHz";
        return link.BandIndex == 13 ? "Click to change from 406..1420..2695..2800 MHz"
                                    : "Select 406 MHz first then click to change from 406 .. 1420 .. 2695 .. 2800 MHz";
    default: return "";
    }
}

namespace {

struct SkyRow {
    Real mhz;
    Real sources;       // K, band evaluation
    Real antenna;       // K, antenna change; < 0 leaves TSky as it is
    Real min, max;      // K, TSky spin limits
};

constexpr SkyRow kSkyRows[] = {
    {50, 3200, 3200, 1100, 3200},  {70, 2500, 2500, 350, 2500},   {144, 300, 300, 200, 1300},
    {222, 150, 150, 90, 510},      {406, 45, 45, 19, 147},        {432, 40, 40, 16, 140},
    {900, 15, 15, 8, 40},          {1296, 10, 10, 6, 31},         {1420, 9, 9, 5, 30},
    {2295, 9, 9, 5, 27},           {2304, 9, 9, 5, 27},           {2320, 9, 9, 5, 27},
    {2424, 9, 9, 5, 27},           {2695, 9, 9, 5, 27},           {2800, 9, 9, 5, 27},
    {3400, 8, 8, 5, 27},           {3456, 8, 8, 5, 27},           {5760, 8, 8, 5, 28},
    {8840, 8, 8, 5, 30},           {10368, 9, 9, 3.4L, 35},       {24048, 3.4L, 40, 3.4L, 180},
    {32000, 3.4L, -1, 3.4L, 120},  {47088, 3.4L, 70, 3.4L, 280},
};

const SkyRow* FindSkyRow(Real f) {
    for (const SkyRow& r : kSkyRows)
        if (r.mhz == f) return &r;
    return nullptr;
}

}  // namespace

std::optional<Real> QuietSkyForSources(Real f) {
    if (f >= 24048) return 3.4L;
    if (const SkyRow* r = FindSkyRow(f)) return r->sources;
    return std::nullopt;
}

std::optional<Real> QuietSkyForAntenna(Real f) {
    if (f == 77500) return std::nullopt;
    if (const SkyRow* r = FindSkyRow(f); r && r->antenna >= 0) return r->antenna;
    return std::nullopt;
}

std::optional<TSkyLimits> TSkyLimitsFor(Real f) {
    if (f > 77500) return TSkyLimits{3.4L, 560};
    if (const SkyRow* r = FindSkyRow(f)) return TSkyLimits{r->min, r->max};
    return std::nullopt;
}

std::optional<Real> UserFrequencySky(Real f) {
    if (f >= 24048) return 3.4L;
    if (f < 50) return 5000;
    if (f < 60) return 2200;
    if (f < 80) return 1100;
    if (f < 200) return 195;
    if (f < 350) return 150;
    if (f < 600) return 40;
    if (f < 1000) return 15;
    if (f < 2000) return 6;
    if (f < 9000) return 5;
    if (f > 10000 && f < 11000) return 7;
    return std::nullopt;
}

}  // namespace moonrig
