// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/files.h"
#include "platform/files/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace files {
namespace {

// The file's length when fd is a regular file, else nullopt.
std::optional<std::int64_t> regularLength(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return st.st_size;
}

bool preadAll(int fd, std::int64_t offset, void* out, std::size_t length) {
    auto* p = static_cast<char*>(out);
    while (length > 0) {
        const ssize_t n = ::pread(fd, p, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false; // an error, or the file is shorter than it was
        p += n;
        offset += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

// length bytes at offset of a file that is size bytes long, checked before allocating so a
// bogus length costs nothing.
std::optional<std::string> readRange(int fd, std::int64_t size, std::int64_t offset,
                                     std::int64_t length) {
    if (offset < 0 || length < 0 || offset > size || length > size - offset) return std::nullopt;
    std::string data(static_cast<std::size_t>(length), '\0');
    if (!preadAll(fd, offset, data.data(), data.size())) return std::nullopt;
    return data;
}

// A regular file opened read-only, with its length: the descriptor, or -1 when the path names
// no regular file (or a link, when links are refused).
int openRegular(const std::string& path, FinalLink link, std::int64_t& size) {
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer, and a
    // device might wait for its line. Neither is a regular file, so neither is read.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (link == FinalLink::Refuse) flags |= O_NOFOLLOW;
    int fd;
    do {
        fd = ::open(path.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    const std::optional<std::int64_t> length = regularLength(fd);
    if (!length) {
        ::close(fd);
        return -1;
    }
    size = *length;
    return fd;
}

} // namespace

bool RecordFile::open(const std::string& path, FinalLink link) {
    close();
    std::int64_t size = 0;
    const int fd = openRegular(path, link, size);
    if (fd < 0) return false;
    fd_ = fd;
    path_ = path;
    length_ = size;
    return true;
}

void RecordFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_.clear();
    length_ = 0;
}

bool RecordFile::read(std::int64_t recno, Record& out) const {
    if (fd_ < 0 || recno < 1 || recno > length_ / static_cast<std::int64_t>(kRecordLength))
        return false;
    return preadAll(fd_, RecordOffset(recno), out.data(), out.size());
}

bool RecordFile::readAt(std::int64_t offset, void* out, std::size_t length) const {
    if (fd_ < 0 || offset < 0) return false;
    return preadAll(fd_, offset, out, length);
}

std::optional<std::string> RecordFile::readBytes(std::int64_t offset, std::int64_t length) const {
    if (fd_ < 0) return std::nullopt;
    return readRange(fd_, length_, offset, length);
}

std::optional<std::int64_t> FileLen(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return st.st_size;
}

std::optional<std::string> ReadBytes(const std::string& path, std::int64_t offset,
                                     std::int64_t length, FinalLink link) {
    if (offset < 0 || length < 0) return std::nullopt;
    std::int64_t size = 0;
    const int fd = openRegular(path, link, size);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> data = readRange(fd, size, offset, length);
    ::close(fd);
    return data;
}

std::optional<std::string> ReadFile(const std::string& path, FinalLink link) {
    std::int64_t size = 0;
    const int fd = openRegular(path, link, size);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> data = readRange(fd, size, 0, size);
    ::close(fd);
    return data;
}

bool NameMatches(const std::string& name, const std::string& pattern) {
    std::size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n, ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++, starN = n;
        } else if (starP != std::string::npos) {
            p = starP + 1, n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

int KillMatching(const std::string& dir, const std::string& pattern) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return 0;
    int count = 0;
    const std::string base = WithSlash(dir);
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == ".." || !NameMatches(name, pattern)) continue;
        struct stat st {};
        std::string full = base + name;
        if (::lstat(full.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && ::unlink(full.c_str()) == 0)
            ++count;
    }
    ::closedir(d);
    return count;
}

int WriteWhole(const std::string& path, std::string_view bytes, unsigned mode) {
    const auto slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string scratch;
    int fd = -1;
    // O_EXCL with a fresh name, so the umask sets the permissions as for any new file.
    for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        scratch = dir + ".~" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".part";
        fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    static_cast<mode_t>(mode & 0777));
        if (fd < 0 && errno != EEXIST) return errno;
    }
    if (fd < 0) return EEXIST;
    int error = 0;
    while (error == 0 && !bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            error = n < 0 ? errno : EIO;
        else
            bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    // A full disk may only show at the flush or the close.
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(scratch.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(scratch.c_str());
    return error;
}

} // namespace files
