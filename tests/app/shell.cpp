// The application shell around the main window: message boxes at the
// window's corner, printing an image of the window, the help pages and the
// hint timing.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <memory>

#include "help_window.h"
#include "hint_timing.h"
#include "print_window.h"
#include "program_dir.h"
#include "qt_prompter.h"

using namespace moonrig;
using namespace moonrig::app;

namespace {
void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

class ShellTest : public QObject {
    Q_OBJECT
private slots:
    void messageBoxesSitAtTheCornerPlusTheOffset();
    void printsAnImageOfTheWindowToPdf();
    void helpOpensOnTheQuickSetUpProcedure();
    void disabledHintsNeverShow();
};

void ShellTest::messageBoxesSitAtTheCornerPlusTheOffset() {
    QWidget anchor;
    anchor.setGeometry(120, 80, 400, 300);
    anchor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&anchor));
    Prompt p;
    p.type = PromptType::Confirmation;
    p.buttons = PromptButtons::YesNo;
    p.text = "Do you wish to make the Moon Distance\r   equal to the current distance ?";
    p.offsetX = 425;
    p.offsetY = 325;
    std::unique_ptr<QMessageBox> box(QtPrompter::makeBox(p, &anchor));
    QCOMPARE(box->pos(), anchor.frameGeometry().topLeft() + QPoint(425, 325));
    QCOMPARE(box->text(), QString("Do you wish to make the Moon Distance\n   equal to the current distance ?"));
    QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));   // the safe answer

    // The real prompter: the answer comes back from the box the user clicks.
    QtPrompter prompter(&anchor);
    QTimer::singleShot(0, [] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(shown);
        shown->button(QMessageBox::Yes)->click();
    });
    QCOMPARE(prompter.ask(p), PromptAnswer::Yes);

    // A note given while the window is not on screen waits for it; a question never waits.
    QWidget hidden;
    QtPrompter early(&hidden);
    Prompt note;
    note.text = "File not found";
    QCOMPARE(early.ask(note), PromptAnswer::Ok);   // returned at once, nothing modal
    QVERIFY(!QApplication::activeModalWidget());
    hidden.show();
    QString shownText;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        shownText = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    early.showDeferred();
    QCOMPARE(shownText, QString("File not found"));
}

void ShellTest::printsAnImageOfTheWindowToPdf() {
    QWidget window;
    window.resize(300, 200);
    window.show();
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);   // "Print to File (PDF)": no printer needed
    printer.setOutputFileName(dir.filePath("window.pdf"));
    QVERIFY(PrintWindowImage(window, printer));
    const QByteArray pdf = ReadFile(dir.filePath("window.pdf"));
    QVERIFY(pdf.startsWith("%PDF"));
    QVERIFY(pdf.contains("/Image"));
}

void ShellTest::helpOpensOnTheQuickSetUpProcedure() {
    // A program directory made before the pages existed falls back to the shipped ones.
    QTemporaryDir user;
    const QString folder = HelpDirectory(user.path(), ShippedDataDirectory());
    QCOMPARE(folder, QDir(ShippedDataDirectory()).filePath("help"));
    WriteFile(user.filePath("help/index.html"), "<html><head><title>own</title></head></html>");
    QCOMPARE(HelpDirectory(user.path(), ShippedDataDirectory()), user.filePath("help"));

    HelpWindow help(folder);
    help.showContents();
    QVERIFY(help.isVisible());
    QCOMPARE(help.browser()->documentTitle(), QString("Moonrig help"));
    QVERIFY(help.browser()->toPlainText().contains("Quick set up procedure"));

    // Without the pages the window says where it looked instead of staying blank.
    HelpWindow missing(user.filePath("nowhere"));
    missing.showContents();
    QVERIFY(missing.browser()->toPlainText().contains("not found"));
}

void ShellTest::disabledHintsNeverShow() {
    HintTiming hints;
    QWidget w;
    w.setToolTip("Data input multiplier");
    w.resize(100, 40);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QPoint at(10, 10);
    auto ask = [&] {
        QHelpEvent e(QEvent::ToolTip, at, w.mapToGlobal(at));
        QApplication::sendEvent(&w, &e);
    };
    hints.apply(3);   // "Disable Hints"
    QCOMPARE(HintTimingFor(3).item, "Disable Hints");
    ask();
    QVERIFY(!QToolTip::isVisible());
    hints.apply(0);   // "8 seconds"
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 250);
    ask();
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QString("Data input multiplier"));
    QToolTip::hideText();
}

QTEST_MAIN(ShellTest)
#include "shell.moc"
