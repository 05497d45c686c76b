// Grid files, the reference yagi tables and the feed types grid.
#include "antenna/reference_grid.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "antenna/antenna.h"
#include "antenna/feed_table.h"
#include "files/safe_save.h"
#include "link/bands.h"
#include "link/domains.h"
#include "link/engine.h"
#include "link/internal.h"

namespace moonrig {

// ---------------------------------------------------------------- the grid

GridTable::GridTable(int cols, int rowCount, int fixedCols, int fixedRowCount)
    : columns(std::max(cols, 0)), rows(std::max(rowCount, 0)), fixedColumns(fixedCols), fixedRows(fixedRowCount),
      cells(static_cast<std::size_t>(columns) * rows) {}

void GridTable::SetRowCount(int rowCount) {
    rows = std::max(rowCount, 0);
    cells.resize(static_cast<std::size_t>(columns) * rows);
    fixedRows = std::min(fixedRows, rows);
}

const std::string& GridTable::Cell(int column, int row) const {
    static const std::string empty;
    if (column < 0 || column >= columns || row < 0 || row >= rows) return empty;
    return cells[static_cast<std::size_t>(row) * columns + column];
}

void GridTable::SetCell(int column, int row, std::string text) {
    if (column < 0 || column >= columns || row < 0 || row >= rows) return;
    cells[static_cast<std::size_t>(row) * columns + column] = std::move(text);
}

namespace {

constexpr int kMaxColumns = 1000;
constexpr int kMaxRows = 100000;

std::string Escape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        switch (ch) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += ch;
        }
    }
    return out;
}

bool Unescape(const std::string& s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i == s.size()) return false;
        switch (s[i]) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        default: return false;
        }
    }
    return true;
}

bool ParseWhole(const std::string& s, int& v) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    return ec == std::errc() && p == end;
}

// "R12C3" → row 12, column 3.
bool ParseCellKey(const std::string& key, int& row, int& column) {
    if (key.size() < 4 || key[0] != 'R') return false;
    const std::size_t c = key.find('C');
    if (c == std::string::npos || c < 2) return false;
    return ParseWhole(key.substr(1, c - 1), row) && ParseWhole(key.substr(c + 1), column);
}

}  // namespace

std::string GridToText(const GridTable& g) {
    std::ostringstream out;
    out << "; Moonrig grid file: sizes, then one line per non-empty cell (R<row>C<column>=text,\n"
           "; escapes \\\\ \\n \\r \\t).\n"
           "[Grid]\n"
        << "Columns=" << g.columns << "\nRows=" << g.rows << "\nFixedColumns=" << g.fixedColumns
        << "\nFixedRows=" << g.fixedRows << "\n[Cells]\n";
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.columns; ++c)
            if (const std::string& t = g.Cell(c, r); !t.empty()) out << 'R' << r << 'C' << c << '=' << Escape(t) << '\n';
    return out.str();
}

std::optional<GridTable> GridFromText(const std::string& text, const std::string& source, std::string& error) {
    std::map<std::string, int> sizes;
    GridTable g;
    bool sized = false;
    std::string section;
    std::set<std::pair<int, int>> seen;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        error = source + ", line " + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    auto makeGrid = [&]() -> bool {
        for (const char* k : {"Columns", "Rows", "FixedColumns", "FixedRows"})
            if (!sizes.count(k)) return false;
        const int cols = sizes["Columns"], rows = sizes["Rows"];
        if (cols < 1 || cols > kMaxColumns || rows < 1 || rows > kMaxRows ||
            static_cast<long long>(cols) * rows > kMaxGridCells)
            return false;
        if (sizes["FixedColumns"] < 0 || sizes["FixedColumns"] > cols || sizes["FixedRows"] < 0 ||
            sizes["FixedRows"] > rows)
            return false;
        g = GridTable(cols, rows, sizes["FixedColumns"], sizes["FixedRows"]);
        sized = true;
        return true;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (section != "Cells" && (line.empty() || line[0] == ';' || line[0] == '#')) continue;
        if (section == "Cells" && (line.empty() || line[0] == ';' || line[0] == '#')) continue;
        if (line[0] == '[') {
            if (line == "[Grid]" && section.empty()) section = "Grid";
            else if (line == "[Cells]" && section == "Grid") {
                if (!makeGrid()) return fail("the grid's sizes are missing or out of range");
                section = "Cells";
            } else return fail("unexpected section " + line);
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) return fail("a line without '='");
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (section == "Grid") {
            int v = 0;
            if (key != "Columns" && key != "Rows" && key != "FixedColumns" && key != "FixedRows")
                return fail("unknown size " + key);
            if (!ParseWhole(value, v)) return fail(key + " is not a whole number");
            if (sizes.count(key)) return fail(key + " is given twice");
            sizes[key] = v;
        } else if (section == "Cells") {
            int r = 0, c = 0;
            if (!ParseCellKey(key, r, c)) return fail("a cell name that is not R<row>C<column>");
            if (r >= g.rows || c >= g.columns) return fail("cell " + key + " lies outside the grid");
            if (!seen.insert({r, c}).second) return fail("cell " + key + " is given twice");
            std::string t;
            if (!Unescape(value, t)) return fail("cell " + key + " holds a broken escape");
            g.SetCell(c, r, std::move(t));
        } else {
            return fail("a line before the [Grid] section");
        }
    }
    if (!sized) {
        ++lineNo;
        return fail(section.empty() ? "no [Grid] section" : "no [Cells] section");
    }
    return g;
}

