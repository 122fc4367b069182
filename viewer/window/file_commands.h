// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands of the File and Help menus and their toolbar buttons: opening another
// database, saving the topic as RTF or text, printing it, the About box and the web link.
#include <memory>
#include <string>

#include "platform/text/qtext.h"
#include "viewer/export/print.h"

namespace orb::window {

class frmorb;
class frmAbout;

class FileCommands {
    Q_DECLARE_TR_FUNCTIONS(orb::window::FileCommands)
    ORB_DECLARE_TR8

  public:
    explicit FileCommands(frmorb& f);
    ~FileCommands();

    // Works whether or not a database is open. A cancelled dialog changes nothing.
    void mnuFileOpen_Click();
    // What opening does once the file is chosen (also for a recent database, one dropped on
    // the window, one the history goes back to): the database at path is loaded and the start
    // page shown. False when the file could not be opened (no database is open then) or the
    // program ends over it.
    bool OpenDatabase(const std::string& path);
    void butOpen_Click();
    // The page's topic, its words as the page shows them, under the tree's selected node's
    // name; afterwards the selected object is opened again. A cancel ends the command; a file
    // that cannot be written is reported.
    void mnuSaveAsRTF_Click();
    void mnuSaveAsText_Click();
    // The page's topic as PDF pages, as Print would print them. A cancel ends the command; a
    // file that cannot be written is reported.
    void mnuExportPDF_Click();
    // Only while a database is open.
    void butSave_Click();
    void butPrint_Click();
    // Does what the print button does.
    void mnuPrintTopic_Click();
    void mnuAboutORB_Click();
    void www_Click();

    // The About box, once it was shown.
    frmAbout* About() const { return about_.get(); }

  private:
    enum class SavedAs { Rtf, Text };
    std::string topicFile(SavedAs as) const;
    exporting::TopicToPrint printable() const;
    void saveTopic(const std::string& title, const char* extension, SavedAs as);

    frmorb& f_;
    std::unique_ptr<frmAbout> about_;
};

} // namespace orb::window
