// moonrig-cli moon: the Moon and the Sun for a time and place, with the Moon
// temperature and the EME path loss at a frequency.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "actions.h"
#include "astro/clock.h"
#include "astro/ephemeris.h"
#include "commands.h"
#include "link/calculator.h"
#include "link/engine.h"
#include "home/locator.h"
#include "link/fields.h"
#include "moonwin/moon_geometry.h"
#include "view/json.h"

namespace moonrig::cli {
namespace {

using namespace moonrig::astro;

// The help text printed by --help. Its defaults (now, 1296 MHz, the current folder) match the
// initial values Run starts from.
const char* kUsage =
    "usage: moonrig-cli moon [--utc YYYY-MM-DD[THH:MM[:SS]]] [--lat DEG] [--lon DEG] [--height M]\n"
    "                        [--home DIR] [--freq MHZ] [--json]\n"
    "\n"
    "Moon and Sun as the station sees them: azimuth, elevation (geometric, no\n"
    "refraction), right ascension, topocentric declination, Greenwich hour angle,\n"
    "local sidereal time, geocentric and topocentric distance, the path-loss figure\n"
    "against the 356,953 km perigee, angular diameter, libration spreading and echo\n"
    "Doppler at the frequency, illumination, phase and quarter; then the Moon\n"
    "temperature and the two-way EME path loss at the frequency.\n"
    "\n"
    "  --utc TIME     the instant (default: now)\n"
    "  --lat DEG      latitude, north positive (-90..90)\n"
    "  --lon DEG      longitude, east positive (-180..180)\n"
    "  --height M     height above sea level\n"
    "  --home DIR     folder of the home station file (default: the current folder);\n"
    "                 position values not given on the command line come from it.\n"
    "                 Without --home a missing file gives 0, 0, 0 with a warning;\n"
    "                 a folder named by --home whose file cannot be read is an error\n"
    "  --freq MHZ     frequency (default 1296)\n"
    "  --dx LOCATOR   the Dx station at a locator's centre (or --dx-lat, --dx-lon, --dx-height):\n"
    "                 adds the Doppler of both echoes and of the Dx signal at home, the\n"
    "                 libration spreading of each path and the spatial polarisation\n"
    "  --json         print JSON instead of a table\n";

// What is printed for each body: label, JSON key, unit, decimals, value.
struct Row {
    const char* label;
    const char* key;
    const char* unit;
    int decimals;
    // Each entry stores a non-capturing lambda, which converts to this plain function pointer, so
    // the table needs no state per row.
    double (*value)(const MoonSunState&);
    // When set, the Sun column shows "-" in the table and the key is left out of the Sun's JSON
    // object.
    bool moonOnly;
};

// The order here is the printing order for both the table and the JSON. Phase angle is derived
// from the phase: for example, a phase of 0.5 gives 180 degrees.
const Row kRows[] = {
    {"Azimuth", "azimuthDeg", "deg", 3, [](const MoonSunState& s) { return s.GetAzimuth(); }, false},
    {"Elevation", "elevationDeg", "deg", 3, [](const MoonSunState& s) { return s.GetElevation(); }, false},
    {"Right ascension", "rightAscensionHours", "h", 5, [](const MoonSunState& s) { return s.GetRightAsc(); }, false},
    {"Declination (topocentric)", "declinationTopoDeg", "deg", 4, [](const MoonSunState& s) { return s.GetDecTopo(); }, false},
    {"Greenwich hour angle", "greenwichHourAngleDeg", "deg", 4, [](const MoonSunState& s) { return s.GetGHA(); }, false},
    {"Local hour angle", "localHourAngleDeg", "deg", 4, [](const MoonSunState& s) { return s.localHourAngleDeg; }, false},
    {"Local sidereal time", "localSiderealTimeHours", "h", 5, [](const MoonSunState& s) { return s.GetLST(); }, false},
    {"Distance (geocentric)", "distanceKm", "km", 1, [](const MoonSunState& s) { return s.GetDistance(); }, false},
    {"Distance (topocentric)", "topocentricDistanceKm", "km", 1, [](const MoonSunState& s) { return s.topocentricDistanceKm; }, false},
    {"Path loss vs 356953 km", "pathLossDb", "dB", 3, [](const MoonSunState& s) { return s.GetDB(); }, true},
    {"Angular diameter", "angularDiameterDeg", "deg", 4, [](const MoonSunState& s) { return s.GetAngularDiam(); }, false},
    {"Libration spreading", "librationHz", "Hz", 2, [](const MoonSunState& s) { return s.GetLibration(); }, true},
    {"Apparent rotation", "librationRateRadPerS", "rad/s", 10, [](const MoonSunState& s) { return s.librationRateRadPerS; }, true},
    {"Range rate", "rangeRateKmPerS", "km/s", 5, [](const MoonSunState& s) { return s.rangeRateKmPerS; }, false},
    {"Echo Doppler", "dopplerHz", "Hz", 1, [](const MoonSunState& s) { return s.GetDoppler(); }, false},
    {"Illumination", "illuminationPct", "%", 1, [](const MoonSunState& s) { return s.GetMoonIllum(); }, true},
    {"Phase", "phase", "", 4, [](const MoonSunState& s) { return s.GetMoonPhase(); }, true},
    {"Phase angle", "phaseAngleDeg", "deg", 1, [](const MoonSunState& s) { return s.GetMoonPhase() * 360; }, true},
    {"RA (geocentric)", "geocentricRaHours", "h", 5, [](const MoonSunState& s) { return s.geocentricRaHours; }, false},
    {"Dec (geocentric)", "geocentricDecDeg", "deg", 4, [](const MoonSunState& s) { return s.geocentricDecDeg; }, false},
    {"Ecliptic longitude", "eclipticLongitudeDeg", "deg", 4, [](const MoonSunState& s) { return s.eclipticLongitudeDeg; }, false},
    {"Ecliptic latitude", "eclipticLatitudeDeg", "deg", 4, [](const MoonSunState& s) { return s.eclipticLatitudeDeg; }, false},
};

// Reads the options into optionals first, then resolves the Dx station, the time and the home
// station. It computes both bodies and the link figures before printing anything.
int Run(const std::vector<std::string>& args) {
    std::optional<UtcTime> utcGiven;
    std::optional<double> lat, lon, height;
    std::filesystem::path homeFolder = ".";
    bool homeNamed = false;
    double frequencyMHz = 1296;
    bool json = false;
    std::optional<std::string> dxLocator;
    std::optional<double> dxLat, dxLon, dxHeight;
    // A repeated option overwrites its earlier value, so the last one given wins.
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
            // A malformed time throws, with the message that UtcError builds from the given text.
            if (!ParseUtc(v, t)) throw UsageError{UtcError(v)};
            utcGiven = t;
        } else if (a == "--lat") {
            // The station coordinates and height are held to the same domains as the home station
            // file's fields.
            lat = OptionNumber(a, Need(args, i), HomeDomain("HomeLat"));
        } else if (a == "--lon") {
            lon = OptionNumber(a, Need(args, i), HomeDomain("HomeLon"));
        } else if (a == "--height") {
            height = OptionNumber(a, Need(args, i), HomeDomain("HomeHeight"));
        } else if (a == "--home") {
            homeFolder = Need(args, i);
            // Records that the folder was named explicitly. ResolveHomePlace is told this so that
            // it can treat a missing file differently from the default folder.
            homeNamed = true;
        } else if (a == "--freq") {
            frequencyMHz = OptionNumber(a, Need(args, i), LinkDomain("Frequency"));
        } else if (a == "--dx") {
            dxLocator = Need(args, i);
        } else if (a == "--dx-lat") {
            dxLat = OptionNumber(a, Need(args, i), HomeDomain("HomeLat"));
        } else if (a == "--dx-lon") {
            dxLon = OptionNumber(a, Need(args, i), HomeDomain("HomeLon"));
        } else if (a == "--dx-height") {
            dxHeight = OptionNumber(a, Need(args, i), HomeDomain("HomeHeight"));
        } else {
            throw UsageError{"unknown option '" + a + "' (see moonrig-cli moon --help)"};
        }
    }

