// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/frmlocations.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "permission_checks.h"
#include "platform/process/shell.h"
#include "tests/platform/forms/qt_app.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_services.h"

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

// UMASetup in a directory of its own, with "\" at another: the files it writes and reads
// are the test's to look at. The services are doubles: no dialog, no start, no end.
class Setup : public testing::Test {
  protected:
    void SetUp() override {
        ensureApp();
        saved_ = cwd();
        fs::create_directories(app());
        fs::create_directories(root());
        frm = std::make_unique<setup::frmLocations>(app(), root());
    }
    void TearDown() override {
        frm.reset();
        fs::current_path(saved_);
    }
    std::string inApp(const std::string& name) const { return dir.file("app/" + name); }
    std::string inRoot(const std::string& name) const { return dir.file("root/" + name); }
    std::string app() const { return dir.file("app"); }
    std::string root() const { return dir.file("root"); }
    void tick() { frm->tmrFSScan.Tick(); }
    // Loads the window and reads `listing` at the first tick.
    void loadAndRead(const std::string& listing) {
        frm->Load();
        dir.write("root/kelvreg.txt", listing);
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
    std::unique_ptr<setup::frmLocations> frm;
    const std::string opener = process::Locate("xdg-open");

  private:
    std::string saved_;
};

TEST_F(Setup, LoadWritesTheBatchFileStartsItHiddenAndShowsTheMessage) {
    dir.write("app/kelvreg.bat", "an older and much longer batch file\r\nexit\r\n");
    ::chmod(dir.write("app/kelcmd", "").c_str(), 0755);
    frm->Load();

    EXPECT_EQ(readFile(inApp("kelvreg.bat")), kBatchBytes);
    ASSERT_EQ(fakes.programs->starts.size(), 1u);
    const services::ProgramStart& start = fakes.programs->starts[0];
    EXPECT_EQ(start.program, inApp("kelcmd"));
    EXPECT_EQ(start.arguments, std::vector<std::string>{"kelvreg.bat"});
    EXPECT_EQ(start.window, services::ShellWindow::Hide);
    // The interpreter starts here and finds the batch file by its bare name.
    EXPECT_EQ(start.workingDirectory, "");
    EXPECT_EQ(cwd(), app());

    ASSERT_TRUE(frm->KELMessage);
    EXPECT_TRUE(frm->KELMessage->Visible());
    EXPECT_EQ(frm->KELMessage->lblMText.Caption(), kSearching);
    EXPECT_FALSE(frm->Visible());
    EXPECT_TRUE(frm->tmrFSScan.Enabled());
    EXPECT_EQ(frm->tmrFSScan.Interval(), 10000);
    EXPECT_TRUE(frm->m_bScanning);
    EXPECT_EQ(frm->txtTMP.Text(), inApp("tmp"));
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
    frm->Load();
    // The interpreter holds its batch file while it runs.
    const int held = ::open(inApp("kelvreg.bat").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_SH), 0);

    tick();
    EXPECT_EQ(frm->m_sListName, "kelvreg.txt");
    EXPECT_EQ(cwd(), root());
    EXPECT_TRUE(frm->m_bScanning);
    dir.write("root/kelvreg.txt", "x"); // one byte is not yet a listing
    tick();
    EXPECT_TRUE(frm->m_bScanning);
    EXPECT_FALSE(frm->Visible());
    ASSERT_TRUE(frm->KELMessage);

    dir.write("root/kelvreg.txt", "/opt/ar/acrord32.exe\r\n");
    tick();
    EXPECT_FALSE(frm->m_bScanning);
    EXPECT_FALSE(frm->tmrFSScan.Enabled());
    EXPECT_TRUE(frm->Visible());
    EXPECT_FALSE(frm->KELMessage);
    EXPECT_EQ(frm->txtPDF.Text(), "/opt/ar/acrord32.exe");

    // Read once: a later listing changes nothing.
    dir.write("root/kelvreg.txt", "/other/acrord32.exe\r\n");
    tick();
    EXPECT_EQ(frm->txtPDF.Text(), "/opt/ar/acrord32.exe");
    EXPECT_EQ(writes().size(), 2u);
    ::close(held);
}

TEST_F(Setup, FoundProgramsGoIntoTheBoxesAndTheStoreAtOnceInLowerCase) {
    loadAndRead("/Opt/AR32/AcroRd32.exe\r\n/ie/IEXPLORE.EXE\r\n/usr/bin/evince\r\n"
                "/nn/Netscape.exe\r\n/q/quikview.exe\r\n/z/WinZip32.exe\r\n");
    EXPECT_EQ(frm->txtPDF.Text(), "/opt/ar32/acrord32.exe");
    EXPECT_EQ(frm->txtInet.Text(), "/nn/netscape.exe");
    EXPECT_EQ(frm->txtQV.Text(), "/q/quikview.exe");
    EXPECT_EQ(frm->txtUnzip.Text(), "/z/winzip32.exe");
    EXPECT_EQ(frm->txtTMP.Text(), inApp("tmp"));
    EXPECT_EQ(writes(), (std::vector<std::string>{
                            "KEL/loc/pdf=/opt/ar32/acrord32.exe",
                            "ORB/loc/pdf=/opt/ar32/acrord32.exe",
                            "KEL/loc/htm=/ie/iexplore.exe",
                            "ORB/loc/htm=/ie/iexplore.exe",
                            "KEL/loc/htm=/nn/netscape.exe",
                            "ORB/loc/htm=/nn/netscape.exe",
                            "KEL/loc/view=/q/quikview.exe",
                            "ORB/loc/view=/q/quikview.exe",
                            "KEL/loc/zip=/z/winzip32.exe",
                            "ORB/loc/zip=/z/winzip32.exe",
                        }));
}

