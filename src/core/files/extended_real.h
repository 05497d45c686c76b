#pragma once
// The 80-bit extended reals of our data files: 64-bit mantissa with an
// explicit integer bit, then a sign bit and a 15-bit exponent (bias 16383),
// little-endian, 10 bytes. Encoding and decoding go through frexp/ldexp and
// bit operations, so they give the same bytes whatever layout the compiler
// uses for long double; where long double is this very format (x87), a value
// decoded and encoded again gives back the same 10 bytes.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace moonrig::files {

inline constexpr std::size_t kExtendedRealSize = 10;  // bytes
using ExtendedRealBytes = std::array<std::uint8_t, kExtendedRealSize>;

// Rounds to the nearest 64-bit mantissa (ties to even) where long double is
// wider. Infinities and NaNs are encoded as such (a quiet NaN), though no file
// we write should ever hold one; a value beyond the format's range becomes an
// infinity.
ExtendedRealBytes EncodeExtendedReal(long double value);

// Zero, negative zero, normal values and denormals (pseudo-denormals too, as
// the x87 reads them) decode to their value. An infinity, a NaN, or an
// exponent without its integer bit (an "unnormal", which the x87 refuses as
// an invalid operand) gives nothing: such bytes are damage, not a value. A
// value the local long double cannot hold also gives nothing.
std::optional<long double> DecodeExtendedReal(std::span<const std::uint8_t, kExtendedRealSize> bytes);

}  // namespace moonrig::files
