// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/frmlocations.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/files/private_dir.h"
#include "platform/process/shell.h"
#include "platform/text/vbstring.h"
#include "tests/platform/forms/qt_app.h"
#include "tests/support/permission_checks.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_services.h"
#include "tests/support/trusted_dir.h"
#include "viewer/state/startup.h"

namespace {

namespace fs = std::filesystem;
using services::vbCritical;
using services::vbInformation;

constexpr const char* kBatchBytes = "cd \\\r\ndir /b/s *.exe >kelvreg.txt\r\nexit";
constexpr const char* kSearching = "Searching for installed usable programs as a "
                                   "prerequisite........Please be patient this might take a "
                                   "few minutes!";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string cwd() {
    return fs::current_path().string();
}

// The real message boxes, ending and settings store, as the libraries provided them before
// any test put its doubles in their place.
const services::Registry realServices = services::registry();

// Points an environment variable elsewhere for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (saved_)
            ::setenv(name_, saved_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> saved_;
};

// UMASetup in a directory of its own, with a runtime directory and settings of the test's:
// the files it writes and reads are the test's to look at. The services are doubles: no
// dialog, no start, no end.
class Setup : public testing::Test {
  protected:
    void SetUp() override {
        ensureApp();
        saved_ = cwd();
        fs::create_directories(app());
        fs::create_directories(dir.file("runtime"));
        ::chmod(dir.file("runtime").c_str(), 0700);
        frm = std::make_unique<setup::frmLocations>(app());
    }
    void TearDown() override {
        frm.reset();
        fs::current_path(saved_);
    }
    std::string inApp(const std::string& name) const { return dir.file("app/" + name); }
    std::string app() const { return dir.file("app"); }
    // Where the scan's files go, and the temporary folder proposed.
    std::string inScan(const std::string& name) const { return frm->m_sScanDir + name; }
    std::string proposedTmp() const {
        return dir.file("runtime/orb-" + std::to_string(::getuid()));
    }
    void tick() { frm->tmrFSScan.Tick(); }
    // Loads the window and reads `listing` at the first tick.
    void loadAndRead(const std::string& listing) {
        frm->Load();
        ASSERT_EQ(files::WriteWhole(inScan("kelvreg.txt"), listing), 0);
        tick();
        ASSERT_TRUE(frm->Visible());
    }
    std::vector<std::string> writes() const { return fakes.settings->writes; }
    // A key as the desktop delivers it: the window's shortcuts see it first.
    void press(forms::Control& at, Qt::Key key) {
        QApplication::setActiveWindow(frm->window());
        at.SetFocus();
        QTest::keyClick(at.widget(), key);
    }

    testsupport::ScopedTestServices fakes;
    testsupport::ScratchDir dir{"orb-setup-"};
    ScopedEnv runtime{"XDG_RUNTIME_DIR", dir.file("runtime")};
    ScopedEnv config{"XDG_CONFIG_HOME", dir.file("config")};
    testsupport::TrustedDir trusted; // programs the reader may run
    std::unique_ptr<setup::frmLocations> frm;
    const std::string opener = process::Locate("xdg-open");

