// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/rtf/rtf.h"

#include "platform/text/codepage.h"
#include "platform/text/vbstring.h"

#include <algorithm>
#include <array>
#include <map>

namespace rtf {
namespace {

// Deeper groups share their parent's state: RTF from real writers nests a few levels, and a
// bounded stack keeps hostile nesting from costing memory.
constexpr std::size_t kMaxDepth = 256;
// Characters of a font table name beyond this many are dropped as they arrive, so a table with no
// ';' cannot grow the name without limit.
constexpr std::size_t kMaxFontName = 256;
// Bounds the font map and the colour table, each on its own.
constexpr std::size_t kMaxTableEntries = 4096;

// Where the characters of a group go: into the document, nowhere, into a font name, or to the ';'
// that ends a colour entry.
enum class Dest { Text, Skip, FontTable, ColourTable };

// The state of one group. A nested group starts with a copy of it and the copy is dropped at the
// closing brace, so a change made inside, such as \b in "{\b x}y", ends there without being
// undone: y is not bold. The destination travels the same way, so groups inside a skipped one are
// skipped too.
struct State {
    Dest dest = Dest::Text;
    int font = -1; // -1: the document's default font (\deff)
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false;
    int colour = 0; // index into the colour table; 0 is the automatic colour
    int raise = 0;  // \up (above 0) or \dn (below 0), half points
    int uc = 1;     // characters of fallback after \u
};

// Groups whose content is not text. Anything marked with \* is skipped as well.
constexpr std::array<std::string_view, 61> kSkipped = {"aftncn",
                                                       "aftnsep",
                                                       "aftnsepc",
                                                       "annotation",
                                                       "atnid",
                                                       "author",
                                                       "bkmkend",
                                                       "bkmkstart",
                                                       "blipuid",
                                                       "buptim",
                                                       "colorschememapping",
                                                       "comment",
                                                       "creatim",
                                                       "datastore",
                                                       "doccomm",
                                                       "filetbl",
                                                       "fldinst",
                                                       "footer",
                                                       "footerf",
                                                       "footerl",
                                                       "footerr",
                                                       "footnote",
                                                       "ftncn",
                                                       "ftnsep",
                                                       "ftnsepc",
                                                       "generator",
                                                       "header",
                                                       "headerf",
                                                       "headerl",
                                                       "headerr",
                                                       "info",
                                                       "keywords",
                                                       "latentstyles",
                                                       "listoverridetable",
                                                       "listtable",
                                                       "mmathPr",
                                                       "nonshppict",
                                                       "objdata",
                                                       "object",
                                                       "operator",
                                                       "pgdsctbl",
                                                       "pict",
                                                       "pntext",
                                                       "pntxta",
                                                       "pntxtb",
                                                       "printim",
                                                       "revtbl",
                                                       "revtim",
                                                       "rsidtbl",
                                                       "shpinst",
                                                       "sp",
                                                       "stylesheet",
                                                       "subject",
                                                       "tc",
                                                       "template",
                                                       "themedata",
                                                       "title",
                                                       "txe",
                                                       "userprops",
                                                       "xe",
                                                       "xmlnstbl"};

// Each underline style becomes the same single flag; the kind of line is not kept.
constexpr std::array<std::string_view, 17> kUnderlines = {
    "ul",         "uld",       "uldash",     "uldashd", "uldashdd", "uldb",
    "ulhwave",    "ulldash",   "ulth",       "ulthd",   "ulthdash", "ulthdashd",
    "ulthdashdd", "ulthldash", "ululdbwave", "ulw",     "ulwave"};

// In order, so a control word is looked up in a few comparisons: a topic has many.
static_assert(std::is_sorted(kSkipped.begin(), kSkipped.end()));

// The match is exact and case-sensitive, so a word that merely begins like an entry is not
// skipped.
bool isSkipped(std::string_view word) {
    return std::binary_search(kSkipped.begin(), kSkipped.end(), word);
}

// The characters that end a stretch of plain text, looked up rather than compared one by one:
// a topic's text is mostly such stretches.
constexpr std::array<bool, 256> kEndsPlainText = [] {
    // The bytes not set here, those from 0x80 up among them, count as plain text, so code page
    // 1252 characters do not break a stretch.
    std::array<bool, 256> ends{};
    for (unsigned char c : {'{', '}', '\\', '\r', '\n'})
        ends[c] = true;
    return ends;
}();

// ASCII letters in any locale, unlike std::isalpha; a byte from 0x80 up therefore ends a control
// word.
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
// The digit's value, 'e' giving 14, or -1 for any other character, which is how controlSymbol
// notices the end of the digits.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Colour {
    int r = 0, g = 0, b = 0;
};

class Reader {
  public:
    // withRuns: the formatted runs too, not the text alone.
    Reader(std::string_view in, bool withRuns) : in_(in), withRuns_(withRuns) {}

