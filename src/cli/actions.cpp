#include "actions.h"

#include <algorithm>

#include <cstdio>
#include <cstdlib>

#include "antenna/antenna.h"
#include "astro/time.h"
#include "commands.h"
#include "files/home_file.h"
#include "link/bands.h"
#include "link/engine.h"
#include "link/fields.h"

namespace moonrig::cli {

const char* const kActionsHelp =
    "actions:\n"
    "  --band ROW           click on band row ROW (0..14) of the Operating Frequency selector\n"
    "  --subband ROW        click on the alternative-frequency panel of row 6, 7, 13 or 14\n"
    "  --freq TEXT          type TEXT into the user frequency box\n"
    "  --set X.Field=VALUE  set an input (X is A, B or Link) and run what its control runs\n"
    "  --step X.Field=up|down  step an input by its spin-button rule\n"
    "  --coarse on|off      the x 10 Multiplier (coarse steps)\n"
    "  --answer yes|no      answer the next question (the atmosphere prompt when it shows)\n"
    "  --feed A=N           choose feed type N (0..52) for station A or B (enables its feed evaluation)\n"
    "  --pick-catalogue A=ROW  open the yagi catalogue for station A or B and click row ROW (0..101)\n"
    "  --select A=dish|yagi the dish or yagi arrow of station A or B\n";

void PrintControlsHelp() {
    std::printf("\nsettable fields (--set):\n");
    for (const auto& h : SetControls())
        std::printf("  %-52s %s\n", std::string(h.field).c_str(), std::string(h.control).c_str());
    std::printf("\nstepped fields (--step):\n");
    for (const auto& h : StepControls())
        std::printf("  %-52s %s\n", std::string(h.field).c_str(), std::string(h.control).c_str());
}

bool ParseUtc(const std::string& text, CivilTime& t) {
    // YYYY-MM-DD, then optionally THH:MM and :SS with a fraction; nothing else.
    auto digits = [&](std::size_t at, std::size_t n, int& out) {
        if (at + n > text.size()) return false;
        out = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    CivilTime r;
    if (!digits(0, 4, r.year) || text.size() < 10 || text[4] != '-' || !digits(5, 2, r.month) || text[7] != '-' ||
        !digits(8, 2, r.day))
        return false;
    std::size_t i = 10;
    if (i < text.size()) {
        if (text[i] != 'T' || text.size() < 16 || !digits(11, 2, r.hour) || text[13] != ':' || !digits(14, 2, r.minute))
            return false;
        i = 16;
        if (i < text.size()) {
            int whole = 0;
            if (text[i] != ':' || !digits(17, 2, whole)) return false;
            r.second = whole;
            i = 19;
            if (i < text.size()) {
                if (text[i] != '.' || i + 1 == text.size()) return false;
                double scale = 0.1;
                for (++i; i < text.size(); ++i, scale /= 10) {
                    if (text[i] < '0' || text[i] > '9') return false;
                    r.second += (text[i] - '0') * scale;
                }
            }
        }
    }
    if (r.year < kFirstUtcYear || r.year > kLastUtcYear || r.month < 1 || r.month > 12 || r.day < 1 || r.hour > 23 ||
        r.minute > 59 || r.second >= 60)
        return false;
    // The day must exist in its month.
    if (astro::DaysFromCivil(r.year, r.month, r.day) >= astro::DaysFromCivil(r.year, r.month + 1, 1)) return false;
    t = r;
    return true;
}

std::string UtcError(const std::string& text) {
    return "--utc '" + text + "' is not a date and time YYYY-MM-DD[THH:MM[:SS[.s]]] from " +
           std::to_string(kFirstUtcYear) + " to " + std::to_string(kLastUtcYear);
}

std::string Need(const std::vector<std::string>& args, size_t& i) {
    if (i + 1 >= args.size()) throw UsageError{args[i] + " needs a value"};
    if (args[i + 1].empty()) throw UsageError{args[i] + " needs a value, not an empty one"};
    return args[++i];
}

double OptionNumber(const std::string& option, const std::string& text, const Domain& d) {
    std::string why;
    const auto v = ParseDecimalNumber(text, why);
    if (!v) throw UsageError{option + " '" + text + "' " + why};
    if (!d.Contains(*v)) throw UsageError{option + " must lie within " + d.Describe() + ", got " + text};
    return static_cast<double>(*v);
}

std::string UtcText(const CivilTime& t) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  static_cast<int>(t.second));
    return buf;
}

