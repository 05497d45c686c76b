// The bulletin download over Qt Network against an HTTP server this test
// starts on 127.0.0.1: each answer leaves the right file and message.
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "files/source_dir.h"
#include "flux/download.h"
#include "flux_downloader.h"

using namespace moonrig;
namespace fs = std::filesystem;

namespace {

std::string Text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Data(const char* name) { return Text(moonrig::SourceDirectory() / "tests" / "data" / name); }

// Answers each request with what `reply` gives for its path; an empty answer
// leaves the connection open and silent.
class TinyServer : public QTcpServer {
public:
    std::function<QByteArray(const QByteArray& path)> reply;

    TinyServer() {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray request = s->readAll();
                    const QByteArray path = request.split(' ').value(1);
                    const QByteArray answer = reply(path);
                    if (answer.isEmpty()) return;
                    s->write(answer);
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString url(const char* path) const { return QString("http://127.0.0.1:%1%2").arg(serverPort()).arg(path); }
};

QByteArray Http(const char* status, const std::string& body, const char* extra = "", qint64 length = -1) {
    QByteArray a = QByteArray("HTTP/1.1 ") + status + "\r\nContent-Type: text/plain\r\nConnection: close\r\n" + extra;
    a += "Content-Length: " + QByteArray::number(length < 0 ? qint64(body.size()) : length) + "\r\n\r\n";
    return a + QByteArray::fromStdString(body);
}

}  // namespace

class FluxDownloadTest : public QObject {
    Q_OBJECT
private slots:
    void eachAnswerLeavesTheRightFileAndMessage_data();
    void eachAnswerLeavesTheRightFileAndMessage();
    void refusedConnection();
    void cancelAndSizeLimit();
};

void FluxDownloadTest::eachAnswerLeavesTheRightFileAndMessage_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("updated");
    QTest::addColumn<QString>("says");
    const std::string bulletin = Data("noaa_bulletin.txt");
    QTest::newRow("success") << Http("200 OK", bulletin) << true << "Updated NOAA data.";
    QTest::newRow("404") << Http("404 Not Found", "<html><body>gone</body></html>") << false << "HTTP 404";
    QTest::newRow("time-out") << QByteArray() << false << "timed out";
    QTest::newRow("truncated") << Http("200 OK", bulletin.substr(0, 900), "", qint64(bulletin.size())) << false
                               << "cut off";
    QTest::newRow("html page") << Http("200 OK", "<!DOCTYPE html><html><body>Maintenance</body></html>") << false
                               << "web page, not a bulletin";
    QTest::newRow("redirect") << Http("302 Found", "", "Location: /moved\r\n") << true << "Updated NOAA data.";
}

void FluxDownloadTest::eachAnswerLeavesTheRightFileAndMessage() {
    QFETCH(QByteArray, answer);
    QFETCH(bool, updated);
    QFETCH(QString, says);
    TinyServer server;
    server.reply = [&](const QByteArray& path) {
        if (path == "/moved") return Http("200 OK", Data("noaa_bulletin.txt"));
        return answer;
    };
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const std::string previous = Data("noaa_two_issued.txt");
    std::ofstream(folder / kNoaaFileName, std::ios::binary) << previous;

    app::QtBulletinFetcher fetcher;
    fetcher.setTimeoutMs(300);
    Bulletins b;
    DownloadOutcome out = DownloadBulletin(fetcher, BulletinKind::Noaa, server.url("/bulletin").toStdString(), folder, b);
    QCOMPARE(out.updated, updated);
    QCOMPARE(out.messages.size(), size_t(1));
    QVERIFY2(QString::fromStdString(out.messages[0]).contains(says), out.messages[0].c_str());
    QCOMPARE(Text(folder / kNoaaFileName), updated ? Data("noaa_bulletin.txt") : previous);
    QVERIFY(!fs::exists(folder / "DownloadNOAA.bak"));
    QVERIFY(out.read.ok());
}

void FluxDownloadTest::refusedConnection() {
    quint16 port = 0;
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        port = closed.serverPort();
    }
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const std::string previous = Data("ips_bulletin.txt");
    std::ofstream(folder / kIpsFileName, std::ios::binary) << previous;
    app::QtBulletinFetcher fetcher;
    Bulletins b;
    DownloadOutcome out = DownloadBulletin(fetcher, BulletinKind::Ips,
                                           "http://127.0.0.1:" + std::to_string(port) + "/Solar/3/4/2", folder, b);
    QVERIFY(!out.updated);
    QVERIFY2(QString::fromStdString(out.messages.back()).contains("No connection to the server"),
             out.messages.back().c_str());
    QVERIFY(QString::fromStdString(out.messages.back()).startsWith("   Error whilst downloading.\r\rReverted to previous IPS data."));
    QCOMPARE(Text(folder / kIpsFileName), previous);
    QCOMPARE(b.ips.sfu[0], 15);
}

void FluxDownloadTest::cancelAndSizeLimit() {
    TinyServer server;
    const std::string bulletin = Data("noaa_bulletin.txt");
    server.reply = [&](const QByteArray& path) { return path == "/silent" ? QByteArray() : Http("200 OK", bulletin); };
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    app::QtBulletinFetcher fetcher;
    Bulletins b;
    // Cancel while the server keeps quiet, as the window's Cancel button does.
    QTimer::singleShot(50, &fetcher, &app::QtBulletinFetcher::cancel);
    DownloadOutcome out = DownloadBulletin(fetcher, BulletinKind::Noaa, server.url("/silent").toStdString(), folder, b);
    QVERIFY(!out.updated);
    QVERIFY2(QString::fromStdString(out.messages.back()).contains("cancelled"), out.messages.back().c_str());
    QVERIFY(!fs::exists(folder / kNoaaFileName));
    // A body beyond the size limit is stopped.
    fetcher.setSizeLimit(100);
    out = DownloadBulletin(fetcher, BulletinKind::Noaa, server.url("/big").toStdString(), folder, b);
    QVERIFY(!out.updated);
    QVERIFY2(QString::fromStdString(out.messages.back()).contains("larger than a bulletin"), out.messages.back().c_str());
}

QTEST_MAIN(FluxDownloadTest)
#include "flux_download_test.moc"
