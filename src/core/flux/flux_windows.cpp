#include "flux/flux_windows.h"

#include <cmath>
#include <cstdio>

#include "link/calculator.h"
#include "link/engine.h"

namespace moonrig {
namespace {

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string Whole(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", std::isfinite(v) ? v : 0.0);
    return buf;
}

// A "no data" entry (-1) may become the band flux; the budget takes no flux below 0.
void HoldFluxToDomain(LinkParams& L) {
    if (!(L.SolarFluxAtFreq >= 0)) L.SolarFluxAtFreq = 0;
    if (!(L.SolarFlux >= 0)) L.SolarFlux = 0;
}

void SetTableValue(FluxState& f, int mhz, double v) {
    if (int o = observatoryIndex(mhz); o >= 0) f.observatory[o] = v;
    else if (int d = derivedIndex(mhz); d >= 0) f.derived[d] = v;
}

}  // namespace

std::string FluxOriginCaption(const std::string& sourceText, const std::string& timeText) {
    const std::string time = timeText.size() > 7 ? timeText.substr(7, 19) : std::string();
    return Trim(sourceText.substr(0, 25)) + " " + Trim(time);
}

void SetFluxOrigin(Calculator& c, std::string sourceText, std::string timeText) {
    c.flux.sourceText = std::move(sourceText);
    c.flux.timeText = std::move(timeText);
    c.view.FluxOrigin = FluxOriginCaption(c.flux.sourceText, c.flux.timeText);
}

double FluxTableValue(const Calculator& c, int mhz) {
    if (int o = observatoryIndex(mhz); o >= 0) return c.flux.observatory[o];
    if (int d = derivedIndex(mhz); d >= 0) return c.flux.derived[d];
    return 0;
}

FluxRecord CurrentFluxRecord(const Calculator& c) {
    FluxRecord r;
    for (int e = 0; e < kFluxEntries; ++e) {
        FluxEntry& x = r.entries[e];
        x.FrequencyMHz = kFluxEntryMHz[e];
        x.FluxSfu = FluxTableValue(c, kFluxEntryMHz[e]);
        x.SourceText = c.flux.sourceText;
        x.TimeText = c.flux.timeText;
        x.DateTime = 0;
    }
    return r;
}

files::FileStatus SaveCurrentFlux(const Calculator& c, const std::filesystem::path& store) {
    return AppendRecord(store, CurrentFluxRecord(c));
}

std::string CounterText(int n, int count) {
    return "Record # " + std::to_string(n) + " of " + std::to_string(count);
}

std::string OperatingFrequencyText(double f) {
    char buf[48];
    if (f > 8000) std::snprintf(buf, sizeof buf, "%.3f GHz", f / 1000);
    else std::snprintf(buf, sizeof buf, "%g MHz", f);
    return buf;
}

std::string FluxDateTimeText(double days) {
    if (!std::isfinite(days) || days < -657434 || days > 2958465) days = 0;   // years 100..9999
    long whole = static_cast<long>(std::floor(days));
    long secs = std::lround((days - static_cast<double>(whole)) * 86400.0);
    if (secs >= 86400) {
        secs -= 86400;
        ++whole;
    }
    // Civil date of a day count (days since 1970-01-01 is whole - 25569).
    long z = whole - 25569 + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1;
    const long m = mp < 10 ? mp + 3 : mp - 9;
    const long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", static_cast<int>(d), static_cast<int>(m),
                  static_cast<int>(y), static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
                  static_cast<int>(secs % 60));
    return buf;
}