  private:
    std::string saved_;
};

TEST_F(Setup, LoadWritesTheBatchFileIntoAPrivateFolderStartsItThereHiddenAndShowsTheMessage) {
    ::chmod(dir.write("app/kelcmd", "").c_str(), 0755);
    const std::string before = cwd();
    frm->Load();

    // A fresh folder of the reader's own in the runtime directory holds the scan's files.
    const std::string scan = frm->m_sScanDir;
    ASSERT_EQ(scan.rfind(dir.file("runtime/umasetup-"), 0), 0u) << scan;
    EXPECT_TRUE(files::IsPrivateDir(scan));
    EXPECT_EQ(readFile(inScan("kelvreg.bat")), kBatchBytes);
    EXPECT_FALSE(fs::exists(inApp("kelvreg.bat")));
    EXPECT_EQ(cwd(), before); // nothing written into the working directory either
    ASSERT_EQ(fakes.programs->starts.size(), 1u);
    const services::ProgramStart& start = fakes.programs->starts[0];
    EXPECT_EQ(start.program, inApp("kelcmd"));
    EXPECT_EQ(start.arguments, std::vector<std::string>{"kelvreg.bat"});
    EXPECT_EQ(start.window, services::ShellWindow::Hide);
    // The interpreter starts there, finds the batch file by its bare name and writes its
    // listing beside it.
    EXPECT_EQ(start.workingDirectory, scan);

    ASSERT_TRUE(frm->KELMessage);
    EXPECT_TRUE(frm->KELMessage->Visible());
    EXPECT_EQ(frm->KELMessage->lblMText.Caption(), kSearching);
    EXPECT_FALSE(frm->Visible());
    EXPECT_TRUE(frm->tmrFSScan.Enabled());
    EXPECT_EQ(frm->tmrFSScan.Interval(), 10000);
    EXPECT_TRUE(frm->m_bScanning);
    // The viewer's own private temporary folder, made for the reader if it was not there.
    EXPECT_EQ(frm->txtTMP.Text(), proposedTmp());
    EXPECT_TRUE(files::IsPrivateDir(proposedTmp()));
    EXPECT_TRUE(writes().empty());
    // The loader looks for the viewer by the title "orb": these windows have titles of
    // their own.
    EXPECT_EQ(frm->window()->windowTitle(), "Search for locations of usable programs");
    EXPECT_EQ(frm->KELMessage->window()->windowTitle(), "UMASetup");
}

TEST_F(Setup, MessageWrapsInsideItsLabel) {
    frm->Load();
    auto* label = static_cast<QLabel*>(frm->KELMessage->lblMText.widget());
    EXPECT_EQ(label->text(), kSearching);
    EXPECT_TRUE(label->wordWrap());
    EXPECT_LE(label->heightForWidth(label->width()), label->height());
    EXPECT_GT(label->heightForWidth(label->width()), label->fontMetrics().height()); // two lines
}

TEST_F(Setup, TicksWaitForTheRunningScanAndReadTheListingOnce) {
    const std::string reader = trusted.program("opt/ar/acrord32.exe");
    const std::string other = trusted.program("other/acrord32.exe");
    frm->Load();
    // The interpreter holds its batch file while it runs.
    const int held = ::open(inScan("kelvreg.bat").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_SH), 0);
    auto list = [&](const std::string& text) {
        ASSERT_EQ(files::WriteWhole(inScan("kelvreg.txt"), text), 0);
    };

    tick();
    EXPECT_EQ(frm->m_sListName, "kelvreg.txt");
    EXPECT_TRUE(frm->m_bScanning);
    list("x"); // one byte is not yet a listing
    tick();
    EXPECT_TRUE(frm->m_bScanning);
    EXPECT_FALSE(frm->Visible());
    ASSERT_TRUE(frm->KELMessage);

    list(reader + "\r\n");
    tick();
    EXPECT_FALSE(frm->m_bScanning);
    EXPECT_FALSE(frm->tmrFSScan.Enabled());
    EXPECT_TRUE(frm->Visible());
    EXPECT_FALSE(frm->KELMessage);
    EXPECT_EQ(frm->txtPDF.Text(), text::LCase(reader));

    // Read once: a later listing changes nothing.
    list(other + "\r\n");
    tick();
    EXPECT_EQ(frm->txtPDF.Text(), text::LCase(reader));
    EXPECT_EQ(writes().size(), 2u);
    ::close(held);
}

