// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// JIDs written as text (link Tags, tree keys, the -jid flag, picture tags).
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/text/vbstring.h"

namespace orb::state {

// The leading number of text rounded to a JID; nullopt when it does not fit in 32 bits.
inline std::optional<std::int32_t> JIDFromText(std::string_view text) {
    const double v = text::Val(text);
    if (!text::CLngFits(v)) return std::nullopt;
    return text::CLng(v);
}

} // namespace orb::state
