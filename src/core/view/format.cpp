#include "view/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace moonrig {

std::string Fixed(Real v, int decimals) {
    // to_chars rounds exactly like printf's %.*f and is several times faster:
    // the panels are formatted on every click.
    char buf[400];
    const double d = static_cast<double>(v);
    if (!std::isfinite(d)) return d != d ? "nan" : d > 0 ? "inf" : "-inf";
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) {
        std::snprintf(buf, sizeof buf, "%.*e", decimals, d);
        return buf;
    }
    return std::string(buf, r.ptr);
}

std::string FixedWidth(Real v, int width, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, static_cast<double>(v));
    return buf;
}

std::string Grouped(Real v, int decimals) {
    const std::string s = Fixed(v, decimals);
    const size_t sign = (s[0] == '-') ? 1 : 0;
    size_t end = s.find('.');
    if (end == std::string::npos) end = s.size();
    std::string out = s.substr(0, sign);
    for (size_t i = sign; i < end; ++i) {
        out += s[i];
        const size_t left = end - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out + s.substr(end);
}

}  // namespace moonrig
