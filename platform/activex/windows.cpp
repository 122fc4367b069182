// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/activex/windows.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/services/services.h"
#include "platform/text/qtext.h"

namespace activex {
namespace {

// Emulates a small set of window calls on top of Qt widgets. A table maps made-up handles to a
// widget, a window procedure and user data; sending a message looks up the handle and calls its
// current procedure directly, before returning. Tooltip windows live in the same table without a
// widget: their procedure passes messages to a ToolTipWindow, which asks tool windows for text by
// sending messages back. Mouse capture is one remembered handle, checked against Qt's own grabber.
// Calls given an unknown handle fail softly, and several of them record an error for
// GetLastError().
thread_local DWORD lastError = 0;

struct ToolTipWindow;

struct Window {
    // Turns null by itself when Qt deletes the widget; the handle stays in the table until
    // DestroyWindow().
    QPointer<QWidget> widget;
    WNDPROC proc = nullptr;
    LONG_PTR userData = 0;
    // Kept for the creator of the window and handed back by WindowInternal(); nothing here looks
    // inside it.
    void* internal = nullptr;
    std::unique_ptr<ToolTipWindow> tip;
};

std::unordered_map<HWND, Window>& windows() {
    static std::unordered_map<HWND, Window> w;
    return w;
}
// Only ever grows, so a destroyed window's handle is not soon given to another. The first one
// handed out is 0x10004.
std::uintptr_t nextHandle = 0x10000;
HWND captured = nullptr;
bool commonControls = false;

// The pointer survives insertions into the table but not the erasure of its own entry.
Window* find(HWND h) {
    auto it = windows().find(h);
    return it == windows().end() ? nullptr : &it->second;
}

HWND newHandle() {
    nextHandle += 4;
    return reinterpret_cast<HWND>(nextHandle);
}

int wakeUpDelay() {
    // Styles belong to QApplication; under a plain core application, or none, the fixed delay in
    // milliseconds is used.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        return QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
    return 700;
}

struct Tool {
    UINT flags;
    HWND hwnd;
    UINT_PTR id;
    gdi::RECT rect;
    bool callback;
    std::string text;
};

// The shared tooltip of the common controls: tools are windows (or rectangles of them); the
// mouse messages relayed to it decide when a tool's tip shows and hides.
struct ToolTipWindow {
    HWND self = nullptr;
    bool active = false;
    std::vector<Tool> tools;
    QTimer timer;
    // Indexes into tools, -1 for none: pending is the tool the timer will show, last the one the
    // pointer was last seen over, which TTM_POPUP shows.
    int pending = -1, last = -1;
    HWND shownFor = nullptr;

    ToolTipWindow() {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // The range test guards against an index that no longer fits the list.
            if (pending >= 0 && pending < int(tools.size())) popup(pending);
        });
    }
    ~ToolTipWindow() { hide(); }

