// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Qt widget whose event handlers call std::function hooks. The build runs no moc, so this
// is how controls hear about mouse, focus, paint and resize events.
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QWheelEvent>

#include <functional>

namespace forms {

template <class W> class Hooked : public W {
  public:
    using W::W;
    std::function<void(QMouseEvent*)> onPress, onRelease, onDouble, onMove;
    std::function<void()> onFocusIn, onFocusOut;
    std::function<void(QPaintEvent*)> onPaint; // runs after the widget's own painting
    std::function<void(QResizeEvent*)> onResize;
    std::function<void(QCloseEvent*)> onClose;
    // True when the hook took the key or the wheel turn; otherwise it goes on to the parent.
    std::function<bool(QKeyEvent*)> onKey;
    std::function<bool(QWheelEvent*)> onWheel;
    // Tab (next) or Shift+Tab on the widget or one inside it; true when the hook moved the
    // focus itself.
    std::function<bool(bool next)> onTab;

  protected:
    void mousePressEvent(QMouseEvent* e) override {
        W::mousePressEvent(e);
        if (onPress) onPress(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        W::mouseReleaseEvent(e);
        if (onRelease) onRelease(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        W::mouseMoveEvent(e);
        if (onMove) onMove(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        W::mouseDoubleClickEvent(e);
        if (onDouble) onDouble(e);
    }
    void focusInEvent(QFocusEvent* e) override {
        W::focusInEvent(e);
        if (onFocusIn) onFocusIn();
    }
    void focusOutEvent(QFocusEvent* e) override {
        W::focusOutEvent(e);
        if (onFocusOut) onFocusOut();
    }
    void paintEvent(QPaintEvent* e) override {
        W::paintEvent(e);
        if (onPaint) onPaint(e);
    }
    void resizeEvent(QResizeEvent* e) override {
        W::resizeEvent(e);
        if (onResize) onResize(e);
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (onKey && onKey(e)) {
            e->accept();
            return;
        }
        W::keyPressEvent(e);
    }
    void wheelEvent(QWheelEvent* e) override {
        if (onWheel && onWheel(e)) {
            e->accept();
            return;
        }
        W::wheelEvent(e);
    }
    bool focusNextPrevChild(bool next) override {
        if (onTab && onTab(next)) return true;
        return W::focusNextPrevChild(next);
    }
    void closeEvent(QCloseEvent* e) override {
        if (onClose) onClose(e);
        if (e->isAccepted()) W::closeEvent(e);
    }
};

} // namespace forms
