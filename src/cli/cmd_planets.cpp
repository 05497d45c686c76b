// moonrig-cli planets: the planet table of the planet window for a time and
// place: azimuth, elevation, distance, radar return loss and echo delay.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "actions.h"
#include "astro/clock.h"
#include "astro/planets.h"
#include "commands.h"
#include "link/domains.h"
#include "link/fields.h"
#include "view/json.h"

namespace moonrig::cli {
namespace {

using namespace moonrig::astro;

// The help text; the frequency rounding it describes happens in Run below.
const char* kUsage =
    "usage: moonrig-cli planets [--utc YYYY-MM-DD[THH:MM[:SS]]] [--freq MHZ] [--lat DEG --lon DEG]\n"
    "                           [--home DIR] [--json]\n"
    "\n"
    "The planets Mercury to Neptune as the planet window shows them: azimuth and\n"
    "elevation from the station, distance, the radar return loss at the frequency\n"
    "(a sphere of the planet's IAU mean diameter, reflectivity 0.1) and the round-\n"
    "trip echo delay.\n"
    "\n"
    "  --utc TIME     the instant (default: now)\n"
    "  --freq MHZ     frequency, rounded to whole MHz as the window does (default 1296)\n"
    "  --lat, --lon   the station, degrees north and east (default: the home station\n"
    "                 file of --home DIR or the current folder, else 0, 0)\n"
    "  --json         print JSON instead of a table\n";

// Parses the options, fills the station, rounds the frequency, asks PlanetTable for the rows and
// prints them as JSON or as a table.
int Run(const std::vector<std::string>& args) {
    std::optional<UtcTime> utcGiven;
    std::optional<double> lat, lon;
    std::filesystem::path homeFolder = ".";
    bool homeNamed = false, json = false;
    double frequencyMHz = 1296;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::printf("%s", kUsage);
            return 0;
        } else if (a == "--json") {
            json = true;
        } else if (a == "--utc") {
            const std::string v = Need(args, i);
            UtcTime t;
            if (!ParseUtc(v, t)) throw UsageError{UtcError(v)};
            utcGiven = t;
        } else if (a == "--freq") {
            frequencyMHz = OptionNumber(a, Need(args, i), LinkDomain("Frequency"));
        } else if (a == "--lat") {
            lat = OptionNumber(a, Need(args, i), HomeDomain("HomeLat"));
        } else if (a == "--lon") {
            lon = OptionNumber(a, Need(args, i), HomeDomain("HomeLon"));
        } else if (a == "--home") {
            homeFolder = Need(args, i);
            homeNamed = true;
        } else {
            throw UsageError{"unknown option '" + a + "' (see moonrig-cli planets --help)"};
        }
    }
    // When either coordinate is missing, the home place is resolved with the given value passed
    // in. Both coordinates are then taken from the resolved observer, and height is not needed.
    if (!lat || !lon) {
        const astro::Observer place = ResolveHomePlace("planets", lat, lon, std::nullopt, homeFolder, homeNamed).observer;
        lat = place.latitudeDeg;
        lon = place.longitudeDeg;
    }
    const UtcTime utc = utcGiven ? *utcGiven : CurrentUtc(SystemClock{});
    // Rounds to whole MHz, with a floor of 1. For example, 1296.4 gives 1296, while 0.3 rounds to
    // 0 and becomes 1.
    const double f = std::round(frequencyMHz) < 1 ? 1 : std::round(frequencyMHz);
    const auto rows = PlanetTable(utc, *lat, *lon, f);

    if (json) {
        JsonWriter w;
        w.beginObject();
        w.value("utc", UtcText(utc));
        // The JSON reports the rounded frequency actually used, not the one given.
        w.value("frequencyMHz", f);
        w.value("latitudeDeg", *lat);
        w.value("longitudeDeg", *lon);
        w.beginArray("planets");
        for (const auto& r : rows) {
            w.beginObject();
            w.value("planet", r.name);
            w.value("azimuthDeg", r.azimuthDeg);
            w.value("elevationDeg", r.elevationDeg);
            w.value("distanceKm", r.distanceKm);
            w.value("distanceAu", r.distanceAu);
            // The diameter comes from the planet's fixed mean value, not from the row.
            w.value("diameterKm", PlanetMeanDiameterKm(r.planet));
            w.value("returnLossDb", r.returnLossDb);
            w.value("reflectionTermDb", r.reflectionTermDb);
            w.value("echoDelayS", r.echoDelayS);
            // The delay is written both as seconds and as the same text the table shows.
            w.value("echoDelay", r.EchoDelayText());
            w.value("belowHorizon", r.belowHorizon);
            w.endObject();
        }
        w.endArray();
        w.endObject();
        std::printf("%s\n", w.str().c_str());
        return 0;
    }
    std::printf("UTC %s   station lat %.4f lon %.4f   %g MHz\n\n", UtcText(utc).c_str(), *lat, *lon, f);
    std::printf("%-8s %9s %9s %15s %11s  %s\n", "Planet", "Azimuth", "Elevation", "Dist kms", "Return Loss",
                "Echo Delay");
    // The rows carry their own formatted texts. Planets below the horizon are still listed, with a
    // note.
    for (const auto& r : rows)
        std::printf("%-8s %9s %9s %15s %8s dB  %s%s\n", r.name, r.AzimuthText().c_str(), r.ElevationText().c_str(),
                    r.DistanceText().c_str(), r.ReturnLossText().c_str(), r.EchoDelayText().c_str(),
                    r.belowHorizon ? "   (below the horizon)" : "");
    return 0;
}

// Registered under "planets" during static initialisation.
Register reg{{"planets", "Planet positions, distance, radar return loss and echo delay", &Run}};

}  // namespace
}  // namespace moonrig::cli
