// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/reading/start_page.h"

#include "platform/text/codepage.h"
#include "platform/text/translate.h"

namespace orb::reading {
namespace {

constexpr const char* kCrLf = "\r\n";

// Text as the page shows it: the tag language has no escape, so a "<" stands in a literal
// block of its own.
std::string plain(const std::string& s) {
    // "a<b" becomes "a<l><<l>b". FindLiteral looks for the close from the second character after
    // the ">", so the "<" inside is read as the block's text. Line ends become blanks to keep the
    // text on one line.
    std::string out;
    for (char c : s) {
        if (c == '<')
            out += "<l><<l>";
        else if (c == '\r' || c == '\n')
            out += ' ';
        else
            out += c;
    }
    return out;
}

// A caption ends at the tag's first "," and the tag at its first ">": they become the signs
// that look like them.
std::string caption(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == ',')
            out += '\x82';
        else if (c == '>')
            out += '\x9B';
        else if (c == '\r' || c == '\n')
            out += ' ';
        else
            out += c;
    }
    // An empty caption would not replace the kept argument, and the label would show the caption
    // of an earlier tag.
    return out.empty() ? "?" : out;
}

std::string fileName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "/a/b.hdb" gives "/a" and "/b.hdb" gives "/"; a path without any slash gives "/" as well.
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Builds the tagged text and the list of actions side by side; a link's number in the text ties it
// to its action, so both must come from the same Writer.
class Writer {
  public:
    // The line ends in the heading's font, so the next line starts below its height.
    void heading(const std::string& s, int size) {
        t_ += "<fd=Arial," + std::to_string(size) + "><b>" + plain(s) + kCrLf + "<tn>";
    }
    void line(const std::string& s) { t_ += plain(s) + kCrLf; }
    void blank() { t_ += kCrLf; }
    void link(const std::string& shown, StartAction a, const std::string& after = {}) {
        // Stored first, so the size is this link's number counted from 1: the first link carries 1
        // and its action is at index 0.
        actions_.push_back(std::move(a));
        t_ += "<jt=" + caption(shown) + "," + std::to_string(actions_.size()) + ">";
        // This text follows the tag instead of standing in it, so it needs plain, not caption, and
        // keeps its commas.
        if (!after.empty()) t_ += plain(after);
        t_ += kCrLf;
    }
    std::string& text() { return t_; }
    // Moves the text and actions out, so it is the last call on a Writer.
    StartPage done() { return {std::move(t_), std::move(actions_)}; }

  private:
    std::string t_ = "<bc=&H80000005><tn>";
    std::vector<StartAction> actions_;
};

} // namespace

StartPage MakeStartPage(const StartFacts& f) {
    Writer w;
    if (f.Database.empty()) {
        w.heading("ORB", 16);
        w.line(text::Tr("orb::reading", kHowToOpen));
    } else {
        std::string name = text::utf8ToCp1252(fileName(f.Database));
        // "eye.hdb" is shown as "eye". The match is case-sensitive, and a file named just ".hdb"
        // keeps its name, so the heading is not left empty.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".hdb") == 0)
            name.resize(name.size() - 4);
        w.heading(name, 16);
        for (const std::string& c : f.Copyright)
            if (!c.empty()) w.line(c);
        if (f.Continue) {
            w.blank();
            // Added without a line end, so the link stands on the same line. It does not pass
            // through plain either: a "<" in the translated text would be read as the start of a
            // tag.
            w.text() += text::Tr("orb::reading", kContinueReading);
            w.link(f.Continue->Title,
                   {StartAction::Kind::Topic, {}, f.Continue->JID, f.Continue->Scroll});
        }
        if (!f.Classes.empty()) {
            w.blank();
            w.heading(text::Tr("orb::reading", "Classes"), 11);
            for (const std::string& c : f.Classes)
                w.link(c, {StartAction::Kind::Class, c});
        }
        if (!f.Bookmarks.empty()) {
            w.blank();
            w.heading(text::Tr("orb::reading", "Bookmarks"), 11);
            for (const StartFacts::Topic& b : f.Bookmarks)
                w.link(b.Title, {StartAction::Kind::Topic, {}, b.JID, b.Scroll});
        }
    }
    // Outside the branches above, so the list appears with or without an open database.
    if (!f.Recent.empty()) {
        w.blank();
        w.heading(text::Tr("orb::reading", "Recent databases"), 11);
        // The action keeps the path as given, unconverted, since code page 1252 cannot hold every
        // UTF-8 name.
        for (const std::string& path : f.Recent)
            w.link(text::utf8ToCp1252(fileName(path)), {StartAction::Kind::Database, path},
                   "  " + text::utf8ToCp1252(folderOf(path)));
    }
    return w.done();
}

} // namespace orb::reading
