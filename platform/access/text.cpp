// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/access/text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <unordered_map>

#include "platform/access/ties.h"

namespace accessible {
namespace detail {
namespace {

QAccessible::Role roleOf(LinkRole r) {
    // No default case, so a compiler can warn when a role is added; Link leaves the switch and
    // shares the final return.
    switch (r) {
    case LinkRole::Button:
        return QAccessible::Button;
    case LinkRole::Picture:
        return QAccessible::Graphic;
    case LinkRole::Link:
        break;
    }
    return QAccessible::Link;
}

QRect onScreen(const QWidget* w, const QRect& r) {
    // Only the corner is mapped: with the widget's origin at (100, 50) on screen, a box at (10,
    // 20) of 80 by 16 lands at (110, 70) in the same size. A null rectangle means "no place" and
    // passes through as it is.
    return r.isNull() ? r : QRect(w->mapToGlobal(r.topLeft()), r.size());
}

// A link of a surface: for the link's widget while it has one, or on its own (object() is
// then null) for a link out of view. Either lives no longer than the layout it belongs to.
class LinkInterface : public QAccessibleInterface,
                      public QAccessibleActionInterface,
                      public TiedInterface {
  public:
    // hasWidget_ records whether there was a widget at the start. widget_ alone cannot tell,
    // because it is null both for a link out of view and for one whose widget has been destroyed.
    LinkInterface(QWidget* surfaceWidget, TextSurface* surface, int index, QWidget* widget)
        : TiedInterface(surface), surfaceWidget_(surfaceWidget), surface_(surface), index_(index),
          widget_(widget), hasWidget_(widget != nullptr) {}

    // The tie is checked before surface_ is touched, since after Untie the surface may be gone.
    // The index comes last: when a new layout leaves three links, an interface for index 3 turns
    // invalid.
    bool isValid() const override {
        if (!surfaceWidget_ || (hasWidget_ && !widget_)) return false;
        const Tie tie = TieOf(surfaceWidget_);
        const auto* s = std::get_if<TextSurface*>(&tie);
        return s && *s == surface_ && index_ < surface_->AccessibleLinkCount();
    }
    QObject* object() const override { return widget_; }
    QWindow* window() const override {
        return surfaceWidget_ ? surfaceWidget_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return surfaceWidget_ ? QAccessible::queryAccessibleInterface(surfaceWidget_) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QAccessible::Role role() const override { return roleOf(link().Role); }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        if (t == QAccessible::Name) return link().Name;
        if (t == QAccessible::Description) return link().Description;
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        return isValid() ? onScreen(surfaceWidget_, link().Rect) : QRect();
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        // A link without a widget never reads as focused; doAction can still ask the surface to
        // give it the focus.
        s.focused = widget_ && widget_->hasFocus();
        s.linked = link().Role == LinkRole::Link;
        s.invisible = !surfaceWidget_->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }

    QStringList actionNames() const override {
        if (!isValid()) return {};
        return {pressAction(), setFocusAction()};
    }
    void doAction(const QString& name) override {
        // The reader may act on a link from an older layout, so validity is checked before the
        // index reaches the surface.
        if (!isValid()) return;
        if (name == pressAction())
            surface_->AccessiblePressLink(index_);
        else if (name == setFocusAction())
            surface_->AccessibleFocusLink(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int Index() const { return index_; }

  private:
    // Fetched anew at each question, so name, role and place follow the surface. Call it only
    // while the surface is alive.
    Link link() const { return surface_->AccessibleLink(index_); }

    QPointer<QWidget> surfaceWidget_;
    TextSurface* surface_;
    int index_;
    QPointer<QWidget> widget_;
    bool hasWidget_;
};

// Answers for the surface as a whole and keeps two things between questions: the text read last
// and the ids of the links made without a widget. Both belong to one layout, so TextChanged must
// run after a new one, or offsets and link indexes would refer to the old. The surface is not
// owned.
class SurfaceInterface : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public TiedInterface {
  public:
    SurfaceInterface(QWidget* w, TextSurface* s)
        : QAccessibleWidget(w, QAccessible::Document), TiedInterface(s), s_(s) {}
    ~SurfaceInterface() override { dropLinks(); }

    // What was read goes with a new layout; the text read last, for telling what changed.
    QString Forget() {
        dropLinks();
        // Empty when nobody has read the text since the last call; the change event then reports
        // no old text.
        QString old = text_.value_or(QString());
        text_.reset();
        return old;
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        // The other interfaces, the widget's actions among them, stay as Qt provides them.
        return QAccessibleWidget::interface_cast(t);
    }

    // ---- the links as children
    int childCount() const override { return s_->AccessibleLinkCount(); }
    // Three sources in turn: the interface of the link's own widget, one made earlier for this
    // index, or a new one. A link in view is thus read through its widget, and the cache serves
    // links out of view.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        if (QWidget* w = s_->AccessibleLink(index).Widget)
            return QAccessible::queryAccessibleInterface(w);
        auto it = links_.find(index);
        // Qt may have deleted the interface behind a remembered id; the lookup then gives null and
        // a new one takes its place in the map.
        if (it != links_.end())
            if (QAccessibleInterface* i = QAccessible::accessibleInterface(it->second)) return i;
        auto* link = new LinkInterface(widget(), s_, index, nullptr);
        // Registering hands the interface to Qt, which owns it from here. The id is kept instead
        // of the pointer because it can be looked up again without risk of dangling.
        links_[index] = QAccessible::registerAccessibleInterface(link);
        return link;
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        const auto* link = dynamic_cast<const LinkInterface*>(c);
        // The parent is compared too, because a link of another surface has the same type and an
        // index of its own.
        return link && c->parent() == this ? link->Index() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint p = widget()->mapFromGlobal(QPoint(x, y));
        for (int i = childCount() - 1; i >= 0; --i) // the later one lies on top
            if (s_->AccessibleLink(i).Rect.contains(p)) return child(i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        // The focus may sit on a child that stands for no link; AccessibleLinkOf then gives -1 and
        // no child is reported.
        if (QWidget* f = widget()->focusWidget(); f && f != widget())
            if (const int i = s_->AccessibleLinkOf(f); i >= 0) return child(i);
        return nullptr;
    }

    // ---- the text
    void selection(int index, int* from, int* to) const override {
        const auto [a, b] = s_->AccessibleSelection();
        *from = *to = 0;
        // The surface has one selection at most, so any index but 0, or an empty range, leaves
        // both ends at 0.
        if (index == 0 && a != b) {
            *from = a;
            *to = b;
        }
    }
    int selectionCount() const override {
        const auto [a, b] = s_->AccessibleSelection();
        return a != b ? 1 : 0;
    }
    // Adding replaces what is selected, as there is only one selection to set.
    void addSelection(int from, int to) override { s_->SetAccessibleSelection(from, to); }
    void removeSelection(int index) override {
        // Removing means collapsing the selection to the caret, so the caret stays where it is.
        if (index == 0) s_->SetAccessibleSelection(s_->AccessibleCaret(), s_->AccessibleCaret());
    }
    void setSelection(int index, int from, int to) override {
        if (index == 0) s_->SetAccessibleSelection(from, to);
    }
    int cursorPosition() const override { return s_->AccessibleCaret(); }
    void setCursorPosition(int position) override { s_->SetAccessibleCaret(position); }
    QString text(int from, int to) const override {
        // Offsets from outside are brought into range, and a negative end means the end of the
        // text. For "abcdef", (-3, 2) gives "ab", (4, -1) gives "ef", and (4, 2) gives nothing
        // because the end is raised to 4.
        const QString& t = all();
        from = std::clamp(from, 0, int(t.size()));
        to = to < 0 ? int(t.size()) : std::clamp(to, from, int(t.size()));
        return t.mid(from, to - from);
    }
    int characterCount() const override { return int(all().size()); }
    QRect characterRect(int offset) const override {
        return onScreen(widget(), s_->AccessibleCharacterRect(offset));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return s_->AccessibleOffsetAt(widget()->mapFromGlobal(point));
    }
    void scrollToSubstring(int from, int to) override { s_->AccessibleScrollTo(from, to); }
    QString attributes(int offset, int* from, int* to) const override {
        const int count = characterCount();
        // The position just after the last character counts as outside too. With 5 characters,
        // offset 9 gives the empty run 5 to 5 and no attributes.
        if (offset < 0 || offset >= count) {
            *from = *to = std::clamp(offset, 0, count);
            return {};
        }
        const TextRun run = s_->AccessibleRunAt(offset);
        *from = run.From;
        *to = run.To;
        const QFont& f = run.Font;
        // The attributes form one string of name:value pairs, each closed by a semicolon. Bold,
        // italic, underline and colour are added only where they apply, so a plain run carries the
        // font's family and size alone.
        QString a = QStringLiteral("font-family:\"%1\";font-size:%2pt;")
                        .arg(f.family())
                        .arg(f.pointSizeF());
        if (f.bold()) a += QStringLiteral("font-weight:bold;");
        if (f.italic()) a += QStringLiteral("font-style:italic;");
        if (f.underline()) a += QStringLiteral("text-underline-style:single;");
        if (run.Colour.isValid())
            a += QStringLiteral("color:rgb(%1,%2,%3);")
                     .arg(run.Colour.red())
                     .arg(run.Colour.green())
                     .arg(run.Colour.blue());
        return a;
    }

    // The name and the text the page shows; the rest is the widget's.
    QString text(QAccessible::Text t) const override { return QAccessibleWidget::text(t); }

  private:
    // The whole text is read from the surface once and kept until Forget, so that questions going
    // character by character do not ask for all of it each time.
    const QString& all() const {
        if (!text_) text_ = s_->AccessibleText();
        return *text_;
    }
    void dropLinks() {
        // The ids are moved out first, so links_ is already empty while the interfaces are being
        // deleted; clear() makes the state after the move definite.
        const auto ids = std::move(links_);
        links_.clear();
        for (const auto& [index, id] : ids)
            QAccessible::deleteAccessibleInterface(id);
    }

    TextSurface* s_;
    mutable std::optional<QString> text_;
    mutable std::unordered_map<int, QAccessible::Id> links_;
};

// Null when w is not tied to a text surface. The query may make the interface, so a result does
// not mean that a reader has asked before.
SurfaceInterface* surfaceInterface(QWidget* w) {
    return dynamic_cast<SurfaceInterface*>(QAccessible::queryAccessibleInterface(w));
}

} // namespace

QAccessibleInterface* MakeTextSurface(QWidget* w, TextSurface* surface) {
    return new SurfaceInterface(w, surface);
}

QAccessibleInterface* MakeLink(QWidget* w) {
    // A link's widget lies on its surface, or inside a container that does.
    QWidget* up = w->parentWidget();
    // Looks at the parent and up to two widgets above it. The nearest surface decides: if it does
    // not know the widget as a link, the search ends with null and Qt's usual interface serves.
    for (int depth = 0; up && depth < 3; ++depth, up = up->parentWidget()) {
        const Tie tie = TieOf(up);
        if (auto* s = std::get_if<TextSurface*>(&tie)) {
            const int index = (*s)->AccessibleLinkOf(w);
            return index >= 0 ? new LinkInterface(up, *s, index, w) : nullptr;
        }
    }
    return nullptr;
}

} // namespace detail

void Tie(QWidget* w, TextSurface* surface) {
    detail::SetTie(w, surface);
}

void TextChanged(QWidget* w) {
    detail::SurfaceInterface* i = detail::surfaceInterface(w);
    if (!i) return;
    // Forgetting comes before the test for a listener, because the cached text and links are out
    // of date whether or not anyone listens now.
    const QString old = i->Forget();
    if (!QAccessible::isActive()) return;
    // Reported as a replacement of the whole text from offset 0. i->text(0, -1) reads the surface
    // again, since Forget has emptied the cache, so the new layout must be in place before this
    // call.
    QAccessibleTextUpdateEvent e(w, 0, old, i->text(0, -1));
    QAccessible::updateAccessibility(&e);
}

void CaretMoved(QWidget* w) {
    // Nothing is cached for the caret, so without a listener there is nothing to do, and no
    // interface is made needlessly.
    if (!QAccessible::isActive()) return;
    detail::SurfaceInterface* i = detail::surfaceInterface(w);
    if (!i) return;
    QAccessibleTextCursorEvent e(w, i->cursorPosition());
    QAccessible::updateAccessibility(&e);
}

void SelectionChanged(QWidget* w) {
    if (!QAccessible::isActive()) return;
    detail::SurfaceInterface* i = detail::surfaceInterface(w);
    if (!i) return;
    int from = 0, to = 0;
    // Goes through the interface's own selection(), so the event carries the same range a reader
    // would get by asking: 0 and 0 when nothing is selected.
    i->selection(0, &from, &to);
    QAccessibleTextSelectionEvent e(w, from, to);
    QAccessible::updateAccessibility(&e);
}

} // namespace accessible
