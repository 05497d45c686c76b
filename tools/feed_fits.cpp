// tool_feed_fits: writes src/core/antenna/feed_table.cpp (the 53-row feed type table) and
// data/antenna/feed_fits.txt (what each generated row is, and how well its polynomials fit).
//
//   tool_feed_fits [source-dir]      (default: the source tree this tool was built from)
//
// Rows with published coefficients are copied below exactly as published, even where they leave
// physical bounds. The other rows come from the feed pattern models of tools/feed_pattern.h,
// integrated over the dish for f/D 0.30..0.90 in steps of 0.005 and fitted with polynomials of
// degree 6 in plain powers of f/D. The output depends on nothing but this source: rerunning the
// tool gives the same bytes.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "feed_pattern.h"

using moonrig::feedmodel::Real;
namespace fm = moonrig::feedmodel;

namespace {

using Coeffs = std::array<Real, 7>;  // c[k] multiplies x^k

// Written as c6 … c0, as published; a missing term is 0.
Coeffs Published(Real c6, Real c5, Real c4, Real c3, Real c2, Real c1, Real c0) {
    return {c0, c1, c2, c3, c4, c5, c6};
}

enum class Gnd { None, Own, G1, G2 };

// The row structure: linear, reduced, taper (A / B), ground fit (A / B).
struct RowShape {
    bool linear;
    bool reduced;
    bool taperA;
    bool taperB;
    Gnd gndA;
    Gnd gndB;
    bool empty;
};

RowShape ShapeOf(int row) {
    auto own = [](bool taper, bool linear = false) {
        return RowShape{linear, true, taper, taper, Gnd::Own, Gnd::Own, false};
    };
    if (row <= 5 || row == 6 || row == 7 || row == 9) return own(true);
    if (row == 8) return RowShape{false, true, true, false, Gnd::Own, Gnd::Own, false};
    if (row == 10) return own(false);
    if (row == 11 || row == 12 || row == 13 || (row >= 15 && row <= 18))
        return RowShape{true, false, false, false, Gnd::G1, Gnd::G1, false};
    if (row == 14) return RowShape{false, true, false, false, Gnd::G1, Gnd::G1, false};
    if (row == 19) return own(true);
    if (row >= 20 && row <= 24) return RowShape{false, false, false, false, Gnd::G1, Gnd::G1, false};
    if (row == 25 || row == 40 || row == 44)
        return RowShape{false, false, false, false, Gnd::None, Gnd::None, true};
    if (row >= 26 && row <= 28) return RowShape{true, false, false, false, Gnd::G2, Gnd::G1, false};
    if ((row >= 29 && row <= 34) || row == 36)
        return RowShape{false, false, false, false, Gnd::G2, Gnd::G1, false};
    if (row == 35 || row == 38 || row == 39)
        return RowShape{false, false, false, false, Gnd::G1, Gnd::G1, false};
    if (row == 37) return RowShape{false, false, true, true, Gnd::G2, Gnd::G1, false};
    if (row == 41 || row == 42 || row == 45 || row == 46)
        return RowShape{false, true, true, true, Gnd::G1, Gnd::G1, false};
    if (row == 43) return RowShape{false, false, true, true, Gnd::G1, Gnd::G1, false};
    return own(true);  // 47..52
}

struct Published_Row {
    const char* label;
    Coeffs eff;
    Coeffs spill;
    std::optional<Coeffs> taper;
    std::optional<Coeffs> ground;
};

const Coeffs kG1 = Published(-11769, 47023, -75783, 62776, -28129, 6529.4L, -563.18L);
const Coeffs kG2 = Published(-12716, 50350, -80325, 65805, -29166, 6721.3L, -582.47L);

const std::map<int, Published_Row>& PublishedRows() {
    static const std::map<int, Published_Row> rows = {
        {6,
         {"Chaparral .20LW x.33LD x.25LB",
          Published(0, 0, -1178.1L, 3431.7L, -3569.1L, 1468.9L, -133.06L),
          Published(0, 0, 491.58L, -1427.9L, 1407.6L, -439.72L, 46.126L),
          Published(0, 0, -122.06L, 376.24L, -442.93L, 239.57L, -51.098L),
          Published(-13849, 56301, -92719, 78873, -36460, 8727.9L, -791.91L)}},
        {11,
         {"EIA Dual - Dipole (reference)",
          Published(4733.4L, -20052, 33374, -27473, 11317, -2017.6L, 153.41L),
          Published(-4279.3L, 15377, -22400, 16673, -6506.3L, 1278.2L, -95.906L), std::nullopt,
          std::nullopt}},
        {16,
         {"Dipole rod reflector 0.24L",
          Published(-1032, 5027.4L, -10136, 10651, -6010.6L, 1610.5L, -93.366L),
          Published(8820.1L, -31249, 44998, -33621, 13605, -2670.5L, 212.28L), std::nullopt,
          std::nullopt}},
        {20,
         {"Opt dual-mode F2L x L3.10L",
          Published(-3550.1L, 12984, -18525, 12884, -4608.4L, 965.89L, -76.321L),
          Published(-901.27L, 1607.4L, -238.71L, -1046.2L, 776.51L, -203.28L, 18.169L),
          std::nullopt, std::nullopt}},
        {22,
         {"Opt dual-mode F4L x L6.55L",
          Published(-8.5154L, 39.497L, -12.2L, -213.43L, 388.88L, -158.72L, 20.691L),
          Published(0, 0, 0, 4.3141L, -4.9481L, 3.641L, -0.4764L), std::nullopt, std::nullopt}},
        {29,
         {"Dipole Reflector",
          Published(-2394.2L, 8231.5L, -12158, 10275, -5392.8L, 1590.5L, -125.04L),
          Published(5476.4L, -18976, 26818, -19865, 8154.2L, -1666.3L, 134.66L), std::nullopt,
          std::nullopt}},
        {37,
         {"Dual Dipole Circ Reflector",
          Published(16044, -56870, 81197, -59005, 22379, -3968, 291.65L),
          Published(-7375.3L, 25788, -36371, 26197, -9971.5L, 1916.4L, -144.51L),
          Published(-7360.2L, 26421, -38379, 28705, -11526, 2284.2L, -151.35L), std::nullopt}},
    };
    return rows;
}

// A coefficient as it is written into the table; the fit errors are measured on what is written.
std::string Literal(Real v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15Lg", v);
    std::string s = buf;
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s + "L";
}

Coeffs AsWritten(const Coeffs& c) {
    Coeffs r{};
    for (std::size_t k = 0; k < 7; ++k) {
        std::string s = Literal(c[k]);
        s.pop_back();
        r[k] = std::strtold(s.c_str(), nullptr);
    }
    return r;
}

std::string Poly(const std::optional<Coeffs>& c) {
    if (!c) return "kNone";
    std::string s = "P(";
    for (int k = 6; k >= 0; --k) {
        s += Literal((*c)[static_cast<std::size_t>(k)]);
        if (k) s += ", ";
    }
    return s + ")";
}

const char* GndName(Gnd g) {
    switch (g) {
    case Gnd::None: return "GroundFit::None";
    case Gnd::Own: return "GroundFit::Own";
    case Gnd::G1: return "GroundFit::G1";
    case Gnd::G2: return "GroundFit::G2";
    }
    return "";
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

struct FitResult {
    Coeffs c;
    Real maxErr;
    Real min, max;  // range of the fitted values over the samples
};

FitResult Fit(const std::vector<Real>& xs, const std::vector<Real>& ys) {
    FitResult r;
    r.c = AsWritten(fm::FitDegree6(xs, ys));
    r.maxErr = 0.0L;
    r.min = 1e30L;
    r.max = -1e30L;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const Real v = fm::EvalPlain(r.c, xs[i]);
        r.maxErr = std::max(r.maxErr, std::fabs(v - ys[i]));
        r.min = std::min(r.min, v);
        r.max = std::max(r.max, v);
    }
    return r;
}

const char* KindName(fm::Kind k) {
    switch (k) {
    case fm::Kind::CircularGuide: return "open circular guide, TE11";
    case fm::Kind::ChokedGuide: return "circular guide with choke (planes alike)";
    case fm::Kind::SeptumGuide: return "square septum guide, TE10+TE01";
    case fm::Kind::ChokedSeptumGuide: return "septum guide with choke (planes alike)";
    case fm::Kind::HybridModeHorn: return "hybrid-mode (J0) horn aperture, quadratic phase";
    case fm::Kind::DipoleOverPlane: return "half-wave dipole over plane reflector";
    case fm::Kind::DipolePairOverPlane: return "dipole pair in phase over plane reflector";
    case fm::Kind::AxialHelix: return "axial-mode helix (beamwidth rule)";
    case fm::Kind::SquarePatch: return "square patch over ground plane";
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string root = argc > 1 ? argv[1] : MOONRIG_SOURCE_DIR;
    const auto xs = fm::FitAbscissae();

    std::map<int, const fm::GeneratedRow*> generated;
    for (const auto& g : fm::GeneratedRows()) generated[g.row] = &g;

    std::ostringstream table, report;
    report << "# Feed type table: the generated rows. Written by tools/feed_fits.cpp "
              "(tool_feed_fits); do not edit.\n"
           << "# Pattern model: cos^q per plane fitted to the -10 dB half-angle of the feed's "
              "physical model, far-lobe floor "
           << static_cast<int>(fm::kFloorBelowIsotropicDb)
           << " dB below isotropic; ground share with the dish at "
           << static_cast<int>(fm::kDishElevationDeg) << " deg elevation.\n"
           << "# Fits: degree 6 in plain powers of f/D over 0.30..0.90, step 0.005; max error = "
              "largest |fit - model| over the samples.\n"
           << "# row\tlabel\tmodel\tp1\tp2\tqE\tqH\teff range %\tmax err\tspill range %\tmax "
              "err\ttaper range dB\tmax err\tground range %\tmax err\n";

    Real worst = 0.0L;
    std::string worstWhat;
    auto note = [&](const FitResult& f, int row, const char* what) {
        if (f.maxErr > worst) {
            worst = f.maxErr;
            worstWhat = "row " + std::to_string(row) + " " + what;
        }
    };
    auto rangeText = [](const FitResult& f) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "%.2Lf..%.2Lf\t%.4Lf", f.min, f.max, f.maxErr);
        return std::string(buf);
    };

