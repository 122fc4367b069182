// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/frmnote.h"

#include "platform/forms/colour.h"
#include "platform/forms/twips.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>

namespace orb {
namespace {

// Checks the note window on real Qt widgets: text, size, place, hiding, colours and what a screen
// reader is told. A test puts the note's text into g, calls SDNote with the title, then reads
// twips from the form and its labels or pixels from the widgets beneath; later calls reuse the
// same window. The fixture needs the application first, then a shown owner, then the note. The
// application is created once per process, and its arguments are static because Qt refers to them
// for as long as it lives.
void ensureApp() {
    static int argc = 1;
    static char name[] = "test_frmnote";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)app;
}

// The main window stand-in: a shown form the note belongs to.
class NoteWindow : public testing::Test {
  protected:
    void SetUp() override {
        ensureApp();
        owner = std::make_unique<forms::Form>();
        owner->Move(1470, 630, 8670, 6870);
        owner->Show();
        note = std::make_unique<window::frmNote>(g, *owner);
    }
    // The note's window is a Qt child of the owner's window, and a parent deletes its children.
    // The note therefore goes first, while its window still exists.
    void TearDown() override {
        note.reset();
        owner.reset();
    }
    int px(int twips) const { return forms::twipsToPixels(twips); }
    // Reads what Qt was given to draw, after conversion and line-break handling. The cast is
    // unchecked, so the label's widget has to be a QLabel.
    QString shownText(const forms::Label& l) const {
        return static_cast<QLabel*>(l.widget())->text();
    }

