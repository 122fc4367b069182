// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/hdbpack/image.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace hdbpack {

// Holds the file as one byte string and gives access to it by record number. at() stretches the
// string with zeros and returns a reference into its storage, which any later growth may
// invalidate. appendText() pads to a record start and adds bytes from there, and write() puts the
// whole string on disk.
Record& Image::at(std::int64_t recno) {
    if (recno < 1 || recno > INT32_MAX) throw std::out_of_range("record number out of range");
    auto end = static_cast<std::size_t>(recno) * files::kRecordLength;
    if (bytes_.size() < end) bytes_.resize(end, '\0');
    // Record is an array of bytes with no padding, so it can alias the image's storage.
    static_assert(sizeof(Record) == files::kRecordLength);
    return *reinterpret_cast<Record*>(bytes_.data() + end - files::kRecordLength);
}

std::int32_t Image::nextRecord() const {
    return static_cast<std::int32_t>(recordCount() + 1);
}

std::int32_t Image::appendText(std::string_view text) {
    std::int32_t recno = nextRecord();
    bytes_.resize(static_cast<std::size_t>(files::RecordOffset(recno)), '\0');
    bytes_.append(text);
    return recno;
}

bool Image::write(const std::string& path) const {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const char* p = bytes_.data();
    std::size_t left = bytes_.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so EIO stands in for it.
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            // close() may change errno, so the cause of the failed write is put back for the
            // caller to report.
            errno = error;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // A full disk may only show at close.
    return ::close(fd) == 0;
}

} // namespace hdbpack
