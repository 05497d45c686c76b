#pragma once
// Feed pattern models and the dish integrals behind the generated rows of the feed type table.
// Shared by tools/feed_fits.cpp (which writes src/core/antenna/feed_table.cpp) and by the table
// test, which recomputes a few rows from here.
//
// Model of one feed:
// 1. A physical far-field model of the feed (open circular guide in the TE11 mode, square septum
//    guide, hybrid-mode horn aperture, dipoles over a reflecting plane, helix, patch) gives the
//    field amplitude in the E and H planes. Each plane's -10 dB half-angle is read off it.
// 2. Each plane is then represented by cos^q(θ) (field amplitude) with q chosen so that the
//    plane is 10 dB down at that half-angle; nothing is radiated into θ > 90° by this part.
// 3. A far-lobe floor (side and back lobes, edge diffraction) is added to the power: 20 dB below the
//    isotropic level of the cos^q pattern, over the whole sphere. It carries about 1 % of the
//    feed's power and keeps the rim illumination of a narrow feed finite.
// 4. For a focus-fed paraboloid of half-angle θ0 (tan(θ0/2) = 1/(4·f/D)) the generator
//    integrates (body-of-revolution feed, E plane A(θ), H plane B(θ), ∫(A²+B²)sinθ dθ = 4):
//      aperture efficiency  η = cot²(θ0/2)·|∫0..θ0 (A+B)/2·tan(θ/2) dθ|²
//      spill-over share     1 − ∫0..θ0 (A²+B²)sinθ dθ / ∫0..π (A²+B²)sinθ dθ
//      feed taper at rim    −10·log10((A²(θ0)+B²(θ0))/2), dB (a magnitude; the program adds
//                           the space attenuation to it)
//      ground share         the part of the spill-over that leaves below the horizon while the
//                           dish looks 30° above a flat horizon, with the power of both planes
//                           averaged round the feed axis (circular polarisation)
//    The efficiency has no phase, cross-polar-from-struts or surface losses in it; the program's
//    own blockage reduction stands for the blockage.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace moonrig::feedmodel {

using Real = long double;
inline constexpr Real kPi = 3.141592653589793238462643383279502884L;
inline constexpr Real kDeg = kPi / 180.0L;

// ---------------------------------------------------------------- physical models

enum class Kind {
    CircularGuide,       // open circular waveguide, TE11; p1 = inner diameter (λ)
    ChokedGuide,         // circular guide in a choke flange, which makes the planes alike;
                         // p1 = guide diameter (λ)
    SeptumGuide,         // square septum guide, TE10 + TE01; p1 = side (λ)
    ChokedSeptumGuide,   // septum guide in a choke flange, which makes the planes alike
    HybridModeHorn,      // corrugated or dual-mode horn: J0-tapered (HE11-like) aperture of
                         // diameter p1 (λ) with a quadratic phase error of p2 (λ) at the rim
    DipoleOverPlane,     // half-wave dipole p1 (λ) in front of a plane reflector; p2 unused
    DipolePairOverPlane, // two parallel half-wave dipoles in phase, p2 (λ) apart, p1 (λ) in front
                         // of a plane reflector
    AxialHelix,          // axial-mode helix, circumference 1 λ; p1 = turns, p2 = pitch (λ);
                         // half-power beamwidth 52°/√(turns·pitch) (the classic helix rule)
    SquarePatch,         // square patch of side p1 (λ) over a large ground plane (two radiating
                         // slots; cavity model)
};

struct FeedModel {
    Kind kind;
    Real p1;
    Real p2;
};

