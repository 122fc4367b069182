// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/activex/host.h"

#include <QMouseEvent>

#include "platform/activex/registry.h"
#include "platform/activex/windows.h"
#include "platform/forms/hooked.h"

namespace activex {
namespace {

// Follows the left button on the control's window: down on it, and held while over it.
class HeldWatcher : public QObject {
  public:
    HeldWatcher(QWidget* window, std::function<void(bool)> held)
        : window_(window), held_(std::move(held)) {
        // Qt removes the filter when this object is destroyed, so the watcher can go before the
        // window does.
        window_->installEventFilter(this);
    }

  protected:
    // Every path returns false, so the control still gets each event it would have had without the
    // watcher.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != window_) return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) held_(true);
            break;
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(e);
            // While the button is down Qt keeps sending moves to the pressed window even from
            // outside it, so dragging off ends the hold and dragging back resumes it. In a window
            // 40 pixels wide, x = 39 is held and x = 40 is not.
            if (m->buttons() & Qt::LeftButton)
                held_(window_->rect().contains(m->position().toPoint()));
            break;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) held_(false);
            break;
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
            // The release may go elsewhere once the window is hidden or inactive, so the hold ends
            // here.
            held_(false);
            break;
        default:
            break;
        }
        return false;
    }

  private:
    QWidget* window_;
    std::function<void(bool)> held_;
};

} // namespace

ControlExtender::ControlExtender(forms::Control* parent, std::string_view progId, std::string name)
    : forms::Control(new forms::Hooked<QWidget>(), parent), name_(std::move(name)) {
    object_ = CreateControl(progId, &whyNot_);
    // With object_ left null, the other methods do nothing or report failure.
    if (!object_) return;
    QWidget* w = object_->Window();
    w->setParent(widget());
    w->show();
    object_->SetSite(this);
    // SetSite may have changed tabStop_ through setExtenderTabStop, so the stored value is applied
    // after it.
    setTabStop(tabStop_);
    heldWatcher_ = std::make_unique<HeldWatcher>(w, [this](bool held) { setHeld(held); });
    static_cast<forms::Hooked<QWidget>*>(widget())->onResize = [this](QResizeEvent*) {
        object_->SetExtent(widget()->width(), widget()->height());
    };
}

ControlExtender::~ControlExtender() {
    // The watcher goes first: releasing the control can hide its window, which would otherwise
    // call MouseHeldChange in the middle of destruction.
    heldWatcher_.reset();
    if (object_) object_->Release();
}

void ControlExtender::setHeld(bool held) {
    // The watcher reports on every move; press, two moves inside and one outside give four reports
    // but only two calls of MouseHeldChange.
    if (held == held_) return;
    held_ = held;
    if (MouseHeldChange) MouseHeldChange();
}

void ControlExtender::ClickAsMouse() {
    const HWND h = object_ ? WidgetWindow(object_->Window()) : nullptr;
    if (!h) return;
    const QWidget* w = object_->Window();
    // The middle is worked out before the first message, because SendMessageA runs the click's
    // handlers before it returns and they may destroy the window. A window of 101 by 21 is clicked
    // at 50, 10.
    const LPARAM middle = MAKELPARAM(w->width() / 2, w->height() / 2);
    SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    SendMessageA(h, WM_LBUTTONUP, 0, middle);
    // The click leaves the control hovering, holding the pointer as if the mouse were on it;
    // cancelling that lets the pointer go, as the mouse moving away would.
    if (IsWindow(h)) SendMessageA(h, WM_CANCELMODE, 0, 0);
}

bool ControlExtender::InitNew() {
    // Any code that is not negative counts as success, S_FALSE included.
    return object_ && SUCCEEDED(object_->InitNew());
}

bool ControlExtender::Load(const PropertyBag& bag) {
    return object_ && SUCCEEDED(object_->Load(bag));
}

bool ControlExtender::Save(PropertyBag& bag) {
    return object_ && SUCCEEDED(object_->Save(bag));
}

std::optional<Variant> ControlExtender::property(std::string_view name) const {
    DISPID id = 0;
    Variant result;
    // The name is turned into a DISPID first, as Invoke knows properties only by number. No
    // control, an unknown name and a failed get all give nullopt.
    if (!object_ || FAILED(object_->GetIDOfName(name, &id)) ||
        FAILED(object_->Invoke(id, INVOKE_PROPERTYGET, {}, &result)))
        return std::nullopt;
    return result;
}

bool ControlExtender::setProperty(std::string_view name, const Variant& value) {
    DISPID id = 0;
    if (!object_ || FAILED(object_->GetIDOfName(name, &id))) return false;
    // Invoke takes a span it may write to, so it gets a copy and the caller's value stays as it
    // was.
    Variant arg = value;
    const InvokeKind kind = value.vt() == VT_DISPATCH ? INVOKE_PROPERTYPUTREF : INVOKE_PROPERTYPUT;
    return SUCCEEDED(object_->Invoke(id, kind, std::span<Variant>(&arg, 1), nullptr));
}

void ControlExtender::setTabStop(bool tabStop) {
    // Kept even without a control, so TabStop() still answers with the last value set.
    tabStop_ = tabStop;
    // A control that is no tab stop takes no focus from the window's other controls.
    if (object_) object_->Window()->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
}

void ControlExtender::place() {
    forms::Control::place();
    // Read after the base has placed the widget. A hidden widget gets its resize event only when
    // shown, so onResize alone would leave the control's size behind.
    if (object_) object_->SetExtent(widget()->width(), widget()->height());
}

void ControlExtender::OnPropertyChanged(std::string_view name) {
    if (ObjectPropertyChanged) ObjectPropertyChanged(name);
}

void ControlExtender::OnEvent(const MemberDesc& event, std::span<Variant> args) {
    if (ObjectEvent) ObjectEvent(event.name, args);
}

} // namespace activex
