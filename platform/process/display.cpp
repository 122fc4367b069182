// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process/display.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/text/language.h"
#include "platform/text/translate.h"

namespace process {

namespace {

std::string shown(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(name) + "=" + value
                 : text::Arg(text::Say("command line", "%1 not set"), {name});
}

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

struct HeldMessage {
    QtMsgType type;
    std::string file, function, category, text;
    int line;
};

struct Watch {
    std::mutex lock;
    std::string program;
    std::vector<HeldMessage> held;
    QtMessageHandler previous = nullptr;
};

Watch& watch() {
    static Watch w;
    return w;
}

const char* orNull(const std::string& s) {
    return s.empty() ? nullptr : s.c_str();
}

void hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    Watch& w = watch();
    if (type == QtFatalMsg) {
        // The platform plugin connects while the application object is made; a fatal message
        // then is its finding no display (or none it can load). The message is made only now,
        // outside the lock: a translation loaded for it may say something too, which is held.
        std::fprintf(stderr, "%s\n", NoDisplayMessage(w.program).c_str());
        std::_Exit(1);
    }
    std::lock_guard guard(w.lock);
    w.held.push_back({type, context.file ? context.file : "",
                      context.function ? context.function : "",
                      context.category ? context.category : "", text.toStdString(), context.line});
}

} // namespace

std::string NoDisplayMessage(const std::string& program) {
    return program + ": " +
           text::Arg(text::Say("command line", "cannot open the display (%1, %2)"),
                     {shown("DISPLAY"), shown("WAYLAND_DISPLAY")});
}

DisplayWatch::DisplayWatch(std::string program) {
    // With one kind of display named and the platform left to the toolkit, the toolkit goes
    // there straight rather than trying the other kind first and saying so.
    if (!isSet("QT_QPA_PLATFORM") && isSet("WAYLAND_DISPLAY") != isSet("DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", isSet("WAYLAND_DISPLAY") ? "wayland" : "xcb", 1);
    Watch& w = watch();
    w.program = std::move(program);
    w.previous = qInstallMessageHandler(hold);
}

DisplayWatch::~DisplayWatch() {
    Opened();
}

void DisplayWatch::Opened() {
    if (!watching_) return;
    watching_ = false;
    Watch& w = watch();
    std::vector<HeldMessage> held;
    {
        std::lock_guard guard(w.lock);
        qInstallMessageHandler(w.previous);
        held.swap(w.held);
    }
    for (const HeldMessage& m : held) {
        const QMessageLogContext context(orNull(m.file), m.line, orNull(m.function),
                                         orNull(m.category));
        qt_message_output(m.type, context, QString::fromStdString(m.text));
    }
}

} // namespace process
