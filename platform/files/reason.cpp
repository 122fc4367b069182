// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/reason.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/text/translate.h"

namespace files {

std::string ErrorText(int error) {
    return std::strerror(error);
}

std::string WhyUnreadable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return ErrorText(errno);
    if (S_ISDIR(st.st_mode)) return ErrorText(EISDIR);
    if (!S_ISREG(st.st_mode)) return text::Tr("files", "Not a regular file");
    // Non-blocking, so that asking about a file never waits on it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return ErrorText(errno);
    ::close(fd);
    return {};
}

} // namespace files
