// The flux windows on the main window, offscreen: "Get sfu" opens them, a
// stored record shown in the browser changes the Sun-noise panels as the core
// predicts, and choosing a bulletin site stores it.
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QtCharts/QLineSeries>

#include <filesystem>

#include "files/source_dir.h"
#include "app_fixture.h"
#include "band_selector.h"
#include "flux/flux_store.h"
#include "flux/flux_windows.h"
#include "flux_windows.h"
#include "link/engine.h"

using namespace moonrig;
namespace fs = std::filesystem;
using moonrig::testing::FirstWidgetMismatch;
using moonrig::testing::WindowUnderTest;

namespace {

FluxRecord Record(double tenSeven, const std::string& source) {
    FluxRecord r;
    for (int e = 0; e < kFluxEntries; ++e) {
        const double scale = kFluxEntryMHz[e] / 2695.0;
        r.entries[e] = {kFluxEntryMHz[e], tenSeven * std::sqrt(scale), source, "Issued: 2024 Mar 05 0245z 1700z", 0};
    }
    return r;
}

QPushButton* Button(QWidget* in, const QString& text) {
    for (auto* b : in->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

fs::path ProgramDir(WindowUnderTest& t) { return t.dir.filePath("program").toStdString(); }

QString SunPanels(const Calculator& c) {
    return QString::fromStdString(c.display.at(Station::A, StationPanel::SunY).text + " | " +
                                  c.display.at(Station::B, StationPanel::SunY).text + " | " +
                                  c.display.at(Station::A, StationPanel::SolarFluxAtFreq).text);
}

// What the core gives for a record shown and charted, from the window's state before.
QString Predicted(const Calculator& before, const FluxRecord& r) {
    Calculator c = before;
    ShowRecord(c, r);
    ShowFluxList(c);
    RedrawFluxChart(c);
    return SunPanels(c);
}

}  // namespace

class FluxWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void getSfuOpensTheFluxWindows();
    void aStoredRecordDrivesTheSunNoise();
    void choosingASiteStoresIt();
    void chartSpinnersAndLabels();
};

void FluxWindowsTest::getSfuOpensTheFluxWindows() {
    WindowUnderTest t;
    QPushButton* sfu = Button(t.window.get(), "Get sfu");
    QVERIFY(sfu);
    QTest::mouseClick(sfu, Qt::LeftButton);
    app::FluxWindows* flux = t.window->fluxWindows();
    QVERIFY(flux->browser()->isVisible());
    QVERIFY(flux->chart()->isVisible());
    QVERIFY(flux->chartOpen());
    QCOMPARE(flux->browser()->counter()->text(), QString("Record # 0 of 0"));   // a fresh store
    QCOMPARE(flux->browser()->sourcePanel()->text(), QString("blank"));
    QVERIFY(!flux->bulletin()->isVisible());
    QTest::mouseClick(Button(flux->browser(), "Update sfu"), Qt::LeftButton);
    QVERIFY(flux->bulletin()->isVisible());
    QCOMPARE(flux->bulletin()->pos(), flux->browser()->pos() + QPoint(0, 320));
    QCOMPARE(t.calc.flux.mode, FluxMode::Observatories);
    // Nothing shows nan, inf or a negative value after a zero flux.
    QVERIFY(!SunPanels(t.calc).contains("nan") && !SunPanels(t.calc).contains("inf"));
}

void FluxWindowsTest::aStoredRecordDrivesTheSunNoise() {
    WindowUnderTest t;
    const FluxRecord quiet = Record(70, "Quiet site"), active = Record(210, "Active site");
    QVERIFY(AppendRecord(ProgramDir(t) / kFluxStoreName, quiet).ok());
    QVERIFY(AppendRecord(ProgramDir(t) / kFluxStoreName, active).ok());
    const QString before = SunPanels(t.calc);
    const Calculator start = t.calc;

    QTest::mouseClick(Button(t.window.get(), "Get sfu"), Qt::LeftButton);
    app::FluxWindows* flux = t.window->fluxWindows();
    QCOMPARE(flux->browser()->counter()->text(), QString("Record # 2 of 2"));
    QCOMPARE(SunPanels(t.calc), Predicted(start, active));
    QVERIFY(SunPanels(t.calc) != before);
    QVERIFY2(FirstWidgetMismatch(t.window->bindings()).isEmpty(), qPrintable(FirstWidgetMismatch(t.window->bindings())));
    QCOMPARE(QString::fromStdString(t.calc.display[LinkPanel::FluxCaption].text), QString("Using previous file Flux Data"));

    // A band change while the chart is open shows the record again at the new band.
    Calculator atBand = t.calc;
    SelectBand(atBand, 3);   // 432 MHz
    for (auto* r : t.window->bands()->findChildren<QRadioButton*>())
        if (r->text().contains("432")) QTest::mouseClick(r, Qt::LeftButton);
    QCOMPARE(t.calc.link.Frequency, 432.0);
    QCOMPARE(SunPanels(t.calc), Predicted(atBand, active));
    QCOMPARE(QString::fromStdString(t.calc.flux.adjustedText), QString("432 MHz sfu = %1").arg(std::round(FluxTableValue(t.calc, 432))));

    const Calculator atActive = t.calc;
    QTest::mouseClick(Button(flux->browser(), "Previous record"), Qt::LeftButton);
    QCOMPARE(flux->browser()->counter()->text(), QString("Record # 1 of 2"));
    QCOMPARE(SunPanels(t.calc), Predicted(atActive, quiet));
    QVERIFY(SunPanels(t.calc) != SunPanels(atActive));
    QCOMPARE(QString::fromStdString(t.calc.view.FluxOrigin), QString("Quiet site 2024 Mar 05 0245z"));

    // Delete the record shown: the other one stays and is shown.
    t.prompter.answers = {PromptAnswer::Yes};
    flux->browser()->deleteCurrent();
    QCOMPARE(t.prompter.shown.back().prompt.text, std::string("Are you sure you want to delete THIS record? [#1]"));
    QCOMPARE(flux->browser()->counter()->text(), QString("Record # 1 of 1"));
    QCOMPARE(flux->browser()->sourcePanel()->text(), QString("Active site"));
}

void FluxWindowsTest::choosingASiteStoresIt() {
    WindowUnderTest t;
    fs::copy_file(moonrig::SourceDirectory() / "tests/data/noaa_bulletin.txt", ProgramDir(t) / kNoaaFileName);
    fs::copy_file(moonrig::SourceDirectory() / "tests/data/ips_bulletin.txt", ProgramDir(t) / kIpsFileName);
    QTest::mouseClick(Button(t.window.get(), "Get sfu"), Qt::LeftButton);
    app::FluxWindows* flux = t.window->fluxWindows();
    QTest::mouseClick(Button(flux->browser(), "Update sfu"), Qt::LeftButton);
    app::BulletinWindow* bw = flux->bulletin();
    QCOMPARE(bw->valueCell(3, 6)->text(), QString("115"));   // 2695 MHz of the third column
    QCOMPARE(bw->valueCell(8, 2)->text(), QString("15"));    // Learmonth's 245 MHz
    QVERIFY(bw->selectButton(1)->isEnabled());
    t.prompter.answers = {PromptAnswer::Yes};
    QTest::mouseClick(bw->selectButton(8), Qt::LeftButton);
    QVERIFY(!bw->isVisible());
    QCOMPARE(flux->browser()->counter()->text(), QString("Record # 1 of 1"));
    QCOMPARE(flux->browser()->sourcePanel()->text(), QString("IPS Learmonth Western Australia [Direct]"));
    StoreContents s = ReadStore(ProgramDir(t) / kFluxStoreName);
    QCOMPARE(s.records.size(), size_t(1));
    QCOMPARE(s.records[0].entries[4].FluxSfu, 119.0);
    QCOMPARE(t.calc.link.SolarFlux, 119.0);
}

void FluxWindowsTest::chartSpinnersAndLabels() {
    WindowUnderTest t;
    QVERIFY(AppendRecord(ProgramDir(t) / kFluxStoreName, Record(150, "site")).ok());
    QTest::mouseClick(Button(t.window.get(), "Get sfu"), Qt::LeftButton);
    app::FluxChartWindow* chart = t.window->fluxWindows()->chart();
    QCOMPARE(chart->baseFluxPanel()->text(), QString("150"));
    QVERIFY(!chart->derivedCaption()->isVisible());
    chart->baseSpinner()->stepUp();
    QCOMPARE(t.calc.link.SolarFlux, 151.0);
    QCOMPARE(chart->baseFluxPanel()->text(), QString("151"));
    QVERIFY(chart->derivedCaption()->isVisible());
    QCOMPARE(QString::fromStdString(t.calc.display[LinkPanel::FluxCaption].text), QString("Extrapolated Flux Data"));
    QVERIFY2(FirstWidgetMismatch(t.window->bindings()).isEmpty(), qPrintable(FirstWidgetMismatch(t.window->bindings())));
    const double band = t.calc.link.SolarFluxAtFreq;
    chart->bandSpinner()->stepDown();
    QCOMPARE(t.calc.link.SolarFluxAtFreq, band - 1);
    QCOMPARE(chart->currentSeries()->count(), int(CurrentSfuSeries(t.calc).size()));
    QTest::mouseClick(chart->labelsButton(), Qt::LeftButton);
    QCOMPARE(chart->labelsButton()->text(), QString("Labels Hidden"));
    QVERIFY(!chart->currentSeries()->pointLabelsVisible());
    QTest::mouseClick(chart->labelsButton(), Qt::LeftButton);
    QCOMPARE(chart->labelsButton()->text(), QString("Labels visible"));
}

QTEST_MAIN(FluxWindowsTest)
#include "flux_windows_test.moc"
