#include "view/format.h"

#include <cmath>
#include <cstdio>

namespace moonrig {

std::string Fixed(Real v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*Lf", decimals, v);
    return buf;
}

std::string FixedWidth(Real v, int width, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.*Lf", width, decimals, v);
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
