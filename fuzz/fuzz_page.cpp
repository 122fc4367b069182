// SPDX-License-Identifier: GPL-3.0-or-later
// Any byte string as a topic's stored text: the editor's rich-text reading, the tag reader
// and the page layout (pictures and link controls included) must neither crash nor hang,
// whatever the author wrote.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/scratch.h"
#include "platform/rtf/rtf.h"
#include "viewer/page/layout.h"

namespace {

using namespace orb::page;

// The hidden editor: plain text from the rich text, wrapped with every character 100 twips.
struct FuzzTopic : TopicSource {
    std::string text;
    std::string EditorText() const override { return text; }
    std::int32_t GetLineFromChar(std::int64_t pos) const override {
        CharWidths w;
        w.fill(100);
        return LineFromChar(text, pos, 4805, w);
    }
    // A picture tag reads an object; its bytes are written to a temporary file.
    orb::state::ViewerState* st = nullptr;
    void GetTopic() override { st->gTopicText = "GIF89a picture bytes"; }
    void orbDBLoad() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    FuzzTopic topic;
    topic.text = rtf::read(input).text;

    orb::state::ViewerState st;
    topic.st = &st;
    st.gFontName = "Arial";
    st.gFontSize = 10;
    st.gTmpDir = FuzzScratchDir("fuzz_page");
    FixedMetrics metrics;
    RecordingSurface picPA{metrics};
    RecordingControls frm;
    // The input's last byte decides whether its pictures are pictures, so both ways are laid
    // out: pages of many links and pictures, or pages that fail on their first picture.
    const bool pictures = size > 0 && (data[size - 1] & 1) != 0;
    frm.isPicture = [pictures](const std::string&) { return pictures; };
    PageContext page{st, picPA, frm, topic};
    SDText(page);
    return 0;
}
