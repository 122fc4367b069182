// The page's link controls: a click shows a topic, pops up a note, draws the page again or
// hands an attached file on. The controls' Tags carry the JIDs the layout gave them.
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "viewer/page/attach.h"
#include "viewer/state/jid.h"
#include "viewer/window/frmorb.h"
#include "viewer/window/tree_commands.h"

namespace orb::window {
namespace {

template <class T> const T* element(const std::vector<std::unique_ptr<T>>& arr, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= arr.size()) return nullptr;
    return arr[static_cast<std::size_t>(index)].get();
}

// Makes a Tag's JID gJID; false when it does not fit in 32 bits, and the click then does
// nothing.
bool takeTagJID(frmorb& f, const std::string& tag) {
    const std::optional<std::int32_t> jid = state::JIDFromText(tag);
    if (jid) f.g.gJID = *jid;
    return jid.has_value();
}

// Laying the page out again unloads the clicked control while its click is still being
// delivered, so the work runs from the event loop once the click has returned, with the
// Tag and Caption read at the click.
void afterClick(frmorb& f, std::function<void()> work) {
    QTimer::singleShot(0, f.widget(), std::move(work));
}

// lblJT and butJB: no history entry and the tree is not touched, so Previous still leads
// back to what the tree opened last.
void showTopic(frmorb& f, const std::string& tag) {
    if (!takeTagJID(f, tag)) return;
    f.GetTopic();
    f.topOfPage();
    f.SDText();
}

void popUpNote(frmorb& f, const std::string& tag, const std::string& caption) {
    if (!takeTagJID(f, tag)) return;
    f.GetTopic();
    f.Note().SDNote(caption);
}

// The same page once more, from its top; the object is not read again.
void redrawFromPicture(frmorb& f, const std::string& tag) {
    if (!takeTagJID(f, tag)) return;
    f.topOfPage();
    f.SDText();
}

// The attached-file buttons read the object themselves.
template <class Click> void attachedFile(frmorb& f, const std::string& tag, Click click) {
    click(f.g, f.topic, tag, f.attachServices);
}

template <class T, class Work>
std::function<void(int)> onClick(frmorb& f, std::vector<std::unique_ptr<T>> frmorb::*arr,
                                 Work work) {
    return [&f, arr, work](int Index) {
        const T* c = element(f.*arr, Index);
        if (!c) return;
        std::string tag = c->Tag();
        std::string caption;
        if constexpr (std::is_same_v<T, forms::Label>) caption = c->Caption();
        afterClick(f, [&f, work, tag = std::move(tag), caption = std::move(caption)] {
            work(f, tag, caption);
        });
    };
}

} // namespace

void attachLinkCommands(frmorb& f) {
    frmorb::Commands& c = f.cmd;
    auto show = [](frmorb& w, const std::string& tag, const std::string&) { showTopic(w, tag); };
    c.lblJT_Click = onClick(f, &frmorb::lblJT, show);
    c.butJB_Click = onClick(f, &frmorb::butJB, show);
    c.lblJN_Click = onClick(f, &frmorb::lblJN, popUpNote);
    c.imgJP_Click =
        onClick(f, &frmorb::imgJP, [](frmorb& w, const std::string& tag, const std::string&) {
            redrawFromPicture(w, tag);
        });
    c.butAS_Click =
        onClick(f, &frmorb::butAS, [](frmorb& w, const std::string& tag, const std::string&) {
            attachedFile(w, tag, page::butAS_Click);
        });
    c.butQV_Click =
        onClick(f, &frmorb::butQV, [](frmorb& w, const std::string& tag, const std::string&) {
            attachedFile(w, tag, page::butQV_Click);
        });
}

} // namespace orb::window
