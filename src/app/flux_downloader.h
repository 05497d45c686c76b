#pragma once
// Fetches a bulletin over HTTP(S) with Qt Network for the core's download
// logic: redirects followed (never from https down to http), a time-out, a
// size limit, progress reported, and a cancel. The fetch waits in a local
// event loop, so the window stays drawn and its Cancel button answers.
#include <QObject>
#include <QNetworkReply>
#include <QPointer>

#include "flux/download.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace moonrig::app {

class QtBulletinFetcher : public QObject, public BulletinFetcher {
    Q_OBJECT
public:
    explicit QtBulletinFetcher(QObject* parent = nullptr);

    FetchResult Fetch(const std::string& url) override;

    void setTimeoutMs(int ms) { timeoutMs_ = ms; }
    void setSizeLimit(qint64 bytes) { sizeLimit_ = bytes; }
    bool busy() const { return reply_ != nullptr; }

public slots:
    void cancel();

signals:
    void progress(qint64 received, qint64 total);   // total -1 when unknown
    void started();
    void finished();

private:
    QNetworkAccessManager* network_;
    QPointer<QNetworkReply> reply_;
    int timeoutMs_ = 20000;
    qint64 sizeLimit_ = static_cast<qint64>(kBulletinSizeLimit);
    bool cancelled_ = false;
    bool tooLarge_ = false;
};

}  // namespace moonrig::app
