// SPDX-License-Identifier: GPL-3.0-or-later
// The tree commands and the page's links on the real main window: the wiring from controls
// to handlers and from handlers to the window's page, tree, status bar and note window.
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/trusted_dir.h"
#include "tests/viewer/window/window_fixture.h"

namespace {

using hdbpack::makeObject;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using windowtest::WindowTest;
namespace kind = orb::hdb::kind;
namespace fs = std::filesystem;

std::string longTopic(const std::string& first) {
    std::string rtf = "{\\rtf1 " + first + "\\par ";
    for (int i = 0; i < 60; ++i)
        rtf += "line " + std::to_string(i) + "\\par ";
    return rtf + "}";
}

// Alpha: a long topic with links, a topic, a note. Beta: a program, a PDF file, a topic.
hdbpack::Database tour() {
    hdbpack::Database db;
    db.classes = {"Alpha", "Beta"};
    db.objects = {
        makeObject(kind::Topic, "Alpha", "One", 1,
                   longTopic("first <jt=to two,2> then <jn=the note whose caption runs on "
                             "and on over the right edge of any page this window can "
                             "show so that it is split,5> and <qv=html,7> and <qv=pdf,7>")),
        makeObject(kind::Topic, "Alpha", "Two", 2, "{\\rtf1 second page\\par}"),
        makeObject(kind::Note, "Alpha", "  Side note ", 5, "the note text"),
        makeObject(kind::Program, "Beta", "Setup", 6, "#!/bin/sh\n"),
        makeObject(kind::Pdf, "Beta", "Manual", 7, "%PDF-1.4 tiny"),
        makeObject(kind::Topic, "Beta", "Eight", 8, "{\\rtf1 eighth page\\par}"),
    };
    return db;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A left click as the user gives it: press and release inside the widget.
void click(QWidget* w) {
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
    QApplication::processEvents();
}

class TreeCommands : public WindowTest {
  protected:
    TreeCommands() {
        g.gPdfPath = trusted.program("pdf-reader");
        g.gViewPath = trusted.program("viewer");
        fakes.clock->time = "10:20:42";
        frm.ORBinit("-db" + write("Tour.hdb", tour()) + " -jid1");
    }

    // Selects the node of key and double-clicks it through the tree's own event.
    void doubleClick(const std::string& key) {
        forms::Node* n = frm.tvwAll.Nodes.Item(key);
        ASSERT_NE(n, nullptr) << key;
        frm.tvwAll.setSelectedItem(n);
        ASSERT_TRUE(frm.tvwAll.DblClick);
        frm.tvwAll.DblClick();
    }
    void press(orb::window::SoftButton& b) {
        ASSERT_TRUE(b.Click);
        b.Click();
    }
    std::string status() const { return frm.stbORB.SimpleText(); }
    std::vector<std::string> tempFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind("orb", 0) == 0)
                names.push_back(e.path().filename().string());
        return names;
    }

    const std::vector<services::ProgramStart>& started = fakes.programs->starts;
    testsupport::TrustedDir trusted; // the programs the settings name
};

TEST_F(TreeCommands, DoubleClickOnATopicShowsItWithItsPathAndPosition) {
    ASSERT_THAT(pageText(), HasSubstr("first"));
    doubleClick("_t2");
    EXPECT_EQ(pageText(), "second page");
    EXPECT_EQ(status(), "/Alpha/Two");
    EXPECT_EQ(g.gHistoryTop, 1);
    EXPECT_EQ(g.gHistory[1].JID, 2);
    EXPECT_EQ(frm.tree.position.mTreeParentIndex, frm.tvwAll.Nodes.Item("_cAlpha")->Index());
    EXPECT_EQ(frm.tree.position.mTreeSiblingPos, 2);
    EXPECT_EQ(frm.tvwAll.DropHighlight(), frm.tvwAll.Nodes.Item("_t2"));
}

TEST_F(TreeCommands, DoubleClickOnTheRootOrAClassOpensNothing) {
    const std::string shown = status(); // the path of the topic the page shows
    for (const char* key : {"_cClasses", "_cBeta"}) {
        SCOPED_TRACE(key);
        doubleClick(key);
        EXPECT_THAT(pageText(), HasSubstr("first"));
        EXPECT_EQ(status(), shown);
        EXPECT_EQ(g.gHistoryTop, 0);
    }
}