std::optional<GridTable> ReadGridFile(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "File not found: " + file.string();
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    if (!in && !in.eof()) {
        error = "Cannot read " + file.string();
        return std::nullopt;
    }
    return GridFromText(ss.str(), file.string(), error);
}

std::string WriteGridFile(const std::filesystem::path& file, const GridTable& grid) {
    const std::string text = GridToText(grid);
    return files::ReplaceFileContents(
        file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// ---------------------------------------------------------------- reference yagi tables

bool IsReferenceBand(int bandMHz) { return bandMHz == 50 || bandMHz == 144 || bandMHz == 432; }

const char* ReferenceGridFileName(int bandMHz) {
    switch (bandMHz) {
    case 50: return "Quarto 50.ini";
    case 144: return "Quarto 144.ini";
    case 432: return "Quarto 432.ini";
    }
    return "";
}

const char* ReferenceWorkbookFileName(int bandMHz) {
    switch (bandMHz) {
    case 50: return "Quarto 50.xls";
    case 144: return "Quarto 144.xls";
    case 432: return "Quarto 432.xls";
    }
    return "";
}

int ReferenceGridRowCount(int bandMHz) {
    switch (bandMHz) {
    case 50: return 221;
    case 144: return 389;
    case 432: return 188;
    }
    return 0;
}

int ReferenceRememberLimit(int bandMHz) {
    switch (bandMHz) {
    case 50: return 141;
    case 144: return 278;
    case 432: return 75;
    }
    return 0;
}

int ReferenceBandForFrequency(Real f) {
    if (f > 500) return 144;
    if (f == 50 || f == 144 || f == 432) return static_cast<int>(f);
    return 0;
}

namespace {

// Columns of a band's table.
struct ReferenceColumns {
    int single, spacingE, spacingH, array4;
    int ta;                       // -1: 3200 K
    std::array<int, 3> pattern;
    int gOverT;                   // -1: none
};

ReferenceColumns ColumnsFor(int bandMHz) {
    if (bandMHz == 50) return {2, 3, 4, 5, -1, {13, 14, 15}, -1};
    return {2, 3, 4, 5, 7, {8, 9, 10}, 13};
}

// What a figure read from a table may be: what the station's controls could hold.
constexpr Domain kGainDomain{-50, 60};            // dBd (the single-gain spin's domain)
constexpr Domain kSpacingDomain{0, 1000};         // m
constexpr Domain kPatternDomain{0, 200};          // dB below the main beam
constexpr Domain kGOverTDomain{-100, 100};        // dB

bool ParseReal(std::string s, Real& v) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    s = s.substr(first, s.find_last_not_of(" \t") - first + 1);
    double d = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, d, std::chars_format::fixed | std::chars_format::scientific);
    if (ec != std::errc() || p != end || !std::isfinite(d)) return false;
    v = d;
    return true;
}

}  // namespace

