// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A topic's tagged text read in the order the page lays it out, without wrapping: its text,
// labels, buttons, pictures, tabs and rules, each in the style the page would draw it in.
// The find index, the text and RTF export and the web site all read a topic through this, so
// they agree with the page and with one another on what a topic says.
#include <cstdint>
#include <string>
#include <string_view>

#include "viewer/page/surface.h"
#include "viewer/page/tags.h"

namespace orb::page {

// The page's drawing state at a point of the topic.
struct TextStyle {
    PageFont Font;
    std::uint32_t Colour = 0; // 0x00BBGGRR or a system colour
    // False until a "<fc" or "<tn" sets a colour: the page then draws in the colour the page
    // before it left, which a reader of the topic alone does not know.
    bool ColourSet = false;
    bool operator==(const TextStyle&) const = default;
};

class TopicReader {
  public:
    virtual ~TopicReader() = default;
    // Text of the flow: words, blanks and CR LF line ends (also those of a literal block).
    virtual void Text(std::string_view text, const TextStyle& s) = 0;
    // A jump (Jt) or note (Jn) label. The blank the page sets after its caption follows as
    // Text. tag: the JID text the label carries.
    virtual void Label(TagKind kind, std::string_view caption, std::string_view tag,
                       const TextStyle& s) = 0;
    // A jump (Jb), start (As) or quick-view (Qv) button; tag as its control carries it.
    virtual void Button(TagKind kind, std::string_view tag) = 0;
    // A picture, drawn at this point without taking room in the flow; tag: its JID text.
    virtual void Picture(std::string_view tag) = 0;
    // The drawing position moves to the next print zone of the current font.
    virtual void Tab(const TextStyle& s) = 0;
    // A rule from this point to the page's right edge.
    virtual void Rule(const TextStyle& s) = 0;
    // Raised (up) or lowered text, drawn outside the flow's columns.
    virtual void Shifted(std::string_view text, bool up, const TextStyle& s) = 0;
    // The page's background colour, set at the start of a line.
    virtual void Background(std::uint32_t colour) = 0;
};

// Reads tagged (the editor's plain text of a topic) in `font`, the topic's own font, with
// bold, italic and underline off. Like the page: a value the page would refuse (a colour, a
// font size of 0) leaves the style as it was; a "<" that nothing closes is text; a literal
// block that is never closed is skipped over as the page skips it.
void ReadTopic(std::string_view tagged, const PageFont& font, TopicReader& reader);

} // namespace orb::page
