#pragma once
// The feed type table: for each of the 53 feed types, polynomial fits against the dish's focal
// ratio x = f/D of the dish efficiency, the spill-over figure, the edge taper and the share of the
// spill-over that sees the ground. The table is data only; evaluating it for a station, with the
// blockage reduction and the user's offsets, belongs to the feed evaluation.
//
// feed_table.cpp is written by tools/feed_fits.cpp: rows with published coefficients are copied
// there as they stand, the others are fitted to our own feed pattern models.
#include <array>
#include <cstddef>

namespace moonrig {

// c6·x⁶ + c5·x⁵ + … + c1·x + c0 in plain powers of x. A row without such a fit has present = false.
struct FeedPolynomial {
    bool present = false;
    std::array<long double, 7> c{};  // c[k] multiplies x^k

    long double operator()(long double x) const {
        long double sum = 0.0L;
        for (int k = 6; k >= 0; --k) sum = sum * x + c[static_cast<std::size_t>(k)];
        return sum;
    }
};

// Which ground-share fit a station uses on a row.
enum class GroundFit {
    None,    // empty rows
    Own,     // the row's own `ground` polynomial
    G1,      // the shared fit kGroundFitG1
    G2,      // the shared fit kGroundFitG2
};

struct FeedRow {
    const char* label;     // shown as the station's feed name; empty for the unused rows
    bool linear;           // choosing the row forces linear polarisation
    bool reduced;          // the blockage reduction is taken off the efficiency
    bool hasData;          // false: choosing the row leaves efficiency, spill, taper and ground alone
    bool spillIsCaptured;  // the spill fit gives the captured share; the spill figure is 100 − fit
    bool taperStationAOnly;  // station B has no taper fit on this row
    FeedPolynomial eff;    // dish efficiency, %
    FeedPolynomial spill;  // spill-over figure, % (see spillIsCaptured)
    FeedPolynomial taper;  // edge taper, dB (positive fits are magnitudes)
    FeedPolynomial ground; // the row's own ground share, %, when a station's fit is Own
    GroundFit groundA;     // station A
    GroundFit groundB;     // station B
};

inline constexpr int kFeedTypeCount = 53;

// The shared ground-share fits (%), used by many rows.
extern const FeedPolynomial kGroundFitG1;
extern const FeedPolynomial kGroundFitG2;

extern const std::array<FeedRow, kFeedTypeCount> FeedTable;

// The spill-over figure of a row at focal ratio x (%), with the captured-share rows turned round.
inline long double FeedSpillFigure(const FeedRow& row, long double x) {
    const long double fit = row.spill(x);
    return row.spillIsCaptured ? 100.0L - fit : fit;
}

// The taper fit a station uses on a row (not present where the station has none).
inline const FeedPolynomial& FeedTaperFit(const FeedRow& row, bool stationB) {
    static constexpr FeedPolynomial kNone{};
    if (stationB && row.taperStationAOnly) return kNone;
    return row.taper;
}

// The ground-share fit a station uses on a row (not present on the empty rows).
inline const FeedPolynomial& FeedGroundFit(const FeedRow& row, bool stationB) {
    static constexpr FeedPolynomial kNone{};
    switch (stationB ? row.groundB : row.groundA) {
    case GroundFit::Own: return row.ground;
    case GroundFit::G1: return kGroundFitG1;
    case GroundFit::G2: return kGroundFitG2;
    case GroundFit::None: break;
    }
    return kNone;
}

}  // namespace moonrig