std::optional<ReferenceRowFigures> ReadReferenceRow(const GridTable& grid, int bandMHz, int row,
                                                    const std::string& source, std::string& error) {
    error.clear();
    if (!IsReferenceBand(bandMHz) || row < kReferenceFirstRow || row >= grid.rows) return std::nullopt;
    ReferenceRowFigures f;
    f.name = grid.Cell(0, row);
    if (f.name.find_first_not_of(" \t") == std::string::npos) return std::nullopt;
    const ReferenceColumns cols = ColumnsFor(bandMHz);
    bool ok = true;
    auto read = [&](int column, const Domain& domain, Real& out) {
        if (!ok) return;
        Real v = 0;
        const std::string& text = grid.Cell(column, row);
        if (!ParseReal(text, v)) {
            error = source + ", row " + std::to_string(row) + ", column " + std::to_string(column) + ": \"" + text +
                    "\" is not a number";
            ok = false;
        } else if (!domain.Contains(v)) {
            error = source + ", row " + std::to_string(row) + ", column " + std::to_string(column) + ": " + text +
                    " lies outside " + domain.Describe();
            ok = false;
        } else {
            out = v;
        }
    };
    // The 432 MHz table gives dBi.
    const Real offset = bandMHz == 432 ? kDbdToDbi : 0;
    const Domain gainDomain{kGainDomain.min + offset, kGainDomain.max + offset};
    Real single = 0, array4 = 0;
    read(cols.single, gainDomain, single);
    read(cols.array4, gainDomain, array4);
    f.singleDbd = single - offset;
    f.array4Dbd = array4 - offset;
    read(cols.spacingE, kSpacingDomain, f.spacingEm);
    read(cols.spacingH, kSpacingDomain, f.spacingHm);
    if (cols.ta >= 0) read(cols.ta, StationDomain("TaRef"), f.taK);
    for (int k = 0; k < 3; ++k) read(cols.pattern[static_cast<std::size_t>(k)], kPatternDomain, f.patternDb[k]);
    if (cols.gOverT >= 0) {
        Real g = 0;
        read(cols.gOverT, kGOverTDomain, g);
        f.gOverTDb = g;
    }
    if (!ok) return std::nullopt;
    return f;
}

bool ApplyReferenceRow(Calculator& c, const GridTable& grid, int bandMHz, int row, const std::string& source,
                       std::string& error) {
    const std::optional<ReferenceRowFigures> figures = ReadReferenceRow(grid, bandMHz, row, source, error);
    if (!figures) return false;
    const ReferenceRowFigures& f = *figures;
    DriverScope scope(c);

    // The stations whose reference panels opened the grid take the row.
    for (Station s : {Station::A, Station::B}) {
        StationParams& p = c.st(s);
        if (!p.YagiPickTarget) continue;
        p.ReferenceYagi = true;
        // A station's yagi is of one kind at a time: the catalogue no longer marks it.
        p.CatalogueYagi = false;
        p.CatalogueIndex = 0;
        p.YagiTypeName = f.name;
        p.SingleYagiDbd = f.singleDbd;
        p.ArrayDbd = f.singleDbd;
        p.ArrayDbi = f.singleDbd + kDbdToDbi;
        p.RefArray4Dbd = f.array4Dbd;
        p.StackSpacingE = f.spacingEm;
        p.StackSpacingH = f.spacingHm;
        if (f.gOverTDb) p.YagiGOverT = *f.gOverTDb;
        p.TaRef = f.taK;
        c.ReferencePattern1[idx(s)] = f.patternDb[0];
        if (bandMHz != 50) p.SideLobeK = f.taK;
        if (s == Station::B && bandMHz == 432) p.StackIndex = 1;
        c.ReferenceRow[idx(s)] = row;
    }

    c.link.Frequency = bandMHz;

    // At 50 MHz a row without a second pattern figure gives every yagi station the side-lobe
    // noise of its rear lobe against the 50 MHz sky and ground (3000 K + 400 K).
    if (bandMHz == 50 && f.patternDb[1] == 0) {
        for (Station s : {Station::A, Station::B}) {
            StationParams& p = c.st(s);
            if (!p.IsYagi || p.IsDish) continue;
            const Real k = (400 + 3000) / std::pow(10.0L, f.patternDb[0] / 10);
            c.ReferencePattern1[idx(s)] = k;
            p.SideLobeK = 5 * k;
        }
    }

    for (Station s : {Station::A, Station::B})
        if (c.st(s).YagiPickTarget) ApplyReferenceStack(c, s);

    // The reference sky of the band; the noise budget holds it while a reference yagi is in use.
    for (Station s : {Station::A, Station::B}) {
        const StationParams& p = c.st(s);
        if (!p.IsYagi || p.IsDish) continue;
        const Real f0 = c.link.Frequency;
        if (f0 == 50) c.link.TSky = 2400;
        else if (f0 == 144) c.link.TSky = 300;
        else if (f0 == 222) c.link.TSky = 100;
        else if (f0 == 432) c.link.TSky = 40;
        c.view.ReferenceSkyCaption = true;
    }

    Recalculate(c);
    scope.present();
    return true;
}

