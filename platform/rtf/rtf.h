// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small RTF reader and writer: enough to load the rich text stored in databases, give its
// plain text the way the rich-text editor gives it, and save plain 8-bit text as RTF.
// Texts are code page 1252 bytes, one byte per character. No Qt here: the packer and the
// fuzz targets use it too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rtf {

// One stretch of text in one character format. Runs cover Document::text without gaps.
struct Run {
    std::size_t start = 0; // byte offset into Document::text
    std::size_t length = 0;
    std::string fontName; // from the font table; empty when the file names no font
    int halfPoints = 24;  // \fs: font size in half points (RTF's default is 12 pt)
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::uint32_t colour = 0; // 0x00BBGGRR; 0 (black) for the automatic colour
    bool autoColour = true;   // \cf0 or no \cf: the editor's text colour
    int raise = 0;            // \up (above 0) or \dn (below 0): shift in half points

    double points() const { return halfPoints / 2.0; }
    bool sameFormat(const Run& o) const {
        return fontName == o.fontName && halfPoints == o.halfPoints && bold == o.bold &&
               italic == o.italic && underline == o.underline && colour == o.colour &&
               autoColour == o.autoColour && raise == o.raise;
    }
};

struct Document {
    // Paragraph ends (and \line) are CR LF. The paragraph mark that ends the document is the
    // editor's final paragraph and is not part of the text, so write() and read() round-trip.
    std::string text;
    std::vector<Run> runs;
};

// True when the text starts with "{\rtf"; anything else is plain text.
bool isRtf(std::string_view data);

// Never fails: hostile input (deep nesting, unterminated groups, huge numbers) gives some
// text, never a crash or a hang. Plain text comes back with CR, LF and CR LF made CR LF.
Document read(std::string_view data);
// The text of read(data) alone, without the work of its runs.
std::string readText(std::string_view data);

// Plain text -> RTF with one \par per line; CR LF, CR and LF each end a line.
// fontSize is in points.
std::string write(std::string_view text, std::string_view fontName, int fontSize);

// A document with its runs: each in its font (the first, or Arial, when it names none),
// size, style, colour and shift; tabs as \tab, CR LF as \par. read() gives it back.
// tabTwips: the distance of the default tab stops (0: the reader's own).
std::string write(const Document& doc, int tabTwips = 0);

// CR LF, lone CR and lone LF all become CR LF.
std::string normalizeLineEnds(std::string_view text);

} // namespace rtf
