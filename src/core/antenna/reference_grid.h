#pragma once
// The two grid tables of the antenna windows: the reference yagi tables (one per band, 50, 144
// and 432 MHz) and the feed types table. Both are plain grids of text cells kept in data files
// beside the program; this module reads and writes those files, applies a reference yagi row to
// the stations and maps clicks in the feed types grid to feed types and link documents.
//
// Grid file format (UTF-8 text, one item a line, lines end in LF; a CR before it is ignored):
//
//   ; comment lines start with ';' or '#', blank lines are ignored
//   [Grid]
//   Columns=19            whole numbers 1 .. 1000
//   Rows=389              whole numbers 1 .. 100000
//                         (and at most kMaxGridCells cells in all)
//   FixedColumns=1        0 .. Columns
//   FixedRows=3           0 .. Rows
//   [Cells]
//   R3C0=text             one line per non-empty cell, row and column from 0
//
// A cell's text is everything after the first '=' (leading and trailing blanks included), with
// four escapes so that every text fits on one line and reads back exactly: "\\" a backslash,
// "\n" a line feed, "\r" a carriage return, "\t" a tab. Any other backslash pair, a cell outside
// the grid, a cell given twice, a missing or malformed size or an unknown section is damage: the
// whole file is refused with its line number.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "link/calculator.h"

namespace moonrig {

// The most cells a grid may have: a file or workbook asking for more is refused. Far above
// what our tables need (19 x 389), far below what would exhaust the memory.
inline constexpr long long kMaxGridCells = 2'000'000;

struct GridTable {
    int columns = 0, rows = 0;
    int fixedColumns = 0, fixedRows = 0;
    std::vector<std::string> cells;   // row by row, columns × rows

    GridTable() = default;
    GridTable(int cols, int rowCount, int fixedCols = 0, int fixedRowCount = 0);
    // Sets the row count; the cells of rows that stay keep their text.
    void SetRowCount(int rowCount);
    // Empty for a cell outside the grid.
    const std::string& Cell(int column, int row) const;
    // Ignored outside the grid.
    void SetCell(int column, int row, std::string text);
    bool operator==(const GridTable&) const = default;
};

// The file's text, and back. `source` names the file in messages.
std::string GridToText(const GridTable& grid);
// On damage returns nothing and sets `error` to "<source>, line N: what is wrong".
std::optional<GridTable> GridFromText(const std::string& text, const std::string& source, std::string& error);
// Reads a grid file; a missing, unreadable or damaged file gives nothing and a message naming it.
std::optional<GridTable> ReadGridFile(const std::filesystem::path& file, std::string& error);
// Writes through a temporary file renamed into place; returns "" or what went wrong.
std::string WriteGridFile(const std::filesystem::path& file, const GridTable& grid);

// ---------------------------------------------------------------- reference yagi tables

inline constexpr std::array<int, 3> kReferenceBands{50, 144, 432};   // MHz
inline constexpr int kReferenceGridColumns = 19;
inline constexpr int kReferenceFirstRow = 3;          // rows 0..2 are headings
bool IsReferenceBand(int bandMHz);
const char* ReferenceGridFileName(int bandMHz);        // "Quarto 144.ini"
const char* ReferenceWorkbookFileName(int bandMHz);    // "Quarto 144.xls"
int ReferenceGridRowCount(int bandMHz);                // rows after loading: 221, 389, 188
int ReferenceRememberLimit(int bandMHz);               // remembered rows above it go back to the top
// The band a reference grid opens with for the main window's frequency: 144 above 500 MHz,
// the band itself at exactly 50, 144 or 432 MHz, else 0 (no table).
int ReferenceBandForFrequency(Real frequencyMHz);

// The figures of one reference table row, gains in dBd.
struct ReferenceRowFigures {
    std::string name;
    Real singleDbd = 0;
    Real spacingEm = 0, spacingHm = 0;
    Real array4Dbd = 0;
    Real taK = 3200;                     // 3200 K at 50 MHz, where the table has no column
    std::array<Real, 3> patternDb{};     // P1, P2, P3
    std::optional<Real> gOverTDb;        // no G/T column at 50 MHz
};

// Reads row `row` of a band's table. Nothing (and no error) for a heading row or a row whose
// name is empty; nothing and an error naming `source`, the row and the column when a figure is
// missing, not a number or outside what the station can hold.
std::optional<ReferenceRowFigures> ReadReferenceRow(const GridTable& grid, int bandMHz, int row,
                                                    const std::string& source, std::string& error);

// Applies row `row` of the band's table to the stations whose reference panels opened the grid
// (`YagiPickTarget`), with every follow-up: reference antenna temperature, pattern figures,
// reference stack, frequency, reference sky and the recalculation. Returns false when nothing
// was applied; `error` then says why if the row was damaged (the stations are untouched).
bool ApplyReferenceRow(Calculator& c, const GridTable& grid, int bandMHz, int row, const std::string& source,
                       std::string& error);

// A band panel click or the opening of the grid chose `bandMHz`'s table: the main window's
// frequency and band selector follow, and the table is the one in use.
void TakeReferenceBand(Calculator& c, int bandMHz);
// Remembered rows beyond the band's table go back to its first row (the grid's own row at
// 50 MHz to the first data row there, row 4).
void ResetRememberedRows(Calculator& c, int bandMHz, int& gridRow);

// ---------------------------------------------------------------- feed types grid

inline constexpr int kFeedGridColumns = 7;
inline constexpr int kFeedGridRows = 30;
inline constexpr int kFeedGridFirstRow = 2;
inline constexpr int kFeedLinkCount = 11;   // reference documents

struct GridCellRef {
    int column = 0, row = 0;
    bool operator==(const GridCellRef&) const = default;
};
// The name cell of a feed type: column 0 for types 0..27, column 4 for 28..52.
GridCellRef FeedGridCell(int feedType);
// The link cell beside it (column 1 or 5).
GridCellRef FeedLinkCell(int feedType);

struct FeedGridClick {
    int feedType = 0;        // the selection after the click
    int linkIndex = 0;       // the link cell's index after the click
    int selectColumn = 0;    // where the grid's selection ends up
};
// A click at (column, row) with the current selection and link index.
FeedGridClick FeedGridClickAt(int column, int row, int feedType, int linkIndex);

// The reference document of a link index 0..52: 0..10, or -1 (indices 40 and 44 have none).
int FeedLinkDocument(int linkIndex);

// How the feed types grid colours a feed's cell (the legend's four keys).
enum class FeedKind { None, Detailed, Basic, Offset, Linear };
FeedKind FeedKindOf(int feedType);

}  // namespace moonrig
