// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/export/folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/files/reason.h"
#include "platform/text/language.h"
#include "platform/text/translate.h"

namespace orb::exporting {
namespace fs = std::filesystem;

namespace {

// A new folder beside target, made with mkdir so the umask sets its permissions as for any
// folder the reader makes.
std::string makeBeside(const fs::path& target, int& error) {
    // Each try has its own name: for "/srv/out" and process 4242 the first is
    // "/srv/.out.new-4242-0", the next "/srv/.out.new-4242-1". The folder shares target's parent,
    // so the later renames normally stay inside one file system, which rename needs.
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const fs::path p =
            target.parent_path() / ("." + target.filename().string() + ".new-" +
                                    std::to_string(::getpid()) + "-" + std::to_string(attempt));
        if (::mkdir(p.c_str(), 0777) == 0) return p.string();
        // Only a taken name is worth another try; after another failure the next name would most
        // likely fail too.
        if (errno != EEXIST) {
            error = errno;
            return {};
        }
    }
    error = EEXIST;
    return {};
}

} // namespace

std::string WriteFolder(const std::string& targetText, const FolderRules& rules,
                        const std::function<std::string(const std::string& folder)>& fill) {
    fs::path target = fs::path(targetText).lexically_normal();
    if (!target.has_filename()) target = target.parent_path(); // "out/" names "out"
    if (target.empty() || target == "." || target == ".." || target.filename() == "..")
        return targetText + ": give the folder by a name of its own";
    std::error_code ec;
    // The status of the name itself, not of what it points to: a symbolic link to a folder is
    // refused below as no folder.
    const fs::file_status st = fs::symlink_status(target, ec);
    const bool exists = fs::exists(st);
    if (exists) {
        if (!fs::is_directory(st)) return targetText + ": it exists and is no folder";
        const bool empty = fs::is_empty(target, ec);
        if (ec) return targetText + ": " + ec.message();
        // Without an `ours` function a folder that holds anything is refused.
        if (!empty && !(rules.ours && rules.ours(target.string())))
            return targetText + ": " + rules.notOurs;
    }
    int error = 0;
    const std::string staging = makeBeside(target, error);
    if (staging.empty()) return targetText + ": " + files::ErrorText(error);
    const std::string why = fill(staging);
    if (!why.empty()) {
        fs::remove_all(staging, ec);
        return why;
    }
    // rename may put a folder over an empty one, so a missing and an empty target go the same way.
    // Emptiness is asked again because fill ran since the first look.
    if (!exists || fs::is_empty(target, ec)) {
        if (::rename(staging.c_str(), target.c_str()) == 0) return {};
    } else if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) ==
               0) {
        // The staging name now holds the earlier folder.
        fs::remove_all(staging, ec);
        return {};
    } else if (errno == EINVAL || errno == ENOSYS) {
        // A file system that cannot swap two names: the earlier folder steps aside first.
        const std::string old = staging + ".old";
        // When this first step fails, target still has its name and errno goes on to the common
        // exit below.
        if (::rename(target.c_str(), old.c_str()) == 0) {
            if (::rename(staging.c_str(), target.c_str()) == 0) {
                fs::remove_all(old, ec);
                return {};
            }
            // Kept before the rename back and the clean-up, which can both overwrite errno.
            error = errno;
            ::rename(old.c_str(), target.c_str());
            fs::remove_all(staging, ec);
            return targetText + ": " + files::ErrorText(error);
        }
    }
    // Reached from whichever rename failed last, so errno is read before remove_all can change it.
    error = errno;
    fs::remove_all(staging, ec);
    return targetText + ": " + files::ErrorText(error);
}

std::string CannotWrite(const std::string& name, int error) {
    return text::Arg(text::Say("orb::exporting", "cannot write %1: %2"),
                     {name, files::ErrorText(error)});
}

} // namespace orb::exporting
