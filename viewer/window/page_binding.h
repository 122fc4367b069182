#pragma once
// The page as the layout sees it, on the window's real controls: picPA draws what the layout
// records (only where visible), the link control arrays are real controls on picPA, and the
// topic comes from the hidden editor txtEditor and the open database.
#include <QPainter>

#include "platform/forms/controls.h"
#include "viewer/hdb/topic.h"
#include "viewer/page/controls.h"
#include "viewer/page/layout.h"
#include "viewer/page/surface.h"

namespace orb::window {

class frmorb;

// The advances of a font as the page measures it, from its real metrics, in twips.
page::FontTable MeasureFont(const page::PageFont& f);

namespace detail {
struct PageMetrics {
    page::TableMetrics metrics{MeasureFont};
};
} // namespace detail

// picPA: a picture box whose drawing is the recorded list of operations.
class PagePicture : private detail::PageMetrics, public page::RecordingSurface {
  public:
    explicit PagePicture(forms::Control* viewport);

    forms::PictureBox& box() { return box_; }
    const forms::PictureBox& box() const { return box_; }
    const page::FontMetrics& Metrics() const { return metrics; }

    void SetBackColor(std::uint32_t c) override;
    void Print(std::string_view text) override;
    void Line(double x1, double y1, double x2, double y2, std::uint32_t colour) override;
    void Cls() override;
    void SetWidth(double w) override;
    void SetHeight(double h) override;
    bool Visible() const override { return box_.Visible(); }
    void SetVisible(bool v) override;
    void SetFocus() override { box_.SetFocus(); }

    // Paints the operations that reach into dirty (pixels of the page), in order.
    void PaintOps(QPainter& p, const QRect& dirty) const;

  private:
    void changed();
    forms::PictureBox box_;
};

// The window side of a layout: viewport, scroll bar, timers, pointers, message boxes and the
// link control arrays. What a layout does is also recorded, as the layout tool reports it.
class PageLinks : public page::RecordingControls {
  public:
    explicit PageLinks(frmorb& f);

    bool ViewportVisible() const override;
    double ViewportScaleWidth() const override;
    void SetScrollMax(std::int32_t max) override;
    void SetFileScanEnabled(bool on) override;
    void SetTextScanEnabled(bool on) override;
    void SetMousePointer(int p) override;
    void SetScreenPointer(int p) override;
    void MsgBox(std::string_view text, page::MsgIcon icon) override;

    bool Load(page::LinkArray a, std::int32_t index) override;
    void Unload(page::LinkArray a, std::int32_t index) override;
    void Place(page::LinkArray a, std::int32_t index, const page::LinkElement& e) override;
    bool LoadPicture(std::int32_t index, const std::string& path) override;

    // The hidden element-0 templates, made once with the window.
    void MakeTemplates();

  private:
    forms::Control* element(page::LinkArray a, std::int32_t index) const;
    frmorb& f_;
};

// txtEditor and the database procedures, for GetTopic and the layout.
class EditorTopic : public page::TopicSource, public hdb::TopicEditor {
  public:
    explicit EditorTopic(frmorb& f) : f_(f) {}
    std::string EditorText() const override;
    std::int32_t GetLineFromChar(std::int64_t pos) const override;
    void GetTopic() override;
    void orbDBLoad() override;
    void setTextRTF(const std::string& rtf) override;

  private:
    frmorb& f_;
};

} // namespace orb::window
