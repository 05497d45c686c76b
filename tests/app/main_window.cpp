// The main window driven as a user would: every click must leave the window
// showing exactly what the core computes for the same operation.
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>

#include "antenna/antenna.h"
#include "app_fixture.h"
#include "band_selector.h"
#include "link/engine.h"
#include "link/fields.h"
#include "measurement_record.h"
#include "moon_panel.h"
#include "overlays.h"
#include "path_panel.h"
#include "pending_window.h"
#include "rx_window.h"
#include "settings.h"
#include "station_block.h"
#include "widgets.h"

using namespace moonrig;
using namespace moonrig::app;
using moonrig::testing::FirstDifference;
using moonrig::testing::FirstWidgetMismatch;
using moonrig::testing::WindowUnderTest;

namespace {

void Wheel(QWidget* w, int notches) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void startShowsTheCoreStartState();
    void controlsChangeWhatTheCoreChanges_data();
    void controlsChangeWhatTheCoreChanges();
    void bandClicksWalkTheAlternatives();
    void userFrequencyIgnoresTextThatDoesNotParse();
    void exitAsksBeforeClosing();
    void neverSmallerThanTheDefaultWhenActivated();
    void measurementRecordKeepsNotesCutAt255();
    void pendingWindowsSayNotAvailableAndGiveTheWindowBack();
    void resolutionShowsAtOnceAndAsksToSave();
    void dxLoadPutsTheSavedHomeStationIntoTheDxBlock();
};

void MainWindowTest::startShowsTheCoreStartState() {
    WindowUnderTest t;
    QVERIFY2(FirstDifference(t.calc.display, t.reference.display).isEmpty(),
             qPrintable(FirstDifference(t.calc.display, t.reference.display)));
    QVERIFY2(FirstWidgetMismatch(t.window->bindings()).isEmpty(),
             qPrintable(FirstWidgetMismatch(t.window->bindings())));
    QVERIFY(t.window->bindings().size() > 150);
    // A first start shows the welcome panel and the current Moon distance.
    QVERIFY(t.window->welcome()->isVisible());
    QCOMPARE(t.calc.link.MoonDistance, Real(371234));
    QCOMPARE(QString::fromStdString(t.calc.display[LinkPanel::MoonDistance].text), QString("371,234 kms"));
    QCOMPARE(t.window->windowTitle(), QString("Orvex Moonrig Ver 11:05"));
}

// What a user does in the window, and the same operation on the core.
struct Interaction {
    std::function<void(MainWindow&)> inWindow;
    std::function<void(Calculator&)> inCore;
};
Q_DECLARE_METATYPE(Interaction)