int ParseRow(const std::string& text, int lo, int hi, const char* what) {
    const bool decimal = !text.empty() && text.find_first_not_of("0123456789", text[0] == '-' ? 1 : 0) == std::string::npos &&
                         text.size() <= 10;
    const long v = decimal ? std::strtol(text.c_str(), nullptr, 10) : lo - 1;
    if (!decimal || v < lo || v > hi)
        throw UsageError{std::string(what) + " '" + text + "' is out of range (" + std::to_string(lo) + ".." +
                         std::to_string(hi) + ")"};
    return static_cast<int>(v);
}

HomePlace ResolveHomePlace(const char* command, const std::optional<double>& lat, const std::optional<double>& lon,
                           const std::optional<double>& height, const std::filesystem::path& homeFolder,
                           bool homeNamed) {
    HomePlace s;
    if (lat && lon && height) {
        s.observer = astro::Observer{*lat, *lon, *height};
        s.source = "command line";
        return s;
    }
    HomeData home;
    files::HomeFile file;
    const files::FileStatus status = files::ReadHomeData(file, homeFolder, home);
    if (status.ok()) {
        s.source = "home station file";
    } else if (homeNamed) {
        // The user named the place: one that cannot be read is an error.
        throw UsageError{"--home " + homeFolder.string() + ": " +
                         (status.outcome == files::FileOutcome::NotFound && !std::filesystem::is_directory(homeFolder)
                              ? std::string("no such folder")
                              : status.message)};
    } else {
        s.source = "none (no home station file: latitude 0, longitude 0, height 0)";
        std::fprintf(stderr, "moonrig-cli %s: %s (taking latitude 0, longitude 0, height 0)\n", command,
                     status.message.empty() ? "no home station file" : status.message.c_str());
    }
    s.observer = astro::Observer{lat ? *lat : static_cast<double>(home.HomeLat),
                                 lon ? *lon : static_cast<double>(home.HomeLon),
                                 height ? *height : static_cast<double>(home.HomeHeight)};
    if (lat || lon || height) s.source += ", partly command line";
    return s;
}

namespace {

std::pair<FieldAddress, std::string> SplitAssignment(const std::string& text) {
    const auto eq = text.find('=');
    if (eq == std::string::npos) throw UsageError{"expected X.Field=VALUE, got '" + text + "'"};
    auto a = ParseFieldAddress(text.substr(0, eq));
    if (!a) throw UsageError{"'" + text.substr(0, eq) + "' is not A.Field, B.Field or Link.Field"};
    return {*a, text.substr(eq + 1)};
}

PromptAnswer ParseAnswer(const std::string& v) {
    if (v != "yes" && v != "no") throw UsageError{"--answer takes yes or no"};
    return v == "yes" ? PromptAnswer::Yes : PromptAnswer::No;
}

}  // namespace