namespace detail {

inline Real Huygens(Real theta) { return (1.0L + std::cos(theta)) / 2.0L; }

inline Real J0(Real u) { return std::cyl_bessel_j(0.0L, u); }
inline Real J1(Real u) { return std::cyl_bessel_j(1.0L, u); }

// 2·J1(u)/u, 1 at u = 0.
inline Real Jinc(Real u) { return std::fabs(u) < 1e-9L ? 1.0L : 2.0L * J1(u) / u; }

// TE11 H-plane factor J1'(u)/(1 − (u/χ'11)²), normalised to 1 at u = 0.
inline Real Te11HFactor(Real u) {
    constexpr Real kChi = 1.8411837813406593L;  // first zero of J1'
    if (std::fabs(u) < 1e-9L) return 1.0L;
    if (std::fabs(u - kChi) < 1e-6L) u = kChi + 1e-6L;  // removable 0/0
    const Real dJ1 = J0(u) - J1(u) / u;
    return dJ1 / (1.0L - (u / kChi) * (u / kChi)) / 0.5L;
}

inline Real Sinc(Real u) { return std::fabs(u) < 1e-12L ? 1.0L : std::sin(u) / u; }

// cos(u)/(1 − (2u/π)²), the pattern of a cosine aperture distribution, 1 at u = 0.
inline Real CosineAperture(Real u) {
    const Real d = 1.0L - (2.0L * u / kPi) * (2.0L * u / kPi);
    if (std::fabs(d) < 1e-9L) return kPi / 4.0L;  // limit at u = π/2
    return std::cos(u) / d;
}

// Far field of a J0(2.405 ρ/a) aperture with quadratic phase error s (λ) at the rim, by
// Simpson's rule over the radius.
inline Real HybridAperture(Real diameter, Real phaseErrorWl, Real theta) {
    constexpr Real kJ0Zero = 2.404825557695773L;
    constexpr int kSteps = 200;
    const Real a = diameter / 2.0L;
    auto field = [&](Real sinTheta) {
        Real re = 0.0L, im = 0.0L;
        for (int i = 0; i <= kSteps; ++i) {
            const Real t = static_cast<Real>(i) / kSteps;  // ρ/a
            const Real w = (i == 0 || i == kSteps) ? 1.0L : (i % 2 ? 4.0L : 2.0L);
            const Real amp = J0(kJ0Zero * t) * J0(2.0L * kPi * a * t * sinTheta) * t;
            const Real phase = -2.0L * kPi * phaseErrorWl * t * t;
            re += w * amp * std::cos(phase);
            im += w * amp * std::sin(phase);
        }
        return std::hypot(re, im);
    };
    return field(std::sin(theta)) / field(0.0L) * Huygens(theta);
}

// Array factor of a plane reflector h (λ) behind the source: 2·sin(kh·cosθ), normalised on axis.
inline Real ImageFactor(Real h, Real theta) {
    const Real kh = 2.0L * kPi * h;
    return std::sin(kh * std::cos(theta)) / std::sin(kh);
}

}  // namespace detail

// Field amplitude of the physical model in the E plane (eplane) or H plane, 1 on axis, for
// 0 ≤ θ < 180°. Open guides carry the obliquity factors of a guide mode radiating from an open
// end, (1 + (β/k)·cosθ) in the E plane and (β/k + cosθ) in the H plane (reflections at the
// aperture neglected). Not used for the helix, which is given by its beamwidth.
inline Real PhysicalField(const FeedModel& m, bool eplane, Real theta) {
    using namespace detail;
    const Real s = std::sin(theta), c = std::cos(theta);
    switch (m.kind) {
    case Kind::CircularGuide:
    case Kind::ChokedGuide: {
        constexpr Real kChi = 1.8411837813406593L;
        const Real beta = std::sqrt(1.0L - std::pow(kChi / (kPi * m.p1), 2.0L));  // β/k of TE11
        const Real u = kPi * m.p1 * s;
        return eplane ? Jinc(u) * (1.0L + beta * c) / (1.0L + beta)
                      : Te11HFactor(u) * (beta + c) / (1.0L + beta);
    }
    case Kind::SeptumGuide:
    case Kind::ChokedSeptumGuide: {
        const Real beta = std::sqrt(1.0L - std::pow(1.0L / (2.0L * m.p1), 2.0L));  // β/k of TE10
        const Real u = kPi * m.p1 * s;
        return eplane ? Sinc(u) * (1.0L + beta * c) / (1.0L + beta)
                      : CosineAperture(u) * (beta + c) / (1.0L + beta);
    }
    case Kind::HybridModeHorn:
        return HybridAperture(m.p1, m.p2, theta);
    case Kind::DipoleOverPlane:
    case Kind::DipolePairOverPlane: {
        if (c <= 0.0L) return 0.0L;  // behind the reflector
        Real f = ImageFactor(m.p1, theta);
        if (eplane) {
            f *= c < 1e-12L ? 0.0L : std::cos(kPi / 2.0L * s) / c;  // dipole in its own plane
        } else if (m.kind == Kind::DipolePairOverPlane) {
            f *= std::cos(kPi * m.p2 * s);
        }
        return f;
    }
    case Kind::SquarePatch: {
        if (c <= 0.0L) return 0.0L;  // behind the ground plane
        const Real u = kPi * m.p1 * s;
        return eplane ? std::cos(u) : Sinc(u) * c;
    }
    case Kind::AxialHelix:
        break;
    }
    return 0.0L;
}

