#pragma once
// What the commands that run the main window's controls share: the actions
// (--band, --set, --step, ...) applied in the order given, the clock option,
// the station file loaded before the actions, and the report of the
// questions that were asked.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "astro/ephemeris.h"
#include "files/station_load.h"
#include "link/domains.h"
#include "link/calculator.h"

namespace moonrig::cli {

// The action lines of the help text.
extern const char* const kActionsHelp;
// The fields --set and --step accept, with the control each stands for.
void PrintControlsHelp();

// The value after args[i]; a missing or empty value is bad usage.
std::string Need(const std::vector<std::string>& args, size_t& i);
// The one UTC parser of the commands: YYYY-MM-DD[THH:MM[:SS[.s]]], a day that
// exists in its month, and a year the ephemeris is meant for.
inline constexpr int kFirstUtcYear = 1900, kLastUtcYear = 2100;
bool ParseUtc(const std::string& text, CivilTime& t);
std::string UtcError(const std::string& text);
int ParseRow(const std::string& text, int lo, int hi, const char* what);
// A decimal number for an option, held to the domain of the box it stands for.
double OptionNumber(const std::string& option, const std::string& text, const Domain& d);
// "2026-12-13T00:00:00", whole seconds.
std::string UtcText(const CivilTime& t);

// The home station of a command that takes --lat, --lon, --height and --home:
// the options given, the rest from the home station file in homeFolder. A
// folder the user named (homeNamed) that cannot be read is bad usage; with no
// file at all the missing figures are 0, said on stderr.
struct HomePlace {
    astro::Observer observer;
    std::string source;   // where the position came from
};
HomePlace ResolveHomePlace(const char* command, const std::optional<double>& lat, const std::optional<double>& lon,
                           const std::optional<double>& height, const std::filesystem::path& homeFolder,
                           bool homeNamed);

// Runs the action at args[i] and moves i past its value; false when args[i]
// is not an action.
bool ApplyAction(Calculator& c, ScriptedPrompter& prompter, const std::vector<std::string>& args, size_t& i);

// "home", "dx" or "both".
files::LoadMode ParseLoadMode(const std::string& text);

// A station file to load before the actions: the option that names it, where
// it stands among the arguments and how it loads.
struct StationToLoad {
    std::string file;
    size_t at = 0;                  // index of the option in the arguments
    files::LoadMode mode = files::LoadMode::Combined;
    bool modeGiven = false;
};

// Loads the file as the program's start-up does, but exactly that file: no
// fall-back to a default file and no last-file pointer. Answers given with
// --answer before the file's option answer the load's questions; their
// places in `used` are marked. A file that cannot be loaded is bad input.
void LoadStationBeforeActions(Calculator& c, ScriptedPrompter& prompter, files::StationFiles& files,
                              const StationToLoad& load, const std::vector<std::string>& args,
                              std::vector<bool>& used);

// A calculator in the start state with a scripted prompter (and the clock
// fixed when --utc was given), the station file loaded when one is named, then
// every action in the order given. `flags` are the command's own options
// without a value, `skip` those with one; `command` names the command in the
// error for an unknown option.
struct Session {
    Calculator c;
    ScriptedPrompter prompter;
    files::StationFiles stationFiles;
};
void RunSession(Session& s, const std::vector<std::string>& args, const CivilTime* fixedUtc,
                const StationToLoad& station, const std::vector<std::string>& flags,
                const std::vector<std::string>& skip, const char* command);

// The questions and messages shown, on stderr.
void ReportPrompts(const ScriptedPrompter& prompter);

}  // namespace moonrig::cli