void MainWindowTest::controlsChangeWhatTheCoreChanges_data() {
    QTest::addColumn<Interaction>("step");
    auto click = [](QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); };
    QTest::newRow("A LNA noise figure up") << Interaction{
        [=](MainWindow& w) { click(w.station(Station::A)->spin(Param::LNANf)->upButton()); },
        [](Calculator& c) { StepParameter(c, Station::A, Param::LNANf, StepDir::Up); }};
    QTest::newRow("B power down") << Interaction{
        [=](MainWindow& w) { click(w.station(Station::B)->spin(Param::TxPower)->downButton()); },
        [](Calculator& c) { StepParameter(c, Station::B, Param::TxPower, StepDir::Down); }};
    QTest::newRow("A bandwidth up by the arrow key") << Interaction{
        [](MainWindow& w) {
            SpinButton* s = w.station(Station::A)->spin(Param::RxBandwidth);
            s->setFocus();
            QTest::keyClick(s, Qt::Key_Up);
        },
        [](Calculator& c) { StepParameter(c, Station::A, Param::RxBandwidth, StepDir::Up); }};
    QTest::newRow("B spill down twice by the wheel") << Interaction{
        [](MainWindow& w) {
            // The wheel steps a spin button only while it has the focus.
            SpinButton* s = w.station(Station::B)->spin(Param::Spill);
            Wheel(s, -2);
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            s->setFocus();
            QVERIFY(s->hasFocus());
            Wheel(s, -2);
        },
        [](Calculator& c) {
            StepParameter(c, Station::B, Param::Spill, StepDir::Down);
            StepParameter(c, Station::B, Param::Spill, StepDir::Down);
        }};
    QTest::newRow("x 10 then LNA gain up (coarse, yellow)") << Interaction{
        [=](MainWindow& w) {
            click(w.pathPanel()->multiplierButton());
            click(w.station(Station::A)->spin(Param::LNAGain)->upButton());
        },
        [](Calculator& c) {
            ToggleMultiplier(c);
            StepParameter(c, Station::A, Param::LNAGain, StepDir::Up);
        }};
    QTest::newRow("TSky down from station B's spin") << Interaction{
        [=](MainWindow& w) { click(w.station(Station::B)->tskySpin()->downButton()); },
        [](Calculator& c) { StepTSky(c, StepDir::Down); }};
    QTest::newRow("ambient temperature slider") << Interaction{
        [](MainWindow& w) { w.station(Station::A)->groundSlider()->setValue(250); },
        [](Calculator& c) { SetGroundTemp(c, Station::A, 250); }};
    QTest::newRow("Moon noise off") << Interaction{
        [](MainWindow& w) { QTest::mouseClick(w.pathPanel()->moonNoiseIndicator(), Qt::LeftButton); },
        [](Calculator& c) { ToggleMoonNoise(c); }};
    QTest::newRow("Moon distance slider to apogee") << Interaction{
        [](MainWindow& w) { w.moonPanel()->slider()->setValue(100); },
        [](Calculator& c) { MoonDistanceSlider(c, 100); }};
    QTest::newRow("phase override, stepped down") << Interaction{
        [=](MainWindow& w) {
            QTest::mouseDClick(w.moonPanel()->phaseAnglePanel(), Qt::LeftButton);
            click(w.moonPanel()->phaseSpin()->downButton());
        },
        [](Calculator& c) {
            BeginPhaseOverride(c);
            StepPhaseAngle(c, StepDir::Down);
        }};
    QTest::newRow("24 GHz, atmosphere Yes") << Interaction{
        [=](MainWindow& w) {
            click(w.bands()->row(10));
            click(w.pathPanel()->atmosphereYes());
        },
        [](Calculator& c) {
            SelectBand(c, 10);
            AtmosphereYes(c);
        }};
}

void MainWindowTest::controlsChangeWhatTheCoreChanges() {
    QFETCH(Interaction, step);
    WindowUnderTest t;
    step.inWindow(*t.window);
    step.inCore(t.reference);
    const QString diff = FirstDifference(t.calc.display, t.reference.display);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    const QString shown = FirstWidgetMismatch(t.window->bindings());
    QVERIFY2(shown.isEmpty(), qPrintable(shown));
}

void MainWindowTest::bandClicksWalkTheAlternatives() {
    WindowUnderTest t;
    BandSelector* bands = t.window->bands();
    QTest::mouseClick(bands->row(14), Qt::LeftButton);
    QCOMPARE(t.calc.link.Frequency, Real(2295));
    const struct {
        Real mhz;
        const char* label;
    } walk[] = {{8840, "8840 MHz"}, {32000, "    32 GHz"}, {77500, "  77.5 GHz"}, {2295, "2295 MHz"}};
    for (const auto& step : walk) {
        QTest::mouseClick(bands->subBandPanel(3), Qt::LeftButton);
        QVERIFY2(t.calc.link.Frequency == step.mhz,
                 qPrintable(QString("want %1 MHz, got %2").arg(double(step.mhz)).arg(double(t.calc.link.Frequency))));
        QCOMPARE(bands->row(14)->text(), QString(step.label));
        QCOMPARE(bands->subBandPanel(3)->text(), QString(step.label));
        QVERIFY(bands->row(14)->isChecked());
    }
    // Another row's panel changes nothing while row 14 is selected.
    QTest::mouseClick(bands->subBandPanel(0), Qt::LeftButton);
    QCOMPARE(t.calc.link.Frequency, Real(2295));
    QCOMPARE(bands->row(6)->text(), QString("2304 MHz"));
}

