// Windows are placed by their frame and always lie whole on a screen: the
// rule over a table of screen layouts, then the main window and a secondary
// window on two screens where a remembered placement is off every screen or
// absurd.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <climits>

#include "app_fixture.h"
#include "placement.h"
#include "qt_prompter.h"
#include "settings.h"

using namespace moonrig;
using namespace moonrig::app;

namespace {

// The screens of the window tests: a primary screen and one to its right.
const QRect kPrimary(0, 0, 1600, 1000);
const QRect kRight(1600, 0, 1280, 1024);

QString Rect(const QRect& r) { return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

bool WholeOnAScreen(const QRect& frame) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->availableGeometry().contains(frame)) return true;
    return false;
}

}  // namespace

class PlacementTest : public QObject {
    Q_OBJECT
private slots:
    void theRuleHoldsAFrameToTheScreens();
    void theMainWindowStartsOnAScreen();
    void secondaryWindowsAndMessagesStayOnTheScreen();
};

void PlacementTest::theRuleHoldsAFrameToTheScreens() {
    const QRect fallback(10, 10, 1040, 790);
    const QSize minimum(1040, 790);
    const QList<QRect> twoScreens{QRect(0, 0, 1600, 970), QRect(1600, 0, 1280, 1024)};
    const QList<QRect> leftOfPrimary{QRect(0, 0, 1920, 1080), QRect(-1280, 56, 1280, 1024)};
    const struct {
        const char* name;
        QList<QRect> screens;
        WantedFrame wanted;
        QRect want;
    } cases[] = {
        {"whole on the primary screen", twoScreens, {100, 50, 1100, 800}, QRect(100, 50, 1100, 800)},
        {"whole on the second screen", twoScreens, {1700, 100, 1100, 800}, QRect(1700, 100, 1100, 800)},
        {"title bar above the top", twoScreens, {200, -10, 1100, 800}, QRect(200, 0, 1100, 800)},
        {"over the bottom of the screen", twoScreens, {200, 600, 1100, 800}, QRect(200, 170, 1100, 800)},
        {"across both, mostly on the primary", twoScreens, {1000, 20, 1100, 800}, QRect(500, 20, 1100, 800)},
        {"across both, mostly on the second", twoScreens, {1400, 20, 1100, 800}, QRect(1600, 20, 1100, 800)},
        {"on a screen left of the primary", leftOfPrimary, {-1200, 100, 1100, 800}, QRect(-1200, 100, 1100, 800)},
        {"larger than its screen", twoScreens, {50, 50, 3000, 2000}, QRect(0, 0, 1600, 970)},
        {"a second screen that went away", {QRect(0, 0, 1600, 970)}, {1700, 100, 1100, 800}, fallback},
        {"far right of every screen", twoScreens, {5000, 100, 1100, 800}, fallback},
        {"below every screen", twoScreens, {100, 3000, 1100, 800}, fallback},
        {"width -2^31", twoScreens, {10, 10, INT_MIN, 800}, fallback},
        {"top 2^31-1", twoScreens, {10, INT_MAX, 1100, 800}, fallback},
        {"left -2^31, width 2^31-1", twoScreens, {INT_MIN, 10, INT_MAX, 800}, fallback},
        {"no height", twoScreens, {10, 10, 1100, 0}, fallback},
        {"a screen smaller than the least size", {QRect(0, 0, 800, 600)}, {30, 40, 1100, 800},
         QRect(0, 0, 1040, 790)},
        {"the default on a screen smaller than it", {QRect(0, 0, 800, 600)}, {5000, 40, 1100, 800},
         QRect(0, 0, 1040, 790)},
        {"no screens: as it stands", {}, {-5, 7, 1100, 800}, QRect(-5, 7, 1100, 800)},
        {"no screens, absurd: the default", {}, {INT_MIN, INT_MAX, INT_MIN, 800}, fallback},
    };
    for (const auto& c : cases) {
        const QRect got = HoldToScreens(c.wanted, c.screens, fallback, minimum);
        QVERIFY2(got == c.want, qPrintable(QString("%1: want %2, got %3").arg(c.name, Rect(c.want), Rect(got))));
    }
}

