// SPDX-License-Identifier: GPL-3.0-or-later
// What Qt's accessibility answers for the widgets the layer describes: menu items named
// without their dots, and a drawn widget read as a push button.
#include "platform/access/access.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

// Checks the names, roles, states and actions that Qt's accessibility reports for menus and for a
// widget tied to an accessible::Button. The two name functions are called directly with strings,
// while the rest is read through queryAccessibleInterface, after the Access fixture has made the
// application and then called Install. FakeButton keeps its states in plain fields, so a test
// changes a field and asks the same interface again. The application is made on first need, if
// there is no instance yet, and argc and argv are static because QApplication refers to them for
// as long as it lives.
void ensureApp() {
    static int argc = 1;
    static char name[] = "test_access";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)app;
}

// Only dots at the end are dropped, however many there are: "&Open...." loses its marker and then
// four dots, while the dots within the web address remain. A doubled marker has to be read as one
// character before single markers are removed, or "Print && Save" would lose its ampersand.
TEST(MenuItemName, reads_the_caption_without_marker_and_dots) {
    struct Row {
        const char* name;
        QString caption, read;
    } rows[] = {
        {"four dots after the mnemonic", "&Open....", "Open"},
        {"mnemonic inside", "Save Topic as &RTF....", "Save Topic as RTF"},
        {"a doubled marker is one ampersand", "Print && Save", "Print & Save"},
        {"an ellipsis", QStringLiteral("Find\u2026"), "Find"},
        {"dots inside stay", "&Visit www.orb-viewer.example", "Visit www.orb-viewer.example"},
        {"no marker, no dots", "Exit", "Exit"},
        {"a lone marker at the end", "Exit&", "Exit"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(accessible::MenuItemName(r.caption), r.read);
    }
}

// A blank after the colon goes as well, and text without a colon comes back unchanged.
TEST(LabelName, drops_the_colon) {
    EXPECT_EQ(accessible::LabelName("Search for:"), "Search for");
    EXPECT_EQ(accessible::LabelName("Find topics that contain: "), "Find topics that contain");
    EXPECT_EQ(accessible::LabelName("Keywords"), "Keywords");
}

class Access : public testing::Test {
  protected:
    void SetUp() override {
        ensureApp();
        accessible::Install();
    }
};

TEST_F(Access, menu_items_are_read_by_their_names_with_their_states_and_press) {
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu("&File");
    QAction* open = file->addAction("&Open....");
    file->addSeparator();
    QAction* save = file->addAction("Save Topic as &text....");
    save->setEnabled(false);
    // The shortcut takes precedence over the mnemonic: this entry reads "Ctrl+S" although its
    // caption also has &t, whereas "&Open....", which has no shortcut, reads "Alt+O".
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    int opened = 0;
    QObject::connect(open, &QAction::triggered, [&] { ++opened; });

    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(file);
    ASSERT_TRUE(menu);
    // The separator counts as a child, so Open is at 0, the separator at 1 and the disabled entry
    // at 2.
    ASSERT_EQ(menu->childCount(), 3);
    QAccessibleInterface* item = menu->child(0);
    EXPECT_EQ(item->role(), QAccessible::MenuItem);
    EXPECT_EQ(item->text(QAccessible::Name), "Open");
    EXPECT_EQ(item->text(QAccessible::Accelerator), "Alt+O");
    EXPECT_EQ(item->parent(), menu);
    EXPECT_EQ(menu->child(1)->role(), QAccessible::Separator);

    QAccessibleInterface* disabled = menu->child(2);
    EXPECT_EQ(disabled->text(QAccessible::Name), "Save Topic as text");
    EXPECT_EQ(disabled->text(QAccessible::Accelerator), "Ctrl+S");
    EXPECT_TRUE(disabled->state().disabled);
    // A disabled entry still has an action interface but offers no action in it.
    EXPECT_TRUE(disabled->actionInterface()->actionNames().isEmpty());

    ASSERT_TRUE(item->actionInterface());
    EXPECT_EQ(item->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::pressAction()});
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(opened, 1);
    disabled->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

    // The menu's own entry on the bar opens it.
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(window.menuBar());
    ASSERT_EQ(bar->childCount(), 1);
    QAccessibleInterface* title = bar->child(0);
    EXPECT_EQ(title->text(QAccessible::Name), "File");
    EXPECT_TRUE(title->state().hasPopup);
    // Going down from the bar must reach the very interface that was queried for the menu itself,
    // hence the comparison of pointers.
    EXPECT_EQ(title->child(0), menu);
}

class FakeButton : public accessible::Button {
  public:
    bool enabled = true, pressed = false;
    int presses = 0;
    bool AccessibleEnabled() const override { return enabled; }
    bool AccessiblePressed() const override { return pressed; }
    void AccessiblePress() override { ++presses; }
};

TEST_F(Access, a_tied_widget_reads_as_a_push_button_with_its_states) {
    QWidget w;
    auto* inner = new QWidget(&w); // the drawn surface: not read
    (void)inner;
    w.setAccessibleName("Open");
    w.setToolTip("Opens another database and closes the current one.");
    // Asked about before it is tied, as when a screen reader listens while the window is
    // made: the tie still decides.
    ASSERT_EQ(QAccessible::queryAccessibleInterface(&w)->role(), QAccessible::Client);
    FakeButton b;
    // The query above has already made Qt create an interface for w, so the tie must displace that
    // one for the next query to answer Button.
    accessible::Tie(&w, &b);

    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(&w);
    ASSERT_TRUE(i);
    EXPECT_EQ(i->role(), QAccessible::Button);
    EXPECT_EQ(i->text(QAccessible::Name), "Open");
    EXPECT_EQ(i->text(QAccessible::Description),
              "Opens another database and closes the current one.");
    EXPECT_EQ(i->childCount(), 0);
    EXPECT_FALSE(i->state().disabled);
    EXPECT_FALSE(i->state().pressed);

    // The interface asks the button each time: i was fetched while pressed was false, yet it
    // reports the new value without another query.
    b.pressed = true;
    EXPECT_TRUE(i->state().pressed);
    i->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(b.presses, 1);

    b.enabled = false;
    EXPECT_TRUE(i->state().disabled);
    EXPECT_TRUE(i->actionInterface()->actionNames().isEmpty());
    // A press on a disabled button must not reach AccessiblePress, so the count stays at 1.
    i->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(b.presses, 1);

    // The tie is undone while both objects live, because b is destroyed before w.
    accessible::Untie(&w);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&w)->role(), QAccessible::Client);
}

} // namespace
