// moonrig-cli sky: the 400 MHz sky brightness temperature at a position, as
// the sky map reads it.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "actions.h"
#include "astro/sky_map.h"
#include "commands.h"
#include "link/domains.h"
#include "link/fields.h"
#include "view/json.h"
#include "files/shipped_data.h"

namespace moonrig::cli {
namespace {

using namespace moonrig::astro;

const char* kUsage =
    "usage: moonrig-cli sky --ra RA --dec DEG [--freq MHZ] [--year Y] [--data DIR] [--json]\n"
    "\n"
    "The sky brightness temperature at 400 MHz at a J2000 position, from the grid\n"
    "behind the sky map (the 408 MHz all-sky survey scaled to 400 MHz): the\n"
    "interpolated value, the value of the 1-degree cell, the level the map shows,\n"
    "the map pixel, and, where the pixel lies in the box of a marked source, the\n"
    "source's figure at the frequency that the map shows in place of the level.\n"
    "\n"
    "  --ra RA        right ascension, degrees (0..360) or hours with an h (23.38h)\n"
    "  --dec DEG      declination, degrees (-90..90)\n"
    "  --freq MHZ     frequency of the source figures (default 1296)\n"
    "  --year Y       decimal year of Cassiopeia A's decline (default 2026.5)\n"
    "  --data DIR     the data folder holding sky/tsky400_1deg.f32 (default: the shipped one)\n"
    "  --json         print JSON instead of a table\n";

int Run(const std::vector<std::string>& args) {
    std::optional<double> ra, dec;
    double frequencyMHz = 1296, year = 2026.5;
    std::filesystem::path data = moonrig::ShippedDataDirectory();
    bool json = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::printf("%s", kUsage);
            return 0;
        } else if (a == "--json") {
            json = true;
        } else if (a == "--ra") {
            std::string v = Need(args, i);
            if (!v.empty() && (v.back() == 'h' || v.back() == 'H')) {
                v.pop_back();
                ra = OptionNumber(a, v, Domain{0, 24}) * 15;
            } else {
                ra = OptionNumber(a, v, Domain{0, 360});
            }
            if (*ra == 360) ra = 0;
        } else if (a == "--dec") {
            dec = OptionNumber(a, Need(args, i), Domain{-90, 90});
        } else if (a == "--freq") {
            frequencyMHz = OptionNumber(a, Need(args, i), LinkDomain("Frequency"));
        } else if (a == "--year") {
            year = OptionNumber(a, Need(args, i), Domain{1900, 2200});
        } else if (a == "--data") {
            data = Need(args, i);
        } else {
            throw UsageError{"unknown option '" + a + "' (see moonrig-cli sky --help)"};
        }
    }
    if (!ra || !dec) throw UsageError{"both --ra and --dec are needed (see moonrig-cli sky --help)"};

    SkyTemperatureGrid grid;
    std::string error;
    if (!grid.Load(data / kSkyGridFile, error)) {
        std::fprintf(stderr, "moonrig-cli sky: %s\n", error.c_str());
        return 1;
    }
    const double t = grid.Bilinear(*ra, *dec);
    const double cell = grid.Cell(*ra, *dec);
    const SkyLevel& level = LevelForTemperature(t);
    const Pixel px = SkyToPixel(*ra, *dec);
    const HotSpotBox* spot = HotSpotAt(px, true);
    // The source's figure in the box the pixel lies in; a decline past the whole flux has none.
    bool hasFigure = false;
    double figure = 0;
    if (spot) {
        const std::optional<double> s = HotSpotFigure(spot->id, frequencyMHz, year);
        hasFigure = s.has_value();
        figure = s.value_or(0);
    }
    const std::string shown =
        SkyTemperatureText("", level.colour, px, {*ra, *dec}, &grid, frequencyMHz, year, true) + " K";

    if (json) {
        JsonWriter w;
        w.beginObject();
        w.value("raDeg", *ra);
        w.value("decDeg", *dec);
        w.value("gridFrequencyMHz", SkyTemperatureGrid::kFrequencyMHz);
        w.value("temperatureK", t);
        w.value("cellTemperatureK", cell);
        w.value("level", level.text);
        w.beginObject("pixel");
        w.value("x", px.x);
        w.value("y", px.y);
        w.endObject();
        if (spot) {
            w.value("source", spot->name);
            if (hasFigure) w.value("sourceFigure", figure);
            else w.null("sourceFigure");
        }
        w.value("mapShows", shown);
        w.endObject();
        std::printf("%s\n", w.str().c_str());
        return 0;
    }
    std::printf("Position          RA %.4f deg (%.4f h)  Dec %+.4f deg\n", *ra, *ra / 15, *dec);
    std::printf("Sky temperature   %.1f K at 400 MHz (cell %.1f K)\n", t, cell);
    std::printf("Map level         %s K\n", level.text);
    std::printf("Map pixel         x %d  y %d\n", px.x, px.y);
    if (spot) {
        const std::string figureText = hasFigure ? std::to_string(static_cast<long long>(figure)) : "-";
        std::printf("Marked source     %s, figure %s at %g MHz\n", spot->name, figureText.c_str(), frequencyMHz);
    }
    std::printf("The map shows     %s\n", shown.c_str());
    return 0;
}

Register reg{{"sky", "Sky temperature at 400 MHz at a position, as the sky map reads it", &Run}};

}  // namespace
}  // namespace moonrig::cli
