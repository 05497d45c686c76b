// The main window driven as a user would: every click must leave the window
// showing exactly what the core computes for the same operation.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>

#include "antenna/antenna.h"
#include "antenna/catalogue_table.h"
#include "app_fixture.h"
#include "band_selector.h"
#include "catalogue_list.h"
#include "files/home_file.h"
#include "home_window.h"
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

// Sends a wheel event straight to the widget, at its centre, with a vertical angle delta of 120
// per notch. For example, -2 notches give -240. The event skips normal routing, so the widget's
// own handling decides whether it acts.
void Wheel(QWidget* w, int notches) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// Prompt texts use carriage returns as line breaks. They are compared whole against Shown, so even
// a single character difference fails.
const char* kYagiWarning =
    "You have selected a Yagi Antennae and the\rfrequency is NOT same as the previous antennae.\r\r"
    "The default values of TSky and TGround are now NOT\rcompatable for the chosen antennae and will be changed.";
const char* kDishWarningA =
    "You have selected a Dish Antennae\rand the frequency may need to be changed.\r\r"
    "The default values of TSky and TGround\rwill then revert to the default values,\r"
    "for the dish at the new frequency selected.";

// The catalogue rows the tests pick: a 144 MHz yagi and a 432 MHz one.
constexpr int kRow144 = 6, kRow432 = 13, kHeaderRow = 17;

// The row is scrolled into view before clicking, because rowRect is in viewport coordinates and a
// row that is out of view would give a point outside the viewport.
void ClickRow(CatalogueList* list, int row) {
    list->scrollTo(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(row).center());
}

// The colour a row is drawn in, read from the screen beside its label.
QColor DrawnColour(CatalogueList* list, int row) {
    // Grabs the viewport as an image and reads one pixel 3 px in from the row's right edge, at its
    // vertical centre. The row is scrolled into view first so that pixel is on the image.
    list->scrollTo(list->model()->index(row, 0));
    const QRect r = list->rowRect(row);
    return list->viewport()->grab().toImage().pixelColor(r.right() - 3, r.center().y());
}

// Joins every prompt shown so far with " | ". A single prompt gives its text alone, so tests can
// compare the whole string.
QString Shown(const ScriptedPrompter& p) {
    QStringList texts;
    for (const auto& r : p.shown) texts << QString::fromStdString(r.prompt.text);
    return texts.join(" | ");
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
    void dishToYagiSwitchWarnsAndMovesTheBand();
    void catalogueClickGivesTheStationTheEntry();
    void homeDataConvertsALocatorAndBackAndSavesTheFile();
    void homeDataRefusesADamagedFile();
    void webWithoutABrowserSaysSo();
    void bandwidthPresetsShowTheirTitleWhole();
    void dopplerAndSpatialPolarisationInTheMainWindow();
};

// The Doppler beside the Moon Windows button and in the Moon Data's hint, the
// spatial polarisation beside the cross paths; its box reaches the budget and
// is kept in the settings file for the next start.
void MainWindowTest::dopplerAndSpatialPolarisationInTheMainWindow() {
    // Checks the Doppler summary, the spatial polarisation panel and its box, and that a new
    // window reads the box's state back.
    WindowUnderTest t;
    auto* summary = t.window->findChild<ValuePanel*>("dopplerSummary");
    QVERIFY(summary && summary->isVisible());
    QVERIFY2(summary->text().startsWith("Dop. ") && summary->text().endsWith(" Hz"), qPrintable(summary->text()));
    // The panel must show exactly the text the core's display holds for the Doppler summary.
    QCOMPARE(summary->text(), QString::fromStdString(t.calc.display[LinkPanel::DopplerSummary].text));
    QVERIFY(summary->toolTip().contains("Dx signal at home"));

    PathPanel* path = t.window->pathPanel();
    QVERIFY(path->spatialPolPanel()->isVisible());
    QVERIFY(path->spatialPolPanel()->text().startsWith("Spatial pol. "));
    QCheckBox* box = path->spatialPolBox();
    QVERIFY(box->isVisible() && !box->isChecked());   // off by default
    // Both stations are set to linear polarisation in the core itself, so the window is
    // recalculated and refreshed by hand before the box is clicked.
    for (Station s : {Station::A, Station::B}) t.calc.st(s).LinearPol = true;
    Recalculate(t.calc);
    t.window->refreshFromModel();
    const Real before = t.calc.res(Station::A).CrossSN;
    // The box is clicked 6 px from its left edge, vertically centred, rather than at the default
    // centre point.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    QVERIFY(t.calc.link.SpatialPolIncluded);
    // Ticking the box must lower station A's CrossSN by exactly SpatialPolLossDb, computed from
    // the value taken before the click.
    QCOMPARE(static_cast<double>(t.calc.res(Station::A).CrossSN),
             static_cast<double>(before - t.calc.link.SpatialPolLossDb));
    QVERIFY(path->spatialPolPanel()->text().endsWith("in use"));

    // A second calculator and window on the same program folder must start with the box ticked.
    // That shows the choice was kept in the settings file and read back when the window was
    // constructed.
    Calculator again;
    moonrig::testing::UseFixedSky(again);
    again.prompter = &t.prompter;
    MainWindow second(again, t.dir.filePath("program"));
    QVERIFY(again.link.SpatialPolIncluded);
    QVERIFY(second.pathPanel()->spatialPolBox()->isChecked());
}

