// tool_reference_grids: the grid files of the reference yagi window and the feed types window.
//
//   tool_reference_grids [source-dir]
//
// Writes data/"Quarto 50.ini", data/"Quarto 144.ini", data/"Quarto 432.ini" and
// data/FeedTypes.ini. Needs nec2c on the PATH (about a minute); rerunning gives the same bytes.
//
// Reference yagis: every 50, 144 and 432 MHz design of our catalogue (element tables in
// tools/yagi_elements.txt, the same nec2c model, tools/yagi_model.h), one row each. Per design:
// - gain: boresight gain, dBd at 50 and 144 MHz, dBi at 432 MHz (as the tables are read);
// - the 3 dB beamwidths of the E- and H-plane cuts (0.5° steps, interpolated), and from them the
//   stacking distances D = λ / (2·sin(θ/2)), the spacing that puts each yagi's main beam edge on
//   the first grating lobe of the pair;
// - the gain of four such yagis stacked 2 × 2 at those distances: the single pattern times the
//   array factor cos²(π·dE·uy/λ)·cos²(π·dH·uz/λ), its directivity integrated over nec2c's 2°
//   sphere (mutual coupling between the yagis is not modelled);
// - antenna temperature Ta (K), single and four-stack: the pattern-weighted brightness with the
//   boom 30° above a flat horizon, a uniform sky above it at the program's reference sky for the
//   band (50 MHz 3200 K, 144 MHz 300 K, 432 MHz 40 K) and a black ground at 290 K below; G/T =
//   gain (dBi) − 10·log10(Ta), of the antenna alone;
// - pattern figures P1 = largest rear lobe, P2 = largest H-plane side lobe, P3 = largest E-plane
//   side lobe (dB below the main beam), as the catalogue defines them. At 50 MHz only P1 is given
//   (P2 = P3 = 0, as in the catalogue), so the 50 MHz side-lobe rule applies to every row.
//
// Feed types: the 53 rows of our feed table in two half-columns (types 0–27 and 28–52), each
// with a link cell naming the help page of its feed group (data/help/feeds/).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "antenna/feed_table.h"
#include "antenna/reference_grid.h"
#include "yagi_model.h"

namespace ym = moonrig::yagimodel;
using moonrig::GridTable;

namespace {

std::string RunNec(const std::string& deck) {
    char tmpl[] = "/tmp/reference_grids.XXXXXX";
    if (!mkdtemp(tmpl)) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    const std::string dir = tmpl, in = dir + "/deck.nec", out = dir + "/deck.out";
    std::ofstream(in) << deck;
    const std::string cmd = "nec2c -i " + in + " -o " + out + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) {
        std::cerr << "nec2c failed (is it installed?)\n";
        std::exit(1);
    }
    std::ifstream f(out);
    std::stringstream ss;
    ss << f.rdbuf();
    std::filesystem::remove_all(dir);
    return ss.str();
}

std::string Fmt(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);
    return s;
}

// Full 3 dB beamwidth of a cut given as (angle off boresight, gain) both ways from boresight.
double HalfPowerWidth(std::vector<std::pair<double, double>> side, double peak) {
    std::sort(side.begin(), side.end());
    for (std::size_t i = 1; i < side.size(); ++i) {
        if (side[i].second <= peak - 3.0) {
            const auto& a = side[i - 1];
            const auto& b = side[i];
            const double t = (peak - 3.0 - a.second) / (b.second - a.second);
            return a.first + t * (b.first - a.first);
        }
    }
    return 180.0;
}

struct RowFigures {
    ym::Figures single;
    double bwE = 0, bwH = 0;          // degrees
    double dE = 0, dH = 0;            // m
    double gain4Dbi = 0, ta4K = 0, gOverT4 = 0;
    double zr = 0, zi = 0;
};

