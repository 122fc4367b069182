// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Downloads over http and https. The network stack comes with a library of its own
// (liborb_http.so, beside this one), loaded when the first download starts: most starts
// download nothing and carry none of it.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

namespace activex::http {

using Done = std::function<void(bool ok, const QByteArray& body)>;

// Starts getting url. `done` runs once, from the event loop, with the body, or with ok false
// after an error, a body longer than maxBytes or an abort; never once `context` has gone,
// which ends the download with it. Returns the download, for Abort; null when none could
// start (the library could not be loaded, as said on standard error).
QPointer<QObject> Get(const QUrl& url, qint64 maxBytes, QObject* context, Done done);
void Abort(QObject* download);

// What the library exports, as "orb_http_get": Get without the loading.
using GetFunction = QObject* (*)(const QUrl& url, qint64 maxBytes, QObject* context, Done done);

} // namespace activex::http
