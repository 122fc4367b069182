// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/private_dir.h"
#include "platform/files/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace files {
bool IsPrivateDir(const std::string& dir) {
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

std::string PrivateTempDir(const std::string& base) {
    std::string dir = JoinPath(base, "orb-" + std::to_string(::getuid()));
    ::mkdir(dir.c_str(), 0700);
    if (IsPrivateDir(dir)) return dir;
    // Someone else has the name: a fresh directory of our own instead.
    std::string tmpl = JoinPath(base, "orb-XXXXXX");
    if (::mkdtemp(tmpl.data())) return tmpl;
    return "";
}

std::string RuntimeDirAmong(const RuntimePlaces& places) {
    if (!places.xdgRuntimeDir.empty() && IsPrivateDir(places.xdgRuntimeDir))
        return places.xdgRuntimeDir;
    if (!places.systemRuntimeDir.empty() && IsPrivateDir(places.systemRuntimeDir))
        return places.systemRuntimeDir;
    // Never a fresh directory of its own: every start of the user's must find the lock of the
    // viewer that runs, and none may leave a directory behind.
    if (!places.tmp.empty()) {
        const std::string shared = JoinPath(places.tmp, "orb-" + std::to_string(::getuid()));
        ::mkdir(shared.c_str(), 0700);
        if (IsPrivateDir(shared)) return shared;
    }
    if (!places.cacheHome.empty()) {
        // Someone else has the name under /tmp: ORB's folder in the user's own cache.
        ::mkdir(places.cacheHome.c_str(), 0700);
        const std::string own = JoinPath(places.cacheHome, "orb");
        ::mkdir(own.c_str(), 0700);
        if (IsPrivateDir(own)) return own;
    }
    return "";
}

std::string RuntimeDir() {
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    RuntimePlaces places;
    places.xdgRuntimeDir = env("XDG_RUNTIME_DIR");
    places.systemRuntimeDir = "/run/user/" + std::to_string(::getuid());
    places.tmp = "/tmp";
    places.cacheHome = env("XDG_CACHE_HOME");
    if (places.cacheHome.empty() && !env("HOME").empty())
        places.cacheHome = JoinPath(env("HOME"), ".cache");
    return RuntimeDirAmong(places);
}

} // namespace files
