// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/menu.h"

#include "platform/access/access.h"
#include "platform/forms/twips.h"
#include "platform/text/qtext.h"

#include <QCursor>
#include <QMenuBar>

namespace forms {

// Wraps Qt menus and actions so that a form's code works with captions, flags and a Click
// callback. A Menu hangs its QMenu under the form's menu bar or another Menu, a MenuItem adds a
// QAction to a Menu, and the action's triggered signal runs Click. Setters store the value in the
// wrapper first and pass it on while the Qt object lives, as the guarded pointers turn null when a
// Qt parent deletes it.
Menu::Menu(Form* form, std::string caption) : caption_(std::move(caption)) {
    accessible::Install(); // its items are read without their dots
    QMenuBar* bar = form->window()->menuBar();
    menu_ = new QMenu(text::toQString(caption_), bar);
    bar->addMenu(menu_);
}

Menu::Menu(Menu* parent, std::string caption) : caption_(std::move(caption)) {
    menu_ = new QMenu(text::toQString(caption_), parent->menu());
    parent->menu()->addMenu(menu_);
}

// The pointer is already null when the Qt parent deleted the menu first, and the delete then does
// nothing.
Menu::~Menu() {
    delete menu_.data();
}

void Menu::setCaption(std::string caption) {
    caption_ = std::move(caption);
    if (menu_) menu_->setTitle(text::toQString(caption_));
}

void Menu::setEnabled(bool on) {
    enabled_ = on;
    if (menu_) menu_->menuAction()->setEnabled(on);
}

void Menu::setVisible(bool on) {
    visible_ = on;
    if (menu_) menu_->menuAction()->setVisible(on);
}

MenuItem::MenuItem(Menu* menu, std::string caption) : caption_(std::move(caption)) {
    action_ = new QAction(menu->menu());
    menu->menu()->addAction(action_);
    // Going through the setter makes a caption of "-" a separator from the start.
    setCaption(caption_);
    QObject::connect(action_, &QAction::triggered, [this] {
        if (Click) Click();
    });
}

MenuItem::~MenuItem() {
    delete action_.data();
}

void MenuItem::setCaption(std::string caption) {
    caption_ = std::move(caption);
    if (!action_) return;
    action_->setSeparator(IsSeparator());
    action_->setText(IsSeparator() ? QString() : text::toQString(caption_));
}

void MenuItem::setEnabled(bool on) {
    enabled_ = on;
    if (action_) action_->setEnabled(on);
}

void MenuItem::setVisible(bool on) {
    visible_ = on;
    if (action_) action_->setVisible(on);
}

void MenuItem::setChecked(bool on) {
    checked_ = on;
    if (!action_) return;
    // The first check makes the action checkable and it stays so; unchecking an item that was not
    // checkable leaves it plain.
    action_->setCheckable(on || action_->isCheckable());
    action_->setChecked(on);
}

void MenuItem::setShortcut(const QKeySequence& keys) {
    shortcuts_ = keys.isEmpty() ? QList<QKeySequence>() : QList<QKeySequence>{keys};
    if (action_) action_->setShortcuts(shortcuts_);
}

void MenuItem::setShortcut(QKeySequence::StandardKey command, const QKeySequence& otherwise) {
    shortcuts_ = QKeySequence::keyBindings(command);
    if (shortcuts_.isEmpty() && !otherwise.isEmpty()) shortcuts_ = {otherwise};
    if (action_) action_->setShortcuts(shortcuts_);
}

void MenuItem::setShortcuts(const QList<QKeySequence>& keys) {
    shortcuts_ = keys;
    if (action_) action_->setShortcuts(shortcuts_);
}

// Tests the wrapper's own flags and calls Click directly, so the action's triggered signal is not
// raised.
void MenuItem::PerformClick() {
    if (enabled_ && visible_ && !IsSeparator() && Click) Click();
}

void PopupMenu(Menu& menu, const Control& over, int x, int y) {
    if (!menu.menu() || !over.widget()) return;
    QPoint at(twipsToPixels(x), twipsToPixels(y));
    menu.menu()->popup(over.widget()->mapToGlobal(at));
}

void PopupMenu(Menu& menu) {
    if (menu.menu()) menu.menu()->popup(QCursor::pos());
}

} // namespace forms
