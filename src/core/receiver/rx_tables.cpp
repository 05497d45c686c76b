#include "receiver/rx_tables.h"

#include <array>
#include <cmath>

namespace moonrig {
namespace {

struct RxBand {
    long double FrequencyMHz;
    long double DefaultColdSkyK;
};

constexpr std::array<RxBand, kRxBandCount> kRxBands{{
    {50, 3200},
    {144, 300},
    {220, 150},
    {432, 40},
    {900, 15},
    {1296, 10},
    {2304, 9},
    {3456, 9},
    {5760, 9},
    {10368, 10},
    {24048, 40},
    {47088, 70},
}};

// Flexible low-loss cables whose loss follows the usual two-term fit
// loss = k1·√f + k2·f in dB per 100 ft (f in MHz), given for 50..5760 MHz
// only: above that the types are unsuitable.
struct FittedCoax {
    const char* Name;
    long double K1;
    long double K2;
};
constexpr int kFittedCoaxCount = 11;   // rows 0..10
constexpr int kFittedLastBand = 8;     // 5760 MHz
constexpr std::array<FittedCoax, kFittedCoaxCount> kFittedCoax{{
    {"LMR-100A", 0.70914L, 0.00174L},
    {"LMR-195", 0.356859L, 0.00047L},
    {"LMR-200", 0.3209L, 0.00033L},
    {"LMR-240", 0.24208L, 0.00033L},
    {"LMR-300", 0.19193L, 0.00033L},
    {"LMR-400", 0.12229L, 0.00026L},
    {"LMR-500", 0.09659L, 0.00026L},
    {"LMR-600", 0.07555L, 0.00026L},
    {"LMR-900", 0.05177L, 0.00016L},
    {"LMR-1200", 0.03737L, 0.00016L},
    {"LMR-1700", 0.02646L, 0.00016L},
}};

// Measured losses in dB/100 m at the twelve bands (rows 11..32); a 0 marks a
// type that is unsuitable at that band and must stay 0.
struct TabulatedCoax {
    const char* Name;
    std::array<long double, kRxBandCount> LossPer100m;
};
constexpr std::array<TabulatedCoax, kCoaxTypeCount - kFittedCoaxCount> kTabulatedCoax{{
    //                        50       144      220      432      900      1296     2304     3456  5760   10368  24048 47088
    {"RG - 8",             {4.6358L, 8.1135L, 10.2034L, 10.2034L, 22.5197L, 27.9134L, 0, 0, 0, 0, 0, 0}},
    {"RG - 11 (75)",       {3.2808L, 6.2336L, 12.1391L, 17.7165L, 17.7165L, 20.3412L, 0, 0, 0, 0, 0, 0}},
    {"RG - 58",            {10.1706L, 20.3412L, 24.2782L, 34.7769L, 54.1339L, 69.2257L, 105.643L, 0, 0, 0, 0, 0}},
    {"RG - 213",           {5.2493L, 9.1864L, 11.4829L, 17.3885L, 26.2467L, 33.1365L, 49.8688L, 0, 0, 0, 0, 0}},
    {"RG - 214",           {5.2493L, 9.1864L, 11.4829L, 17.3885L, 26.2467L, 33.1365L, 49.8688L, 0, 0, 0, 0, 0}},
    {"9913 ( Belden)",     {2.9528L, 5.2493L, 9.1864L, 13.7795L, 17.0604L, 25.2625L, 45.2756L, 0, 0, 0, 0, 0}},
    {"FSJ1-50A (¼')",      {4.1339L, 4.1339L, 8.5302L, 12.3031L, 18.4055L, 23.622L, 30.7L, 38.2L, 52.7L, 71.2L, 0, 0}},
    {"FSJ2-50A 3/8\")", {2.7625L, 2.7625L, 5.9711L, 8.3661L, 12.5328L, 15.748L, 21.2L, 26.6L, 35.5L, 50.8L, 0, 0}},
    {"FSJ4-50B (½\")",     {2.3753L, 3.937L, 5.1837L, 7.3819L, 11.0892L, 13.7795L, 19.1L, 24.2L, 32, 47.9L, 0, 0}},
    {"LDF2-50  (3/8\")", {2.395L, 3.937L, 5.4134L, 7.2178L, 10.8694L, 13.5L, 18.4L, 23, 31.5L, 43.89L, 0, 0}},
    {"LDF4-50A (½\" )", {1.519L, 2.7723L, 3.4449L, 4.5604L, 7.2507L, 8.5L, 11.5L, 14.4L, 19, 0, 0, 0}},
    {"LDF5-50A (7/8\")", {0.7841L, 1.5682L, 1.8373L, 2.395L, 4.0354L, 4.7507L, 6.63L, 8.37L, 0, 0, 0, 0}},
    {"LDF6-50  (1¼ )", {0.6266L, 1.1155L, 1.3648L, 2.3524L, 2.9921L, 3.4252L, 4.8327L, 0, 0, 0, 0, 0}},
    {"LDF7-50A (1 5/8\")", {0.5118L, 0.9186L, 1.1319L, 1.8865L, 2.5164L, 2.6247L, 4.101L, 0, 0, 0, 0, 0}},
    {"LDF8-50A (2¼\")", {0.4101L, 0.7448L, 0.7152L, 1.3845L, 2.103L, 2.5591L, 3.1365L, 0, 0, 0, 0, 0}},
    {"Aircell 7",          {4.52L, 7.6L, 5.5L, 8.4L, 12.5L, 15.6L, 22.5L, 27, 38, 0, 0, 0}},
    {"Aircom Plus",        {2.6L, 4.6L, 9.04L, 13.6L, 20.5L, 24.84L, 35.6L, 45, 60, 0, 0, 0}},
    {"Ecoflex 10",         {2.8L, 4.9L, 5.8L, 8.9L, 13.5L, 16.5L, 23.6L, 29.5L, 38.5L, 0, 0, 0}},
    {"Ecoflex15",          {1.96L, 3.4L, 4.05L, 6.1L, 9.1L, 11.4L, 16.3L, 19.5L, 26.5L, 0, 0, 0}},
    {"Andrews HJ4-50A", {1.88L, 3.33L, 3.87L, 5.7L, 8.68L, 10.5L, 14.8L, 18.5L, 25.5L, 37.5L, 0, 0}},
    {"Andrews HJ5-50A", {0.846L, 1.45L, 1.85L, 2.65L, 3.94L, 4.85L, 6.79L, 8.5L, 11.85L, 0, 0, 0}},
    {"Andrews HJ7-50A", {0.465L, 0.75L, 1.1L, 1.4L, 2.16L, 2.8L, 2.71L, 0, 0, 0, 0, 0}},
}};

// The loss of one connector: a fixed figure, or c·√(f/1000) with f in MHz
// (c times the square root of the frequency in GHz).
struct ConnectorLoss {
    bool RootGHz;
    long double Value;   // dB, or c when RootGHz
};
constexpr ConnectorLoss F(long double db) { return {false, db}; }
constexpr ConnectorLoss R(long double c) { return {true, c}; }

struct ConnectorRow {
    const char* Name;
    std::array<ConnectorLoss, kRxBandCount> Loss;
};
constexpr std::array<ConnectorRow, kConnectorTypeCount> kConnectors{{
    //                 50        144       220       432        900        1296       2304      3456       5760      10368     24048     47088
    {"PL259",          {F(0.02L), F(0.05L), F(0.08L), F(0.1L), F(0.2L), F(0.25L), F(0), F(0), F(0), F(0), F(0), F(0)}},
    {"BNC",            {F(0.01L), F(0.01L), F(0.01L), F(0.025L), F(0.025L), F(0.025L), F(0.08L), F(0.075L), F(0.1L), F(0.18L), F(0), F(0)}},
    {"Type N",         {R(0.05L), R(0.05L), R(0.05L), R(0.05L), R(0.05L), R(0.05L), R(0.05L), R(0.05L), R(0.05L), F(0), F(0), F(0)}},
    {"Andrews",        {F(0.01L), F(0.01L), F(0.01L), F(0.035L), F(0.035L), F(0.045L), F(0.07L), F(0.07L), F(0.08L), F(0.1L), F(0), F(0)}},
    {"SM seris",       {R(0.03L), R(0.03L), R(0.03L), R(0.03L), R(0.03L), R(0.03L), R(0.03L), R(0.03L), R(0.03L), R(0.03L), R(0.03L), R(0.03L)}},
    {"7/16 DIN 47223", {R(0.05L), R(0.05L), R(0.05L), R(0.05L), R(0.05L), R(0.05L), R(0.05L), R(0.05L), R(0.05L), R(0.05L), R(0.05L), R(0.05L)}},
}};

}  // namespace

int RxBandRow(int bandIndex) {
    if (bandIndex < 0) return 0;
    if (bandIndex >= kRxBandCount) return kRxBandCount - 1;
    return bandIndex;
}

long double RxBandFrequencyMHz(int bandIndex) { return kRxBands[RxBandRow(bandIndex)].FrequencyMHz; }

long double RxBandDefaultColdSkyK(int bandIndex) { return kRxBands[RxBandRow(bandIndex)].DefaultColdSkyK; }

std::optional<long double> CoaxLossPer100m(int coaxType, int bandIndex) {
    if (coaxType < 0 || coaxType >= kCoaxTypeCount) return std::nullopt;
    const int band = RxBandRow(bandIndex);
    if (coaxType < kFittedCoaxCount) {
        if (band > kFittedLastBand) return 0.0L;
        const FittedCoax& c = kFittedCoax[coaxType];
        const long double f = kRxBands[band].FrequencyMHz;
        return (c.K1 * std::sqrt(f) + c.K2 * f) * kRxFeetPerMetre;
    }
    return kTabulatedCoax[coaxType - kFittedCoaxCount].LossPer100m[band];
}

std::optional<long double> ConnectorLossEachDb(int connectorType, int bandIndex) {
    if (connectorType < 0 || connectorType >= kConnectorTypeCount) return std::nullopt;
    const int band = RxBandRow(bandIndex);
    const ConnectorLoss& c = kConnectors[connectorType].Loss[band];
    if (!c.RootGHz) return c.Value;
    return std::sqrt(kRxBands[band].FrequencyMHz / 1000.0L) * c.Value;
}

std::string_view CoaxName(int coaxType) {
    if (coaxType < 0 || coaxType >= kCoaxTypeCount) return {};
    if (coaxType < kFittedCoaxCount) return kFittedCoax[coaxType].Name;
    return kTabulatedCoax[coaxType - kFittedCoaxCount].Name;
}

std::string_view ConnectorName(int connectorType) {
    if (connectorType < 0 || connectorType >= kConnectorTypeCount) return {};
    return kConnectors[connectorType].Name;
}

}  // namespace moonrig
