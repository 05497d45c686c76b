// The receiver calculator window, driven offscreen: the import of a station's
// receive chain shows the two-station records, a click on a spin button shows
// what the core predicts, the receiver data files go through the dialogs, and
// "Two Station EME" hands back.
//
// With MOONRIG_SCREENSHOT_DIR set, the screenshots test writes rx_tab1.png and
// rx_tab2.png there.
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <cmath>
#include <memory>

#include "link/calculator.h"
#include "link/engine.h"
#include "receiver/rx_view.h"
#include "rx_window.h"

using namespace moonrig;
using moonrig::app::RxWindow;

namespace {

class ScriptedDialogs : public app::RxFileDialogs {
public:
    QString open, save;
    int opened = 0, saved = 0;
    QString openName(QWidget*, const QString&) override {
        ++opened;
        return open;
    }
    QString saveName(QWidget*, const QString&) override {
        ++saved;
        return save;
    }
};

// The number a panel text starts with ("0.35 dB" → 0.35).
double Number(const QString& text) { return text.section(' ', 0, 0, QString::SectionSkipEmpty).toDouble(); }
int Decimals(const QString& text) {
    const QString n = text.section(' ', 0, 0, QString::SectionSkipEmpty);
    const int dot = n.indexOf('.');
    return dot < 0 ? 0 : static_cast<int>(n.size() - dot - 1);
}

}  // namespace

class RxWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Calculator> calc;
    std::unique_ptr<ScriptedPrompter> prompter;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<RxWindow> window;
    ScriptedDialogs dialogs;

    QString text(RxBox b) const {
        auto* l = window->findChild<QLabel*>(QString("box.") + rxBoxName(b));
        if (l) return l->text();
        auto* a = window->findChild<QAbstractButton*>(QString("box.") + rxBoxName(b));
        return a ? a->text() : QString("<no box %1>").arg(rxBoxName(b));
    }
    QWidget* widget(const QString& name) const { return window->findChild<QWidget*>(name); }
    void click(const QString& name) {
        auto* w = window->findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        QTest::mouseClick(w, Qt::LeftButton);
    }
    QStringList allBoxes() const {
        QStringList out;
        for (auto* l : window->findChildren<QLabel*>())
            if (l->objectName().startsWith("box.")) out << l->objectName() + "=" + l->text();
        return out;
    }
    void open() {
        window->setProgramDir(dir->path());
        window->setFileDialogs(&dialogs);
        window->refreshFromMain();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
    }

