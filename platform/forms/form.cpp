// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/form.h"

#include "platform/forms/controls.h"
#include "platform/forms/twips.h"
#include "platform/text/qtext.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

namespace forms {

// What reaches a window from elsewhere than its own widget's handlers: the mouse's back and
// forward buttons, which go to whatever widget is under the pointer, and files dragged onto it.
class Form::Events : public QObject {
  public:
    explicit Events(Form& form) : form_(form) {
        if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
    }
    ~Events() override {
        if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
    }
    bool eventFilter(QObject* target, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(e);
            const int direction = m->button() == Qt::BackButton      ? -1
                                  : m->button() == Qt::ForwardButton ? 1
                                                                     : 0;
            if (direction == 0 || !form_.BackForward || !inWindow(target)) return false;
            form_.BackForward(direction);
            return true;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            if (target != form_.widget()) return false;
            auto* d = static_cast<QDropEvent*>(e);
            if (!form_.FilesDropped || paths(d).empty()) return false;
            d->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            if (target != form_.widget()) return false;
            auto* d = static_cast<QDropEvent*>(e);
            const std::vector<std::string> files = paths(d);
            if (!form_.FilesDropped || files.empty()) return false;
            d->acceptProposedAction();
            form_.FilesDropped(files);
            return true;
        }
        default:
            return false;
        }
    }

  private:
    bool inWindow(QObject* target) const {
        auto* w = qobject_cast<QWidget*>(target);
        return w && w->window() == form_.widget();
    }
    static std::vector<std::string> paths(const QDropEvent* d) {
        std::vector<std::string> out;
        if (!d->mimeData() || !d->mimeData()->hasUrls()) return out;
        for (const QUrl& u : d->mimeData()->urls())
            if (u.isLocalFile()) out.push_back(u.toLocalFile().toStdString());
        return out;
    }
    Form& form_;
};

Form::~Form() = default;

void Form::AcceptFileDrops() {
    widget()->setAcceptDrops(true);
}

