#pragma once
// Our own yagi designs for the catalogue: element tables, the nec2c deck that models them, the
// reading of nec2c's radiation patterns and the figures the catalogue keeps. Shared by
// tools/yagi_catalogue.cpp (which runs nec2c) and by the table test (which recomputes figures
// from stored patterns; nec2c never runs in the tests).
//
// Model: straight round elements along y, boom along +x (not modelled: elements insulated from
// it), free space, lossless wire, the driven element fed at its centre segment. The main beam
// is along +x (θ = 90°, φ = 0°). E plane = the xy plane (θ = 90°), H plane = the xz plane.
//
// Figures of a design at its design frequency:
// - gain: boresight gain in dBi − 2.15, in dBd;
// - a1: the largest rear lobe: the highest gain more than 90° off boresight anywhere on the
//   sphere, dB below the main beam (the front-to-rear ratio);
// - a2: the largest side lobe of the H plane, dB below the main beam (the highest level beyond
//   the main beam's first null, either side);
// - a3: the same in the E plane;
// - G/T: boresight gain (dBi) − 10·log10(Ta), where Ta is the pattern-weighted brightness with
//   the boom 30° above a flat horizon, a uniform sky at the program's quiet-sky temperature for
//   the band above the horizon (50 MHz 3200 K, 144 MHz 300 K, 432 MHz 40 K, 1296 MHz 10 K,
//   2304 MHz 9 K) and a black ground at 290 K below it, integrated over nec2c's 2° pattern grid.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace moonrig::yagimodel {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kC = 299.792458;  // speed of light, m/µs (λ in m = kC / MHz)
inline constexpr int kSegments = 15;     // per element (odd: the feed sits on the centre one)
inline constexpr double kElevationDeg = 30.0;
inline constexpr double kGroundK = 290.0;

inline double QuietSkyK(int bandMHz) {
    switch (bandMHz) {
    case 50: return 3200.0;
    case 144: return 300.0;
    case 432: return 40.0;
    case 1296: return 10.0;
    case 2304: return 9.0;
    }
    return 0.0;
}

struct Element {
    double xMm;       // position along the boom from the reflector, mm
    double lengthMm;  // tip to tip, mm
};

struct Design {
    std::string code;      // e.g. "2M-LN12"
    std::string family;    // family code, e.g. "LN"
    int bandMHz = 0;
    double diameterMm = 0; // element diameter
    std::vector<Element> elements;  // reflector, driven element, directors
};

// ---------------------------------------------------------------- element tables (text)

// One design per block:
//   design CODE FAMILY BAND_MHZ DIAMETER_MM
//   X_MM LENGTH_MM        (one line per element, reflector first, then the driven element)
//   end
inline std::string FormatDesign(const Design& d) {
    std::ostringstream s;
    char buf[128];
    std::snprintf(buf, sizeof buf, "design %s %s %d %.2f\n", d.code.c_str(), d.family.c_str(),
                  d.bandMHz, d.diameterMm);
    s << buf;
    for (const Element& e : d.elements) {
        std::snprintf(buf, sizeof buf, "%.1f %.1f\n", e.xMm, e.lengthMm);
        s << buf;
    }
    s << "end\n";
    return s.str();
}

inline std::vector<Design> ParseDesigns(std::istream& in) {
    std::vector<Design> out;
    std::string line;
    Design cur;
    bool open = false;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string word;
        ls >> word;
        if (word == "design") {
            cur = Design{};
            ls >> cur.code >> cur.family >> cur.bandMHz >> cur.diameterMm;
            open = true;
        } else if (word == "end") {
            if (open) out.push_back(cur);
            open = false;
        } else if (open) {
            Element e{};
            e.xMm = std::stod(word);
            ls >> e.lengthMm;
            cur.elements.push_back(e);
        }
    }
    return out;
}

// ---------------------------------------------------------------- nec2c deck

// Pattern requests of a deck.
enum class Patterns {
    ForwardRear,  // E plane and rear H plane by 10°, at f and 1.01·f (design search)
    Full,         // 2° sphere plus 0.5° E- and H-plane cuts at f (catalogue figures)
};

