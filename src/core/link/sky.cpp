// Cold sky, hot sources, the Y factors of the measurement panel and the Moon
// and Sun figures of both stations.
#include <algorithm>
#include <cmath>

#include "link/bands.h"
#include "link/engine.h"
#include "link/internal.h"

namespace moonrig {

namespace {

constexpr Real kPi = 3.14159265358979323846264338327950288L;
constexpr double kLn10Over10 = 0.23025850929940456840;   // ln(10)/10

// Sagittarius A flux by band, Jy; 10368 MHz and above take 700 Jy.
struct FluxRow {
    Real mhz, jy;
};
constexpr FluxRow kSagittarius[] = {
    {50, 9000},   {70, 7000},   {144, 4000},  {222, 2930},  {406, 2500},  {432, 2325},  {900, 1890},
    {1296, 1775}, {1420, 1760}, {2295, 1600}, {2304, 1570}, {2320, 1550}, {2424, 1500}, {2695, 1448},
    {2800, 1350}, {3400, 1250}, {3456, 1200}, {5760, 950},  {8840, 800},
};

constexpr const char* kSourceNames[] = {"Sagittarius", "Cassiopeia", "Cygnus", "Centaurus",
                                        "Taurus",      "Virgo",      "Resistor"};

// Composite-temperature fits of the aperture method against station A's gain G (dBi).
void ApertureFits(YFactorState& yf, int source, Real f, Real G) {
    if (f != 144 && f != 432) return;
    const bool at432 = f == 432;
    switch (source) {
    case 0:   // Sagittarius
        yf.Hextra = at432 ? 0.8333L * G * G - 42.095L * G + 544.73L : 2.0335L * G * G - 71.393L * G + 656.63L;
        yf.Hbase = at432 ? -0.119L * G * G + 8.619L * G + 86.214L : -3.9665L * G * G + 211.94L * G + 94.626L;
        break;
    case 1:   // Cassiopeia
        yf.Hextra = at432 ? 1.631L * G * G - 81.774L * G + 1050.9L : 6.2727L * G * G - 220.2L * G + 2025.6L;
        yf.Hbase = at432 ? 0.0179L * G * G - 0.5655L * G + 68.923L : -0.8203L * G * G + 42.762L * G + 221.87L;
        break;
    case 2:   // Cygnus
        yf.Hextra = at432 ? 1.5893L * G * G - 79.565L * G + 1020.6L : 6.119L * G * G - 214.87L * G + 1976.6L;
        yf.Hbase = at432 ? 74 : 0.2096L * G * G * G - 15.422L * G * G + 379.66L * G - 2129;
        break;
    case 3:   // Centaurus and Taurus share one fit
    case 4:
        yf.Hextra = at432 ? 0.4226L * G * G - 21.256L * G + 273.92L : 0.8723L * G * G - 30.848L * G + 285.53L;
        yf.Hbase = at432 ? G + 7 : -0.2316L * G * G + 14.024L * G + 411.67L;
        break;
    case 5:   // Virgo
        yf.Hextra = at432 ? 0.2083L * G * G - 10.756L * G + 142.03L : 0.6277L * G * G - 21.686L * G + 196.87L;
        yf.Hbase = at432 ? 20 : 0.2662L * G * G - 13.881L * G + 455.75L;
        break;
    default: break;   // the termination has no composite fit
    }
}

}  // namespace

Real BeamFillFactor(Real ratio) {
    const Real x = std::log(2.0L) * ratio * ratio;
    return x / -std::expm1(-x);
}

Real HotSourceFluxJy(int source, Real f, const CivilTime& today, Real previous) {
    const Real lf = std::log10(f);
    switch (source) {
    case 0:
        if (f >= 10368) return 700;
        for (const FluxRow& r : kSagittarius)
            if (r.mhz == f) return r.jy;
        return previous;
    case 1: {   // Cassiopeia A declines by a frequency-dependent share each year since 1980 (Baars et al. 1977)
        const Real t = today.year + today.month / 12.0L + today.day / 365.0L;
        const Real e = (0.0187L - 0.003L * lf) * (t - 1980);
        if (e >= 1) return previous;   // a clock centuries ahead: the decline law no longer holds
        return std::pow(10.0L, 5.745L - 0.77L * lf + std::log10(1 - e));
    }
    case 2:
        if (f < 2000) return std::pow(10.0L, 4.695L + 0.085L * lf - 0.178L * lf * lf);
        return std::pow(10.0L, 7.161L - 1.244L * lf);
    case 3:
        if (f >= 900) return std::pow(10.0L, 3.794L - 0.278L * lf);
        return 8218.4L * std::pow(f, -0.2989L);
    case 4: return std::pow(10.0L, 3.915L - 0.299L * lf);
    case 5: return std::pow(10.0L, 5.023L - 0.856L * lf);
    default: return previous;
    }
}

void EvaluateSources(Calculator& c) {
    DriverScope scope(c);
    LinkParams& L = c.link;
    const Real f = L.Frequency;
    if (L.QuietSource == 0 && !L.AtmosphereApplied)
        if (auto sky = QuietSkyForSources(f)) L.TSky = *sky;
    const Real G = c.res(Station::A).Gain;
    if (f == 432) c.yf.Tcold = 60;
    else if (f < 434) c.yf.Tcold = 0.1959L * G * G - 10.702L * G + 395.45L;

    c.yf.SourceName = kSourceNames[std::clamp(L.NoiseSource, 0, 6)];
    if (L.NoiseSource == 6) L.SourceFlux = c.st(Station::A).GroundTemp;
    else L.SourceFlux = HotSourceFluxJy(L.NoiseSource, f, c.nowUtc(), L.SourceFlux);
    ApertureFits(c.yf, L.NoiseSource, f, G);
    ComputeApertureY(c);
    Recalculate(c);
    scope.present();
}

namespace {
void ApplyQuietSky(Calculator& c) {
    LinkParams& L = c.link;
    const Real f = L.Frequency;
    if (L.QuietSource == 0)
        if (auto sky = QuietSkyForAntenna(f)) L.TSky = *sky;
    const Real G = c.res(Station::A).Gain;
    if (f == 432) c.yf.Tcold = 60;
    else if (f < 432) c.yf.Tcold = 0.1959L * G * G - 10.702L * G + 460.45L;
}
}  // namespace

void EvaluateQuietSky(Calculator& c) {
    const LinkParams& L = c.link;
    if (L.AtmosphereApplied) return;
    for (Station s : {Station::A, Station::B}) {
        const StationParams& p = c.st(s);
        if (!p.IsDish && p.IsYagi && p.ReferenceYagi) return;
    }
    ApplyQuietSky(c);
}

void SelectQuietSource(Calculator& c, int quietSource) {
    DriverScope scope(c);
    c.link.QuietSource = std::clamp(quietSource, 0, 1);
    ApplyQuietSky(c);
    Recalculate(c);
    ComputeApertureY(c);
    scope.present();
}

void SelectNoiseSource(Calculator& c, int noiseSource) {
    c.link.NoiseSource = std::clamp(noiseSource, 0, 6);
    EvaluateSources(c);
}

void ComputeApertureY(Calculator& c) {
    const LinkParams& L = c.link;
    const StationParams& a = c.st(Station::A);
    StationResults& ra = c.res(Station::A);
    if (!a.IsDish) ra.Gain = a.ArrayDbi;
    const Real cK = L.Frequency == 432 ? 40 : 400;
    if (L.Frequency == 432) c.yf.Tcold = 50;
    c.yf.Thot = 0.82L * c.yf.Hbase + 0.13L * (cK + a.GroundTemp) + c.yf.Hextra;
    Real denominator = c.yf.Tcold + ra.TRx;
    Real numerator = c.yf.Thot + ra.TRx;
    // A noiseless receive chain with a cold composite of 0 K has no defined ratio.
    c.yf.ApertureY = (numerator > 0 && denominator > 0) ? 10 * std::log10(numerator / denominator) : 0;

    if (L.NoiseSource == 6) {
        const Real ratio = (a.GroundTemp + ra.TLna) / ra.TSys;
        c.yf.PointY = ratio > 0 ? 10 * std::log10(ratio) : 0;
    } else {
        c.yf.PointY = 10 * std::log10(1 + L.Wavelength * L.Wavelength * ra.GOverT * (L.SourceFlux / 1000) /
                                              34.683182895631317354L);
    }
}

void ComputeMoonSunFigures(Calculator& c) {
    const LinkParams& L = c.link;
    const Real theta = L.MoonAngDiam / 60;                         // degrees
    const Real omega = std::pow(theta * kPi / 180, 2) * kPi / 4;   // Moon solid angle, sr
    const Real lambda2 = L.Wavelength * L.Wavelength;
    const Real moonFlux = 2 * kBoltzmann * L.MoonTemp * omega / lambda2;   // W m^-2 Hz^-1
    const Real sunFlux = L.SolarFluxAtFreq * 1e-22L;                        // W m^-2 Hz^-1
    const Real eightPiK = 8 * kPi * kBoltzmann;
    for (Station s : {Station::A, Station::B}) {
        StationResults& r = c.res(s);
        const Real bw = r.Beamwidth;
        const Real v = theta / bw;
        r.MoonRatio = v;
        r.BeamMoonRatio = bw / theta;
        // Both stations see the same Moon: the beam-fill factor of their own
        // beam, and the Moon's noise against their own system temperature.
        r.Kf = BeamFillFactor(v);
        r.MoonFluxDensity = moonFlux;
        r.MoonY = 10 * std::log10(1 + lambda2 * moonFlux * (r.GainNumeric / r.TSys) / eightPiK / r.Kf / r.AtmRatio);
        // 10^(MoonY/10) - 1 without the cancellation of a Moon Y factor of a
        // hundredth of a dB: expm1 keeps its relative precision.
        r.MoonK = std::expm1(static_cast<double>(r.MoonY) * kLn10Over10) * r.TSys;

        r.Ks = BeamFillFactor(L.SunDiam / bw);
        r.SunY = 10 * std::log10(1 + lambda2 * sunFlux * (r.GainNumeric / r.TSys) / eightPiK / r.Ks / r.AtmRatio);
    }
}

}  // namespace moonrig
