// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/hdbtool/tool.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <ostream>

#include "orb_version.h"
#include "platform/files/paths.h"
#include "platform/rtf/rtf.h"
#include "platform/text/codepage.h"
#include "platform/text/language.h"
#include "platform/text/translate.h"

namespace hdbtool {
namespace {

// The toolkit library comes with the program, as much the program's as the program itself:
// beside it in the build, in its folder of private libraries once installed, where the
// libraries it needs stand too.
Run toolkitCommand(const char* name, Io& io) {
    const std::string dir = files::ProgramDirectory();
    for (const std::string& path :
         {dir + "/" + kToolkitLibrary, dir + "/" ORB_BIN_TO_LIBDIR "/" + kToolkitLibrary}) {
        // Only a missing file moves on to the next path. Once a library is found, failing to load
        // it or to find the command in it ends the search with a message.
        if (::access(path.c_str(), F_OK) != 0) continue;
        // RTLD_NOW makes unresolved functions fail here, where they can be reported, instead of in
        // the middle of a command. The handle is not closed, because the returned function pointer
        // leads into the library.
        void* lib = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            // Copied at once, since a later dl call may overwrite or clear the message.
            const std::string why = ::dlerror();
            io.err << "hdbtool: "
                   << text::Arg(text::Say("hdbtool", "%1 needs %2, which does not load: %3"),
                                {name, path, why})
                   << '\n';
            return nullptr;
        }
        auto command =
            reinterpret_cast<Run (*)(const char*)>(::dlsym(lib, "orb_hdbtool_toolkit_command"));
        // A missing entry symbol and a name the entry does not know both end up as null here and
        // share the message below.
        if (Run run = command ? command(name) : nullptr) return run;
        io.err << "hdbtool: "
               << text::Arg(text::Say("hdbtool", "%1 has no command %2"), {path, name}) << '\n';
        return nullptr;
    }
    io.err << "hdbtool: "
           << text::Arg(text::Say("hdbtool", "%1 needs %2, which is not installed with it in %3"),
                        {name, kToolkitLibrary, dir})
           << '\n';
    return nullptr;
}

} // namespace

// Row order is the order of the usage line and the help. Rows without a last number keep maxArgs
// at 0 and so take exactly argCount arguments.
const std::vector<Command>& commands() {
    static const std::vector<Command> table{
        {"info", "FILE", 1, cmdInfo},
        {"tree", "FILE", 1, cmdTree},
        {"keywords", "FILE", 1, cmdKeywords},
        {"index", "FILE", 1, cmdIndex},
        {"show", "FILE JID", 2, cmdShow},
        {"strip", "", 0, cmdStrip},
        {"layout", "FILE JID [--width TWIPS]", 2, kWithToolkit, 4},
        {"render", "FILE JID OUT.png [--width TWIPS]", 3, kWithToolkit, 5},
        {"search", "FILE TEXT", 2, cmdSearch},
        {"topics", "FILE ROW", 2, kWithToolkit},
        {"export", "FILE JID --rtf|--text|--pdf OUT", 4, kWithToolkit},
        {"find", "FILE QUERY [--limit N]", 2, kWithToolkit, 4},
        {"html", "FILE DIR", 2, kWithToolkit},
        {"unpack", "FILE DIR", 2, cmdUnpack},
    };
    return table;
}

std::string usageLine() {
    std::string s = text::Say("hdbtool", "usage: hdbtool");
    // The first command follows a space and later ones a bar, giving "usage: hdbtool info FILE |
    // tree FILE | ...".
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
    std::string s =
        text::Say("hdbtool", "usage: hdbtool COMMAND ARGUMENTS...\n"
                             "Inspects an ORB topic database (.hdb) with the viewer's own code.\n\n"
                             "Commands:\n");
    for (const auto& c : commands()) {
        s += "  ";
        s += c.name;
        if (*c.synopsis) s += std::string(" ") + c.synopsis;
        s += '\n';
    }
    s += "\n" + text::HelpOptions() + "\n" +
         text::Say("hdbtool",
                   "Exit status: 0 done, 1 wrong arguments, a file that cannot be read or written, "
                   "or a\n"
                   "JID or ROW the database does not hold, 2 a file that is no valid database.\n"
                   "See hdbtool(1).\n");
    return s;
}

