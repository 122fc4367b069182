// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a screen reader reads it through Qt's accessibility: the toolbar's
// picture buttons as push buttons named by their commands, with their states and a press
// that runs the command, the other controls by name, menu items without their dots, and the
// page as a document: its reading text, the places of its characters, the caret and the
// selection, and its links as objects with a role, a name and a press.
#include <QAccessible>
#include <QLabel>
#include <QMenuBar>
#include <QTest>

#include "platform/access/access.h"
#include "window_fixture.h"

namespace {

// Drives the main window and compares what Qt's accessibility interfaces report with the window's
// own controls. read() fetches the interface of a control's widget, and the checks ask it for
// role, name, state and actions. The tests on ScreenReader take the window as the fixture makes
// it; those on ReadPage first load a small database and show its topic 1, so that the page has
// text and links to read. Actions started through an interface are checked by their effect on the
// window, and a link's effect is waited for, since it may come after the call returns.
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
        // Compared with the control's own tip and not with a fixed text, so rewording a tip does
        // not break this test.
        EXPECT_EQ(i->text(QAccessible::Description).toStdString(), r.button->ToolTipText());
        EXPECT_EQ(i->childCount(), 0); // the drawn surface inside is no object of its own
        EXPECT_FALSE(i->state().disabled);
    }
    // Being disabled has to show in two ways: in the state, and in an empty list of actions, so
    // that a reader is offered no press.
    frm.butSave->setEnabled(false);
    EXPECT_TRUE(read(*frm.butSave)->state().disabled);
    EXPECT_TRUE(read(*frm.butSave)->actionInterface()->actionNames().isEmpty());
}

TEST_F(ScreenReader, a_toolbar_button_is_pressed_while_held_and_its_press_runs_the_command) {
    frm.Show();
    QAccessibleInterface* search = read(*frm.butSearch);
    QWidget* surface = frm.butSearch->object()->Window();
    const QPoint at(surface->width() / 2, surface->height() / 2);
    // The events go straight to the drawn surface inside the button, while the state is asked of
    // the button itself: the two have to stay in step.
    QMouseEvent down(QEvent::MouseButtonPress, at, surface->mapToGlobal(at), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &down);
    EXPECT_TRUE(search->state().pressed);
    // Five pixels past the right edge at the same height. The move still carries the left button
    // as held, which makes it a drag off the button and not a mere hover.
    const QPoint outside(surface->width() + 5, at.y());
    QMouseEvent away(QEvent::MouseMove, outside, surface->mapToGlobal(outside), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &away);
    EXPECT_FALSE(search->state().pressed); // no longer drawn sunken
    QMouseEvent up(QEvent::MouseButtonRelease, outside, surface->mapToGlobal(outside),
                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &up);
    EXPECT_FALSE(frm.fraSearch.Visible()); // released outside: no click

    // The release outside has just left the search frame hidden, so its showing now can come from
    // this action alone.
    search->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(frm.fraSearch.Visible());
    EXPECT_EQ(frm.tabORB.SelectedItem(), 2);
    // The press leaves the pointer free, as after the mouse has left the button.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_FALSE(search->state().pressed);
}

TEST_F(ScreenReader, the_window_s_controls_have_names) {
    // The rows hold references to the base class, so controls of different types share one table
    // and the window's own objects are the ones asked.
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
    // Asserted before front() is called, which must not be used on an empty list. Each entry pairs
    // an interface with its relation, and first->object() is the widget behind it.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->object(), frm.lblTypeSearchW.widget());
}

TEST_F(ScreenReader, every_menu_item_is_read_without_its_dots) {
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(frm.window()->menuBar());
    ASSERT_TRUE(bar);
    int items = 0;
    for (int m = 0; m < bar->childCount(); ++m) {
        // A child of the menu bar is the entry in the bar, and that entry's first child is the
        // menu it opens. The walk goes one level deep: an entry that opens a submenu is checked by
        // its own name, but the submenu's items are not visited.
        QAccessibleInterface* menu = bar->child(m)->child(0);
        ASSERT_TRUE(menu);
        for (int k = 0; k < menu->childCount(); ++k) {
            QAccessibleInterface* item = menu->child(k);
            // Separators have no name to read and would fail the check for an empty one.
            if (item->role() == QAccessible::Separator) continue;
            const QString name = item->text(QAccessible::Name);
            SCOPED_TRACE(name.toStdString());
            EXPECT_FALSE(name.isEmpty());
            EXPECT_FALSE(name.endsWith(u'.'));
            EXPECT_FALSE(name.contains(u'&'));
            ++items;
        }
    }
    // Keeps the test from passing on empty menus, where the loop would check nothing.
    EXPECT_GT(items, 10);
    // The loop says what a name must not hold; this pins one name down exactly.
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(frm.mnuFileOpen.action())->text(QAccessible::Name),
        "Open");
}

