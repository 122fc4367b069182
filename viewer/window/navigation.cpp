// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/navigation.h"

#include <algorithm>
#include <climits>

#include "platform/text/vbstring.h"
#include "viewer/state/jid.h"
#include "viewer/window/history.h"

namespace orb::window {
namespace {

using forms::Node;
using forms::NodeCollection;

// The classes are the root's first children, added before any object, so they sit at indices
// 2 to 1 + count. Objects of a class named like the root hang under the root after them; they
// are no class, so they are not counted and never stepped into.
std::int32_t classCount(const NodeCollection& tvw) {
    const Node* root = tvw.Item(1);
    if (!root) return 0;
    std::int32_t n = 0;
    for (const Node* c = root->Child(); c && c->Key().starts_with("_c"); c = c->Next())
        ++n;
    return n;
}

// Node c when it is one of the classes, else nullptr.
Node* classNode(const NodeCollection& tvw, std::int64_t c, std::int32_t classes) {
    if (c < 2 || c > classes + 1) return nullptr;
    Node* node = tvw.Item(static_cast<int>(c));
    if (!node || node->Parent() != tvw.Item(1)) return nullptr;
    return node;
}

// Child pos (1-based) of parent, found by position: a class may hold a million objects.
Node* childAt(const NodeCollection& tvw, const Node* parent, std::int64_t pos) {
    if (!parent || pos < 1 || pos > parent->Children()) return nullptr;
    return tvw.Item(tvw.ChildAt(parent->Index(), static_cast<int>(pos - 1)));
}

std::int32_t toLong(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

void TreeCommands::select(Node* node) {
    if (node) tvwAll.setSelectedItem(node);
}

void TreeCommands::step(std::int64_t c, std::int64_t p) {
    position.mTreeParentIndex = toLong(c);
    position.mTreeSiblingPos = toLong(p);
    g.gStepping = state::True;
    OpenTopic();
}

void TreeCommands::reset(std::int64_t p) {
    position.mTreeParentIndex = 0;
    position.mTreeSiblingPos = toLong(p);
}

void TreeCommands::OpenTopic() {
    Node* selected = tvwAll.SelectedItem();
    if (selected) g.gOpenKey = selected->Key();
    g.gCurrentKey = g.gOpenKey;
    if (g.gOpenKey.empty() || g.gOpenKey.starts_with("_c") || g.gOpenKey.starts_with("_k")) return;
    // Without a selection the object opened last is opened again; its kind is only known from
    // its node, so when that is gone (another database) nothing is opened.
    Node* node = selected ? selected : tvwAll.Item(g.gOpenKey);
    if (!node) return;

    History history(g);
    history.leave(view_.ScrollValue(), view_.PageTop());

    Node* parent = node->Parent();
    if (g.gStepping == state::False && selected && parent) {
        position.mTreeParentIndex = parent->Index();
        // The opened node's place among its siblings, the one whose key is gCurrentKey.
        position.mTreeSiblingPos = tvwAll.RowAt(selected->Index()) + 1;
    }

    // The path as a Linux reader writes one.
    view_.SetStatusText(parent ? "/" + parent->Text() + "/" + node->Text() : "/" + node->Text());

    g.gTopicText = text::Mid(g.gOpenKey, 3);
    if (const auto jid = state::JIDFromText(g.gTopicText)) g.gJID = *jid;
    view_.GetTopic();

    const std::string icon = node->Image();
    const std::string nodeText = node->Text();
    tvwAll.setDropHighlight(node);

    history.open(g.gJID);

    if (icon == "closedtbook") {
        view_.SetPageTop(0);
        view_.SetScrollValue(0);
        view_.SDText();
    } else if (icon == "closednbook") {
        view_.SDNote(text::Trim(nodeText));
    } else {
        view_.OpenAttachment(icon, nodeText);
    }
}

void TreeCommands::tvwAll_DblClick() {
    if (!g.gDBFile.isOpen()) return;
    g.gStepping = state::False;
    OpenTopic();
}

void TreeCommands::tvwAll_MouseDown(int button, int /*shift*/, int x, int y) {
    constexpr int vbRightButton = 2;
    if (!g.gDBFile.isOpen() || button != vbRightButton) return;
    view_.PopupObjectTree(x, y);
}

void TreeCommands::mnuOpenObject_Click() {
    OpenTopic();
}

void TreeCommands::foldClasses(std::int32_t flgStatus) {
    if (!view_.TabVisible()) return;
    view_.ShowTopics(2, flgStatus);
    view_.ShowContents();
}

void TreeCommands::mnuCollapseClasses_Click() {
    foldClasses(state::False);
}

void TreeCommands::mnuExpandClasses_Click() {
    foldClasses(state::True);
}

// The counters are trusted as long as they describe the selection: the next sibling of the
// selected node is taken. When the selection left class c or has no next sibling although
// position p says there is one, the step goes to child p + 1 of class c instead.
void TreeCommands::butForward_Click() {
    if (!g.gDBFile.isOpen()) return;
    const std::int32_t classes = classCount(tvwAll);
    if (classes == 0) {
        reset(0);
        return;
    }
    std::int64_t c = position.mTreeParentIndex;
    std::int64_t p = position.mTreeSiblingPos;
    const std::int64_t lastClass = classes + 1;

    if (c >= 2) {
        Node* cls = classNode(tvwAll, c, classes); // none past the last class: no children
        const std::int64_t kids = cls ? cls->Children() : 0;
        if (p + 1 <= kids) {
            const std::int64_t next = std::max<std::int64_t>(p + 1, 1);
            Node* sel = tvwAll.SelectedItem();
            if (next == p + 1 && sel && sel->Parent() == cls && sel->Next())
                select(sel->Next());
            else
                select(childAt(tvwAll, cls, next));
            step(c, next);
            return;
        }
        ++p;
        ++c;
        if (c > lastClass) {
            reset(p);
            return;
        }
    } else {
        c = 2;
    }

    // Entering class c from its start.
    Node* cls = classNode(tvwAll, c, classes);
    p = cls ? cls->Children() : 0;
    if (p <= 0) {
        ++c; // the empty class is passed by this press; the selected object opens again
    } else {
        p = 1;
        select(cls->Child());
    }
    step(c, p);
}

// Mirrors Forward. A class index past the last class (a previous, larger database, or an empty
// last class passed by Forward) counts as just after the last class, so the step enters the
// last class from its end.
void TreeCommands::butBackward_Click() {
    if (!g.gDBFile.isOpen()) return;
    const std::int32_t classes = classCount(tvwAll);
    if (classes == 0) {
        reset(0);
        return;
    }
    std::int64_t c = position.mTreeParentIndex;
    std::int64_t p = position.mTreeSiblingPos;
    const std::int64_t lastClass = classes + 1;

    if (c >= 2 && c <= lastClass) {
        Node* cls = classNode(tvwAll, c, classes);
        const std::int64_t kids = cls ? cls->Children() : 0;
        const std::int64_t back = std::min(p - 1, kids);
        if (back >= 1) {
            Node* sel = tvwAll.SelectedItem();
            if (back == p - 1 && sel && sel->Parent() == cls && sel->Previous())
                select(sel->Previous());
            else
                select(childAt(tvwAll, cls, back));
            step(c, back);
            return;
        }
        p = p - 1;
        --c;
        if (c < 2) {
            reset(p);
            return;
        }
    } else {
        c = lastClass;
    }

    // Entering class c from its end.
    Node* cls = classNode(tvwAll, c, classes);
    p = cls ? cls->Children() : 0;
    if (p <= 0) {
        // The empty class is passed by this press. The position becomes just after the last
        // child of the class before it, as Forward's 0 is just before the first child of the
        // next: left at 0 it would make the next press skip that whole class.
        --c;
        Node* before = classNode(tvwAll, c, classes);
        p = (before ? before->Children() : 0) + 1;
    } else {
        select(cls->Child()->LastSibling());
    }
    step(c, p);
}

void TreeCommands::butPrevious_Click() {
    if (!g.gDBFile.isOpen()) return;
    const state::HistoryEntry slot = History(g).previous();
    if (g.gJID > 0) {
        view_.GetTopic();
        view_.SDText();
        view_.SetScrollValue(slot.ScrollValue);
    }
    if (view_.PageVisible()) view_.FocusPage();
}

} // namespace orb::window
