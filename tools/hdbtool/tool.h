// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// hdbtool's commands. Each command is a function over its arguments and three streams, so
// new commands are one table row in tool.cpp plus their own file.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "viewer/export/database.h"
#include "viewer/hdb/loader.h"
#include "viewer/hdb/topic.h"
#include "viewer/state/viewer_state.h"

class QApplication;

namespace hdbtool {

// Exit statuses.
constexpr int kOk = 0;
constexpr int kUsage = 1;    // wrong arguments, or a file that cannot be opened
constexpr int kNotFound = 1; // a JID or keyword row the database does not hold
constexpr int kInvalid = 2;  // the loader rejected the file

struct Io {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

using Args = std::vector<std::string>; // the arguments after the command name

using Run = int (*)(const Args&, Io&);

// The commands that draw pages, fill the viewer's list boxes or query the full-text index need
// Qt and Xapian, which take longer to load than most commands take to run. They live in a
// library of their own, the toolkit library, loaded only when one of them runs; their row in
// the table runs kWithToolkit.
inline constexpr Run kWithToolkit = nullptr;
inline constexpr const char* kToolkitLibrary = "liborb_hdbtool_toolkit.so";

struct Command {
    const char* name;
    const char* synopsis; // arguments as shown in the usage line
    std::size_t argCount;
    Run run;
    std::size_t maxArgs = 0; // more than argCount: the rest are options
};

// What the toolkit library offers: its command of that name, or nullptr. Exported from it
// under this name, without C++ name mangling.
extern "C" Run orb_hdbtool_toolkit_command(const char* name);

const std::vector<Command>& commands();
// "usage: hdbtool ..." with every command.
std::string usageLine();
// What --help prints: the usage of every command and the options.
std::string helpText();
// argv without the program name.
int run(const std::vector<std::string>& argv, Io& io);

// s as a whole number into out; false when it is anything else.
bool wholeNumber(const std::string& s, std::int32_t& out);
// The same for an argument named what: kOk, or kUsage after reporting it.
int wholeNumberArg(const char* what, const std::string& s, std::int32_t& out, Io& io);

// A database opened and loaded the way the viewer does it.
struct Loaded {
    orb::state::ViewerState g;
    orb::hdb::DbModel model;
};
// Opens path into db.g.gDBFile and loads it. Returns kOk, or reports the failure on io.err
// and returns kUsage (cannot be opened) or kInvalid (not a valid database).
int openDatabase(const std::string& path, Loaded& db, Io& io);
// kOk when the topic index of the database loaded in g holds jid; else kNotFound, reported
// with the file and the JID: the viewer would show whatever it showed before.
int requireJID(const orb::state::ViewerState& g, std::int32_t jid, Io& io);

// "This is not a valid .HDB file!", as the viewer says it, for the terminal.
std::string notValid();

// "cannot write PATH: WHY" in the reader's language.
std::string cannotWrite(const std::string& path, const std::string& why);

// The exit status of a whole database's export or unpacking, its failure said.
int reportOutcome(const orb::exporting::Outcome& r, Io& io);

// The hidden rich text box as the tools need it: RTF in, the editor's plain text out.
struct PlainTextEditor : orb::hdb::TopicEditor {
    std::string Text; // CR LF at paragraph ends
    void setTextRTF(const std::string& rtf) override;
};

// The tools measure and draw pages for a screen of this many dots per inch.
constexpr double kScreenDpi = 96;

// An offscreen application object for commands that need the viewer's controls, or null
// when one exists already.
std::unique_ptr<QApplication> offscreenApplication();

// Code page 1252 text for the terminal.
std::string utf8(const std::string& cp1252);

int cmdInfo(const Args&, Io&);
int cmdTree(const Args&, Io&);
int cmdKeywords(const Args&, Io&);
int cmdIndex(const Args&, Io&);
int cmdShow(const Args&, Io&);
int cmdStrip(const Args&, Io&);
int cmdLayout(const Args&, Io&);
int cmdRender(const Args&, Io&);
int cmdSearch(const Args&, Io&);
int cmdTopics(const Args&, Io&);
int cmdExport(const Args&, Io&);
int cmdUnpack(const Args&, Io&);
int cmdHtml(const Args&, Io&);
int cmdFind(const Args&, Io&);

} // namespace hdbtool
