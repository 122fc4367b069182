// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loader's side of the hand-over: the invocation text goes into "ORBTopic.dat", where the
// running viewer's poll picks it up.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace loader {

inline constexpr std::string_view kHandOverFileName = "ORBTopic.dat";
// The viewer reads no larger file; one at the name is no request and never goes away.
inline constexpr std::int64_t kHandOverLimit = 64 * 1024;
// How long an unread request of an earlier start may keep this one waiting.
inline constexpr std::chrono::milliseconds kClaimWait{3000};

struct HandOverResult {
    enum Outcome {
        Written,   // the file holds this request
        Failed,    // the file could not be written: error
        Blocked,   // a file this start cannot replace stands at the name
        Unclaimed, // an earlier request was still unread when the wait ended
    };
    Outcome outcome = Written;
    int error = 0;               // Failed: the errno of the step that failed
    std::string path;            // the hand-over file
    bool foreign = false;        // Blocked, Unclaimed: the file belongs to another user
    bool tooLarge = false;       // Blocked: larger than kHandOverLimit
    std::string Message() const; // what to tell the user when not Written, one line
};

// Puts text into the hand-over file in dir (empty: the working directory): exactly those
// bytes, from the first byte, nothing before or after. An unread request of an earlier start
// is never replaced: this one waits until the viewer has claimed it, at most `wait`. What the
// viewer never takes is replaced where it may be (an empty file, a link, a FIFO), and named
// as Blocked where it may not (a file larger than any request, another user's in a folder
// with the sticky bit). Nothing of this start is left behind unless Written.
//
// The text goes into a new file beside it that is renamed to the name without replacing
// anything, so a poll reads a whole request or none, and two loaders never overwrite each
// other. The rename takes the place of whatever link stands at the name without following it.
HandOverResult WriteHandOver(const std::string& dir, std::string_view text,
                             std::chrono::milliseconds wait = kClaimWait);

} // namespace loader
