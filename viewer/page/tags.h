// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The topic tag language as the page reads it: tag names, arguments, the values carried by
// arguments and literal blocks. Pure functions over 8-bit text; positions count from 1.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/translate.h"

namespace orb::page {

// Every tag the page acts on, in the order the renderer tests a name. Anything else is
// Other: removed from the text without effect.
enum class TagKind {
    As,        // <as  start button
    Bc,        // <bc  page background colour
    Bold,      // <b>
    Fc,        // <fc  text colour
    Fd,        // <fd  font name and size
    Hl,        // <hl  horizontal rule
    Italic,    // <i>
    Jt,        // <jt  jump label
    Jb,        // <jb  jump button
    Jn,        // <jn  note label
    Literal,   // <l>
    Qv,        // <qv  quick-view button
    Sp,        // <sp  picture
    Ta,        // <ta  tab
    Th,        // <th  raised text
    Tl,        // <tl  lowered text
    Tn,        // <tn  normal text
    Underline, // <u>
    Other,
};

// The arguments of the last tag read on a page. A tag replaces an argument only when it
// supplies it with at least one character; otherwise the previous value stays.
struct TagArgs {
    std::string Arg1;
    std::string Arg2;
    bool operator==(const TagArgs&) const = default;
};

struct Tag {
    std::string Text; // from "<" to ">" inclusive
    std::string Name; // first three characters, lower-cased
    TagKind Kind = TagKind::Other;
    TagArgs Args; // after the kept-argument rule
};

std::string TagName(std::string_view tagText);
TagKind KindOf(std::string_view name);
// Splits tagText by its first "=" and first "," into kept (see TagArgs).
void ReadArgs(std::string_view tagText, TagArgs& kept);
// Name, kind and arguments of one tag; kept carries the arguments from tag to tag.
Tag ReadTag(std::string_view tagText, TagArgs& kept);

// A colour argument: 0x00BBGGRR, or a system colour 0x80000000 + index (written either as
// the unsigned value, e.g. &H80000005, or as its signed 32-bit form). nullopt: the page
// rejects it.
std::optional<std::uint32_t> ColourArg(std::string_view arg);
constexpr std::uint32_t kSystemColourBase = 0x80000000u;
constexpr std::uint32_t kSystemColourLast = 0x80000018u; // the info-tip background

// A number as the decimal text that reads back to the same value (integers without a
// fraction; others with up to 15 significant digits, exponent as "E+20").
std::string NumberText(double v);
// The text a JID argument is stored as on its link control.
std::string JidText(std::string_view arg);
// The Tag of the link control a link tag makes; empty for tags that make none.
std::string LinkTag(TagKind kind, const TagArgs& args);
// The text laid out in the tag's place in the text flow ("" for none). Raised and lowered
// text are drawn directly and are not part of the flow, so they give "" here.
std::string TagPiece(TagKind kind, const TagArgs& args);
inline constexpr std::string_view kButtonPiece = "X   ";

// A literal block opened by the tag whose ">" stands at position gt of t. The closing "<l>"
// is searched for exactly, from gt + 2, so a block holds at least one character.
struct LiteralBlock {
    bool Closed = false;
    std::string Text; // between the opening ">" and the closing "<l>"
    long Resume = 0;  // scan position after the block (gt + 2 when it is not closed)
};
LiteralBlock FindLiteral(std::string_view t, long gt);
inline constexpr std::string_view kMissingLiteral = ORB_TEXT("orb::page", "Missing <l>");

} // namespace orb::page
