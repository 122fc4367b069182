// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SoftCmd, the flat picture button: flat at rest, raised while the pointer rests on it,
// sunken while pressed, its picture greyed while disabled. It raises Click when the left
// button goes down and comes up over it (leaving and coming back while held still counts),
// PopUp when the pointer first enters, and forwards the mouse events; it can play the
// desktop's menu sounds and shows a tool tip through one tooltip window per thread. Its
// window is subclassed so the mouse messages reach that tooltip and its text requests reach
// the button.
#include <cstdint>
#include <memory>
#include <string>

#include "ORBSoftB/clsdrawpictures.h"
#include "platform/activex/usercontrol.h"
#include "platform/text/qtext.h"

namespace orbsoftb {

using activex::HWND;
using activex::LPARAM;
using activex::LRESULT;
using activex::OLE_COLOR;
using activex::UINT;
using activex::VARIANT_BOOL;
using activex::WPARAM;

enum ButtonState : std::int16_t {
    StateFlat = 0,
    StateRaised = 1,
    StateSunken = 3,
    StateDisabled = 4,
};

class SoftCmd final : private activex::UserControlEvents {
    Q_DECLARE_TR_FUNCTIONS(orbsoftb::SoftCmd)
    ORB_DECLARE_TR8

  public:
    SoftCmd();  // UserControl_Initialize
    ~SoftCmd(); // UserControl_Terminate
    SoftCmd(const SoftCmd&) = delete;
    SoftCmd& operator=(const SoftCmd&) = delete;

    activex::UserControl UserControl;

    // ---- properties
    std::string ToolTipText() const { return m_sToolTipText; }
    void setToolTipText(const std::string& sToolTip);
    VARIANT_BOOL PlaySounds() const { return m_bPlaySounds; }
    void setPlaySounds(VARIANT_BOOL bPlaySounds);
    OLE_COLOR MaskColor() const { return m_clrMaskColor; }
    void setMaskColor(OLE_COLOR clrMaskColor);
    VARIANT_BOOL UseMaskColor() const { return m_bUseMaskColor; }
    void setUseMaskColor(VARIANT_BOOL bUseMaskColor);
    OLE_COLOR BackColor() const { return UserControl.BackColor(); }
    void setBackColor(OLE_COLOR clrBackColor);
    activex::Picture Picture() const { return m_picPicture; }
    void setPicture(activex::Picture picPicture); // set by reference
    std::string URLPicture() const { return m_sURLPicture; }
    void setURLPicture(const std::string& Url);
    VARIANT_BOOL Enabled() const;
    void setEnabled(VARIANT_BOOL bEnabled);

    // ---- what the button shows now, for its host's checks
    std::int16_t State() const { return m_iState; }
    struct Flags {
        bool hover, pressed, pressedOutside, hasFocus, popUpRaised;
        friend bool operator==(const Flags&, const Flags&) = default;
    };
    Flags InteractionFlags() const {
        return {m_bHover != 0, m_bPressed != 0, m_bPressedOutside != 0, m_bHasFocus != 0,
                m_bPopUpRaised != 0};
    }
    gdi::RECT PictureRect() const { return m_rcPicture; }
    const clsDrawPictures& Drawer() const { return *m_Drawer; }

  private:
    friend LRESULT ToolTipWndProc(HWND, UINT, WPARAM, LPARAM);

    // Surface notifications.
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const activex::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(activex::PropertyBag& PropBag) override;
    void UserControl_AsyncReadComplete(activex::AsyncProperty& AsyncProp) override;
    void UserControl_Paint() override;
    void UserControl_Resize() override;
    void UserControl_Click() override;
    void UserControl_MouseDown(std::int16_t Button, std::int16_t Shift, float x, float y) override;
    void UserControl_MouseMove(std::int16_t Button, std::int16_t Shift, float x, float y) override;
    void UserControl_MouseUp(std::int16_t Button, std::int16_t Shift, float x, float y) override;
    void UserControl_EnterFocus() override;
    void UserControl_ExitFocus() override;
    void UserControl_Initialize();
    void UserControl_Terminate();

    void FireClick();
    void BeginHover();
    void EndHover();
    void AddTool(HWND hwnd);
    void InitToolTip();
    void HookWindow(HWND hwnd);
    void UnhookWindow();
    void CaptureMouse(bool bCapture);
    void CalcPictureRect();
    void DrawButton(std::int16_t iState);
    LRESULT HandleMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    bool Inside(float x, float y) const;

    VARIANT_BOOL m_bEnabled = 0;
    OLE_COLOR m_clrMaskColor = 0;
    VARIANT_BOOL m_bUseMaskColor = 0;
    VARIANT_BOOL m_bPlaySounds = 0;
    activex::Picture m_picPicture;
    std::string m_sToolTipText;
    std::string m_sURLPicture;
    std::string m_sTipAnsi;
    VARIANT_BOOL m_bClearingURL = 0;
    VARIANT_BOOL m_bPictureFromURL = 0;
    VARIANT_BOOL m_bOwnToolTip = 0;
    std::unique_ptr<clsDrawPictures> m_Drawer;
    VARIANT_BOOL m_bHasFocus = 0, m_bHover = 0, m_bPressed = 0, m_bPressedOutside = 0,
                 m_bPopUpRaised = 0;
    std::int16_t m_iState = 0;
    activex::LONG_PTR m_lOldWndProc = 0;
    HWND m_hWndHooked = nullptr;
    gdi::RECT m_rcClient{};
    gdi::RECT m_rcPicture{};
    std::int32_t m_lPicWidth = 0, m_lPicHeight = 0;
    VARIANT_BOOL m_bReady = 0;
    gdi::HPALETTE m_hHalftonePal = nullptr;
    // Whether InitToolTip counted this button among the thread's instances.
    bool m_bCounted = false;
};

} // namespace orbsoftb
