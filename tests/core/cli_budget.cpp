// moonrig-cli budget end to end: its JSON agrees with the engine run in process.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "json_reader.h"
#include "link/engine.h"
#include "link/fields.h"
#include "test_support.h"

using namespace moonrig;
using moonrig::testing::CliPath;
using moonrig::testing::JsonReader;
using moonrig::testing::JsonValue;
using moonrig::testing::RunCommand;

namespace {

// Every field of the records appears with the engine's value.
void ExpectMatches(const JsonValue& j, const Calculator& c) {
    auto check = [](const JsonValue& obj, const auto& record, const auto& fields, const std::string& scope) {
        for (const auto& f : fields) {
            const std::string name(f.name);
            ASSERT_TRUE(obj.has(name)) << scope << "." << name << " missing";
            const JsonValue& v = obj[name];
            std::visit(
                [&](auto member) {
                    using T = std::decay_t<decltype(record.*member)>;
                    if constexpr (std::is_same_v<T, std::string>) {
                        EXPECT_EQ(v.string, record.*member) << scope << "." << name;
                    } else if constexpr (std::is_same_v<T, bool>) {
                        EXPECT_EQ(v.boolean, record.*member) << scope << "." << name;
                    } else {
                        const double want = static_cast<double>(record.*member);
                        EXPECT_NEAR(v.number, want, 1e-12 * std::max(1.0, std::fabs(want))) << scope << "." << name;
                    }
                },
                f.member);
        }
    };
    check(j["link"], c.link, LinkFields(), "link");
    check(j["A"]["params"], c.st(Station::A), StationFields(), "A.params");
    check(j["A"]["results"], c.res(Station::A), ResultFields(), "A.results");
    check(j["B"]["params"], c.st(Station::B), StationFields(), "B.params");
    check(j["B"]["results"], c.res(Station::B), ResultFields(), "B.results");
    const JsonValue& d = j["display"];
    EXPECT_EQ(d.object.size(), static_cast<size_t>(kLinkPanelCount + 2 * kStationPanelCount));
    EXPECT_EQ(d["A.EchoSN"]["text"].string, c.display.at(Station::A, StationPanel::EchoSN).text);
    EXPECT_EQ(d["B.TSys"]["text"].string, c.display.at(Station::B, StationPanel::TSys).text);
    EXPECT_EQ(d["CrossBtoA"]["text"].string, c.display[LinkPanel::CrossBtoA].text);
}

}  // namespace

TEST(CliBudget, StartStateJson) {
    auto [out, status] = RunCommand(CliPath() + " budget --json --utc 2026-12-13T00:00:00");
    ASSERT_EQ(status, 0);
    const JsonValue j = JsonReader::parse(out);
    moonrig::testing::Fixture f;
    ExpectMatches(j, f.c);
    EXPECT_EQ(j["prompts"].array.size(), 0u);
}

TEST(CliBudget, ActionsInOrder) {
    auto [out, status] = RunCommand(CliPath() +
                                    " budget --json --utc 2026-12-13T00:00:00 --band 1 --set A.TxPower=500 --step A.LNANf=up");
    ASSERT_EQ(status, 0);
    const JsonValue j = JsonReader::parse(out);
    moonrig::testing::Fixture f;
    Calculator& c = f.c;
    SelectBand(c, 1);
    c.st(Station::A).TxPower = 500;
    ComputeNoiseBudget(c);
    Recalculate(c);
    StepParameter(c, Station::A, Param::LNANf, StepDir::Up);
    ExpectMatches(j, c);
    EXPECT_DOUBLE_EQ(j["link"]["Frequency"].number, 144);
    EXPECT_DOUBLE_EQ(j["A"]["params"]["TxPower"].number, 500);
    EXPECT_NEAR(j["A"]["params"]["LNANf"].number, 0.61, 1e-12);
}

TEST(CliBudget, QuestionsAreReported) {
    auto [out, status] = RunCommand(CliPath() + " budget --json --band 10 --answer no");
    ASSERT_EQ(status, 0);
    const JsonValue j = JsonReader::parse(out);
    ASSERT_EQ(j["prompts"].array.size(), 1u);
    EXPECT_NE(j["prompts"].array[0]["text"].string.find("Sky temperature will"), std::string::npos);
    EXPECT_FALSE(j["link"]["AtmosphereApplied"].boolean);
}

TEST(CliBudget, BadInputExitsWithTwo) {
    const char* bad[] = {"--band 15", "--band x", "--set A.Nonsense=1", "--set A.TxPower=abc", "--step A.TxPower=sideways",
                         "--set A.GroundTemp=500", "--subband 3", "--set Q.TxPower=1", "--frobnicate",
                         "--feed B=53", "--pick-catalogue A=6", "--select C=dish", "--select A=horn"};
    for (const char* args : bad) {
        auto [out, status] = RunCommand(CliPath() + " budget " + args + " 2>/dev/null");
        EXPECT_EQ(status, 2) << args;
    }
}

TEST(CliBudget, AntennaActions) {
    auto [out, status] = RunCommand(CliPath() + " budget --json --select A=yagi --pick-catalogue A=6 --feed B=16");
    ASSERT_EQ(status, 0);
    const JsonValue j = JsonReader::parse(out);
    EXPECT_EQ(j["A"]["params"]["YagiTypeName"].string, "M2 2M5WL");
    EXPECT_NEAR(j["A"]["params"]["SpillPct"].number, 65.44, 0.005);
    EXPECT_EQ(j["B"]["params"]["FeedName"].string, "Dipole rod reflector 0.24L");
    EXPECT_TRUE(j["B"]["params"]["LinearPol"].boolean);
    ASSERT_EQ(j["prompts"].array.size(), 1u);   // the yagi warning
    EXPECT_EQ(j["prompts"].array[0]["type"].string, "warning");
}