void MainWindowTest::userFrequencyIgnoresTextThatDoesNotParse() {
    WindowUnderTest t;
    BandSelector* bands = t.window->bands();
    QTest::mouseClick(bands->userFrequencyPanel(), Qt::LeftButton);
    QVERIFY(bands->userEntry()->isVisible());
    QVERIFY(!bands->row(5)->isChecked());   // no row is checked while a user frequency is in force
    QLineEdit* edit = bands->userFrequencyEdit();
    QTest::keyClicks(edit, "abc.");   // letters never reach the box
    QCOMPARE(edit->text(), QString("."));
    QCOMPARE(t.calc.link.Frequency, Real(1296));
    edit->clear();
    QTest::keyClicks(edit, "0");
    QCOMPARE(t.calc.link.Frequency, Real(1296));
    edit->clear();
    QTest::keyClicks(edit, "11500");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(t.calc.link.Frequency, Real(11500));
    QVERIFY(!bands->userEntry()->isVisible());
    QCOMPARE(QString::fromStdString(t.calc.display.at(Station::A, StationPanel::Frequency).text), QString("11.500 GHz"));
    const QString shown = FirstWidgetMismatch(t.window->bindings());
    QVERIFY2(shown.isEmpty(), qPrintable(shown));
}

void MainWindowTest::exitAsksBeforeClosing() {
    WindowUnderTest t;
    t.prompter.answers = {PromptAnswer::No};
    QTest::mouseClick(t.window->exitButton(), Qt::LeftButton);
    QCOMPARE(int(t.prompter.shown.size()), 1);
    const Prompt& asked = t.prompter.shown[0].prompt;
    QCOMPARE(QString::fromStdString(asked.text), QString("Do you wish to exit now ?"));
    QCOMPARE(asked.buttons, PromptButtons::YesNo);
    QCOMPARE(asked.offsetX, 425);
    QCOMPARE(asked.offsetY, 325);
    QVERIFY(t.window->isVisible());

    // The Exit tab asks the same at the usual offset; Yes closes the window,
    // which writes where it was into the settings file.
    t.window->move(60, 40);
    t.window->resize(1100, 800);
    t.prompter.answers = {PromptAnswer::Yes};
    t.window->navigate(Tab::Exit);
    QCOMPARE(int(t.prompter.shown.size()), 2);
    QCOMPARE(t.prompter.shown[1].prompt.offsetX, 400);
    QCOMPARE(t.prompter.shown[1].prompt.offsetY, 300);
    QVERIFY(!t.window->isVisible());
    const WindowPlacement kept = Settings(Settings::pathIn(t.dir.filePath("program"))).load().placement;
    QCOMPARE(QRect(kept.Left, kept.Top, kept.Width, kept.Height), QRect(60, 40, 1100, 800));
}

void MainWindowTest::neverSmallerThanTheDefaultWhenActivated() {
    WindowUnderTest t;
    const struct {
        QRect placed;
        QRect want;
    } cases[] = {
        {QRect(0, 0, 800, 600), QRect(10, 10, 1032, 758)},
        {QRect(40, 0, 1032, 900), QRect(40, 10, 1032, 900)},
        {QRect(20, 30, 1200, 700), QRect(20, 30, 1200, 758)},
    };
    for (const auto& c : cases) {
        t.window->setMinimumSize(0, 0);
        t.window->resize(c.placed.size());
        t.window->move(c.placed.topLeft());
        t.window->applyActivationRule();
        const QRect got(t.window->pos(), t.window->size());
        QVERIFY2(got == c.want, qPrintable(QString("placed %1,%2 %3x%4: want %5,%6 %7x%8, got %9,%10 %11x%12")
                                               .arg(c.placed.x()).arg(c.placed.y()).arg(c.placed.width())
                                               .arg(c.placed.height()).arg(c.want.x()).arg(c.want.y())
                                               .arg(c.want.width()).arg(c.want.height()).arg(got.x()).arg(got.y())
                                               .arg(got.width()).arg(got.height())));
    }
    // The same through a real activation.
    t.window->resize(700, 500);
    t.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t.window.get()));
    QApplication::setActiveWindow(nullptr);
    t.window->activateWindow();
    QTRY_VERIFY(t.window->width() >= 1032 && t.window->height() >= 758);
}

