// No input a control can reach makes a result non-finite: every spin button
// driven to its limits, then a seeded random sample of settings within them.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "antenna/antenna.h"
#include "link/bands.h"
#include "link/engine.h"
#include "link/fields.h"
#include "test_support.h"

using namespace moonrig;

namespace {

// Every result field of both stations, every numeric input and link value.
void ExpectAllFinite(const Calculator& c, const std::string& context) {
    // Checks one record against its table of fields. Each entry holds a name and a variant of
    // member pointers; std::visit hands over whichever pointer it holds. The if constexpr keeps
    // integer, bool and other non-floating members out of the check, so one lambda serves every
    // field type and still compiles.
    auto check = [&](const auto& record, const auto& fields, const char* scope) {
        for (const auto& f : fields) {
            std::visit(
                [&](auto member) {
                    using T = std::decay_t<decltype(record.*member)>;
                    if constexpr (std::is_floating_point_v<T>) {
                        EXPECT_TRUE(std::isfinite(record.*member))
                            << context << ": " << scope << "." << f.name << " = " << static_cast<double>(record.*member);
                    }
                },
                f.member);
        }
    };
    // The link record first, then each station's inputs and results, each with its own field table
    // so the scope label names where a bad value sits.
    check(c.link, LinkFields(), "Link");
    for (Station s : {Station::A, Station::B}) {
        check(c.st(s), StationFields(), s == Station::A ? "A" : "B");
        check(c.res(s), ResultFields(), s == Station::A ? "A" : "B");
    }
    // These Y-factor and radar values are in none of the field tables, so they are listed here by
    // hand.
    for (Real v : {c.yf.ApertureY, c.yf.PointY, c.yf.Thot, c.yf.Tcold, c.moon.RadarTermDb})
        EXPECT_TRUE(std::isfinite(v)) << context << ": Y-factor panel";
    // Non-finite values formatted as text come out as "nan" or "inf". Searching the panel text for
    // those lowercase words catches a bad value that reached the display even when the field
    // behind it is not in a table.
    auto readable = [&](const Panel& p) {
        EXPECT_EQ(p.text.find("nan"), std::string::npos) << context << ": " << p.text;
        EXPECT_EQ(p.text.find("inf"), std::string::npos) << context << ": " << p.text;
    };
    for (const auto& st : c.display.station)
        for (const Panel& p : st) readable(p);
    for (const Panel& p : c.display.link) readable(p);
}

// Leaks are shares of the power, and no temperature of the budget is below 0 K.
void ExpectPhysical(const Calculator& c, const std::string& context) {
    for (Station s : {Station::A, Station::B}) {
        const StationParams& p = c.st(s);
        const StationResults& r = c.res(s);
        const char* name = s == Station::A ? "A" : "B";
        // The range check is written as a single expression, so a NaN leak fails it too, because
        // every comparison with NaN is false.
        for (Real leak : {p.MeshLeakH, p.MeshLeakV, p.MeshLeakCirc, p.FeedthroughPct})
            EXPECT_TRUE(leak >= 0 && leak <= 100) << context << ": " << name << " leak " << static_cast<double>(leak);
        // Each temperature is paired with its name so a failure message says which one went below
        // 0 K.
        const std::pair<const char*, Real> temperatures[] = {
            {"TSys", r.TSys},   {"TAnt", r.TAnt},       {"TRx", r.TRx},         {"GroundTeff", r.GroundTeff},
            {"MoonK", r.MoonK}, {"SpillK", r.SpillK},   {"FeedthroughK", p.FeedthroughK}, {"TAtm", r.TAtm},
        };
        for (const auto& [what, k] : temperatures)
            EXPECT_GE(k, 0) << context << ": " << name << "." << what << " = " << static_cast<double>(k);
    }
    EXPECT_GE(c.link.TSky, 0) << context;
    EXPECT_GE(c.link.MoonTemp, 0) << context;
}

}  // namespace

TEST(Sweep, SpinButtonsToTheirLimits) {
    const char* stepped[] = {"TxPower", "FeedLoss", "LNANf", "LNALoss", "LNAGain", "LNARxLoss", "RxNF",
                             "RxBandwidth", "SpillPct", "AtmLossX1", "DishDiam", "FocalRatio", "MeshWireDiam",
                             "MeshSpacingHoriz", "MeshSpacingVert"};
    // Every band row, field and direction starts from a new Fixture. Steps from one case therefore
    // never carry into the next, and a failure points at exactly one row, field and direction.
    for (int row = 0; row < kBandRows; ++row) {
        for (const char* field : stepped) {
            for (StepDir d : {StepDir::Down, StepDir::Up}) {
                moonrig::testing::Fixture f;
                Calculator& c = f.c;
                SelectBand(c, row);
                c.link.Multiplier = true;
                for (const char* scope : {"A.", "B."}) {
                    auto a = ParseFieldAddress(std::string(scope) + field);
                    // Sixty steps per station in one direction. StepFieldByControl returns an
                    // empty string when a step is accepted; any message ends the case here, before
                    // the finiteness checks.
                    for (int i = 0; i < 60; ++i) ASSERT_EQ(StepFieldByControl(c, *a, d), "");
                }
                // The context names the row, the field and the direction, because one context is
                // shared by both stations.
                const std::string context =
                    std::string("row ") + std::to_string(row) + " " + field + (d == StepDir::Up ? " up" : " down");
                ExpectAllFinite(c, context);
                ExpectPhysical(c, context);
            }
        }
    }
}

