// SPDX-License-Identifier: GPL-3.0-or-later
// Opening, saving, printing, About and the web link on the real offscreen window, with the
// dialogs answered by doubles.
#include <QBuffer>
#include <QFile>
#include <QPainter>

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "platform/forms/twips.h"
#include "platform/rtf/rtf.h"
#include "tests/support/print_services.h"
#include "tests/support/trusted_dir.h"
#include "tests/viewer/window/window_fixture.h"
#include "viewer/export/print.h"
#include "viewer/window/frmabout.h"

namespace {

using hdbpack::makeObject;
using ::testing::HasSubstr;
using ::testing::Not;
using windowtest::WindowTest;
namespace kind = orb::hdb::kind;
namespace fs = std::filesystem;

// The PDF's text as poppler reads it.
std::string pdfText(const std::string& pdf) {
    // When the pipe cannot be opened the result is empty, and an empty text passes every "does not
    // contain" check, so callers also need to look for words that must be there.
    std::string out;
    if (FILE* f = ::popen(("pdftotext '" + pdf + "' -").c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, f))
            out.append(buf, n);
        ::pclose(f);
    }
    return out;
}

// Binary mode keeps the bytes as they were written, so exact comparisons of encodings and line
// ends hold. A file that could not be opened reads as an empty string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The info lines carry blanks at their ends, and the third is nothing but blanks, to show what
// About does with them. The jump in "Kitchen" names id 2, which is the id of "Hall", and the \'e9
// is a single byte above ASCII that the save tests follow into each file format.
hdbpack::Database guide() {
    hdbpack::Database db;
    db.info = {"  Guide to the house  ", "(c) 2026 Someone", "   "};
    db.classes = {"Rooms"};
    db.objects = {
        makeObject(kind::Topic, "Rooms", "Kitchen", 1,
                   "{\\rtf1 Caf\\'e9 first, then <jt=the hall,2> and <b>bold<b>.\\par}"),
        makeObject(kind::Topic, "Rooms", "Hall", 2, "{\\rtf1 The hall.\\par}"),
    };
    return db;
}

class FileCommands : public WindowTest {
  protected:
    // The database is opened here with id 1, the id of "Kitchen", so each test of this class
    // starts with that topic's page even when it does not call openKitchen.
    FileCommands() {
        path = write("Guide.hdb", guide());
        frm.ORBinit("-db" + path + " -jid1");
    }
    // The tree selection and the page as after opening "Kitchen" from the tree.
    void openKitchen() {
        // The double-click handler takes no node and works on the tree's selection, so the
        // selection has to be set first. Topic keys are "_t" and the id, class keys "_c" and the
        // class name.
        frm.tvwAll.setSelectedItem(frm.tvwAll.Nodes.Item("_t1"));
        frm.tree.tvwAll_DblClick();
    }
    std::string path;
};

// The caption keeps the blank the page sets after it, so the page's two blanks are saved.
TEST_F(FileCommands, SaveAsRtfWritesThePageWordsWithCaptionsInPlaceOfJumpTags) {
    openKitchen();
    // Read after openKitchen, so that whatever opening the topic adds to the history is not
    // counted as the save's doing.
    const std::int32_t historyBefore = g.gHistoryTop;
    const std::string out = dir.path() + "kitchen.rtf";
    // The answer has to be in place before the click, because the handler asks the dialog and
    // writes the file before Click returns.
    fakes.fileDialogs->answers = {out};
    frm.butSave->Click();
    ASSERT_EQ(fakes.fileDialogs->requests.size(), 1u);
    EXPECT_EQ(fakes.fileDialogs->requests[0].title, "Save Topic as RTF");
    EXPECT_EQ(fakes.fileDialogs->requests[0].fileName, "Kitchen.rtf");
    const std::string saved = slurp(out);
    ASSERT_TRUE(rtf::isRtf(saved));
    // The tag <jt=the hall,2> leaves only its caption "the hall", the <b> tags leave nothing, and
    // \'e9 comes back as the one byte e9.
    EXPECT_EQ(rtf::read(saved).text, "Caf\xe9 first, then the hall  and bold.");
    EXPECT_THAT(saved, Not(HasSubstr("<jt=")));
    // The selected object is opened again: tags back on the page, one more history slot.
    EXPECT_THAT(frm.txtEditor.TextRTF(), HasSubstr("<jt=the hall,2>"));
    EXPECT_EQ(g.gHistoryTop, historyBefore + 1);
    EXPECT_EQ(frm.links.Count(orb::page::LinkArray::lblJT), 2);
}

