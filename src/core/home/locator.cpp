#include "home/locator.h"

#include <cmath>

namespace moonrig {
namespace {

// Integer part, saturated: a position read from a damaged-but-finite file
// may be any size, and converting that to int must not be undefined.
int Whole(long double x) {
    constexpr long double kLimit = 1e9L;
    if (x > kLimit) return static_cast<int>(kLimit);
    if (x < -kLimit) return -static_cast<int>(kLimit);
    return static_cast<int>(x);  // truncates toward zero
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool In(char c, char first, char last) { return c >= first && c <= last; }

}  // namespace

Dms SplitDegrees(long double degrees) {
    const long double v = std::fabs(degrees);
    Dms d;
    d.Degrees = Whole(v);
    const long double r = (v - d.Degrees) * 60;
    d.Minutes = Whole(r);
    long double s = Whole((r - d.Minutes) * 600 + 0.5L) / 10.0L;
    if (s > 59) {
        ++d.Minutes;
        s = 0;
    }
    d.Seconds = Whole(s);
    return d;
}

long double JoinDegrees(const Dms& dms, bool negative) {
    const long double v = dms.Degrees + dms.Minutes / 60.0L + dms.Seconds / 3600.0L;
    return negative ? -v : v;
}

Dms ClampTypedDms(Dms typed, bool latitude) {
    const int maxDegrees = latitude ? 90 : 180;
    if (typed.Degrees > maxDegrees) typed.Degrees = maxDegrees;
    if (typed.Minutes >= 60) typed.Minutes = 59;
    if (typed.Seconds >= 60) typed.Seconds = 59;
    return typed;
}

char LatHemisphere(long double lat) { return lat >= 0 ? 'N' : 'S'; }
char LonHemisphere(long double lon) { return lon > 0 ? 'E' : 'W'; }

std::string PositionToLocator(long double lat, long double lon) {
    long double w = JoinDegrees(SplitDegrees(lon), lon > 0);  // west positive
    long double a = JoinDegrees(SplitDegrees(lat), lat < 0);
    if (w == 0) w = 1e-11L;
    if (a == 0) a = 1e-11L;
    if (w < 0) w += 360;
    long double x = 180 - w;  // degrees east of 180 W
    if (x < 0) x += 360;

    std::string loc(6, ' ');
    const int field = Whole(x / 20);
    loc[0] = static_cast<char>('A' + field);
    loc[2] = static_cast<char>('0' + Whole((x - 20 * field) / 2));
    loc[4] = static_cast<char>('a' + Whole((x / 2 - Whole(x / 2)) * 24));

    const long double up = a + 90;  // degrees north of the south pole
    const int f = Whole(up / 10);
    const int q = Whole(up - 10 * f);
    loc[1] = static_cast<char>('A' + f);
    loc[3] = static_cast<char>('0' + q);
    loc[5] = static_cast<char>('a' + Whole((up - 10 * f - q) * 24));
    return loc;
}

std::optional<LocatorPosition> LocatorToPosition(std::string_view typed) {
    if (typed.size() < 6) return std::nullopt;
    std::string s(typed.substr(0, 6));
    for (int i : {0, 1, 4, 5}) s[i] = Upper(s[i]);
    if (!In(s[0], 'A', 'R') || !In(s[1], 'A', 'R') || !In(s[2], '0', '9') || !In(s[3], '0', '9') ||
        !In(s[4], 'A', 'X') || !In(s[5], 'A', 'X'))
        return std::nullopt;

    LocatorPosition p;
    p.Locator = s.substr(0, 4) + Lower(s[4]) + Lower(s[5]);
    const int l1 = s[0] - 'A', l2 = s[1] - 'A', d3 = s[2] - '0', d4 = s[3] - '0', l5 = s[4] - 'A', l6 = s[5] - 'A';

    // The centre of the sub-square: half of 1/12 degree of longitude and of
    // 1/24 degree of latitude beyond its corner.
    long double w = 180 - 20 * l1 - 2 * d3 - l5 / 12.0L - 1 / 24.0L;  // west positive
    if (w < 0) w += 360;
    if (w > 180) w -= 360;
    const long double a = 10 * l2 - 90 + d4 + l6 / 24.0L + 1 / 48.0L;
    // Never 0: the centre is always 1/24 or 1/48 degree off a line.
    p.LonHemisphere = w < 0 ? 'E' : 'W';
    p.LatHemisphere = a < 0 ? 'S' : 'N';
    p.LatDms = SplitDegrees(a);
    p.LonDms = SplitDegrees(w);
    p.Lat = JoinDegrees(p.LatDms, p.LatHemisphere == 'S');
    p.Lon = JoinDegrees(p.LonDms, p.LonHemisphere == 'W');
    return p;
}

}  // namespace moonrig