FluxListView ShowFluxList(Calculator& c) {
    struct Panel {
        int mhz;
        const char* label;
    };
    static constexpr Panel kPanels[] = {
        {245, "  245 MHz      "},   {410, "  410 MHz      "},    {610, "  610 MHz      "},
        {1415, " 1415 MHz     "},   {2695, " 2695 MHz "},        {4995, " 4995 MHz   "},
        {8800, " 8800 MHz   "},     {15400, "15400 MHz  "},      {50, "   50 MHz        "},
        {70, "   70 MHz        "},  {144, "  144 MHz       "},   {222, "  222 MHz       "},
        {432, "  432 MHz      "},   {900, "  900 MHz      "},    {1296, " 1296 MHz     "},
        {2304, " 2304 MHz     "},   {2320, " 2320 MHz      "},   {2424, " 2424 MHz      "},
        {3400, " 3400 MHz     "},   {3456, " 3456 MHz     "},    {5760, " 5760 MHz     "},
        {10368, "10368 MHz    "},   {24048, "24048 MHz    "},    {47088, "47088 MHz  "},
        {406, "406 MHz        "},   {1420, "1420 MHz      "},    {2295, "2295 MHz     "},
        {2800, "2800 MHz     "},    {8840, "8840 MHz     "},     {32000, "32000 MHz  "},
    };
    FluxListView v;
    for (const auto& p : kPanels) {
        // The 32000 MHz panel shows 1.73 times the 15400 MHz value, not its own entry.
        const double value = p.mhz == 32000 ? 1.73 * FluxTableValue(c, 15400) : FluxTableValue(c, p.mhz);
        v.panels.emplace_back(p.label, Whole(value));
    }
    v.tenSeven = "10.7cm sfu  " + Whole(FluxTableValue(c, 2695));
    v.source = c.flux.sourceText;
    if (c.flux.timeText == "Spare") v.time = FluxDateTimeText(c.flux.dateTime);
    else if (c.flux.timeText.size() > 7) v.time = c.flux.timeText.substr(7, 18);

    const double f = c.link.Frequency;
    PickBandFlux(c.flux, c.link, f);
    HoldFluxToDomain(c.link);
    const int band = static_cast<int>(f);
    if (static_cast<double>(band) == f) {
        switch (band) {
        case 144:
        case 432: c.flux.adjustedText = "432 MHz sfu = " + Whole(FluxTableValue(c, 432)); break;
        case 1296:
        case 2304:
        case 3456:
        case 5760:
        case 10368:
        case 24048:
            c.flux.adjustedText = std::to_string(band) + " MHz sfu = " + Whole(FluxTableValue(c, band));
            break;
        default: break;
        }
    }
    return v;
}

SiteSelection SelectSite(Calculator& c, const Bulletins& b, int site, const std::filesystem::path& store) {
    SiteSelection out;
    const SiteChoice choice = SiteValues(b, site);
    SetFluxOrigin(c, choice.sourceText, choice.timeText);
    for (int i = 0; i < 8; ++i) c.flux.observatory[i] = choice.sfu[i];
    Prompt p;
    p.type = PromptType::Information;
    p.buttons = PromptButtons::YesNo;
    p.text = "Do you wish save this\r   record to the Data Base ?\r";
    p.offsetX = 100;   // from the record browser's corner
    p.offsetY = 100;
    const bool yes = c.ask(p) == PromptAnswer::Yes;
    InterpolateFluxTable(c.flux, c.link);
    HoldFluxToDomain(c.link);
    if (yes) {
        files::FileStatus s = SaveCurrentFlux(c, store);
        if (!s.ok()) {
            out.message = s.message;
            c.warn(s.message);
        } else {
            out.stored = true;
        }
        StoreContents all = ReadStore(store);
        out.count = all.status.ok() ? static_cast<int>(all.records.size()) : 0;
    }
    return out;
}

void ShowRecord(Calculator& c, const FluxRecord& r) {
    c.flux.derivedSfu = false;
    c.flux.timeText.clear();
    for (const FluxEntry& e : r.entries) {
        double v = std::isfinite(e.FluxSfu) ? e.FluxSfu : 0;
        const int mhz = e.FrequencyMHz;
        if (mhz == 245 || mhz == 410 || mhz == 610 || mhz == 1415 || mhz == 2695) v = std::round(v);
        SetTableValue(c.flux, mhz, v);
    }
    c.link.SolarFlux = c.flux.observatory[4];
    HoldFluxToDomain(c.link);
    c.flux.dateTime = r.entries[0].DateTime;
    SetFluxOrigin(c, r.entries[0].SourceText, r.entries[0].TimeText);
}