// The same words as in the RTF test, in the other format: the text's single byte e9 becomes the
// two bytes c3 a9, and the file ends with one line feed.
TEST_F(FileCommands, SaveAsTextWritesUtf8) {
    openKitchen();
    const std::string out = dir.path() + "kitchen.txt";
    fakes.fileDialogs->answers = {out};
    frm.mnuSaveAsText.PerformClick();
    EXPECT_EQ(fakes.fileDialogs->requests.at(0).title, "Save Topic as Text");
    EXPECT_EQ(fakes.fileDialogs->requests.at(0).fileName, "Kitchen.txt");
    EXPECT_EQ(slurp(out), "Caf\xc3\xa9 first, then the hall  and bold.\n");
}

// The proposed name is the class's, and opening a class does nothing; the page keeps its
// links, since saving leaves the editor's text alone.
TEST_F(FileCommands, SavingWithAClassSelectedKeepsThePage) {
    // Only the selection moves to the class. The page is still the topic opened by the
    // constructor, which is why a jump tag can be looked for at the end.
    frm.tvwAll.setSelectedItem(frm.tvwAll.Nodes.Item("_cRooms"));
    const std::int32_t historyBefore = g.gHistoryTop;
    fakes.fileDialogs->answers = {dir.path() + "rooms.rtf"};
    frm.mnuSaveAsRTF.PerformClick();
    EXPECT_EQ(fakes.fileDialogs->requests.at(0).fileName, "Rooms.rtf");
    EXPECT_TRUE(fs::exists(dir.path() + "rooms.rtf"));
    EXPECT_EQ(g.gHistoryTop, historyBefore);
    EXPECT_THAT(frm.txtEditor.TextRTF(), HasSubstr("<jt="));
}

TEST_F(FileCommands, AFileThatCannotBeWrittenIsReported) {
    openKitchen();
    const std::int32_t historyBefore = g.gHistoryTop;
    // The parent folder does not exist, so the write fails with the system's own reason, which the
    // message repeats after its fixed words.
    fakes.fileDialogs->answers = {dir.path() + "no/such/folder/kitchen.txt"};
    frm.mnuSaveAsText.PerformClick();
    ASSERT_EQ(fakes.messageBoxes->calls.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes->calls[0].prompt,
              "The topic could not be saved: No such file or directory.");
    // After a successful RTF save the topic is opened again and the history grows by one; a failed
    // save must not get that far.
    EXPECT_EQ(g.gHistoryTop, historyBefore);
}

TEST_F(FileCommands, CancelledDialogsWriteAndChangeNothing) {
    openKitchen();
    const std::string tagged = frm.txtEditor.TextRTF();
    const std::int32_t historyBefore = g.gHistoryTop;
    // One empty answer, meaning cancelled, for each of the three commands below that ask for a
    // file.
    fakes.fileDialogs->answers = {std::nullopt, std::nullopt, std::nullopt};
    frm.mnuSaveAsRTF.PerformClick();
    frm.mnuSaveAsText.PerformClick();
    frm.mnuFileOpen.PerformClick();
    auto printer = std::make_shared<testsupport::PdfPrintDialogs>(dir.path() + "never.pdf");
    // This double still records that it was asked, but answers as a cancelled print dialog.
    printer->print = false;
    services::registry().printDialogs = printer;
    frm.butPrint->Click();
    EXPECT_EQ(fakes.fileDialogs->requests.size(), 3u);
    EXPECT_EQ(printer->flags.size(), 1u);
    EXPECT_FALSE(fs::exists(dir.path() + "never.pdf"));
    EXPECT_EQ(frm.txtEditor.TextRTF(), tagged);
    EXPECT_EQ(g.gHistoryTop, historyBefore);
    // Cancelling Open must leave the current database open and the program running, so nothing may
    // be closed before a file has been chosen.
    EXPECT_TRUE(g.gDBFile.isOpen());
    EXPECT_EQ(fakes.ending->count, 0);
}

