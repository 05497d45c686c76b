#include "astro/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace moonrig::astro {

UtcTime SystemClock::NowUtc() const {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    return UtcTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                   static_cast<double>(tm.tm_sec)};
}

bool SystemClock::DaylightSavingInForce() const {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return tm.tm_isdst > 0;
}

UtcTime CurrentUtc(const Clock& clock) {
    UtcTime t = clock.NowUtc();
    t.second = std::floor(t.second);
    return t;
}

DateTime HomeLocalTime(const UtcTime& utc, double homeUtcOffsetHours, bool daylightInForce) {
    std::int64_t minutes = std::llround(homeUtcOffsetHours * 60.0);
    if (daylightInForce) minutes += 60;
    return AddMinutes(utc, minutes);
}

}  // namespace moonrig::astro