    Document run() {
        stack_.reserve(32);
        doc_.text.reserve(in_.size()); // the text is never longer than its RTF
        while (pos_ < in_.size()) {
            char c = in_[pos_++];
            if (c == '{') {
                openGroup();
            } else if (c == '}') {
                // Whatever follows the outermost closing brace is not read.
                if (!closeGroup()) break; // the outermost group ended the document
            } else if (c == '\\') {
                controlSequence();
            } else if (c == '\r' || c == '\n') {
                // Raw line ends are layout of the RTF source, not text.
            } else if (stack_.empty()) {
            } else if (skipFallback_ == 0 && st().dest == Dest::Text) {
                // A stretch of plain text in one format, the bulk of a topic, taken whole.
                const std::size_t start = pos_ - 1;
                // Starts after the character already taken, so the stretch holds at least one
                // character and the loop always moves on.
                while (pos_ < in_.size() && !kEndsPlainText[static_cast<unsigned char>(in_[pos_])])
                    ++pos_;
                emit(in_.substr(start, pos_ - start));
            } else {
                // One at a time, because here each character may count as fallback, be dropped, or
                // be the ';' that ends a table entry.
                character(static_cast<unsigned char>(c));
            }
        }
        finish();
        // A member is not moved by a plain return, hence the explicit move. It leaves the reader
        // spent, so each one serves a single run().
        return std::move(doc_);
    }

  private:
    // Needs an open group. The callers check that stack_ is not empty first.
    State& st() { return stack_.back(); }

    void openGroup() {
        skipFallback_ = 0;
        if (stack_.empty()) {
            stack_.push_back(State{});
        } else if (stack_.size() < kMaxDepth) {
            stack_.push_back(stack_.back());
        } else {
            // Only counted, so that the matching closing braces can be told from those of groups
            // that have a state of their own.
            ++excess_;
        }
    }

    bool closeGroup() {
        skipFallback_ = 0;
        // A closing brace with no group open ends the reading as well.
        if (stack_.empty()) return false;
        // The groups beyond the limit are the innermost, so they close first and leave the stack
        // as it is.
        if (excess_ > 0) {
            --excess_;
            return true;
        }
        // Keeps a name that has no ';' before its closing brace. After a ';' the name is already
        // stored and empty, and this does nothing.
        if (st().dest == Dest::FontTable) storeFont();
        stack_.pop_back();
        return !stack_.empty();
    }