inline std::string NecDeck(const Design& d, double freqMHz, Patterns p) {
    std::ostringstream s;
    char buf[160];
    s << "CM " << d.code << "\nCE\n";
    const double r = d.diameterMm / 2000.0;  // m
    int tag = 1;
    for (const Element& e : d.elements) {
        const double x = e.xMm / 1000.0, h = e.lengthMm / 2000.0;
        std::snprintf(buf, sizeof buf, "GW %d %d %.5f %.5f 0 %.5f %.5f 0 %.6f\n", tag++, kSegments,
                      x, -h, x, h, r);
        s << buf;
    }
    s << "GE 0\n";
    s << "EX 0 2 " << (kSegments + 1) / 2 << " 0 1 0\n";
    if (p == Patterns::ForwardRear) {
        for (double f : {freqMHz, freqMHz * 1.01}) {  // one FR per frequency: nec2c runs
            std::snprintf(buf, sizeof buf, "FR 0 1 0 0 %.4f 0\n", f);  // only the first RP
            s << buf << "RP 0 1 37 1000 90 0 0 10\n"   // of a frequency loop at every step
              << "RP 0 19 1 1000 0 180 10 0\n";        // E plane; H plane behind the reflector
        }
    } else {
        std::snprintf(buf, sizeof buf, "FR 0 1 0 0 %.4f 0\n", freqMHz);
        s << buf;
        s << "RP 0 91 180 1000 0 0 2 2\n";      // sphere
        s << "RP 0 1 721 1000 90 0 0 0.5\n";    // E plane, φ 0..360
        s << "RP 0 361 2 1000 0 0 0.5 180\n";   // H plane, θ 0..180 at φ 0 and 180
    }
    s << "EN\n";
    return s.str();
}

// ---------------------------------------------------------------- nec2c output

struct PatternPoint {
    double thetaDeg, phiDeg, gainDbi;
};

// The RADIATION PATTERNS blocks of a nec2c output file, in order (total power gain).
inline std::vector<std::vector<PatternPoint>> ReadPatterns(std::istream& in) {
    std::vector<std::vector<PatternPoint>> blocks;
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("RADIATION PATTERNS") == std::string::npos) continue;
        for (int i = 0; i < 4 && std::getline(in, line); ++i) {
        }
        std::vector<PatternPoint> pts;
        while (std::getline(in, line)) {
            double t, ph, v, h, tot;
            if (std::sscanf(line.c_str(), "%lf %lf %lf %lf %lf", &t, &ph, &v, &h, &tot) != 5) break;
            pts.push_back({t, ph, tot});
        }
        blocks.push_back(std::move(pts));
    }
    return blocks;
}

// A regular pattern block (θ varying fastest, as nec2c lists it) in a compact text form:
//   block NTHETA THETA0 DTHETA NPHI PHI0 DPHI
//   gains in dBi, ten to a line
// Returns false for a block that is not such a grid.
inline bool WriteGridBlock(std::ostream& out, const std::vector<PatternPoint>& blk) {
    if (blk.empty()) return false;
    int nTheta = 1;
    while (nTheta < static_cast<int>(blk.size()) && blk[nTheta].phiDeg == blk[0].phiDeg) ++nTheta;
    const int nPhi = static_cast<int>(blk.size()) / nTheta;
    if (nTheta * nPhi != static_cast<int>(blk.size())) return false;
    const double t0 = blk[0].thetaDeg, p0 = blk[0].phiDeg;
    const double dt = nTheta > 1 ? blk[1].thetaDeg - t0 : 0.0;
    const double dp = nPhi > 1 ? blk[nTheta].phiDeg - p0 : 0.0;
    for (int j = 0; j < nPhi; ++j)
        for (int i = 0; i < nTheta; ++i) {
            const auto& pt = blk[j * nTheta + i];
            if (std::fabs(pt.thetaDeg - (t0 + i * dt)) > 1e-6 ||
                std::fabs(pt.phiDeg - (p0 + j * dp)) > 1e-6)
                return false;
        }
    char buf[96];
    std::snprintf(buf, sizeof buf, "block %d %.2f %.2f %d %.2f %.2f\n", nTheta, t0, dt, nPhi, p0, dp);
    out << buf;
    for (std::size_t k = 0; k < blk.size(); ++k) {
        std::snprintf(buf, sizeof buf, "%.2f", blk[k].gainDbi);
        out << buf << ((k % 10 == 9 || k + 1 == blk.size()) ? "\n" : " ");
    }
    return true;
}

inline std::vector<std::vector<PatternPoint>> ReadGridBlocks(std::istream& in) {
    std::vector<std::vector<PatternPoint>> blocks;
    std::string word;
    while (in >> word) {
        if (word == "#") {
            std::string rest;
            std::getline(in, rest);
            continue;
        }
        if (word != "block") break;
        int nt = 0, np = 0;
        double t0 = 0, dt = 0, p0 = 0, dp = 0;
        in >> nt >> t0 >> dt >> np >> p0 >> dp;
        std::vector<PatternPoint> blk;
        for (int j = 0; j < np; ++j)
            for (int i = 0; i < nt; ++i) {
                double g = 0;
                in >> g;
                blk.push_back({t0 + i * dt, p0 + j * dp, g});
            }
        blocks.push_back(std::move(blk));
    }
    return blocks;
}

