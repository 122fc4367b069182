// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scratch directory in a place only this user (or root) can change, for programs and
// libraries the trust rule must accept: the system's temporary directory is shared, so
// nothing under it ever passes. Tried in order: the test program's own folder in the build
// tree, $XDG_RUNTIME_DIR, $HOME; the first where a probe program passes is taken.
//
// Also the other half of every refusal test: a file that belongs to another user. Root makes
// one with chown; anyone else checks as a reader who owns none of the files.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/files/trust.h"

namespace testsupport {

class TrustedDir {
  public:
    TrustedDir() {
        std::vector<std::string> bases{
            std::filesystem::read_symlink("/proc/self/exe").parent_path()};
        for (const char* env : {"XDG_RUNTIME_DIR", "HOME"})
            if (const char* v = ::getenv(env); v && *v) bases.emplace_back(v);
        for (const std::string& base : bases) {
            std::string tmpl = base + "/orb-trusted-XXXXXX";
            if (!::mkdtemp(tmpl.data())) continue;
            path_ = tmpl + "/";
            if (files::CheckTrusted(program("probe"), files::TrustFor::Run).trusted()) return;
            std::filesystem::remove_all(tmpl);
        }
        throw std::runtime_error("no folder that only this user can change: the build tree, "
                                 "$XDG_RUNTIME_DIR and $HOME can all be changed by others");
    }
    ~TrustedDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TrustedDir(const TrustedDir&) = delete;
    TrustedDir& operator=(const TrustedDir&) = delete;

    // With a trailing "/".
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }
    // A file with the given bytes and mode (whatever the umask), its folders made 0755.
    std::string write(const std::string& name, const std::string& bytes, mode_t mode = 0644) const {
        const std::filesystem::path p = file(name);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        ::chmod(p.c_str(), mode);
        return p.string();
    }
    // An executable script that exits at once.
    std::string program(const std::string& name) const {
        return write(name, "#!/bin/sh\nexit 0\n", 0755);
    }

  private:
    std::string path_;
};

// Makes `path` another user's and returns the reader to check it as: root gives the file away
// (the reader stays root); anyone else keeps it and checks as a reader who owns none of the
// files on the way.
inline uid_t GiveToAnotherUser(const std::string& path) {
    constexpr uid_t kAnother = 4242;
    if (::geteuid() == 0) {
        if (::chown(path.c_str(), kAnother, static_cast<gid_t>(-1)) != 0)
            throw std::runtime_error("chown " + path);
        return ::getuid();
    }
    return ::getuid() + 1;
}

} // namespace testsupport
