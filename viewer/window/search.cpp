#include "viewer/window/search.h"

#include <exception>
#include <memory>

#include "platform/text/vbstring.h"
#include "viewer/window/frmorb.h"
#include "viewer/window/search_logic.h"

namespace orb::window {
namespace {

class SearchCommands {
  public:
    explicit SearchCommands(frmorb& f) : f_(f), g(f.g) {}

    // No test for an open database: the panel shows even before one is loaded.
    void butSearch_Click() {
        f_.tvwAll.setVisible(false);
        f_.tabORB.setSelectedItem(2);
        f_.fraSearch.setVisible(true);
    }

    void txtKeyword_Change() {
        if (auto row = SearchTyped(g, f_.txtKeyword.Text())) f_.lstKeywords.setListIndex(*row);
    }

    void lstKeywords_DblClick() {
        if (!g.gDBFile.isOpen()) return;
        if (text::Trim(f_.lstKeywords.Text()).empty()) return;
        f_.lstTopicTitles.Clear();
        butShowTopics_Click();
    }

    // Show Topics: the sorted list places each title; its record number travels with it.
    void butShowTopics_Click() {
        for (auto& t : TopicsOfKeywordRow(g, f_.lstKeywords.ListIndex())) {
            f_.lstTopicTitles.AddItem(std::move(t.Title));
            f_.lstTopicTitles.setItemData(f_.lstTopicTitles.NewIndex(), t.TopicRecNo);
        }
    }

    void lstTopicTitles_Click() {
        if (g.gDBFile.isOpen()) butViewTopic_Click();
    }

    // View Topic: the topic becomes current and the page timer lays it out. It is not an
    // opening: no history slot, the tree's selection and the status bar stay.
    void butViewTopic_Click() {
        try {
            g.gTopicText.clear();
            const int row = f_.lstTopicTitles.ListIndex();
            if (row < 0) return; // no title selected: nothing to show
            if (!ViewTopicRecord(g, f_.lstTopicTitles.ItemData(row))) return;
            f_.GetTopic();
            // A slider at the far right hides the page; bring it back to the middle.
            if (auto v = ViewTopicSlider(f_.ScaleWidth(), f_.sldORB.Value())) {
                f_.sldORB.setValue(*v);
                f_.SetUI();
            }
            g.gLayoutBusy = state::False;
            f_.tmrTextScan.setEnabled(true);
        } catch (const std::exception&) {
            // Any failure ends the action; the page stays as it was.
        }
    }

  private:
    frmorb& f_;
    state::ViewerState& g;
};

} // namespace

void attachSearchCommands(frmorb& f) {
    auto s = std::make_shared<SearchCommands>(f);
    frmorb::Commands& c = f.cmd;
    c.butSearch_Click = [s] { s->butSearch_Click(); };
    c.mnuFind_Click = [s] { s->butSearch_Click(); };
    c.txtKeyword_Change = [s] { s->txtKeyword_Change(); };
    c.lstKeywords_DblClick = [s] { s->lstKeywords_DblClick(); };
    c.butShowTopics_Click = [s] { s->butShowTopics_Click(); };
    c.lstTopicTitles_Click = [s] { s->lstTopicTitles_Click(); };
    c.butViewTopic_Click = [s] { s->butViewTopic_Click(); };
}

} // namespace orb::window
