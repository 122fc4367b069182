// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/controls.h"

#include <QGroupBox>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

#include "platform/access/access.h"
#include "platform/forms/twips.h"
#include "platform/text/qtext.h"

#include <QFontMetrics>

namespace forms {
namespace {

// Wraps Qt widgets as form controls, and a QTimer as a timer. Each widget is made as a Hooked
// subclass and handed to the base Control; its signals and hooks lead to std::function members,
// which are tested before a call because an empty one throws. Text, colours and styles are kept in
// members as well as in the widget, while the range controls keep theirs in the widget alone.
// Sizes are held in twips and reach the widget through place(), so code that writes width_ or
// height_ directly must call it afterwards.
void setRole(QWidget* w, QPalette::ColorRole role, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(role, c);
    w->setPalette(p);
}

} // namespace

// ---- Label

Label::Label(Control* parent) : Control(new Hooked<QLabel>(), parent) {
    hookEvents(static_cast<Hooked<QLabel>*>(widget()), true);
    clicksOnSpace(static_cast<Hooked<QLabel>*>(widget()));
    // Captions are text, never markup: a topic's "<b>" must show as typed.
    label()->setTextFormat(Qt::PlainText);
    label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label()->setWordWrap(true);
    label()->setAutoFillBackground(true);
    // The member initialisers touch no widget, so the default colours go through the setters to
    // reach the palette.
    setForeColor(foreColor_);
    setBackColor(backColor_);
}

void Label::setCaption(std::string caption) {
    caption_ = std::move(caption);
    refresh();
}

// Turning it off leaves the label at its last measured size, since refresh() changes the size only
// while autoSize_ is on.
void Label::setAutoSize(bool on) {
    autoSize_ = on;
    refresh();
}

void Label::setWordWrap(bool on) {
    wordWrap_ = on;
    label()->setWordWrap(on);
    refresh();
}

void Label::setUseMnemonic(bool on) {
    useMnemonic_ = on;
    refresh();
}

void Label::setAlignment(int alignment) {
    alignment_ = alignment;
    // Numbers other than 1 and 2 show as left, though alignment_ still returns the number that was
    // set.
    Qt::Alignment h = alignment == 1   ? Qt::AlignRight
                      : alignment == 2 ? Qt::AlignHCenter
                                       : Qt::AlignLeft;
    label()->setAlignment(h | Qt::AlignTop);
}

bool Label::setForeColor(std::uint32_t colour) {
    // Resolved before anything is stored: a refused colour leaves both foreColor_ and the palette
    // as they were.
    auto c = resolveColour(colour);
    if (!c) return false;
    foreColor_ = colour;
    setRole(label(), QPalette::WindowText, *c);
    return true;
}

bool Label::setBackColor(std::uint32_t colour) {
    auto c = resolveColour(colour);
    if (!c) return false;
    backColor_ = colour;
    setRole(label(), QPalette::Window, *c);
    return true;
}

// The label does not own the control, and each refresh() writes through the pointer, so the
// control must outlive the label's use. Refreshing here names the control even when the caption
// was set first.
void Label::setBuddy(Control& control) {
    buddy_ = &control;
    label()->setBuddy(control.widget());
    refresh();
}

void Label::fontChanged() {
    refresh();
}

// The one place where caption, mnemonic setting, font and autosize come together. Setters store
// their value first and then call this, as it reads the members afresh.
void Label::refresh() {
    QString text = text::toQString(caption_);
    if (useMnemonic_) {
        // Shown without the marker; the mnemonic itself has no target in a plain label.
        QString shown;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A marker is skipped and the character after it is taken as it is, so "&File" shows
            // "File" and "R&&D" shows "R&D". An "&" at the very end has nothing to mark and is
            // dropped.
            if (text[i] == u'&' && i + 1 < text.size())
                ++i;
            else if (text[i] == u'&')
                continue;
            shown.append(text[i]);
        }
        text = shown;
    }
    label()->setText(text);
    if (buddy_) buddy_->setAccessibleName(accessible::LabelName(text));
    if (autoSize_) {
        QFontMetrics fm(label()->font());
        // Flags of 0 break lines at newlines only, whatever wordWrap_ says. An empty caption is
        // measured as a space, which gives it the height of one line with a width of 0.
        QSize s = fm.size(0, text.isEmpty() ? QStringLiteral(" ") : text);
        width_ = text.isEmpty() ? 0 : pixelsToTwips(s.width());
        height_ = pixelsToTwips(s.height());
        place();
    }
}

// Measures the text refresh() put in the widget, with the markers already removed. A caption with
// newlines gives the width of its widest line.
int Label::CaptionWidth() const {
    const QString text = label()->text();
    return text.isEmpty() ? 0 : pixelsToTwips(QFontMetrics(label()->font()).size(0, text).width());
}

// ---- CommandButton

