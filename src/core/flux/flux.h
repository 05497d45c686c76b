#pragma once
// Solar flux at the amateur bands: eight observatory entries, the derived band
// entries and the rule that picks the flux at the operating frequency.
#include <array>
#include <string>
#include <string_view>

namespace moonrig {

struct LinkParams;

// Observatory frequencies, MHz.
constexpr std::array<double, 8> kObservatoryMHz{245, 410, 610, 1415, 2695, 4995, 8800, 15400};
// Derived entries, MHz (77500 is computed but never stored in files or shown).
constexpr std::array<double, 23> kDerivedMHz{50,   70,   144,  222,  406,  432,   900,   1296,
                                             1420, 2295, 2304, 2320, 2424, 2800,  3400,  3456,
                                             5760, 8840, 10368, 24048, 32000, 47088, 77500};

enum class FluxMode {
    Observatories = 0,   // band flux from the observatory entries
    FromBase = 1,        // band flux from the 10.7 cm flux alone
    Held = -1,           // band flux left as it stands (start state before any file)
};

struct FluxState {
    std::array<double, 8> observatory{};     // sfu
    std::array<double, 23> derived{};        // sfu
    FluxMode mode = FluxMode::Held;
    bool interpolated = false;               // the flux came from InterpolateFluxTable
    // Where the flux in use came from (a bulletin site or a stored record); empty at start.
    std::string sourceText;
    std::string timeText;
    double dateTime = 0;                     // days since 30 December 1899, of a stored record
    bool derivedSfu = false;                 // the chart's 10.7 cm spinner set the flux ("Derived sfu")
    std::string statusCaption;               // main window's flux captions (blue) while the flux windows say so
    std::string adjustedText;                // "Adjusted Solar Flux" of the chart, set with the flux list
};

int observatoryIndex(double mhz);   // -1 when not an observatory frequency
int derivedIndex(double mhz);       // -1 when not a derived entry

// Recomputes every derived entry at its own frequency; SolarFluxAtFreq := the 2695 entry,
// SolarFlux := that entry rounded.
void InterpolateFluxTable(FluxState& flux, LinkParams& link);
// SolarFluxAtFreq at f from the observatory entries (flux mode 0).
void BandFluxFromObservatories(FluxState& flux, LinkParams& link, double fMHz);
// SolarFluxAtFreq at f and fifteen table entries from SolarFlux alone (flux mode 1).
void DeriveFluxFromBase(FluxState& flux, LinkParams& link, double fMHz);
// After a table is shown: the band entry becomes SolarFluxAtFreq at the eight main bands.
void PickBandFlux(const FluxState& flux, LinkParams& link, double fMHz);
// The method the flux mode selects (nothing while held).
void BandFluxByMode(FluxState& flux, LinkParams& link, double fMHz);

}  // namespace moonrig