RowFigures Model(const ym::Design& d) {
    const std::string out = RunNec(ym::NecDeck(d, d.bandMHz, ym::Patterns::Full));
    std::istringstream os(out);
    const auto blocks = ym::ReadPatterns(os);
    if (blocks.size() != 3) {
        std::cerr << "unexpected nec2c output for " << d.code << "\n";
        std::exit(1);
    }
    RowFigures r;
    r.single = ym::Analyse(blocks, d.bandMHz);
    std::istringstream is(out);
    ym::ReadImpedance(is, r.zr, r.zi);
    const double peak = r.single.gainDbi;

    // E plane: φ off boresight both ways; H plane: θ off 90° at φ = 0 both ways.
    std::vector<std::pair<double, double>> eLeft, eRight, hUp, hDown;
    for (const auto& p : blocks[1]) {
        if (p.phiDeg <= 180.0) eLeft.push_back({p.phiDeg, p.gainDbi});
        if (p.phiDeg >= 180.0 || p.phiDeg == 0.0) eRight.push_back({p.phiDeg == 0.0 ? 0.0 : 360.0 - p.phiDeg, p.gainDbi});
    }
    for (const auto& p : blocks[2]) {
        if (p.phiDeg != 0.0) continue;
        if (p.thetaDeg <= 90.0) hUp.push_back({90.0 - p.thetaDeg, p.gainDbi});
        if (p.thetaDeg >= 90.0) hDown.push_back({p.thetaDeg - 90.0, p.gainDbi});
    }
    r.bwE = HalfPowerWidth(eLeft, peak) + HalfPowerWidth(eRight, peak);
    r.bwH = HalfPowerWidth(hUp, peak) + HalfPowerWidth(hDown, peak);
    const double lambda = ym::kC / d.bandMHz;
    auto spacing = [&](double bw) { return lambda / (2.0 * std::sin(bw / 2.0 * ym::kPi / 180.0)); };
    r.dE = std::round(spacing(r.bwE) * 100.0) / 100.0;
    r.dH = std::round(spacing(r.bwH) * 100.0) / 100.0;

    // Four yagis 2 × 2: elements along y (E plane), so the E-plane pair is displaced along y and
    // the H-plane pair along z.
    const double e = ym::kElevationDeg * ym::kPi / 180.0;
    double sumG = 0, sumGA = 0, sumGAT = 0;
    for (const auto& p : blocks[0]) {
        const double t = p.thetaDeg * ym::kPi / 180.0, ph = p.phiDeg * ym::kPi / 180.0;
        const double ux = std::sin(t) * std::cos(ph), uy = std::sin(t) * std::sin(ph), uz = std::cos(t);
        double w = std::sin(t);
        if (p.thetaDeg == 0.0 || p.thetaDeg == 180.0) w = std::sin(1.0 * ym::kPi / 180.0) / 4.0;
        const double ce = std::cos(ym::kPi * r.dE / lambda * uy), ch = std::cos(ym::kPi * r.dH / lambda * uz);
        const double g = std::pow(10.0, p.gainDbi / 10.0) * w;
        const double ga = g * ce * ce * ch * ch;
        const double up = std::sin(e) * ux + std::cos(e) * uz;
        sumG += g;
        sumGA += ga;
        sumGAT += ga * (up >= 0.0 ? ym::QuietSkyK(d.bandMHz) : ym::kGroundK);
    }
    r.gain4Dbi = peak + 10.0 * std::log10(sumG / sumGA);
    r.ta4K = sumGAT / sumGA;
    r.gOverT4 = r.gain4Dbi - 10.0 * std::log10(r.ta4K);
    return r;
}

GridTable ReferenceTable(int band, const std::vector<ym::Design>& designs) {
    GridTable g(moonrig::kReferenceGridColumns, moonrig::ReferenceGridRowCount(band), 1, 3);
    const bool at50 = band == 50;
    const char* gainUnit = band == 432 ? "dBi" : "dBd";
    std::vector<std::pair<std::string, std::string>> heads;
    if (at50) {
        heads = {{"Type", ""}, {"Elements", ""}, {"Gain", gainUnit}, {"Stack E", "m"}, {"Stack H", "m"},
                 {"4 x Gain", gainUnit}, {"Boom", "m"}, {"BW E", "deg"}, {"BW H", "deg"}, {"Ta", "K"},
                 {"G/T", "dB"}, {"Z real", "ohm"}, {"Z imag", "ohm"}, {"P1 rear", "dB"}, {"P2 H side", "dB"},
                 {"P3 E side", "dB"}, {"Element dia", "mm"}, {"", ""}, {"", ""}};
    } else {
        heads = {{"Type", ""}, {"Elements", ""}, {"Gain", gainUnit}, {"Stack E", "m"}, {"Stack H", "m"},
                 {"4 x Gain", gainUnit}, {"Boom", "m"}, {"Ta", "K"}, {"P1 rear", "dB"}, {"P2 H side", "dB"},
                 {"P3 E side", "dB"}, {"BW E", "deg"}, {"BW H", "deg"}, {"G/T", "dB"}, {"4 x Ta", "K"},
                 {"4 x G/T", "dB"}, {"Z real", "ohm"}, {"Z imag", "ohm"}, {"Element dia", "mm"}};
    }
    g.SetCell(0, 0, "Reference yagis " + std::to_string(band) +
                        " MHz: our own designs modelled with nec2c (tools/reference_grids.cpp)");
    for (int c = 0; c < moonrig::kReferenceGridColumns; ++c) {
        g.SetCell(c, 1, heads[static_cast<std::size_t>(c)].first);
        g.SetCell(c, 2, heads[static_cast<std::size_t>(c)].second);
    }
    int row = moonrig::kReferenceFirstRow;
    if (at50) g.SetCell(1, row++, "Sky 3200 K, ground 290 K, boom 30 deg up; P2 and P3 not given at 50 MHz");
    const double toTable = band == 432 ? 0.0 : -2.15;   // dBi → the table's unit
    for (const ym::Design& d : designs) {
        if (d.bandMHz != band) continue;
        const RowFigures f = Model(d);
        std::vector<std::string> cells(moonrig::kReferenceGridColumns);
        cells[0] = d.code;
        cells[1] = std::to_string(d.elements.size());
        cells[2] = Fmt(f.single.gainDbi + toTable, 2);
        cells[3] = Fmt(f.dE, 2);
        cells[4] = Fmt(f.dH, 2);
        cells[5] = Fmt(f.gain4Dbi + toTable, 2);
        cells[6] = Fmt(d.elements.back().xMm / 1000.0, 2);
        if (at50) {
            cells[7] = Fmt(f.bwE, 1);
            cells[8] = Fmt(f.bwH, 1);
            cells[9] = Fmt(f.single.taK, 0);
            cells[10] = Fmt(f.single.gOverTDb, 2);
            cells[11] = Fmt(f.zr, 1);
            cells[12] = Fmt(f.zi, 1);
            cells[13] = Fmt(f.single.a1, 1);
            cells[14] = "0";
            cells[15] = "0";
            cells[16] = Fmt(d.diameterMm, 1);
        } else {
            cells[7] = Fmt(f.single.taK, 1);
            cells[8] = Fmt(f.single.a1, 1);
            cells[9] = Fmt(f.single.a2, 1);
            cells[10] = Fmt(f.single.a3, 1);
            cells[11] = Fmt(f.bwE, 1);
            cells[12] = Fmt(f.bwH, 1);
            cells[13] = Fmt(f.single.gOverTDb, 2);
            cells[14] = Fmt(f.ta4K, 1);
            cells[15] = Fmt(f.gOverT4, 2);
            cells[16] = Fmt(f.zr, 1);
            cells[17] = Fmt(f.zi, 1);
            cells[18] = Fmt(d.diameterMm, 1);
        }
        for (int c = 0; c < moonrig::kReferenceGridColumns; ++c) g.SetCell(c, row, cells[static_cast<std::size_t>(c)]);
        ++row;
    }
    return g;
}