TEST_F(Setup, FoundProgramsGoIntoTheBoxesAndTheStoreAtOnceInLowerCase) {
    std::string listing;
    for (const char* p : {"Opt/AR32/AcroRd32.exe", "ie/IEXPLORE.EXE", "usr/bin/evince",
                          "nn/Netscape.exe", "q/quikview.exe", "z/WinZip32.exe"})
        listing += trusted.program(p) + "\r\n";
    loadAndRead(listing);
    const std::string at = text::LCase(trusted.path());
    EXPECT_EQ(frm->txtPDF.Text(), at + "opt/ar32/acrord32.exe");
    EXPECT_EQ(frm->txtInet.Text(), at + "nn/netscape.exe");
    EXPECT_EQ(frm->txtQV.Text(), at + "q/quikview.exe");
    EXPECT_EQ(frm->txtUnzip.Text(), at + "z/winzip32.exe");
    EXPECT_EQ(frm->txtTMP.Text(), proposedTmp());
    EXPECT_EQ(writes(), (std::vector<std::string>{
                            "KEL/loc/pdf=" + at + "opt/ar32/acrord32.exe",
                            "ORB/loc/pdf=" + at + "opt/ar32/acrord32.exe",
                            "KEL/loc/htm=" + at + "ie/iexplore.exe",
                            "ORB/loc/htm=" + at + "ie/iexplore.exe",
                            "KEL/loc/htm=" + at + "nn/netscape.exe",
                            "ORB/loc/htm=" + at + "nn/netscape.exe",
                            "KEL/loc/view=" + at + "q/quikview.exe",
                            "ORB/loc/view=" + at + "q/quikview.exe",
                            "KEL/loc/zip=" + at + "z/winzip32.exe",
                            "ORB/loc/zip=" + at + "z/winzip32.exe",
                        }));
}

// What a second user can put into the listing: programs of their own, programs under /tmp,
// a folder whose name holds a line end or a comma. None of it reaches the boxes or the store,
// however late in the listing it comes; the reader's own program stays.
TEST_F(Setup, OnlyProgramsTheReaderMayRunAreFoundAndStored) {
    const std::string real = trusted.program("opt/AR/acrord32.exe");
    testsupport::ScratchDir shared{"orb-planted-"};
    const std::string inTmp = shared.write("acrord32.exe", "#!/bin/sh\n");
    ::chmod(inTmp.c_str(), 0755);
    const std::string groupWritable = trusted.write("group/winzip32.exe", "#!/bin/sh\n", 0775);
    const std::string garbled = trusted.program("x\x1b/quikview.exe");
    std::string listing = real + "\r\n" + inTmp + "\r\n" + groupWritable + "\r\n" +
                          "y/winzip32.exe\r\n" +             // what a folder "y\n" leaves
                          "/opt/viewer,y/iexplore.exe\r\n" + // ... and a folder "viewer,y"
                          garbled + "\r\n";
    if (::geteuid() == 0) {
        // Root, as reader, trusts its own files: another user's are refused.
        const std::string foreign = trusted.program("foreign/quikview.exe");
        testsupport::GiveToAnotherUser(foreign);
        listing += foreign + "\r\n";
    }
    loadAndRead(listing);
    EXPECT_EQ(frm->txtPDF.Text(), text::LCase(real));
    for (const forms::TextBox* box : {&frm->txtQV, &frm->txtInet, &frm->txtUnzip})
        EXPECT_EQ(box->Text(), opener);
    EXPECT_EQ(writes(), (std::vector<std::string>{"KEL/loc/pdf=" + text::LCase(real),
                                                  "ORB/loc/pdf=" + text::LCase(real)}));
}

// A scan that cannot bring a listing must not keep the reader waiting for ever.
TEST_F(Setup, ScanThatEndedWithoutAListingShowsTheDesignTexts) {
    struct Case {
        const char* name;
        const char* listing; // nullptr: none
        bool runtimeWritable;
        std::size_t starts;
    } cases[] = {
        {"interpreter_ended_without_listing", nullptr, true, 1},
        {"listing_of_one_byte_after_the_end", "x", true, 1},
        {"no_folder_for_the_batch_file", nullptr, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.file("runtime"));
        fs::create_directories(dir.file("runtime"));
        ::chmod(dir.file("runtime").c_str(), c.runtimeWritable ? 0700 : 0500);
        fakes.programs->starts.clear();
        frm = std::make_unique<setup::frmLocations>(app());
        {
            testsupport::PermissionChecks checks;
            frm->Load();
        }
        ::chmod(dir.file("runtime").c_str(), 0700);
        if (c.listing) {
            ASSERT_EQ(files::WriteWhole(inScan("kelvreg.txt"), c.listing), 0);
        }
        EXPECT_EQ(fakes.programs->starts.size(), c.starts);

        tick();
        EXPECT_TRUE(frm->Visible());
        EXPECT_FALSE(frm->KELMessage);
        EXPECT_FALSE(frm->m_bScanning);
        EXPECT_FALSE(frm->tmrFSScan.Enabled());
        for (const forms::TextBox* box : {&frm->txtQV, &frm->txtInet, &frm->txtUnzip, &frm->txtPDF})
            EXPECT_EQ(box->Text(), opener);
        EXPECT_EQ(frm->txtTMP.Text(), c.runtimeWritable ? proposedTmp() : "");
        EXPECT_TRUE(writes().empty());
    }
}

