// The 10-byte extended reals of our data files: bytes worked out by hand,
// round trips across the whole range, and damage refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "files/extended_real.h"

using moonrig::files::DecodeExtendedReal;
using moonrig::files::EncodeExtendedReal;
using moonrig::files::ExtendedRealBytes;

namespace {

std::string Hex(const ExtendedRealBytes& b) {
    std::string s;
    char buf[4];
    for (auto x : b) {
        std::snprintf(buf, sizeof buf, "%02X ", x);
        s += buf;
    }
    return s;
}

using Limits = std::numeric_limits<long double>;
constexpr bool kNativeX87 = Limits::digits == 64 && Limits::max_exponent == 16384;

}  // namespace

// Each row: mantissa bytes (little-endian), then exponent low byte, then sign
// and exponent high bits.
TEST(ExtendedReal, BytesWorkedOutByHand) {
    struct Case {
        const char* what;
        long double value;
        ExtendedRealBytes bytes;
    };
    const Case cases[] = {
        // 1.0 = 1.000 × 2^0: exponent 16383 = 0x3FFF, mantissa only the integer bit.
        {"1.0", 1.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
        // -2.5 = -1.01b × 2^1: exponent 0x4000, mantissa 1010 0000 ..., sign set.
        {"-2.5", -2.5L, {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0}},
        // 0.1 = 1.1001 1001 1001 ...b × 2^-4: exponent 16379 = 0x3FFB. The 64
        // mantissa bits are 0xCCCC CCCC CCCC CCCC and the bits after them
        // 1100 ..., more than half a unit, so the last one rounds up to 0xCD.
        {"0.1", 0.1L, {0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}},
        // The smallest denormal, 2^-16445: exponent field 0, mantissa 1.
        {"2^-16445", std::ldexp(1.0L, -16445), {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"+0", 0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"-0", -0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}},
        // The largest finite value: exponent 0x7FFE, every mantissa bit set.
        {"largest", Limits::max(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x7F}},
        // The smallest normal value, 2^-16382: exponent 1, integer bit only.
        {"2^-16382", std::ldexp(1.0L, -16382), {0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hex(EncodeExtendedReal(c.value)), Hex(c.bytes)) << c.what;
        auto back = DecodeExtendedReal(c.bytes);
        ASSERT_TRUE(back) << c.what;
        EXPECT_EQ(*back, c.value) << c.what;
        EXPECT_EQ(std::signbit(*back), std::signbit(c.value)) << c.what;
    }
}

TEST(ExtendedReal, ValuesRoundTripAcrossTheRange) {
    const long double denormMin = std::ldexp(1.0L, -16445);
    const long double minNormal = std::ldexp(1.0L, -16382);
    const long double values[] = {
        0.0L, -0.0L, 1.0L, -1.0L, 0.1L, -2.5L, 290.0L, 356400.0L, 1.38e-23L, 3.14159265358979323846L,
        1e-4000L, 1e4000L, Limits::max(), -Limits::max(), Limits::min(), minNormal, denormMin, -denormMin,
        minNormal - denormMin,               // largest denormal
        minNormal + denormMin,               // just above the smallest normal
        std::nextafter(1.0L, 2.0L), std::nextafter(1.0L, 0.0L),
        std::ldexp(0x123456789ABCDEFull, -16445), // a denormal with many bits
    };
    for (long double v : values) {
        auto back = DecodeExtendedReal(EncodeExtendedReal(v));
        ASSERT_TRUE(back) << static_cast<double>(v);
        EXPECT_EQ(*back, v) << "value " << static_cast<double>(v) << " bytes " << Hex(EncodeExtendedReal(v));
        EXPECT_EQ(std::signbit(*back), std::signbit(v));
        if constexpr (kNativeX87) {
            // Here long double is the file format itself: the codec must give
            // exactly the bytes the processor holds.
            ExtendedRealBytes native{};
            std::memcpy(native.data(), &v, native.size());
            EXPECT_EQ(Hex(EncodeExtendedReal(v)), Hex(native)) << static_cast<double>(v);
        }
    }
}

// Any valid bit pattern read and written again gives the same 10 bytes.
TEST(ExtendedReal, RandomBytesRoundTripExactly) {
    std::mt19937_64 rng(20240601);
    for (int i = 0; i < 200000; ++i) {
        std::uint64_t mantissa = rng();
        int exponent = static_cast<int>(rng() % 0x7FFF);   // 0 .. 0x7FFE
        if (i % 8 == 0) exponent = static_cast<int>(rng() % 3);  // plenty of denormals and tiny normals
        if (exponent == 0) mantissa &= ~(1ULL << 63);
        else mantissa |= 1ULL << 63;
        bool negative = rng() & 1;
        ExtendedRealBytes b{};
        for (int k = 0; k < 8; ++k) b[k] = static_cast<std::uint8_t>(mantissa >> (8 * k));
        b[8] = static_cast<std::uint8_t>(exponent);
        b[9] = static_cast<std::uint8_t>((exponent >> 8) | (negative ? 0x80 : 0));
        auto v = DecodeExtendedReal(b);
        ASSERT_TRUE(v) << Hex(b);
        ASSERT_EQ(Hex(EncodeExtendedReal(*v)), Hex(b));
    }
}

TEST(ExtendedReal, InfinityNanAndUnnormalAreDamage) {
    const ExtendedRealBytes damaged[] = {
        {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F},           // +infinity
        {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF},           // -infinity
        {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F},           // quiet NaN
        {1, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F},           // signalling NaN
        {0, 0, 0, 0, 0, 0, 0, 0x00, 0xFF, 0x7F},           // pseudo-infinity
        {0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F},           // unnormal: exponent without integer bit
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // all ones
    };
    for (const auto& b : damaged) EXPECT_FALSE(DecodeExtendedReal(b)) << Hex(b);

    // Writing a non-finite value (never done on purpose) gives bytes that are
    // refused on reading rather than a plausible number.
    EXPECT_FALSE(DecodeExtendedReal(EncodeExtendedReal(std::numeric_limits<long double>::infinity())));
    EXPECT_FALSE(DecodeExtendedReal(EncodeExtendedReal(std::numeric_limits<long double>::quiet_NaN())));
}

// A pseudo-denormal (exponent 0 with the integer bit set) is read as the x87
// reads it, 2^-16382 × 1.m; it is written back in the normal form.
TEST(ExtendedReal, PseudoDenormalReadsAsTheProcessorDoes) {
    const ExtendedRealBytes pseudo{0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0};
    auto v = DecodeExtendedReal(pseudo);
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, std::ldexp(1.0L, -16382));
    EXPECT_EQ(Hex(EncodeExtendedReal(*v)), Hex(ExtendedRealBytes{0, 0, 0, 0, 0, 0, 0, 0x80, 1, 0}));
}
