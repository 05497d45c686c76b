// moonrig-cli windows: mutual Moon windows of the home and a Dx station, and
// the year planner's best window of each day.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "actions.h"
#include "astro/clock.h"
#include "commands.h"
#include "files/home_file.h"
#include "home/locator.h"
#include "link/domains.h"
#include "link/fields.h"
#include "moonwin/link_figures.h"
#include "moonwin/moon_windows.h"
#include "moonwin/windows_table.h"
#include "view/json.h"

namespace moonrig::cli {
namespace {

using namespace moonrig::moonwin;

const char* kUsage =
    "usage: moonrig-cli windows [--from UTC] [--days N] [--home LOCATOR | --lat DEG --lon DEG [--height M]]\n"
    "                           [--dx LOCATOR | --dx-lat DEG --dx-lon DEG [--dx-height M]]\n"
    "                           [--min-el A[,B]] [--by-day] [--json | --csv] [--station FILE] [ACTION ...]\n"
    "\n"
    "The intervals when the Moon stands above the minimum elevation at both stations,\n"
    "edges to the second, with each window's highest elevations, the Moon's declination\n"
    "and distance, the path loss, the sky behind the Moon (408 MHz survey scaled with a\n"
    "spectral index of 2.6), the degradation against the best case and the echo S/N of\n"
    "every path at mid-window from the link engine. The link is the start set-up, or the\n"
    "station file given, after the actions (--band, --freq, --set ...).\n"
    "\n"
    "  --from UTC        start of the period, YYYY-MM-DD[THH:MM[:SS]] (default: now)\n"
    "  --days N          length of the period in days, 1..366 (default 7)\n"
    "  --home LOCATOR    the home station at a locator's centre; else --lat/--lon/--height,\n"
    "                    else the home station file in the current folder\n"
    "  --dx LOCATOR      the Dx station at a locator's centre; or --dx-lat/--dx-lon/--dx-height\n"
    "  --min-el A[,B]    minimum elevation at home and Dx, degrees 0..90 (default 5,5;\n"
    "                    one value for both)\n"
    "  --by-day          the year planner: each day's best window (least degradation)\n"
    "  --json            JSON; start and end in ISO 8601 UTC\n"
    "  --csv             CSV with a heading line\n"
    "  --station FILE    a station data file for the link figures\n"
    "\n"
    "Degradation: D = 40 log10(d / 356953 km) + 10 log10((Tsky + Trest) / (Tcold + Trest)) dB,\n"
    "d the Moon's distance, Tsky the sky behind it, Tcold the coldest sky within 30 degrees\n"
    "of the equator, Trest the home station's system temperature apart from the sky.\n\n";

constexpr Domain kMinElevationDomain{0, 90};
constexpr Domain kDaysDomain{1, kMaxDays};

Observer FromLocator(const std::string& option, const std::string& text, double heightM) {
    if (text.size() != 6) throw UsageError{option + " '" + text + "' is not a six-character locator"};
    const auto p = LocatorToPosition(text);
    if (!p) throw UsageError{option + " '" + text + "' is not a locator (AA00aa .. RR99xx)"};
    return Observer{static_cast<double>(p->Lat), static_cast<double>(p->Lon), heightM};
}

struct PlaceOptions {
    std::optional<std::string> locator;
    std::optional<double> lat, lon, height;
};

Observer Resolve(const PlaceOptions& o, const char* locOpt, const char* latOpt, bool isHome) {
    if (o.locator && (o.lat || o.lon))
        throw UsageError{std::string(locOpt) + " and " + latOpt + " name the same station twice"};
    if (o.locator) return FromLocator(locOpt, *o.locator, o.height.value_or(0));
    if (o.lat && o.lon) return Observer{*o.lat, *o.lon, o.height.value_or(0)};
    if (o.lat || o.lon) throw UsageError{std::string("give both ") + latOpt + " and its longitude"};
    if (!isHome) throw UsageError{"give the Dx station with --dx LOCATOR or --dx-lat and --dx-lon"};
    HomeData home;
    files::HomeFile file;
    const files::FileStatus status = files::ReadHomeData(file, ".", home);
    if (!status.ok())
        throw UsageError{"no home position: give --home LOCATOR or --lat and --lon (" +
                         (status.message.empty() ? std::string("no home station file") : status.message) + ")"};
    return Observer{static_cast<double>(home.HomeLat), static_cast<double>(home.HomeLon),
                    o.height.value_or(static_cast<double>(home.HomeHeight))};
}

void PrintJsonWindow(JsonWriter& w, const MoonWindow& win) {
    w.beginObject();
    w.value("start", IsoUtc(win.start));
    w.value("end", IsoUtc(win.end));
    w.value("lengthS", win.lengthS());
    w.value("startsBeforePeriod", win.startsBeforePeriod);
    w.value("endsAfterPeriod", win.endsAfterPeriod);
    w.value("homeMaxElevationDeg", win.homeMaxElevationDeg);
    w.value("dxMaxElevationDeg", win.dxMaxElevationDeg);
    w.value("declinationDeg", win.declinationDeg);
    w.value("distanceKm", win.distanceKm);
    w.value("pathLossDb", win.echo.pathLossDb);
    w.value("skyTempK", win.skyTempK);
    w.value("degradationDb", win.degradationDb);
    w.value("dxAtHomeSnDb", win.echo.dxAtHomeSnDb);
    w.value("homeAtDxSnDb", win.echo.homeAtDxSnDb);
    w.value("homeEchoSnDb", win.echo.homeEchoSnDb);
    w.value("dxEchoSnDb", win.echo.dxEchoSnDb);
    w.endObject();
}

int Run(const std::vector<std::string>& args) {
    PlaceOptions home, dx;
    std::optional<CivilTime> from;
    int days = 7;
    double minHome = kDefaultMinElevationDeg, minDx = kDefaultMinElevationDeg;
    bool json = false, csv = false, byDay = false;
    StationToLoad station;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::printf("%s%s", kUsage, kActionsHelp);
            return 0;
        } else if (a == "--json") {
            json = true;
        } else if (a == "--csv") {
            csv = true;
        } else if (a == "--by-day") {
            byDay = true;
        } else if (a == "--from") {
            const std::string v = Need(args, i);
            CivilTime t;
            if (!ParseUtc(v, t)) throw UsageError{UtcError(v)};
            from = t;
        } else if (a == "--days") {
            const double d = OptionNumber(a, Need(args, i), kDaysDomain);
            if (d != std::floor(d)) throw UsageError{"--days must be a whole number of days"};
            days = static_cast<int>(d);
        } else if (a == "--home") {
            home.locator = Need(args, i);
        } else if (a == "--lat") {
            home.lat = OptionNumber(a, Need(args, i), HomeDomain("HomeLat"));
        } else if (a == "--lon") {
            home.lon = OptionNumber(a, Need(args, i), HomeDomain("HomeLon"));
        } else if (a == "--height") {
            home.height = OptionNumber(a, Need(args, i), HomeDomain("HomeHeight"));
        } else if (a == "--dx") {
            dx.locator = Need(args, i);
        } else if (a == "--dx-lat") {
            dx.lat = OptionNumber(a, Need(args, i), HomeDomain("HomeLat"));
        } else if (a == "--dx-lon") {
            dx.lon = OptionNumber(a, Need(args, i), HomeDomain("HomeLon"));
        } else if (a == "--dx-height") {
            dx.height = OptionNumber(a, Need(args, i), HomeDomain("HomeHeight"));
        } else if (a == "--min-el") {
            const std::string v = Need(args, i);
            const auto comma = v.find(',');
            minHome = OptionNumber(a, v.substr(0, comma), kMinElevationDomain);
            minDx = comma == std::string::npos ? minHome : OptionNumber(a, v.substr(comma + 1), kMinElevationDomain);
        } else if (a == "--station") {
            station.at = i;
            station.file = Need(args, i);
        }
    }
    if (json && csv) throw UsageError{"--json and --csv exclude each other"};

