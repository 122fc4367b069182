// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SDText: lays the current topic out on the page. Wrapping counts characters against a
// column budget taken from the width of "X"; nothing is measured while lines are filled.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtf/rtf.h"
#include "platform/text/translate.h"
#include "viewer/page/controls.h"
#include "viewer/page/surface.h"
#include "viewer/page/tempfile.h"
#include "viewer/state/viewer_state.h"

namespace orb::page {

// The topic side of a layout: the hidden editor txtEditor and the database procedures.
class TopicSource {
  public:
    virtual ~TopicSource() = default;
    virtual std::string EditorText() const = 0; // txtEditor.Text, CR LF paragraph ends
    // txtEditor.GetLineFromChar: 0-based line of a character position as the editor wraps.
    virtual std::int32_t GetLineFromChar(std::int64_t pos) const = 0;
    virtual void GetTopic() = 0;  // reads object gJID (a picture lands in gTopicText)
    virtual void orbDBLoad() = 0; // loads the open database again
};

// A page may hold drawing operations, its reading text and link controls for as much memory
// as this (their own bytes plus their texts), so that no topic can make the page take much
// more than its text: eight times the text's size, plus 128 MB. Ordinary text takes about
// eight; a topic whose page would need more (one made of little but tags) is not shown, and
// the reader is told kTopicTooLarge.
inline constexpr std::size_t kPageBytesPerTextByte = 8;
inline constexpr std::size_t kPageBytesAtLeast = std::size_t(128) << 20;
std::size_t PageBudget(std::size_t textBytes, std::size_t atLeast = kPageBytesAtLeast);
inline constexpr std::string_view kTopicTooLarge =
    ORB_TEXT("orb::page", "This topic is too large to be displayed: its page would need more "
                          "than eight times its text in memory.");

struct PageContext {
    state::ViewerState& st;
    PageSurface& picPA;
    PageControls& frm;
    TopicSource& topic;
    std::size_t leastBudget = kPageBytesAtLeast; // see PageBudget
};

void SDText(PageContext& page);

// A tab moves to the next print zone, every this many average characters of the font.
inline constexpr int kPrintZoneColumns = 14;

// One step of the page's scroll bar moves the page this far.
inline constexpr int kScrollStepTwips = 250;

// The severe-error report for the text where a layout failed.
std::string SevereErrorText(std::string_view where);

// Line breaking of a plain editor text at a right margin, for GetLineFromChar: the line
// (from 0) that holds the character at 0-based pos (pos = length: the end of the text).
// Words wrap as a whole; spaces hang past the margin; a tab goes on to the next tab stop
// (every kEditorTabStop twips); a word wider than the margin is cut by characters; CR LF,
// CR or LF ends a paragraph. margin <= 0: paragraphs only. widths: advance of each byte in
// twips, so a call costs one pass and no font work. The one rule of the editor's lines.
inline constexpr double kEditorTabStop = 720;
std::int32_t LineFromChar(std::string_view text, std::int64_t pos, double margin,
                          const CharWidths& widths);

// The hidden editor's GetLineFromChar: its text wrapped at margin (twips) in the font of its
// first run, or in the selection font when it holds plain text.
std::int32_t EditorLineFromChar(const rtf::Document& doc, const PageFont& selectionFont,
                                double margin, std::int64_t pos, const FontMetrics& metrics);

} // namespace orb::page
