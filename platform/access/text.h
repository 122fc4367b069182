// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A drawn surface read as a document: its text in reading order with the place of every
// character, runs of one look, the caret and the selection, and its links as objects of their
// own with a role, a name and a press. The surface tells what it shows through TextSurface;
// the interfaces Qt hands a screen reader are made from it. A link may have a widget while it
// is in view (it then answers for the link, and its focus is the link's), or none.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <utility>

class QWidget;

namespace accessible {

enum class LinkRole { Link, Button, Picture };

struct Link {
    LinkRole Role = LinkRole::Link;
    QString Name;
    QString Description;
    QRect Rect;                // in the surface's pixels
    QWidget* Widget = nullptr; // the widget that stands for the link now, if any
};

// Characters [From, To) drawn in one font and colour.
struct TextRun {
    int From = 0, To = 0;
    QFont Font;
    QColor Colour;
};

class TextSurface {
  public:
    // The whole text, in reading order.
    virtual QString AccessibleText() const = 0;
    // The box of the character at offset, in the surface's pixels; a null rectangle outside
    // the text.
    virtual QRect AccessibleCharacterRect(int offset) const = 0;
    // The character at a point of the surface; -1 where there is none.
    virtual int AccessibleOffsetAt(const QPoint& point) const = 0;
    // The run the character at offset belongs to.
    virtual TextRun AccessibleRunAt(int offset) const = 0;
    virtual int AccessibleCaret() const = 0;
    virtual void SetAccessibleCaret(int offset) = 0;
    // The selected characters [from, to); from == to when none are.
    virtual std::pair<int, int> AccessibleSelection() const = 0;
    virtual void SetAccessibleSelection(int from, int to) = 0;
    // Brings the characters [from, to) into view.
    virtual void AccessibleScrollTo(int from, int to) = 0;

    // The links in the order Tab goes through them.
    virtual int AccessibleLinkCount() const = 0;
    virtual Link AccessibleLink(int index) const = 0;
    // The link a widget stands for; -1 when it stands for none.
    virtual int AccessibleLinkOf(const QWidget* widget) const = 0;
    // Does what a click on the link does.
    virtual void AccessiblePressLink(int index) = 0;
    // Gives the link the focus, in view, as Tab does.
    virtual void AccessibleFocusLink(int index) = 0;

  protected:
    ~TextSurface() = default;
};

// w reads as a read-only document named by w's accessible name, with surface's text and
// links. The tie ends with w, or with Untie (access.h); surface must outlive it.
void Tie(QWidget* w, TextSurface* surface);
// The text, its places or the links changed (a new layout): what was read of them goes, and
// the screen reader hears of the new text.
void TextChanged(QWidget* w);
// The caret moved, or the selection changed.
void CaretMoved(QWidget* w);
void SelectionChanged(QWidget* w);

} // namespace accessible