CommandButton::CommandButton(Control* parent) : Control(new Hooked<QPushButton>(), parent) {
    auto* b = static_cast<Hooked<QPushButton>*>(widget());
    hookEvents(b, false);
    QObject::connect(b, &QPushButton::clicked, [this] {
        if (Click) Click();
    });
}

void CommandButton::setCaption(std::string caption) {
    caption_ = std::move(caption);
    // The raw caption is passed on, unlike in Label: QPushButton handles "&" markers itself.
    static_cast<QPushButton*>(widget())->setText(text::toQString(caption_));
}

void CommandButton::setPicture(const QIcon& picture) {
    static_cast<QPushButton*>(widget())->setIcon(picture);
}

// Calls the handler without going through the widget, so it runs for a disabled or hidden button
// too. A caller that cares must test Enabled() and Visible() first.
void CommandButton::PerformClick() {
    if (Click) Click();
}

// ---- PictureBox

PictureBox::PictureBox(Control* parent) : Control(new Hooked<QWidget>(), parent) {
    auto* outer = static_cast<Hooked<QWidget>*>(widget());
    // Two nested widgets: the outer one shows as the border, and the client inset in it takes the
    // events, the painting and the child controls. Being a child of the outer widget, the client
    // is deleted with it.
    auto* client = new Hooked<QWidget>(outer);
    client_ = client;
    hookEvents(client, true);
    client->onPaint = [this, client](QPaintEvent* e) {
        if (!Paint) return;
        QPainter p(client);
        Paint(p, e->rect());
    };
    outer->onResize = [this](QResizeEvent*) {
        if (Resize) Resize();
    };
    client->setAutoFillBackground(true);
    outer->setAutoFillBackground(true);
    setRole(outer, QPalette::Window, Qt::darkGray); // the border
    client->setFocusPolicy(Qt::ClickFocus);
    setBackColor(backColor_);
    place();
    // Either widget can receive the key. Without a TabKey handler the hook returns false, which
    // leaves the focus to move as usual.
    for (auto* w : {outer, client})
        w->onTab = [this](bool next) { return TabKey && TabKey(next); };
}

bool PictureBox::setBackColor(std::uint32_t colour) {
    auto c = resolveColour(colour);
    if (!c) return false;
    backColor_ = colour;
    setRole(client_, QPalette::Window, *c);
    return true;
}

void PictureBox::setBorderStyle(int style) {
    borderStyle_ = style == 0 ? 0 : 1;
    place();
}

// The 2 pixels here must match the inset in place(), or ScaleWidth and ScaleHeight would disagree
// with the real client area.
int PictureBox::borderTwips() const {
    return borderStyle_ ? pixelsToTwips(2) : 0;
}
int PictureBox::ScaleWidth() const {
    return std::max(0, width_ - 2 * borderTwips());
}
int PictureBox::ScaleHeight() const {
    return std::max(0, height_ - 2 * borderTwips());
}

void PictureBox::place() {
    Control::place();
    int b = borderStyle_ ? 2 : 0;
    QSize s = widget()->size();
    // With a border, an outer widget of 100 by 50 pixels gets a client of 96 by 46 at (2, 2). One
    // narrower than 4 pixels gets a client width of 0, not a negative one.
    client_->setGeometry(b, b, std::max(0, s.width() - 2 * b), std::max(0, s.height() - 2 * b));
}

// ---- RangeControl: VScrollBar and Slider

RangeControl::RangeControl(QAbstractSlider* w, Control* parent) : Control(w, parent) {
    QObject::connect(w, &QAbstractSlider::valueChanged, [this](int) {
        if (Change) Change();
    });
    // Both subclasses turn tracking off, so a drag raises only Scroll until the thumb is released,
    // and valueChanged follows then.
    QObject::connect(w, &QAbstractSlider::sliderMoved, [this](int) {
        if (Scroll) Scroll();
    });
}

int RangeControl::Min() const {
    return range()->minimum();
}
int RangeControl::Max() const {
    return range()->maximum();
}
int RangeControl::Value() const {
    return range()->value();
}
int RangeControl::SmallChange() const {
    return range()->singleStep();
}
int RangeControl::LargeChange() const {
    return range()->pageStep();
}
// Qt keeps the range valid and the value inside it: with a range of 0 to 10 and a value of 3, a
// minimum of 5 moves the value to 5 and raises Change. A minimum above the maximum lifts the
// maximum too.
void RangeControl::setMin(int v) {
    range()->setMinimum(v);
}
void RangeControl::setMax(int v) {
    range()->setMaximum(v);
}
void RangeControl::setValue(int v) {
    // Without tracking, setValue still emits valueChanged: code changes raise Change.
    range()->setValue(v);
}
bool RangeControl::setSmallChange(int v) {
    if (v < 1) return false;
    range()->setSingleStep(v);
    return true;
}
bool RangeControl::setLargeChange(int v) {
    if (v < 1) return false;
    range()->setPageStep(v);
    return true;
}

