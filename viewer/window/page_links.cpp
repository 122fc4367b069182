// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/page_links.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "platform/files/files.h"
#include "platform/forms/image.h"
#include "platform/services/services.h"
#include "viewer/page/attach.h"
#include "viewer/state/jid.h"
#include "viewer/window/frmorb.h"

namespace orb::window {
namespace {

using page::LinkArray;

// Page space kept with widgets above and below the viewport, so a small scroll seldom has to
// make any.
constexpr int kViewMarginTwips = 600;

} // namespace

LinkControlArray& PageLinks::array(LinkArray a) const {
    switch (a) {
    case LinkArray::lblJT:
        return f_.lblJT;
    case LinkArray::lblJN:
        return f_.lblJN;
    case LinkArray::butJB:
        return f_.butJB;
    case LinkArray::butAS:
        return f_.butAS;
    case LinkArray::butQV:
        return f_.butQV;
    case LinkArray::imgJP:
        break;
    }
    return f_.imgJP;
}

void PageLinks::MakeTemplates() {
    for (LinkArray a : page::kLinkArrays)
        array(a).Load(0, f_.picPA.box(), order_++);
}

// Widgets for the elements that lie in the viewport's band of the page (and a little around
// it), none for the rest: the elements are values until they come into view. Linear in the
// number of elements, with widgets made and destroyed only for those that enter or leave.
void PageLinks::ShowInView() {
    const bool shown = f_.picVP.Visible() && f_.picPA.Visible();
    const int viewTop = -f_.picPA.box().Top() - kViewMarginTwips;
    const int viewBottom = -f_.picPA.box().Top() + f_.picVP.ScaleHeight() + kViewMarginTwips;
    const int pageRight = f_.picPA.box().Width();
    bool made = false;
    // An opaque picture shown again at the same place covers the earlier one whole.
    std::set<std::tuple<int, int, qint64>> covering;
    for (LinkArray a : page::kLinkArrays) {
        LinkControlArray& arr = array(a);
        for (int i = arr.Bound() - 1; i >= 1; --i) {
            LinkControl* e = arr(i);
            if (!e) continue;
            bool want = shown && e->Visible() && e->Top() < viewBottom &&
                        e->Top() + e->Height() > viewTop && e->Left() < pageRight;
            if (want && e->IsLabel() && e->Caption().empty()) want = false; // nothing to see
            if (want && a == LinkArray::imgJP && !e->Picture().hasAlphaChannel())
                want = covering.insert({e->Left(), e->Top(), e->Picture().cacheKey()}).second;
            if (want) {
                made = e->Realize() || made;
            } else if (e->control()) {
                // The focus stays on the page rather than going nowhere.
                if (e->control()->widget()->hasFocus()) f_.picVP.SetFocus();
                e->Release();
            }
        }
    }
    if (!made) return;
    f_.selection.ShowOnLabels();
    // Stacked as they were loaded: a later element lies over an earlier one.
    std::vector<LinkControl*> realized;
    for (LinkArray a : page::kLinkArrays) {
        LinkControlArray& arr = array(a);
        for (int i = 1; i < arr.Bound(); ++i)
            if (LinkControl* e = arr(i); e && e->control()) realized.push_back(e);
    }
    std::sort(realized.begin(), realized.end(),
              [](const LinkControl* x, const LinkControl* y) { return x->Order() < y->Order(); });
    for (LinkControl* e : realized)
        e->control()->widget()->raise();
}

void PageLinks::FitPageToLinks() {
    int bottom = 0;
    for (LinkArray a : page::kLinkArrays) {
        LinkControlArray& arr = array(a);
        for (int i = 1; i < arr.Bound(); ++i)
            if (const LinkControl* e = arr(i); e && e->Visible())
                bottom = std::max(bottom, e->Top() + e->Height());
    }
    if (bottom > f_.picPA.Height()) {
        f_.picPA.SetHeight(bottom);
        const int below = bottom - f_.picVP.ScaleHeight();
        const int steps = (below + page::kScrollStepTwips - 1) / page::kScrollStepTwips;
        if (steps > f_.vsbVP.Max()) f_.vsbVP.setMax(steps);
    }
    // The page's own colour fills the viewport, below a short page and at the range's end.
    const int fill = f_.vsbVP.Max() * page::kScrollStepTwips + f_.picVP.ScaleHeight();
    if (f_.picPA.box().Height() < fill) f_.picPA.box().setHeight(fill);
}

std::vector<LinkControl*> PageLinks::Reachable() const {
    std::vector<LinkControl*> links;
    for (LinkArray a : page::kLinkArrays) {
        LinkControlArray& arr = array(a);
        for (int i = 1; i < arr.Bound(); ++i)
            if (LinkControl* e = arr(i);
                e && e->Visible() && !(e->IsLabel() && e->Caption().empty()))
                links.push_back(e);
    }
    std::sort(links.begin(), links.end(),
              [](const LinkControl* x, const LinkControl* y) { return x->Order() < y->Order(); });
    return links;
}

bool PageLinks::picPA_TabKey(bool forward) {
    // Qt moves the focus on this way from a widget that is being hidden too: not a Tab.
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || !focus->isVisible()) return false;
    if (!f_.picVP.Visible() || !f_.picPA.Visible()) return false;
    const std::vector<LinkControl*> links = Reachable();
    QWidget* page = f_.picPA.box().widget(); // where the page's own focus is
    long at = -1;
    for (std::size_t i = 0; i < links.size(); ++i)
        if (links[i]->control() && links[i]->control()->widget() == focus)
            at = static_cast<long>(i);
    if (at < 0 && focus != page) return false;
    for (long next = at < 0 ? (forward ? 0 : -1) : at + (forward ? 1 : -1);
         next >= 0 && next < static_cast<long>(links.size()); next += forward ? 1 : -1) {
        LinkControl* e = links[static_cast<std::size_t>(next)];
        f_.BringIntoView(e->Top(), e->Height());
        // A link the page gives no widget in view (one covered by the same picture) is passed.
        if (!e->control()) continue;
        e->control()->widget()->setFocus(Qt::TabFocusReason);
        return true;
    }
    // Back from the first link, the page itself has the focus.
    if (at >= 0 && !forward) {
        page->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

// ---- the clicks

// Laying the page out again unloads the clicked control while its click is still being
// delivered, so the work runs from the event loop once the click has returned, with the
// Tag and Caption read at the click. A press that became a drag over the page selected text
// instead.
void PageLinks::afterClick(LinkArray a, int index, Work work) {
    const LinkControl* c = array(a)(index);
    if (!c) return;
    if (f_.selection.Dragging()) return; // the press started a selection, not a click
    QTimer::singleShot(
        0, f_.widget(),
        [work = std::move(work), tag = c->Tag(),
         caption = c->IsLabel() ? c->Caption() : std::string()] { work(tag, caption); });
}

bool PageLinks::takeTagJID(const std::string& tag) {
    const std::optional<std::int32_t> jid = state::JIDFromText(tag);
    if (jid) f_.g.gJID = *jid;
    return jid.has_value();
}

// lblJT and butJB: no entry in Previous's ring, so Previous still leads back to what the tree
// opened last; the tree and the history follow the page once it is laid out. On the start
// page a link does what the start page says.
void PageLinks::showTopic(const std::string& tag) {
    if (f_.start.Showing()) {
        f_.start.lblJT_Click(tag);
        return;
    }
    if (!takeTagJID(tag)) return;
    f_.GetTopic();
    f_.topOfPage();
    f_.SDText();
}

void PageLinks::lblJT_Click(int Index) {
    afterClick(LinkArray::lblJT, Index,
               [this](const std::string& tag, const std::string&) { showTopic(tag); });
}

void PageLinks::butJB_Click(int Index) {
    afterClick(LinkArray::butJB, Index,
               [this](const std::string& tag, const std::string&) { showTopic(tag); });
}

void PageLinks::lblJN_Click(int Index) {
    afterClick(LinkArray::lblJN, Index, [this](const std::string& tag, const std::string& caption) {
        if (!takeTagJID(tag)) return;
        f_.GetTopic();
        f_.Note().SDNote(caption);
    });
}

// The same page once more, from its top; the object is not read again.
void PageLinks::imgJP_Click(int Index) {
    afterClick(LinkArray::imgJP, Index, [this](const std::string& tag, const std::string&) {
        if (!takeTagJID(tag)) return;
        f_.topOfPage();
        f_.SDText();
    });
}

// The attached-file buttons read the object themselves.
void PageLinks::butAS_Click(int Index) {
    afterClick(LinkArray::butAS, Index, [this](const std::string& tag, const std::string&) {
        page::butAS_Click(f_.g, f_.topic, tag);
    });
}

void PageLinks::butQV_Click(int Index) {
    afterClick(LinkArray::butQV, Index, [this](const std::string& tag, const std::string&) {
        page::butQV_Click(f_.g, f_.topic, tag);
    });
}

// ---- the layout's controls

bool PageLinks::ViewportVisible() const {
    return f_.picVP.Visible();
}

double PageLinks::ViewportScaleWidth() const {
    return f_.picVP.ScaleWidth();
}

double PageLinks::ViewportScaleHeight() const {
    return f_.picVP.ScaleHeight();
}

void PageLinks::SetScrollMax(std::int32_t max) {
    f_.vsbVP.setMax(max);
}

void PageLinks::SetFileScanEnabled(bool on) {
    f_.tmrFileScan.setEnabled(on);
}

void PageLinks::SetTextScanEnabled(bool on) {
    f_.tmrTextScan.setEnabled(on);
}

void PageLinks::SetMousePointer(int p) {
    f_.setMousePointer(p);
}

void PageLinks::SetScreenPointer(int p) {
    services::Screen.setMousePointer(p);
}

void PageLinks::MsgBox(std::string_view text, page::MsgIcon icon) {
    services::MsgBox(text, icon == page::MsgIcon::Critical
                               ? services::vbCritical + services::vbOKOnly
                               : services::vbOKOnly);
}

std::int32_t PageLinks::Count(LinkArray a) const {
    return array(a).Count();
}

bool PageLinks::Load(LinkArray a, std::int32_t index) {
    if (index < 1) return false;
    LinkControlArray& arr = array(a);
    if (arr(index)) return false; // loaded already
    ++changes_;
    arr.Load(index, f_.picPA.box(), order_++).setZoom(f_.picPA.Zoom());
    return true;
}

void PageLinks::Unload(LinkArray a, std::int32_t index) {
    if (index < 1) return;
    ++changes_;
    array(a).Unload(index);
    if (a == LinkArray::imgJP && f_.imgJP.Count() <= 1) pictures_.clear();
}

// A label's font is the page's, which a zoomed page shows larger.
void PageLinks::Place(LinkArray a, std::int32_t index, const page::LinkElement& e) {
    if (index < 1) return;
    ++changes_;
    LinkControl* c = array(a)(index);
    if (!c) return;
    page::LinkElement shown = e;
    shown.FontSize *= f_.picPA.Zoom();
    c->Place(shown);
}

// Decoded once a layout, however many tags show the picture: forty tags of one large picture
// would otherwise hold forty copies of its pixels.
bool PageLinks::LoadPicture(std::int32_t index, const std::string& path) {
    LinkControl* img = f_.imgJP(index);
    if (!img || index < 1) return false;
    std::optional<std::string> bytes = files::ReadFile(path);
    if (!bytes) return false;
    auto it = pictures_.find(*bytes);
    if (it == pictures_.end()) {
        QPixmap picture = forms::DecodePicture(*bytes);
        if (picture.isNull()) return false;
        it = pictures_.emplace(std::move(*bytes), std::move(picture)).first;
    }
    img->setPicture(it->second);
    return true;
}

} // namespace orb::window