TEST_F(FileCommands, PrintGoesToTheChosenPrinterWithoutPageNumbers) {
    openKitchen();
    const std::string pdf = dir.path() + "kitchen.pdf";
    auto printer = std::make_shared<testsupport::PdfPrintDialogs>(pdf);
    services::registry().printDialogs = printer;
    const std::int32_t historyBefore = g.gHistoryTop;
    frm.mnuPrintTopic.PerformClick();
    ASSERT_EQ(printer->flags.size(), 1u);
    EXPECT_EQ(printer->flags[0], 264); // a printer handle, no page numbers, no selection
    // With a start position of 0, rfind can match only at the very beginning: 0 means the file
    // starts with %PDF, and anything else gives npos.
    EXPECT_EQ(slurp(pdf).rfind("%PDF", 0), 0u);
    // Printing opens the topic again and so adds a history entry, unlike the PDF export, which
    // adds none.
    EXPECT_EQ(g.gHistoryTop, historyBefore + 1);
    // The page as shown, with the topic's title at its head.
    const std::string text = pdfText(pdf);
    // The topic's own text does not hold the word "Kitchen", so finding it shows that the title
    // was printed.
    EXPECT_THAT(text, HasSubstr("Kitchen"));
    EXPECT_THAT(text, HasSubstr("Caf\xc3\xa9 first, then the hall and bold."));
}

// The selection is the page's now: the dialog offers it, and it prints what is selected.
TEST_F(FileCommands, PrintingASelectionPrintsTheSelectedText) {
    openKitchen();
    const std::string text = frm.picPA.Reading().Text();
    // Both offsets count in the page's reading text. The selection runs from the t of "then" up to
    // the blank before "and bold", so there are words on either side of it that must not be
    // printed.
    const std::size_t from = text.find("then"), to = text.find(" and bold");
    ASSERT_NE(to, std::string::npos);
    frm.selection.Select(from, to);
    const std::string pdf = dir.path() + "selection.pdf";
    auto printer = std::make_shared<testsupport::PdfPrintDialogs>(pdf);
    services::registry().printDialogs = printer;
    frm.butPrint->Click();
    ASSERT_EQ(printer->flags.size(), 1u);
    // 265 is the 264 of a print without a selection, plus 1.
    EXPECT_EQ(printer->flags[0], 265); // ... and the selection
    const std::string printed = pdfText(pdf);
    EXPECT_THAT(printed, HasSubstr("then the hall"));
    // One word from before the selection and one from after it, so that a selection running too
    // far at either end is noticed.
    EXPECT_THAT(printed, Not(HasSubstr("first")));
    EXPECT_THAT(printed, Not(HasSubstr("bold")));
}

