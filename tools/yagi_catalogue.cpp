// tool_yagi_catalogue: our own yagi designs for the catalogue, modelled with nec2c.
//
//   tool_yagi_catalogue design    [source-dir]   search each design family, write the element
//                                                 tables to tools/yagi_elements.txt
//   tool_yagi_catalogue catalogue [source-dir]   model every element table, write
//                                                 data/antenna/yagi_figures.tsv,
//                                                 src/core/antenna/catalogue_table.cpp and the
//                                                 test patterns tools/yagi_patterns/*.txt
//   tool_yagi_catalogue all       [source-dir]   both, in that order (the default)
//
// Needs nec2c on the PATH. Everything it writes depends only on this source, the element tables
// and nec2c: rerunning it gives the same bytes. The figures are defined in tools/yagi_model.h.
//
// Design families. Each family is a rule for the boom layout (reflector spacing, first director
// spacing, how the director spacing grows) and the director taper; three lengths (reflector,
// first director, last director, in wavelengths) are searched per family and band on one
// member, by coordinate search on nec2c runs, for the most gain that holds from f to 1.01·f with
// a front-to-rear ratio of at least the family's target. The other members of the family take
// the same rule with fewer or more directors.
//
// Pattern figures in the catalogue (tools/yagi_model.h): a1 = largest rear lobe, a2 = largest
// H-plane side lobe, a3 = largest E-plane side lobe, each in dB below the main beam. At 144 MHz
// all three are given (the 144 MHz side-lobe rule uses a2 and a3). At 50 MHz and at 432 MHz and above only a1 is given and a2 = a3 = 0:
// the side-lobe rules of those bands fire on a2 = 0 for station A and on a1 > 0 for station B,
// so both stations get the side-lobe figure of such an entry.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "yagi_model.h"

namespace ym = moonrig::yagimodel;

namespace {

struct FamilyBand {
    int mhz;
    double diameterMm;
    std::vector<int> elementCounts;  // members, in list order
};

struct Family {
    const char* code;
    const char* header;    // list header text
    const char* longName;  // first word of the type names
    double reflectorSpacing;   // λ, reflector to driven element
    double firstSpacing;       // λ, driven element to first director
    double maxSpacing;         // λ, director spacing far down the boom
    double spacingGrowth;      // directors over which the spacing approaches maxSpacing, or
                               // the growth factor per director when geometric
    bool geometric;            // spacing grows by a constant factor up to maxSpacing
    double taperDirectors;     // directors over which the lengths approach the last length
    double frontBackTargetDb;  // front-to-rear ratio below this costs gain in the search
    std::vector<FamilyBand> bands;
};

// The six design families of rows 17..98, in list order.
const std::vector<Family>& Families() {
    static const std::vector<Family> f = {
        {"LN", " ***  Low-noise LN   ***", "Low-noise", 0.20, 0.08, 0.32, 3.0, false, 8.0, 25.0,
         {{144, 6.0, {12, 16}}, {432, 4.0, {20, 28}}}},
        {"HG", " ***  High-gain HG   ***", "High-gain", 0.18, 0.075, 0.40, 4.0, false, 6.0, 15.0,
         {{144, 6.0, {8, 10, 12, 14, 17, 20}}, {432, 4.0, {12, 15, 19, 23, 28, 33}}}},
        {"MB", " ***  Multi-band MB  ***", "Multi-band", 0.20, 0.10, 0.30, 3.0, false, 10.0, 20.0,
         {{50, 12.0, {5, 7}},
          {144, 6.0, {7, 11, 15}},
          {432, 4.0, {13, 21}},
          {1296, 3.0, {25, 35}},
          {2304, 2.0, {30, 44}}}},
        {"WS", " ***  Wide-space WS  ***", "Wide-space", 0.22, 0.12, 0.38, 2.0, false, 8.0, 18.0,
         {{144, 8.0, {6, 8, 10, 13}}, {432, 5.0, {10, 14, 18}}}},
        {"US", " ***  Even-space US  ***", "Even-space", 0.20, 0.25, 0.25, 1.0, false, 12.0, 18.0,
         {{144, 6.0, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 18}},
          {432, 4.0, {8, 10, 12, 14, 16, 18, 20, 22, 25, 28, 31}}}},
        {"LT", " ***  Log-taper LT   ***", "Log-taper", 0.19, 0.09, 0.36, 1.12, true, 7.0, 20.0,
         {{50, 16.0, {4, 5, 6, 7, 8}},
          {144, 8.0, {7, 9, 11, 13, 15, 18, 21}},
          {432, 5.0, {11, 14, 17, 20, 24, 28, 33}}}},
    };
    return f;
}

