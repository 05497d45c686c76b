#include "astro/sun_series.h"

#include <erfam.h>

#include <array>
#include <cmath>
#include <span>

namespace moonrig::astro {

namespace {

// One term A cos(B + C tau): A in 1e-8 rad or 1e-8 au, B in rad, C in rad
// per Julian millennium.
struct Term {
    double a, b, c;
};

// Heliocentric ecliptic longitude of the Earth, by power of tau.
constexpr Term kL0[] = {
    {175347046.0, 0.0, 0.0},      {3341656.0, 4.6692568, 6283.07585}, {34894.0, 4.6261, 12566.1517},
    {3497.0, 2.7441, 5753.3849},  {3418.0, 2.8289, 3.5231},           {3136.0, 3.6277, 77713.7715},
    {2676.0, 4.4181, 7860.4194},  {2343.0, 6.1352, 3930.2097},        {1324.0, 0.7425, 11506.7698},
    {1273.0, 2.0371, 529.691},    {1199.0, 1.1096, 1577.3435},        {990.0, 5.233, 5884.927},
    {902.0, 2.045, 26.298},       {857.0, 3.508, 398.149},            {780.0, 1.179, 5223.694},
    {753.0, 2.533, 5507.553},     {505.0, 4.583, 18849.228},          {492.0, 4.205, 775.523},
    {357.0, 2.92, 0.067},         {317.0, 5.849, 11790.629},          {284.0, 1.899, 796.298},
    {271.0, 0.315, 10977.079},    {243.0, 0.345, 5486.778},           {206.0, 4.806, 2544.314},
    {205.0, 1.869, 5573.143},     {202.0, 2.458, 6069.777},           {156.0, 0.833, 213.299},
    {132.0, 3.411, 2942.463},     {126.0, 1.083, 20.775},             {115.0, 0.645, 0.98},
    {103.0, 0.636, 4694.003},     {102.0, 0.976, 15720.839},          {102.0, 4.267, 7.114},
    {99.0, 6.21, 2146.17},        {98.0, 0.68, 155.42},               {86.0, 5.98, 161000.69},
    {85.0, 1.3, 6275.96},         {85.0, 3.67, 71430.7},              {80.0, 1.81, 17260.15},
    {79.0, 3.04, 12036.46},       {75.0, 1.76, 5088.63},              {74.0, 3.5, 3154.69},
    {74.0, 4.68, 801.82},         {70.0, 0.83, 9437.76},              {62.0, 3.98, 8827.39},
    {61.0, 1.82, 7084.9},         {57.0, 2.78, 6286.6},               {56.0, 4.39, 14143.5},
    {56.0, 3.47, 6279.55},        {52.0, 0.19, 12139.55},             {52.0, 1.33, 1748.02},
    {51.0, 0.28, 5856.48},        {49.0, 0.49, 1194.45},              {41.0, 5.37, 8429.24},
    {41.0, 2.4, 19651.05},        {39.0, 6.17, 10447.39},             {37.0, 6.04, 10213.29},
    {37.0, 2.57, 1059.38},        {36.0, 1.71, 2352.87},              {36.0, 1.78, 6812.77},
    {33.0, 0.59, 17789.85},       {30.0, 0.44, 83996.85},             {30.0, 2.74, 1349.87},
    {25.0, 3.16, 4690.48},
};
constexpr Term kL1[] = {
    {628331966747.0, 0.0, 0.0}, {206059.0, 2.678235, 6283.07585}, {4303.0, 2.6351, 12566.1517},
    {425.0, 1.59, 3.523},       {119.0, 5.796, 26.298},            {109.0, 2.966, 1577.344},
    {93.0, 2.59, 18849.23},     {72.0, 1.14, 529.69},              {68.0, 1.87, 398.15},
    {67.0, 4.41, 5507.55},      {59.0, 2.89, 5223.69},             {56.0, 2.17, 155.42},
    {45.0, 0.4, 796.3},         {36.0, 0.47, 775.52},              {29.0, 2.65, 7.11},
    {21.0, 5.34, 0.98},         {19.0, 1.85, 5486.78},             {19.0, 4.97, 213.3},
    {17.0, 2.99, 6275.96},      {16.0, 0.03, 2544.31},             {16.0, 1.43, 2146.17},
    {15.0, 1.21, 10977.08},     {12.0, 2.83, 1748.02},             {12.0, 3.26, 5088.63},
    {12.0, 5.27, 1194.45},      {12.0, 2.08, 4694.0},              {11.0, 0.77, 553.57},
    {10.0, 1.3, 6286.6},        {10.0, 4.24, 1349.87},             {9.0, 2.7, 242.73},
    {9.0, 5.64, 951.72},        {8.0, 5.3, 2352.87},               {6.0, 2.65, 9437.76},
    {6.0, 4.67, 4690.48},
};
constexpr Term kL2[] = {
    {52919.0, 0.0, 0.0},   {8720.0, 1.0721, 6283.0758}, {309.0, 0.867, 12566.152}, {27.0, 0.05, 3.52},
    {16.0, 5.19, 26.3},    {16.0, 3.68, 155.42},        {10.0, 0.76, 18849.23},    {9.0, 2.06, 77713.77},
    {7.0, 0.83, 775.52},   {5.0, 4.66, 1577.34},        {4.0, 1.03, 7.11},         {4.0, 3.44, 5573.14},
    {3.0, 5.14, 796.3},    {3.0, 6.05, 5507.55},        {3.0, 1.19, 242.73},       {3.0, 6.12, 529.69},
    {3.0, 0.31, 398.15},   {3.0, 2.28, 553.57},         {2.0, 4.38, 5223.69},      {2.0, 3.75, 0.98},
};
constexpr Term kL3[] = {
    {289.0, 5.844, 6283.076}, {35.0, 0.0, 0.0},      {17.0, 5.49, 12566.15}, {3.0, 5.2, 155.42},
    {1.0, 4.72, 3.52},        {1.0, 5.3, 18849.23}, {1.0, 5.97, 242.73},
};
constexpr Term kL4[] = {{114.0, 3.142, 0.0}, {8.0, 4.13, 6283.08}, {1.0, 3.84, 12566.15}};
constexpr Term kL5[] = {{1.0, 3.14, 0.0}};

// Heliocentric ecliptic latitude.
constexpr Term kB0[] = {
    {280.0, 3.199, 84334.662}, {102.0, 5.422, 5507.553}, {80.0, 3.88, 5223.69}, {44.0, 3.7, 2352.87},
    {32.0, 4.0, 1577.34},
};
constexpr Term kB1[] = {{9.0, 3.9, 5507.55}, {6.0, 1.73, 5223.69}};

// Heliocentric distance.
constexpr Term kR0[] = {
    {100013989.0, 0.0, 0.0},   {1670700.0, 3.0984635, 6283.07585}, {13956.0, 3.05525, 12566.1517},
    {3084.0, 5.1985, 77713.7715}, {1628.0, 1.1739, 5753.3849},     {1576.0, 2.8469, 7860.4194},
    {925.0, 5.453, 11506.77},  {542.0, 4.564, 3930.21},            {472.0, 3.661, 5884.927},
    {346.0, 0.964, 5507.553},  {329.0, 5.9, 5223.694},             {307.0, 0.299, 5573.143},
    {243.0, 4.273, 11790.629}, {212.0, 5.847, 1577.344},           {186.0, 5.022, 10977.079},
    {175.0, 3.012, 18849.228}, {110.0, 5.055, 5486.778},           {98.0, 0.89, 6069.78},
    {86.0, 5.69, 15720.84},    {86.0, 1.27, 161000.69},            {65.0, 0.27, 17260.15},
    {63.0, 0.92, 529.69},      {57.0, 2.01, 83996.85},             {56.0, 5.24, 71430.7},
    {49.0, 3.25, 2544.31},     {47.0, 2.58, 775.52},               {45.0, 5.54, 9437.76},
    {43.0, 6.01, 6275.96},     {39.0, 5.36, 4694.0},               {38.0, 2.39, 8827.39},
    {37.0, 0.83, 19651.05},    {37.0, 4.9, 12139.55},              {36.0, 1.67, 12036.46},
    {35.0, 1.84, 2942.46},     {33.0, 0.24, 7084.9},               {32.0, 0.18, 5088.63},
    {32.0, 1.78, 398.15},      {28.0, 1.21, 6286.6},               {28.0, 1.9, 6279.55},
    {26.0, 4.59, 10447.39},
};
constexpr Term kR1[] = {
    {103019.0, 1.10749, 6283.07585}, {1721.0, 1.0644, 12566.1517}, {702.0, 3.142, 0.0},
    {32.0, 1.02, 18849.23},          {31.0, 2.84, 5507.55},        {25.0, 1.32, 5223.69},
    {18.0, 1.42, 1577.34},           {10.0, 5.91, 10977.08},       {9.0, 1.42, 6275.96},
    {9.0, 0.27, 5486.78},
};
constexpr Term kR2[] = {
    {4359.0, 5.7846, 6283.0758}, {124.0, 5.579, 12566.152}, {12.0, 3.14, 0.0},
    {9.0, 3.63, 77713.77},       {6.0, 1.87, 5573.14},      {3.0, 5.47, 18849.23},
};
constexpr Term kR3[] = {{145.0, 4.273, 6283.076}, {7.0, 3.92, 12566.15}};
constexpr Term kR4[] = {{4.0, 2.56, 6283.08}};

// The thirteen lists: longitude by power of tau, then latitude, then radius.
constexpr std::span<const Term> kLists[] = {kL0, kL1, kL2, kL3, kL4, kL5, kB0, kB1, kR0, kR1, kR2, kR3, kR4};
constexpr int kLongitude = 0, kLatitude = 6, kRadius = 8, kListCount = 13;

// The series laid out for evaluation. The 195 terms share 68 distinct
// frequencies (an argument of the longitude recurs in the radius and in the
// higher powers, quoted there to fewer digits), so the sine and cosine of each
// frequency times tau are computed once and every term follows from
// A cos(B + C tau) = A cos B cos(C tau) - A sin B sin(C tau). Each frequency
// takes its most precise quotation (the lists are merged from the leading
// ones down, quotations within 0.005 rad per millennium being one frequency;
// distinct ones are 0.067 apart or more). The digits dropped change no term
// by more than 0.0001" over 1900-2100.
constexpr int kMergeOrder[] = {0, 8, 6, 1, 9, 7, 2, 10, 3, 11, 4, 12, 5};
constexpr std::size_t kTermCount = [] {
    std::size_t n = 0;
    for (const auto& list : kLists) n += list.size();
    return n;
}();

struct Layout {
    std::array<double, kTermCount> frequencies{};   // the first `count` are used
    std::size_t count = 0;
    struct Entry {
        Term term;
        int list = 0;
        std::size_t frequency = 0;
    };
    std::array<Entry, kTermCount> entries{};
};

constexpr Layout kLayout = [] {
    Layout out;
    std::size_t e = 0;
    for (int list : kMergeOrder) {
        for (const Term& t : kLists[list]) {
            std::size_t f = 0;
            while (f < out.count && (out.frequencies[f] - t.c > 0.005 || t.c - out.frequencies[f] > 0.005)) ++f;
            if (f == out.count) out.frequencies[out.count++] = t.c;
            out.entries[e++] = {t, list, f};
        }
    }
    return out;
}();
static_assert(kTermCount == 195 && kLayout.count == 68);

// A cos B and A sin B of every term, in the order of kLayout.entries.
struct Amplitudes {
    std::array<double, kTermCount> aCosB{}, aSinB{};
    Amplitudes() {
        for (std::size_t i = 0; i < kTermCount; ++i) {
            const Term& t = kLayout.entries[i].term;
            aCosB[i] = t.a * std::cos(t.b);
            aSinB[i] = t.a * std::sin(t.b);
        }
    }
};

// A coordinate and its rate per Julian millennium.
struct Value {
    double x = 0, rate = 0;
};

// sum_k tau^k S_k(tau) over the lists first .. first + count - 1, with its
// derivative; sums and rates are those of the single lists.
Value combine(const double* sums, const double* rates, int first, int count, double tau) {
    Value out;
    double tauK = 1.0, kTauKMinus1 = 0.0;
    for (int k = 0; k < count; ++k) {
        out.x += tauK * sums[first + k];
        out.rate += kTauKMinus1 * sums[first + k] + tauK * rates[first + k];
        kTauKMinus1 = static_cast<double>(k + 1) * tauK;
        tauK *= tau;
    }
    out.x *= 1e-8;
    out.rate *= 1e-8;
    return out;
}

constexpr double kArcsec = ERFA_DAS2R;
constexpr double kDaysPerMillennium = 365250.0;

}  // namespace

void SunMeanEclipticOfDate(double tt1, double tt2, double pv[2][3]) {
    const double days = (tt1 - ERFA_DJ00) + tt2;
    const double tau = days / kDaysPerMillennium;
    const double centuries = tau * 10.0;

    static const Amplitudes amplitudes;
    std::array<double, kLayout.count> cosCT, sinCT;
    for (std::size_t f = 0; f < kLayout.count; ++f) {
        const double arg = kLayout.frequencies[f] * tau;
        cosCT[f] = std::cos(arg);
        sinCT[f] = std::sin(arg);
    }
    double sums[kListCount] = {}, rates[kListCount] = {};
    for (std::size_t i = 0; i < kTermCount; ++i) {
        const Layout::Entry& e = kLayout.entries[i];
        const double c = cosCT[e.frequency], s = sinCT[e.frequency];
        const double aCosB = amplitudes.aCosB[i], aSinB = amplitudes.aSinB[i];
        sums[e.list] += aCosB * c - aSinB * s;                                        // A cos(B + C tau)
        rates[e.list] -= kLayout.frequencies[e.frequency] * (aSinB * c + aCosB * s);   // its derivative
    }
    const Value l = combine(sums, rates, kLongitude, 6, tau);
    const Value b = combine(sums, rates, kLatitude, 2, tau);
    const Value r = combine(sums, rates, kRadius, 5, tau);

    // Geocentric: the opposite direction. The theory's dynamical equinox and
    // ecliptic are those of the IAU precession the frame matrix uses, so no
    // correction to the catalogue (FK5) equinox is made: against eraEpv00 it
    // would add 0.02" on average.
    const double lon = l.x + ERFA_DPI;
    const double lat = -b.x;

    // Rates per day; the longitude rate without the precession of the
    // equinox (IAU 2006 general precession in longitude).
    const double precessionPerDay = (5028.796195 + 2.0 * 1.1054348 * centuries) * kArcsec / (100.0 * 365.25);
    const double lonRate = l.rate / kDaysPerMillennium - precessionPerDay;
    const double latRate = -b.rate / kDaysPerMillennium;
    const double dist = r.x, distRate = r.rate / kDaysPerMillennium;

    const double cl = std::cos(lon), sl = std::sin(lon), cb = std::cos(lat), sb = std::sin(lat);
    pv[0][0] = dist * cb * cl;
    pv[0][1] = dist * cb * sl;
    pv[0][2] = dist * sb;
    pv[1][0] = distRate * cb * cl - dist * sb * cl * latRate - dist * cb * sl * lonRate;
    pv[1][1] = distRate * cb * sl - dist * sb * sl * latRate + dist * cb * cl * lonRate;
    pv[1][2] = distRate * sb + dist * cb * latRate;
}

}  // namespace moonrig::astro
