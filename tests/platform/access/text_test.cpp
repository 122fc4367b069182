// SPDX-License-Identifier: GPL-3.0-or-later
// A drawn surface read as a document through Qt's accessibility: its text, boundaries,
// character places, runs, caret and selection, and its links as children with a press, both
// those with a widget and those without.
#include "platform/access/text.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Reads a drawn surface through Qt's accessibility and compares the answers with a fake whose
// layout is simple arithmetic. Page works out places, runs and links from one string on a fixed
// grid, and records what is set, pressed or scrolled. DrawnText ties a Page to a widget and keeps
// the two interfaces Qt hands back; the tests ask through these, or act through them and then look
// at Page's fields. Offsets count characters from 0 with the line break included, and the end of a
// range is exclusive.
void ensureApp() {
    static int argc = 1;
    static char name[] = "test_access_text";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)app;
}

// Two lines of text, every character 10 pixels wide and each line 20 high; "world" is a link
// with no widget, "go" a button whose widget is a label on the surface.
class Page : public accessible::TextSurface {
  public:
    // The label covers x 50 to 69 and y 20 to 39 of the surface, so the point (55, 25) that the
    // links test probes falls on it.
    explicit Page(QWidget* w) : go(w) { go.setGeometry(50, 20, 20, 20); }

    // "world" is 6 to 10, the line break 11 and "go on" 12 to 16, which makes 17 characters.
    QString text = "Hello world\ngo on";
    int caret = 0;
    std::pair<int, int> selection{0, 0};
    std::vector<int> pressed, focused;
    // Starts at -1 so that a recorded scroll can be told from none.
    std::pair<int, int> scrolled{-1, -1};
    QLabel go;

    QString AccessibleText() const override { return text; }
    QRect AccessibleCharacterRect(int offset) const override {
        if (offset < 0 || offset >= text.size()) return {};
        // The line is the number of breaks before the offset. For 13 that is 1, the second line
        // starts at 12, so the column is 1 and the place (10, 20). As indexOf finds the first
        // break, this holds for texts of at most two lines.
        const int line = text.left(offset).count(u'\n');
        const int column = offset - (line ? text.indexOf(u'\n') + 1 : 0);
        return {column * 10, line * 20, 10, 20};
    }
    int AccessibleOffsetAt(const QPoint& p) const override {
        const int line = p.y() / 20, column = p.x() / 10;
        const int start = line == 0 ? 0 : text.indexOf(u'\n') + 1;
        return line > 1 ? -1 : start + column;
    }
    accessible::TextRun AccessibleRunAt(int offset) const override {
        QFont f("Arial");
        f.setPointSizeF(10);
        // The two runs meet at 6: plain black before it, bold and red from there to the end of the
        // text.
        f.setBold(offset >= 6);
        return offset < 6 ? accessible::TextRun{0, 6, f, QColor(0, 0, 0)}
                          : accessible::TextRun{6, int(text.size()), f, QColor(0xC0, 0, 0)};
    }
    int AccessibleCaret() const override { return caret; }
    void SetAccessibleCaret(int offset) override { caret = offset; }
    std::pair<int, int> AccessibleSelection() const override { return selection; }
    void SetAccessibleSelection(int from, int to) override { selection = {from, to}; }
    void AccessibleScrollTo(int from, int to) override { scrolled = {from, to}; }
    int AccessibleLinkCount() const override { return 2; }
    accessible::Link AccessibleLink(int index) const override {
        // The rectangle follows the grid: "world" starts in column 6, so x is 60, and five
        // characters are 50 wide.
        if (index == 0) return {accessible::LinkRole::Link, "world", "", QRect(60, 0, 50, 20)};
        return {accessible::LinkRole::Button, "go", "Jump button", go.geometry(),
                const_cast<QLabel*>(&go)};
    }
    // The reverse of AccessibleLink: it leads from a widget back to its index, and must agree with
    // the order used there.
    int AccessibleLinkOf(const QWidget* w) const override { return w == &go ? 1 : -1; }
    void AccessiblePressLink(int index) override { pressed.push_back(index); }
    void AccessibleFocusLink(int index) override { focused.push_back(index); }
};

// The application comes before the fixture's widgets.
struct AppFirst {
    AppFirst() { ensureApp(); }
};

// Bases are constructed before members, so AppFirst makes the application before w and page exist.
// SetUp would be too late for that.
class DrawnText : public testing::Test, AppFirst {
  protected:
    void SetUp() override {
        w.setAccessibleName("Start");
        w.setGeometry(100, 200, 300, 100);
        // The tie comes before the query, so that the interface kept in i is the one that speaks
        // for page.
        accessible::Tie(&w, &page);
        i = QAccessible::queryAccessibleInterface(&w);
        ASSERT_TRUE(i);
        t = i->textInterface();
        ASSERT_TRUE(t);
    }
    // w stands before page so that page goes first: its label is a child of w but also a member,
    // and w would otherwise delete it as its child.
    QWidget w;
    Page page{&w};
    QAccessibleInterface* i = nullptr;
    QAccessibleTextInterface* t = nullptr;
};

