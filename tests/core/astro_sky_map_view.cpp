// The sky map window's model: sources, park position, mouse, time offsets,
// display modes and the work skipped when nothing shown has changed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "astro/sky_map_view.h"

using namespace moonrig::astro;

namespace {
const UtcTime kNow{2026, 12, 13, 4, 35, 7};

// A picture of one level everywhere, with the grid lines of the real one.
BgrColour FlatPicture(Pixel p) {
    for (int x : kGridX)
        if (p.x == x) return kGridColour;
    return LevelForTemperature(45).colour;
}

struct View : SkyMapView {
    View() : SkyMapView(FlatPicture, nullptr) { Activate(); }
};

SkyMapStation Station(double lat = 52, double lon = 5) {
    SkyMapStation s;
    s.latitudeDeg = lat;
    s.longitudeDeg = lon;
    s.frequencyMHz = 1296;
    return s;
}
}  // namespace

TEST(SkyMapView, FormatsOfTheTwoModes) {
    EXPECT_EQ(HoursText(3.5, false, 2), "03:30:00");
    EXPECT_EQ(HoursText(3.5, true, 2), "3.50 Hrs");
    EXPECT_EQ(HoursText(23.999, false, 2), "23:59:56");
    EXPECT_EQ(DegreesText(-29.00781056, true, 2), "-29:00:28");
    EXPECT_EQ(DegreesText(-0.5, true, 2), "-00:30:00");
    EXPECT_EQ(DegreesText(58.81177, false, 2), "58.81°");
    EXPECT_EQ(SkyMapClockText({2026, 1, 2, 3, 4, 5.9}), "03:04:05");
    EXPECT_EQ(SkyMapDateText("UTC", {2026, 1, 2}), "UTC ...  2 January 2026");
}

TEST(SkyMapView, StartsOnTheMoonWithTheSun) {
    View v;
    v.Update(kNow, false, Station());
    const SkyMapFrame& f = v.Frame();
    EXPECT_EQ(f.sourceName, "Moon");
    EXPECT_TRUE(f.moonPanelVisible);
    ASSERT_EQ(f.markers.size(), 2u);
    EXPECT_EQ(f.markers[0].colour, kMoonMarker);
    EXPECT_EQ(f.markers[1].colour, kSunMarker);
    EXPECT_EQ(f.markers[1].name, "Sun");
    const MoonSunState moon = compute({52, 5, 0}, kNow, Body::Moon, 1296);
    EXPECT_EQ(f.markers[0].at, SkyToPixel(moon.GetRightAsc() * 15, moon.GetDecTopo()));
    EXPECT_EQ(f.lstX, SkyToPixel(moon.GetLST() * 15, 0).x);
    EXPECT_EQ(f.utcTime, "04:35:07");
    EXPECT_EQ(f.utcDate, "UTC ...  13 December 2026");
    EXPECT_EQ(f.moonDistance.rfind("Dist ", 0), 0u);
    EXPECT_NE(f.moonTemperature.find(" K"), std::string::npos);
}

TEST(SkyMapView, CassiopeiaAtItsPixelWithItsFigure) {
    View v;
    v.SelectSource(kSkySourceCassiopeia);
    v.Update(kNow, false, Station());
    const SkyMapFrame& f = v.Frame();
    ASSERT_EQ(f.markers.size(), 1u);
    EXPECT_EQ(f.markers[0].at, (Pixel{418, 90}));
    EXPECT_EQ(f.markers[0].name, "");   // the picture carries its label
    EXPECT_EQ(f.markers[0].colour, kOtherMarker);
    EXPECT_EQ(f.skyTemperatureText,
              std::to_string(static_cast<long long>(*HotSpotFigure(HotSpot::CassiopeiaA, 1296, DeclineYear(kNow)))) + " K");
    EXPECT_FALSE(f.moonPanelVisible);
    EXPECT_EQ(f.rightAscensionText, "23:23:27");
    v.ToggleRaMode();
    v.ToggleDecMode();
    v.Update(kNow, false, Station());
    EXPECT_EQ(v.Frame().rightAscensionText, "23.39 Hrs");
    EXPECT_EQ(v.Frame().declinationText, "58:48:42");
    // The fixed texts of three sources.
    for (auto [item, text] : {std::pair{21, "520 K"}, {17, "72 K"}, {16, "1060 K"}}) {
        v.SelectSource(item);
        v.Update(kNow, false, Station());
        EXPECT_EQ(v.Frame().skyTemperatureText, text) << item;
    }
}