    WindowRequest req;
    req.home = {Resolve(home, "--home", "--lat", true), minHome};
    req.dx = {Resolve(dx, "--dx", "--dx-lat", false), minDx};
    req.days = days;
    req.fromUnixS = UnixSeconds(from ? *from : astro::CurrentUtc(astro::SystemClock{}));

    Session session;
    const CivilTime at = UtcFromUnix(req.fromUnixS);
    RunSession(session, args, &at, station, {"--json", "--csv", "--by-day"},
               {"--from", "--days", "--home", "--lat", "--lon", "--height", "--dx", "--dx-lat", "--dx-lon",
                "--dx-height", "--min-el", "--station"},
               "windows");
    req.frequencyMHz = static_cast<double>(session.c.link.Frequency);
    req.systemTempExSkyK = SystemTempExSkyK(session.c);

    SurveySky sky;
    std::string error;
    if (!sky.Load(FindSurveyFile(), error)) {
        std::fprintf(stderr, "moonrig-cli windows: %s\n", error.c_str());
        return 2;
    }
    const WindowSearch found = FindWindows(req, sky, MakeLinkEvaluator(session.c));
    const std::vector<DayPlan> plan = byDay ? BestByDay(req, found.windows) : std::vector<DayPlan>{};

    if (json) {
        JsonWriter w;
        w.beginObject();
        w.value("from", IsoUtc(req.fromUnixS));
        w.value("days", req.days);
        w.value("frequencyMHz", req.frequencyMHz);
        for (const auto* s : {&req.home, &req.dx}) {
            w.beginObject(s == &req.home ? "home" : "dx");
            w.value("latitudeDeg", s->place.latitudeDeg);
            w.value("longitudeDeg", s->place.longitudeDeg);
            w.value("heightM", s->place.heightM);
            w.value("minElevationDeg", s->minElevationDeg);
            w.endObject();
        }
        w.value("spectralIndex", kSkySpectralIndex);
        w.value("coldSkyK", found.coldSkyK);
        w.value("restTempK", req.systemTempExSkyK);
        w.value("note", found.note);
        w.beginArray("windows");
        for (const auto& win : found.windows) PrintJsonWindow(w, win);
        w.endArray();
        if (byDay) {
            w.beginArray("days");
            for (const auto& d : plan) {
                w.beginObject();
                w.value("date", DayColumns()[0].text(d));
                w.value("windowCount", d.windowCount);
                if (d.hasWindow()) {
                    w.beginObject("best");
                    w.value("start", IsoUtc(d.best.start));
                    w.value("end", IsoUtc(d.best.end));
                    w.value("lengthS", d.best.lengthS());
                    w.value("degradationDb", d.best.degradationDb);
                    w.value("skyTempK", d.best.skyTempK);
                    w.value("distanceKm", d.best.distanceKm);
                    w.value("dxAtHomeSnDb", d.best.echo.dxAtHomeSnDb);
                    w.endObject();
                } else {
                    w.null("best");
                }
                w.endObject();
            }
            w.endArray();
        }
        w.endObject();
        std::printf("%s\n", w.str().c_str());
        return 0;
    }
    if (csv) {
        std::printf("%s", byDay ? DayPlanCsv(plan).c_str() : WindowsCsv(found.windows).c_str());
        if (!found.note.empty()) std::fprintf(stderr, "%s\n", found.note.c_str());
        return 0;
    }

