// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A topic laid out by the page's own layout away from the window: on a recording surface, with
// the hidden editor stood in for by its document, and the database read through handles of
// its own, so the window's state and temporary files stay as they are. The tools, print and
// PDF lay topics out through this.
#include <memory>
#include <string>

#include "platform/rtf/rtf.h"
#include "viewer/hdb/loader.h"
#include "viewer/hdb/topic.h"
#include "viewer/page/layout.h"
#include "viewer/render/paint.h"
#include "viewer/state/viewer_state.h"

namespace orb::exporting {

// A private temporary folder, removed with what is in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // Ends with "/"; empty when it could not be made.
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// The hidden editor's content as GetTopic leaves it, to lay the topic out from afterwards.
struct EditorContent : hdb::TopicEditor {
    std::string rtf;
    void setTextRTF(const std::string& text) override { rtf = text; }
};

// The hidden editor without a window: the stored rich text as the editor reads it, in the
// topic's font, wrapped at the editor's width for its line count.
class DocumentTopic : public page::TopicSource, public hdb::TopicEditor {
  public:
    DocumentTopic(state::ViewerState& g, const page::FontMetrics& metrics, double editorWidth)
        : g_(g), metrics_(metrics), editorWidth_(editorWidth) {}
    std::string EditorText() const override { return doc_.text; }
    std::int32_t GetLineFromChar(std::int64_t pos) const override;
    void GetTopic() override { hdb::GetTopic(g_, *this); }
    void orbDBLoad() override;
    void setTextRTF(const std::string& rtf) override;

  private:
    state::ViewerState& g_;
    const page::FontMetrics& metrics_;
    double editorWidth_;
    rtf::Document doc_;
};

// The editor's designed width: a window whose layout pass never ran wraps its text there.
inline constexpr double kEditorWidth = 3975;

// A database opened once more, for reading pictures while a topic is laid out: the index of
// the state it copies, a handle of its own on the same file, temporary files in a folder of
// its own.
class ScratchState {
  public:
    // A copy of g's database; Open() is false when the file cannot be opened again.
    explicit ScratchState(const state::ViewerState& g);
    bool Open() const { return g.gDBFile.isOpen(); }
    state::ViewerState g;

  private:
    TempDir tmp_;
};

// One topic laid out on a page `width` twips wide, text measured with metrics.
struct LaidOutTopic {
    explicit LaidOutTopic(const page::FontMetrics& metrics) : page(metrics) {}
    page::RecordingSurface page;
    render::RecordedLinks links;
};

// Lays the topic (its RTF or plain text, in font) out as the window would on a viewport width
// twips wide inside. g: the database its pictures come from; its gJID, gTopicText and record
// buffers are used up, as a layout uses the window's.
void LayOut(state::ViewerState& g, std::string rtf, const page::PageFont& font, double width,
            const page::FontMetrics& metrics, LaidOutTopic& out);

} // namespace orb::exporting
