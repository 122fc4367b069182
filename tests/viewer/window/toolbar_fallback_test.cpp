// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar without the soft button library: plain buttons that do what the library's
// would, and one line on standard error that says why the library was not used. A program of
// its own, since a process that has loaded the library keeps it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QMouseEvent>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/activex/registry.h"
#include "tests/platform/forms/qt_app.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_services.h"
#include "tests/support/trusted_dir.h"
#include "viewer/window/frmorb.h"

namespace {

class NoProgramForms : public orb::window::ProgramForms {
  public:
    void UnloadSplash() override {}
    std::string CommandLine() const override { return {}; }
    void ShowShutdown() override {}
    std::string ReadingFolder() const override { return {}; }
};

// What the code under it writes to standard error.
class CapturedStderr {
  public:
    CapturedStderr() {
        std::fflush(stderr);
        saved_ = ::dup(2);
        ::dup2(::fileno(file_), 2);
    }
    ~CapturedStderr() { restore(); }
    std::string text() {
        restore();
        std::string s;
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;)
            s += static_cast<char>(c);
        return s;
    }

  private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    std::FILE* file_ = std::tmpfile();
    int saved_ = -1;
};

class ToolbarFallback : public testing::Test {
  protected:
    ToolbarFallback() {
        ensureApp();
        saved_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.path()));
    }
    ~ToolbarFallback() override { qputenv("XDG_DATA_HOME", saved_); }
    std::vector<orb::window::SoftButton*> buttons(orb::window::frmorb& frm) const {
        return {frm.butOpen.get(),   frm.butSave.get(),     frm.butPrint.get(),
                frm.butSearch.get(), frm.butBackward.get(), frm.butPrevious.get(),
                frm.butForward.get()};
    }

    testsupport::ScopedTestServices fakes;
    testsupport::ScratchDir data{"orb-fallback-"};
    orb::state::ViewerState g;
    NoProgramForms program;

  private:
    QByteArray saved_;
};

TEST_F(ToolbarFallback, WithoutTheLibraryTheToolbarHasPlainButtonsThatWorkAndSaysWhyOnce) {
    CapturedStderr err;
    orb::window::frmorb frm{g, program};
    const std::string said = err.text();

    for (orb::window::SoftButton* b : buttons(frm)) {
        SCOPED_TRACE(b->Name());
        EXPECT_FALSE(b->Created());
        ASSERT_NE(b->Plain(), nullptr);
        auto* plain = static_cast<QToolButton*>(b->Plain()->widget());
        EXPECT_FALSE(plain->icon().isNull());
        EXPECT_EQ(plain->toolTip().toStdString(), b->ToolTipText());
        EXPECT_FALSE(b->ToolTipText().empty());
        // It fills the place the control would have had.
        EXPECT_EQ(plain->size(), b->widget()->size());
    }
    // One line for the seven, naming where the library was looked for.
    const std::string why = frm.butOpen->WhyNotCreated();
    EXPECT_EQ(
        why.rfind("no libORBSoftB.so in " + QCoreApplication::applicationDirPath().toStdString(),
                  0),
        0u)
        << why;
    EXPECT_EQ(said,
              "orb: the toolbar has plain buttons, ORBSoftB.SoftCmd is not used: " + why + "\n");

    // A click runs the command; the window's switch greys and enables them.
    frm.Show();
    auto* search = static_cast<QToolButton*>(frm.butSearch->Plain()->widget());
    frm.SetMenuStatus(orb::state::True);
    search->click();
    EXPECT_TRUE(frm.fraSearch.Visible());
    EXPECT_EQ(frm.tabORB.SelectedItem(), 2);
    frm.SetMenuStatus(orb::state::False);
    EXPECT_FALSE(frm.butSearch->Enabled());
    EXPECT_FALSE(search->isEnabled());
    EXPECT_TRUE(frm.butOpen->Enabled()); // Open is never switched off
}

// A registered file that is no library: the plain buttons, and the reason names the file.
TEST_F(ToolbarFallback, ARegisteredFileThatIsNoLibraryGivesPlainButtonsWithItsReason) {
    const testsupport::TrustedDir trusted;
    const std::string garbage = trusted.write("libORBSoftB.so", "not a library", 0644);
    const auto clsid = activex::GuidFromString("{A7602201-F4DD-11D1-876A-B1997113025E}");
    ASSERT_TRUE(activex::RegisterControl("ORBSoftB.SoftCmd", *clsid, garbage));
    orb::window::frmorb frm{g, program};
    ASSERT_NE(frm.butPrint->Plain(), nullptr);
    EXPECT_EQ(frm.butPrint->WhyNotCreated().rfind(garbage + ": ", 0), 0u)
        << frm.butPrint->WhyNotCreated();
}

} // namespace
