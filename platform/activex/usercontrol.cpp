// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/activex/usercontrol.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <map>
#include <set>

#include "platform/activex/colour.h"
#include "platform/activex/http.h"

namespace activex {
namespace {

// More than any picture a control shows; a larger answer is refused, not read on.
constexpr qint64 kMaxDownload = 32 * 1024 * 1024;

// Works as the common measure for ScaleX: a length in one unit divided by its units per inch is in
// inches. Modes without a case count as pixels, whose number per inch depends on the screen.
double unitsPerInch(int scale) {
    switch (scale) {
    case vbTwips:
        return 1440;
    case vbPoints:
        return 72;
    case vbHimetric:
        return 2540;
    default:
        return PixelsPerInch();
    }
}

// Packs Qt's buttons and modifiers into the WPARAM of a mouse message. Alt has no bit there, so
// defaultProc() asks Qt for it.
WPARAM keyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    WPARAM w = 0;
    if (buttons & Qt::LeftButton) w |= MK_LBUTTON;
    if (buttons & Qt::RightButton) w |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) w |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier) w |= MK_SHIFT;
    if (mods & Qt::ControlModifier) w |= MK_CONTROL;
    return w;
}

// Pop-up menus and modal windows take the mouse: every surface cancels what it was doing.
class CancelModeWatcher : public QObject {
  public:
    // Each UserControl adds itself at the end of its constructor and leaves first thing in its
    // destructor, so the pointers here are to live controls.
    std::set<UserControl*> controls;
    static CancelModeWatcher& get() {
        // Made on first use and never deleted. The filter is installed in that one call, so the
        // application object must exist before the first control is made.
        static CancelModeWatcher* w = [] {
            auto* watcher = new CancelModeWatcher;
            if (QCoreApplication::instance())
                QCoreApplication::instance()->installEventFilter(watcher);
            return watcher;
        }();
        return *w;
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() && (w->windowType() == Qt::Popup || w->isModal())) {
                // Handling the message can destroy controls or create new ones, which would upset
                // a loop over the set itself. The loop runs over a copy and looks each pointer up
                // in the live set before using it.
                const std::set<UserControl*> copy = controls;
                for (UserControl* uc : copy)
                    if (controls.count(uc)) SendMessageA(uc->hWnd(), WM_CANCELMODE, 0, 0);
            }
        }
        // The event is only watched, so the window still gets its Show.
        return false;
    }
};

} // namespace

// The widget behind a UserControl. It turns Qt mouse events into window messages sent to the
// control's window, where defaultProc() makes control events of them, and passes focus, painting
// and resizing straight to its owner. It holds a plain reference, so the UserControl has to
// outlive it; the destructor there deletes it.
class UserControl::Surface : public QWidget {
  public:
    explicit Surface(UserControl& uc) : uc_(uc) {
        // Without tracking, Qt reports moves only while a button is down, and the control would
        // get no MouseMove from plain hovering.
        setMouseTracking(true);
        setFocusPolicy(Qt::NoFocus);
        // Qt doesn't erase the background before a paint; paintSurface() covers it with the
        // backing bitmap.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void send(UINT msg, QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        SendMessageA(uc_.hwnd_, msg, keyState(e->buttons(), e->modifiers()),
                     MAKELPARAM(p.x(), p.y()));
    }
    // Whatever is neither left nor right counts as middle, so callers filter out the extra buttons
    // first.
    static UINT pick(Qt::MouseButton b, UINT left, UINT right, UINT middle) {
        return b == Qt::LeftButton ? left : b == Qt::RightButton ? right : middle;
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton))
            send(pick(e->button(), WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN), e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton))
            send(pick(e->button(), WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP), e);
    }
    // Qt sends this in place of the second press, so a double-click arrives as down, up,
    // double-click, up.
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (e->button() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton))
            send(pick(e->button(), WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK), e);
    }
    void mouseMoveEvent(QMouseEvent* e) override { send(WM_MOUSEMOVE, e); }
    void focusInEvent(QFocusEvent*) override { uc_.events_.UserControl_EnterFocus(); }
    void focusOutEvent(QFocusEvent*) override { uc_.events_.UserControl_ExitFocus(); }
    void paintEvent(QPaintEvent*) override { uc_.paintSurface(); }
    void resizeEvent(QResizeEvent* e) override {
        uc_.resizeSurface(e->size().width(), e->size().height());
    }
    bool event(QEvent* e) override {
        // The control shows its own tips, through its tooltip window.
        if (e->type() == QEvent::ToolTip) return true;
        // Losing the window's activation ends a press in progress, as a pop-up does. The event
        // then goes on to QWidget for its own handling.
        if (e->type() == QEvent::WindowDeactivate) SendMessageA(uc_.hwnd_, WM_CANCELMODE, 0, 0);
        return QWidget::event(e);
    }

  private:
    UserControl& uc_;
};