// A scan that cannot bring a listing must not keep the reader waiting for ever.
TEST_F(Setup, ScanThatEndedWithoutAListingShowsTheDesignTexts) {
    struct Case {
        const char* name;
        const char* listing; // nullptr: none
        bool appWritable;
        std::size_t starts;
    } cases[] = {
        {"interpreter_ended_without_listing", nullptr, true, 1},
        {"listing_of_one_byte_after_the_end", "x", true, 1},
        {"batch_file_not_writable", nullptr, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(app());
        fs::remove_all(root());
        fs::create_directories(app());
        fs::create_directories(root());
        fakes.programs->starts.clear();
        frm = std::make_unique<setup::frmLocations>(app(), root());
        if (!c.appWritable) ::chmod(app().c_str(), 0555);
        {
            setuptest::PermissionChecks checks;
            frm->Load();
        }
        ::chmod(app().c_str(), 0755);
        if (c.listing) dir.write("root/kelvreg.txt", c.listing);
        EXPECT_EQ(fakes.programs->starts.size(), c.starts);

        tick();
        EXPECT_TRUE(frm->Visible());
        EXPECT_FALSE(frm->KELMessage);
        EXPECT_FALSE(frm->m_bScanning);
        EXPECT_FALSE(frm->tmrFSScan.Enabled());
        for (const forms::TextBox* box : {&frm->txtQV, &frm->txtInet, &frm->txtUnzip, &frm->txtPDF})
            EXPECT_EQ(box->Text(), opener);
        EXPECT_EQ(frm->txtTMP.Text(), inApp("tmp"));
        EXPECT_TRUE(writes().empty());
    }
}

TEST_F(Setup, OkTestsTheTrimmedDirectoryAndStoresTheTextsAsTheyStand) {
    loadAndRead("/ar/acrord32.exe\r\n");
    const std::string tmp = "  " + dir.file("temp files") + " ";
    fs::create_directories(dir.file("temp files"));
    frm->txtTMP.setText(tmp);
    frm->txtQV.setText(" /usr/bin/xdg-open");
    frm->txtInet.setText("");
    frm->txtUnzip.setText("/usr/bin/file-roller");
    fakes.settings->writes.clear();

    frm->butOK.PerformClick();

    EXPECT_EQ(writes(), (std::vector<std::string>{
                            "KEL/loc/pdf=/ar/acrord32.exe",
                            "KEL/loc/htm=",
                            "KEL/loc/view= /usr/bin/xdg-open",
                            "KEL/loc/zip=/usr/bin/file-roller",
                            "KEL/loc/tmp=" + tmp,
                            "ORB/loc/pdf=/ar/acrord32.exe",
                            "ORB/loc/htm=",
                            "ORB/loc/view= /usr/bin/xdg-open",
                            "ORB/loc/zip=/usr/bin/file-roller",
                            "ORB/loc/tmp=" + tmp,
                        }));
    ASSERT_EQ(fakes.messageBoxes->calls.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes->calls[0].prompt, "Registry successfully updated.");
    EXPECT_EQ(fakes.messageBoxes->calls[0].style, vbInformation);
    EXPECT_FALSE(fs::exists(inApp("kelvreg.bat")));
    EXPECT_FALSE(fs::exists(inRoot("kelvreg.txt")));
    EXPECT_EQ(fakes.ending->count, 1);
}

TEST_F(Setup, OkWithAMissingDirectoryWritesNothingAndCanBePressedAgain) {
    loadAndRead("/ar/acrord32.exe\r\n");
    fakes.settings->writes.clear();
    // The preset program directory + "tmp" is not made for the reader.
    frm->butOK.PerformClick();

    ASSERT_EQ(fakes.messageBoxes->calls.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes->calls[0].prompt,
              "Location for temp. files does not exist. Please specify an existing location.");
    EXPECT_EQ(fakes.messageBoxes->calls[0].style, vbCritical);
    EXPECT_TRUE(writes().empty());
    EXPECT_FALSE(fs::exists(inApp("kelvreg.bat")));
    EXPECT_FALSE(fs::exists(inRoot("kelvreg.txt")));
    EXPECT_EQ(fakes.ending->count, 0);
    EXPECT_TRUE(frm->Visible());

    fs::create_directories(inApp("tmp"));
    frm->butOK.PerformClick();
    EXPECT_EQ(writes().size(), 10u);
    EXPECT_EQ(writes().back(), "ORB/loc/tmp=" + inApp("tmp"));
    ASSERT_EQ(fakes.messageBoxes->calls.size(), 2u);
    EXPECT_EQ(fakes.messageBoxes->calls[1].prompt, "Registry successfully updated.");
    EXPECT_EQ(fakes.ending->count, 1);
}

TEST_F(Setup, CancelEndsAndLeavesTheFilesAndTheScannedValues) {
    loadAndRead("/q/quikview.exe\r\n");
    frm->butCancel.PerformClick();
    EXPECT_EQ(fakes.ending->count, 1);
    EXPECT_TRUE(fs::exists(inApp("kelvreg.bat")));
    EXPECT_TRUE(fs::exists(inRoot("kelvreg.txt")));
    EXPECT_EQ(writes(), (std::vector<std::string>{"KEL/loc/view=/q/quikview.exe",
                                                  "ORB/loc/view=/q/quikview.exe"}));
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
