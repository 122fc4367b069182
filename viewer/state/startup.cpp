// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/state/startup.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/files/paths.h"
#include "platform/settings/settings.h"
#include "platform/text/language.h"
#include "platform/text/translate.h"
#include "viewer/state/invocation.h"

namespace orb::state {
namespace {

// Settles where a starting viewer keeps its files and whether it is the one that runs.
// ApplyLocations copies the configured paths into the viewer state and takes the temporary
// directory only if TrustedTempDir accepts it. DecideStart turns two answers found by its caller
// into the way to start. Acquire and RunningViewerDir meet in one lock file: the holder writes its
// working directory there, and a second start reads it.
std::string lockFile(const std::string& runtimeDir) {
    return files::JoinPath(runtimeDir, "orb.lock");
}

// A write may take fewer bytes than asked: when 4 of 10 go out, the next call sends the 6 from
// offset 4.
bool writeAll(int fd, const std::string& s) {
    std::size_t done = 0;
    while (done < s.size()) {
        const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, since no progress would keep the loop turning.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool LocationsSetUp() {
    return !settings::GetSetting("KEL", "loc", "view").empty();
}

Locations ReadLocations() {
    Locations loc;
    loc.tmp = settings::GetSetting("ORB", "loc", "tmp");
    loc.view = settings::GetSetting("ORB", "loc", "view");
    loc.htm = settings::GetSetting("ORB", "loc", "htm");
    loc.zip = settings::GetSetting("ORB", "loc", "zip");
    loc.pdf = settings::GetSetting("ORB", "loc", "pdf");
    return loc;
}

std::string ApplyLocations(ViewerState& g, const Locations& loc, const std::string& appDir,
                           const std::string& privateTmp) {
    std::string warning;
    std::string tmp = privateTmp;
    // An empty setting falls back to privateTmp without a warning; only a refused one is told to
    // the user.
    if (!loc.tmp.empty()) {
        const std::string trusted = TrustedTempDir(loc.tmp);
        if (!trusted.empty())
            tmp = trusted;
        else
            warning = "orb: " + text::Arg(text::Say("orb::state",
                                                    "the temporary directory \"%1\" can be "
                                                    "changed by other users; using \"%2\" instead"),
                                          {loc.tmp, privateTmp});
    }
    g.gTmpDir = files::WithSlash(tmp);
    // The setup program stores what it found in lower case; on this file system the program
    // is then found the way a lower-cased database path is.
    g.gViewPath = ResolvePathCase(loc.view);
    g.gHtmPath = ResolvePathCase(loc.htm);
    g.gZipPath = ResolvePathCase(loc.zip);
    g.gPdfPath = ResolvePathCase(loc.pdf);
    g.gAppDir = files::WithSlash(appDir);
    return warning;
}

namespace {

// Only this user, or root (who could anyway), can change what the directory holds.
bool trustedDirectory(const std::string& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (st.st_uid != ::getuid() && st.st_uid != 0) return false;
    // Mode 0755 passes and 0775 fails, while 1777, as /tmp usually has, passes by its sticky bit.
    return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (st.st_mode & S_ISVTX) != 0;
}

// On failure errno is still the one realpath set; TrustedTempDir tests it right after the call.
std::optional<std::string> realPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return std::nullopt;
    std::string out = real;
    std::free(real);
    return out;
}

} // namespace

std::string TrustedTempDir(const std::string& dir) {
    if (dir.empty()) return "";
    std::string existing = dir, rest;
    std::optional<std::string> real = realPath(existing);
    // Moves missing trailing names from existing to rest until a directory is found. With only
    // /home/u present, "/home/u/a/b" gives rest "/b", then "/a/b", and existing ends as "/home/u".
    // Errors other than ENOENT end the search with "".
    while (!real && errno == ENOENT) {
        while (existing.size() > 1 && existing.back() == '/')
            existing.pop_back();
        const std::size_t slash = existing.rfind('/');
        // A relative name with no slash left has no parent to try, so real stays unset and the
        // result is "".
        if (slash == std::string::npos || existing.empty() || existing == "/") break;
        rest = existing.substr(slash) + rest;
        existing = slash == 0 ? "/" : existing.substr(0, slash);
        real = realPath(existing);
    }
    if (!real) return "";
    // The real path has no links left, so its directories are the ones that count.
    for (std::string p = *real;;) {
        if (!trustedDirectory(p)) return "";
        if (p == "/") break;
        const std::size_t slash = p.rfind('/');
        // The parent of "/home" is "/", not the empty text before its slash; without this the walk
        // would miss its end.
        p = slash == 0 ? "/" : p.substr(0, slash);
    }
    // With the root as the nearest directory, rest "/x" is returned alone, as joining them would
    // give "//x".
    return *real == "/" && !rest.empty() ? rest : *real + rest;
}

bool PrivateTempDirMayGo(const std::string& dir, bool holdsInstanceLock) {
    if (dir.empty() || !IsPrivateDir(dir)) return false;
    std::string name = dir;
    while (name.size() > 1 && name.back() == '/')
        name.pop_back();
    // "/run/orb-1000/" has lost its slash by now and leaves "orb-1000". Without any slash rfind
    // gives npos, which plus 1 is 0, so the whole name stays.
    name = name.substr(name.rfind('/') + 1);
    const bool shared = name == "orb-" + std::to_string(::getuid());
    return holdsInstanceLock || !shared;
}

void RemovePrivateTempDir(const std::string& dir, bool holdsInstanceLock) {
    if (PrivateTempDirMayGo(dir, holdsInstanceLock)) ::rmdir(dir.c_str());
}

StartPath DecideStart(bool locationsSetUp, bool anotherViewerRuns) {
    if (!locationsSetUp) return StartPath::FirstRun;
    return anotherViewerRuns ? StartPath::HandOff : StartPath::Viewer;
}

InstanceLock::Result InstanceLock::Acquire(const std::string& runtimeDir,
                                           const std::string& workingDir) {
    Result r;
    if (runtimeDir.empty()) return r;
    const std::string path = lockFile(runtimeDir);
    // No O_TRUNC: a second start would wipe the running viewer's directory before learning that
    // the lock is taken. O_CLOEXEC matters because an flock lasts while any copy of the descriptor
    // is open, so a program started by the viewer could otherwise hold it on.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return r;
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Read before close, which may change errno. Any other error leaves both members unset, as
        // a failed open does.
        r.anotherViewer = errno == EWOULDBLOCK;
        ::close(fd);
        return r;
    }
    // The descriptor belongs to the lock from here on, and its destructor closes it.
    r.lock.reset(new InstanceLock(fd));
    // Only the holder writes, so a reader sees the directory of the viewer that runs; a
    // partial one would mislead a second start, an empty file tells it nothing.
    const bool written = ::ftruncate(fd, 0) == 0 && writeAll(fd, workingDir);
    if (!written) {
        [[maybe_unused]] const int emptied = ::ftruncate(fd, 0);
    }
    return r;
}

// Does not test the lock, so the text tells where a holder worked, not that it still runs;
// anotherViewer from Acquire tells that.
std::optional<std::string> InstanceLock::RunningViewerDir(const std::string& runtimeDir) {
    const int fd = ::open(lockFile(runtimeDir).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    std::string dir;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        dir.append(buf, static_cast<std::size_t>(n));
        if (dir.size() > 65536) break; // no directory is that long
    }
    ::close(fd);
    if (dir.empty() || dir.front() != '/') return std::nullopt;
    return dir;
}

// Closing the descriptor gives up the flock; the file itself stays for the next Acquire to lock
// and overwrite.
InstanceLock::~InstanceLock() {
    ::close(fd_);
}

} // namespace orb::state
