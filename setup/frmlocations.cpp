// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/frmlocations.h"

#include <fcntl.h>
#include <unistd.h>

#include <optional>

#include <QGuiApplication>
#include <QStyle>

#include "platform/files/files.h"
#include "platform/files/private_dir.h"
#include "platform/process/shell.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "platform/text/qtext.h"
#include "platform/text/translate.h"
#include "platform/text/vbstring.h"
#include "setup/interpreter.h"

namespace setup {
namespace {

bool ChDir(const std::string& dir) {
    return ::chdir(dir.c_str()) == 0;
}

// Replaces the whole file, never writing through a link someone left under its name.
bool WriteFile(const std::string& path, const std::string& bytes) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0 && done == bytes.size();
}

std::string withSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// A fresh folder of the reader's own for the batch file and the listing, in the runtime
// directory when there is one: nothing in it can be planted or read by anyone else, and the
// working directory and the scanned tree get nothing. "" when none can be made.
std::string MakeScanFolder() {
    std::string base = files::RuntimeDir();
    if (base.empty()) base = "/tmp";
    std::string folder = withSlash(base) + "umasetup-XXXXXX";
    return ::mkdtemp(folder.data()) ? withSlash(folder) : "";
}

constexpr const char* kMandatory =
    QT_TRANSLATE_NOOP("setup::frmLocations", "This is mandatory. quikview must be specified");
constexpr const char* kOptional = QT_TRANSLATE_NOOP(
    "setup::frmLocations", "This is optional but would be nice for you if specified");

} // namespace

frmLocations::frmLocations(std::string programDir)
    : fraQuikview(this), txtQV(&fraQuikview), butBrowseQV(&fraQuikview), fraInternet(this),
      txtInet(&fraInternet), butBrowseInet(&fraInternet), fraUNZIP(this), txtUnzip(&fraUNZIP),
      butBrowseUnzip(&fraUNZIP), fraAcrobat(this), txtPDF(&fraAcrobat), butBrowsePDF(&fraAcrobat),
      fraTMP(this), txtTMP(&fraTMP), butCancel(this), butOK(this),
      programDir_(std::move(programDir)) {
    // The program ends through OK, Cancel and the close box: a message box closing, while
    // this window (a tool window, kept out of the task bar) is all that is left, must not.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    makeControls();
    wireEvents();
}

frmLocations::~frmLocations() {
    tmrFSScan.setEnabled(false);
}

// The designed state of every control.
void frmLocations::makeControls() {
    setCaption(tr8("Search for locations of usable programs"));
    window()->setWindowIcon(window()->style()->standardIcon(QStyle::SP_DriveHDIcon));
    setFixedDialog(true);
    setShowInTaskbar(false);
    Move(0, 0, 6030, 5280);
    CentreOnScreen();

    // Each program box offers the desktop's opener, which hands a file to the program the
    // desktop has chosen for its type.
    const std::string opener = process::Locate("xdg-open");

    fraQuikview.Move(120, 180, 5835, 795);
    fraQuikview.setCaption(tr8("Location of Quikview"));
    txtQV.Move(240, 360, 3975, 285);
    txtQV.setText(opener);
    txtQV.setToolTipText(tr8(kMandatory));
    butBrowseQV.Move(4500, 300, 1095, 375);
    butBrowseQV.setCaption(tr8("Browse"));

    fraInternet.Move(120, 1140, 5835, 735);
    fraInternet.setCaption(tr8("Location of the Internet Browser"));
    txtInet.Move(240, 300, 3975, 285);
    txtInet.setText(opener);
    txtInet.setToolTipText(tr8(kOptional));
    butBrowseInet.Move(4500, 240, 1095, 375);
    butBrowseInet.setCaption(tr8("Browse"));

    fraUNZIP.Move(120, 2040, 5835, 735);
    fraUNZIP.setCaption(tr8("Location of the unzip program"));
    txtUnzip.Move(240, 300, 3975, 285);
    txtUnzip.setText(opener);
    txtUnzip.setToolTipText(tr8(kOptional));
    butBrowseUnzip.Move(4500, 240, 1095, 375);
    butBrowseUnzip.setCaption(tr8("Browse"));

    fraAcrobat.Move(120, 2940, 5835, 795);
    fraAcrobat.setCaption(tr8("Location of the PDF reader"));
    txtPDF.Move(240, 300, 3975, 285);
    txtPDF.setText(opener);
    txtPDF.setToolTipText(tr8(kOptional));
    butBrowsePDF.Move(4500, 240, 1095, 375);
    butBrowsePDF.setCaption(tr8("Browse"));

    fraTMP.Move(120, 3900, 5835, 735);
    fraTMP.setCaption(tr8("Location of temporarily files"));
    txtTMP.Move(240, 300, 4035, 285); // its text comes from Form_Load
    txtTMP.setToolTipText(tr8("This is mandatory. Specify an existing directory."));

    // A screen reader names each box, and each Browse button, after the frame around it.
    struct Group {
        forms::Frame& frame;
        forms::TextBox& box;
        forms::CommandButton* browse;
    };
    for (const Group& g :
         {Group{fraQuikview, txtQV, &butBrowseQV}, Group{fraInternet, txtInet, &butBrowseInet},
          Group{fraUNZIP, txtUnzip, &butBrowseUnzip}, Group{fraAcrobat, txtPDF, &butBrowsePDF},
          Group{fraTMP, txtTMP, nullptr}}) {
        const QString name = text::toQString(g.frame.Caption());
        g.box.setAccessibleName(name);
        if (g.browse) g.browse->setAccessibleDescription(name);
    }

    butCancel.Move(3540, 4800, 1095, 375);
    butCancel.setCaption(tr8("Cancel"));
    setCancelButton(&butCancel);
    butOK.Move(4800, 4800, 1095, 375);
    butOK.setCaption(tr8("OK"));
    setDefaultButton(&butOK);

    tmrFSScan.setEnabled(false);
    tmrFSScan.setInterval(10000);
}

