#include "astro/sky_map_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "astro/clock.h"
#include "astro/sky_positions.h"
#include "link/engine.h"

namespace moonrig::astro {

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180;
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::isfinite(v) ? v : 0.0);
    return buf;
}

std::string Two(long v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02ld", v);
    return buf;
}

// h:m:s or d:m:s of a value, each field its whole part.
std::string Sexagesimal(double v) {
    if (!std::isfinite(v)) v = 0;
    const double a = std::abs(v);
    const long first = static_cast<long>(a);
    const double minutes = (a - first) * 60;
    const long m = static_cast<long>(minutes);
    const long s = static_cast<long>((minutes - m) * 60);
    return (v < 0 ? "-" : "") + Two(first) + ":" + Two(m) + ":" + Two(s);
}

bool InsideMap(Pixel p) { return p.x > kMapLeft && p.x < kMapRight && p.y > kMapTop && p.y < kMapBottom; }
}  // namespace

std::string HoursText(double hours, bool decimal, int decimals) {
    return decimal ? Fixed(hours, decimals) + " Hrs" : Sexagesimal(hours);
}

std::string DegreesText(double degrees, bool dms, int decimals) {
    return dms ? Sexagesimal(degrees) : Fixed(degrees, decimals) + "°";
}

std::string SkyMapClockText(const DateTime& t) {
    return Two(t.hour) + ":" + Two(t.minute) + ":" + Two(static_cast<long>(t.second));
}

std::string SkyMapDateText(const char* prefix, const DateTime& t) {
    const int month = t.month >= 1 && t.month <= 12 ? t.month : 1;
    return std::string(prefix) + " ...  " + std::to_string(t.day) + " " + kMonths[month - 1] + " " +
           std::to_string(t.year);
}

SkyMapView::SkyMapView(std::function<BgrColour(Pixel)> pictureColour, const SkyTemperatureGrid* grid)
    : colour_(std::move(pictureColour)), grid_(grid) {}

void SkyMapView::Activate() {
    source_ = 0;
    parkElevation_ = 90;
    offsetDays_ = 0;
    dirty_ = true;
}

void SkyMapView::SelectSource(int item) {
    if (item < 0 || item >= kSkySourceCount) return;
    source_ = item;
    if (item == kSkySourceLeo) skyText_ = "15";
    dirty_ = true;
}

void SkyMapView::StepOffsetDays(double days) {
    offsetDays_ += days;
    dirty_ = true;
}

void SkyMapView::RestoreCurrentTime() {
    offsetDays_ = 0;
    dirty_ = true;
}

void SkyMapView::StepPark(bool up) {
    parkElevation_ = up ? std::min(parkElevation_ + 1, 90) : std::max(parkElevation_ - 1, 0);
    dirty_ = true;
}

bool SkyMapView::SetUserPosition(double raHours, double decDeg) {
    if (!(raHours >= 0 && raHours <= 24) || !(decDeg >= -90 && decDeg <= 90)) return false;
    userRaHours_ = raHours == 24 ? 0 : raHours;
    userDecDeg_ = decDeg;
    dirty_ = true;
    return true;
}

void SkyMapView::MouseMoved(Pixel p) {
    if (p == mouse_) return;
    mouse_ = p;
    if (MouseMode()) dirty_ = true;
}

bool SkyMapView::Tick(const UtcTime& now, bool daylight, const SkyMapStation& station) {
    const bool sameSecond = now.year == lastUtc_.year && now.month == lastUtc_.month && now.day == lastUtc_.day &&
                            now.hour == lastUtc_.hour && now.minute == lastUtc_.minute &&
                            static_cast<long>(now.second) == static_cast<long>(lastUtc_.second);
    const bool sameStation = station.latitudeDeg == lastStation_.latitudeDeg &&
                             station.longitudeDeg == lastStation_.longitudeDeg &&
                             station.heightM == lastStation_.heightM &&
                             station.utcOffsetHours == lastStation_.utcOffsetHours &&
                             station.frequencyMHz == lastStation_.frequencyMHz &&
                             station.resolution == lastStation_.resolution;
    if (!dirty_ && sameSecond && sameStation && daylight == lastDaylight_) return false;
    Update(now, daylight, station);
    return true;
}