void MainWindowTest::webWithoutABrowserSaysSo() {
    // The offscreen platform has no browser or launcher to hand a page to.
    WindowUnderTest t;
    auto* web = t.window->findChild<QPushButton*>("webButton");
    QVERIFY(web);
    QTest::mouseClick(web, Qt::LeftButton);
    // Exactly one prompt is expected, and its text is checked by prefix only.
    QCOMPARE(t.prompter.shown.size(), std::size_t(1));
    QVERIFY2(Shown(t.prompter).startsWith("The maker's web page could not be opened"), qPrintable(Shown(t.prompter)));
}

void MainWindowTest::bandwidthPresetsShowTheirTitleWhole() {
    WindowUnderTest t;
    QLabel* bandwidth = nullptr;
    // Finds station A's bandwidth panel by its tooltip prefix. When several panels match, the last
    // one found is used.
    for (auto* v : t.window->station(Station::A)->findChildren<ValuePanel*>())
        if (v->toolTip().startsWith("Receiver audio Bandwidth")) bandwidth = v;
    QVERIFY(bandwidth);
    // The click opens a popup menu, which is then reached through QApplication::activePopupWidget.
    QTest::mouseClick(bandwidth, Qt::LeftButton);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    const QString title = menu->actions().front()->text();
    QCOMPARE(title, QString("Receiver Bandwidth .. defaults"));
    // The menu must be more than 20 px wider than its title's text, so the title is never cut off.
    QVERIFY(menu->width() > menu->fontMetrics().horizontalAdvance(title) + 20);
    // The popup is closed so it does not stay open after the test.
    menu->close();
}

void MainWindowTest::startShowsTheCoreStartState() {
    WindowUnderTest t;
    // Right after start, the window's calculator and the reference calculator must display the
    // same thing, and every binding must show its value.
    QVERIFY2(FirstDifference(t.calc.display, t.reference.display).isEmpty(),
             qPrintable(FirstDifference(t.calc.display, t.reference.display)));
    QVERIFY2(FirstWidgetMismatch(t.window->bindings()).isEmpty(),
             qPrintable(FirstWidgetMismatch(t.window->bindings())));
    // The count guards against an empty or partial binding list passing the mismatch check
    // trivially.
    QVERIFY(t.window->bindings().size() > 150);
    // A first start shows the welcome panel and the current Moon distance.
    QVERIFY(t.window->welcome()->isVisible());
    // The fixture's sky gives a Moon distance of 371234 km, shown with a thousands separator.
    QCOMPARE(t.calc.link.MoonDistance, Real(371234));
    QCOMPARE(QString::fromStdString(t.calc.display[LinkPanel::MoonDistance].text), QString("371,234 kms"));
    // One version everywhere: the build's.
    QCOMPARE(t.window->windowTitle(), QString("Orvex Moonrig Ver " MOONRIG_VERSION));
    auto* version = t.window->findChild<QLabel*>("versionPanel");
    QVERIFY(version);
    QCOMPARE(version->text(), QString("Orvex Ver " MOONRIG_VERSION));
    // The About tab is clicked at its tab rectangle's centre. QTRY_VERIFY then processes events
    // until the prompt has been shown or the timeout expires.
    QTest::mouseClick(t.window->navigation(), Qt::LeftButton, {},
                      t.window->navigation()->tabRect(static_cast<int>(Tab::About)).center());
    QTRY_VERIFY(!t.prompter.shown.empty());
    QVERIFY2(QString::fromStdString(t.prompter.shown.back().prompt.text).contains("Ver " MOONRIG_VERSION),
             t.prompter.shown.back().prompt.text.c_str());
    auto* history = t.window->findChild<VersionHistory*>("versionHistory");
    // Clicks every push button whose text is "Ver. History".
    for (auto* b : t.window->findChildren<QPushButton*>())
        if (b->text() == "Ver. History") QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(history && history->isVisible());
    QVERIFY(history->text().startsWith("Orvex Moonrig Ver " MOONRIG_VERSION "\n"));
    // Requires a history line that starts with the build's version followed by a space.
    QVERIFY(history->text().contains("\n" MOONRIG_VERSION " "));
    // Every line of the history whole on its line.
    auto* area = history->findChild<QPlainTextEdit*>();
    // A horizontal scroll range of zero means no history line is wider than the text area.
    QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
}

// What a user does in the window, and the same operation on the core.
struct Interaction {
    // Each field is run on its own calculator: inWindow through the window, inCore directly on the
    // reference.
    std::function<void(MainWindow&)> inWindow;
    std::function<void(Calculator&)> inCore;
};
// Registers Interaction with Qt's meta-type system, which addColumn and QFETCH need for a custom
// type.
Q_DECLARE_METATYPE(Interaction)

