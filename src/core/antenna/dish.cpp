// Parabolic dishes: gain, beamwidth, geometry and the wire-mesh surface model.
#include <algorithm>
#include <cmath>

#include "antenna/antenna.h"
#include "link/domains.h"
#include "link/internal.h"

namespace moonrig {

namespace {
constexpr Real kPi = 3.14159265358979323846264338327950288L;
constexpr Real kInchCm = 0.3937007874L;    // the imperial step and display factor
// No more than all of the power leaks through a mesh: the grid formula runs
// past 100 % for a coarse mesh at a high frequency, and the leaks are held
// there. A leak of 100 % has no loss in dB; the loss stops at 99.9 % (30 dB).
constexpr Real kWholeLeakPct = 100;
constexpr Real kMaxLeakPct = 99.9L;

Real HeldLeak(Real leakPct) { return std::min(leakPct, kWholeLeakPct); }
Real LossForLeak(Real leakPct) { return 10 * std::log10(100 / (100 - std::min(leakPct, kMaxLeakPct))); }

// ln(1/(1 - e^-y)) without losing the small values of a fine wire grid.
Real GridFactor(Real d, Real s) { return -std::log1p(-std::exp(-kPi * d / s)); }
}  // namespace

void DishGain(Calculator& c, Station s) {
    StationParams& p = c.st(s);
    StationResults& r = c.res(s);
    if (p.SolidDish) {
        p.MeshLoss = 0;
        p.FeedthroughPct = 0;
    }
    // 39.59346 is -20·log10(π/299.792458) as the gain formula has always rounded it.
    r.Gain = 10 * std::log10(p.Efficiency / 100) + 20 * std::log10(p.DishDiam / 100 * c.link.Frequency) -
             39.59346L - p.MeshLoss;
    r.GainDbd = r.Gain - kDbdToDbi;
    r.GainNumeric = std::pow(10.0L, r.Gain / 10);
    r.Beamwidth = c.link.Wavelength / (p.DishDiam / 100) * 70;
}

void DishGeometry(Calculator& c, Station s) {
    StationParams& p = c.st(s);
    p.DiamDisplay = p.Metric ? p.DishDiam / 100 : p.DishDiam / 12 * kInchCm;
    p.LengthUnit = p.Metric ? " m" : " ft";
    if (p.FocalLengthFixed && p.DiamDisplay > 0) p.FocalRatio = p.FixedFocalLength / p.DiamDisplay;
    p.FocalLength = p.FocalRatio * p.DiamDisplay;
    c.res(s).DiamLambda = (p.DishDiam / 100) / c.link.Wavelength;
}

bool MeshWarningVisible(const Calculator& c, Station s) {
    const StationParams& p = c.st(s);
    if (!p.IsDish || p.SolidDish) return false;
    if (!p.LinearPol) return p.MeshLoss >= 2;
    // A linear feed warns only when a leak has reached the whole power.
    return p.MeshLeakH >= kWholeLeakPct || p.MeshLeakV >= kWholeLeakPct;
}

void EvaluateMesh(Calculator& c, Station s) {
    DriverScope scope(c);
    StationParams& p = c.st(s);
    const Real lambdaMm = 300 / (c.link.Frequency / 1000);
    const Real d = p.MeshWireDiam, sh = p.MeshSpacingHoriz, sv = p.MeshSpacingVert;
    const Real kh = GridFactor(d, sh), kv = GridFactor(d, sv);
    // Isolation of the grid for each polarisation at normal incidence (the 1/cos θ term is 0 dB).
    const Real lh = 20 * std::log10(lambdaMm / (2 * sh * kh));
    const Real lv = 20 * std::log10(lambdaMm / (2 * sv * kv));
    const Real sd = std::sqrt(sh * sh + sv * sv);
    const Real ld = 20 * std::log10(lambdaMm / (2 * sd * (kh + kv) * 0.5L));
    p.MeshLeakH = HeldLeak(100 * std::pow(10.0L, -lh / 10));
    p.MeshLeakV = HeldLeak(100 * std::pow(10.0L, -lv / 10));
    const Real pd = HeldLeak(100 * std::pow(10.0L, -ld / 10));
    if (p.SolidDish) {
        p.MeshLoss = 0;
        p.FeedthroughPct = 0;
        p.FeedthroughK = 0;
    } else {
        p.MeshLeakCirc = (2 * pd + 2 * p.MeshLeakV) * 0.25L;
        if (p.MeshLeakCirc < 0) p.MeshLeakCirc = 1;
        if (!p.LinearPol) {
            p.MeshLoss = LossForLeak(p.MeshLeakCirc);
            p.FeedthroughPct = p.MeshLeakCirc;
            p.FeedthroughK = p.GroundTemp * p.MeshLeakCirc / 100;
        } else {
            p.MeshLoss = LossForLeak(p.MeshLeakV);
            p.FeedthroughPct = p.MeshLeakH;
            p.FeedthroughK = p.GroundTemp * p.MeshLeakH / 100;
        }
    }
    scope.present();
}

void StepDishDiam(Calculator& c, Station s, StepDir d) {
    StationParams& p = c.st(s);
    if (!p.IsDish) return;
    DriverScope scope(c);
    Real step = c.link.Multiplier ? 10 : 1;
    if (!p.Metric) step *= kInchCm;
    if (d == StepDir::Up) {
        p.DishDiam = std::min(Snap(p.DishDiam + step), StationDomain("DishDiam").max);
    } else {
        p.DishDiam = Snap(p.DishDiam - step);
        if (p.DishDiam < 1) p.DishDiam = 10;
    }
    EvaluateFeed(c, s);
    Recalculate(c);
    EvaluateSources(c);
    ComputeApertureY(c);
    scope.present();
}

void ToggleMetric(Calculator& c, Station s) {
    DriverScope scope(c);
    StationParams& p = c.st(s);
    if (!p.FocalLengthFixed) {
        p.Metric = !p.Metric;
        DishGeometry(c, s);
        EvaluateFeed(c, s);
    } else if (s == Station::A) {
        EvaluateFeed(c, s);
    }
    // Every control change ends with the driver.
    Recalculate(c);
    scope.present();
}

void ToggleFixedFocalLength(Calculator& c, Station s) {
    DriverScope scope(c);
    StationParams& p = c.st(s);
    if (!p.FocalLengthFixed) {
        p.FocalLengthFixed = true;
        p.FixedFocalLength = p.FocalLength;
    } else {
        p.FocalLengthFixed = false;
        p.FocalLength = p.FixedFocalLength;
    }
    EvaluateFeed(c, s);
    Recalculate(c);
    scope.present();
}

void StepFocalRatio(Calculator& c, Station s, StepDir d) {
    StationParams& p = c.st(s);
    if (p.FocalLengthFixed) return;
    DriverScope scope(c);
    p.FeedEvalEnabled = true;   // an f/D step evaluates the feed, as a feed-type choice does
    const Real step = c.link.Multiplier ? 0.01L : 0.001L;
    if (d == StepDir::Down) {
        const Real floor = p.FeedType == 43 ? 0.25L : 0.2L;
        p.FocalRatio = Snap(p.FocalRatio - step);
        if (p.FocalRatio <= floor) p.FocalRatio = floor;
    } else if (p.FeedType != 25) {
        Real ceiling = 1.0L;
        if (p.FeedType >= 21 && p.FeedType <= 24) ceiling = 2.0L;
        else if (p.FeedType == 43) ceiling = 0.9L;
        p.FocalRatio = Snap(p.FocalRatio + step);
        if (p.FocalRatio >= ceiling) p.FocalRatio = ceiling;
    }
    EvaluateFeed(c, s);
    Recalculate(c);
    scope.present();
}

void ToggleSolidMesh(Calculator& c, Station s) {
    DriverScope scope(c);
    c.st(s).SolidDish = !c.st(s).SolidDish;
    EvaluateMesh(c, s);
    // The driver's own noise budget, after the gains, is the one that counts.
    Recalculate(c);
    scope.present();
}

void StepMesh(Calculator& c, Station s, MeshQuantity q, StepDir d) {
    DriverScope scope(c);
    StationParams& p = c.st(s);
    const Real step = c.link.Multiplier ? 0.1L : 0.01L;
    Real* field = q == MeshQuantity::WireDiam       ? &p.MeshWireDiam
                  : q == MeshQuantity::SpacingHoriz ? &p.MeshSpacingHoriz
                                                    : &p.MeshSpacingVert;
    if (d == StepDir::Up) {
        const char* name = q == MeshQuantity::WireDiam       ? "MeshWireDiam"
                           : q == MeshQuantity::SpacingHoriz ? "MeshSpacingHoriz"
                                                             : "MeshSpacingVert";
        *field = std::min(Snap(*field + step), StationDomain(name).max);
    } else {
        const Real floor = (q == MeshQuantity::SpacingVert && s == Station::A) ? 0.01L : 0.1L;
        *field = Snap(*field - step);
        const bool atFloor = (q == MeshQuantity::WireDiam && s == Station::A) ? *field <= floor : *field < floor;
        if (atFloor) *field = floor;
    }
    EvaluateMesh(c, s);
    // The driver's own noise budget, after the gains, is the one that counts.
    Recalculate(c);
    scope.present();
}

void EqualiseSpacing(Calculator& c, Station s, MeshQuantity clicked) {
    DriverScope scope(c);
    StationParams& p = c.st(s);
    if (clicked == MeshQuantity::SpacingVert) p.MeshSpacingVert = p.MeshSpacingHoriz;
    else if (clicked == MeshQuantity::SpacingHoriz) p.MeshSpacingHoriz = p.MeshSpacingVert;
    EvaluateMesh(c, s);
    Recalculate(c);
    scope.present();
}

}  // namespace moonrig
