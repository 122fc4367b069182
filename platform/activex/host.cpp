// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/activex/host.h"

#include "platform/activex/registry.h"
#include "platform/forms/hooked.h"

namespace activex {

ControlExtender::ControlExtender(forms::Control* parent, std::string_view progId, std::string name)
    : forms::Control(new forms::Hooked<QWidget>(), parent), name_(std::move(name)) {
    object_ = CreateControl(progId);
    if (!object_) return;
    QWidget* w = object_->Window();
    w->setParent(widget());
    w->show();
    object_->SetSite(this);
    setTabStop(tabStop_);
    static_cast<forms::Hooked<QWidget>*>(widget())->onResize = [this](QResizeEvent*) {
        object_->SetExtent(widget()->width(), widget()->height());
    };
}

ControlExtender::~ControlExtender() {
    if (object_) object_->Release();
}

bool ControlExtender::InitNew() {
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
    if (!object_ || FAILED(object_->GetIDOfName(name, &id)) ||
        FAILED(object_->Invoke(id, INVOKE_PROPERTYGET, {}, &result)))
        return std::nullopt;
    return result;
}

bool ControlExtender::setProperty(std::string_view name, const Variant& value) {
    DISPID id = 0;
    if (!object_ || FAILED(object_->GetIDOfName(name, &id))) return false;
    Variant arg = value;
    const InvokeKind kind = value.vt() == VT_DISPATCH ? INVOKE_PROPERTYPUTREF : INVOKE_PROPERTYPUT;
    return SUCCEEDED(object_->Invoke(id, kind, std::span<Variant>(&arg, 1), nullptr));
}

void ControlExtender::setTabStop(bool tabStop) {
    tabStop_ = tabStop;
    // A control that is no tab stop takes no focus from the window's other controls.
    if (object_) object_->Window()->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
}

void ControlExtender::place() {
    forms::Control::place();
    if (object_) object_->SetExtent(widget()->width(), widget()->height());
}

void ControlExtender::OnPropertyChanged(std::string_view name) {
    if (ObjectPropertyChanged) ObjectPropertyChanged(name);
}

void ControlExtender::OnEvent(const MemberDesc& event, std::span<Variant> args) {
    if (ObjectEvent) ObjectEvent(event.name, args);
}

} // namespace activex
