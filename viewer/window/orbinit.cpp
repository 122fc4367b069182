// SPDX-License-Identifier: GPL-3.0-or-later
// Requests to the viewer: the invocation text from the command line or a hand-over, and the
// two timers that take up hand-overs and deferred layouts.
#include <cstdio>

#include "platform/files/reason.h"
#include "platform/services/services.h"
#include "viewer/state/handover.h"
#include "viewer/state/invocation.h"
#include "viewer/window/frmorb.h"

namespace orb::window {

void frmorb::GetTopic() {
    topic.GetTopic();
}

void frmorb::SDText() {
    page::PageContext ctx{g, picPA, links, topic};
    page::SDText(ctx);
    links.FitPageToLinks();
    links.ShowInView();
    findText.PageLaidOut();
    reader.PageLaidOut();
    selection.PageLaidOut();
}

void frmorb::ORBinit(const std::string& loadDB) {
    const state::InitPlan plan = ApplyInvocation(g, loadDB);

    auto clipboardAsTopic = [this] { txtEditor.setText(services::Clipboard.GetText()); };

    switch (plan.branch) {
    case state::InitBranch::ShowAndArrange:
        Show();
        SetUI();
        return;
    case state::InitBranch::Usage:
        Show();
        tmrTextScan.setEnabled(false);
        services::MsgBox(state::kUsageMessage, services::vbCritical + services::vbOKOnly);
        return;
    case state::InitBranch::ShowTopic:
        GetTopic();
        g.gLayoutBusy = state::False;
        topOfPage();
        SDText();
        return;
    case state::InitBranch::ShowClipboard:
        g.gLayoutBusy = state::False;
        g.gFontName = std::string(state::kClipboardFontName);
        g.gFontSize = state::kClipboardFontSize;
        topOfPage();
        clipboardAsTopic();
        SDText();
        return;
    case state::InitBranch::Load:
        break;
    }

    if (plan.keywordBeforeLoad) {
        fraSearch.setVisible(true);
        txtKeyword.setText(plan.keyword);
    }
    g.gDBFile.close();
    if (const std::string path = state::ResolvePathCase(g.gDBPath); !g.gDBFile.open(path)) {
        const std::string why = files::WhyUnreadable(path);
        std::fprintf(stderr, "orb: cannot open %s: %s\n", path.c_str(),
                     why.empty() ? "it is no regular file" : why.c_str());
        // Abandoned: no database is open now. A viewer that was never shown is shown, so a
        // start with a wrong path does not leave an invisible process behind.
        if (!Visible()) {
            Show();
            SetUI();
        }
        return;
    }
    if (!orbDBLoad()) return; // the program is ending
    SetMenuStatus(state::True);
    SetUI();
    ShowTopics(1, state::True);
    g.gLayoutBusy = state::True;

    switch (plan.after) {
    case state::AfterLoad::Clipboard:
        Show();
        clipboardAsTopic();
        g.gLayoutBusy = state::False;
        topOfPage();
        SDText();
        break;
    case state::AfterLoad::KeywordSearch:
        sldORB.setValue(ScaleWidth() / 2);
        tvwAll.setVisible(false);
        tabORB.setSelectedItem(2);
        fraSearch.setVisible(true);
        // The load emptied the keyword list; a box that holds the keyword already (typed
        // before, or put there ahead of loading the same file again) raises no change, so
        // the search runs here instead.
        if (txtKeyword.Text() == plan.keyword)
            search.txtKeyword_Change();
        else
            txtKeyword.setText(plan.keyword);
        Show();
        break;
    case state::AfterLoad::ShowWindow:
    case state::AfterLoad::None:
        Show();
        break;
    case state::AfterLoad::Topic: {
        Show();
        GetTopic();
        g.gLayoutBusy = state::False;
        topOfPage();
        SDText();
        ShowTopics(1, state::False);
        if (forms::Node* root = tvwAll.Nodes.Item(1)) root->setExpanded(true);
        // A JID missing from the index has no node to show.
        if (forms::Node* shown = tvwAll.Nodes.Item(g.gCurrentKey)) shown->EnsureVisible();
        break;
    }
    }
}

void frmorb::tmrFileScan_Timer() {
    if (auto text = ScanHandOver(g, handOverDir)) ORBinit(*text);
}

void frmorb::tmrTextScan_Timer() {
    if (g.gResizePending) SetUI();
    if (!g.gLayoutBusy) SDText();
}

} // namespace orb::window
