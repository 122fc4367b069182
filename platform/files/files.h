#pragma once
// Files as the programs use them: random-access 128-byte records, byte reads through a
// short-lived second handle, lengths and wildcard deletes.
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace files {

constexpr std::size_t kRecordLength = 128;
using Record = std::array<unsigned char, kRecordLength>;

// Byte position of record recno (1-based), in 64 bits so that no record number overflows it.
constexpr std::int64_t RecordOffset(std::int64_t recno) {
    return (recno - 1) * static_cast<std::int64_t>(kRecordLength);
}

// A file opened for random access with record length 128. Record n lives at byte (n-1)*128.
class RecordFile {
  public:
    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    ~RecordFile() { close(); }

    bool open(const std::string& path); // read-only; false when it cannot be opened
    void close();
    bool isOpen() const { return file_ != nullptr; }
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

  private:
    std::FILE* file_ = nullptr;
    std::string path_;
    std::int64_t length_ = 0;
};

// Length in bytes, or nullopt when the file does not exist or is not a regular file.
std::optional<std::int64_t> FileLen(const std::string& path);
// Reads length bytes at offset (0-based) through a handle opened and closed for the call.
// nullopt when the file cannot be opened or the range reaches past its end.
std::optional<std::string> ReadBytes(const std::string& path, std::int64_t offset,
                                     std::int64_t length);
// Whole file, or nullopt.
std::optional<std::string> ReadFile(const std::string& path);
// Deletes the files in dir whose names match pattern ('?' one byte, '*' any run); failures
// are ignored. Returns how many were deleted.
int KillMatching(const std::string& dir, const std::string& pattern);
// Glob-style match of a whole file name.
bool NameMatches(const std::string& name, const std::string& pattern);

} // namespace files
