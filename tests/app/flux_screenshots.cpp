// The pictures of the three solar flux windows in docs/screenshots. With
// MOONRIG_SCREENSHOT_DIR set (and a real display, e.g. under xvfb-run with
// QT_QPA_PLATFORM=xcb) each is written there; otherwise the test skips.
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "files/source_dir.h"
#include "app_fixture.h"
#include "flux/flux_store.h"
#include "flux/flux_windows.h"
#include "flux_windows.h"
#include "link/engine.h"

using namespace moonrig;
using moonrig::testing::WindowUnderTest;
namespace fs = std::filesystem;

class FluxScreenshots : public QObject {
    Q_OBJECT
private slots:
    void fluxWindows();
};

void FluxScreenshots::fluxWindows() {
    const QString out = QString::fromLocal8Bit(qgetenv("MOONRIG_SCREENSHOT_DIR"));
    if (out.isEmpty()) QSKIP("MOONRIG_SCREENSHOT_DIR is not set");
    WindowUnderTest t;
    const fs::path program = t.dir.filePath("program").toStdString();
    const fs::path data = moonrig::SourceDirectory() / "tests" / "data";
    fs::copy_file(data / "noaa_bulletin.txt", program / kNoaaFileName);
    fs::copy_file(data / "ips_bulletin.txt", program / kIpsFileName);
    // Two records made the way the bulletin window makes them.
    Calculator c = t.calc;
    Bulletins b;
    QVERIFY(ReadNoaaFile(program / kNoaaFileName, b.noaa).ok());
    QVERIFY(ReadIpsFile(program / kIpsFileName, b.ips).ok());
    for (int site : {8, 5}) {
        const SiteChoice s = SiteValues(b, site);
        SetFluxOrigin(c, s.sourceText, s.timeText);
        for (int i = 0; i < 8; ++i) c.flux.observatory[i] = s.sfu[i];
        InterpolateFluxTable(c.flux, c.link);
        QVERIFY(SaveCurrentFlux(c, program / kFluxStoreName).ok());
    }
    SelectBand(t.calc, 5);   // 1296 MHz
    t.window->refreshFromModel();
    QTest::mouseClick([&] {
        for (auto* p : t.window->findChildren<QPushButton*>())
            if (p->text() == "Get sfu") return p;
        return static_cast<QPushButton*>(nullptr);
    }(), Qt::LeftButton);
    app::FluxWindows* flux = t.window->fluxWindows();
    flux->chart()->resize(760, 600);
    QTest::qWait(300);
    QVERIFY(flux->chart()->grab().save(QDir(out).filePath("flux-chart.png")));
    QVERIFY(flux->browser()->grab().save(QDir(out).filePath("flux-browser.png")));
    QTest::mouseClick([&] {
        for (auto* p : flux->browser()->findChildren<QPushButton*>())
            if (p->text() == "Update sfu") return p;
        return static_cast<QPushButton*>(nullptr);
    }(), Qt::LeftButton);
    QTest::qWait(300);
    QVERIFY(flux->bulletin()->grab().save(QDir(out).filePath("flux-bulletin-window.png")));
}

QTEST_MAIN(FluxScreenshots)
#include "flux_screenshots.moc"
