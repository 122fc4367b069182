// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/state/handover.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>

#include "platform/files/files.h"

namespace orb::state {
namespace {

// Moves a claimed file back under the hand-over name, unless a newer hand-over has arrived
// there meanwhile; then it stays where it is, since an empty file is never deleted.
void putBack(const std::string& claimed, const std::string& path) {
    ::renameat2(AT_FDCWD, claimed.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
}

} // namespace

std::optional<std::string> ScanHandOver(ViewerState& state, const std::string& dir) {
    std::string path(kHandOverFileName);
    if (!dir.empty()) path = (dir.back() == '/' ? dir : dir + "/") + path;

    // The loader always writes a regular file; a link or anything else at the name is no
    // hand-over of its.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        // A size that no 32-bit length can hold is no invocation text; it is left alone.
        if (st.st_size > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
        state.gHandOverLen = static_cast<std::int32_t>(st.st_size);
    }
    if (state.gHandOverLen <= 0) return std::nullopt;

    // Claimed under a name of this process's before it is read: a second hand-over that
    // arrives meanwhile lands under the hand-over name and waits for the next tick, where
    // deleting by that name after the read would delete it unread.
    const std::string claimed = path.substr(0, path.size() - kHandOverFileName.size()) + "." +
                                std::string(kHandOverFileName) + "." + std::to_string(::getpid());
    if (::rename(path.c_str(), claimed.c_str()) != 0) return std::nullopt;

    // What was claimed may not be what was measured: the name can have been replaced in
    // between, by another hand-over or by something that is no regular file at all (a FIFO
    // would hold an open by name for good). It is opened once, without following a link or
    // waiting, and its own size counts.
    std::optional<std::string> text = files::ReadFile(claimed, files::FinalLink::Refuse);
    if (!text || text->empty()) {
        putBack(claimed, path);
        return std::nullopt;
    }
    ::unlink(claimed.c_str());
    state.gHandOver = std::move(*text);
    state.gHandOverLen = 0;
    return state.gHandOver;
}

} // namespace orb::state