const char* BandPrefix(int mhz) {
    switch (mhz) {
    case 50: return "6M";
    case 144: return "2M";
    case 432: return "70CM";
    case 1296: return "23CM";
    case 2304: return "13CM";
    }
    return "";
}

int BandRow(int mhz) {
    switch (mhz) {
    case 50: return 0;
    case 144: return 1;
    case 432: return 3;
    case 1296: return 5;
    case 2304: return 6;
    }
    return -1;
}

std::string DesignCode(const Family& f, int mhz, int n) {
    return std::string(BandPrefix(mhz)) + "-" + f.code + std::to_string(n);
}

// Lengths searched per family and band, in wavelengths.
struct Lengths {
    double reflector = 0.495;
    double firstDirector = 0.440;
    double lastDirector = 0.405;
};
inline constexpr double kDrivenLength = 0.470;  // λ

ym::Design Build(const Family& f, const FamilyBand& b, int n, const Lengths& L) {
    const double lambdaMm = ym::kC / b.mhz * 1000.0;
    ym::Design d;
    d.code = DesignCode(f, b.mhz, n);
    d.family = f.code;
    d.bandMHz = b.mhz;
    d.diameterMm = b.diameterMm;
    auto mm = [](double v) { return std::round(v * 10.0) / 10.0; };  // the table's 0.1 mm
    double x = 0.0;
    d.elements.push_back({0.0, mm(L.reflector * lambdaMm)});
    x += f.reflectorSpacing;
    d.elements.push_back({mm(x * lambdaMm), mm(kDrivenLength * lambdaMm)});
    for (int i = 0; i < n - 2; ++i) {
        double s;
        if (i == 0) {
            s = f.firstSpacing;
        } else if (f.geometric) {
            s = std::min(f.maxSpacing, f.firstSpacing * std::pow(f.spacingGrowth, i));
        } else {
            s = f.maxSpacing - (f.maxSpacing - f.firstSpacing) * std::exp(-i / f.spacingGrowth);
        }
        x += s;
        const double len = L.lastDirector + (L.firstDirector - L.lastDirector) *
                                                std::exp(-i / f.taperDirectors);
        d.elements.push_back({mm(x * lambdaMm), mm(len * lambdaMm)});
    }
    return d;
}

// ---------------------------------------------------------------- nec2c

class Nec {
public:
    Nec() {
        char tmpl[] = "/tmp/yagi_catalogue.XXXXXX";
        if (!mkdtemp(tmpl)) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        dir_ = tmpl;
    }
    ~Nec() { std::filesystem::remove_all(dir_); }

    // Runs a deck and returns nec2c's output text.
    std::string Run(const std::string& deck) {
        ++runs_;
        const std::string in = dir_ + "/deck.nec", out = dir_ + "/deck.out";
        {
            std::ofstream f(in);
            f << deck;
        }
        std::filesystem::remove(out);
        const std::string cmd = "nec2c -i " + in + " -o " + out + " >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) {
            std::cerr << "nec2c failed (is it installed?)\n";
            std::exit(1);
        }
        std::ifstream f(out);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }

    int runs() const { return runs_; }

