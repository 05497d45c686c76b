// The sky map, source positions and planet windows, offscreen: the shipped
// picture, the marker of a chosen source, the time buttons against the
// ephemeris, the idle timer, and a planet as the main window's echo target.
#include <QButtonGroup>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include "app_fixture.h"
#include "astro/planets.h"
#include "astro/sky_map.h"
#include "astro/sources.h"
#include "moon_panel.h"
#include "planets_window.h"
#include "sky_map_window.h"
#include "sources_window.h"

using namespace moonrig;
using namespace moonrig::app;
using namespace moonrig::astro;

namespace {
const UtcTime kNow{2026, 12, 13, 4, 35, 7};

BgrColour At(const QImage& img, int x, int y) { return BgrOf(img.pixel(x, y) & 0xFFFFFF); }

struct SkyWindowUnderTest {
    Calculator calc;
    FixedClock clock{kNow};
    SkyMapWindow window{calc, ShippedDataDirectory()};
    SkyWindowUnderTest() {
        calc.home.HomeLat = calc.home.ConfirmedLat = 52;
        calc.home.HomeLon = calc.home.ConfirmedLon = 5;
        calc.link.Frequency = 1296;
        window.setClock(&clock);
        window.show();
    }
    const SkyMapFrame& frame() const { return window.view().Frame(); }
};
}  // namespace

class SkyWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void pictureHasTheGeometryAndOnlyTheColoursOfTheMap();
    void cassiopeiaPutsTheMarkerAtItsPixel();
    void timeButtonsMoveTheMoonAsTheEphemerisSays();
    void anIdleTimerDoesNoWork();
    void userPositionIsTypedIn();
    void closingRestoresTheHomePosition();
    void sourcePositionsFollowTheCore();
    void planetBecomesTheEchoTargetAndTheMoonComesBack();
};

void SkyWindowsTest::pictureHasTheGeometryAndOnlyTheColoursOfTheMap() {
    const QImage img(QDir(ShippedDataDirectory()).filePath(kSkyPictureFile));
    QCOMPARE(img.size(), QSize(800, 600));
    QCOMPARE(img.depth() == 24 || img.depth() == 32, true);
    for (int y = kMapTop; y <= kMapBottom; y += 37) {
        QCOMPARE(At(img, kMapLeft, y), kFrameColour);
        QCOMPARE(At(img, kMapRight, y), kFrameColour);
    }
    for (int x = kMapLeft; x <= kMapRight; x += 41) {
        QCOMPARE(At(img, x, kMapTop), kFrameColour);
        QCOMPARE(At(img, x, kMapBottom), kFrameColour);
    }
    for (int x : kGridX) QCOMPARE(At(img, x, 300), kGridColour);
    for (int y : kGridY) QCOMPARE(At(img, 100, y), kGridColour);
    // The plus signs of the marked sources, at the picture's pixels.
    for (const HotSpotBox& b : HotSpots()) {
        for (int d = -2; d <= 2; ++d) {
            QCOMPARE(At(img, b.mark.x + d, b.mark.y), kBlack);
            QCOMPARE(At(img, b.mark.x, b.mark.y + d), kBlack);
        }
    }
    QCOMPARE(At(img, 419, 91), kBlack);
    QCOMPARE(At(img, 592, 342), kBlack);
    for (int x = 0; x < 800; ++x) QCOMPARE(At(img, x, kBlackFromY), kBlack);
    // Inside the frame: levels, grid, black marks and the white labels only.
    for (int y = kMapTop + 1; y < kMapBottom; ++y)
        for (int x = kMapLeft + 1; x < kMapRight; ++x) {
            const BgrColour c = At(img, x, y);
            if (!LevelForColour(c) && c != kGridColour && c != kBlack && c != 0xFFFFFF)
                QFAIL(qPrintable(QString("colour %1 at %2,%3").arg(c, 6, 16, QChar('0')).arg(x).arg(y)));
        }
}

