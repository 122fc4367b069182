// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simple intrinsic controls: labels, command buttons, picture boxes, vertical scroll bars,
// timers and image lists.
#include "platform/forms/colour.h"
#include "platform/forms/control.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace forms {

class Label : public Control {
  public:
    explicit Label(Control* parent);
    const std::string& Caption() const { return caption_; }
    void setCaption(std::string caption);
    // Sizes the label to its caption (twips follow the measured pixels).
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    // How wide the caption is as shown, on one line in the label's font: what a neighbour
    // must leave free, whatever the label's own width.
    int CaptionWidth() const;
    bool WordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    // False shows "&" as is; true makes "&x" a mnemonic and "&&" one "&".
    bool UseMnemonic() const { return useMnemonic_; }
    void setUseMnemonic(bool on);
    // 0 left, 1 right, 2 centre.
    int Alignment() const { return alignment_; }
    void setAlignment(int alignment);
    std::uint32_t ForeColor() const { return foreColor_; }
    bool setForeColor(std::uint32_t colour);
    std::uint32_t BackColor() const { return backColor_; }
    bool setBackColor(std::uint32_t colour);
    // The control this label names: a screen reader reads the control by the caption (without
    // its colon), and as labelled by this label.
    void setBuddy(Control& control);

  private:
    void fontChanged() override;
    void refresh();
    QLabel* label() const { return static_cast<QLabel*>(widget()); }
    Control* buddy_ = nullptr;
    std::string caption_;
    bool autoSize_ = false, wordWrap_ = true, useMnemonic_ = true;
    int alignment_ = 0;
    std::uint32_t foreColor_ = kSystemButtonText, backColor_ = kSystemButtonFace;
};

class CommandButton : public Control {
  public:
    explicit CommandButton(Control* parent);
    const std::string& Caption() const { return caption_; }
    void setCaption(std::string caption);
    void setPicture(const QIcon& picture);
    // A click from code, as setting Value = True does.
    void PerformClick();

  private:
    std::string caption_;
};

// A plain container with a background; Paint lets the owner draw on it.
class PictureBox : public Control {
  public:
    explicit PictureBox(Control* parent);
    QWidget* container() const override { return client_; }
    std::uint32_t BackColor() const { return backColor_; }
    bool setBackColor(std::uint32_t colour);
    // 0 none, 1 fixed single (a sunken border inside Width/Height).
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    // Inner size in twips: Width/Height less the border.
    int ScaleWidth() const;
    int ScaleHeight() const;
    // Painting on the client area, in pixels.
    std::function<void(QPainter&, const QRect& dirty)> Paint;
    std::function<void()> Resize;
    // Tab (forward) or Shift+Tab on the box or a control inside it: true when the owner moved
    // the focus itself, which it may do in an order of its own; otherwise it moves on as usual.
    std::function<bool(bool forward)> TabKey;

  private:
    void place() override;
    int borderTwips() const;
    QWidget* client_;
    std::uint32_t backColor_ = kSystemButtonFace;
    int borderStyle_ = 1;
};

// What the scroll bar and the slider share: a value in a range with two step sizes.
class RangeControl : public Control {
  public:
    int Min() const;
    int Max() const;
    int Value() const;
    int SmallChange() const;
    int LargeChange() const;
    // A Max below Value moves Value to Max, which raises Change inside this call.
    void setMin(int v);
    void setMax(int v);
    // Raises Change when the value changes, from code as from the user.
    void setValue(int v);
    // Steps below 1 are invalid values: refused, the old step stays.
    bool setSmallChange(int v);
    bool setLargeChange(int v);
    // Change: the value changed, from code or when the user let go of the thumb.
    // Scroll: the thumb is being dragged.
    std::function<void()> Change, Scroll;

  protected:
    RangeControl(QAbstractSlider* widget, Control* parent);

  private:
    QAbstractSlider* range() const { return static_cast<QAbstractSlider*>(widget()); }
};

class VScrollBar : public RangeControl {
  public:
    explicit VScrollBar(Control* parent);
};

// A horizontal slider (the splitter of the main window).
class Slider : public RangeControl {
  public:
    explicit Slider(Control* parent);
};

// A one-line text box. Setting Text from code raises Change when the text changes, as typing
// does.
class TextBox : public Control {
  public:
    explicit TextBox(Control* parent);
    const std::string& Text() const { return text_; }
    void setText(std::string text);
    std::uint32_t BackColor() const { return backColor_; }
    bool setBackColor(std::uint32_t colour);
    std::function<void()> Change;

  private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
    std::string text_;
    std::uint32_t backColor_ = kSystemWindow;
};

// A container for other controls; BorderStyle 0 draws nothing, 1 a frame with its caption in
// the top edge.
class Frame : public Control {
  public:
    explicit Frame(Control* parent);
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    const std::string& Caption() const { return caption_; }
    void setCaption(std::string caption);

  private:
    int borderStyle_ = 1;
    std::string caption_;
};

// A straight line drawn in the window text colour, BorderWidth pixels thick.
class Line : public Control {
  public:
    explicit Line(Control* parent);
    // From (x1, y) to (x2, y), in twips: the lines here are horizontal.
    void setHorizontal(int x1, int y, int x2, int borderWidth);
};

// Not a widget: a QTimer with the Interval/Enabled pair of the programs. Interval 0 stops it.
class Timer {
  public:
    Timer();
    int Interval() const { return interval_; }
    void setInterval(int ms);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);
    // The Timer event (a member cannot share the class's name).
    std::function<void()> Tick;

  private:
    void sync();
    std::unique_ptr<QTimer> timer_;
    int interval_ = 0;
    bool enabled_ = true;
};

// Pictures by key, for the tree's node images and buttons.
class ImageList {
  public:
    void Add(const std::string& key, const QIcon& icon) { icons_[key] = icon; }
    QIcon icon(const std::string& key) const {
        auto it = icons_.find(key);
        return it == icons_.end() ? QIcon() : it->second;
    }

  private:
    std::map<std::string, QIcon> icons_;
};

} // namespace forms
