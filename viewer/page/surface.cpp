// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/page/surface.h"

#include <algorithm>

namespace orb::page {

// The reference points into cache_, so it holds until a later call builds a table for a new font
// or Clear runs. Callers here read what they need from it before asking for another font.
const FontTable& TableMetrics::of(const PageFont& f) const {
    // A run of calls in one font is answered without the search. The size check covers the empty
    // cache, where last_ is 0 but there is no entry 0.
    if (last_ < cache_.size() && cache_[last_].first == f) return cache_[last_].second;
    for (std::size_t i = 0; i < cache_.size(); ++i)
        if (cache_[i].first == f) return cache_[last_ = i].second;
    if (cache_.size() >= 64) cache_.clear(); // a topic that tries every size stays linear
    cache_.emplace_back(f, build_(f));
    last_ = cache_.size() - 1;
    return cache_.back().second;
}

double TableMetrics::TextWidth(const PageFont& f, std::string_view text) const {
    const FontTable& t = of(f);
    double w = 0;
    // char may be signed: byte 0xE9 would then index as -23, so it is made unsigned before it
    // picks an advance.
    for (char c : text)
        w += t.Widths[static_cast<unsigned char>(c)];
    return w;
}

RecordingSurface::RecordingSurface(const FontMetrics& metrics)
    : metrics_(metrics), reading_(metrics) {}

bool RecordingSurface::SetFont(const PageFont& f) {
    if (!metrics_.Accepts(f)) return false;
    font_ = f;
    return true;
}

// The drawing position stays where it was: Cls moves it to (0, 0) itself, while a background
// change draws on from the same place.
void RecordingSurface::clear(std::uint32_t colour) {
    ops_.clear();
    reading_.Clear();
    bottom_ = 0;
    PageOp op;
    op.Op = PageOp::Kind::Clear;
    op.Colour = colour;
    ops_.push_back(std::move(op));
}

void RecordingSurface::SetBackColor(std::uint32_t c) {
    back_ = c;
    clear(c);
}

void RecordingSurface::Cls() {
    clear(back_);
    x_ = y_ = 0;
}

double RecordingSurface::TextWidth(std::string_view text) const {
    return metrics_.TextWidth(font_, text);
}

double RecordingSurface::TextHeight(std::string_view text) const {
    // Every line of the text counts, an empty text still has one.
    double lines = 1;
    // "a\r\nb" counts 2 lines, and so does "a\r\n", whose second line is empty. Writing i + 1 <
    // size() instead of i < size() - 1 keeps an empty text from wrapping round.
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '\r' && text[i + 1] == '\n') ++lines;
    return lines * metrics_.LineHeight(font_);
}

void RecordingSurface::Print(std::string_view text) {
    print(text, true);
}

void RecordingSurface::PrintUnread(std::string_view text) {
    print(text, false);
}

// One Text operation is made per non-empty line. "ab\r\n\r\ncd" gives "ab" at y and "cd" two line
// heights lower, at x 0; the empty line between them moves y alone. A CR or LF standing by itself
// breaks nothing and stays in the operation's text.
void RecordingSurface::print(std::string_view text, bool read) {
    while (true) {
        const auto brk = text.find("\r\n");
        const auto line = text.substr(0, brk);
        if (!line.empty()) {
            // Added before x_ moves on, since the reader's text needs the place where the line
            // starts.
            if (read) reading_.Add(line, x_, y_, font_);
            PageOp op;
            op.Op = PageOp::Kind::Text;
            op.X = x_;
            op.Y = y_;
            op.Text = std::string(line);
            op.Font = font_;
            op.Colour = fore_;
            x_ += metrics_.TextWidth(font_, line);
            op.X2 = x_;
            op.Y2 = y_ + metrics_.LineHeight(font_);
            // Blanks show nothing: the spaces that pad the text's end do not make it longer.
            if (line.find_first_not_of(' ') != std::string_view::npos)
                bottom_ = std::max(bottom_, op.Y2);
            ops_.push_back(std::move(op));
        }
        if (brk == std::string_view::npos) return;
        // The gap is recorded at the end of the line just drawn, so it must come before NewLine
        // changes x_ and y_.
        if (read) ReadGap('\n', 0);
        NewLine();
        text.remove_prefix(brk + 2);
    }
}

void RecordingSurface::NewLine() {
    x_ = 0;
    y_ += metrics_.LineHeight(font_);
    reading_.NextLine();
}

void RecordingSurface::Read(std::string_view text) {
    reading_.Add(text, x_, y_, font_);
}

void RecordingSurface::ReadGap(char c, double width) {
    reading_.AddGap(c, x_, y_, width, metrics_.LineHeight(font_));
}

void RecordingSurface::Line(double x1, double y1, double x2, double y2, std::uint32_t colour) {
    PageOp op;
    op.Op = PageOp::Kind::Rule;
    op.X = x1;
    op.Y = y1;
    op.X2 = x2;
    op.Y2 = y2;
    op.Colour = colour;
    ops_.push_back(std::move(op));
    // Both ends count because a line may run upwards.
    bottom_ = std::max({bottom_, y1, y2});
    x_ = x2;
    y_ = y2;
}

double RecordingSurface::DrawnBottom() const {
    return bottom_;
}

} // namespace orb::page
