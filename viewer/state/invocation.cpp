// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/state/invocation.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/files/paths.h"
#include "platform/text/vbstring.h"
#include "viewer/state/jid.h"

namespace orb::state {

namespace {

// Value of a flag: from just after the flag up to the next `end` (exclusive). The text
// always carries " -end", so the end is always found.
std::string flagValue(const std::string& text, long flagPos, long flagLen, std::string_view end) {
    long from = flagPos + flagLen;
    long to = text::InStr(from, text, end);
    if (to == 0) to = static_cast<long>(text.size()) + 1;
    return text::Mid(text, from, to - from);
}

// The trimmed part of text[from, to) as offset and length.
std::pair<std::size_t, std::size_t> trimmed(const std::string& text, std::size_t from,
                                            std::size_t to) {
    while (from < to && text[from] == ' ')
        ++from;
    while (to > from && text[to - 1] == ' ')
        --to;
    return {from, to - from};
}

// Where the "-db" value ends: at the next "-". A path may hold "-" itself, so when that
// names no file, the value runs on to the next flag that can follow it, if that names one.
std::size_t dbValueEnd(const std::string& text, std::size_t from) {
    std::size_t cut = text.find('-', from);
    if (cut == std::string::npos) cut = text.size();
    auto [at, length] = trimmed(text, from, cut);
    if (length == 0 || NamesFile(text.substr(at, length))) return cut;
    std::size_t longer = text.size();
    for (std::string_view next : {" -jid", " -k", " -end"}) {
        const std::size_t p = text.find(next, from);
        if (p != std::string::npos) longer = std::min(longer, p);
    }
    if (longer <= cut) return cut;
    std::tie(at, length) = trimmed(text, from, longer);
    return NamesFile(text.substr(at, length)) ? longer : cut;
}

} // namespace

Invocation ParseInvocation(std::string_view loadDB, std::string_view currentPath,
                           std::int32_t currentJID) {
    Invocation r;
    r.text = text::Trim(text::LCase(loadDB));
    r.dbPath = std::string(currentPath);
    r.jid = currentJID;
    if (r.text.empty()) return r;
    // A path with "-" in it reads as flags, unless the whole text names a file.
    if (text::InStr(r.text, "-") == 0 || NamesFile(r.text)) {
        r.barePath = true;
        r.dbPath = r.text;
        r.dbPathLength = r.text.size();
        return r;
    }

    const std::string text = r.text + " -end";
    std::string dbPath = r.dbPath;
    std::size_t dbAt = 0, dbLength = 0;
    std::int32_t jid = r.jid;
    if (const std::size_t i = text.find("-db"); i != std::string::npos) {
        r.hasDB = true;
        std::tie(dbAt, dbLength) = trimmed(text, i + 3, dbValueEnd(text, i + 3));
        dbPath = text.substr(dbAt, dbLength);
    }
    // A "-db" value that runs through "-"s is a path: what looks like a flag inside it is a
    // part of the name ("my-keys" holds no "-k").
    auto flagAt = [&](std::string_view flag) -> long {
        std::size_t from = 0;
        for (;;) {
            const std::size_t at = text.find(flag, from);
            if (at == std::string::npos) return 0;
            if (at < dbAt || at >= dbAt + dbLength) return static_cast<long>(at) + 1;
            from = at + 1;
        }
    };
    if (long i = flagAt("-jid")) {
        r.hasJID = true;
        // The number could not become a JID at all; refusing the request beats showing
        // whatever a saturated value happens to name.
        if (const auto v = JIDFromText(flagValue(text, i, 4, "-end")))
            jid = *v;
        else
            r.jidOutOfRange = true;
    }
    if (long i = flagAt("-k")) {
        r.hasKeyword = true;
        r.keyword = text::Trim(flagValue(text, i, 2, "-end"));
        jid = 0;
    }
    if (!r.jidOutOfRange) {
        r.dbPath = std::move(dbPath);
        r.dbPathAt = dbAt;
        r.dbPathLength = dbLength;
        r.jid = jid;
    }
    return r;
}

std::string HandOffRequest(std::string_view loadDB, const std::string& workingDir) {
    const Invocation r = ParseInvocation(loadDB, {}, 0);
    if (r.dbPathLength == 0 || r.dbPath.front() == '/' || workingDir.empty()) {
        return std::string(loadDB);
    }
    // Lower-casing keeps every byte in its place, so the path stands at the same offset of
    // the trimmed request as written.
    const std::string written = text::Trim(loadDB);
    return written.substr(0, r.dbPathAt) + files::WithSlash(workingDir) +
           written.substr(r.dbPathAt);
}

InitPlan PlanInit(std::string_view previousPath, const Invocation& request) {
    InitPlan plan;
    plan.keyword = request.keyword;
    if (request.text.empty()) {
        plan.branch = InitBranch::ShowAndArrange;
        return plan;
    }
    if (request.jidOutOfRange || request.dbPath.empty()) {
        plan.branch = InitBranch::Usage;
        return plan;
    }
    const std::int32_t jid = request.jid;
    if (request.dbPath == previousPath) {
        if (jid > 1) {
            plan.branch = InitBranch::ShowTopic;
            return plan;
        }
        if (jid == -1) {
            plan.branch = InitBranch::ShowClipboard;
            return plan;
        }
        plan.keywordBeforeLoad = !request.keyword.empty();
    }
    plan.branch = InitBranch::Load;
    if (jid == -1)
        plan.after = AfterLoad::Clipboard;
    else if (jid < 1)
        plan.after = request.keyword.empty() ? AfterLoad::ShowWindow : AfterLoad::KeywordSearch;
    else
        plan.after = AfterLoad::Topic;
    return plan;
}

InitPlan ApplyInvocation(ViewerState& state, std::string_view loadDB) {
    const std::string previousPath = state.gDBPath;
    Invocation request = ParseInvocation(loadDB, state.gDBPath, state.gJID);
    InitPlan plan = PlanInit(previousPath, request);
    // A refused request leaves the state as it was: the open database keeps its path, which
    // text reads and the same-database test rely on.
    if (plan.branch != InitBranch::ShowAndArrange && plan.branch != InitBranch::Usage) {
        state.gDBPath = request.dbPath;
        state.gJID = request.jid;
    }
    return plan;
}

// ---- case-insensitive path resolution ----

namespace {

bool exists(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0;
}

// Bytes >= 0x80 compare exactly: the invocation text was lower-cased in ASCII only, so a
// multi-byte character in it is spelled as on disk or not at all.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

std::vector<std::string> splitComponents(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// A directory the components so far name: its spelling and a descriptor on it, so the next
// component is looked up from there, never by walking the whole path again.
struct Branch {
    std::string spelled;
    int fd = -1;
    Branch(std::string s, int d) : spelled(std::move(s)), fd(d) {}
    Branch(Branch&& o) noexcept : spelled(std::move(o.spelled)), fd(std::exchange(o.fd, -1)) {}
    Branch& operator=(Branch&&) = delete;
    ~Branch() {
        if (fd >= 0) ::close(fd);
    }
};

int openDirectoryAt(int dir, const char* name) {
    return ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
}

// Candidates for one component in a directory, from one listing: the exact spelling first
// when it exists, then the case variants in byte order.
std::vector<std::string> candidates(int dir, const std::string& name) {
    std::vector<std::string> exact, others;
    const int listing = openDirectoryAt(dir, ".");
    if (listing < 0) return exact;
    if (DIR* d = ::fdopendir(listing)) {
        while (dirent* e = ::readdir(d)) {
            std::string entry = e->d_name;
            if (entry == "." || entry == "..") continue;
            if (entry == name)
                exact.push_back(entry);
            else if (equalsIgnoringAsciiCase(entry, name))
                others.push_back(entry);
        }
        ::closedir(d);
    } else {
        ::close(listing);
    }
    std::sort(others.begin(), others.end());
    exact.insert(exact.end(), others.begin(), others.end());
    return exact;
}

// The directories that a path's first components can name at once, at most this many: each
// costs one listing per component, so the work grows with the path's length only. Variants
// that lead to the same directory (as "pod/.." and "Pod/.." do) count once.
constexpr std::size_t kMaxBranches = 8;

// Component by component, keeping every directory the components so far can name, in the
// order a depth-first search would try them; the first spelling of the whole path that
// exists, in that order, wins. A directory that matches by name but does not hold the rest
// so gives way to the next candidate, without the search ever going back.
std::optional<std::string> resolveComponents(const std::vector<std::string>& parts) {
    std::vector<Branch> live;
    {
        // A relative path starts here, an absolute one (a first component that is empty) at
        // the root.
        const bool absolute = parts.size() > 1 && parts.front().empty();
        const int start = openDirectoryAt(AT_FDCWD, absolute ? "/" : ".");
        if (start < 0) return std::nullopt;
        live.emplace_back(std::string(), start);
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& name = parts[i];
        const bool last = i + 1 == parts.size();
        auto join = [&](const std::string& prefix, const std::string& n) {
            if (i == 0) return n; // relative path: first component stands alone
            return prefix + "/" + n;
        };
        std::vector<Branch> next;
        std::set<std::pair<dev_t, ino_t>> seen;
        // Keeps name in from as a branch when it is a directory not seen yet; true when enough
        // branches are kept.
        auto keep = [&](const Branch& from, const std::string& n) {
            const int fd = openDirectoryAt(from.fd, n.empty() ? "." : n.c_str());
            if (fd < 0) return false;
            struct stat st {};
            if (::fstat(fd, &st) != 0 || !seen.insert({st.st_dev, st.st_ino}).second) {
                ::close(fd);
                return false;
            }
            next.emplace_back(join(from.spelled, n), fd);
            return next.size() >= kMaxBranches;
        };
        auto existsIn = [](const Branch& from, const std::string& n) {
            struct stat st {};
            return ::fstatat(from.fd, n.empty() ? "." : n.c_str(), &st, 0) == 0;
        };
        bool full = false;
        for (const Branch& from : live) {
            // Empty components (a leading, doubled or trailing "/"), "." and ".." have no case.
            const bool caseless = name.empty() || name == "." || name == "..";
            const std::vector<std::string> names =
                caseless ? std::vector<std::string>{name} : candidates(from.fd, name);
            for (const std::string& c : names) {
                if (last) {
                    if (existsIn(from, c)) return join(from.spelled, c);
                } else if ((full = keep(from, c))) {
                    break;
                }
            }
            if (full) break;
        }
        if (next.empty()) return std::nullopt;
        live = std::move(next);
    }
    return std::nullopt;
}

} // namespace

bool NamesFile(const std::string& lowerPath) {
    struct stat st {};
    return !lowerPath.empty() && ::stat(ResolvePathCase(lowerPath).c_str(), &st) == 0 &&
           S_ISREG(st.st_mode);
}

std::string ResolvePathCase(const std::string& path) {
    if (path.empty() || exists(path)) return path;
    return resolveComponents(splitComponents(path)).value_or(path);
}

} // namespace orb::state