TEST_F(Setup, OkTestsTheTrimmedDirectoryAndStoresTheTextsAsTheyStand) {
    const std::string reader = trusted.program("ar/acrord32.exe");
    loadAndRead(reader + "\r\n");
    const std::string tmp = "  " + dir.file("temp files") + " ";
    fs::create_directories(dir.file("temp files"));
    frm->txtTMP.setText(tmp);
    frm->txtQV.setText(" /usr/bin/xdg-open");
    frm->txtInet.setText("");
    frm->txtUnzip.setText("/usr/bin/file-roller");
    fakes.settings->writes.clear();

    frm->butOK.PerformClick();

    const std::string pdf = text::LCase(reader);
    EXPECT_EQ(writes(), (std::vector<std::string>{
                            "KEL/loc/pdf=" + pdf,
                            "KEL/loc/htm=",
                            "KEL/loc/view= /usr/bin/xdg-open",
                            "KEL/loc/zip=/usr/bin/file-roller",
                            "KEL/loc/tmp=" + tmp,
                            "ORB/loc/pdf=" + pdf,
                            "ORB/loc/htm=",
                            "ORB/loc/view= /usr/bin/xdg-open",
                            "ORB/loc/zip=/usr/bin/file-roller",
                            "ORB/loc/tmp=" + tmp,
                        }));
    ASSERT_EQ(fakes.messageBoxes->calls.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes->calls[0].prompt, "Registry successfully updated.");
    EXPECT_EQ(fakes.messageBoxes->calls[0].style, vbInformation);
    // The scan's folder goes with its files.
    EXPECT_FALSE(fs::exists(frm->m_sScanDir));
    EXPECT_EQ(fakes.ending->count, 1);
}

TEST_F(Setup, OkWithAMissingDirectoryWritesNothingAndCanBePressedAgain) {
    loadAndRead("");
    fakes.settings->writes.clear();
    frm->txtTMP.setText(dir.file("not yet"));
    frm->butOK.PerformClick();

    ASSERT_EQ(fakes.messageBoxes->calls.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes->calls[0].prompt,
              "Location for temp. files does not exist. Please specify an existing location.");
    EXPECT_EQ(fakes.messageBoxes->calls[0].style, vbCritical);
    EXPECT_TRUE(writes().empty());
    EXPECT_FALSE(fs::exists(frm->m_sScanDir));
    EXPECT_EQ(fakes.ending->count, 0);
    EXPECT_TRUE(frm->Visible());

    fs::create_directories(dir.file("not yet"));
    frm->butOK.PerformClick();
    EXPECT_EQ(writes().size(), 10u);
    EXPECT_EQ(writes().back(), "ORB/loc/tmp=" + dir.file("not yet"));
    ASSERT_EQ(fakes.messageBoxes->calls.size(), 2u);
    EXPECT_EQ(fakes.messageBoxes->calls[1].prompt, "Registry successfully updated.");
    EXPECT_EQ(fakes.ending->count, 1);
}

// Without a quick viewer ORB would take the locations for never set up and start this program
// again at every start.
TEST_F(Setup, OkWithoutAQuickViewerIsRefusedAndTheWindowStays) {
    loadAndRead("");
    frm->txtQV.setText("   ");
    frm->butOK.PerformClick();
    ASSERT_EQ(fakes.messageBoxes->calls.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes->calls[0].prompt, "This is mandatory. quikview must be specified");
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(fakes.ending->count, 0);
    EXPECT_TRUE(frm->Visible());
}

