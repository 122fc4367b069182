// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/interpreter.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/text/language.h"
#include "platform/text/translate.h"

namespace setup {
namespace {

// What the interpreter says on standard error when a line fails.
constexpr const char* kAccessDenied = ORB_TEXT("kelcmd", "Access is denied.\n");
constexpr const char* kFileNotFound = ORB_TEXT("kelcmd", "File Not Found\n");
constexpr const char* kPathNotFound =
    ORB_TEXT("kelcmd", "The system cannot find the path specified.\n");

void tell(const char* message) {
    std::fputs(text::Say("kelcmd", message).c_str(), stderr);
}

char fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = fold(c);
    return r;
}

std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

std::string join(const std::string& dir, std::string_view name) {
    std::string path = dir;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

// Name order: case folded first, so "Beta" sorts between "alpha" and "gamma"; bytes decide
// between names that differ only in case.
bool nameBefore(const std::string& a, const std::string& b) {
    const std::string la = lower(a), lb = lower(b);
    return la != lb ? la < lb : a < b;
}

// Kernel file systems whose "files" are processes, devices and settings, not programs.
// Reading some of them blocks or never ends.
bool virtualFileSystem(long type) {
    constexpr long kConfigFs = 0x62656570, kFuseCtl = 0x65735543, kMqueue = 0x19800202;
    constexpr long kinds[] = {
        PROC_SUPER_MAGIC,    SYSFS_MAGIC,   DEVPTS_SUPER_MAGIC, CGROUP_SUPER_MAGIC,
        CGROUP2_SUPER_MAGIC, DEBUGFS_MAGIC, TRACEFS_MAGIC,      SECURITYFS_MAGIC,
        PSTOREFS_MAGIC,      BPF_FS_MAGIC,  HUGETLBFS_MAGIC,    BINFMTFS_MAGIC,
        EFIVARFS_MAGIC,      SELINUX_MAGIC, SMACK_MAGIC,        NSFS_MAGIC,
        AUTOFS_SUPER_MAGIC,  kConfigFs,     kFuseCtl,           kMqueue};
    return std::find(std::begin(kinds), std::end(kinds), type) != std::end(kinds);
}

// The directories of the running system that hold no installed files: /dev and /run are
// memory file systems like /tmp, so their type alone does not tell.
bool systemDirectory(const std::string& path) {
    return path == "/proc" || path == "/sys" || path == "/dev" || path == "/run";
}

struct Entries {
    std::vector<std::string> files; // matching names
    std::vector<std::string> directories;
};

bool isDirectoryEntry(int dirFd, const dirent* e, bool& isLink) {
    isLink = e->d_type == DT_LNK;
    if (e->d_type == DT_DIR) return true;
    if (e->d_type != DT_UNKNOWN) return false;
    struct stat st {};
    if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    isLink = S_ISLNK(st.st_mode);
    return S_ISDIR(st.st_mode);
}

// False when the directory cannot be read or is not worth reading.
bool readDirectory(const std::string& path, std::string_view pattern, Entries& out) {
    if (systemDirectory(path)) return false;
    DIR* d = ::opendir(path.c_str());
    if (!d) return false;
    const int fd = ::dirfd(d);
    struct statfs fs {};
    if (::fstatfs(fd, &fs) == 0 && virtualFileSystem(static_cast<long>(fs.f_type))) {
        ::closedir(d);
        return false;
    }
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == ".." || name.find_first_of("\r\n") != std::string_view::npos)
            continue;
        bool isLink = false;
        if (isDirectoryEntry(fd, e, isLink)) {
            out.directories.emplace_back(name);
            continue;
        }
        if (!PatternMatches(name, pattern)) continue;
        // A link to a directory is neither a file nor followed.
        struct stat target {};
        if (isLink && ::fstatat(fd, e->d_name, &target, 0) == 0 && S_ISDIR(target.st_mode))
            continue;
        out.files.emplace_back(name);
    }
    ::closedir(d);
    std::sort(out.files.begin(), out.files.end(), nameBefore);
    std::sort(out.directories.begin(), out.directories.end(), nameBefore);
    return true;
}

void writeLine(std::FILE* out, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), out);
    std::fwrite("\r\n", 1, 2, out);
}