// The −10 dB half-angle (radians) of one plane of the physical model, searched outwards from
// the axis; π/2 at most, since the cos^q representation ends there.
inline Real TenDbHalfAngle(const FeedModel& m, bool eplane) {
    const Real level = std::pow(10.0L, -10.0L / 20.0L);
    const Real step = 0.01L * kDeg;
    Real prev = 1.0L;
    for (int i = 1; i < 9000; ++i) {
        const Real theta = i * step;
        const Real f = std::fabs(PhysicalField(m, eplane, theta));
        if (f <= level) return theta - step * (level - f) / (prev - f);
        prev = f;
    }
    return 89.99L * kDeg;
}

// The cos^q exponent (field amplitude) of one plane: cos^q(θ10) = 10^(−10/20) at the plane's
// −10 dB half-angle θ10. A choke flange makes the feed's planes alike: both take the mean of the
// two exponents of the bare guide. The helix follows from its half-power beamwidth.
inline Real PlaneExponent(const FeedModel& m, bool eplane) {
    if (m.kind == Kind::AxialHelix) {
        const Real hpbw = 52.0L / std::sqrt(m.p1 * m.p2) * kDeg;
        return std::log(std::sqrt(0.5L)) / std::log(std::cos(hpbw / 2.0L));
    }
    const Real level = std::log(std::pow(10.0L, -10.0L / 20.0L));
    auto q = [&](bool e) { return level / std::log(std::cos(TenDbHalfAngle(m, e))); };
    if (m.kind == Kind::ChokedGuide || m.kind == Kind::ChokedSeptumGuide)
        return (q(true) + q(false)) / 2.0L;
    return q(eplane);
}

// ---------------------------------------------------------------- dish integrals

struct DishFigures {
    Real effPct;     // aperture efficiency, %
    Real spillPct;   // share of the feed power that passes the rim, %
    Real taperDb;    // feed illumination at the rim below the axis, dB
    Real groundPct;  // share of the spill-over that sees the ground, %
};

inline constexpr Real kDishElevationDeg = 30.0L;  // pointing of the dish for the ground share
inline constexpr Real kFloorBelowIsotropicDb = 20.0L;

class FeedPattern {
public:
    explicit FeedPattern(const FeedModel& m)
        : qE_(PlaneExponent(m, true)), qH_(PlaneExponent(m, false)) {
        // Power of the cos^q part over the sphere, for the floor's level.
        const Real mainPower = 2.0L * kPi / (2.0L * qE_ + 1.0L) / 2.0L
                               + 2.0L * kPi / (2.0L * qH_ + 1.0L) / 2.0L;  // ∫(PE+PH)/2 dΩ
        floor_ = mainPower / (4.0L * kPi) * std::pow(10.0L, -kFloorBelowIsotropicDb / 10.0L);
        // Tabulate θ on a fine grid for the integrals.
        for (int i = 0; i <= kN; ++i) {
            const Real t = theta(i);
            sin_.push_back(std::sin(t));
            pe_.push_back(PowerE(t));
            ph_.push_back(PowerH(t));
        }
        total_ = Integrate(0, kN, [&](int i) { return (pe_[i] + ph_[i]) * sin_[i]; });
    }

    Real qE() const { return qE_; }
    Real qH() const { return qH_; }

    Real PowerE(Real t) const { return Power(qE_, t); }
    Real PowerH(Real t) const { return Power(qH_, t); }