TEST_F(Setup, AStoreThatCannotBeWrittenIsReportedWithItsReasonAndTheWindowStays) {
    loadAndRead("");
    fakes.settings->writable = false;
    frm->butOK.PerformClick();
    ASSERT_EQ(fakes.messageBoxes->calls.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes->calls[0].prompt, "The locations could not be stored in " +
                                                       dir.file("config/orb/settings.ini") +
                                                       ": No space left on device.");
    EXPECT_EQ(fakes.messageBoxes->calls[0].style, vbCritical);
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(fakes.ending->count, 0);
    EXPECT_TRUE(frm->Visible());

    fakes.settings->writable = true;
    frm->butOK.PerformClick();
    EXPECT_EQ(writes().size(), 10u);
    EXPECT_EQ(fakes.messageBoxes->calls.back().prompt, "Registry successfully updated.");
    EXPECT_EQ(fakes.ending->count, 1);
}

// OK as proposed on a fresh settings folder gives settings the viewer takes at its next start:
// no first-run message, and the proposed folder as its temporary folder without a warning.
TEST_F(Setup, OkAsProposedWritesSettingsTheViewerAcceptsAtItsNextStart) {
    services::registry().settings = realServices.settings;
    ASSERT_FALSE(orb::state::LocationsSetUp());
    loadAndRead("");
    frm->butOK.PerformClick();
    EXPECT_EQ(fakes.messageBoxes->calls.back().prompt, "Registry successfully updated.");

    EXPECT_TRUE(orb::state::LocationsSetUp());
    EXPECT_NE(orb::state::DecideStart(orb::state::LocationsSetUp(), false),
              orb::state::StartPath::FirstRun);
    orb::state::ViewerState g;
    const std::string privateTmp = files::PrivateTempDir(files::RuntimeDir());
    EXPECT_EQ(orb::state::ApplyLocations(g, orb::state::ReadLocations(), app(), privateTmp), "");
    EXPECT_EQ(g.gTmpDir, proposedTmp() + "/");
    EXPECT_EQ(g.gViewPath, opener);
}

// The whole program as it runs: its event loop, the desktop's message boxes and its real
// end. A refused directory shows its message; when the reader closes it, UMASetup is still
// running with its window, takes the corrected directory and ends only after that OK.
TEST_F(Setup, AfterARefusedDirectoryTheProgramKeepsRunningForTheCorrection) {
    services::registry().messageBoxes = realServices.messageBoxes;
    services::registry().ending = realServices.ending;
    loadAndRead("");
    frm->txtTMP.setText(dir.file("not yet"));

    std::vector<std::string> shown;
    bool corrected = false;
    // The reader: reads each message box that comes up and presses Enter on it.
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        shown.push_back(box->text().toStdString());
        QTest::keyClick(box, Qt::Key_Return);
    });
    reader.start(10);
    QTimer::singleShot(0, [&] {
        frm->butOK.PerformClick();
        // Back from the refusal: the event loop goes on, so the correction comes.
        QTimer::singleShot(50, [&] {
            corrected = true;
            EXPECT_TRUE(frm->Visible());
            fs::create_directories(dir.file("not yet"));
            frm->butOK.PerformClick();
        });
    });
    QTimer bound; // a program that never ends fails here rather than hanging the test
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    bound.start(20000);

    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(corrected);
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Location for temp. files does not exist. Please specify an existing "
                         "location.",
                         "Registry successfully updated."}));
    EXPECT_EQ(writes().size(), 10u);
}

TEST_F(Setup, CancelEndsAndLeavesTheFilesAndTheScannedValues) {
    const std::string listed = trusted.program("q/quikview.exe");
    const std::string quik = text::LCase(listed);
    loadAndRead(listed + "\r\n");
    frm->butCancel.PerformClick();
    EXPECT_EQ(fakes.ending->count, 1);
    EXPECT_TRUE(fs::exists(inScan("kelvreg.bat")));
    EXPECT_TRUE(fs::exists(inScan("kelvreg.txt")));
    EXPECT_EQ(writes(), (std::vector<std::string>{"KEL/loc/view=" + quik, "ORB/loc/view=" + quik}));
    EXPECT_TRUE(fakes.messageBoxes->calls.empty());
}

