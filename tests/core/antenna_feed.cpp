// The feed evaluation of a dish against the worked rows of the feed table.
#include <gtest/gtest.h>

#include "antenna/antenna.h"
#include "antenna/feed_table.h"
#include "test_support.h"

using namespace moonrig;
using moonrig::testing::ExpectNear;
using moonrig::testing::Fixture;

TEST(Feed, DipoleRodReflectorAtPointFour) {
    Fixture f;
    Calculator& c = f.c;
    StationParams& p = c.st(Station::A);
    p.FocalRatio = 0.4L;
    SelectFeedType(c, Station::A, 16);
    ExpectNear({
        {"efficiency", p.Efficiency, 58.57L, 0.005L},
        {"spill", p.SpillPct, 37.22L, 0.005L},
        {"ground share (G1)", p.GroundPct, 58.87L, 0.005L},
        {"SpillK", c.res(Station::A).SpillK, 63.55L, 0.01L},
        {"feed angle", c.res(Station::A).FeedAngle, 64.01L, 0.01L},
        {"space attenuation", c.res(Station::A).SpaceAttenuation, 2.86L, 0.005L},
    });
    EXPECT_TRUE(p.LinearPol);
    EXPECT_EQ(p.FeedName, "Dipole rod reflector 0.24L");
    EXPECT_EQ(c.display.at(Station::A, StationPanel::FeedEdgeTaper).text, "Edge Taper  N/A");
    EXPECT_EQ(c.display.at(Station::A, StationPanel::FeedAngle).text, "Feed Angle  64°");
}

TEST(Feed, ReducedRowKeepsANegativeTaper) {
    Fixture f;
    Calculator& c = f.c;
    StationParams& p = c.st(Station::A);
    p.FocalRatio = 0.4L;
    SelectFeedType(c, Station::A, 6);
    ExpectNear({
        {"efficiency after the 5-point reduction", p.Efficiency, 67.91L, 0.005L},
        {"raw efficiency", FeedTable[6].eff(0.4L), 72.91L, 0.005L},
        {"negative taper unchanged", p.EdgeTaper, -5.18L, 0.005L},
    });
}

// An empty row has no figures: choosing it changes only the name and the
// angles, and with efficiency and spill offsets in force the values stay as
// they were however often the feed is evaluated again.
TEST(Feed, EmptyRowsHoldTheirValues) {
    for (int row : {25, 40, 44}) {
        Fixture f;
        Calculator& c = f.c;
        StationParams& p = c.st(Station::A);
        const StationParams before = p;
        SelectFeedType(c, Station::A, row);
        EXPECT_EQ(p.Efficiency, before.Efficiency) << row;
        EXPECT_EQ(p.SpillPct, before.SpillPct) << row;
        EXPECT_EQ(p.GroundPct, before.GroundPct) << row;
        EXPECT_EQ(p.EdgeTaper, before.EdgeTaper) << row;
        EXPECT_EQ(p.LinearPol, before.LinearPol) << row;
        EXPECT_GT(c.res(Station::A).FeedAngle, 0) << row;

        for (int i = 0; i < 3; ++i) StepLinEff(c, Station::A, StepDir::Up);
        for (int i = 0; i < 2; ++i) StepParameter(c, Station::A, Param::Spill, StepDir::Up);
        const Real efficiency = p.Efficiency, spill = p.SpillPct;
        EXPECT_EQ(efficiency, 58) << row;
        EXPECT_EQ(spill, 3) << row;
        for (int i = 0; i < 6; ++i) StepFocalRatio(c, Station::A, StepDir::Down);
        EvaluateFeed(c, Station::A);
        EXPECT_EQ(p.Efficiency, efficiency) << row;
        EXPECT_EQ(p.SpillPct, spill) << row;
        EXPECT_EQ(p.GroundPct, before.GroundPct) << row;
        EXPECT_EQ(p.EdgeTaper, before.EdgeTaper) << row;
    }
}

// An f/D step switches the station's feed evaluation on, as a feed-type
// choice does; a frozen focal length takes no step and switches nothing.
TEST(Feed, FocalRatioStepEvaluatesTheFeed) {
    Fixture f;
    Calculator& c = f.c;
    StationParams& p = c.st(Station::A);
    p.FeedType = 16;   // set as a file or the command line sets it, without the grid
    ASSERT_FALSE(p.FeedEvalEnabled);
    StepFocalRatio(c, Station::A, StepDir::Up);
    EXPECT_TRUE(p.FeedEvalEnabled);
    EXPECT_EQ(p.FeedName, "Dipole rod reflector 0.24L");
    EXPECT_NEAR(static_cast<double>(p.Efficiency), static_cast<double>(FeedTable[16].eff(0.401L)), 1e-9);

    Fixture g;
    StationParams& q = g.c.st(Station::B);
    q.FeedType = 16;
    ToggleFixedFocalLength(g.c, Station::B);
    StepFocalRatio(g.c, Station::B, StepDir::Up);
    EXPECT_FALSE(q.FeedEvalEnabled);
    EXPECT_EQ(q.Efficiency, 55);
}

TEST(Feed, LinearEfficiencyOffsetSurvivesAndCaps) {
    Fixture f;
    Calculator& c = f.c;
    StationParams& p = c.st(Station::A);
    p.FocalRatio = 0.4L;
    SelectFeedType(c, Station::A, 16);
    for (int i = 0; i < 3; ++i) StepLinEff(c, Station::A, StepDir::Up);
    StepFocalRatio(c, Station::A, StepDir::Up);
    EXPECT_NEAR(static_cast<double>(p.Efficiency), static_cast<double>(FeedTable[16].eff(0.401L) + 3), 1e-9);
    EXPECT_EQ(c.display.at(Station::A, StationPanel::Efficiency).colour, Colour::Red);

    // 99.5 % with an offset of one is capped at 100.
    p.LinEffOffset = 1;
    p.FeedType = 11;
    p.FocalRatio = 0.4L;
    EvaluateFeed(c, Station::A);
    EXPECT_LE(p.Efficiency, 100);
}

TEST(Feed, EveryRowFiniteOverTheFocalRange) {
    Fixture f;
    Calculator& c = f.c;
    for (int row = 0; row < kFeedTypeCount; ++row) {
        for (int k = 20; k <= 200; ++k) {
            StationParams& p = c.st(Station::B);
            p.FocalRatio = k / 100.0L;
            p.Efficiency = 55;
            p.SpillPct = 30;
            SelectFeedType(c, Station::B, row);
            ASSERT_TRUE(std::isfinite(p.Efficiency) && std::isfinite(p.SpillPct) && std::isfinite(p.GroundPct) &&
                        std::isfinite(p.EdgeTaper) && std::isfinite(c.res(Station::B).EchoSN))
                << "row " << row << " f/D " << k / 100.0;
            ASSERT_LE(p.Efficiency, 100) << row;
            ASSERT_GE(p.SpillPct, 0) << row;
        }
    }
}

TEST(Feed, PolarisationBoxesRunTheMeshAndCrossPaths) {
    Fixture f;
    Calculator& c = f.c;
    SetPolarisation(c, Station::A, true);
    EXPECT_TRUE(c.st(Station::A).LinearPol);
    EXPECT_NEAR(static_cast<double>(c.st(Station::A).MeshLoss), 0.122, 0.0005);
    EXPECT_EQ(c.display.at(Station::A, StationPanel::LinearPolBox).text, "1");
    EXPECT_EQ(c.display.at(Station::A, StationPanel::CircularPolBox).text, "0");
}
