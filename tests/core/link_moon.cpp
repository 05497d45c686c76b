// The Moon panel fed by the ephemeris: distance, angular size, phase and the
// question after a station file load.
#include <gtest/gtest.h>

#include "link/engine.h"
#include "test_support.h"

using namespace moonrig;

TEST(MoonPanel, RefreshFromTheEphemeris) {
    // The perigee of 2016-11-14, 356,509 km near 11:23 UTC.
    moonrig::testing::Fixture f(CivilTime{2016, 11, 14, 11, 23, 0});
    Calculator& c = f.c;
    c.home.HomeLat = -37.9375L;
    c.home.HomeLon = 144.958333L;
    c.home.HomeUtcOffset = 10;
    UseEphemeris(c);
    MoonDistanceSlider(c, 50);
    EXPECT_EQ(c.display[LinkPanel::MoonDistance].colour, Colour::Red);   // a distance of the user's
    RefreshMoonData(c);
    SetCurrentDistance(c);
    EXPECT_NEAR(static_cast<double>(c.moon.CurrentDistance), 356509, 10);
    EXPECT_EQ(c.link.MoonDistance, c.moon.CurrentDistance);
    EXPECT_EQ(c.moon.SliderPosition, 1);
    EXPECT_NEAR(static_cast<double>(c.link.MoonAngDiam), 33.5, 0.3);   // topocentric size near perigee
    EXPECT_NEAR(static_cast<double>(c.link.MoonPhase), 0.5, 0.03);     // full Moon on the same day
    EXPECT_NEAR(static_cast<double>(c.link.MoonPhaseAngle), 180, 11);
    EXPECT_EQ(c.moon.LocalDate.hour, 21);                              // home date: UTC + 10 h
    EXPECT_EQ(c.display[LinkPanel::MoonDistance].colour, Colour::Black);
    EXPECT_EQ(c.display[LinkPanel::MoonTemp].text, std::to_string(static_cast<int>(std::lround(
                                                        static_cast<double>(c.link.MoonTemp)))) + " K");
}

TEST(MoonPanel, DistanceQuestionAfterALoad) {
    for (PromptAnswer answer : {PromptAnswer::Yes, PromptAnswer::No}) {
        moonrig::testing::Fixture f;
        Calculator& c = f.c;
        c.moon.CurrentDistance = 400000;
        c.moonEphemeris = [](const CivilTime&, double) {
            MoonReading r;
            r.distanceKm = 400000;
            return r;
        };
        c.link.MoonDistance = 370000;   // as a file left it
        f.prompter.answers.push_back(answer);
        AskDistanceAfterLoad(c);
        ASSERT_EQ(f.prompter.shown.size(), 1u);
        EXPECT_EQ(f.prompter.shown[0].prompt.type, PromptType::Information);
        EXPECT_EQ(c.link.MoonDistance, answer == PromptAnswer::Yes ? 400000 : 370000);
        EXPECT_EQ(c.display[LinkPanel::MoonDistance].colour,
                  answer == PromptAnswer::Yes ? Colour::Black : Colour::Red);
    }
}

TEST(MoonPanel, ReadingFollowsTheInstantAndThePlace) {
    // A reading is used again only for the same instant, place and frequency.
    CivilTime now{2026, 12, 13, 4, 0, 0};
    moonrig::testing::Fixture f(now);
    Calculator& c = f.c;
    c.clockUtc = [&now] { return now; };
    UseEphemeris(c);
    auto expectFresh = [&](const char* what) {
        RefreshMoonData(c);
        const MoonReading want = EphemerisMoonReading(c.home, now, static_cast<double>(c.link.Frequency));
        EXPECT_NEAR(static_cast<double>(c.moon.CurrentDistance), want.distanceKm, 0.1) << what;
        EXPECT_NEAR(c.moon.Declination, want.declinationDeg, 1e-5) << what;
        EXPECT_NEAR(static_cast<double>(c.link.MoonAngDiam) / 60, want.angularDiameterDeg, 1e-7) << what;
    };
    expectFresh("first refresh");
    SelectBand(c, 1);
    expectFresh("after a band change");
    now.hour = 10;
    expectFresh("six hours on");
    c.home.HomeLat = -33.9L;
    c.home.HomeLon = 18.4L;
    expectFresh("another place");
    c.home.HomeHeight = 3000;
    expectFresh("higher up");
}