    // Precedence for the Dx station: --dx wins over --dx-lat and --dx-lon, and --dx-height applies
    // to either form, defaulting to 0. A lone latitude, a lone longitude or a lone height is an
    // error.
    std::optional<Observer> dx;
    if (dxLocator) {
        // Only exactly six characters are accepted here, unlike the locator command. For example,
        // "QF22lb" resolves, but "QF22lbxx" is rejected before any conversion.
        const auto p = dxLocator->size() == 6 ? LocatorToPosition(*dxLocator) : std::nullopt;
        if (!p) throw UsageError{"--dx '" + *dxLocator + "' is not a locator (AA00aa .. RR99xx)"};
        // The locator's long double position is narrowed to the double that Observer holds.
        dx = Observer{static_cast<double>(p->Lat), static_cast<double>(p->Lon), dxHeight.value_or(0)};
    } else if (dxLat && dxLon) {
        dx = Observer{*dxLat, *dxLon, dxHeight.value_or(0)};
    } else if (dxLat || dxLon || dxHeight) {
        throw UsageError{"give both --dx-lat and --dx-lon (or --dx LOCATOR)"};
    }

    const UtcTime utc = utcGiven ? *utcGiven : CurrentUtc(SystemClock{});
    const HomePlace station = ResolveHomePlace("moon", lat, lon, height, homeFolder, homeNamed);
    // The Moon and the Sun share one cache, so both must be computed for the same observer and
    // instant, as they are here.
    SunCache frame;   // the instant's frame and Sun, worked out once for both bodies
    const MoonSunState moon = compute(station.observer, utc, Body::Moon, frequencyMHz, frame);
    const MoonSunState sun = compute(station.observer, utc, Body::Sun, frequencyMHz, frame);
    // These time scales are only printed; they are not passed to the computations above.
    const TimeScales scales = ScalesFromUtc(utc);