    // Reads the control word or symbol after a backslash.
    void controlSequence() {
        // A backslash as the last byte of the input has nothing to introduce.
        if (pos_ >= in_.size()) return;
        char c = in_[pos_];
        if (!isLetter(c)) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        std::size_t start = pos_;
        while (pos_ < in_.size() && isLetter(in_[pos_]))
            ++pos_;
        std::string_view word = in_.substr(start, pos_ - start);
        bool hasParam = false;
        long long param = 0;
        bool negative = false;
        // A '-' is a sign only with a digit after it. In "\b-x" it stays in the input and is read
        // as text.
        if (pos_ + 1 < in_.size() && in_[pos_] == '-' && isDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        while (pos_ < in_.size() && isDigit(in_[pos_])) {
            hasParam = true;
            // Saturate instead of overflowing; no real parameter comes near this.
            if (param < 100000000000LL) param = param * 10 + (in_[pos_] - '0');
            ++pos_;
        }
        // One space after a control word belongs to the word; a second one is text. So "\b  x"
        // gives a bold " x".
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
        if (negative) param = -param;
        // The range is symmetric, leaving out the lowest int, so a parameter can be negated
        // without overflow.
        int p = static_cast<int>(std::clamp<long long>(param, -2147483647LL, 2147483647LL));
        // Checked only after the word and its parameter are consumed, so that they are not read
        // again as something else.
        if (stack_.empty()) return;
        controlWord(word, hasParam, p);
    }

    void controlSymbol(char c) {
        if (stack_.empty()) return;
        // Comes before the fallback check below because character() does that count itself;
        // counting here too would take two off for one escape. "\'e9" gives 14 * 16 + 9 = 233. A
        // single digit is accepted, and without any digit nothing is shown.
        if (c == '\'') {
            int v = 0, digits = 0;
            while (digits < 2 && pos_ < in_.size() && hexValue(in_[pos_]) >= 0) {
                v = v * 16 + hexValue(in_[pos_++]);
                ++digits;
            }
            if (digits > 0) character(static_cast<unsigned char>(v));
            return;
        }
        // Any other symbol stands for one fallback character, an escaped brace included.
        if (skipFallback_ > 0) {
            --skipFallback_;
            return;
        }
        switch (c) {
        case '\\':
        case '{':
        case '}':
            character(static_cast<unsigned char>(c));
            break;
        case '~':
            // The no-break space of code page 1252.
            character(0xA0);
            break;
        case '_':
            character('-');
            break;
        case '*':
            // Lasts until the group closes, when the state from before its opening brace is back
            // on top.
            st().dest = Dest::Skip;
            break;
        // A backslash before a raw line end means \par. Of a CR LF pair only the CR is taken here;
        // run() then passes over the LF, so the pair gives one paragraph.
        case '\r':
        case '\n':
            paragraph(true);
            break;
        default:
            break; // \- optional hyphen, \| \: and unknown symbols show nothing
        }
    }

    // The order of the checks matters: binary data first, then fallback, then the words that
    // change the destination, then the tables, and character formatting last, for text groups
    // only.
    void controlWord(std::string_view w, bool hasParam, int p) {
        State& s = st();
        if (w == "bin") {
            // Binary data: its bytes are not RTF and must not be read as such.
            std::size_t n = hasParam && p > 0 ? static_cast<std::size_t>(p) : 0;
            // The space after the parameter is already consumed, so pos_ stands on the first data
            // byte. This comes before the fallback and destination checks because the bytes must
            // be jumped in skipped groups too, where braces among them would upset the nesting. A
            // length beyond the input stops at its end.
            pos_ += std::min(n, in_.size() - pos_);
            return;
        }
        // A whole control word, parameter included, counts as one fallback character and has no
        // effect.
        if (skipFallback_ > 0) {
            --skipFallback_;
            return;
        }
        if (isSkipped(w)) {
            s.dest = Dest::Skip;
            return;
        }
        if (w == "fonttbl") {
            // A table inside a skipped group must not bring that group back to life.
            if (s.dest != Dest::Skip) s.dest = Dest::FontTable;
            return;
        }
        if (w == "colortbl") {
            if (s.dest != Dest::Skip) s.dest = Dest::ColourTable;
            return;
        }
        if (s.dest == Dest::FontTable) {
            if (w == "f") {
                // The name gathered so far belongs to the previous number, so it is stored before
                // fontId_ changes. This serves tables that list their fonts without a group for
                // each.
                storeFont();
                fontId_ = p;
            }
            return;
        }
        if (s.dest == Dest::ColourTable) {
            // Keeps each component within the eight bits it gets when emit() packs the colour.
            int v = std::clamp(p, 0, 255);
            if (w == "red")
                colour_.r = v;
            else if (w == "green")
                colour_.g = v;
            else if (w == "blue")
                colour_.b = v;
            return;
        }
        if (s.dest == Dest::Skip) return;

        // A switch without a parameter turns on: \b and \b1 set bold, \b0 clears it.
        bool on = !hasParam || p != 0;
        if (w == "par")
            paragraph(true);
        else if (w == "line" || w == "sect" || w == "page" || w == "row")
            paragraph(false);
        else if (w == "tab" || w == "cell")
            character('\t');
        else if (w == "u")
            unicode(p);
        else if (w == "uc")
            s.uc = std::clamp(p, 0, 16);
        else if (w == "f")
            s.font = p;
        else if (w == "deff")
            defaultFont_ = p;
        else if (w == "fs")
            s.halfPoints = hasParam && p > 0 ? std::min(p, 3276) : 24;
        else if (w == "b")
            s.bold = on;
        else if (w == "i")
            s.italic = on;
        else if (w == "ulnone")
            s.underline = false;
        else if (std::find(kUnderlines.begin(), kUnderlines.end(), w) != kUnderlines.end())
            s.underline = on;
        else if (w == "cf")
            s.colour = p;
        else if (w == "up")
            s.raise = hasParam ? std::clamp(p, 0, 3276) : 6;
        else if (w == "dn")
            s.raise = -(hasParam ? std::clamp(p, 0, 3276) : 6);
        else if (w == "plain") {
            s.font = -1;
            s.halfPoints = 24;
            s.bold = s.italic = s.underline = false;
            s.colour = 0;
            s.raise = 0;
        } else if (w == "emdash")
            character(0x97);
        else if (w == "endash")
            character(0x96);
        else if (w == "lquote")
            character(0x91);
        else if (w == "rquote")
            character(0x92);
        else if (w == "ldblquote")
            character(0x93);
        else if (w == "rdblquote")
            character(0x94);
        else if (w == "bullet")
            character(0x95);
        else if (w == "emspace" || w == "enspace" || w == "qmspace")
            character(' ');
    }

    void unicode(int value) {
        // \u takes a signed 16-bit number; the fallback that follows is for readers that
        // cannot show the character, which we can (or replace by '?').
        long cp = value < 0 ? value + 65536L : value;
        // Cleared first, or character() below would take the character itself for fallback.
        skipFallback_ = 0;
        if (cp >= 0xDC00 && cp <= 0xDFFF) {
            // The second half of a pair already gave its '?'.
        } else if (cp >= 0xD800 && cp <= 0xDBFF) {
            character('?');
        } else if (cp >= 0 && cp <= 0xFFFF) {
            character(static_cast<unsigned char>(text::unicodeToCp1252(static_cast<char32_t>(cp))));
        }
        // Set even where nothing was shown, since each half of a pair brings its own fallback.
        skipFallback_ = st().uc;
    }

    void character(unsigned char c) {
        // Ahead of the destination, so a fallback character can neither end up in a font name nor
        // end a table entry.
        if (skipFallback_ > 0) {
            --skipFallback_;
            return;
        }
        switch (st().dest) {
        case Dest::Text:
            emit(c);
            break;
        case Dest::Skip:
            break;
        case Dest::FontTable:
            if (c == ';')
                storeFont();
            else if (fontName_.size() < kMaxFontName)
                fontName_.push_back(static_cast<char>(c));
            break;
        case Dest::ColourTable:
            // The ';' ends an entry, and an entry's index is its position. In "{\colortbl
            // ;\red255\green0\blue0;}" the first ';' adds entry 0 and the second adds red as entry
            // 1, which \cf1 selects.
            if (c == ';' && colours_.size() < kMaxTableEntries) {
                colours_.push_back(colour_);
                colour_ = {};
            }
            break;
        }
    }

    void paragraph(bool isPar) {
        if (st().dest != Dest::Text) return;
        emit('\r');
        emit('\n');
        // Remembers where the text ended after a \par, for finish(). A \line or the like clears
        // it, so a break of that kind at the very end is kept.
        lastParEnd_ = isPar ? doc_.text.size() : std::string::npos;
    }

    void storeFont() {
        // The cache may hold "no such font" for the number stored now, or point at a name about to
        // be replaced.
        cachedFontValid_ = false;
        std::string name = text::Trim(fontName_);
        fontName_.clear();
        if (name.empty()) return;
        // With the map full, new numbers are dropped but a known one can still get another name.
        if (fonts_.size() < kMaxTableEntries || fonts_.count(fontId_)) fonts_[fontId_] = name;
    }

    void emit(unsigned char c) {
        const char one = static_cast<char>(c);
        emit(std::string_view(&one, 1));
    }

    // Characters of the current format, at the end of the text.
    void emit(std::string_view chars) {
        // Without runs the format is never looked at, which makes readText the cheaper call.
        if (!withRuns_) {
            doc_.text.append(chars);
            return;
        }
        const State& s = st();
        int font = s.font >= 0 ? s.font : defaultFont_;
        // Compares the state with the one behind the last run, so text in an unchanged format
        // builds no Run. The run fields mean nothing until there is a run, hence the test for that
        // first.
        bool same = !doc_.runs.empty() && font == runFont_ && s.halfPoints == runHalfPoints_ &&
                    s.bold == runBold_ && s.italic == runItalic_ && s.underline == runUnderline_ &&
                    s.colour == runColour_ && s.raise == runRaise_;
        if (!same) {
            Run r;
            r.start = doc_.text.size();
            // Runs mostly keep the font of the one before: its name is looked up once.
            if (!cachedFontValid_ || font != cachedFont_) {
                auto f = fonts_.find(font);
                // A std::map leaves its entries in place when others are added, so the pointer
                // holds until storeFont clears the cache.
                cachedFontName_ = f != fonts_.end() ? &f->second : nullptr;
                cachedFont_ = font;
                cachedFontValid_ = true;
            }
            if (cachedFontName_) r.fontName = *cachedFontName_;
            r.halfPoints = s.halfPoints;
            r.bold = s.bold;
            r.italic = s.italic;
            r.underline = s.underline;
            r.raise = s.raise;
            // Entry 0 of the table is the automatic colour, written as an empty entry.
            if (s.colour > 0 && static_cast<std::size_t>(s.colour) < colours_.size()) {
                const Colour& k = colours_[static_cast<std::size_t>(s.colour)];
                // Red is in the lowest byte: red 255, green 128, blue 0 gives 0x0080FF. An index
                // outside the table leaves the run with its automatic colour.
                r.colour = static_cast<std::uint32_t>(k.r | (k.g << 8) | (k.b << 16));
                r.autoColour = false;
            }
            if (!doc_.runs.empty() && doc_.runs.back().sameFormat(r)) {
                // Same look through a different route (e.g. \b0 after \b): one run.
            } else {
                doc_.runs.push_back(std::move(r));
            }
            // Updated even when the last run was kept, so the next text in this state matches at
            // once.
            runFont_ = font;
            runHalfPoints_ = s.halfPoints;
            runBold_ = s.bold;
            runItalic_ = s.italic;
            runUnderline_ = s.underline;
            runColour_ = s.colour;
            runRaise_ = s.raise;
        }
        doc_.text.append(chars);
        // Every byte added to the text is also added to the last run, so the runs follow one
        // another without gaps and cover the whole text.
        doc_.runs.back().length += chars.size();
    }

    void finish() {
        // The editor keeps its last paragraph mark to itself.
        if (lastParEnd_ == doc_.text.size() && doc_.text.size() >= 2) {
            doc_.text.resize(doc_.text.size() - 2);
            // The runs must shrink with the text. If the mark had a format of its own, its run has
            // length 2, falls to 0 and is removed; otherwise the last run loses two bytes.
            std::size_t remove = 2;
            while (remove > 0 && !doc_.runs.empty()) {
                Run& r = doc_.runs.back();
                std::size_t n = std::min(remove, r.length);
                r.length -= n;
                remove -= n;
                if (r.length == 0) doc_.runs.pop_back();
            }
        }
    }

    // A view, not a copy: the caller's bytes must outlive the reader.
    std::string_view in_;
    bool withRuns_;
    // The next unread byte. Every helper leaves it after what it consumed, and it never passes the
    // end.
    std::size_t pos_ = 0;
    // One state for each open group, the innermost last; empty before the first brace and after
    // the last.
    std::vector<State> stack_;
    std::size_t excess_ = 0;
    int skipFallback_ = 0;
    std::size_t lastParEnd_ = std::string::npos;

    int defaultFont_ = 0;
    std::map<int, std::string> fonts_;
    int cachedFont_ = 0; // the font looked up last, and its name there (nullptr: none)
    const std::string* cachedFontName_ = nullptr;
    bool cachedFontValid_ = false;
    // The number that the name being gathered in fontName_ will be stored under.
    int fontId_ = 0;
    std::string fontName_;
    std::vector<Colour> colours_;
    Colour colour_;

    int runFont_ = 0, runHalfPoints_ = 0, runColour_ = 0, runRaise_ = 0;
    bool runBold_ = false, runItalic_ = false, runUnderline_ = false;

    Document doc_;
};

// Writes text so that Reader gives the same bytes back, using ASCII only: byte 0xE9 becomes \'e9.
// Line ends would be escaped like other control characters, so the callers split the text at them
// and write \par instead.
void appendEscaped(std::string& out, std::string_view text) {
    static const char* hex = "0123456789abcdef";
    for (char ch : text) {
        // Unsigned, so that bytes from 0x80 up pass the range test and index the digits correctly
        // where char is signed.
        auto c = static_cast<unsigned char>(ch);
        if (c == '\\' || c == '{' || c == '}') {
            out.push_back('\\');
            out.push_back(ch);
        } else if (c == '\t') {
            // The space ends the control word; without it a following letter or digit would be
            // read as part of it.
            out += "\\tab ";
        } else if (c >= 0x80 || c < 0x20) {
            out += "\\'";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        } else {
            out.push_back(ch);
        }
    }
}

} // namespace

bool isRtf(std::string_view data) {
    // Must be the very first bytes: with a space or a line end before the brace the data counts as
    // plain text.
    return data.starts_with("{\\rtf");
}

// CR LF, a lone CR and a lone LF each become one CR LF, the line end that Reader gives for \par.
// "a\rb\n\nc" comes out with three line ends, the empty line kept.
std::string normalizeLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\r\n";
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

Document read(std::string_view data) {
    // Plain text has no formatting to report, so its document has no runs.
    if (!isRtf(data)) return Document{normalizeLineEnds(data), {}};
    return Reader(data, true).run();
}

std::string readText(std::string_view data) {
    if (!isRtf(data)) return normalizeLineEnds(data);
    return Reader(data, false).run().text;
}

std::string write(std::string_view text, std::string_view fontName, int fontSize) {
    std::string name;
    for (char c : fontName)
        if (c != ';') name.push_back(c); // ';' would end the font table entry
    // RTF counts sizes in half points: 12 becomes \fs24. The cap of 1638 points gives 3276, the
    // largest size Reader accepts, and zero or less gives 10 points.
    int halfPoints = fontSize > 0 ? std::min(fontSize, 1638) * 2 : 20;

    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 ";
    appendEscaped(out, name);
    out += ";}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs" + std::to_string(halfPoints) + " ";
    out.reserve(out.size() + text.size() + text.size() / 16 + 16);
    std::size_t lineStart = 0;
    // Goes one step past the end so that the last line is written as well. Each line gets a \par,
    // the last included, and finish() takes that one off again: "a\nb" is read back as two lines,
    // and empty text as empty text.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        bool end = i == text.size();
        if (!end && text[i] != '\r' && text[i] != '\n') continue;
        appendEscaped(out, text.substr(lineStart, i - lineStart));
        out += "\\par\r\n";
        if (!end && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        lineStart = i + 1;
    }
    out += "}";
    return out;
}

// The text is written run by run, so only text that a run covers reaches the output.
std::string write(const Document& doc, int tabTwips) {
    // Tables first: every font and colour the runs use, each once, in order of use.
    std::vector<std::string> fonts;
    std::vector<std::uint32_t> colours;
    // The value's position in the table, adding it at the end when it is new. The first pass over
    // the runs fills the tables; the second finds everything present, so the numbers agree with
    // the tables already written.
    auto indexOf = [](auto& table, const auto& value) {
        const auto it = std::find(table.begin(), table.end(), value);
        if (it != table.end()) return static_cast<int>(it - table.begin());
        table.push_back(value);
        return static_cast<int>(table.size() - 1);
    };
    auto fontOf = [&](const Run& r) {
        std::string name;
        for (char c : r.fontName)
            if (c != ';') name.push_back(c);
        return indexOf(fonts, name.empty() ? std::string("Arial") : name);
    };
    for (const Run& r : doc.runs) {
        fontOf(r);
        if (!r.autoColour) indexOf(colours, r.colour);
    }
    // Without runs there is still a font 0 for \deff0 to name.
    if (fonts.empty()) fonts.push_back("Arial");

    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (std::size_t f = 0; f < fonts.size(); ++f) {
        out += "{\\f" + std::to_string(f) + "\\fnil\\fcharset0 ";
        appendEscaped(out, fonts[f]);
        out += ";}";
    }
    out += "}";
    if (!colours.empty()) {
        out += "\r\n{\\colortbl ;"; // entry 0: the automatic colour
        for (std::uint32_t c : colours)
            out += "\\red" + std::to_string(c & 0xFF) + "\\green" +
                   std::to_string((c >> 8) & 0xFF) + "\\blue" + std::to_string((c >> 16) & 0xFF) +
                   ";";
        out += "}";
    }
    if (tabTwips > 0) out += "\\deftab" + std::to_string(tabTwips);
    out += "\r\n\\viewkind4\\uc1\\pard ";
    out.reserve(out.size() + doc.text.size() + doc.text.size() / 8 + 16);
    for (const Run& r : doc.runs) {
        // A run that starts past the text is passed over, and a length that reaches beyond it is
        // cut to what is there.
        if (r.start >= doc.text.size()) continue;
        const std::string_view text = std::string_view(doc.text).substr(
            r.start, std::min(r.length, doc.text.size() - r.start));
        // \plain drops the previous run's formatting, so only what this run has needs to be
        // written.
        out += "\\plain\\f" + std::to_string(fontOf(r)) + "\\fs" +
               std::to_string(std::clamp(r.halfPoints, 2, 3276));
        if (r.bold) out += "\\b";
        if (r.italic) out += "\\i";
        if (r.underline) out += "\\ul";
        // One more than the position, because entry 0 is the automatic colour: the first colour in
        // the table is \cf1.
        if (!r.autoColour) out += "\\cf" + std::to_string(indexOf(colours, r.colour) + 1);
        if (r.raise > 0) out += "\\up" + std::to_string(r.raise);
        if (r.raise < 0) out += "\\dn" + std::to_string(-r.raise);
        // Ends the last control word. Without it a run starting with "5" after \fs20 would be read
        // as \fs205.
        out += ' ';
        std::size_t from = 0;
        for (std::size_t i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
            appendEscaped(out, text.substr(from, i - from));
            // The end of a run is not the end of a line: the next run goes on in the same
            // paragraph.
            if (i == text.size()) break;
            out += "\\par\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            from = i + 1;
        }
    }
    // The editor's own last paragraph mark, which read() does not count as text.
    out += "\\par\r\n}";
    return out;
}

} // namespace rtf