void SkyWindowsTest::cassiopeiaPutsTheMarkerAtItsPixel() {
    SkyWindowUnderTest t;
    QAbstractButton* cas = t.window.sources()->button(kSkySourceCassiopeia);
    QCOMPARE(cas->text(), QString("Cassiopeia A"));
    QTest::mouseClick(cas, Qt::LeftButton);
    QCOMPARE(t.frame().sourceName, std::string("Cassiopeia"));
    QCOMPARE(t.frame().markers.size(), std::size_t{1});
    QCOMPARE(t.frame().markers[0].at, (Pixel{418, 90}));
    // The circles are drawn on the window, in lime, not into the picture.
    const QImage shown = t.window.pictureWidget()->grab().toImage();
    QCOMPARE(At(shown, 418 + 5, 90), kOtherMarker);
    QCOMPARE(At(shown, 418 - 3, 90), kOtherMarker);
    QVERIFY(At(t.window.pictureWidget()->picture(), 418 + 5, 90) != kOtherMarker);
    QCOMPARE(t.window.panel("Source")->text(), QString("Cassiopeia"));
    QVERIFY(t.window.panel("SkyTemp")->text().endsWith(" K"));
    QCOMPARE(t.window.panel("RightAscension")->text(), QString("23:23:27"));
}

void SkyWindowsTest::timeButtonsMoveTheMoonAsTheEphemerisSays() {
    SkyWindowUnderTest t;
    const Observer home{52, 5, 0};
    const auto moonPixel = [&](const UtcTime& when) {
        const MoonSunState m = compute(home, when, Body::Moon, 1296);
        return SkyToPixel(m.GetRightAsc() * 15, m.GetDecTopo());
    };
    QCOMPARE(t.frame().markers.at(0).at, moonPixel(kNow));
    QTest::mouseClick(t.window.timeButton("+ Day"), Qt::LeftButton);
    QCOMPARE(t.frame().markers.at(0).at, moonPixel(AddMinutes(kNow, 1440)));
    QTest::mouseClick(t.window.timeButton("+ Month"), Qt::LeftButton);
    QTest::mouseClick(t.window.timeButton("- Hour"), Qt::LeftButton);
    const UtcTime later = AddMinutes(kNow, 31 * 1440 - 60);
    QCOMPARE(t.frame().markers.at(0).at, moonPixel(later));
    QVERIFY(t.frame().markers.at(0).at != moonPixel(kNow));   // the Moon moved about 13 degrees a day
    QCOMPARE(t.window.panel("UtcDate")->text(), QString("UTC ...  13 January 2027"));
    QPushButton* current = t.window.timeButton("Current Time");
    QCOMPARE(current->text(), QString("Restore to Current Time"));
    QTest::mouseClick(current, Qt::LeftButton);
    QCOMPARE(current->text(), QString("Current Time"));
    QCOMPARE(t.frame().markers.at(0).at, moonPixel(kNow));
}

void SkyWindowsTest::anIdleTimerDoesNoWork() {
    SkyWindowUnderTest t;
    const int before = t.window.ticksWithWork();
    for (int i = 0; i < 100; ++i) t.window.tick();
    QCOMPARE(t.window.ticksWithWork(), before);
    UtcTime next = kNow;
    next.second += 1;
    t.clock.Set(next);
    t.window.tick();
    QCOMPARE(t.window.ticksWithWork(), before + 1);
    QCOMPARE(t.window.panel("UtcTime")->text(), QString("04:35:08"));
}

void SkyWindowsTest::userPositionIsTypedIn() {
    SkyWindowUnderTest t;
    QLineEdit* ra = t.window.userBox(false);
    QLineEdit* dec = t.window.userBox(true);
    QVERIFY(!ra->isVisible());
    QTest::mouseClick(t.window.sources()->button(kSkySourceUser), Qt::LeftButton);
    QVERIFY(ra->isVisible());
    ra->clear();
    QTest::keyClicks(ra, "5.5");
    dec->clear();
    QTest::keyClicks(dec, "-20");
    QTest::keyClick(dec, Qt::Key_Return);
    QCOMPARE(t.frame().markers.at(0).at, SkyToPixel(5.5 * 15, -20));
    // A declination beyond the pole is not taken.
    dec->clear();
    QTest::keyClicks(dec, "95");
    QTest::keyClick(dec, Qt::Key_Return);
    QCOMPARE(t.window.view().UserDecDeg(), -20.0);
}

