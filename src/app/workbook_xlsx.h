#pragma once
// Reading the first sheet of an .xlsx workbook into a grid of texts: the archive through
// minizip, the sheet's XML through QXmlStreamReader.
#include <filesystem>
#include <optional>
#include <string>

#include "files/workbook.h"

namespace moonrig::app {

// A missing or damaged workbook gives nothing and a message naming the file.
std::optional<GridTable> ImportXlsx(const std::filesystem::path& file, const files::ImportProgress& progress,
                                    std::string& error);

// .xls through the core's reader, .xlsx through the one above, by the file's extension.
std::optional<GridTable> ImportWorkbook(const std::filesystem::path& file, const files::ImportProgress& progress,
                                        std::string& error);

}  // namespace moonrig::app