    // The link engine's figures for this Moon: temperature from the phase
    // angle, path loss from the geocentric distance (as "Update Moon" sets it).
    Calculator c;
    c.link.Frequency = frequencyMHz;
    // The path loss uses the geocentric distance, not the topocentric one in the rows.
    c.link.MoonDistance = moon.GetDistance();
    c.link.MoonDiameter = 3474;
    c.link.ReflectivityMode = 0;
    // All the link fields used here must be set before ComputePathLoss runs, because the result is
    // read back from c.link.PathLoss.
    ComputePathLoss(c);
    const double pathLossDb = static_cast<double>(c.link.PathLoss);
    // The temperature takes the phase angle in degrees, which is the same value as the "Phase
    // angle" row.
    const double moonTempK = static_cast<double>(MoonTemperature(frequencyMHz, moon.GetMoonPhase() * 360));

    // With a Dx station: Doppler and spreading of every path, and the spatial polarisation.
    moonwin::DopplerFigures doppler;
    // Both results stay default-constructed without a Dx station and are only printed when one is
    // given.
    moonwin::SpatialPolarisation spatial;
    if (dx) {
        // One sampler serves both the Doppler figures and the polarisation, at the same Unix time.
        moonwin::MoonSampler sampler;
        const auto homeGeo = moonwin::MakeStation(station.observer), dxGeo = moonwin::MakeStation(*dx);
        const double t = moonwin::UnixSeconds(utc);
        doppler = moonwin::Doppler(sampler, homeGeo, dxGeo, t, frequencyMHz);
        spatial = moonwin::SpatialPol(sampler, homeGeo, dxGeo, t);
    }