TEST_F(TreeCommands, ANoteNodePopsUpTheNoteTitledWithTheTrimmedNodeText) {
    doubleClick("_n5");
    EXPECT_TRUE(frm.Note().Visible());
    EXPECT_EQ(frm.Note().lblNoteTitle.Caption(), "Side note");
    EXPECT_EQ(frm.Note().lblNoteText.Caption(), "the note text");
    EXPECT_THAT(pageText(), HasSubstr("first")); // the page keeps its topic
}

// A link takes no slot in Previous's ring; the tree and the status bar follow the page.
TEST_F(TreeCommands, JumpLabelShowsTheTopicWithoutAPreviousSlotAndTheTreeFollows) {
    doubleClick("_t1");
    frm.vsbVP.setValue(2);
    ASSERT_GE(static_cast<std::size_t>(frm.lblJT.Count()), 2u);
    ASSERT_EQ(frm.lblJT(1)->Tag(), "2");
    // Through the label's own mouse events; the layout it starts unloads that label.
    click(frm.lblJT(1)->widget());
    EXPECT_EQ(pageText(), "second page");
    EXPECT_EQ(g.gJID, 2);
    EXPECT_EQ(frm.vsbVP.Value(), 0);
    EXPECT_EQ(frm.picPA.box().Top(), 0);
    EXPECT_EQ(g.gHistoryTop, 1);
    EXPECT_EQ(frm.tvwAll.SelectedItem(), frm.tvwAll.Nodes.Item("_t2"));
    EXPECT_EQ(status(), "/Alpha/Two");
}

TEST_F(TreeCommands, SplitNoteLabelTitlesTheNoteWithItsOwnWordsAndKeepsThePage) {
    ASSERT_GE(static_cast<std::size_t>(frm.lblJN.Count()), 3u)
        << "the note caption should have been split";
    orb::window::LinkControl& second = *frm.lblJN(2);
    const std::string words = second.Caption();
    ASSERT_FALSE(words.empty());
    EXPECT_THAT(std::string("the note whose caption runs on and on over the right edge of any "
                            "page this window can show so that it is split"),
                Not(::testing::Eq(words)));
    click(second.widget());
    EXPECT_TRUE(frm.Note().Visible());
    EXPECT_EQ(frm.Note().lblNoteTitle.Caption(), words);
    EXPECT_EQ(frm.Note().lblNoteText.Caption(), "the note text");
    EXPECT_EQ(g.gJID, 5);
    EXPECT_THAT(pageText(), HasSubstr("first"));
}

TEST_F(TreeCommands, QuickViewButtons) {
    // Four letters of type: the JID text starts with the fourth and reads as 0, so nothing
    // is written and nothing started.
    ASSERT_GE(static_cast<std::size_t>(frm.butQV.Count()), 3u);
    ASSERT_EQ(frm.butQV(1)->Tag(), "html7");
    click(frm.butQV(1)->widget());
    EXPECT_THAT(tempFiles(), IsEmpty());
    EXPECT_THAT(started, IsEmpty());
    // The stored file is read through the spelling the database was found under, though the
    // request named it in lower case.
    click(frm.butQV(2)->widget());
    EXPECT_THAT(tempFiles(), ElementsAre("orb42.pdf"));
    EXPECT_EQ(slurp(dir.path() + "orb42.pdf"), "%PDF-1.4 tiny");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, g.gPdfPath);
    EXPECT_THAT(started[0].arguments, ElementsAre(dir.path() + "orb42.pdf"));
}

