// Importing the committed .xls workbooks: the same cells as the grid files they were written from.
#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>

#include "files/workbook.h"
#include "temp_dir.h"
#include "files/source_dir.h"

using namespace moonrig;

namespace {

// Repository root used for every input: the grid files under data and the committed workbooks
// under tests/data.
const std::filesystem::path kSource = moonrig::SourceDirectory();

// A cell of the workbook matches the grid file's when the texts agree or both are the same number.
void ExpectSameCells(const GridTable& imported, const GridTable& grid) {
    // Only the grid's own rows and columns are walked, so cells of the imported table outside that
    // extent are never compared; Cell takes the column first, then the row.
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c) {
            const std::string& a = imported.Cell(c, r);
            const std::string& b = grid.Cell(c, r);
            if (a == b) continue;
            // from_chars succeeds when the text begins with a number, so "6" and "6.0" both read
            // as 6 and match; an empty cell fails to parse and so only matches an identical empty
            // cell, which the equality test above already passed.
            double x = 0, y = 0;
            const bool nx = std::from_chars(a.data(), a.data() + a.size(), x).ec == std::errc();
            const bool ny = std::from_chars(b.data(), b.data() + b.size(), y).ec == std::errc();
            // Fails when either text is not numeric or the two numbers differ, naming the row, the
            // column and both texts.
            EXPECT_TRUE(nx && ny && x == y) << "row " << r << " column " << c << ": \"" << a << "\" vs \"" << b << "\"";
        }
}

// Fixture over TempDirTest constructed with "workbook"; the damaged-file test writes its files
// through it and looks in dir_.
class Workbooks : public moonrig::testing::TempDirTest {
protected:
    Workbooks() : TempDirTest("workbook") {}
};

}  // namespace

TEST_F(Workbooks, XlsSheetsMatchTheGridFiles) {
    // Each reference band is checked on its own; SCOPED_TRACE adds the band to every failure
    // inside the iteration.
    for (int band : kReferenceBands) {
        SCOPED_TRACE(band);
        std::string error;
        const auto grid = ReadGridFile(kSource / "data" / ReferenceGridFileName(band), error);
        ASSERT_TRUE(grid) << error;
        // The progress callback must report strictly increasing done counts; last keeps the final
        // done, total the final all, and calls counts how often it ran.
        int calls = 0, last = 0, total = 0;
        const auto sheet = files::ImportXls(kSource / "tests" / "data" / ReferenceWorkbookFileName(band),
                                            [&](int done, int all) {
                                                EXPECT_GT(done, last);
                                                last = done;
                                                total = all;
                                                ++calls;
                                            },
                                            error);
        ASSERT_TRUE(sheet) << error;
        EXPECT_GT(calls, 0);
        // Progress must end complete: the last done equals the last reported total.
        EXPECT_EQ(last, total);
        // The sheet is reshaped before comparing; the test requires only that it come out with
        // kReferenceGridColumns columns.
        const GridTable fitted = files::FitImportedSheet(*sheet, kReferenceGridColumns, 1, 3);
        EXPECT_EQ(fitted.columns, kReferenceGridColumns);
        ExpectSameCells(fitted, *grid);
        // The imported table gives the same row figures.
        for (int row = kReferenceFirstRow; row < fitted.rows; ++row) {
            std::string e1, e2;
            const auto a = ReadReferenceRow(fitted, band, row, "x", e1);
            const auto b = ReadReferenceRow(*grid, band, row, "x", e2);
            ASSERT_EQ(a.has_value(), b.has_value()) << row << e1 << e2;
            if (a) {
                EXPECT_EQ(a->name, b->name);
                EXPECT_EQ(a->array4Dbd, b->array4Dbd);
            }
        }
    }
}

TEST_F(Workbooks, MissingAndDamagedAreRefusedNamingTheFile) {
    std::string error;
    // The file does not exist in the temporary directory; with no progress callback the import
    // must fail and its error must contain the file name.
    EXPECT_FALSE(files::ImportXls(dir_ / "Quarto 50.xls", {}, error));
    EXPECT_NE(error.find("Quarto 50.xls"), std::string::npos) << error;

    // A workbook cut short, and a text file named .xls.
    const Bytes whole = Read(kSource / "tests" / "data" / "Quarto 144.xls");
    // Keeps the first third of the workbook's bytes, e.g. 10000 of 30000, so the import sees a
    // file cut off mid-structure.
    const auto cut = Write("cut.xls", Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 3)));
    EXPECT_FALSE(files::ImportXls(cut, {}, error));
    EXPECT_NE(error.find("cut.xls"), std::string::npos) << error;
    // Plain text with an .xls name, so the content is not a workbook at all.
    const auto text = Write("text.xls", Bytes{'R', '1', 'C', '1', '=', 'x', '\n'});
    EXPECT_FALSE(files::ImportXls(text, {}, error));
    EXPECT_NE(error.find("text.xls"), std::string::npos) << error;
}

TEST(WorkbookNumbers, ShortestTexts) {
    // NumberText gives the shortest text: 6.0 loses its fraction, negative zero loses its sign,
    // and 1e300 * 1e300 overflows to infinity, which gives an empty string.
    EXPECT_EQ(files::NumberText(12.44), "12.44");
    EXPECT_EQ(files::NumberText(6.0), "6");
    EXPECT_EQ(files::NumberText(-0.0), "0");
    EXPECT_EQ(files::NumberText(-24.23), "-24.23");
    EXPECT_EQ(files::NumberText(1e300 * 1e300), "");
}