// The state of downloads and file reads, keyed by property name. A read remembers the generation
// it started with, and its completion is dropped if the number has moved on. Counters are never
// removed, so an old read can't match a restarted count. The reply pointers turn null by
// themselves when the reply is deleted.
struct UserControl::Reads {
    QObject guard; // completions are delivered only while it lives, and downloads go with it
    std::map<std::string, QPointer<QObject>> replies;
    std::map<std::string, int> generation;
};

// Ambient values have a fallback for a control without a site: user mode on, no palette, an empty
// name.
bool AmbientProperties::UserMode() const {
    return uc_.site_ ? uc_.site_->AmbientUserMode() : true;
}
Picture AmbientProperties::Palette() const {
    return uc_.site_ ? uc_.site_->AmbientPalette() : nullptr;
}
std::string AmbientProperties::DisplayName() const {
    return uc_.site_ ? uc_.site_->AmbientDisplayName() : std::string();
}

// Extender properties belong to the container, so without a site there is nothing to read or set,
// and the four accessors raise an error where the ambient ones fall back.
bool ExtenderObject::TabStop() const {
    if (!uc_.site_) Raise(errNotSupported);
    return uc_.site_->ExtenderTabStop();
}
void ExtenderObject::setTabStop(bool tabStop) const {
    if (!uc_.site_) Raise(errNotSupported);
    uc_.site_->setExtenderTabStop(tabStop);
}
std::string ExtenderObject::ToolTipText() const {
    if (!uc_.site_) Raise(errNotSupported);
    return uc_.site_->ExtenderToolTipText();
}

UserControl::UserControl(UserControlEvents& events, const TypeInfoDesc& source)
    : events_(events), source_(source), reads_(std::make_unique<Reads>()) {
    auto* s = new Surface(*this);
    surface_ = s;
    hwnd_ = CreateWidgetWindow(s, &SurfaceWndProc, this);
    hdc_ = gdi::CreateCompatibleDC(nullptr);
    gdi::HDC screen = gdi::GetDC(nullptr);
    // A one-pixel bitmap lets the control draw through hdc_ before its first resize;
    // resizeSurface() then puts one of the right size in its place.
    backing_ = gdi::CreateCompatibleBitmap(screen, 1, 1);
    gdi::ReleaseDC(nullptr, screen);
    // Kept so that the destructor can put it back: a bitmap must not be deleted while it is
    // selected into a DC.
    oldBitmap_ = static_cast<gdi::HBITMAP>(gdi::SelectObject(hdc_, backing_));
    // Drawing on the DC outside a paint schedules one, which brings the new pixels to the screen.
    // During a paint this is held back by painting_, or each paint would ask for the next without
    // end.
    gdi::SetDCChangedHook(hdc_, [this] {
        if (!painting_ && surface_) surface_->update();
    });
    CancelModeWatcher::get().controls.insert(this);
}

// The order matters. Leaving the watcher first stops cancel messages to a dying control, and
// dropping reads_ destroys the guard, so no completion reaches it either. The backing bitmap is
// swapped out before it is deleted, and the DC goes after it. The surface may already be gone with
// its parent widget, in which case the pointer is null and the delete does nothing.
UserControl::~UserControl() {
    CancelModeWatcher::get().controls.erase(this);
    reads_.reset();
    DestroyWindow(hwnd_);
    gdi::SelectObject(hdc_, oldBitmap_);
    gdi::DeleteObject(backing_);
    gdi::DeleteDC(hdc_);
    delete surface_.data();
}

void UserControl::setSite(ControlSite* site) {
    site_ = site;
}

// Drawing waits for the properties; once they are known the surface is painted.
void UserControl::InitNew() {
    events_.UserControl_InitProperties();
    if (surface_) surface_->update();
}

void UserControl::Load(const PropertyBag& bag) {
    events_.UserControl_ReadProperties(bag);
    if (surface_) surface_->update();
}