namespace kind = orb::hdb::kind;
using hdbpack::makeObject;

// Topic 1 reads as a marker line, a tab, a jump label, a note label, a jump button, a start
// button and a picture, and the last marker line.
hdbpack::Database reading() {
    hdbpack::Database db;
    db.classes = {"Reading"};
    // The number in each tag is that of the object it leads to: jt and jb to topic 2, jn to note
    // 3, as to program 4, sp to picture 5. The captions "back", "run" and "logo" differ from the
    // titles of their objects, so a test can tell which of the two a name was taken from. The
    // picture's length, 43, is passed explicitly because its bytes include zeros, at which a plain
    // C string would end.
    db.objects = {
        makeObject(kind::Topic, "Reading", "Start", 1,
                   "{\\rtf1 First marker line\\par The page reads<ta>in columns.\\par "
                   "Go to <jt=the second topic,2>or read <jn=a short note,3>\\par "
                   "Back <jb=back,2> and run <as=run,4> and see <sp=logo,5>\\par "
                   "Last marker line\\par}"),
        makeObject(kind::Topic, "Reading", "Second", 2, "{\\rtf1 Second topic marker\\par}"),
        makeObject(kind::Note, "Reading", "A note", 3, "Note marker line"),
        makeObject(kind::Program, "Reading", "A small program", 4, "#!/bin/sh\n"),
        makeObject(kind::Picture, "Reading", "The ORB picture", 5,
                   std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!"
                               "\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00"
                               "\x00\x02\x02\x44\x01\x00;",
                               43)),
    };
    return db;
}

class ReadPage : public ScreenReader {
  protected:
    // The window is made active because Qt gives keyboard focus to widgets of the active window;
    // the Tab test sends its key to whatever holds the focus.
    ReadPage() {
        frm.ORBinit("-db" + write("reading.hdb", reading()) + " -jid1");
        frm.Show();
        QApplication::setActiveWindow(frm.window());
    }
    // Fetched anew at each call and not kept, so a test that moves to another topic asks about the
    // page as it is then.
    QAccessibleInterface* page() { return read(frm.picPA.box()); }
    QString text() { return page()->textInterface()->text(0, -1); }
    // Looks through the page's children and returns the first with this name, or null if none has
    // it, so callers assert the result before they use it.
    QAccessibleInterface* link(const QString& name) {
        for (int i = 0; i < page()->childCount(); ++i)
            if (page()->child(i)->text(QAccessible::Name) == name) return page()->child(i);
        return nullptr;
    }
};

TEST_F(ReadPage, the_page_is_a_document_with_the_text_the_page_shows) {
    QAccessibleInterface* doc = page();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->role(), QAccessible::Document);
    EXPECT_EQ(doc->text(QAccessible::Name), "Start");
    QAccessibleTextInterface* t = doc->textInterface();
    ASSERT_TRUE(t);
    const QString all = text();
    EXPECT_EQ(all.toStdString(), frm.picPA.Reading().Text()); // the one reading text
    EXPECT_TRUE(all.startsWith("First marker line\n")) << all.toStdString();
    EXPECT_TRUE(all.contains("The page reads\tin columns.\n")) << all.toStdString();
    EXPECT_TRUE(all.contains("Go to the second topic or read a short note ")) << all.toStdString();
    EXPECT_TRUE(all.endsWith("Last marker line")) << all.toStdString();

    int from = -1, to = -1;
    const int last = int(all.indexOf("Last"));
    // The offset lies two characters into the line, so getting the whole line back shows that the
    // search goes backwards as well as forwards.
    EXPECT_EQ(t->textAtOffset(last + 2, QAccessible::LineBoundary, &from, &to), "Last marker line");
    EXPECT_EQ(
        t->textAtOffset(int(all.indexOf("columns")) + 1, QAccessible::WordBoundary, &from, &to),
        "columns");

    // Every character lies where the page shows it, and back.
    for (int offset : {0, 5, int(all.indexOf("columns")), last}) {
        SCOPED_TRACE(offset);
        // The rectangle is in screen coordinates, hence mapToGlobal below. Its centre must lead
        // back to the same offset. Offset 5 is the space after "First": blanks need a place of
        // their own too.
        const QRect r = t->characterRect(offset);
        ASSERT_FALSE(r.isEmpty());
        const QWidget* w = frm.picPA.box().widget();
        EXPECT_TRUE(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(r.center()));
        EXPECT_EQ(t->offsetAtPoint(r.center()), offset);
    }
    EXPECT_LT(t->characterRect(0).y(), t->characterRect(last).y());

    int runFrom = -1, runTo = -1;
    // Offset 2 lies inside the first word. The attributes come as one string, so the font is
    // looked for within it and other attributes may stand beside it.
    EXPECT_TRUE(t->attributes(2, &runFrom, &runTo).contains("font-family:\"Arial\""));
}

