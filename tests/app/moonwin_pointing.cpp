// Pointing against Hamlib's own rotctld with its dummy rotator on 127.0.0.1:
// connect, point, the dead band and the minimum interval, a daemon killed
// mid-session reported and the next command reconnecting; and the Pointing
// tab driving it from its own thread.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <cmath>

#include "link/engine.h"
#include "moonwin_settings.h"
#include "pointing_panel.h"
#include "pointing_rotator.h"

using moonrig::pointing::PointOutcome;
using moonrig::pointing::Rotator;
using moonrig::pointing::RotatorConfig;
using namespace moonrig;
using namespace moonrig::app;

namespace {

int FreePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    const int port = probe.serverPort();
    probe.close();
    return port;
}

// Starts rotctld with the dummy rotator and waits until it accepts connections.
bool StartDaemon(QProcess& p, int port) {
    p.start("rotctld", {"-m", "1", "-T", "127.0.0.1", "-t", QString::number(port)});
    if (!p.waitForStarted(5000)) return false;
    for (int i = 0; i < 100; ++i) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
        if (s.waitForConnected(100)) return true;
        QTest::qWait(50);
    }
    return false;
}

}  // namespace

class PointingTest : public QObject {
    Q_OBJECT
private slots:
    void pointsDeadBandAndReconnects() {
        const int port = FreePort();
        QVERIFY(port > 0);
        QProcess daemon;
        if (!StartDaemon(daemon, port)) QSKIP("rotctld (libhamlib-utils) is not available");

        RotatorConfig cfg;
        cfg.port = port;
        cfg.deadBandDeg = 2;
        cfg.minIntervalS = 5;
        Rotator rot(cfg);
        std::string error;
        QVERIFY2(rot.Connect(error), error.c_str());

        auto r = rot.Point(123.4, 31.5, 0);
        QCOMPARE(r.outcome, PointOutcome::Sent);
        QCOMPARE(r.commandedAzDeg, 123.4);
        QVERIFY(r.haveReported);
        // The dummy rotator moves at its own pace; it gets there.
        double az = 0, el = 0;
        for (int i = 0; i < 600; ++i) {
            QVERIFY2(rot.Position(az, el, error), error.c_str());
            if (std::fabs(az - 123.4) < 0.1 && std::fabs(el - 31.5) < 0.1) break;
            QTest::qWait(100);
        }
        QVERIFY(std::fabs(az - 123.4) < 0.1 && std::fabs(el - 31.5) < 0.1);

        // Smaller than the dead band on both axes: nothing sent.
        r = rot.Point(124.9, 30.1, 100);
        QCOMPARE(r.outcome, PointOutcome::WithinDeadBand);
        QCOMPARE(r.commandedAzDeg, 123.4);
        // Across north the difference is the short way round.
        QCOMPARE(rot.Point(123.4 + 360 - 0.5, 31.5, 100).outcome, PointOutcome::WithinDeadBand);
        // Beyond it, but too soon after the last command.
        QCOMPARE(rot.Point(130, 31.5, 3).outcome, PointOutcome::TooSoon);
        QCOMPARE(rot.Point(130, 31.5, 6).outcome, PointOutcome::Sent);
        QCOMPARE(rot.Point(130, -2, 60).outcome, PointOutcome::BelowHorizon);

        // The daemon goes away: the next command fails with a message and closes.
        daemon.kill();
        daemon.waitForFinished(5000);
        r = rot.Point(200, 45, 100);
        QCOMPARE(r.outcome, PointOutcome::Failed);
        QVERIFY(!r.message.empty());
        QVERIFY(!rot.Connected());
        // It comes back: the next command reconnects by itself.
        QProcess again;
        QVERIFY(StartDaemon(again, port));
        r = rot.Point(200, 45, 200);
        QCOMPARE(r.outcome, PointOutcome::Sent);
        QVERIFY(rot.Connected());
        rot.Disconnect();
        again.kill();
        again.waitForFinished(5000);
    }

    // The tab: off until ticked, then the target sent and the rotator's answer
    // shown; the daemon killed is reported and the tab reconnects once it is back.
    void pointingTabSendsReportsAndRetries() {
        const int port = FreePort();
        QVERIFY(port > 0);
        QProcess daemon;
        if (!StartDaemon(daemon, port)) QSKIP("rotctld (libhamlib-utils) is not available");
        QTemporaryDir dir;
        const QString ini = dir.filePath("EcholabS.ini");
        Calculator c;
        c.clockUtc = [] { return CivilTime{2026, 3, 2, 18, 0, 0}; };
        InitialiseStartState(c);
        c.home.HomeLat = 52.52L;
        c.home.HomeLon = 13.40L;
        MoonwinValues values = LoadMoonwin(ini);
        values.minIntervalS = 0;
        values.deadBandDeg = 0;   // every round is a command
        PointingPanel panel(c, values, ini);
        QVERIFY(!panel.enableBox()->isChecked());
        QVERIFY(!panel.timer()->isActive());
        panel.portSpin()->setValue(port);
        emit panel.portSpin()->editingFinished();
        // Near the celestial pole: about the station's latitude up, whatever the hour.
        panel.targetBox()->setCurrentIndex(static_cast<int>(moonwin::PointingTarget::FixedRaDec));
        panel.decSpin()->setValue(89.5);

        QSignalSpy shown(&panel, &PointingPanel::reportShown);
        panel.enableBox()->setChecked(true);
        QVERIFY(shown.wait(10000));
        QCOMPARE(shown.last().at(0).toInt(), static_cast<int>(PointOutcome::Sent));
        QVERIFY2(panel.commandedLabel()->text().contains("El 52."), qPrintable(panel.commandedLabel()->text()));
        QVERIFY(panel.statusLabel()->text().startsWith("Connected to 127.0.0.1:" + QString::number(port)));
        QCOMPARE(LoadMoonwin(ini).rotatorEnabled, true);
        QCOMPARE(LoadMoonwin(ini).rotatorPort, port);

        daemon.kill();
        daemon.waitForFinished(5000);
        auto outcome = [&] { return shown.last().at(0).toInt(); };
        for (int i = 0; i < 10 && outcome() != static_cast<int>(PointOutcome::Failed); ++i) QVERIFY(shown.wait(10000));
        QCOMPARE(outcome(), static_cast<int>(PointOutcome::Failed));
        QVERIFY2(panel.statusLabel()->text().startsWith("Connection lost"), qPrintable(panel.statusLabel()->text()));

        QProcess again;
        QVERIFY(StartDaemon(again, port));
        for (int i = 0; i < 20 && outcome() != static_cast<int>(PointOutcome::Sent); ++i) QVERIFY(shown.wait(10000));
        QCOMPARE(outcome(), static_cast<int>(PointOutcome::Sent));
        QVERIFY(panel.statusLabel()->text().startsWith("Connected"));

        panel.enableBox()->setChecked(false);
        QVERIFY(!panel.timer()->isActive());
        QCOMPARE(panel.statusLabel()->text(), QString("Pointing is off."));
        again.kill();
        again.waitForFinished(5000);
    }
};

QTEST_MAIN(PointingTest)
#include "moonwin_pointing.moc"
