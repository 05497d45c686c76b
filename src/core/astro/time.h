#pragma once
// Civil dates and the time scales the ephemeris needs.
//
// A DateTime is a proleptic Gregorian calendar date with a time of day. The
// same type carries UTC and local times; names say which (UtcTime is an alias
// kept for readability at call sites).
//
// Time scales (UTC -> TT and UT1):
//   TAI - UTC : the leap-second table built into ERFA (eraDat), from 1972 on.
//   TT - TAI  : 32.184 s exactly.
//   TT - UT1  : Delta T, interpolated linearly in a table of our own (below);
//               UT1 - UTC then follows as (TT - UTC) - Delta T, which steps by
//               one second at each leap second as it should.
// Before 1972 there is no leap-second UTC; the civil time given is taken as
// UT1 (the old UTC was kept within about 0.1 s of it) and TT = UT1 + Delta T.
// After the last row Delta T is held constant: its drift has been below
// 0.1 s a year lately, well under what the positions here need (1 s of UT1 is
// 15 arc seconds of hour angle).
#include <cstdint>

namespace moonrig::astro {

struct DateTime {
    int year = 2000;
    int month = 1;      // 1..12
    int day = 1;        // 1..31
    int hour = 0;
    int minute = 0;
    double second = 0;  // s, fraction allowed

    // The same instant to the last field (what a display of whole seconds shows).
    bool operator==(const DateTime&) const = default;
};
using UtcTime = DateTime;

// Days from 1970-01-01 to the given proleptic Gregorian date (negative before).
// Months outside 1..12 carry into the year.
std::int64_t DaysFromCivil(int year, int month, int day);
// The date of a day count from DaysFromCivil.
void CivilFromDays(std::int64_t days, int& year, int& month, int& day);

// The same instant moved by a number of minutes, with days, months and years
// carried (seconds are kept as they are).
DateTime AddMinutes(const DateTime& t, std::int64_t minutes);
// Normalises out-of-range fields (second >= 60, minute 60 ...) by carrying.
DateTime Normalised(const DateTime& t);

// Two-part Julian dates, ERFA style (jd1 + jd2, jd1 holding the whole days).
struct JulianDate {
    double jd1 = 0;
    double jd2 = 0;
    double value() const { return jd1 + jd2; }
};

// The scales of one UTC instant.
struct TimeScales {
    JulianDate utc;
    JulianDate tt;
    JulianDate ut1;
    double taiMinusUtcS = 0;   // s, leap seconds (0 before 1972)
    double deltaTS = 0;        // s, TT - UT1
    double ut1MinusUtcS = 0;   // s
};

TimeScales ScalesFromUtc(const UtcTime& utc);

// Delta T = TT - UT1 in seconds for a decimal year (year + fraction).
double DeltaTSeconds(double decimalYear);

}  // namespace moonrig::astro
