#pragma once
// Operations of the link calculator. Each is a plain function over the
// Calculator; none fails: guard values stand in where a logarithm or a
// division would break.
#include <array>
#include <string>

#include "link/calculator.h"

namespace moonrig {

// ---- the driver and the echo budget
void Recalculate(Calculator& c);
void ComputePathLoss(Calculator& c);
void ComputeEchoBudget(Calculator& c);          // noise floors and own echoes
void ToggleMoonNoise(Calculator& c);
void SetNarrowBeamMask(Calculator& c, bool ghz24, bool ghz47, bool ghz77);

// ---- noise budget and the atmosphere switch
void ComputeNoiseBudget(Calculator& c);
void AtmosphereYes(Calculator& c);              // "Yes", or a click on a transmission panel
void AtmosphereNo(Calculator& c);
void AtmosphereClose(Calculator& c);            // "Close" in the atmosphere panel
void ReopenAtmospherePanel(Calculator& c);      // a click on a station's atmosphere summary panel

// ---- sky, sources and Y factors
void EvaluateSources(Calculator& c);
void EvaluateQuietSky(Calculator& c);
void SelectQuietSource(Calculator& c, int quietSource);
void SelectNoiseSource(Calculator& c, int noiseSource);
void ComputeApertureY(Calculator& c);
void ComputeMoonSunFigures(Calculator& c);
Real HotSourceFluxJy(int noiseSource, Real frequencyMHz, const CivilTime& today, Real previousFlux);

// ---- polarisation and the cross paths
void ComputeCrossPaths(Calculator& c);

// ---- bands and stepping
void SelectBand(Calculator& c, int row);
void CycleSubBand(Calculator& c, int button);   // 0: 2304, 1: 3456, 2: 406, 3: 2295
void EnterUserFrequency(Calculator& c, const std::string& text);
void BeginUserFrequency(Calculator& c);          // the entry box opens: no selector row is checked

enum class StepDir { Up, Down };
enum class Param {
    TxPower, FeedLoss, LNANf, LNALoss, LNAGain, LNARxLoss, RxNF, RxBandwidth, Spill,
    AtmLossX1, AtmLossX01, AtmLossX001,
};
void StepParameter(Calculator& c, Station s, Param p, StepDir d);
void StepTSky(Calculator& c, StepDir d);
void SetGroundTemp(Calculator& c, Station s, Real kelvin);
void ToggleMultiplier(Calculator& c);
void SelectBandwidthPreset(Calculator& c, Station s, int item);   // 0 "WSJT" .. 5 "10 Hz"
void ToggleMetric(Calculator& c, Station s);
void UpdateTSkyLimits(LinkParams& link);

// ---- Moon data
Real MoonTemperature(Real frequencyMHz, Real phaseAngleDeg);
void RefreshMoonData(Calculator& c);
void SetCurrentDistance(Calculator& c);
void MoonDistanceSlider(Calculator& c, int position);
// A distance a station file brought: slider, Moon size and label follow it.
void TakeMoonDistanceFromFile(Calculator& c, Real distanceKm);
int SliderPositionForDistance(Real distanceKm);
Real DistanceForSliderPosition(int position);
Real MoonAngularDiameterArcmin(Real distanceKm);
void BeginPhaseOverride(Calculator& c);
void StepPhaseAngle(Calculator& c, StepDir d);
void EndPhaseOverride(Calculator& c);
void AskDistanceAfterLoad(Calculator& c);

// ---- seams to the feed evaluation and the reference grids
void EvaluateFeed(Calculator& c, Station s);

// ---- welcome panel and measurement record
void SetWelcomeFlag(Calculator& c, bool shown);
// The "Calculated" column of the measurement record: echo, ground, Sun and Moon of the home station.
std::array<std::string, 4> MeasurementCalculatedTexts(const Calculator& c);

// ---- presentation
void PresentResults(Calculator& c);

}  // namespace moonrig
