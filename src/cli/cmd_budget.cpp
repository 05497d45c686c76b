// moonrig-cli budget: the link budget of both stations from the start state,
// with actions applied in the order given.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "antenna/antenna.h"
#include "link/bands.h"
#include "link/calculator.h"
#include "link/engine.h"
#include "link/fields.h"
#include "view/json.h"

namespace moonrig::cli {
namespace {

const char* kHelp =
    "usage: moonrig-cli budget [--json] [--utc YYYY-MM-DDTHH:MM:SS] [ACTION ...]\n"
    "\n"
    "Starts from the start state (the program's initial values before any file) and applies\n"
    "the actions in the order given, as the controls of the main window would, then prints\n"
    "every record and result of both stations.\n"
    "\n"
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
    "  --select A=dish|yagi the dish or yagi arrow of station A or B\n"
    "options:\n"
    "  --json               print JSON: link, A and B (params, results), display, prompts\n"
    "  --utc TIME           fix the clock (the Cassiopeia A decline depends on the date)\n"
    "\n"
    "Questions nobody answers take their safe choice and are reported.\n";

bool ParseUtc(const std::string& text, CivilTime& t) {
    int y, mo, d, h = 0, mi = 0;
    double s = 0;
    int n = std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%lf", &y, &mo, &d, &h, &mi, &s);
    if (n != 3 && n < 5) return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s >= 61) return false;
    t = CivilTime{y, mo, d, h, mi, s};
    return true;
}

std::string Need(const std::vector<std::string>& args, size_t& i) {
    if (i + 1 >= args.size()) throw UsageError{args[i] + " needs a value"};
    return args[++i];
}

int ParseRow(const std::string& text, int lo, int hi, const char* what) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < lo || v > hi)
        throw UsageError{std::string(what) + " '" + text + "' is out of range (" + std::to_string(lo) + ".." +
                         std::to_string(hi) + ")"};
    return static_cast<int>(v);
}

std::pair<FieldAddress, std::string> SplitAssignment(const std::string& text) {
    const auto eq = text.find('=');
    if (eq == std::string::npos) throw UsageError{"expected X.Field=VALUE, got '" + text + "'"};
    auto a = ParseFieldAddress(text.substr(0, eq));
    if (!a) throw UsageError{"'" + text.substr(0, eq) + "' is not A.Field, B.Field or Link.Field"};
    return {*a, text.substr(eq + 1)};
}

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

void ReportPrompts(const ScriptedPrompter& prompter) {
    for (const auto& r : prompter.shown) {
        std::string text = r.prompt.text;
        for (char& ch : text)
            if (ch == '\r') ch = '\n';
        std::fprintf(stderr, "[%s] %s\n  -> %s%s\n", promptTypeName(r.prompt.type), text.c_str(),
                     promptAnswerName(r.answer), r.answered ? "" : " (no answer given: safe choice)");
    }
}

int Run(const std::vector<std::string>& args) {
    bool json = false;
    CivilTime utc;
    bool fixedClock = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::printf("%s\nsettable fields (--set):\n", kHelp);
            for (const auto& h : SetControls())
                std::printf("  %-52s %s\n", std::string(h.field).c_str(), std::string(h.control).c_str());
            std::printf("\nstepped fields (--step):\n");
            for (const auto& h : StepControls())
                std::printf("  %-52s %s\n", std::string(h.field).c_str(), std::string(h.control).c_str());
            return 0;
        }
        if (args[i] == "--json") json = true;
        if (args[i] == "--utc") {
            const std::string v = Need(args, i);
            if (!ParseUtc(v, utc)) throw UsageError{"--utc '" + v + "' is not YYYY-MM-DDTHH:MM:SS"};
            fixedClock = true;
        }
    }

    Calculator c;
    ScriptedPrompter prompter;
    c.prompter = &prompter;
    if (fixedClock) c.clockUtc = [utc] { return utc; };
    InitialiseStartState(c);

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--json") continue;
        if (a == "--utc") { ++i; continue; }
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
            EnterUserFrequency(c, Need(args, i));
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
            const std::string v = Need(args, i);
            if (v != "yes" && v != "no") throw UsageError{"--answer takes yes or no"};
            if (c.view.AtmPromptVisible) {
                if (v == "yes") AtmosphereYes(c);
                else AtmosphereNo(c);
            } else {
                prompter.answers.push_back(v == "yes" ? PromptAnswer::Yes : PromptAnswer::No);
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
            throw UsageError{"unknown option '" + a + "' (see moonrig-cli budget --help)"};
        }
    }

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