TEST(Sweep, SeededRandomSettings) {
    // A fixed seed makes every trial's settings the same on each run, so a failing trial number
    // can be rerun as it was.
    std::mt19937 rng(20261213);
    // Both lambdas build a fresh distribution on each call but draw from the one generator.
    // pick(n) gives 0 to n-1, so pick(2) feeds the bool fields as 0 or 1.
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int trial = 0; trial < 400; ++trial) {
        moonrig::testing::Fixture f;
        Calculator& c = f.c;
        SelectBand(c, pick(kBandRows));
        // About a quarter of the trials move to a sub-band, and about a sixth enter a typed
        // frequency between 1 and 200000 as text.
        if (pick(4) == 0) CycleSubBand(c, pick(4));
        if (pick(6) == 0) EnterUserFrequency(c, std::to_string(uniform(1, 200000)));
        for (Station s : {Station::A, Station::B}) {
            StationParams& p = c.st(s);
            // One trial in ten has zero transmit power, so the zero-power edge is reached
            // regularly.
            p.TxPower = pick(10) == 0 ? 0 : uniform(0.05, 1e5);
            p.FeedLoss = uniform(0, 20);
            p.DishDiam = uniform(10, 10000);
            p.Efficiency = uniform(0, 100);
            p.MeshWireDiam = uniform(0.1, 5);
            p.MeshSpacingHoriz = uniform(0.1, 100);
            p.MeshSpacingVert = uniform(0.01, 100);
            p.SolidDish = pick(2);
            p.LinearPol = pick(2);
            p.SpillPct = uniform(0, 1000);
            p.LNANf = uniform(0, 10);
            p.LNALoss = uniform(0, 10);
            p.LNAGain = uniform(0, 60);
            p.LNARxLoss = uniform(0, 20);
            p.RxNF = uniform(0, 15);
            p.RxBandwidth = uniform(0.1, 1e5);
            p.GroundTemp = uniform(223, 323);
            // Two thirds of the time the atmospheric loss stays at zero, and a third of the time
            // it lies between 0 and 30.
            p.AtmLoss = pick(3) == 0 ? uniform(0, 30) : 0;
            p.SingleYagiDbd = uniform(-5, 30);
            p.StackIndex = 1 + pick(15);
            // About a third of the stations take a feed row from 0 to 52 and up to three f/D
            // steps. The spill and efficiency offsets, from -10 to 10 for efficiency, are set
            // first so the steps run with them in force.
            if (pick(3) == 0) {
                // A feed row and f/D steps with the user's offsets in force.
                p.SpillAdjust = uniform(-50, 50);
                p.LinEffOffset = pick(21) - 10;
                SelectFeedType(c, s, pick(53));
                for (int i = pick(4); i > 0; --i) StepFocalRatio(c, s, pick(2) ? StepDir::Up : StepDir::Down);
            }
            // About a third of the stations become yagis, and ComputeStack derives the stack from
            // the stack index and gain just drawn.
            if (pick(3) == 0) {
                p.IsDish = false;
                p.IsYagi = true;
                p.ReferenceYagi = pick(2);
                ComputeStack(c, s);
            }
            EvaluateMesh(c, s);
        }
        // Link-wide choices: noise source 0 to 6, narrow-beam mask 0 to 7, resolution 0 to 3, and
        // the Moon slider 0 to 100.
        c.link.NoiseSource = pick(7);
        c.link.QuietSource = pick(2);
        c.link.NarrowBeamMask = pick(8);
        c.link.MoonNoiseIncluded = pick(2);
        c.link.Resolution = pick(4);
        c.link.SolarFluxAtFreq = uniform(0, 5000);
        MoonDistanceSlider(c, pick(101));
        EvaluateSources(c);
        // The atmosphere question is answered only when it is showing after the sources are
        // evaluated, choosing Yes or No at random.
        if (c.view.AtmPromptVisible) {
            if (pick(2)) AtmosphereYes(c);
            else AtmosphereNo(c);
        }
        Recalculate(c);
        ExpectAllFinite(c, "trial " + std::to_string(trial));
        ExpectPhysical(c, "trial " + std::to_string(trial));
        // The loop stops at the first trial with a failure, so the output carries one trial's
        // context and not a cascade of them.
        if (::testing::Test::HasFailure()) break;
    }
}
