#include "astro/time.h"

#include <erfa.h>
#include <erfam.h>

#include <array>
#include <cmath>

namespace moonrig::astro {

namespace {

// Delta T = TT - UT1, seconds, by decimal year.
// 1900-1972: the historical values tabulated in the Astronomical Almanac
// (from lunar occultation timings). 1973 on: the measured values published by
// the IERS Rapid Service / Prediction Centre ("deltat.data"), the figure at
// the start of each year (1973: 1 February, the first entry of that series).
struct DeltaTRow {
    double year;
    double seconds;
};
constexpr std::array<DeltaTRow, 63> kDeltaT{{
    {1900.0, -2.79}, {1910.0, 10.46}, {1920.0, 21.16}, {1930.0, 24.02}, {1940.0, 24.33},
    {1950.0, 29.15}, {1960.0, 33.15}, {1970.0, 40.18}, {1972.0, 42.23},
    {1973.085, 43.4724}, {1974.0, 44.4841}, {1975.0, 45.4761}, {1976.0, 46.4567},
    {1977.0, 47.5214}, {1978.0, 48.5344}, {1979.0, 49.5861}, {1980.0, 50.5387},
    {1981.0, 51.3808}, {1982.0, 52.1668}, {1983.0, 52.9565}, {1984.0, 53.7882},
    {1985.0, 54.3427}, {1986.0, 54.8712}, {1987.0, 55.3222}, {1988.0, 55.8197},
    {1989.0, 56.3000}, {1990.0, 56.8553}, {1991.0, 57.5653}, {1992.0, 58.3092},
    {1993.0, 59.1218}, {1994.0, 59.9845}, {1995.0, 60.7853}, {1996.0, 61.6287},
    {1997.0, 62.2950}, {1998.0, 62.9659}, {1999.0, 63.4673}, {2000.0, 63.8285},
    {2001.0, 64.0908}, {2002.0, 64.2998}, {2003.0, 64.4734}, {2004.0, 64.5736},
    {2005.0, 64.6876}, {2006.0, 64.8452}, {2007.0, 65.1464}, {2008.0, 65.4573},
    {2009.0, 65.7768}, {2010.0, 66.0699}, {2011.0, 66.3246}, {2012.0, 66.6030},
    {2013.0, 66.9069}, {2014.0, 67.2810}, {2015.0, 67.6439}, {2016.0, 68.1024},
    {2017.0, 68.5927}, {2018.0, 68.9677}, {2019.0, 69.2202}, {2020.0, 69.3612},
    {2021.0, 69.3594}, {2022.0, 69.2945}, {2023.0, 69.2039}, {2024.0, 69.1752},
    {2025.0, 69.1377}, {2026.0, 69.1099},
}};

constexpr double kSecondsPerDay = 86400.0;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

double DeltaTSeconds(double decimalYear) {
    if (decimalYear <= kDeltaT.front().year) return kDeltaT.front().seconds;
    if (decimalYear >= kDeltaT.back().year) return kDeltaT.back().seconds;
    for (std::size_t i = 1; i < kDeltaT.size(); ++i) {
        if (decimalYear <= kDeltaT[i].year) {
            const auto& a = kDeltaT[i - 1];
            const auto& b = kDeltaT[i];
            return a.seconds + (b.seconds - a.seconds) * (decimalYear - a.year) / (b.year - a.year);
        }
    }
    return kDeltaT.back().seconds;
}

// Civil-date day counting after the well-known era algorithm (400-year eras
// of 146097 days), valid for any proleptic Gregorian date.
std::int64_t DaysFromCivil(int year, int month, int day) {
    std::int64_t y = year;
    std::int64_t m = month - 1;
    y += floorDiv(m, 12);
    m = m - 12 * floorDiv(m, 12) + 1;   // 1..12
    if (m <= 2) y -= 1;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (m + 9) % 12;   // March = 0
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

DateTime AddMinutes(const DateTime& t, std::int64_t minutes) {
    std::int64_t total = DaysFromCivil(t.year, t.month, t.day) * 1440 + t.hour * 60LL + t.minute + minutes;
    const std::int64_t days = floorDiv(total, 1440);
    const std::int64_t rest = total - days * 1440;
    DateTime r = t;
    CivilFromDays(days, r.year, r.month, r.day);
    r.hour = static_cast<int>(rest / 60);
    r.minute = static_cast<int>(rest % 60);
    return r;
}

DateTime Normalised(const DateTime& t) {
    const double wholeMinutes = std::floor(t.second / 60.0);
    DateTime base = t;
    base.hour = 0;
    base.minute = 0;
    base.second = t.second - wholeMinutes * 60.0;
    return AddMinutes(base, t.hour * 60LL + t.minute + static_cast<std::int64_t>(wholeMinutes));
}

TimeScales ScalesFromUtc(const UtcTime& utcIn) {
    const DateTime utc = Normalised(utcIn);
    TimeScales s;
    // MJD day number: 1970-01-01 is MJD 40587.
    const double mjdDay = static_cast<double>(DaysFromCivil(utc.year, utc.month, utc.day) + 40587);
    const double dayFraction = (utc.hour * 3600.0 + utc.minute * 60.0 + utc.second) / kSecondsPerDay;
    s.utc = {ERFA_DJM0 + mjdDay, dayFraction};

    const double doy = static_cast<double>(DaysFromCivil(utc.year, utc.month, utc.day) -
                                           DaysFromCivil(utc.year, 1, 1)) + dayFraction;
    const double decimalYear = utc.year + doy / 365.25;
    s.deltaTS = DeltaTSeconds(decimalYear);

    double ttMinusUtc;
    if (utc.year >= 1972) {
        double dat = 0;
        // Status +1 ("dubious year") only warns that a leap second may have
        // been announced after this ERFA was built; the value is still the
        // latest known one, which is what we want.
        if (eraDat(utc.year, utc.month, utc.day, dayFraction, &dat) < 0) dat = 0;
        s.taiMinusUtcS = dat;
        ttMinusUtc = dat + ERFA_TTMTAI;
        s.ut1MinusUtcS = ttMinusUtc - s.deltaTS;
    } else {
        s.taiMinusUtcS = 0;
        s.ut1MinusUtcS = 0;
        ttMinusUtc = s.deltaTS;
    }
    s.tt = {s.utc.jd1, s.utc.jd2 + ttMinusUtc / kSecondsPerDay};
    s.ut1 = {s.utc.jd1, s.utc.jd2 + s.ut1MinusUtcS / kSecondsPerDay};
    return s;
}

}  // namespace moonrig::astro