    int toolOf(HWND h) const {
        for (std::size_t i = 0; i < tools.size(); ++i)
            if (tools[i].hwnd == h) return int(i);
        return -1;
    }
    static bool inside(const Tool& t, int x, int y) {
        if (t.flags & TTF_IDISHWND) {
            QWidget* w = WindowWidget(t.hwnd);
            return w && w->rect().contains(x, y);
        }
        // Right and bottom edges are outside: a rectangle from 0 to 10 contains 9 but not 10.
        return x >= t.rect.left && x < t.rect.right && y >= t.rect.top && y < t.rect.bottom;
    }
    void hide() {
        // Qt has one tooltip for the whole application, so it is hidden only if this window put it
        // up.
        if (shownFor) QToolTip::hideText();
        shownFor = nullptr;
    }
    void popup(int index) {
        if (!active) return;
        // Copied: the tool's window may change the list while it answers.
        const Tool t = tools[index];
        std::string text = t.text;
        if (t.callback) {
            NMTTDISPINFOA info{};
            info.hdr.hwndFrom = self;
            info.hdr.idFrom = t.id;
            info.hdr.code = TTN_NEEDTEXTA;
            // The tool may fill szText, point lpszText at its own string, or leave the callback
            // marker there. The three branches below tell these apart; the marker and null both
            // give no text.
            info.lpszText = info.szText;
            SendMessageA(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&info));
            // The buffer may be full without a terminating zero, so the length is capped at its
            // size.
            if (info.lpszText == info.szText)
                text.assign(info.szText, strnlen(info.szText, sizeof info.szText));
            else if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACKA)
                text = info.lpszText;
            else
                text.clear();
        }
        // Looked up after the message, because the tool's window may have gone while answering.
        QWidget* w = WindowWidget(t.hwnd);
        if (text.empty() || !w) {
            hide();
            return;
        }
        QToolTip::showText(QCursor::pos(), text::toQString(text), w);
        shownFor = t.hwnd;
    }
    void relay(const MSG& m) {
        const int i = toolOf(m.hwnd);
        if (i < 0) return;
        if (m.message != WM_MOUSEMOVE) { // a button: the tip goes until the pointer rests again
            timer.stop();
            pending = -1;
            hide();
            return;
        }
        // Moves can arrive from outside the tool, for instance while its window holds the mouse
        // capture. Clearing last as well makes a later TTM_POPUP do nothing.
        if (!inside(tools[i], GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam))) {
            timer.stop();
            pending = last = -1;
            if (shownFor == m.hwnd) hide();
            return;
        }
        last = i;
        // Further moves over the tool whose tip is up must not restart the delay or show it again.
        if (shownFor == m.hwnd) return;
        // Each move restarts the single-shot timer, so the tip appears only after the pointer has
        // rested for the whole delay.
        pending = i;
        if (QToolTip::isVisible())
            popup(i); // moving on from another tip shows this one at once
        else
            timer.start(wakeUpDelay());
    }
    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam) {
        switch (msg) {
        case TTM_ACTIVATE:
            active = wParam != 0;
            if (!active) {
                timer.stop();
                hide();
            }
            return 0;
        case TTM_ADDTOOLA: {
            const auto* ti = reinterpret_cast<const TOOLINFOA*>(lParam);
            // A structure smaller than the one known here is refused, since its later fields could
            // not be read.
            if (!ti || ti->cbSize < sizeof(TOOLINFOA)) return FALSE_;
            // A callback tool keeps no text and is asked again at each popup; otherwise the string
            // is copied, so the caller may free its own.
            Tool t{ti->uFlags, ti->hwnd, ti->uId, ti->rect, ti->lpszText == LPSTR_TEXTCALLBACKA,
                   {}};
            if (!t.callback && ti->lpszText) t.text = ti->lpszText;
            tools.push_back(std::move(t));
            return TRUE_;
        }
        case TTM_DELTOOLA: {
            const auto* ti = reinterpret_cast<const TOOLINFOA*>(lParam);
            if (ti) removeTool(ti->hwnd);
            return 0;
        }
        case TTM_RELAYEVENT:
            if (lParam) relay(*reinterpret_cast<const MSG*>(lParam));
            return 0;
        case TTM_POPUP:
            if (last >= 0 && last < int(tools.size())) popup(last);
            return 0;
        default:
            return 0;
        }
    }
    // Drops every tool of that window. Erasing shifts the later indexes, so pending and last are
    // cleared rather than adjusted, and the timer that would use pending is stopped.
    void removeTool(HWND h) {
        for (int i = toolOf(h); i >= 0; i = toolOf(h))
            tools.erase(tools.begin() + i);
        if (shownFor == h) hide();
        timer.stop();
        pending = last = -1;
    }
    static constexpr LRESULT TRUE_ = 1, FALSE_ = 0;
};

LRESULT toolTipProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    Window* win = find(h);
    // Messages for a window without a tip are answered with 0.
    return win && win->tip ? win->tip->handle(msg, w, l) : 0;
}

} // namespace

HWND CreateWidgetWindow(QWidget* widget, WNDPROC proc, void* internal) {
    const HWND h = newHandle();
    Window& w = windows()[h];
    w.widget = widget;
    w.proc = proc;
    w.internal = internal;
    return h;
}

QWidget* WindowWidget(HWND hwnd) {
    Window* w = find(hwnd);
    return w ? w->widget.data() : nullptr;
}

HWND WidgetWindow(const QWidget* widget) {
    // Tooltip windows and windows whose widget was deleted hold a null widget; without this test a
    // null argument would match one of them.
    if (!widget) return nullptr;
    for (const auto& [h, w] : windows())
        if (w.widget == widget) return h;
    return nullptr;
}

