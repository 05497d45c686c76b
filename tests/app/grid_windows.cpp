// The reference yagi window, the feed types window and the .xlsx import.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <charconv>

#include "files/source_dir.h"
#include "antenna/antenna.h"
#include "antenna/feed_table.h"
#include "app_fixture.h"
#include "grid_table.h"
#include "grid_windows.h"
#include "workbook_xlsx.h"

using namespace moonrig;
using namespace moonrig::app;
using moonrig::testing::WindowUnderTest;

namespace {

const QString kSource = QString::fromStdString(moonrig::SourceDirectory().string());

bool SameCell(const std::string& a, const std::string& b) {
    if (a == b) return true;
    double x = 0, y = 0;
    return std::from_chars(a.data(), a.data() + a.size(), x).ec == std::errc() &&
           std::from_chars(b.data(), b.data() + b.size(), y).ec == std::errc() && x == y;
}

}  // namespace

class GridWindows : public QObject {
    Q_OBJECT
private slots:
    void referenceGridFrom1296();
    void feedTypesClicksAndLinks();
    void xlsxMatchesTheGridFiles();
    void screenshots();
};

void GridWindows::referenceGridFrom1296() {
    WindowUnderTest t;
    MainWindow& w = *t.window;
    QCOMPARE(t.calc.link.Frequency, 1296.0L);
    SelectYagi(t.calc, Station::A);
    w.refreshFromModel();
    t.prompter.shown.clear();
    ReferenceGridWindow* g = w.openReferenceGrid(Station::A);
    QVERIFY(g->isVisible());
    QVERIFY(!w.isVisible());
    QCOMPARE(g->tableBand(), 144);
    QCOMPARE(t.calc.link.Frequency, 144.0L);
    QCOMPARE(t.calc.link.BandIndex, 1);
    QCOMPARE(g->grid()->grid().rows, 389);
    QVERIFY(g->bandPanel(144)->styleSheet().contains("#faaa03"));
    QVERIFY(g->bandPanel(50)->styleSheet().isEmpty());
    // The first row is applied at once.
    const StationParams& a = t.calc.st(Station::A);
    QVERIFY(a.ReferenceYagi);
    QCOMPARE(QString::fromStdString(a.YagiTypeName), g->grid()->cellText(0, 3));
    QCOMPARE(t.calc.link.TSky, 300.0L);
    QCOMPARE(QString::fromStdString(t.calc.display.at(Station::A, StationPanel::TSkyCaption).text), QString("Reference"));

    // A click on another row applies it; the 432 MHz panel loads that table.
    g->grid()->selectCell(0, 6);
    QTest::mouseClick(g->grid()->viewport(), Qt::LeftButton, {},
                      g->grid()->visualRect(g->grid()->gridModel()->index(6, 0)).center());
    QCOMPARE(g->gridRow(), 6);
    QCOMPARE(QString::fromStdString(a.YagiTypeName), g->grid()->cellText(0, 6));
    QTest::mouseClick(g->bandPanel(432), Qt::LeftButton);
    QCOMPARE(g->tableBand(), 432);
    QCOMPARE(t.calc.link.BandIndex, 3);
    QCOMPARE(t.calc.link.TSky, 40.0L);
    QVERIFY(t.prompter.shown.empty());

    // The maintenance buttons: the grid holds the 432 MHz table, so saving 144 is refused.
    g->saveIni(144);
    QCOMPARE(QString::fromStdString(t.prompter.shown.back().prompt.text), QString("Attempting to save wrong file .. aborting"));
    g->saveIni(432);
    QCOMPARE(QString::fromStdString(t.prompter.shown.back().prompt.text),
             QString("The Quarto 432 mHz Data Base File has been updated."));

    // Any other key returns to the main window.
    QTest::keyClick(g->grid(), Qt::Key_Return);
    QVERIFY(!g->isVisible());
    QVERIFY(w.isVisible());
}

