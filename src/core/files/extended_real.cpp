#include "files/extended_real.h"

#include <cmath>
#include <limits>

namespace moonrig::files {
namespace {

constexpr int kBias = 16383;
constexpr int kMaxExponent = 0x7FFF;           // all ones: infinities and NaNs
constexpr std::uint64_t kIntegerBit = 1ULL << 63;
// A denormal (exponent field 0) is mantissa × 2^(1 − 16383 − 63).
constexpr int kDenormalScale = kBias - 1 + 63;  // 16445

ExtendedRealBytes Pack(bool negative, int exponent, std::uint64_t mantissa) {
    ExtendedRealBytes b{};
    for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
    b[8] = static_cast<std::uint8_t>(exponent & 0xFF);
    b[9] = static_cast<std::uint8_t>(((exponent >> 8) & 0x7F) | (negative ? 0x80 : 0));
    return b;
}

// Round a long double in [0, 2^64] to a whole number, ties to even. Exact
// (no rounding at all) where long double has 64 bits of mantissa.
long double RoundToWhole(long double x) {
    long double whole = std::floor(x);
    long double fraction = x - whole;
    if (fraction > 0.5L || (fraction == 0.5L && std::fmod(whole, 2.0L) != 0)) whole += 1;
    return whole;
}

// x in [0, 2^64)
std::uint64_t ToUint64(long double x) {
    // Split in two halves so that no conversion ever sees a value >= 2^63,
    // which some long double formats cannot convert directly.
    long double high = std::floor(std::ldexp(x, -32));
    long double low = x - std::ldexp(high, 32);
    return (static_cast<std::uint64_t>(high) << 32) | static_cast<std::uint64_t>(low);
}

long double FromUint64(std::uint64_t m) {
    // Two exact 32-bit halves; the sum is exact where long double has at
    // least 64 bits of mantissa and correctly rounded otherwise.
    return std::ldexp(static_cast<long double>(m >> 32), 32) + static_cast<long double>(m & 0xFFFFFFFFu);
}

}  // namespace

ExtendedRealBytes EncodeExtendedReal(long double value) {
    const bool negative = std::signbit(value);
    if (std::isnan(value)) return Pack(negative, kMaxExponent, kIntegerBit | (1ULL << 62));
    if (std::isinf(value)) return Pack(negative, kMaxExponent, kIntegerBit);
    const long double magnitude = std::fabs(value);
    if (magnitude == 0) return Pack(negative, 0, 0);

    int e = 0;
    const long double fraction = std::frexp(magnitude, &e);  // magnitude = fraction × 2^e, fraction in [0.5, 1)
    int exponent = e - 1 + kBias;
    if (exponent >= 1) {
        long double m = RoundToWhole(std::ldexp(fraction, 64));
        if (m == std::ldexp(1.0L, 64)) {  // rounding carried into the next binade
            m = std::ldexp(1.0L, 63);
            ++exponent;
        }
        if (exponent >= kMaxExponent) return Pack(negative, kMaxExponent, kIntegerBit);
        return Pack(negative, exponent, ToUint64(m));
    }
    // Denormal: the mantissa counts units of 2^-16445.
    const long double m = RoundToWhole(std::ldexp(magnitude, kDenormalScale));
    const std::uint64_t mantissa = ToUint64(m);
    // A mantissa that rounded up to 2^63 is the smallest normal value.
    return Pack(negative, mantissa & kIntegerBit ? 1 : 0, mantissa);
}

std::optional<long double> DecodeExtendedReal(std::span<const std::uint8_t, kExtendedRealSize> b) {
    std::uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i) mantissa = (mantissa << 8) | b[i];
    const int exponent = ((b[9] & 0x7F) << 8) | b[8];
    const bool negative = (b[9] & 0x80) != 0;

    if (exponent == kMaxExponent) return std::nullopt;                     // infinity or NaN
    if (exponent != 0 && (mantissa & kIntegerBit) == 0) return std::nullopt;  // unnormal

    long double magnitude = exponent == 0
        ? std::ldexp(FromUint64(mantissa), -kDenormalScale)
        : std::ldexp(FromUint64(mantissa), exponent - kBias - 63);
    if (!std::isfinite(magnitude)) return std::nullopt;
    return negative ? -magnitude : magnitude;
}

}  // namespace moonrig::files
