// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/page/layout.h"

#include <cmath>
#include <exception>

#include "platform/services/services.h"
#include "platform/text/translate.h"
#include "platform/text/vbstring.h"
#include "viewer/page/tags.h"
#include "viewer/state/jid.h"

namespace orb::page {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::int64_t kMinColumns = 10; // a line ends when fewer columns remain
constexpr std::int64_t kLineTwips = 300; // page height per editor line
constexpr std::size_t kPadding = 128;

// A failure of the layout from the retry point on; handled once per layout in SDText.
struct Failure {};
// The page would outgrow what its text may cost: refused, not retried.
struct TooLarge {};

// What a drawing operation and a link control cost the page in memory: the recording
// surface's entry and the loaded element's, and their texts where they do not fit inside;
// and what the page's reading text keeps of a piece besides its characters (its run).
constexpr std::size_t kOpBytes = sizeof(PageOp);
constexpr std::size_t kReadBytes = 56;
constexpr std::size_t kLinkBytes = 256;
constexpr std::size_t TextBytes(std::size_t length) {
    return length < 16 ? 0 : (length + 1 + 8 + 15) / 16 * 16;
}

std::int32_t RoundTwips(double v) {
    if (!text::CLngFits(v)) throw Failure{};
    return text::CLng(v);
}

class Layout {
  public:
    explicit Layout(PageContext& c) : c_(c), st_(c.st), pa_(c.picPA), frm_(c.frm) {}
    void Run();

  private:
    void prepare();
    void scan();
    void tag(std::string_view chunk);
    // How a piece goes into the reader's text: as drawn, or as one blank (a button's place).
    enum class Reads { AsDrawn, AsBlank };
    void piece(std::string text, Reads reads = Reads::AsDrawn);
    void lineBreakPiece();
    void label(LinkArray a, const Tag& t);
    void button(LinkArray a, const Tag& t);
    void picture(const Tag& t);
    std::int32_t loadNext(LinkArray a);
    void placeLabel(LinkArray a, std::int32_t index, const std::string& caption,
                    const std::string& tagv);
    void setFont(const PageFont& f) {
        if (!pa_.SetFont(f)) throw Failure{};
    }
    bool failed(); // true: start again at page preparation
    void refuse();
    // Counts what the page holds against its budget.
    void charge(std::size_t bytes) {
        used_ += bytes;
        if (used_ > budget_) throw TooLarge{};
    }
    void print(std::string_view text) {
        charge(kOpBytes + TextBytes(text.size()) + kReadBytes + text.size());
        pa_.Print(text);
    }
    void reachDrawnText();
    void finish();

    std::string_view chunkAt(std::int64_t p) const {
        const auto from = static_cast<std::size_t>(p - 1);
        return std::string_view(t_).substr(from, static_cast<std::size_t>(r_));
    }
    bool crlfAt(std::int64_t p) const {
        return std::string_view(t_).substr(static_cast<std::size_t>(p - 1), 2) == kCrLf;
    }

    PageContext& c_;
    state::ViewerState& st_;
    PageSurface& pa_;
    PageControls& frm_;

