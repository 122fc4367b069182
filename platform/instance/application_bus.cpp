// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/instance/application_bus.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QUrl>
#include <QVariant>

#include <cstdlib>
#include <vector>

namespace instance {

namespace {

constexpr const char* kInterface = "org.freedesktop.Application";
constexpr int kCallTimeoutMs = 5000;

// The platform data's keys for the token: Wayland's and X's.
constexpr const char* kTokenKey = "activation-token";
constexpr const char* kStartupIdKey = "desktop-startup-id";

std::string tokenOf(const QVariantMap& platformData) {
    for (const char* key : {kTokenKey, kStartupIdKey}) {
        const QString token = platformData.value(QString::fromLatin1(key)).toString();
        if (!token.isEmpty()) return token.toStdString();
    }
    return {};
}

// The object the interface is served on. The bus's call context (for an error reply) is set
// on the object, not on its adaptor.
class Host : public QObject, public QDBusContext {
    Q_OBJECT
};

class Adaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

  public:
    Adaptor(Host* host, RequestSink& sink) : QDBusAbstractAdaptor(host), host_(host), sink_(sink) {}

  public Q_SLOTS:
    void Activate(const QVariantMap& platformData) { take({}, platformData); }

    // Each local file is a request of its own, a bare path, in the order given.
    void Open(const QStringList& uris, const QVariantMap& platformData) {
        std::vector<std::string> paths;
        for (const QString& uri : uris) {
            const QUrl url(uri);
            if (!url.isLocalFile()) {
                refuse(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                       QStringLiteral("not a local file: ") + uri);
                return;
            }
            paths.push_back(url.toLocalFile().toStdString());
        }
        for (std::string& path : paths)
            take(std::move(path), platformData);
    }

    // "request" carries an invocation text as its bytes (a command line need not be UTF-8).
    void ActivateAction(const QString& action, const QVariantList& parameter,
                        const QVariantMap& platformData) {
        if (action != QLatin1String(kRequestAction) || parameter.size() > 1) {
            refuse(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                   QStringLiteral("no such action: ") + action);
            return;
        }
        QByteArray bytes;
        if (!parameter.isEmpty()) {
            const QVariant& v = parameter.front();
            bytes = v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
        }
        take(bytes.toStdString(), platformData);
    }

  private:
    void take(std::string text, const QVariantMap& platformData) {
        if (text.size() > kRequestLimit) {
            refuse(QStringLiteral("org.freedesktop.DBus.Error.LimitsExceeded"),
                   QStringLiteral("the request is longer than 64 KB"));
            return;
        }
        // Carried out once the answer has gone: a request that shows a box would otherwise
        // hold its caller, a second start waiting on the bus, until the reader closed it.
        QMetaObject::invokeMethod(
            host_,
            [sink = &sink_, request = Request{std::move(text), tokenOf(platformData)}]() mutable {
                sink->TakeRequest(std::move(request));
            },
            Qt::QueuedConnection);
    }
    void refuse(const QString& name, const QString& text) {
        if (host_->calledFromDBus()) host_->sendErrorReply(name, text);
    }

    Host* host_;
    RequestSink& sink_;
};

} // namespace

std::string ObjectPath(const std::string& appId) {
    std::string path = "/";
    for (char c : appId)
        path += c == '.' ? '/' : c == '-' ? '_' : c;
    return path;
}

ApplicationService::ApplicationService() = default;

ApplicationService::~ApplicationService() {
    if (!adaptorHost_) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(QString::fromStdString(ObjectPath(name_)));
    bus.unregisterService(QString::fromStdString(name_));
}

bool ApplicationService::Register(const std::string& appId, RequestSink& sink) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    auto host = std::make_unique<Host>();
    new Adaptor(host.get(), sink);
    const QString path = QString::fromStdString(ObjectPath(appId));
    if (!bus.registerObject(path, host.get())) return false;
    // Queued behind nobody: a second owner would only be served once the first one ends.
    if (!bus.registerService(QString::fromStdString(appId))) {
        bus.unregisterObject(path);
        return false;
    }
    adaptorHost_ = std::move(host);
    name_ = appId;
    return true;
}

DeliveryResult SendRequest(const std::string& appId, const Request& request) {
    DeliveryResult r;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return r;
    const QString name = QString::fromStdString(appId);
    if (!bus.interface() || !bus.interface()->isServiceRegistered(name).value()) return r;

    QVariantMap platformData;
    if (!request.activationToken.empty()) {
        const QString token = QString::fromStdString(request.activationToken);
        platformData.insert(QString::fromLatin1(kTokenKey), token);
        platformData.insert(QString::fromLatin1(kStartupIdKey), token);
    }
    const QString path = QString::fromStdString(ObjectPath(appId));
    QDBusMessage call;
    if (request.text.empty()) {
        call = QDBusMessage::createMethodCall(name, path, QString::fromLatin1(kInterface),
                                              QStringLiteral("Activate"));
        call << platformData;
    } else {
        call = QDBusMessage::createMethodCall(name, path, QString::fromLatin1(kInterface),
                                              QStringLiteral("ActivateAction"));
        const QByteArray bytes(request.text.data(), static_cast<qsizetype>(request.text.size()));
        call << QString::fromLatin1(kRequestAction) << QVariantList{QVariant(bytes)}
             << platformData;
    }
    // No auto-start: the name had an owner a moment ago, and one that has gone since is not
    // brought back by the bus (the caller falls back to the file instead).
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        r.delivery = Delivery::Taken;
    } else if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
               reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
        r.delivery = Delivery::NotRunning;
    } else {
        r.delivery = Delivery::Refused;
        r.error = reply.errorMessage().toStdString();
        if (r.error.empty()) r.error = reply.errorName().toStdString();
    }
    return r;
}

std::string TokenFromEnvironment() {
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"})
        if (const char* token = std::getenv(name); token && *token) return token;
    return {};
}

} // namespace instance

#include "application_bus.moc"
