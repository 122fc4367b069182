#include "viewer/window/page_links.h"

#include <QTimer>

#include <cmath>
#include <optional>

#include "platform/files/files.h"
#include "platform/forms/colour.h"
#include "platform/forms/cursor.h"
#include "platform/services/services.h"
#include "viewer/page/attach.h"
#include "viewer/render/link_pictures.h"
#include "viewer/state/jid.h"
#include "viewer/window/frmorb.h"

namespace orb::window {
namespace {

using page::LinkArray;

// Calls fn with the window's array of kind a.
template <class F> decltype(auto) withArray(frmorb& f, LinkArray a, F&& fn) {
    switch (a) {
    case LinkArray::lblJT:
        return fn(f.lblJT);
    case LinkArray::lblJN:
        return fn(f.lblJN);
    case LinkArray::butJB:
        return fn(f.butJB);
    case LinkArray::butAS:
        return fn(f.butAS);
    case LinkArray::butQV:
        return fn(f.butQV);
    case LinkArray::imgJP:
        break;
    }
    return fn(f.imgJP);
}

void style(forms::Label& l, LinkArray a) {
    l.setAutoSize(false);
    l.setWordWrap(false);
    l.setUseMnemonic(false); // "&" shows as is
    l.setForeColor(a == LinkArray::lblJT ? page::kJumpLabelColour : page::kNoteLabelColour);
    l.setBackColor(forms::kSystemWindow);
    l.setFontName("MS Sans Serif");
    l.setFontSize(9.75);
    l.setFontUnderline(true);
    l.setMousePointer(forms::vbArrowQuestion);
    l.setAutoSize(true);
}

void style(forms::CommandButton& b, LinkArray a) {
    b.setWidth(315);
    b.setHeight(315);
    b.setPicture(render::LinkButtonPicture(a));
    b.setMousePointer(forms::vbArrowQuestion);
}

void style(forms::Image&, LinkArray) {}

// A hidden element of kind a on the page, styled as the kind's template.
template <class T> std::unique_ptr<T> makeElement(frmorb& f, LinkArray a) {
    auto c = std::make_unique<T>(&f.picPA.box());
    c->setVisible(false);
    style(*c, a);
    return c;
}

template <class Array> using ElementOf = std::remove_pointer_t<decltype(std::declval<Array&>()(0))>;

} // namespace

void PageLinks::MakeTemplates() {
    for (LinkArray a : page::kLinkArrays)
        withArray(f_, a, [&](auto& arr) {
            arr.Load(0, makeElement<ElementOf<std::remove_reference_t<decltype(arr)>>>(f_, a));
        });
}

// ---- the clicks

// Laying the page out again unloads the clicked control while its click is still being
// delivered, so the work runs from the event loop once the click has returned, with the
// Tag and Caption read at the click.
void PageLinks::afterClick(LinkArray a, int index, Work work) {
    std::optional<std::pair<std::string, std::string>> read;
    withArray(f_, a, [&](auto& arr) {
        if (const auto* c = arr(index)) {
            std::string caption;
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*c)>, forms::Label>)
                caption = c->Caption();
            read.emplace(c->Tag(), std::move(caption));
        }
    });
    if (!read) return;
    QTimer::singleShot(0, f_.widget(), [work = std::move(work), read = std::move(*read)] {
        work(read.first, read.second);
    });
}

bool PageLinks::takeTagJID(const std::string& tag) {
    const std::optional<std::int32_t> jid = state::JIDFromText(tag);
    if (jid) f_.g.gJID = *jid;
    return jid.has_value();
}

// lblJT and butJB: no history entry and the tree is not touched, so Previous still leads
// back to what the tree opened last.
void PageLinks::showTopic(const std::string& tag) {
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
    return withArray(f_, a, [](const auto& arr) { return arr.Count(); });
}

bool PageLinks::Load(LinkArray a, std::int32_t index) {
    if (index < 1) return false;
    return withArray(f_, a, [&](auto& arr) {
        if (arr(index)) return false; // loaded already
        arr.Load(index, makeElement<ElementOf<std::remove_reference_t<decltype(arr)>>>(f_, a));
        return true;
    });
}

void PageLinks::Unload(LinkArray a, std::int32_t index) {
    if (index < 1) return;
    withArray(f_, a, [index](auto& arr) { arr.Unload(index); });
    if (a == LinkArray::imgJP && f_.imgJP.Count() <= 1) pictures_.clear();
}

void PageLinks::Place(LinkArray a, std::int32_t index, const page::LinkElement& e) {
    if (index < 1) return;
    withArray(f_, a, [&](auto& arr) {
        auto* c = arr(index);
        if (!c) return;
        c->setLeft(static_cast<int>(std::lround(e.Left)));
        c->setTop(static_cast<int>(std::lround(e.Top)));
        c->setTag(e.Tag);
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*c)>, forms::Label>) {
            c->setBackColor(e.BackColor);
            c->setFontName(e.FontName);
            c->setFontSize(e.FontSize);
            c->setCaption(e.Caption);
        }
        c->setVisible(e.Visible);
    });
}

// Decoded once a layout, however many tags show the picture: forty tags of one large picture
// would otherwise hold forty copies of its pixels.
bool PageLinks::LoadPicture(std::int32_t index, const std::string& path) {
    forms::Image* img = f_.imgJP(index);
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