TEST_F(FileCommands, ExportAsPdfWritesThePrintedPagesAndLeavesThePage) {
    openKitchen();
    const std::int32_t historyBefore = g.gHistoryTop;
    const std::string out = dir.path() + "kitchen.pdf";
    fakes.fileDialogs->answers = {out};
    frm.mnuExportPDF.PerformClick();
    ASSERT_EQ(fakes.fileDialogs->requests.size(), 1u);
    EXPECT_EQ(fakes.fileDialogs->requests[0].title, "Export Topic as PDF");
    EXPECT_EQ(fakes.fileDialogs->requests[0].fileName, "Kitchen.pdf");
    EXPECT_THAT(pdfText(out), HasSubstr("then the hall and bold."));
    EXPECT_EQ(g.gHistoryTop, historyBefore);
    // No message so far, so the single one counted below belongs to the failed export.
    EXPECT_TRUE(fakes.messageBoxes->calls.empty());
    // A folder that is not there is said, not passed over.
    fakes.fileDialogs->answers = {dir.path() + "no/such/folder/kitchen.pdf"};
    frm.mnuExportPDF.PerformClick();
    ASSERT_EQ(fakes.messageBoxes->calls.size(), 1u);
    EXPECT_THAT(fakes.messageBoxes->calls[0].prompt,
                HasSubstr("The topic could not be exported: "));
}

// Printed at the screen's resolution and the page's width, the printer's drawing of a page is
// the window's, but for the odd pixel at the edge of a letter.
TEST_F(WindowTest, ThePrintedPageIsThePageOnTheScreen) {
    QImage blue(40, 30, QImage::Format_RGB32);
    blue.fill(QColor(0, 0, 255));
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    blue.save(&buffer, "BMP");
    hdbpack::Database db;
    db.classes = {"A"};
    // The numbers 2, 5 and 7 in the jump, note and picture tags are the ids of the three objects
    // after the topic.
    db.objects = {
        makeObject(kind::Topic, "A", "Shown", 1,
                   "{\\rtf1 <fd=Arial,14><b>A title<b>\\par <tn><hl>\\par Some <fc=255>red<fc=0> "
                   "words, <i>slanted<i>, <jt=a jump,2>and <jn=a note,5>here.\\par "
                   "<ta>one<ta>two<ta>three\\par <sp=p,7>\\par\\par\\par after the "
                   "picture\\par}"),
        makeObject(kind::Topic, "A", "Two", 2, "{\\rtf1 two\\par}"),
        makeObject(kind::Note, "A", "N", 5, "n"),
        makeObject(kind::Picture, "A", "P", 7, bmp.toStdString()),
    };
    frm.ORBinit("-db" + write("Shown.hdb", db) + " -jid1");
    frm.Show();
    // Lets pending layout and paint events run before the page is grabbed.
    QApplication::processEvents();
    const QImage screen = frm.picPA.box().container()->grab().toImage();
    ASSERT_FALSE(screen.isNull());

    const double dpi = forms::logicalDpi();
    QImage printed(screen.size(), QImage::Format_RGB32);
    // QImage keeps its resolution in dots per metre: at 96 dpi, 96 / 0.0254 rounds to 3780. It has
    // to be set before the layout is built, because the layout is given this image as its device.
    printed.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    printed.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    printed.fill(Qt::white);
    const orb::exporting::TopicToPrint topic{
        g, frm.txtEditor.TextRTF(), {g.gFontName, static_cast<double>(g.gFontSize)}, "Shown"};
    // The page's own width makes the lines break where they do on the screen, and a height of 1e6
    // leaves no cause to start a second page, which the next check relies on.
    const orb::exporting::PrintLayout layout(topic, printed, frm.picPA.Width(), 1e6);
    ASSERT_EQ(layout.pages.size(), 1u);
    {
        // The inner block ends the painter before the image is read or saved.
        QPainter p(&printed); // the page box's own surface, as grabbed
        orb::exporting::PaintBand(p, layout, layout.pages[0]);
    }
    // Where the page has something to show: its drawn part.
    const int bottom = std::min(
        screen.height(), forms::twipsToPixels(static_cast<int>(layout.pages[0].Bottom), dpi));
    int differ = 0, inked = 0;
    // The loop stops at the end of the drawn part or of the grabbed image, whichever comes first,
    // so no pixel outside either image is read.
    for (int y = 0; y < bottom; ++y)
        for (int x = 0; x < screen.width(); ++x) {
            const QColor a = screen.pixelColor(x, y), b = printed.pixelColor(x, y);
            if (a != QColor(Qt::white)) ++inked;
            // The differences of the three channels are added up, and only a sum above 96 counts:
            // white against a grey of 223 gives 3 x 32 = 96 and passes, against 222 it gives 99
            // and counts.
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                    std::abs(a.blue() - b.blue()) >
                96)
                ++differ;
        }
    // With ORB_SHOT_DIR set, both images are saved there for comparing by eye. The folder has to
    // exist already, as QImage::save creates none.
    if (const char* shots = std::getenv("ORB_SHOT_DIR")) {
        screen.save(QString(shots) + "/screen-page.png");
        printed.save(QString(shots) + "/printed-page.png");
    }
    EXPECT_GT(inked, 1500); // words, the rule and the picture are there to compare
    // The limit grows with the drawn area and is a whole-number division: with 2000 inked pixels
    // it is 10, so at most 9 may differ.
    EXPECT_LT(differ, inked / 200) << differ << " of " << inked << " pixels differ";
}

