// SPDX-License-Identifier: GPL-3.0-or-later
// A menu's or menu bar's item as Qt's own interface reads it, but named by MenuItemName: the
// dots a caption ends with say on screen that a dialog follows, and read aloud they are noise.
#include <QAccessible>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>

#include "platform/access/access.h"
#include "platform/access/ties.h"

namespace accessible::detail {
namespace {

// The menu or menu bar that shows the action.
QWidget* ownerOf(QAction* action) {
    // An action can be shown in several places; the first menu or menu bar in the list becomes the
    // owner, and with it the item's parent, place and focus.
    for (QObject* o : action->associatedObjects())
        if (qobject_cast<QMenu*>(o) || qobject_cast<QMenuBar*>(o)) return static_cast<QWidget*>(o);
    return nullptr;
}

// The key the caption marks, as text: "&File" gives "Alt+F" where Alt is written that way. In "A
// && &B" the pair is stepped over as a literal "&" and B is found. The loop stops one short of the
// end, so a trailing "&" marks nothing.
QString mnemonicKey(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        // A sequence of the modifier alone already ends with whatever joins it to a key, so the
        // letter is simply appended.
        return QKeySequence(Qt::ALT).toString(QKeySequence::NativeText) + caption[i + 1].toUpper();
    }
    return {};
}

// Action and owner can each be destroyed while a screen reader still holds this object. Both are
// kept in QPointers, which turn null by themselves, and the methods test them before use.
class MenuItem : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    MenuItem(QAction* action, QWidget* owner) : action_(action), owner_(owner) {}

    bool isValid() const override { return action_ && owner_; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return owner_ ? owner_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return owner_ ? QAccessible::queryAccessibleInterface(owner_) : nullptr;
    }
    QAccessibleInterface* child(int index) const override {
        // The submenu is the only child an item can have, always at index 0.
        return index == 0 && submenu() ? QAccessible::queryAccessibleInterface(submenu()) : nullptr;
    }
    int childCount() const override { return submenu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* c) const override {
        // Compared by the object behind the interface, not by the interface's address.
        return c && submenu() && c->object() == submenu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAccessibleInterface* c = child(0);
        // The point must lie in the submenu's own rectangle; a point on the item itself finds no
        // child.
        return c && c->rect().contains(x, y) ? c : nullptr;
    }

    QAccessible::Role role() const override {
        return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QString text(QAccessible::Text t) const override {
        if (!action_) return {};
        switch (t) {
        case QAccessible::Name:
            return MenuItemName(action_->text());
        case QAccessible::Accelerator: {
            // A real shortcut wins, since it works without opening the menu; the mnemonic is named
            // only when there is none.
            const QKeySequence keys = action_->shortcut();
            return keys.isEmpty() ? mnemonicKey(action_->text())
                                  : keys.toString(QKeySequence::NativeText);
        }
        case QAccessible::Description:
            return action_->statusTip();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!action_ || !owner_) return {};
        QRect r;
        if (auto* bar = qobject_cast<QMenuBar*>(owner_))
            r = bar->actionGeometry(action_);
        else if (auto* menu = qobject_cast<QMenu*>(owner_))
            r = menu->actionGeometry(action_);
        // The geometry is in the owner's coordinates, so only the corner is mapped to the screen
        // and the size is kept. An action without a valid place gives an empty rectangle rather
        // than the owner's corner.
        return r.isValid() ? QRect(owner_->mapToGlobal(r.topLeft()), r.size()) : QRect();
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!action_ || !owner_) return s;
        s.invisible = !owner_->isVisible() || !action_->isVisible();
        s.focusable = true;
        // Items never hold the keyboard focus themselves; the owner's active action is what counts
        // as focused.
        if (auto* bar = qobject_cast<QMenuBar*>(owner_))
            s.focused = bar->activeAction() == action_;
        else if (auto* menu = qobject_cast<QMenu*>(owner_))
            s.focused = menu->activeAction() == action_;
        s.hotTracked = owner_->style()->styleHint(QStyle::SH_Menu_MouseTracking);
        // A separator reads as disabled even when its action is enabled, in keeping with
        // actionNames, which offers nothing for it.
        s.disabled = action_->isSeparator() || !action_->isEnabled();
        s.checkable = action_->isCheckable();
        s.checked = action_->isChecked();
        s.hasPopup = submenu() != nullptr;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }

    QStringList actionNames() const override {
        if (!action_ || !action_->isEnabled() || action_->isSeparator()) return {};
        // One action at a time: an item with a submenu offers to show it, any other offers the
        // press.
        return {submenu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& name) override {
        // Tested again here, as the action may have been deleted or disabled after its names were
        // read.
        if (!action_ || !action_->isEnabled()) return;
        if (name == pressAction()) {
            // trigger() takes the same path as a choice by the user: a checkable action toggles
            // and its signals are sent.
            action_->trigger();
        } else if (name == showMenuAction()) {
            // The owner makes the item its active one; bar and menu share no base class with that
            // call, hence the two casts.
            if (auto* bar = qobject_cast<QMenuBar*>(owner_))
                bar->setActiveAction(action_);
            else if (auto* menu = qobject_cast<QMenu*>(owner_))
                menu->setActiveAction(action_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QMenu* submenu() const { return action_ ? action_->menu<QMenu*>() : nullptr; }

    QPointer<QAction> action_;
    QPointer<QWidget> owner_;
};

} // namespace

QAccessibleInterface* MakeMenuItem(QAction* action) {
    QWidget* owner = ownerOf(action);
    // Null for an action in no menu or menu bar, such as one on a tool bar only; the factory
    // passes that on and Qt looks further.
    return owner ? new MenuItem(action, owner) : nullptr;
}

} // namespace accessible::detail