void GridWindows::feedTypesClicksAndLinks() {
    WindowUnderTest t;
    MainWindow& w = *t.window;
    t.calc.st(Station::A).FeedType = 30;
    FeedTypesWindow* f = w.openFeedTypes(Station::A);
    QStringList opened;
    f->setLinkOpener([&](const QString& a) {
        opened << a;
        return true;
    });
    QCOMPARE(f->grid()->currentColumn(), 4);
    QCOMPARE(f->grid()->currentRow(), 4);
    QCOMPARE(QString::fromStdString(f->grid()->grid().Cell(0, 2)), QString(FeedTable[0].label));

    // A name cell picks the feed type for the station and evaluates it.
    f->clickCell(0, 8);
    QCOMPARE(t.calc.st(Station::A).FeedType, 6);
    QCOMPARE(QString::fromStdString(t.calc.st(Station::A).FeedName), QString(FeedTable[6].label));
    f->clickCell(4, 0);
    QCOMPARE(t.calc.st(Station::A).FeedType, 28);

    // Link index 40: the question, then nothing opens.
    f->grid()->selectCell(5, 14);
    t.prompter.answers.push_back(PromptAnswer::Yes);
    QTest::keyClick(f->grid(), Qt::Key_Space);
    QCOMPARE(t.prompter.shown.size(), size_t(1));
    QCOMPARE(QString::fromStdString(t.prompter.shown[0].prompt.text),
             QString("You have selected to view a Web Site address.\r\rAre you sure you wish to proceed ?\r"));
    QCOMPARE(t.prompter.shown[0].prompt.offsetX, 425);
    QVERIFY(opened.isEmpty());
    // Index 0, answered No, then Yes.
    f->grid()->selectCell(1, 2);
    t.prompter.answers.push_back(PromptAnswer::No);
    QTest::keyClick(f->grid(), Qt::Key_Space);
    QVERIFY(opened.isEmpty());
    t.prompter.answers.push_back(PromptAnswer::Yes);
    QTest::keyClick(f->grid(), Qt::Key_Space);
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened[0].endsWith("help/feeds/feeds00.html"));
    QVERIFY(QFile::exists(QUrl(opened[0]).toLocalFile()));

    // The space bar on a name cell closes the window.
    f->grid()->selectCell(0, 5);
    QTest::keyClick(f->grid(), Qt::Key_Space);
    QVERIFY(!f->isVisible());
    QVERIFY(w.isVisible());
}

void GridWindows::xlsxMatchesTheGridFiles() {
    const std::pair<const char*, const char*> pairs[] = {{"FeedTypes.xlsx", "FeedTypes.ini"},
                                                         {"Quarto 432.xlsx", "Quarto 432.ini"}};
    for (const auto& [book, ini] : pairs) {
        std::string error;
        const auto grid = ReadGridFile((kSource + "/data/" + ini).toStdString(), error);
        QVERIFY2(grid.has_value(), error.c_str());
        int last = 0, total = -1;
        const auto sheet = ImportXlsx((kSource + "/tests/data/" + book).toStdString(),
                                      [&](int done, int all) {
                                          QVERIFY(done > last);
                                          last = done;
                                          total = all;
                                      },
                                      error);
        QVERIFY2(sheet.has_value(), error.c_str());
        QCOMPARE(last, total);
        for (int r = 0; r < grid->rows; ++r)
            for (int c = 0; c < grid->columns; ++c)
                QVERIFY2(SameCell(sheet->Cell(c, r), grid->Cell(c, r)),
                         qPrintable(QString("%1 row %2 column %3").arg(book).arg(r).arg(c)));
    }
    // Missing, cut short, and not a zip.
    QTemporaryDir dir;
    std::string error;
    QVERIFY(!ImportXlsx(dir.filePath("none.xlsx").toStdString(), {}, error));
    QVERIFY(error.find("none.xlsx") != std::string::npos);
    QFile whole(kSource + "/tests/data/FeedTypes.xlsx");
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    for (const auto& [name, content] : {std::pair{"cut.xlsx", bytes.left(bytes.size() / 2)},
                                        std::pair{"text.xlsx", QByteArray("not a workbook")}}) {
        QFile out(dir.filePath(name));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
        out.close();
        QVERIFY(!ImportXlsx(dir.filePath(name).toStdString(), {}, error));
        QVERIFY2(error.find(name) != std::string::npos, error.c_str());
    }
}

void GridWindows::screenshots() {
    const QString out = QString::fromLocal8Bit(qgetenv("MOONRIG_SCREENSHOT_DIR"));
    if (out.isEmpty()) QSKIP("MOONRIG_SCREENSHOT_DIR is not set");
    WindowUnderTest t;
    MainWindow& w = *t.window;
    SelectYagi(t.calc, Station::A);
    w.refreshFromModel();
    ReferenceGridWindow* g = w.openReferenceGrid(Station::A);
    QTest::qWait(200);
    QVERIFY(g->grab().save(QDir(out).filePath("reference-yagi-grid.png")));
    g->close();
    SelectDish(t.calc, Station::A);
    w.refreshFromModel();
    FeedTypesWindow* f = w.openFeedTypes(Station::A);
    QTest::qWait(200);
    QVERIFY(f->grab().save(QDir(out).filePath("feed-types-grid.png")));
}

QTEST_MAIN(GridWindows)
#include "grid_windows.moc"