    DishFigures AtFocalRatio(Real fd) const {
        const Real theta0 = 2.0L * std::atan(1.0L / (4.0L * fd));
        // The grid index just below θ0; the last partial step is added by the trapezium rule.
        const int n = static_cast<int>(std::floor(theta0 / kStep));
        auto partial = [&](auto f, auto fAtTheta0) {
            Real s = Integrate(0, n, f);
            const Real t = n * kStep;
            s += (theta0 - t) * (f(n) + fAtTheta0) / 2.0L;
            return s;
        };
        const Real normAmp = std::sqrt(4.0L / total_);
        auto ampIntegrand = [&](int i) {
            return (std::sqrt(pe_[i]) + std::sqrt(ph_[i])) / 2.0L * std::tan(theta(i) / 2.0L);
        };
        const Real ampEdge = (std::sqrt(PowerE(theta0)) + std::sqrt(PowerH(theta0))) / 2.0L
                             * std::tan(theta0 / 2.0L);
        const Real ampInt = normAmp * partial(ampIntegrand, ampEdge);
        const Real cot = 1.0L / std::tan(theta0 / 2.0L);
        const Real eff = cot * cot * ampInt * ampInt;

        const Real pEdge = (PowerE(theta0) + PowerH(theta0)) * std::sin(theta0);
        const Real captured =
            partial([&](int i) { return (pe_[i] + ph_[i]) * sin_[i]; }, pEdge) / total_;

        // Ground share: a cone at θ round the feed axis (which points 30° below the horizon)
        // lies below the horizon for the fraction w(θ) of its circumference.
        const Real e = kDishElevationDeg * kDeg;
        auto below = [&](Real t) {
            const Real st = std::sin(t);
            if (st < 1e-12L) return std::cos(t) > 0.0L ? 1.0L : 0.0L;
            const Real c = std::cos(t) * std::tan(e) / st;
            if (c >= 1.0L) return 1.0L;
            if (c <= -1.0L) return 0.0L;
            return 1.0L - std::acos(c) / kPi;
        };
        const Real spillPower = total_ - partial([&](int i) { return (pe_[i] + ph_[i]) * sin_[i]; },
                                                 pEdge);
        const Real groundAll = Integrate(0, kN, [&](int i) {
            return (pe_[i] + ph_[i]) * sin_[i] * below(theta(i));
        });
        const Real groundInside =
            partial([&](int i) { return (pe_[i] + ph_[i]) * sin_[i] * below(theta(i)); },
                    pEdge * below(theta0));
        const Real ground = (groundAll - groundInside) / spillPower;

        DishFigures d;
        d.effPct = 100.0L * eff;
        d.spillPct = 100.0L * (1.0L - captured);
        d.taperDb = -10.0L * std::log10((PowerE(theta0) + PowerH(theta0)) / 2.0L);
        d.groundPct = 100.0L * ground;
        return d;
    }

private:
    static constexpr int kN = 7200;  // θ grid over 0..π
    static constexpr Real kStep = kPi / kN;
    static Real theta(int i) { return i * kStep; }

    Real Power(Real q, Real t) const {
        const Real c = std::cos(t);
        const Real main = c > 0.0L ? std::pow(c, 2.0L * q) : 0.0L;
        return main + floor_;
    }

    // Trapezium rule over grid points a..b.
    template <class F> static Real Integrate(int a, int b, F f) {
        if (b <= a) return 0.0L;
        Real s = (f(a) + f(b)) / 2.0L;
        for (int i = a + 1; i < b; ++i) s += f(i);
        return s * kStep;
    }

    Real qE_, qH_, floor_ = 0.0L, total_ = 0.0L;
    std::vector<Real> sin_, pe_, ph_;
};

// ---------------------------------------------------------------- the generated rows

// Which of the four fits a generated row carries.
struct GeneratedRow {
    int row;            // index into the feed type table
    const char* label;  // our own description of the feed
    FeedModel model;
    bool taper;         // the row has a taper fit
    bool ownGround;     // the row has its own ground fit (else it uses a shared one)
    bool capturedSpill; // the spill fit is of the captured share (100 − spill)
};

