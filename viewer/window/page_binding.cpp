#include "viewer/window/page_binding.h"

#include <QFontMetricsF>

#include <cmath>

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
    QFont q(vb::toQString(f.Name));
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
        const char32_t u = vb::cp1252ToUnicode(static_cast<unsigned char>(c));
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
            p.drawText(QPointF(op.X * scale, op.Y * scale + ascent), vb::toQString(op.Text));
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

template <class T> T* at(const std::vector<std::unique_ptr<T>>& v, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= v.size()) return nullptr;
    return v[static_cast<std::size_t>(index)].get();
}

template <class T> void grow(std::vector<std::unique_ptr<T>>& v, std::int32_t index) {
    if (static_cast<std::size_t>(index) >= v.size()) v.resize(static_cast<std::size_t>(index) + 1);
}

void styleLabel(forms::Label& l, std::uint32_t colour) {
    l.setAutoSize(false);
    l.setWordWrap(false);
    l.setUseMnemonic(false); // "&" shows as is
    l.setForeColor(colour);
    l.setBackColor(forms::kSystemWindow);
    l.setFontName("MS Sans Serif");
    l.setFontSize(9.75);
    l.setFontUnderline(true);
    l.setMousePointer(forms::vbArrowQuestion);
    l.setAutoSize(true);
}

void styleButton(forms::CommandButton& b, page::LinkArray a) {
    b.setWidth(315);
    b.setHeight(315);
    b.setPicture(LinkButtonPicture(a));
    b.setMousePointer(forms::vbArrowQuestion);
}

} // namespace

forms::Control* PageLinks::element(page::LinkArray a, std::int32_t index) const {
    using page::LinkArray;
    switch (a) {
    case LinkArray::lblJT:
        return at(f_.lblJT, index);
    case LinkArray::lblJN:
        return at(f_.lblJN, index);
    case LinkArray::butJB:
        return at(f_.butJB, index);
    case LinkArray::butAS:
        return at(f_.butAS, index);
    case LinkArray::butQV:
        return at(f_.butQV, index);
    case LinkArray::imgJP:
        return at(f_.imgJP, index);
    }
    return nullptr;
}

void PageLinks::MakeTemplates() {
    forms::Control* pa = &f_.picPA.box();
    f_.lblJT.push_back(std::make_unique<forms::Label>(pa));
    styleLabel(*f_.lblJT[0], page::kJumpLabelColour);
    f_.lblJN.push_back(std::make_unique<forms::Label>(pa));
    styleLabel(*f_.lblJN[0], page::kNoteLabelColour);
    f_.butJB.push_back(std::make_unique<forms::CommandButton>(pa));
    styleButton(*f_.butJB[0], page::LinkArray::butJB);
    f_.butAS.push_back(std::make_unique<forms::CommandButton>(pa));
    styleButton(*f_.butAS[0], page::LinkArray::butAS);
    f_.butQV.push_back(std::make_unique<forms::CommandButton>(pa));
    styleButton(*f_.butQV[0], page::LinkArray::butQV);
    f_.imgJP.push_back(std::make_unique<forms::Image>(pa));
    for (page::LinkArray a : page::kLinkArrays)
        element(a, 0)->setVisible(false);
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

bool PageLinks::Load(page::LinkArray a, std::int32_t index) {
    if (!RecordingControls::Load(a, index)) return false;
    using page::LinkArray;
    forms::Control* pa = &f_.picPA.box();
    const int i = index;
    switch (a) {
    case LinkArray::lblJT:
    case LinkArray::lblJN: {
        auto& arr = a == LinkArray::lblJT ? f_.lblJT : f_.lblJN;
        grow(arr, index);
        auto l = std::make_unique<forms::Label>(pa);
        l->setVisible(false);
        styleLabel(*l, a == LinkArray::lblJT ? page::kJumpLabelColour : page::kNoteLabelColour);
        if (a == LinkArray::lblJT)
            l->Click = [this, i] {
                frmorb::Commands& c = f_.cmd;
                if (c.lblJT_Click) c.lblJT_Click(i);
            };
        else
            l->Click = [this, i] {
                frmorb::Commands& c = f_.cmd;
                if (c.lblJN_Click) c.lblJN_Click(i);
            };
        arr[static_cast<std::size_t>(index)] = std::move(l);
        break;
    }
    case LinkArray::butJB:
    case LinkArray::butAS:
    case LinkArray::butQV: {
        auto& arr = a == LinkArray::butJB ? f_.butJB : a == LinkArray::butAS ? f_.butAS : f_.butQV;
        grow(arr, index);
        auto b = std::make_unique<forms::CommandButton>(pa);
        b->setVisible(false);
        styleButton(*b, a);
        std::function<void(int)> frmorb::Commands::*handler =
            a == LinkArray::butJB   ? &frmorb::Commands::butJB_Click
            : a == LinkArray::butAS ? &frmorb::Commands::butAS_Click
                                    : &frmorb::Commands::butQV_Click;
        b->Click = [this, i, handler] {
            if (f_.cmd.*handler) (f_.cmd.*handler)(i);
        };
        arr[static_cast<std::size_t>(index)] = std::move(b);
        break;
    }
    case LinkArray::imgJP: {
        grow(f_.imgJP, index);
        auto img = std::make_unique<forms::Image>(pa);
        img->setVisible(false);
        img->Click = [this, i] {
            if (f_.cmd.imgJP_Click) f_.cmd.imgJP_Click(i);
        };
        f_.imgJP[static_cast<std::size_t>(index)] = std::move(img);
        break;
    }
    }
    return true;
}

void PageLinks::Unload(page::LinkArray a, std::int32_t index) {
    RecordingControls::Unload(a, index);
    if (index < 1) return;
    using page::LinkArray;
    auto drop = [index](auto& arr) {
        if (static_cast<std::size_t>(index) < arr.size())
            arr[static_cast<std::size_t>(index)].reset();
    };
    switch (a) {
    case LinkArray::lblJT:
        drop(f_.lblJT);
        break;
    case LinkArray::lblJN:
        drop(f_.lblJN);
        break;
    case LinkArray::butJB:
        drop(f_.butJB);
        break;
    case LinkArray::butAS:
        drop(f_.butAS);
        break;
    case LinkArray::butQV:
        drop(f_.butQV);
        break;
    case LinkArray::imgJP:
        drop(f_.imgJP);
        break;
    }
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
