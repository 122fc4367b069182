// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a program (LD_PRELOAD) to see when its window is first painted: at the end of
// the first paint of the window titled $ORB_FIRST_PAINT_TITLE it writes one line to standard
// error and ends the process at once:
//   first-paint <CLOCK_MONOTONIC ns> <ns spent waiting for a 2000 ms timer> <peak RSS kB>
// The program itself is not changed. The viewer's splash waits on a 2000 ms timer before it
// makes the main window; that wait (from the splash shown to the timer's tick) is reported
// apart, so a caller can leave it out.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

long long nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

long peakRssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

class Watch : public QObject {
  public:
    explicit Watch(QString title) : title_(std::move(title)) {}

    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::Show:
            if (auto* w = qobject_cast<QWidget*>(o);
                w && w->isWindow() && shownAt_ == 0 && w->windowTitle() != title_)
                shownAt_ = nowNs();
            break;
        case QEvent::Timer:
            if (auto* t = qobject_cast<QTimer*>(o);
                t && t->interval() == 2000 && shownAt_ && !waited_)
                waited_ = nowNs() - shownAt_;
            break;
        case QEvent::Paint:
            if (auto* w = qobject_cast<QWidget*>(o);
                w && !painted_ && w->window()->windowTitle() == title_) {
                painted_ = true;
                // After the whole window's paint and flush, which the paint event is part of.
                QTimer::singleShot(0, [this] { report(); });
            }
            break;
        default:
            break;
        }
        return false;
    }

  private:
    void report() {
        std::fprintf(stderr, "first-paint %lld %lld %ld\n", nowNs(), waited_, peakRssKb());
        std::fflush(stderr);
        ::_exit(0);
    }

    QString title_;
    long long shownAt_ = 0, waited_ = 0;
    bool painted_ = false;
};

void install() {
    const char* title = std::getenv("ORB_FIRST_PAINT_TITLE");
    if (!title || !qApp) return;
    qApp->installEventFilter(new Watch(QString::fromUtf8(title)));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
