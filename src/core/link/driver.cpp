// The recalculation driver, the Earth-Moon-Earth path loss and the echo budget.
#include <cmath>

#include "antenna/antenna.h"
#include "link/engine.h"
#include "link/internal.h"

namespace moonrig {

// A ReflectivityMode above 0 sets 0.1 and a mode of 0 sets 0.065; a negative mode keeps the
// Reflectivity already held. With 144 MHz, D = 384400 km, d = 3476 km and 0.065, the terms are
// 75.6 + 111.7 + 52.9 + 11.9 dB, about 252.1 dB in all.
void ComputePathLoss(Calculator& c) {
    LinkParams& L = c.link;
    if (L.ReflectivityMode > 0) L.Reflectivity = 0.1L;
    else if (L.ReflectivityMode == 0) L.Reflectivity = 0.065L;
    const Real D = L.MoonDistance;     // km
    const Real d = L.MoonDiameter;     // km
    // Radar equation for a sphere of diameter d at distance D.
    c.moon.RadarTermDb = 10 * std::log10(4 * D * D / ((d / 2) * (d / 2)));
    const Real freeSpace = 20 * std::log10(L.Frequency) + 32.45L;
    L.PathLoss = freeSpace + 20 * std::log10(D) + c.moon.RadarTermDb - 10 * std::log10(L.Reflectivity);
    // The path loss has been taken again, so the program's one-shot slider mark is cleared.
    c.moon.SliderSetByProgram = false;
}

void ToggleMoonNoise(Calculator& c) {
    c.link.MoonNoiseIncluded = !c.link.MoonNoiseIncluded;
    Recalculate(c);
}

void SetNarrowBeamMask(Calculator& c, bool ghz24, bool ghz47, bool ghz77) {
    c.link.NarrowBeamMask = (ghz24 ? 1 : 0) + (ghz47 ? 2 : 0) + (ghz77 ? 4 : 0);
    c.view.NarrowBeamPanelOpen = false;
    Recalculate(c);
}

// Each rule gives a mask bit, a beam-to-Moon ratio k and a threshold. A frequency of exactly
// 15000, 30000 or 60000 MHz, or any frequency of 15000 MHz or less, gets bit 0 and so no
// correction.
NarrowBeamRule NarrowBeamRuleFor(const LinkParams& L) {
    const Real f = L.Frequency;
    if (f > 60000) return {4, 0.75L, 0.01L};
    if (f > 30000 && f < 60000) return {2, 0.65L, 0.0132L};
    if (f > 15000 && f < 30000) return {1, 0.55L, 0.0019L};
    return {0, 1, 0};
}

// For example, at 24 GHz (k 0.55) a ratio of 0.3 gives 20·log10(0.545) ≈ -5.3 dB, which is
// returned. A ratio of 0.6 gives +0.76 dB, which is not below 0.0019, so the result is 0.
Real NarrowBeamTerm(const LinkParams& L, Real beamMoonRatio) {
    NarrowBeamRule rule = NarrowBeamRuleFor(L);
    if (rule.bit == 0 || (L.NarrowBeamMask & rule.bit) == 0) return 0;
    Real term = 20 * std::log10(beamMoonRatio / rule.k);
    return term < rule.thresholdDb ? term : 0;
}

// Each station hears its own echo, so its gain is counted twice and, with the atmosphere applied,
// its one-way atmospheric loss is taken twice.
void ComputeEchoBudget(Calculator& c) {
    const LinkParams& L = c.link;
    for (Station s : {Station::A, Station::B}) {
        const StationParams& p = c.st(s);
        StationResults& r = c.res(s);
        r.NoiseFloor = 10 * std::log10(kBoltzmann * p.RxBandwidth * r.TSys);
        Real path = L.PathLoss;
        if (L.AtmosphereApplied) path += 2 * p.AtmLoss;   // the station's own one-way loss, both ways
        const Real e = r.FeedPowerDbw + r.Gain - path + r.Gain - r.NoiseFloor;
        r.EchoSNUncorrected = e;
        r.NarrowBeamCorrection = NarrowBeamTerm(L, r.BeamMoonRatio);
        const Real corrected = e + r.NarrowBeamCorrection;
        r.EchoSN = L.MoonNoiseIncluded ? corrected - r.MoonY : corrected;
    }
}

void Recalculate(Calculator& c) {
    DriverScope scope(c);
    LinkParams& L = c.link;

    for (Station s : {Station::A, Station::B}) {
        StationResults& r = c.res(s);
        r.AtmRatio = RatioFromDb(c.st(s).AtmLoss);
        r.TAtm = (1 - 1 / r.AtmRatio) * 260;
    }
    // Above 320 dB the Moon noise is forced off, whatever the user chose.
    if (L.PathLoss > 320) L.MoonNoiseIncluded = false;
    // With no loss at either station the atmosphere switch falls back to off, except while its
    // panel is open.
    if (c.st(Station::A).AtmLoss == 0 && c.st(Station::B).AtmLoss == 0 && L.AtmosphereApplied &&
        !c.view.AtmPanelOpen)
        L.AtmosphereApplied = false;

    // Metres from MHz: 144 MHz gives 2.08 m.
    L.Wavelength = 299.792458L / L.Frequency;

    for (Station s : {Station::A, Station::B}) {
        StationParams& p = c.st(s);
        // These floors keep the later log10 of power and the gain worked out from efficiency
        // finite.
        if (p.TxPower <= 0) p.TxPower = 1e-11L;
        if (p.Efficiency <= 0) p.Efficiency = 1e-5L;
        DishGain(c, s);
    }
    for (Station s : {Station::A, Station::B}) {
        const StationParams& p = c.st(s);
        StationResults& r = c.res(s);
        if (!p.IsDish) r.Gain = p.ArrayDbi;
        DishGeometry(c, s);
        const Real g = p.IsDish ? r.Gain : p.ArrayDbi;
        r.TxDbw = 10 * std::log10(p.TxPower);
        r.FeedPowerDbw = r.TxDbw - p.FeedLoss;
        r.FeedPowerW = RatioFromDb(r.FeedPowerDbw);
        r.Eirp = RatioFromDb(r.FeedPowerDbw + g);
    }
    // Runs after DishGeometry has run for both stations, so a yagi's stored gains end as the
    // array's own figures.
    for (Station s : {Station::A, Station::B}) {
        const StationParams& p = c.st(s);
        if (p.IsDish) continue;
        StationResults& r = c.res(s);
        r.GainDbd = p.ArrayDbd;
        r.Gain = p.ArrayDbi;
        r.GainNumeric = std::pow(10.0L, p.ArrayDbi / 10);
    }
    // The budgets run once more with the final gains: noise, Moon and Sun
    // figures, echo and cross paths.
    ComputeNoiseBudget(c);
    // Presentation runs only here, when this is the outermost driver call.
    scope.present();
}

}  // namespace moonrig
