// SPDX-License-Identifier: GPL-3.0-or-later
#include "loader/handover.h"
#include "platform/files/paths.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/text/language.h"
#include "platform/text/translate.h"

namespace loader {

namespace {

constexpr std::chrono::milliseconds kRetry{5};

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// Puts from at to only while nothing stands there. 0, or the errno (EEXIST: something does).
int placeWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: a hard link fails just as well on an existing name.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno == EEXIST || (errno != EPERM && errno != EOPNOTSUPP)) return errno;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool isRequest(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_size > 0;
}

// What stands at the name is no request: this one takes its place, unless a request slipped
// in meanwhile, which then goes back. True when this request is in place.
bool replaceNonRequest(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) != 0) {
        if (errno != EINVAL && errno != ENOSYS) return false;
        return ::rename(from.c_str(), to.c_str()) == 0;
    }
    struct stat displaced {};
    if (::lstat(from.c_str(), &displaced) == 0 && isRequest(displaced)) {
        ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE);
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

bool stickyFolder(const std::string& prefix) {
    struct stat st {};
    return ::stat(prefix.empty() ? "." : prefix.c_str(), &st) == 0 && (st.st_mode & S_ISVTX);
}

} // namespace

std::string HandOverResult::Message() const {
    switch (outcome) {
    case Written:
        return {};
    case Failed:
        return text::Arg(text::Say("loader", "cannot write %1: %2"),
                         {kHandOverFileName, std::strerror(error)});
    case Blocked:
        return text::Arg(tooLarge ? text::Say("loader", "the request was not passed on: %1 is "
                                                        "larger than any request and cannot be "
                                                        "replaced; remove it, or start ORB in "
                                                        "another folder")
                                  : text::Say("loader", "the request was not passed on: %1 "
                                                        "belongs to another user and cannot be "
                                                        "replaced; remove it, or start ORB in "
                                                        "another folder"),
                         {path});
    case Unclaimed:
        return text::Arg(foreign ? text::Say("loader", "the request was not passed on: the one "
                                                       "before it in %1 (another user's) was "
                                                       "still unread after %2 seconds")
                                 : text::Say("loader", "the request was not passed on: the one "
                                                       "before it in %1 was still unread after "
                                                       "%2 seconds"),
                         {path, std::to_string(kClaimWait.count() / 1000)});
    }
    return {};
}

HandOverResult WriteHandOver(const std::string& dir, std::string_view text,
                             std::chrono::milliseconds wait) {
    const std::string prefix = files::WithSlash(dir);
    HandOverResult r;
    r.path = prefix + std::string(kHandOverFileName);
    // Named in full in what the user reads; worked on as given.
    const std::string path = r.path;
    if (r.path.front() != '/') {
        if (char* here = ::getcwd(nullptr, 0)) {
            r.path = files::JoinPath(here, r.path);
            std::free(here);
        }
    }
    auto fail = [&r](HandOverResult::Outcome outcome, int error = 0) {
        r.outcome = outcome;
        r.error = error;
        return r;
    };
    // mkostemp creates the file exclusively (never through a link at its name) with mode
    // 0600: the request may name private paths, and only the viewer of the same user reads it.
    // The leading dot keeps the unfinished file out of sight of a listing.
    std::string temporary = prefix + "." + std::string(kHandOverFileName) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return fail(HandOverResult::Failed, errno);
    int error = writeAll(fd, text);
    // No fsync: the viewer reads the file through the same system within seconds; a request
    // that a crash of the machine loses has nobody left to serve.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return fail(HandOverResult::Failed, error);
    }

    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        error = placeWithoutReplacing(temporary, path);
        if (error == 0) return r;
        if (error != EEXIST) break;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue; // claimed just now
        if (S_ISDIR(st.st_mode)) {
            error = EISDIR;
            break;
        }
        r.foreign = st.st_uid != ::getuid();
        r.tooLarge = isRequest(st) && st.st_size > kHandOverLimit;
        // The sticky bit keeps another user's file where it is, and no viewer takes one that
        // large: waiting would not help.
        if ((r.foreign && stickyFolder(prefix)) || r.tooLarge) {
            ::unlink(temporary.c_str());
            return fail(HandOverResult::Blocked);
        }
        if (!isRequest(st) && replaceNonRequest(temporary, path)) return r;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::unlink(temporary.c_str());
            return fail(HandOverResult::Unclaimed);
        }
        std::this_thread::sleep_for(kRetry);
    }
    ::unlink(temporary.c_str());
    return fail(HandOverResult::Failed, error);
}

} // namespace loader