// The feed-point impedance of a nec2c output file (first frequency), ohms.
inline bool ReadImpedance(std::istream& in, double& re, double& im) {
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("ANTENNA INPUT PARAMETERS") == std::string::npos) continue;
        for (int i = 0; i < 3 && std::getline(in, line); ++i) {
        }
        double tag, seg, vr, vi, cr, ci;
        if (std::sscanf(line.c_str(), "%lf %lf %lf %lf %lf %lf %lf %lf", &tag, &seg, &vr, &vi, &cr,
                        &ci, &re, &im) == 8)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------- figures

struct Figures {
    double gainDbi = 0;
    double gainDbd = 0;
    double a1 = 0, a2 = 0, a3 = 0;  // dB below the main beam
    double taK = 0;
    double gOverTDb = 0;
};

namespace detail {

// Largest side lobe of a plane cut given as gain against the angle off boresight (0 = boresight,
// listed outwards to 180°), in dB below the peak: the highest level beyond the first null, the
// null being the first rise at least 3 dB below the peak (so rounding ripples on the main beam
// are no null). Where a plane has no lobe before the rear, its rear lobe counts.
inline double SideLobe(const std::vector<std::pair<double, double>>& cut, double peak) {
    double lobe = -1e9;
    bool pastNull = false;
    for (std::size_t i = 1; i < cut.size(); ++i) {
        if (!pastNull) {
            if (cut[i].second > cut[i - 1].second && cut[i - 1].second < peak - 3.0)
                pastNull = true;
            else
                continue;
        }
        lobe = std::max(lobe, cut[i].second);
    }
    return peak - lobe;
}

}  // namespace detail

// From the three pattern blocks of a Full deck: sphere, E-plane cut, H-plane cut.
inline Figures Analyse(const std::vector<std::vector<PatternPoint>>& blocks, int bandMHz) {
    Figures f;
    const auto& sphere = blocks.at(0);
    const auto& ecut = blocks.at(1);
    const auto& hcut = blocks.at(2);

    // Boresight: θ = 90°, φ = 0° of the E-plane cut.
    f.gainDbi = ecut.at(0).gainDbi;
    f.gainDbd = f.gainDbi - 2.15;

    // E plane: φ from 0 up to 180 and from 360 down to 180, angle off boresight = φ.
    std::vector<std::pair<double, double>> left, right;
    for (const auto& p : ecut) {
        if (p.phiDeg <= 180.0) left.push_back({p.phiDeg, p.gainDbi});
        if (p.phiDeg >= 180.0 || p.phiDeg == 0.0)
            right.push_back({p.phiDeg == 0.0 ? 0.0 : 360.0 - p.phiDeg, p.gainDbi});
    }
    std::sort(right.begin(), right.end());
    f.a3 = std::min(detail::SideLobe(left, f.gainDbi), detail::SideLobe(right, f.gainDbi));
    // H plane: at φ = 0 the angle off boresight is |90 − θ|, at φ = 180 it is 90 + |90 − θ|.
    std::vector<std::pair<double, double>> above, below;
    for (const auto& p : hcut) {
        const bool front = p.phiDeg == 0.0;
        if (p.thetaDeg <= 90.0)
            above.push_back({front ? 90.0 - p.thetaDeg : 90.0 + p.thetaDeg, p.gainDbi});
        if (p.thetaDeg >= 90.0)
            below.push_back({front ? p.thetaDeg - 90.0 : 270.0 - p.thetaDeg, p.gainDbi});
    }
    std::sort(above.begin(), above.end());
    std::sort(below.begin(), below.end());
    f.a2 = std::min(detail::SideLobe(above, f.gainDbi), detail::SideLobe(below, f.gainDbi));

    // Rear lobe and antenna temperature over the sphere.
    const double e = kElevationDeg * kPi / 180.0;
    double rear = -1e9, sumG = 0, sumGT = 0;
    for (const auto& p : sphere) {
        const double t = p.thetaDeg * kPi / 180.0, ph = p.phiDeg * kPi / 180.0;
        const double dx = std::sin(t) * std::cos(ph), dz = std::cos(t);
        if (dx < -1e-9) rear = std::max(rear, p.gainDbi);  // more than 90° off the +x axis
        // Trapezium weights in θ (the poles carry half a step), plain sum over φ.
        double w = std::sin(t);
        if (p.thetaDeg == 0.0 || p.thetaDeg == 180.0) w = std::sin(1.0 * kPi / 180.0) / 4.0;
        const double g = std::pow(10.0, p.gainDbi / 10.0) * w;
        const double up = std::sin(e) * dx + std::cos(e) * dz;  // boom tilted up by e
        sumG += g;
        sumGT += g * (up >= 0.0 ? QuietSkyK(bandMHz) : kGroundK);
    }
    f.a1 = f.gainDbi - rear;
    f.taK = sumGT / sumG;
    f.gOverTDb = f.gainDbi - 10.0 * std::log10(f.taK);
    return f;
}

}  // namespace moonrig::yagimodel
