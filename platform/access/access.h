// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader reads of the programs' windows where Qt's own accessibility says too
// little: menu items named without the dots that announce a dialog, and drawn widgets read as
// what they are. A drawn widget is tied to a small interface that describes it (a push
// button; a surface of text with links, text.h); the factory installed here hands Qt the
// accessible interfaces made from them. Qt and nothing else underneath.
#include <QString>

class QWidget;

namespace accessible {

// Installs the factory: once per process, after the application object was made (earlier it
// would stand behind Qt's own factory for widgets). Tying a widget installs it too.
void Install();

// A menu item as a screen reader names it: the caption without its mnemonic marker ("&&"
// stays one "&") and without the trailing dots or ellipsis that say a dialog follows.
QString MenuItemName(const QString& caption);

// A control named by the label beside it: the label's text without the colon it ends with.
QString LabelName(const QString& shown);

// A drawn control that acts as a push button.
class Button {
  public:
    virtual bool AccessibleEnabled() const = 0;
    // Held down by the mouse, drawn sunken.
    virtual bool AccessiblePressed() const = 0;
    // Does what a click does.
    virtual void AccessiblePress() = 0;

  protected:
    ~Button() = default;
};

// w reads as a push button: named by its accessible name, described by its accessible
// description or else its tool tip, with the states and the press of `button`; the widgets
// inside w are not read. The tie ends with w, or with Untie; button must outlive it.
void Tie(QWidget* w, Button* button);
void Untie(QWidget* w);
// Tells the screen reader that a tied widget's states changed (enabled, pressed).
void StateChanged(QWidget* w);
// w stands for something now that it did not when Qt was first asked about it (a link of the
// surface it lies on, text.h): what Qt made of it then goes, and the next question about it
// is answered from what it stands for.
void Renew(QWidget* w);

} // namespace accessible
