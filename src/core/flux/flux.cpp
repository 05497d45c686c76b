#include "flux/flux.h"

#include <cmath>

#include "link/records.h"

namespace moonrig {

int observatoryIndex(double mhz) {
    for (size_t i = 0; i < kObservatoryMHz.size(); ++i)
        if (kObservatoryMHz[i] == mhz) return static_cast<int>(i);
    return -1;
}

int derivedIndex(double mhz) {
    for (size_t i = 0; i < kDerivedMHz.size(); ++i)
        if (kDerivedMHz[i] == mhz) return static_cast<int>(i);
    return -1;
}

namespace {

// One straight segment between two observatory points, with the fixed divisor
// the flux tables have always used (the frequency span of the segment).
struct Segment {
    double fLo, fHi, divisor;
    int lo, hi;              // observatory indexes; lo = -1 means (0 MHz, 0 sfu)
};

constexpr std::array<Segment, 8> kSegments{{
    {0, 245, 245, -1, 0},
    {245, 410, 165, 0, 1},
    {410, 610, 200, 1, 2},
    {610, 1415, 805, 2, 3},
    {1415, 2695, 1280, 3, 4},
    {2695, 4995, 2300, 4, 5},
    {4995, 8800, 3805, 5, 6},
    {8800, 15400, 6600, 6, 7},   // extended upwards
}};

// Segment holding each derived entry, by index into kSegments.
constexpr std::array<int, 23> kDerivedSegment{0, 0, 0, 0, 1, 2, 3, 3, 4, 4, 4, 4,
                                              4, 5, 5, 5, 6, 7, 7, 7, 7, 7, 7};

double lineAt(const FluxState& flux, const Segment& s, double x) {
    double fLo = s.lo < 0 ? 0.0 : flux.observatory[s.lo];
    double fHi = flux.observatory[s.hi];
    double slope = (fHi - fLo) / s.divisor;
    return fHi - slope * s.fHi + slope * x;
}

struct RangeEntry {
    double from;     // MHz, lower bound included
    double entry;    // derived entry (or 2695 for the 10.7 cm flux)
};

// SolarFluxAtFreq picks the entry of the range holding f; each range runs to the next one's start.
constexpr std::array<RangeEntry, 23> kPickRanges{{
    {10, 50},       {70, 70},       {144, 144},     {222, 222},     {406, 406},     {432, 432},
    {900, 900},     {1296, 1296},   {1420, 1420},   {2295, 2295},   {2304, 2304},   {2320, 2320},
    {2424, 2424},   {2695, 2695},   {2800, 2800},   {3456, 3456},   {5760, 5760},   {8840, 8840},
    {10368, 10368}, {24048, 24048}, {32000, 32000}, {47088, 47088}, {77500, 77500},
}};

struct RatioRange {
    double from, to, ratio;
};

// The fixed spectrum shape scaled by the 10.7 cm flux; gaps leave the band flux unchanged.
constexpr std::array<RatioRange, 20> kBaseRatios{{
    {144, 222, 0.1462},    {222, 245, 0.2164},    {245, 406, 0.2464},    {406, 410, 0.3521},
    {410, 432, 0.3521},    {432, 610, 0.3977},    {610, 900, 0.4366},    {900, 1296, 0.614},
    {1296, 1420, 0.676},   {2304, 2320, 0.9295},  {2320, 2424, 0.9295},  {2424, 2695, 0.9295},
    {2695, 2790, 1},       {3400, 3456, 1.1267},  {3456, 4995, 1.1267},  {5760, 6000, 1.5492},
    {10368, 10400, 4.2253}, {10400, 15400, 4.2253}, {15400, 24048, 7.7464}, {24048, 32000, 12.676},
}};

struct EntryFactor {
    double mhz, factor;
};

constexpr std::array<EntryFactor, 15> kBaseFactors{{
    {245, 0.2464},  {410, 0.3521},  {432, 0.3977},   {610, 0.4366},   {1296, 0.676},
    {1415, 0.7042}, {2695, 1},      {2304, 0.9295},  {3456, 1.1404},  {4995, 1.4064},
    {5760, 1.6197}, {8800, 2.9577}, {10368, 4.2253}, {15400, 7.464},  {24048, 12.676},
}};

// Replacement ratios for observatory entries that hold no measurement (exactly 0).
constexpr std::array<double, 8> kMissingObservatoryRatio{0.333, 0.45, 0.67, 0.685, 1, 1.43, 2.72, 6.05};

double entryValue(const FluxState& flux, const LinkParams& link, double mhz) {
    if (mhz == 2695) return link.SolarFlux;
    int d = derivedIndex(mhz);
    return d >= 0 ? flux.derived[d] : 0.0;
}

}  // namespace

void InterpolateFluxTable(FluxState& flux, LinkParams& link) {
    for (size_t i = 0; i < kDerivedMHz.size(); ++i)
        flux.derived[i] = lineAt(flux, kSegments[kDerivedSegment[i]], kDerivedMHz[i]);
    link.SolarFluxAtFreq = flux.observatory[4];
    link.SolarFlux = std::round(flux.observatory[4]);
    flux.interpolated = true;
}

void BandFluxFromObservatories(FluxState& flux, LinkParams& link, double f) {
    flux.observatory[4] = link.SolarFlux;
    for (size_t i = 0; i < flux.observatory.size(); ++i)
        if (i != 4 && flux.observatory[i] == 0) flux.observatory[i] = link.SolarFlux * kMissingObservatoryRatio[i];
    for (size_t i = 0; i < kDerivedMHz.size(); ++i) {
        int s = kDerivedSegment[i];
        // Below 8800 MHz every entry takes its line's value at the operating frequency.
        double x = s < 7 ? f : kDerivedMHz[i];
        flux.derived[i] = lineAt(flux, kSegments[s], x);
    }
    if (f < 10) return;
    double entry = kPickRanges[0].entry;
    for (const auto& r : kPickRanges)
        if (f >= r.from) entry = r.entry;
    link.SolarFluxAtFreq = entryValue(flux, link, entry);
}

void DeriveFluxFromBase(FluxState& flux, LinkParams& link, double f) {
    const double base = link.SolarFlux;
    for (const auto& r : kBaseRatios) {
        if (f >= r.from && f < r.to) {
            link.SolarFluxAtFreq = base * r.ratio;
            break;
        }
    }
    for (const auto& e : kBaseFactors) {
        int o = observatoryIndex(e.mhz);
        if (o >= 0) flux.observatory[o] = base * e.factor;
        int d = derivedIndex(e.mhz);
        if (d >= 0) flux.derived[d] = base * e.factor;
    }
}

void PickBandFlux(const FluxState& flux, LinkParams& link, double f) {
    static constexpr double kBands[] = {144, 432, 1296, 2304, 3456, 5760, 10368, 24048};
    for (double b : kBands)
        if (f == b) link.SolarFluxAtFreq = flux.derived[derivedIndex(b)];
}

void BandFluxByMode(FluxState& flux, LinkParams& link, double f) {
    switch (flux.mode) {
    case FluxMode::Observatories: BandFluxFromObservatories(flux, link, f); break;
    case FluxMode::FromBase: DeriveFluxFromBase(flux, link, f); break;
    case FluxMode::Held: break;
    }
}

}  // namespace moonrig
