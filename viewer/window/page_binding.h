// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page as the layout sees it, on the window's real controls: picPA draws what the layout
// records (only where visible), and the topic comes from the hidden editor txtEditor and the
// open database. The link control arrays are in page_links.h.
#include <QPainter>

#include <vector>

#include "platform/forms/controls.h"
#include "viewer/hdb/topic.h"
#include "viewer/page/layout.h"
#include "viewer/page/surface.h"

namespace orb::window {

class frmorb;

namespace detail {
struct PageMetrics {
    double zoom = 1; // the page's fonts are shown this many times their size
    page::TableMetrics metrics;
    PageMetrics();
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
    void PrintUnread(std::string_view text) override;
    void Line(double x1, double y1, double x2, double y2, std::uint32_t colour) override;
    void Cls() override;
    void SetWidth(double w) override;
    void SetHeight(double h) override;
    bool Visible() const override { return box_.Visible(); }
    void SetVisible(bool v) override;
    void SetFocus() override { box_.SetFocus(); }

    // Boxes (twips) marked over the drawing, the one at current more strongly.
    void SetMarks(std::vector<QRectF> boxes, int current);
    // The selected text's boxes (twips), drawn in the palette's highlight.
    void SetSelection(std::vector<QRectF> boxes);

    // The page's fonts are measured and shown `zoom` times the size their tags name; the next
    // layout sets the page out so.
    double Zoom() const { return zoom; }
    void SetZoom(double zoom);

  private:
    void changed();
    forms::PictureBox box_;
    std::vector<QRectF> marks_;
    int currentMark_ = -1;
    std::vector<QRectF> selection_;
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