TEST_F(DrawnText, reads_as_a_document_with_its_text_and_boundaries) {
    EXPECT_EQ(i->role(), QAccessible::Document);
    EXPECT_EQ(i->text(QAccessible::Name), "Start");
    EXPECT_TRUE(i->state().readOnly);
    EXPECT_EQ(t->characterCount(), 17);
    // An end of -1 stands for the end of the text.
    EXPECT_EQ(t->text(0, -1), page.text);
    EXPECT_EQ(t->text(6, 11), "world");
    int from = -1, to = -1;
    EXPECT_EQ(t->textAtOffset(7, QAccessible::WordBoundary, &from, &to), "world");
    EXPECT_EQ(from, 6);
    EXPECT_EQ(t->textAtOffset(13, QAccessible::LineBoundary, &from, &to), "go on");
    EXPECT_EQ(t->textAtOffset(2, QAccessible::CharBoundary, &from, &to), "l");
    EXPECT_EQ(t->textAfterOffset(2, QAccessible::LineBoundary, &from, &to), "go on");
}

TEST_F(DrawnText, characters_have_their_places_on_the_screen) {
    // Qt works in screen coordinates and Page in those of the widget, so every expected place is
    // shifted by this origin.
    const QPoint origin = w.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(t->characterRect(1), QRect(origin + QPoint(10, 0), QSize(10, 20)));
    EXPECT_EQ(t->characterRect(13), QRect(origin + QPoint(10, 20), QSize(10, 20)));
    EXPECT_EQ(t->offsetAtPoint(origin + QPoint(25, 25)), 14);
    EXPECT_EQ(t->offsetAtPoint(origin + QPoint(5, 95)), -1);
}

TEST_F(DrawnText, runs_caret_and_selection_come_from_the_surface) {
    int from = -1, to = -1;
    const QString plain = t->attributes(2, &from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 6);
    EXPECT_TRUE(plain.contains("font-family:\"Arial\"")) << plain.toStdString();
    EXPECT_FALSE(plain.contains("bold"));
    const QString bold = t->attributes(8, &from, &to);
    EXPECT_EQ(from, 6);
    EXPECT_TRUE(bold.contains("font-weight:bold;")) << bold.toStdString();
    EXPECT_TRUE(bold.contains("color:rgb(192,0,0);")) << bold.toStdString();

    t->setCursorPosition(4);
    EXPECT_EQ(page.caret, 4);
    EXPECT_EQ(t->cursorPosition(), 4);
    // Page's selection is 0 to 0 here, and a range with equal ends counts as no selection.
    EXPECT_EQ(t->selectionCount(), 0);
    t->setSelection(0, 6, 11);
    EXPECT_EQ(page.selection, std::make_pair(6, 11));
    EXPECT_EQ(t->selectionCount(), 1);
    t->selection(0, &from, &to);
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(6, 11));
    t->removeSelection(0);
    EXPECT_EQ(t->selectionCount(), 0);
    t->scrollToSubstring(12, 14);
    EXPECT_EQ(page.scrolled, std::make_pair(12, 14));
}

TEST_F(DrawnText, links_are_children_with_a_role_a_name_and_a_press) {
    ASSERT_EQ(i->childCount(), 2);
    QAccessibleInterface* world = i->child(0);
    ASSERT_TRUE(world);
    EXPECT_EQ(world->role(), QAccessible::Link);
    EXPECT_EQ(world->text(QAccessible::Name), "world");
    EXPECT_EQ(world->object(), nullptr); // no widget: out of view
    EXPECT_EQ(world->parent(), i);
    EXPECT_EQ(i->indexOfChild(world), 0);
    EXPECT_EQ(i->child(0), world); // the same object while the layout lasts
    EXPECT_EQ(world->rect(), QRect(w.mapToGlobal(QPoint(60, 0)), QSize(50, 20)));

    // The button's widget answers for it: the focus Qt reports for the widget is the link's.
    QAccessibleInterface* go = i->child(1);
    ASSERT_TRUE(go);
    EXPECT_EQ(go, QAccessible::queryAccessibleInterface(&page.go));
    EXPECT_EQ(go->object(), &page.go);
    EXPECT_EQ(go->role(), QAccessible::Button);
    EXPECT_EQ(go->text(QAccessible::Name), "go");
    EXPECT_EQ(go->text(QAccessible::Description), "Jump button");
    EXPECT_EQ(go->parent(), i);
    // The same label is found by position, which ties the child's place to the widget's geometry.
    EXPECT_EQ(i->childAt(w.mapToGlobal(QPoint(55, 25)).x(), w.mapToGlobal(QPoint(55, 25)).y()), go);

    // "world" has no widget to receive a press, so both presses must arrive at the surface as link
    // indexes: 0 for this one, then 1 for the button.
    world->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    go->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    go->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(page.pressed, (std::vector<int>{0, 1}));
    EXPECT_EQ(page.focused, (std::vector<int>{1}));
}

TEST_F(DrawnText, a_new_layout_reads_the_text_and_the_links_again) {
    EXPECT_EQ(t->text(0, 5), "Hello");
    QAccessibleInterface* world = i->child(0);
    // The id is taken now because the pointer may not be used after the change of layout; asking
    // for the id later tells whether the interface is gone.
    const QAccessible::Id id = QAccessible::uniqueId(world);
    page.text = "Other page";
    EXPECT_EQ(t->text(0, 5), "Hello"); // read once per layout
    accessible::TextChanged(&w);
    EXPECT_EQ(t->text(0, 5), "Other");
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr); // the old link went
    // Page still reports its links, so a fresh child is made on request.
    EXPECT_NE(i->child(0), nullptr);
}

} // namespace
