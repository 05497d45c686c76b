// Stacked yagi arrays: the stacking table, array gain and beamwidths.
#include <algorithm>
#include <cmath>

#include "antenna/antenna.h"
#include "link/domains.h"
#include "link/internal.h"

namespace moonrig {

namespace {
// Generic increments are measured pairs (2.85 dB, not 3.01 dB); the reference
// column adds 2.95 dB per doubling above the measured four-yagi figure.
constexpr std::array<StackRow, 15> kStackTable{{
    {1, 0, 0},        {2, 2.85L, 2.95L},   {4, 5.7L, 0},          {6, 7.13L, 1.475L},   {8, 8.55L, 2.95L},
    {12, 9.88L, 4.425L}, {16, 11.4L, 5.9L}, {24, 12.83L, 7.425L}, {32, 14.25L, 8.85L},  {48, 15.68L, 10.375L},
    {64, 17.1L, 11.8L}, {96, 18.53L, 13.325L}, {128, 19.95L, 14.75L}, {192, 21.38L, 16.275L}, {256, 22.8L, 17.7L},
}};

bool NotSquare(Real count) {
    for (int n : {6, 12, 24, 48, 96, 192})
        if (count == n) return true;
    return false;
}
}  // namespace

const StackRow& StackTableRow(int stackIndex) { return kStackTable.at(std::clamp(stackIndex, 1, 15) - 1); }

void ComputeStack(Calculator& c, Station s) {
    StationParams& p = c.st(s);
    StationResults& r = c.res(s);
    if (p.StackIndex >= 1 && p.StackIndex <= 15) {
        const StackRow& row = StackTableRow(p.StackIndex);
        p.YagiCount = row.count;
        p.ArrayDbd = p.SingleYagiDbd + row.genericDb;
    }
    p.ArrayDbi = p.ArrayDbd + kDbdToDbi;
    r.BeamwidthE = std::sqrt(27000 / std::pow(10.0L, p.ArrayDbi / 10));
    r.BeamwidthH = NotSquare(p.YagiCount) ? std::sqrt(27000 / std::pow(10.0L, (p.ArrayDbi - 1.43L) / 10))
                                          : r.BeamwidthE;
}

void ApplyReferenceStack(Calculator& c, Station s) {
    StationParams& p = c.st(s);
    if (!p.ReferenceYagi || p.StackIndex < 1 || p.StackIndex > 15) return;
    const StackRow& row = StackTableRow(p.StackIndex);
    p.YagiCount = row.count;
    p.ArrayDbd = p.StackIndex <= 2 ? p.SingleYagiDbd + row.referenceDb : p.RefArray4Dbd + row.referenceDb;
    p.ArrayDbi = p.ArrayDbd + kDbdToDbi;
}

void StepSingleGain(Calculator& c, Station s, StepDir d) {
    StationParams& p = c.st(s);
    if (!p.IsYagi) return;
    const Real step = (c.link.Multiplier ? 0.1L : 0.01L) * (d == StepDir::Up ? 1 : -1);
    // The gain stops at the ends of its domain, the values a station file may hold.
    if (!StationDomain("SingleYagiDbd").Contains(Snap(p.SingleYagiDbd + step))) return;
    DriverScope scope(c);
    p.SingleYagiDbd = Snap(p.SingleYagiDbd + step);
    p.ArrayDbd = Snap(p.ArrayDbd + step);
    p.ArrayDbi = p.ArrayDbd + kDbdToDbi;
    if (d == StepDir::Down && p.ArrayDbd < 0) p.ArrayDbd = 0;   // dBi keeps the negative figure
    p.YagiTypeName = "User Defined";
    p.CatalogueIndex = 0;
    if (s == Station::A) {
        p.ReferenceYagi = false;
        p.CatalogueYagi = true;
    }
    EvaluateQuietSky(c);
    ComputeStack(c, s);
    Recalculate(c);
    scope.present();
}

void StepStackCount(Calculator& c, Station s, StepDir d) {
    DriverScope scope(c);
    StationParams& p = c.st(s);
    if (p.IsYagi) {
        p.StackIndex = std::clamp(p.StackIndex + (d == StepDir::Up ? 1 : -1), 1, 15);
        ComputeStack(c, s);
    }
    Recalculate(c);
    if (p.ReferenceYagi) EvaluateSources(c);
    else ComputeStack(c, s);
    ComputeCrossPaths(c);
    ComputeApertureY(c);
    scope.present();
}

}  // namespace moonrig
