// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/state/handover.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/files/files.h"
#include "platform/files/paths.h"

namespace orb::state {
namespace {

// Moves a claimed file back under the hand-over name, unless a newer hand-over has arrived
// there meanwhile; then it stays where it is, since an empty file is never deleted.
void putBack(const std::string& claimed, const std::string& path) {
    ::renameat2(AT_FDCWD, claimed.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
}

} // namespace

bool TakeableHandOver(uid_t owner, std::int64_t size) {
    return owner == ::getuid() && size <= kHandOverLimit;
}

std::optional<std::string> ScanHandOver(ViewerState& state, const std::string& dir) {
    const std::string path = files::JoinPath(dir, kHandOverFileName);

    // The loader always writes a regular file; a link or anything else at the name is no
    // hand-over of its.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        // Another user's file in a shared folder is no request of this reader's, and no
        // request is that long: either is left where it is, unread.
        if (!TakeableHandOver(st.st_uid, st.st_size)) return std::nullopt;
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
    struct stat claimedStat {};
    std::optional<std::string> text;
    if (::lstat(claimed.c_str(), &claimedStat) == 0 &&
        TakeableHandOver(claimedStat.st_uid, claimedStat.st_size))
        text = files::ReadFile(claimed, files::FinalLink::Refuse);
    if (!text || text->empty() || text->size() > static_cast<std::size_t>(kHandOverLimit)) {
        putBack(claimed, path);
        return std::nullopt;
    }
    ::unlink(claimed.c_str());
    state.gHandOver = std::move(*text);
    state.gHandOverLen = 0;
    return state.gHandOver;
}

} // namespace orb::state