TEST_F(FileCommands, WithoutADatabaseTheToolbarSavesAndPrintsNothing) {
    // Click is called directly below, past the buttons' enabled state, so the commands themselves
    // have to notice that no database is open.
    frm.g.gDBFile.close();
    auto printer = std::make_shared<testsupport::PdfPrintDialogs>(dir.path() + "x.pdf");
    services::registry().printDialogs = printer;
    frm.butSave->Click();
    frm.butPrint->Click();
    EXPECT_TRUE(fakes.fileDialogs->requests.empty());
    EXPECT_TRUE(printer->flags.empty());
}

// No topic is named: the page shows the start page of the database just opened.
TEST_F(FileCommands, OpenLoadsAnotherDatabaseShowsItsStartPageAndKeepsTheHistory) {
    hdbpack::Database other;
    // "Shed" has no objects, yet it is expected on the start page beside "Garden".
    other.classes = {"Garden", "Shed"};
    other.objects = {makeObject(kind::Topic, "Garden", "Roses", 9, "{\\rtf1 roses\\par}")};
    const std::string otherPath = dir.path() + "Other.hdb";
    ASSERT_TRUE(hdbpack::build(other).write(otherPath));
    openKitchen();
    const std::int32_t historyBefore = g.gHistoryTop;
    // A copy, not a reference, so the comparison at the end is with the position before the other
    // database was opened.
    const auto position = frm.tree.position;
    fakes.fileDialogs->answers = {otherPath};
    frm.butOpen->Click();
    EXPECT_EQ(fakes.fileDialogs->requests.at(0).fileName, "*.hdb");
    EXPECT_EQ(g.gDBPath, otherPath);
    ASSERT_NE(frm.tvwAll.Nodes.Item("_cGarden"), nullptr);
    // Node 1 is the tree's first node: it is open so that the classes can be seen, while the
    // classes themselves start closed.
    EXPECT_TRUE(frm.tvwAll.Nodes.Item(1)->Expanded());
    EXPECT_FALSE(frm.tvwAll.Nodes.Item("_cGarden")->Expanded());
    EXPECT_TRUE(frm.start.Showing());
    // The start page's text begins with the file's name without its extension, then the heading
    // "Classes", then the class names.
    EXPECT_EQ(pageText().rfind("OtherClassesGarden Shed", 0), 0u);
    EXPECT_EQ(g.gHistoryTop, historyBefore);
    EXPECT_EQ(frm.tree.position.mTreeParentIndex, position.mTreeParentIndex);
}

// The ending service is a double that only records the call, so the test goes on after the program
// would have ended and can check the status.
TEST_F(FileCommands, OpeningAFileThatIsNoDatabaseEndsTheViewer) {
    const std::string junk = dir.write("junk.hdb", "no database here");
    fakes.fileDialogs->answers = {junk};
    frm.mnuFileOpen.PerformClick();
    ASSERT_EQ(fakes.messageBoxes->calls.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes->calls[0].prompt, "This is not a valid .HDB file!");
    EXPECT_EQ(fakes.ending->count, 1);
    EXPECT_EQ(fakes.ending->status, 1); // failed
}