void UserControl::Save(PropertyBag& bag) {
    events_.UserControl_WriteProperties(bag);
}

QWidget* UserControl::widget() const {
    return surface_;
}

// Negative sizes are ignored, and setting the present size with no resize pending sends no event.
void UserControl::setExtent(int width, int height) {
    if (!surface_ || width < 0 || height < 0) return;
    const QSize old = surface_->size();
    surface_->resize(width, height);
    // Qt holds back the resize event of a widget that isn't shown and marks it as pending. Sending
    // it here gives the backing bitmap its size and the control its Resize at once; clearing the
    // mark keeps Qt from sending it again on show.
    if (surface_->testAttribute(Qt::WA_PendingResizeEvent) || old != surface_->size()) {
        surface_->setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent e(surface_->size(), old);
        QCoreApplication::sendEvent(surface_, &e);
    }
}

void UserControl::setScaleMode(int mode) {
    if (mode != vbTwips && mode != vbPoints && mode != vbPixels && mode != vbHimetric)
        Raise(errInvalidPropertyValue);
    scaleMode_ = mode;
}

// A negative toScale stands for the control's own scale mode. At 96 pixels per inch, 10 pixels in
// twips are 10 * 1440 / 96 = 150.
double UserControl::ScaleX(double value, int fromScale, int toScale) const {
    if (toScale < 0) toScale = scaleMode_;
    return value * unitsPerInch(toScale) / unitsPerInch(fromScale);
}

// One pixel density serves both directions, so the horizontal conversion holds here too.
double UserControl::ScaleY(double value, int fromScale, int toScale) const {
    return ScaleX(value, fromScale, toScale);
}

double UserControl::ScaleWidth() const {
    return surface_ ? ScaleX(surface_->width(), vbPixels) : 0;
}

double UserControl::ScaleHeight() const {
    return surface_ ? ScaleY(surface_->height(), vbPixels) : 0;
}

float UserControl::toScale(int pixels) const {
    return static_cast<float>(ScaleX(pixels, vbPixels));
}

// The colour is translated before anything is stored, so an invalid one raises an error and leaves
// the old colour and the drawing as they were. backColor_ keeps the untranslated value, and
// resizeSurface() translates it afresh each time.
void UserControl::setBackColor(OLE_COLOR colour) {
    gdi::COLORREF rgb = 0;
    if (FAILED(OleTranslateColor(colour, nullptr, &rgb))) Raise(errInvalidPropertyValue);
    backColor_ = colour;
    // Like clearing the surface: the control draws over it again.
    gdi::HBRUSH brush = gdi::CreateSolidBrush(rgb);
    const QImage img = gdi::DCImage(hdc_);
    const gdi::RECT r{0, 0, img.width(), img.height()};
    gdi::FillRect(hdc_, &r, brush);
    gdi::DeleteObject(brush);
}

bool UserControl::Enabled() const {
    return enabled_;
}

void UserControl::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (surface_) surface_->setEnabled(enabled);
}

void UserControl::PropertyChanged(std::string_view name) {
    if (site_) site_->OnPropertyChanged(name);
}

// Checks an event against the control's type description before the site sees it. An unknown name,
// a wrong number of arguments or a wrong type drops the event without an error, so a mistake in a
// caller shows up as an event that never arrives.
void UserControl::raise(std::string_view name, std::span<Variant> args) {
    const MemberDesc* event = FindMember(source_, name, INVOKE_FUNC);
    if (!event || event->params.size() != args.size()) return;
    // By-reference is a property of the parameter, not of the value passed: a parameter declared
    // VT_I2 | VT_BYREF takes a VT_I2 Variant.
    for (std::size_t i = 0; i < args.size(); ++i)
        if (args[i].vt() != (event->params[i].vt & ~VT_BYREF)) return;
    if (site_) site_->OnEvent(*event, args);
}

