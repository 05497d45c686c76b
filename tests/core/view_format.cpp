// The panels' number formats write exactly what printf's "%.*f" writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "view/format.h"

using moonrig::Fixed;
using moonrig::Grouped;
using moonrig::Real;

namespace {

std::string Printf(double v, int decimals) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

}  // namespace

TEST(PanelFormat, FixedRoundsAsPrintfAtTiesAndBesideThem) {
    // Exact binary halves go to the even neighbour; decimal "halves" that are
    // not exact in binary (1.005, 2.675) go the way their binary value lies;
    // the next doubles either side of an exact half go their own way.
    const double half = 0.125;
    const struct {
        double v;
        int decimals;
    } cases[] = {
        {0.5, 0},     {1.5, 0},     {2.5, 0},      {-2.5, 0},     {0.125, 2},   {0.375, 2},
        {1.005, 2},   {2.675, 2},   {1.045, 2},    {-0.001, 2},   {-0.0, 1},    {0.0, 3},
        {std::nextafter(half, 1.0), 2}, {std::nextafter(half, 0.0), 2}, {4503599627370495.5, 0},
        {4503599627370497.0, 0}, {1e15 + 0.3, 1}, {123456789.123456789, 9}, {1e-7, 17},
        {299792.458, 3}, {26.925, 2}, {-16.7805, 3}, {1e300, 2}, {5e-324, 2}, {0.1, 20},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fixed(c.v, c.decimals), Printf(c.v, c.decimals)) << c.v << " with " << c.decimals << " decimals";
}

TEST(PanelFormat, FixedAgreesWithPrintfOverEveryMagnitude) {
    std::mt19937_64 rng(20261213);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-9, 17), decimals(0, 6);
    for (int i = 0; i < 200000; ++i) {
        double v = mantissa(rng) * std::pow(10.0, exponent(rng));
        const int d = decimals(rng);
        // Every other value lands on a multiple of half the last decimal, where the ties are.
        if (i % 2) v = std::round(v * std::pow(10.0, d) * 2) / (std::pow(10.0, d) * 2);
        const std::string want = Printf(v, d);
        ASSERT_EQ(Fixed(v, d), want) << "%.17g of " << v << " with " << d << " decimals";
    }
}

TEST(PanelFormat, FixedOfLongDoubleGoesThroughDouble) {
    // The panels show the 80-bit value as the nearest double, as they always have.
    const Real v = 0.125L + 1e-19L;
    EXPECT_EQ(Fixed(v, 2), Printf(static_cast<double>(v), 2));
    EXPECT_EQ(Fixed(std::numeric_limits<Real>::quiet_NaN(), 2), "nan");
    EXPECT_EQ(Fixed(-std::numeric_limits<Real>::infinity(), 2), "-inf");
}

TEST(PanelFormat, GroupedThousands) {
    const struct {
        Real v;
        int decimals;
        const char* want;
    } cases[] = {
        {384400, 0, "384,400"}, {1234567.891L, 2, "1,234,567.89"}, {-1234.5L, 1, "-1,234.5"},
        {999.5L, 0, "1,000"},   {12, 0, "12"},                     {-0.4L, 0, "-0"},
        {0.62L * 405500, 0, "251,410"},
    };
    for (const auto& c : cases) EXPECT_EQ(Grouped(c.v, c.decimals), c.want) << static_cast<double>(c.v);
}