    for (int row = 0; row < 53; ++row) {
        const RowShape shape = ShapeOf(row);
        std::string label;
        std::optional<Coeffs> eff, spill, taper, ground;
        bool captured = false;
        std::string comment;
        if (shape.empty) {
            comment = "unused row";
        } else if (auto p = PublishedRows().find(row); p != PublishedRows().end()) {
            label = p->second.label;
            eff = p->second.eff;
            spill = p->second.spill;
            taper = p->second.taper;
            ground = p->second.ground;
            comment = "published coefficients";
        } else {
            const fm::GeneratedRow& g = *generated.at(row);
            if (g.taper != shape.taperA || g.ownGround != (shape.gndA == Gnd::Own)) {
                std::cerr << "row " << row << ": model table does not match the row structure\n";
                return 1;
            }
            label = g.label;
            captured = g.capturedSpill;
            const fm::FeedPattern pattern(g.model);
            std::vector<Real> ye, ys, yt, yg;
            for (Real x : xs) {
                const fm::DishFigures d = pattern.AtFocalRatio(x);
                ye.push_back(d.effPct);
                ys.push_back(captured ? 100.0L - d.spillPct : d.spillPct);
                yt.push_back(d.taperDb);
                yg.push_back(d.groundPct);
            }
            const FitResult fe = Fit(xs, ye), fs = Fit(xs, ys);
            eff = fe.c;
            spill = fs.c;
            note(fe, row, "eff");
            note(fs, row, "spill");
            char head[256];
            std::snprintf(head, sizeof head, "%d\t%s\t%s\t%.3Lf\t%.4Lf\t%.4Lf\t%.4Lf", row,
                          g.label, KindName(g.model.kind), g.model.p1, g.model.p2, pattern.qE(),
                          pattern.qH());
            report << head << '\t' << rangeText(fe) << '\t' << rangeText(fs);
            if (g.taper) {
                const FitResult ft = Fit(xs, yt);
                taper = ft.c;
                note(ft, row, "taper");
                report << '\t' << rangeText(ft);
            } else {
                report << "\t-\t-";
            }
            if (g.ownGround) {
                const FitResult fg = Fit(xs, yg);
                ground = fg.c;
                note(fg, row, "ground");
                report << '\t' << rangeText(fg);
            } else {
                report << "\t-\t-";
            }
            report << '\n';
            char buf[256];
            std::snprintf(buf, sizeof buf, "model: %s, p1 %.3Lf, p2 %.4Lf; qE %.3Lf, qH %.3Lf",
                          KindName(g.model.kind), g.model.p1, g.model.p2, pattern.qE(),
                          pattern.qH());
            comment = buf;
            if (captured) comment += "; spill fit is the captured share";
        }
        table << "    // " << row << ": " << comment << "\n"
              << "    {" << Quoted(label) << ", " << (shape.linear ? "true" : "false") << ", "
              << (shape.reduced ? "true" : "false") << ", " << (shape.empty ? "false" : "true")
              << ", " << (captured ? "true" : "false") << ", "
              << (shape.taperA && !shape.taperB ? "true" : "false") << ",\n"
              << "     " << Poly(eff) << ",\n"
              << "     " << Poly(spill) << ",\n"
              << "     " << Poly(taper) << ",\n"
              << "     " << Poly(ground) << ",\n"
              << "     " << GndName(shape.gndA) << ", " << GndName(shape.gndB) << "},\n";
    }

