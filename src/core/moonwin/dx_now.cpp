/*
 * Keeps the Dx station's place in the Moon state and turns both stations' geometry at the
 * calculator's clock into Doppler, spreading and parallactic figures plus the link's spatial
 * polarisation offset and loss. Every entry point ends in a full recalculation, and without a
 * known place the spatial offset and loss are zeroed.
 */
#include "moonwin/dx_now.h"

#include <algorithm>
#include <cmath>

#include "link/engine.h"
#include "moonwin/moon_geometry.h"

namespace moonrig::moonwin {

void SetDxPlace(Calculator& c, double latDeg, double lonDeg, double heightM) {
    MoonState& m = c.moon;
    // One non-finite coordinate marks the place unknown and keeps the stored coordinates as they
    // were; the refresh then zeroes the spatial figures.
    const bool finite = std::isfinite(latDeg) && std::isfinite(lonDeg) && std::isfinite(heightM);
    m.DxPlaceKnown = finite;
    if (finite) {
        m.DxLatDeg = std::clamp(latDeg, -90.0, 90.0);
        m.DxLonDeg = std::clamp(lonDeg, -180.0, 180.0);
        m.DxHeightM = std::clamp(heightM, -500.0, 100000.0);
    }
    RefreshDxFigures(c);
}

void RefreshDxFigures(Calculator& c) {
    MoonState& m = c.moon;
    if (m.DxPlaceKnown) {
        const StationGeo home = MakeStation({static_cast<double>(c.home.HomeLat), static_cast<double>(c.home.HomeLon),
                                             static_cast<double>(c.home.HomeHeight)});
        const StationGeo dx = MakeStation({m.DxLatDeg, m.DxLonDeg, m.DxHeightM});
        const double now = UnixSeconds(c.nowUtc());
        // One sampler serves both calls, so the day's time scales and precession-nutation matrix
        // are worked out once.
        MoonSampler sampler;
        // Every Doppler figure is proportional to the frequency: kept per MHz, scaled when shown.
        const DopplerFigures d = Doppler(sampler, home, dx, now, 1.0);
        const SpatialPolarisation sp = SpatialPol(sampler, home, dx, now);
        m.HomeEchoDopplerHzPerMHz = d.homeEchoHz;
        m.HomeEchoSpreadHzPerMHz = d.homeSpreadHz;
        m.DxAtHomeDopplerHzPerMHz = d.dxAtHomeHz;
        m.DxAtHomeSpreadHzPerMHz = d.pathSpreadHz;
        m.HomeParallacticDeg = sp.homeParallacticDeg;
        m.DxParallacticDeg = sp.dxParallacticDeg;
        c.link.SpatialPolOffsetDeg = sp.offsetDeg;
        c.link.SpatialPolLossDb = sp.lossDb;
    } else {
        c.link.SpatialPolOffsetDeg = 0;
        c.link.SpatialPolLossDb = 0;
    }
    Recalculate(c);
}

void SetSpatialPolIncluded(Calculator& c, bool included) {
    c.link.SpatialPolIncluded = included;
    Recalculate(c);
}

}  // namespace moonrig::moonwin