// Replaces the backing bitmap with one of the new size, then tells the control. If no bitmap can
// be made the old one stays in use, and the Resize event is still raised.
void UserControl::resizeSurface(int width, int height) {
    gdi::HDC screen = gdi::GetDC(nullptr);
    // A widget may be zero pixels wide or high; the bitmap is kept at one pixel at least.
    gdi::HBITMAP fresh =
        gdi::CreateCompatibleBitmap(screen, std::max(1, width), std::max(1, height));
    gdi::ReleaseDC(nullptr, screen);
    if (fresh) {
        gdi::HDC tmp = gdi::CreateCompatibleDC(nullptr);
        gdi::HGDIOBJ old = gdi::SelectObject(tmp, fresh);
        gdi::COLORREF rgb = 0;
        OleTranslateColor(backColor_, nullptr, &rgb);
        gdi::HBRUSH brush = gdi::CreateSolidBrush(rgb);
        const gdi::RECT r{0, 0, std::max(1, width), std::max(1, height)};
        // The fill comes before the copy, so the old drawing lands on top of the background colour
        // at the upper left.
        gdi::FillRect(tmp, &r, brush);
        gdi::DeleteObject(brush);
        gdi::BitBlt(tmp, 0, 0, width, height, hdc_, 0, 0, gdi::SRCCOPY);
        // A bitmap can be selected into one DC at a time, so it has to leave tmp before hdc_ takes
        // it. The old backing is deleted after that, when hdc_ no longer holds it.
        gdi::SelectObject(tmp, old);
        gdi::DeleteDC(tmp);
        gdi::SelectObject(hdc_, fresh);
        gdi::DeleteObject(backing_);
        backing_ = fresh;
    }
    events_.UserControl_Resize();
}

void UserControl::paintSurface() {
    // The control draws into hdc_ during this event, and the flag stops the DC hook from
    // scheduling another paint for it. The finished image is then copied to the widget in one go.
    painting_ = true;
    events_.UserControl_Paint();
    painting_ = false;
    QPainter p(surface_);
    p.drawImage(0, 0, gdi::DCImage(hdc_));
}

// The window was created with this control as its data, which is how a static procedure finds its
// object. A window without one answers 0.
LRESULT UserControl::SurfaceWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* uc = static_cast<UserControl*>(WindowInternal(hwnd));
    return uc ? uc->defaultProc(msg, wParam, lParam) : 0;
}

// Turns window messages into the control's events, with positions in the control's scale mode. Two
// flags link the messages: leftDown_ says that a release may still become a Click, and ownCapture_
// that the capture was taken here and has to be given back here.
LRESULT UserControl::defaultProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    const int px = GET_X_LPARAM(lParam), py = GET_Y_LPARAM(lParam);
    const float x = toScale(px), y = toScale(py);
    // Shift counts 1, Ctrl 2 and Alt 4, so Shift with Alt gives 5. The buttons in held are added
    // up likewise: left 1, right 2, middle 4.
    std::int16_t shift = (wParam & MK_SHIFT ? 1 : 0) | (wParam & MK_CONTROL ? 2 : 0);
    if (QGuiApplication::keyboardModifiers() & Qt::AltModifier) shift |= 4;
    const std::int16_t held = (wParam & MK_LBUTTON ? 1 : 0) | (wParam & MK_RBUTTON ? 2 : 0) |
                              (wParam & MK_MBUTTON ? 4 : 0);
    // Down and up events name the one button that changed, which comes from the message, while
    // held tells which buttons are down now.
    auto buttonOf = [msg]() -> std::int16_t {
        switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
            return 1;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
            return 2;
        default:
            return 4;
        }
    };
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        // Held buttons keep reporting here; a capture the window holds already stays its own.
        if (!GetCapture()) {
            SetCapture(hwnd_);
            ownCapture_ = true;
        }
        if (msg == WM_LBUTTONDOWN) leftDown_ = true;
        if (msg == WM_LBUTTONDBLCLK) leftDown_ = false; // the second press of a double-click
        // The second press of a double-click raises no MouseDown, though its release does raise
        // MouseUp. With leftDown_ cleared above, that release raises no second Click.
        if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN)
            events_.UserControl_MouseDown(buttonOf(), shift, x, y);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        events_.UserControl_MouseUp(buttonOf(), shift, x, y);
        // Tested in pixels, with the far edges outside: on a surface 100 wide, 0 to 99 are inside.
        const bool inside =
            surface_ && px >= 0 && py >= 0 && px < surface_->width() && py < surface_->height();
        // With every button up the surface gives back the capture it took for the press, and
        // any capture once the release was outside: nothing may keep the pointer after that.
        if (held == 0) {
            if ((ownCapture_ || !inside) && GetCapture() == hwnd_) ReleaseCapture();
            ownCapture_ = false;
        }
        if (msg == WM_LBUTTONUP && leftDown_) {
            // Cleared before the event, so a message handled inside the Click handler can't raise
            // the same Click again. A release outside also clears it, without a Click.
            leftDown_ = false;
            if (inside) events_.UserControl_Click();
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        events_.UserControl_MouseMove(held, shift, x, y);
        return 0;
    case WM_CANCELMODE:
        if (GetCapture() == hwnd_) ReleaseCapture();
        // A release that comes after the cancel finds leftDown_ false and raises no Click.
        ownCapture_ = leftDown_ = false;
        return 0;
    default:
        return 0;
    }
}

