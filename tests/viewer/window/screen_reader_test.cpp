// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a screen reader reads it through Qt's accessibility: the toolbar's
// picture buttons as push buttons named by their commands, with their states and a press
// that runs the command, the other controls by name, and menu items without their dots.
#include <QAccessible>
#include <QMenuBar>

#include "platform/access/access.h"
#include "window_fixture.h"

namespace {

QAccessibleInterface* read(forms::Control& c) {
    return QAccessible::queryAccessibleInterface(c.widget());
}

class ScreenReader : public windowtest::WindowTest {};

TEST_F(ScreenReader, toolbar_buttons_are_push_buttons_named_by_their_commands) {
    const struct {
        orb::window::SoftButton* button;
        const char* name;
    } rows[] = {{frm.butOpen.get(), "Open"},         {frm.butSave.get(), "Save"},
                {frm.butPrint.get(), "Print"},       {frm.butSearch.get(), "Search"},
                {frm.butBackward.get(), "Backward"}, {frm.butPrevious.get(), "Previous"},
                {frm.butForward.get(), "Forward"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QAccessibleInterface* i = read(*r.button);
        ASSERT_TRUE(i);
        EXPECT_EQ(i->role(), QAccessible::Button);
        EXPECT_EQ(i->text(QAccessible::Name), r.name);
        EXPECT_EQ(i->text(QAccessible::Description).toStdString(), r.button->ToolTipText());
        EXPECT_EQ(i->childCount(), 0); // the drawn surface inside is no object of its own
        EXPECT_FALSE(i->state().disabled);
    }
    frm.butSave->setEnabled(false);
    EXPECT_TRUE(read(*frm.butSave)->state().disabled);
    EXPECT_TRUE(read(*frm.butSave)->actionInterface()->actionNames().isEmpty());
}

TEST_F(ScreenReader, a_toolbar_button_is_pressed_while_held_and_its_press_runs_the_command) {
    frm.Show();
    QAccessibleInterface* search = read(*frm.butSearch);
    QWidget* surface = frm.butSearch->object()->Window();
    const QPoint at(surface->width() / 2, surface->height() / 2);
    QMouseEvent down(QEvent::MouseButtonPress, at, surface->mapToGlobal(at), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &down);
    EXPECT_TRUE(search->state().pressed);
    const QPoint outside(surface->width() + 5, at.y());
    QMouseEvent away(QEvent::MouseMove, outside, surface->mapToGlobal(outside), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &away);
    EXPECT_FALSE(search->state().pressed); // no longer drawn sunken
    QMouseEvent up(QEvent::MouseButtonRelease, outside, surface->mapToGlobal(outside),
                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &up);
    EXPECT_FALSE(frm.fraSearch.Visible()); // released outside: no click

    search->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(frm.fraSearch.Visible());
    EXPECT_EQ(frm.tabORB.SelectedItem(), 2);
    // The press leaves the pointer free, as after the mouse has left the button.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_FALSE(search->state().pressed);
}

TEST_F(ScreenReader, the_window_s_controls_have_names) {
    const struct {
        const char* what;
        forms::Control& control;
        QAccessible::Role role;
        const char* name;
    } rows[] = {
        {"slider", frm.sldORB, QAccessible::Slider, "Width of the side panel"},
        {"tree", frm.tvwAll, QAccessible::Tree, "Object tree"},
        {"search box, by its label", frm.txtKeyword, QAccessible::EditableText, "Search for"},
        {"keyword list", frm.lstKeywords, QAccessible::List, "Keywords"},
        {"topic list", frm.lstTopicTitles, QAccessible::List, "Topics"},
        {"scroll bar", frm.vsbVP, QAccessible::ScrollBar, "Page position"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        QAccessibleInterface* i = read(r.control);
        ASSERT_TRUE(i);
        EXPECT_EQ(i->role(), r.role);
        EXPECT_EQ(i->text(QAccessible::Name), r.name);
    }
    // The slider keeps its designed tip as what it says of itself.
    EXPECT_EQ(read(frm.sldORB)->text(QAccessible::Description), "Slide me nice");
    // The search box is labelled by the label above it.
    const auto labels = read(frm.txtKeyword)->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->object(), frm.lblTypeSearchW.widget());
}

TEST_F(ScreenReader, every_menu_item_is_read_without_its_dots) {
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(frm.window()->menuBar());
    ASSERT_TRUE(bar);
    int items = 0;
    for (int m = 0; m < bar->childCount(); ++m) {
        QAccessibleInterface* menu = bar->child(m)->child(0);
        ASSERT_TRUE(menu);
        for (int k = 0; k < menu->childCount(); ++k) {
            QAccessibleInterface* item = menu->child(k);
            if (item->role() == QAccessible::Separator) continue;
            const QString name = item->text(QAccessible::Name);
            SCOPED_TRACE(name.toStdString());
            EXPECT_FALSE(name.isEmpty());
            EXPECT_FALSE(name.endsWith(u'.'));
            EXPECT_FALSE(name.contains(u'&'));
            ++items;
        }
    }
    EXPECT_GT(items, 10);
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(frm.mnuFileOpen.action())->text(QAccessible::Name),
        "Open");
}

} // namespace
