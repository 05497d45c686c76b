// Moon data: the ephemeris reading, the distance slider, the phase override
// and the Moon's brightness temperature.
#include <algorithm>
#include <cmath>

#include "astro/time.h"
#include "link/engine.h"
#include "link/internal.h"

namespace moonrig {

namespace {
constexpr Real kPi = 3.14159265358979323846264338327950288L;
constexpr Real kPerigeeKm = 356000;
constexpr Real kSliderSpanKm = 51000;     // perigee to apogee of the slider

}  // namespace

Real MoonTemperature(Real frequencyMHz, Real phi) {
    const Real F = frequencyMHz / 1000;   // GHz
    const Real T0 = 0.0098L * F * F - 1.1609L * F + 225.21L;
    Real A = -0.017L * F * F + 2.1466L * F - 1.1942L;
    if (A < 0) A = 0;
    if (phi >= 57 && phi <= 340) {
        // The phase term is rounded to one decimal before it scales the swing.
        const Real s = std::round(std::sin(1.4L * (57 - phi) * kPi / 180) * 10) / 10;
        return T0 + A * s;
    }
    return T0;
}

Real DistanceForSliderPosition(int position) { return kPerigeeKm + position * 510; }

int SliderPositionForDistance(Real km) {
    return std::clamp(static_cast<int>(std::lround((km - kPerigeeKm) / kSliderSpanKm * 100)), 0, 100);
}

Real MoonAngularDiameterArcmin(Real km) { return std::atan(3474 / km) * 180 / kPi * 60; }

void RefreshMoonData(Calculator& c) {
    LinkParams& L = c.link;
    if (!L.PhaseManual) {
        const CivilTime utc = c.nowUtc();
        const MoonReading m = c.moonEphemeris ? c.moonEphemeris(utc, static_cast<double>(L.Frequency))
                                              : StandInMoonReading(utc, static_cast<double>(L.Frequency));
        c.moon.CurrentDistance = m.distanceKm;
        c.moon.Illumination = m.illuminationPct;
        L.MoonPhase = m.phase;
        c.moon.Quarter = m.quarterName;
        c.moon.Declination = m.declinationDeg;
        L.MoonPhaseAngle = L.MoonPhase * 360;
        const long offsetMinutes =
            std::lround(c.home.HomeUtcOffset * 60) + (c.moon.DaylightSaving ? 60 : 0);
        c.moon.LocalDate = astro::AddMinutes(utc, offsetMinutes);
        L.MoonAngDiam = m.angularDiameterDeg * 60;
        c.moon.CurrentAngDiam = L.MoonAngDiam;
        c.moon.DistanceLabelRed = false;
    }
    L.MoonTemp = MoonTemperature(L.Frequency, L.MoonPhaseAngle);
}

void SetCurrentDistance(Calculator& c) {
    DriverScope scope(c);
    c.link.MoonDistance = c.moon.CurrentDistance;
    c.moon.SliderPosition = SliderPositionForDistance(c.link.MoonDistance);
    c.moon.SliderSetByProgram = true;
    ComputePathLoss(c);   // from the exact distance, not the slider's rounded one
    Recalculate(c);
    scope.present();
}

void TakeMoonDistanceFromFile(Calculator& c, Real distanceKm) {
    c.link.MoonDistance = distanceKm;
    // The slider sits where this distance is, moved by the program so its
    // change handler leaves the exact distance alone. The file holds no Moon
    // size: the Moon's own, as last read, goes with it (as at start-up).
    c.moon.SliderPosition = SliderPositionForDistance(distanceKm);
    c.moon.SliderSetByProgram = true;
    c.link.MoonAngDiam = c.moon.CurrentAngDiam;
    c.moon.DistanceLabelRed = true;
}

void MoonDistanceSlider(Calculator& c, int position) {
    DriverScope scope(c);
    position = std::clamp(position, 0, 100);
    c.moon.SliderPosition = position;
    c.link.MoonDistance = DistanceForSliderPosition(position);
    c.link.MoonAngDiam = MoonAngularDiameterArcmin(c.link.MoonDistance);
    c.moon.DistanceLabelRed = true;
    ComputePathLoss(c);
    Recalculate(c);
    scope.present();
}

void BeginPhaseOverride(Calculator& c) {
    c.link.PhaseManual = true;
    Recalculate(c);
}

void StepPhaseAngle(Calculator& c, StepDir d) {
    DriverScope scope(c);
    Real a = c.link.MoonPhaseAngle + (d == StepDir::Up ? 1 : -1);
    if (a < 0) a = 359;
    if (a > 359) a = 0;
    c.link.MoonPhaseAngle = a;
    RefreshMoonData(c);
    // The driver's own noise budget, after the gains, is the one that counts.
    Recalculate(c);
    scope.present();
}

void EndPhaseOverride(Calculator& c) {
    DriverScope scope(c);
    c.link.PhaseManual = false;
    RefreshMoonData(c);
    // The driver's own noise budget, after the gains, is the one that counts.
    Recalculate(c);
    scope.present();
}

void AskDistanceAfterLoad(Calculator& c) {
    c.moon.DistanceLabelRed = true;
    Prompt p;
    p.type = PromptType::Information;
    p.buttons = PromptButtons::YesNo;
    p.text = "Do you wish to make the Moon Distance\r   equal to the current distance ?\r\r The value of the "
             "imported file may\rnot be the same as the current value.";
    p.safeAnswer = PromptAnswer::No;   // keep what the file holds
    if (c.ask(p) == PromptAnswer::Yes) {
        RefreshMoonData(c);
        SetCurrentDistance(c);
    } else {
        Recalculate(c);
    }
}

}  // namespace moonrig