// Starts a read whose result arrives later through complete(), for files as well as for downloads.
// The URL scheme picks the way: http and https download, "file" or a plain path is read from disk,
// and others raise an error. The earlier read is cancelled before that check, so it is gone even
// when the new target is refused.
void UserControl::AsyncRead(const std::string& target, int asyncType,
                            const std::string& propertyName) {
    const QString t = QString::fromUtf8(target);
    const QUrl url(t);
    const QString scheme = url.scheme().toLower();
    CancelAsyncRead(propertyName); // a newer read of the property replaces the older one
    // CancelAsyncRead() has raised the count once already, so a first read runs as generation 2. A
    // later read or cancel raises it again, and fresh() is then false for this one.
    const int generation = ++reads_->generation[propertyName];
    auto fresh = [this, propertyName, generation] {
        return reads_->generation[propertyName] == generation;
    };
    if (scheme == "http" || scheme == "https") {
        QPointer<QObject> reply = http::Get(
            url, kMaxDownload, &reads_->guard,
            [this, propertyName, asyncType, target, fresh](bool ok, const QByteArray& body) {
                if (!fresh()) return;
                // Removed before complete(), because the control's handler may start a new read of
                // the same property, whose entry must not be erased.
                reads_->replies.erase(propertyName);
                complete(propertyName, asyncType, target, body, ok ? 0 : 53);
            });
        if (reply) {
            reads_->replies[propertyName] = reply;
            return;
        }
        // Nothing to download with: it fails as a download that finds nothing.
        QTimer::singleShot(0, &reads_->guard, [this, propertyName, asyncType, target, fresh] {
            if (fresh()) complete(propertyName, asyncType, target, {}, 53);
        });
        return;
    }
    QString path;
    if (scheme == "file")
        path = url.toLocalFile();
    else if (scheme.isEmpty() || t.startsWith(u'/'))
        path = t;
    else
        Raise(errInvalidProcedureCall);
    // A zero timer runs the read from the event loop, so the caller has returned from AsyncRead
    // before the completion event comes. With the guard as its context, the timer is dropped when
    // the control is destroyed.
    QTimer::singleShot(0, &reads_->guard, [this, path, propertyName, asyncType, target, fresh] {
        if (!fresh()) return;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxDownload) {
            complete(propertyName, asyncType, target, {}, 53); // file not found
            return;
        }
        complete(propertyName, asyncType, target, f.readAll(), 0);
    });
}

// Raising the count is what cancels a file read, which has no reply object to abort. It comes
// before Abort() so that a completion run from there would find itself out of date and leave the
// map, and this iterator, alone.
void UserControl::CancelAsyncRead(const std::string& propertyName) {
    ++reads_->generation[propertyName];
    auto it = reads_->replies.find(propertyName);
    if (it != reads_->replies.end()) {
        http::Abort(it->second);
        reads_->replies.erase(it);
    }
}

// Both ways of reading end here, and the control gets its event on failure too, with an error
// number and no value. Picture bytes that are no image turn a successful read into
// errInvalidPicture; for the other types the bytes are handed over unchanged as a string.
void UserControl::complete(const std::string& property, int type, const std::string& target,
                           const QByteArray& bytes, int error) {
    AsyncProperty done;
    done.PropertyName = property;
    done.AsyncType = type;
    done.Target = target;
    done.error_ = error;
    if (!error) {
        if (type == vbAsyncTypePicture) {
            if (activex::Picture p = StdPicture::FromData(bytes))
                done.value_ = Variant(p);
            else
                done.error_ = errInvalidPicture;
        } else {
            done.value_ = Variant(bytes.toStdString());
        }
    }
    events_.UserControl_AsyncReadComplete(done);
}

} // namespace activex
