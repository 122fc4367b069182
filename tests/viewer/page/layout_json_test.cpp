// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/page/layout_json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "viewer/page/layout.h"

namespace orb::page {
namespace {

struct OneText : TopicSource {
    std::string text;
    std::string EditorText() const override { return text; }
    std::int32_t GetLineFromChar(std::int64_t) const override { return 2; }
    void GetTopic() override {}
    void orbDBLoad() override {}
};

TEST(LayoutJson, a_recorded_page_reads_back_as_json) {
    FixedMetrics metrics;
    RecordingSurface pa(metrics);
    RecordingControls frm;
    frm.viewportScaleWidth = 1700;
    state::ViewerState st;
    st.gFontName = "Arial";
    st.gFontSize = 10;
    OneText topic;
    // Quotes, a control character and a code page 1252 letter must survive.
    topic.text = "<bc=65535>\"caf\xe9\"\x01<jb=x,3><jt=Go,4><hl><l>open";
    PageContext c{st, pa, frm, topic};
    SDText(c);

    const auto j = nlohmann::json::parse(LayoutJson(st, pa, frm));
    EXPECT_EQ(j["charWidth"], 100);
    EXPECT_EQ(j["columns"], 20);
    EXPECT_EQ(j["lines"], 0);        // the scroll range: the page fits into the viewport
    EXPECT_EQ(j["pageHeight"], 720); // three drawn lines reach below the two the editor counts
    EXPECT_EQ(j["background"], 65535);
    EXPECT_EQ(j["textColour"], 0x80000008u);
    ASSERT_GE(j["ops"].size(), 3u);
    EXPECT_EQ(j["ops"][0], (nlohmann::json{{"op", "clear"}, {"colour", 65535}}));
    EXPECT_EQ(j["ops"][1]["text"], "\"caf\xc3\xa9\"\x01");
    EXPECT_EQ(j["ops"][2]["x"], 700);
    EXPECT_EQ(j["ops"][1]["font"], "Arial");
    EXPECT_EQ(j["ops"][1]["bold"], false);
    const auto& controls = j["controls"];
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(controls[0]["array"], "lblJT"); // labels first, in unload order
    EXPECT_EQ(controls[0]["caption"], "Go");
    EXPECT_EQ(controls[0]["colour"], 0xC00000);
    EXPECT_EQ(controls[0]["tag"], "4");
    EXPECT_EQ(controls[1]["array"], "butJB");
    EXPECT_EQ(controls[1]["left"], 700);
    EXPECT_TRUE(controls[1]["colour"].is_null());
    ASSERT_EQ(j["messages"].size(), 1u);
    EXPECT_EQ(j["messages"][0], (nlohmann::json{{"text", "Missing <l>"}, {"icon", "none"}}));
}

} // namespace
} // namespace orb::page