private:
    std::string dir_;
    int runs_ = 0;
};

// Search objective: the lower of the boresight gains at f and 1.01·f (dBi), less a dB for each
// dB the worse front-to-rear ratio (boresight against the strongest sampled direction more than
// 90° off it) falls short of the family's target.
double Objective(Nec& nec, const Family& f, const FamilyBand& b, int n, const Lengths& L,
                 double* gainOut = nullptr, double* frOut = nullptr) {
    const std::string out =
        nec.Run(ym::NecDeck(Build(f, b, n, L), b.mhz, ym::Patterns::ForwardRear));
    std::istringstream in(out);
    const auto blocks = ym::ReadPatterns(in);
    if (blocks.size() != 4 || blocks[0].size() != 37 || blocks[2].size() != 37) {
        std::cerr << "unexpected nec2c output for " << DesignCode(f, b.mhz, n) << "\n";
        std::exit(1);
    }
    double gain = 1e9, fr = 1e9;
    for (std::size_t k = 0; k < blocks.size(); k += 2) {  // E plane, rear H plane per frequency
        const double g = blocks[k][0].gainDbi;
        double rear = -1e9;
        for (const auto& p : blocks[k])
            if (p.phiDeg > 90.0 + 1e-9 && p.phiDeg < 270.0 - 1e-9) rear = std::max(rear, p.gainDbi);
        for (const auto& p : blocks[k + 1])
            if (p.thetaDeg > 1e-9 && p.thetaDeg < 180.0 - 1e-9) rear = std::max(rear, p.gainDbi);
        gain = std::min(gain, g);
        fr = std::min(fr, g - rear);
    }
    if (gainOut) *gainOut = gain;
    if (frOut) *frOut = fr;
    return gain - std::max(0.0, f.frontBackTargetDb - fr);
}

// The search stays within lengths a yagi element can sensibly have (λ), with the directors
// getting no longer down the boom.
bool Plausible(const Lengths& L) {
    return L.reflector >= 0.46 && L.reflector <= 0.53 && L.firstDirector <= 0.48 &&
           L.lastDirector >= 0.36 && L.lastDirector <= L.firstDirector;
}

// Coordinate search on the three lengths: steps of 0.01, 0.005 and 0.0025 λ, each length tried
// one step either way until nothing improves.
Lengths Search(Nec& nec, const Family& f, const FamilyBand& b, int n, std::ostream& log) {
    Lengths best;
    // Thicker elements (larger d/λ) resonate shorter: start from lengths shortened for that.
    const double thick = b.diameterMm / (ym::kC / b.mhz * 1000.0);
    const double shorten = 0.25 * std::log10(thick / 0.002) * 0.02;
    best.reflector -= shorten;
    best.firstDirector -= shorten;
    best.lastDirector -= shorten;
    double bestVal = Objective(nec, f, b, n, best);
    for (double step : {0.01, 0.005, 0.0025}) {
        bool improved = true;
        int rounds = 0;
        while (improved && rounds++ < 8) {
            improved = false;
            for (int k = 0; k < 3; ++k) {
                for (double sign : {+1.0, -1.0}) {
                    Lengths trial = best;
                    double* p = k == 0 ? &trial.reflector
                                       : (k == 1 ? &trial.firstDirector : &trial.lastDirector);
                    *p += sign * step;
                    if (!Plausible(trial)) continue;
                    const double v = Objective(nec, f, b, n, trial);
                    if (v > bestVal + 1e-6) {
                        bestVal = v;
                        best = trial;
                        improved = true;
                        break;
                    }
                }
            }
        }
    }
    double gain = 0, fb = 0;
    Objective(nec, f, b, n, best, &gain, &fb);
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "# %s %d MHz: searched on %d elements: reflector %.4f, first director %.4f, "
                  "last director %.4f wavelengths; gain %.2f dBi, F/R %.1f dB\n",
                  f.code, b.mhz, n, best.reflector, best.firstDirector, best.lastDirector, gain, fb);
    log << buf;
    return best;
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        std::cerr << "cannot write " << path << "\n";
        return false;
    }
    std::cout << "wrote " << path << "\n";
    return true;
}