void MainWindowTest::controlsChangeWhatTheCoreChanges_data() {
    QTest::addColumn<Interaction>("step");
    // Shared click helper. The lambdas below capture it by copy with [=].
    auto click = [](QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); };
    QTest::newRow("A LNA noise figure up") << Interaction{
        [=](MainWindow& w) { click(w.station(Station::A)->spin(Param::LNANf)->upButton()); },
        [](Calculator& c) { StepParameter(c, Station::A, Param::LNANf, StepDir::Up); }};
    QTest::newRow("B power down") << Interaction{
        [=](MainWindow& w) { click(w.station(Station::B)->spin(Param::TxPower)->downButton()); },
        [](Calculator& c) { StepParameter(c, Station::B, Param::TxPower, StepDir::Down); }};
    QTest::newRow("A bandwidth up by the arrow key") << Interaction{
        [](MainWindow& w) {
            // The arrow key reaches the spin button only once it has the focus, so the focus is
            // set first.
            SpinButton* s = w.station(Station::A)->spin(Param::RxBandwidth);
            s->setFocus();
            QTest::keyClick(s, Qt::Key_Up);
        },
        [](Calculator& c) { StepParameter(c, Station::A, Param::RxBandwidth, StepDir::Up); }};
    QTest::newRow("B spill down twice by the wheel") << Interaction{
        [](MainWindow& w) {
            // The wheel steps a spin button only while it has the focus.
            SpinButton* s = w.station(Station::B)->spin(Param::Spill);
            // This first wheel of -2 notches comes before the spin button has the focus and must
            // change nothing. The core side therefore holds only the two steps of the second
            // wheel, whose -240 units give two downward steps.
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
            // The multiplier is switched on before the LNA gain step, so the step is taken at the
            // coarse size.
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
            // A double-click on the phase angle panel starts the override, and only then can the
            // phase spin be stepped.
            QTest::mouseDClick(w.moonPanel()->phaseAnglePanel(), Qt::LeftButton);
            click(w.moonPanel()->phaseSpin()->downButton());
        },
        [](Calculator& c) {
            BeginPhaseOverride(c);
            StepPhaseAngle(c, StepDir::Down);
        }};
    QTest::newRow("A Vary Linear Efficiency up twice") << Interaction{
        [=](MainWindow& w) {
            click(w.station(Station::A)->linEffSpin()->upButton());
            click(w.station(Station::A)->linEffSpin()->upButton());
        },
        [](Calculator& c) {
            StepLinEff(c, Station::A, StepDir::Up);
            StepLinEff(c, Station::A, StepDir::Up);
        }};
    QTest::newRow("B Linear Pol. ticked, then Circular Pol. ticked") << Interaction{
        [=](MainWindow& w) {
            // The two polarisation boxes exclude each other, which is checked after each click.
            click(w.station(Station::B)->linearPolBox());
            QVERIFY(!w.station(Station::B)->circularPolBox()->isChecked());
            click(w.station(Station::B)->circularPolBox());
            QVERIFY(!w.station(Station::B)->linearPolBox()->isChecked());
        },
        [](Calculator& c) {
            SetPolarisation(c, Station::B, true);
            SetPolarisation(c, Station::B, false);
        }};
    QTest::newRow("A Circular Pol. cleared (Linear Pol. takes over)") << Interaction{
        [=](MainWindow& w) {
            // Clearing circular polarisation must tick linear, which is the same as setting linear
            // in the core.
            click(w.station(Station::A)->circularPolBox());
            QVERIFY(w.station(Station::A)->linearPolBox()->isChecked());
        },
        [](Calculator& c) { SetPolarisation(c, Station::A, true); }};
    QTest::newRow("B Feed Type Display shown") << Interaction{
        [=](MainWindow& w) {
            click(w.station(Station::B)->feedDisplayButton());
            // The Feed Type Display takes the place of the yagi block, so the yagi block is hidden
            // while it shows.
            QVERIFY(w.station(Station::B)->feedDisplay()->isVisible());
            QVERIFY(!w.station(Station::B)->yagiBlock()->isVisible());
        },
        [](Calculator& c) { ToggleFeedDisplay(c, Station::B); }};
    QTest::newRow("B yagi: stack count up, single gain down") << Interaction{
        [=](MainWindow& w) {
            click(w.station(Station::B)->yagiArrow());
            click(w.station(Station::B)->stackCountSpin()->upButton());
            click(w.station(Station::B)->singleGainSpin()->downButton());
        },
        [](Calculator& c) {
            SelectYagi(c, Station::B);
            StepStackCount(c, Station::B, StepDir::Up);
            StepSingleGain(c, Station::B, StepDir::Down);
        }};
    QTest::newRow("24 GHz, atmosphere Yes") << Interaction{
        [=](MainWindow& w) {
            // Row 10 is the 24 GHz band, which asks the atmosphere question that Yes then answers.
            click(w.bands()->row(10));
            click(w.pathPanel()->atmosphereYes());
        },
        [](Calculator& c) {
            SelectBand(c, 10);
            AtmosphereYes(c);
        }};
}

// Each row gets a fresh fixture. The window drives its own calculator, t.calc, while the same
// operation is applied to t.reference. The two displays must then match, and every widget must
// show its binding's value.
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
    // Row 14 starts at 2295 MHz. Each click on sub-band panel 3 moves it to the next alternative,
    // and the fourth click brings it back to 2295 MHz. Labels are compared with their leading
    // spaces exactly as shown.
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
        // Stepping through the alternatives keeps row 14 checked throughout.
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
    // Only the dot of "abc." reaches the box. A lone dot does not parse, so the frequency stays at
    // 1296 MHz.
    QTest::keyClicks(edit, "abc.");   // letters never reach the box
    QCOMPARE(edit->text(), QString("."));
    QCOMPARE(t.calc.link.Frequency, Real(1296));
    edit->clear();
    // Zero does not change the frequency either.
    QTest::keyClicks(edit, "0");
    QCOMPARE(t.calc.link.Frequency, Real(1296));
    edit->clear();
    QTest::keyClicks(edit, "11500");
    // Return applies the frequency and closes the entry. The station panel then shows it in GHz
    // with three decimals.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(t.calc.link.Frequency, Real(11500));
    QVERIFY(!bands->userEntry()->isVisible());
    QCOMPARE(QString::fromStdString(t.calc.display.at(Station::A, StationPanel::Frequency).text), QString("11.500 GHz"));
    const QString shown = FirstWidgetMismatch(t.window->bindings());
    QVERIFY2(shown.isEmpty(), qPrintable(shown));
}

