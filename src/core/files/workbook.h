#pragma once
// Reading the first sheet of a spreadsheet workbook into a grid of texts. The binary .xls
// format is read here through libfreexl; the .xlsx reader needs an XML reader and lives with the
// windows (app/workbook_xlsx.h). Numbers come in as their shortest decimal text ("12.44").
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "antenna/reference_grid.h"

namespace moonrig::files {

// Called with the rows done and the rows in all, as the import goes on.
using ImportProgress = std::function<void(int done, int total)>;

// The shortest text that reads back as the same double; whole numbers without a point.
std::string NumberText(double v);

// How long the reading of an .xls workbook may take before it is given up as damaged; ours
// take milliseconds.
inline constexpr std::chrono::seconds kXlsReadDeadline{5};

// The first sheet of an .xls workbook (BIFF5/BIFF8). A missing, unreadable or damaged workbook
// gives nothing and a message naming the file. The reading runs in a child process, so that
// no workbook can crash or hang the program.
std::optional<GridTable> ImportXls(const std::filesystem::path& file, const ImportProgress& progress,
                                   std::string& error);

// An imported sheet placed into a grid of the window's layout: at least `columns` columns, the
// sheet's rows, the window's fixed rows and columns.
GridTable FitImportedSheet(const GridTable& sheet, int columns, int fixedColumns, int fixedRows);

}  // namespace moonrig::files