// Without the "/" at the end, except for the root of the file system.
std::string withoutSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::string RootDirectory() {
    const char* env = std::getenv(kRootVariable);
    std::string root = env && *env ? env : "/";
    if (root.front() != '/') {
        // Made absolute once, so a change of directory later does not move the root.
        char here[4096];
        if (::getcwd(here, sizeof here)) root = join(here, root);
    }
    if (root.back() != '/') root += '/';
    return root;
}

bool PatternMatches(std::string_view name, std::string_view pattern) {
    // The last "*" and where its run stopped: on a mismatch the star takes one byte more.
    std::size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || fold(pattern[p]) == fold(name[n]))) {
            ++n, ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

long ListMatching(const std::string& dir, std::string_view pattern, bool subdirectories,
                  std::FILE* out) {
    long lines = 0;
    // Depth first without recursion: a deep tree costs memory, never the stack.
    std::vector<std::string> pending{withoutSlash(dir)};
    while (!pending.empty()) {
        const std::string path = std::move(pending.back());
        pending.pop_back();
        Entries entries;
        if (!readDirectory(path, pattern, entries)) continue;
        for (const std::string& name : entries.files) {
            writeLine(out, subdirectories ? join(path, name) : name);
            ++lines;
        }
        if (!subdirectories) break;
        for (auto it = entries.directories.rbegin(); it != entries.directories.rend(); ++it)
            pending.push_back(join(path, *it));
    }
    return lines;
}

Interpreter::Interpreter(std::string root, std::string outputDir)
    : root_(withoutSlash(std::move(root))), cwd_(root_),
      outputDir_(withoutSlash(std::move(outputDir))) {}

void Interpreter::run(std::string_view batch) {
    std::size_t start = 0;
    while (!exited_ && start <= batch.size()) {
        std::size_t end = batch.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = batch.size();
        command(batch.substr(start, end - start));
        start = end + (batch.substr(end, 2) == "\r\n" ? 2 : 1);
    }
}

bool Interpreter::command(std::string_view line) {
    line = trimmed(line);
    if (!line.empty() && line.front() == '@') line = trimmed(line.substr(1));
    if (line.empty()) return true;
    // The command word ends where its letters do: "cd\" and "dir/b" are commands too.
    std::size_t n = 0;
    while (n < line.size() &&
           ((line[n] >= 'a' && line[n] <= 'z') || (line[n] >= 'A' && line[n] <= 'Z')))
        ++n;
    const std::string word = lower(line.substr(0, n));
    const std::string_view rest = trimmed(line.substr(n));
    if (word == "cd" || word == "chdir") return cd(rest);
    if (word == "dir") return dir(rest);
    if (word == "exit") {
        exited_ = true;
        return true;
    }
    if (word == "rem") return true;
    std::fputs(
        text::Arg(text::Say("kelcmd", "'%1' is not a command this interpreter knows.\n"), {line})
            .c_str(),
        stderr);
    return false;
}

std::string Interpreter::resolve(std::string_view batchPath) const {
    std::string p(batchPath);
    std::replace(p.begin(), p.end(), '\\', '/');
    // Relative to the root, so that ".." stops at the root as it does at a drive's.
    std::string relative = p.starts_with('/') ? p : cwd_.substr(root_.size()) + "/" + p;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t slash = relative.find('/', start);
        if (slash == std::string::npos) slash = relative.size();
        const std::string part = relative.substr(start, slash - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string path = root_;
    for (const std::string& part : parts)
        path = join(path, part);
    return path;
}

bool Interpreter::cd(std::string_view argument) {
    if (argument.empty()) {
        std::printf("%s\n", cwd_.c_str());
        return true;
    }
    const std::string target = resolve(argument);
    if (!isDirectory(target)) {
        tell(kPathNotFound);
        return false;
    }
    cwd_ = target;
    return true;
}

bool Interpreter::dir(std::string_view arguments) {
    // ">FILE" sends the listing to FILE, ">>FILE" adds it at FILE's end.
    std::string target;
    bool append = false;
    if (const auto gt = arguments.find('>'); gt != std::string_view::npos) {
        std::string_view to = arguments.substr(gt + 1);
        if (!to.empty() && to.front() == '>') {
            append = true;
            to.remove_prefix(1);
        }
        target = std::string(trimmed(to));
        arguments = arguments.substr(0, gt);
    }

    // Switches may stand apart ("/b /s"), together ("/b/s") or after the path ("*.exe/s").
    bool subdirectories = false;
    std::string path;
    std::size_t start = 0;
    while (start < arguments.size()) {
        std::size_t end = arguments.find_first_of(" \t", start);
        if (end == std::string_view::npos) end = arguments.size();
        std::string_view token = arguments.substr(start, end - start);
        start = end + 1;
        const auto slash = token.find('/');
        if (slash != 0 && !token.empty()) path = std::string(token.substr(0, slash));
        if (slash == std::string_view::npos) continue;
        for (std::string_view sw = token.substr(slash + 1);;) {
            const auto next = sw.find('/');
            const std::string name = lower(sw.substr(0, next));
            if (name == "s")
                subdirectories = true;
            else if (name != "b") {
                std::fputs(
                    text::Arg(text::Say("kelcmd", "Invalid switch - \"%1\".\n"), {name}).c_str(),
                    stderr);
                return false;
            }
            if (next == std::string_view::npos) break;
            sw = sw.substr(next + 1);
        }
    }

    // A directory lists all it holds; otherwise the last part is the pattern.
    std::string directory = cwd_, pattern = "*";
    if (!path.empty()) {
        const std::string resolved = resolve(path);
        if (isDirectory(resolved)) {
            directory = resolved;
        } else {
            const auto cut = resolved.rfind('/');
            directory = withoutSlash(resolved.substr(0, cut + 1));
            pattern = resolved.substr(cut + 1);
        }
    }

    if (target.empty()) {
        if (ListMatching(directory, pattern, subdirectories, stdout) == 0) tell(kFileNotFound);
        return true;
    }

    // Only a bare name, in the output folder: no path can lead the listing anywhere else.
    if (target == "." || target == ".." || target.find_first_of("/\\") != std::string::npos) {
        tell(kAccessDenied);
        return false;
    }
    const std::string file = join(outputDir_, target);
    return append ? appendListing(file, directory, pattern, subdirectories)
                  : writeListing(file, directory, pattern, subdirectories);
}

// The old file goes at once, as a shell's redirection empties it; the listing is written
// under a fresh name beside it and renamed into place when it is complete, so a reader finds
// nothing or the whole listing. Whatever stood at the name, a link or a FIFO, is replaced,
// never followed or opened.
bool Interpreter::writeListing(const std::string& file, const std::string& directory,
                               const std::string& pattern, bool subdirectories) {
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
        tell(kAccessDenied);
        return false;
    }
    std::string temporary = join(outputDir_, ".kelcmd-XXXXXX");
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    std::FILE* out = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!out) {
        if (fd >= 0) ::close(fd);
        tell(kAccessDenied);
        return false;
    }
    ::fchmod(fd, 0600);
    const long lines = ListMatching(directory, pattern, subdirectories, out);
    const bool written = std::fclose(out) == 0 && ::rename(temporary.c_str(), file.c_str()) == 0;
    if (!written) ::unlink(temporary.c_str());
    if (lines == 0) tell(kFileNotFound);
    return written;
}

