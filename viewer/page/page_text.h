// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page's text as a reader takes it in: the words a layout set, in reading order, each
// character with its place on the page. Selecting and copying, finding in the page and the
// screen reader all work on this one text. It reads as find::ReaderText reads a topic: a
// label's caption with the blank after it, raised and lowered text where it stands, a literal
// block as it stands, a tab as "\t", a button's place as one blank and a line break of the text
// as "\n"; where the page only wraps a line, nothing stands between the two lines' words but
// what the text holds. Offsets count the characters of Text() (code page 1252, one byte each,
// so they are the offsets of the Unicode text too); a caret offset lies between two
// characters, from 0 to Length().
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "viewer/page/font_metrics.h"

namespace orb::page {

// A box on the page, in twips.
struct TextBox {
    double X = 0, Y = 0, X2 = 0, Y2 = 0;
    bool operator==(const TextBox&) const = default;
};

class PageText {
  public:
    explicit PageText(const FontMetrics& metrics) : metrics_(&metrics) {}

    // ---- built by the page surface while a layout draws
    void Clear();
    // Room for about this much text at once, so that a long page's text never grows by
    // copying what it holds.
    void Reserve(std::size_t bytes) { text_.reserve(bytes); }
    // Text at (x, y) in `font`, its characters as wide as the font makes them.
    void Add(std::string_view text, double x, double y, const PageFont& font);
    // One character that stands for a gap `width` twips wide ("\t", " ", "\n").
    void AddGap(char c, double x, double y, double width, double height);
    // Later text lies on the next line of the page.
    void NextLine() { ++line_; }

    // ---- read
    // Without the blanks the page adds after a topic's end.
    const std::string& Text() const;
    std::size_t Length() const { return Text().size(); }
    std::string Slice(std::size_t from, std::size_t to) const;
    // The place of character `offset` (Length() and past: an empty box after the last one).
    TextBox CharBox(std::size_t offset) const;
    // The caret offset nearest to a point: on the line the point's height lies in (the nearest
    // line above or below when it lies between or beyond them), between the two characters
    // whose middle points it lies between.
    std::size_t OffsetAt(double x, double y) const;
    // The boxes that cover characters from..to, one per run of characters on a line, in
    // reading order.
    std::vector<TextBox> Boxes(std::size_t from, std::size_t to) const;
    // The word, the blanks or the single sign at `offset`, as from..to.
    std::pair<std::size_t, std::size_t> WordAt(std::size_t offset) const;
    // The page line's first offset, and the offset at its end (before its "\n", if any).
    std::size_t LineStart(std::size_t offset) const;
    std::size_t LineEnd(std::size_t offset) const;
    // The offset nearest to the same left edge one line up (-1) or down (+1); at the first or
    // last line the start or end of the text.
    std::size_t LineStep(std::size_t offset, int lines) const;
    // The start of the word before or after the offset.
    std::size_t WordStep(std::size_t offset, int direction) const;
    // The font of the character at offset, and the stretch of characters around it in that
    // font as from..to (a gap reads in the font before it); nullptr past the end.
    const PageFont* FontAt(std::size_t offset, std::size_t& from, std::size_t& to) const;

  private:
    struct Run {
        std::size_t From = 0, To = 0; // offsets in text_
        double X = 0, Y = 0, X2 = 0, Y2 = 0;
        int Font = -1; // in fonts_; -1: one gap character from X to X2
        int Line = 0;
    };
    void finish() const;
    // The run holding offset (the last run for Length()).
    std::size_t runOf(std::size_t offset) const;
    double xOf(const Run& r, std::size_t offset) const; // left edge of the character
    // Runs [first, last) of page line `line` (an index into lines_).
    std::pair<std::size_t, std::size_t> lineRuns(std::size_t line) const;
    std::size_t lineOf(std::size_t offset) const;
    std::size_t offsetOnLine(std::size_t line, double x) const;

    const FontMetrics* metrics_;
    std::vector<PageFont> fonts_;
    std::deque<Run> runs_; // in blocks: a page of millions grows without copying them
    std::string text_;
    int line_ = 0;
    // Set up on the first reading after a change: the text without its trailing blanks, and
    // where each page line's runs start.
    mutable bool finished_ = true;
    mutable std::string shown_;
    mutable std::vector<std::size_t> lines_;
};

// A selection over a PageText: where it was started and where its moving end, the caret, is.
struct Selection {
    std::size_t Anchor = 0;
    std::size_t Caret = 0;
    std::size_t From() const { return Anchor < Caret ? Anchor : Caret; }
    std::size_t To() const { return Anchor < Caret ? Caret : Anchor; }
    bool Empty() const { return Anchor == Caret; }
    bool operator==(const Selection&) const = default;
};

// How the keys move the caret.
enum class CaretMove { Left, Right, WordLeft, WordRight, Up, Down, LineStart, LineEnd, Start, End };
std::size_t MoveCaret(const PageText& text, std::size_t caret, CaretMove move);

} // namespace orb::page