// Every event to its handler, one line each.
void frmLocations::wireEvents() {
    Unload = [this](bool&) { Form_Unload(); };
    tmrFSScan.Tick = [this] { tmrFSScan_Timer(); };
    butOK.Click = [this] { butOK_Click(); };
    butCancel.Click = [this] { butCancel_Click(); };
    butBrowseQV.Click = [this] { butBrowseQV_Click(); };
    butBrowseInet.Click = [this] { butBrowseInet_Click(); };
    butBrowseUnzip.Click = [this] { butBrowseUnzip_Click(); };
    butBrowsePDF.Click = [this] { butBrowsePDF_Click(); };
}

void frmLocations::Load() {
    Form_Load();
}

void frmLocations::Form_Load() {
    m_sCrLf = "\r\n";
    m_sAppDir = withSlash(programDir_);
    // The reader's private temporary folder, the one ORB uses when none is set, made if it
    // is not there yet: a folder that exists and that nobody else can change.
    txtTMP.setText(files::PrivateTempDir(files::RuntimeDir()));
    m_sScanDir = MakeScanFolder();
    m_sBatchText = BatchText();
    batchWritten_ = !m_sScanDir.empty() && WriteFile(m_sScanDir + kBatchName, m_sBatchText);
    m_sBatchName = kBatchName;
    KELMessage = std::make_unique<frmKELMessage>();
    KELMessage->lblMText.setCaption(tr8("Searching for installed usable programs as a "
                                        "prerequisite........Please be patient this might take "
                                        "a few minutes!"));
    KELMessage->Show();
    // Nothing to run without the batch file; the next tick goes on without a listing.
    // Started in the scan folder, which is where its listing goes.
    if (batchWritten_)
        process::Shell({process::Companion(m_sAppDir, kInterpreterName),
                        {m_sBatchName},
                        process::ShellWindow::Hide,
                        m_sScanDir});
    m_bScanning = true;
    tmrFSScan.setEnabled(true);
}

