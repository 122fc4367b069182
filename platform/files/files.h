// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files as the programs use them: random-access 128-byte records, byte reads, lengths and
// wildcard deletes. Every file is opened once, without waiting (a FIFO or device at the name
// cannot hold the program up), checked through its descriptor to be a regular file and read
// through that same descriptor, so what was checked is what is read. Descriptors never pass
// to a started program.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace files {

constexpr std::size_t kRecordLength = 128;
using Record = std::array<unsigned char, kRecordLength>;

// Byte position of record recno (1-based), in 64 bits so that no record number overflows it.
constexpr std::int64_t RecordOffset(std::int64_t recno) {
    return (recno - 1) * static_cast<std::int64_t>(kRecordLength);
}

// Whether a symbolic link as the last part of a path is followed. A path the user gave may
// well be a link; a file the program expects from another program of its own need not be.
enum class FinalLink { Follow, Refuse };

// A file opened for random access with record length 128. Record n lives at byte (n-1)*128.
class RecordFile {
  public:
    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    ~RecordFile() { close(); }

    // Read-only; false when the path names no regular file.
    bool open(const std::string& path, FinalLink link = FinalLink::Follow);
    void close();
    // Trades open files with other, so one can be checked before the other is closed.
    void swap(RecordFile& other) noexcept {
        std::swap(fd_, other.fd_);
        path_.swap(other.path_);
        std::swap(length_, other.length_);
    }
    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    std::int64_t length() const { return length_; }
    // Number of whole or partial records the file holds.
    std::int64_t recordCount() const {
        constexpr auto n = static_cast<std::int64_t>(kRecordLength);
        return (length_ + n - 1) / n;
    }
    // False for record numbers below 1 and for records that do not lie wholly inside the
    // file: a record past the end is unreadable, never zeros.
    bool read(std::int64_t recno, Record& out) const;
    // length bytes at offset (0-based) into out; false when they are not all there.
    bool readAt(std::int64_t offset, void* out, std::size_t length) const;
    // Whether length bytes at offset lie inside the file as it was opened.
    bool hasBytes(std::int64_t offset, std::int64_t length) const {
        return fd_ >= 0 && offset >= 0 && length >= 0 && offset <= length_ &&
               length <= length_ - offset;
    }
    // length bytes at offset; nullopt when the range reaches past the end of the file as it
    // was opened, which is checked before anything is allocated.
    std::optional<std::string> readBytes(std::int64_t offset, std::int64_t length) const;

  private:
    int fd_ = -1;
    std::string path_;
    std::int64_t length_ = 0;
};

// Length in bytes, or nullopt when the file does not exist or is not a regular file.
std::optional<std::int64_t> FileLen(const std::string& path);
// Reads length bytes at offset (0-based) through a handle opened and closed for the call.
// nullopt when the file cannot be opened or the range reaches past its end.
std::optional<std::string> ReadBytes(const std::string& path, std::int64_t offset,
                                     std::int64_t length, FinalLink link = FinalLink::Follow);
// Whole file, or nullopt.
std::optional<std::string> ReadFile(const std::string& path, FinalLink link = FinalLink::Follow);
// Deletes the files in dir whose names match pattern ('?' one byte, '*' any run); failures
// are ignored. Returns how many were deleted.
int KillMatching(const std::string& dir, const std::string& pattern);
// Writes a whole file: under a scratch name beside path, flushed, then renamed over it, so a
// failed write leaves what was there, whoever reads path finds all the old bytes or all the
// new ones, and a link or FIFO at path is replaced, never followed or opened. The file gets
// `mode` less the umask (0666: the usual permissions of a file the reader asked for). 0 when
// written, else the errno of the step that failed.
int WriteWhole(const std::string& path, std::string_view bytes, unsigned mode = 0666);
// Glob-style match of a whole file name.
bool NameMatches(const std::string& name, const std::string& pattern);

} // namespace files
