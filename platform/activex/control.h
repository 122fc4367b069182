// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a host and a control object meet. The host offers a ControlSite (the container's
// ambient properties, the extender it wraps around the control, and where events and
// property changes go); the control object, made by a library's class factory, offers
// IControl: its window, persistence through a property bag, and its properties by DISPID as
// its type library lists them.
#include <span>
#include <string>
#include <string_view>

#include "platform/activex/com.h"
#include "platform/activex/propertybag.h"
#include "platform/activex/typelib.h"
#include "platform/activex/variant.h"

class QWidget;

namespace activex {

class ControlSite {
  public:
    virtual ~ControlSite() = default;
    // Ambient properties.
    virtual bool AmbientUserMode() = 0;   // false at design time
    virtual Picture AmbientPalette() = 0; // nullptr: the container offers none
    virtual std::string AmbientDisplayName() = 0;
    // Extender properties; a RuntimeError when the container has no such property.
    virtual bool ExtenderTabStop() = 0;
    virtual void setExtenderTabStop(bool tabStop) = 0;
    virtual std::string ExtenderToolTipText() = 0;
    // What the control tells its container.
    virtual void OnPropertyChanged(std::string_view name) = 0;
    virtual void OnEvent(const MemberDesc& event, std::span<Variant> args) = 0;
};

// {5D2C6A10-3B7E-4C1F-9A52-0E4B7D9F1C20}
inline constexpr IID IID_IControl = {
    0x5D2C6A10, 0x3B7E, 0x4C1F, {0x9A, 0x52, 0x0E, 0x4B, 0x7D, 0x9F, 0x1C, 0x20}};

class IControl : public IUnknown {
  public:
    // Before InitNew or Load: they read the site's ambient and extender properties.
    virtual HRESULT SetSite(ControlSite* site) = 0;
    virtual HRESULT InitNew() = 0;
    virtual HRESULT Load(const PropertyBag& bag) = 0;
    virtual HRESULT Save(PropertyBag& bag) = 0;
    virtual QWidget* Window() = 0;
    // The window's size in pixels, applied at once (also while it is hidden).
    virtual HRESULT SetExtent(int width, int height) = 0;
    virtual const TypeLibDesc& TypeLib() = 0;
    virtual const CLSID& ClassId() = 0;
    // A property by name, as the default interface lists it.
    virtual HRESULT GetIDOfName(std::string_view name, DISPID* id) = 0;
    // args: the value for a put, none for a get; result: the value got.
    virtual HRESULT Invoke(DISPID id, InvokeKind kind, std::span<Variant> args,
                           Variant* result) = 0;

  protected:
    ~IControl() = default;
};

} // namespace activex