// Rows of the feed type table whose coefficients come from our models. Dimensions are in
// wavelengths; the label says what the model is.
inline const std::vector<GeneratedRow>& GeneratedRows() {
    using K = Kind;
    static const std::vector<GeneratedRow> rows = {
        {0, "Open circular guide 0.80L", {K::CircularGuide, 0.80L, 0}, true, true, false},
        {1, "Open circular guide 0.90L", {K::CircularGuide, 0.90L, 0}, true, true, false},
        {2, "Open circular guide 1.00L", {K::CircularGuide, 1.00L, 0}, true, true, false},
        {3, "Open circular guide 1.10L", {K::CircularGuide, 1.10L, 0}, true, true, false},
        {4, "Septum square guide 0.80L", {K::SeptumGuide, 0.80L, 0}, true, true, false},
        {5, "Septum square guide 0.95L", {K::SeptumGuide, 0.95L, 0}, true, true, false},
        {7, "Hybrid-mode horn 1.2L", {K::HybridModeHorn, 1.2L, 0.05L}, true, true, false},
        {8, "Hybrid-mode horn 1.5L", {K::HybridModeHorn, 1.5L, 0.08L}, true, true, false},
        {9, "Hybrid-mode horn 1.8L", {K::HybridModeHorn, 1.8L, 0.12L}, true, true, false},
        // A 0.75 λ guide in a choke 0.20 λ wide and 0.33 λ deep; the short setback leaves the
        // choke to equalise the planes of the guide.
        {10, "Chaparral .20LW x.33LD x.05LB", {K::ChokedGuide, 0.75L, 0}, false, true, false},
        {12, "Dipole, plane refl. 0.30L", {K::DipoleOverPlane, 0.30L, 0}, false, false, false},
        {13, "Dipole, plane refl. 0.15L", {K::DipoleOverPlane, 0.15L, 0}, false, false, false},
        {14, "Crossed dipoles, plate 0.28L", {K::DipoleOverPlane, 0.28L, 0}, false, false, false},
        {15, "Dipole Splashplate (RSGB)", {K::DipoleOverPlane, 0.20L, 0}, false, false, false},
        {17, "Dipole over 1.25L sqr refl.", {K::DipoleOverPlane, 0.25L, 0}, false, false, false},
        {18, "Dipole pair 0.50L, refl 0.25L", {K::DipolePairOverPlane, 0.25L, 0.50L}, false, false,
         false},
        {19, "Crossed dipoles, refl. 0.22L", {K::DipoleOverPlane, 0.22L, 0}, true, true, false},
        // Dual-mode horns: aperture F λ, length L λ; the rim phase error is (F/2)²/(2L).
        {21, "Opt dual-mode F3L x L4.85L", {K::HybridModeHorn, 3.0L, 2.25L / 9.70L}, false, false,
         false},
        {23, "Opt dual-mode F5L x L8.25L", {K::HybridModeHorn, 5.0L, 6.25L / 16.50L}, false, false,
         false},
        {24, "Opt dual-mode F6L x L10.0L", {K::HybridModeHorn, 6.0L, 9.00L / 20.00L}, false, false,
         false},
        {26, "Dipole pair 0.60L, refl 0.25L", {K::DipolePairOverPlane, 0.25L, 0.60L}, false, false,
         false},
        {27, "Dipole pair 0.70L, refl 0.25L", {K::DipolePairOverPlane, 0.25L, 0.70L}, false, false,
         false},
        {28, "Dipole pair 0.50L, refl 0.15L", {K::DipolePairOverPlane, 0.15L, 0.50L}, false, false,
         false},
        {30, "Dipole Reflector BFR", {K::DipoleOverPlane, 0.35L, 0}, false, false, false},
        {31, "Crossed dipoles, refl. 0.125L", {K::DipoleOverPlane, 0.125L, 0}, false, false, false},
        {32, "Crossed dipoles, refl. 0.175L", {K::DipoleOverPlane, 0.175L, 0}, false, false, false},
        {33, "Axial helix 3 turns", {K::AxialHelix, 3.0L, 0.23L}, false, false, false},
        {34, "Axial helix 5 turns", {K::AxialHelix, 5.0L, 0.23L}, false, false, false},
        {35, "Axial helix 8 turns", {K::AxialHelix, 8.0L, 0.23L}, false, false, false},
        {36, "Dual Dipole Sqr Reflector", {K::DipolePairOverPlane, 0.20L, 0.58L}, false, false,
         false},
        {38, "Crossed pairs 0.65L, refl 0.25L", {K::DipolePairOverPlane, 0.25L, 0.65L}, false,
         false, false},
        {39, "Crossed pairs 0.75L, refl 0.20L", {K::DipolePairOverPlane, 0.20L, 0.75L}, false,
         false, false},
        {41, "Septum guide 0.85L + choke", {K::ChokedSeptumGuide, 0.85L, 0}, true, false, false},
        {42, "Septum guide 1.00L + choke", {K::ChokedSeptumGuide, 1.00L, 0}, true, false, false},
        {43, "Square patch 0.45L, CP", {K::SquarePatch, 0.45L, 0}, true, false, false},
        {45, "Choke-ring guide 0.80L", {K::ChokedGuide, 0.80L, 0}, true, false, false},
        {46, "Choke-ring guide 0.85L", {K::ChokedGuide, 0.85L, 0}, true, false, false},
        {47, "Choke-ring guide 0.90L", {K::ChokedGuide, 0.90L, 0}, true, true, false},
        {48, "Choke-ring guide 0.95L", {K::ChokedGuide, 0.95L, 0}, true, true, false},
        {49, "Choke-ring guide 1.00L", {K::ChokedGuide, 1.00L, 0}, true, true, false},
        {50, "Choke-ring guide 1.05L", {K::ChokedGuide, 1.05L, 0}, true, true, true},
        {51, "Choke-ring guide 1.10L", {K::ChokedGuide, 1.10L, 0}, true, true, false},
        {52, "Choke-ring guide 1.15L", {K::ChokedGuide, 1.15L, 0}, true, true, false},
    };
    return rows;
}

