// moonrig-cli save: writes a station data file from the start state (or a
// station file loaded first) after the actions given.
#include <cstdio>
#include <string>
#include <vector>

#include "actions.h"
#include "commands.h"
#include "link/engine.h"

namespace moonrig::cli {
namespace {

const char* kUsage =
    "usage: moonrig-cli save --station FILE [--from FILE [--load home|dx|both]] [--utc YYYY-MM-DDTHH:MM:SS]\n"
    "                        [ACTION ...]\n"
    "\n"
    "Starts from the start state (the program's initial values before any file), or from the\n"
    "station file --from loaded as the program loads it, applies the actions in the order\n"
    "given, as the controls of the main window would, and writes both stations and every\n"
    "other setting to the station data file --station, as \"Save Data\" does. Bytes a loaded\n"
    "file leaves unused are carried over into the file written.\n"
    "\n";

const char* kOptions =
    "options:\n"
    "  --station FILE       the station data file to write (replaced if it exists)\n"
    "  --from FILE          load this station data file before the actions (--answer options\n"
    "                       given before --from answer its questions)\n"
    "  --load home|dx|both  how --from loads: into the home station, the file's home station\n"
    "                       into the Dx station, or both stations as saved (the default)\n"
    "  --utc TIME           fix the clock (the Cassiopeia A decline depends on the date)\n"
    "\n"
    "Questions nobody answers take their safe choice and are reported.\n";

int Run(const std::vector<std::string>& args) {
    CivilTime utc;
    bool fixedClock = false;
    std::string out;
    StationToLoad from;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::printf("%s%s%s", kUsage, kActionsHelp, kOptions);
            PrintControlsHelp();
            return 0;
        }
        if (args[i] == "--utc") {
            const std::string v = Need(args, i);
            if (!ParseUtc(v, utc)) throw UsageError{UtcError(v)};
            fixedClock = true;
        } else if (args[i] == "--station") {
            out = Need(args, i);
        } else if (args[i] == "--from") {
            from.at = i;
            from.file = Need(args, i);
        } else if (args[i] == "--load") {
            from.mode = ParseLoadMode(Need(args, i));
            from.modeGiven = true;
        }
    }
    if (out.empty()) throw UsageError{"--station FILE names the file to write (see moonrig-cli save --help)"};
    if (from.modeGiven && from.file.empty()) throw UsageError{"--load needs --from FILE"};

    Session session;
    RunSession(session, args, fixedClock ? &utc : nullptr, from, {}, {"--utc", "--station", "--from", "--load"}, "save");
    Calculator& c = session.c;
    ScriptedPrompter& prompter = session.prompter;
    files::StationFiles& stationFiles = session.stationFiles;

    const files::FileStatus status = files::SaveStationData(c, stationFiles, out);
    // The failed save's message is among the prompts.
    ReportPrompts(prompter);
    if (!status.ok()) return 1;
    std::printf("wrote %s\n", out.c_str());
    return 0;
}

Register reg{{"save", "write a station data file after the actions given", &Run}};

}  // namespace
}  // namespace moonrig::cli