private slots:
    void init() {
        calc = std::make_unique<Calculator>();
        prompter = std::make_unique<ScriptedPrompter>();
        calc->prompter = prompter.get();
        calc->clockUtc = [] { return CivilTime{2026, 12, 13, 0, 0, 0}; };
        InitialiseStartState(*calc);
        dir = std::make_unique<QTemporaryDir>();
        dialogs = ScriptedDialogs{};
        window = std::make_unique<RxWindow>(*calc, *prompter);
    }
    void cleanup() { window.reset(); }

    void importShowsTheStationsRecords() {
        StationParams& a = calc->st(Station::A);
        a.LNANf = 0.35L, a.LNAGain = 28, a.RxNF = 1.5L, a.RxBandwidth = 2500, a.SpillPct = 25;
        StationParams& b = calc->st(Station::B);
        b.LNANf = 0.8L, b.LNAGain = 20, b.RxNF = 4, b.RxBandwidth = 50, b.SpillPct = 40, b.RearLobeK = 11;
        SelectBand(*calc, 3);   // 432 MHz; PresentResults writes the two-station window's panels
        open();

        // No "Default.rec" yet: the warning, and the window goes on.
        QCOMPARE(prompter->shown.size(), size_t(1));
        QCOMPARE(QString::fromStdString(prompter->shown[0].prompt.text), QString("File not found "));

        // What the two-station window shows, and what this window shows of it.
        const DisplayModel& main = calc->display;
        const struct {
            StationPanel panel;
            RxBox box;
        } pairs[] = {{StationPanel::LNANf, RxBox::LnaNf},       {StationPanel::LNAGain, RxBox::LnaGain},
                     {StationPanel::RxNF, RxBox::RxNf},         {StationPanel::RxBandwidth, RxBox::Bandwidth},
                     {StationPanel::Frequency, RxBox::Frequency}, {StationPanel::TSky, RxBox::ColdSky}};
        for (const auto& p : pairs) {
            const QString mainText = QString::fromStdString(main.at(Station::A, p.panel).text);
            const QString rxText = text(p.box);
            const int decimals = std::min(Decimals(mainText), Decimals(rxText));
            QVERIFY2(std::fabs(Number(mainText) - Number(rxText)) <= 0.5 * std::pow(10.0, -decimals) + 1e-9,
                     qPrintable(QString("%1: two-station window %2, receiver window %3")
                                    .arg(rxBoxName(p.box), mainText, rxText)));
        }
        QCOMPARE(text(RxBox::LnaNf), QString("0.35 dB"));
        QCOMPARE(text(RxBox::LnaGain), QString("28.0 dB"));
        QCOMPARE(text(RxBox::RxNf), QString("1.50 dB"));
        QCOMPARE(text(RxBox::Bandwidth), QString("2500 Hz"));
        QCOMPARE(text(RxBox::Frequency), QString("432 MHz"));
        QCOMPARE(text(RxBox::SpillOver), QString("25 K"));
        QCOMPARE(text(RxBox::FeedThru), QString("0 K"));
        QCOMPARE(text(RxBox::ColdSky), QString::fromStdString(SignificantFixed(calc->link.TSky, 5, 0) + " K"));
        QVERIFY(window->findChild<QRadioButton*>("band.3")->isChecked());
        QCOMPARE(text(RxBox::StatusLine), QString(" Home Station Receiver Data"));
        // The inputs themselves are the records' values, not roundings of them.
        QCOMPARE(calc->rx.LnaNfDb, a.LNANf);
        QCOMPARE(calc->rx.LnaGainDb, a.LNAGain);
        QCOMPARE(calc->rx.RxNfDb, a.RxNF);
        QCOMPARE(calc->rx.BandwidthHz, a.RxBandwidth);
        QCOMPARE(calc->rx.ColdSkyK, calc->link.TSky);
        QCOMPARE(calc->rx.FrequencyMHz, calc->link.Frequency);

        click("box.DxButton");
        QCOMPARE(text(RxBox::LnaNf), QString("0.80 dB"));
        QCOMPARE(text(RxBox::RxNf), QString("4.00 dB"));
        QCOMPARE(text(RxBox::FeedThru), QString("11 K"));
        QCOMPARE(text(RxBox::StatusLine), QString("Dx Station Receiver Data"));
        auto colour = [&](const char* name) {
            return window->findChild<QAbstractButton*>(name)->palette().color(QPalette::ButtonText);
        };
        QCOMPARE(colour("box.DxButton"), QColor(255, 0, 0));
        QCOMPARE(colour("box.HomeButton"), QColor(Qt::black));
    }

    void spinClickShowsWhatTheCorePredicts() {
        open();
        // What the core gives for one fine step up of the LNA noise figure.
        RxCalcState want = calc->rx;
        StepRxInput(want, RxInput::LnaNf, StepDir::Up, false);
        RxCalcResults r;
        RecalculateReceiver(want, r);
        const QString before = text(RxBox::SystemTemp);

        click("LnaNf.up");
        QCOMPARE(text(RxBox::LnaNf), QString::fromStdString(SignificantFixed(want.LnaNfDb, 6, 2) + " dB"));
        QCOMPARE(text(RxBox::SystemTemp), QString::fromStdString(SignificantFixed(r.SystemTempK, 6, 1) + " K"));
        QCOMPARE(text(RxBox::NoisePower), QString::fromStdString(SignificantFixed(r.NoisePowerDbm, 6, 2) + " dBm"));
        QCOMPARE(text(RxBox::LnaTemp), QString::fromStdString(SignificantFixed(r.LnaTempK, 10, 2) + " K"));
        QVERIFY(text(RxBox::SystemTemp) != before);

        // Coarse steps: the input boxes turn yellow and the step is ten times larger.
        click("box.Multiplier");
        QVERIFY(calc->link.Multiplier);
        QCOMPARE(widget("box.RxNf")->palette().color(QPalette::Window), QColor(255, 255, 0));
        const QString rxNf = text(RxBox::RxNf);
        click("RxNf.up");
        QCOMPARE(Number(text(RxBox::RxNf)), Number(rxNf) + 0.5);

        // The LNA switch takes the LNA out of the chain.
        click("box.LnaSwitch");
        QCOMPARE(text(RxBox::LnaSwitch), QString("LNA is off"));
        QVERIFY(!widget("box.LnaGroup")->isVisible());
        QCOMPARE(text(RxBox::Cable2Heading), QString("Not applicable"));
        QCOMPARE(text(RxBox::Cable2Length), QString());
        QVERIFY(text(RxBox::TotalLoss1).endsWith(" db"));
    }

    void receiverFilesThroughTheDialogs() {
        open();
        prompter->shown.clear();
        const QString chain = dir->filePath("Chain.rec");
        dialogs.save = chain;
        click("SaveRxData");
        QCOMPARE(dialogs.saved, 1);
        QCOMPARE(QFileInfo(chain).size(), qint64(160));
        QVERIFY(prompter->shown.empty());

        const QString saved = text(RxBox::Cable1Length);
        click("Cable1Length.up");
        QVERIFY(text(RxBox::Cable1Length) != saved);
        // Opening read a file already: this read asks for one.
        dialogs.open = chain;
        click("GetRxData");
        QCOMPARE(dialogs.opened, 1);
        QCOMPARE(text(RxBox::Cable1Length), saved);
        QCOMPARE(text(RxBox::StatusLine), QString("Current Receiver File = Chain.rec"));

        // A damaged file is refused with a message; nothing on screen changes.
        QFile bad(dir->filePath("Bad.rec"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(100, 'x'));
        bad.close();
        const QStringList shown = allBoxes();
        dialogs.open = bad.fileName();
        click("GetRxData");
        QCOMPARE(prompter->shown.size(), size_t(1));
        QVERIFY2(QString::fromStdString(prompter->shown[0].prompt.text).contains("damaged"),
                 prompter->shown[0].prompt.text.c_str());
        QCOMPARE(allBoxes(), shown);

        // A cancelled dialog reads nothing.
        dialogs.open.clear();
        click("GetRxData");
        QCOMPARE(prompter->shown.size(), size_t(1));
        QCOMPARE(allBoxes(), shown);

        // A save that fails says so.
        dialogs.save = dir->filePath("no such folder/x.rec");
        click("SaveRxData");
        QCOMPARE(prompter->shown.size(), size_t(2));
        QVERIFY(QString::fromStdString(prompter->shown[1].prompt.text).startsWith("Data NOT Saved "));

        // "Default Data" reads "Default.rec" without a dialog.
        QVERIFY(QFile::copy(chain, dir->filePath("Default.rec")));
        click("DefaultData");
        QCOMPARE(dialogs.opened, 3);
        QCOMPARE(text(RxBox::StatusLine), QString("Current Receiver File = Default.rec"));
    }

    void twoStationTabHandsBack() {
        open();
        QSignalSpy closed(window.get(), &RxWindow::closed);
        click("box.Multiplier");
        QVERIFY(calc->link.Multiplier);
        window->tabs()->setCurrentIndex(0);
        QVERIFY(!window->isVisible());
        QCOMPARE(closed.count(), 1);
        QVERIFY(!calc->link.Multiplier);
        QCOMPARE(window->tabs()->currentIndex(), 1);
    }

    void activationImportsTheHomeStationAgain() {
        calc->st(Station::A).LNANf = 0.35L;
        calc->st(Station::B).LNANf = 0.8L;
        open();
        if (!QTest::qWaitForWindowActive(window.get())) QSKIP("windows are not activated here (no window manager)");
        click("box.DxButton");
        QCOMPARE(text(RxBox::LnaNf), QString("0.80 dB"));

        // Back from a message box of this window: still station B.
        QTimer::singleShot(50, [] {
            if (QWidget* box = QApplication::activeModalWidget()) box->close();
        });
        QMessageBox::information(window.get(), "t", "t");
        QCoreApplication::processEvents();
        if (!window->isActiveWindow()) window->activateWindow();   // what a desktop does when the box goes
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCoreApplication::processEvents();
        QCOMPARE(text(RxBox::LnaNf), QString("0.80 dB"));

        // Back from another window: the home station again.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCoreApplication::processEvents();
        QCOMPARE(text(RxBox::LnaNf), QString("0.35 dB"));
        QCOMPARE(text(RxBox::StatusLine), QString(" Home Station Receiver Data"));
    }

    void screenshots() {
        const QByteArray out = qgetenv("MOONRIG_SCREENSHOT_DIR");
        if (out.isEmpty()) QSKIP("MOONRIG_SCREENSHOT_DIR is not set");
        SelectBand(*calc, 5);
        open();
        window->activateWindow();
        QTest::qWait(200);
        QVERIFY(window->grab().save(QDir(out).filePath("rx_tab1.png")));

        // The other face: station B's chain, no LNA, the relay terminating in
        // a cold resistor, imperial lengths, and the receiver noise temperature
        // as the reference while cable 1 grows.
        click("box.DxButton");
        click("box.LnaSwitch");
        click("box.RelaySwitch");
        window->findChild<QScrollBar*>("ResistorTemperature")->setValue(250);
        click("box.MetricSwitch");
        click("box.ReferenceBar3");
        for (int i = 0; i < 5; ++i) click("Cable1Length.up");
        QVERIFY(text(RxBox::ReferenceValue).startsWith("-"));
        QTest::qWait(200);
        QVERIFY(window->grab().save(QDir(out).filePath("rx_tab2.png")));
    }
};

QTEST_MAIN(RxWindowTest)
#include "rx_window_test.moc"