void PlacementTest::theMainWindowStartsOnAScreen() {
    QCOMPARE(QGuiApplication::screens().size(), 2);
    const struct {
        const char* name;
        const char* ini;
        QPoint wantCorner;   // of the frame
        QSize wantSize;      // inside the frame
    } cases[] = {
        {"on the second screen", "Left=1700\nTop=40\nWidth=1100\nHeight=800\n", QPoint(1700, 40), QSize(1100, 800)},
        {"off every screen", "Left=9000\nTop=40\nWidth=1100\nHeight=800\n", QPoint(10, 10), QSize(1032, 758)},
        {"absurd", "Left=10\nTop=2147483647\nWidth=-2147483648\nHeight=800\n", QPoint(10, 10), QSize(1032, 758)},
        // Mostly on the primary screen: pulled back whole onto it (the frame is 2 px each side).
        {"over the right edge", "Left=1000\nTop=40\nWidth=1100\nHeight=800\n", QPoint(1600 - 1104, 40),
         QSize(1100, 800)},
        {"mostly on the second screen", "Left=1300\nTop=-30\nWidth=1100\nHeight=800\n", QPoint(1600, 10),
         QSize(1100, 800)},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString program = dir.filePath("program");
        QVERIFY(QDir().mkpath(program));
        QFile ini(Settings::pathIn(program));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QByteArray("[placement]\n") + c.ini);
        ini.close();
        Calculator calc;
        testing::UseFixedSky(calc);
        ScriptedPrompter prompter;
        calc.prompter = &prompter;
        MainWindow w(calc, program);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const QString got = QString("frame %1, inside %2").arg(Rect(w.frameGeometry()), Rect(w.geometry()));
        QVERIFY2(w.frameGeometry().topLeft() == c.wantCorner && w.size() == c.wantSize,
                 qPrintable(QString("%1: %2").arg(c.name, got)));
        QVERIFY2(WholeOnAScreen(w.frameGeometry()), qPrintable(QString("%1: %2").arg(c.name, got)));
        // What is written back is where the user has it.
        w.close();
        const SettingsValues back = Settings(Settings::pathIn(program)).load();
        QCOMPARE(QPoint(back.placement.Left, back.placement.Top), c.wantCorner);
        QCOMPARE(QSize(back.placement.Width, back.placement.Height), c.wantSize);
    }
}

void PlacementTest::secondaryWindowsAndMessagesStayOnTheScreen() {
    testing::WindowUnderTest t;
    MainWindow& w = *t.window;
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const struct {
        Tab tab;
        QPoint offset;
    } windows[] = {{Tab::RxPerformance, {0, 0}}, {Tab::HomeData, {300, 150}}, {Tab::SourcePos, {300, 150}}};
    // Where there is room, each frame starts at its offset from the main window's frame.
    w.move(100, 80);
    for (const auto& s : windows) {
        w.navigate(s.tab);
        QWidget* sw = w.secondaryWindow(s.tab);
        QVERIFY(sw && sw->isVisible());
        QCOMPARE(sw->frameGeometry().topLeft(), w.frameGeometry().topLeft() + s.offset);
        sw->close();
        QTRY_VERIFY(!sw->isVisible());
    }
    // The main window pushed towards the bottom right of the primary screen:
    // the windows opened at offsets from its corner would reach past the edges.
    w.move(1200, 600);
    for (const auto& s : windows) {
        w.navigate(s.tab);
        QWidget* sw = w.secondaryWindow(s.tab);
        QVERIFY2(WholeOnAScreen(sw->frameGeometry()), qPrintable(Rect(sw->frameGeometry())));
        sw->close();
        QTRY_VERIFY(!sw->isVisible());
    }
    // A message box at the corner offset, likewise.
    Prompt p;
    p.text = "A note";
    std::unique_ptr<QMessageBox> box(QtPrompter::makeBox(p, &w));
    QVERIFY2(WholeOnAScreen(QRect(box->pos(), box->size())), qPrintable(Rect(QRect(box->pos(), box->size()))));
}

int main(int argc, char** argv) {
    // Two screens side by side, as the window system would report them.
    QTemporaryDir dir;
    const QString config = dir.filePath("screens.json");
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly)) return 2;
    f.write(QString(R"({"windowFrameMargins": true, "screens": [
        {"name": "primary", "x": %1, "y": %2, "width": %3, "height": %4},
        {"name": "right", "x": %5, "y": %6, "width": %7, "height": %8}]})")
                .arg(kPrimary.x()).arg(kPrimary.y()).arg(kPrimary.width()).arg(kPrimary.height())
                .arg(kRight.x()).arg(kRight.y()).arg(kRight.width()).arg(kRight.height())
                .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    QApplication app(argc, argv);
    PlacementTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "placement_test.moc"
