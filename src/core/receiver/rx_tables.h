#pragma once
// The receiver calculator's fixed tables: its twelve bands, the loss of 33
// coax types and of six connector types at each band. The data live in
// rx_tables.cpp and nowhere else; these functions are the only way in.
#include <optional>
#include <string_view>

namespace moonrig {

inline constexpr int kRxBandCount = 12;
inline constexpr int kCoaxTypeCount = 33;       // rows of the cable table
inline constexpr int kConnectorTypeCount = 6;   // rows of the connector table
inline constexpr long double kRxFeetPerMetre = 3.2808399L;

// Table row used for a band index: the index itself for 0..11; a main-window
// band row above 11 stands for the last band (47088 MHz), and a negative
// index (only a damaged file can hold one) for the first.
int RxBandRow(int bandIndex);

long double RxBandFrequencyMHz(int bandIndex);
long double RxBandDefaultColdSkyK(int bandIndex);

// Loss of a cable type at a band in dB per 100 m; 0 means the type is
// unsuitable at that band. Nothing for a row outside the table (the empty
// last item of the cable 2 selector, or a damaged file).
std::optional<long double> CoaxLossPer100m(int coaxType, int bandIndex);

// Loss of one connector in dB; 0 means it adds nothing at that band. Nothing
// for a row outside the table.
std::optional<long double> ConnectorLossEachDb(int connectorType, int bandIndex);

// Selector texts; an empty view for a row outside the table.
std::string_view CoaxName(int coaxType);
std::string_view ConnectorName(int connectorType);

}  // namespace moonrig