// Options count only when they stand alone: "--help info" matches no command name and ends at the
// usage line with kUsage.
int run(const std::vector<std::string>& argv, Io& io) {
    if (argv.size() == 1 && (argv[0] == "--help" || argv[0] == "-h")) {
        io.out << helpText();
        return kOk;
    }
    if (argv.size() == 1 && argv[0] == "--version") {
        io.out << text::VersionText("hdbtool");
        return kOk;
    }
    if (!argv.empty()) {
        for (const auto& c : commands()) {
            if (argv[0] != c.name) continue;
            const std::size_t n = argv.size() - 1;
            // layout has argCount 2 and maxArgs 4, so 2 to 4 arguments pass, and 3 is left for the
            // command's own parser to refuse. For info, max(1, 0) allows exactly 1. Leaving the
            // loop leads to the usage error.
            if (n < c.argCount || n > std::max(c.argCount, c.maxArgs)) break;
            // A null run in the table means the command is in the toolkit library, which is loaded
            // only now, after the argument count has passed. If toolkitCommand also returns null
            // it has already said why, so only the status is left to give.
            const Run run = c.run ? c.run : toolkitCommand(c.name, io);
            return run ? run(Args(argv.begin() + 1, argv.end()), io) : kUsage;
        }
    }
    io.err << usageLine() << '\n';
    return kUsage;
}

bool wholeNumber(const std::string& s, std::int32_t& out) {
    // from_chars accepts a leading minus but no plus sign or leading space, and reports values
    // beyond 32 bits as an error. Comparing end with the end of the string refuses "12x", yet out
    // already holds 12 then, so callers must not use out after false.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

int wholeNumberArg(const char* what, const std::string& s, std::int32_t& out, Io& io) {
    if (wholeNumber(s, out)) return kOk;
    io.err << "hdbtool: "
           << text::Arg(text::Say("hdbtool", "%1 must be a whole number, not \"%2\""), {what, s})
           << '\n'
           << usageLine() << '\n';
    return kUsage;
}

int openDatabase(const std::string& path, Loaded& db, Io& io) {
    orb::exporting::Outcome out;
    // On failure OpenDatabase has filled out, and reportOutcome turns that into both the message
    // and the exit status.
    if (orb::exporting::OpenDatabase(path, db.g, db.model, out)) return kOk;
    return reportOutcome(out, io);
}

int requireJID(const orb::state::ViewerState& g, std::int32_t jid, Io& io) {
    // Entries start at slot 1, so an array of 11 holds at most 10. A gIndexCount of 20 is then cut
    // to 10, and a negative one counts as 0, which keeps the scan inside the array.
    const std::size_t entries = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(g.gIndexCount, 0)), g.gIndexJID.size() - 1);
    for (std::size_t i = 1; i <= entries; ++i)
        if (g.gIndexJID[i] == jid) return kOk;
    io.err << "hdbtool: "
           << text::Arg(text::Say("hdbtool", "%1 holds no object with JID %2"),
                        {g.gDBPath, std::to_string(jid)})
           << '\n';
    return kNotFound;
}

std::string notValid() {
    // The viewer's own words, in its translation.
    return text::Say("orb::window::frmorb", "This is not a valid .HDB file!");
}

std::string cannotWrite(const std::string& path, const std::string& why) {
    return text::Arg(text::Say("hdbtool", "cannot write %1: %2"), {path, why});
}

int reportOutcome(const orb::exporting::Outcome& r, Io& io) {
    // Must be tested before error: OpenDatabase sets both for a file the loader rejects, and the
    // other order would return 1 instead of 2.
    if (r.invalid) {
        io.err << notValid() << '\n';
        return kInvalid;
    }
    if (!r.error.empty()) {
        io.err << "hdbtool: " << r.error << '\n';
        return kUsage;
    }
    return kOk;
}

// Each call replaces Text. cmdShow passes the editor to GetTopic, while cmdExport calls this
// directly with RTF it has already fetched.
void PlainTextEditor::setTextRTF(const std::string& rtfText) {
    Text = rtf::readText(rtfText);
}

std::string utf8(const std::string& cp1252) {
    return text::cp1252ToUtf8(cp1252);
}

} // namespace hdbtool