VScrollBar::VScrollBar(Control* parent)
    : RangeControl(new Hooked<QScrollBar>(Qt::Vertical), parent) {
    auto* b = static_cast<Hooked<QScrollBar>*>(widget());
    hookEvents(b, false);
    b->setTracking(false);
    b->setRange(0, 32767);
    b->setSingleStep(1);
    b->setPageStep(1);
}

// The step sizes stay at Qt's defaults, 1 and 10.
Slider::Slider(Control* parent) : RangeControl(new Hooked<QSlider>(Qt::Horizontal), parent) {
    auto* sl = static_cast<Hooked<QSlider>*>(widget());
    hookEvents(sl, false);
    sl->setTracking(false);
    sl->setRange(0, 10);
}

// ---- TextBox

TextBox::TextBox(Control* parent) : Control(new Hooked<QLineEdit>(), parent) {
    auto* e = static_cast<Hooked<QLineEdit>*>(widget());
    hookEvents(e, false);
    QObject::connect(e, &QLineEdit::textEdited, [this](const QString& t) {
        // Stored before Change is raised, so a handler that reads Text() sees what was just typed.
        text_ = text::fromQString(t);
        if (Change) Change();
    });
    setBackColor(backColor_);
}

void TextBox::setText(std::string text) {
    // This also ends the recursion when a Change handler sets the text it has just been told
    // about.
    if (text == text_) return;
    text_ = std::move(text);
    edit()->setText(text::toQString(text_)); // textEdited is for the user only
    if (Change) Change();
}

bool TextBox::setBackColor(std::uint32_t colour) {
    auto c = resolveColour(colour);
    if (!c) return false;
    backColor_ = colour;
    setRole(edit(), QPalette::Base, *c);
    return true;
}

// ---- Frame

namespace {

// A group box that leaves its frame out while it is borderless. A style sheet would do the
// same at the cost of a style of its own for the box and for every control inside it.
class FrameBox : public QGroupBox {
  public:
    bool borderless = false;

  protected:
    void paintEvent(QPaintEvent* e) override {
        if (!borderless) return QGroupBox::paintEvent(e);
        QStylePainter painter(this);
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        // A flat group box still has the top line of its frame in many styles, so the frame is
        // taken out of the option; the title is still drawn.
        option.subControls &= ~QStyle::SC_GroupBoxFrame;
        painter.drawComplexControl(QStyle::CC_GroupBox, option);
    }
};

} // namespace

Frame::Frame(Control* parent) : Control(new Hooked<FrameBox>(), parent) {
    hookEvents(static_cast<Hooked<FrameBox>*>(widget()), true);
    setBorderStyle(borderStyle_);
}

void Frame::setBorderStyle(int style) {
    borderStyle_ = style == 0 ? 0 : 1;
    auto* box = static_cast<FrameBox*>(widget());
    box->setFlat(borderStyle_ == 0);
    // Children keep their twips places from the frame's corner either way.
    box->borderless = borderStyle_ == 0;
    // Qt does not watch the borderless member, so the repaint has to be asked for.
    box->update();
}

void Frame::setCaption(std::string caption) {
    caption_ = std::move(caption);
    static_cast<QGroupBox*>(widget())->setTitle(text::toQString(caption_));
}

// ---- Line

Line::Line(Control* parent) : Control(new Hooked<QFrame>(), parent) {
    auto* f = static_cast<QFrame*>(widget());
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, resolveColour(kSystemWindowText).value_or(Qt::black));
    f->setPalette(p);
}

void Line::setHorizontal(int x1, int y, int x2, int borderWidth) {
    // The ends may come in either order: from 900 to 300 gives a left of 300 and a width of 600. A
    // thickness below 1 is drawn as 1 pixel.
    Move(std::min(x1, x2), y, std::abs(x2 - x1), pixelsToTwips(std::max(borderWidth, 1)));
}

// ---- Timer

Timer::Timer() : timer_(std::make_unique<QTimer>()) {
    // The lambda holds this object's address, so a Timer has to stay where it was built.
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        if (Tick) Tick();
    });
}

void Timer::setInterval(int ms) {
    interval_ = ms < 0 ? 0 : ms;
    sync();
}

void Timer::setEnabled(bool on) {
    // Enabling a timer that is already enabled does not restart its count, whereas setInterval()
    // does so even with the same interval.
    if (on == enabled_) return;
    enabled_ = on;
    sync();
}

// Runs the QTimer only while both conditions hold. As enabled_ starts true, setting a positive
// interval is enough to start a new Timer.
void Timer::sync() {
    if (enabled_ && interval_ > 0)
        timer_->start(interval_); // restarts the count
    else
        timer_->stop();
}

} // namespace forms
