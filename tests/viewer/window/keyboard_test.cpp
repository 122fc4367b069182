// SPDX-License-Identifier: GPL-3.0-or-later
// The main window from the keyboard alone: the menus' keys and mnemonics, the links on the
// page by Tab and Space, and Enter, which the loader sends to the window, acting nowhere.
#include <QApplication>
#include <QMenuBar>
#include <QTest>

#include <gmock/gmock.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/viewer/window/window_fixture.h"
#include "viewer/window/frmabout.h"
#include "viewer/window/key_list.h"

namespace {

using hdbpack::makeObject;
using windowtest::WindowTest;
namespace kind = orb::hdb::kind;

// Topic 1 has a jump, a note label and a jump button at its top and a jump far below, past
// what the window shows.
hdbpack::Database links() {
    std::string rtf = "{\\rtf1 start <jt=to two,2> and <jn=a note,5> and <jb=2>\\par ";
    for (int i = 0; i < 80; ++i)
        rtf += "line " + std::to_string(i) + "\\par ";
    rtf += "end <jt=to three,3>\\par}";
    hdbpack::Database db;
    db.classes = {"Alpha"};
    db.objects = {
        makeObject(kind::Topic, "Alpha", "One", 1, rtf),
        makeObject(kind::Topic, "Alpha", "Two", 2, "{\\rtf1 second page\\par}"),
        makeObject(kind::Topic, "Alpha", "Three", 3, "{\\rtf1 third page\\par}"),
        makeObject(kind::Note, "Alpha", "A note", 5, "the note text"),
    };
    db.keywords = {{"alpha", 1}, {"second", 2}, {"third", 3}, {"zeta", 1}};
    return db;
}

std::vector<forms::MenuItem*> commands(orb::window::frmorb& f) {
    return {&f.mnuFileOpen,
            &f.mnuSaveAsRTF,
            &f.mnuSaveAsText,
            &f.mnuPrintTopic,
            &f.fileExit,
            &f.mnuOpenObject,
            &f.mnuFind,
            &f.mnuFindText,
            &f.mnuNextHit,
            &f.mnuPreviousHit,
            &f.mnuCollapseClasses,
            &f.mnuExpandClasses,
            &f.mnuBackward,
            &f.mnuPrevious,
            &f.mnuForward,
            &f.mnuGoBack,
            &f.mnuGoForward,
            &f.mnuCopy,
            &f.mnuSelectAll,
            &f.mnuFindInPage,
            &f.mnuZoomIn,
            &f.mnuZoomOut,
            &f.mnuZoomNormal,
            &f.mnuAddBookmark,
            &f.mnuAboutORB,
            &f.www};
}

class Keyboard : public WindowTest {
  protected:
    Keyboard() {
        frm.ORBinit("-db" + write("Links.hdb", links()) + " -jid1");
        frm.Show();
        QApplication::setActiveWindow(frm.window());
    }
    // A key as the desktop delivers it, to the widget with the focus: the window's shortcuts
    // see it first.
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* at = QApplication::focusWidget();
        QTest::keyClick(at ? at : frm.window(), static_cast<Qt::Key>(key), mods);
        QApplication::processEvents(); // the link clicks finish from the event loop
    }
    std::string status() const { return frm.stbORB.SimpleText(); }
    std::string focusedCaption() const {
        auto* label = qobject_cast<QLabel*>(QApplication::focusWidget());
        return label ? label->text().toStdString() : "";
    }
};

TEST_F(Keyboard, EveryCommandHasAKeyOfItsOwnAndNoneIsEnterAlone) {
    std::map<QKeySequence, std::string> owner;
    for (forms::MenuItem* m : commands(frm)) {
        if (m == &frm.www || m == &frm.mnuSaveAsRTF || m == &frm.mnuSaveAsText ||
            m == &frm.mnuCollapseClasses || m == &frm.mnuExpandClasses)
            continue; // reached through their menus' mnemonics
        SCOPED_TRACE(m->Caption());
        EXPECT_FALSE(m->Shortcuts().isEmpty());
        for (const QKeySequence& k : m->Shortcuts()) {
            EXPECT_NE(k, QKeySequence(Qt::Key_Return));
            EXPECT_NE(k, QKeySequence(Qt::Key_Enter));
            EXPECT_TRUE(owner.emplace(k, m->Caption()).second)
                << k.toString().toStdString() << " is " << owner[k] << "'s too";
        }
        EXPECT_EQ(m->action()->shortcuts(), m->Shortcuts()); // shown in the menu and live
    }
}