    // Declared before the note, which is built with it, so it is also destroyed later.
    state::ViewerState g;
    std::unique_ptr<forms::Form> owner;
    std::unique_ptr<window::frmNote> note;
};

TEST_F(NoteWindow, ThreeLinesGiveAThreeLineLabelAndTheWindowFollowsTheLabel) {
    g.gNoteText = "one line";
    note->SDNote("Title");
    // Measured rather than written as a number, so the test holds for whatever font the machine
    // provides.
    const int oneLine = note->lblNoteText.Height();
    ASSERT_GT(oneLine, 0);

    struct Case {
        const char* name;
        const char* text;
    } cases[] = {{"crlf", "Apples are red\r\nor green\r\nand sometimes yellow"},
                 {"lf", "Apples are red\nor green\nand sometimes yellow"},
                 {"lone_cr", "Apples are red\ror green\rand sometimes yellow"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g.gNoteText = c.text;
        note->SDNote("Apples");
        const auto& lbl = note->lblNoteText;
        // Three lines, not one long one: three times the height of one line, give or take
        // the leading and a pixel of rounding.
        EXPECT_NEAR(lbl.Height(), 3 * oneLine, forms::pixelsToTwips(3));
        // Each ending must count as a single break: CRLF turned into two would give four here.
        EXPECT_EQ(shownText(lbl).count(u'\n'), 2);
        EXPECT_EQ(lbl.Left(), 240);
        EXPECT_EQ(lbl.Top(), 660);
        // The label starts at 240, which leaves 260 twips to its right; in height, 660 above and
        // 250 below make 910.
        EXPECT_EQ(note->Width(), lbl.Width() + 500);
        EXPECT_EQ(note->Height(), lbl.Height() + 910);
        EXPECT_EQ(note->window()->size(), QSize(px(note->Width()), px(note->Height())));
        // The width is that of the longest line, not of the text on one line.
        g.gNoteText = "and sometimes yellow";
        note->SDNote("Apples");
        EXPECT_NEAR(lbl.Width(), note->Width() - 500, 1);
        // The longest line shown alone sets the measure; the full three-line text must then give
        // exactly the same label width.
        const int longest = lbl.Width();
        g.gNoteText = c.text;
        note->SDNote("Apples");
        EXPECT_EQ(lbl.Width(), longest);
    }
}

TEST_F(NoteWindow, TitleWiderThanTheTextDoesNotWidenTheWindow) {
    g.gNoteText = "Short.";
    note->SDNote("A title that is a good deal wider than the text of its note");
    const auto& title = note->lblNoteTitle;
    EXPECT_EQ(title.Left(), 240);
    EXPECT_EQ(title.Top(), 180);
    EXPECT_TRUE(title.FontBold());
    EXPECT_EQ(title.FontName(), "MS Sans Serif");
    EXPECT_DOUBLE_EQ(title.FontSize(), 9.75);
    // The window is sized from the text label alone, so the long title runs past the right edge,
    // as the last check confirms.
    EXPECT_EQ(note->Width(), note->lblNoteText.Width() + 500);
    EXPECT_GT(title.Left() + title.Width(), note->Width());
}

TEST_F(NoteWindow, AmpersandsTagsAndCodePageShowAsTheyAre) {
    // Bytes 0x93 and 0x94 are the curly quotes of code page 1252 and must arrive as U+201C and
    // U+201D. Ampersands, single or doubled, and tags must come through unchanged.
    g.gNoteText = "Salt & pepper, <b>bold</b> && \x93quoted\x94";
    note->SDNote("R&D <jt 3>");
    EXPECT_EQ(shownText(note->lblNoteText),
              QString::fromUtf8("Salt & pepper, <b>bold</b> && \u201Cquoted\u201D"));
    EXPECT_EQ(shownText(note->lblNoteTitle), QString("R&D <jt 3>"));
    // With Qt's automatic format, "<b>bold</b>" could be taken as rich text and lose its tags.
    EXPECT_EQ(static_cast<QLabel*>(note->lblNoteText.widget())->textFormat(), Qt::PlainText);
}

TEST_F(NoteWindow, CentredOnTheOwnerFirstThenKeepsItsTopLeft) {
    g.gNoteText = "First note\r\nwith two lines";
    note->SDNote("First");
    ASSERT_TRUE(note->Visible());
    ASSERT_TRUE(note->window()->isVisible());
    QPoint ownerCentre = owner->window()->frameGeometry().center();
    QPoint noteCentre = note->window()->frameGeometry().center();
    // Centres are whole pixels, so rounding may put each axis off by one.
    EXPECT_LE((ownerCentre - noteCentre).manhattanLength(), 2);
    const int left = note->Left(), top = note->Top();
    const QPoint placed = note->window()->pos();

    // The owner moves and the note is hidden in between: the next one still comes up where
    // the first one was, with its own size.
    note->window()->hide();
    // A note centred anew would follow the owner by 200 and 100 pixels; the checks below would
    // then fail.
    owner->window()->move(owner->window()->pos() + QPoint(200, 100));
    g.gNoteText =
        "A second note that is rather longer than the first one was\r\nand\r\nhas\r\nfive\r\nlines";
    note->SDNote("Second");
    EXPECT_EQ(note->Left(), left);
    EXPECT_EQ(note->Top(), top);
    EXPECT_EQ(note->window()->pos(), placed);
    EXPECT_EQ(note->Width(), note->lblNoteText.Width() + 500);
    EXPECT_EQ(note->Height(), note->lblNoteText.Height() + 910);
    // The text has five lines. Beyond the 910 twips of margins, more than four lines of 10 pixels
    // must fit, so a window still sized for the first note would be caught.
    EXPECT_GT(note->window()->height(), px(660 + 250) + 4 * 10);
}

TEST_F(NoteWindow, HidesWhenItLosesTheActivationAndComesBack) {
    g.gNoteText = "Gone when you click elsewhere.";
    note->SDNote("Note");
    ASSERT_TRUE(note->window()->isVisible());
    QWidget* w = note->window();
    QEvent deactivate(QEvent::WindowDeactivate);
    // Sent straight to the window, so the outcome does not depend on whether the platform really
    // moves the activation.
    QApplication::sendEvent(w, &deactivate);
    EXPECT_FALSE(note->Visible());
    EXPECT_FALSE(w->isVisible());
    // Hidden, not destroyed: the same window shows the next note.
    note->SDNote("Again");
    EXPECT_EQ(note->window(), w);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(NoteWindow, ActivatingTheOwnerHidesIt) {
    owner->window()->activateWindow();
    g.gNoteText = "Click the page to close me.";
    note->SDNote("Note");
    QApplication::processEvents();
    // Without a real change of activation the rest would prove nothing, so the test is skipped
    // rather than failed.
    if (QApplication::activeWindow() != note->window())
        GTEST_SKIP() << "this platform plugin does not move the activation";
    owner->window()->activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), owner->window());
    EXPECT_FALSE(note->window()->isVisible());
}

TEST_F(NoteWindow, IsAnOwnedToolWindowThatBlocksNothing) {
    g.gNoteText = "Not modal.";
    note->SDNote("Note");
    QWidget* w = note->window();
    EXPECT_TRUE(w->isWindow());
    // A parent does not make it an embedded widget: the tool window type keeps it a window of its
    // own, tied to the owner.
    EXPECT_EQ(w->parentWidget(), owner->window());
    EXPECT_EQ(w->windowType(), Qt::Tool);
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The owner takes input while the note is up.
    EXPECT_TRUE(owner->window()->isEnabled());
    EXPECT_FALSE(QApplication::activeModalWidget() &&
                 QApplication::activeModalWidget() != owner->window());
}

TEST_F(NoteWindow, WhiteInsideAThinBorder) {
    g.gNoteText = "Line one\r\nLine two";
    note->SDNote("Look at me");
    // The picture is in device pixels, hence the ratio in the size check: at a ratio of 2 it is
    // twice as wide and high as the window.
    QImage img = note->window()->grab().toImage();
    ASSERT_EQ(img.size(), note->window()->size() * note->window()->devicePixelRatio());
    // Set this variable to a file path to keep the picture for a look; the checks do not depend on
    // it.
    if (const char* path = std::getenv("ORB_NOTE_SNAPSHOT")) img.save(path);
    const QColor frame = *forms::toQColor(0x80000006);
    // Were the frame colour white, the border checks could not tell a border from the background.
    ASSERT_NE(frame, QColor(Qt::white));
    // Two opposite corners and the middles of the top and left edges, all in the outermost row or
    // column of pixels.
    for (QPoint p : {QPoint(0, 0), QPoint(img.width() - 1, img.height() - 1),
                     QPoint(img.width() / 2, 0), QPoint(0, img.height() / 2)}) {
        // Packs the point into one number for the failure message: x 299 and y 0 give 2990000.
        SCOPED_TRACE(p.x() * 10000 + p.y());
        EXPECT_EQ(img.pixelColor(p).rgb(), frame.rgb());
    }
    // Inside the border and right of the labels: the white background.
    EXPECT_EQ(img.pixelColor(img.width() - 3, 2).rgb(), QColor(Qt::white).rgb());
    EXPECT_EQ(img.pixelColor(2, img.height() - 3).rgb(), QColor(Qt::white).rgb());
}

// A screen reader reads the note as a document named by its title: the title, then the text
// line by line, each character where its label shows it; the note takes the focus as it comes
// up, so it is read then.
TEST_F(NoteWindow, AScreenReaderReadsTheTitleAndTheTextLineByLine) {
    g.gNoteText = "Note marker line\r\nand its second line";
    // The trailing blank is deliberate: the document's name drops it, while the text that is read
    // keeps it.
    note->SDNote("a short note ");
    QAccessibleInterface* doc = QAccessible::queryAccessibleInterface(note->container());
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->role(), QAccessible::Document);
    EXPECT_EQ(doc->text(QAccessible::Name), "a short note");
    QAccessibleTextInterface* t = doc->textInterface();
    ASSERT_TRUE(t);
    const QString read = "a short note \nNote marker line\nand its second line";
    EXPECT_EQ(t->text(0, -1), read);
    int from = -1, to = -1;
    EXPECT_EQ(t->textAtOffset(read.indexOf("second"), QAccessible::LineBoundary, &from, &to),
              "and its second line");