TEST_F(ReadPage, the_caret_and_the_selection_are_the_page_s) {
    QAccessibleTextInterface* t = page()->textInterface();
    // The first argument is the index of the selection, the others its start and its end, which is
    // not included: "First " takes offsets 0 to 5, so 6 to 12 is "marker".
    t->setSelection(0, 6, 12);
    EXPECT_EQ(frm.selection.SelectedText(), "marker");
    int from = -1, to = -1;
    t->selection(0, &from, &to);
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(6, 12));
    // Now the other way round: a selection made by the page moves the caret that the reader sees,
    // here to the selection's end.
    frm.selection.Select(0, 5);
    EXPECT_EQ(t->cursorPosition(), 5);
    // Placing the caret also drops the selection, so the count falls to 0.
    t->setCursorPosition(3);
    EXPECT_EQ(t->selectionCount(), 0);
    EXPECT_EQ(frm.selection.Current().Caret, 3u);
}

TEST_F(ReadPage, links_buttons_and_pictures_are_objects_named_by_caption_or_title) {
    const struct {
        const char* name;
        QAccessible::Role role;
        const char* description;
    } rows[] = {
        {"the second topic", QAccessible::Link, ""},
        {"a short note", QAccessible::Link, "Note"},
        {"Second", QAccessible::Button, "Jump button"},
        {"A small program", QAccessible::Button, "Starts the attached program"},
        {"The ORB picture", QAccessible::Graphic, ""},
    };
    // Must hold before the loop, which asks for as many children as there are rows. It also shows
    // that plain text on the page makes no child objects.
    ASSERT_EQ(page()->childCount(), int(std::size(rows)));
    for (int i = 0; i < int(std::size(rows)); ++i) {
        SCOPED_TRACE(rows[i].name);
        QAccessibleInterface* l = page()->child(i); // in page order, as Tab goes
        ASSERT_TRUE(l);
        EXPECT_EQ(l->text(QAccessible::Name), rows[i].name);
        EXPECT_EQ(l->role(), rows[i].role);
        EXPECT_EQ(l->text(QAccessible::Description), rows[i].description);
        EXPECT_EQ(l->parent(), page());
        // Overlapping the page is enough; the rectangle need not lie wholly inside it.
        EXPECT_TRUE(l->rect().intersects(QRect(frm.picPA.box().widget()->mapToGlobal(QPoint(0, 0)),
                                               frm.picPA.box().widget()->size())));
    }
}

TEST_F(ReadPage, a_link_s_press_does_what_its_click_does) {
    QAccessibleInterface* note = link("a short note");
    ASSERT_TRUE(note);
    // The note may open after this call returns, so the test pumps events until its window is
    // visible.
    note->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(pumpUntil([&] { return frm.Note().Visible(); }));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(frm.Note().container());
    // The note window's text starts with the caption of the link that opened it, followed by the
    // note itself on a new line.
    EXPECT_EQ(window->textInterface()->text(0, -1), "a short note \nNote marker line");
    frm.Note().Hide();

    QAccessibleInterface* second = link("the second topic");
    ASSERT_TRUE(second);
    second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Waits for the new topic's text before the name and the links are checked. Topic 2 has no
    // tags, so none of topic 1's five objects may remain as children.
    ASSERT_TRUE(pumpUntil([&] { return text().contains("Second topic marker"); }));
    EXPECT_EQ(page()->text(QAccessible::Name), "Second");
    EXPECT_EQ(page()->childCount(), 0);
}

TEST_F(ReadPage, tab_gives_the_focus_to_the_link_the_reader_hears_of) {
    // With the focus on the page itself, one Tab goes to the first link in page order.
    frm.picPA.SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QAccessibleInterface* focused = page()->focusChild();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->text(QAccessible::Name), "the second topic");
    EXPECT_TRUE(focused->state().focused);
    // What Qt reports for the focused widget is that link.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(QApplication::focusWidget()), focused);

    // And a reader's own focus action moves it on, as Tab does.
    QAccessibleInterface* button = link("Second");
    ASSERT_TRUE(button);
    // Goes from the first link straight to the third, past the note, which shows that the action
    // focuses the link it is called on and not merely the next one.
    button->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(page()->focusChild()->text(QAccessible::Name), "Second");
}

} // namespace
