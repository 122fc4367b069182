// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/trust.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>

#include <cerrno>
#include <deque>
#include <utility>
#include <vector>

#include "platform/files/reason.h"
#include "platform/text/translate.h"

namespace files {
namespace {

// As the kernel allows: a path that needs more links than this is refused.
constexpr int kMaxLinks = 40;

// Sole owner of a descriptor, with -1 for none. Declaring the moves leaves the class without
// copies, so no copy can close the same number twice, and walk's early returns close what they
// hold.
class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) reset(std::exchange(o.fd_, -1));
        return *this;
    }
    ~Fd() { reset(); }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

  private:
    int fd_;
};

// Empty parts vanish, so leading, doubled and trailing slashes add no name: "/usr//bin/" gives
// "usr" and "bin". "." and ".." are kept for walk to handle.
std::deque<std::string> namesOf(const std::string& path) {
    std::deque<std::string> names;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) names.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return names;
}

std::string joined(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

// "/usr/bin" gives "/usr"; "/usr" and "/" both give "/", so ".." at the root stays there, as in
// the kernel.
std::string parentOf(const std::string& dir) {
    const std::size_t slash = dir.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : dir.substr(0, slash);
}

TrustCheck problem(Distrust what, std::string at, int error = 0, uid_t owner = 0) {
    return {what, std::move(at), error, owner};
}

// Who may change what `st` describes, and whether it is shared like /tmp.
TrustCheck ownership(const struct stat& st, const std::string& at, uid_t reader) {
    if (st.st_uid != 0 && st.st_uid != reader)
        return problem(Distrust::ForeignOwner, at, 0, st.st_uid);
    // Tested before the write bits, so a folder of mode 1777 is reported as shared rather than as
    // writable by everyone.
    if (S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) return problem(Distrust::Sticky, at);
    if (st.st_mode & S_IWOTH) return problem(Distrust::OthersWritable, at);
    if (st.st_mode & S_IWGRP) return problem(Distrust::GroupWritable, at);
    return {};
}

// Opens a folder met on the way and checks it.
TrustCheck enter(Fd& dir, const char* name, const std::string& at, uid_t reader) {
    // Opened relative to the folder already held, so renaming a parent cannot redirect the walk.
    // O_NOFOLLOW with O_DIRECTORY fails if the name has become a link since walk looked at it.
    Fd next(::openat(dir.get(), name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (next.get() < 0 || ::fstat(next.get(), &st) != 0)
        return problem(Distrust::Unreachable, at, errno);
    if (TrustCheck c = ownership(st, at, reader); !c.trusted()) return c;
    dir = std::move(next);
    return {};
}

// Resolves the path one name at a time instead of leaving it to the kernel, so that folders
// reached through links get the ownership test too. dir is the open folder and at its path with
// links already replaced; the two must move together. file is set only on success.
TrustCheck walk(const std::string& path, TrustFor use, uid_t reader, Fd& file) {
    if (path.empty() || path.front() != '/') return problem(Distrust::Relative, path);
    // unsigned char matters: as signed char, UTF-8 bytes from 0x80 up would be negative and count
    // as below 0x20.
    for (const unsigned char c : path)
        if (c < 0x20 || c == 0x7F) return problem(Distrust::ControlCharacter, path);

    Fd dir;
    std::string at = "/";
    const auto toRoot = [&]() {
        at = "/";
        Fd root(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat st {};
        if (root.get() < 0 || ::fstat(root.get(), &st) != 0)
            return problem(Distrust::Unreachable, at, errno);
        if (TrustCheck c = ownership(st, at, reader); !c.trusted()) return c;
        dir = std::move(root);
        return TrustCheck{};
    };
    if (TrustCheck c = toRoot(); !c.trusted()) return c;

    std::deque<std::string> names = namesOf(path);
    int links = 0;
    while (!names.empty()) {
        const std::string name = std::move(names.front());
        names.pop_front();
        if (name == ".") continue;
        if (name == "..") {
            // at holds no link names, so cutting off its last part names the same folder that ".."
            // opens from dir.
            const std::string up = parentOf(at);
            if (TrustCheck c = enter(dir, "..", up, reader); !c.trusted()) return c;
            at = up;
            continue;
        }
        const std::string here = joined(at, name);
        struct stat st {};
        if (::fstatat(dir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return problem(Distrust::Unreachable, here, errno);
        // Tested before asking whether names are left, so a link as the last name is followed too.
        // The count runs over the whole path, so a link to itself ends at the 41st step.
        if (S_ISLNK(st.st_mode)) {
            // Nobody can change a link, only replace it in its folder, which has been checked;
            // its target is walked like the rest of the path.
            if (++links > kMaxLinks) return problem(Distrust::TooManyLinks, here);
            // The spare bytes reveal a target longer than st_size said: with st_size 7 the buffer
            // holds 9, a count of 7 is accepted, and 8 or 9 is refused because the text may be
            // cut.
            std::vector<char> target(static_cast<std::size_t>(st.st_size) + 2);
            const ssize_t n = ::readlinkat(dir.get(), name.c_str(), target.data(), target.size());
            if (n < 0) return problem(Distrust::Unreachable, here, errno);
            if (static_cast<std::size_t>(n) >= target.size() - 1)
                return problem(Distrust::Unreachable, here, ENAMETOOLONG);
            const std::string to(target.data(), static_cast<std::size_t>(n));
            for (const unsigned char c : to)
                if (c < 0x20 || c == 0x7F) return problem(Distrust::ControlCharacter, here);
            std::deque<std::string> more = namesOf(to);
            // The target's names go before those still waiting: for /a/l/c with l linking to x/y,
            // the queue becomes x, y, c. A relative target continues from dir, the folder holding
            // the link; an absolute one starts again at the root.
            names.insert(names.begin(), more.begin(), more.end());
            if (!to.empty() && to.front() == '/')
                if (TrustCheck c = toRoot(); !c.trusted()) return c;
            continue;
        }
        if (!names.empty()) {
            if (!S_ISDIR(st.st_mode)) return problem(Distrust::Unreachable, here, ENOTDIR);
            if (TrustCheck c = enter(dir, name.c_str(), here, reader); !c.trusted()) return c;
            at = here;
            continue;
        }
        // The file itself, checked through the descriptor that is kept.
        Fd fd(::openat(dir.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0)
            return problem(Distrust::Unreachable, here, errno);
        // O_PATH with O_NOFOLLOW opens a link itself rather than failing, so a name that became a
        // link after fstatat is refused here.
        if (!S_ISREG(st.st_mode)) return problem(Distrust::NotRegular, here);
        if (TrustCheck c = ownership(st, here, reader); !c.trusted()) return c;
        if (use == TrustFor::Run && !(st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)))
            return problem(Distrust::NotExecutable, here);
        file = std::move(fd);
        return {};
    }
    // The path named a folder ("/usr/" or "/").
    return problem(Distrust::NotRegular, at);
}

std::string userName(uid_t uid) {
    struct passwd pw {};
    struct passwd* found = nullptr;
    // pw_name points into buf, so buf must outlive its use. An unknown uid leaves found null, and
    // the number is shown instead: "user 1234".
    std::vector<char> buf(16384);
    if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) == 0 && found)
        return text::Arg(text::Tr("files", "user %1"), {found->pw_name});
    return text::Arg(text::Tr("files", "user %1"), {std::to_string(uid)});
}

} // namespace

// The descriptor is O_PATH: it holds on to the checked file but cannot be read through directly.
// On success the caller owns it and must close it; otherwise fd is -1.
TrustCheck OpenTrusted(const std::string& path, TrustFor use, int& fd, uid_t reader) {
    Fd file;
    TrustCheck check = walk(path, use, reader, file);
    fd = check.trusted() ? file.release() : -1;
    return check;
}

TrustCheck CheckTrusted(const std::string& path, TrustFor use, uid_t reader) {
    Fd file;
    return walk(path, use, reader, file);
}

std::string Describe(const TrustCheck& c) {
    switch (c.problem) {
    case Distrust::None:
        return {};
    case Distrust::Relative:
        return text::Arg(text::Tr("files", "\"%1\" is not a full path from /"), {c.at});
    case Distrust::ControlCharacter:
        return text::Arg(text::Tr("files", "\"%1\" holds a control character"), {c.at});
    case Distrust::Unreachable:
        return c.at + ": " + ErrorText(c.error);
    case Distrust::TooManyLinks:
        // walk reports this case with error 0, so ELOOP is supplied here.
        return c.at + ": " + ErrorText(ELOOP);
    case Distrust::NotRegular:
        return text::Arg(text::Tr("files", "%1 is not a regular file"), {c.at});
    case Distrust::NotExecutable:
        return text::Arg(text::Tr("files", "%1 is not executable"), {c.at});
    case Distrust::ForeignOwner:
        return text::Arg(text::Tr("files", "%1 belongs to %2, who can change it"),
                         {c.at, userName(c.owner)});
    case Distrust::GroupWritable:
        return text::Arg(text::Tr("files", "%1 can be changed by the members of its group"),
                         {c.at});
    case Distrust::OthersWritable:
        return text::Arg(text::Tr("files", "%1 can be changed by every user"), {c.at});
    case Distrust::Sticky:
        return text::Arg(text::Tr("files", "%1 is a shared folder that every user can add to"),
                         {c.at});
    }
    return {};
}

} // namespace files
