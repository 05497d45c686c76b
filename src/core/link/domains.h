#pragma once
// The domain of every input: the values its control can produce. One table
// serves the command line's --set, the checks of the station, receiver and
// home files, and the tests that hold the spin buttons to it. A value from
// outside (a file, the command line) that lies outside its input's domain is
// refused, never fed to the budget.
//
// Domains are closed ranges unless `minOpen` says the lower end itself is
// outside; `whole` inputs are selectors and counts. Every real must also be a
// finite number a 64-bit double can hold: an 80-bit real beyond that range
// (1e4000) is refused even where the range is open.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace moonrig {

struct Domain {
    long double min = -DBL_MAX;
    long double max = DBL_MAX;
    bool minOpen = false;   // the lower end itself lies outside
    bool whole = false;     // whole numbers only

    bool Contains(long double v) const {
        if (!(v >= -static_cast<long double>(DBL_MAX) && v <= static_cast<long double>(DBL_MAX))) return false;
        if (v != 0 && std::fabs(v) < static_cast<long double>(DBL_MIN)) return false;   // below the double range
        if (minOpen ? !(v > min) : !(v >= min)) return false;
        if (!(v <= max)) return false;
        return !whole || v == std::trunc(v);
    }

    // "0.1 .. 1e+07", "above 0 .. 1e+07", "whole numbers 0 .. 52", "any finite number".
    std::string Describe() const {
        const bool unbounded = min <= -static_cast<long double>(DBL_MAX) && max >= static_cast<long double>(DBL_MAX);
        if (unbounded && !whole) return "any finite number";
        char buf[96];
        std::snprintf(buf, sizeof buf, "%s%s%.10Lg .. %.10Lg", whole ? "whole numbers " : "", minOpen ? "above " : "",
                      min, max);
        return buf;
    }
};

// A real that only has to be a finite number within the double range.
inline constexpr Domain kAnyFinite{};
// A whole number of any size (an int32 field the load replaces or ignores).
inline constexpr Domain kAnyWhole{-2147483648.0L, 2147483647.0L, false, true};

struct NamedDomain {
    std::string_view name;
    Domain domain;
};

// The inputs of each station (the fields of StationParams a control sets).
inline constexpr NamedDomain kStationInputDomains[] = {
    {"TxPower", {0, 1e7L, true}},            // W; a spin step to 0 or below gives 0.05 W
    {"FeedLoss", {0, 100}},                  // dB
    {"DishDiam", {1, 1e5L}},                 // cm
    {"Efficiency", {0, 100, true}},          // %
    {"MeshWireDiam", {0, 1000, true}},       // mm
    {"MeshSpacingHoriz", {0, 1000, true}},   // mm
    {"MeshSpacingVert", {0, 1000, true}},    // mm
    {"FocalRatio", {0.05L, 5}},
    {"SpillPct", {0, 10000}},
    {"SpillAdjust", {-10000, 10000}},        // the spill steps' running offset
    {"SingleYagiDbd", {-50, 60}},            // dBd
    {"StackIndex", {1, 15, false, true}},    // row of the stacking table
    {"LNANf", {0, 30}},                      // dB
    {"LNALoss", {0, 30}},                    // dB
    {"LNAGain", {0, 80}},                    // dB
    {"LNARxLoss", {0, 60}},                  // dB
    {"RxNF", {0, 30}},                       // dB
    {"RxBandwidth", {0.1L, 1e7L}},           // Hz
    {"GroundTemp", {223, 323}},              // K, the ambient slider
    {"GroundPct", {0, 100}},                 // %
    {"AtmLoss", {0, 60}},                    // dB
    {"TaRef", {0, 100000}},                  // K
    {"FeedType", {0, 52, false, true}},      // row of the feed table
    {"CatalogueIndex", {0, 101, false, true}},  // row of the yagi catalogue
    {"LinEffOffset", {-100, 100, false, true}},  // percentage points
};