    std::printf("Home  lat %.4f  lon %.4f  min el %.1f deg\n", req.home.place.latitudeDeg, req.home.place.longitudeDeg,
                req.home.minElevationDeg);
    std::printf("Dx    lat %.4f  lon %.4f  min el %.1f deg\n", req.dx.place.latitudeDeg, req.dx.place.longitudeDeg,
                req.dx.minElevationDeg);
    std::printf("From %s for %d days at %g MHz; coldest Moon sky %.1f K, Trest %.1f K\n\n",
                IsoUtc(req.fromUnixS).c_str(), req.days, req.frequencyMHz, found.coldSkyK, req.systemTempExSkyK);
    if (!found.note.empty()) {
        std::printf("%s\n", found.note.c_str());
        return 0;
    }
    if (byDay) {
        for (const auto& c : DayColumns()) std::printf("%-21s", c.caption);
        std::printf("\n");
        for (const auto& d : plan) {
            for (const auto& c : DayColumns()) std::printf("%-21s", d.hasWindow() || c.csvKey == std::string("date") ? c.text(d).c_str() : "-");
            std::printf("\n");
        }
        return 0;
    }
    std::printf("%-21s %-21s %-12s %7s %7s %7s %8s %8s %7s %7s %8s %8s\n", "Start (UTC)", "End (UTC)", "Length",
                "HomeEl", "DxEl", "Dec", "Dist km", "Loss dB", "Sky K", "Degr", "Dx>Home", "Home>Dx");
    for (const auto& w : found.windows)
        std::printf("%-21s %-21s %-12s %7.1f %7.1f %7.2f %8.0f %8.2f %7.1f %7.2f %8.2f %8.2f\n", IsoUtc(w.start).c_str(),
                    IsoUtc(w.end).c_str(), LengthText(w.lengthS()).c_str(), w.homeMaxElevationDeg, w.dxMaxElevationDeg,
                    w.declinationDeg, w.distanceKm, w.echo.pathLossDb, w.skyTempK, w.degradationDb,
                    w.echo.dxAtHomeSnDb, w.echo.homeAtDxSnDb);
    return 0;
}

Register reg{{"windows", "mutual Moon windows of two stations, and the year planner (--by-day)", &Run}};

}  // namespace
}  // namespace moonrig::cli
