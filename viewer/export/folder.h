// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A folder written whole: its content is made in a new folder beside it, which then takes its
// place at once, so a reader (or a web server) sees the old folder or the new one, never half
// of either, and a failure leaves what was there.
#include <functional>
#include <string>

namespace orb::exporting {

// How an existing, non-empty target is treated: replaced only when `ours` says it holds what
// an earlier run wrote; a folder of anything else is never touched.
struct FolderRules {
    std::function<bool(const std::string& folder)> ours;
    // Why a folder that is not ours is refused, after "DIR: ".
    std::string notOurs;
};

// fill writes into the folder it is given and returns "" or what went wrong. Returns "" when
// target now holds what fill wrote, else what went wrong, naming the folder.
std::string WriteFolder(const std::string& target, const FolderRules& rules,
                        const std::function<std::string(const std::string& folder)>& fill);

// "cannot write NAME: the system's reason for error", in the reader's language.
std::string CannotWrite(const std::string& name, int error);

} // namespace orb::exporting
