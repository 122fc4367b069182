// SPDX-License-Identifier: GPL-3.0-or-later
// Find text in topics in the real window: results from the background index, a result shown
// as a jump label shows it with its hits marked, F3 through them, and a build that stops
// when the window closes or another database opens.
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>

#include <filesystem>

#include "platform/rtf/rtf.h"
#include "window_fixture.h"

namespace {

namespace kind = orb::hdb::kind;

class FindText : public windowtest::WindowTest {
  protected:
    orb::window::frmFind& form() { return *frm.findText.Form(); }
    // Whether an index, or what a build made of one, is there once cancelled builds are over.
    bool indexes() const {
        orb::find::BackgroundBuild::WaitForCancelled();
        const auto root = std::filesystem::path(dir.path() + "cache");
        if (!std::filesystem::exists(root)) return false;
        for (const auto& e : std::filesystem::directory_iterator(root))
            if (e.is_directory()) return true;
        return false;
    }
    // Opens the find window on the database and waits for its index.
    void openFind(const std::string& query) {
        frm.mnuFindText.PerformClick();
        ASSERT_TRUE(frm.findText.Form());
        form().txtFindText.setText(query);
        ASSERT_TRUE(pumpUntil([&] { return !form().Indexing() && !form().Results().empty(); }));
    }

    static hdbpack::Database library() {
        std::string longText = "Lamps light the hall.";
        for (int i = 0; i < 80; ++i)
            longText += "\r\nfiller line " + std::to_string(i);
        longText += "\r\nThe last lamp stands at the end.";
        hdbpack::Database db;
        db.classes = {"House"};
        db.objects = {
            hdbpack::makeObject(kind::Topic, "House", "Start", 1,
                                rtf::write("Nothing here.", "Arial", 10)),
            hdbpack::makeObject(kind::Topic, "House", "Hall", 2, rtf::write(longText, "Arial", 10)),
            hdbpack::makeObject(kind::Note, "House", "Lamp note", 3, "A lamp note."),
        };
        return db;
    }
};

TEST_F(FindText, a_result_shows_its_topic_with_the_hits_marked_and_f3_steps_through_them) {
    frm.ORBinit("-db" + write("lib.hdb", library()) + " -jid1");
    ASSERT_TRUE(frm.mnuFindText.Enabled());
    openFind("lamps");
    ASSERT_EQ(form().Results().size(), 2u);
    EXPECT_EQ(form().lstFindResults.ListCount(), 2);
    EXPECT_EQ(form().Results()[0].JID, 3); // the note's title holds the word
    EXPECT_EQ(form().Results()[1].JID, 2);
    EXPECT_NE(form().Caption(), "orb"); // the loader looks for the viewer by that title
    // A screen reader reads the rows' words, not their markup, and the box by its label.
    QAccessibleInterface* list =
        QAccessible::queryAccessibleInterface(form().lstFindResults.widget());
    EXPECT_EQ(list->text(QAccessible::Name), "Topics found");
    ASSERT_GE(list->childCount(), 2);
    const QString row = list->child(list->childCount() - 1)->text(QAccessible::Name);
    EXPECT_TRUE(row.startsWith("Hall, House: ")) << row.toStdString();
    EXPECT_TRUE(row.contains("Lamps light the hall")) << row.toStdString();
    EXPECT_FALSE(row.contains(u'<')) << row.toStdString();
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(form().txtFindText.widget())->text(QAccessible::Name),
        "Find topics that contain");

    const std::int32_t historyTop = g.gHistoryTop;
    form().lstFindResults.setListIndex(1);
    form().lstFindResults.DblClick();
    EXPECT_EQ(g.gJID, 2);
    EXPECT_EQ(g.gCurrentKey, "_t2");
    EXPECT_EQ(g.gHistoryTop, historyTop); // as a jump label: no history entry
    EXPECT_EQ(pageText().rfind("Lamps light the hall.", 0), 0u);
    // "Lamps" at the top and "lamp" at the end; the first is current, in view at the top.
    ASSERT_EQ(frm.findText.Hits().size(), 2u);
    EXPECT_EQ(frm.findText.CurrentHit(), 0);
    EXPECT_EQ(frm.vsbVP.Value(), 0);

    frm.mnuNextHit.PerformClick();
    EXPECT_EQ(frm.findText.CurrentHit(), 1);
    const orb::find::HitBox last = frm.findText.Hits()[1];
    const double top = double(frm.vsbVP.Value()) * orb::page::kScrollStepTwips;
    EXPECT_GT(frm.vsbVP.Value(), 0);
    EXPECT_GE(last.Y, top);
    EXPECT_LE(last.Y2, top + frm.picVP.ScaleHeight());
    EXPECT_EQ(frm.picPA.box().Top(), -top);

    frm.mnuPreviousHit.PerformClick();
    EXPECT_EQ(frm.findText.CurrentHit(), 0);
    EXPECT_EQ(frm.vsbVP.Value(), 0); // back up to the first line, at the top of the page
    frm.mnuPreviousHit.PerformClick();
    EXPECT_EQ(frm.findText.CurrentHit(), 1); // round the page

    // A laid-out page again (a resize) keeps its marks; another topic has none.
    frm.SDText();
    EXPECT_EQ(frm.findText.Hits().size(), 2u);
    g.gJID = 1;
    frm.GetTopic();
    frm.topOfPage();
    frm.SDText();
    EXPECT_TRUE(frm.findText.Hits().empty());
    frm.mnuNextHit.PerformClick(); // nothing to step to
    EXPECT_EQ(frm.vsbVP.Value(), 0);
}

TEST_F(FindText, a_note_result_pops_up_the_note) {
    frm.ORBinit("-db" + write("lib.hdb", library()) + " -jid1");
    openFind("lamp");
    form().lstFindResults.setListIndex(0);
    form().lstFindResults.DblClick();
    EXPECT_EQ(g.gJID, 3);
    EXPECT_EQ(frm.Note().lblNoteTitle.Caption(), "Lamp note");
    EXPECT_EQ(frm.Note().lblNoteText.Caption(), "A lamp note.");
    EXPECT_EQ(pageText(), "Nothing here."); // the page stays
}

TEST_F(FindText, another_database_or_closing_the_window_stops_the_build) {
    hdbpack::Database big;
    big.classes = {"C"};
    for (int i = 1; i <= 20000; ++i)
        big.objects.push_back(hdbpack::makeObject(kind::Topic, "C", "T" + std::to_string(i), i,
                                                  rtf::write("some words", "Arial", 10)));
    const std::string bigPath = write("big.hdb", big);
    const std::string small = write("lib.hdb", library());

    frm.ORBinit("-db" + bigPath + " -jid1");
    frm.mnuFindText.PerformClick();
    ASSERT_TRUE(form().Indexing());
    EXPECT_TRUE(form().prgFindIndex.Visible());
    form().window()->close();
    EXPECT_FALSE(form().Indexing());
    EXPECT_FALSE(form().Visible());
    EXPECT_FALSE(indexes());

    frm.mnuFindText.PerformClick();
    ASSERT_TRUE(form().Indexing());
    frm.ORBinit("-db" + small + " -jid1");
    EXPECT_FALSE(form().Indexing());
    EXPECT_FALSE(indexes());
    EXPECT_TRUE(form().Results().empty());
    // The window opened again searches the database open now.
    openFind("hall");
    EXPECT_EQ(form().Results()[0].JID, 2);
}

} // namespace
