// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// UMASetup's window. Its load writes the batch file that lists the disk's programs into a
// private scan folder, starts the interpreter on it and shows the message window; a 10-second
// timer waits for the listing, fills the program boxes and stores what it found (only
// programs the reader may run), then shows this window, where the reader corrects the
// locations, names the directory for temporary files and stores them with OK. The program
// ends through OK, Cancel or the window's close box, never when one of its messages closes.
#include <memory>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/text/qtext.h"
#include "setup/frmkelmessage.h"
#include "setup/locations.h"

namespace setup {

class frmLocations : public forms::Form {
    Q_DECLARE_TR_FUNCTIONS(setup::frmLocations)
    ORB_DECLARE_TR8

  public:
    // programDir: UMASetup's own directory, where the interpreter lives. The directory the
    // scan starts from ("\") comes to the interpreter through $KELCMD_ROOT.
    explicit frmLocations(std::string programDir);
    ~frmLocations() override;

    // Loads the window, as its start does: runs Form_Load. The window stays hidden until
    // the listing has been read.
    void Load();

    // ---- controls, a frame before what it holds
    forms::Frame fraQuikview;
    forms::TextBox txtQV;
    forms::CommandButton butBrowseQV;
    forms::Frame fraInternet;
    forms::TextBox txtInet;
    forms::CommandButton butBrowseInet;
    forms::Frame fraUNZIP;
    forms::TextBox txtUnzip;
    forms::CommandButton butBrowseUnzip;
    forms::Frame fraAcrobat;
    forms::TextBox txtPDF;
    forms::CommandButton butBrowsePDF;
    forms::Frame fraTMP;
    forms::TextBox txtTMP;
    forms::CommandButton butCancel;
    forms::CommandButton butOK;
    forms::Timer tmrFSScan;
    // The file-open dialog is the desktop's, through the services registry.

    // The message window while the disk is listed; null once it is unloaded.
    std::unique_ptr<frmKELMessage> KELMessage;

    // ---- the window's state
    std::string m_sCrLf;
    std::string m_sAppDir;  // with a "/" at the end
    std::string m_sScanDir; // the private folder of the batch file and its listing, with "/"
    std::string m_sBatchText;
    std::string m_sBatchName;
    std::string m_sListName; // set by the first tick
    bool m_bScanning = false;

  private:
    void makeControls();
    void wireEvents();

    void Form_Load();
    void Form_Unload();
    void tmrFSScan_Timer();
    void butOK_Click();
    void butCancel_Click();
    void butBrowseQV_Click();
    void butBrowseInet_Click();
    void butBrowseUnzip_Click();
    void butBrowsePDF_Click();
    void RemoveFiles();

    // Puts the file chosen in an open dialog into `box`.
    void browse(forms::TextBox& box, const std::string& title, const char* pattern);
    forms::TextBox& boxFor(Box box);

    std::string programDir_;
    bool batchWritten_ = false;
};

} // namespace setup
