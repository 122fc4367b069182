// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Inside the accessibility layer: which widgets are tied to which description, and the
// accessible interfaces made from them.
#include <QAccessibleInterface>

#include <variant>

class QAction;
class QObject;
class QWidget;

namespace accessible {

class Button;
class TextSurface;

namespace detail {

using Tie = std::variant<std::monostate, Button*, TextSurface*>;

// The base of every interface made from a tie, so an interface of w made before its tie can
// be told from the one the tie gives.
class TiedInterface {
  public:
    explicit TiedInterface(const void* source) : source_(source) {}
    virtual ~TiedInterface() = default;
    const void* Source() const { return source_; }

  private:
    const void* source_;
};

// What w is tied to; monostate when nothing.
Tie TieOf(const QObject* w);
// Records the tie and drops an interface Qt made for w before it, so the next question
// about w is answered from the tie.
void SetTie(QWidget* w, Tie tie);

// The interface of a menu's or menu bar's item; nullptr for an action in neither.
QAccessibleInterface* MakeMenuItem(QAction* action);
QAccessibleInterface* MakeButton(QWidget* w, Button* button);
QAccessibleInterface* MakeTextSurface(QWidget* w, TextSurface* surface);
// The interface of a widget that stands for a link of the surface it lies on; nullptr for any
// other widget.
QAccessibleInterface* MakeLink(QWidget* w);

} // namespace detail
} // namespace accessible
