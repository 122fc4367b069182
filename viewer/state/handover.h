#pragma once
// The running viewer's side of the hand-over: a second start leaves its invocation text in
// "ORBTopic.dat" and each tick of tmrFileScan takes it from there.
#include <optional>
#include <string>
#include <string_view>

#include "viewer/state/viewer_state.h"

namespace orb::state {

inline constexpr std::string_view kHandOverFileName = "ORBTopic.dat";

// One tick of tmrFileScan against the hand-over file in dir (empty: the current working
// directory). Returns the text to pass to ORBinit, after which gHandOverLen is 0 again; or
// nothing, when there is no hand-over this tick.
//
// gHandOverLen takes the file's size when the file exists and keeps its value otherwise; a
// size of 0 or less ends the tick, so an empty file is neither read nor deleted. The text is
// the first gHandOverLen bytes even when the writer has added more since. A file that can no
// longer be read, or cannot be deleted, is not passed on: the former would hand over the
// previous tick's text again, the latter the same text on every tick.
std::optional<std::string> ScanHandOver(ViewerState& state, const std::string& dir = {});

} // namespace orb::state