void* WindowInternal(HWND hwnd) {
    Window* w = find(hwnd);
    return w ? w->internal : nullptr;
}

BOOL IsWindow(HWND hwnd) {
    return find(hwnd) != nullptr;
}

// The order matters: capture is released while the widget can still be found, and WM_DESTROY is
// sent while the handle still works, so the procedure can use it. Only then does the entry go.
BOOL DestroyWindow(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w) {
        lastError = ERROR_INVALID_WINDOW_HANDLE;
        return 0;
    }
    if (captured == hwnd) ReleaseCapture();
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    // Taken out of the table first, so the tip's destructor runs when this function returns, after
    // the erasure and the loop below.
    std::unique_ptr<ToolTipWindow> tip = std::move(find(hwnd)->tip);
    windows().erase(hwnd);
    // The remaining tooltips forget the window, so none keeps a tool with a dead handle.
    for (auto& [h, other] : windows())
        if (other.tip) other.tip->removeTool(hwnd);
    return 1;
}

// Returns the value replaced. A caller that subclasses keeps the old procedure and passes messages
// on to it through CallWindowProcA(). User data that was 0 also returns 0, and success does not
// reset the last error.
LONG_PTR SetWindowLongA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = find(hwnd);
    if (!w || (index != GWL_WNDPROC && index != GWL_USERDATA)) {
        lastError = w ? gdi::ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE;
        return 0;
    }
    LONG_PTR old;
    if (index == GWL_WNDPROC) {
        if (!value) return 0; // a window always has a procedure
        old = reinterpret_cast<LONG_PTR>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(value);
    } else {
        old = w->userData;
        w->userData = value;
    }
    return old;
}

LONG_PTR GetWindowLongA(HWND hwnd, int index) {
    Window* w = find(hwnd);
    if (!w) {
        lastError = ERROR_INVALID_WINDOW_HANDLE;
        return 0;
    }
    if (index == GWL_WNDPROC) return reinterpret_cast<LONG_PTR>(w->proc);
    if (index == GWL_USERDATA) return w->userData;
    lastError = gdi::ERROR_INVALID_PARAMETER;
    return 0;
}

// Calls the given procedure without consulting the table; going through SendMessageA() instead
// would start again at the newest procedure and recurse.
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = find(hwnd);
    if (!w) {
        lastError = ERROR_INVALID_WINDOW_HANDLE;
        return 0;
    }
    return CallWindowProcA(w->proc, hwnd, msg, wParam, lParam);
}

void InitCommonControls() {
    commonControls = true;
}

HWND CreateWindowExA(DWORD, const char* className, const char*, DWORD, int, int, int, int, HWND,
                     void*, HINSTANCE, void*) {
    // Tooltips are the one class that can be created, and only after InitCommonControls(). The
    // name must match exactly, case included.
    if (!commonControls || !className || std::strcmp(className, "tooltips_class32") != 0) {
        lastError = ERROR_CANNOT_FIND_WND_CLASS;
        return nullptr;
    }
    const HWND h = newHandle();
    Window& w = windows()[h];
    w.proc = toolTipProc;
    w.tip = std::make_unique<ToolTipWindow>();
    w.tip->self = h;
    return h;
}

DWORD GetLastError() {
    return lastError;
}

HWND SetCapture(HWND hwnd) {
    QWidget* w = WindowWidget(hwnd);
    // Read before grabbing, since the grab changes what GetCapture() reports. A handle without a
    // widget leaves the capture as it was.
    const HWND previous = GetCapture();
    if (!w) return previous;
    w->grabMouse();
    captured = hwnd;
    return previous;
}

BOOL ReleaseCapture() {
    if (QWidget* w = WindowWidget(captured))
        if (QWidget::mouseGrabber() == w) w->releaseMouse();
    captured = nullptr;
    return 1;
}

HWND GetCapture() {
    QWidget* w = WindowWidget(captured);
    // The toolkit takes the grab back for its pop-ups; then nobody here holds it.
    return w && QWidget::mouseGrabber() == w ? captured : nullptr;
}

BOOL PlaySoundA(const char* sound, HINSTANCE, DWORD flags) {
    // Without a registered sound service nothing plays, yet the call still returns 1.
    if (auto s = services::registry().sounds) s->play(sound ? sound : "", !(flags & SND_ASYNC));
    return 1;
}

} // namespace activex
