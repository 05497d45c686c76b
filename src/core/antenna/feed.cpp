// The feed evaluation of a dish: efficiency, spill-over, edge taper and the
// ground share from the feed table at the dish's f/D, with the blockage
// reduction and the user's offsets.
#include <algorithm>
#include <cmath>

#include "antenna/antenna.h"
#include "antenna/feed_table.h"
#include "link/domains.h"
#include "link/internal.h"

namespace moonrig {

namespace {
constexpr Real kPi = 3.14159265358979323846264338327950288L;
}

void EvaluateFeed(Calculator& c, Station s) {
    DriverScope scope(c);
    StationParams& p = c.st(s);
    StationResults& r = c.res(s);
    const FeedRow& row = FeedTable[std::clamp(p.FeedType, 0, kFeedTypeCount - 1)];
    // An empty row has no figures: its efficiency, spill, taper and ground share
    // stay as they were. The corrections below apply to figures fresh from the
    // table only; added again to the old ones they would climb at every click.
    const bool fromTable = p.FeedEvalEnabled && row.hasData;
    // A yagi station's spill figure is its side-lobe noise: the feed of its
    // unused dish (evaluated by a load, an f/D or unit change) leaves it alone.
    const bool dishSpill = p.IsDish;
    if (p.FeedEvalEnabled) p.FeedName = row.label ? row.label : "";
    if (fromTable) {
        const Real x = p.FocalRatio;
        const bool stationB = s == Station::B;
        p.EdgeTaper = 0;
        if (row.linear) p.LinearPol = true;
        p.Efficiency = row.eff(x);
        if (dishSpill) p.SpillPct = FeedSpillFigure(row, x);
        const FeedPolynomial& taper = FeedTaperFit(row, stationB);
        if (taper.present) p.EdgeTaper = taper(x);
        const FeedPolynomial& ground = FeedGroundFit(row, stationB);
        if (ground.present) p.GroundPct = ground(x);
        r.SpillK = p.SpillPct / 100 * p.GroundTemp * p.GroundPct / 100;
        if (row.reduced) p.Efficiency -= c.BlockageReduction;
        p.Efficiency += p.LinEffOffset;
        if (p.Efficiency > 100) p.Efficiency = 100;
        if (dishSpill) {
            p.SpillPct += p.SpillAdjust;
            if (p.SpillPct < 0) p.SpillPct = 0;
        }
    }
    // Angle the rim subtends at the focus, and the free-space taper to the rim.
    const Real psi = 2 * std::atan(1 / (4 * p.FocalRatio));
    r.FeedAngle = psi * 180 / kPi;
    r.SpaceAttenuation = 20 * std::log10(2 / (std::cos(psi) + 1));
    if (fromTable && p.EdgeTaper > 0) p.EdgeTaper += r.SpaceAttenuation;
    Recalculate(c);
    scope.present();
}

void SelectFeedType(Calculator& c, Station s, int feedType) {
    StationParams& p = c.st(s);
    p.FeedType = std::clamp(feedType, 0, kFeedTypeCount - 1);
    p.FeedEvalEnabled = true;
    EvaluateFeed(c, s);
}

void StepLinEff(Calculator& c, Station s, StepDir d) {
    DriverScope scope(c);
    StationParams& p = c.st(s);
    if (d == StepDir::Up) {
        p.LinEffOffset = std::min(p.LinEffOffset + 1, static_cast<int>(StationDomain("LinEffOffset").max));
        p.Efficiency += 1;
        if (p.Efficiency >= 100) p.Efficiency = 100;
    } else {
        p.LinEffOffset = std::max(p.LinEffOffset - 1, static_cast<int>(StationDomain("LinEffOffset").min));
        p.Efficiency -= 1;
        if (p.Efficiency < 1) p.Efficiency = 1;
    }
    Recalculate(c);
    scope.present();
}

void ToggleFeedDisplay(Calculator& c, Station s) {
    if (!c.st(s).IsDish) return;
    DriverScope scope(c);
    c.view.FeedDisplayShown[idx(s)] = !c.view.FeedDisplayShown[idx(s)];
    EvaluateFeed(c, s);
    Recalculate(c);
    scope.present();
}

void SetPolarisation(Calculator& c, Station s, bool linear) {
    DriverScope scope(c);
    c.st(s).LinearPol = linear;
    EvaluateMesh(c, s);
    ComputeCrossPaths(c);
    Recalculate(c);
    scope.present();
}

}  // namespace moonrig
