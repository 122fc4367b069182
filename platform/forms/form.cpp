#include "platform/forms/form.h"

#include "platform/forms/twips.h"
#include "platform/text/qtext.h"

#include <QMenuBar>

namespace forms {

Form::Form() : Control(new Hooked<QMainWindow>(), nullptr) {
    startHidden();
    auto* w = static_cast<Hooked<QMainWindow>*>(widget());
    client_ = new QWidget(w);
    w->setCentralWidget(client_);
    hookEvents(w, true);
    w->onResize = [this, w](QResizeEvent*) {
        if (w->size() != placedInner_) {
            // The user (or the window manager) resized: the twips follow the pixels.
            QSize outer = w->size() + frameExtra();
            width_ = pixelsToTwips(outer.width());
            height_ = pixelsToTwips(outer.height());
            placedInner_ = w->size();
        }
        if (Resize) Resize();
    };
    w->onClose = [this](QCloseEvent* e) {
        bool cancel = false;
        if (Unload) Unload(cancel);
        if (cancel)
            e->ignore();
        else
            e->accept();
    };
}

QSize Form::frameExtra() const {
    QWidget* w = widget();
    return w->frameGeometry().size() - w->size();
}

void Form::place() {
    QWidget* w = widget();
    QSize inner = QSize(twipsToPixels(width_), twipsToPixels(height_)) - frameExtra();
    placedInner_ = QSize(std::max(inner.width(), 0), std::max(inner.height(), 0));
    w->move(twipsToPixels(left_), twipsToPixels(top_));
    w->resize(placedInner_);
}

int Form::ScaleWidth() const {
    return std::max(0, width_ - pixelsToTwips(frameExtra().width()));
}

int Form::ScaleHeight() const {
    int extra = frameExtra().height();
    QMenuBar* bar = window()->menuWidget() ? window()->menuBar() : nullptr;
    if (bar && !bar->isHidden()) extra += bar->sizeHint().height();
    return std::max(0, height_ - pixelsToTwips(extra));
}

void Form::setCaption(std::string caption) {
    caption_ = std::move(caption);
    widget()->setWindowTitle(text::toQString(caption_));
}

void Form::Show() {
    setVisible(true);
}
void Form::Hide() {
    setVisible(false);
}

void Form::setVisible(bool visible) {
    Control::setVisible(visible);
    if (visible) {
        // The frame size is known only now; keep the outer size as set.
        place();
    }
}

} // namespace forms
