#pragma once
// The one object that owns the calculator's state: the band-wide settings, both
// stations' inputs and results, the flux table, the Moon data, the Y-factor
// working values and the display model. Windows and tests get a reference;
// nothing here is global.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "astro/time.h"
#include "flux/flux.h"
#include "home/home_data.h"
#include "receiver/rx_chain.h"
#include "link/records.h"
#include "view/display.h"
#include "view/prompts.h"

namespace moonrig {

// A calendar instant (UTC unless said otherwise).
using CivilTime = astro::DateTime;

// What the Moon panel needs from the ephemeris for one instant.
struct MoonReading {
    double distanceKm = 384400;          // geocentric Earth-Moon distance
    double illuminationPct = 0;
    double phase = 0;                    // fraction of the lunation
    std::string quarterName;
    double declinationDeg = 0;           // topocentric
    double angularDiameterDeg = 33.5 / 60.0;
};

// Working values of the Y-factor panel (station A's measurement).
struct YFactorState {
    Real Tcold = 50;         // K, cold composite (aperture method)
    Real Hbase = 33;         // K
    Real Hextra = 7;         // K
    Real Thot = 0;           // K
    Real ApertureY = 0;      // dB
    Real PointY = 0;         // dB
    std::string SourceName = "Cygnus";
};

struct MoonState {
    Real CurrentDistance = 384400;       // km, as the ephemeris reported last
    Real CurrentAngDiam = 33.5L;         // arc minutes, the Moon's size as the ephemeris reported last
    int SliderPosition = 0;              // 0 perigee .. 100 apogee
    Real PathLossBase = 0;               // dB, copy taken after each sub-band change
    bool SliderSetByProgram = false;     // one-shot: the slider's position was set by the program
    CivilTime LocalDate;                 // home station's date of the last refresh
    bool DaylightSaving = false;
    double Illumination = 0;             // %
    double Declination = 0;              // degrees
    std::string Quarter;
    bool DistanceLabelRed = false;       // the slider or a file set the distance: red until the next Moon refresh
    Real RadarTermDb = 0;                // dB, radar-equation term of the path loss
    // The Dx station's place (kept in the settings file) and what the two
    // places give now (moonwin/dx_now.h): Doppler and libration spreading per
    // MHz of the frequency, and the parallactic angles of the spatial polarisation.
    bool DxPlaceKnown = false;
    double DxLatDeg = 0, DxLonDeg = 0, DxHeightM = 0;   // degrees, degrees, m
    double HomeEchoDopplerHzPerMHz = 0, HomeEchoSpreadHzPerMHz = 0;
    double DxAtHomeDopplerHzPerMHz = 0, DxAtHomeSpreadHzPerMHz = 0;
    double HomeParallacticDeg = 0, DxParallacticDeg = 0;
};

// State of panels that depend on what the user did, not only on the records.
struct ViewState {
    bool AtmPromptVisible = false;
    bool AtmPanelOpen = false;
    bool ReferenceSkyCaption = false;     // TSky rows read "Reference"
    bool WelcomeFlag = true;
    bool NarrowBeamPanelOpen = false;
    bool MethodNoteFront = false;
    int HintIndex = 0;                    // 0..3 hint timing
    int ResolutionIndex = 2;
    std::string FluxOrigin;               // source and time of the flux in use
    std::array<bool, 2> FeedDisplayShown{false, false};
    bool CatalogueOpen = false;           // the yagi catalogue list is shown
};

// 10^(dB/10) in 80 bits for one figure, worked out again only when the
// figure changes: the 80-bit power is the costliest step of a click, and a
// click changes one figure of one station.
struct PowerRatioMemo {
    Real db = std::numeric_limits<Real>::quiet_NaN();
    Real ratio = 1;
    Real of(Real figureDb) {
        if (!(figureDb == db)) {
            db = figureDb;
            ratio = std::pow(10.0L, figureDb / 10);
        }
        return ratio;
    }
};

// What the home station's operator measured, kept with the station file.
struct MeasurementRecord {
    Real MeasuredEcho = 0;           // dB
    Real MeasuredGroundNoise = 0;    // dB
    Real MeasuredSunNoise = 0;       // dB
    Real MeasuredMoonNoise = 0;      // dB
    Real Day = 0, Month = 0, Year = 0;
    std::string Notes;               // at most 255 characters
};

struct Calculator {
    LinkParams link;
    std::array<StationParams, 2> stations;
    std::array<StationResults, 2> results;
    FluxState flux;
    YFactorState yf;
    MoonState moon;
    ViewState view;
    DisplayModel display;
    HomeData home;
    MeasurementRecord record;
    RxCalcState rx = StartupRxCalcState();          // the receiver calculator's inputs
    RxCalcResults rxResults = StartupRxCalcResults();
    std::array<int, 2> ReferenceRow{0, 0};          // remembered reference-table rows of A and B
    std::array<Real, 2> ReferencePattern1{0, 0};    // dB, first pattern figure of A's and B's reference row
    bool FileLoaded = false;             // a station file has been loaded
    Real BlockageReduction = 5;          // percentage points taken off reduced feed rows
    int ReferenceTableBand = 0;          // MHz of the reference yagi table in use: 50, 144, 432 or 0
    int driverDepth = 0;                 // nesting of driver calls (presentation runs once, outermost)
    // The receive chain's ratios of each station (LNA loss, LNA-to-receiver
    // loss, LNA gain, LNA and receiver noise figures), as the noise budget last
    // worked them out.
    std::array<std::array<PowerRatioMemo, 5>, 2> chainRatios{};

    // Services; the program wires real ones, tests and the command line scripted ones.
    Prompter* prompter = nullptr;
    std::function<CivilTime()> clockUtc;                               // current UTC
    std::function<MoonReading(const CivilTime& utc, double frequencyMHz)> moonEphemeris;

    StationParams& st(Station s) { return stations[idx(s)]; }
    const StationParams& st(Station s) const { return stations[idx(s)]; }
    StationResults& res(Station s) { return results[idx(s)]; }
    const StationResults& res(Station s) const { return results[idx(s)]; }

    CivilTime nowUtc() const;
    PromptAnswer ask(const Prompt& p);
    // A warning box with an OK button at the usual place.
    void warn(const std::string& text);
};

// The stand-in Moon reading of the start state: the mean distance and the
// designed angular diameter, New Moon.
MoonReading StandInMoonReading(const CivilTime& utc, double frequencyMHz);
// The Moon as the ephemeris gives it for the home station.
MoonReading EphemerisMoonReading(const HomeData& home, const CivilTime& utc, double frequencyMHz);
// Wires the ephemeris into the calculator, reading the home station's position
// at each refresh.
void UseEphemeris(Calculator& c);

// The start state: initial values, then what the main window does on creation
// that needs no file and no ephemeris (spill offsets cleared, station A's spill
// 1.0, reflectivity 0.065, Moon noise on, sources, mesh of both dishes, path loss,
// recalculation).
void InitialiseStartState(Calculator& c);

}  // namespace moonrig
