// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/page/tempfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/text/vbstring.h"

namespace orb::page {

std::string TempFileName(std::string_view tmpDir, std::string_view timeOfDay,
                         std::string_view ext) {
    std::string name(tmpDir);
    name += "orb";
    name += text::Mid(timeOfDay, 7, 2);
    name += ext;
    return name;
}

namespace {

// Writes bytes beside path and renames them over it; with keepOpen, a read-only descriptor
// on what was written comes back (else 0 for success). -1 when nothing was written.
int writeReplacing(const std::string& path, std::string_view bytes, unsigned mode, bool keepOpen) {
    const auto slash = path.rfind('/');
    std::string scratch = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    // A leading dot keeps the scratch name out of the "orb??.*" clean-up pattern.
    scratch += ".orbXXXXXX";
    const int fd = ::mkostemp(scratch.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    bool ok = ::fchmod(fd, static_cast<mode_t>(mode & 0777)) == 0;
    while (ok && !bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    // Reopened through the descriptor, not by name: the scratch name is in a directory that
    // others may be able to write.
    int reader = -1;
    if (ok && keepOpen) {
        reader = ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_CLOEXEC);
        ok = reader >= 0;
    }
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(scratch.c_str(), path.c_str()) != 0) ok = false;
    if (ok) return keepOpen ? reader : 0;
    if (reader >= 0) ::close(reader);
    ::unlink(scratch.c_str());
    return -1;
}

} // namespace

bool WriteReplacing(const std::string& path, std::string_view bytes, unsigned mode) {
    return writeReplacing(path, bytes, mode, false) == 0;
}

int WriteReplacingKeepOpen(const std::string& path, std::string_view bytes, unsigned mode) {
    return writeReplacing(path, bytes, mode, true);
}

} // namespace orb::page
