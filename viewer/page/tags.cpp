// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/page/tags.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/text/vbstring.h"

namespace orb::page {

std::string TagName(std::string_view tagText) {
    return text::LCase(text::Left(tagText, 3));
}

// Names are compared whole and in lower case, so the caller passes what TagName returns. "<BCx=1>"
// is cut to "<bc" and is Bc, but "<bold>" is cut to "<bo" and is Other, because the ">" belongs to
// the name "<b>".
TagKind KindOf(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, TagKind>, 18> kNames{{
        {"<as", TagKind::As},
        {"<bc", TagKind::Bc},
        {"<b>", TagKind::Bold},
        {"<fc", TagKind::Fc},
        {"<fd", TagKind::Fd},
        {"<hl", TagKind::Hl},
        {"<i>", TagKind::Italic},
        {"<jt", TagKind::Jt},
        {"<jb", TagKind::Jb},
        {"<jn", TagKind::Jn},
        {"<l>", TagKind::Literal},
        {"<qv", TagKind::Qv},
        {"<sp", TagKind::Sp},
        {"<ta", TagKind::Ta},
        {"<th", TagKind::Th},
        {"<tl", TagKind::Tl},
        {"<tn", TagKind::Tn},
        {"<u>", TagKind::Underline},
    }};
    for (const auto& [n, k] : kNames)
        if (n == name) return k;
    return TagKind::Other;
}

// Positions count from 1. "<jt=Engine,120>" has n = 15, e = 4 and c = 11: argument 1 is the 6
// characters from 5, "Engine", and argument 2 the 3 from 12, "120". The last character is taken to
// be the ">" and left out.
void ReadArgs(std::string_view tt, TagArgs& kept) {
    const long n = static_cast<long>(tt.size());
    const long e = text::InStr(tt, "=");
    const long c = text::InStr(tt, ",");
    auto keep = [](std::string& slot, std::string value) {
        if (!value.empty()) slot = std::move(value);
    };
    if (e > 0) {
        // A "," before the "=" leaves argument 1 without text of its own.
        const long end = c > 0 ? c - 1 : n - 1;
        // In "<x,y=z>" the "," at 3 gives end = 2, below e = 5, so argument 1 keeps its previous
        // value while argument 2 becomes "y=z".
        if (end > e) keep(kept.Arg1, text::Mid(tt, e + 1, end - e));
    }
    if (c > 0 && n - 1 > c) keep(kept.Arg2, text::Mid(tt, c + 1, n - 1 - c));
}

Tag ReadTag(std::string_view tagText, TagArgs& kept) {
    Tag t;
    t.Text = std::string(tagText);
    t.Name = TagName(tagText);
    t.Kind = KindOf(t.Name);
    ReadArgs(tagText, kept);
    // A copy, so tags read later change kept but not this tag.
    t.Args = kept;
    return t;
}

std::optional<std::uint32_t> ColourArg(std::string_view arg) {
    const double v = std::nearbyint(text::Val(arg));
    if (std::isnan(v)) return std::nullopt;
    const double span = kSystemColourLast - kSystemColourBase;
    if (v >= 0 && v <= 0x00FFFFFF) return static_cast<std::uint32_t>(v);
    if (v >= 2147483648.0 && v <= 2147483648.0 + span) return static_cast<std::uint32_t>(v);
    // The signed form is moved up by 2^32: -2147483643 becomes 2147483653, which is 0x80000005. It
    // goes through a 64-bit integer because converting a negative double straight to an unsigned
    // type is undefined.
    if (v >= -2147483648.0 && v <= -2147483648.0 + span)
        return static_cast<std::uint32_t>(static_cast<std::int64_t>(v) + 4294967296LL);
    return std::nullopt;
}

std::string NumberText(double v) {
    if (v == 0) return "0"; // also -0
    // Below 1e15 a double holds whole numbers exactly and the conversion to 64 bits cannot
    // overflow.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
        return text::LngStr(static_cast<std::int64_t>(v));
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15G", v);
    return buf;
}

std::string JidText(std::string_view arg) {
    return NumberText(text::Val(arg));
}

// A quick-view tag joins its two arguments with nothing between them; the others carry argument 2
// as a number's text.
std::string LinkTag(TagKind kind, const TagArgs& a) {
    switch (kind) {
    case TagKind::Jt:
    case TagKind::Jn:
    case TagKind::Jb:
    case TagKind::As:
    case TagKind::Sp:
        return JidText(a.Arg2);
    case TagKind::Qv:
        return a.Arg1 + a.Arg2;
    default:
        return {};
    }
}

// The arguments are the kept ones, so a label tag without a caption of its own lays out the
// caption left by an earlier tag.
std::string TagPiece(TagKind kind, const TagArgs& a) {
    switch (kind) {
    case TagKind::Jt:
    case TagKind::Jn:
        return a.Arg1 + " ";
    case TagKind::Jb:
    case TagKind::As:
    case TagKind::Qv:
        return std::string(kButtonPiece);
    default:
        return {};
    }
}

// In "<l>a<l>" with gt = 3 the search starts at 5 and finds the close there: Text is "a" and
// Resume is 8. When nothing closes the block, the character right after the ">" is passed over
// too.
LiteralBlock FindLiteral(std::string_view t, long gt) {
    LiteralBlock b;
    const long close = text::InStr(gt + 2, t, "<l>");
    if (close == 0) {
        b.Resume = gt + 2;
        return b;
    }
    b.Closed = true;
    b.Text = text::Mid(t, gt + 1, close - gt - 1);
    b.Resume = close + 3;
    return b;
}

} // namespace orb::page
