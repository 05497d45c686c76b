// The "Moon Windows" window: a search on the worker thread fills the table
// with the core's windows, Cancel stops a year's search, the CSV export writes
// the table, the Dx position is kept in the settings file (values outside
// their domains refused), and the spatial polarisation box reaches the budget.
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "link/engine.h"
#include "moonwin/link_figures.h"
#include "moonwin/moon_windows.h"
#include "moonwin/windows_table.h"
#include "moonwin_settings.h"
#include "moonwin_window.h"

using namespace moonrig;
using namespace moonrig::app;

namespace {
// Each test calls this before building a window, so every window sees a clock fixed at 18:00 UTC
// on 2 March 2026 and the same home station. Searches and planner rows then come out the same on
// every run.
void Setup(Calculator& c) {
    c.clockUtc = [] { return CivilTime{2026, 3, 2, 18, 0, 0}; };
    InitialiseStartState(c);
    c.home.HomeLat = 52.52L;
    c.home.HomeLon = 13.40L;
    c.home.HomeHeight = 40;
}
}  // namespace

class MoonWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void searchFillsTheTableWithTheCoresWindowsAndExports() {
        QTemporaryDir dir;
        const QString ini = dir.filePath("EcholabS.ini");
        Calculator c;
        Setup(c);
        MoonWindowsWindow w(c, ini);
        w.fromEdit()->setDateTime(QDateTime(QDate(2026, 3, 2), QTime(0, 0), Qt::UTC));
        QSignalSpy done(&w, &MoonWindowsWindow::searchFinished);
        w.startSearch(3);
        QVERIFY(done.wait(30000));
        QVERIFY(!w.searching());

        // Builds the same request the window should have made: the same start, a 3-day span, home
        // at 52.52/13.40/40 m and the Dx position the window loaded. The table can then be checked
        // row for row against the core's own FindWindows result.
        moonwin::WindowRequest req;
        req.fromUnixS = moonwin::UnixSeconds({2026, 3, 2, 0, 0, 0});
        req.days = 3;
        req.home = {{52.52, 13.40, 40}, 5};
        req.dx = {{w.values().dxLatDeg, w.values().dxLonDeg, w.values().dxHeightM}, 5};
        moonwin::SurveySky sky;
        std::string error;
        QVERIFY(sky.Load(moonwin::FindSurveyFile(), error));
        const auto found = moonwin::FindWindows(req, sky, {});
        QCOMPARE(w.windowsTable()->rowCount(), static_cast<int>(found.windows.size()));
        QVERIFY(w.windowsTable()->rowCount() > 0);
        QCOMPARE(w.windowsTable()->item(0, 0)->text(), QString::fromStdString(moonwin::IsoUtc(found.windows[0].start)));
        // A progress value of 1000 means the bar reached its end, so the search ran to completion
        // and did not stop early.
        QCOMPARE(w.progress()->value(), 1000);
        QCOMPARE(w.plannerTable()->rowCount(), 3);

