// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The running viewer's side of the hand-over: a second start leaves its invocation text in
// "ORBTopic.dat" and each tick of tmrFileScan takes it from there.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "viewer/state/viewer_state.h"

namespace orb::state {

inline constexpr std::string_view kHandOverFileName = "ORBTopic.dat";
// No invocation text is longer; a larger file is no request and is never read.
inline constexpr std::int64_t kHandOverLimit = 64 * 1024;

// Whether a regular file at the hand-over name is one the viewer takes: the reader's own,
// and no larger than kHandOverLimit. Any other stays where it is, neither read nor deleted.
bool TakeableHandOver(uid_t owner, std::int64_t size);

// One tick of tmrFileScan against the hand-over file in dir (empty: the current working
// directory). Returns the text to pass to ORBinit, after which gHandOverLen is 0 again; or
// nothing, when there is no hand-over this tick.
//
// gHandOverLen takes the file's size when a regular file that TakeableHandOver allows has the
// name and keeps its value otherwise; a size of 0 or less ends the tick, so an empty file is
// neither read nor deleted. The file is then claimed (renamed to a name of this process's in the
// same directory) before it is read and deleted, so a hand-over that arrives in the meantime waits
// for the next tick instead of being deleted unread. The text is the claimed file's bytes; what
// turns out empty or no regular file once claimed goes back under its name and is not passed on,
// and so is nothing that cannot be claimed: the former would hand over the previous tick's text
// again, the latter the same text on every tick.
std::optional<std::string> ScanHandOver(ViewerState& state, const std::string& dir = {});

} // namespace orb::state
