// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loader's side of the hand-over: the invocation text goes into "ORBTopic.dat", where the
// running viewer's poll picks it up.
#include <string>
#include <string_view>

namespace loader {

inline constexpr std::string_view kHandOverFileName = "ORBTopic.dat";

// Replaces the hand-over file in dir (empty: the working directory) by one that holds exactly
// text, one byte per character from the first byte, nothing before or after. Returns 0, or
// the errno of the step that failed; the earlier file is then left as it was.
//
// The text goes into a new file beside it that is renamed over the name, so a poll that opens
// the name reads the whole earlier file or the whole new one, never a half-written one. The
// rename replaces whatever stands at the name, a planted link included, without following it.
int WriteHandOver(const std::string& dir, std::string_view text);

} // namespace loader
