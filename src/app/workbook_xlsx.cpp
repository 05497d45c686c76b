/*
 * Turns the first worksheet of an .xlsx archive into a GridTable of texts. ImportXlsx opens the
 * archive through the Archive wrapper and loads the shared-string table. It finds the sheet's
 * member through FirstSheetPath, then streams the sheet's c elements, turning each into text
 * according to its t attribute. It collects those texts before sizing the grid to the largest
 * column and row seen. Each failure gives nothing and leaves a message naming the file in `error`;
 * ImportWorkbook chooses between this reader and the .xls one by extension.
 */
#include "workbook_xlsx.h"

#include <unzip.h>

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <map>
#include <vector>

namespace moonrig::app {

namespace {

class Archive {
public:
    // zip_ is null when the file does not open as an archive; ImportXlsx checks ok() before any
    // Read.
    explicit Archive(const std::filesystem::path& file) : zip_(unzOpen64(file.string().c_str())) {}
    ~Archive() {
        if (zip_) unzClose(zip_);
    }
    bool ok() const { return zip_ != nullptr; }

    // The member's bytes; nothing when it is missing or cannot be inflated.
    std::optional<QByteArray> Read(const std::string& name) {
        if (unzLocateFile(zip_, name.c_str(), 0) != UNZ_OK) return std::nullopt;
        if (unzOpenCurrentFile(zip_) != UNZ_OK) return std::nullopt;
        QByteArray out;
        char buf[65536];
        int n = 0;
        while ((n = unzReadCurrentFile(zip_, buf, sizeof buf)) > 0) {
            out.append(buf, n);
            if (out.size() > 256 * 1024 * 1024) break;   // no workbook of ours is near this
        }
        // Closing the member is where minizip reports a CRC mismatch for a fully read member; a
        // negative n from the loop is a read error.
        const bool crcOk = unzCloseCurrentFile(zip_) == UNZ_OK;
        if (n < 0 || !crcOk) return std::nullopt;
        return out;
    }

private:
    unzFile zip_;
};

// "AB12" → column 27, row 11 (from 0). A column is at most three letters A..Z (no
// sheet has more than "XFD"); anything else is not a cell.
bool CellRef(QStringView ref, int& column, int& row) {
    int i = 0, col = 0;
    for (; i < ref.size(); ++i) {
        const char32_t ch = QChar::toUpper(char32_t(ref[i].unicode()));
        if (ch < U'A' || ch > U'Z') break;
        // A fourth letter rejects the reference, so "ABCD1" is not a cell, while "XFD1" gives (24
        // × 26 + 6) × 26 + 4 = 16384, that is column 16383.
        if (i == 3) return false;
        col = col * 26 + static_cast<int>(ch - U'A' + 1);
    }
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    // col 0 means there were no letters, as in "12"; "A" alone and "A1x" fail toInt; "A0" fails r
    // < 1.
    if (col == 0 || !ok || r < 1) return false;
    column = col - 1;
    row = r - 1;
    return true;
}

// The archive path of the first sheet, from the workbook and its relationships.
std::string FirstSheetPath(Archive& zip) {
    // The fallback is used when either XML member is missing or no relationship matches the first
    // sheet's id.
    const std::string fallback = "xl/worksheets/sheet1.xml";
    const auto book = zip.Read("xl/workbook.xml");
    const auto rels = zip.Read("xl/_rels/workbook.xml.rels");
    if (!book || !rels) return fallback;
    QString id;
    for (QXmlStreamReader x(*book); !x.atEnd();) {
        // Only the first sheet element is read; name() gives the local name, so the namespaced
        // r:id attribute matches "id".
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"sheet") {
            for (const auto& a : x.attributes())
                if (a.name() == u"id") id = a.value().toString();
            break;
        }
    }
    for (QXmlStreamReader x(*rels); !x.atEnd();) {
        if (x.readNext() != QXmlStreamReader::StartElement || x.name() != u"Relationship") continue;
        if (x.attributes().value("Id") != id) continue;
        QString target = x.attributes().value("Target").toString();
        // A Target beginning with "/" is taken from the archive root; any other is taken under
        // xl/, so "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
        if (target.startsWith('/')) return target.mid(1).toStdString();
        return ("xl/" + target).toStdString();
    }
    return fallback;
}

// The text of every <t> inside the current element, up to its end.
QString ElementText(QXmlStreamReader& x, QStringView end) {
    QString text;
    while (!x.atEnd()) {
        const auto t = x.readNext();
        // Every t is appended, so a text split into formatted runs comes back whole;
        // readElementText consumes up to that t's end tag.
        if (t == QXmlStreamReader::StartElement && x.name() == u"t") text += x.readElementText();
        else if (t == QXmlStreamReader::EndElement && x.name() == end) break;
    }
    return text;
}

}  // namespace

