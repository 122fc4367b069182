// SPDX-License-Identifier: GPL-3.0-or-later
// The user-control surface: the toolkit's input as messages, its own capture and click,
// cancel mode, downloads and raising events.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QMouseEvent>
#include <QTcpServer>
#include <QTcpSocket>

#include "platform/activex/usercontrol.h"
#include "tests/platform/forms/qt_app.h"
#include "tests/support/pump.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace activex;

// Drives a UserControl with toolkit events and checks the callbacks, the capture and the events
// that come out. The Surface fixture sends mouse events straight to the control's widget, the
// control turns them into UserControl_ calls, and Recorder logs these as strings, so that one
// comparison covers both content and order. The descriptions at the top declare a single event,
// Tick, which a test raises towards a site of its own. Downloads report through the event loop, so
// their tests must run it before they look at rec.reads.
constexpr ParamDesc mouse[] = {{"Button", VT_I2 | VT_BYREF},
                               {"Shift", VT_I2 | VT_BYREF},
                               {"x", VT_R4 | VT_BYREF},
                               {"y", VT_R4 | VT_BYREF}};
// Tick has member id 1 and the four parameters above. They are by reference, so a handler can
// change them, and a call of RaiseEvent must match them to be raised.
constexpr MemberDesc events[] = {{1, "Tick", INVOKE_FUNC, VT_VOID, mouse}};
constexpr TypeInfoDesc source{TypeKind::Dispatch, "__Test", {}, "", 0, 1, 0, events};

// Mouse entries hold the button, and only a press adds its position. Painting and focus changes
// leave no entry, so the expected logs do not depend on when the window system repaints.
struct Recorder final : UserControlEvents {
    std::vector<std::string> log;
    std::vector<AsyncProperty> reads;
    void UserControl_InitProperties() override { log.push_back("init"); }
    void UserControl_ReadProperties(const PropertyBag&) override { log.push_back("read"); }
    void UserControl_WriteProperties(PropertyBag&) override { log.push_back("write"); }
    // A copy is kept, so the tests can ask for the value after the callback has returned.
    void UserControl_AsyncReadComplete(AsyncProperty& a) override { reads.push_back(a); }
    void UserControl_Paint() override {}
    void UserControl_Resize() override { log.push_back("resize"); }
    void UserControl_Click() override { log.push_back("click"); }
    void UserControl_MouseDown(std::int16_t b, std::int16_t, float x, float y) override {
        log.push_back("down " + std::to_string(b) + " " + std::to_string(int(x)) + "," +
                      std::to_string(int(y)));
    }
    void UserControl_MouseMove(std::int16_t b, std::int16_t, float, float) override {
        log.push_back("move " + std::to_string(b));
    }
    void UserControl_MouseUp(std::int16_t b, std::int16_t, float, float) override {
        log.push_back("up " + std::to_string(b));
    }
    void UserControl_EnterFocus() override {}
    void UserControl_ExitFocus() override {}
};

// The order of members matters: the application must exist before the control makes its widget,
// and rec must outlive uc, which reports to it.
struct Surface : testing::Test {
    AppGuard app;
    Recorder rec;
    UserControl uc{rec, source};
    Surface() {
        // With pixels as the scale, a press at (3, 4) is reported as 3,4. The extent of 20 by 10
        // puts that point inside and (30, 4) outside.
        uc.setScaleMode(vbPixels);
        uc.setExtent(20, 10);
        uc.widget()->show();
        // Sizing and showing the control can call back as well; the tests start from an empty log.
        rec.log.clear();
    }
    // b is the button that changed and held the buttons down after the event, so a release passes
    // NoButton for held and a move passes it for b. sendEvent delivers at once, so the log can be
    // read right after the call.
    void mouse(QEvent::Type type, Qt::MouseButton b, QPoint at, Qt::MouseButtons held) {
        QMouseEvent e(type, at, uc.widget()->mapToGlobal(at), b, held, Qt::NoModifier);
        QCoreApplication::sendEvent(uc.widget(), &e);
    }
};

TEST_F(Surface, ClickComesAfterTheMouseUpOnlyForALeftReleaseInside) {
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, {3, 4}, Qt::LeftButton);
    EXPECT_EQ(GetCapture(), uc.hWnd()); // held buttons keep reporting here
    // Outside the control, but the capture still brings the move here. It is logged as "move 1"
    // because the button comes from those held.
    mouse(QEvent::MouseMove, Qt::NoButton, {30, 4}, Qt::LeftButton);
    // The release outside gives "up 1" without a click, and it ends the capture that the press
    // began.
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {30, 4}, Qt::NoButton);
    EXPECT_EQ(GetCapture(), nullptr);
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, {3, 4}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {3, 4}, Qt::NoButton);
    // The right button reports 2 and gives no click, even when released inside.
    mouse(QEvent::MouseButtonPress, Qt::RightButton, {3, 4}, Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, Qt::RightButton, {3, 4}, Qt::NoButton);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"down 1 3,4", "move 1", "up 1", "down 1 3,4",
                                                 "up 1", "click", "down 2 3,4", "up 2"}));
}

