#pragma once
// Decimal degrees, degrees/minutes/seconds and the six-character Maidenhead
// grid locator, each convertible to the others. Pure functions: the home
// data window calls them on every key release.
#include <optional>
#include <string>
#include <string_view>

namespace moonrig {

// Whole degrees, minutes and seconds, all without sign.
struct Dms {
    int Degrees = 0;
    int Minutes = 0;
    int Seconds = 0;
};

// |degrees| split, the seconds rounded to a tenth and then cut to whole
// seconds; seconds that round above 59 carry into the minutes (which may so
// reach 60; nothing carries into the degrees).
Dms SplitDegrees(long double degrees);

// D + M/60 + S/3600, negated when `negative`.
long double JoinDegrees(const Dms& dms, bool negative);

// What the window's six whole-number boxes keep of a typed value: latitude
// degrees above 90 become 90, longitude degrees above 180 become 180,
// minutes and seconds of 60 or more become 59.
Dms ClampTypedDms(Dms typed, bool latitude);

// Hemisphere letters as the window shows them: "N" for 0 and above, else "S";
// "E" above 0, else "W" (so longitude 0 shows "W").
char LatHemisphere(long double lat);
char LonHemisphere(long double lon);

// The locator of a position (degrees, north and east positive), computed
// from its degrees/minutes/seconds split. A latitude or longitude of exactly
// 0 counts as 1e-11 degrees north or west: (0, 0) is IJ90xa. Field letters
// upper case, sub-square letters lower case. 90 degrees north gives a second
// letter "S", which LocatorToPosition does not accept back.
std::string PositionToLocator(long double lat, long double lon);

struct LocatorPosition {
    std::string Locator;  // normalised: "QF22lb"
    long double Lat = 0;  // degrees, north positive, centre of the sub-square
    long double Lon = 0;  // degrees, east positive
    char LatHemisphere = 'N';
    char LonHemisphere = 'E';
    Dms LatDms;
    Dms LonDms;
};

// The centre of the sub-square a typed locator names. The first six
// characters count; letters may be either case. Nothing when fewer than six
// characters are given or they are not a locator (fields A-R, squares 0-9,
// sub-squares A-X): the position then stays as it was.
std::optional<LocatorPosition> LocatorToPosition(std::string_view typed);

}  // namespace moonrig