void MainWindowTest::measurementRecordKeepsNotesCutAt255() {
    WindowUnderTest t;
    MeasurementRecordPanel* record = t.window->record();
    QTest::mouseClick(t.window->notePadButton(), Qt::LeftButton);
    QVERIFY(record->isVisible());
    QCOMPARE(record->calculated(0)->text(),
             QString("Echo   %1 dB").arg(double(t.calc.res(Station::A).EchoSN), 0, 'f', 1));

    QString notes;
    for (int i = 0; i < 30; ++i) notes += QString("note %1, ").arg(i, 2, 10, QChar('0'));   // 300 characters
    record->notes()->setPlainText(notes);
    QLineEdit* echo = record->echoEntry();
    echo->clear();
    QTest::keyClicks(echo, "12.5");
    QTest::mouseClick(t.window->notePadButton(), Qt::LeftButton);   // closes it
    QVERIFY(!record->isVisible());
    QCOMPARE(int(t.calc.record.Notes.size()), 255);
    QCOMPARE(QString::fromStdString(t.calc.record.Notes), notes.left(255));
    QCOMPARE(t.calc.record.MeasuredEcho, Real(12.5));

    // Reopened it shows what was kept; a text that does not parse changes nothing.
    QTest::mouseClick(t.window->notePadButton(), Qt::LeftButton);
    QCOMPARE(echo->text(), QString("12.5"));
    QCOMPARE(record->notes()->toPlainText(), notes.left(255));
    echo->clear();
    QTest::keyClicks(echo, "..");
    QCOMPARE(t.calc.record.MeasuredEcho, Real(12.5));
    QTest::mouseClick(record->exitButton(), Qt::LeftButton);
    QVERIFY(!record->isVisible());

    // A surrogate pair at the cut is not split.
    const QString astral = QString(254, QChar('x')) + QString::fromUtf8("\xF0\x9F\x8C\x95") + "tail";
    QCOMPARE(CutNotes(astral).size(), 254);
}

void MainWindowTest::pendingWindowsSayNotAvailableAndGiveTheWindowBack() {
    WindowUnderTest t;
    const QPoint corner = t.window->frameGeometry().topLeft();
    t.window->navigate(Tab::SourcePos);
    QWidget* pending = t.window->secondaryWindow(Tab::SourcePos);
    QVERIFY(pending && pending->isVisible());
    QVERIFY(pending->findChild<QLabel*>()->text().contains("not available yet"));
    QCOMPARE(pending->pos(), corner + QPoint(300, 150));
    QVERIFY(!t.window->centralWidget()->isEnabled());
    QVERIFY(!t.window->welcome()->isVisible());   // the welcome flag is cleared
    pending->close();
    QVERIFY(t.window->centralWidget()->isEnabled());

    // The sky map hides the main window; leaving it brings the window back.
    t.window->navigate(Tab::SkyMap);
    QVERIFY(!t.window->isVisible());
    t.window->secondaryWindow(Tab::SkyMap)->close();
    QVERIFY(t.window->isVisible());

    // "Rx Performance" is the receiver calculator, at the main window's corner.
    t.window->navigate(Tab::RxPerformance);
    QWidget* rx = t.window->secondaryWindow(Tab::RxPerformance);
    QVERIFY(qobject_cast<RxWindow*>(rx) && rx->isVisible());
    QCOMPARE(rx->pos(), t.window->frameGeometry().topLeft());
    QVERIFY(t.window->centralWidget()->isEnabled());

    // A control whose part has not landed says so instead of doing nothing.
    QPushButton* catalogue = nullptr;
    for (auto* b : t.window->station(Station::B)->findChildren<QPushButton*>())
        if (b->text() == "Catalogue") catalogue = b;
    QVERIFY(catalogue);
    QTest::mouseClick(catalogue, Qt::LeftButton);
    QCOMPARE(QString::fromStdString(t.prompter.shown.back().prompt.text),
             QString("The yagi catalogue is not available yet in this version of Moonrig."));
}

