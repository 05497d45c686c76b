/*
 * Gives the window planner an evaluator returning path loss and echo signal-to-noise figures for
 * any Moon distance and sky temperature, plus the home system temperature apart from the sky.
 */
#include "moonwin/link_figures.h"

#include <algorithm>
#include <memory>

#include "link/engine.h"

namespace moonrig::moonwin {

namespace {
struct Copy {
    Calculator c;
    ScriptedPrompter prompter;   // nothing here asks, but no box may ever open from a worker
};
}  // namespace

LinkEvaluator MakeLinkEvaluator(const Calculator& setup) {
    auto copy = std::make_shared<Copy>();
    copy->c = setup;
    // The prompter lives in the same shared block as the copy, so this pointer stays valid as long
    // as any holder of the closure.
    copy->c.prompter = &copy->prompter;
    copy->c.moonEphemeris = nullptr;
    return [copy](double distanceKm, double skyTempK) {
        Calculator& c = copy->c;
        c.link.MoonDistance = distanceKm;
        c.link.TSky = skyTempK;
        ComputePathLoss(c);
        ComputeNoiseBudget(c);
        Recalculate(c);
        EchoFigures e;
        e.pathLossDb = static_cast<double>(c.link.PathLoss);
        e.homeEchoSnDb = static_cast<double>(c.res(Station::A).EchoSN);
        e.dxEchoSnDb = static_cast<double>(c.res(Station::B).EchoSN);
        e.dxAtHomeSnDb = static_cast<double>(c.res(Station::A).CrossSN);
        e.homeAtDxSnDb = static_cast<double>(c.res(Station::B).CrossSN);
        return e;
    };
}

double SystemTempExSkyK(const Calculator& setup) {
    // With TSys 150 K and TSky 20 K this gives 130 K; a sky at or above TSys gives 1 K.
    return std::max(1.0, static_cast<double>(setup.res(Station::A).TSys - setup.link.TSky));
}

}  // namespace moonrig::moonwin
