// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a long topic on the real offscreen window: every line reachable at the scroll bar's
// end, the wheel and the keys scrolling the page, whole titles in the tree.
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTreeView>
#include <QWheelEvent>

#include <cmath>

#include "platform/text/qtext.h"
#include "tests/viewer/window/window_fixture.h"

namespace {

using hdbpack::makeObject;
using windowtest::WindowTest;
namespace kind = orb::hdb::kind;

// A hundred paragraphs, each longer than a line of the page, and a marker line at the end.
// Narrow letters fit the editor's line, which measures them, far better than the page's,
// which counts them against the width of an "X": the page draws more lines than the editor
// counts.
std::string longTopic(const std::string& words) {
    std::string rtf = "{\\rtf1 ";
    for (int i = 1; i <= 100; ++i)
        rtf += "Paragraph " + std::to_string(i) + " " + words + "\\par ";
    return rtf + "THE LAST LINE}";
}

class Reading : public WindowTest {
  protected:
    Reading() {
        hdbpack::Database db;
        db.classes = {"Long"};
        db.objects = {
            makeObject(kind::Topic, "Long", "Long", 1,
                       longTopic("holds enough words to wrap onto a second line of the page.")),
            makeObject(kind::Topic, "Long", "Narrow", 3,
                       longTopic("ill lil ill lil ill lil ill lil ill lil ill lil ill lil ill "
                                 "lil ill lil ill lil ill lil ill lil ill lil ill lil ill lil")),
            makeObject(kind::Topic, "Long",
                       "A title much longer than the tree is wide, so that it cannot be shown "
                       "whole",
                       2, "{\\rtf1 short\\par}"),
        };
        path = write("Long.hdb", db);
        frm.Show();
    }
    void settle() {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    void sizeTo(int width, int height) {
        frm.Move(frm.Left(), frm.Top(), width, height);
        settle();
        frm.SetUI();
    }
    // The marker's drawn line, in twips from the page's top.
    double markerBottom() const {
        for (const auto& op : frm.picPA.Ops())
            if (op.Op == orb::page::PageOp::Kind::Text && op.Text.find("LINE") != std::string::npos)
                return op.Y2;
        return -1;
    }
    QWidget* page() { return frm.picPA.box().widget(); }
    std::string path;
};

// End shows the last line at the viewport's bottom, not a blank page past it: the range ends
// at the smallest value that shows the lowest drawn line whole, whether the editor counts more
// lines than the page draws (the wide topic in a wide window) or fewer (the narrow one).
TEST_F(Reading, EndShowsTheLastLineAtTheBottom) {
    struct Size {
        int width, height;
    } sizes[] = {{8670, 6870}, {15000, 11250}, {6000, 5000}, {12000, 6000}};
    for (const char* jid : {"1", "3"})
        for (const Size& s : sizes) {
            SCOPED_TRACE(testing::Message()
                         << "topic " << jid << " at " << s.width << " x " << s.height);
            sizeTo(s.width, s.height);
            frm.ORBinit("-db" + path + " -jid" + jid);
            const double bottom = markerBottom();
            ASSERT_GT(bottom, 0);
            const double view = frm.picVP.ScaleHeight();
            EXPECT_EQ(frm.picPA.Height(), std::ceil(bottom));
            EXPECT_GE(frm.picPA.box().Height(), 250 * frm.vsbVP.Max() + view); // fills the view
            EXPECT_EQ(frm.vsbVP.Max(), static_cast<int>(std::ceil((bottom - view) / 250)));
            QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
            QApplication::sendEvent(page(), &end);
            EXPECT_EQ(frm.vsbVP.Value(), frm.vsbVP.Max());
            EXPECT_LE(frm.picPA.box().Top() + bottom, view);
            EXPECT_GT(frm.picPA.box().Top() + bottom, view - 250);
        }
}

TEST_F(Reading, TheWheelAndThePageKeysScrollAsTheScrollBarDoes) {
    frm.ORBinit("-db" + path + " -jid1");
    settle();
    ASSERT_GT(frm.vsbVP.Max(), 10);
    const int lines = QApplication::wheelScrollLines();
    // A turn over the page reaches the viewport, where the page lies (Qt hands a turn the
    // page does not take on to it; a made-up event goes only where it is sent).
    auto wheel = [&](int notches) {
        QWidget* viewport = frm.picVP.container();
        const QPointF at(10, 10);
        QWheelEvent e(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &e);
    };
    auto key = [&](Qt::Key k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(page(), &e);
    };
    wheel(-1); // towards the reader: down the page
    EXPECT_EQ(frm.vsbVP.Value(), lines);
    wheel(-2);
    EXPECT_EQ(frm.vsbVP.Value(), 3 * lines);
    wheel(1);
    EXPECT_EQ(frm.vsbVP.Value(), 2 * lines);
    EXPECT_EQ(frm.picPA.box().Top(), -250 * frm.vsbVP.Value()); // moved as the bar moves it

    const int at = frm.vsbVP.Value();
    key(Qt::Key_PageDown);
    EXPECT_EQ(frm.vsbVP.Value(), at + frm.vsbVP.LargeChange());
    key(Qt::Key_PageUp);
    key(Qt::Key_Down);
    EXPECT_EQ(frm.vsbVP.Value(), at + 1);
    key(Qt::Key_Up);
    EXPECT_EQ(frm.vsbVP.Value(), at);
    key(Qt::Key_End);
    EXPECT_EQ(frm.vsbVP.Value(), frm.vsbVP.Max());
    wheel(-5); // no further than the end
    EXPECT_EQ(frm.vsbVP.Value(), frm.vsbVP.Max());
    key(Qt::Key_Home);
    EXPECT_EQ(frm.vsbVP.Value(), 0);
    key(Qt::Key_Return); // the loader's Enter does nothing here
    EXPECT_EQ(frm.vsbVP.Value(), 0);
    EXPECT_EQ(g.gJID, 1);
}

TEST_F(Reading, ALongTitleScrollsSidewaysAndShowsWholeAsItsToolTip) {
    frm.ORBinit("-db" + path + " -jid1");
    frm.tvwAll.Nodes.Item("_cLong")->setExpanded(true);
    settle();
    auto* tree = static_cast<QTreeView*>(frm.tvwAll.widget());
    const QModelIndex item = frm.tvwAll.indexOf(frm.tvwAll.Nodes.Item("_t2"));
    ASSERT_TRUE(item.isValid());
    EXPECT_EQ(text::fromQString(item.data(Qt::ToolTipRole).toString()),
              frm.tvwAll.Nodes.Item("_t2")->Text());
    EXPECT_GT(tree->header()->sectionSize(0), tree->viewport()->width());
    EXPECT_GT(tree->horizontalScrollBar()->maximum(), 0);
}

} // namespace