std::optional<GridTable> ImportXlsx(const std::filesystem::path& file, const files::ImportProgress& progress,
                                    std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "File not found: " + file.string();
        return std::nullopt;
    }
    Archive zip(file);
    if (!zip.ok()) {
        error = file.string() + " is not a workbook that can be read (.xlsx)";
        return std::nullopt;
    }
    std::vector<QString> shared;
    if (const auto sst = zip.Read("xl/sharedStrings.xml")) {
        for (QXmlStreamReader x(*sst); !x.atEnd();)
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"si") shared.push_back(ElementText(x, u"si"));
    }
    const std::string sheetPath = FirstSheetPath(zip);
    const auto sheet = zip.Read(sheetPath);
    if (!sheet) {
        error = file.string() + ": its first sheet (" + sheetPath + ") is missing or damaged";
        return std::nullopt;
    }

    struct CellText {
        int column, row;
        std::string text;
    };
    std::vector<CellText> cells;
    int columns = 0, rows = 0;
    QXmlStreamReader x(*sheet);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement || x.name() != u"c") continue;
        int c = 0, r = 0;
        // References beyond 1000 columns or 100000 rows fail the whole import, just like
        // unreadable ones.
        if (!CellRef(x.attributes().value("r"), c, r) || c >= 1000 || r >= 100000) {
            error = file.string() + ": a cell reference \"" + x.attributes().value("r").toString().toStdString() +
                    "\" that is not a cell";
            return std::nullopt;
        }
        const QString type = x.attributes().value("t").toString();
        QString value, inlineText;
        // Reads up to this cell's end tag, keeping its v value and any inline is text.
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::StartElement && x.name() == u"v") value = x.readElementText();
            else if (t == QXmlStreamReader::StartElement && x.name() == u"is") inlineText = ElementText(x, u"is");
            else if (t == QXmlStreamReader::EndElement && x.name() == u"c") break;
        }
        std::string text;
        if (type == "s") {
            bool ok = false;
            const int i = value.toInt(&ok);
            if (!ok || i < 0 || i >= static_cast<int>(shared.size())) {
                error = file.string() + ", row " + std::to_string(r) + ", column " + std::to_string(c) +
                        ": a shared text that is not in the workbook";
                return std::nullopt;
            }
            text = shared[static_cast<std::size_t>(i)].toStdString();
        } else if (type == "inlineStr") {
            text = inlineText.toStdString();
        } else if (type == "str" || type == "e" || type == "b") {
            text = value.toStdString();
        } else if (!value.isEmpty()) {
            bool ok = false;
            const double d = value.toDouble(&ok);
            // Numeric values are rewritten through NumberText; a value that does not parse as a
            // double is kept as written, and a cell with no value keeps an empty text.
            text = ok ? files::NumberText(d) : value.toStdString();
        }
        // The grid's size follows the largest indices, so a single cell at C5 makes it 3 columns
        // by 5 rows.
        columns = std::max(columns, c + 1);
        rows = std::max(rows, r + 1);
        cells.push_back({c, r, std::move(text)});
    }
    // The loop above also ends when the reader hits an error, so a damaged sheet is caught here
    // rather than inside it.
    if (x.hasError()) {
        error = file.string() + ": the sheet's XML is damaged (" + x.errorString().toStdString() + ")";
        return std::nullopt;
    }
    if (cells.empty()) {
        error = file.string() + ": its first sheet is empty";
        return std::nullopt;
    }
    // The product is taken in long long before it is compared with kMaxGridCells.
    if (static_cast<long long>(columns) * rows > kMaxGridCells) {
        error = file.string() + ": its first sheet is too large";
        return std::nullopt;
    }
    GridTable g(columns, rows);
    int done = 0;
    const int total = static_cast<int>(cells.size());
    for (auto& cell : cells) {
        g.SetCell(cell.column, cell.row, std::move(cell.text));
        // Progress is reported every 64 cells and once at the end: 130 cells give calls at 64, 128
        // and 130.
        if (progress && (++done % 64 == 0 || done == total)) progress(done, total);
    }
    return g;
}

std::optional<GridTable> ImportWorkbook(const std::filesystem::path& file, const files::ImportProgress& progress,
                                        std::string& error) {
    std::string ext = file.extension().string();
    // Lowercasing lets ".XLSX" match; every other extension, or none, goes to ImportXls.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (ext == ".xlsx") return ImportXlsx(file, progress, error);
    return files::ImportXls(file, progress, error);
}

}  // namespace moonrig::app
