#pragma once
// The columns of the window list and of the year planner, one table each,
// shared by the command line (text and CSV), the CSV export and the window's
// table model.
#include <string>
#include <vector>

#include "moonwin/moon_windows.h"

namespace moonrig::moonwin {

struct WindowColumn {
    const char* caption;    // table heading
    const char* csvKey;     // CSV heading and JSON key
    std::string (*text)(const MoonWindow& w);
};
const std::vector<WindowColumn>& WindowColumns();

struct DayColumn {
    const char* caption;
    const char* csvKey;
    std::string (*text)(const DayPlan& d);
};
const std::vector<DayColumn>& DayColumns();

// "3 h 05 min"
std::string LengthText(double seconds);
// "2026-12-13 04:05" (UTC, minutes)
std::string ShortUtc(double unixS);

// CSV with a heading line; fields with a comma or a quote are quoted.
std::string WindowsCsv(const std::vector<MoonWindow>& windows);
std::string DayPlanCsv(const std::vector<DayPlan>& plan);

}  // namespace moonrig::moonwin
