// The band selector, the user frequency and the spin buttons of the main window.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "antenna/antenna.h"
#include "link/bands.h"
#include "link/domains.h"
#include "link/engine.h"
#include "link/internal.h"

namespace moonrig {

void UpdateTSkyLimits(LinkParams& L) {
    if (auto lim = TSkyLimitsFor(L.Frequency)) {
        L.TSkyMin = lim->min;
        L.TSkyMax = lim->max;
    }
}

namespace {

// What follows any change of the frequency, as the band change does it: the
// Moon data for the new frequency, solid dishes above 15 GHz (no mesh is
// offered there) and both mesh models again.
void FollowNewFrequency(Calculator& c) {
    RefreshMoonData(c);
    if (c.link.Frequency > 15000)
        for (Station s : {Station::A, Station::B}) c.st(s).SolidDish = true;
    EvaluateMesh(c, Station::A);
    EvaluateMesh(c, Station::B);
}

}  // namespace

void SelectBand(Calculator& c, int row) {
    DriverScope scope(c);
    LinkParams& L = c.link;
    row = std::clamp(row, 0, kBandRows - 1);
    L.Frequency = BandFrequency(row, L.SubBand);
    L.BandIndex = row;
    UpdateTSkyLimits(L);
    ComputePathLoss(c);
    c.view.MethodNoteFront = L.Frequency > 432;
    RefreshMoonData(c);
    Recalculate(c);
    BandFluxByMode(c.flux, L, static_cast<double>(L.Frequency));
    ComputeNoiseBudget(c);
    EvaluateSources(c);
    ComputeApertureY(c);
    if (L.Frequency > 20000) {
        c.view.AtmPromptVisible = true;
    } else if (L.Frequency < 20000) {
        c.view.AtmPromptVisible = false;
        c.view.AtmPanelOpen = false;
    }
    if (L.Frequency > 15000)
        for (Station s : {Station::A, Station::B}) c.st(s).SolidDish = true;
    EvaluateMesh(c, Station::A);
    EvaluateMesh(c, Station::B);
    RefreshMoonData(c);
    ComputeCrossPaths(c);
    Recalculate(c);
    scope.present();
}

void CycleSubBand(Calculator& c, int button) {
    DriverScope scope(c);
    LinkParams& L = c.link;
    button = std::clamp(button, 0, 3);
    const int row = kSubBandRow[button];
    if (L.BandIndex == row) {
        const BandRow& b = BandTable()[row];
        L.SubBand[button] = (L.SubBand[button] + 1) % b.alternativeCount;
        L.Frequency = BandFrequency(row, L.SubBand);
        UpdateTSkyLimits(L);
        EvaluateSources(c);
        ComputePathLoss(c);
        c.moon.PathLossBase = L.PathLoss;
        if (button >= 2) BandFluxFromObservatories(c.flux, L, static_cast<double>(L.Frequency));
        FollowNewFrequency(c);
    }
    Recalculate(c);
    scope.present();
}

namespace {

// Parses what the numeric boxes accept: digits and at most one decimal point.
bool ParseDecimal(const std::string& text, Real& out) {
    if (text.empty()) return false;
    int dots = 0, digits = 0;
    for (char ch : text) {
        if (ch == '.') ++dots;
        else if (ch >= '0' && ch <= '9') ++digits;
        else return false;
    }
    if (dots > 1 || digits == 0) return false;
    out = std::strtold(text.c_str(), nullptr);
    return std::isfinite(out);
}

}  // namespace

void BeginUserFrequency(Calculator& c) {
    c.link.BandIndex = -1;
    Recalculate(c);
}

void EnterUserFrequency(Calculator& c, const std::string& text) {
    DriverScope scope(c);
    LinkParams& L = c.link;
    L.BandIndex = -1;
    Real f;
    // A frequency outside the box's domain leaves the value as it was, like text that does not parse.
    if (ParseDecimal(text, f) && LinkDomain("Frequency").Contains(f)) L.Frequency = f;
    if (auto sky = UserFrequencySky(L.Frequency)) L.TSky = *sky;
    ComputePathLoss(c);
    FollowNewFrequency(c);
    BandFluxByMode(c.flux, L, static_cast<double>(L.Frequency));
    ComputeNoiseBudget(c);
    EvaluateSources(c);
    ComputeApertureY(c);
    Recalculate(c);
    scope.present();
}

namespace {

Real TxPowerStep(Real w, bool coarse, StepDir d) {
    if (coarse && w > 10) return 50;
    if (d == StepDir::Up) {
        if (w >= 1) return 1;
        return coarse ? 0.1L : 0.05L;
    }
    if (w >= 1.1L) return 1;
    // At 1 W or less, and in the gap between 1 and 1.1 W, the small step.
    return coarse ? 0.1L : 0.05L;
}

}  // namespace

void StepParameter(Calculator& c, Station s, Param p, StepDir d) {
    DriverScope scope(c);
    StationParams& st = c.st(s);
    const bool coarse = c.link.Multiplier;
    const Real sign = d == StepDir::Up ? 1 : -1;
    // The simple fields: step, coarse step, and the value below which a result becomes 0.
    auto simple = [&](Real& field, Real step, Real coarseStep, Real floor) {
        field = Snap(field + sign * (coarse ? coarseStep : step));
        if (field < floor) field = 0;
    };
    switch (p) {
    case Param::TxPower: {
        Real w = Snap(st.TxPower + sign * TxPowerStep(st.TxPower, coarse, d));
        if (w >= 1) w = std::trunc(w);
        else if (w <= 0) w = 0.05L;
        st.TxPower = w;
        break;
    }
    case Param::FeedLoss: simple(st.FeedLoss, 0.1L, 0.1L, 0); break;
    case Param::LNANf: simple(st.LNANf, 0.01L, 0.1L, 0.01L); break;
    case Param::LNALoss: simple(st.LNALoss, 0.01L, 0.01L, 0.01L); break;
    case Param::LNAGain: simple(st.LNAGain, 0.5L, 1, 0.5L); break;
    case Param::LNARxLoss: simple(st.LNARxLoss, 0.1L, 0.1L, 0.1L); break;
    case Param::RxNF: simple(st.RxNF, 0.1L, 0.1L, 0.1L); break;
    case Param::RxBandwidth: {
        const Real step = st.RxBandwidth > 1 ? (coarse ? 100 : 1) : 0.1L;
        st.RxBandwidth = Snap(st.RxBandwidth + sign * step);
        if (st.RxBandwidth < 0.1L) st.RxBandwidth = 0.1L;
        break;
    }
    case Param::Spill: {
        if (d == StepDir::Down && !(st.SpillPct > 0)) break;
        // At the top of its domain the spill stands still, and so does the running offset.
        if (d == StepDir::Up && st.SpillPct >= StationDomain("SpillPct").max) break;
        const Real step = sign * (coarse ? 10 : 1);
        st.SpillPct = Snap(st.SpillPct + step);
        st.SpillAdjust = Snap(st.SpillAdjust + step);
        st.SideLobeK = Snap(st.SideLobeK + step);
        if (st.SpillPct <= 0) st.SpillPct = 0;
        if (st.SideLobeK < 0) st.SideLobeK = 0;
        break;
    }
    case Param::AtmLossX1:
    case Param::AtmLossX01:
    case Param::AtmLossX001: {
        const Real step = p == Param::AtmLossX1 ? 1 : p == Param::AtmLossX01 ? 0.1L : 0.01L;
        st.AtmLoss = Snap(st.AtmLoss + sign * step);
        if (st.AtmLoss < 0) st.AtmLoss = 0;
        c.link.AtmosphereApplied = true;
        break;
    }
    }
    // Nor above: a value the files and the command line refuse is no value
    // for a spin button either.
    for (const auto& [field, name] : {std::pair{&StationParams::TxPower, "TxPower"}, {&StationParams::FeedLoss, "FeedLoss"},
                                      {&StationParams::LNANf, "LNANf"}, {&StationParams::LNALoss, "LNALoss"},
                                      {&StationParams::LNAGain, "LNAGain"}, {&StationParams::LNARxLoss, "LNARxLoss"},
                                      {&StationParams::RxNF, "RxNF"}, {&StationParams::RxBandwidth, "RxBandwidth"},
                                      {&StationParams::SpillPct, "SpillPct"}, {&StationParams::AtmLoss, "AtmLoss"}})
        st.*field = std::min(st.*field, StationDomain(name).max);
    // The driver ends with the noise budget, after the gains: the budget reads
    // nothing the driver's first part writes, so it runs there once.
    Recalculate(c);
    scope.present();
}

void StepTSky(Calculator& c, StepDir d) {
    DriverScope scope(c);
    LinkParams& L = c.link;
    const Real step = L.Multiplier ? 10 : 1;
    L.TSky = Snap(L.TSky + (d == StepDir::Up ? step : -step));
    UpdateTSkyLimits(L);
    L.TSky = std::clamp(L.TSky, L.TSkyMin, L.TSkyMax);
    // The driver ends with the noise budget, after the gains: the budget reads
    // nothing the driver's first part writes, so it runs there once.
    Recalculate(c);
    scope.present();
}

void SetGroundTemp(Calculator& c, Station s, Real kelvin) {
    DriverScope scope(c);
    c.st(s).GroundTemp = std::clamp<Real>(std::round(kelvin), 223, 323);
    EvaluateMesh(c, s);
    // The driver ends with the noise budget, after the gains: the budget reads
    // nothing the driver's first part writes, so it runs there once.
    Recalculate(c);
    scope.present();
}

void ToggleMultiplier(Calculator& c) {
    c.link.Multiplier = !c.link.Multiplier;
    Recalculate(c);
}

void SelectBandwidthPreset(Calculator& c, Station s, int item) {
    static constexpr Real kPresetsHz[] = {2500, 500, 250, 125, 50, 10};
    c.st(s).RxBandwidth = kPresetsHz[std::clamp(item, 0, 5)];
    Recalculate(c);
}

}  // namespace moonrig
