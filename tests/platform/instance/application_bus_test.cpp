// SPDX-License-Identifier: GPL-3.0-or-later
// The single-instance channel on a session bus of the test's own: the interface as a desktop
// calls it, and the loader as a second start runs it.
#include "platform/instance/application_bus.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QProcess>
#include <QVariant>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/forms/qt_app.h"
#include "tests/support/scratch_dir.h"

namespace {

// The loader knows the viewer by this name; the bus is the test's own.
constexpr const char* kAppId = "example.orb_viewer.orb";

struct Sink : instance::RequestSink {
    std::vector<instance::Request> taken;
    std::function<void()> carryOut; // what taking a request does, such as showing a box
    void TakeRequest(instance::Request r) override {
        if (carryOut) carryOut();
        taken.push_back(std::move(r));
    }
};

template <class Done> bool pumpUntil(Done done, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (done()) return true;
    }
    return done();
}

class Channel : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "no session bus";
        ASSERT_TRUE(service.Register(kAppId, sink));
    }
    // A caller of its own, as the file manager or a launcher is.
    QDBusMessage call(const char* method, const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(
            kAppId, QString::fromStdString(instance::ObjectPath(kAppId)),
            "org.freedesktop.Application", method);
        m.setArguments(args);
        QDBusPendingCall pending = client.asyncCall(m);
        pumpUntil([&] { return pending.isFinished(); });
        QCoreApplication::processEvents(); // the requests it made are carried out
        return pending.reply();
    }

    AppGuard app;
    Sink sink;
    instance::ApplicationService service;
    QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "client");
};

TEST_F(Channel, TheInterfaceAsTheDesktopCallsIt) {
    const QVariantMap token{{"activation-token", "wl-token-1"}};
    const QVariantMap startupId{{"desktop-startup-id", "launcher-7_TIME4242"}};
    struct Row {
        const char* name;
        const char* method;
        QVariantList args;
        std::vector<std::string> texts; // the requests taken; none when refused
        std::string token;
    };
    const std::string longText(instance::kRequestLimit + 1, 'k');
    const Row rows[] = {
        {"Activate: the window only", "Activate", {token}, {""}, "wl-token-1"},
        {"Open: each file a bare path, in order",
         "Open",
         {QStringList{"file:///data/My%20Tour.hdb", "file:///data/b.hdb"}, startupId},
         {"/data/My Tour.hdb", "/data/b.hdb"},
         "launcher-7_TIME4242"},
        {"Open: nothing but local files",
         "Open",
         {QStringList{"file:///data/a.hdb", "https://example.org/x.hdb"}, token},
         {},
         ""},
        {"the request action carries the text's bytes",
         "ActivateAction",
         {"request", QVariantList{QByteArray("-DB/d/b\xfc.hdb -JID2")}, QVariantMap{}},
         {"-DB/d/b\xfc.hdb -JID2"},
         ""},
        {"an unknown action is refused",
         "ActivateAction",
         {"quit", QVariantList{}, QVariantMap{}},
         {},
         ""},
        {"a request longer than any is refused",
         "ActivateAction",
         {"request", QVariantList{QByteArray::fromStdString(longText)}, QVariantMap{}},
         {},
         ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        sink.taken.clear();
        const QDBusMessage reply = call(r.method, r.args);
        EXPECT_EQ(reply.type() == QDBusMessage::ErrorMessage, r.texts.empty())
            << reply.errorMessage().toStdString();
        std::vector<std::string> texts;
        for (const instance::Request& t : sink.taken) {
            texts.push_back(t.text);
            EXPECT_EQ(t.activationToken, r.token);
        }
        EXPECT_EQ(texts, r.texts);
    }
}

// A request that the program carries out with a box of its own, an event loop that waits
// for the reader, has answered its caller before: a second start is not held while the box
// is open.
TEST_F(Channel, TheCallerIsAnsweredBeforeItsRequestIsCarriedOut) {
    call("Activate", {QVariantMap{}}); // the caller's connection is set up
    sink.taken.clear();
    QDBusMessage m =
        QDBusMessage::createMethodCall(kAppId, QString::fromStdString(instance::ObjectPath(kAppId)),
                                       "org.freedesktop.Application", "ActivateAction");
    m << QString("request") << QVariantList{QByteArray("-DB/data/bad.hdb")} << QVariantMap{};
    QDBusPendingCall pending = client.asyncCall(m);
    bool answeredWhileTheBoxWasOpen = false;
    sink.carryOut = [&] {
        answeredWhileTheBoxWasOpen = pumpUntil([&] { return pending.isFinished(); }, 5000);
    };
    ASSERT_TRUE(pumpUntil([&] { return sink.taken.size() == 1; }));
    EXPECT_TRUE(answeredWhileTheBoxWasOpen);
    EXPECT_FALSE(pending.isError()) << pending.error().message().toStdString();
    EXPECT_EQ(sink.taken[0].text, "-DB/data/bad.hdb");
}

TEST_F(Channel, RequestsAreTakenInTheOrderTheyCame) {
    call("Activate", {QVariantMap{}}); // the caller's connection is set up
    sink.taken.clear();
    std::vector<QDBusPendingCall> calls;
    for (int i = 1; i <= 40; ++i) {
        QDBusMessage m = QDBusMessage::createMethodCall(
            kAppId, QString::fromStdString(instance::ObjectPath(kAppId)),
            "org.freedesktop.Application", "ActivateAction");
        m << QString("request") << QVariantList{QByteArray("-jid") + QByteArray::number(i)}
          << QVariantMap{};
        calls.push_back(client.asyncCall(m));
    }
    ASSERT_TRUE(pumpUntil([&] { return sink.taken.size() == 40; }));
    for (int i = 1; i <= 40; ++i)
        EXPECT_EQ(sink.taken[static_cast<std::size_t>(i - 1)].text, "-jid" + std::to_string(i));
}

// The loader, started as the second start starts it: over the bus when the viewer is there,
// and then no file is written; its token goes along.
TEST_F(Channel, TheLoaderHandsItsRequestOverTheBus) {
    const testsupport::ScratchDir dir{"orb-bus-"};
    QProcess loader;
    loader.setWorkingDirectory(QString::fromStdString(dir.path()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_ACTIVATION_TOKEN", "token-of-the-launcher");
    loader.setProcessEnvironment(env);
    loader.start(ORBLDR_PATH, {"-DB/data/tour.hdb", "-JID11"});
    ASSERT_TRUE(loader.waitForStarted());
    ASSERT_TRUE(pumpUntil([&] { return loader.state() == QProcess::NotRunning; }));
    EXPECT_EQ(loader.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(loader.exitCode(), 0) << loader.readAllStandardError().toStdString();
    ASSERT_EQ(sink.taken.size(), 1u);
    EXPECT_EQ(sink.taken[0].text, "-DB/data/tour.hdb -JID11");
    EXPECT_EQ(sink.taken[0].activationToken, "token-of-the-launcher");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(ChannelWithoutViewer, NobodyOwningTheNameIsNotRunning) {
    ensureApp();
    const instance::DeliveryResult r =
        instance::SendRequest("example.orb_viewer.nobody", {"-jid2", ""});
    EXPECT_EQ(r.delivery, instance::Delivery::NotRunning);
    EXPECT_EQ(instance::ObjectPath("example.orb-viewer.orb"), "/example/orb_viewer/orb");
}

} // namespace
