// Time scales, the clock and the home station's local time.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <string>

#include "astro/clock.h"
#include "astro/time.h"

using namespace moonrig::astro;

namespace {
std::string text(const DateTime& t) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02.0f", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}
}  // namespace

// Leap seconds keep UTC within 0.9 s of UT1 (the IERS rule), so UT1 - UTC
// derived from our Delta T table and ERFA's leap seconds must stay inside
// that bound month by month; a wrong table row or a misplaced leap second
// breaks it.
TEST(TimeScales, Ut1StaysWithinTheLeapSecondBound) {
    for (int year = 1972; year <= 2026; ++year) {
        for (int month = 1; month <= 12; ++month) {
            if (year == 1972 && month == 1) continue;   // the table's row for 1972.0 is a historical value
            const TimeScales s = ScalesFromUtc(UtcTime{year, month, 15, 0, 0, 0});
            EXPECT_LT(std::fabs(s.ut1MinusUtcS), 0.9) << year << "-" << month << ": UT1-UTC " << s.ut1MinusUtcS;
            EXPECT_NEAR((s.tt.value() - s.utc.value()) * 86400.0, s.taiMinusUtcS + 32.184, 1e-4);
        }
    }
}

TEST(TimeScales, LeapSecondStepsTtButNotUt1) {
    const TimeScales before = ScalesFromUtc(UtcTime{2016, 12, 31, 23, 59, 59});
    const TimeScales after = ScalesFromUtc(UtcTime{2017, 1, 1, 0, 0, 0});
    EXPECT_EQ(before.taiMinusUtcS, 36);
    EXPECT_EQ(after.taiMinusUtcS, 37);
    // Two seconds pass between the two readings (23:59:60 was inserted), on
    // the atomic scale and on the Earth's alike; UT1 - UTC steps up by one.
    EXPECT_NEAR((after.tt.value() - before.tt.value()) * 86400.0, 2.0, 1e-4);
    EXPECT_NEAR((after.ut1.value() - before.ut1.value()) * 86400.0, 2.0, 1e-3);
    EXPECT_NEAR(after.ut1MinusUtcS - before.ut1MinusUtcS, 1.0, 1e-3);
}

TEST(TimeScales, DeltaTBeforeLeapSecondsAndBeyondTheTable) {
    // Before 1972 the civil time is taken as UT1.
    const TimeScales old = ScalesFromUtc(UtcTime{1950, 1, 1, 0, 0, 0});
    EXPECT_EQ(old.ut1MinusUtcS, 0);
    EXPECT_NEAR(old.deltaTS, 29.15, 0.01);
    // Beyond the last row Delta T stays at its last value.
    EXPECT_EQ(DeltaTSeconds(2080.0), DeltaTSeconds(2026.0));
    EXPECT_EQ(DeltaTSeconds(1700.0), DeltaTSeconds(1900.0));
    // Linear between rows.
    EXPECT_NEAR(DeltaTSeconds(2016.5), 0.5 * (68.1024 + 68.5927), 1e-9);
}

TEST(Calendar, DayCountsAndCarries) {
    EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
    EXPECT_EQ(DaysFromCivil(2000, 3, 1) - DaysFromCivil(2000, 2, 28), 2);   // 2000 is a leap year
    EXPECT_EQ(DaysFromCivil(1900, 3, 1) - DaysFromCivil(1900, 2, 28), 1);   // 1900 is not
    EXPECT_EQ(DaysFromCivil(2025, 13, 1), DaysFromCivil(2026, 1, 1));
    for (std::int64_t d : {-800000LL, -1LL, 0LL, 11016LL, 20819LL, 2932896LL}) {
        int y, m, day;
        CivilFromDays(d, y, m, day);
        EXPECT_EQ(DaysFromCivil(y, m, day), d);
    }
    EXPECT_EQ(text(Normalised(DateTime{2024, 2, 28, 23, 59, 75})), "2024-02-29 00:00:15");
    EXPECT_EQ(text(Normalised(DateTime{2025, 12, 31, 23, 59, 60})), "2026-01-01 00:00:00");
}

// The home local time: UTC + round(offset x 60) minutes, + 60 minutes while the
// machine keeps daylight saving time.
TEST(Clock, HomeLocalTimeCarriesAcrossDaysMonthsAndYears) {
    struct Case {
        DateTime utc;
        double offsetHours;
        bool daylight;
        const char* want;
    };
    const Case cases[] = {
        {{2026, 12, 31, 22, 30, 5}, 1.0, true, "2027-01-01 00:30:05"},
        {{2024, 2, 28, 23, 30, 0}, 0.5, false, "2024-02-29 00:00:00"},   // leap day
        {{2023, 3, 1, 2, 0, 0}, -5.0, false, "2023-02-28 21:00:00"},
        {{2025, 1, 1, 0, 10, 0}, -0.25, false, "2024-12-31 23:55:00"},
        {{2025, 6, 15, 12, 0, 0}, 5.75, true, "2025-06-15 18:45:00"},
        {{2025, 6, 15, 12, 0, 0}, 9.999, false, "2025-06-15 22:00:00"},   // 599.94 minutes round to 600
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(HomeLocalTime(c.utc, c.offsetHours, c.daylight)), c.want) << text(c.utc) << " " << c.offsetHours;
    }
}

TEST(Clock, CurrentUtcReadsTheClockInWholeSeconds) {
    FixedClock fixed(UtcTime{2026, 12, 13, 0, 0, 42.9}, true);
    EXPECT_EQ(text(CurrentUtc(fixed)), "2026-12-13 00:00:42");
    EXPECT_EQ(CurrentUtc(fixed).second, 42.0);
    EXPECT_TRUE(fixed.DaylightSavingInForce());

    // The system clock is UTC: it agrees with the C library's UTC reading.
    SystemClock system;
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    const UtcTime t = CurrentUtc(system);
    const std::int64_t got = DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 +
                             static_cast<std::int64_t>(t.second);
    const std::int64_t want = DaysFromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) * 86400 + tm.tm_hour * 3600 +
                              tm.tm_min * 60 + tm.tm_sec;
    EXPECT_LE(std::llabs(got - want), 2);
}
