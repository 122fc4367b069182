// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page's fonts as the layout names them, and what measures text in them.
#include <string>
#include <string_view>

namespace orb::page {

struct PageFont {
    std::string Name;
    double Size = 0; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool operator==(const PageFont&) const = default;
};

// Measures text for a RecordingSurface (the window gives one over its real fonts).
class FontMetrics {
  public:
    virtual ~FontMetrics() = default;
    virtual double TextWidth(const PageFont& f, std::string_view text) const = 0; // one line
    virtual double LineHeight(const PageFont& f) const = 0;
    virtual double AverageCharWidth(const PageFont& f) const = 0;
    // Sizes the system refuses; the default takes what a font property takes.
    virtual bool Accepts(const PageFont& f) const { return f.Size > 0 && f.Size <= 2160; }
};

} // namespace orb::page
