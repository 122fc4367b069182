// SPDX-License-Identifier: GPL-3.0-or-later
// The window after a request of another start looks as after a fresh start with the same
// request: every control where and as large as there, the same ones shown, the same tab, the
// same title and status text.
#include <QApplication>

#include <memory>
#include <sstream>
#include <string>

#include "tests/viewer/window/window_fixture.h"

namespace {

using hdbpack::makeObject;
using windowtest::RecordingProgramForms;
using windowtest::WindowTest;
namespace kind = orb::hdb::kind;

hdbpack::Database sample(const std::string& word) {
    hdbpack::Database db;
    db.classes = {"Alpha", "Beta"};
    db.objects = {
        makeObject(kind::Topic, "Alpha", "One", 1, "{\\rtf1 " + word + " one\\par}"),
        makeObject(kind::Topic, "Alpha", "Two", 2, "{\\rtf1 " + word + " two\\par}"),
        makeObject(kind::Topic, "Alpha", "Three", 3, "{\\rtf1 " + word + " three\\par}"),
        makeObject(kind::Topic, "Beta", "Seven", 7, "{\\rtf1 " + word + " seven\\par}"),
    };
    db.keywords = {{"fonts", 3}, {"seven", 7}};
    return db;
}

// What a reader sees of the window's arrangement once it has settled (the page timer's tick,
// due after the window was shown and sized, has come), one line a control.
std::string layout(orb::window::frmorb& f) {
    QApplication::processEvents();
    if (f.tmrTextScan.Enabled()) f.tmrTextScan_Timer();
    std::ostringstream s;
    s << "window " << f.Width() << 'x' << f.Height() << " inside " << f.ScaleWidth() << 'x'
      << f.ScaleHeight() << " \"" << f.Caption() << "\" tab " << f.tabORB.SelectedItem()
      << " slider " << f.sldORB.Value() << " status \"" << f.stbORB.SimpleText() << "\"\n";
    const std::pair<const char*, forms::Control*> controls[] = {
        {"tbrORB", &f.tbrORB},
        {"sldORB", &f.sldORB},
        {"tabORB", &f.tabORB},
        {"tvwAll", &f.tvwAll},
        {"fraSearch", &f.fraSearch},
        {"txtKeyword", &f.txtKeyword},
        {"lstKeywords", &f.lstKeywords},
        {"lblSelTopic", &f.lblSelTopic},
        {"lstTopicTitles", &f.lstTopicTitles},
        {"picVP", &f.picVP},
        {"vsbVP", &f.vsbVP},
        {"txtEditor", &f.txtEditor},
        {"stbORB", &f.stbORB},
    };
    for (const auto& [name, c] : controls)
        s << name << ' ' << c->Left() << ',' << c->Top() << ' ' << c->Width() << 'x' << c->Height()
          << (c->widget()->isVisible() ? " shown" : " hidden") << '\n';
    return s.str();
}

// What a viewer is started with, set before its window is made.
struct ViewerStart {
    ViewerStart(const std::string& tmpDir, const std::string& request) {
        state.gTmpDir = tmpDir;
        forms.commandLine = request;
    }
    orb::state::ViewerState state;
    RecordingProgramForms forms;
};

// A viewer started with request, which takes only the requests it is given: its hand-over
// file's timer is off.
struct Viewer : ViewerStart {
    Viewer(const std::string& tmpDir, const std::string& request, const std::string& handOverDir)
        : ViewerStart(tmpDir, request) {
        window.tmrFileScan.setEnabled(false);
        window.handOverDir = handOverDir;
        window.Form_Load();
    }
    orb::window::frmorb window{state, forms};
};

class HandOverLayout : public WindowTest {
  protected:
    std::string first = write("First.hdb", sample("first"));
    std::string second = write("Second.hdb", sample("second"));

    // A viewer of its own, started with request, then the tab chosen.
    std::string freshStart(const std::string& request, int tab) {
        Viewer fresh(dir.path(), request, dir.path() + "fresh/");
        fresh.window.tabORB.setSelectedItem(tab);
        return layout(fresh.window);
    }
};

// The reader has opened a topic from the tree (the status bar names it) and chosen a tab;
// then another start hands a request over.
TEST_F(HandOverLayout, AfterAHandOverTheWindowIsArrangedAsAfterAFreshStart) {
    struct Row {
        const char* name;
        std::string request;
        std::string fresh; // the fresh start that shows the same
    };
    const Row rows[] = {
        {"a topic of another database", "-DB" + second + " -JID3", "-DB" + second + " -JID3"},
        // A bare path keeps the topic shown: topic 7 of the other database.
        {"another database by its path alone", second, "-DB" + second + " -JID7"},
        {"a keyword of another database", "-DB" + second + " -Kfonts", "-DB" + second + " -Kfonts"},
        {"the same database loaded again", "-DB" + first + " -JID1", "-DB" + first + " -JID1"},
    };
    for (const Row& r : rows) {
        for (int tab : {1, 2}) {
            SCOPED_TRACE(std::string(r.name) + (tab == 1 ? ", Contents open" : ", Search open"));
            Viewer viewer(dir.path(), "-DB" + first + " -JID2", dir.path());
            orb::window::frmorb& running = viewer.window;
            running.tvwAll.setSelectedItem(running.tvwAll.Nodes.Item("_t7"));
            running.tree.OpenTopic();
            ASSERT_NE(running.stbORB.SimpleText(), ""); // names the topic opened
            running.tabORB.setSelectedItem(tab);
            running.TakeRequest({r.request, ""});
            // A keyword request opens the Search tab itself.
            const int tabAfter = r.request.find("-K") != std::string::npos ? 2 : tab;
            EXPECT_EQ(layout(running), freshStart(r.fresh, tabAfter));
        }
    }
}

// The reader (or a tiling desktop making room for another window) resizes the window, and a
// request comes before the page timer's tick has arranged it: the window is arranged for its
// new size all the same, and stays so.
TEST_F(HandOverLayout, ARequestRightAfterAResizeArrangesTheWindowForItsNewSize) {
    const std::pair<const char*, std::string> rows[] = {
        {"a topic of the same database", "-DB" + first + " -JID3"},
        {"a topic of another database", "-DB" + second + " -JID3"},
    };
    for (const auto& [name, request] : rows) {
        SCOPED_TRACE(name);
        Viewer viewer(dir.path(), "-DB" + first + " -JID2", dir.path());
        orb::window::frmorb& running = viewer.window;
        orb::state::ViewerState& state = viewer.state;
        layout(running);
        const QSize before = running.widget()->size();
        running.widget()->resize(before.width() + 300, before.height() + 150);
        QApplication::processEvents();
        ASSERT_EQ(state.gResizePending, orb::state::True);
        running.TakeRequest({request, ""});
        const std::string after = layout(running);
        running.SetUI();
        EXPECT_EQ(after, layout(running));
    }
}

} // namespace
