#include "viewer/window/page_binding.h"

#include <QFontMetricsF>

#include <cmath>
#include <type_traits>

#include "platform/forms/colour.h"
#include "platform/forms/services.h"
#include "platform/forms/twips.h"
#include "platform/text/codepage.h"
#include "platform/text/qtext.h"
#include "viewer/window/frmorb.h"
#include "viewer/window/pictures.h"

namespace orb::window {
namespace {

QFont qfont(const page::PageFont& f) {
    QFont q(text::toQString(f.Name));
    q.setPointSizeF(f.Size > 0 ? f.Size : 1);
    q.setBold(f.Bold);
    q.setItalic(f.Italic);
    q.setUnderline(f.Underline);
    // Advances are summed per character, so the painted text must not be kerned either.
    q.setKerning(false);
    return q;
}

double toTwips(double pixels) {
    return pixels * forms::kTwipsPerInch / forms::logicalDpi();
}

} // namespace

page::FontTable MeasureFont(const page::PageFont& f) {
    QFontMetricsF fm(qfont(f));
    page::FontTable t;
    for (int c = 0; c < 256; ++c) {
        const char32_t u = text::cp1252ToUnicode(static_cast<unsigned char>(c));
        t.Widths[static_cast<std::size_t>(c)] =
            (c < 0x20) ? 0 : toTwips(fm.horizontalAdvance(QChar(char16_t(u))));
    }
    t.LineHeight = toTwips(fm.height());
    t.AverageCharWidth = toTwips(fm.averageCharWidth());
    return t;
}

// ---- PagePicture

PagePicture::PagePicture(forms::Control* viewport)
    : page::RecordingSurface(metrics), box_(viewport) {
    box_.Paint = [this](QPainter& p, const QRect& dirty) { PaintOps(p, dirty); };
}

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

void PagePicture::SetHeight(double h) {
    RecordingSurface::SetHeight(h);
    box_.setHeight(static_cast<int>(std::lround(h)));
}

void PagePicture::SetVisible(bool v) {
    RecordingSurface::SetVisible(v);
    box_.setVisible(v);
}

void PagePicture::PaintOps(QPainter& p, const QRect& dirty) const {
    const double scale = forms::logicalDpi() / forms::kTwipsPerInch;
    const QRectF area(dirty);
    const double top = area.top() / scale - 1, bottom = area.bottom() / scale + 1;
    page::PageFont current;
    bool haveFont = false;
    double ascent = 0;
    for (const page::PageOp& op : Ops()) {
        switch (op.Op) {
        case page::PageOp::Kind::Clear: {
            if (auto c = forms::toQColor(op.Colour)) p.fillRect(dirty, *c);
            break;
        }
        case page::PageOp::Kind::Rule: {
            if (std::max(op.Y, op.Y2) < top || std::min(op.Y, op.Y2) > bottom) break;
            auto c = forms::toQColor(op.Colour);
            if (!c) break;
            p.setPen(QPen(*c, 1));
            p.drawLine(QPointF(op.X * scale, op.Y * scale), QPointF(op.X2 * scale, op.Y2 * scale));
            break;
        }
        case page::PageOp::Kind::Text: {
            // Only what reaches into the repainted band: a long page holds far more.
            if (op.Y2 < top || op.Y > bottom) break;
            auto c = forms::toQColor(op.Colour);
            if (!c) break;
            if (!haveFont || !(current == op.Font)) {
                current = op.Font;
                haveFont = true;
                QFont f = qfont(op.Font);
                p.setFont(f);
                ascent = QFontMetricsF(f).ascent();
            }
            p.setPen(*c);
            p.drawText(QPointF(op.X * scale, op.Y * scale + ascent), text::toQString(op.Text));
            break;
        }
        }
    }
}

// ---- PageLinks

PageLinks::PageLinks(frmorb& f) : f_(f) {
    // The real image control decides what a picture is (LoadPicture below).
    isPicture = [](const std::string&) { return true; };
}

namespace {

using page::LinkArray;
using ClickCommand = std::function<void(int)> frmorb::Commands::*;

template <class T> T* at(const std::vector<std::unique_ptr<T>>& v, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= v.size()) return nullptr;
    return v[static_cast<std::size_t>(index)].get();
}

// Calls fn with the window's array of kind a and the command its elements' clicks go to.
template <class F> void withArray(frmorb& f, LinkArray a, F&& fn) {
    switch (a) {
    case LinkArray::lblJT:
        return fn(f.lblJT, &frmorb::Commands::lblJT_Click);
    case LinkArray::lblJN:
        return fn(f.lblJN, &frmorb::Commands::lblJN_Click);
    case LinkArray::butJB:
        return fn(f.butJB, &frmorb::Commands::butJB_Click);
    case LinkArray::butAS:
        return fn(f.butAS, &frmorb::Commands::butAS_Click);
    case LinkArray::butQV:
        return fn(f.butQV, &frmorb::Commands::butQV_Click);
    case LinkArray::imgJP:
        return fn(f.imgJP, &frmorb::Commands::imgJP_Click);
    }
}

void style(forms::Label& l, LinkArray a) {
    l.setAutoSize(false);
    l.setWordWrap(false);
    l.setUseMnemonic(false); // "&" shows as is
    l.setForeColor(a == LinkArray::lblJT ? page::kJumpLabelColour : page::kNoteLabelColour);
    l.setBackColor(forms::kSystemWindow);
    l.setFontName("MS Sans Serif");
    l.setFontSize(9.75);
    l.setFontUnderline(true);
    l.setMousePointer(forms::vbArrowQuestion);
    l.setAutoSize(true);
}

void style(forms::CommandButton& b, LinkArray a) {
    b.setWidth(315);
    b.setHeight(315);
    b.setPicture(LinkButtonPicture(a));
    b.setMousePointer(forms::vbArrowQuestion);
}

void style(forms::Image&, LinkArray) {}

// A hidden element of kind a on the page, styled as the kind's template.
template <class T> std::unique_ptr<T> makeElement(frmorb& f, LinkArray a) {
    auto c = std::make_unique<T>(&f.picPA.box());
    c->setVisible(false);
    style(*c, a);
    return c;
}

template <class T> using ElementOf = typename std::remove_cvref_t<T>::value_type::element_type;

} // namespace