void SkyWindowsTest::closingRestoresTheHomePosition() {
    SkyWindowUnderTest t;
    t.calc.home.HomeLat = 10;
    QSignalSpy closed(&t.window, &SkyMapWindow::closed);
    QTest::keyClick(&t.window, Qt::Key_Escape);
    QVERIFY(!t.window.isVisible());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(static_cast<double>(t.calc.home.HomeLat), 52.0);
}

void SkyWindowsTest::sourcePositionsFollowTheCore() {
    Calculator calc;
    calc.home.HomeLat = 52;
    calc.home.HomeLon = 5;
    calc.link.Frequency = 1296;
    FixedClock clock{kNow};
    SourcesWindow w(calc);
    w.setClock(&clock);
    w.show();
    QCOMPARE(w.utcPanel()->text(), QString("UTC ... Sun 13 December 2026 ... 0435:07"));
    SunCache cache;
    const auto rows = SourcePositionRows({52, 5, 0}, kNow, 1296, cache);
    for (int r = 0; r < kTableSourceRows; ++r) {
        QCOMPARE(w.table()->item(r, 0)->text(), QString(rows[r].source->name));
        QCOMPARE(w.table()->item(r, 2)->text(), QString::fromStdString(rows[r].ElevationText()));
        const bool silver = w.table()->item(r, 2)->background().color() == QColor(0xC0, 0xC0, 0xC0);
        QCOMPARE(silver, rows[r].belowHorizon);
    }
}

void SkyWindowsTest::planetBecomesTheEchoTargetAndTheMoonComesBack() {
    moonrig::testing::WindowUnderTest t;
    const Real moonLoss = t.calc.link.PathLoss;
    t.window->navigate(Tab::Planets);
    auto* planets = qobject_cast<PlanetWindow*>(t.window->secondaryWindow(Tab::Planets));
    QVERIFY(planets && planets->isVisible());
    QCOMPARE(planets->frequencyPanel()->text(), QString("%1 MHz").arg(std::round(static_cast<double>(t.calc.link.Frequency))));
    const QString lossCell = planets->table()->item(3, 4)->text();
    const QRect cell = planets->table()->visualItemRect(planets->table()->item(3, 0));
    QTest::mouseClick(planets->table()->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(!planets->isVisible());
    QCOMPARE(t.calc.link.ReflectivityMode, 4);
    QVERIFY(t.calc.link.PathLoss > moonLoss + 60);
    QCOMPARE(QString::number(static_cast<double>(t.calc.link.PathLoss), 'f', 1), lossCell);
    // The main window shows it.
    const auto labels = t.window->findChildren<QLabel*>();
    const auto shows = [&](const QString& text) {
        for (QLabel* l : labels)
            if (l->text() == text && l->isVisible()) return true;
        return false;
    };
    QCOMPARE(t.window->moonPanel()->title(), QString("Jupiter return Loss"));
    QVERIFY(shows(QString::fromStdString(t.calc.display[LinkPanel::MoonLoss].text)));
    QVERIFY(t.window->centralWidget()->isEnabled());

    t.window->navigate(Tab::Planets);
    QTest::mouseClick(planets->moonButton(), Qt::LeftButton);
    QCOMPARE(static_cast<double>(t.calc.link.MoonDistance), 356000.0);
    QCOMPARE(static_cast<double>(t.calc.link.MoonDiameter), 3474.0);
    QCOMPARE(static_cast<double>(t.calc.link.Reflectivity), 0.065);
    QVERIFY(t.calc.link.PathLoss < 300);
    QCOMPARE(t.window->moonPanel()->title(), QString("Moon Data"));
    QCOMPARE(t.calc.display[LinkPanel::EchoTarget].text, std::string("Moon return Loss"));
}

QTEST_MAIN(SkyWindowsTest)
#include "sky_windows_test.moc"