    // How the models compare with published rows of the same kind of feed (not used in the
    // table; a check on the models).
    struct Check {
        int row;
        fm::FeedModel model;
    };
    const Check checks[] = {
        {6, {fm::Kind::ChokedGuide, 0.75L, 0}},
        {20, {fm::Kind::HybridModeHorn, 2.0L, 1.00L / 6.20L}},
        {22, {fm::Kind::HybridModeHorn, 4.0L, 4.00L / 13.10L}},
        {29, {fm::Kind::DipoleOverPlane, 0.25L, 0}},
    };
    report << "# check: model against published rows of the same kind (f/D: model eff/spill, "
              "published eff/spill, %)\n";
    for (const Check& c : checks) {
        const fm::FeedPattern pattern(c.model);
        const Published_Row& pub = PublishedRows().at(c.row);
        report << "# row " << c.row << " (" << KindName(c.model.kind) << ")";
        for (Real x : {0.4L, 0.6L, 0.8L}) {
            const fm::DishFigures d = pattern.AtFocalRatio(x);
            char buf[128];
            std::snprintf(buf, sizeof buf, "  %.1Lf: %.1Lf/%.1Lf vs %.1Lf/%.1Lf", x, d.effPct,
                          d.spillPct, fm::EvalPlain(pub.eff, x), fm::EvalPlain(pub.spill, x));
            report << buf;
        }
        report << "\n";
    }

