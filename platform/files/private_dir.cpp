// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/private_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace files {
namespace {

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

} // namespace

bool IsPrivateDir(const std::string& dir) {
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

std::string PrivateTempDir(const std::string& base) {
    std::string dir = withSlash(base) + "orb-" + std::to_string(::getuid());
    ::mkdir(dir.c_str(), 0700);
    if (IsPrivateDir(dir)) return dir;
    // Someone else has the name: a fresh directory of our own instead.
    std::string tmpl = withSlash(base) + "orb-XXXXXX";
    if (::mkdtemp(tmpl.data())) return tmpl;
    return "";
}

std::string RuntimeDir() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && IsPrivateDir(runtime)) return runtime;
    return PrivateTempDir("/tmp");
}

} // namespace files
