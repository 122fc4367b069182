// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/access/access.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QCoreApplication>
#include <QWidget>

#include <type_traits>
#include <unordered_map>

#include "platform/access/ties.h"

namespace accessible {
namespace detail {
namespace {

// The table holds real ties only: SetTie erases an entry rather than storing an empty one, so
// TieOf's empty answer means "not tied". Keys are bare addresses, so an entry must not outlive its
// widget.
std::unordered_map<const QObject*, Tie>& ties() {
    static std::unordered_map<const QObject*, Tie> t;
    return t;
}

// Qt asks the factories from the newest down, for the object's class and then each base.
QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (!object) return nullptr;
    // The lookup goes by object, not by class name, so a tied widget gets its own interface at
    // Qt's first question, before a base class could match.
    const Tie tie = TieOf(object);
    if (auto* b = std::get_if<Button*>(&tie)) return MakeButton(static_cast<QWidget*>(object), *b);
    if (auto* s = std::get_if<TextSurface*>(&tie))
        return MakeTextSurface(static_cast<QWidget*>(object), *s);
    // Asked once, for the object's own class rather than for each of its bases.
    if (object->isWidgetType() && className == QLatin1String(object->metaObject()->className()))
        return MakeLink(static_cast<QWidget*>(object));
    // A subclass of QAction gets here too, once Qt's walk reaches this base name. A null answer
    // sends Qt on to its next candidate.
    if (className == QLatin1String("QAction")) return MakeMenuItem(static_cast<QAction*>(object));
    return nullptr;
}

} // namespace

Tie TieOf(const QObject* w) {
    auto it = ties().find(w);
    return it == ties().end() ? Tie{} : it->second;
}

void SetTie(QWidget* w, Tie tie) {
    if (!w) return;
    Install();
    // Read before the map changes: tying an already tied widget again only replaces the value, and
    // the handler connected earlier still clears it.
    const bool fresh = !ties().count(w);
    if (std::holds_alternative<std::monostate>(tie))
        ties().erase(w);
    else
        ties()[w] = tie;
    // The handler uses the address as a key and never dereferences it, since the widget is being
    // destroyed when it runs.
    if (fresh && !std::holds_alternative<std::monostate>(tie))
        QObject::connect(w, &QObject::destroyed, [w] { ties().erase(w); });
    // An interface made before the tie (the widget was shown while a screen reader listened)
    // would go on answering for it.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(w);
    // The table is already up to date here, so an interface the query makes just now carries the
    // new source and is kept.
    const auto* tied = dynamic_cast<const TiedInterface*>(made);
    // The tie's pointer as a plain address, null for an empty tie. After Untie the old interface's
    // source therefore no longer matches and the interface goes.
    const void* source = std::visit(
        [](const auto& p) -> const void* {
            if constexpr (std::is_pointer_v<std::decay_t<decltype(p)>>)
                return p;
            else
                return nullptr;
        },
        tie);
    if (made && (!tied || tied->Source() != source))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace detail

void Install() {
    static bool installed = false;
    // Without an application object the flag stays false, so a later call can still install the
    // factory.
    if (installed || !QCoreApplication::instance()) return;
    installed = true;
    QAccessible::installFactory(&detail::factory);
}

QString MenuItemName(const QString& caption) {
    QString name;
    name.reserve(caption.size());
    // A marker is skipped and the character after it is taken unread, so "&&" leaves one "&": "Cut
    // && &Paste..." becomes "Cut & Paste...". A lone "&" at the end is dropped.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        else if (caption[i] == u'&')
            continue;
        name.append(caption[i]);
    }
    // Dots go before the blanks are trimmed, so "Open ..." gives "Open " and then "Open".
    while (name.endsWith(u'.') || name.endsWith(QChar(0x2026)))
        name.chop(1);
    return name.trimmed();
}

QString LabelName(const QString& shown) {
    // Trimmed on both sides of the loop: "Name : " becomes "Name :", then "Name ", then "Name".
    QString name = shown.trimmed();
    while (name.endsWith(u':'))
        name.chop(1);
    return name.trimmed();
}

// ---- a drawn push button

namespace {

class ButtonInterface : public QAccessibleWidget, public detail::TiedInterface {
  public:
    ButtonInterface(QWidget* w, Button* b)
        : QAccessibleWidget(w, QAccessible::Button), TiedInterface(b), b_(b) {}

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // Either side can disable it: the widget through Qt, or the drawn control by its own
        // answer.
        s.disabled = s.disabled || !b_->AccessibleEnabled();
        s.pressed = b_->AccessiblePressed();
        return s;
    }

    QStringList actionNames() const override {
        return b_->AccessibleEnabled() && widget()->isEnabled() ? QStringList{pressAction()}
                                                                : QStringList{};
    }
    // The conditions of actionNames are tested again, because the control may have been disabled
    // since the reader asked for its actions.
    void doAction(const QString& name) override {
        if (name == pressAction() && b_->AccessibleEnabled() && widget()->isEnabled())
            b_->AccessiblePress();
    }

  private:
    Button* b_;
};

} // namespace

QAccessibleInterface* detail::MakeButton(QWidget* w, Button* button) {
    return new ButtonInterface(w, button);
}

void Tie(QWidget* w, Button* button) {
    detail::SetTie(w, button);
}

void Untie(QWidget* w) {
    detail::SetTie(w, std::monostate{});
}

void Renew(QWidget* w) {
    if (!w) return;
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(w);
    // A tied interface already answers for what the widget stands for and stays. Any other is
    // deleted, so that the next query goes through the factory again.
    if (made && !dynamic_cast<const detail::TiedInterface*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void StateChanged(QWidget* w) {
    if (!QAccessible::isActive()) return;
    // The bits name which states changed, not their new values; the reader then asks state() for
    // those.
    QAccessible::State changed;
    changed.disabled = true;
    changed.pressed = true;
    QAccessibleStateChangeEvent e(w, changed);
    QAccessible::updateAccessibility(&e);
}

} // namespace accessible
