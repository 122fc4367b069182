// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/export/site.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/files/files.h"
#include "platform/files/reason.h"
#include "platform/forms/colour.h"
#include "platform/rtf/rtf.h"
#include "platform/text/codepage.h"
#include "platform/text/language.h"
#include "platform/text/translate.h"
#include "platform/text/vbstring.h"
#include "viewer/export/folder.h"
#include "viewer/export/text.h"
#include "viewer/export/topic_layout.h"
#include "viewer/hdb/loader.h"
#include "viewer/hdb/records.h"
#include "viewer/hdb/topic.h"
#include "viewer/page/controls.h"
#include "viewer/page/layout.h"
#include "viewer/page/reading.h"
#include "viewer/render/fonts.h"
#include "viewer/render/link_pictures.h"
#include "viewer/state/jid.h"
#include "viewer/window/search_logic.h"

namespace orb::exporting {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// ---- Escaping: every text from the database goes through one of these.

std::string escape(std::string_view utf8) {
    // Works byte by byte on UTF-8: the five characters are ASCII and never occur inside a longer
    // sequence. Both kinds of quote are replaced, so the result fits an attribute as well as
    // running text. Text must pass through once only, as a second pass turns "&lt;" into
    // "&amp;lt;".
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 8);
    for (char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Code page 1252 text as HTML text or attribute value.
std::string html(std::string_view cp1252) {
    return escape(text::cp1252ToUtf8(cp1252));
}

// A value that gives no colour becomes black. The result has the form #rrggbb, without an alpha
// part, and style compares it with "#000000" as text.
std::string cssColour(std::uint32_t vb) {
    const auto c = forms::toQColor(vb, forms::LightPalette());
    return c ? c->name(QColor::HexRgb).toStdString() : std::string("#000000");
}

// A font family as CSS: the name as written (code page 1252, in a CSS string), then the
// generic family it belongs to, for a reader without that font.
std::string cssFamily(std::string_view name) {
    // A quote or backslash in the name gets a backslash before it, and line ends are dropped
    // because a CSS string cannot hold them bare. The result is CSS, not HTML: it still has to go
    // through escape before it stands in a style attribute.
    std::string quoted = "'";
    for (char c : text::cp1252ToUtf8(name)) {
        if (c == '\'' || c == '\\') quoted += '\\';
        if (c != '\n' && c != '\r') quoted += c;
    }
    quoted += "'";
    const std::string lower = text::LCase(std::string(name));
    auto has = [&](const char* w) { return lower.find(w) != std::string::npos; };
    // The tests run in this order and the first match wins. "Courier New" gives monospace; "MS
    // Serif" gives serif; "MS Sans Serif" contains both "serif" and "sans", so it falls through to
    // sans-serif, as does any name none of the words fit.
    const char* generic = has("courier") || has("mono") || has("consol") || has("fixed")
                              ? "monospace"
                          : (has("times") || has("roman") || has("georgia") || has("garamond") ||
                             (has("serif") && !has("sans")))
                              ? "serif"
                              : "sans-serif";
    return quoted + "," + generic;
}

// Rounded to hundredths of a point: 9.756 becomes 9.76.
std::string points(double size) {
    return page::NumberText(std::round(size * 100) / 100) + "pt";
}

// ---- What each JID leads to on the site.

enum class Kind { None, Topic, Note, Picture, Attached };

// Plan fills one of these for each JID it can read from the index. The title is set even while
// kind is still None, and Site::target hides such an entry from its callers.
struct Target {
    Kind kind = Kind::None;
    std::string href;     // relative to the site's root
    std::string download; // the name a download gets; empty: no download
    std::string title;    // code page 1252
};

// The prefix keeps the kinds apart in file names: t for topics, n for notes, a for attached files
// and b for pictures.
std::string jidName(char prefix, std::int32_t jid) {
    return std::string(1, prefix) + text::LngStr(jid);
}

class Site;

// One topic's page content: the walk of the page's reading, written as HTML and CSS.
class PageHtml final : public page::TopicReader {
  public:
    // One object serves one topic: the line state and the note counter start afresh with it. It
    // keeps a reference to site, which must outlive it, and asks it for targets, notes and
    // pictures during the walk.
    PageHtml(Site& site, const page::PageFont& font) : site_(site), base_(font) {}
    // Finished HTML: whatever is appended here has to be escaped already.
    std::string body;
    // The last colour the walk reports; without one topicPage uses the system's window colour.
    std::optional<std::uint32_t> background;

    void Text(std::string_view t, const page::TextStyle& s) override;
    void Label(page::TagKind kind, std::string_view caption, std::string_view tag,
               const page::TextStyle& s) override;
    void Button(page::TagKind kind, std::string_view tag) override;
    void Picture(std::string_view tag) override;
    void Tab(const page::TextStyle& s) override;
    void Rule(const page::TextStyle& s) override;
    void Shifted(std::string_view t, bool up, const page::TextStyle& s) override;
    void Background(std::uint32_t colour) override { background = colour; }

  private:
    // The CSS by which s differs from the base font. It is not yet escaped for an attribute.
    std::string style(const page::TextStyle& s, bool label = false) const;
    // Takes css unescaped and content as finished HTML.
    void span(const std::string& css, const std::string& content, const char* cls = nullptr);

    Site& site_;
    page::PageFont base_;
    // True at the top of the page and after a line feed, until something visible follows. It lasts
    // from one call to the next, so blanks at a line's start are dropped even when they are split
    // over several runs.
    bool lineStart_ = true;
    // Counts the notes placed on this page, to tell apart two links to the same note.
    int notes_ = 0;
};

// Holds the plan of the site and writes it out. Plan must run before Write, since links are made
// from targets_ and may lead to pages that are not written yet. Reading a stored text goes through
// the shared viewer state and changes its current JID and topic text, so nothing may count on
// those across a call to stored, noteText or picture.
class Site {
  public:
    Site(state::ViewerState& g, const hdb::DbModel& model) : g_(g), model_(model) {}

    void Plan();
    std::string Write(const std::string& dir, const Progress& progress);

    // Gives nullptr for an unknown JID and also for a known one with nothing to lead to, so
    // callers have one test to make. The pointer stays good while other entries are added, as
    // std::map does not move its elements.
    const Target* target(std::int32_t jid) const {
        const auto it = targets_.find(jid);
        return it == targets_.end() || it->second.kind == Kind::None ? nullptr : &it->second;
    }
    // The note text of JID, when it is a note.
    std::optional<std::string> noteText(std::int32_t jid);
    // The site's file for the picture of JID, made on first use; nullptr when it is none.
    const std::string* picture(std::int32_t jid);
    double tabWidthPx(const page::PageFont& f);
    std::string pageTitle(std::int32_t jid) const;

  private:
    std::optional<std::string> stored(std::int32_t jid);
    std::string put(const std::string& name, std::string_view bytes);
    std::string topicPage(std::int32_t jid, std::string& searchText);
    std::string notePage(std::int32_t jid, std::string& searchText);
    std::string frame(const std::string& title, const std::string& where, std::int32_t jid,
                      const std::string& main) const;
    std::string indexPage() const;
    std::string keywordsPage();
    std::string searchPage() const;
    std::string databaseName() const;

    state::ViewerState& g_;
    const hdb::DbModel& model_;
    // Set at the start of Write; put needs it for every path.
    std::string dir_;
    std::map<std::int32_t, Target> targets_;
    std::map<std::int32_t, char> entryKind_; // Kind of each JID's index record
    // Path of each picture already written, relative to the site's root. An entry stands only for
    // a file that was put successfully.
    std::map<std::int32_t, std::string> pictures_;
    // JIDs that gave no picture, kept so they are not read and decoded again at each use.
    std::set<std::int32_t> noPicture_;
    std::vector<std::int32_t> pages_; // topics and notes, in tree order, then the rest
    // Caption of the tree class a JID stands under, in code page 1252; JIDs that only the index
    // names have no entry.
    std::map<std::int32_t, std::string> classOf_;
    // Tab widths already measured. Fonts are ordered by name and size alone, which fits the key
    // tabWidthPx builds.
    std::map<page::PageFont, double, bool (*)(const page::PageFont&, const page::PageFont&)> tabs_{
        [](const page::PageFont& a, const page::PageFont& b) {
            return std::tie(a.Name, a.Size) < std::tie(b.Name, b.Size);
        }};
};

// ---- The page's HTML

std::string PageHtml::style(const page::TextStyle& s, bool label) const {
    // Only differences from the base font are written, because topicPage sets that font on the div
    // around the body. A run in the plain base font gives an empty string.
    std::string css;
    if (s.Font.Name != base_.Name) css += "font-family:" + cssFamily(s.Font.Name) + ";";
    if (s.Font.Size != base_.Size) css += "font-size:" + points(s.Font.Size) + ";";
    // Labels take over face and size alone; weight, slant, underline and colour are not carried
    // into their style.
    if (label) return css;
    if (s.Font.Bold) css += "font-weight:bold;";
    if (s.Font.Italic) css += "font-style:italic;";
    if (s.Font.Underline) css += "text-decoration:underline;";
    if (s.ColourSet) {
        const std::string c = cssColour(s.Colour);
        // Black is left out, so such text takes the colour it inherits.
        if (c != "#000000") css += "color:" + c + ";";
    }
    return css;
}

void PageHtml::span(const std::string& css, const std::string& content, const char* cls) {
    // Text with neither style nor class goes in bare, which keeps ordinary runs free of empty
    // spans.
    if (css.empty() && !cls) {
        body += content;
        return;
    }
    body += "<span";
    if (cls) body += std::string(" class=\"") + cls + "\"";
    // A font family brings single quotes with it. They become &#39; here, and the browser turns
    // them back before it reads the CSS.
    if (!css.empty()) body += " style=\"" + escape(css) + "\"";
    body += ">" + content + "</span>";
}

void PageHtml::Text(std::string_view t, const page::TextStyle& s) {
    // Carriage returns go, and so do blanks at a line's start. At the top of a page "a", CR, LF,
    // two blanks and "b" leave "a", LF, "b": the LF sets lineStart_, both blanks are skipped, and
    // "b" clears it again.
    std::string kept;
    for (char c : t) {
        if (c == '\r') continue;
        if (lineStart_ && c == ' ') continue;
        kept += c;
        lineStart_ = c == '\n';
    }
    if (!kept.empty()) span(style(s), html(kept));
}

void PageHtml::Label(page::TagKind kind, std::string_view caption, std::string_view tag,
                     const page::TextStyle& s) {
    // For a caption of blanks alone find_first_not_of gives npos; the minimum with the size then
    // removes the whole caption instead of going past its end, and the test below leaves the label
    // out.
    if (lineStart_) caption.remove_prefix(std::min(caption.find_first_not_of(' '), caption.size()));
    if (caption.empty()) return;
    lineStart_ = false;
    const std::string css = style(s, true);
    const std::string styleAttr = css.empty() ? "" : " style=\"" + escape(css) + "\"";
    const auto jid = state::JIDFromText(tag);
    // A jump becomes a link only when its JID has a page of its own, that is a topic or a note.
    // Otherwise the caption keeps the same class and style but leads nowhere.
    if (kind == page::TagKind::Jt) {
        const Target* to = jid ? site_.target(*jid) : nullptr;
        if (to && (to->kind == Kind::Topic || to->kind == Kind::Note))
            body += "<a class=\"jt\" href=\"" + escape(to->href) + "\"" + styleAttr + ">" +
                    html(caption) + "</a>";
        else
            body += "<span class=\"jt\"" + styleAttr + ">" + html(caption) + "</span>";
        return;
    }
    // A note opens in place, titled with the caption, as the note window does; a reader
    // without pop-overs sees it in the text.
    const auto note = jid ? site_.noteText(*jid) : std::nullopt;
    // No JID in the tag, or one whose index record is not a note: the caption stays in the text
    // without a button.
    if (!note) {
        body += "<span class=\"jn\"" + styleAttr + ">" + html(caption) + "</span>";
        return;
    }
    // The counter makes the id unique in the page: two links to note 12, first on the page, get
    // note-12-1 and note-12-2. The button's popovertarget has to repeat the same id to open its
    // own box.
    const std::string id = "note-" + text::LngStr(*jid) + "-" + std::to_string(++notes_);
    body += "<button type=\"button\" class=\"jn\" popovertarget=\"" + id + "\"" + styleAttr + ">" +
            html(caption) + "</button><span class=\"notebox\" id=\"" + id +
            "\" popover role=\"dialog\" aria-label=\"" + html(text::Trim(std::string(caption))) +
            "\"><span class=\"note-title\">" + html(caption) + "</span><span class=\"note-text\">" +
            html(text::RTrim(*note)) + "</span></span>";
}

void PageHtml::Button(page::TagKind kind, std::string_view tag) {
    lineStart_ = false;
    std::string jidText(tag);
    std::string type;
    // A quick view's tag starts with three characters of type, and the JID follows: "txt123"
    // splits into "txt" and "123", as Mid counts from 1.
    if (kind == page::TagKind::Qv) {
        type = text::Left(jidText, 3);
        jidText = text::Mid(jidText, 4);
    }
    const auto jid = state::JIDFromText(jidText);
    const Target* to = jid ? site_.target(*jid) : nullptr;
    const char* icon = kind == page::TagKind::Jb   ? "jump.png"
                       : kind == page::TagKind::As ? "start.png"
                                                   : "view.png";
    std::string alt = kind == page::TagKind::Jb ? "Go to" : "Download";
    // A jump has to lead to a page, the other two buttons to a file or picture. A button whose
    // target is of the wrong sort is drawn as a bare icon.
    const bool fits =
        to && (kind == page::TagKind::Jb ? (to->kind == Kind::Topic || to->kind == Kind::Note)
                                         : to->kind == Kind::Attached || to->kind == Kind::Picture);
    // Left open inside the alt attribute. The bare icon closes it empty; the link adds its escaped
    // alt text first and then closes it.
    const std::string img =
        "<img src=\"" + std::string(icon) + "\" width=\"21\" height=\"21\" alt=\"";
    if (!fits) {
        body += "<span class=\"btn\">" + img + "\"></span>";
        return;
    }
    alt += ": " + text::cp1252ToUtf8(to->title);
    std::string download;
    if (!to->download.empty()) {
        // A quick view names the type it opens the file as; the file keeps its own bytes.
        std::string name = to->download;
        // The type comes from the topic's text, so it is used as an extension only when it is made
        // of ASCII letters and digits. With "txt" the name "a12.bin" becomes "a12.txt"; with any
        // other character, or no type, the name stays as it was.
        const bool plainType = !type.empty() && std::all_of(type.begin(), type.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
        if (kind == page::TagKind::Qv && plainType)
            name = fs::path(name).stem().string() + "." + text::cp1252ToUtf8(type);
        download = " download=\"" + escape(name) + "\"";
    }
    body += "<a class=\"btn\" href=\"" + escape(to->href) + "\"" + download + ">" + img +
            escape(alt) + "\"></a>";
}

void PageHtml::Picture(std::string_view tag) {
    const auto jid = state::JIDFromText(tag);
    const std::string* file = jid ? site_.picture(*jid) : nullptr;
    // Without a JID, or when the picture cannot be read or written, the page gets nothing in its
    // place.
    if (!file) return;
    const Target* to = site_.target(*jid);
    body += "<span class=\"pic\"><img src=\"" + escape(*file) + "\" alt=\"" +
            (to ? html(to->title) : std::string()) + "\"></span>";
}

void PageHtml::Tab(const page::TextStyle& s) {
    // The span holds a real tab character, and tab-size gives the distance between tab stops in
    // pixels, measured for the font of this run and rounded to hundredths.
    const double px = site_.tabWidthPx(s.Font);
    body += "<span class=\"ta\" style=\"tab-size:" + page::NumberText(std::round(px * 100) / 100) +
            "px\">\t</span>";
}

void PageHtml::Rule(const page::TextStyle& s) {
    lineStart_ = false;
    // A rule without a colour of its own is black.
    const std::string c = cssColour(s.ColourSet ? s.Colour : 0);
    body += "<span class=\"hl\" style=\"color:" + c + "\"></span>";
}

void PageHtml::Shifted(std::string_view t, bool up, const page::TextStyle& s) {
    // Returns before lineStart_ is cleared, so an empty piece does not end the blank start of a
    // line.
    if (t.empty()) return;
    lineStart_ = false;
    // A quarter of a line's height, outside the line's own height.
    span(style(s) + (up ? "top:-0.29em;" : "top:0.29em;"), html(t), "shift");
}

// ---- The site

std::string Site::put(const std::string& name, std::string_view bytes) {
    // name is relative to the site's root and may contain a folder, as in "pictures/b5.png". A
    // failure to make that folder is not reported here: it shows when the file cannot be written.
    // The result is empty on success, else a message naming the file.
    const fs::path p = fs::path(dir_) / name;
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    if (const int error = files::WriteWhole(p.string(), bytes)) return CannotWrite(name, error);
    return {};
}

std::optional<std::string> Site::stored(std::int32_t jid) {
    // Plan records only JIDs whose index and topic records could be read; others are not asked
    // for.
    if (!entryKind_.count(jid)) return std::nullopt;
    EditorContent editor;
    g_.gJID = jid;
    // Emptied first, so that a GetTopic that puts nothing here gives an empty text and not the one
    // read before.
    g_.gTopicText.clear();
    hdb::GetTopic(g_, editor);
    return g_.gTopicText;
}

std::optional<std::string> Site::noteText(std::int32_t jid) {
    // Goes by the index record's kind, not by the tree, so a note that stands nowhere in the tree
    // can still open.
    if (!entryKind_.count(jid) || entryKind_.at(jid) != 'n') return std::nullopt;
    return stored(jid);
}

const std::string* Site::picture(std::int32_t jid) {
    // The two look-ups let each JID be read and decoded once at most, however many topics show it;
    // both a success and a failure are remembered.
    if (const auto it = pictures_.find(jid); it != pictures_.end()) return &it->second;
    if (noPicture_.count(jid)) return nullptr;
    const auto bytes = stored(jid);
    QImage img;
    if (bytes) {
        QByteArray data(bytes->data(), static_cast<qsizetype>(bytes->size()));
        QBuffer buffer(&data);
        QImageReader reader(&buffer);
        // The stored bytes carry no file name, so the reader is told to find the format from the
        // bytes themselves.
        reader.setDecideFormatFromContent(true);
        img = reader.read();
    }
    QByteArray png;
    QBuffer out(&png);
    // Whatever format was stored, the site gets PNG. A null image ends the test before the buffer
    // is opened.
    if (img.isNull() || !out.open(QIODevice::WriteOnly) || !img.save(&out, "PNG")) {
        noPicture_.insert(jid);
        return nullptr;
    }
    const std::string name = "pictures/" + jidName('b', jid) + ".png";
    if (!put(name, std::string_view(png.constData(), static_cast<std::size_t>(png.size())))
             .empty()) {
        noPicture_.insert(jid);
        return nullptr;
    }
    // The address of the path inside the map, which stays valid when more pictures are added.
    return &pictures_.emplace(jid, name).first->second;
}

double Site::tabWidthPx(const page::PageFont& f) {
    // Bold and italic are left out of the key, so all styles of one face and size share a tab
    // width.
    const page::PageFont key{f.Name, f.Size};
    auto it = tabs_.find(key);
    if (it == tabs_.end()) {
        // The page's print zones at the 96 dots per inch of a CSS pixel.
        const double twips = render::MeasureFont(key, 96).AverageCharWidth;
        // 1440 twips to the inch over 96 pixels to the inch makes 15 twips a pixel: an average
        // character of 90 twips counts 6 pixels for each column of the zone.
        it = tabs_.emplace(key, page::kPrintZoneColumns * twips / 15).first;
    }
    return it->second;
}

// Works in four steps: kind and title of each readable index entry, then the tree, which decides
// what each JID leads to and gives the order of pages, then topics and notes the tree leaves out,
// and last the page names. The index arrays count from 1.
void Site::Plan() {
    for (std::int32_t i = 1; i <= g_.gIndexCount; ++i) {
        files::Record rec;
        if (!g_.gDBFile.read(g_.gIndexRecNo[static_cast<std::size_t>(i)], rec)) continue;
        const hdb::HDBIndexEntry e = hdb::decodeIndexEntry(rec);
        if (!g_.gDBFile.read(e.TopicRecNo, rec)) continue;
        const hdb::HDBTopic t = hdb::decodeTopic(rec);
        // An empty kind is stored as a blank, which matches neither 't' nor 'n', so the JID is
        // known but gets no page on the index's word.
        entryKind_[g_.gIndexJID[static_cast<std::size_t>(i)]] = t.Kind.empty() ? ' ' : t.Kind[0];
        targets_[g_.gIndexJID[static_cast<std::size_t>(i)]].title = text::RTrim(t.Title);
    }
    std::map<std::string, std::string> classCaption;
    for (const hdb::TreeNode& n : model_.nodes) {
        // The captions are gathered in the same pass that uses them, so a class has to come before
        // its members in nodes; a member that came first would get an empty class caption.
        if (n.ParentKey == hdb::kRootKey) classCaption[n.Key] = n.Caption;
        // After two leading characters a key holds the JID: "_t12" has 't' as its letter and 12 as
        // its JID. Keys that start with "_c" are passed over here.
        if (n.Key.size() < 3 || n.Key.rfind("_c", 0) == 0) continue;
        const auto jid = state::JIDFromText(n.Key.substr(2));
        if (!jid || !entryKind_.count(*jid)) continue;
        Target& t = targets_[*jid];
        // The tree's caption replaces the title taken from the index record.
        t.title = n.Caption;
        classOf_[*jid] = classCaption[n.ParentKey];
        const char kindOfEntry = entryKind_.at(*jid);
        // The letter 'b' settles it as a picture first. Topics and attached files can share the
        // letter 't', so the closed-book icon tells them apart. A node that fits no case keeps
        // Kind::None and may still get a page in the loop below.
        if (n.Key[1] == 'b') {
            t.kind = Kind::Picture;
        } else if (kindOfEntry == 't' && n.Icon == "closedtbook") {
            t.kind = Kind::Topic;
        } else if (kindOfEntry == 'n' && n.Key[1] == 'n') {
            t.kind = Kind::Note;
        } else if (n.Key[1] == 't' && n.Icon != "closedtbook") {
            t.kind = Kind::Attached;
            // The extension is found by comparing the node's icon with that of each object type.
            // When none matches, or the type has no extension, the file ends in ".bin".
            std::string ext = ".bin";
            for (std::int16_t type = hdb::kind::Program; type <= hdb::kind::Archive; ++type)
                if (n.Icon == hdb::objectIcon(type) && !hdb::AttachedExtension(type).empty())
                    ext = hdb::AttachedExtension(type);
            const std::string name = jidName('a', *jid) + ext;
            t.href = "files/" + name;
            t.download = name;
        }
        // Pictures and attached files are left out: they have no page, and so no place in the
        // Backward and Forward order.
        if (t.kind == Kind::Topic || t.kind == Kind::Note) pages_.push_back(*jid);
    }
    // Topics and notes only the index names still get their pages: links lead there.
    for (const auto& [jid, kind] : entryKind_) {
        // The map runs by rising JID, so these pages follow those of the tree in that order.
        Target& t = targets_[jid];
        if (t.kind != Kind::None) continue;
        if (kind == 't') t.kind = Kind::Topic;
        if (kind == 'n') t.kind = Kind::Note;
        if (t.kind != Kind::None) pages_.push_back(jid);
    }
    // Names are given once all kinds are settled: topic 12 becomes "t12.html" and note 12
    // "n12.html". They have to be complete before the first page is written, because it may link
    // to any other.
    for (std::int32_t jid : pages_) {
        Target& t = targets_[jid];
        t.href = jidName(t.kind == Kind::Topic ? 't' : 'n', jid) + ".html";
    }
}

std::string Site::pageTitle(std::int32_t jid) const {
    const auto it = targets_.find(jid);
    return it == targets_.end() ? std::string() : text::Trim(it->second.title);
}

std::string Site::databaseName() const {
    std::string name = text::Trim(g_.gInfoLine.Text);
    files::Record rec;
    // When record 7 can be read it replaces the state's line even if it is blank; a blank name
    // then falls back to the database's file name without its extension.
    if (g_.gDBFile.read(7, rec)) name = text::Trim(hdb::decodeInfoLine(rec).Text);
    if (name.empty()) name = fs::path(g_.gDBPath).stem().string();
    return name;
}

constexpr const char* kHead =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";

std::string Site::frame(const std::string& title, const std::string& where, std::int32_t jid,
                        const std::string& main) const {
    // title, where and main must come in as finished HTML; only the database's name is escaped
    // here.
    std::string s = kHead;
    s += "<title>" + title + " - " + html(databaseName()) + "</title>\n";
    // The empty data address serves as the icon, so browsers do not ask the server for a
    // favicon.ico.
    s += "<link rel=\"stylesheet\" href=\"style.css\">\n<link rel=\"icon\" href=\"data:,\">\n";
    s += "</head>\n<body>\n<header class=\"bar\">\n<nav aria-label=\"Site\">"
         "<a href=\"index.html\">Contents</a> <a href=\"keywords.html\">Keywords</a> "
         "<a href=\"search.html\">Search</a></nav>\n";
    // Backward and Forward step through the tree's order, as in the viewer.
    const auto at = std::find(pages_.begin(), pages_.end(), jid);
    // A JID without a page gets no step links. The first page has no Backward and the last no
    // Forward.
    if (at != pages_.end()) {
        s += "<nav class=\"steps\" aria-label=\"Tree order\">";
        if (at != pages_.begin())
            s += "<a rel=\"prev\" href=\"" + escape(targets_.at(*(at - 1)).href) +
                 "\">Backward</a> ";
        if (at + 1 != pages_.end())
            s += "<a rel=\"next\" href=\"" + escape(targets_.at(*(at + 1)).href) + "\">Forward</a>";
        s += "</nav>\n";
    }
    s += "<p class=\"where\">" + where + "</p>\n</header>\n<main>\n" + main +
         "</main>\n</body>\n</html>\n";
    return s;
}

std::string Site::topicPage(std::int32_t jid, std::string& searchText) {
    EditorContent editor;
    // Set anew for every topic, since reading the notes and pictures of the page before has moved
    // it.
    g_.gJID = jid;
    hdb::GetTopic(g_, editor);
    // A topic that is not RTF is taken as plain text with its line ends made uniform and no
    // formatting.
    const rtf::Document doc = rtf::isRtf(editor.rtf)
                                  ? rtf::read(editor.rtf)
                                  : rtf::Document{rtf::normalizeLineEnds(editor.rtf), {}};
    // Copied out before the walk, because notes and pictures met on the way call GetTopic again on
    // the same state.
    const page::PageFont font{g_.gFontName, static_cast<double>(g_.gFontSize)};
    PageHtml page(*this, font);
    page::ReadTopic(doc.text, font, page);
    // The search gets the topic's plain text and not the HTML, so tags and style names do not turn
    // up as words.
    searchText = TopicDocument(doc.text, font).text;
    const std::string back = cssColour(page.background.value_or(forms::kSystemWindow));
    const std::string main = "<div class=\"page\" style=\"" +
                             escape("background:" + back + ";font-family:" + cssFamily(font.Name) +
                                    ";font-size:" + points(font.Size) + ";") +
                             "\">" + page.body + "</div>\n";
    const std::string title = html(pageTitle(jid));
    const auto cls = classOf_.find(jid);
    // The class caption, when there is one, stands before the title with an arrow between. All
    // parts are HTML already, as frame expects.
    const std::string where =
        (cls != classOf_.end() ? html(cls->second) + " &rsaquo; " : std::string()) + title;
    return frame(title, where, jid, main);
}

std::string Site::notePage(std::int32_t jid, std::string& searchText) {
    // Blanks at the end are cut, as they are for a note that opens inside a topic.
    const std::string note = text::RTrim(noteText(jid).value_or(""));
    searchText = note;
    const std::string title = html(pageTitle(jid));
    const auto cls = classOf_.find(jid);
    const std::string where =
        (cls != classOf_.end() ? html(cls->second) + " &rsaquo; " : std::string()) + title;
    return frame(title, where, jid,
                 "<div class=\"page notepage\"><h1>" + title + "</h1>\n<div class=\"note-text\">" +
                     html(note) + "</div></div>\n");
}

std::string Site::indexPage() const {
    std::string s = kHead;
    // isOurSite looks for this very tag in index.html before an existing folder may be replaced. A
    // change to its wording here has to be made there too, or a new run refuses the folder this
    // one wrote.
    s += std::string("<meta name=\"generator\" content=\"") + kSiteGenerator + "\">\n";
    s += "<title>" + html(databaseName()) + "</title>\n";
    s += "<link rel=\"stylesheet\" href=\"style.css\">\n<link rel=\"icon\" href=\"data:,\">\n";
    s += "</head>\n<body>\n<header class=\"bar\">\n<nav aria-label=\"Site\">"
         "<a href=\"index.html\" aria-current=\"page\">Contents</a> "
         "<a href=\"keywords.html\">Keywords</a> <a href=\"search.html\">Search</a></nav>\n"
         "</header>\n<main>\n<h1>" +
         html(databaseName()) + "</h1>\n";
    // Record 7 already serves as the heading by way of databaseName; these are the lines after it,
    // and blank or unreadable ones are left out.
    for (int r = 8; r <= 9; ++r) {
        files::Record rec;
        if (!g_.gDBFile.read(r, rec)) continue;
        const std::string line = text::Trim(hdb::decodeInfoLine(rec).Text);
        if (!line.empty()) s += "<p class=\"info\">" + html(line) + "</p>\n";
    }
    // The tree: classes fold open and shut without a script.
    s += "<nav class=\"tree\" aria-label=\"Contents\">\n<ul>\n";
    for (const hdb::TreeNode& c : model_.nodes) {
        if (c.ParentKey != hdb::kRootKey) continue;
        s += "<li class=\"class\"><details open><summary>" + html(c.Caption) + "</summary><ul>\n";
        // The nodes are gone through again for each class, which keeps its members in the order of
        // the model.
        for (const hdb::TreeNode& n : model_.nodes) {
            if (n.ParentKey != c.Key) continue;
            const auto jid = state::JIDFromText(n.Key.substr(2));
            const Target* to = jid ? target(*jid) : nullptr;
            const char* kindName = !to                         ? "none"
                                   : to->kind == Kind::Topic   ? "topic"
                                   : to->kind == Kind::Note    ? "note"
                                   : to->kind == Kind::Picture ? "picture"
                                                               : "file";
            std::string href, download;
            if (to && to->kind == Kind::Picture) {
                // A picture's path comes from pictures_, so this page has to be made after Write
                // has gone through the pictures. One that has no file appears as plain text.
                if (const auto it = pictures_.find(*jid); it != pictures_.end()) href = it->second;
            } else if (to) {
                href = to->href;
                download = to->download;
            }
            s += std::string("<li class=\"") + kindName + "\">";
            if (href.empty())
                s += html(n.Caption);
            else
                s += "<a href=\"" + escape(href) + "\"" +
                     (download.empty() ? "" : " download=\"" + escape(download) + "\"") + ">" +
                     html(n.Caption) + "</a>";
            s += "</li>\n";
        }
        s += "</ul></details></li>\n";
    }
    s += "</ul>\n</nav>\n</main>\n</body>\n</html>\n";
    return s;
}

std::string Site::keywordsPage() {
    std::string list = "<h1>Keywords</h1>\n<ul class=\"keywords\">\n";
    std::string prevKey;
    for (std::size_t row = 0; row < model_.keywordItems.size(); ++row) {
        // keywordItems counts from 0 and gKeywords from 1, hence row + 1. Case and outer blanks do
        // not count in the comparison, so "Cat" followed by " cat" gives one entry, but equal
        // keywords that are not neighbours would each get their own.
        const std::string key = text::LCase(text::Trim(g_.gKeywords[row + 1].Word));
        if (row > 0 && key == prevKey) continue; // one entry for a run of equal keywords
        prevKey = key;
        std::string links;
        for (const window::TopicTitle& t : window::TopicsOfKeywordRow(g_, static_cast<int>(row))) {
            files::Record rec;
            if (!g_.gDBFile.read(t.TopicRecNo, rec)) continue;
            // A keyword's title names a record, not a JID, so the topic record is read to find
            // where the link leads.
            const std::int32_t jid = hdb::decodeTopic(rec).JID;
            const Target* to = target(jid);
            if (!to) continue;
            // An attached file downloads from here as from the contents.
            std::string href = to->href, download = to->download;
            if (to->kind == Kind::Picture) {
                const auto it = pictures_.find(jid);
                if (it == pictures_.end()) continue;
                href = it->second;
            }
            links += std::string(links.empty() ? "" : ", ") + "<a href=\"" + escape(href) + "\"" +
                     (download.empty() ? "" : " download=\"" + escape(download) + "\"") + ">" +
                     html(text::RTrim(t.Title)) + "</a>";
        }
        list += "<li><span class=\"keyword\">" + html(model_.keywordItems[row]) + "</span>" +
                (links.empty() ? "" : " &mdash; " + links) + "</li>\n";
    }
    list += "</ul>\n";
    // JID 0 stands for no topic, as these pages are no part of the tree's order.
    return frame("Keywords", "Keywords", 0, list);
}

std::string Site::searchPage() const {
    // The index script comes before search.js, so ORB_SEARCH is already set when the search
    // starts.
    const std::string main =
        "<h1>Search</h1>\n<form id=\"search\" role=\"search\" action=\"search.html\">\n"
        "<label for=\"q\">Words in the topics</label>\n"
        "<input id=\"q\" name=\"q\" type=\"search\" autocomplete=\"off\">\n"
        "<button type=\"submit\">Search</button>\n</form>\n"
        "<noscript><p>The search needs JavaScript. The contents and the keywords work "
        "without it.</p></noscript>\n"
        "<p id=\"status\" role=\"status\"></p>\n<ol id=\"results\"></ol>\n"
        "<script src=\"search-index.js\"></script>\n<script src=\"search.js\"></script>\n";
    return frame("Search", "Search", 0, main);
}

// Words for the search: letters and digits, lower-cased, each once per document.
std::set<std::string> wordsOf(std::string_view cp1252) {
    // "A 2nd-hand car" gives "2nd", "hand" and "car": the blank and the hyphen end a word, and the
    // single letter is dropped by the length test in flush.
    std::set<std::string> out;
    const QString s = QString::fromStdString(text::cp1252ToUtf8(cp1252)).toLower();
    QString word;
    auto flush = [&] {
        if (word.size() > 1) out.insert(word.toStdString());
        word.clear();
    };
    for (QChar c : s) {
        if (c.isLetterOrNumber())
            word += c;
        else
            flush();
    }
    // The last word has no separator after it and would otherwise be lost.
    flush();
    return out;
}

std::string resource(const char* name) {
    QFile f(QString(":/site/") + name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

// Writes pages first, then pictures and attached files, then the pages that list them. Stops at
// the first put that fails and hands its message back, on which WriteFolder drops the whole
// staging folder.
std::string Site::Write(const std::string& dir, const Progress& progress) {
    dir_ = dir;
    Json docs = Json::array();
    std::map<std::string, std::vector<std::size_t>> words;
    // One step for each page, picture and attached file. A picture that cannot be made still
    // counts as a step, so done reaches total at the end.
    std::size_t total = pages_.size();
    for (const auto& [jid, t] : targets_)
        total += t.kind == Kind::Picture || t.kind == Kind::Attached;
    std::size_t done = 0;
    auto step = [&] {
        ++done;
        if (progress) progress(done, total);
    };
    for (const std::int32_t jid : pages_) {
        const Target& t = targets_.at(jid);
        std::string searchText;
        const std::string page =
            t.kind == Kind::Topic ? topicPage(jid, searchText) : notePage(jid, searchText);
        if (std::string why = put(t.href, page); !why.empty()) return why;
        // A document's number is its place in docs, and the word lists refer to it by that number,
        // so it is taken just before the push.
        const std::size_t doc = docs.size();
        docs.push_back(Json::array({t.href, text::cp1252ToUtf8(pageTitle(jid))}));
        // wordsOf gives each word once, so a document enters a word's list once and the list stays
        // in rising order. The title's words are searched along with the text.
        for (const std::string& w : wordsOf(searchText + " " + pageTitle(jid)))
            words[w].push_back(doc);
        step();
    }
    for (auto& [jid, t] : targets_) {
        if (t.kind == Kind::Picture) {
            // Pictures a topic already showed are found in the cache; this call makes those that
            // only the tree leads to.
            picture(jid);
            step();
        } else if (t.kind == Kind::Attached) {
            // The stored bytes as they are: a download, never run from the site.
            if (const auto bytes = stored(jid))
                if (std::string why = put(t.href, *bytes); !why.empty()) return why;
            step();
        }
    }
    // The contents and the keywords come after the loop above because both take picture paths from
    // pictures_.
    if (std::string why = put("index.html", indexPage()); !why.empty()) return why;
    if (std::string why = put("keywords.html", keywordsPage()); !why.empty()) return why;
    if (std::string why = put("search.html", searchPage()); !why.empty()) return why;
    Json index = Json::object();
    index["docs"] = docs;
    Json w = Json::object();
    for (const auto& [word, list] : words)
        w[word] = list;
    index["words"] = w;
    // Written as a script that sets a global and not as bare JSON, so a script tag can load it
    // even when the site is opened straight from a disk.
    if (std::string why = put("search-index.js", "var ORB_SEARCH = " + index.dump() + ";\n");
        !why.empty())
        return why;
    for (const char* asset : {"style.css", "search.js"})
        if (std::string why = put(asset, resource(asset)); !why.empty()) return why;
    // PageHtml::Button writes the same three names into the pages, so they have to change
    // together.
    const std::pair<const char*, page::LinkArray> icons[] = {{"jump.png", page::LinkArray::butJB},
                                                             {"start.png", page::LinkArray::butAS},
                                                             {"view.png", page::LinkArray::butQV}};
    for (const auto& [name, which] : icons) {
        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        // The size matches the width and height Button gives its images.
        render::LinkButtonPicture(which).pixmap(QSize(21, 21)).toImage().save(&out, "PNG");
        if (std::string why =
                put(name, std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
            !why.empty())
            return why;
    }
    return {};
}

bool isOurSite(const std::string& folder) {
    // A folder without a readable index.html is not ours, so WriteFolder refuses it unless it is
    // empty.
    const auto index = files::ReadFile((fs::path(folder) / "index.html").string());
    return index && index->find(std::string("<meta name=\"generator\" content=\"") +
                                kSiteGenerator + "\">") != std::string::npos;
}

} // namespace

Outcome WriteSite(const std::string& hdbPath, const std::string& folder, const Progress& progress) {
    Outcome result;
    state::ViewerState g;
    hdb::DbModel model;
    if (!OpenDatabase(hdbPath, g, model, result)) return result;
    // site keeps references to g and model, which are declared before it and so outlive it.
    Site site(g, model);
    site.Plan();
    const FolderRules rules{isOurSite,
                            text::Say("orb::exporting",
                                      "it holds files that hdbtool html did not write; give a "
                                      "new or empty folder, or one of an earlier site")};
    // The site is built in the staging folder WriteFolder passes in, not in folder itself. The
    // lambda may hold site by reference because it is called before WriteFolder returns.
    result.error = WriteFolder(folder, rules,
                               [&](const std::string& dir) { return site.Write(dir, progress); });
    return result;
}

} // namespace orb::exporting
