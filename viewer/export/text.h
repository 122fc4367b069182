// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A topic as a text or RTF file: the words the page shows, where it shows them. A label's
// caption keeps the blank the page sets after it, a tab stays a tab, a button stands as a
// blank between the words beside it; the RTF carries the page's fonts, styles and colours.
#include <string>
#include <string_view>

#include "platform/rtf/rtf.h"
#include "viewer/page/surface.h"

namespace orb::exporting {

// The topic's text with its runs in the page's styles (code page 1252, CR LF line ends, tabs
// as tab characters). tagged: the editor's plain text; font: the topic's font.
rtf::Document TopicDocument(std::string_view tagged, const page::PageFont& font);

// What Save as text writes: UTF-8, one line per line of the page's text, LF line ends, no
// blanks at either end of a line.
std::string TopicText(std::string_view tagged);

// What Save as RTF writes. tabTwips: the page's print zone (0: the RTF reader's default).
std::string TopicRtf(std::string_view tagged, const page::PageFont& font, double tabTwips = 0);

// Plain text (a reader's selection: tabs as "\t", line ends as "\n") as tagged text the page
// lays out word for word: a tab as a tab tag, a "<" in a literal block, CR LF line ends.
std::string TaggedText(std::string_view plain);

// Code page 1252 text with CR LF line ends as a text file: UTF-8, LF line ends, no blanks
// at either end of a line, and a final line end.
std::string TextFile(std::string_view text);

} // namespace orb::exporting