    char worstText[128];
    std::snprintf(worstText, sizeof worstText, "%.4Lf", worst);
    report << "# largest fit error of all generated polynomials: " << worstText << " ("
           << worstWhat << ")\n";

    std::ostringstream src;
    src << "// Generated by tools/feed_fits.cpp (tool_feed_fits); do not edit, rerun the tool.\n"
        << "// The feed type table: published rows as published, the others fitted to the feed\n"
        << "// pattern models of tools/feed_pattern.h (see data/antenna/feed_fits.txt).\n"
        << "// Largest fit error of the generated polynomials over f/D 0.30..0.90: " << worstText
        << " (" << worstWhat << ").\n"
        << "#include \"antenna/feed_table.h\"\n\n"
        << "namespace moonrig {\n\n"
        << "namespace {\n\n"
        << "constexpr FeedPolynomial P(long double c6, long double c5, long double c4, "
           "long double c3,\n"
        << "                           long double c2, long double c1, long double c0) {\n"
        << "    return FeedPolynomial{true, {c0, c1, c2, c3, c4, c5, c6}};\n"
        << "}\n\n"
        << "constexpr FeedPolynomial kNone{};\n\n"
        << "}  // namespace\n\n"
        << "const FeedPolynomial kGroundFitG1 = " << Poly(kG1) << ";\n"
        << "const FeedPolynomial kGroundFitG2 = " << Poly(kG2) << ";\n\n"
        << "// label, linear, reduced, hasData, spillIsCaptured, taperStationAOnly,\n"
        << "// eff, spill, taper, own ground, ground fit of station A, of station B\n"
        << "const std::array<FeedRow, kFeedTypeCount> FeedTable = {{\n"
        << table.str() << "}};\n\n"
        << "}  // namespace moonrig\n";

    auto write = [&](const std::string& path, const std::string& text) {
        std::ofstream out(root + "/" + path, std::ios::binary);
        out << text;
        if (!out) {
            std::cerr << "cannot write " << root << "/" << path << "\n";
            return false;
        }
        std::cout << "wrote " << path << "\n";
        return true;
    };
    if (!write("src/core/antenna/feed_table.cpp", src.str())) return 1;
    if (!write("data/antenna/feed_fits.txt", report.str())) return 1;
    std::cout << "largest fit error " << worstText << " (" << worstWhat << ")\n";
    return 0;
}
