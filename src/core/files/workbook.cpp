// The .xls reader over libfreexl.
#include "files/workbook.h"

#include <freexl.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace moonrig::files {

std::string NumberText(double v) {
    if (!std::isfinite(v)) return "";
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc()) return "";
    std::string s(buf, p);
    if (s == "-0") s = "0";
    return s;
}

std::optional<GridTable> ImportXls(const std::filesystem::path& file, const ImportProgress& progress,
                                   std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "File not found: " + file.string();
        return std::nullopt;
    }
    const void* handle = nullptr;
    if (freexl_open(file.string().c_str(), &handle) != FREEXL_OK) {
        if (handle) freexl_close(handle);
        error = file.string() + " is not a workbook that can be read (.xls)";
        return std::nullopt;
    }
    struct Closer {
        const void* h;
        ~Closer() { freexl_close(h); }
    } closer{handle};
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) {
        error = file.string() + ": its first sheet cannot be read";
        return std::nullopt;
    }
    if (rows == 0 || cols == 0 || rows > 100000 || cols > 1000) {
        error = file.string() + ": its first sheet is empty or too large";
        return std::nullopt;
    }
    GridTable g(cols, static_cast<int>(rows));
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) {
                error = file.string() + ", row " + std::to_string(r) + ", column " + std::to_string(c) +
                        ": the cell cannot be read";
                return std::nullopt;
            }
            std::string text;
            switch (v.type) {
            case FREEXL_CELL_INT: text = std::to_string(v.value.int_value); break;
            case FREEXL_CELL_DOUBLE: text = NumberText(v.value.double_value); break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                if (v.value.text_value) text = v.value.text_value;
                break;
            default: break;
            }
            g.SetCell(c, static_cast<int>(r), std::move(text));
        }
        if (progress) progress(static_cast<int>(r) + 1, static_cast<int>(rows));
    }
    return g;
}

GridTable FitImportedSheet(const GridTable& sheet, int columns, int fixedColumns, int fixedRows) {
    GridTable g(std::max(columns, sheet.columns), sheet.rows, fixedColumns, std::min(fixedRows, sheet.rows));
    g.fixedColumns = std::min(fixedColumns, g.columns);
    for (int r = 0; r < sheet.rows; ++r)
        for (int c = 0; c < sheet.columns; ++c) g.SetCell(c, r, sheet.Cell(c, r));
    return g;
}

}  // namespace moonrig::files
