#include "moonwin/windows_table.h"

#include <cmath>
#include <cstdio>

namespace moonrig::moonwin {

namespace {

std::string Fixed(double v, int decimals) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::isfinite(v) ? v : 0.0);
    return buf;
}

std::string CsvField(const std::string& s) {
    if (s.find_first_of(",\"\n") == std::string::npos) return s;
    std::string q = "\"";
    for (char ch : s) {
        if (ch == '"') q += '"';
        q += ch;
    }
    return q + "\"";
}

}  // namespace

std::string LengthText(double seconds) {
    const long total = std::lround(std::max(seconds, 0.0) / 60.0);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld h %02ld min", total / 60, total % 60);
    return buf;
}

std::string ShortUtc(double unixS) {
    const std::string iso = IsoUtc(unixS);   // 2026-12-13T04:05:06Z
    return iso.substr(0, 10) + " " + iso.substr(11, 5);
}

const std::vector<WindowColumn>& WindowColumns() {
    static const std::vector<WindowColumn> cols{
        {"Start (UTC)", "start", [](const MoonWindow& w) { return IsoUtc(w.start); }},
        {"End (UTC)", "end", [](const MoonWindow& w) { return IsoUtc(w.end); }},
        {"Length", "lengthMin", [](const MoonWindow& w) { return Fixed(w.lengthS() / 60.0, 1); }},
        {"Home max el (\xC2\xB0)", "homeMaxElevationDeg", [](const MoonWindow& w) { return Fixed(w.homeMaxElevationDeg, 1); }},
        {"Dx max el (\xC2\xB0)", "dxMaxElevationDeg", [](const MoonWindow& w) { return Fixed(w.dxMaxElevationDeg, 1); }},
        {"Dec (\xC2\xB0)", "declinationDeg", [](const MoonWindow& w) { return Fixed(w.declinationDeg, 2); }},
        {"Distance (km)", "distanceKm", [](const MoonWindow& w) { return Fixed(w.distanceKm, 0); }},
        {"Path loss (dB)", "pathLossDb", [](const MoonWindow& w) { return Fixed(w.echo.pathLossDb, 2); }},
        {"Sky (K)", "skyTempK", [](const MoonWindow& w) { return Fixed(w.skyTempK, 1); }},
        {"Degradation (dB)", "degradationDb", [](const MoonWindow& w) { return Fixed(w.degradationDb, 2); }},
        {"Dx at home S/N (dB)", "dxAtHomeSnDb", [](const MoonWindow& w) { return Fixed(w.echo.dxAtHomeSnDb, 2); }},
        {"Home at Dx S/N (dB)", "homeAtDxSnDb", [](const MoonWindow& w) { return Fixed(w.echo.homeAtDxSnDb, 2); }},
        {"Home echo S/N (dB)", "homeEchoSnDb", [](const MoonWindow& w) { return Fixed(w.echo.homeEchoSnDb, 2); }},
        {"Dx echo S/N (dB)", "dxEchoSnDb", [](const MoonWindow& w) { return Fixed(w.echo.dxEchoSnDb, 2); }},
    };
    return cols;
}

const std::vector<DayColumn>& DayColumns() {
    static const std::vector<DayColumn> cols{
        {"Date", "date", [](const DayPlan& d) {
             char buf[16];
             std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
             return std::string(buf);
         }},
        {"Windows", "windowCount", [](const DayPlan& d) { return std::to_string(d.windowCount); }},
        {"Best start (UTC)", "start", [](const DayPlan& d) { return d.hasWindow() ? IsoUtc(d.best.start) : std::string(); }},
        {"Best end (UTC)", "end", [](const DayPlan& d) { return d.hasWindow() ? IsoUtc(d.best.end) : std::string(); }},
        {"Length", "lengthMin", [](const DayPlan& d) { return d.hasWindow() ? Fixed(d.best.lengthS() / 60.0, 1) : std::string(); }},
        {"Degradation (dB)", "degradationDb", [](const DayPlan& d) { return d.hasWindow() ? Fixed(d.best.degradationDb, 2) : std::string(); }},
        {"Sky (K)", "skyTempK", [](const DayPlan& d) { return d.hasWindow() ? Fixed(d.best.skyTempK, 1) : std::string(); }},
        {"Distance (km)", "distanceKm", [](const DayPlan& d) { return d.hasWindow() ? Fixed(d.best.distanceKm, 0) : std::string(); }},
        {"Dx at home S/N (dB)", "dxAtHomeSnDb", [](const DayPlan& d) { return d.hasWindow() ? Fixed(d.best.echo.dxAtHomeSnDb, 2) : std::string(); }},
    };
    return cols;
}

std::string WindowsCsv(const std::vector<MoonWindow>& windows) {
    std::string out;
    const auto& cols = WindowColumns();
    for (size_t i = 0; i < cols.size(); ++i) out += (i ? "," : "") + std::string(cols[i].csvKey);
    out += "\n";
    for (const auto& w : windows) {
        for (size_t i = 0; i < cols.size(); ++i) out += (i ? "," : "") + CsvField(cols[i].text(w));
        out += "\n";
    }
    return out;
}

std::string DayPlanCsv(const std::vector<DayPlan>& plan) {
    std::string out;
    const auto& cols = DayColumns();
    for (size_t i = 0; i < cols.size(); ++i) out += (i ? "," : "") + std::string(cols[i].csvKey);
    out += "\n";
    for (const auto& d : plan) {
        for (size_t i = 0; i < cols.size(); ++i) out += (i ? "," : "") + CsvField(cols[i].text(d));
        out += "\n";
    }
    return out;
}

}  // namespace moonrig::moonwin