        const QString csv = dir.filePath("w.csv");
        QVERIFY(w.exportCsv(csv, false).startsWith("Written"));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY(text.startsWith("start,end,lengthMin"));
        // The file has one header line plus one line per table row, each ending in a newline. For
        // example, 4 rows give 5 newlines.
        QCOMPARE(text.count('\n'), w.windowsTable()->rowCount() + 1);
    }

    // A 366-day search is long enough for cancelSearch to land before it finishes. searchFinished
    // still fires, and the table stays empty rather than showing partial results.
    void cancelStopsAYearsSearch() {
        QTemporaryDir dir;
        Calculator c;
        Setup(c);
        MoonWindowsWindow w(c, dir.filePath("EcholabS.ini"));
        QSignalSpy done(&w, &MoonWindowsWindow::searchFinished);
        w.startSearch(366);
        w.cancelSearch();
        QVERIFY(done.wait(30000));
        QCOMPARE(w.noteLabel()->text(), QString("Cancelled."));
        QCOMPARE(w.windowsTable()->rowCount(), 0);
    }

    void dxPositionKeptInTheSettingsFileWithinItsDomain() {
        QTemporaryDir dir;
        const QString ini = dir.filePath("EcholabS.ini");
        {
            QSettings s(ini, QSettings::IniFormat);
            s.setValue("placement/Left", 33);
            s.setValue("dx/Latitude", "-33.87");
            // Each bad value falls back on its own. The good latitude is still kept, as the checks
            // below show.
            s.setValue("dx/Longitude", "400");          // outside -180..180: the default
            s.setValue("dx/DxMinElevation", "nan");     // not a number: the default
            s.setValue("rotator/Port", "70000");
        }
        MoonwinValues v = LoadMoonwin(ini);
        QCOMPARE(v.dxLatDeg, -33.87);
        QCOMPARE(v.dxLonDeg, MoonwinValues{}.dxLonDeg);
        QCOMPARE(v.dxMinElDeg, 5.0);
        // Port 70000 is beyond the 16-bit TCP range, so the default 4533 is used.
        QCOMPARE(v.rotatorPort, 4533);
        QVERIFY(!v.rotatorEnabled);
        v.dxLonDeg = 151.21;
        SaveMoonwin(ini, v);
        QCOMPARE(LoadMoonwin(ini).dxLonDeg, 151.21);
        // SaveMoonwin must leave keys it does not own, such as placement/Left, untouched.
        QCOMPARE(QSettings(ini, QSettings::IniFormat).value("placement/Left").toInt(), 33);
    }

    void spatialPolarisationBoxReachesTheCrossPaths() {
        QTemporaryDir dir;
        Calculator c;
        Setup(c);
        // Both stations are set to linear polarisation and recalculated, so CrossSN has a baseline
        // before the window exists.
        for (Station s : {Station::A, Station::B}) c.st(s).LinearPol = true;
        Recalculate(c);
        const Real before = c.res(Station::A).CrossSN;
        MoonWindowsWindow w(c, dir.filePath("EcholabS.ini"));
        QVERIFY(w.dopplerLabel()->text().contains("Dx signal at home"));
        QCOMPARE(c.res(Station::A).CrossSN, before);   // off by default
        auto* box = w.findChild<QCheckBox*>("spatialPolBox");
        box->setChecked(true);
        // Ticking the box alone must set SpatialPolIncluded and lower CrossSN by exactly
        // SpatialPolLossDb. The test calls no Recalculate here.
        QVERIFY(c.link.SpatialPolIncluded);
        QCOMPARE(static_cast<double>(c.res(Station::A).CrossSN),
                 static_cast<double>(before - c.link.SpatialPolLossDb));
    }

    // With MOONRIG_SCREENSHOT_DIR set: the windows table with its chart, the
    // year planner, the Doppler display and the Pointing tab as PNG files.
    void screenshots() {
        const QByteArray out = qgetenv("MOONRIG_SCREENSHOT_DIR");
        // Screenshots are optional, so the test skips rather than fails when no output directory
        // is given.
        if (out.isEmpty()) QSKIP("MOONRIG_SCREENSHOT_DIR not set");
        QTemporaryDir dir;
        Calculator c;
        Setup(c);
        MoonWindowsWindow w(c, dir.filePath("EcholabS.ini"));
        w.fromEdit()->setDateTime(QDateTime(QDate(2026, 3, 2), QTime(0, 0), Qt::UTC));
        w.show();
        QSignalSpy done(&w, &MoonWindowsWindow::searchFinished);
        w.startSearch(7);
        QVERIFY(done.wait(30000));
        QVERIFY(w.grab().save(QString(out) + "/moon_windows.png"));
        // The second search reuses the same spy. wait() returns on the next emission, so the
        // year's result is in place before the planner tab is grabbed.
        w.startSearch(366);
        QVERIFY(done.wait(60000));
        // Tabs 1, 2 and 3 are grabbed in turn: the year planner, the Doppler display and the
        // Pointing tab.
        w.tabs()->setCurrentIndex(1);
        QVERIFY(w.grab().save(QString(out) + "/year_planner.png"));
        w.tabs()->setCurrentIndex(2);
        QVERIFY(w.grab().save(QString(out) + "/doppler.png"));
        w.tabs()->setCurrentIndex(3);
        QVERIFY(w.grab().save(QString(out) + "/pointing.png"));
    }
};

// QTEST_MAIN provides main(), which runs each private slot of MoonWindowsTest in declaration
// order.
QTEST_MAIN(MoonWindowsTest)
#include "moonwin_window.moc"
