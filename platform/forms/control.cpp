// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/control.h"

#include <QApplication>
#include <QPainter>

#include "platform/forms/colour.h"
#include "platform/forms/cursor.h"
#include "platform/forms/twips.h"
#include "platform/text/qtext.h"

namespace forms {

QFont makeFont(const std::string& name, double points, bool bold, bool italic, bool underline) {
    QFont f(text::toQString(name));
    // The name goes through toQString because it is held in code page 1252.
    f.setPointSizeF(points > 0 ? points : kDefaultFontSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

Control::Control(QWidget* widget, Control* parent) : widget_(widget), parent_(parent) {
    // The widget goes into the parent's container(), which may be an inner area rather than the
    // parent's own widget. Without a parent or container it is left where it was.
    if (parent && parent->container()) {
        widget->setParent(parent->container());
        // A widget added to a shown parent stays hidden unless told otherwise.
        widget->setVisible(true);
    }
    // During construction this reaches only the base fontChanged(), which does nothing; a derived
    // class's override is not called yet.
    applyFont();
}

Control::~Control() {
    // A parent widget destroyed first has taken this one with it.
    delete widget_.data();
}

void Control::place() {
    if (!widget_) return;
    // Every placement converts the stored twips afresh, so pixel rounding never builds up over
    // repeated moves.
    widget_->setGeometry(twipsToPixels(left_), twipsToPixels(top_), twipsToPixels(width_),
                         twipsToPixels(height_));
}

void Control::setLeft(int twips) {
    left_ = twips;
    place();
}

void Control::setTop(int twips) {
    top_ = twips;
    place();
}

bool Control::setWidth(int twips) {
    if (twips < 0) return false;
    width_ = twips;
    place();
    return true;
}

bool Control::setHeight(int twips) {
    if (twips < 0) return false;
    height_ = twips;
    place();
    return true;
}

bool Control::Move(int left, int top, int width, int height) {
    // Both sizes are checked before anything is stored, so a refused move leaves the position
    // unchanged too.
    if (width < 0 || height < 0) return false;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    place();
    return true;
}

void Control::setVisible(bool visible) {
    visible_ = visible;
    if (widget_) widget_->setVisible(visible);
}

void Control::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (widget_) widget_->setEnabled(enabled);
}

void Control::setToolTipText(std::string text) {
    toolTip_ = std::move(text);
    if (widget_) widget_->setToolTip(text::toQString(toolTip_));
}

void Control::setAccessibleName(const QString& name) {
    if (widget_) widget_->setAccessibleName(name);
}

void Control::setAccessibleDescription(const QString& description) {
    if (widget_) widget_->setAccessibleDescription(description);
}

void Control::setMousePointer(int pointer) {
    mousePointer_ = pointer;
    if (!widget_) return;
    // Pointer 0 removes the widget's own cursor, so it shows its parent's again.
    if (pointer == 0)
        widget_->unsetCursor();
    else
        widget_->setCursor(cursorFor(pointer));
}

void Control::setFontName(std::string name) {
    fontName_ = std::move(name);
    applyFont();
}
void Control::setFontSize(double points) {
    if (points <= 0) return;
    fontSize_ = points;
    applyFont();
}
void Control::setFontBold(bool on) {
    bold_ = on;
    applyFont();
}
void Control::setFontUnderline(bool on) {
    underline_ = on;
    applyFont();
}

void Control::applyFont() {
    if (!widget_) return;
    widget_->setFont(makeFont(fontName_, fontSize_, bold_, italic_, underline_));
    // Runs after the widget has its new font, so an override can measure with it.
    fontChanged();
}

void Control::SetFocus() {
    if (widget_) widget_->setFocus(Qt::OtherFocusReason);
}

void Control::setLightColours() {
    lightColours_ = true;
    if (widget_) widget_->setPalette(LightPalette());
}

bool Control::LightColours() const {
    // Climbs from this control through its parents, so one light control covers everything nested
    // in it, and nothing needs updating when the flag is set later.
    for (const Control* c = this; c; c = c->parent_)
        if (c->lightColours_) return true;
    return false;
}

std::optional<QColor> Control::resolveColour(std::uint32_t colour) const {
    return LightColours() ? toQColor(colour, LightPalette()) : toQColor(colour);
}

void SetTabOrder(std::initializer_list<const Control*> controls) {
    const Control* before = nullptr;
    for (const Control* c : controls) {
        // Qt links one pair per call, so the list A, B, C becomes A to B, then B to C. The pairs
        // must be made in that order for the chain to hold.
        if (before && before->widget() && c->widget())
            QWidget::setTabOrder(before->widget(), c->widget());
        before = c;
    }
}

bool Control::TabStop() const {
    return widget_ && (widget_->focusPolicy() & Qt::TabFocus);
}

void Control::setTabStop(bool on) {
    if (!widget_) return;
    const int policy = widget_->focusPolicy();
    // Only the Tab bit changes, so a control that takes the focus on a click still does so after
    // its tab stop is turned off.
    widget_->setFocusPolicy(
        static_cast<Qt::FocusPolicy>(on ? policy | Qt::TabFocus : policy & ~Qt::TabFocus));
}

// Space alone, as it presses a focused button; Enter never does, since the loader sends Enter
// to the window it brings to the front.
bool Control::spaceClick(QKeyEvent* e) {
    // Any modifier, Shift included, leaves the key to KeyDown.
    if (!clicksOnSpace_ || e->key() != Qt::Key_Space || e->modifiers() != Qt::NoModifier)
        return false;
    // Held down, Space clicks once: repeats raise nothing but still count as handled, so they do
    // not reach KeyDown either.
    if (!e->isAutoRepeat() && Click) Click();
    return true;
}

// A plain frame in the selection colour: plain enough for text, clear on a light page.
void Control::paintFocusFrame(QWidget* w) {
    QPainter p(w);
    p.setPen(QPen(w->palette().color(QPalette::Highlight), 1));
    // A one pixel pen draws the right and bottom edges just outside the rectangle given, so it is
    // shrunk by one to keep them inside the widget.
    p.drawRect(w->rect().adjusted(0, 0, -1, -1));
}

namespace {

// Each modifier has its own bit, so Shift with Ctrl gives 3 and all three give 7.
int shiftOf(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) + (m & Qt::ControlModifier ? 2 : 0) +
           (m & Qt::AltModifier ? 4 : 0);
}

int buttonsOf(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
           (b & Qt::MiddleButton ? 4 : 0);
}

// Gives 0 for a key without a code, such as F1, whose Qt value lies far above 0x7F. Space needs no
// case: the default passes it on as 32.
int keyCodeOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vbKeyReturn;
    case Qt::Key_Escape:
        return vbKeyEscape;
    case Qt::Key_PageUp:
        return vbKeyPageUp;
    case Qt::Key_PageDown:
        return vbKeyPageDown;
    case Qt::Key_End:
        return vbKeyEnd;
    case Qt::Key_Home:
        return vbKeyHome;
    case Qt::Key_Left:
        return vbKeyLeft;
    case Qt::Key_Up:
        return vbKeyUp;
    case Qt::Key_Right:
        return vbKeyRight;
    case Qt::Key_Down:
        return vbKeyDown;
    default:
        // Letters and digits as their upper-case character codes, as key codes count them.
        return qtKey >= 0x20 && qtKey < 0x7F ? qtKey : 0;
    }
}

} // namespace