// ---------------------------------------------------------------- polynomial fit

inline constexpr Real kFitFrom = 0.30L, kFitTo = 0.90L, kFitStep = 0.005L;

// Least-squares fit of degree 6 in plain powers of x. The normal equations are solved in the
// centred, scaled variable t = (x − 0.6)/0.3 and the result expanded back into powers of x.
inline std::array<Real, 7> FitDegree6(const std::vector<Real>& xs, const std::vector<Real>& ys) {
    constexpr int n = 7;
    constexpr Real mid = 0.6L, half = 0.3L;
    Real a[n][n + 1] = {};
    for (std::size_t k = 0; k < xs.size(); ++k) {
        Real p[n];
        const Real t = (xs[k] - mid) / half;
        p[0] = 1.0L;
        for (int i = 1; i < n; ++i) p[i] = p[i - 1] * t;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) a[i][j] += p[i] * p[j];
            a[i][n] += p[i] * ys[k];
        }
    }
    for (int c = 0; c < n; ++c) {  // Gauss-Jordan with partial pivoting
        int piv = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[piv][c])) piv = r;
        for (int j = 0; j <= n; ++j) std::swap(a[c][j], a[piv][j]);
        for (int r = 0; r < n; ++r) {
            if (r == c) continue;
            const Real f = a[r][c] / a[c][c];
            for (int j = c; j <= n; ++j) a[r][j] -= f * a[c][j];
        }
    }
    Real b[n];
    for (int i = 0; i < n; ++i) b[i] = a[i][n] / a[i][i];
    // Σ b_k ((x − mid)/half)^k → Σ c_j x^j
    std::array<Real, 7> c{};
    for (int k = 0; k < n; ++k) {
        Real binom = 1.0L;
        for (int j = 0; j <= k; ++j) {
            // term C(k,j) x^j (−mid)^(k−j) / half^k
            c[static_cast<std::size_t>(j)] +=
                b[k] * binom * std::pow(-mid, static_cast<Real>(k - j)) / std::pow(half, k);
            binom = binom * (k - j) / (j + 1);
        }
    }
    return c;
}

inline Real EvalPlain(const std::array<Real, 7>& c, Real x) {
    Real s = 0.0L;
    for (int k = 6; k >= 0; --k) s = s * x + c[static_cast<std::size_t>(k)];
    return s;
}

// The sample abscissae of the fits.
inline std::vector<Real> FitAbscissae() {
    std::vector<Real> xs;
    const int n = static_cast<int>(std::lround((kFitTo - kFitFrom) / kFitStep));
    for (int i = 0; i <= n; ++i) xs.push_back(kFitFrom + i * kFitStep);
    return xs;
}

}  // namespace moonrig::feedmodel
