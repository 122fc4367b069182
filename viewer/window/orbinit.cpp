// SPDX-License-Identifier: GPL-3.0-or-later
// Requests to the viewer: the invocation text from the command line or a hand-over, and the
// two timers that take up hand-overs and deferred layouts.
#include "platform/instance/activation.h"
#include "platform/services/services.h"
#include "platform/text/translate.h"
#include "viewer/state/handover.h"
#include "viewer/state/invocation.h"
#include "viewer/window/frmorb.h"

namespace orb::window {

void frmorb::GetTopic() {
    topic.GetTopic();
}

void frmorb::SDText() {
    page::TopicSource& shown = start.Showing() ? static_cast<page::TopicSource&>(start) : topic;
    page::PageContext ctx{g, picPA, links, shown};
    page::SDText(ctx);
    links.FitPageToLinks();
    links.ShowInView();
    findText.PageLaidOut();
    findBar.PageLaidOut();
    reader.PageLaidOut();
    selection.PageLaidOut();
    go.PageLaidOut();
}

void frmorb::ORBinit(const std::string& loadDB) {
    // The first call carries out the command line; every later one is a request to the
    // viewer that runs. Requests that come while this one runs wait for it.
    const bool running = started_;
    initRunning_ = true;
    struct Done {
        frmorb& f;
        ~Done() {
            f.started_ = true;
            f.initRunning_ = false;
        }
    } done{*this};
    const std::string previousPath = g.gDBPath;
    const std::int32_t previousJID = g.gJID;
    const state::InitPlan plan = ApplyInvocation(g, loadDB);

    auto clipboardAsTopic = [this] {
        start.Leave();
        go.NoTopic();
        txtEditor.setText(services::Clipboard.GetText());
    };

    switch (plan.branch) {
    case state::InitBranch::ShowAndArrange:
        Show();
        SetUI();
        if (!g.gDBFile.isOpen()) start.Show(); // a running viewer keeps what it shows
        return;
    case state::InitBranch::Usage:
        Show();
        tmrTextScan.setEnabled(false);
        services::MsgBox(text::Tr("orb::state", state::kUsageMessage.data()),
                         services::vbCritical + services::vbOKOnly);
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

    // A request to a viewer that runs already keeps what it shows when the file it names
    // cannot be loaded; only a first start ends on a file that is no database.
    if (!loadNamedDatabase(running)) {
        if (running) {
            g.gDBPath = previousPath;
            g.gJID = previousJID;
        }
        return;
    }
    if (plan.keywordBeforeLoad) {
        fraSearch.setVisible(true);
        txtKeyword.setText(plan.keyword);
    }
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
        // The keyword the text selected lists its topics, as the list itself would.
        search.lstKeywords_DblClick();
        Show();
        start.Show();
        break;
    case state::AfterLoad::ShowWindow:
    case state::AfterLoad::None:
        Show();
        start.Show(); // no topic named: the start page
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
    // The loader that wrote the file brings the window forward itself, where the desktop lets
    // it.
    if (auto text = ScanHandOver(g, handOverDir)) queueRequest({*text, {}}, false);
}

void frmorb::TakeRequest(instance::Request request) {
    queueRequest(std::move(request), true);
}

void frmorb::queueRequest(instance::Request request, bool activate) {
    requests_.push_back({std::move(request), activate});
    runRequests();
}

void frmorb::runRequests() {
    if (takingRequests_ || initRunning_ || !started_) return;
    takingRequests_ = true;
    while (!requests_.empty()) {
        Pending next = std::move(requests_.front());
        requests_.pop_front();
        // A resize the page timer has not yet arranged: the request's page would be laid out
        // for the old size, and that layout stops the timer, so the window would never be
        // arranged for the size it has.
        if (g.gResizePending) SetUI();
        ORBinit(next.request.text);
        if (next.activate) instance::ActivateWindow(widget(), next.request.activationToken);
    }
    takingRequests_ = false;
}

void frmorb::tmrTextScan_Timer() {
    if (g.gResizePending) SetUI();
    if (!g.gLayoutBusy) SDText();
}

} // namespace orb::window