// The band-wide inputs (LinkParams and the panels beside them).
inline constexpr NamedDomain kLinkInputDomains[] = {
    {"Frequency", {0.001L, 1e6L}},           // MHz (1 kHz up), the user frequency box
    {"TSky", {0, 100000, true}},             // K
    {"MoonDistance", {1000, 1e12L}},         // km (a planet target is far beyond the Moon)
    {"MoonDiameter", {1, 1e6L}},             // km
    {"MoonAngDiam", {1, 100}},               // arc minutes
    {"MoonTemp", {0, 10000}},                // K
    {"MoonPhaseAngle", {0, 359}},            // degrees
    {"SolarFlux", {0, 100000}},              // sfu
    {"SolarFluxAtFreq", {0, 1e6L}},          // sfu
    {"QuietSource", {0, 1, false, true}},
    {"NoiseSource", {0, 6, false, true}},
    {"ReflectivityMode", {0, 7, false, true}},
    {"Resolution", {0, 3, false, true}},
    {"NarrowBeamMask", {0, 7, false, true}},
    {"HintIndex", {0, 3, false, true}},      // "On Screen Hints" item
    {"FluxMode", {-1, 1, false, true}},      // -1 held, 0 observatories, 1 from the 10.7 cm flux
    {"MoonSlider", {0, 100, false, true}},   // Moon-distance slider position
};

// The receiver calculator's inputs (RxCalcState).
inline constexpr NamedDomain kRxInputDomains[] = {
    {"FrequencyMHz", {0.001L, 1e6L}},
    {"RxBandIndex", {0, 14, false, true}},   // 12..14: main-window rows, the 47088 MHz tables
    {"ColdSkyK", {0, 100000}},
    {"SpillOverK", {0, 100000}},
    {"FeedThruK", {0, 100000}},
    {"Vswr", {1, 1e9L}},                     // the spin stops at 1.01; a high return loss gives less
    {"ReturnLossDb", {0.5L, 400}},
    {"RelayLossDb", {0, 100}},
    {"Cable1Type", {0, 32, false, true}},
    {"Cable2Type", {0, 33, false, true}},    // 33: the empty item, no cable
    {"Cable1Length", {0, 1e6L}},             // m or ft
    {"Cable2Length", {0, 1e6L}},
    {"ConnectorType", {0, 5, false, true}},
    {"ConnectorCount", {0, 100, false, true}},
    {"LnaGainDb", {0, 80}},
    {"LnaNfDb", {0, 30}},
    {"RxNfDb", {0, 30}},
    {"BandwidthHz", {0.01L, 1e9L}},
    {"LnaAmbientK", {223, 323, false, true}},
    {"ResistorK", {223, 323, false, true}},
    {"TerminationTemp", {0, 10000, false, true}},  // whole degrees C, or K from 200 up
};

// The home station's position and clock (the home data window's boxes).
inline constexpr NamedDomain kHomeDomains[] = {
    {"HomeLat", {-90, 90}},                  // degrees north
    {"HomeLon", {-180, 180}},                // degrees east
    {"HomeHeight", {-500, 100000}},          // m above sea level
    {"HomeUtcOffset", {-23.5L, 23.5L}},      // h
};

// The domain named `name` in `table`; a name the table lacks is a mistake in
// the program, caught when the tables are built.
constexpr Domain DomainIn(std::span<const NamedDomain> table, std::string_view name) {
    for (const auto& d : table)
        if (d.name == name) return d.domain;
    throw std::logic_error("no domain for this input");
}
constexpr const Domain* FindDomain(std::span<const NamedDomain> table, std::string_view name) {
    for (const auto& d : table)
        if (d.name == name) return &d.domain;
    return nullptr;
}
constexpr Domain StationDomain(std::string_view name) { return DomainIn(kStationInputDomains, name); }
constexpr Domain LinkDomain(std::string_view name) { return DomainIn(kLinkInputDomains, name); }
constexpr Domain RxDomain(std::string_view name) { return DomainIn(kRxInputDomains, name); }
constexpr Domain HomeDomain(std::string_view name) { return DomainIn(kHomeDomains, name); }

// "TxPower = -5 lies outside its domain (above 0 .. 1e+07)"; the value is
// shown in full even where it is beyond the double range.
inline std::string OutOfDomainText(std::string_view field, long double value, const Domain& d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10Lg", value);
    return std::string(field) + " = " + buf + " lies outside its domain (" + d.Describe() + ")";
}

}  // namespace moonrig
