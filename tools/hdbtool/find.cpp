// SPDX-License-Identifier: GPL-3.0-or-later
// find: the full-text search of ORB's "Find text in topics", ranked best first, with the
// index kept where the viewer keeps it (built first when it is missing or stale).
#include <atomic>
#include <ostream>

#include "platform/text/language.h"
#include "platform/text/translate.h"
#include "tools/hdbtool/tool.h"
#include "viewer/find/index.h"

namespace hdbtool {

int cmdFind(const Args& a, Io& io) {
    std::int32_t limit = 20;
    if (a.size() != 2 && !(a.size() == 4 && a[2] == "--limit")) {
        io.err << usageLine() << '\n';
        return kUsage;
    }
    if (a.size() == 4) {
        if (int rc = wholeNumberArg("N", a[3], limit, io)) return rc;
        if (limit < 0) limit = 0;
    }
    // The file is checked the way every command checks it; the index has its own handles.
    Loaded db;
    if (int rc = openDatabase(a[0], db, io)) return rc;
    const std::string root = orb::find::DefaultCacheRoot();
    auto index = orb::find::Index::Open(a[0], root);
    if (!index) {
        const std::atomic<bool> never{false};
        std::string why;
        if (orb::find::BuildIndex(a[0], root, never, nullptr, &why) !=
                orb::find::BuildStatus::Built ||
            !(index = orb::find::Index::Open(a[0], root))) {
            io.err << "hdbtool: "
                   << text::Arg(text::Say("hdbtool", "cannot build the index of %1 in %2"),
                                {a[0], root})
                   << (why.empty() ? "" : ": " + why) << '\n';
            return kInvalid;
        }
    }
    auto field = [](std::string s) {
        for (char& c : s)
            if (c == '\t' || c == '\r' || c == '\n') c = ' ';
        return s;
    };
    bool capped = false;
    const std::vector<orb::find::Hit> hits =
        index->Search(a[1], static_cast<std::size_t>(limit), &capped);
    if (capped)
        io.err << "hdbtool: "
               << text::Say("hdbtool", "only part of the query was looked for: its first 64 "
                                       "words, and some of the words each * stands for")
               << '\n';
    for (const orb::find::Hit& h : hits)
        io.out << h.Rank << '\t' << h.JID << '\t' << field(utf8(h.ClassName)) << '\t'
               << field(utf8(h.Title)) << '\t'
               << field(orb::find::SnippetText(h.Snippet, "\xC2\xAB", "\xC2\xBB")) << '\n';
    return kOk;
}

} // namespace hdbtool