void MainWindowTest::exitAsksBeforeClosing() {
    WindowUnderTest t;
    // The queued No answers the exit question, so the window must stay visible.
    t.prompter.answers = {PromptAnswer::No};
    QTest::mouseClick(t.window->exitButton(), Qt::LeftButton);
    QCOMPARE(int(t.prompter.shown.size()), 1);
    const Prompt& asked = t.prompter.shown[0].prompt;
    QCOMPARE(QString::fromStdString(asked.text), QString("Do you wish to exit now ?"));
    QCOMPARE(asked.buttons, PromptButtons::YesNo);
    // The exit button's prompt is placed at offset 425, 325; the Exit tab's prompt below is placed
    // at 400, 300.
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
    // The placement is read back from the settings file in the program folder, after Yes has
    // closed the window.
    const WindowPlacement kept = Settings(Settings::pathIn(t.dir.filePath("program"))).load().placement;
    QCOMPARE(QRect(kept.Left, kept.Top, kept.Width, kept.Height), QRect(60, 40, 1100, 800));
}

void MainWindowTest::neverSmallerThanTheDefaultWhenActivated() {
    WindowUnderTest t;
    // Each case gives a placement and the expected result. Widths below 1032 and heights below 758
    // are raised to those values, while larger ones are kept. A top or left coordinate of 0 ends
    // up at 10, and 20, 30 and 40 are kept.
    const struct {
        QRect placed;
        QRect want;
    } cases[] = {
        {QRect(0, 0, 800, 600), QRect(10, 10, 1032, 758)},
        {QRect(40, 0, 1032, 900), QRect(40, 10, 1032, 900)},
        {QRect(20, 30, 1200, 700), QRect(20, 30, 1200, 758)},
    };
    for (const auto& c : cases) {
        // The minimum size is cleared before each case so the smaller placements can be applied at
        // all.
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
    // The window is activated, deactivated, then activated again, so a real activation reaches it.
    // QTRY_VERIFY waits until the size rule has been applied.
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
    // The first calculated line shows station A's echo value with one decimal.
    QCOMPARE(record->calculated(0)->text(),
             QString("Echo   %1 dB").arg(double(t.calc.res(Station::A).EchoSN), 0, 'f', 1));

    QString notes;
    // The notes are longer than 255 characters, so the cut on closing can be seen.
    for (int i = 0; i < 30; ++i) notes += QString("note %1, ").arg(i, 2, 10, QChar('0'));   // 300 characters
    record->notes()->setPlainText(notes);
    QLineEdit* echo = record->echoEntry();
    echo->clear();
    QTest::keyClicks(echo, "12.5");
    // Closing through the note pad button writes the notes and the echo entry into the core's
    // record. Only the first 255 characters of the notes are kept.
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
    // ".." does not parse, so the measured echo keeps 12.5.
    QTest::keyClicks(echo, "..");
    QCOMPARE(t.calc.record.MeasuredEcho, Real(12.5));
    // The record's own exit button also closes it.
    QTest::mouseClick(record->exitButton(), Qt::LeftButton);
    QVERIFY(!record->isVisible());

    // A surrogate pair at the cut is not split.
    const QString astral = QString(254, QChar('x')) + QString::fromUtf8("\xF0\x9F\x8C\x95") + "tail";
    QCOMPARE(CutNotes(astral).size(), 254);
}

void MainWindowTest::pendingWindowsSayNotAvailableAndGiveTheWindowBack() {
    WindowUnderTest t;
    // The frame's top-left corner is taken before opening, because secondary windows are placed
    // relative to it.
    const QPoint corner = t.window->frameGeometry().topLeft();
    t.window->navigate(Tab::SourcePos);
    QWidget* pending = t.window->secondaryWindow(Tab::SourcePos);
    QVERIFY(pending && pending->isVisible());
    QCOMPARE(pending->windowTitle(), QString("Source Positions"));   // the source positions window
    // The source positions window sits 300, 150 from the main window's corner. The main window's
    // controls stay disabled until it is closed.
    QCOMPARE(pending->pos(), corner + QPoint(300, 150));
    QVERIFY(!t.window->centralWidget()->isEnabled());
    QVERIFY(!t.window->welcome()->isVisible());   // the welcome flag is cleared
    pending->close();
    QVERIFY(t.window->centralWidget()->isEnabled());

    // The sky map hides the main window; leaving it brings the window back.
    t.window->navigate(Tab::SkyMap);
    // The sky map hides the main window completely instead of disabling it. Closing the map shows
    // it again.
    QVERIFY(!t.window->isVisible());
    t.window->secondaryWindow(Tab::SkyMap)->close();
    QVERIFY(t.window->isVisible());

    // "Rx Performance" is the receiver calculator, at the main window's corner.
    t.window->navigate(Tab::RxPerformance);
    QWidget* rx = t.window->secondaryWindow(Tab::RxPerformance);
    QVERIFY(qobject_cast<RxWindow*>(rx) && rx->isVisible());
    QCOMPARE(rx->pos(), t.window->frameGeometry().topLeft());
    // Unlike the windows above, the receiver calculator leaves the main window's controls enabled.
    QVERIFY(t.window->centralWidget()->isEnabled());

    // The grid buttons open their windows.
    QTest::mouseClick(t.window->station(Station::B)->referenceButton(), Qt::LeftButton);
    // The windows opened by the reference and feed type buttons are found by their object names as
    // they stand.
    QWidget* reference = t.window->findChild<QWidget*>("TForm10");
    QVERIFY(reference && reference->isVisible());
    reference->close();
    QVERIFY(t.window->isVisible());
    QTest::mouseClick(t.window->station(Station::A)->feedTypeButton(), Qt::LeftButton);
    QWidget* feeds = t.window->findChild<QWidget*>("TForm14");
    QVERIFY(feeds && feeds->isVisible());
}

void MainWindowTest::resolutionShowsAtOnceAndAsksToSave() {
    WindowUnderTest t;
    // The queued No answers the question about saving the resolution, so the setting is shown but
    // not saved.
    t.prompter.answers = {PromptAnswer::No};
    OptionsPanel* options = t.window->options();
    options->open(0, t.calc.link.Resolution);
    // Choosing resolution item 3 closes the options panel and must change the display at once,
    // just as setting the field to "3" does on the reference.
    QTest::mouseClick(options->resolutionItem(3), Qt::LeftButton);
    QVERIFY(!options->isVisible());
    SetFieldByControl(t.reference, FieldAddress{FieldAddress::Scope::Link, "Resolution"}, "3");
    QCOMPARE(QString::fromStdString(t.calc.display.at(Station::A, StationPanel::EchoSN).text),
             QString::fromStdString(t.reference.display.at(Station::A, StationPanel::EchoSN).text));
    // Three decimals are checked by the dot's position. For example, "12.345 dB" has 9 characters
    // and its dot at index 2, which is 9 - 7.
    QVERIFY(t.calc.display.at(Station::A, StationPanel::EchoSN).text.find('.') ==
            t.calc.display.at(Station::A, StationPanel::EchoSN).text.size() - 7);   // "x.xxx dB"
    // The single prompt is the warning asking whether to save the resolution as the file's
    // default.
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
    // The scripted chooser returns files.save and files.open instead of showing a dialog.
    moonrig::testing::ScriptedFiles files;
    t.window->setFileChooser(&files);
    // A home station with 400 W and a 0.35 dB LNA, saved.
    for (int i = 0; i < 1100; i += 1) {
        if (t.calc.st(Station::A).TxPower <= 400) break;
        StepParameter(t.calc, Station::A, Param::TxPower, StepDir::Down);
    }
    QCOMPARE(t.calc.st(Station::A).TxPower, Real(400));
    // Twenty-five clicks down bring the LNA noise figure to 0.35 dB, which is checked later on
    // station B.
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
    // Loading in Dx mode fills only station B. Station A keeps 1500 W, and B's title takes the
    // file's base name.
    t.window->loadStationFile(files::LoadMode::Dx);
    QCOMPARE(t.calc.st(Station::B).TxPower, Real(400));
    QCOMPARE(t.calc.st(Station::B).LNANf, Real(0.35L));
    QCOMPARE(t.calc.st(Station::A).TxPower, Real(1500));
    QCOMPARE(t.window->station(Station::B)->title(), QString("Dx Station   mine"));
    const QString shown = FirstWidgetMismatch(t.window->bindings());
    QVERIFY2(shown.isEmpty(), qPrintable(shown));
    QCOMPARE(QString::fromStdString(t.calc.display.at(Station::B, StationPanel::TxPower).text), QString("400 Watts"));
}

void MainWindowTest::dishToYagiSwitchWarnsAndMovesTheBand() {
    WindowUnderTest t;
    MainWindow& w = *t.window;
    StationBlock* a = w.station(Station::A);
    QVERIFY(t.calc.st(Station::A).IsDish);
    // The chosen block and the other block have different window colours. The two colours are
    // swapped when the choice changes.
    const QColor chosen = a->dishBlock()->palette().color(QPalette::Window);
    const QColor neutral = a->yagiBlock()->palette().color(QPalette::Window);
    QVERIFY(chosen != neutral);

    // A yagi with no catalogue entry yet: the warning, and the band stays.
    QTest::mouseClick(a->yagiArrow(), Qt::LeftButton);
    QCOMPARE(Shown(t.prompter), QString(kYagiWarning));
    QVERIFY(w.bands()->row(5)->isChecked());
    QCOMPARE(a->yagiBlock()->palette().color(QPalette::Window), chosen);
    QCOMPARE(a->dishBlock()->palette().color(QPalette::Window), neutral);

    // The 144 MHz entry from the catalogue, back to the dish, and to the yagi again.
    QTest::mouseClick(a->catalogueButton(), Qt::LeftButton);
    // After picking the 144 MHz entry, going back to the dish and then to the yagi warns again.
    // This time the band moves to row 1, at 144 MHz.
    ClickRow(w.catalogueList(), kRow144);
    QTest::mouseClick(a->dishArrow(), Qt::LeftButton);
    t.prompter.shown.clear();
    QTest::mouseClick(a->yagiArrow(), Qt::LeftButton);
    QCOMPARE(Shown(t.prompter), QString(kYagiWarning));
    QCOMPARE(t.prompter.shown[0].prompt.type, PromptType::Warning);
    QCOMPARE(t.prompter.shown[0].prompt.offsetX, 400);
    QCOMPARE(t.prompter.shown[0].prompt.offsetY, 300);
    QVERIFY(w.bands()->row(1)->isChecked());
    QCOMPARE(t.calc.link.Frequency, Real(144));
    // On the yagi, spill becomes 65 and the gain shown equals the array's dBi.
    QCOMPARE(t.calc.st(Station::A).SpillPct, Real(65));   // the yagi's side lobes, whole kelvin
    QCOMPARE(t.calc.res(Station::A).Gain, t.calc.st(Station::A).ArrayDbi);

    // The same sequence is replayed on the reference through the core, and both displays and every
    // binding must then agree.
    SelectYagi(t.reference, Station::A);
    OpenCatalogue(t.reference, Station::A);
    PickCatalogueEntry(t.reference, kRow144);
    SelectDish(t.reference, Station::A);
    SelectYagi(t.reference, Station::A);
    QVERIFY2(FirstDifference(t.calc.display, t.reference.display).isEmpty(),
             qPrintable(FirstDifference(t.calc.display, t.reference.display)));
    QVERIFY2(FirstWidgetMismatch(w.bindings()).isEmpty(), qPrintable(FirstWidgetMismatch(w.bindings())));

    // A click on a control inside the dish block is that control's; a click on
    // the block itself chooses the dish, with the dish warning.
    t.prompter.shown.clear();
    QPushButton* metric = nullptr;
    // Finds the dish block's "Metric" button. Clicking it toggles the unit without selecting the
    // dish, and the second click restores it.
    for (auto* b : a->dishBlock()->findChildren<QPushButton*>())
        if (b->text() == "Metric") metric = b;
    QVERIFY(metric);
    QTest::mouseClick(metric, Qt::LeftButton);
    QVERIFY(t.calc.st(Station::A).IsYagi);
    QVERIFY(!t.calc.st(Station::A).Metric);
    QTest::mouseClick(metric, Qt::LeftButton);
    // The click goes 3 px in from the block's top-right corner, away from its child controls. It
    // chooses the dish and shows the dish warning.
    QTest::mouseClick(a->dishBlock(), Qt::LeftButton, {}, QPoint(a->dishBlock()->width() - 3, 3));
    QVERIFY(t.calc.st(Station::A).IsDish && !t.calc.st(Station::A).IsYagi);
    QCOMPARE(Shown(t.prompter), QString(kDishWarningA));
    QCOMPARE(a->dishBlock()->palette().color(QPalette::Window), chosen);
    // Already a dish: nothing more is said.
    QTest::mouseClick(a->dishArrow(), Qt::LeftButton);
    // Clicking the dish arrow while already on the dish adds no prompt, so the count stays at one.
    QCOMPARE(int(t.prompter.shown.size()), 1);
}

void MainWindowTest::catalogueClickGivesTheStationTheEntry() {
    WindowUnderTest t;
    MainWindow& w = *t.window;
    CatalogueList* list = w.catalogueList();
    StationBlock* b = w.station(Station::B);
    QVERIFY(!list->isVisible());
    // Station B is still a dish, so its catalogue button must not open the list.
    QTest::mouseClick(b->catalogueButton(), Qt::LeftButton);   // a dish has no catalogue
    QVERIFY(!list->isVisible());

    QTest::mouseClick(b->yagiArrow(), Qt::LeftButton);
    QTest::mouseClick(b->catalogueButton(), Qt::LeftButton);
    QVERIFY(list->isVisible());
    // Before any pick, the 144 MHz row is drawn silver, the row after the header grey, and the
    // header itself white.
    QCOMPARE(DrawnColour(list, kRow144), QColor(192, 192, 192));   // silver group
    QCOMPARE(DrawnColour(list, kHeaderRow + 1), QColor(128, 128, 128));   // grey group
    QCOMPARE(DrawnColour(list, kHeaderRow), QColor(Qt::white));
    ClickRow(list, kRow432);
    QVERIFY(!list->isVisible());
    // Picking row 13 closes the list and gives station B that row's gain and name. Station A's
    // index stays 0.
    const CatalogueRow& entry = CatalogueTable[kRow432];
    QCOMPARE(t.calc.st(Station::B).CatalogueIndex, kRow432);
    QCOMPARE(t.calc.st(Station::B).SingleYagiDbd, Real(entry.gainDbd));
    QCOMPARE(QString::fromStdString(t.calc.display.at(Station::B, StationPanel::YagiTypeName).text),
             QString(entry.name));
    QCOMPARE(t.calc.st(Station::A).CatalogueIndex, 0);   // only the station that opened the list

    SelectYagi(t.reference, Station::B);
    OpenCatalogue(t.reference, Station::B);
    PickCatalogueEntry(t.reference, kRow432);
    QVERIFY2(FirstDifference(t.calc.display, t.reference.display).isEmpty(),
             qPrintable(FirstDifference(t.calc.display, t.reference.display)));
    QVERIFY2(FirstWidgetMismatch(w.bindings()).isEmpty(), qPrintable(FirstWidgetMismatch(w.bindings())));

    // Opened again it marks the Dx station's yagi green; Escape only closes it.
    QTest::mouseClick(b->catalogueButton(), Qt::LeftButton);
    // Reopened, the Dx station's pick is drawn green. Escape closes the list without changing the
    // index.
    QCOMPARE(DrawnColour(list, kRow432), QColor(0, 192, 0));
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(!list->isVisible());
    QCOMPARE(t.calc.st(Station::B).CatalogueIndex, kRow432);

    // Once both stations have opened the list, one pick is both stations' yagi
    // and its row is green (the Dx station's mark wins).
    StationBlock* a = w.station(Station::A);
    // Once both stations have opened the list, station A's pick of row 6 sets both stations' index
    // to 6.
    QTest::mouseClick(a->yagiArrow(), Qt::LeftButton);
    QTest::mouseClick(a->catalogueButton(), Qt::LeftButton);
    ClickRow(list, kRow144);
    QCOMPARE(t.calc.st(Station::A).CatalogueIndex, kRow144);
    QCOMPARE(t.calc.st(Station::B).CatalogueIndex, kRow144);
    // A hand-edited Dx gain leaves the row to the home station: red.
    QTest::mouseClick(b->singleGainSpin()->upButton(), Qt::LeftButton);
    QTest::mouseClick(a->catalogueButton(), Qt::LeftButton);
    QCOMPARE(DrawnColour(list, kRow144), QColor(255, 0, 0));
    QCOMPARE(DrawnColour(list, kRow432), QColor(192, 192, 192));
    QCOMPARE(DrawnColour(list, 0), QColor(Qt::white));   // row 0 is never marked
    // A group header empties the type of both stations and closes the list.
    ClickRow(list, kHeaderRow);
    QVERIFY(!list->isVisible());
    QCOMPARE(QString::fromStdString(t.calc.display.at(Station::A, StationPanel::YagiTypeName).text), QString());
    QVERIFY2(FirstWidgetMismatch(w.bindings()).isEmpty(), qPrintable(FirstWidgetMismatch(w.bindings())));
}

void MainWindowTest::homeDataConvertsALocatorAndBackAndSavesTheFile() {
    WindowUnderTest t;
    MainWindow& w = *t.window;
    // A Moon that follows the home station, to see the main window take the new position.
    t.calc.moonEphemeris = [&c = t.calc](const CivilTime&, double) {
        MoonReading m;
        m.distanceKm = 380000;
        m.declinationDeg = static_cast<double>(c.home.HomeLat);
        m.angularDiameterDeg = 0.52;
        m.quarterName = "Last";
        return m;
    };
    const QPoint corner = w.frameGeometry().topLeft();
    w.navigate(Tab::HomeData);
    auto* home = qobject_cast<HomeDataWindow*>(w.secondaryWindow(Tab::HomeData));
    QVERIFY(home && home->isVisible());
    // The home data window opens at 300, 150 from the main window's corner with the main controls
    // disabled. On a first start, with no file, it says "File not found" and puts the focus in the
    // latitude degrees box.
    QCOMPARE(home->pos(), corner + QPoint(300, 150));
    QVERIFY(!w.centralWidget()->isEnabled());
    QCOMPARE(Shown(t.prompter), QString("File not found"));   // a first start has no home file
    QCOMPARE(home->focusWidget(), static_cast<QWidget*>(home->box(HomeDataWindow::LatDeg)));

    // Typing selects all the text first, so the keys replace the box's content instead of adding
    // to it.
    auto type = [&](HomeDataWindow::Box b, const QString& text) {
        QLineEdit* e = home->box(b);
        e->selectAll();
        QTest::keyClicks(e, text);
    };
    auto text = [&](HomeDataWindow::Box b) { return home->box(b)->text(); };
    const HomeData& h = t.calc.home;

    // The locator gives the centre of its sub-square, in both other forms.
    type(HomeDataWindow::Locator, "qf22lb");
    QCOMPARE(text(HomeDataWindow::Locator), QString("QF22lb"));
    QVERIFY2(std::fabs(double(h.HomeLat) + 37.9375) < 1e-9 && std::fabs(double(h.HomeLon) - 144.958333) < 1e-6,
             qPrintable(QString("want -37.9375, 144.958333; got %1, %2").arg(double(h.HomeLat), 0, 'f', 9)
                            .arg(double(h.HomeLon), 0, 'f', 9)));
    const QString dms = QStringList{home->latHemisphere()->text(), text(HomeDataWindow::LatDeg),
                                    text(HomeDataWindow::LatMin), text(HomeDataWindow::LatSec),
                                    home->lonHemisphere()->text(), text(HomeDataWindow::LonDeg),
                                    text(HomeDataWindow::LonMin), text(HomeDataWindow::LonSec),
                                    text(HomeDataWindow::LatDecimal), text(HomeDataWindow::LonDecimal)}
                            .join(' ');
    QCOMPARE(dms, QString("S 37 56 15 E 144 57 30 -37.937500 144.958333"));

    // And back: decimal degrees typed give the locator.
    type(HomeDataWindow::LatDecimal, "51.520833");
    type(HomeDataWindow::LonDecimal, "-0.125");
    QCOMPARE(text(HomeDataWindow::Locator), QString("IO91wm"));
    QCOMPARE(home->lonHemisphere()->text(), QString("W"));
    QCOMPARE(text(HomeDataWindow::LonMin) + " " + text(HomeDataWindow::LonSec), QString("7 30"));
    // Degrees, minutes and seconds too; out of range ones are kept at the limit.
    type(HomeDataWindow::LatMin, "75");
    QCOMPARE(text(HomeDataWindow::LatMin), QString("59"));
    type(HomeDataWindow::LatMin, "31");
    QCOMPARE(text(HomeDataWindow::Locator), QString("IO91wm"));
    // Each click on the hemisphere button flips the latitude's sign.
    QTest::mouseClick(home->latHemisphere(), Qt::LeftButton);
    QCOMPARE(home->latHemisphere()->text(), QString("S"));
    QVERIFY(h.HomeLat < 0);
    QTest::mouseClick(home->latHemisphere(), Qt::LeftButton);
    QVERIFY(h.HomeLat > 0);

    type(HomeDataWindow::CallSign, "N0CALLXYZW");
    type(HomeDataWindow::Location, "Greenwich");
    // An offset of 30 hours is refused, so the offset stays 0 until 1 is typed.
    type(HomeDataWindow::Utc, "30");   // no zone is 30 hours from UTC
    QCOMPARE(h.HomeUtcOffset, Real(0));
    type(HomeDataWindow::Utc, "1");
    type(HomeDataWindow::Height, "46");

    t.prompter.shown.clear();
    // Saving writes the home file, and one saved station gives a file of 72 bytes. Reading it back
    // gives the same values, with the call sign cut to its first eight characters.
    QTest::mouseClick(home->saveButton(), Qt::LeftButton);
    QCOMPARE(Shown(t.prompter), QString("The Home Set up Data File has been updated."));
    const QString file = QDir(t.dir.filePath("program")).filePath("EcholabHome.DAT");
    QCOMPARE(QFileInfo(file).size(), qint64(72));
    files::HomeFile reader;
    HomeData back;
    QVERIFY(files::ReadHomeData(reader, QDir(t.dir.filePath("program")).filesystemAbsolutePath(), back).ok());
    QCOMPARE(back.HomeLat, h.HomeLat);
    QCOMPARE(back.HomeLon, h.HomeLon);
    QCOMPARE(back.HomeUtcOffset, Real(1));
    QCOMPARE(back.HomeHeight, Real(46));
    QCOMPARE(QString::fromStdString(back.HomeCallSign), QString("N0CALLXY"));   // eight characters reach the file
    QCOMPARE(QString::fromStdString(back.HomeLocationName), QString("Greenwich"));

    // Closing hands the main window back, with the Moon seen from the new place.
    home->close();
    QVERIFY(!home->isVisible());
    QVERIFY(w.centralWidget()->isEnabled());
    QCOMPARE(t.calc.home.ConfirmedLat, t.calc.home.HomeLat);
    QCOMPARE(QString::fromStdString(t.calc.display[LinkPanel::MoonDeclination].text), QString("Dec. 51.52 °"));

    // Reopened, it reads what was saved; moving on from "Save Home Data" closes it.
    t.prompter.shown.clear();
    // Now that the file exists, reopening shows no prompt and reads the saved locator.
    w.navigate(Tab::HomeData);
    QVERIFY(t.prompter.shown.empty());
    QCOMPARE(text(HomeDataWindow::Locator), QString("IO91wm"));
    home->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(home));
    // Tab from the focused save button moves focus on, and that closes the window.
    home->saveButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(home->saveButton(), Qt::Key_Tab);
    QVERIFY(!home->isVisible());
    QVERIFY(w.centralWidget()->isEnabled());
}