bool Interpreter::appendListing(const std::string& file, const std::string& directory,
                                const std::string& pattern, bool subdirectories) {
    const int fd = ::open(
        file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    struct stat st {};
    std::FILE* out =
        fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::fdopen(fd, "ab") : nullptr;
    if (!out) {
        if (fd >= 0) ::close(fd);
        tell(kAccessDenied);
        return false;
    }
    const long lines = ListMatching(directory, pattern, subdirectories, out);
    if (lines == 0) tell(kFileNotFound);
    return std::fclose(out) == 0;
}

namespace {

// The folder the batch file is in, as an absolute path, so that "cd" does not move it; ""
// when the working directory cannot be named.
std::string batchFolder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == 0) return path.substr(0, 1);
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    if (!path.empty() && path.front() == '/') return folder;
    char here[4096];
    if (!::getcwd(here, sizeof here)) return {};
    return folder.empty() ? std::string(here) : join(here, folder);
}

} // namespace

bool RunBatchFile(const std::string& path, const std::string& root) {
    const std::string folder = batchFolder(path);
    if (folder.empty()) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Shared, so that a look from UMASetup, which asks for the lock alone, sees it taken.
    while (::flock(fd, LOCK_SH) != 0 && errno == EINTR) {
    }
    std::string text;
    char buf[4096];
    ssize_t got;
    while ((got = ::read(fd, buf, sizeof buf)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0) text.append(buf, static_cast<std::size_t>(got));
    Interpreter(root, folder).run(text);
    ::close(fd); // and with it the lock
    return got == 0;
}

bool BatchRunning(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return taken;
}

} // namespace setup