// The README, the manual page and the About box's list name every key of the menus.
TEST_F(Keyboard, TheReadmeTheManPageAndAboutNameEveryMenuKey) {
    auto slurp = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string readme = slurp(ORB_SOURCE_DIR "/README.md");
    std::string man;
    // The page as man shows it: no font changes, "\-" a plain "-".
    const std::string roff = slurp(ORB_SOURCE_DIR "/data/man/orb.1");
    for (std::size_t i = 0; i < roff.size(); ++i) {
        if (roff.compare(i, 2, "\\f") == 0 && i + 2 < roff.size()) {
            i += 2;
            continue;
        }
        if (roff.compare(i, 2, "\\-") == 0) continue;
        man += roff[i];
    }
    ASSERT_FALSE(readme.empty());
    ASSERT_FALSE(man.empty());
    const std::string about = orb::window::KeyList(frm);
    for (forms::MenuItem* m : commands(frm)) {
        if (m->Shortcuts().isEmpty()) continue;
        std::string key = m->Shortcuts()[0].toString(QKeySequence::PortableText).toStdString();
        SCOPED_TRACE(m->Caption() + " " + key);
        if (key.ends_with("Return")) key.replace(key.size() - 6, 6, "Enter");
        EXPECT_NE(readme.find(key), std::string::npos);
        EXPECT_NE(man.find(key), std::string::npos);
        for (const QKeySequence& k : m->Shortcuts())
            EXPECT_NE(about.find(k.toString(QKeySequence::NativeText).toStdString()),
                      std::string::npos);
    }
    frm.mnuAboutORB.PerformClick();
    ASSERT_NE(frm.file.About(), nullptr);
    frm.file.About()->butKeys.PerformClick();
    ASSERT_FALSE(fakes.messageBoxes->calls.empty());
    EXPECT_EQ(fakes.messageBoxes->calls.back().prompt, about);
    EXPECT_NE(about.find("Zoom in"), std::string::npos); // captions without "&" and dots
}

// Within a menu, and across the menu bar, every mnemonic is a different letter.
TEST_F(Keyboard, MenusAndTheirItemsHaveMnemonicsOfTheirOwn) {
    auto mnemonic = [](const QString& text) {
        const qsizetype at = text.indexOf(u'&');
        return at >= 0 && at + 1 < text.size() ? text[at + 1].toLower() : QChar();
    };
    std::set<QChar> bar;
    for (QAction* menu : frm.window()->menuBar()->actions()) {
        SCOPED_TRACE(menu->text().toStdString());
        EXPECT_TRUE(bar.insert(mnemonic(menu->text())).second);
        std::set<QChar> items;
        for (QAction* item : menu->menu()->actions()) {
            if (item->isSeparator()) continue;
            SCOPED_TRACE(item->text().toStdString());
            const QChar m = mnemonic(item->text());
            EXPECT_FALSE(m.isNull());
            EXPECT_TRUE(items.insert(m).second);
        }
    }
    EXPECT_FALSE(bar.count(QChar()));
}

TEST_F(Keyboard, TheKeysReachTheirCommands) {
    frm.tvwAll.SetFocus();
    auto firstPage = [&] { return pageText().rfind("start to two", 0) == 0; };
    press(Qt::Key_Down, Qt::AltModifier); // Forward, in the tree's order
    EXPECT_EQ(status(), "/Alpha/One");
    press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(status(), "/Alpha/Two");
    EXPECT_EQ(pageText(), "second page");
    press(Qt::Key_Up, Qt::AltModifier); // Backward
    EXPECT_EQ(status(), "/Alpha/One");
    EXPECT_TRUE(firstPage());

    // The tree's selected object opens with a key of its own.
    frm.tvwAll.setSelectedItem(frm.tvwAll.Nodes.Item("_t3"));
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(pageText(), "third page");
    press(Qt::Key_P, Qt::AltModifier); // Previous, through its own ring
    EXPECT_TRUE(firstPage());
    // Back and Forward go over every page shown, in the order it was shown.
    const QKeyCombination back = QKeySequence(QKeySequence::Back)[0];
    const QKeyCombination forward = QKeySequence(QKeySequence::Forward)[0];
    press(back.key(), back.keyboardModifiers());
    EXPECT_EQ(pageText(), "third page");
    press(forward.key(), forward.keyboardModifiers());
    EXPECT_TRUE(firstPage());

    press(Qt::Key_K, Qt::ControlModifier); // the keyword search
    EXPECT_TRUE(frm.fraSearch.Visible());
    EXPECT_FALSE(frm.tvwAll.Visible());
    press(Qt::Key_Escape); // nothing to close there
    frm.picPA.SetFocus();
    press(Qt::Key_F, Qt::ControlModifier); // the find bar under the page
    EXPECT_TRUE(frm.fraFindBar.Visible());
    EXPECT_EQ(QApplication::focusWidget(), frm.txtFindPage.widget());
    press(Qt::Key_Escape);
    EXPECT_FALSE(frm.fraFindBar.Visible());

    EXPECT_TRUE(fakes.fileDialogs->requests.empty());
    press(Qt::Key_O, Qt::ControlModifier); // cancelled: the database stays open
    EXPECT_EQ(fakes.fileDialogs->requests.size(), 1u);

    press(Qt::Key_F1);
    ASSERT_NE(frm.file.About(), nullptr);
    EXPECT_TRUE(frm.file.About()->Visible());
    QApplication::setActiveWindow(frm.file.About()->window());
    QTest::keyClick(frm.file.About()->window(), Qt::Key_Escape);
    EXPECT_FALSE(frm.file.About()->Visible());
}

