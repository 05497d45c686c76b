#include "flux_downloader.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace moonrig::app {

QtBulletinFetcher::QtBulletinFetcher(QObject* parent) : QObject(parent), network_(new QNetworkAccessManager(this)) {}

void QtBulletinFetcher::cancel() {
    cancelled_ = true;
    if (reply_) reply_->abort();
}

FetchResult QtBulletinFetcher::Fetch(const std::string& url) {
    FetchResult out;
    if (reply_) return {FetchFailure::Cancelled, "another download is running", {}};
    QNetworkRequest request(QUrl(QString::fromStdString(url)));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(timeoutMs_);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Moonrig/" MOONRIG_VERSION));
    cancelled_ = false;
    tooLarge_ = false;
    QNetworkReply* reply = network_->get(request);
    reply_ = reply;
    emit started();
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 got, qint64 total) {
        emit progress(got, total);
        if (got > sizeLimit_ || total > sizeLimit_) {
            tooLarge_ = true;
            reply->abort();
        }
    });
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();

    const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const bool lengthKnown = reply->header(QNetworkRequest::ContentLengthHeader).isValid();
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (tooLarge_) {
        out.failure = FetchFailure::TooLarge;
    } else if (cancelled_ || error == QNetworkReply::OperationCanceledError) {
        // A transfer time-out aborts the reply as a cancel does, but nobody asked for it.
        out.failure = cancelled_ ? FetchFailure::Cancelled : FetchFailure::TimedOut;
    } else if (error == QNetworkReply::TimeoutError) {
        out.failure = FetchFailure::TimedOut;
    } else if (status >= 400 || (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownServerError &&
                                  status != 0)) {
        out.failure = FetchFailure::Http;
        out.detail = "HTTP " + std::to_string(status) + " " +
                     reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
    } else if (error == QNetworkReply::RemoteHostClosedError && !body.isEmpty()) {
        out.failure = FetchFailure::Truncated;
    } else if (error != QNetworkReply::NoError) {
        out.failure = FetchFailure::Network;
        out.detail = reply->errorString().toStdString();
    } else if (lengthKnown && body.size() < announced) {
        out.failure = FetchFailure::Truncated;
    } else {
        out.body = body.toStdString();
    }
    reply_ = nullptr;
    reply->deleteLater();
    emit finished();
    return out;
}

}  // namespace moonrig::app
