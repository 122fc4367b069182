// SPDX-License-Identifier: GPL-3.0-or-later
// liborb_http.so: the downloads of platform/activex/http.h, on Qt Network.
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "platform/activex/http.h"

extern "C" Q_DECL_EXPORT QObject* orb_http_get(const QUrl& url, qint64 maxBytes, QObject* context,
                                               activex::http::Done done) {
    // One manager for each context, going with it and taking its downloads along.
    auto* network =
        context->findChild<QNetworkAccessManager*>(QString(), Qt::FindDirectChildrenOnly);
    if (!network) network = new QNetworkAccessManager(context);
    QNetworkReply* reply = network->get(QNetworkRequest(url));
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, maxBytes](qint64 received, qint64) {
                         if (received > maxBytes) reply->abort();
                     });
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, done = std::move(done)] {
        reply->deleteLater();
        const bool ok = reply->error() == QNetworkReply::NoError;
        done(ok, ok ? reply->readAll() : QByteArray());
    });
    return reply;
}
