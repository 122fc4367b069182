// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The invocation text: what ORB is asked to show, from its command line or from a hand-over.
// Everything here is decided without windows, so ORBinit only carries the plan out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/translate.h"
#include "viewer/state/viewer_state.h"

namespace orb::state {

inline constexpr std::string_view kUsageMessage =
    ORB_TEXT("orb::state", "Invalid combination of command line flags. Usage: <ORB "
                           "-DBc:\\hdb\\example.hdb -JID2>  or something like  <ORB "
                           "-DBc:\\hdb\\example.hdb -Kmykeyword>.");

// The page font a clipboard topic gets when the database is already loaded.
inline constexpr std::string_view kClipboardFontName = "Arial";
inline constexpr std::int32_t kClipboardFontSize = 10;

struct Invocation {
    std::string text;        // lower-cased and trimmed, before " -end" is appended
    bool barePath = false;   // no "-" at all: the whole text is the path
    bool hasDB = false;      // "-db" occurs
    bool hasJID = false;     // "-jid" occurs
    bool hasKeyword = false; // "-k" occurs
    // The "-jid" value does not round to a 32-bit integer (or is not finite). The request is
    // then refused as a whole; dbPath and jid are left as they were.
    bool jidOutOfRange = false;
    std::string dbPath; // the new gDBPath
    // Where the path stands in `text` (0-based, trimmed), when the text named one.
    std::size_t dbPathAt = 0, dbPathLength = 0;
    std::int32_t jid = 0; // the new gJID
    std::string keyword;  // empty unless "-k" gave a non-blank value
};

// Lower-cases (ASCII only, so UTF-8 survives) and trims blanks; then reads a bare path or
// the flags "-db", "-jid", "-k", each at its first occurrence. Flags that do not occur keep
// currentPath / currentJID.
Invocation ParseInvocation(std::string_view loadDB, std::string_view currentPath,
                           std::int32_t currentJID);

// What ORBinit does with a request.
enum class InitBranch {
    ShowAndArrange, // empty text: show the window, SetUI
    Usage,          // no usable path: show the window, stop tmrTextScan, kUsageMessage
    ShowTopic,      // same database, gJID > 1: GetTopic and SDText without loading
    ShowClipboard,  // same database, gJID = -1: clipboard in Arial 10, no loading
    Load,           // close all, open gDBPath, orbDBLoad, then `after`
};

// What follows a load, chosen by gJID.
enum class AfterLoad {
    None,          // no load happened
    Clipboard,     // -1: clipboard text as a topic, header font kept
    ShowWindow,    // below 1 without a keyword: only show the window
    KeywordSearch, // below 1 with a keyword: half-width slider, search tab, txtKeyword
    Topic,         // 1 or more: GetTopic, SDText, fold and reveal gCurrentKey
};

struct InitPlan {
    InitBranch branch = InitBranch::ShowAndArrange;
    AfterLoad after = AfterLoad::None;
    // Same database asked for again with a keyword: fraSearch and txtKeyword get it before
    // the file is loaded again.
    bool keywordBeforeLoad = false;
    std::string keyword;
};

// The decision of ORBinit from the path named before and the parsed request.
InitPlan PlanInit(std::string_view previousPath, const Invocation& request);

// Parses loadDB against the state, stores the new gDBPath and gJID (left untouched when the
// request ends in the usage message or in nothing) and returns the plan to carry out.
InitPlan ApplyInvocation(ViewerState& state, std::string_view loadDB);

// The file a lower-cased path names on a file system that distinguishes case: the path
// itself when it exists; otherwise each component is matched against its directory's
// entries, ASCII letters compared without case, an exact spelling preferred and otherwise
// the first in byte order that leads on to an existing file. Returns the path unchanged when
// nothing matches, so opening it fails as it would have. The work grows with the path's
// length only: each component is looked up in at most a few directories (those its
// predecessors can name), never again for another way down.
std::string ResolvePathCase(const std::string& path);

// True when the lower-cased path names an existing regular file, in any letter case.
bool NamesFile(const std::string& lowerPath);

// The request a second start hands to the running viewer, which may work in another
// directory: a relative database path in it is made absolute from workingDir, everything
// else stays as written (letter case included). The viewer reads the result the same way.
std::string HandOffRequest(std::string_view loadDB, const std::string& workingDir);

} // namespace orb::state
