#pragma once
// What the sky map window shows, worked out without a screen: the state of
// the window (source, time offset, display modes, park elevation, mouse) and
// the frame one update produces (every panel text, the markers, the
// sidereal-time line). The window copies the frame onto its widgets and
// draws the markers over the picture.
//
// The window's timer runs every 10 ms, but an update is worked out only when
// something it shows can have changed: the displayed second, a control, the
// mouse. Tick() answers in well under a microsecond otherwise.
#include <functional>
#include <string>
#include <vector>

#include "astro/ephemeris.h"
#include "astro/sky_map.h"
#include "astro/sources.h"
#include "astro/time.h"

namespace moonrig::astro {

struct SkyMapStation {
    double latitudeDeg = 0;
    double longitudeDeg = 0;
    double heightM = 0;
    double utcOffsetHours = 0;
    double frequencyMHz = 1296;
    int resolution = 2;             // decimals of the Moon and Sun values
};

struct SkyMarker {
    Pixel at;
    BgrColour colour = 0xFFFFFF;    // white Moon, red Sun, lime the others
    std::string name;               // empty: the picture carries the label
    bool operator==(const SkyMarker&) const = default;
};

// One update's panels and drawings.
struct SkyMapFrame {
    std::string utcTime, utcDate, localTime, localDate;   // "04:35:07", "UTC ...  13 December 2026"
    bool offsetInForce = false;     // date panels 0x4080FF, time button "Restore to Current Time" in red
    std::string timeButtonText = "Current Time";
    std::string sourceName;
    std::string azimuthText, elevationText, rightAscensionText, declinationText, hourAngleText;
    std::string rightAscensionCaption = "Right Ascension";   // "LHST" when parked
    bool hourAngleVisible = true;
    std::string skyTemperatureText;  // with " K"
    bool moonPanelVisible = false;
    std::string moonDistance, moonLoss, moonDiameter, moonLibration, moonIllumination, moonPhase, moonQuarter,
        moonPhaseAngle, moonTemperature;
    bool parkControlsVisible = false;
    bool userControlsVisible = false;   // the entry of the user position
    std::string parkText = "90 °";
    std::vector<SkyMarker> markers;
    int lstX = 0;                   // the sidereal-time line
    std::string lstText;            // hours:minutes
    std::string diagnosticText;     // "x= 418 y= 90"
    bool operator==(const SkyMapFrame&) const = default;
};

constexpr BgrColour kOffsetDateColour = 0x4080FF;
constexpr BgrColour kMoonMarker = 0xFFFFFF, kSunMarker = 0x0000FF, kOtherMarker = 0x00FF00;

class SkyMapView {
public:
    // `pictureColour` reads the picture at a pixel (0 outside it); `grid` may be null.
    SkyMapView(std::function<BgrColour(Pixel)> pictureColour, const SkyTemperatureGrid* grid);

    // Activation: source 0 ("Moon"), park elevation 90, offset 0, the
    // display modes of a fresh window.
    void Activate();
    void SelectSource(int item);
    void StepOffsetDays(double days);   // the time buttons
    void RestoreCurrentTime();
    void StepPark(bool up);
    void ToggleRaMode() { raDecimalHours_ = !raDecimalHours_, dirty_ = true; }
    void ToggleDecMode() { decDms_ = !decDms_, dirty_ = true; }
    void ToggleDiagnostic() { diagnostic_ = !diagnostic_, dirty_ = true; }
    // The "User RA/Dec" position; values outside 0..24 h and -90..90 degrees are refused.
    bool SetUserPosition(double raHours, double decDeg);
    double UserRaHours() const { return userRaHours_; }
    double UserDecDeg() const { return userDecDeg_; }
    void MouseMoved(Pixel p);

    // Runs an update when the displayed second or anything else shown has
    // changed since the last one; true when it did (the frame is new).
    bool Tick(const UtcTime& nowUtc, bool daylightInForce, const SkyMapStation& station);
    // An update now, whatever changed.
    void Update(const UtcTime& nowUtc, bool daylightInForce, const SkyMapStation& station);

    const SkyMapFrame& Frame() const { return frame_; }
    int Source() const { return source_; }
    bool MouseMode() const { return source_ == kSkySourceMouse; }
    double OffsetDays() const { return offsetDays_; }
    int ParkElevation() const { return parkElevation_; }
    bool DiagnosticShown() const { return diagnostic_; }
    const std::string& SkyText() const { return skyText_; }

private:
    std::function<BgrColour(Pixel)> colour_;
    const SkyTemperatureGrid* grid_;
    SunCache cache_;
    int source_ = 0;
    int parkElevation_ = 90;
    double offsetDays_ = 0;
    bool raDecimalHours_ = false;   // hours:minutes:seconds at activation
    bool decDms_ = false;           // decimal degrees at activation
    bool diagnostic_ = false;
    double userRaHours_ = 0, userDecDeg_ = 0;
    double parkDecDeg_ = 0;
    Pixel mouse_{-1, -1};
    std::string skyText_;
    bool dirty_ = true;
    UtcTime lastUtc_{};
    bool lastDaylight_ = false;
    SkyMapStation lastStation_{};
    SkyMapFrame frame_;
};

// Right ascension and declination texts of the window's two modes.
std::string HoursText(double hours, bool decimal, int decimals);     // "3.50 Hrs" or "03:30:00"
std::string DegreesText(double degrees, bool dms, int decimals);     // "-29.01°" or "-29:00:28"
// "04:35:07" and "UTC ...  13 December 2026" (prefix "UTC" or "Local").
std::string SkyMapClockText(const DateTime& t);
std::string SkyMapDateText(const char* prefix, const DateTime& t);

}  // namespace moonrig::astro