    // The JSON branch writes everything in one object and returns before the table is printed.
    if (json) {
        JsonWriter w;
        w.beginObject();
        w.value("utc", UtcText(utc));
        w.value("frequencyMHz", frequencyMHz);
        w.beginObject("observer");
        w.value("latitudeDeg", station.observer.latitudeDeg);
        w.value("longitudeDeg", station.observer.longitudeDeg);
        w.value("heightM", station.observer.heightM);
        w.value("source", station.source);
        w.endObject();
        w.value("deltaTS", scales.deltaTS);
        w.value("ut1MinusUtcS", scales.ut1MinusUtcS);
        // The loop walks pointers to the two states, so comparing addresses tells the Moon from
        // the Sun.
        for (const auto* body : {&moon, &sun}) {
            w.beginObject(body == &moon ? "moon" : "sun");
            for (const auto& r : kRows) {
                if (r.moonOnly && body == &sun) continue;
                w.value(r.key, r.value(*body));
            }
            // Only the Moon gets a quarter, and it is written as the text that GetQuarter returns.
            if (body == &moon) w.value("quarter", moon.GetQuarter());
            w.endObject();
        }
        w.value("moonTemperatureK", moonTempK);
        w.value("pathLossDb", pathLossDb);
        if (dx) {
            w.beginObject("dx");
            w.value("latitudeDeg", dx->latitudeDeg);
            w.value("longitudeDeg", dx->longitudeDeg);
            w.value("heightM", dx->heightM);
            w.endObject();
            w.beginObject("doppler");
            w.value("homeEchoHz", doppler.homeEchoHz);
            w.value("dxEchoHz", doppler.dxEchoHz);
            w.value("dxAtHomeHz", doppler.dxAtHomeHz);
            w.value("homeSpreadHz", doppler.homeSpreadHz);
            w.value("dxSpreadHz", doppler.dxSpreadHz);
            w.value("pathSpreadHz", doppler.pathSpreadHz);
            w.endObject();
            w.beginObject("spatialPolarisation");
            w.value("homeParallacticDeg", spatial.homeParallacticDeg);
            w.value("dxParallacticDeg", spatial.dxParallacticDeg);
            w.value("offsetDeg", spatial.offsetDeg);
            w.value("lossDb", spatial.lossDb);
            w.endObject();
        }
        w.endObject();
        std::printf("%s\n", w.str().c_str());
        return 0;
    }

    // Table output: a header with the time scales and the station, then one row per kRows entry.
    std::printf("UTC %s   Delta T %.2f s   UT1-UTC %+.3f s\n", UtcText(utc).c_str(), scales.deltaTS, scales.ut1MinusUtcS);
    std::printf("Station lat %.6f  lon %.6f  height %.1f m  (%s)\n", station.observer.latitudeDeg,
                station.observer.longitudeDeg, station.observer.heightM, station.source.c_str());
    std::printf("Frequency %g MHz\n\n", frequencyMHz);
    std::printf("%-26s %18s %18s\n", "", "Moon", "Sun");
    for (const auto& r : kRows) {
        char m[48], s[48];
        // The row's decimals field sets the precision through "%.*f". Both cells are limited to 48
        // bytes, including the unit.
        std::snprintf(m, sizeof m, "%.*f %s", r.decimals, r.value(moon), r.unit);
        if (r.moonOnly) std::snprintf(s, sizeof s, "-");
        else std::snprintf(s, sizeof s, "%.*f %s", r.decimals, r.value(sun), r.unit);
        std::printf("%-26s %18s %18s\n", r.label, m, s);
    }
    // The table appends " Quarter" to the quarter text, while the JSON holds the bare text.
    std::printf("%-26s %18s %18s\n", "Quarter", (moon.GetQuarter() + " Quarter").c_str(), "-");
    std::printf("\n%-26s %.1f K\n", "Moon temperature", moonTempK);
    std::printf("%-26s %.2f dB\n", "Path loss (EME, 6.5 %)", pathLossDb);
    if (dx) {
        std::printf("\nDx station lat %.6f  lon %.6f  height %.1f m\n", dx->latitudeDeg, dx->longitudeDeg, dx->heightM);
        std::printf("%-26s %+.1f Hz   spreading %.1f Hz\n", "Home echo Doppler", doppler.homeEchoHz, doppler.homeSpreadHz);
        std::printf("%-26s %+.1f Hz   spreading %.1f Hz\n", "Dx echo Doppler", doppler.dxEchoHz, doppler.dxSpreadHz);
        std::printf("%-26s %+.1f Hz   spreading %.1f Hz\n", "Dx signal at home", doppler.dxAtHomeHz, doppler.pathSpreadHz);
        std::printf("%-26s %.1f deg (home %.1f, Dx %.1f)   loss %.2f dB for linear stations\n",
                    "Spatial polarisation", spatial.offsetDeg, spatial.homeParallacticDeg, spatial.dxParallacticDeg,
                    spatial.lossDb);
    }
    return 0;
}

// Registered under "moon" during static initialisation.
Register reg{{"moon", "Moon and Sun positions, distance, libration, phase, Moon temperature and path loss", &Run}};

}  // namespace
}  // namespace moonrig::cli
