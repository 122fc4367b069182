// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/page/page_text.h"

#include <algorithm>
#include <cctype>

namespace orb::page {
namespace {

// Letters and digits of code page 1252: its letters from 0xC0 on and the few below.
bool wordChar(unsigned char c) {
    // The parameter must be unsigned: isalnum is undefined for negative values other than EOF, and
    // a signed char would not reach 0xC0.
    return std::isalnum(c) || c >= 0xC0 || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A ||
           c == 0x9C || c == 0x9E || c == 0x9F || c == 0xAA || c == 0xB5 || c == 0xBA || c == '_';
}

bool blank(char c) {
    return c == ' ' || c == '\t';
}

// What a double click takes together: a word, a run of blanks, or one other sign.
int classOf(char c) {
    if (wordChar(static_cast<unsigned char>(c))) return 0;
    if (blank(c)) return 1;
    return 2;
}

} // namespace

// shown_ and lines_ keep their old contents for now; clearing finished_ makes the next reading
// rebuild them.
void PageText::Clear() {
    fonts_.clear();
    runs_.clear();
    text_.clear();
    line_ = 0;
    finished_ = false;
}

// Appends one run. Runs follow each other in text_ without holes or overlap, which the binary
// search in runOf relies on; an empty text is left out so that no run is empty.
void PageText::Add(std::string_view text, double x, double y, const PageFont& font) {
    if (text.empty()) return;
    int f = -1;
    // Searched from the back, so the font added last is found first. Runs keep an index and not a
    // pointer, because fonts_ may move its elements as it grows.
    for (std::size_t i = fonts_.size(); i-- > 0;)
        if (fonts_[i] == font) {
            f = static_cast<int>(i);
            break;
        }
    if (f < 0) {
        fonts_.push_back(font);
        f = static_cast<int>(fonts_.size() - 1);
    }
    Run r;
    r.From = text_.size();
    text_.append(text);
    r.To = text_.size();
    r.X = x;
    r.Y = y;
    r.X2 = x + metrics_->TextWidth(font, text);
    r.Y2 = y + metrics_->LineHeight(font);
    r.Font = f;
    r.Line = line_;
    runs_.push_back(r);
    finished_ = false;
}

// Font keeps its default of -1, which tells the reading methods that the place of this character
// comes from X and X2 and is not to be measured.
void PageText::AddGap(char c, double x, double y, double width, double height) {
    Run r;
    r.From = text_.size();
    text_.push_back(c);
    r.To = text_.size();
    r.X = x;
    r.Y = y;
    // A negative width counts as zero, so the right edge does not fall left of the left one.
    r.X2 = x + std::max(0.0, width);
    r.Y2 = y + height;
    r.Line = line_;
    runs_.push_back(r);
    finished_ = false;
}

// Rebuilds the derived members if anything was added since the last reading. The reading methods
// reach it directly or through Text() before they use shown_ or lines_; it is const, yet writes
// the mutable members.
void PageText::finish() const {
    if (finished_) return;
    finished_ = true;
    std::size_t end = text_.size();
    // Only spaces are dropped: "ab\n  " ends as "ab\n".
    while (end > 0 && text_[end - 1] == ' ')
        --end;
    shown_.assign(text_, 0, end);
    lines_.clear();
    // A line is entered at its first run. Page lines without runs, and those that start in the
    // dropped blanks, get no entry, so an index into lines_ is not the same number as Run::Line.
    for (std::size_t i = 0; i < runs_.size(); ++i)
        if (runs_[i].From < end && (i == 0 || runs_[i].Line != runs_[i - 1].Line))
            lines_.push_back(i);
}

const std::string& PageText::Text() const {
    finish();
    return shown_;
}

std::string PageText::Slice(std::size_t from, std::size_t to) const {
    const std::string& t = Text();
    from = std::min(from, t.size());
    to = std::clamp(to, from, t.size());
    return t.substr(from, to - from);
}

// Runs lie in the order of their ends, so a binary search finds the one. With runs 0..5 and 5..6,
// offset 5 belongs to the second; an offset past all of them gives the last.
std::size_t PageText::runOf(std::size_t offset) const {
    // The first run that ends after the offset.
    auto it = std::upper_bound(runs_.begin(), runs_.end(), offset,
                               [](std::size_t o, const Run& r) { return o < r.To; });
    if (it == runs_.end()) return runs_.empty() ? 0 : runs_.size() - 1;
    return static_cast<std::size_t>(it - runs_.begin());
}

// Inside a run the text before the offset is measured as one piece. A gap holds a single
// character, so its offsets are settled by the first two tests.
double PageText::xOf(const Run& r, std::size_t offset) const {
    if (offset <= r.From) return r.X;
    if (offset >= r.To) return r.X2;
    if (r.Font < 0) return r.X;
    return r.X + metrics_->TextWidth(fonts_[static_cast<std::size_t>(r.Font)],
                                     std::string_view(text_).substr(r.From, offset - r.From));
}

TextBox PageText::CharBox(std::size_t offset) const {
    finish();
    if (runs_.empty()) return {};
    // At the end the box has no width but keeps the height of the last character's run, so a caret
    // can be drawn from it.
    if (offset >= shown_.size()) {
        if (shown_.empty())
            return {runs_.front().X, runs_.front().Y, runs_.front().X, runs_.front().Y2};
        const Run& r = runs_[runOf(shown_.size() - 1)];
        const double x = xOf(r, shown_.size());
        return {x, r.Y, x, r.Y2};
    }
    const Run& r = runs_[runOf(offset)];
    return {xOf(r, offset), r.Y, xOf(r, offset + 1), r.Y2};
}

// The last line reaches to the end of runs_ and so may take in dropped blanks; callers limit their
// offsets to shown_.size().
std::pair<std::size_t, std::size_t> PageText::lineRuns(std::size_t line) const {
    const std::size_t first = lines_[line];
    const std::size_t last = line + 1 < lines_.size() ? lines_[line + 1] : runs_.size();
    return {first, last};
}

std::size_t PageText::lineOf(std::size_t offset) const {
    finish();
    if (lines_.empty()) return 0;
    // The end of the text counts as lying on the last character's line, even when that character
    // is a line break.
    const std::size_t run = runOf(std::min(offset, shown_.empty() ? 0 : shown_.size() - 1));
    auto it = std::upper_bound(lines_.begin(), lines_.end(), run);
    return it == lines_.begin() ? 0 : static_cast<std::size_t>(it - lines_.begin()) - 1;
}

// Goes through the line's runs from left to right; best is the offset behind the last run that the
// point has passed.
std::size_t PageText::offsetOnLine(std::size_t line, double x) const {
    const auto [first, last] = lineRuns(line);
    const std::size_t end = shown_.size();
    std::size_t best = std::min(runs_[first].From, end);
    for (std::size_t i = first; i < last; ++i) {
        const Run& r = runs_[i];
        if (r.From >= end) break;
        if (r.Font < 0) {
            if (text_[r.From] == '\n') return r.From; // the caret stays before the line's end
            // A gap is split at its middle: for a tab from 100 to 300, x = 180 gives the offset
            // before it and x = 250 the one after.
            if (x < (r.X + r.X2) / 2) return r.From;
            best = r.To;
            continue;
        }
        if (x < r.X) return r.From;
        if (x >= r.X2) {
            best = std::min(r.To, end);
            continue;
        }
        // Inside the run: the boundary whose neighbours' middles the point lies between.
        const PageFont& font = fonts_[static_cast<std::size_t>(r.Font)];
        double left = r.X;
        // With characters 100 wide from 0 on, x = 140 is past the first middle at 50 but not the
        // second at 150, so the result is the offset between the two.
        for (std::size_t o = r.From; o < r.To && o < end; ++o) {
            const double w = metrics_->TextWidth(font, std::string_view(text_).substr(o, 1));
            if (x < left + w / 2) return o;
            left += w;
        }
        // Reached when the dropped blanks begin inside this run, or when the single widths add up
        // to less than the width of the whole run.
        return std::min(r.To, end);
    }
    return best;
}

std::size_t PageText::OffsetAt(double x, double y) const {
    finish();
    if (lines_.empty()) return 0;
    // The last line whose top lies at or above the point; the first when the point is above all.
    std::size_t line = 0;
    // The search needs the tops to go down the page from line to line. A line's top is the
    // smallest Y of its runs, since raised text may stand higher than the rest.
    for (std::size_t lo = 0, hi = lines_.size(); lo < hi;) {
        const std::size_t mid = (lo + hi) / 2;
        double top = runs_[lines_[mid]].Y;
        const auto [first, last] = lineRuns(mid);
        for (std::size_t i = first; i < last; ++i)
            top = std::min(top, runs_[i].Y);
        if (top <= y) {
            line = mid;
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return offsetOnLine(line, x);
}

std::vector<TextBox> PageText::Boxes(std::size_t from, std::size_t to) const {
    finish();
    std::vector<TextBox> out;
    to = std::min(to, shown_.size());
    if (from >= to || runs_.empty()) return out;
    for (std::size_t i = runOf(from); i < runs_.size() && runs_[i].From < to; ++i) {
        const Run& r = runs_[i];
        const std::size_t a = std::max(from, r.From), b = std::min(to, r.To);
        if (a >= b) continue;
        // Boxes are joined only when their edges and heights are exactly equal, so a word partly
        // in bold may give one box, while raised text gets its own. A line break is shown a
        // quarter of the line's height wide: 60 for a height of 240.
        TextBox box{xOf(r, a), r.Y, xOf(r, b), r.Y2};
        // A line end shows as a little room after the line, so a selected empty line shows.
        if (r.Font < 0 && text_[r.From] == '\n') box.X2 = box.X + (r.Y2 - r.Y) / 4;
        // Next to the box before it on the same line: one box.
        if (!out.empty() && i > 0 && runs_[i - 1].Line == r.Line && out.back().Y == box.Y &&
            out.back().Y2 == box.Y2 && out.back().X2 == box.X)
            out.back().X2 = box.X2;
        else
            out.push_back(box);
    }
    return out;
}

std::pair<std::size_t, std::size_t> PageText::WordAt(std::size_t offset) const {
    const std::string& t = Text();
    if (t.empty()) return {0, 0};
    // At or past the end, the last character is taken, so there is something to select in any text
    // that is not empty.
    if (offset >= t.size()) offset = t.size() - 1;
    // A line break is taken alone, and the loops below stop at one, so a word does not run on into
    // the next line.
    if (t[offset] == '\n') return {offset, offset + 1};
    const int k = classOf(t[offset]);
    std::size_t from = offset, to = offset + 1;
    if (k != 2) {
        while (from > 0 && t[from - 1] != '\n' && classOf(t[from - 1]) == k)
            --from;
        while (to < t.size() && t[to] != '\n' && classOf(t[to]) == k)
            ++to;
    }
    return {from, to};
}

std::size_t PageText::LineStart(std::size_t offset) const {
    finish();
    if (lines_.empty()) return 0;
    return std::min(runs_[lines_[lineOf(offset)]].From, shown_.size());
}

std::size_t PageText::LineEnd(std::size_t offset) const {
    finish();
    if (lines_.empty()) return 0;
    const auto [first, last] = lineRuns(lineOf(offset));
    std::size_t end = std::min(runs_[last - 1].To, shown_.size());
    // The break belongs to the line it ends, so the end lies before it. On an empty line the start
    // and the end are then the same offset.
    if (end > 0 && end > runs_[first].From && shown_[end - 1] == '\n') --end;
    return end;
}

// Only the sign of lines matters; the step is one line.
std::size_t PageText::LineStep(std::size_t offset, int lines) const {
    finish();
    if (lines_.empty()) return 0;
    const std::size_t line = lineOf(offset);
    if (lines < 0 && line == 0) return 0;
    if (lines > 0 && line + 1 >= lines_.size()) return shown_.size();
    // The left edge is taken afresh from the offset on each call, so a caret that has passed
    // through a short line goes on from that line's end and not from its first column.
    const double x = CharBox(offset).X;
    return offsetOnLine(lines < 0 ? line - 1 : line + 1, x);
}

std::size_t PageText::WordStep(std::size_t offset, int direction) const {
    const std::string& t = Text();
    std::size_t o = std::min(offset, t.size());
    auto word = [&](std::size_t i) { return wordChar(static_cast<unsigned char>(t[i])); };
    // Forward skips the rest of the word and then what follows it: in "one two", 0 leads to 4.
    // Backward does the reverse, so both 7 and 5 lead to 4, and 4 leads to 0.
    if (direction > 0) {
        while (o < t.size() && word(o))
            ++o;
        while (o < t.size() && !word(o))
            ++o;
    } else {
        while (o > 0 && !word(o - 1))
            --o;
        while (o > 0 && word(o - 1))
            --o;
    }
    return o;
}

std::size_t MoveCaret(const PageText& text, std::size_t caret, CaretMove move) {
    const std::size_t n = text.Length();
    caret = std::min(caret, n);
    switch (move) {
    case CaretMove::Left:
        return caret > 0 ? caret - 1 : 0;
    case CaretMove::Right:
        return caret < n ? caret + 1 : n;
    case CaretMove::WordLeft:
        return text.WordStep(caret, -1);
    case CaretMove::WordRight:
        return text.WordStep(caret, 1);
    case CaretMove::Up:
        return text.LineStep(caret, -1);
    case CaretMove::Down:
        return text.LineStep(caret, 1);
    case CaretMove::LineStart:
        return text.LineStart(caret);
    case CaretMove::LineEnd:
        return text.LineEnd(caret);
    case CaretMove::Start:
        return 0;
    case CaretMove::End:
        return n;
    }
    // Only a value outside the enumeration gets here.
    return caret;
}

const PageFont* PageText::FontAt(std::size_t offset, std::size_t& from, std::size_t& to) const {
    finish();
    if (offset >= shown_.size() || runs_.empty()) return nullptr;
    const std::size_t at = runOf(offset);
    int font = runs_[at].Font;
    // A gap has no font of its own, so the search goes back first and then, for gaps at the very
    // start, forward. A text made of gaps alone gives nullptr.
    for (std::size_t i = at; font < 0 && i-- > 0;)
        font = runs_[i].Font;
    for (std::size_t i = at + 1; font < 0 && i < runs_.size(); ++i)
        font = runs_[i].Font;
    if (font < 0) return nullptr;
    // Gaps do not end a stretch, so words of one font stay together across tabs and line breaks.
    auto same = [&](std::size_t i) { return runs_[i].Font == font || runs_[i].Font < 0; };
    std::size_t first = at, last = at;
    while (first > 0 && same(first - 1))
        --first;
    while (last + 1 < runs_.size() && runs_[last + 1].From < shown_.size() && same(last + 1))
        ++last;
    // from and to are written only on success. The pointer returned leads into fonts_, so a later
    // Add or Clear may invalidate it.
    from = runs_[first].From;
    to = std::min(runs_[last].To, shown_.size());
    return &fonts_[static_cast<std::size_t>(font)];
}

} // namespace orb::page
