// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/page/reading.h"

#include "platform/text/vbstring.h"

namespace orb::page {
namespace {

// Splits a tagged text into plain stretches and tags and reports each to the TopicReader in
// reading order. Run finds the brackets, text passes on a stretch, and tag acts on one tag and
// says where to go on. style_ carries font and colour from one tag to the next, and lineStart_
// tells whether a background tag still counts.
class Walk {
  public:
    // The text is kept as a view and the reader as a reference, so both must outlive the walk.
    // Reading starts in the topic's font with bold, italic and underline off, whatever the font
    // passed in has set.
    Walk(std::string_view t, const PageFont& font, TopicReader& r)
        : t_(t), topicFont_(font), r_(r) {
        style_.Font = font;
        style_.Font.Bold = style_.Font.Italic = style_.Font.Underline = false;
    }

    void Run() {
        std::size_t i = 0;
        while (i < t_.size()) {
            const std::size_t lt = t_.find('<', i);
            // A "<" without a later ">" is no tag: "a<b" goes to the reader whole, as the last
            // stretch.
            const std::size_t gt = lt == std::string_view::npos ? lt : t_.find('>', lt);
            if (gt == std::string_view::npos) {
                text(t_.substr(i));
                break;
            }
            text(t_.substr(i, lt - i));
            i = tag(lt, gt);
        }
    }

  private:
    void text(std::string_view s) {
        if (s.empty()) return;
        r_.Text(s, style_);
        // The page's x is back at 0 after a line end and stays there over blanks.
        const std::size_t lastEnd = s.rfind('\n');
        // Only what follows the last line end decides: "ab\n  " leaves the walk at a line start,
        // "\nab" does not, and blanks alone change nothing.
        const std::string_view tail = lastEnd == std::string_view::npos ? s : s.substr(lastEnd + 1);
        if (lastEnd != std::string_view::npos) lineStart_ = true;
        if (tail.find_first_not_of(' ') != std::string_view::npos) lineStart_ = false;
    }

    void toggle(bool PageFont::*attribute) { style_.Font.*attribute = !(style_.Font.*attribute); }

    // Acts on the tag from lt to gt; returns where reading goes on.
    std::size_t tag(std::size_t lt, std::size_t gt) {
        const Tag tag = ReadTag(t_.substr(lt, gt - lt + 1), args_);
        const std::size_t next = gt + 1;
        switch (tag.Kind) {
        case TagKind::Jt:
        case TagKind::Jn: {
            r_.Label(tag.Kind, tag.Args.Arg1, LinkTag(tag.Kind, tag.Args), style_);
            // The blank after a label goes through text(), which does not end a line start for
            // blanks, so the flag is cleared separately.
            text(" ");
            lineStart_ = false;
            break;
        }
        case TagKind::Jb:
        case TagKind::As:
        case TagKind::Qv:
            r_.Button(tag.Kind, LinkTag(tag.Kind, tag.Args));
            lineStart_ = false;
            break;
        // A picture leaves lineStart_ as it was, so a background tag after it can still count.
        case TagKind::Sp:
            r_.Picture(LinkTag(tag.Kind, tag.Args));
            break;
        case TagKind::Ta:
            r_.Tab(style_);
            lineStart_ = false;
            break;
        case TagKind::Hl:
            r_.Rule(style_);
            lineStart_ = false;
            break;
        case TagKind::Th:
        case TagKind::Tl:
            r_.Shifted(tag.Args.Arg1, tag.Kind == TagKind::Th, style_);
            // A shifted text that is empty takes no room, and the line start holds.
            if (!tag.Args.Arg1.empty()) lineStart_ = false;
            break;
        case TagKind::Bc:
            // A background colour counts only while nothing has been set on the line; later in the
            // line the tag is passed over.
            if (lineStart_)
                if (const auto c = ColourArg(tag.Args.Arg1)) r_.Background(*c);
            break;
        case TagKind::Fc:
            if (const auto c = ColourArg(tag.Args.Arg1)) {
                style_.Colour = *c;
                style_.ColourSet = true;
            }
            break;
        case TagKind::Fd: {
            const double size = text::Val(tag.Args.Arg2);
            // Name and size change together or not at all: a size of zero, below zero or above
            // 2160 leaves the font as it was. Bold, italic and underline are kept.
            if (size > 0 && size <= 2160) {
                style_.Font.Name = tag.Args.Arg1;
                style_.Font.Size = size;
            }
            break;
        }
        case TagKind::Tn:
            style_.Font = PageFont{topicFont_.Name, topicFont_.Size};
            style_.Colour = 0;
            // Colour 0 is marked as set here, so it reaches the reader as a chosen colour.
            style_.ColourSet = true;
            break;
        case TagKind::Bold:
            toggle(&PageFont::Bold);
            break;
        case TagKind::Italic:
            toggle(&PageFont::Italic);
            break;
        case TagKind::Underline:
            toggle(&PageFont::Underline);
            break;
        case TagKind::Literal: {
            // Positions of the tag reader count from 1.
            const LiteralBlock block = FindLiteral(t_, static_cast<long>(gt) + 1);
            // Without its closing tag the block is no literal: only the tag itself is skipped, and
            // what follows is read for tags as usual.
            if (!block.Closed) break;
            // The block's text is not searched for tags, so brackets in it reach the reader as
            // characters.
            text(block.Text);
            // Resume counts from 1 and Run from 0: a Resume of 10 goes on at index 9.
            return static_cast<std::size_t>(block.Resume - 1);
        }
        case TagKind::Other:
            break;
        }
        return next;
    }

    std::string_view t_;
    PageFont topicFont_;
    TopicReader& r_;
    TextStyle style_;
    // A tag that leaves an argument out keeps the one it had: the words read must be the
    // words the layout sets.
    TagArgs args_;
    bool lineStart_ = true;
};

} // namespace

void ReadTopic(std::string_view tagged, const PageFont& font, TopicReader& reader) {
    Walk(tagged, font, reader).Run();
}

} // namespace orb::page