TEST(SkyMapView, ParkedAtTheZenith) {
    View v;
    v.SelectSource(kSkySourcePark);
    v.Update(kNow, false, Station(35));
    EXPECT_EQ(v.Frame().declinationText, "35.00°");
    EXPECT_EQ(v.Frame().azimuthText, "180°");
    EXPECT_EQ(v.Frame().elevationText, "90°");
    EXPECT_EQ(v.Frame().rightAscensionCaption, "LHST");
    EXPECT_FALSE(v.Frame().hourAngleVisible);
    EXPECT_TRUE(v.Frame().parkControlsVisible);
    v.StepPark(true);   // at most 90
    v.StepPark(false);
    v.StepPark(false);
    v.Update(kNow, false, Station(35));
    EXPECT_EQ(v.ParkElevation(), 88);
    EXPECT_EQ(v.Frame().parkText, "88 °");
    EXPECT_EQ(v.Frame().declinationText, "33.00°");
    v.Update(kNow, false, Station(-35));
    EXPECT_EQ(v.Frame().declinationText, "-33.00°");
    EXPECT_EQ(v.Frame().azimuthText, "0°");
    // On the equator the declination keeps its last value.
    v.Update(kNow, false, Station(0));
    EXPECT_EQ(v.Frame().declinationText, "-33.00°");
    for (int i = 0; i < 200; ++i) v.StepPark(false);
    EXPECT_EQ(v.ParkElevation(), 0);
}

TEST(SkyMapView, OffsetsAccumulateAndRestore) {
    View v;
    v.StepOffsetDays(30);
    v.StepOffsetDays(30);
    v.StepOffsetDays(-1);
    EXPECT_DOUBLE_EQ(v.OffsetDays(), 59);
    v.Update(kNow, false, Station());
    EXPECT_TRUE(v.Frame().offsetInForce);
    EXPECT_EQ(v.Frame().timeButtonText, "Restore to Current Time");
    EXPECT_EQ(v.Frame().utcDate, "UTC ...  10 February 2027");
    v.StepOffsetDays(10.0 / 1440);
    v.Update(kNow, false, Station());
    EXPECT_EQ(v.Frame().utcTime, "04:45:07");
    v.RestoreCurrentTime();
    v.Update(kNow, false, Station());
    EXPECT_FALSE(v.Frame().offsetInForce);
    EXPECT_EQ(v.Frame().timeButtonText, "Current Time");
    EXPECT_EQ(v.Frame().utcDate, "UTC ...  13 December 2026");
}

TEST(SkyMapView, MouseReadsUnderThePointer) {
    View v;
    v.SelectSource(kSkySourceMouse);
    EXPECT_TRUE(v.MouseMode());
    v.MouseMoved({399, 100});
    v.Update(kNow, false, Station());
    EXPECT_TRUE(v.Frame().markers.empty());
    EXPECT_EQ(v.Frame().rightAscensionText, "00:00:00");
    EXPECT_EQ(v.Frame().skyTemperatureText, " K");   // x = 399 is the 0 h grid line: nothing read yet
    v.MouseMoved({773, 100});
    v.Update(kNow, false, Station());
    EXPECT_EQ(v.Frame().rightAscensionText, "12:01:55");   // 12 h is the frame at x = 774
    EXPECT_EQ(v.Frame().skyTemperatureText, "45 K");
    // A grid line keeps the previous text; Sagittarius A's box counts under the mouse.
    v.MouseMoved({kGridX[2], 300});
    v.Update(kNow, false, Station());
    EXPECT_EQ(v.Frame().skyTemperatureText, "45 K");
    v.MouseMoved({592, 342});
    v.Update(kNow, false, Station());
    EXPECT_EQ(v.Frame().skyTemperatureText, "1775 K");
    EXPECT_EQ(v.Frame().diagnosticText, "x= 592 y= 342");
}

TEST(SkyMapView, TicksWorkOnlyWhenSomethingShownChanges) {
    View v;
    const SkyMapStation st = Station();
    EXPECT_TRUE(v.Tick(kNow, false, st));
    UtcTime later = kNow;
    later.second += 0.5;   // the same displayed second
    EXPECT_FALSE(v.Tick(later, false, st));
    v.MouseMoved({100, 100});   // not in mouse mode: nothing shown changes
    EXPECT_FALSE(v.Tick(later, false, st));
    v.StepPark(false);
    EXPECT_TRUE(v.Tick(later, false, st));
    later.second = 8;
    EXPECT_TRUE(v.Tick(later, false, st));
    EXPECT_FALSE(v.Tick(later, false, st));
    SkyMapStation moved = st;
    moved.frequencyMHz = 144;
    EXPECT_TRUE(v.Tick(later, false, moved));
}

TEST(SkyMapView, UserPositionHeldToItsDomain) {
    View v;
    v.SelectSource(kSkySourceUser);
    v.Update(kNow, false, Station());
    EXPECT_TRUE(v.Frame().userControlsVisible);
    EXPECT_EQ(v.Frame().rightAscensionText, "00:00:00");   // 0 h and 0 degrees until one is entered
    EXPECT_TRUE(v.SetUserPosition(23.39, 58.81));
    v.Update(kNow, false, Station());
    EXPECT_EQ(v.Frame().markers.at(0).at, SkyToPixel(23.39 * 15, 58.81));
    for (auto [ra, dec] : {std::pair{-0.1, 0.0}, {24.1, 0.0}, {1.0, 90.5}, {1.0, -91.0}, {std::nan(""), 0.0}}) {
        EXPECT_FALSE(v.SetUserPosition(ra, dec)) << ra << " " << dec;
    }
    EXPECT_DOUBLE_EQ(v.UserRaHours(), 23.39);
    EXPECT_DOUBLE_EQ(v.UserDecDeg(), 58.81);
}
