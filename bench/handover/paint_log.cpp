// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a running viewer (LD_PRELOAD) to see when it paints: after each pass of
// paints of the window titled $ORB_PAINT_TITLE it appends one line to the file $ORB_PAINT_LOG:
//   paint <CLOCK_MONOTONIC ns>
// written once the pass (and with it the flush to the display) is over. The program itself
// is not changed.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

class Watch : public QObject {
  public:
    Watch(QString title, std::FILE* log) : title_(std::move(title)), log_(log) {}

    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint || pending_) return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->window()->windowTitle() != title_) return false;
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            std::fprintf(log_, "paint %lld\n", nowNs());
            std::fflush(log_);
            pending_ = false;
        });
        return false;
    }

  private:
    QString title_;
    std::FILE* log_;
    bool pending_ = false;
};

void install() {
    const char* title = std::getenv("ORB_PAINT_TITLE");
    const char* path = std::getenv("ORB_PAINT_LOG");
    if (!title || !path || !qApp) return;
    std::FILE* log = std::fopen(path, "a");
    if (!log) return;
    qApp->installEventFilter(new Watch(QString::fromUtf8(title), log));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