    std::string t_;      // the text and 128 spaces
    std::int64_t l_ = 0; // length of the text alone
    std::int64_t b_ = 0; // column budget
    std::int64_t r_ = 0; // columns left on the line
    std::int64_t p_ = 1; // scan position in t_, from 1
    bool lineStart_ = false;
    // The reader's text ends in a blank or a line break: a blank a line start drops need not
    // stand there to keep two words apart.
    bool readBlank_ = true;
    TagArgs args_;
    std::int32_t lines_ = 0;
    std::int32_t scrollMax_ = 0;
    int attempt_ = 1;
    std::string where_; // chunk being processed, for the report
    std::size_t budget_ = 0, used_ = 0;
    // Searches for a closing "<l>" from here on are known to fail.
    std::int64_t noCloseFrom_ = 0;
    bool missingLiteralShown_ = false;
};

void Layout::Run() {
    frm_.SetFileScanEnabled(false);
    frm_.SetTextScanEnabled(false);
    if (!frm_.ViewportVisible()) {
        frm_.SetFileScanEnabled(true);
        return;
    }
    frm_.SetMousePointer(kPointerHourglass);
    attempt_ = 1;
    st_.gLayoutBusy = state::True;

    std::string text = c_.topic.EditorText();
    if (text::Trim(text).empty()) {
        st_.gLayoutBusy = state::False;
        frm_.SetMousePointer(kPointerDefault);
        frm_.SetFileScanEnabled(true);
        return;
    }
    l_ = static_cast<std::int64_t>(text.size());
    budget_ = PageBudget(text.size(), c_.leastBudget);
    // Reserved first: appending the padding to the text would copy it into a buffer twice its
    // size.
    t_.reserve(text.size() + kPadding);
    t_.append(text);
    std::string().swap(text); // a move from an empty string would keep its buffer
    t_.append(kPadding, ' ');

    for (;;) {
        try {
            prepare();
            scan();
            break;
        } catch (const Failure&) {
            if (!failed()) break;
        } catch (const TooLarge&) {
            refuse();
            break;
        } catch (const std::exception&) {
            if (!failed()) break;
        }
    }
    finish();
}

void Layout::prepare() {
    where_.clear();
    PageFont f = pa_.Font();
    f.Name = st_.gFontName;
    f.Size = st_.gFontSize;
    setFont(f);
    st_.gCharWidth = RoundTwips(pa_.TextWidth("X"));

    const std::int32_t w = RoundTwips(frm_.ViewportScaleWidth());
    if (st_.gCharWidth == 0) throw Failure{}; // division by zero
    b_ = static_cast<std::int64_t>(w) / st_.gCharWidth + 3;
    // A budget below one column would never move the scan on.
    if (b_ < 1 || b_ > INT32_MAX) throw Failure{};

    pa_.Cls();
    pa_.ExpectText(static_cast<std::size_t>(l_));
    pa_.SetVisible(false);
    pa_.SetWidth(w);
    f = pa_.Font();
    f.Bold = f.Italic = f.Underline = false;
    setFont(f);

    lines_ = c_.topic.GetLineFromChar(l_);
    const std::int64_t height = static_cast<std::int64_t>(lines_) * kLineTwips;
    if (height > INT32_MAX || height < INT32_MIN) throw Failure{};
    pa_.SetHeight(static_cast<double>(height));

    for (LinkArray a : kLinkArrays) {
        const std::int32_t count = frm_.Count(a);
        for (std::int32_t i = 1; i <= count - 1; ++i)
            frm_.Unload(a, i);
    }
    frm_.Counter.fill(0);

    r_ = b_;
    p_ = 1;
    lineStart_ = false;
    readBlank_ = true;
    args_ = {};
    used_ = 0;
}

void Layout::scan() {
    while (p_ <= l_) {
        const std::string_view chunk = chunkAt(p_);
        where_ = std::string(chunk);
        const auto lt = chunk.find('<');
        if (lt == 0) {
            tag(chunk);
            continue;
        }
        const auto crlf = chunk.find(kCrLf);
        if (lt != std::string_view::npos) {
            if (crlf != std::string_view::npos && crlf < lt) {
                if (crlf == 0) {
                    p_ += 2;
                    lineBreakPiece();
                } else {
                    p_ += static_cast<std::int64_t>(crlf);
                    piece(std::string(chunk.substr(0, crlf)));
                }
            } else {
                p_ += static_cast<std::int64_t>(lt);
                piece(std::string(chunk.substr(0, lt)));
            }
            continue;
        }
        if (crlf == 0) {
            p_ += 2;
            lineBreakPiece();
        } else if (crlf != std::string_view::npos) {
            p_ += static_cast<std::int64_t>(crlf);
            piece(std::string(chunk.substr(0, crlf)));
        } else {
            std::string_view text = chunk;
            if (chunk.back() != ' ') {
                const auto sp = chunk.rfind(' ');
                if (sp != std::string_view::npos) text = chunk.substr(0, sp + 1);
            }
            p_ += static_cast<std::int64_t>(text.size());
            piece(std::string(text));
        }
    }
}

void Layout::lineBreakPiece() {
    lineStart_ = true;
    r_ = b_;
    pa_.ReadGap('\n', 0);
    readBlank_ = true;
    pa_.NewLine();
}

void Layout::piece(std::string text, Reads reads) {
    const auto n = static_cast<std::int64_t>(text.size());
    if (lineStart_) {
        lineStart_ = false;
        const std::size_t kept = text.size();
        text = text::LTrim(text);
        if (text.empty()) return;
        if (text.size() < kept && !readBlank_) pa_.ReadGap(' ', 0);
    }
    r_ -= n;
    if (reads == Reads::AsBlank) {
        charge(kOpBytes + TextBytes(text.size()) + kReadBytes);
        pa_.ReadGap(' ', pa_.TextWidth(text));
        pa_.PrintUnread(text);
        readBlank_ = true;
    } else {
        print(text);
        const char last = text.back();
        readBlank_ = last == ' ' || last == '\n';
    }
    if (r_ < kMinColumns) {
        if (!crlfAt(p_)) {
            pa_.NewLine();
            lineStart_ = true;
        }
        r_ = b_;
    }
}

void Layout::tag(std::string_view chunk) {
    const long gt = text::InStr(static_cast<long>(p_), t_, ">");
    if (gt == 0) throw Failure{}; // a "<" that nothing closes
    const std::string_view text = std::string_view(t_).substr(
        static_cast<std::size_t>(p_ - 1), static_cast<std::size_t>(gt - p_ + 1));
    p_ = gt + 1;
    const Tag t = ReadTag(text, args_);
    switch (t.Kind) {
    case TagKind::As:
        button(LinkArray::butAS, t);
        break;
    case TagKind::Bc:
        if (pa_.CurrentX() == 0) {
            const auto colour = ColourArg(t.Args.Arg1);
            if (!colour) throw Failure{};
            pa_.SetBackColor(*colour);
        }
        break;
    case TagKind::Bold: {
        PageFont f = pa_.Font();
        f.Bold = !f.Bold;
        setFont(f);
        break;
    }
    case TagKind::Fc: {
        const auto colour = ColourArg(t.Args.Arg1);
        if (!colour) throw Failure{};
        pa_.SetForeColor(*colour);
        break;
    }
    case TagKind::Fd: {
        PageFont f = pa_.Font();
        f.Name = t.Args.Arg1;
        f.Size = text::Val(t.Args.Arg2);
        setFont(f);
        break;
    }
    case TagKind::Hl: {
        const double y = pa_.CurrentY();
        charge(kOpBytes);
        pa_.Line(pa_.CurrentX(), y, pa_.Width(), y, pa_.ForeColor());
        break;
    }
    case TagKind::Italic: {
        PageFont f = pa_.Font();
        f.Italic = !f.Italic;
        setFont(f);
        break;
    }
    case TagKind::Jt:
        label(LinkArray::lblJT, t);
        break;
    case TagKind::Jb:
        button(LinkArray::butJB, t);
        break;
    case TagKind::Jn:
        label(LinkArray::lblJN, t);
        break;
    case TagKind::Literal: {
        LiteralBlock block;
        if (noCloseFrom_ == 0 || gt + 2 < noCloseFrom_)
            block = FindLiteral(t_, gt);
        else
            block.Resume = gt + 2;
        if (!block.Closed) {
            noCloseFrom_ = gt + 2;
            // Once per layout: a topic of many unclosed blocks would otherwise hold the reader
            // in one modal box after another.
            if (!missingLiteralShown_) {
                missingLiteralShown_ = true;
                frm_.MsgBox(text::Tr("orb::page", kMissingLiteral.data()), MsgIcon::None);
            }
            // The raw text from the "<l>" goes on the page; scanning picks up inside it.
            std::string raw(chunk);
            p_ = block.Resume;
            piece(std::move(raw));
        } else {
            p_ = block.Resume;
            piece(std::move(block.Text));
        }
        break;
    }
    case TagKind::Qv:
        button(LinkArray::butQV, t);
        break;
    case TagKind::Sp:
        picture(t);
        break;
    case TagKind::Ta: {
        const double zone = kPrintZoneColumns * pa_.AverageCharWidth();
        if (zone > 0) {
            const double to = (std::floor(pa_.CurrentX() / zone) + 1) * zone;
            pa_.ReadGap('\t', to - pa_.CurrentX());
            readBlank_ = true;
            pa_.SetCurrentX(to);
        }
        break;
    }
    case TagKind::Th:
    case TagKind::Tl: {
        const double y = RoundTwips(pa_.CurrentY());
        const double shift = pa_.TextHeight("l") / 4;
        pa_.SetCurrentY(t.Kind == TagKind::Th ? y - shift : y + shift);
        print(t.Args.Arg1);
        if (!t.Args.Arg1.empty()) readBlank_ = t.Args.Arg1.back() == ' ';
        pa_.SetCurrentY(y);
        break;
    }
    case TagKind::Tn: {
        PageFont f;
        f.Name = st_.gFontName;
        f.Size = st_.gFontSize;
        setFont(f);
        pa_.SetForeColor(0);
        break;
    }
    case TagKind::Underline: {
        PageFont f = pa_.Font();
        f.Underline = !f.Underline;
        setFont(f);
        break;
    }
    case TagKind::Other:
        break;
    }
}

std::int32_t Layout::loadNext(LinkArray a) {
    charge(kLinkBytes);
    std::int32_t& n = frm_.Counter[Slot(a)];
    ++n;
    if (!frm_.Load(a, n)) throw Failure{};
    return n;
}

void Layout::placeLabel(LinkArray a, std::int32_t index, const std::string& caption,
                        const std::string& tagv) {
    charge(TextBytes(caption.size()) + TextBytes(tagv.size()));
    LinkElement e;
    e.Left = pa_.CurrentX();
    e.Top = pa_.CurrentY();
    e.Tag = tagv;
    // Jump labels drop the space that separates them from the text; note labels keep it.
    e.Caption = a == LinkArray::lblJT ? text::RTrim(caption) : caption;
    e.BackColor = pa_.BackColor();
    e.FontName = pa_.Font().Name;
    e.FontSize = pa_.Font().Size;
    e.Visible = true;
    frm_.Place(a, index, e);
}

void Layout::label(LinkArray a, const Tag& t) {
    const std::string& caption = t.Args.Arg1;
    const std::string tagv = LinkTag(t.Kind, t.Args);
    std::int32_t index = loadNext(a);
    if (static_cast<std::int64_t>(caption.size()) <= r_) {
        placeLabel(a, index, caption + " ", tagv);
        piece(TagPiece(t.Kind, t.Args));
        return;
    }
    // Too long for the line: one label per line, split at the caption's spaces.
    const std::string s = caption + " ";
    std::string acc, prev;
    std::size_t start = 0;
    for (std::size_t j = 0; j < s.size(); ++j) {
        if (s[j] != ' ') continue;
        const std::string word = s.substr(start, j - start + 1);
        prev = acc;
        acc += word;
        start = j + 1;
        r_ -= static_cast<std::int64_t>(word.size());
        if (r_ < kMinColumns) {
            r_ = b_;
            placeLabel(a, index, prev, tagv);
            // Only the label shows this part; the reader's text holds it all the same.
            pa_.Read(prev);
            if (!prev.empty()) readBlank_ = prev.back() == ' ';
            pa_.NewLine();
            index = loadNext(a);
            acc = word;
        }
    }
    placeLabel(a, index, acc, tagv);
    piece(acc);
}

void Layout::button(LinkArray a, const Tag& t) {
    const std::int32_t index = loadNext(a);
    LinkElement e;
    e.Left = pa_.CurrentX();
    e.Top = pa_.CurrentY();
    e.Tag = LinkTag(t.Kind, t.Args);
    e.Visible = true;
    frm_.Place(a, index, e);
    piece(TagPiece(t.Kind, t.Args), Reads::AsBlank);
}

void Layout::picture(const Tag& t) {
    const auto jid = state::JIDFromText(t.Args.Arg2);
    if (!jid) throw Failure{}; // overflow
    st_.gJID = *jid;
    c_.topic.GetTopic();
    const std::string path = TempFileName(st_.gTmpDir, services::TimeOfDay(), ".tmp");
    if (!WriteReplacing(path, st_.gTopicText)) throw Failure{};
    const std::int32_t index = loadNext(LinkArray::imgJP);
    if (!frm_.LoadPicture(index, path)) throw Failure{};
    LinkElement e;
    e.Left = pa_.CurrentX();
    e.Top = pa_.CurrentY();
    e.Tag = LinkTag(t.Kind, t.Args);
    e.Visible = true;
    frm_.Place(LinkArray::imgJP, index, e);
}

bool Layout::failed() {
    if (attempt_ == 1) {
        if (!st_.gDBFile.isOpen()) return false;
        try {
            c_.topic.orbDBLoad();
        } catch (const std::exception&) {
        }
        attempt_ = 2;
        return true;
    }
    st_.gTopicText = SevereErrorText(where_);
    frm_.MsgBox(st_.gTopicText, MsgIcon::Critical);
    return false;
}

// Nothing of the page stays but its background, and the reader is told why.
void Layout::refuse() {
    pa_.Cls();
    for (LinkArray a : kLinkArrays) {
        const std::int32_t count = frm_.Count(a);
        for (std::int32_t i = 1; i <= count - 1; ++i)
            frm_.Unload(a, i);
    }
    frm_.Counter.fill(0);
    lines_ = 0;
    pa_.SetHeight(0);
    frm_.MsgBox(text::Tr("orb::page", kTopicTooLarge.data()), MsgIcon::Critical);
}

// The editor's line count sized the page, but the page wraps by counting characters and the
// editor by measuring them, so the drawn text can end above or below where the count says.
// The page reaches down to the drawn text and no further, and the scroll range ends at the
// smallest value that shows the lowest drawn line whole.
void Layout::reachDrawnText() {
    const double bottom = std::ceil(pa_.DrawnBottom());
    if (bottom <= INT32_MAX) pa_.SetHeight(bottom);
    const double below = bottom - frm_.ViewportScaleHeight();
    const double steps = below <= 0 ? 0 : std::ceil(below / kScrollStepTwips);
    scrollMax_ = steps <= INT32_MAX ? static_cast<std::int32_t>(steps) : INT32_MAX;
}

void Layout::finish() {
    // Each step on its own: a window that refuses one (the focus, say) still gets the rest,
    // and nothing here reports again.
    auto step = [](auto&& f) {
        try {
            f();
        } catch (const std::exception&) {
        }
    };
    st_.gResizePending = state::False;
    st_.gLayoutBusy = state::False;
    step([&] { frm_.SetMousePointer(kPointerDefault); });
    step([&] { reachDrawnText(); });
    step([&] { pa_.SetVisible(true); });
    step([&] { frm_.SetScrollMax(scrollMax_); });
    step([&] { frm_.SetFileScanEnabled(true); });
    step([&] { frm_.SetScreenPointer(kPointerDefault); });
    step([&] { pa_.SetFocus(); });
}

} // namespace