// The help pages of the feed groups, in link-document order.
const char* const kFeedPages[moonrig::kFeedLinkCount] = {
    "Open guide 0.80L",      "Open guides and chaparral", "Septum guides",        "Hybrid-mode horns",
    "Chaparral 0.05L",       "Dipole feeds and patch",    "Crossed dipoles",      "Dual-mode horns",
    "Septum guides + choke", "Choke-ring guides",         "Dipole arrays and helices"};

GridTable FeedTable() {
    using namespace moonrig;
    GridTable g(kFeedGridColumns, kFeedGridRows, 0, 2);
    const char* heads[2][kFeedGridColumns] = {
        {"Feed Types 0 - 27", "Reference Link", "#", "Data", "Feed Types 28 - 52", "Reference Link", "#"},
        {"(dish f/D fits)", "(space bar opens)", "", "", "(dish f/D fits)", "(space bar opens)", ""}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < kFeedGridColumns; ++c) g.SetCell(c, r, heads[r][c]);
    auto kind = [](int t) -> const char* {
        switch (FeedKindOf(t)) {
        case FeedKind::Detailed: return "detailed";
        case FeedKind::Basic: return "basic";
        case FeedKind::Offset: return "offset";
        case FeedKind::Linear: return "linear";
        case FeedKind::None: break;
        }
        return "";
    };
    for (int t = 0; t < kFeedTypeCount; ++t) {
        const GridCellRef cell = FeedGridCell(t);
        g.SetCell(cell.column, cell.row, moonrig::FeedTable[static_cast<std::size_t>(t)].label);
        const int doc = FeedLinkDocument(t);
        if (doc >= 0 && moonrig::FeedTable[static_cast<std::size_t>(t)].label[0] != '\0')
            g.SetCell(cell.column + 1, cell.row, kFeedPages[doc]);
        if (cell.column == 0) {
            g.SetCell(2, cell.row, std::to_string(t));
            g.SetCell(3, cell.row, kind(t));
        } else {
            g.SetCell(6, cell.row, std::to_string(t));
        }
    }
    return g;
}

bool Write(const std::filesystem::path& file, const GridTable& g) {
    if (const std::string e = moonrig::WriteGridFile(file, g); !e.empty()) {
        std::cerr << e << "\n";
        return false;
    }
    std::cout << "wrote " << file.string() << "\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string root = argc > 1 ? argv[1] : MOONRIG_SOURCE_DIR;
    std::ifstream in(root + "/tools/yagi_elements.txt");
    if (!in) {
        std::cerr << "no element tables in tools/yagi_elements.txt\n";
        return 1;
    }
    const std::vector<ym::Design> designs = ym::ParseDesigns(in);
    for (int band : moonrig::kReferenceBands)
        if (!Write(std::filesystem::path(root) / "data" / moonrig::ReferenceGridFileName(band),
                   ReferenceTable(band, designs)))
            return 1;
    return Write(std::filesystem::path(root) / "data" / "FeedTypes.ini", FeedTable()) ? 0 : 1;
}