TEST_F(TreeCommands, ForwardAndBackwardStepThroughTheTreeFromBothEnds) {
    struct Press {
        const char* button;
        const char* status; // "" : the press reset the position and opened nothing
    };
    fakes.messageBoxes->answer = services::vbNo;
    const Press presses[] = {
        {"back", "/Beta/Eight"},
        {"back", "/Beta/Manual"},
        {"back", "/Beta/Setup"},
        {"back", "/Alpha/  Side note"},
        {"back", "/Alpha/Two"},
        {"back", "/Alpha/One"},
        {"back", ""},
        {"back", "/Beta/Eight"},
        {"fwd", ""},
        {"fwd", "/Alpha/One"},
        {"fwd", "/Alpha/Two"},
        {"fwd", "/Alpha/  Side note"},
        {"fwd", "/Beta/Setup"},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(std::string(p.button) + " " + p.status);
        const std::string before = status();
        press(std::string(p.button) == "fwd" ? *frm.butForward : *frm.butBackward);
        EXPECT_EQ(status(), *p.status ? std::string(p.status) : before);
    }
    EXPECT_EQ(pageText(), "second page"); // neither a note nor a program replaces the page
}

TEST_F(TreeCommands, SteppingOntoAProgramAsksAndStartsOnlyOnYes) {
    fakes.messageBoxes->answer = services::vbNo;
    doubleClick("_n5");
    fakes.messageBoxes->calls.clear();
    press(*frm.butForward);
    EXPECT_EQ(status(), "/Beta/Setup");
    ASSERT_EQ(fakes.messageBoxes->calls.size(), 1u);
    EXPECT_THAT(fakes.messageBoxes->calls[0].prompt, HasSubstr("\"Setup\""));
    EXPECT_EQ(fakes.messageBoxes->calls[0].style,
              services::vbYesNo + services::vbQuestion + services::vbDefaultButton2);
    EXPECT_THAT(started, IsEmpty());
    EXPECT_THAT(tempFiles(), IsEmpty());

    fakes.messageBoxes->answer = services::vbYes;
    press(*frm.butBackward);
    press(*frm.butForward);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, dir.path() + "orb42.exe");
    EXPECT_THAT(started[0].arguments, IsEmpty());
    EXPECT_EQ(fs::status(started[0].program).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(TreeCommands, PreviousReturnsToTheFirstTopicAtItsScrollValue) {
    doubleClick("_t1");
    ASSERT_GE(frm.vsbVP.Max(), 3);
    frm.vsbVP.setValue(3);
    doubleClick("_t2");
    ASSERT_EQ(pageText(), "second page");
    press(*frm.butPrevious);
    EXPECT_EQ(pageText().rfind("first", 0), 0u);
    EXPECT_EQ(frm.vsbVP.Value(), 3);
    EXPECT_EQ(frm.picPA.box().Top(), -750);
    EXPECT_EQ(g.gHistoryTop, 1);
    EXPECT_EQ(status(), "/Alpha/One"); // the tree and the status bar follow the page
    EXPECT_EQ(frm.tvwAll.SelectedItem(), frm.tvwAll.Nodes.Item("_t1"));
}

TEST_F(TreeCommands, FoldAndUnfoldOnlyWhileTheTabStripIsVisible) {
    forms::Node* alpha = frm.tvwAll.Nodes.Item("_cAlpha");
    forms::Node* root = frm.tvwAll.Nodes.Item(1);
    frm.tabORB.setSelectedItem(2);
    frm.mnuExpandClasses.PerformClick();
    EXPECT_TRUE(alpha->Expanded());
    EXPECT_EQ(frm.tabORB.SelectedItem(), 1);
    EXPECT_TRUE(frm.tvwAll.Visible());
    EXPECT_FALSE(frm.fraSearch.Visible());
    frm.mnuCollapseClasses.PerformClick();
    EXPECT_FALSE(alpha->Expanded());
    EXPECT_TRUE(root->Expanded());

    frm.sldORB.setValue(100); // the side panel collapses
    ASSERT_FALSE(frm.tabORB.Visible());
    frm.mnuExpandClasses.PerformClick();
    EXPECT_FALSE(alpha->Expanded());
}

TEST_F(TreeCommands, RightButtonPopsUpTheObjectTreeMenu) {
    ASSERT_TRUE(frm.tvwAll.MouseDown);
    frm.tvwAll.MouseDown(1, 0, 100, 100);
    EXPECT_FALSE(frm.mnuObjectTree.menu()->isVisible());
    frm.tvwAll.MouseDown(2, 0, 100, 100);
    EXPECT_TRUE(frm.mnuObjectTree.menu()->isVisible());
    frm.mnuObjectTree.menu()->hide();
}

} // namespace
