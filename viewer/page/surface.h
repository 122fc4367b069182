// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page surface picPA as the layout sees it: a drawing surface with a current font,
// colours and drawing position, in twips. RecordingSurface keeps what is drawn as a list of
// operations, which a window paints (only where visible) and tests and tools read.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/page/font_metrics.h"
#include "viewer/page/page_text.h"

namespace orb::page {

// Text strings are 8-bit (code page 1252), one character per byte.
class PageSurface {
  public:
    virtual ~PageSurface() = default;

    virtual const PageFont& Font() const = 0;
    // False when the size is refused; the font then stays as it was.
    virtual bool SetFont(const PageFont& f) = 0;
    virtual std::uint32_t ForeColor() const = 0;
    virtual void SetForeColor(std::uint32_t c) = 0;
    virtual std::uint32_t BackColor() const = 0;
    // Repaints the whole page in c: everything drawn so far is gone.
    virtual void SetBackColor(std::uint32_t c) = 0;

    virtual double CurrentX() const = 0;
    virtual double CurrentY() const = 0;
    virtual void SetCurrentX(double x) = 0;
    virtual void SetCurrentY(double y) = 0;

    // In the current font.
    virtual double TextWidth(std::string_view text) const = 0;
    virtual double TextHeight(std::string_view text) const = 0;
    virtual double AverageCharWidth() const = 0;

    // Draws text at the drawing position without filling its background and moves x on by
    // its width; a CR LF in it breaks the line as NewLine does.
    virtual void Print(std::string_view text) = 0;
    // x back to 0, y down by the current font's text height.
    virtual void NewLine() = 0;

    // The page's text as a reader takes it in (PageText) holds what Print draws, in drawing
    // order, and what the layout adds with these three; none of them moves the drawing
    // position. Read: text that stands at the drawing position in the current font without
    // being drawn there (a caption part that only its label shows).
    virtual void Read(std::string_view text) = 0;
    // One character for a gap `width` twips wide at the drawing position: a tab ("\t"), a
    // button's place (" "), a line break of the text ("\n").
    virtual void ReadGap(char c, double width) = 0;
    // Draws as Print does, adding nothing to the reader's text (what lies under a button).
    virtual void PrintUnread(std::string_view text) = 0;
    // A one-pixel line; the drawing position ends at (x2, y2).
    virtual void Line(double x1, double y1, double x2, double y2, std::uint32_t colour) = 0;
    // Fills the page with its background colour; the drawing position goes to (0, 0).
    virtual void Cls() = 0;
    // The page about to be drawn holds about this much text.
    virtual void ExpectText(std::size_t bytes) = 0;

    virtual double Width() const = 0;
    virtual void SetWidth(double w) = 0;
    virtual double Height() const = 0;
    virtual void SetHeight(double h) = 0;
    // The lowest edge of anything drawn since the page was last cleared; 0 for none.
    virtual double DrawnBottom() const = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool v) = 0;
    virtual void SetFocus() = 0;
};

// Advance of each byte of code page 1252, in twips.
using CharWidths = std::array<double, 256>;

struct FontTable {
    CharWidths Widths{};
    double LineHeight = 0;
    double AverageCharWidth = 0;
};

// Metrics from one table of advances per font, built on first use: a text's width is the
// sum of its characters' advances, so measuring never shapes text. The builder reads the
// real font once (the window gives one over its font system).
class TableMetrics final : public FontMetrics {
  public:
    using Builder = std::function<FontTable(const PageFont&)>;
    explicit TableMetrics(Builder build) : build_(std::move(build)) {}
    double TextWidth(const PageFont& f, std::string_view text) const override;
    double LineHeight(const PageFont& f) const override { return of(f).LineHeight; }
    double AverageCharWidth(const PageFont& f) const override { return of(f).AverageCharWidth; }
    // Forgets the tables built so far: the builder now builds others (a page zoomed).
    void Clear() {
        cache_.clear();
        last_ = 0;
    }

  private:
    const FontTable& of(const PageFont& f) const;
    Builder build_;
    mutable std::vector<std::pair<PageFont, FontTable>> cache_;
    mutable std::size_t last_ = 0;
};

// Every character Size x 10 twips wide, lines Size x 24 high: a stand-in with round
// numbers for tests, tools and benchmarks.
class FixedMetrics final : public FontMetrics {
  public:
    double TextWidth(const PageFont& f, std::string_view text) const override {
        return static_cast<double>(text.size()) * f.Size * 10;
    }
    double LineHeight(const PageFont& f) const override { return f.Size * 24; }
    double AverageCharWidth(const PageFont& f) const override { return f.Size * 10; }
};

// One drawing operation. The list starts with the Clear of the last Cls or background
// change, so painting it in order reproduces the page.
struct PageOp {
    enum class Kind : std::uint8_t { Text, Rule, Clear };
    Kind Op = Kind::Text;
    std::uint32_t Colour = 0; // 0x00BBGGRR or 0x80000000 + system colour index
    double X = 0, Y = 0;      // Text: top left of the text cell; Rule: start
    double X2 = 0, Y2 = 0;    // Rule: end; Text: X + width, Y + line height (for culling)
    std::string Text;
    PageFont Font;
};

// In blocks, so a page of millions of operations grows without copying what it holds.
using PageOps = std::deque<PageOp>;

class RecordingSurface : public PageSurface {
  public:
    explicit RecordingSurface(const FontMetrics& metrics);

    const PageFont& Font() const override { return font_; }
    bool SetFont(const PageFont& f) override;
    std::uint32_t ForeColor() const override { return fore_; }
    void SetForeColor(std::uint32_t c) override { fore_ = c; }
    std::uint32_t BackColor() const override { return back_; }
    void SetBackColor(std::uint32_t c) override;

    double CurrentX() const override { return x_; }
    double CurrentY() const override { return y_; }
    void SetCurrentX(double x) override { x_ = x; }
    void SetCurrentY(double y) override { y_ = y; }

    double TextWidth(std::string_view text) const override;
    double TextHeight(std::string_view text) const override;
    double AverageCharWidth() const override { return metrics_.AverageCharWidth(font_); }

    void Print(std::string_view text) override;
    void NewLine() override;
    void Read(std::string_view text) override;
    void ReadGap(char c, double width) override;
    void PrintUnread(std::string_view text) override;
    void Line(double x1, double y1, double x2, double y2, std::uint32_t colour) override;
    void Cls() override;
    void ExpectText(std::size_t bytes) override { reading_.Reserve(bytes); }

    double Width() const override { return width_; }
    void SetWidth(double w) override { width_ = w; }
    double Height() const override { return height_; }
    void SetHeight(double h) override { height_ = h; }
    double DrawnBottom() const override;
    bool Visible() const override { return visible_; }
    void SetVisible(bool v) override { visible_ = v; }
    void SetFocus() override {}

    const PageOps& Ops() const { return ops_; }
    // The page's text in reading order, with where each character stands.
    const PageText& Reading() const { return reading_; }

  private:
    void clear(std::uint32_t colour);
    void print(std::string_view text, bool read);

    const FontMetrics& metrics_;
    // The page's designed state.
    PageFont font_{"Arial", 9};
    std::uint32_t fore_ = 0x80000008u;
    std::uint32_t back_ = 0x80000005u;
    double x_ = 0, y_ = 0;
    double width_ = 5055, height_ = 8000;
    bool visible_ = true;
    PageOps ops_;
    PageText reading_;
    double bottom_ = 0;
};

} // namespace orb::page
