// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/page_binding.h"

#include <cmath>

#include "platform/forms/twips.h"
#include "viewer/render/fonts.h"
#include "viewer/render/paint.h"
#include "viewer/window/frmorb.h"

namespace orb::window {

// The callback reads zoom at the moment it measures, so a font of size 10 at zoom 1.5 is measured
// as 15. It captures this, which ties it to the address of this object.
detail::PageMetrics::PageMetrics()
    : metrics([this](const page::PageFont& f) {
          page::PageFont shown = f;
          shown.Size *= zoom;
          return render::MeasureFont(shown, forms::logicalDpi());
      }) {}

// ---- PagePicture

PagePicture::PagePicture(forms::Control* viewport)
    : page::RecordingSurface(metrics), box_(viewport) {
    // Runs at each repaint with the lists as they then stand. At 96 dpi and 1440 twips an inch,
    // scale makes 15 twips one pixel. The order matters: the selection goes over the drawing, and
    // the marks over both.
    box_.Paint = [this](QPainter& p, const QRect& dirty) {
        const double scale = forms::logicalDpi() / forms::kTwipsPerInch;
        render::PaintOps(p, Ops(), QRectF(dirty), scale, zoom);
        const QPalette& palette = box_.container()->palette();
        render::PaintSelection(p, Ops(), selection_, QRectF(dirty), scale, zoom,
                               palette.color(QPalette::Highlight),
                               palette.color(QPalette::HighlightedText));
        render::PaintMarks(p, marks_, currentMark_, QRectF(dirty), scale);
    };
}

// Measurements taken at the old zoom are dropped here, but nothing is laid out or repainted: the
// recorded operations keep their old places until the caller has the page laid out again.
void PagePicture::SetZoom(double z) {
    if (z == zoom) return;
    zoom = z;
    metrics.Clear();
}

// Clearing a selection that is already empty asks for no repaint.
void PagePicture::SetSelection(std::vector<QRectF> boxes) {
    if (boxes.empty() && selection_.empty()) return;
    selection_ = std::move(boxes);
    changed();
}

void PagePicture::SetMarks(std::vector<QRectF> boxes, int current) {
    marks_ = std::move(boxes);
    currentMark_ = current;
    changed();
}

// Qt merges pending updates, so a layout that prints many pieces does not paint once for each.
void PagePicture::changed() {
    if (box_.container()) box_.container()->update();
}

void PagePicture::SetBackColor(std::uint32_t c) {
    RecordingSurface::SetBackColor(c);
    box_.setBackColor(c);
    changed();
}

void PagePicture::Print(std::string_view text) {
    RecordingSurface::Print(text);
    changed();
}

void PagePicture::PrintUnread(std::string_view text) {
    RecordingSurface::PrintUnread(text);
    changed();
}

void PagePicture::Line(double x1, double y1, double x2, double y2, std::uint32_t colour) {
    RecordingSurface::Line(x1, y1, x2, y2, colour);
    changed();
}

void PagePicture::Cls() {
    RecordingSurface::Cls();
    changed();
}

void PagePicture::SetWidth(double w) {
    RecordingSurface::SetWidth(w);
    box_.setWidth(static_cast<int>(std::lround(w)));
}

// The surface keeps the fraction while the control gets whole twips: 1200.5 becomes 1201.
// PageLinks::FitPageToLinks may afterwards make the box alone taller, so the two heights can
// differ.
void PagePicture::SetHeight(double h) {
    RecordingSurface::SetHeight(h);
    box_.setHeight(static_cast<int>(std::lround(h)));
}

void PagePicture::SetVisible(bool v) {
    RecordingSurface::SetVisible(v);
    box_.setVisible(v);
}

// ---- EditorTopic

std::string EditorTopic::EditorText() const {
    return f_.txtEditor.Text();
}

std::int32_t EditorTopic::GetLineFromChar(std::int64_t pos) const {
    const forms::RichTextBox& ed = f_.txtEditor;
    // Without a right margin, lines wrap at the editor's own width.
    const int margin = ed.RightMargin() > 0 ? ed.RightMargin() : ed.Width();
    return page::EditorLineFromChar(ed.Content(), {ed.SelFontName(), ed.SelFontSize()}, margin, pos,
                                    f_.picPA.Metrics());
}

void EditorTopic::GetTopic() {
    hdb::GetTopic(f_.g, *this);
}

void EditorTopic::orbDBLoad() {
    f_.orbDBLoad();
}

// A topic of the database comes into the editor: the page shows it at its next layout, in
// place of the start page.
void EditorTopic::setTextRTF(const std::string& rtf) {
    f_.txtEditor.setTextRTF(rtf);
    // frmorb::SDText chooses its source by start.Showing(), so without this call the next layout
    // would still take the start page.
    f_.start.Leave();
    f_.go.TopicLoaded();
}

} // namespace orb::window
