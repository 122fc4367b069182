// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/file_commands.h"

#include <exception>

#include "platform/files/files.h"
#include "platform/files/reason.h"
#include "platform/forms/commondialog.h"
#include "platform/services/services.h"
#include "platform/text/translate.h"
#include "viewer/export/print.h"
#include "viewer/export/text.h"
#include "viewer/page/attach.h"
#include "viewer/window/frmabout.h"
#include "viewer/window/frmorb.h"
#include "viewer/window/key_list.h"

namespace orb::window {

FileCommands::FileCommands(frmorb& f) : f_(f) {}

FileCommands::~FileCommands() = default;

void FileCommands::mnuFileOpen_Click() {
    try {
        f_.dlgORB.setDialogTitle("");
        f_.dlgORB.setFileName("*.hdb");
        f_.dlgORB.ShowOpen();
        OpenDatabase(f_.dlgORB.FileName());
    } catch (const std::exception&) {
        // A cancelled dialog or a failed step ends the command; what was open stays open.
    }
}

bool FileCommands::OpenDatabase(const std::string& path) {
    state::ViewerState& g = f_.g;
    g.gDBFile.close();
    g.gDBPath = path;
    if (!g.gDBFile.open(g.gDBPath)) return false;
    if (!f_.orbDBLoad()) return false; // the program is ending
    f_.SetUI();
    f_.SetMenuStatus(state::True);
    f_.ShowTopics(1, state::False);
    if (forms::Node* root = f_.tvwAll.Nodes.Item(1)) root->setExpanded(true);
    f_.start.Show();
    return true;
}

void FileCommands::butOpen_Click() {
    mnuFileOpen_Click();
}

// The page's topic as a file: the editor keeps its text, so the page stays as it is.
std::string FileCommands::topicFile(SavedAs as) const {
    const std::string& tagged = f_.txtEditor.Text();
    if (as == SavedAs::Text) return exporting::TopicText(tagged);
    const page::PageFont font{f_.g.gFontName, static_cast<double>(f_.g.gFontSize)};
    // The page's print zones, so the saved tabs line up as the page's do.
    const double zone = page::kPrintZoneColumns * f_.picPA.Metrics().AverageCharWidth(font);
    return exporting::TopicRtf(tagged, font, zone);
}

void FileCommands::saveTopic(const std::string& title, const char* extension, SavedAs as) {
    try {
        forms::Node* selected = f_.tvwAll.SelectedItem();
        if (!selected) return;
        f_.dlgORB.setDialogTitle(title);
        f_.dlgORB.setFileName(selected->Text() + extension);
        f_.dlgORB.ShowSave();
        if (const int error = files::WriteWhole(f_.dlgORB.FileName(), topicFile(as))) {
            services::MsgBox(
                text::Arg(tr8("The topic could not be saved: %1."), {files::ErrorText(error)}),
                services::vbExclamation + services::vbOKOnly);
            return;
        }
        f_.tree.OpenTopic();
    } catch (const std::exception&) {
        // A cancelled dialog writes nothing.
    }
}

void FileCommands::mnuSaveAsRTF_Click() {
    saveTopic(tr8("Save Topic as RTF"), ".rtf", SavedAs::Rtf);
}

void FileCommands::mnuSaveAsText_Click() {
    saveTopic(tr8("Save Topic as Text"), ".txt", SavedAs::Text);
}

void FileCommands::butSave_Click() {
    if (f_.g.gDBFile.isOpen()) mnuSaveAsRTF_Click();
}

// The page's topic as the page shows it, for paper: the editor's text, the page's font, the
// title of the topic the page shows.
exporting::TopicToPrint FileCommands::printable() const {
    std::string title;
    if (forms::Node* n = f_.tvwAll.Nodes.Item(f_.g.gCurrentKey))
        title = n->Text();
    else if (forms::Node* selected = f_.tvwAll.SelectedItem())
        title = selected->Text();
    return {f_.g, f_.txtEditor.TextRTF(),
            page::PageFont{f_.g.gFontName, static_cast<double>(f_.g.gFontSize)}, title};
}

// One copy, on the printer chosen in the dialog; nothing goes to the default printer
// besides. A cancel prints nothing.
void FileCommands::butPrint_Click() {
    if (!f_.g.gDBFile.isOpen()) return;
    // The reader selects on the page now, so the page's selection is what the dialog offers.
    const bool selected = !f_.selection.Current().Empty();
    f_.dlgORB.setFlags(forms::cdlPDReturnDC + forms::cdlPDNoPageNums +
                       (selected ? forms::cdlPDSelection : 0));
    try {
        f_.dlgORB.ShowPrinter();
    } catch (const forms::DialogCancelled&) {
        return;
    }
    exporting::TopicToPrint topic = printable();
    if (selected && f_.dlgORB.Printer().printRange() == QPrinter::Selection)
        topic.rtf = exporting::TaggedText(f_.selection.SelectedText());
    if (!exporting::PrintTopic(f_.dlgORB.Printer(), topic))
        services::MsgBox(tr8("The topic could not be printed."),
                         services::vbExclamation + services::vbOKOnly);
    f_.tree.OpenTopic();
}

// The printed pages as a PDF file, under the tree's selected node's name like the saved
// topics. The page and the history stay as they are.
void FileCommands::mnuExportPDF_Click() {
    try {
        forms::Node* selected = f_.tvwAll.SelectedItem();
        if (!selected || !f_.g.gDBFile.isOpen()) return;
        f_.dlgORB.setDialogTitle(tr8("Export Topic as PDF"));
        f_.dlgORB.setFileName(selected->Text() + ".pdf");
        f_.dlgORB.ShowSave();
    } catch (const std::exception&) {
        return; // cancelled
    }
    if (const std::string why =
            exporting::WritePdf(f_.dlgORB.FileName(), printable(), exporting::DatabaseAuthor(f_.g));
        !why.empty())
        services::MsgBox(text::Arg(tr8("The topic could not be exported: %1."), {why}),
                         services::vbExclamation + services::vbOKOnly);
}

void FileCommands::mnuPrintTopic_Click() {
    butPrint_Click();
}

void FileCommands::mnuAboutORB_Click() {
    about_ = std::make_unique<frmAbout>(f_.g, f_);
    about_->setKeys(KeyList(f_));
    about_->Form_Load();
    about_->ShowModal();
}

// An empty browser path starts nothing, and says nothing; one that others could change is
// refused like an attachment's program.
void FileCommands::www_Click() {
    page::StartConfiguredProgram(f_.g, f_.g.gHtmPath, std::string("https://") + kWebSite);
}

} // namespace orb::window