Form::Form()
    : Control(new Hooked<QMainWindow>(), nullptr), events_(std::make_unique<Events>(*this)) {
    startHidden();
    auto* w = static_cast<Hooked<QMainWindow>*>(widget());
    client_ = new QWidget(w);
    w->setCentralWidget(client_);
    hookEvents(w, true);
    w->onResize = [this, w](QResizeEvent*) {
        if (w->size() != placedInner_) {
            // The user (or the window manager) resized: the twips follow the pixels.
            placedFrame_ = FrameExtra();
            QSize outer = w->size() + *placedFrame_;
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

QSize Form::FrameExtra() const {
    QWidget* w = widget();
    // The platform knows a frame it draws itself (off screen, or on Wayland with the
    // toolkit's decorations) once the window exists, before it is shown: a layout made while
    // the window is hidden then reckons with the client area it will have. On X the window
    // manager's frame comes only with the show, and a window made before it is placed by its
    // inside, not by its frame, so it is left to the show.
    if (!w->testAttribute(Qt::WA_WState_Created) &&
        QGuiApplication::platformName() != QLatin1String("xcb"))
        w->winId();
    return w->frameGeometry().size() - w->size();
}

// A window larger than the free area of the screen it opens on is shrunk to it, and one that
// reaches past it is moved back inside; a window that fits keeps what was set. The twips
// follow, as they do when the window manager changes the size.
void Form::fitToScreen() {
    const QRect wanted(twipsToPixels(left_), twipsToPixels(top_), twipsToPixels(width_),
                       twipsToPixels(height_));
    QScreen* s = QGuiApplication::screenAt(wanted.center());
    if (!s) s = QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect area = s->availableGeometry();
    if (area.contains(wanted)) return;
    QRect r(wanted.topLeft(), QSize(std::min(wanted.width(), area.width()),
                                    std::min(wanted.height(), area.height())));
    if (r.right() > area.right()) r.moveRight(area.right());
    if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
    if (r.left() < area.left()) r.moveLeft(area.left());
    if (r.top() < area.top()) r.moveTop(area.top());
    if (r.x() != wanted.x()) left_ = pixelsToTwips(r.x());
    if (r.y() != wanted.y()) top_ = pixelsToTwips(r.y());
    if (r.width() != wanted.width()) width_ = pixelsToTwips(r.width());
    if (r.height() != wanted.height()) height_ = pixelsToTwips(r.height());
}

void Form::place() {
    QWidget* w = widget();
    fitToScreen();
    placedFrame_ = FrameExtra();
    QSize inner = QSize(twipsToPixels(width_), twipsToPixels(height_)) - *placedFrame_;
    placedInner_ = QSize(std::max(inner.width(), 0), std::max(inner.height(), 0));
    w->move(twipsToPixels(left_), twipsToPixels(top_));
    w->resize(placedInner_);
    if (fixedSize_) w->setFixedSize(placedInner_);
    if (border_) {
        border_->setGeometry(client_->rect());
        border_->lower();
    }
}

int Form::ScaleWidth() const {
    return std::max(0, width_ - pixelsToTwips(placedFrame_.value_or(FrameExtra()).width()));
}

int Form::ScaleHeight() const {
    int extra = placedFrame_.value_or(FrameExtra()).height();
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
    const bool shown = widget()->isVisible();
    Control::setVisible(visible);
    // The frame size is known only now; keep the outer size as set. A window shown already
    // stays where and as large as it is (the reader may have moved it).
    if (visible && !shown) place();
}

void Form::ShowModal() {
    widget()->setWindowModality(Qt::ApplicationModal);
    Show();
    widget()->raise();
    widget()->activateWindow();
}

void Form::setFixedDialog(bool controlBox) {
    QWidget* w = widget();
    Qt::WindowFlags f =
        w->windowFlags() | Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    f &= ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    if (controlBox)
        f |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    else
        f &= ~(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
    w->setWindowFlags(f);
    fixedSize_ = true;
}

void Form::setCaptionless() {
    QWidget* w = widget();
    w->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    fixedSize_ = true;
    auto* frame = new QFrame(client_);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(2);
    border_ = frame;
}

void Form::setShowInTaskbar(bool show) {
    QWidget* w = widget();
    // A tool window keeps out of the task bar; a dialog stays a dialog.
    Qt::WindowFlags f = w->windowFlags();
    if (show)
        f &= ~Qt::Tool;
    else
        f |= Qt::Tool;
    w->setWindowFlags(f);
}

namespace {

void pressOn(QWidget* window, const QList<QKeySequence>& keys, CommandButton* button) {
    for (const QKeySequence& k : keys) {
        auto* shortcut = new QShortcut(k, window);
        QObject::connect(shortcut, &QShortcut::activated, [button] {
            if (button->Enabled() && button->Visible()) button->PerformClick();
        });
    }
}

} // namespace

void Form::setDefaultButton(CommandButton* button) {
    static_cast<QPushButton*>(button->widget())->setDefault(true);
    QWidget* window = widget();
    for (const QKeySequence& k : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(k, window);
        QObject::connect(shortcut, &QShortcut::activated, [button, window] {
            // Enter on another button presses that one, as in every dialog.
            auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
            if (focused && focused != button->widget() && window->isAncestorOf(focused)) {
                if (focused->isEnabled()) focused->click();
                return;
            }
            if (button->Enabled() && button->Visible()) button->PerformClick();
        });
    }
}

void Form::setCancelButton(CommandButton* button) {
    pressOn(widget(), {QKeySequence(Qt::Key_Escape)}, button);
}

void Form::CentreOnScreen() {
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect area = s->availableGeometry();
    setLeft(pixelsToTwips(area.x()) + (pixelsToTwips(area.width()) - Width()) / 2);
    setTop(pixelsToTwips(area.y()) + (pixelsToTwips(area.height()) - Height()) / 2);
}

void Form::PlaceBeside(const Form& owner) {
    // Where the owner is now: the reader may have moved it since its twips were set.
    const QRect o = owner.widget()->isVisible()
                        ? owner.widget()->frameGeometry()
                        : QRect(twipsToPixels(owner.Left()), twipsToPixels(owner.Top()),
                                twipsToPixels(owner.Width()), twipsToPixels(owner.Height()));
    QScreen* s = QGuiApplication::screenAt(o.center());
    if (!s) s = QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect area = s->availableGeometry();
    const int w = twipsToPixels(Width());
    const int roomRight = area.x() + area.width() - (o.x() + o.width());
    const int roomLeft = o.x() - area.x();
    int x;
    if (roomRight >= w)
        x = o.x() + o.width();
    else if (roomLeft >= w)
        x = o.x() - w;
    else
        x = roomRight >= roomLeft ? area.x() + area.width() - w : area.x();
    setLeft(pixelsToTwips(x));
    setTop(pixelsToTwips(o.y()));
}

void CloseModalWindows() {
    // Bounded: a window that refuses to close, or closes and stays modal, ends the loop.
    for (int open = 0; open < 64; ++open) {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->close()) return;
    }
}

} // namespace forms