void SkyMapView::Update(const UtcTime& nowIn, bool daylight, const SkyMapStation& st) {
    dirty_ = false;
    lastUtc_ = nowIn;
    lastDaylight_ = daylight;
    lastStation_ = st;
    UtcTime now = nowIn;
    now.second = std::floor(now.second);

    SkyMapFrame f;
    const auto offsetMinutes = static_cast<std::int64_t>(std::llround(offsetDays_ * 1440));
    const UtcTime shown = AddMinutes(now, offsetMinutes);
    const DateTime local = AddMinutes(HomeLocalTime(now, st.utcOffsetHours, daylight), offsetMinutes);
    f.utcTime = SkyMapClockText(shown);
    f.utcDate = SkyMapDateText("UTC", shown);
    f.localTime = SkyMapClockText(local);
    f.localDate = SkyMapDateText("Local", local);
    f.offsetInForce = offsetMinutes != 0;
    f.timeButtonText = f.offsetInForce ? "Restore to Current Time" : "Current Time";

    const SkySource& src = SkySources()[static_cast<std::size_t>(source_)];
    f.sourceName = src.name;
    const Observer home{st.latitudeDeg, st.longitudeDeg, st.heightM};
    const int res = std::clamp(st.resolution, 0, 3);
    // The Moon is computed on every update: its sidereal time places the line.
    const MoonSunState moon = compute(home, shown, Body::Moon, st.frequencyMHz, cache_);

    SkyPosition pos;
    bool haveMarker = true;
    const auto showFixed = [&](double raDeg, double decDeg) {
        const FixedPosition p = FixedPositionAzEl(raDeg * kDegToRad, decDeg * kDegToRad, shown, st.latitudeDeg,
                                                  st.longitudeDeg);
        f.azimuthText = Fixed(static_cast<double>(p.azimuthDeg), 2) + "°";
        f.elevationText = Fixed(static_cast<double>(p.elevationDeg), 2) + "°";
        f.hourAngleText = Fixed(static_cast<double>(p.greenwichHourAngleDeg), 2) + "°";
        f.rightAscensionText = HoursText(raDeg / 15, raDecimalHours_, 2);
        f.declinationText = DegreesText(decDeg, decDms_, 2);
        pos = {raDeg, decDeg};
    };
    const auto showBody = [&](const MoonSunState& b) {
        f.azimuthText = Fixed(b.GetAzimuth(), res) + "°";
        f.elevationText = Fixed(b.GetElevation(), res) + "°";
        f.hourAngleText = Fixed(b.GetGHA(), res) + "°";
        f.rightAscensionText = HoursText(b.GetRightAsc(), raDecimalHours_, res);
        f.declinationText = DegreesText(b.GetDecTopo(), decDms_, res);
        pos = {b.GetRightAsc() * 15, b.GetDecTopo()};
    };

    switch (src.kind) {
    case SkySourceKind::MoonAndSun: {
        showBody(moon);
        f.moonPanelVisible = true;
        f.moonDistance = "Dist " + Fixed(moon.GetDistance(), 0) + " kms";
        f.moonLoss = "Loss " + Fixed(std::abs(moon.GetDB()), 2) + " dB";
        f.moonDiameter = "Diam " + Fixed(moon.GetAngularDiam(), 2) + " °";
        f.moonLibration = "Lib  " + Fixed(moon.GetLibration(), 0) + " Hz";
        f.moonIllumination = "Illum " + Fixed(moon.GetMoonIllum(), 1) + " %";
        f.moonPhase = "Phase " + Fixed(moon.GetMoonPhase(), 2);
        f.moonQuarter = moon.GetQuarter() + " Quarter ";
        const double P = moon.GetMoonPhase() * 360;
        f.moonPhaseAngle = "Phase ~ " + Fixed(P, 0) + "° ";
        f.moonTemperature = Fixed(static_cast<double>(MoonTemperature(st.frequencyMHz, P)), 0) + " K";
        break;
    }
    case SkySourceKind::Sun: showBody(compute(home, shown, Body::Sun, st.frequencyMHz, cache_)); break;
    case SkySourceKind::Planet: {
        const PlanetPlace p = PlanetPosition(src.planet, shown, st.latitudeDeg, st.longitudeDeg,
                                             SiderealSource::FixedPositionMethod);
        showFixed(static_cast<double>(p.rightAscensionHours) * 15, static_cast<double>(p.declinationDeg));
        // Azimuth and elevation as the planet method gives them (the same sidereal time).
        f.azimuthText = Fixed(static_cast<double>(p.azimuthDeg), 2) + "°";
        f.elevationText = Fixed(static_cast<double>(p.elevationDeg), 2) + "°";
        break;
    }
    case SkySourceKind::Fixed: showFixed(src.raDeg, src.decDeg); break;
    case SkySourceKind::User: showFixed(userRaHours_ * 15, userDecDeg_); break;
    case SkySourceKind::Park: {
        const double tilt = 90 - parkElevation_;
        if (st.latitudeDeg > 0) parkDecDeg_ = st.latitudeDeg - tilt;
        else if (st.latitudeDeg < 0) parkDecDeg_ = st.latitudeDeg + tilt;
        const double lstHours = moon.GetLST();
        f.rightAscensionCaption = "LHST";
        f.rightAscensionText = HoursText(lstHours, raDecimalHours_, 2);
        f.declinationText = DegreesText(parkDecDeg_, decDms_, 2);
        f.azimuthText = st.latitudeDeg >= 0 ? "180°" : "0°";
        f.elevationText = std::to_string(parkElevation_) + "°";
        f.hourAngleVisible = false;
        pos = {lstHours * 15, parkDecDeg_};
        break;
    }
    case SkySourceKind::Mouse: {
        haveMarker = false;
        if (InsideMap(mouse_)) {
            const SkyPosition m = PixelToSky(mouse_.x, mouse_.y);
            showFixed(m.raDeg, m.decDeg);
            f.declinationText = Fixed(m.decDeg, 2) + "°";
            pos = m;
        }
        break;
    }
    }
    f.parkControlsVisible = src.kind == SkySourceKind::Park;
    f.userControlsVisible = src.kind == SkySourceKind::User;
    f.parkText = std::to_string(parkElevation_) + " °";

    // Markers and the reading under them.
    const double year = DeclineYear(shown);
    if (haveMarker) {
        const Pixel at = SkyToPixel(pos.raDeg, pos.decDeg);
        const BgrColour colour = src.kind == SkySourceKind::MoonAndSun ? kMoonMarker
                                 : src.kind == SkySourceKind::Sun      ? kSunMarker
                                                                       : kOtherMarker;
        f.markers.push_back({at, colour, src.pictureLabelled ? std::string() : std::string(src.name)});
        if (src.kind == SkySourceKind::MoonAndSun) {
            const MoonSunState sun = compute(home, shown, Body::Sun, st.frequencyMHz, cache_);
            f.markers.push_back({SkyToPixel(sun.GetRightAsc() * 15, sun.GetDecTopo()), kSunMarker, "Sun"});
        }
        const bool offsetRead = src.kind == SkySourceKind::User || src.kind == SkySourceKind::Park;
        const Pixel read = offsetRead ? Pixel{at.x + 5, at.y + 5} : at;
        if (InsideMap(read)) skyText_ = SkyTemperatureText(skyText_, colour_(read), at, pos, grid_, st.frequencyMHz, year, false);
        if (std::string(src.name) == "Orion M42") skyText_ = "520";
        else if (std::string(src.name) == "Perseus") skyText_ = "72";
        else if (std::string(src.name) == "Omega M17") skyText_ = "1060";
        f.diagnosticText = "x= " + std::to_string(at.x) + " y= " + std::to_string(at.y);
    } else if (InsideMap(mouse_)) {
        skyText_ = SkyTemperatureText(skyText_, colour_(mouse_), mouse_, pos, grid_, st.frequencyMHz, year, true);
        f.diagnosticText = "x= " + std::to_string(mouse_.x) + " y= " + std::to_string(mouse_.y);
    }
    f.skyTemperatureText = skyText_ + " K";

    // The local sidereal-time line.
    const double lst = moon.GetLST();
    f.lstX = SkyToPixel(lst * 15, 0).x;
    const long lstMinutes = static_cast<long>(lst * 60);
    f.lstText = Two(lstMinutes / 60 % 24) + ":" + Two(lstMinutes % 60);
    frame_ = std::move(f);
}

}  // namespace moonrig::astro
