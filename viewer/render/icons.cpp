// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/render/icons.h"

#include <algorithm>
#include <memory>
#include <optional>

#include <QIconEngine>
#include <QImage>

namespace orb::render {

namespace {

// Serves every request from an icon it makes when asked. Copies share what one of them made:
// Qt clones an engine whenever an icon is copied and then changed.
class DeferredEngine final : public QIconEngine {
  public:
    // Held through a shared pointer by an engine and its clones, so what one of them finds out
    // serves the others.
    struct Source {
        std::function<QIcon()> make;
        // When false, made stays empty and each request that needs the icon calls make again.
        bool keep = true;
        std::optional<QIcon> made;
        std::optional<QList<QSize>> sizes; // of an unkept icon: every window asks for them
        // Unset until isNull is first asked, unless deferred was given the answer; DrawnIcon gives
        // false, so the question does not set off the drawing.
        std::optional<bool> null;
    };

    explicit DeferredEngine(std::shared_ptr<Source> s) : s_(std::move(s)) {}

    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(p, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        // The cached list has no mode or state of its own, so it serves only Normal and Off; other
        // requests go to the icon. A kept icon needs no list, being made just once.
        if (s_->keep || mode != QIcon::Normal || state != QIcon::Off)
            return icon().availableSizes(mode, state);
        // The icon is made for this one call and dropped, while its sizes stay.
        if (!s_->sizes) s_->sizes = icon().availableSizes();
        return *s_->sizes;
    }
    bool isNull() override {
        // For an unkept icon the first question runs make, and its answer then stands for good.
        if (!s_->null) s_->null = icon().isNull();
        return *s_->null;
    }
    // The new engine belongs to the caller; only the source is shared.
    QIconEngine* clone() const override { return new DeferredEngine(s_); }

  private:
    // Returned by value: a QIcon copy shares its data, and an unkept icon lives just until the
    // caller's expression ends.
    QIcon icon() {
        if (s_->made) return *s_->made;
        QIcon made = s_->make();
        if (s_->keep) s_->made = made;
        return made;
    }

    std::shared_ptr<Source> s_;
};

QIcon deferred(std::function<QIcon()> make, bool keep, std::optional<bool> null) {
    auto s = std::make_shared<DeferredEngine::Source>();
    s->make = std::move(make);
    s->keep = keep;
    s->null = null;
    // QIcon takes ownership of the engine.
    return QIcon(new DeferredEngine(std::move(s)));
}

// Reads the file of the smallest side that covers the request (the largest if none does) and
// scales it to fit; the same picture in every mode, as the program's icon is never shown
// disabled.
class SizedFilesEngine final : public QIconEngine {
  public:
    explicit SizedFilesEngine(std::vector<std::pair<int, QString>> files)
        : files_(std::move(files)) {
        // Pairs sort by side first. The search in pixmap and files_.back() in actualSize both need
        // this ascending order.
        std::sort(files_.begin(), files_.end());
    }

    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const QPixmap pm = pixmap(rect.size(), mode, state);
        // Centred, because the picture can be smaller than rect.
        p->drawPixmap(rect.x() + (rect.width() - pm.width()) / 2,
                      rect.y() + (rect.height() - pm.height()) / 2, pm);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        if (files_.empty() || size.isEmpty()) return {};
        const int side = std::max(size.width(), size.height());
        auto it = std::find_if(files_.begin(), files_.end(),
                               [side](const auto& f) { return f.first >= side; });
        // Stepping back is valid because an empty list has already returned. With sides 16, 32 and
        // 48, a request for 20 reads the 32 file and shrinks it; one for 64 reads the 48 file.
        if (it == files_.end()) --it;
        // Read past QPixmap's own file cache, which would keep every size read.
        QPixmap pm = QPixmap::fromImage(QImage(it->second));
        if (pm.isNull()) return pm;
        // Only ever shrunk: a picture smaller than the request is returned at its own size.
        if (pm.width() > size.width() || pm.height() > size.height())
            pm = pm.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return pm;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        if (files_.empty()) return {};
        // The shorter side of the request, limited by the largest file: 64 x 40 with a largest
        // side of 48 gives 40 x 40.
        const int side = std::min({size.width(), size.height(), files_.back().first});
        return {side, side};
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const auto& f : files_)
            sizes.append(QSize(f.first, f.first));
        return sizes;
    }
    bool isNull() override { return files_.empty(); }
    QIconEngine* clone() const override { return new SizedFilesEngine(files_); }

  private:
    std::vector<std::pair<int, QString>> files_;
};

} // namespace

// The drawing runs later, at the first request for a picture, so draw must own what it uses and
// not refer to the caller's locals.
QIcon DrawnIcon(std::function<void(QPainter&)> draw, int w, int h) {
    return deferred(
        [draw = std::move(draw), w, h] {
            QPixmap pm(w, h);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            draw(p);
            // The painter must let go of the pixmap before the icon takes a copy of it.
            p.end();
            return QIcon(pm);
        },
        true, false);
}

QIcon UnkeptIcon(std::function<QIcon()> make) {
    return deferred(std::move(make), false, std::nullopt);
}

QIcon SizedFilesIcon(std::vector<std::pair<int, QString>> files) {
    return QIcon(new SizedFilesEngine(std::move(files)));
}

} // namespace orb::render
