// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The controls of frmorb that a page layout touches besides the page itself: the viewport,
// the scroll bar, the two timers, the pointers, message boxes and the link control arrays.
// RecordingControls keeps what the layout did to them, for tests and tools.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orb::page {

// In the order a layout unloads them.
enum class LinkArray { lblJT, lblJN, butJB, imgJP, butAS, butQV };
inline constexpr std::array<LinkArray, 6> kLinkArrays{LinkArray::lblJT, LinkArray::lblJN,
                                                      LinkArray::butJB, LinkArray::imgJP,
                                                      LinkArray::butAS, LinkArray::butQV};
inline constexpr std::size_t Slot(LinkArray a) {
    return static_cast<std::size_t>(a);
}
std::string_view ArrayName(LinkArray a);
bool IsLabel(LinkArray a);

// What a layout sets on a loaded element. Buttons and images take only place, Tag and
// visibility; their pictures and sizes come from the template.
struct LinkElement {
    double Left = 0, Top = 0;
    std::string Tag;
    std::string Caption;         // labels
    std::uint32_t BackColor = 0; // labels
    std::string FontName;        // labels; bold and italic stay off, underline on
    double FontSize = 0;         // labels
    bool Visible = false;
    bool operator==(const LinkElement&) const = default;
};

// Label templates: dark blue jump labels, green note labels.
inline constexpr std::uint32_t kJumpLabelColour = 0xC00000u;
inline constexpr std::uint32_t kNoteLabelColour = 0x00C000u;

enum class MsgIcon { None, Critical };
inline constexpr int kPointerDefault = 0;
inline constexpr int kPointerHourglass = 11;

class PageControls {
  public:
    virtual ~PageControls() = default;

    virtual bool ViewportVisible() const = 0;        // picVP.Visible
    virtual double ViewportScaleWidth() const = 0;   // picVP.ScaleWidth
    virtual double ViewportScaleHeight() const = 0;  // picVP.ScaleHeight
    virtual void SetScrollMax(std::int32_t max) = 0; // vsbVP.Max
    virtual void SetFileScanEnabled(bool on) = 0;    // tmrFileScan.Enabled
    virtual void SetTextScanEnabled(bool on) = 0;    // tmrTextScan.Enabled
    virtual void SetMousePointer(int pointer) = 0;   // frmorb.MousePointer
    virtual void SetScreenPointer(int pointer) = 0;  // Screen.MousePointer
    // Modal, OK button only; timers keep ticking while it is open.
    virtual void MsgBox(std::string_view text, MsgIcon icon) = 0;

    // Control arrays: element 0 is the hidden template and is never unloaded.
    virtual std::int32_t Count(LinkArray a) const = 0; // loaded elements, template included
    // False when the element cannot be loaded (for one, when it already is).
    virtual bool Load(LinkArray a, std::int32_t index) = 0;
    virtual void Unload(LinkArray a, std::int32_t index) = 0;
    virtual void Place(LinkArray a, std::int32_t index, const LinkElement& e) = 0;
    // imgJP(index).Picture from a file; false when the file is no picture.
    virtual bool LoadPicture(std::int32_t index, const std::string& path) = 0;

    // The number of elements of each array the current layout has loaded.
    std::array<std::int32_t, 6> Counter{};
};

class RecordingControls : public PageControls {
  public:
    struct Element {
        bool Loaded = false;
        LinkElement Props;
        std::string Picture; // path loaded into an imgJP element
    };
    struct Message {
        std::string Text;
        MsgIcon Icon = MsgIcon::None;
    };

    RecordingControls();

    bool ViewportVisible() const override { return viewportVisible; }
    double ViewportScaleWidth() const override { return viewportScaleWidth; }
    double ViewportScaleHeight() const override { return viewportScaleHeight; }
    void SetScrollMax(std::int32_t max) override { scrollMax = max; }
    void SetFileScanEnabled(bool on) override { fileScan = on; }
    void SetTextScanEnabled(bool on) override { textScan = on; }
    void SetMousePointer(int p) override { mousePointer = p; }
    void SetScreenPointer(int p) override { screenPointer = p; }
    void MsgBox(std::string_view text, MsgIcon icon) override;

    std::int32_t Count(LinkArray a) const override;
    bool Load(LinkArray a, std::int32_t index) override;
    void Unload(LinkArray a, std::int32_t index) override;
    void Place(LinkArray a, std::int32_t index, const LinkElement& e) override;
    bool LoadPicture(std::int32_t index, const std::string& path) override;

    // Loaded elements of an array, template excluded, by index.
    std::vector<std::pair<std::int32_t, LinkElement>> Loaded(LinkArray a) const;
    const Element* At(LinkArray a, std::int32_t index) const;

    bool viewportVisible = true;
    double viewportScaleWidth = 5055;
    double viewportScaleHeight = 3195; // the designed viewport, inside its border
    std::int32_t scrollMax = 100;
    bool fileScan = true;
    bool textScan = false;
    int mousePointer = kPointerDefault;
    int screenPointer = kPointerDefault;
    std::vector<Message> messages;
    // Decides whether a file holds a picture; by default any file that exists does.
    std::function<bool(const std::string& path)> isPicture;

  private:
    std::array<std::deque<Element>, 6> arrays_; // in blocks: many links grow without copying
};

} // namespace orb::page
