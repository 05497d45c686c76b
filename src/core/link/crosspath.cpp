// Each station's signal as received at the other, with the polarisation rule.
#include <cmath>

#include "link/engine.h"
#include "link/internal.h"

namespace moonrig {

namespace {

// The base S/N of the path X -> Y with the transmitter gain lowered by lossX dB.
Real Base(const Calculator& c, Station x, Station y, Real pathDb, Real lossX) {
    const StationResults& rx = c.res(x);
    const StationResults& ry = c.res(y);
    return rx.FeedPowerDbw + (rx.Gain - lossX) - pathDb + ry.Gain - ry.NoiseFloor;
}

}  // namespace

void ComputeCrossPaths(Calculator& c) {
    DriverScope scope(c);
    const LinkParams& L = c.link;
    const StationParams& a = c.st(Station::A);
    const StationParams& b = c.st(Station::B);
    Real lossAtoB = 0, lossBtoA = 0;   // dB taken off the transmitter's gain

    if (a.IsDish && b.IsDish) {
        const bool mixed = a.LinearPol != b.LinearPol;
        if (mixed) {
            if (!L.AtmosphereApplied) {
                lossAtoB = lossBtoA = 3;
            } else if (!a.LinearPol) {
                lossBtoA = 3;   // circular home dish, linear Dx dish
            } else {
                lossAtoB = 3;   // linear home dish, circular Dx dish
            }
        }
        const Real path = L.AtmosphereApplied ? L.PathLoss + a.AtmLoss + b.AtmLoss : L.PathLoss;
        auto finish = [&](Station x, Station y, Real loss) {
            Real v = Base(c, x, y, path, loss);
            if (L.MoonNoiseIncluded) v -= c.res(y).MoonY;
            v += NarrowBeamTerm(L, c.res(x).BeamMoonRatio);   // the transmitting station's beam
            return v;
        };
        c.res(Station::B).CrossSN = finish(Station::A, Station::B, lossAtoB);
        c.res(Station::A).CrossSN = finish(Station::B, Station::A, lossBtoA);
    } else {
        // A yagi counts as linear; only a circular dish on the other side costs 3 dB.
        if (a.IsDish && !a.LinearPol) lossAtoB = 3;
        if (b.IsDish && !b.LinearPol) lossBtoA = 3;
        c.res(Station::B).CrossSN = Base(c, Station::A, Station::B, L.PathLoss, lossAtoB);
        c.res(Station::A).CrossSN = Base(c, Station::B, Station::A, L.PathLoss, lossBtoA);
    }
    // Two linear stations see each other's polarisation plane turned by the
    // difference of their parallactic angles; off unless the user includes it.
    const bool bothLinear = (!a.IsDish || a.LinearPol) && (!b.IsDish || b.LinearPol);
    if (L.SpatialPolIncluded && bothLinear) {
        c.res(Station::A).CrossSN -= L.SpatialPolLossDb;
        c.res(Station::B).CrossSN -= L.SpatialPolLossDb;
    }
    scope.present();
}

}  // namespace moonrig