void Control::raiseMouse(const std::function<void(int, int, int, int)>& ev, QMouseEvent* e) const {
    if (!ev) return;
    const QPoint p = e->position().toPoint();
    // Uses button(), the one that was pressed or released; on a release it is no longer among
    // buttons(). The position is relative to the widget.
    ev(buttonsOf(e->button()), shiftOf(e->modifiers()), pixelsToTwips(p.x()), pixelsToTwips(p.y()));
}

void Control::raiseMove(QMouseEvent* e) const {
    // Moves with no button held are dropped here, even if the widget reports them.
    if (!MouseMove || e->buttons() == Qt::NoButton) return;
    const QPoint p = e->position().toPoint();
    MouseMove(buttonsOf(e->buttons()), shiftOf(e->modifiers()), pixelsToTwips(p.x()),
              pixelsToTwips(p.y()));
}

bool Control::raiseKey(const std::function<bool(int, int)>& ev, QKeyEvent* e) {
    const int code = keyCodeOf(e->key());
    // A key without a code never reaches the handler and counts as not handled, so it can go
    // further.
    return code != 0 && ev(code, shiftOf(e->modifiers()));
}

bool Control::raiseWheel(const std::function<bool(int, int)>& ev, QWheelEvent* e) {
    // A notch is 120; touch pads send parts of one, which add up.
    static int partial = 0;
    // The remainder is shared by all controls and carried between events: three turns of 50 add up
    // to 150, which gives one notch and leaves 30. Division rounds toward zero, so -150 likewise
    // gives -1 and leaves -30.
    partial += e->angleDelta().y();
    const int notches = partial / 120;
    partial -= notches * 120;
    // Part of a notch counts as handled although the handler has not run yet.
    if (notches == 0) return true;
    // Qt counts turns away from the user as positive, hence the minus: one notch down at 3 lines a
    // notch arrives as +3.
    return ev(-notches * QApplication::wheelScrollLines(), shiftOf(e->modifiers()));
}

} // namespace forms
