// moonrig-cli budget: the link budget of both stations from the start state
// (or a station file), with actions applied in the order given.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "actions.h"
#include "commands.h"
#include "link/calculator.h"
#include "link/engine.h"
#include "link/fields.h"
#include "view/json.h"

namespace moonrig::cli {
namespace {

const char* kUsage =
    "usage: moonrig-cli budget [--json] [--utc YYYY-MM-DDTHH:MM:SS] [--station FILE [--load home|dx|both]] [ACTION ...]\n"
    "\n"
    "Starts from the start state (the program's initial values before any file) and applies\n"
    "the actions in the order given, as the controls of the main window would, then prints\n"
    "every record and result of both stations.\n"
    "\n";

const char* kOptions =
    "options:\n"
    "  --json               print JSON: link, A and B (params, results), display, prompts\n"
    "  --utc TIME           fix the clock (the Cassiopeia A decline depends on the date)\n"
    "  --station FILE       load a station data file before the actions (--answer options given\n"
    "                       before --station answer its questions)\n"
    "  --load home|dx|both  into the home station, the file's home station into the Dx station,\n"
    "                       or both stations as saved (the default)\n"
    "\n"
    "Questions nobody answers take their safe choice and are reported.\n";


template <class Record>
void WriteRecord(JsonWriter& j, const char* key, const Record& r, const std::vector<Field<Record>>& fields) {
    j.beginObject(key);
    for (const auto& f : fields) {
        const std::string name(f.name);
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(r.*member)>;
                if constexpr (std::is_same_v<T, std::string>) j.value(name, r.*member);
                else if constexpr (std::is_same_v<T, bool>) j.value(name, r.*member);
                else if constexpr (std::is_same_v<T, int>) j.value(name, r.*member);
                else j.value(name, static_cast<double>(r.*member));
            },
            f.member);
    }
    j.endObject();
}

void WritePanel(JsonWriter& j, const std::string& key, const Panel& p) {
    j.beginObject(key);
    j.value("text", p.text);
    j.value("colour", colourName(p.colour));
    j.value("visible", p.visible);
    if (!p.enabled) j.value("enabled", false);
    if (!p.hint.empty()) j.value("hint", p.hint);
    j.endObject();
}

void PrintJson(const Calculator& c, const ScriptedPrompter& prompter) {
    JsonWriter j;
    j.beginObject();
    WriteRecord(j, "link", c.link, LinkFields());
    for (Station s : {Station::A, Station::B}) {
        j.beginObject(s == Station::A ? "A" : "B");
        WriteRecord(j, "params", c.st(s), StationFields());
        WriteRecord(j, "results", c.res(s), ResultFields());
        j.endObject();
    }
    j.beginObject("yfactor");
    j.value("Tcold", c.yf.Tcold);
    j.value("Hbase", c.yf.Hbase);
    j.value("Hextra", c.yf.Hextra);
    j.value("Thot", c.yf.Thot);
    j.value("ApertureY", c.yf.ApertureY);
    j.value("PointY", c.yf.PointY);
    j.value("SourceName", c.yf.SourceName);
    j.endObject();
    j.beginObject("display");
    for (int i = 0; i < kLinkPanelCount; ++i)
        WritePanel(j, panelName(static_cast<LinkPanel>(i)), c.display.link[i]);
    for (Station s : {Station::A, Station::B})
        for (int i = 0; i < kStationPanelCount; ++i)
            WritePanel(j, std::string(s == Station::A ? "A." : "B.") + panelName(static_cast<StationPanel>(i)),
                       c.display.station[idx(s)][i]);
    j.endObject();
    j.beginArray("prompts");
    for (const auto& r : prompter.shown) {
        j.beginObject();
        j.value("type", promptTypeName(r.prompt.type));
        j.value("buttons", r.prompt.buttons == PromptButtons::Ok ? "ok" : "yes/no");
        j.value("text", r.prompt.text);
        j.value("answer", promptAnswerName(r.answer));
        j.value("answered", r.answered);
        j.endObject();
    }
    j.endArray();
    j.endObject();
    std::printf("%s\n", j.str().c_str());
}

template <class Record>
void PrintRows(const char* title, const Record& a, const Record& b, const std::vector<Field<Record>>& fields) {
    std::printf("\n%-22s %22s %22s\n", title, "Home Station (A)", "Dx Station (B)");
    for (const auto& f : fields)
        std::printf("%-22s %22s %22s\n", std::string(f.name).c_str(), FieldValueText(a, f.member).c_str(),
                    FieldValueText(b, f.member).c_str());
}

void PrintTable(const Calculator& c) {
    std::printf("%-22s\n", "Link");
    for (const auto& f : LinkFields())
        std::printf("%-22s %22s\n", std::string(f.name).c_str(), FieldValueText(c.link, f.member).c_str());
    PrintRows("Station inputs", c.st(Station::A), c.st(Station::B), StationFields());
    PrintRows("Station results", c.res(Station::A), c.res(Station::B), ResultFields());
    std::printf("\n%-22s %s\n", "Tx B at Rx A", c.display[LinkPanel::CrossBtoA].text.c_str());
    std::printf("%-22s %s\n", "Tx A at Rx B", c.display[LinkPanel::CrossAtoB].text.c_str());
}

int Run(const std::vector<std::string>& args) {
    bool json = false;
    CivilTime utc;
    bool fixedClock = false;
    StationToLoad station;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::printf("%s%s%s", kUsage, kActionsHelp, kOptions);
            PrintControlsHelp();
            return 0;
        }
        if (args[i] == "--json") json = true;
        if (args[i] == "--utc") {
            const std::string v = Need(args, i);
            if (!ParseUtc(v, utc)) throw UsageError{UtcError(v)};
            fixedClock = true;
        }
        if (args[i] == "--station") {
            station.at = i;
            station.file = Need(args, i);
        }
        if (args[i] == "--load") {
            station.mode = ParseLoadMode(Need(args, i));
            station.modeGiven = true;
        }
    }
    if (station.modeGiven && station.file.empty()) throw UsageError{"--load needs --station FILE"};

    Session session;
    RunSession(session, args, fixedClock ? &utc : nullptr, station, {"--json"}, {"--utc", "--station", "--load"},
               "budget");
    const Calculator& c = session.c;
    const ScriptedPrompter& prompter = session.prompter;

    if (json) {
        PrintJson(c, prompter);
    } else {
        PrintTable(c);
        ReportPrompts(prompter);
    }
    return 0;
}

Register reg{{"budget", "link budget of both stations after the actions given", &Run}};

}  // namespace
}  // namespace moonrig::cli
