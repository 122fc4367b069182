// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/hdbtool/tool.h"

#include <algorithm>
#include <charconv>
#include <ostream>

#include "orb_version.h"
#include "platform/files/files.h"
#include "platform/files/reason.h"
#include "platform/rtf/rtf.h"
#include "platform/text/codepage.h"

namespace hdbtool {

const std::vector<Command>& commands() {
    static const std::vector<Command> table{
        {"info", "FILE", 1, cmdInfo},
        {"tree", "FILE", 1, cmdTree},
        {"keywords", "FILE", 1, cmdKeywords},
        {"index", "FILE", 1, cmdIndex},
        {"show", "FILE JID", 2, cmdShow},
        {"strip", "", 0, cmdStrip},
        {"layout", "FILE JID [--width TWIPS]", 2, cmdLayout, 4},
        {"render", "FILE JID OUT.png [--width TWIPS]", 3, cmdRender, 5},
        {"search", "FILE TEXT", 2, cmdSearch},
        {"topics", "FILE ROW", 2, cmdTopics},
        {"export", "FILE JID --rtf|--text|--pdf OUT", 4, cmdExport},
        {"find", "FILE QUERY [--limit N]", 2, cmdFind, 4},
        {"html", "FILE DIR", 2, cmdHtml},
        {"unpack", "FILE DIR", 2, cmdUnpack},
    };
    return table;
}

std::string usageLine() {
    std::string s = "usage: hdbtool";
    const char* sep = " ";
    for (const auto& c : commands()) {
        s += sep;
        s += c.name;
        if (*c.synopsis) s += std::string(" ") + c.synopsis;
        sep = " | ";
    }
    return s;
}

std::string helpText() {
    std::string s = "usage: hdbtool COMMAND ARGUMENTS...\n"
                    "Inspects an ORB topic database (.hdb) with the viewer's own code.\n\n"
                    "Commands:\n";
    for (const auto& c : commands()) {
        s += "  ";
        s += c.name;
        if (*c.synopsis) s += std::string(" ") + c.synopsis;
        s += '\n';
    }
    s += "\n  --help     show this text\n"
         "  --version  show the program's version\n\n"
         "Exit status: 0 done, 1 wrong arguments, a file that cannot be read or written, or a\n"
         "JID or ROW the database does not hold, 2 a file that is no valid database.\n"
         "See hdbtool(1).\n";
    return s;
}

int run(const std::vector<std::string>& argv, Io& io) {
    if (argv.size() == 1 && (argv[0] == "--help" || argv[0] == "-h")) {
        io.out << helpText();
        return kOk;
    }
    if (argv.size() == 1 && argv[0] == "--version") {
        io.out << ORB_VERSION_TEXT("hdbtool");
        return kOk;
    }
    if (!argv.empty()) {
        for (const auto& c : commands()) {
            if (argv[0] != c.name) continue;
            const std::size_t n = argv.size() - 1;
            if (n < c.argCount || n > std::max(c.argCount, c.maxArgs)) break;
            return c.run(Args(argv.begin() + 1, argv.end()), io);
        }
    }
    io.err << usageLine() << '\n';
    return kUsage;
}

bool wholeNumber(const std::string& s, std::int32_t& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

int wholeNumberArg(const char* what, const std::string& s, std::int32_t& out, Io& io) {
    if (wholeNumber(s, out)) return kOk;
    io.err << "hdbtool: " << what << " must be a whole number, not \"" << s << "\"\n"
           << usageLine() << '\n';
    return kUsage;
}

int openFile(const std::string& path, orb::state::ViewerState& g, Io& io) {
    // A directory opens as a stream on this platform; it is no file to load.
    if (!files::FileLen(path) || !g.gDBFile.open(path)) {
        std::string why = files::WhyUnreadable(path);
        io.err << "hdbtool: cannot open " << path << ": "
               << (why.empty() ? "it cannot be read" : why) << '\n';
        return kUsage;
    }
    g.gDBPath = path;
    return kOk;
}

int openDatabase(const std::string& path, Loaded& db, Io& io) {
    if (int rc = openFile(path, db.g, io)) return rc;
    if (!orb::hdb::loadDatabase(db.g, db.model)) {
        db.g.gDBFile.close();
        db.g.gDBPath.clear();
        io.err << "This is not a valid .HDB file!\n";
        return kInvalid;
    }
    return kOk;
}

int requireJID(const orb::state::ViewerState& g, std::int32_t jid, Io& io) {
    const std::size_t entries = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(g.gIndexCount, 0)), g.gIndexJID.size() - 1);
    for (std::size_t i = 1; i <= entries; ++i)
        if (g.gIndexJID[i] == jid) return kOk;
    io.err << "hdbtool: " << g.gDBPath << " holds no object with JID " << jid << '\n';
    return kNotFound;
}

void PlainTextEditor::setTextRTF(const std::string& rtfText) {
    Text = rtf::read(rtfText).text;
}

std::string utf8(const std::string& cp1252) {
    return text::cp1252ToUtf8(cp1252);
}

} // namespace hdbtool