// ---------------------------------------------------------------- chart

const std::vector<ChartPoint>& QuietSunSeries() {
    static const std::vector<ChartPoint> k{
        {250, 18},    {300, 20},    {350, 22},    {400, 24.4},  {500, 27.7},  {600, 30.7},  {700, 33.5},
        {800, 36.1},  {900, 38.6},  {1000, 40.9}, {1100, 43.2}, {1200, 45.3}, {1300, 47.4}, {1400, 49.4},
        {1500, 51.4}, {1600, 53.3}, {1700, 55.1}, {1800, 56.9}, {1900, 58.7}, {2000, 60.4}, {2100, 62.1},
        {2200, 63.7}, {2300, 65.3}, {2400, 66.9}, {2500, 68.5}, {2600, 70},   {2700, 71.5}, {2800, 73},
        {2900, 74.4}, {3000, 75.9}, {3100, 77.3}, {3200, 78.7}, {3300, 80},   {3400, 81.4}, {3500, 82.7},
        {3600, 84},   {3700, 85.3}, {3800, 86.6}, {3900, 87.9}, {4000, 89.2}, {4100, 90.4}, {4200, 91.6},
        {4300, 92.8}, {4400, 94.1}, {4500, 95.3}, {4600, 96.4}, {4700, 97.6}, {4800, 99},   {5300, 107},
        {5760, 120},  {7000, 160},  {7600, 175},  {8800, 217},  {15400, 537}, {22000, 900}};
    return k;
}

const std::vector<ChartPoint>& MaxCycleSeries() {
    static const std::vector<ChartPoint> k{{245, 45},    {410, 65},    {610, 80},    {1296, 124},
                                           {1415, 130},  {2695, 184},  {4995, 262},  {8800, 550},
                                           {10368, 770}, {15400, 770}, {24048, 2330}};
    return k;
}

std::vector<ChartPoint> CurrentSfuSeries(const Calculator& c) {
    const double f = c.link.Frequency;
    const double atF = c.link.SolarFluxAtFreq;
    std::vector<ChartPoint> s;
    auto table = [&](int mhz) { s.push_back({static_cast<double>(mhz), FluxTableValue(c, mhz)}); };
    auto band = [&](int mhz) {
        if (f == mhz) s.push_back({static_cast<double>(mhz), atF});
    };
    table(245);
    table(410);
    band(432);
    table(610);
    band(1296);
    table(1415);
    band(2304);
    table(2695);
    band(3456);
    table(4995);
    band(5760);
    table(8800);
    band(10368);
    table(15400);
    band(24048);
    table(24048);
    return s;
}

std::array<std::string, 7> BandMarkCaptions(const Calculator& c) {
    std::array<std::string, 7> out;
    for (std::size_t i = 0; i < kChartBandMHz.size(); ++i) {
        const int mhz = kChartBandMHz[i];
        out[i] = Whole(c.link.Frequency == mhz ? c.link.SolarFluxAtFreq : FluxTableValue(c, mhz));
    }
    return out;
}

void RedrawFluxChart(Calculator& c) {
    c.flux.statusCaption = "Using previous file Flux Data";
    ComputeNoiseBudget(c);
    Recalculate(c);
}

void StepBaseFlux(Calculator& c, bool up) {
    Real& base = c.link.SolarFlux;
    base += up ? 1 : -1;
    if (!up && base < 60) base = 60;
    if (up && base > 220) base = 220;
    DeriveFluxFromBase(c.flux, c.link, c.link.Frequency);
    c.flux.derivedSfu = true;
    RedrawFluxChart(c);
    InterpolateFluxTable(c.flux, c.link);
    ShowFluxList(c);
    c.flux.statusCaption = "Extrapolated Flux Data";
    PresentResults(c);
}

void StepBandFlux(Calculator& c, bool up) {
    Real& v = c.link.SolarFluxAtFreq;
    v += up ? 1 : -1;
    if (v < 0) v = 0;
    RedrawFluxChart(c);
    c.flux.statusCaption = "Extrapolated Flux Data";
    PresentResults(c);
}

}  // namespace moonrig
