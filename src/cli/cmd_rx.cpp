// moonrig-cli rx: the receiver performance calculator without its window.
// Starts from the start-up receive chain, applies --file and --set actions in
// the order given, recalculates and prints every input and result.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "commands.h"
#include "link/fields.h"
#include "receiver/rx_chain.h"
#include "receiver/rx_fields.h"
#include "receiver/rx_file.h"
#include "receiver/rx_tables.h"
#include "view/json.h"

namespace moonrig::cli {
namespace {

// The help text. Run adds the domain list after it.
const char* kUsage =
    "usage: moonrig-cli rx [--file X.rec] [--set Field=value]... [--json]\n"
    "\n"
    "Computes a receive chain, starting from the calculator's start-up values.\n"
    "Actions apply in the order given:\n"
    "  --file X.rec        read a receiver data file (as the calculator does: the\n"
    "                      band's table frequency, TerminationTemp 290)\n"
    "  --set Field=value   set one input of RxCalcState, e.g. --set LnaNfDb=0.3\n"
    "  --json              print RxCalcState and RxCalcResults as JSON\n"
    "\n"
    "A band, cable type, connector type or connector count brings the band's table\n"
    "losses (and its frequency) with it; Vswr and ReturnLossDb each set the other.\n"
    "Flags (LnaOn, Terminated, RxMetric) take 1/0, true/false, on/off or yes/no.\n"
    "Numbers are decimal. Each field is held to its control's domain (see below);\n"
    "RxBandIndex 12..14 use the 47088 MHz tables; Cable2Type 33 is no cable.\n"
    "Worked-out fields (ReflectionCoeff, MismatchLossDb, CableNLossPer100m,\n"
    "ConnectorLossDb) cannot be set.\n";


// An exact, case-sensitive linear search over the state fields. It returns a null pointer for an
// unknown name.
const RxStateField* FindStateField(const std::string& name) {
    for (const auto& f : RxStateFields())
        if (name == f.Name) return &f;
    return nullptr;
}

// Matches are exact and case-sensitive, so for example "True" or "ON" is rejected with an error.
bool ParseFlag(const std::string& field, const std::string& text) {
    for (const char* t : {"1", "true", "on", "yes"})
        if (text == t) return true;
    for (const char* f : {"0", "false", "off", "no"})
        if (text == f) return false;
    throw UsageError{"value of " + field + " is not a flag (1/0, true/false, on/off, yes/no): '" + text + "'"};
}

// One --set action, held to its control's domain, with the follow-up the
// calculator's own control runs.
void ApplySet(RxCalcState& s, const std::string& action) {
    // Splits at the first '=', so everything after it is the value. For example, "LnaNfDb=0.3"
    // gives the name "LnaNfDb" and the text "0.3".
    const auto eq = action.find('=');
    if (eq == std::string::npos) throw UsageError{"--set wants Field=value, got '" + action + "'"};
    const std::string name = action.substr(0, eq);
    const std::string text = action.substr(eq + 1);
    const RxStateField* f = FindStateField(name);
    if (!f) throw UsageError{"unknown field '" + name + "' (see moonrig-cli rx --help)"};
    // Derived fields are refused before their value is parsed.
    if (f->Derived) throw UsageError{name + " is worked out from other fields and cannot be set"};
    // Flags need no domain: the flag word alone sets them.
    if (auto flag = std::get_if<bool RxCalcState::*>(&f->Member)) {
        s.**flag = ParseFlag(name, text);
        return;
    }

    // Every non-flag field must have an entry among the input domains, or it cannot be set.
    const Domain* d = FindDomain(kRxInputDomains, name);
    if (!d) throw UsageError{name + " cannot be set"};
    std::string why;
    const auto v = ParseDecimalNumber(text, why);
    if (!v) throw UsageError{"value of " + name + " '" + text + "' " + why};
    // The range check comes before any assignment, so a rejected value leaves the state unchanged.
    if (!d->Contains(*v)) throw UsageError{name + " must be " + d->Describe() + ", got " + text};

    if (auto whole = std::get_if<int RxCalcState::*>(&f->Member)) {
        // The cast truncates toward zero once the domain allows the value. Every whole-number
        // field except TerminationTemp then reloads the current band's table losses, so changing a
        // cable or connector also refreshes the band figures.
        s.**whole = static_cast<int>(*v);
        // A band, cable or connector brings the band's table losses with it.
        if (name != "TerminationTemp") SelectReceiverBand(s, s.RxBandIndex);
        return;
    }
    // Any field that is neither a flag nor a whole number is taken as long double.
    s.*std::get<long double RxCalcState::*>(f->Member) = *v;
    // Setting one of Vswr and ReturnLossDb recomputes the other, so the pair stays consistent.
    if (name == "Vswr") MismatchFromVswr(s);
    else if (name == "ReturnLossDb") MismatchFromReturnLoss(s);
}

// The file reader fills both state and results. A failed read becomes a UsageError carrying the
// reader's own message.
void ReadFile(RxDataFile& file, const std::string& path, RxCalcState& s, RxCalcResults& r) {
    const auto status = ReadRxFile(file, path, s, r);
    if (!status.ok()) throw UsageError{status.message};
}

// Six significant digits: for example, 0.30000001 prints as "0.3" and 1234567 as "1.23457e+06".
std::string Number(long double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.6Lg", v);
    return buf;
}

void PrintRow(const char* name, const std::string& value, const std::string& note) {
    char line[256];
    std::snprintf(line, sizeof line, "  %-18s %14s  %s", name, value.c_str(), note.c_str());
    std::string text = line;
    // Trailing spaces from the padding are trimmed, so a row with an empty note ends at its value.
    text.erase(text.find_last_not_of(' ') + 1);
    std::printf("%s\n", text.c_str());
}

void PrintTable(const RxCalcState& s, const RxCalcResults& r) {
    std::printf("RxCalcState\n");
    for (const auto& f : RxStateFields()) {
        std::string value, note = f.Unit;
        // The member pointer is visited by type: bool prints as on/off, int as a decimal number,
        // and anything else through Number.
        std::visit(
            [&](auto m) {
                using T = std::remove_cvref_t<decltype(s.*m)>;
                if constexpr (std::is_same_v<T, bool>) value = s.*m ? "on" : "off";
                else if constexpr (std::is_same_v<T, int>) value = std::to_string(s.*m);
                else value = Number(s.*m);
            },
            f.Member);
        const std::string name = f.Name;
        // The unit of a cable length follows RxMetric.
        if (name == "Cable1Length" || name == "Cable2Length") note = s.RxMetric ? "m" : "ft";
        if (name == "Cable1Type" || name == "Cable2Type") {
            // The cable type's note is its name, and an empty name shows as "(none)".
            note = std::string(CoaxName(s.*std::get<int RxCalcState::*>(f.Member)));
            if (note.empty()) note = "(none)";
        }
        if (name == "ConnectorType") note = std::string(ConnectorName(s.ConnectorType));
        // A zero loss per 100 m is flagged in the note.
        if ((name == "Cable1LossPer100m" && s.Cable1LossPer100m == 0) ||
            (name == "Cable2LossPer100m" && s.Cable2LossPer100m == 0))
            note += "  unsuitable!";
        PrintRow(f.Name, value, note);
    }
    std::printf("RxCalcResults\n");
    for (const auto& f : RxResultFields()) {
        // The change figure belongs to the terminated chain only.
        const bool shown = f.Member != &RxCalcResults::NoiseChangeDb || s.Terminated;
        PrintRow(f.Name, shown ? Number(r.*f.Member) : "-", f.Unit);
    }
}

void PrintJson(const RxCalcState& s, const RxCalcResults& r) {
    JsonWriter w;
    w.beginObject();
    w.beginObject("RxCalcState");
    for (const auto& f : RxStateFields())
        std::visit([&](auto m) { w.value(f.Name, s.*m); }, f.Member);
    w.endObject();
    w.beginObject("RxCalcResults");
    for (const auto& f : RxResultFields()) {
        // NoiseChangeDb keeps the value of the last terminated chain.
        w.value(f.Name, r.*f.Member);
    }
    w.endObject();
    w.endObject();
    std::printf("%s\n", w.str().c_str());
}

int Run(const std::vector<std::string>& args) {
    // The start-up state is calculated once, so the results are filled even when no action is
    // given.
    RxCalcState s = StartupRxCalcState();
    // One set of results for the whole run, recalculated after every action as
    // the window does, so a figure the chain does not compute keeps its value.
    RxCalcResults r;
    RecalculateReceiver(s, r);
    // A single file object is kept across every --file action in the run.
    RxDataFile file;
    bool json = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            std::printf("\ndomains:\n");
            // Help also lists every settable input's domain.
            for (const auto& d : kRxInputDomains)
                std::printf("  %-16s %s\n", std::string(d.name).c_str(), d.domain.Describe().c_str());
            return 0;
        }
        if (a == "--json") {
            json = true;
        } else if (a == "--set") {
            if (i + 1 >= args.size()) throw UsageError{"--set wants Field=value"};
            ApplySet(s, args[++i]);
            RecalculateReceiver(s, r);
        } else if (a == "--file") {
            // An empty path is rejected before any reading starts.
            if (i + 1 >= args.size() || args[i + 1].empty()) throw UsageError{"--file wants a receiver data file"};
            ReadFile(file, args[++i], s, r);
        } else if (a.rfind("--set=", 0) == 0) {
            ApplySet(s, a.substr(6));
            RecalculateReceiver(s, r);
        } else {
            throw UsageError{"unknown option '" + a + "' (see moonrig-cli rx --help)"};
        }
    }
    // A --file action does not recalculate inside the loop, so this final recalculation covers a
    // file read last.
    RecalculateReceiver(s, r);
    if (json) PrintJson(s, r);
    else PrintTable(s, r);
    return 0;
}

// Registered under "rx" during static initialisation.
const Register reg{{"rx", "receiver performance: noise of a receive chain (--file, --set, --json)", &Run}};

}  // namespace
}  // namespace moonrig::cli
