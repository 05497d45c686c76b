// Where the main window goes when it becomes active.
#include <gtest/gtest.h>

#include "files/settings_values.h"

using namespace moonrig;

TEST(PlacementOnActivation, KeepsTheWindowOnTheEdgeAndLargeEnough) {
    struct Case {
        const char* what;
        WindowPlacement in, want;
    };
    const Case cases[] = {
        {"first run, no settings file", {10, 10, 500, 500}, {10, 10, 1032, 758}},
        {"left and top of 0", {0, 0, 1200, 900}, {10, 10, 1200, 900}},
        {"hand-edited width of 2000", {40, 50, 2000, 1000}, {40, 50, 2000, 1000}},
        {"width of 800", {40, 50, 800, 1000}, {40, 50, 1032, 1000}},
        {"exactly the smallest size", {1, 1, 1032, 758}, {1, 1, 1032, 758}},
        {"one pixel larger", {1, 1, 1033, 759}, {1, 1, 1033, 759}},
        {"off the left of the screen", {-200, -5, 1100, 800}, {-200, -5, 1100, 800}},
    };
    for (const auto& c : cases) {
        const WindowPlacement got = PlacementOnActivation(c.in);
        EXPECT_EQ(got.Left, c.want.Left) << c.what;
        EXPECT_EQ(got.Top, c.want.Top) << c.what;
        EXPECT_EQ(got.Width, c.want.Width) << c.what;
        EXPECT_EQ(got.Height, c.want.Height) << c.what;
    }
    const SettingsValues defaults;
    EXPECT_EQ(defaults.placement.Left, 10);
    EXPECT_EQ(defaults.placement.Width, 500);
    for (bool f : defaults.reservedFlags) EXPECT_FALSE(f);
}