int RunDesign(const std::string& root) {
    Nec nec;
    std::ostringstream header, body;
    header << "# Element tables of our catalogue yagis. Written by tools/yagi_catalogue.cpp\n"
              "# (tool_yagi_catalogue design); the catalogue step models each table with nec2c.\n"
              "# Per design: 'design CODE FAMILY BAND_MHZ ELEMENT_DIAMETER_MM', then one line per\n"
              "# element: position along the boom from the reflector and tip-to-tip length, mm\n"
              "# (reflector, driven element, directors), then 'end'. Elements are insulated from\n"
              "# the boom (boom not modelled).\n";
    for (const Family& f : Families()) {
        for (const FamilyBand& b : f.bands) {
            const int rep = b.elementCounts[b.elementCounts.size() / 2];
            const Lengths L = Search(nec, f, b, rep, header);
            for (int n : b.elementCounts) body << ym::FormatDesign(Build(f, b, n, L));
        }
    }
    std::cout << "nec2c runs: " << nec.runs() << "\n";
    return WriteFile(root + "/tools/yagi_elements.txt", header.str() + body.str()) ? 0 : 1;
}

// ---------------------------------------------------------------- catalogue

struct Row {
    std::string kind;  // Header, Entry, Empty, Exit
    std::string label, name;
    int mhz = 0;
    double gain = 0, gOverT = 0, a1 = 0, a2 = 0, a3 = 0;
    bool published = false;
};

// The first group of the list, as published.
std::vector<Row> FirstGroup() {
    auto e = [](const char* label, const char* name, int mhz, double gain, double gt, double a1,
                double a2, double a3) {
        Row r;
        r.kind = "Entry";
        r.label = label;
        r.name = name;
        r.mhz = mhz;
        r.gain = gain;
        r.gOverT = gt;
        r.a1 = a1;
        r.a2 = a2;
        r.a3 = a3;
        r.published = true;
        return r;
    };
    Row h;
    h.kind = "Header";
    h.label = " ***     KLM      ***";
    return {
        h,
        e("    6M7", "M2 6M7", 50, 10.35, 0, 18.7, 0, 0),
        e("    6M7JHV", "M2 6M7JHV", 50, 10.86, 0, 20.8, 0, 0),
        e("    6M2WLC", "M2 6M2WLC", 50, 11.76, 0, 20.4, 0, 0),
        e("    6M9KHW", "M2 6M9KHW", 50, 12.72, 0, 20.5, 0, 0),
        e("    6M11JKV", "M2 6M11JKV", 50, 11.99, 0, 19.4, 0, 0),
        e("    2M5WL", "M2 2M5WL", 144, 14.7, -1.38, 20, 14.3, 17.6),
        e("    2M18XXX", "M2 2M18XXX", 144, 15, -0.98, 23.1, 16.4, 19.6),
        e("    2M8WLHD", "M2 2M8WLHD", 144, 17.02, 1.44, 25.4, 13.2, 19.4),
        e("    2MXP20", "M2 2MXP20XPOL", 144, 13.11, -2.59, 21.4, 13.5, 16.1),
        e("    2MXP28", "M2 2MXP28XPOL", 144, 15.18, -0.76, 20.2, 13.4, 18.9),
        e("    2MXP32", "M2 2MXP32XPOL", 144, 15.81, 0.26, 23.3, 13.4, 18.3),
        e("    M2-432-12", "M2 432-12EME", 432, 14.4, 0, 23, 0, 0),
        e("    432-9WL", "M2 432-9WL", 432, 17.3, 0, 24, 0, 0),
        e("    432-13WL", "M2 432-13WLA", 432, 18.6, 0, 22, 0, 0),
        e("    23CM22EZ", "M2 23CM22EZ", 1296, 16, 0, 28, 0, 0),
        e("    23CM35", "M2 23CM35", 1296, 18.4, 0, 25, 0, 0),
    };
}

