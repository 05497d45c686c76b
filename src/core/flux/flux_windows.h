#pragma once
// What the three flux windows do to the calculator, without a screen: choosing
// a bulletin site, storing and showing flux records, the flux list, the chart's
// series and captions and its two spinners. Each ends by pushing the flux into
// the link budget where the windows do, so the Sun noise follows.
#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "files/fixed_record.h"
#include "flux/bulletin.h"
#include "flux/flux_store.h"

namespace moonrig {

struct Calculator;

// ---------------------------------------------------------------- origin and table

// The main window's caption of a flux origin: the first 25 characters of the
// source, trimmed, a blank, and 19 characters of the time from its 8th, trimmed.
std::string FluxOriginCaption(const std::string& sourceText, const std::string& timeText);
void SetFluxOrigin(Calculator& c, std::string sourceText, std::string timeText);

// The table value held for a listed frequency (observatory or derived entry).
double FluxTableValue(const Calculator& c, int mhz);

// The record "SaveCurrentFlux" stores: every listed frequency with its table
// value and the current origin, date and time 0.
FluxRecord CurrentFluxRecord(const Calculator& c);
// Appends the current flux to the store; the status carries "Save failed".
files::FileStatus SaveCurrentFlux(const Calculator& c, const std::filesystem::path& store);

// "Record # n of count".
std::string CounterText(int n, int count);
// f / 1000 with three decimals + " GHz" above 8000 MHz, else f + " MHz".
std::string OperatingFrequencyText(double frequencyMHz);

// ---------------------------------------------------------------- flux list

struct FluxListView {
    std::vector<std::pair<std::string, std::string>> panels;   // label, whole-number value
    std::string tenSeven;       // "10.7cm sfu  " + the 2695 MHz value
    std::string source;
    std::string time;
};

// The flux list of the current table; also sets the band flux at the eight
// main bands and the chart's adjusted-flux text (PickBandFlux).
FluxListView ShowFluxList(Calculator& c);

// ---------------------------------------------------------------- sites and records

// Takes a bulletin site's values as the observatory entries, asks whether to
// store them, interpolates the table and, on Yes, appends the record. Returns
// the number of records afterwards (or -1 when nothing was asked about) and
// any failure message.
struct SiteSelection {
    bool stored = false;
    int count = -1;
    std::string message;
};
SiteSelection SelectSite(Calculator& c, const Bulletins& b, int site, const std::filesystem::path& store);

// Makes a stored record the current flux (its 245..2695 MHz values rounded).
void ShowRecord(Calculator& c, const FluxRecord& r);

// ---------------------------------------------------------------- chart

struct ChartPoint {
    double mhz;
    double sfu;
};
const std::vector<ChartPoint>& QuietSunSeries();
const std::vector<ChartPoint>& MaxCycleSeries();     // "sfu 184"
// "Current sfu", rebuilt from the table at each redraw.
std::vector<ChartPoint> CurrentSfuSeries(const Calculator& c);
// The seven band marks and the whole-number captions under them.
inline constexpr std::array<int, 7> kChartBandMHz{432, 1296, 2304, 3456, 5760, 10368, 24048};
std::array<std::string, 7> BandMarkCaptions(const Calculator& c);

// Shows the chart's figures and pushes the flux into the budget: the main
// window's flux captions say "Using previous file Flux Data".
void RedrawFluxChart(Calculator& c);
// The 10.7 cm spinner: 60..220 sfu, the band flux derived from it.
void StepBaseFlux(Calculator& c, bool up);
// The band-flux spinner beside "Off-set Solar Flux": not below 0.
void StepBandFlux(Calculator& c, bool up);

// Days since 30 December 1899 as the platform's date and time text
// ("dd/mm/yyyy hh:mm:ss").
std::string FluxDateTimeText(double days);

}  // namespace moonrig
