// The tree's commands on the real window: the window hands navigation its tree, its counters
// and one callback for each control the commands read or write.
#include "viewer/window/tree_commands.h"

#include <memory>

#include "platform/forms/menu.h"
#include "viewer/page/attach_confirm.h"
#include "viewer/window/frmorb.h"
#include "viewer/window/navigation.h"

namespace orb::window {

// Connects the tree and toolbar commands to the main window. attachTreeCommands fills one
// navigation context with callbacks that read or drive the window's controls, then stores commands
// in f.cmd that pass this context to the navigation functions. A command therefore runs from the
// window into navigation and back through the callbacks. The note window is made on first use and
// kept for later notes.
frmNote& frmorb::Note() {
    if (!note_) note_ = std::make_unique<frmNote>(g, *this);
    return *note_;
}

// The callbacks and the context refer to f itself, so the window must outlive every command stored
// here.
void attachTreeCommands(frmorb& f) {
    f.attachServices.confirm = page::ConfirmByMsgBox;

    // Shared by all the commands below: each holds a copy of the pointer, so the context lives
    // until the last of them is gone. Its own callbacks capture only f and not ctx, which would
    // make a cycle that never frees it.
    auto ctx = std::make_shared<NavigationContext>(f.tvwAll, f.treePosition, f.g);
    ctx->setStatusText = [&f](const std::string& s) { f.stbORB.setSimpleText(s); };
    ctx->scrollValue = [&f] { return static_cast<std::int32_t>(f.vsbVP.Value()); };
    ctx->setScrollValue = [&f](std::int32_t v) { f.vsbVP.setValue(v); };
    ctx->pageTop = [&f] { return static_cast<double>(f.picPA.box().Top()); };
    // The cast drops the fraction towards zero: -12.7 becomes -12.
    ctx->setPageTop = [&f](double t) { f.setPageTop(static_cast<int>(t)); };
    ctx->getTopic = [&f] { f.GetTopic(); };
    ctx->sdText = [&f] { f.SDText(); };
    // Note() is called inside the callback, so no note window is made until a note is opened.
    ctx->sdNote = [&f](const std::string& title) { f.Note().SDNote(title); };
    // attachServices is read from f at each call, so the confirm function set above, or a later
    // replacement, is the one used.
    ctx->openAttachment = [&f](const std::string& icon, const std::string& text) {
        page::OpenAttachedFile(f.g, icon, text, f.attachServices);
    };
    ctx->pageVisible = [&f] { return f.picPA.Visible(); };
    ctx->focusPage = [&f] { f.picPA.SetFocus(); };
    ctx->tabVisible = [&f] { return f.tabORB.Visible(); };
    ctx->showTopics = [&f](std::int32_t start, std::int32_t flag) { f.ShowTopics(start, flag); };
    ctx->showContents = [&f] {
        f.tabORB.setSelectedItem(1);
        f.tvwAll.setVisible(true);
        f.fraSearch.setVisible(false);
    };
    ctx->popupObjectTree = [&f](int x, int y) {
        forms::PopupMenu(f.mnuObjectTree, f.tvwAll, x, y);
    };

    // A reference, so the assignments land in the window's own command table.
    frmorb::Commands& c = f.cmd;
    c.OpenTopic = [ctx] { OpenTopic(*ctx); };
    c.tvwAll_DblClick = [ctx] { tvwAll_DblClick(*ctx); };
    c.tvwAll_MouseDown = [ctx](int button, int shift, int x, int y) {
        tvwAll_MouseDown(*ctx, button, shift, x, y);
    };
    c.mnuOpenObject_Click = [ctx] { mnuOpenObject_Click(*ctx); };
    c.mnuCollapseClasses_Click = [ctx] { mnuCollapseClasses_Click(*ctx); };
    c.mnuExpandClasses_Click = [ctx] { mnuExpandClasses_Click(*ctx); };
    c.butForward_Click = [ctx] { butForward_Click(*ctx); };
    c.butBackward_Click = [ctx] { butBackward_Click(*ctx); };
    c.butPrevious_Click = [ctx] { butPrevious_Click(*ctx); };

    // The link handlers are attached in the same call, so one call to this function sets up both
    // groups.
    attachLinkCommands(f);
}

} // namespace orb::window
