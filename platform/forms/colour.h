// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours as the programs store them: 0x00BBGGRR, or 0x80000000 + index for a system colour,
// which follows this desktop's palette.
#include <QColor>
#include <QPalette>

#include <cstdint>
#include <optional>

namespace forms {

constexpr std::uint32_t kSystemButtonFace = 0x8000000F;
constexpr std::uint32_t kSystemWindow = 0x80000005;
constexpr std::uint32_t kSystemWindowText = 0x80000008;
constexpr std::uint32_t kSystemButtonText = 0x80000012;

// nullopt for a value that is neither form (the caller reports it as an invalid value).
// System colours come from the desktop's palette, or from the one given.
std::optional<QColor> toQColor(std::uint32_t vbColour);
std::optional<QColor> toQColor(std::uint32_t vbColour, const QPalette& palette);

// The light system colours that pages are written against (white window, black text), for
// whatever must keep its authored contrast under a dark desktop theme.
const QPalette& LightPalette();

} // namespace forms
