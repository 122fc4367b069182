// SPDX-License-Identifier: GPL-3.0-or-later
#include "loader/handover.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace loader {

namespace {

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

} // namespace

int WriteHandOver(const std::string& dir, std::string_view text) {
    std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    const std::string target = prefix + std::string(kHandOverFileName);
    // mkostemp creates the file exclusively (never through a link at its name) with mode
    // 0600: the request may name private paths, and only the viewer of the same user reads it.
    // The leading dot keeps the unfinished file out of sight of a listing.
    std::string temporary = prefix + "." + std::string(kHandOverFileName) + ".XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return errno;

    int error = writeAll(fd, text);
    // No fsync: the viewer reads the file through the same system within seconds; a request
    // that a crash of the machine loses has nobody left to serve.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temporary.c_str());
    return error;
}

} // namespace loader
