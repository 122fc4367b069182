// SPDX-License-Identifier: GPL-3.0-or-later
#include "ORBSoftB/softcmd.h"

#include <cstring>

#include "ORBSoftB/modtooltip.h"
#include "ORBSoftB/typelib.h"
#include "platform/activex/colour.h"
#include "platform/services/services.h"
#include "platform/text/vbstring.h"

namespace orbsoftb {

using namespace activex;

namespace {
// Runs a picture button that rises under the mouse, sinks when pressed and reports to its host by
// events. Mouse and focus handlers keep the flags for hover, press and focus and pass a state to
// DrawButton, which composes the whole face off-screen from the rectangles CalcPictureRect left.
// Setters store a value, redraw where it shows and announce the change; DrawButton does nothing
// until InitProperties or ReadProperties has set m_bReady. InitToolTip subclasses the window so
// that HandleMessage can serve the thread's shared tooltip, and termination undoes this.
constexpr VARIANT_BOOL True = VARIANT_TRUE;
constexpr VARIANT_BOOL False = VARIANT_FALSE;
constexpr int vbPaletteModeContainer = 3;

// Brings any nonzero value to VARIANT_TRUE, so a 1 from a caller is stored as -1 and the flags
// hold only two values.
VARIANT_BOOL normal(VARIANT_BOOL b) {
    return b ? True : False;
}

// One step of a sequence whose failing steps are skipped.
template <class F> void attempt(F step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}
} // namespace

SoftCmd::SoftCmd() : UserControl(*this, SoftCmdEvents()) {
    UserControl_Initialize();
}

SoftCmd::~SoftCmd() {
    UserControl_Terminate();
}

// ---- lifecycle

void SoftCmd::UserControl_Initialize() {
    // Holds back DrawButton while the setters run during loading, before the rectangles and
    // properties are complete.
    m_bReady = False;
    UserControl.setScaleMode(vbPixels);
    UserControl.setPaletteMode(vbPaletteModeContainer);
    m_Drawer = std::make_unique<clsDrawPictures>();
    // Serves DrawButton when the container offers no palette; this object owns it until
    // UserControl_Terminate.
    m_hHalftonePal = gdi::CreateHalftonePalette(UserControl.hDC());
}

// Sets the defaults of a newly placed control. Each step is attempted separately, so a host
// without an extender TabStop, for example, still gets the rest. m_bReady comes last, and
// InitToolTip is not called, so such an instance is neither counted nor subclassed here.
void SoftCmd::UserControl_InitProperties() {
    attempt([&] { setBackColor(UserControl.BackColor()); });
    attempt([&] { setEnabled(True); });
    attempt([&] { setUseMaskColor(False); });
    attempt([&] { setMaskColor(0xFFFFFF); });
    attempt([&] { UserControl.Extender().setTabStop(false); });
    attempt([&] { UserControl.setScaleMode(vbPixels); });
    attempt([&] { setToolTipText(""); });
    m_bReady = True;
}

// Restores a stored control, with each property in its own attempt so that one bad value does not
// cost the others. A state handed to DrawButton before m_bReady is dropped, not kept; a control
// stored as disabled is still drawn grey, because DrawButton goes by m_bEnabled for that.
void SoftCmd::UserControl_ReadProperties(const PropertyBag& PropBag) {
    // Declared outside the attempt: if reading the address fails, it stays empty and the stored
    // picture is tried instead.
    std::string url;
    attempt([&] { url = PropBag.ReadProperty("URLPicture", "").toString(); });
    attempt([&] {
        if (!url.empty()) {
            setURLPicture(url);
        } else {
            activex::Picture pic =
                PropBag.ReadProperty("Picture", Variant(UserControl.Picture())).toPicture();
            if (pic) setPicture(pic);
        }
    });
    attempt([&] {
        setBackColor(static_cast<OLE_COLOR>(
            PropBag.ReadProperty("BackColor", Variant(UserControl.BackColor())).toLong()));
    });
    attempt(
        [&] { setEnabled(PropBag.ReadProperty("Enabled", Variant::Boolean(true)).toBoolean()); });
    attempt([&] {
        setMaskColor(
            static_cast<OLE_COLOR>(PropBag.ReadProperty("MaskColor", Variant(0xFFFFFF)).toLong()));
    });
    attempt([&] {
        setUseMaskColor(PropBag.ReadProperty("UseMaskColor", Variant::Boolean(false)).toBoolean());
    });
    attempt([&] {
        setPlaySounds(PropBag.ReadProperty("PlaySounds", Variant::Boolean(false)).toBoolean());
    });
    attempt([&] { setToolTipText(PropBag.ReadProperty("ToolTipText", "").toString()); });
    InitToolTip();
    m_bReady = True;
}

void SoftCmd::UserControl_WriteProperties(PropertyBag& PropBag) {
    // An address and a picture exclude each other: one of the two is kept.
    if (!m_sURLPicture.empty())
        PropBag.WriteProperty("URLPicture", m_sURLPicture);
    else
        PropBag.WriteProperty("Picture", Variant(m_picPicture));
    PropBag.WriteProperty("BackColor", Variant(UserControl.BackColor()));
    PropBag.WriteProperty("Enabled", Variant::Boolean(m_bEnabled));
    PropBag.WriteProperty("MaskColor", Variant(m_clrMaskColor));
    PropBag.WriteProperty("UseMaskColor", Variant::Boolean(m_bUseMaskColor));
    PropBag.WriteProperty("PlaySounds", Variant::Boolean(m_bPlaySounds));
    PropBag.WriteProperty("ToolTipText", m_sToolTipText);
}

void SoftCmd::UserControl_AsyncReadComplete(AsyncProperty& AsyncProp) {
    attempt([&] {
        if (AsyncProp.PropertyName == "Picture") {
            // Tells setPicture that this picture belongs to the current address; without it
            // setPicture would clear the address as it does for a picture set by the host.
            m_bPictureFromURL = True;
            setPicture(AsyncProp.Value().toPicture());
        }
    });
    // Stands outside the attempt so that the flag also falls after a failure. Left set, it would
    // let the next picture the host assigns keep the old address.
    m_bPictureFromURL = False;
}

void SoftCmd::UserControl_Terminate() {
    m_Drawer.reset();
    gdi::DeleteObject(m_hHalftonePal);
    // Only a button InitToolTip counted lowers the count: a new instance that never read
    // stored properties must not take the shared tooltip from the others.
    if (m_bCounted) g_lInstances -= 1;
    m_bCounted = false;
    // Has to happen while the object still exists, since the subclassed window would go on sending
    // messages to it.
    UnhookWindow();
    // The count includes design-time buttons, which never create the tooltip, so a count of 0
    // alone does not mean there is a window to destroy.
    if (g_bToolTipCreated && g_lInstances == 0) {
        DestroyWindow(g_hWndToolTip);
        g_hWndToolTip = nullptr;
        g_bToolTipCreated = False;
    }
}

// ---- properties

void SoftCmd::setToolTipText(const std::string& sToolTip) {
    m_sToolTipText = sToolTip;
    if (!sToolTip.empty()) m_bOwnToolTip = True;
    UserControl.PropertyChanged("ToolTipText");
}

void SoftCmd::setPlaySounds(VARIANT_BOOL bPlaySounds) {
    m_bPlaySounds = normal(bPlaySounds);
    UserControl.PropertyChanged("PlaySounds");
}

// The mask colour shows only while masking is on, so a redraw is skipped otherwise.
void SoftCmd::setMaskColor(OLE_COLOR clrMaskColor) {
    m_clrMaskColor = clrMaskColor;
    if (m_picPicture && m_bUseMaskColor) DrawButton(m_iState);
    UserControl.PropertyChanged("MaskColor");
}

void SoftCmd::setUseMaskColor(VARIANT_BOOL bUseMaskColor) {
    m_bUseMaskColor = normal(bUseMaskColor);
    // DrawButton applies the mask to bitmaps only, so the switch changes nothing for an icon.
    if (m_picPicture && m_picPicture->Type() == vbPicTypeBitmap) DrawButton(m_iState);
    UserControl.PropertyChanged("UseMaskColor");
}

void SoftCmd::setBackColor(OLE_COLOR clrBackColor) {
    UserControl.setBackColor(clrBackColor);
    DrawButton(m_iState);
    UserControl.PropertyChanged("BackColor");
}

VARIANT_BOOL SoftCmd::Enabled() const {
    return UserControl.Enabled() ? True : False;
}

// The order matters: m_bEnabled is stored before drawing because DrawButton greys by it, and
// m_bHasFocus is cleared before EndHover, which would otherwise leave the button raised and not
// flatten it.
void SoftCmd::setEnabled(VARIANT_BOOL bEnabled) {
    UserControl.setEnabled(bEnabled != 0);
    m_bEnabled = normal(bEnabled);
    if (!m_bEnabled) {
        if (m_iState == StateRaised) {
            m_bHasFocus = False;
            EndHover();
        }
        DrawButton(StateDisabled);
    } else {
        DrawButton(StateFlat);
    }
    UserControl.PropertyChanged("Enabled");
}

// Takes a bitmap, an icon or nothing; another type leaves the current picture in place, with a
// message at design time only. Unless the picture comes from the address itself, the address is
// cleared, since the two exclude each other.
void SoftCmd::setPicture(activex::Picture picPicture) {
    if (picPicture) {
        const PictureType t = picPicture->Type();
        if (t != vbPicTypeNone && t != vbPicTypeBitmap && t != vbPicTypeIcon) {
            if (!UserControl.Ambient().UserMode())
                services::MsgBox(tr8("Only bitmap and icon pictures can be shown on this button."),
                                 services::vbOKOnly, UserControl.Ambient().DisplayName());
            return;
        }
    }
    if (!m_bPictureFromURL) {
        // setURLPicture answers an empty address by calling setPicture(nullptr). This flag stops
        // that, so the call only cancels a download and forgets the address.
        m_bClearingURL = True;
        setURLPicture("");
        m_bClearingURL = False;
    }
    // A picture object without a handle is treated as none, so the later code needs to test only
    // for null.
    if (picPicture && picPicture->Handle() == 0) picPicture = nullptr;
    m_picPicture = std::move(picPicture);
    // The rectangle must fit the new picture before DrawButton uses it.
    CalcPictureRect();
    DrawButton(m_iState);
    UserControl.PropertyChanged("Picture");
}

// Setting the address it already has starts no second download. A new one starts an asynchronous
// read that ends in UserControl_AsyncReadComplete; an empty one removes the picture at once.
void SoftCmd::setURLPicture(const std::string& Url) {
    if (Url != m_sURLPicture) {
        // A download of the old address must not land after the picture changed.
        UserControl.CancelAsyncRead("Picture");
        // While this is set, setPicture(nullptr) below does not call back into this method to
        // clear the address.
        m_bPictureFromURL = m_bClearingURL ? False : True;
        m_sURLPicture = Url;
        UserControl.PropertyChanged("URLPicture");
        if (!m_bClearingURL) {
            attempt([&] {
                if (!Url.empty())
                    UserControl.AsyncRead(Url, vbAsyncTypePicture, "Picture");
                else
                    setPicture(nullptr);
            });
        }
    }
    m_bPictureFromURL = False;
}

// ---- drawing

void SoftCmd::CalcPictureRect() {
    attempt([&] {
        // Set before the return for a missing picture, because DrawButton fills and frames this
        // area even without one.
        m_rcClient = {0, 0, text::CLng(UserControl.ScaleWidth()),
                      text::CLng(UserControl.ScaleHeight())};
        if (!m_picPicture) return;
        m_lPicWidth = text::CLng(UserControl.ScaleX(m_picPicture->Width(), vbHimetric, vbPixels));
        m_lPicHeight = text::CLng(UserControl.ScaleY(m_picPicture->Height(), vbHimetric, vbPixels));
        const std::int32_t left = text::CLng((m_rcClient.right - m_lPicWidth) / 2.0);
        const std::int32_t top = text::CLng((m_rcClient.bottom - m_lPicHeight) / 2.0);
        m_rcPicture = {left, top, left + m_lPicWidth, top + m_lPicHeight};
    });
}

// Composes background, picture and edge in a memory bitmap and copies it to the window in one
// step, so no half-drawn button is seen. The state is remembered first, which lets the setters and
// Paint redraw with m_iState.
void SoftCmd::DrawButton(std::int16_t iState) {
    using namespace gdi;
    if (!m_bReady) return;
    m_iState = iState;
    // A copy, so the shift for the sunken state is not added to m_rcPicture at each press.
    RECT rc = m_rcPicture;

    HPALETTE hPal = m_hHalftonePal;
    try {
        // The container's palette is preferred, so that the button shares colours with its
        // surroundings; a container that has none or raises an error leaves the halftone palette.
        if (activex::Picture ambient = UserControl.Ambient().Palette())
            hPal = ambient->hPal() ? ambient->hPal() : m_hHalftonePal;
    } catch (const std::exception&) {
        hPal = m_hHalftonePal;
    }
    if (iState == StateSunken) {
        // Moving the picture one pixel right and down makes it sink with the edge: {34, 4, 66, 36}
        // becomes {35, 5, 67, 37}.
        rc.left += 1;
        rc.top += 1;
        rc.right += 1;
        rc.bottom += 1;
    }

    HDC hdc = UserControl.hDC();
    HDC hdcMem = nullptr;
    HBITMAP hbmMem = nullptr;
    HGDIOBJ hbmOld = nullptr;
    HPALETTE hPalOld = nullptr;
    HBRUSH hBrush = nullptr;
    bool show = true;
    try {
        hdcMem = CreateCompatibleDC(hdc);
        hbmMem = CreateCompatibleBitmap(hdc, m_rcClient.right, m_rcClient.bottom);
        hbmOld = SelectObject(hdcMem, hbmMem);
        hPalOld = SelectPalette(hdcMem, hPal, TRUE);
        RealizePalette(hdcMem);

        COLORREF clrBack = 0;
        // The property may hold a system colour, which GDI needs as a plain COLORREF. If it can't
        // be translated, the raised error leads to show = false and the window keeps what it had.
        if (FAILED(OleTranslateColor(UserControl.BackColor(), hPal, &clrBack)))
            Raise(errInvalidPropertyValue);
        // DrawTransparentBitmap expands its mask with this background colour, so it must equal the
        // colour of the fill.
        SetBkColor(hdcMem, clrBack);
        hBrush = CreateSolidBrush(clrBack);
        FillRect(hdcMem, &m_rcClient, hBrush);

        if (m_picPicture) {
            const bool bTransparent =
                m_picPicture->Type() == vbPicTypeBitmap && m_bUseMaskColor != 0;
            // Asked before type and mask, because DrawDisabledPicture sorts those out itself.
            if (!m_bEnabled)
                m_Drawer->DrawDisabledPicture(hdcMem, m_picPicture, rc.left, rc.top, m_lPicWidth,
                                              m_lPicHeight, clrBack, bTransparent ? True : False,
                                              m_clrMaskColor, hPal);
            else if (bTransparent)
                m_Drawer->DrawTransparentBitmap(hdcMem, m_picPicture, rc.left, rc.top, m_lPicWidth,
                                                m_lPicHeight, m_clrMaskColor, hPal);
            else if (m_picPicture->Type() == vbPicTypeBitmap)
                m_Drawer->DrawBitmapToHDC(hdcMem, m_picPicture, rc.left, rc.top, m_lPicWidth,
                                          m_lPicHeight, hPal);
            else if (m_picPicture->Type() == vbPicTypeIcon)
                DrawIcon(hdcMem, rc.left, rc.top, reinterpret_cast<HICON>(m_picPicture->Handle()));
        }
    } catch (const RuntimeError& e) {
        // A missing or unusable picture still leaves the button with its edge.
        show = e.Number == errObjectMissing || e.Number == errInvalidPicture;
    } catch (const std::exception&) {
        show = false;
    }

    if (show) {
        RECT rcEdge = m_rcClient;
        const bool designTime = !UserControl.Ambient().UserMode();
        switch (iState) {
        case StateFlat:
        case StateDisabled:
            // A flat or disabled button has no edge at run time; at design time the edge shows
            // where the control lies.
            if (designTime) DrawEdge(hdcMem, &rcEdge, BDR_RAISEDOUTER, BF_RECT | BF_SOFT);
            break;
        case StateRaised:
            DrawEdge(hdcMem, &rcEdge, BDR_RAISEDOUTER, BF_RECT | BF_SOFT);
            break;
        case StateSunken:
            DrawEdge(hdcMem, &rcEdge, BDR_SUNKENOUTER, BF_RECT | BF_SOFT);
            break;
        default:
            break;
        }
        BitBlt(hdc, 0, 0, m_rcClient.right, m_rcClient.bottom, hdcMem, 0, 0, SRCCOPY);
    }

    // Reached after success and after a handled error alike. The old bitmap goes back first, since
    // GDI does not delete one that is still selected.
    SelectObject(hdcMem, hbmOld);
    DeleteObject(hBrush);
    SelectPalette(hdcMem, hPalOld, TRUE);
    RealizePalette(hdcMem);
    DeleteObject(hbmMem);
    DeleteDC(hdcMem);
}

// ---- interaction

// The sounds play beside the window: a sound server that is slow to answer, or a long sound,
// must not hold up the click or the hover.
void SoftCmd::FireClick() {
    if (m_bPlaySounds) PlaySoundA("MenuCommand", nullptr, SND_ASYNC);
    UserControl.RaiseEvent("Click");
}

// With the capture held, moves beyond the window still arrive in UserControl_MouseMove, which is
// how the end of a hover is noticed.
void SoftCmd::CaptureMouse(bool bCapture) {
    if (bCapture)
        SetCapture(UserControl.hWnd());
    else
        ReleaseCapture();
}

// Safe to call on each move: the raised look is restored if needed, but capture and event come
// only at the start of a hover. m_bPopUpRaised is kept apart from m_bHover so that the capture can
// be taken again without a second PopUp.
void SoftCmd::BeginHover() {
    if (m_iState != StateRaised) DrawButton(StateRaised);
    if (m_bHover) return;
    CaptureMouse(true);
    m_bHover = True;
    if (m_bPopUpRaised) return;
    UserControl.RaiseEvent("PopUp");
    if (m_bPlaySounds) PlaySoundA("MenuPopup", nullptr, SND_ASYNC);
    m_bPopUpRaised = True;
}

// A button with the focus keeps its raised look. Clearing m_bPopUpRaised lets the next hover raise
// PopUp again.
void SoftCmd::EndHover() {
    if (m_bHover) CaptureMouse(false);
    m_bHover = False;
    if (!m_bHasFocus && m_iState != StateFlat) DrawButton(StateFlat);
    m_bPopUpRaised = False;
}

// Compares in pixels, the scale mode set at initialization, with both borders counted as inside.
bool SoftCmd::Inside(float x, float y) const {
    return x >= 0 && x <= UserControl.ScaleWidth() && y >= 0 && y <= UserControl.ScaleHeight();
}

// Only the left button, value 1, starts a press, but the event is raised for the others too.
void SoftCmd::UserControl_MouseDown(std::int16_t Button, std::int16_t Shift, float x, float y) {
    if (Inside(x, y) && Button == 1) {
        m_bPressed = True;
        DrawButton(StateSunken);
    }
    UserControl.RaiseEvent("MouseDown", Button, Shift, x, y);
}

// m_bPressed means pressed with the pointer inside, m_bPressedOutside pressed but dragged out; a
// move across the border swaps them. Press, drag out, drag back thus draws sunken, raised, sunken.
// With neither set, a move inside starts a hover unless the left button is down, and a move
// outside ends it.
void SoftCmd::UserControl_MouseMove(std::int16_t Button, std::int16_t Shift, float x, float y) {
    if (Inside(x, y)) {
        if (m_bPressedOutside) {
            m_bPressed = True;
            m_bPressedOutside = False;
            DrawButton(StateSunken);
        } else if (Button != 1) {
            BeginHover();
        }
        UserControl.RaiseEvent("MouseMove", Button, Shift, x, y);
    } else if (m_bPressed) {
        m_bPressedOutside = True;
        m_bPressed = False;
        DrawButton(StateRaised);
        UserControl.RaiseEvent("MouseMove", Button, Shift, x, y);
    } else if (m_bPressedOutside) {
        UserControl.RaiseEvent("MouseMove", Button, Shift, x, y);
    } else {
        EndHover(); // this move is not reported
    }
}

// A left release inside after a press makes a click; after dragging out, a release outside cancels
// the press and ends the hover. MouseUp is raised last, so a host sees Click before it.
void SoftCmd::UserControl_MouseUp(std::int16_t Button, std::int16_t Shift, float x, float y) {
    if (Inside(x, y)) {
        if (Button == 1 && (m_bPressed || m_bPressedOutside)) {
            m_bPressed = False;
            // Released here without a move back in first: the press is over all the same.
            m_bPressedOutside = False;
            // Flags and picture are settled before FireClick, since the host's handler may run
            // long or call back into the control.
            DrawButton(StateRaised);
            FireClick();
        }
    } else if (Button == 1 && m_bPressedOutside) {
        m_bPressedOutside = False;
        EndHover();
    } else {
        // With m_bHover cleared, the next BeginHover takes the capture again and does not return
        // early.
        m_bHover = False;
    }
    UserControl.RaiseEvent("MouseUp", Button, Shift, x, y);
}

// Raises no Click event, as UserControl_MouseUp has done that. Clearing m_bHover makes BeginHover
// take the capture anew, while m_bPopUpRaised prevents a repeated PopUp within the same hover.
void SoftCmd::UserControl_Click() {
    m_bHover = False;
    BeginHover();
}

// Focus shows as the raised look only if the host has TabStop on; if the extender can't answer,
// the button stays as it is.
void SoftCmd::UserControl_EnterFocus() {
    try {
        if (UserControl.Extender().TabStop()) {
            m_bHasFocus = True;
            if (m_iState != StateRaised) DrawButton(StateRaised);
        }
    } catch (const std::exception&) {
    }
}

void SoftCmd::UserControl_ExitFocus() {
    // Under the mouse the button stays raised; EndHover flattens it later, now that the focus flag
    // is gone.
    if (!m_bHover) DrawButton(StateFlat);
    m_bHasFocus = False;
}

void SoftCmd::UserControl_Paint() {
    DrawButton(m_iState);
}

void SoftCmd::UserControl_Resize() {
    // Client size and centring change with the window, so they come before the redraw.
    CalcPictureRect();
    DrawButton(m_iState);
}

// ---- tooltip and subclassing

void SoftCmd::InitToolTip() {
    // Counted before the design-time return, with m_bCounted as the record that termination must
    // lower the count once.
    g_lInstances += 1;
    m_bCounted = true;
    if (!UserControl.Ambient().UserMode()) return;
    // The first run-time button of the thread creates the window; later ones only add themselves
    // as tools.
    if (!g_bToolTipCreated) {
        g_bToolTipCreated = True;
        InitCommonControls();
        g_hWndToolTip = CreateWindowExA(WS_EX_TOPMOST, "tooltips_class32", nullptr, 0,
                                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                        nullptr, nullptr, LibraryInstance(), nullptr);
        SendMessageA(g_hWndToolTip, TTM_ACTIVATE, 1, 0);
    }
    HookWindow(UserControl.hWnd());
    AddTool(UserControl.hWnd());
}

// Registers the whole window as one tool, identified by its handle. The callback text makes the
// tooltip ask each time it needs the text, which HandleMessage answers, so setToolTipText has
// nothing to update here.
void SoftCmd::AddTool(HWND hwnd) {
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_IDISHWND;
    ti.hwnd = hwnd;
    ti.uId = reinterpret_cast<UINT_PTR>(hwnd);
    ti.hinst = LibraryInstance();
    ti.lpszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(g_hWndToolTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    SendMessageA(g_hWndToolTip, TTM_ACTIVATE, 1, reinterpret_cast<LPARAM>(hwnd));
}

void SoftCmd::HookWindow(HWND hwnd) {
    // Hooking the same window twice would store ToolTipWndProc as its own predecessor, and
    // HandleMessage would then call itself without end.
    UnhookWindow();
    m_lOldWndProc = SetWindowLongA(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&ToolTipWndProc));
    // A 0 means there is no procedure to restore, so neither the window nor the user data is
    // recorded.
    if (m_lOldWndProc != 0) {
        m_hWndHooked = hwnd;
        SetWindowLongA(hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
}

void SoftCmd::UnhookWindow() {
    // A value of 0 marks an unhooked button, so repeated calls do nothing.
    if (m_lOldWndProc != 0) {
        SetWindowLongA(m_hWndHooked, GWL_WNDPROC, m_lOldWndProc);
        m_lOldWndProc = 0;
    }
}

// Does the button's extra work and then passes every message on to the previous window procedure.
// Errors are swallowed first, so a failing step can't keep a message from it.
LRESULT SoftCmd::HandleMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    try {
        switch (uMsg) {
        // The system is ending the mouse mode, so the release that would finish a press may not
        // arrive; hover, press and focus flags are dropped here instead.
        case WM_CANCELMODE:
            EndHover();
            m_bHasFocus = m_bPressed = m_bPressedOutside = False;
            break;
        case WM_NOTIFY: {
            if (!lParam) break;
            NMHDR hdr;
            // Only the header is sure to be there until its code is known, so it is copied alone;
            // the larger structure is read after the check. Copying also avoids reading through a
            // cast pointer.
            std::memcpy(&hdr, reinterpret_cast<const void*>(lParam), sizeof hdr);
            if (hdr.code == TTN_NEEDTEXTA && hdr.hwndFrom == g_hWndToolTip) {
                // Texts are code page 1252 bytes already: the tooltip gets them as they are,
                // from a member, so they outlive the request.
                m_sTipAnsi = m_bOwnToolTip ? m_sToolTipText : UserControl.Extender().ToolTipText();
                NMTTDISPINFOA info;
                std::memcpy(&info, reinterpret_cast<const void*>(lParam), sizeof info);
                info.lpszText = m_sTipAnsi.data();
                std::memcpy(reinterpret_cast<void*>(lParam), &info, sizeof info);
            }
            break;
        }
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP: {
            // The tool was added without TTF_SUBCLASS, so the tooltip learns of the mouse only
            // through these relayed messages.
            MSG msg{hwnd, uMsg, wParam, lParam, 0, {0, 0}};
            SendMessageA(g_hWndToolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
            break;
        }
        default:
            break;
        }
    } catch (const std::exception&) {
    }
    return CallWindowProcA(reinterpret_cast<WNDPROC>(m_lOldWndProc), hwnd, uMsg, wParam, lParam);
}

} // namespace orbsoftb
