// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/file_commands.h"

#include <exception>

#include "platform/forms/commondialog.h"
#include "platform/process/shell.h"
#include "platform/services/services.h"
#include "viewer/hdb/topic.h"
#include "viewer/window/frmabout.h"
#include "viewer/window/frmorb.h"

namespace orb::window {

FileCommands::FileCommands(frmorb& f) : f_(f) {}

FileCommands::~FileCommands() = default;

void FileCommands::mnuFileOpen_Click() {
    state::ViewerState& g = f_.g;
    try {
        f_.dlgORB.setDialogTitle("");
        f_.dlgORB.setFileName("*.hdb");
        f_.dlgORB.ShowOpen();
        g.gDBFile.close();
        g.gDBPath = f_.dlgORB.FileName();
        if (!g.gDBFile.open(g.gDBPath)) return;
        if (!f_.orbDBLoad()) return; // the program is ending
        f_.SetUI();
        f_.SetMenuStatus(state::True);
        f_.ShowTopics(1, state::False);
        if (forms::Node* root = f_.tvwAll.Nodes.Item(1)) root->setExpanded(true);
    } catch (const std::exception&) {
        // A cancelled dialog or a failed step ends the command; what was open stays open.
    }
}

void FileCommands::butOpen_Click() {
    mnuFileOpen_Click();
}

// The editor's text without the tags (jump tags become their captions), back in the editor.
void FileCommands::stripTags() {
    f_.g.gTopicText = f_.txtEditor.TextRTF();
    hdb::StripTags(f_.g);
    f_.txtEditor.setTextRTF(f_.g.gTopicText);
}

void FileCommands::saveTopic(const char* title, const char* extension, int format) {
    try {
        forms::Node* selected = f_.tvwAll.SelectedItem();
        if (!selected) return;
        f_.dlgORB.setDialogTitle(title);
        f_.dlgORB.setFileName(selected->Text() + extension);
        f_.dlgORB.ShowSave();
        stripTags();
        if (!f_.txtEditor.SaveFile(f_.dlgORB.FileName(), format)) return;
        f_.tree.OpenTopic();
    } catch (const std::exception&) {
        // A cancelled dialog writes nothing; the editor keeps its text.
    }
}

void FileCommands::mnuSaveAsRTF_Click() {
    saveTopic("Save Topic as RTF", ".rtf", 0);
}

void FileCommands::mnuSaveAsText_Click() {
    saveTopic("Save Topic as Text", ".txt", 1);
}

void FileCommands::butSave_Click() {
    if (f_.g.gDBFile.isOpen()) mnuSaveAsRTF_Click();
}

// One copy, on the printer chosen in the dialog; nothing goes to the default printer
// besides. A cancel puts the tagged text back and prints nothing.
void FileCommands::butPrint_Click() {
    if (!f_.g.gDBFile.isOpen()) return;
    const std::string tagged = f_.txtEditor.TextRTF();
    stripTags();
    f_.dlgORB.setFlags(forms::cdlPDReturnDC + forms::cdlPDNoPageNums +
                       (f_.txtEditor.SelLength() > 0 ? forms::cdlPDSelection : 0));
    try {
        f_.dlgORB.ShowPrinter();
    } catch (const forms::DialogCancelled&) {
        f_.txtEditor.setTextRTF(tagged);
        return;
    }
    if (!f_.txtEditor.SelPrint(f_.dlgORB.Printer()))
        services::MsgBox("The topic could not be printed.",
                         services::vbExclamation + services::vbOKOnly);
    f_.tree.OpenTopic();
}

void FileCommands::mnuPrintTopic_Click() {
    butPrint_Click();
}

void FileCommands::mnuAboutORB_Click() {
    about_ = std::make_unique<frmAbout>(f_.g, f_);
    about_->Form_Load();
    about_->ShowModal();
}

// An empty or wrong browser path starts nothing, and says nothing.
void FileCommands::www_Click() {
    process::Shell(f_.g.gHtmPath, {std::string("https://") + kWebSite});
}

} // namespace orb::window
