// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A page laid out by SDText on a recording surface with round metrics, and an editor that
// wraps at its margin with every character 100 twips wide.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/text/vbstring.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_services.h"
#include "viewer/page/layout.h"

namespace orb::page {

// The editor: wraps at its right margin with every character 100 twips wide.
struct FakeTopic : TopicSource {
    state::ViewerState* st = nullptr;
    std::string text;
    double margin = 0;
    std::map<std::int32_t, std::string> objects;
    int reloads = 0;
    std::function<void()> onReload;

    std::string EditorText() const override { return text; }
    std::int32_t GetLineFromChar(std::int64_t pos) const override {
        CharWidths w;
        w.fill(100);
        return LineFromChar(text, pos, margin, w);
    }
    void GetTopic() override {
        if (auto it = objects.find(st->gJID); it != objects.end()) st->gTopicText = it->second;
    }
    void orbDBLoad() override {
        ++reloads;
        if (onReload) onReload();
    }
};

// Arial 10 on FixedMetrics: "X" is 100 twips, a line 240. A viewport of 1700 twips gives
// B = 1700 \ 100 + 3 = 20 columns.
class Page : public ::testing::Test {
  protected:
    void SetUp() override {
        st.gFontName = "Arial";
        st.gFontSize = 10;
        st.gTmpDir = dir.path();
        topic.st = &st;
    }

    // The editor wraps at its right margin, 250 inside the viewport unless a test says.
    void Lay(const std::string& text, double width = 1700, double editorMargin = 0) {
        topic.text = text;
        topic.margin = editorMargin > 0 ? editorMargin : width - 250;
        frm.viewportScaleWidth = width;
        fakes.clock->time = clock;
        PageContext c{st, pa, frm, topic, leastBudget};
        SDText(c);
    }
    // The drawn text, one string per line, trailing blanks dropped.
    std::vector<std::string> Drawn() const {
        std::map<double, std::string> byY;
        for (const auto& op : pa.Ops())
            if (op.Op == PageOp::Kind::Text) byY[op.Y] += op.Text;
        std::vector<std::string> out;
        for (auto& [y, s] : byY)
            out.push_back(text::RTrim(s));
        return out;
    }
    std::vector<PageOp> TextOps() const {
        std::vector<PageOp> out;
        for (const auto& op : pa.Ops())
            if (op.Op == PageOp::Kind::Text) out.push_back(op);
        return out;
    }
    void OpenDatabase() {
        const std::string db = dir.file("db.hdb");
        std::ofstream(db) << std::string(128, 'x');
        ASSERT_TRUE(st.gDBFile.open(db));
    }

    FixedMetrics metrics;
    RecordingSurface pa{metrics};
    RecordingControls frm;
    state::ViewerState st;
    FakeTopic topic;
    testsupport::ScratchDir dir{"orb_page_test_"};
    std::string clock = "12:34:42";
    std::size_t leastBudget = kPageBytesAtLeast;
    testsupport::ScopedTestServices fakes;
};

} // namespace orb::page
