#pragma once
// Shared pieces of the link engine's implementation.
#include "link/calculator.h"

namespace moonrig {

// The driver and the budgets call each other and each ends with the
// presentation; only the outermost call presents, so one click formats the
// panels once. The final state is the same either way.
class DriverScope {
public:
    explicit DriverScope(Calculator& c);
    ~DriverScope();
    // Presents when this is the outermost scope.
    void present();
    static bool nested(const Calculator& c);

private:
    Calculator& c_;
};

struct NarrowBeamRule {
    int bit;              // NarrowBeamMask bit of the band, 0 when none applies
    Real k;
    Real thresholdDb;
};
NarrowBeamRule NarrowBeamRuleFor(const LinkParams& L);
// The correction for a station's beam-to-Moon ratio, 0 when it does not apply.
Real NarrowBeamTerm(const LinkParams& L, Real beamMoonRatio);

// x / (1 - e^-x) with x = ln 2 · ratio², the beam-fill factor of a disc.
Real BeamFillFactor(Real ratio);

// 10^(db/10) in double precision (a few parts in 10^16), for the ratios no
// file keeps: the 80-bit power function costs some twenty times as much.
Real RatioFromDb(Real db);

// Rounds a stepped value to nine decimals so decimal steps stay decimal.
Real Snap(Real v);

}  // namespace moonrig