bool ApplyAction(Calculator& c, ScriptedPrompter& prompter, const std::vector<std::string>& args, size_t& i) {
    const std::string& a = args[i];
    if (a == "--band") {
        SelectBand(c, ParseRow(Need(args, i), 0, kBandRows - 1, "band row"));
    } else if (a == "--subband") {
        const int row = ParseRow(Need(args, i), 0, kBandRows - 1, "sub-band row");
        int button = -1;
        for (int b = 0; b < 4; ++b)
            if (kSubBandRow[b] == row) button = b;
        if (button < 0) throw UsageError{"row " + std::to_string(row) + " has no alternative frequencies (6, 7, 13, 14 have)"};
        CycleSubBand(c, button);
    } else if (a == "--freq") {
        // The box ignores a text it cannot use; a script is told.
        const std::string text = Need(args, i);
        if (auto e = SetFieldByControl(c, {FieldAddress::Scope::Link, "Frequency"}, text); !e.empty())
            throw UsageError{"--freq: " + e};
    } else if (a == "--set") {
        auto [addr, value] = SplitAssignment(Need(args, i));
        if (auto e = SetFieldByControl(c, addr, value); !e.empty()) throw UsageError{e};
    } else if (a == "--step") {
        auto [addr, value] = SplitAssignment(Need(args, i));
        if (value != "up" && value != "down") throw UsageError{"--step takes up or down, got '" + value + "'"};
        if (auto e = StepFieldByControl(c, addr, value == "up" ? StepDir::Up : StepDir::Down); !e.empty())
            throw UsageError{e};
    } else if (a == "--coarse") {
        const std::string v = Need(args, i);
        if (v != "on" && v != "off") throw UsageError{"--coarse takes on or off"};
        if ((v == "on") != c.link.Multiplier) ToggleMultiplier(c);
    } else if (a == "--answer") {
        const PromptAnswer answer = ParseAnswer(Need(args, i));
        if (c.view.AtmPromptVisible) {
            if (answer == PromptAnswer::Yes) AtmosphereYes(c);
            else AtmosphereNo(c);
        } else {
            prompter.answers.push_back(answer);
        }
    } else if (a == "--feed" || a == "--pick-catalogue" || a == "--select") {
        const std::string v = Need(args, i);
        const auto eq = v.find('=');
        if (eq != 1 || (v[0] != 'A' && v[0] != 'B')) throw UsageError{a + " takes A=VALUE or B=VALUE"};
        const Station s = v[0] == 'A' ? Station::A : Station::B;
        const std::string value = v.substr(2);
        if (a == "--feed") {
            SelectFeedType(c, s, ParseRow(value, 0, 52, "feed type"));
        } else if (a == "--pick-catalogue") {
            const int row = ParseRow(value, 0, 101, "catalogue row");
            if (!c.st(s).IsYagi) throw UsageError{std::string("station ") + v[0] + " is not a yagi (--select " + v[0] + "=yagi first)"};
            OpenCatalogue(c, s);
            PickCatalogueEntry(c, row);
        } else if (value == "dish") {
            SelectDish(c, s);
        } else if (value == "yagi") {
            SelectYagi(c, s);
        } else {
            throw UsageError{"--select takes A=dish, A=yagi, B=dish or B=yagi"};
        }
    } else {
        return false;
    }
    return true;
}

files::LoadMode ParseLoadMode(const std::string& text) {
    if (text == "home") return files::LoadMode::Home;
    if (text == "dx") return files::LoadMode::Dx;
    if (text == "both") return files::LoadMode::Combined;
    throw UsageError{"--load takes home, dx or both, got '" + text + "'"};
}

void LoadStationBeforeActions(Calculator& c, ScriptedPrompter& prompter, files::StationFiles& files,
                              const StationToLoad& load, const std::vector<std::string>& args,
                              std::vector<bool>& used) {
    // Every option before the file's takes a value except --json.
    for (size_t i = 0; i < load.at && i < args.size(); ++i) {
        if (args[i] == "--json") continue;
        if (args[i] == "--answer" && i + 1 < args.size()) {
            prompter.answers.push_back(ParseAnswer(args[i + 1]));
            used[i] = used[i + 1] = true;
        }
        ++i;
    }
    files.fallBackToDefault = false;
    files.rememberLastFile = false;
    const files::LoadResult r = files::LoadStationFile(c, files, load.mode, load.file);
    if (!r.ok()) throw UsageError{r.status.message};
}

void ReportPrompts(const ScriptedPrompter& prompter) {
    for (const auto& r : prompter.shown) {
        std::string text = r.prompt.text;
        for (char& ch : text)
            if (ch == '\r') ch = '\n';
        std::fprintf(stderr, "[%s] %s\n  -> %s%s\n", promptTypeName(r.prompt.type), text.c_str(),
                     promptAnswerName(r.answer), r.answered ? "" : " (no answer given: safe choice)");
    }
}

void RunSession(Session& s, const std::vector<std::string>& args, const CivilTime* fixedUtc,
                const StationToLoad& station, const std::vector<std::string>& flags,
                const std::vector<std::string>& skip, const char* command) {
    s.c.prompter = &s.prompter;
    if (fixedUtc) {
        const CivilTime utc = *fixedUtc;
        s.c.clockUtc = [utc] { return utc; };
    }
    InitialiseStartState(s.c);
    std::vector<bool> used(args.size(), false);
    if (!station.file.empty()) LoadStationBeforeActions(s.c, s.prompter, s.stationFiles, station, args, used);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (used[i] || std::find(flags.begin(), flags.end(), a) != flags.end()) continue;
        if (std::find(skip.begin(), skip.end(), a) != skip.end()) {
            ++i;
            continue;
        }
        if (!ApplyAction(s.c, s.prompter, args, i))
            throw UsageError{"unknown option '" + a + "' (see moonrig-cli " + command + " --help)"};
    }
}

}  // namespace moonrig::cli
