// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/page_reader.h"

#include <algorithm>

#include "platform/access/access.h"
#include "platform/forms/control.h"
#include "platform/forms/twips.h"
#include "platform/text/qtext.h"
#include "platform/text/vbstring.h"
#include "viewer/state/jid.h"
#include "viewer/window/frmorb.h"

namespace orb::window {
namespace {

using page::LinkArray;

// The fraction of a twip is cut off before the conversion, so box edges and link positions are
// rounded alike.
int px(double twips) {
    return forms::twipsToPixels(static_cast<int>(twips));
}

// The width is the difference of the converted edges rather than a converted width, so boxes that
// share an edge in twips share it in pixels too. It is at least 1: edges that both convert to 10
// still give a rectangle one pixel wide.
QRect pixels(const page::TextBox& b) {
    const int x = px(b.X), y = px(b.Y);
    return {x, y, std::max(1, px(b.X2) - x), std::max(1, px(b.Y2) - y)};
}

} // namespace

// page() is asked for its widget here, so the window's picPA must already have one when the reader
// is made.
PageReader::PageReader(frmorb& f) : f_(f) {
    accessible::Tie(page(), this);
}

// Before the link arrays go: nothing may ask it about them then.
PageReader::~PageReader() {
    // The same widget is asked for again, so picPA has to outlive the reader.
    accessible::Untie(page());
}

QWidget* PageReader::page() const {
    return f_.picPA.box().widget();
}

void PageReader::PageLaidOut() {
    // A key without a node gives an empty name, so the page does not keep the previous topic's.
    // The links need no call here: links() sees by the change count that they are new.
    const forms::Node* shown = f_.tvwAll.Nodes.Item(f_.g.gCurrentKey);
    page()->setAccessibleName(shown ? text::toQString(shown->Text()) : QString());
    accessible::TextChanged(page());
}

void PageReader::SelectionMoved() {
    accessible::CaretMoved(page());
    accessible::SelectionChanged(page());
}

// ---- the text

QString PageReader::AccessibleText() const {
    return text::toQString(f_.picPA.Reading().Text());
}

// With a text of length 5 the offsets 0 to 4 have a box. Offset 5 is a caret position but no
// character, and gives an empty rectangle.
QRect PageReader::AccessibleCharacterRect(int offset) const {
    const page::PageText& t = f_.picPA.Reading();
    if (offset < 0 || static_cast<std::size_t>(offset) >= t.Length()) return {};
    return pixels(t.CharBox(static_cast<std::size_t>(offset)));
}

int PageReader::AccessibleOffsetAt(const QPoint& point) const {
    const page::PageText& t = f_.picPA.Reading();
    if (t.Length() == 0) return -1;
    const double x = forms::pixelsToTwips(point.x()), y = forms::pixelsToTwips(point.y());
    // The caret offset nearest the point lies before the character the point is on, or after
    // it when the point is on its right half.
    std::size_t at = t.OffsetAt(x, y);
    // For a character 3 lying from 100 to 200, x = 170 gives caret offset 4; character 4 begins at
    // 200, right of x, so the answer steps back to 3. x = 130 gives 3 at once and stays. The
    // length is tested first, so that CharBox is not asked about an offset at the end of the text.
    if (at > 0 && (at >= t.Length() || x < t.CharBox(at).X)) --at;
    return static_cast<int>(at);
}

accessible::TextRun PageReader::AccessibleRunAt(int offset) const {
    // The range starts as the whole text, which stands if FontAt leaves it alone. A negative
    // offset is taken as 0, and without a font the run keeps its default one.
    const page::PageText& t = f_.picPA.Reading();
    std::size_t from = 0, to = t.Length();
    const page::PageFont* font = t.FontAt(static_cast<std::size_t>(std::max(0, offset)), from, to);
    accessible::TextRun run{static_cast<int>(from), static_cast<int>(to), {}, {}};
    if (font)
        run.Font =
            forms::makeFont(font->Name, font->Size, font->Bold, font->Italic, font->Underline);
    return run;
}

int PageReader::AccessibleCaret() const {
    return static_cast<int>(f_.selection.Current().Caret);
}

// Clamped while still signed: a negative offset cast to size_t would become a huge one and land at
// the end instead of at 0. Equal ends clear the selection, and an empty one leaves the primary
// selection as it was.
void PageReader::SetAccessibleCaret(int offset) {
    const auto at = static_cast<std::size_t>(
        std::clamp(offset, 0, static_cast<int>(f_.picPA.Reading().Length())));
    f_.selection.Select(at, at);
}

std::pair<int, int> PageReader::AccessibleSelection() const {
    const page::Selection& s = f_.selection.Current();
    return {static_cast<int>(s.From()), static_cast<int>(s.To())};
}

// The ends are clamped one by one and not swapped: 12 and -3 in a text of length 10 become
// Select(10, 0), with the caret at 0.
void PageReader::SetAccessibleSelection(int from, int to) {
    const int n = static_cast<int>(f_.picPA.Reading().Length());
    f_.selection.Select(static_cast<std::size_t>(std::clamp(from, 0, n)),
                        static_cast<std::size_t>(std::clamp(to, 0, n)));
}

// Only the first character's line is brought into view; the end of the range plays no part.
void PageReader::AccessibleScrollTo(int from, int) {
    const page::PageText& t = f_.picPA.Reading();
    if (from < 0 || static_cast<std::size_t>(from) >= t.Length()) return;
    const page::TextBox b = t.CharBox(static_cast<std::size_t>(from));
    f_.BringIntoView(static_cast<int>(b.Y), static_cast<int>(b.Y2 - b.Y));
}

// ---- the links

const std::vector<LinkControl*>& PageReader::links() const {
    // The stored pointers hold only as long as the count is unchanged, so users of links_ and
    // indexOf_ come through here first. linksAt_ starts as the largest value, which makes the
    // first call build the list.
    if (linksAt_ != f_.links.Changes()) {
        links_ = f_.links.Reachable();
        linksAt_ = f_.links.Changes();
        indexOf_.clear();
        for (std::size_t i = 0; i < links_.size(); ++i)
            indexOf_.emplace(links_[i], static_cast<int>(i));
    }
    return links_;
}

LinkControl* PageReader::link(int index) const {
    const auto& all = links();
    return index >= 0 && static_cast<std::size_t>(index) < all.size()
               ? all[static_cast<std::size_t>(index)]
               : nullptr;
}

// JID 42 is looked for in the tree under the prefixes _t, _n and _b in that order, and the first
// node found gives the title. A Tag that yields no JID gives an empty title.
std::string PageReader::titleOf(const LinkControl& e) const {
    // A quick-view button's Tag begins with the file's type; the JID follows it.
    const std::string tag = e.Kind() == LinkArray::butQV ? text::Mid(e.Tag(), 4) : e.Tag();
    const auto jid = state::JIDFromText(tag);
    if (!jid) return {};
    for (const char* kind : {"_t", "_n", "_b"})
        if (const forms::Node* n = f_.tvwAll.Nodes.Item(kind + text::LngStr(*jid)))
            return n->Text();
    return {};
}

int PageReader::AccessibleLinkCount() const {
    return static_cast<int>(links().size());
}

accessible::Link PageReader::AccessibleLink(int index) const {
    const LinkControl* e = link(index);
    if (!e) return {};
    accessible::Link l;
    l.Rect = QRect(px(e->Left()), px(e->Top()), px(e->Width()), px(e->Height()));
    // An element out of view has no control, so it is reported with its place on the page but
    // without a widget.
    l.Widget = e->control() ? e->control()->widget() : nullptr;
    if (e->IsLabel()) {
        l.Name = text::toQString(text::RTrim(e->Caption()));
        if (e->Kind() == LinkArray::lblJN) l.Description = tr("Note");
        return l;
    }
    // A button or a picture shows no words: it is named by the object it opens.
    struct Kind {
        accessible::LinkRole role;
        const char* name; // without a title for the object
        const char* description;
    };
    // Every kind listed, so that a new one is not read as a picture unnoticed.
    const Kind kind = [&]() -> Kind {
        switch (e->Kind()) {
        case LinkArray::butJB:
            // QT_TR_NOOP only marks the words for translation; tr() below looks them up when the
            // link is asked for.
            return {accessible::LinkRole::Button, QT_TR_NOOP("Jump"), QT_TR_NOOP("Jump button")};
        case LinkArray::butAS:
            return {accessible::LinkRole::Button, QT_TR_NOOP("Start"),
                    QT_TR_NOOP("Starts the attached program")};
        case LinkArray::butQV:
            return {accessible::LinkRole::Button, QT_TR_NOOP("Quick view"),
                    QT_TR_NOOP("Opens the attached file")};
        case LinkArray::imgJP:
        case LinkArray::lblJT: // the labels are named by their captions above
        case LinkArray::lblJN:
            break;
        }
        // Only pictures get this far, since the labels have returned above. Their null description
        // leaves Description empty.
        return {accessible::LinkRole::Picture, QT_TR_NOOP("Picture"), nullptr};
    }();
    const QString title = text::toQString(titleOf(*e));
    l.Role = kind.role;
    l.Name = title.isEmpty() ? tr(kind.name) : title;
    if (kind.description) l.Description = tr(kind.description);
    return l;
}

int PageReader::AccessibleLinkOf(const QWidget* widget) const {
    const LinkControl* e = LinkControl::Of(widget);
    if (!e) return -1;
    // Called for its effect: it brings indexOf_ up to date before the search. Until it is found
    // there, e serves only as a key, because it may point to an element already unloaded.
    links();
    const auto it = indexOf_.find(e);
    // Only an element of this layout is looked at: one that has gone is not among them.
    if (it == indexOf_.end() || !e->control() || e->control()->widget() != widget) return -1;
    return it->second;
}

// The click may draw the page again and unload the element, so e is not used after the call.
void PageReader::AccessiblePressLink(int index) {
    if (LinkControl* e = link(index); e && e->Click) e->Click();
}

void PageReader::AccessibleFocusLink(int index) {
    LinkControl* e = link(index);
    if (!e) return;
    // Scrolling comes first, because only elements in the viewport's part of the page have a
    // widget to take the focus.
    f_.BringIntoView(e->Top(), e->Height());
    e->widget()->setFocus(Qt::TabFocusReason);
}

} // namespace orb::window
