// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real main window, offscreen, with recording services and small databases from hdbpack.
#include <QApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <string>

#include "platform/activex/registry.h"
#include "tests/platform/forms/qt_app.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_services.h"
#include "tools/hdbpack/builder.h"
#include "viewer/find/background.h"
#include "viewer/window/frmorb.h"

namespace windowtest {

// The program around the main window: records what the window asks of its other forms.
class RecordingProgramForms : public orb::window::ProgramForms {
  public:
    int splashUnloads = 0;
    int shutdowns = 0;
    std::string commandLine;
    std::string readingFolder; // empty: nothing remembered
    void UnloadSplash() override { ++splashUnloads; }
    std::string CommandLine() const override { return commandLine; }
    void ShowShutdown() override { ++shutdowns; }
    std::string ReadingFolder() const override { return readingFolder; }
};

// The toolbar's buttons come from the soft button library of this build, not from a
// library a user registered.
struct AppFirst {
    AppFirst() {
        ensureApp();
        static const bool found = [] {
            activex::AddControlDirectory(ORB_CONTROL_DIR);
            return true;
        }();
        (void)found;
    }
};

class WindowTest : public testing::Test, AppFirst {
  protected:
    WindowTest() {
        g.gTmpDir = dir.path();
        frm.tmrFileScan.setEnabled(false); // ticks only where a test pumps them
        frm.handOverDir = dir.path();
        frm.findText.cacheRoot = dir.path() + "cache"; // never the user's indexes
    }

    // Writes a database under dir and returns the path as a request names it (lower case).
    std::string write(const std::string& name, const hdbpack::Database& db) {
        const std::string file = dir.path() + name;
        EXPECT_TRUE(hdbpack::build(db).write(file));
        return lower(file);
    }
    static std::string lower(std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        return s;
    }
    // Lets the timers (and any work in the background) run until done() or the time is up.
    template <class Done> static bool pumpUntil(Done done, int ms = 20000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            if (done()) return true;
        }
        return done();
    }
    // Everything drawn on the page, in drawing order, without the blanks that fill the last
    // chunk past the text's end.
    std::string pageText() const {
        std::string s;
        for (const auto& op : frm.picPA.Ops())
            if (op.Op == orb::page::PageOp::Kind::Text) s += op.Text;
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s;
    }

    testsupport::ScopedTestServices fakes;
    // Mixed case on purpose: ORBinit lower-cases paths and must still find the file.
    testsupport::ScratchDir dir{"OrbWindow"};
    // Gone after the window and before dir: the index build the window cancels as it closes
    // winds up on a thread of its own, in dir, and would leave dir half removed.
    struct BuildsWoundUp {
        ~BuildsWoundUp() { orb::find::BackgroundBuild::WaitForCancelled(); }
    } buildsWoundUp;
    orb::state::ViewerState g;
    RecordingProgramForms program;
    orb::window::frmorb frm{g, program};
};

} // namespace windowtest
