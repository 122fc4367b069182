// SPDX-License-Identifier: GPL-3.0-or-later
// Selecting and copying on the real offscreen page: drags (one starting on a link too), a
// double click, Shift with a click and the arrows, Select all, Copy and the context menu; the
// clipboard and the primary selection get the page's text as it reads.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "platform/forms/twips.h"
#include "tests/viewer/window/window_fixture.h"

namespace {

using hdbpack::makeObject;
using windowtest::WindowTest;
namespace kind = orb::hdb::kind;

class Selecting : public WindowTest {
  protected:
    Selecting() {
        hdbpack::Database db;
        db.classes = {"Alpha"};
        db.objects = {
            makeObject(kind::Topic, "Alpha", "One", 1,
                       "{\\rtf1 first line of words\\par see <jt=the link,2>here\\par "
                       "name<ta>value\\par}"),
            makeObject(kind::Topic, "Alpha", "Two", 2, "{\\rtf1 second page\\par}"),
        };
        frm.ORBinit("-db" + write("Sel.hdb", db) + " -jid1");
        frm.Show();
        QApplication::setActiveWindow(frm.window());
        QApplication::processEvents();
    }
    const orb::page::PageText& text() const { return frm.picPA.Reading(); }
    // The middle of character `offset`, in pixels of the page.
    QPoint at(std::size_t offset) const {
        const orb::page::TextBox b = text().CharBox(offset);
        return {forms::twipsToPixels(static_cast<int>((b.X + b.X2) / 2)),
                forms::twipsToPixels(static_cast<int>((b.Y + b.Y2) / 2))};
    }
    QPoint before(std::size_t offset) const {
        const orb::page::TextBox b = text().CharBox(offset);
        return {forms::twipsToPixels(static_cast<int>(b.X)) + 1,
                forms::twipsToPixels(static_cast<int>((b.Y + b.Y2) / 2))};
    }
    QWidget* page() const { return frm.picPA.box().container(); }
    // A mouse event to the widget under `p` (a label on the page, or the page), as the desktop
    // delivers it: what the label leaves goes on to the page.
    void mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* w = page()->childAt(p);
        if (!w) w = page();
        const QPoint local = w->mapFrom(page(), p);
        QMouseEvent e(type, local, w->mapToGlobal(local), button, held, mods);
        QApplication::sendEvent(w, &e);
        QApplication::processEvents();
    }
    void drag(QPoint from, QPoint to) {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* at = QApplication::focusWidget();
        QTest::keyClick(at ? at : frm.window(), k, mods);
        QApplication::processEvents();
    }
    std::size_t find(const std::string& s) const { return text().Text().find(s); }
};

TEST_F(Selecting, TheTopicReadsAsThePageSetsIt) {
    EXPECT_EQ(text().Text(), "first line of words\nsee the link here\nname\tvalue");
}

TEST_F(Selecting, ADragSelectsAcrossLinesAndThePrimarySelectionFollows) {
    const std::size_t from = find("line"), to = find("link") + 2;
    drag(before(from), before(to));
    EXPECT_EQ(frm.selection.SelectedText(), "line of words\nsee the li");
    EXPECT_EQ(fakes.clipboard->selection, "line of words\nsee the li");
    EXPECT_TRUE(fakes.clipboard->text.empty()); // the clipboard only takes a Copy
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(fakes.clipboard->text, "line of words\nsee the li");
    EXPECT_EQ(g.gJID, 1); // the drag went over the link and followed nothing
}

TEST_F(Selecting, ADragThatStartsOnALinkSelectsAndAClickFollowsIt) {
    ASSERT_NE(frm.lblJT(1), nullptr);
    ASSERT_NE(frm.lblJT(1)->control(), nullptr);
    const std::size_t link = find("the link");
    drag(before(link + 1), before(find("here") + 2));
    EXPECT_EQ(frm.selection.SelectedText(), "he link he");
    EXPECT_NE(pageText().find("first line"), std::string::npos); // still the same page

    mouse(QEvent::MouseButtonPress, at(link + 1), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at(link + 1), Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(pageText(), "second page");
    EXPECT_TRUE(frm.selection.Current().Empty()); // another text: nothing selected
}

TEST_F(Selecting, DoubleClickShiftAndTheKeys) {
    const std::size_t words = find("words");
    mouse(QEvent::MouseButtonDblClick, at(words + 2), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(frm.selection.SelectedText(), "words");
    EXPECT_EQ(fakes.clipboard->selection, "words");

    // A click, then Shift+click further on: from the one to the other.
    mouse(QEvent::MouseButtonPress, before(find("first")), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, before(find("first")), Qt::LeftButton, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, before(find("of")), Qt::LeftButton, Qt::LeftButton,
          Qt::ShiftModifier);
    mouse(QEvent::MouseButtonRelease, before(find("of")), Qt::LeftButton, Qt::NoButton,
          Qt::ShiftModifier);
    EXPECT_EQ(frm.selection.SelectedText(), "first line ");

    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(frm.selection.SelectedText(), "first line o");
    key(Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(frm.selection.SelectedText(), "first line of ");
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(frm.selection.SelectedText().rfind("first line of words\nsee the l", 0), 0u);
    key(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(frm.selection.SelectedText(), "first line of words\nsee the link here");
    EXPECT_EQ(fakes.clipboard->selection, "first line of words\nsee the link here");
}

TEST_F(Selecting, SelectAllAndCopyTakeTheWholeTopicWithItsTab) {
    frm.picPA.SetFocus();
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(fakes.clipboard->text, "first line of words\nsee the link here\nname\tvalue");
    // The labels in the selection show it as the page does.
    const QPalette& labelColours = frm.lblJT(1)->control()->widget()->palette();
    EXPECT_EQ(labelColours.color(QPalette::Window), page()->palette().color(QPalette::Highlight));
}

TEST_F(Selecting, TheContextMenuCopiesALinksCaption) {
    const QPoint link = at(find("the link") + 1);
    mouse(QEvent::MouseButtonPress, link, Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(frm.mnuPage.menu()->isVisible());
    EXPECT_TRUE(frm.mnuCopyLinkCaption.Enabled());
    EXPECT_FALSE(frm.mnuPageCopy.Enabled()); // nothing selected
    frm.mnuPage.menu()->hide();
    frm.mnuCopyLinkCaption.PerformClick();
    EXPECT_EQ(fakes.clipboard->text, "the link");

    mouse(QEvent::MouseButtonPress, at(find("words")), Qt::RightButton, Qt::RightButton);
    EXPECT_FALSE(frm.mnuCopyLinkCaption.Enabled()); // no link there
    frm.mnuPage.menu()->hide();
}

} // namespace
