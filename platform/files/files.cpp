#include "platform/files/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

bool RecordFile::open(const std::string& path) {
    close();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return false;
    path_ = path;
    length_ = st.st_size;
    return true;
}

void RecordFile::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    path_.clear();
    length_ = 0;
}

bool RecordFile::read(std::int64_t recno, Record& out) const {
    if (!file_ || recno < 1 || recno > length_ / static_cast<std::int64_t>(kRecordLength))
        return false;
    if (::fseeko(file_, static_cast<off_t>(RecordOffset(recno)), SEEK_SET) != 0) return false;
    return std::fread(out.data(), 1, out.size(), file_) == out.size();
}

std::optional<std::int64_t> FileLen(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return st.st_size;
}

std::optional<std::string> ReadBytes(const std::string& path, std::int64_t offset,
                                     std::int64_t length) {
    if (offset < 0 || length < 0) return std::nullopt;
    auto size = FileLen(path);
    // Checked before allocating so a bogus length costs nothing.
    if (!size || offset > *size || length > *size - offset) return std::nullopt;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string data(static_cast<std::size_t>(length), '\0');
    bool ok = ::fseeko(f, static_cast<off_t>(offset), SEEK_SET) == 0 &&
              std::fread(data.data(), 1, data.size(), f) == data.size();
    std::fclose(f);
    if (!ok) return std::nullopt;
    return data;
}

std::optional<std::string> ReadFile(const std::string& path) {
    auto size = FileLen(path);
    if (!size) return std::nullopt;
    return ReadBytes(path, 0, *size);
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
    std::string base = dir.empty() ? "" : (dir.back() == '/' ? dir : dir + "/");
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

} // namespace files
