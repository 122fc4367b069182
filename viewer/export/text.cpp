// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/export/text.h"

#include <cmath>

#include "platform/forms/colour.h"
#include "platform/text/codepage.h"
#include "viewer/page/controls.h"
#include "viewer/page/reading.h"

namespace orb::exporting {
namespace {

// Builds the document run by run. Like the page, a line drops the blanks it starts with.
class DocumentReader final : public page::TopicReader {
  public:
    rtf::Document doc;

    // Text may arrive in pieces: lineStart_ carries over between calls, so blanks that open a line
    // are dropped even when they come in a call of their own.
    void Text(std::string_view t, const page::TextStyle& s) override {
        for (std::size_t i = 0; i < t.size();) {
            const std::size_t end = t.find('\n', i);
            // The piece keeps its line feed, so the line end is stored in the run of the text
            // before it.
            std::string_view line = t.substr(i, end == std::string_view::npos ? end : end + 1 - i);
            i = end == std::string_view::npos ? t.size() : end + 1;
            if (lineStart_) {
                const std::size_t first = line.find_first_not_of(' ');
                // Only blanks so far: nothing is stored and the line still counts as not begun.
                if (first == std::string_view::npos) continue;
                line.remove_prefix(first);
                // A line left with just its line end has no words yet, so a CR whose LF comes in
                // the next call leaves lineStart_ set.
                lineStart_ = line.front() == '\r' || line.front() == '\n';
            }
            append(line, run(s));
            if (line.back() == '\n') lineStart_ = true;
        }
    }
    void Label(page::TagKind kind, std::string_view caption, std::string_view,
               const page::TextStyle& s) override {
        rtf::Run r = run(s);
        // The label keeps the font and size of the text around it, but its own weight, underline
        // and colour replace the style's.
        r.bold = r.italic = false;
        r.underline = true;
        r.autoColour = false;
        r.colour = kind == page::TagKind::Jt ? page::kJumpLabelColour : page::kNoteLabelColour;
        if (lineStart_) {
            const std::size_t first = caption.find_first_not_of(' ');
            caption.remove_prefix(first == std::string_view::npos ? caption.size() : first);
        }
        append(caption, r);
        if (!caption.empty()) lineStart_ = false;
    }
    void Button(page::TagKind, std::string_view) override { blank(); }
    void Picture(std::string_view) override {}
    // lineStart_ stays as it was, so blanks after a tab that opens a line are dropped too.
    void Tab(const page::TextStyle& s) override { append("\t", run(s)); }
    void Rule(const page::TextStyle&) override {}
    void Shifted(std::string_view t, bool up, const page::TextStyle& s) override {
        rtf::Run r = run(s);
        // A quarter of the line's height (about 1.15 times the size), in half points.
        const int shift = static_cast<int>(std::lround(s.Font.Size * 0.6));
        // Positive raises, negative lowers: a 10 point size gives 6 or -6.
        r.raise = up ? shift : -shift;
        append(t, r);
        if (!t.empty()) lineStart_ = false;
    }
    void Background(std::uint32_t) override {}

  private:
    // Adds nothing at a line's start or after another blank, so neighbouring buttons make one
    // blank. It takes the last run's format and so opens no new run.
    void blank() {
        if (lineStart_ || (!doc.text.empty() && doc.text.back() == ' ')) return;
        append(" ", doc.runs.empty() ? rtf::Run{} : doc.runs.back());
    }

    static rtf::Run run(const page::TextStyle& s) {
        rtf::Run r;
        r.fontName = s.Font.Name;
        // Half points keep sizes such as 10.5, stored as 21.
        r.halfPoints = static_cast<int>(std::lround(s.Font.Size * 2));
        r.bold = s.Font.Bold;
        r.italic = s.Font.Italic;
        r.underline = s.Font.Underline;
        if (s.ColourSet) {
            // Black, like an unset or unresolved colour, stays automatic.
            if (auto c = forms::toQColor(s.Colour, forms::LightPalette()); c && *c != Qt::black) {
                r.autoColour = false;
                // Red goes in the low byte: pure red is 0x0000FF, pure blue 0xFF0000.
                r.colour = static_cast<std::uint32_t>(c->red()) |
                           static_cast<std::uint32_t>(c->green()) << 8 |
                           static_cast<std::uint32_t>(c->blue()) << 16;
            }
        }
        return r;
    }

    // Text is added to doc only here, which keeps the runs in order and without gaps over
    // doc.text. Equal formats in a row share one run.
    void append(std::string_view t, const rtf::Run& format) {
        if (t.empty()) return;
        if (doc.runs.empty() || !doc.runs.back().sameFormat(format)) {
            rtf::Run r = format;
            // The format may be a copy of an earlier run, so its position and length are set anew.
            r.start = doc.text.size();
            r.length = 0;
            doc.runs.push_back(std::move(r));
        }
        doc.text += t;
        doc.runs.back().length += t.size();
    }

    // True until the current line holds something other than leading blanks or tabs.
    bool lineStart_ = true;
};

} // namespace

rtf::Document TopicDocument(std::string_view tagged, const page::PageFont& font) {
    DocumentReader reader;
    page::ReadTopic(tagged, font, reader);
    return std::move(reader.doc);
}

std::string TopicText(std::string_view tagged) {
    // Only the text is kept; the runs and their styles are dropped.
    return TextFile(TopicDocument(tagged, page::PageFont{"Arial", 10}).text);
}

std::string TopicRtf(std::string_view tagged, const page::PageFont& font, double tabTwips) {
    return rtf::write(TopicDocument(tagged, font), static_cast<int>(std::lround(tabTwips)));
}

std::string TaggedText(std::string_view plain) {
    std::string out;
    out.reserve(plain.size() + plain.size() / 8);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        switch (const char c = plain[i]) {
        case '\t':
            out += "<ta>";
            break;
        case '\r':
            out += "\r\n";
            // CR LF counts as one line end, while a lone CR or LF becomes a full CR LF.
            if (i + 1 < plain.size() && plain[i + 1] == '\n') ++i;
            break;
        case '\n':
            out += "\r\n";
            break;
        case '<':
            // "a<b" becomes "a<l><<l>b".
            out += "<l><<l>"; // the tag language has no other way to show one
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string TextFile(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size();) {
        std::size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(i, end - i);
        // Leading tabs stay as indentation, trailing ones go: " \ta \t" becomes "\ta". A line of
        // blanks and tabs alone becomes empty.
        const std::size_t first = line.find_first_not_of(' ');
        const std::size_t last = line.find_last_not_of(" \t");
        line = first == std::string_view::npos || last == std::string_view::npos || last < first
                   ? std::string_view()
                   : line.substr(first, last - first + 1);
        out += text::cp1252ToUtf8(std::string(line));
        out += '\n';
        // At the end of the text compare sees an empty rest and i passes the size, which ends the
        // loop. "a\r\nb" steps from 0 to 3 to 5; empty input gives empty output.
        i = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    // A text that ends with its line end has no empty line after it.
    return out;
}

} // namespace orb::exporting