    struct Case {
        const char* name;
        int offset;
        const forms::Label& label;
        int line;
    } cases[] = {{"title", 2, note->lblNoteTitle, 0},
                 {"first text line", int(read.indexOf("marker")), note->lblNoteText, 0},
                 {"second text line", int(read.indexOf("second")), note->lblNoteText, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect r = t->characterRect(c.offset);
        // Character rectangles are in screen coordinates, so the label's rectangle is mapped to
        // the screen before comparing.
        const QRect label(c.label.widget()->mapToGlobal(QPoint(0, 0)), c.label.widget()->size());
        EXPECT_TRUE(label.contains(r.center())) << r.x() << "," << r.y();
        // Both text lines share one label, so only the position above or below its centre tells
        // them apart.
        if (&c.label == &note->lblNoteText) {
            EXPECT_EQ(r.center().y() > label.center().y(), c.line == 1);
        }
        // The way back: the point at a character's centre must lead to the same offset.
        EXPECT_EQ(t->offsetAtPoint(r.center()), c.offset);
    }
    int runFrom = -1, runTo = -1;
    EXPECT_TRUE(t->attributes(2, &runFrom, &runTo).contains("font-weight:bold;"));
    // The title has 13 characters, offsets 0 to 12, and the line break sits at 13. The bold run
    // includes that break and ends at 14, where the note's text begins.
    EXPECT_EQ(runTo, 14);
    EXPECT_FALSE(t->attributes(20, &runFrom, &runTo).contains("bold"));
    // The labels are not offered as children of the document, which already carries their text.
    EXPECT_EQ(doc->childCount(), 0);

    // The focus is checked only after pending events have been handled, as the window's activation
    // may still be among them.
    QApplication::processEvents();
    EXPECT_TRUE(note->container()->hasFocus());
}

} // namespace
} // namespace orb