void MainWindowTest::homeDataRefusesADamagedFile() {
    WindowUnderTest t;
    const QString folder = t.dir.filePath("program");
    // The core values are set by hand, so the refused file can be seen to change nothing.
    t.calc.home.HomeLat = 12.5;
    t.calc.home.HomeCallSign = "N0CALL";
    QFile damaged(QDir(folder).filePath("EcholabHome.DAT"));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // 73 bytes is not a whole number of 72-byte records, which marks the file as damaged.
    damaged.write(QByteArray(73, '\1'));   // not a whole number of 72-byte records
    damaged.close();
    t.window->navigate(Tab::HomeData);
    auto* home = qobject_cast<HomeDataWindow*>(t.window->secondaryWindow(Tab::HomeData));
    QVERIFY(home);
    // Opening the window shows exactly one "is damaged" prompt. The boxes show the core's values,
    // with the latitude to six decimals.
    QCOMPARE(int(t.prompter.shown.size()), 1);
    QVERIFY2(Shown(t.prompter).contains("is damaged"), qPrintable(Shown(t.prompter)));
    QCOMPARE(t.calc.home.HomeLat, Real(12.5));
    QCOMPARE(home->box(HomeDataWindow::LatDecimal)->text(), QString("12.500000"));
    QCOMPARE(home->box(HomeDataWindow::CallSign)->text(), QString("N0CALL"));
    // "Get Home Data" says the same and still changes nothing.
    QTest::mouseClick(home->getButton(), Qt::LeftButton);
    QCOMPARE(int(t.prompter.shown.size()), 2);
    QCOMPARE(t.calc.home.HomeLat, Real(12.5));
}

QTEST_MAIN(MainWindowTest)
#include "main_window.moc"
