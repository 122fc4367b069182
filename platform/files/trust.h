// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a program or a library may be run or loaded as the reader. Whoever can change the
// file, or rename anything in a folder on its way, decides what runs, so the one rule is: an
// absolute path without control characters, naming a regular file owned by root or the
// reader, and neither it nor any folder it is reached through writable by group or others.
// A sticky folder such as /tmp counts as writable by others: anyone may have put the name
// there. Links are followed, and the folders of the link and of its target both count.
//
// The path is walked one name at a time through descriptors, so the file that was checked is
// the file that is opened, whatever is renamed meanwhile.
#include <sys/types.h>
#include <unistd.h>

#include <string>

namespace files {

enum class Distrust {
    None,
    Relative,         // not an absolute path
    ControlCharacter, // a byte below 0x20, or 0x7F
    Unreachable,      // it, or a folder on its way, cannot be looked at (see error)
    TooManyLinks,
    NotRegular,
    NotExecutable,
    ForeignOwner,   // belongs to neither root nor the reader
    GroupWritable,  // its group may change it
    OthersWritable, // every user may change it
    Sticky,         // a shared folder such as /tmp
};

// What the check found: the first problem on the way from "/" to the file.
struct TrustCheck {
    Distrust problem = Distrust::None;
    std::string at; // the file or folder at fault, as reached
    int error = 0;  // the system's error for Unreachable
    uid_t owner = 0;
    bool trusted() const { return problem == Distrust::None; }
};

// Run: a program, so it must be executable too. Load: a library.
enum class TrustFor { Run, Load };

// Checks path as something to run or load as `reader` (the user who starts it).
TrustCheck CheckTrusted(const std::string& path, TrustFor use, uid_t reader = ::getuid());

// The same check, keeping the file open when it passes: `fd` receives a descriptor of it
// (O_PATH, close-on-exec) for the caller to load through and close; -1 when it fails.
TrustCheck OpenTrusted(const std::string& path, TrustFor use, int& fd, uid_t reader = ::getuid());

// The problem in words, naming where it is: "/tmp is a shared folder that every user can add
// to". "" when there is none.
std::string Describe(const TrustCheck& check);

} // namespace files
