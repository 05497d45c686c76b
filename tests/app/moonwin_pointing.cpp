// Pointing against Hamlib's own rotctld with its dummy rotator on 127.0.0.1:
// connect, point, the dead band and the minimum interval, a daemon killed
// mid-session reported and the next command reconnecting.
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <cmath>

#include "pointing_rotator.h"

using moonrig::pointing::PointOutcome;
using moonrig::pointing::Rotator;
using moonrig::pointing::RotatorConfig;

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
};

QTEST_GUILESS_MAIN(PointingTest)
#include "moonwin_pointing.moc"
