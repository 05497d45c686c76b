// The pictures of the main window and the Home Data window in docs/screenshots.
// With MOONRIG_SCREENSHOT_DIR set (and a real display, e.g. under xvfb-run
// with QT_QPA_PLATFORM=xcb) each is written there; otherwise the test skips.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "antenna/antenna.h"
#include "app_fixture.h"
#include "band_selector.h"
#include "catalogue_list.h"
#include "home_window.h"
#include "measurement_record.h"
#include "overlays.h"
#include "path_panel.h"
#include "station_block.h"

using namespace moonrig;
using namespace moonrig::app;
using moonrig::testing::WindowUnderTest;

namespace {

constexpr int kYagi2M5WL = 6;   // catalogue row of the 144 MHz yagi of the pictures

void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

}  // namespace

class Screenshots : public QObject {
    Q_OBJECT
private slots:
    void mainWindowAndHomeData();

private:
    QString out_;
    bool save(QWidget* w, const char* name) {
        QTest::qWait(150);
        return w->grab().save(QDir(out_).filePath(name));
    }
};

void Screenshots::mainWindowAndHomeData() {
    out_ = QString::fromLocal8Bit(qgetenv("MOONRIG_SCREENSHOT_DIR"));
    if (out_.isEmpty()) QSKIP("MOONRIG_SCREENSHOT_DIR is not set");
    WindowUnderTest t;
    MainWindow& w = *t.window;
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.size(), QSize(1032, 758));   // everything fits the default size
    QVERIFY(save(&w, "main-window-start.png"));

    Click(w.welcome()->startButton());
    Click(w.notePadButton());
    QVERIFY(save(&w, "main-window-measurement-record.png"));
    Click(w.notePadButton());

    // The home station picks a 144 MHz yagi from the catalogue (the list shows
    // it in red when opened again), goes back to its dish, then to the yagi.
    // The Dx dish shows its feed.
    StationBlock* a = w.station(Station::A);
    CatalogueList* list = w.catalogueList();
    Click(a->yagiArrow());
    Click(a->catalogueButton());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(kYagi2M5WL).center());
    QVERIFY(!list->isVisible());
    Click(a->catalogueButton());
    QVERIFY(list->isVisible());
    QVERIFY(save(&w, "main-window-catalogue.png"));
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(!list->isVisible());
    Click(a->dishArrow());
    Click(a->yagiArrow());
    Click(w.station(Station::B)->feedDisplayButton());
    QVERIFY(save(&w, "main-window-yagi-switch.png"));

    // Both stations on their dishes again: 50 MHz, then 24 GHz with the
    // atmospheric correction and the narrow-beam boxes. The window keeps its
    // size and every control its place.
    Click(a->dishArrow());
    Click(w.station(Station::B)->feedDisplayButton());
    Click(w.bands()->row(0));
    QCOMPARE(w.size(), QSize(1032, 758));
    QVERIFY(save(&w, "main-window-50mhz.png"));
    Click(w.bands()->row(10));
    Click(w.pathPanel()->atmosphereYes());
    QCOMPARE(w.size(), QSize(1032, 758));
    QVERIFY(save(&w, "main-window-24ghz-atmosphere.png"));
    Click(w.pathPanel()->atmosphereClose());
    Click(w.pathPanel()->narrowBeamButton());
    QCOMPARE(w.size(), QSize(1032, 758));
    QVERIFY(save(&w, "main-window-narrow-beam.png"));
    Click(w.pathPanel()->narrowBeamClose());
    // Mesh dishes at 10.368 GHz: the longest warnings.
    Click(w.bands()->row(9));
    for (Station s : {Station::A, Station::B})
        for (auto* b : w.station(s)->dishBlock()->findChildren<QPushButton*>())
            if (b->text().startsWith("Select")) Click(b);
    QVERIFY(save(&w, "main-window-mesh-10ghz.png"));

    // The Home Data window with a locator typed in.
    t.prompter.shown.clear();
    w.navigate(Tab::HomeData);
    auto* home = qobject_cast<HomeDataWindow*>(w.secondaryWindow(Tab::HomeData));
    QVERIFY(home && home->isVisible());
    QLineEdit* locator = home->box(HomeDataWindow::Locator);
    locator->selectAll();
    QTest::keyClicks(locator, "jo65ha");
    QTest::keyClicks(home->box(HomeDataWindow::CallSign), "N0CALL");
    QTest::keyClicks(home->box(HomeDataWindow::Location), "Copenhagen");
    home->box(HomeDataWindow::Utc)->setText("1.0");
    home->box(HomeDataWindow::Height)->setText("45");
    QVERIFY(save(home, "home-data-window.png"));
    home->close();
}

QTEST_MAIN(Screenshots)
#include "screenshots.moc"
