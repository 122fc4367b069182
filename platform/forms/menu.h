// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Menus of a form's menu bar and their items. Captions mark their mnemonic with "&" ("&&" is
// one "&"); an item captioned "-" is a separator. A menu can also pop up on its own.
#include "platform/forms/control.h"
#include "platform/forms/form.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QPointer>

#include <functional>
#include <string>

namespace forms {

class Menu {
  public:
    Menu(Form* form, std::string caption);
    // A submenu, at the end of `parent` as its items are.
    Menu(Menu* parent, std::string caption);
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    const std::string& Caption() const { return caption_; }
    void setCaption(std::string caption);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool Visible() const { return visible_; }
    void setVisible(bool on);

    QMenu* menu() const { return menu_; }

  private:
    QPointer<QMenu> menu_;
    std::string caption_;
    bool enabled_ = true, visible_ = true;
};

class MenuItem {
  public:
    MenuItem(Menu* menu, std::string caption);
    ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const std::string& Caption() const { return caption_; }
    void setCaption(std::string caption);
    bool IsSeparator() const { return caption_ == "-"; }
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool Visible() const { return visible_; }
    void setVisible(bool on);
    bool Checked() const { return checked_; }
    void setChecked(bool on);
    // The keys that choose the item from anywhere in its window, shown beside its caption. A
    // standard command takes the desktop's keys for it, which may be several, or `otherwise`
    // on a desktop that has none for it.
    const QList<QKeySequence>& Shortcuts() const { return shortcuts_; }
    void setShortcut(const QKeySequence& keys);
    void setShortcut(QKeySequence::StandardKey command, const QKeySequence& otherwise = {});
    // Several keys of its own, the first shown beside the caption.
    void setShortcuts(const QList<QKeySequence>& keys);

    // Chooses the item as the user does: nothing happens while it is disabled.
    void PerformClick();
    std::function<void()> Click;

    QAction* action() const { return action_; }

  private:
    QPointer<QAction> action_;
    std::string caption_;
    bool enabled_ = true, visible_ = true, checked_ = false;
    QList<QKeySequence> shortcuts_;
};

// Pops the menu up at (x, y) twips inside the control, or at the mouse pointer; it does not
// wait for the choice (the item's Click comes later, from the event loop).
void PopupMenu(Menu& menu, const Control& over, int x, int y);
void PopupMenu(Menu& menu);

} // namespace forms
