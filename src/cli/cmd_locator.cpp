// moonrig-cli locator: grid locator to position and back, as the home data
// window converts them.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands.h"
#include "home/locator.h"
#include "link/fields.h"
#include "view/json.h"

namespace moonrig::cli {
namespace {

const char* kUsage =
    "usage: moonrig-cli locator LOCATOR [--json]\n"
    "       moonrig-cli locator LAT LON [--json]\n"
    "\n"
    "Converts a six-character grid locator (e.g. QF22lb, either case; as in the home\n"
    "data window, characters after the sixth are ignored) to the centre\n"
    "of its sub-square, or a position in decimal degrees (latitude -90..90, north\n"
    "positive; longitude -180..180, east positive) to its locator. Both ways the\n"
    "position is also shown in degrees, minutes and seconds with hemisphere letters.\n";

// Parses the text as a plain decimal number and then checks it against the domain d. Either
// failure throws a UsageError that names the value by what: a bad number carries the parser's
// reason, and an out-of-range value quotes the domain's own description.
long double ParseDegrees(const char* what, const std::string& text, const Domain& d) {
    std::string why;
    const auto v = ParseDecimalNumber(text, why);
    if (!v) throw UsageError{std::string(what) + " '" + text + "' " + why};
    if (!d.Contains(*v)) throw UsageError{std::string(what) + " must lie within " + d.Describe() + " degrees"};
    return *v;
}

// Writes into a fixed 64-byte buffer, where snprintf truncates rather than overflows. The degree,
// prime and double-prime signs are multibyte characters and count toward that size.
std::string DmsText(const Dms& d, char hemisphere) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d° %d′ %d″ %c", d.Degrees, d.Minutes, d.Seconds, hemisphere);
    return buf;
}

// Prints three rows, each with a two-space indent and a label padded to 9 characters. Latitude and
// longitude get six decimals in a 12-wide field, followed by their degrees-minutes-seconds form.
void PrintTable(const LocatorPosition& p) {
    std::printf("  %-9s %s\n", "Locator", p.Locator.c_str());
    std::printf("  %-9s %12.6Lf  %s\n", "HomeLat", p.Lat, DmsText(p.LatDms, p.LatHemisphere).c_str());
    std::printf("  %-9s %12.6Lf  %s\n", "HomeLon", p.Lon, DmsText(p.LonDms, p.LonHemisphere).c_str());
}

void PrintJson(const LocatorPosition& p) {
    JsonWriter w;
    // The lambda captures the writer by reference, so both axes go into the same open object. Each
    // axis becomes a nested object, and its hemisphere letter becomes a one-character string.
    auto dms = [&](const char* key, const Dms& d, char hemisphere) {
        w.beginObject(key);
        w.value("Degrees", d.Degrees).value("Minutes", d.Minutes).value("Seconds", d.Seconds);
        w.value("Hemisphere", std::string(1, hemisphere));
        w.endObject();
    };
    w.beginObject();
    w.value("Locator", p.Locator);
    w.value("HomeLat", p.Lat);
    w.value("HomeLon", p.Lon);
    dms("Latitude", p.LatDms, p.LatHemisphere);
    dms("Longitude", p.LonDms, p.LonHemisphere);
    w.endObject();
    std::printf("%s\n", w.str().c_str());
}

// Scans options anywhere among the operands. A help flag returns at once, but an unknown option
// seen before it has already thrown.
int Run(const std::vector<std::string>& args) {
    bool json = false;
    std::vector<std::string> operands;
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--json") json = true;
        else if (a.size() > 1 && a[0] == '-' && a[1] == '-') throw UsageError{"unknown option '" + a + "' (see moonrig-cli locator --help)"};
        else operands.push_back(a);  // "-37.9" is a latitude, not an option
    }

    LocatorPosition p;
    // One operand is read as a locator. LocatorToPosition fills the whole record, including the
    // degrees-minutes-seconds parts and the hemisphere letters.
    if (operands.size() == 1) {
        const std::string& text = operands[0];
        // As the window's box: the first six characters count.
        auto found = LocatorToPosition(text);
        if (!found)
            throw UsageError{"'" + text + "' does not start with a six-character grid locator (fields A-R, squares 0-9, sub-squares A-X)"};
        p = *found;
    } else if (operands.size() == 2) {
        p.Lat = ParseDegrees("latitude", operands[0], HomeDomain("HomeLat"));
        p.Lon = ParseDegrees("longitude", operands[1], HomeDomain("HomeLon"));
        p.Locator = PositionToLocator(p.Lat, p.Lon);
        p.LatDms = SplitDegrees(p.Lat);
        p.LonDms = SplitDegrees(p.Lon);
        p.LatHemisphere = LatHemisphere(p.Lat);
        p.LonHemisphere = LonHemisphere(p.Lon);
    } else {
        // Zero operands, or three and more, are rejected.
        throw UsageError{"give a locator, or a latitude and a longitude (see moonrig-cli locator --help)"};
    }
    if (json) PrintJson(p);
    else PrintTable(p);
    return 0;
}

// Constructed during static initialisation, so the command is registered under "locator" without
// any call from elsewhere.
const Register reg{{"locator", "grid locator to position and back (--json)", &Run}};

}  // namespace
}  // namespace moonrig::cli