TEST_F(Surface, ACaptureTheWindowHoldsStaysAcrossAClickInside) {
    // This capture is asked for explicitly, unlike the one a press takes by itself, and so a
    // release inside does not end it.
    SetCapture(uc.hWnd());
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, {3, 4}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {3, 4}, Qt::NoButton);
    EXPECT_EQ(GetCapture(), uc.hWnd());
    // Released outside, nobody keeps it.
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, {30, 4}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {30, 4}, Qt::NoButton);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Surface, ASecondPressOfADoubleClickIsNoMouseDown) {
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, {3, 4}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {3, 4}, Qt::NoButton);
    // Qt sends this event in place of the second press. It adds nothing to the log, and the
    // release after it gives "up 1" but no second click.
    mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, {3, 4}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {3, 4}, Qt::NoButton);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"down 1 3,4", "up 1", "click", "up 1"}));
}

TEST_F(Surface, AModalWindowCancelsTheMode) {
    SetCapture(uc.hWnd());
    QDialog d;
    d.setModal(true);
    d.show();
    // The capture is gone as soon as show returns, without a turn of the event loop.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Surface, RaiseEventChecksTheArgumentsAndReturnsWhatTheHandlerLeft) {
    // The smallest site that can receive events: it counts them and overwrites the first argument,
    // and its other answers play no part here.
    struct Site final : ControlSite {
        int calls = 0;
        bool AmbientUserMode() override { return true; }
        Picture AmbientPalette() override { return nullptr; }
        std::string AmbientDisplayName() override { return {}; }
        bool ExtenderTabStop() override { return false; }
        void setExtenderTabStop(bool) override {}
        std::string ExtenderToolTipText() override { return {}; }
        void OnPropertyChanged(std::string_view) override {}
        void OnEvent(const MemberDesc& e, std::span<Variant> args) override {
            ++calls;
            EXPECT_EQ(e.memid, 1);
            args[0] = Variant(std::int16_t(9));
        }
    } site;
    uc.setSite(&site);
    // The types have to match the description: 16-bit integers for VT_I2 and floats for VT_R4.
    std::int16_t button = 1, shift = 0;
    float x = 1, y = 2;
    uc.RaiseEvent("Tick", button, shift, x, y);
    // button went in as 1; the 9 that the handler put into args[0] was copied back into the
    // variable.
    EXPECT_EQ(button, 9);
    uc.RaiseEvent("Tick", button, shift); // not the event's arguments: not raised
    uc.RaiseEvent("Other");
    // Neither the call with two arguments instead of four nor the unknown name reached the site.
    EXPECT_EQ(site.calls, 1);
}

TEST_F(Surface, AsyncReadOfPathsFileAddressesAndHttp) {
    testsupport::ScratchDir dir;
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const std::string path = dir.file("p.png");
    ASSERT_TRUE(img.save(QString::fromStdString(path)));
    QByteArray png;
    {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The server sends the bytes of the same file, so every successful read must give a
        // picture of 3 by 2.
        png = f.readAll();
    }
    // One answer over http from a local server.
    QTcpServer server;
    // No port is given, so the system picks a free one; the address can only be put together after
    // this call.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* s = server.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, s, [s, png] {
            // The request is read and ignored, as any request gets the same answer.
            s->readAll();
            s->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n"
                     "Content-Length: " +
                     QByteArray::number(png.size()) + "\r\n\r\n" + png);
            // Closes only after the pending bytes have been written.
            s->disconnectFromHost();
        });
    });
    const std::string http = "http://127.0.0.1:" + std::to_string(server.serverPort()) + "/p.png";

    uc.AsyncRead(path, vbAsyncTypePicture, "A");
    uc.AsyncRead("file://" + path, vbAsyncTypePicture, "B");
    uc.AsyncRead(dir.file("missing.png"), vbAsyncTypePicture, "C");
    uc.AsyncRead(http, vbAsyncTypePicture, "D");
    // An unknown scheme is refused at once and never completes, so four completions are awaited,
    // not five.
    EXPECT_THROW(uc.AsyncRead("gopher://x/y", vbAsyncTypePicture, "E"), RuntimeError);
    EXPECT_TRUE(rec.reads.empty()); // completions come later, from the event loop
    testsupport::pumpUntil([&] { return rec.reads.size() >= 4; });
    ASSERT_EQ(rec.reads.size(), 4u);
    for (const AsyncProperty& r : rec.reads) {
        SCOPED_TRACE(r.PropertyName);
        // A missing file completes too, and its error appears only when the value is asked for.
        // Reads are told apart by name, since they may finish in any order.
        if (r.PropertyName == "C") {
            EXPECT_THROW((void)r.Value(), RuntimeError);
            continue;
        }
        const Picture p = r.Value().toPicture();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Image().size(), QSize(3, 2));
    }
}

TEST_F(Surface, ANewerReadOfAPropertyReplacesTheOlder) {
    testsupport::ScratchDir dir;
    // The sizes differ so that the surviving picture can be recognised.
    QImage a(1, 1, QImage::Format_RGB32), b(2, 2, QImage::Format_RGB32);
    a.fill(Qt::red);
    b.fill(Qt::red);
    ASSERT_TRUE(a.save(QString::fromStdString(dir.file("a.png"))));
    ASSERT_TRUE(b.save(QString::fromStdString(dir.file("b.png"))));
    uc.AsyncRead(dir.file("a.png"), vbAsyncTypePicture, "P");
    // The event loop has not run since the first call, so that read is still pending when this one
    // takes its place.
    uc.AsyncRead(dir.file("b.png"), vbAsyncTypePicture, "P");
    // A fixed number of rounds instead of waiting for the first completion, so that a second one
    // would have time to show up and fail the count.
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(rec.reads.size(), 1u);
    EXPECT_EQ(rec.reads[0].Value().toPicture()->Image().size(), QSize(2, 2));
}

} // namespace