void frmLocations::tmrFSScan_Timer() {
    m_sListName = kListName;
    if (!m_bScanning) return;
    const std::string listPath = m_sScanDir + m_sListName;
    const std::optional<std::int64_t> length = files::FileLen(listPath);
    const bool listed = !m_sScanDir.empty() && length && *length > 1;
    // A scan that has ended without a listing (the batch file could not be written, the
    // interpreter did not start or could not write) counts as one that found nothing; only a
    // running one is worth waiting for.
    if (!listed && batchWritten_ && BatchRunning(m_sScanDir + m_sBatchName)) return;
    tmrFSScan.setEnabled(false);
    m_bScanning = false;
    if (listed) {
        const std::optional<std::string> listing =
            files::ReadFile(listPath, files::FinalLink::Refuse);
        for (const Found& found : Candidates(ScanListing(listing.value_or("")))) {
            boxFor(found.box).setText(found.value);
            settings::SaveSettings(
                {{"KEL", "loc", found.key, found.value}, {"ORB", "loc", found.key, found.value}});
        }
    }
    KELMessage.reset();
    Show();
    // The reader's next key is for this window, Enter for OK among them.
    widget()->activateWindow();
}

void frmLocations::butOK_Click() {
    if (!ChDir(text::Trim(txtTMP.Text()))) {
        services::MsgBox(tr8("Location for temp. files does not exist. Please specify an "
                             "existing location."),
                         services::vbCritical + services::vbOKOnly);
        RemoveFiles();
        return;
    }
    // An empty quick viewer would read as locations never set up: ORB would start this
    // program again at every start.
    if (text::Trim(txtQV.Text()).empty()) {
        services::MsgBox(tr8(kMandatory), services::vbExclamation + services::vbOKOnly);
        return;
    }
    // The texts as they stand: the blanks the test above trimmed are stored too. All ten go
    // in one write, so a store that cannot take them keeps what it had.
    std::vector<services::SettingValue> values;
    for (const SettingWrite& w : LocationWrites(
             {txtPDF.Text(), txtInet.Text(), txtQV.Text(), txtUnzip.Text(), txtTMP.Text()}))
        values.push_back({w.app, "loc", w.key, w.value});
    if (const std::string why = settings::SaveSettings(values); !why.empty()) {
        // The window stays, so the reader can make room and press OK again.
        services::MsgBox(text::Arg(tr8("The locations could not be stored in %1: %2."),
                                   {settings::SettingsFile(), why}),
                         services::vbCritical + services::vbOKOnly);
        return;
    }
    services::MsgBox(tr8("Registry successfully updated."),
                     services::vbInformation + services::vbOKOnly);
    RemoveFiles();
    services::End();
}

void frmLocations::Form_Unload() {
    // Closed by its close box: nothing of the program is left to be seen.
    services::End();
}

void frmLocations::butCancel_Click() {
    // The batch file, the listing and what the scan stored stay.
    services::End();
}

void frmLocations::butBrowseQV_Click() {
    browse(txtQV, tr8("Location of quikview.exe"), "quik*");
}

void frmLocations::butBrowseInet_Click() {
    browse(txtInet, tr8("Location of Internet browser"), "*.exe");
}

void frmLocations::butBrowseUnzip_Click() {
    browse(txtUnzip, tr8("Location of Unzip/Zip program"), "Winz*");
}

void frmLocations::butBrowsePDF_Click() {
    browse(txtPDF, tr8("Location of the Acrobat PDF file reader"), "Acro*");
}

void frmLocations::browse(forms::TextBox& box, const std::string& title, const char* pattern) {
    std::shared_ptr<services::FileDialogs> dialogs = services::registry().fileDialogs;
    if (!dialogs) return;
    const std::optional<std::string> chosen = dialogs->show(
        {services::FileDialogRequest::Kind::Open, title, pattern, tr8("All files") + "|*"});
    // A cancelled dialog leaves the box as it was.
    if (chosen) box.setText(text::Trim(*chosen));
}

void frmLocations::RemoveFiles() {
    // Whatever is not there is not missed; the folder goes once it is empty.
    if (m_sScanDir.empty()) return;
    ::unlink((m_sScanDir + kBatchName).c_str());
    if (!m_sListName.empty()) ::unlink((m_sScanDir + m_sListName).c_str());
    ::rmdir(m_sScanDir.c_str());
}

forms::TextBox& frmLocations::boxFor(Box box) {
    switch (box) {
    case Box::PDF:
        return txtPDF;
    case Box::Inet:
        return txtInet;
    case Box::QV:
        return txtQV;
    case Box::Unzip:
        break;
    }
    return txtUnzip;
}

} // namespace setup