void MainWindowTest::resolutionShowsAtOnceAndAsksToSave() {
    WindowUnderTest t;
    t.prompter.answers = {PromptAnswer::No};
    OptionsPanel* options = t.window->options();
    options->open(0, t.calc.link.Resolution);
    QTest::mouseClick(options->resolutionItem(3), Qt::LeftButton);
    QVERIFY(!options->isVisible());
    SetFieldByControl(t.reference, FieldAddress{FieldAddress::Scope::Link, "Resolution"}, "3");
    QCOMPARE(QString::fromStdString(t.calc.display.at(Station::A, StationPanel::EchoSN).text),
             QString::fromStdString(t.reference.display.at(Station::A, StationPanel::EchoSN).text));
    QVERIFY(t.calc.display.at(Station::A, StationPanel::EchoSN).text.find('.') ==
            t.calc.display.at(Station::A, StationPanel::EchoSN).text.size() - 7);   // "x.xxx dB"
    QCOMPARE(int(t.prompter.shown.size()), 1);
    QCOMPARE(QString::fromStdString(t.prompter.shown[0].prompt.text),
             QString("The resolution setting has been changed. \r\rDo you wish to save this setting \r  as your "
                     "default for this file?"));
    QCOMPARE(t.prompter.shown[0].prompt.type, PromptType::Warning);
    const QString shown = FirstWidgetMismatch(t.window->bindings());
    QVERIFY2(shown.isEmpty(), qPrintable(shown));
}

void MainWindowTest::dxLoadPutsTheSavedHomeStationIntoTheDxBlock() {
    WindowUnderTest t;
    moonrig::testing::ScriptedFiles files;
    t.window->setFileChooser(&files);
    // A home station with 400 W and a 0.35 dB LNA, saved.
    for (int i = 0; i < 1100; i += 1) {
        if (t.calc.st(Station::A).TxPower <= 400) break;
        StepParameter(t.calc, Station::A, Param::TxPower, StepDir::Down);
    }
    QCOMPARE(t.calc.st(Station::A).TxPower, Real(400));
    for (int i = 0; i < 25; ++i)
        QTest::mouseClick(t.window->station(Station::A)->spin(Param::LNANf)->downButton(), Qt::LeftButton);
    files.save = t.dir.filePath("mine.cal");
    QVERIFY(t.window->saveStationFile());
    QVERIFY(QFileInfo::exists(files.save));

    // Back to the start values, then "Get Data" .. "Dx Station" with that file.
    QTest::mouseClick(t.window->findChild<QPushButton*>("defaultButton"), Qt::LeftButton);
    QCOMPARE(t.calc.st(Station::A).TxPower, Real(1500));
    files.open = files.save;
    t.prompter.answers = {PromptAnswer::No};   // keep the file's Moon distance
    t.window->loadStationFile(files::LoadMode::Dx);
    QCOMPARE(t.calc.st(Station::B).TxPower, Real(400));
    QCOMPARE(t.calc.st(Station::B).LNANf, Real(0.35L));
    QCOMPARE(t.calc.st(Station::A).TxPower, Real(1500));
    QCOMPARE(t.window->station(Station::B)->title(), QString("Dx Station   mine"));
    const QString shown = FirstWidgetMismatch(t.window->bindings());
    QVERIFY2(shown.isEmpty(), qPrintable(shown));
    QCOMPARE(QString::fromStdString(t.calc.display.at(Station::B, StationPanel::TxPower).text), QString("400 Watts"));
}

QTEST_MAIN(MainWindowTest)
#include "main_window.moc"
