// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user-control surface a control is built on: a window with a handle and a persistent
// device context it draws into, a coordinate unit, background colour, enabled flag and a
// picture of its own; the container's ambient properties and extender through the site; and
// the calls a control makes to its container (PropertyChanged, RaiseEvent, AsyncRead). The
// surface turns the toolkit's mouse events into window messages sent through its window
// procedure, so a control that subclasses the window sees them first; the surface's own
// procedure then calls the handlers. It captures the mouse while a button is held, unless
// the window holds the capture already, and after a left press and release inside it
// reports its own click, after the mouse-up. Losing activation, or a pop-up or modal window
// opening, sends it WM_CANCELMODE.
#include <QByteArray>
#include <QPointer>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/activex/control.h"
#include "platform/activex/errors.h"
#include "platform/activex/windows.h"

namespace activex {

enum ScaleModes { vbUser = 0, vbTwips = 1, vbPoints = 2, vbPixels = 3, vbHimetric = 8 };
enum AsyncTypes { vbAsyncTypePicture = 0, vbAsyncTypeFile = 1, vbAsyncTypeByteArray = 2 };

// A finished download. Value raises the download's error when it failed.
class AsyncProperty {
  public:
    std::string PropertyName;
    int AsyncType = vbAsyncTypePicture;
    std::string Target;
    Variant Value() const {
        if (error_) Raise(error_);
        return value_;
    }

  private:
    friend class UserControl;
    Variant value_;
    int error_ = 0;
};

// The control's handlers of the surface's notifications. Creation and destruction are the
// control's own constructor and destructor.
class UserControlEvents {
  public:
    virtual void UserControl_InitProperties() = 0;
    virtual void UserControl_ReadProperties(const PropertyBag& PropBag) = 0;
    virtual void UserControl_WriteProperties(PropertyBag& PropBag) = 0;
    virtual void UserControl_AsyncReadComplete(AsyncProperty& AsyncProp) = 0;
    virtual void UserControl_Paint() = 0;
    virtual void UserControl_Resize() = 0;
    virtual void UserControl_Click() = 0;
    virtual void UserControl_MouseDown(std::int16_t Button, std::int16_t Shift, float x,
                                       float y) = 0;
    virtual void UserControl_MouseMove(std::int16_t Button, std::int16_t Shift, float x,
                                       float y) = 0;
    virtual void UserControl_MouseUp(std::int16_t Button, std::int16_t Shift, float x, float y) = 0;
    virtual void UserControl_EnterFocus() = 0;
    virtual void UserControl_ExitFocus() = 0;

  protected:
    ~UserControlEvents() = default;
};

class UserControl;

class AmbientProperties {
  public:
    explicit AmbientProperties(UserControl& uc) : uc_(uc) {}
    bool UserMode() const;
    Picture Palette() const;
    std::string DisplayName() const;

  private:
    UserControl& uc_;
};

class ExtenderObject {
  public:
    explicit ExtenderObject(UserControl& uc) : uc_(uc) {}
    bool TabStop() const;
    void setTabStop(bool tabStop) const;
    std::string ToolTipText() const;

  private:
    UserControl& uc_;
};

class UserControl {
  public:
    // events: the control's handlers; source: the interface its events belong to.
    UserControl(UserControlEvents& events, const TypeInfoDesc& source);
    ~UserControl();
    UserControl(const UserControl&) = delete;
    UserControl& operator=(const UserControl&) = delete;

    // ---- the framework's side
    void setSite(ControlSite* site);
    ControlSite* site() const { return site_; }
    void InitNew();
    void Load(const PropertyBag& bag);
    void Save(PropertyBag& bag);
    QWidget* widget() const;
    // Resizes the window and runs UserControl_Resize now, shown or not.
    void setExtent(int width, int height);

    // ---- what the control uses
    HWND hWnd() const { return hwnd_; }
    gdi::HDC hDC() const { return hdc_; }
    int ScaleMode() const { return scaleMode_; }
    void setScaleMode(int mode);
    // The inside size in ScaleMode units.
    double ScaleWidth() const;
    double ScaleHeight() const;
    // A length from one unit to another (vbTwips, vbPixels, vbHimetric, vbPoints).
    double ScaleX(double value, int fromScale = vbHimetric, int toScale = -1) const;
    double ScaleY(double value, int fromScale = vbHimetric, int toScale = -1) const;
    OLE_COLOR BackColor() const { return backColor_; }
    void setBackColor(OLE_COLOR colour); // error 380 for a colour that is none
    bool Enabled() const;
    void setEnabled(bool enabled);
    activex::Picture Picture() const { return picture_; }
    void setPicture(activex::Picture picture) { picture_ = std::move(picture); }
    // Which palette the surface follows; stored for the control, the surface is true-colour.
    int PaletteMode() const { return paletteMode_; }
    void setPaletteMode(int mode) { paletteMode_ = mode; }

    AmbientProperties Ambient() { return AmbientProperties(*this); }
    ExtenderObject Extender() { return ExtenderObject(*this); }
    void PropertyChanged(std::string_view name);
    // Raises the event of that name with its arguments by reference: what the container's
    // handler leaves in them comes back.
    template <class... A> void RaiseEvent(std::string_view name, A&... args) {
        std::array<Variant, sizeof...(A)> values{Variant(args)...};
        raise(name, values);
        std::size_t i = 0;
        ((args = from<A>(values[i++])), ...);
    }
    // Starts reading a file path, a file: address or an http(s): address; the handler
    // UserControl_AsyncReadComplete gets the result later, on this thread. Raises error 5
    // for an address it cannot read.
    void AsyncRead(const std::string& target, int asyncType, const std::string& propertyName);
    void CancelAsyncRead(const std::string& propertyName);

    // ---- the surface's window procedure (called through the window's procedure chain)
    static LRESULT SurfaceWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  private:
    class Surface;
    friend class Surface;
    friend class AmbientProperties;
    friend class ExtenderObject;
    template <class T> static T from(const Variant& v) {
        if constexpr (std::is_same_v<T, float>)
            return v.toSingle();
        else if constexpr (std::is_same_v<T, std::int16_t>)
            return v.toInteger();
        else if constexpr (std::is_same_v<T, std::int32_t>)
            return v.toLong();
        else
            return v.toString();
    }
    void raise(std::string_view name, std::span<Variant> args);
    LRESULT defaultProc(UINT msg, WPARAM wParam, LPARAM lParam);
    void resizeSurface(int width, int height);
    void paintSurface();
    void complete(const std::string& property, int type, const std::string& target,
                  const QByteArray& bytes, int error);
    float toScale(int pixels) const;

    UserControlEvents& events_;
    const TypeInfoDesc& source_;
    ControlSite* site_ = nullptr;
    QPointer<QWidget> surface_;
    HWND hwnd_ = nullptr;
    gdi::HDC hdc_ = nullptr;
    gdi::HBITMAP backing_ = nullptr, oldBitmap_ = nullptr;
    int scaleMode_ = vbTwips;
    OLE_COLOR backColor_ = 0x8000000F;
    bool enabled_ = true;
    activex::Picture picture_;
    int paletteMode_ = 0;
    bool ownCapture_ = false, leftDown_ = false, painting_ = false;
    struct Reads;
    std::unique_ptr<Reads> reads_;
};

} // namespace activex
