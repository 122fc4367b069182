// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/colour.h"

#include <QGuiApplication>

#include <utility>

namespace forms {

// The desktop palette is asked for only when a GUI application is running; otherwise a
// default-built QPalette stands in, so system colours still resolve.
std::optional<QColor> toQColor(std::uint32_t c) {
    return toQColor(c, qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                           ? QGuiApplication::palette()
                           : QPalette());
}

std::optional<QColor> toQColor(std::uint32_t c, const QPalette& p) {
    // A zero top byte marks a plain colour with red in the lowest byte: 0x00FF8000 gives red 0,
    // green 128, blue 255.
    if ((c & 0xFF000000u) == 0)
        return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    // The top byte must be exactly 0x80, so 0x81000005 is refused rather than read as index 5.
    if ((c & 0xFF000000u) != 0x80000000u) return std::nullopt;
    using R = QPalette::ColorRole;
    // Index -> palette role, in the order of the system colour table.
    static const R roles[] = {R::Button,
                              R::Dark,
                              R::Highlight,
                              R::Mid,
                              R::Window,
                              R::Base,
                              R::Shadow,
                              R::WindowText,
                              R::Text,
                              R::HighlightedText,
                              R::Window,
                              R::Window,
                              R::Dark,
                              R::Highlight,
                              R::HighlightedText,
                              R::Button,
                              R::Dark,
                              R::PlaceholderText,
                              R::ButtonText,
                              R::Text,
                              R::Light,
                              R::Shadow,
                              R::Midlight,
                              R::ToolTipText,
                              R::ToolTipBase};
    std::uint32_t index = c & 0x00FFFFFFu;
    // The table's length is the limit, so adding a role extends the valid range. 0x8000000F has
    // index 15 and gives Button; 0x80000019 has index 25, one past the end, and gives nullopt.
    if (index >= sizeof roles / sizeof roles[0]) return std::nullopt;
    return p.color(roles[index]);
}

const QPalette& LightPalette() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const QPalette light = [] {
        QPalette p;
        using R = QPalette::ColorRole;
        // These values are 0xRRGGBB, the reverse byte order of the stored colours: 0x0078D7 is red
        // 0, green 120, blue 215.
        const std::pair<R, QRgb> colours[] = {
            {R::Window, 0xF0F0F0},      {R::WindowText, 0x000000},
            {R::Base, 0xFFFFFF},        {R::AlternateBase, 0xF7F7F7},
            {R::Text, 0x000000},        {R::PlaceholderText, 0x6D6D6D},
            {R::Button, 0xF0F0F0},      {R::ButtonText, 0x000000},
            {R::BrightText, 0xFFFFFF},  {R::Light, 0xFFFFFF},
            {R::Midlight, 0xE3E3E3},    {R::Mid, 0xA0A0A0},
            {R::Dark, 0xA0A0A0},        {R::Shadow, 0x696969},
            {R::Highlight, 0x0078D7},   {R::HighlightedText, 0xFFFFFF},
            {R::ToolTipBase, 0xFFFFE1}, {R::ToolTipText, 0x000000},
            {R::Link, 0x0000FF},        {R::LinkVisited, 0x800080},
        };
        // Without a colour group, setColor fills the active, inactive and disabled groups alike.
        // The disabled greys must therefore be set after this loop, or it would overwrite them.
        for (const auto& [role, rgb] : colours)
            p.setColor(role, QColor(rgb));
        // Disabled text greys out as it does on any light palette.
        for (R role : {R::WindowText, R::Text, R::ButtonText})
            p.setColor(QPalette::Disabled, role, QColor(0x6D6D6D));
        return p;
    }();
    return light;
}

} // namespace forms