TEST_F(Setup, ClosingTheWindowEndsTheProgram) {
    loadAndRead("");
    // A window kept out of the task bar does not end the program by itself when it closes.
    frm->window()->close();
    EXPECT_EQ(fakes.ending->count, 1);
    EXPECT_TRUE(writes().empty());
}

TEST_F(Setup, EnterPressesOkAndEscapeCancel) {
    loadAndRead("");
    frm->txtTMP.setText(dir.path());
    press(frm->txtTMP, Qt::Key_Return);
    EXPECT_EQ(writes().size(), 10u);
    EXPECT_EQ(fakes.ending->count, 1);
    press(frm->txtQV, Qt::Key_Escape);
    EXPECT_EQ(fakes.ending->count, 2);
    EXPECT_EQ(writes().size(), 10u);
}

TEST_F(Setup, BrowseOffersThePatternAndKeepsTheBoxWhenCancelled) {
    struct Case {
        forms::CommandButton setup::frmLocations::*button;
        forms::TextBox setup::frmLocations::*box;
        const char* title;
        const char* pattern;
    } cases[] = {
        {&setup::frmLocations::butBrowseQV, &setup::frmLocations::txtQV, "Location of quikview.exe",
         "quik*"},
        {&setup::frmLocations::butBrowseInet, &setup::frmLocations::txtInet,
         "Location of Internet browser", "*.exe"},
        {&setup::frmLocations::butBrowseUnzip, &setup::frmLocations::txtUnzip,
         "Location of Unzip/Zip program", "Winz*"},
        {&setup::frmLocations::butBrowsePDF, &setup::frmLocations::txtPDF,
         "Location of the Acrobat PDF file reader", "Acro*"},
    };
    loadAndRead("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        forms::TextBox& box = (*frm).*c.box;
        box.setText("as it was");
        fakes.fileDialogs->requests.clear();
        fakes.fileDialogs->answers = {std::nullopt, "  /opt/Some Program/run  "};

        ((*frm).*c.button).PerformClick();
        ASSERT_EQ(fakes.fileDialogs->requests.size(), 1u);
        const services::FileDialogRequest& r = fakes.fileDialogs->requests[0];
        EXPECT_EQ(r.kind, services::FileDialogRequest::Kind::Open);
        EXPECT_EQ(r.title, c.title);
        EXPECT_EQ(r.fileName, c.pattern);
        EXPECT_EQ(r.filter, "All files|*");
        EXPECT_EQ(box.Text(), "as it was");

        ((*frm).*c.button).PerformClick();
        EXPECT_EQ(box.Text(), "/opt/Some Program/run");
    }
    EXPECT_TRUE(writes().empty());
}

// A screen reader reads each box, and each Browse button, by the frame that names it on
// screen, and the boxes' tips as what they say of themselves.
TEST_F(Setup, ScreenReaderNamesEachBoxByItsFrame) {
    struct Row {
        forms::TextBox& box;
        forms::CommandButton* browse;
        const char* name;
    } rows[] = {
        {frm->txtQV, &frm->butBrowseQV, "Location of Quikview"},
        {frm->txtInet, &frm->butBrowseInet, "Location of the Internet Browser"},
        {frm->txtUnzip, &frm->butBrowseUnzip, "Location of the unzip program"},
        {frm->txtPDF, &frm->butBrowsePDF, "Location of the PDF reader"},
        {frm->txtTMP, nullptr, "Location of temporarily files"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(r.box.widget());
        EXPECT_EQ(box->text(QAccessible::Name), r.name);
        EXPECT_EQ(box->text(QAccessible::Description).toStdString(), r.box.ToolTipText());
        if (!r.browse) continue;
        QAccessibleInterface* b = QAccessible::queryAccessibleInterface(r.browse->widget());
        EXPECT_EQ(b->text(QAccessible::Name), "Browse");
        EXPECT_EQ(b->text(QAccessible::Description), r.name);
    }
}

} // namespace