void TakeReferenceBand(Calculator& c, int bandMHz) {
    if (!IsReferenceBand(bandMHz)) return;
    c.ReferenceTableBand = bandMHz;
    const int row = bandMHz == 50 ? 0 : bandMHz == 144 ? 1 : 3;
    if (c.link.BandIndex != row || c.link.Frequency != bandMHz) SelectBand(c, row);
    c.link.Frequency = bandMHz;
}

void ResetRememberedRows(Calculator& c, int bandMHz, int& gridRow) {
    const int limit = ReferenceRememberLimit(bandMHz);
    for (int& r : c.ReferenceRow)
        if (r > limit) r = kReferenceFirstRow;
    if (gridRow > limit) gridRow = bandMHz == 50 ? kReferenceFirstRow + 1 : kReferenceFirstRow;
}

// ---------------------------------------------------------------- feed types grid

GridCellRef FeedGridCell(int feedType) {
    feedType = std::clamp(feedType, 0, kFeedTypeCount - 1);
    return feedType <= 27 ? GridCellRef{0, feedType + 2} : GridCellRef{4, feedType - 26};
}

GridCellRef FeedLinkCell(int feedType) {
    GridCellRef cell = FeedGridCell(feedType);
    ++cell.column;
    return cell;
}

FeedGridClick FeedGridClickAt(int column, int row, int feedType, int linkIndex) {
    FeedGridClick out{feedType, linkIndex, column};
    // Rows below the half-column's last feed type hold no feed: the click keeps the selection.
    auto left = [&](int r) { return std::max(r - 2, 0); };
    auto right = [&](int r) { return std::max(r + 26, 28); };
    auto inTable = [](int t) { return t >= 0 && t < kFeedTypeCount; };
    if (column > 5) {
        column = 0;
        out.selectColumn = 0;
    }
    switch (column) {
    case 0:
        if (inTable(left(row))) out.feedType = left(row);
        break;
    case 4:
        if (inTable(right(row))) out.feedType = right(row);
        break;
    case 1:
        if (inTable(left(row))) out.linkIndex = left(row);
        break;
    case 5:
        if (inTable(right(row))) out.linkIndex = right(row);
        break;
    default: break;   // columns 2 and 3 re-apply the last selection
    }
    return out;
}

int FeedLinkDocument(int i) {
    if (i == 0) return 0;
    if ((i >= 1 && i <= 3) || i == 6) return 1;
    if (i == 4 || i == 5) return 2;
    if (i >= 7 && i <= 9) return 3;
    if (i == 10) return 4;
    if ((i >= 11 && i <= 13) || (i >= 16 && i <= 20) || i == 43) return 5;
    if (i == 14 || i == 15) return 6;
    if (i >= 21 && i <= 25) return 7;
    if (i == 41 || i == 42) return 8;
    if (i >= 45 && i <= 52) return 9;
    if (i >= 26 && i <= 39) return 10;
    return -1;
}

FeedKind FeedKindOf(int feedType) {
    if (feedType < 0 || feedType >= kFeedTypeCount) return FeedKind::None;
    const FeedRow& row = FeedTable[static_cast<std::size_t>(feedType)];
    if (!row.hasData || row.label[0] == '\0') return FeedKind::None;
    if (std::string(row.label).find("ffset") != std::string::npos) return FeedKind::Offset;
    if (row.linear) return FeedKind::Linear;
    return row.taper.present ? FeedKind::Detailed : FeedKind::Basic;
}

}  // namespace moonrig
