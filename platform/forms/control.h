// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base of every control: geometry in twips stored exactly as set, Visible/Enabled/Tag,
// font, mouse pointer and the common events. Each control owns its Qt widget; pixels are
// derived only when the widget is placed.
#include "platform/forms/hooked.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

namespace forms {

// Key codes of KeyDown.
enum KeyCode : int {
    vbKeyReturn = 13,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
};

// The font a control starts with.
inline constexpr const char* kDefaultFontName = "MS Sans Serif";
inline constexpr double kDefaultFontSize = 8.25;

// A font as the programs name it (code page 1252, size in points); a size of 0 or less gives
// the default size.
QFont makeFont(const std::string& name, double points, bool bold = false, bool italic = false,
               bool underline = false);

class Control {
  public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    QWidget* widget() const { return widget_; }
    // Where child controls put their widgets (a form's client area, a frame's inside).
    virtual QWidget* container() const { return widget_; }
    Control* Parent() const { return parent_; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void setLeft(int twips);
    void setTop(int twips);
    // A negative size is an invalid value: refused (false), the control keeps its size.
    bool setWidth(int twips);
    bool setHeight(int twips);
    bool Move(int left, int top, int width, int height);

    // The control's own setting; a visible control inside a hidden form is still Visible.
    bool Visible() const { return visible_; }
    virtual void setVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    const std::string& Tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& ToolTipText() const { return toolTip_; }
    void setToolTipText(std::string text);

    // What a screen reader calls the control and says of it; the description is the tool tip
    // unless set. Needed where no caption names the control.
    void setAccessibleName(const QString& name);
    void setAccessibleDescription(const QString& description);

    int MousePointer() const { return mousePointer_; }
    void setMousePointer(int pointer);

    // Font: name and size in points as the programs give them ("MS Sans Serif", 9.75).
    const std::string& FontName() const { return fontName_; }
    double FontSize() const { return fontSize_; }
    bool FontBold() const { return bold_; }
    bool FontItalic() const { return italic_; }
    bool FontUnderline() const { return underline_; }
    void setFontName(std::string name);
    void setFontSize(double points);
    void setFontBold(bool on);
    void setFontUnderline(bool on);

    void SetFocus();
    // Whether Tab stops at the control. A label or picture given the focus (as a tab stop, or
    // by its owner) shows that it has it, and Space clicks it, as Space presses a button.
    bool TabStop() const;
    void setTabStop(bool on);

    // Draws with the light palette (LightPalette) and takes its system colours from it, with
    // every control inside it: for what is written against a light page, so that a dark
    // desktop theme cannot take its contrast away. Set before the colours of the controls
    // inside are.
    void setLightColours();
    bool LightColours() const; // its own or an enclosing control's

    // Mouse button numbers: 1 left, 2 right, 4 middle; Shift 1, Ctrl 2, Alt 4; x, y in twips.
    // MouseMove's button is the sum of the buttons held; it comes while one is held (from a
    // control inside this one too, whose events this one sees when that one leaves them).
    std::function<void()> Click, DblClick, GotFocus, LostFocus;
    std::function<void(int button, int shift, int x, int y)> MouseDown, MouseUp, MouseMove;
    // DblClick with where it happened, as MouseDown has it.
    std::function<void(int button, int shift, int x, int y)> MouseDblClick;
    // A key pressed while the control or one inside it has the focus (KeyCode values, Shift as
    // above); true when it was acted on, so the key goes no further.
    std::function<bool(int keyCode, int shift)> KeyDown;
    // The wheel turned over the control or one inside it, by the desktop's number of lines a
    // notch; positive turns move down; shift as for the keys. True when acted on.
    std::function<bool(int lines, int shift)> MouseWheel;

  protected:
    Control(QWidget* widget, Control* parent);
    // Applies the twips geometry to the widget; forms override it for their frame.
    virtual void place();
    virtual void fontChanged() {}
    void applyFont();
    // A stored colour as this control shows it (see setLightColours); nullopt when invalid.
    std::optional<QColor> resolveColour(std::uint32_t colour) const;
    // Top-level windows start hidden; controls start Visible as designed.
    void startHidden() { visible_ = false; }
    template <class W> void hookEvents(Hooked<W>* w, bool clickOnRelease);
    // For widgets with no keyboard action of their own (labels, pictures): with the focus they
    // draw a focus frame, and Space raises Click.
    template <class W> void clicksOnSpace(Hooked<W>* w);

    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;

  private:
    void raiseMouse(const std::function<void(int, int, int, int)>& ev, QMouseEvent* e) const;
    void raiseMove(QMouseEvent* e) const;
    static bool raiseKey(const std::function<bool(int, int)>& ev, QKeyEvent* e);
    static bool raiseWheel(const std::function<bool(int, int)>& ev, QWheelEvent* e);
    bool spaceClick(QKeyEvent* e);
    static void paintFocusFrame(QWidget* w);

    QPointer<QWidget> widget_;
    Control* parent_;
    bool visible_ = true, enabled_ = true;
    bool clicksOnSpace_ = false;
    bool lightColours_ = false;
    std::string tag_, toolTip_;
    int mousePointer_ = 0;
    std::string fontName_ = kDefaultFontName;
    double fontSize_ = kDefaultFontSize;
    bool bold_ = false, italic_ = false, underline_ = false;
};

// Tab goes from each control to the next of the list, whatever order they were made in.
void SetTabOrder(std::initializer_list<const Control*> controls);

template <class W> void Control::hookEvents(Hooked<W>* w, bool clickOnRelease) {
    w->onPress = [this](QMouseEvent* e) { raiseMouse(MouseDown, e); };
    w->onRelease = [this, w, clickOnRelease](QMouseEvent* e) {
        raiseMouse(MouseUp, e);
        // A click is a left press and release inside the control.
        if (clickOnRelease && e->button() == Qt::LeftButton &&
            w->rect().contains(e->position().toPoint()) && Click)
            Click();
    };
    w->onDouble = [this](QMouseEvent* e) {
        raiseMouse(MouseDblClick, e);
        if (DblClick) DblClick();
    };
    w->onMove = [this](QMouseEvent* e) { raiseMove(e); };
    w->onFocusIn = [this] {
        if (GotFocus) GotFocus();
    };
    w->onFocusOut = [this] {
        if (LostFocus) LostFocus();
    };
    w->onKey = [this](QKeyEvent* e) { return spaceClick(e) || (KeyDown && raiseKey(KeyDown, e)); };
    w->onWheel = [this](QWheelEvent* e) { return MouseWheel && raiseWheel(MouseWheel, e); };
}

template <class W> void Control::clicksOnSpace(Hooked<W>* w) {
    clicksOnSpace_ = true;
    w->onPaint = [w](QPaintEvent*) {
        if (w->hasFocus()) paintFocusFrame(w);
    };
}

} // namespace forms