forms::Control* PageLinks::element(LinkArray a, std::int32_t index) const {
    forms::Control* c = nullptr;
    withArray(f_, a, [&](auto& arr, ClickCommand) { c = at(arr, index); });
    return c;
}

void PageLinks::MakeTemplates() {
    for (LinkArray a : page::kLinkArrays)
        withArray(f_, a, [&](auto& arr, ClickCommand) {
            arr.push_back(makeElement<ElementOf<decltype(arr)>>(f_, a));
        });
}

bool PageLinks::ViewportVisible() const {
    return f_.picVP.Visible();
}

double PageLinks::ViewportScaleWidth() const {
    return f_.picVP.ScaleWidth();
}

void PageLinks::SetScrollMax(std::int32_t max) {
    RecordingControls::SetScrollMax(max);
    f_.vsbVP.setMax(max);
}

void PageLinks::SetFileScanEnabled(bool on) {
    RecordingControls::SetFileScanEnabled(on);
    f_.tmrFileScan.setEnabled(on);
}

void PageLinks::SetTextScanEnabled(bool on) {
    RecordingControls::SetTextScanEnabled(on);
    f_.tmrTextScan.setEnabled(on);
}

void PageLinks::SetMousePointer(int p) {
    RecordingControls::SetMousePointer(p);
    f_.setMousePointer(p);
}

void PageLinks::SetScreenPointer(int p) {
    RecordingControls::SetScreenPointer(p);
    forms::Screen.setMousePointer(p);
}

void PageLinks::MsgBox(std::string_view text, page::MsgIcon icon) {
    RecordingControls::MsgBox(text, icon);
    forms::MsgBox(text, icon == page::MsgIcon::Critical ? forms::vbCritical + forms::vbOKOnly
                                                        : forms::vbOKOnly);
}

bool PageLinks::Load(LinkArray a, std::int32_t index) {
    if (!RecordingControls::Load(a, index)) return false;
    withArray(f_, a, [&](auto& arr, ClickCommand command) {
        const auto slot = static_cast<std::size_t>(index);
        if (slot >= arr.size()) arr.resize(slot + 1);
        auto c = makeElement<ElementOf<decltype(arr)>>(f_, a);
        c->Click = [this, index, command] {
            if (f_.cmd.*command) (f_.cmd.*command)(index);
        };
        arr[slot] = std::move(c);
    });
    return true;
}

void PageLinks::Unload(LinkArray a, std::int32_t index) {
    RecordingControls::Unload(a, index);
    if (index < 1) return;
    withArray(f_, a, [index](auto& arr, ClickCommand) {
        if (static_cast<std::size_t>(index) < arr.size())
            arr[static_cast<std::size_t>(index)].reset();
    });
}

void PageLinks::Place(page::LinkArray a, std::int32_t index, const page::LinkElement& e) {
    RecordingControls::Place(a, index, e);
    forms::Control* c = element(a, index);
    if (!c || index < 1) return;
    c->setLeft(static_cast<int>(std::lround(e.Left)));
    c->setTop(static_cast<int>(std::lround(e.Top)));
    c->setTag(e.Tag);
    if (page::IsLabel(a)) {
        auto* l = static_cast<forms::Label*>(c);
        l->setBackColor(e.BackColor);
        l->setFontName(e.FontName);
        l->setFontSize(e.FontSize);
        l->setCaption(e.Caption);
    }
    c->setVisible(e.Visible);
}

bool PageLinks::LoadPicture(std::int32_t index, const std::string& path) {
    forms::Image* img = at(f_.imgJP, index);
    if (!img || index < 1 || !img->LoadPicture(path)) return false;
    return RecordingControls::LoadPicture(index, path);
}

// ---- EditorTopic

std::string EditorTopic::EditorText() const {
    return f_.txtEditor.Text();
}

std::int32_t EditorTopic::GetLineFromChar(std::int64_t pos) const {
    const forms::RichTextBox& ed = f_.txtEditor;
    page::PageFont font{ed.SelFontName(), ed.SelFontSize()};
    const auto& runs = ed.Content().runs;
    if (!runs.empty() && !runs.front().fontName.empty()) {
        font.Name = runs.front().fontName;
        font.Size = runs.front().points();
    }
    const page::FontMetrics& m = f_.picPA.Metrics();
    page::CharWidths widths{};
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        widths[static_cast<std::size_t>(c)] = m.TextWidth(font, std::string_view(&ch, 1));
    }
    const int margin = ed.RightMargin() > 0 ? ed.RightMargin() : ed.Width();
    return page::LineFromChar(ed.Text(), pos, margin, widths);
}

void EditorTopic::GetTopic() {
    hdb::GetTopic(f_.g, *this);
}

void EditorTopic::orbDBLoad() {
    f_.orbDBLoad();
}

void EditorTopic::setTextRTF(const std::string& rtf) {
    f_.txtEditor.setTextRTF(rtf);
}

} // namespace orb::window
