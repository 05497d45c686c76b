// The receiver calculator's band, cable and connector tables: fitted rows
// against their formula, spot values of the measured rows, and the shape of
// the "unsuitable" zeros.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "receiver/rx_tables.h"

using namespace moonrig;

namespace {

struct Cell {
    const char* what;
    int row;
    int band;
    long double want;
    long double tol;
};

}  // namespace

TEST(ReceiverTables, Bands) {
    const long double mhz[kRxBandCount] = {50, 144, 220, 432, 900, 1296, 2304, 3456, 5760, 10368, 24048, 47088};
    const long double skyK[kRxBandCount] = {3200, 300, 150, 40, 15, 10, 9, 9, 9, 10, 40, 70};
    for (int b = 0; b < kRxBandCount; ++b) {
        EXPECT_EQ(RxBandFrequencyMHz(b), mhz[b]) << "band " << b;
        EXPECT_EQ(RxBandDefaultColdSkyK(b), skyK[b]) << "band " << b;
    }
    EXPECT_EQ(RxBandFrequencyMHz(14), 47088) << "main-window rows above 11 are the last band";
    EXPECT_EQ(RxBandFrequencyMHz(-1), 50);
}

TEST(ReceiverTables, CableLosses) {
    const Cell cells[] = {
        {"LMR-400 at 1296 MHz", 5, 5, 15.549L, 0.0005L},
        {"LMR-400 at 10368 MHz (unsuitable)", 5, 9, 0, 0},
        {"LMR-100A at 50 MHz", 0, 0, (0.70914L * std::sqrt(50.0L) + 0.00174L * 50) * 3.2808399L, 1e-15L},
        {"LMR-1700 at 5760 MHz", 10, 8, (0.02646L * std::sqrt(5760.0L) + 0.00016L * 5760) * 3.2808399L, 1e-15L},
        {"RG - 8 at 50 MHz", 11, 0, 4.6358L, 0},
        {"RG - 58 at 2304 MHz", 13, 6, 105.643L, 0},
        {"RG - 58 at 3456 MHz (unsuitable)", 13, 7, 0, 0},
        {"LDF5-50A at 1296 MHz", 22, 5, 4.7507L, 0},
        {"LDF6-50 at 1296 MHz", 23, 5, 3.4252L, 0},
        {"LDF8-50A at 220 MHz", 25, 2, 0.7152L, 0},
        {"FSJ1-50A at 10368 MHz", 17, 9, 71.2L, 0},
        {"HJ7-50A at 2304 MHz", 32, 6, 2.71L, 0},
        {"Air hardline 1/2 at 10368 MHz", 30, 9, 37.5L, 0},
    };
    for (const auto& c : cells) {
        const auto got = CoaxLossPer100m(c.row, c.band);
        ASSERT_TRUE(got) << c.what;
        EXPECT_NEAR(*got, c.want, c.tol) << c.what << ": want " << static_cast<double>(c.want) << ", got "
                                         << static_cast<double>(*got);
    }
    EXPECT_FALSE(CoaxLossPer100m(kCoaxTypeCount, 5)) << "the empty selector item has no row";
    EXPECT_FALSE(CoaxLossPer100m(-1, 5));
}

// Every cable is usable from 50 MHz up to some band and unsuitable above it:
// a stray 0 or a lost 0 in the table shows up here.
TEST(ReceiverTables, EachCableIsUsableUpToABandAndUnsuitableAbove) {
    const int lastUsable[kCoaxTypeCount] = {
        8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,   // fitted rows: up to 5760 MHz
        5, 5, 6, 6, 6, 6,                  // RG types and 9913
        9, 9, 9, 9, 8, 7, 6, 6, 6,         // jumpers and foam hardline
        8, 8, 8, 8, 9, 8, 6,               // semi-air, foam flex, air hardline
    };
    for (int row = 0; row < kCoaxTypeCount; ++row) {
        EXPECT_FALSE(CoaxName(row).empty()) << "row " << row;
        for (int b = 0; b < kRxBandCount; ++b) {
            const long double loss = *CoaxLossPer100m(row, b);
            if (b <= lastUsable[row])
                EXPECT_GT(loss, 0) << std::string(CoaxName(row)) << " at band " << b;
            else
                EXPECT_EQ(loss, 0) << std::string(CoaxName(row)) << " at band " << b;
        }
    }
}

TEST(ReceiverTables, ConnectorLosses) {
    const Cell cells[] = {
        {"Type N at 432 MHz", 2, 3, 0.0329L, 0.00005L},
        {"Type N at 10368 MHz", 2, 9, 0, 0},
        {"SM seris at 47088 MHz", 4, 11, 0.2059L, 0.00005L},
        {"7/16 DIN at 1296 MHz", 5, 5, std::sqrt(1.296L) * 0.05L, 1e-18L},
        {"PL259 at 1296 MHz", 0, 5, 0.25L, 0},
        {"PL259 at 2304 MHz", 0, 6, 0, 0},
        {"BNC at 10368 MHz", 1, 9, 0.18L, 0},
        {"BNC at 24048 MHz", 1, 10, 0, 0},
        {"Hardline at 1296 MHz", 3, 5, 0.045L, 0},
        {"Hardline at 24048 MHz", 3, 10, 0, 0},
    };
    for (const auto& c : cells) {
        const auto got = ConnectorLossEachDb(c.row, c.band);
        ASSERT_TRUE(got) << c.what;
        EXPECT_NEAR(*got, c.want, c.tol) << c.what << ": want " << static_cast<double>(c.want) << ", got "
                                         << static_cast<double>(*got);
    }
    EXPECT_FALSE(ConnectorLossEachDb(kConnectorTypeCount, 5));
    EXPECT_EQ(ConnectorName(4), "SM seris");
}