void SDText(PageContext& page) {
    Layout(page).Run();
}

std::size_t PageBudget(std::size_t textBytes, std::size_t atLeast) {
    return kPageBytesPerTextByte * textBytes + atLeast;
}

std::string SevereErrorText(std::string_view where) {
    std::string s = text::Tr(
        "orb::page", "This Topic contains severe errors and cannot be displayed correctly.");
    s += kCrLf;
    s += text::Tr("orb::page", "Contact the vendor of this .hdb file to correct the error.");
    s += kCrLf;
    s += kCrLf;
    s += text::Tr("orb::page", "The Error starts at :");
    s += kCrLf;
    s += where;
    s += ".....";
    return s;
}

std::int32_t LineFromChar(std::string_view text, std::int64_t pos, double margin,
                          const CharWidths& w) {
    const std::size_t n = text.size();
    const std::size_t at =
        pos < 0 ? 0 : (static_cast<std::uint64_t>(pos) > n ? n : static_cast<std::size_t>(pos));
    auto width = [&](char ch) { return w[static_cast<unsigned char>(ch)]; };
    const bool wraps = margin > 0;
    std::int32_t line = 0;
    double x = 0;
    bool empty = true; // no word on the line yet
    std::size_t i = 0;
    while (i < n) {
        const char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            const std::size_t len = (ch == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
            if (at < i + len) return line;
            i += len;
            ++line;
            x = 0;
            empty = true;
            continue;
        }
        if (ch == ' ' || ch == '\t') {
            // Blanks hang past the margin; a tab goes on to the editor's next tab stop.
            if (at == i) return line;
            x = ch == ' ' ? x + width(ch) : (std::floor(x / kEditorTabStop) + 1) * kEditorTabStop;
            ++i;
            continue;
        }
        std::size_t j = i;
        double ww = 0;
        auto ends = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
        while (j < n && !ends(text[j]))
            ww += width(text[j++]);
        if (wraps && !empty && x + ww > margin) {
            ++line;
            x = 0;
            empty = true;
        }
        if (wraps && x + ww > margin) {
            for (std::size_t k = i; k < j; ++k) {
                const double cw = width(text[k]);
                if (!empty && x + cw > margin) {
                    ++line;
                    x = 0;
                }
                if (at == k) return line;
                x += cw;
                empty = false;
            }
        } else {
            if (at >= i && at < j) return line;
            x += ww;
            empty = false;
        }
        i = j;
    }
    return line;
}

} // namespace orb::page

namespace orb::page {

std::int32_t EditorLineFromChar(const rtf::Document& doc, const PageFont& selectionFont,
                                double margin, std::int64_t pos, const FontMetrics& metrics) {
    PageFont font = selectionFont;
    if (!doc.runs.empty() && !doc.runs.front().fontName.empty()) {
        font.Name = doc.runs.front().fontName;
        font.Size = doc.runs.front().points();
    }
    CharWidths widths{};
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        widths[static_cast<std::size_t>(c)] = metrics.TextWidth(font, std::string_view(&ch, 1));
    }
    return LineFromChar(doc.text, pos, margin, widths);
}

} // namespace orb::page
