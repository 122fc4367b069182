// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/page/controls.h"

#include <sys/stat.h>

namespace orb::page {

std::string_view ArrayName(LinkArray a) {
    switch (a) {
    case LinkArray::lblJT:
        return "lblJT";
    case LinkArray::lblJN:
        return "lblJN";
    case LinkArray::butJB:
        return "butJB";
    case LinkArray::imgJP:
        return "imgJP";
    case LinkArray::butAS:
        return "butAS";
    case LinkArray::butQV:
        return "butQV";
    }
    // No default case above, so a compiler that checks enum switches can flag a new enumerator;
    // only a value outside the enum gets here.
    return "";
}

bool IsLabel(LinkArray a) {
    return a == LinkArray::lblJT || a == LinkArray::lblJN;
}

// Slot 0 of each array starts loaded as the template, so a fresh array counts 1 and the layout's
// unload loop, 1 to Count - 1, does nothing.
RecordingControls::RecordingControls() {
    for (auto& arr : arrays_)
        arr.push_back(Element{true, {}, {}});
}

void RecordingControls::MsgBox(std::string_view text, MsgIcon icon) {
    messages.push_back({std::string(text), icon});
}

// The layout unloads by this count, which reaches every link only while loaded indices run from 1
// without gaps, as loadNext numbers them.
std::int32_t RecordingControls::Count(LinkArray a) const {
    std::int32_t n = 0;
    for (const auto& e : arrays_[Slot(a)])
        n += e.Loaded ? 1 : 0;
    return n;
}

bool RecordingControls::Load(LinkArray a, std::int32_t index) {
    if (index < 1) return false;
    auto& arr = arrays_[Slot(a)];
    // Loading 3 into a fresh array grows it from 1 slot to 4; slots 1 and 2 stay unloaded.
    if (static_cast<std::size_t>(index) >= arr.size())
        arr.resize(static_cast<std::size_t>(index) + 1);
    auto& e = arr[static_cast<std::size_t>(index)];
    // A duplicate load leaves the element untouched; loadNext turns the false into a layout
    // failure.
    if (e.Loaded) return false;
    e = Element{true, {}, {}};
    return true;
}

void RecordingControls::Unload(LinkArray a, std::int32_t index) {
    auto& arr = arrays_[Slot(a)];
    // The slot is blanked, not erased, so higher indices keep their places; index 0, the template,
    // is skipped.
    if (index >= 1 && static_cast<std::size_t>(index) < arr.size())
        arr[static_cast<std::size_t>(index)] = Element{};
}

void RecordingControls::Place(LinkArray a, std::int32_t index, const LinkElement& props) {
    auto& arr = arrays_[Slot(a)];
    if (index >= 1 && static_cast<std::size_t>(index) < arr.size() &&
        arr[static_cast<std::size_t>(index)].Loaded)
        arr[static_cast<std::size_t>(index)].Props = props;
}

bool RecordingControls::LoadPicture(std::int32_t index, const std::string& path) {
    auto& arr = arrays_[Slot(LinkArray::imgJP)];
    if (index < 1 || static_cast<std::size_t>(index) >= arr.size() ||
        !arr[static_cast<std::size_t>(index)].Loaded)
        return false;
    struct stat sb {};
    // Without an isPicture callback, any regular file passes and a directory does not.
    const bool ok =
        isPicture ? isPicture(path) : ::stat(path.c_str(), &sb) == 0 && S_ISREG(sb.st_mode);
    if (ok) arr[static_cast<std::size_t>(index)].Picture = path;
    return ok;
}

std::vector<std::pair<std::int32_t, LinkElement>> RecordingControls::Loaded(LinkArray a) const {
    std::vector<std::pair<std::int32_t, LinkElement>> out;
    const auto& arr = arrays_[Slot(a)];
    for (std::size_t i = 1; i < arr.size(); ++i)
        if (arr[i].Loaded) out.emplace_back(static_cast<std::int32_t>(i), arr[i].Props);
    return out;
}

// Slots that exist but are unloaded are returned too, so check Loaded. Growing the deque at its
// end leaves the pointer valid.
const RecordingControls::Element* RecordingControls::At(LinkArray a, std::int32_t index) const {
    const auto& arr = arrays_[Slot(a)];
    if (index < 0 || static_cast<std::size_t>(index) >= arr.size()) return nullptr;
    return &arr[static_cast<std::size_t>(index)];
}

} // namespace orb::page
