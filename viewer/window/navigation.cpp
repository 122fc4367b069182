#include "viewer/window/navigation.h"

#include <algorithm>
#include <climits>

#include "platform/text/vbstring.h"
#include "viewer/state/jid.h"
#include "viewer/window/history.h"

namespace orb::window {
namespace {

using forms::Node;

bool databaseOpen(const NavigationContext& ctx) {
    return ctx.databaseOpen ? ctx.databaseOpen() : ctx.g.gDBFile.isOpen();
}

void select(NavigationContext& ctx, Node* node) {
    if (node) ctx.tvwAll.setSelectedItem(node);
}

// The classes are the root's first children, added before any object, so they sit at indices
// 2 to 1 + count. Objects of a class named like the root hang under the root after them; they
// are no class, so they are not counted and never stepped into.
std::int32_t classCount(const forms::TreeView& tvw) {
    const Node* root = tvw.Nodes.Item(1);
    if (!root) return 0;
    std::int32_t n = 0;
    for (const Node* c = root->Child(); c && c->Key().starts_with("_c"); c = c->Next())
        ++n;
    return n;
}

// Node c when it is one of the classes, else nullptr.
Node* classNode(const forms::TreeView& tvw, std::int64_t c, std::int32_t classes) {
    if (c < 2 || c > classes + 1) return nullptr;
    Node* node = tvw.Nodes.Item(static_cast<int>(c));
    if (!node || node->Parent() != tvw.Nodes.Item(1)) return nullptr;
    return node;
}

Node* childAt(const Node* parent, std::int64_t pos) {
    Node* n = parent ? parent->Child() : nullptr;
    for (std::int64_t i = 1; n && i < pos; ++i)
        n = n->Next();
    return n;
}

std::int32_t toLong(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

void step(NavigationContext& ctx, std::int64_t c, std::int64_t p) {
    ctx.position.mTreeParentIndex = toLong(c);
    ctx.position.mTreeSiblingPos = toLong(p);
    ctx.g.gStepping = state::True;
    OpenTopic(ctx);
}

void reset(NavigationContext& ctx, std::int64_t p) {
    ctx.position.mTreeParentIndex = 0;
    ctx.position.mTreeSiblingPos = toLong(p);
}

} // namespace

void OpenTopic(NavigationContext& ctx) {
    state::ViewerState& g = ctx.g;
    forms::TreeView& tvw = ctx.tvwAll;

    Node* selected = tvw.SelectedItem();
    if (selected) g.gOpenKey = selected->Key();
    g.gCurrentKey = g.gOpenKey;
    if (g.gOpenKey.empty() || g.gOpenKey.starts_with("_c") || g.gOpenKey.starts_with("_k")) return;
    // Without a selection the object opened last is opened again; its kind is only known from
    // its node, so when that is gone (another database) nothing is opened.
    Node* node = selected ? selected : tvw.Nodes.Item(g.gOpenKey);
    if (!node) return;

    History history(g);
    history.leave(ctx.scrollValue ? ctx.scrollValue() : 0, ctx.pageTop ? ctx.pageTop() : 0.0);

    Node* parent = node->Parent();
    if (g.gStepping == state::False && selected && parent) {
        ctx.position.mTreeParentIndex = parent->Index();
        // The sibling walk finds the position; the selection stays on the opened node, where
        // walking it from the first child would end as well.
        std::int32_t i = 1;
        for (Node* n = parent->Child(); n && i <= parent->Children(); n = n->Next(), ++i) {
            if (n->Key() == g.gCurrentKey) {
                ctx.position.mTreeSiblingPos = i;
                break;
            }
        }
    }

    if (ctx.setStatusText)
        ctx.setStatusText(parent ? "\\" + parent->Text() + "\\" + node->Text()
                                 : "\\" + node->Text());

    g.gTopicText = text::Mid(g.gOpenKey, 3);
    if (const auto jid = state::JIDFromText(g.gTopicText)) g.gJID = *jid;
    if (ctx.getTopic) ctx.getTopic();

    const std::string icon = node->Image();
    const std::string text = node->Text();
    tvw.setDropHighlight(node);

    history.open(g.gJID);

    if (icon == "closedtbook") {
        if (ctx.setPageTop) ctx.setPageTop(0);
        if (ctx.setScrollValue) ctx.setScrollValue(0);
        if (ctx.sdText) ctx.sdText();
    } else if (icon == "closednbook") {
        if (ctx.sdNote) ctx.sdNote(text::Trim(text));
    } else if (ctx.openAttachment) {
        ctx.openAttachment(icon, text);
    }
}

void tvwAll_DblClick(NavigationContext& ctx) {
    if (!databaseOpen(ctx)) return;
    ctx.g.gStepping = state::False;
    OpenTopic(ctx);
}

void tvwAll_MouseDown(NavigationContext& ctx, int button, int /*shift*/, int x, int y) {
    constexpr int vbRightButton = 2;
    if (!databaseOpen(ctx) || button != vbRightButton) return;
    if (ctx.popupObjectTree) ctx.popupObjectTree(x, y);
}

void mnuOpenObject_Click(NavigationContext& ctx) {
    OpenTopic(ctx);
}

namespace {
void foldClasses(NavigationContext& ctx, std::int32_t flgStatus) {
    if (!ctx.tabVisible || !ctx.tabVisible()) return;
    if (ctx.showTopics) ctx.showTopics(2, flgStatus);
    if (ctx.showContents) ctx.showContents();
}
} // namespace

void mnuCollapseClasses_Click(NavigationContext& ctx) {
    foldClasses(ctx, state::False);
}

void mnuExpandClasses_Click(NavigationContext& ctx) {
    foldClasses(ctx, state::True);
}

// The counters are trusted as long as they describe the selection: the next sibling of the
// selected node is taken. When the selection left class c or has no next sibling although
// position p says there is one, the step goes to child p + 1 of class c instead.
void butForward_Click(NavigationContext& ctx) {
    if (!databaseOpen(ctx)) return;
    forms::TreeView& tvw = ctx.tvwAll;
    const std::int32_t classes = classCount(tvw);
    if (classes == 0) {
        reset(ctx, 0);
        return;
    }
    std::int64_t c = ctx.position.mTreeParentIndex;
    std::int64_t p = ctx.position.mTreeSiblingPos;
    const std::int64_t lastClass = classes + 1;

    if (c >= 2) {
        Node* cls = classNode(tvw, c, classes); // none past the last class: no children
        const std::int64_t kids = cls ? cls->Children() : 0;
        if (p + 1 <= kids) {
            const std::int64_t next = std::max<std::int64_t>(p + 1, 1);
            Node* sel = tvw.SelectedItem();
            if (next == p + 1 && sel && sel->Parent() == cls && sel->Next())
                select(ctx, sel->Next());
            else
                select(ctx, childAt(cls, next));
            step(ctx, c, next);
            return;
        }
        ++p;
        ++c;
        if (c > lastClass) {
            reset(ctx, p);
            return;
        }
    } else {
        c = 2;
    }

    // Entering class c from its start.
    Node* cls = classNode(tvw, c, classes);
    p = cls ? cls->Children() : 0;
    if (p <= 0) {
        ++c; // the empty class is passed by this press; the selected object opens again
    } else {
        p = 1;
        select(ctx, cls->Child());
    }
    step(ctx, c, p);
}

// Mirrors Forward. A class index past the last class (a previous, larger database, or an empty
// last class passed by Forward) counts as just after the last class, so the step enters the
// last class from its end.
void butBackward_Click(NavigationContext& ctx) {
    if (!databaseOpen(ctx)) return;
    forms::TreeView& tvw = ctx.tvwAll;
    const std::int32_t classes = classCount(tvw);
    if (classes == 0) {
        reset(ctx, 0);
        return;
    }
    std::int64_t c = ctx.position.mTreeParentIndex;
    std::int64_t p = ctx.position.mTreeSiblingPos;
    const std::int64_t lastClass = classes + 1;

    if (c >= 2 && c <= lastClass) {
        Node* cls = classNode(tvw, c, classes);
        const std::int64_t kids = cls ? cls->Children() : 0;
        const std::int64_t back = std::min(p - 1, kids);
        if (back >= 1) {
            Node* sel = tvw.SelectedItem();
            if (back == p - 1 && sel && sel->Parent() == cls && sel->Previous())
                select(ctx, sel->Previous());
            else
                select(ctx, childAt(cls, back));
            step(ctx, c, back);
            return;
        }
        p = p - 1;
        --c;
        if (c < 2) {
            reset(ctx, p);
            return;
        }
    } else {
        c = lastClass;
    }

    // Entering class c from its end.
    Node* cls = classNode(tvw, c, classes);
    p = cls ? cls->Children() : 0;
    if (p <= 0) {
        // The empty class is passed by this press. The position becomes just after the last
        // child of the class before it, as Forward's 0 is just before the first child of the
        // next: left at 0 it would make the next press skip that whole class.
        --c;
        Node* before = classNode(tvw, c, classes);
        p = (before ? before->Children() : 0) + 1;
    } else {
        select(ctx, cls->Child()->LastSibling());
    }
    step(ctx, c, p);
}

void butPrevious_Click(NavigationContext& ctx) {
    if (!databaseOpen(ctx)) return;
    state::ViewerState& g = ctx.g;
    const state::HistoryEntry slot = History(g).previous();
    if (g.gJID > 0) {
        if (ctx.getTopic) ctx.getTopic();
        if (ctx.sdText) ctx.sdText();
        if (ctx.setScrollValue) ctx.setScrollValue(slot.ScrollValue);
    }
    if (ctx.pageVisible && ctx.pageVisible() && ctx.focusPage) ctx.focusPage();
}

} // namespace orb::window
