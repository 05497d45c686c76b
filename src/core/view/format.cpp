#include "view/format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace moonrig {

namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                   1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
constexpr int kMostFastDecimals = 17;
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
constexpr double kTwoTo52 = 4503599627370496.0;

// "%.*f" of a finite d whose scaled magnitude |d|·10^decimals is below 2^52,
// rounded as printf rounds: to the nearest of the exact binary value, ties to
// even. The product is taken exactly as hi + lo (lo from a fused multiply-add),
// so a value just beside a half is never mistaken for one. Returns the end of
// the text, or nullptr when the value is out of this range.
char* FixedInRange(char* out, double d, int decimals) {
    if (decimals < 0 || decimals > kMostFastDecimals) return nullptr;
    const double a = std::fabs(d);
    const double scale = kPowersOfTen[decimals];
    const double hi = a * scale;
    if (!(hi < kTwoTo52)) return nullptr;
    const double lo = std::fma(a, scale, -hi);   // a·scale = hi + lo exactly
    auto n = static_cast<std::uint64_t>(hi);     // the floor: hi is not negative
    const double part = hi - static_cast<double>(n);   // exact: hi is below 2^52
    if (part > 0.5 || (part == 0.5 && (lo > 0 || (lo == 0 && (n & 1))))) ++n;

    // The digits of n from the right, two at a time.
    char digits[24];
    char* const last = digits + sizeof digits;
    char* p = last;
    while (n >= 100) {
        const auto pair = static_cast<unsigned>(n % 100) * 2;
        n /= 100;
        *--p = kDigitPairs[pair + 1];
        *--p = kDigitPairs[pair];
    }
    if (n >= 10) {
        *--p = kDigitPairs[n * 2 + 1];
        *--p = kDigitPairs[n * 2];
    } else {
        *--p = static_cast<char>('0' + n);
    }
    while (last - p <= decimals) *--p = '0';   // at least one digit before the point

    if (std::signbit(d)) *out++ = '-';
    const auto whole = (last - p) - decimals;
    std::memcpy(out, p, static_cast<size_t>(whole));
    out += whole;
    if (decimals > 0) {
        *out++ = '.';
        std::memcpy(out, p + whole, static_cast<size_t>(decimals));
        out += decimals;
    }
    return out;
}

}  // namespace

char* FormatFixed(char* out, char* end, Real v, int decimals) {
    const double d = static_cast<double>(v);
    if (!std::isfinite(d)) {
        const char* t = d != d ? "nan" : d > 0 ? "inf" : "-inf";
        while (*t && out < end) *out++ = *t++;
        return out;
    }
    if (end - out >= 48)
        if (char* done = FixedInRange(out, d, decimals)) return done;
    // Large numbers and many decimals: the library's exact conversion, which
    // rounds like printf's %.*f.
    auto r = std::to_chars(out, end, d, std::chars_format::fixed, decimals);
    if (r.ec == std::errc()) return r.ptr;
    const int n = std::snprintf(out, static_cast<size_t>(end - out), "%.*e", decimals, d);
    return n < 0 ? out : std::min(out + n, end - 1);
}

std::string Fixed(Real v, int decimals) {
    char buf[400];
    return std::string(buf, FormatFixed(buf, buf + sizeof buf, v, decimals));
}

void AppendFixed(std::string& text, Real v, int decimals) {
    char buf[400];
    text.append(buf, FormatFixed(buf, buf + sizeof buf, v, decimals));
}

std::string FixedWidth(Real v, int width, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, static_cast<double>(v));
    return buf;
}

std::string Grouped(Real v, int decimals) {
    char buf[400];
    const char* end = FormatFixed(buf, buf + sizeof buf, v, decimals);
    const char* s = buf;
    std::string out;
    out.reserve(static_cast<size_t>(end - s) + 8);
    if (*s == '-') out += *s++;
    const char* point = s;
    while (point < end && *point != '.') ++point;
    for (const char* p = s; p < point; ++p) {
        out += *p;
        const auto left = point - p - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    out.append(point, end);
    return out;
}

}  // namespace moonrig
