#include "viewer/state/handover.h"

#include <cerrno>
#include <cstdint>
#include <limits>
#include <unistd.h>

#include "platform/files/files.h"

namespace orb::state {

std::optional<std::string> ScanHandOver(ViewerState& state, const std::string& dir) {
    std::string path(kHandOverFileName);
    if (!dir.empty()) path = (dir.back() == '/' ? dir : dir + "/") + path;

    if (auto size = files::FileLen(path)) {
        // A size that no 32-bit length can hold is no invocation text; it is left alone.
        if (*size > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
        state.gHandOverLen = static_cast<std::int32_t>(*size);
    }
    if (state.gHandOverLen <= 0) return std::nullopt;

    auto text = files::ReadBytes(path, 0, state.gHandOverLen);
    if (!text) return std::nullopt;
    state.gHandOver = std::move(*text);

    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return std::nullopt;

    std::string handed = state.gHandOver;
    state.gHandOverLen = 0;
    return handed;
}

} // namespace orb::state
