// The link engine's figures for many states (every band and alternative
// frequency, both stations, dish and yagi, steps and settings, a station
// file), pinned in tests/data/link_figures.json at a fixed instant. Work done
// for speed must leave every figure within 1e-12 relative and every panel
// text as it was.
//
// To record the figures again after a deliberate change of the engine:
//   MOONRIG_RECORD_FIGURES=1 ctest -R LinkFiguresPinned
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "files/source_dir.h"
#include "json_reader.h"

using nlohmann::ordered_json;

namespace {

const std::filesystem::path kFixture = moonrig::SourceDirectory() / "tests" / "data" / "link_figures.json";

// Each state is the actions of one `budget` run from the start state.
const char* const kStates[] = {
    "",
    "--band 0", "--band 1", "--band 2", "--band 3", "--band 4", "--band 5", "--band 6", "--band 7",
    "--band 8", "--band 9", "--band 10", "--band 11", "--band 12", "--band 13", "--band 14",
    "--band 6 --subband 6", "--band 6 --subband 6 --subband 6",
    "--band 7 --subband 7",
    "--band 13 --subband 13", "--band 13 --subband 13 --subband 13", "--band 13 --subband 13 --subband 13 --subband 13",
    "--band 14 --subband 14", "--band 14 --subband 14 --subband 14", "--band 14 --subband 14 --subband 14 --subband 14",
    "--freq 5000", "--freq 75000.5",
    "--band 1 --select A=yagi", "--band 1 --select A=yagi --select B=yagi",
    "--band 3 --select B=yagi --pick-catalogue B=40", "--band 0 --select A=yagi --pick-catalogue A=3",
    "--band 1 --select A=yagi --step A.StackIndex=up --step A.SingleYagiDbd=down",
    "--set A.SolidDish=false --set A.LinearPol=true --step A.MeshSpacingHoriz=up",
    "--set B.SolidDish=false --set B.GroundTemp=250 --set A.DishDiam=1000",
    "--feed A=12 --step A.FocalRatio=up --set A.Metric=false",
    "--step A.LNANf=up --step A.TxPower=down --step B.RxNF=up --step B.LNAGain=down",
    "--coarse on --step A.TxPower=up --step A.RxBandwidth=up --step B.SpillPct=up --step Link.TSky=up",
    "--step A.LNALoss=up --step A.LNARxLoss=up --step A.FeedLoss=up --step B.Efficiency=down",
    "--band 11 --answer yes --step A.AtmLossX1=up --step B.AtmLossX0.1=up",
    "--band 10 --answer no --set Link.NarrowBeamMask=7",
    "--band 5 --set Link.NoiseSource=1 --set Link.QuietSource=1",
    "--band 2 --set Link.NoiseSource=6 --set Link.MoonNoiseIncluded=false",
    "--set Link.MoonSlider=0 --set Link.ReflectivityMode=1",
    "--step Link.MoonPhaseAngle=up --set Link.MoonPhaseAngle=180",
    "--set Link.FluxMode=1 --band 9",
    "--station data/Default.cal",
    "--station data/Default.cal --band 4 --step A.LNANf=down",
};

// Every figure of the records, in the order the command prints them, and a
// digest of every panel (text, colour, visibility, hint).
struct Figures {
    std::vector<std::string> names;
    ordered_json values = ordered_json::array();
    std::string panels;
};

std::string Digest(const ordered_json& display) {
    std::uint64_t h = 1469598103934665603ull;   // FNV-1a, 64 bits
    for (char ch : display.dump()) {
        h ^= static_cast<unsigned char>(ch);
        h *= 1099511628211ull;
    }
    // Sixteen hex digits plus the terminating null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// Runs the CLI's budget command for one state and flattens its JSON into figures. The command is
// run from the source directory so relative paths such as data/Default.cal resolve. The actions
// are spliced in unquoted, so the shell splits them into separate arguments. Stderr is discarded.
Figures Budget(const std::string& actions) {
    const std::string cmd = "cd '" + moonrig::SourceDirectory().string() + "' && '" + moonrig::testing::CliPath() +
                            "' budget --json --utc 2026-12-13T00:00:00 " + actions + " 2>/dev/null";
    // A nonzero status is recorded as a failure but does not stop the run, so the output is still
    // parsed. If the output is not valid JSON, parse throws and the test fails.
    auto [out, status] = moonrig::testing::RunCommand(cmd);
    EXPECT_EQ(status, 0) << actions;
    const ordered_json j = ordered_json::parse(out);
    Figures f;
    // Items come out in the records' insertion order, so each value's index lines up with its
    // dotted name. For example, a link field named TSky becomes "link.TSky".
    auto take = [&](const ordered_json& record, const std::string& scope) {
        for (const auto& [name, v] : record.items()) {
            f.names.push_back(scope + "." + name);
            f.values.push_back(v);
        }
    };
    take(j["link"], "link");
    for (const char* s : {"A", "B"}) {
        take(j[s]["params"], std::string(s) + ".params");
        take(j[s]["results"], std::string(s) + ".results");
    }
    take(j["yfactor"], "yfactor");
    // Only a digest of the display is kept. Any change to its dumped text, including key order,
    // changes the digest.
    f.panels = Digest(j["display"]);
    return f;
}

// Decides whether a recorded value and a fresh one agree.
bool Close(const ordered_json& want, const ordered_json& got) {
    // Strings, booleans and nulls must match exactly, and a number never matches a non-number.
    if (!want.is_number() || !got.is_number()) return want == got;
    const double w = want.get<double>(), g = got.get<double>();
    // The tolerance is relative to the recorded value. With w = 2.0, g may differ by up to 2e-12.
    // With w = 0, only an exact zero passes.
    return std::fabs(g - w) <= 1e-12 * std::fabs(w);
}

}  // namespace

TEST(LinkFiguresPinned, EveryStateAsRecorded) {
    // Setting the variable to any value, even an empty one, switches the test to recording.
    if (std::getenv("MOONRIG_RECORD_FIGURES")) {
        ordered_json out;
        out["utc"] = "2026-12-13T00:00:00";
        // The names are taken once from the start state, and every state is expected to print the
        // same fields in the same order. Only the count is checked later.
        out["names"] = Budget("").names;
        out["states"] = ordered_json::array();
        for (const char* actions : kStates) {
            const Figures f = Budget(actions);
            out["states"].push_back({{"actions", actions}, {"panels", f.panels}, {"values", f.values}});
        }
        // dump(0) writes each element on its own line without indentation.
        std::ofstream(kFixture) << out.dump(0) << "\n";
        // Skipping ends the test here, so the newly written fixture is not compared against
        // itself.
        GTEST_SKIP() << "recorded " << kFixture;
    }
    std::ifstream in(kFixture);
    ASSERT_TRUE(in) << kFixture;
    const ordered_json fixture = ordered_json::parse(in);
    const auto& names = fixture["names"];
    // Adding or removing a state in kStates fails here until the figures are recorded again. The
    // loop below runs the actions stored in the fixture, not those in kStates.
    ASSERT_EQ(fixture["states"].size(), std::size(kStates));
    for (const auto& state : fixture["states"]) {
        const std::string actions = state["actions"];
        const Figures got = Budget(actions);
        // A changed field count stops this state, since the values could no longer be matched to
        // names by index.
        ASSERT_EQ(got.values.size(), names.size()) << actions;
        const auto& want = state["values"];
        // Every mismatch is reported with its state and field, not just the first one.
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_TRUE(Close(want[i], got.values[i]))
                << "[" << actions << "] " << names[i].get<std::string>() << ": want " << want[i] << ", got "
                << got.values[i];
        // A single failure covers any change in panel text, colour, visibility or hint, because
        // only the digest is compared.
        EXPECT_EQ(got.panels, state["panels"]) << "[" << actions << "] a panel's text, colour or hint changed";
    }
}