TEST_F(FileCommands, AboutShowsTheDatabaseLinesTrimmed) {
    frm.mnuAboutORB.PerformClick();
    orb::window::frmAbout* about = frm.file.About();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->Visible());
    EXPECT_EQ(about->Caption(), "About the ORB");
    EXPECT_EQ(about->lblKELVersion.Caption(), "ORB version 1.1");
    EXPECT_EQ(about->fraCurrentDB.Caption(), "DB Copyright");
    // The two blanks on either side are gone from this line, and the third line, made only of
    // blanks, comes out empty.
    EXPECT_EQ(about->lblA.Caption(), "Guide to the house");
    EXPECT_EQ(about->lblB.Caption(), "(c) 2026 Someone");
    EXPECT_EQ(about->lblC.Caption(), "");
    about->butOK.PerformClick();
    // OK only hides the window; the form still exists and can be asked for its state.
    EXPECT_FALSE(about->Visible());
}

TEST_F(WindowTest, AboutBeforeAnyDatabaseShowsOnlyTheProgramLines) {
    frm.mnuAboutORB.PerformClick();
    orb::window::frmAbout* about = frm.file.About();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->lblKELCopyright.Caption(), orb::window::kCopyrightLine);
    EXPECT_EQ(about->lblA.Caption(), "");
    EXPECT_EQ(about->lblB.Caption(), "");
    EXPECT_EQ(about->lblC.Caption(), "");
}

TEST_F(WindowTest, TheWebLinkStartsTheBrowserWithTheAddressOrNothing) {
    frm.www.PerformClick(); // no browser set: nothing, and nothing said
    EXPECT_TRUE(fakes.programs->starts.empty());
    EXPECT_TRUE(fakes.messageBoxes->calls.empty());
    // The browser, like an attachment's program, must be one that only the reader or the
    // system can change.
    const testsupport::TrustedDir trusted;
    g.gHtmPath = trusted.program("browser");
    frm.www.PerformClick();
    // Exactly one start in all, so the first click, made with no browser set, left nothing waiting
    // to be run later.
    ASSERT_EQ(fakes.programs->starts.size(), 1u);
    // The address is passed as a single argument, with the scheme put in front of the site's name
    // by the command.
    EXPECT_EQ(fakes.programs->starts[0].program, g.gHtmPath);
    EXPECT_EQ(fakes.programs->starts[0].arguments,
              std::vector<std::string>{std::string("https://") + orb::window::kWebSite});
}

// Every menu item and toolbar button does something: none is left unattached.
TEST_F(WindowTest, EveryMenuItemAndToolbarButtonHasAHandler) {
    // Click holds a callable and tests false while nothing is assigned to it. The items are listed
    // by hand, so one added to the window is checked only once it is added here.
    for (const forms::MenuItem* m :
         {&frm.mnuFileOpen, &frm.mnuSaveAsRTF, &frm.mnuSaveAsText, &frm.mnuExportPDF,
          &frm.mnuPrintTopic, &frm.fileExit, &frm.mnuOpenObject, &frm.mnuFind, &frm.mnuFindText,
          &frm.mnuNextHit, &frm.mnuPreviousHit, &frm.mnuCollapseClasses, &frm.mnuExpandClasses,
          &frm.mnuAboutORB, &frm.www})
        EXPECT_TRUE(m->Click) << m->Caption();
    for (const auto* b :
         {frm.butOpen.get(), frm.butSave.get(), frm.butPrint.get(), frm.butSearch.get(),
          frm.butBackward.get(), frm.butPrevious.get(), frm.butForward.get()})
        EXPECT_TRUE(b->Click) << b->ToolTipText();
}

} // namespace