// Search by keyboard: the search takes the focus to its box, Enter there lists the topics of the
// keyword typed, Tab goes to the keywords (where Space and Enter list them too), the titles (where
// Space shows one).
TEST_F(Keyboard, SearchRunsWithoutTheMouse) {
    press(Qt::Key_K, Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget(), frm.txtKeyword.widget());
    QTest::keyClicks(QApplication::focusWidget(), "sec");
    EXPECT_EQ(frm.lstKeywords.Text(), "second");
    press(Qt::Key_Return);
    EXPECT_EQ(frm.lstTopicTitles.ListCount(), 1);
    frm.lstTopicTitles.Clear();
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), frm.lstKeywords.widget());
    press(Qt::Key_Return);
    EXPECT_EQ(frm.lstTopicTitles.ListCount(), 1);
    press(Qt::Key_Space);
    ASSERT_EQ(frm.lstTopicTitles.ListCount(), 1);
    press(Qt::Key_Tab); // to the titles; Space chooses the one the focus is on
    ASSERT_EQ(QApplication::focusWidget(), frm.lstTopicTitles.widget());
    press(Qt::Key_Space);
    QApplication::processEvents();
    frm.tmrTextScan.Tick(); // the page timer lays the chosen topic out
    EXPECT_EQ(pageText(), "second page");
}

// A request with a keyword lists that keyword's topics as Enter in the list would.
TEST_F(Keyboard, AKeywordRequestListsItsTopics) {
    frm.ORBinit("-db" + write("Links.hdb", links()) + " -kthird");
    EXPECT_EQ(frm.lstKeywords.Text(), "third");
    ASSERT_EQ(frm.lstTopicTitles.ListCount(), 1);
    EXPECT_EQ(frm.lstTopicTitles.List(0).rfind("Three", 0), 0u);
}

TEST_F(Keyboard, TabReachesTheLinksInPageOrderAndSpaceFollowsThem) {
    frm.picPA.SetFocus();
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedCaption(), "to two");
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedCaption(), "a note "); // a note label keeps its blank
    press(Qt::Key_Tab);
    ASSERT_NE(frm.butJB(1)->control(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), frm.butJB(1)->control()->widget());

    // The last jump lies below what the page shows, with no widget yet: reaching it scrolls
    // it into view.
    ASSERT_EQ(frm.vsbVP.Value(), 0);
    EXPECT_EQ(frm.lblJT(2)->control(), nullptr);
    press(Qt::Key_Tab);
    ASSERT_EQ(focusedCaption(), "to three");
    const QWidget* label = QApplication::focusWidget();
    const QRect shown = frm.picVP.container()->rect();
    EXPECT_GT(frm.vsbVP.Value(), 0);
    EXPECT_TRUE(
        shown.contains(QRect(label->mapTo(frm.picVP.container(), QPoint(0, 0)), label->size())));

    // Back again, in page order, to the page itself; then on out of it.
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), frm.butJB(1)->control()->widget());
    EXPECT_EQ(frm.vsbVP.Value(), 0);
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), frm.picPA.box().widget());
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_NE(QApplication::focusWidget(), frm.picPA.box().widget());

    frm.picPA.SetFocus();
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Tab);
    ASSERT_EQ(focusedCaption(), "to three");
    press(Qt::Key_Space);
    EXPECT_EQ(pageText(), "third page");
}

// Tab from the tree reaches the page, and from there its first link.
TEST_F(Keyboard, TabFromTheTreeGoesToThePageThenItsFirstLink) {
    frm.tvwAll.SetFocus();
    for (int i = 0; i < 10 && QApplication::focusWidget() != frm.picPA.box().widget(); ++i)
        press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), frm.picPA.box().widget());
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedCaption(), "to two");
}

// The loader activates the window and sends it Enter: wherever the focus is, nothing happens,
// but in the keyword box and list, where Enter lists the chosen keyword's topics.
TEST_F(Keyboard, EnterActsOnNoControlOfTheWindow) {
    frm.tvwAll.setSelectedItem(frm.tvwAll.Nodes.Item("_t2"));
    frm.lstKeywords.setListIndex(0);
    auto fingerprint = [&] {
        return std::make_tuple(pageText(), status(), fakes.fileDialogs->requests.size(),
                               fakes.messageBoxes->calls.size(), fakes.programs->starts.size(),
                               frm.lstTopicTitles.ListCount(), frm.fraSearch.Visible());
    };
    const auto before = fingerprint();
    std::set<QWidget*> seen;
    frm.tvwAll.SetFocus();
    for (int i = 0; i < 40; ++i) {
        QWidget* at = QApplication::focusWidget();
        if (!at || !seen.insert(at).second) break;
        SCOPED_TRACE(at->metaObject()->className());
        const bool lists = at == frm.txtKeyword.widget() || at == frm.lstKeywords.widget();
        press(Qt::Key_Return);
        press(Qt::Key_Enter, Qt::KeypadModifier);
        if (!lists) {
            EXPECT_EQ(fingerprint(), before);
        }
        QApplication::setActiveWindow(frm.window());
        at->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab);
    }
    EXPECT_GE(seen.size(), 5u); // the tree, the links, the button on the page...
}

} // namespace
