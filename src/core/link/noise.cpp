// System noise temperature budget and the atmosphere switch.
#include <algorithm>
#include <cmath>

#include "link/engine.h"
#include "link/internal.h"

namespace moonrig {

DriverScope::DriverScope(Calculator& c) : c_(c) { ++c_.driverDepth; }
DriverScope::~DriverScope() { --c_.driverDepth; }
void DriverScope::present() {
    if (c_.driverDepth == 1) PresentResults(c_);
}
bool DriverScope::nested(const Calculator& c) { return c.driverDepth > 0; }

Real RatioFromDb(Real db) { return std::pow(10.0, static_cast<double>(db) / 10); }

Real Snap(Real v) { return std::round(v * 1e9L) / 1e9L; }

namespace {

// The reference table's sky temperature for the band; 0 where it gives none.
Real ReferenceSkyK(Real f) {
    if (f == 50) return 2400;
    if (f == 144) return 300;
    if (f == 222) return 100;
    if (f == 432) return 40;
    return 0;
}

bool IsReferenceYagi(const StationParams& p) { return !p.IsDish && p.IsYagi && p.ReferenceYagi; }

}  // namespace

void ComputeNoiseBudget(Calculator& c) {
    DriverScope scope(c);
    LinkParams& L = c.link;

    // Reference-table yagis bring their own antenna temperature and reference sky.
    c.view.ReferenceSkyCaption = false;
    for (Station s : {Station::A, Station::B}) {
        StationParams& p = c.st(s);
        if (!IsReferenceYagi(p)) continue;
        if (Real sky = ReferenceSkyK(L.Frequency); sky > 0) L.TSky = sky;
        c.view.ReferenceSkyCaption = true;
        p.SpillPct = p.TaRef;
        p.FeedthroughK = 0;
    }
    for (Station s : {Station::A, Station::B}) {
        StationParams& p = c.st(s);
        if (!p.IsDish || p.SolidDish) p.FeedthroughK = 0;
    }

    for (Station s : {Station::A, Station::B}) {
        StationParams& p = c.st(s);
        StationResults& r = c.res(s);
        const Real Tg = p.GroundTemp;                       // physical temperature of the losses, K
        auto& chain = c.chainRatios[idx(s)];
        const Real La = chain[0].of(p.LNALoss);
        const Real Lb = chain[1].of(p.LNARxLoss);
        const Real G = chain[2].of(p.LNAGain);
        r.TLna = (chain[3].of(p.LNANf) - 1) * kReferenceTempK;
        r.T2 = (chain[4].of(p.RxNF) - 1) * kReferenceTempK;
        r.TLnaLoss = (La - 1) * Tg + (La - 1) * r.TLna;
        r.TAnt = IsReferenceYagi(p) ? p.TaRef : L.TSky + p.SpillPct + p.FeedthroughK + r.TAtm;
        r.TRx = (La - 1) * Tg + r.TLna * La + (La / G) * Tg * (Lb - 1) + (La * Lb / G) * r.T2;
        r.TSys = r.TAnt + r.TRx;
        r.RxDegradation = r.TRx - r.TLnaLoss - r.TLna;
        if (p.GroundTemp == 0) p.GroundTemp = 1;
        r.TSysDb = 10 * std::log10((r.TSys + kReferenceTempK) / kReferenceTempK);
        r.RxDb = 10 * std::log10((r.TRx + kReferenceTempK) / kReferenceTempK);

        r.SkySideTotalK = L.TSky + p.SpillPct + p.FeedthroughK;
        r.SkyLnaTotalK = L.TSky + r.TLnaLoss + p.SpillPct + p.FeedthroughK;

        r.GOverT = r.GainNumeric / r.TSys;

        // Y factor of the antenna turned to the ground against the cold sky.
        // The ground view is worked out for a yagi too, from its own figures, so
        // the yagi's ratio does not hang on what the station was before. It
        // cannot be colder than 0 K, however much spill-over and feed-through
        // add up to.
        r.GroundTeff = std::max<Real>(0, 290 * (1 - (p.SpillPct + p.FeedthroughPct) / 200));
        Real ratio;
        if (p.IsDish) {
            ratio = (r.GroundTeff + r.TLna) / r.TSys;
        } else {
            ratio = (r.TSys - r.TAtm + r.GroundTeff - L.TSky) / (r.TSys - L.TSky + L.TSky / r.AtmRatio);
        }
        // No logarithm of a ratio at or below 0 (a noiseless LNA looking at a 0 K
        // ground view, a yagi's negative ratio): 0 dB instead.
        if (!(ratio > 0)) ratio = 1;
        r.YGround = 10 * std::log10(ratio);
    }

    ComputeMoonSunFigures(c);
    for (Station s : {Station::A, Station::B}) {
        StationResults& r = c.res(s);
        r.EffAperture = L.Wavelength * L.Wavelength * r.GainNumeric / (4 * static_cast<Real>(M_PI));
    }
    ComputeApertureY(c);
    ComputeEchoBudget(c);
    ComputeCrossPaths(c);
    scope.present();
}

void AtmosphereYes(Calculator& c) {
    c.view.AtmPanelOpen = true;
    c.view.AtmPromptVisible = false;
    c.link.AtmosphereApplied = true;
    c.link.TSky = 3.4L;
    ComputeCrossPaths(c);
    Recalculate(c);
}

void AtmosphereNo(Calculator& c) {
    c.view.AtmPromptVisible = false;
    c.view.AtmPanelOpen = false;
    c.link.AtmosphereApplied = false;
    char tsky[32];
    std::snprintf(tsky, sizeof tsky, "%.0Lf", c.link.TSky);
    Prompt p;
    p.type = PromptType::Information;
    p.buttons = PromptButtons::Ok;
    p.text = std::string("Note .. Sky temperature will\r         remain at ") + tsky + " K." + "\r" + "\r" +
             "   CMB (3.4 K) is only used when" + "\r" + "Atmosphere attenuation is applied.";
    c.ask(p);
    ComputeCrossPaths(c);
    Recalculate(c);
}

void ReopenAtmospherePanel(Calculator& c) {
    c.view.AtmPanelOpen = true;
    Recalculate(c);
}

void AtmosphereClose(Calculator& c) {
    c.view.AtmPanelOpen = false;
    c.link.AtmosphereApplied = true;
    Recalculate(c);
}

}  // namespace moonrig