std::string Shade(int row) {
    const bool header = row == 0 || row == 17 || row == 22 || row == 35 || row == 47 ||
                        row == 55 || row == 79;
    if (header || row == 101) return "CatalogueShade::White";
    if ((row >= 17 && row <= 21) || (row >= 35 && row <= 46) || (row >= 55 && row <= 78))
        return "CatalogueShade::Grey";
    return "CatalogueShade::Silver";
}

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    if (s == "-0.00") s = "0.00";
    return s + "L";
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Test patterns: the stored blocks of a few designs, so the table test can recompute their
// figures without nec2c.
const std::vector<std::string> kTestPatternDesigns = {"2M-LN12", "70CM-HG19"};

int RunCatalogue(const std::string& root) {
    std::ifstream in(root + "/tools/yagi_elements.txt");
    if (!in) {
        std::cerr << "no element tables: run the design step first\n";
        return 1;
    }
    const std::vector<ym::Design> designs = ym::ParseDesigns(in);
    std::map<std::string, const ym::Design*> byCode;
    for (const auto& d : designs) byCode[d.code] = &d;

    Nec nec;
    std::vector<Row> rows = FirstGroup();
    std::ostringstream figures;
    figures << "# Our catalogue yagis as nec2c models them. Written by tools/yagi_catalogue.cpp "
               "(tool_yagi_catalogue catalogue).\n"
               "# Figures as defined in tools/yagi_model.h; G/T with the boom 30 deg up, sky at "
               "the band's quiet-sky temperature, ground 290 K.\n"
               "# row\tcode\tband MHz\telements\tboom m\tdiameter mm\tgain dBi\tgain dBd\ta1 rear "
               "lobe dB\ta2 H-plane side lobe dB\ta3 E-plane side lobe dB\tTa K\tG/T dB\tZ ohm\n";
    std::filesystem::create_directories(root + "/tools/yagi_patterns");

    for (const Family& f : Families()) {
        Row h;
        h.kind = "Header";
        h.label = f.header;
        rows.push_back(h);
        for (const FamilyBand& b : f.bands) {
            for (int n : b.elementCounts) {
                const std::string code = DesignCode(f, b.mhz, n);
                const auto it = byCode.find(code);
                if (it == byCode.end()) {
                    std::cerr << "no element table for " << code << "\n";
                    return 1;
                }
                const ym::Design& d = *it->second;
                const std::string out = nec.Run(ym::NecDeck(d, b.mhz, ym::Patterns::Full));
                std::istringstream os(out);
                const auto blocks = ym::ReadPatterns(os);
                if (blocks.size() != 3) {
                    std::cerr << "unexpected nec2c output for " << code << "\n";
                    return 1;
                }
                const ym::Figures fig = ym::Analyse(blocks, b.mhz);
                std::istringstream is(out);
                double zr = 0, zi = 0;
                ym::ReadImpedance(is, zr, zi);

                Row r;
                r.kind = "Entry";
                r.label = "    " + code;
                r.name = std::string(f.longName) + " " + BandPrefix(b.mhz) + " " +
                         std::to_string(n) + "el";
                r.mhz = b.mhz;
                r.gain = std::round(fig.gainDbd * 100.0) / 100.0;
                r.gOverT = std::round(fig.gOverTDb * 100.0) / 100.0;
                r.a1 = std::round(fig.a1 * 10.0) / 10.0;
                if (b.mhz == 144) {
                    r.a2 = std::round(fig.a2 * 10.0) / 10.0;
                    r.a3 = std::round(fig.a3 * 10.0) / 10.0;
                }
                rows.push_back(r);

                char buf[512];
                std::snprintf(buf, sizeof buf,
                              "%zu\t%s\t%d\t%zu\t%.3f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.1f\t%.2f"
                              "\t%.1f%+.1fj\n",
                              rows.size() - 1, code.c_str(), b.mhz, d.elements.size(),
                              d.elements.back().xMm / 1000.0, d.diameterMm, fig.gainDbi,
                              fig.gainDbd, fig.a1, fig.a2, fig.a3, fig.taK, fig.gOverTDb, zr, zi);
                figures << buf;

                for (const auto& t : kTestPatternDesigns) {
                    if (t != code) continue;
                    std::ostringstream p;
                    p << "# nec2c pattern blocks of " << code
                      << " (sphere, E-plane cut, H-plane cut), total gain dBi.\n"
                         "# Written by tools/yagi_catalogue.cpp for the table test.\n";
                    for (const auto& blk : blocks) {
                        if (!ym::WriteGridBlock(p, blk)) {
                            std::cerr << "pattern of " << code << " is not a grid\n";
                            return 1;
                        }
                    }
                    if (!WriteFile(root + "/tools/yagi_patterns/" + code + ".txt", p.str()))
                        return 1;
                }
            }
        }
    }
    Row empty;
    empty.kind = "Empty";
    rows.push_back(empty);
    rows.push_back(empty);
    Row exit;
    exit.kind = "Exit";
    exit.label = "    +++ Exit  +++";
    rows.push_back(exit);
    if (rows.size() != 102) {
        std::cerr << "the list has " << rows.size() << " rows, not 102\n";
        return 1;
    }

    std::ostringstream src;
    src << "// Generated by tools/yagi_catalogue.cpp (tool_yagi_catalogue); do not edit, rerun "
           "the tool.\n"
           "// Rows 0..16 as published; rows 17..98 are our own yagi designs (element tables in\n"
           "// tools/yagi_elements.txt) modelled with nec2c; their figures are defined in\n"
           "// tools/yagi_model.h and listed in full in data/antenna/yagi_figures.tsv.\n"
           "// a1 = largest rear lobe, a2 = largest H-plane side lobe, a3 = largest E-plane side\n"
           "// lobe, each in dB below the main beam; a2 and a3 only at 144 MHz.\n"
           "#include \"antenna/catalogue_table.h\"\n\n"
           "namespace moonrig {\n\n"
           "// kind, shade, label, name, band row, band MHz, gain dBd, G/T dB, a1, a2, a3\n"
           "const std::array<CatalogueRow, kCatalogueRowCount> CatalogueTable = {{\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        src << "    {CatalogueRowKind::" << r.kind << ", " << Shade(static_cast<int>(i)) << ", "
            << Quoted(r.label) << ", " << Quoted(r.name) << ", "
            << (r.kind == "Entry" ? BandRow(r.mhz) : -1) << ", " << r.mhz << ", " << Num(r.gain)
            << ", " << Num(r.gOverT) << ", " << Num(r.a1) << ", " << Num(r.a2) << ", "
            << Num(r.a3) << "},  // " << i << "\n";
    }
    src << "}};\n\n}  // namespace moonrig\n";

    if (!WriteFile(root + "/src/core/antenna/catalogue_table.cpp", src.str())) return 1;
    if (!WriteFile(root + "/data/antenna/yagi_figures.tsv", figures.str())) return 1;
    std::cout << "nec2c runs: " << nec.runs() << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "all";
    const std::string root = argc > 2 ? argv[2] : MOONRIG_SOURCE_DIR;
    if (mode == "design") return RunDesign(root);
    if (mode == "catalogue") return RunCatalogue(root);
    if (mode == "all") {
        const int rc = RunDesign(root);
        return rc ? rc : RunCatalogue(root);
    }
    std::cerr << "usage: tool_yagi_catalogue [design|catalogue|all] [source-dir]\n";
    return 2;
}
