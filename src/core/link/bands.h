#pragma once
// The band selector and the frequency tables of the cold sky.
#include <array>
#include <optional>
#include <string_view>

#include "link/records.h"

namespace moonrig {

struct BandAlternative {
    Real frequencyMHz;
    std::string_view label;
};

struct BandRow {
    std::string_view label;          // with its leading blanks, as the selector shows it
    Real frequencyMHz;
    int subBandSlot;                 // index into LinkParams::SubBand, -1 for a single-frequency row
    std::array<BandAlternative, 4> alternatives;
    int alternativeCount;
};

constexpr int kBandRows = 15;
const std::array<BandRow, kBandRows>& BandTable();

// The click panels beside the selector: the row each one steps through.
constexpr std::array<int, 4> kSubBandRow{6, 7, 13, 14};
std::string_view SubBandHint(int button, const struct LinkParams& link);

// The frequency a row selects with the current sub-band choice.
Real BandFrequency(int row, const std::array<int, 4>& subBand);
std::string_view BandLabel(int row, const std::array<int, 4>& subBand);

// Quiet-sky temperature for a band evaluation (sources) and for an antenna change.
std::optional<Real> QuietSkyForSources(Real frequencyMHz);
std::optional<Real> QuietSkyForAntenna(Real frequencyMHz);
// Sky temperature set by a typed user frequency.
std::optional<Real> UserFrequencySky(Real frequencyMHz);
struct TSkyLimits {
    Real min, max;
};
std::optional<TSkyLimits> TSkyLimitsFor(Real frequencyMHz);

}  // namespace moonrig
