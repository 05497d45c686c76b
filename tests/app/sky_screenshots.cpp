// The pictures of the sky map, source positions and planet windows in
// docs/screenshots, at a fixed instant and place. With MOONRIG_SCREENSHOT_DIR
// set (and a real display, e.g. under xvfb-run with QT_QPA_PLATFORM=xcb) each
// is written there; otherwise the test skips.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QTest>

#include "astro/clock.h"
#include "astro/sources.h"
#include "link/calculator.h"
#include "planets_window.h"
#include "program_dir.h"
#include "sky_map_window.h"
#include "sources_window.h"

using namespace moonrig;
using namespace moonrig::app;

class SkyScreenshots : public QObject {
    Q_OBJECT
private slots:
    void skyWindows();
};

void SkyScreenshots::skyWindows() {
    const QString out = QString::fromLocal8Bit(qgetenv("MOONRIG_SCREENSHOT_DIR"));
    if (out.isEmpty()) QSKIP("MOONRIG_SCREENSHOT_DIR is not set");
    Calculator calc;
    calc.home.HomeLat = calc.home.ConfirmedLat = 55.6761L;   // Copenhagen
    calc.home.HomeLon = calc.home.ConfirmedLon = 12.5683L;
    calc.home.HomeUtcOffset = 1;
    calc.link.Frequency = 1296;
    astro::FixedClock clock({2026, 12, 13, 21, 35, 7});
    const auto save = [&](QWidget* w, const char* name) {
        QTest::qWait(200);
        return w->grab().save(QDir(out).filePath(name));
    };

    SkyMapWindow sky(calc, ShippedDataDirectory());
    sky.setClock(&clock);
    sky.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sky));
    QVERIFY(save(&sky, "sky-map-moon.png"));
    QTest::mouseClick(sky.sources()->button(astro::kSkySourceCassiopeia), Qt::LeftButton);
    QVERIFY(save(&sky, "sky-map-cassiopeia.png"));
    sky.close();

    SourcesWindow sources(calc);
    sources.setClock(&clock);
    sources.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sources));
    QVERIFY(save(&sources, "source-positions.png"));
    sources.close();

    PlanetWindow planets(calc);
    planets.setClock(&clock);
    planets.show();
    QVERIFY(QTest::qWaitForWindowExposed(&planets));
    QVERIFY(save(&planets, "planets.png"));
}

QTEST_MAIN(SkyScreenshots)
#include "sky_screenshots.moc"
