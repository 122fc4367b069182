// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/link_controls.h"

#include <QFontMetrics>
#include <QTimer>

#include <cmath>
#include <map>
#include <utility>

#include "platform/access/access.h"
#include "platform/forms/colour.h"
#include "platform/forms/cursor.h"
#include "platform/forms/image.h"
#include "platform/forms/twips.h"
#include "platform/text/qtext.h"
#include "viewer/render/link_pictures.h"

namespace orb::window {
namespace {

using page::LinkArray;

// In twips before zoom: at zoom 2 a button is 630 wide and high.
constexpr int kButtonSize = 315;
// The widget property in which Realize stores the element's address and from which Of reads it
// back.
constexpr const char* kElementProperty = "orbLinkElement";

bool isButton(LinkArray a) {
    return a == LinkArray::butJB || a == LinkArray::butAS || a == LinkArray::butQV;
}

// Has to match the font style() and apply() give the label, or an element would measure
// differently with and without its widget.
QFont labelFont(const std::string& name, double size) {
    return forms::makeFont(name, size, false, false, true);
}

// The height of a one-line label in a font: the same for every caption, so measured once a
// font, not once a label.
int labelHeight(const std::string& name, double size) {
    static std::map<std::pair<std::string, double>, int> heights;
    const auto key = std::make_pair(name, size);
    auto it = heights.find(key);
    if (it == heights.end()) {
        // A single space is enough, since the height of one line comes from the font and not from
        // its characters.
        QFontMetrics fm(labelFont(name, size));
        it = heights.emplace(key, forms::pixelsToTwips(fm.size(0, QStringLiteral(" ")).height()))
                 .first;
    }
    return it->second;
}

void style(forms::Label& l, LinkArray a) {
    // Autosizing is off while the look is set and on again at the end, when the font is in place.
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
    b.setWidth(kButtonSize);
    b.setHeight(kButtonSize);
    b.setPicture(render::LinkButtonPicture(a));
    b.setMousePointer(forms::vbArrowQuestion);
    b.setTabStop(false); // Tab goes through the page's links in page order (PageLinks)
}

// Deleted once the event loop has control again: the widget may be the one an event that
// led here is being delivered to.
void retire(std::unique_ptr<forms::Control> c, QObject* page) {
    if (!c) return;
    if (QWidget* w = c->widget()) w->hide();
    // The handler holds a pointer to the LinkControl, which may be destroyed before the widget is.
    c->Click = nullptr;
    if (!page) return; // the page has gone, and with it every event for the widget
    // The lambda owns the control, which is deleted along with it. A unique_ptr capture would make
    // the lambda move-only; a shared_ptr keeps it copyable.
    QTimer::singleShot(0, page, [c = std::shared_ptr<forms::Control>(std::move(c))] {});
}

} // namespace

LinkControl::LinkControl(LinkArray kind, forms::PictureBox& page, std::uint64_t order)
    : kind_(kind), page_(page), order_(order), backColor_(forms::kSystemWindow) {
    measure();
}

LinkControl::~LinkControl() {
    // An element may be unloaded from within its own widget's click, so its control is retired
    // rather than deleted on the spot.
    retire(std::move(control_), page_.widget());
}

std::uint32_t LinkControl::ForeColor() const {
    if (!IsLabel()) return 0;
    return kind_ == LinkArray::lblJT ? page::kJumpLabelColour : page::kNoteLabelColour;
}

int LinkControl::MousePointer() const {
    return kind_ == LinkArray::imgJP ? 0 : forms::vbArrowQuestion;
}

// Buttons and pictures are computed from their base size and the zoom. A label asks its widget
// when it has one and otherwise measures the caption in the same font; that font comes already
// zoomed, so zoomed() is not applied to it.
int LinkControl::Width() const {
    if (isButton(kind_)) return zoomed(kButtonSize);
    if (kind_ == LinkArray::imgJP) return zoomed(forms::pixelsToTwips(picture_.width()));
    if (control_) return control_->Width();
    if (caption_.empty()) return 0;
    QFontMetrics fm(labelFont(fontName_, fontSize_));
    return forms::pixelsToTwips(fm.size(0, text::toQString(caption_)).width());
}

int LinkControl::zoomed(int twips) const {
    // Rounds to the nearest twip, halves away from zero: 315 at zoom 1.5 is 472.5 and gives 473.
    return static_cast<int>(std::lround(twips * zoom_));
}

void LinkControl::setZoom(double zoom) {
    zoom_ = zoom;
    measure();
    if (control_) apply(*control_);
}

// Height() returns the stored height_, so this has to run after every change of zoom, picture,
// font or caption. One-line labels share the height cached for their font; a caption with line
// breaks is measured by itself.
void LinkControl::measure() {
    if (isButton(kind_))
        height_ = zoomed(kButtonSize);
    else if (kind_ == LinkArray::imgJP)
        height_ = zoomed(forms::pixelsToTwips(picture_.height()));
    else if (caption_.find('\n') == std::string::npos)
        height_ = labelHeight(fontName_, fontSize_);
    else // a caption over several lines, which a tag's argument can be
        height_ = forms::pixelsToTwips(QFontMetrics(labelFont(fontName_, fontSize_))
                                           .size(0, text::toQString(caption_))
                                           .height());
}

// Takes over the layout's values whether or not a widget exists; a widget made later gets them
// from Realize. Buttons and pictures ignore the font, caption and colour.
void LinkControl::Place(const page::LinkElement& e) {
    left_ = static_cast<int>(std::lround(e.Left));
    top_ = static_cast<int>(std::lround(e.Top));
    tag_ = e.Tag;
    if (IsLabel()) {
        // The colours a label refuses it does not take.
        if (forms::toQColor(e.BackColor)) backColor_ = e.BackColor;
        fontName_ = e.FontName;
        fontSize_ = e.FontSize;
        caption_ = e.Caption;
    }
    visible_ = e.Visible;
    measure();
    if (control_) apply(*control_);
}

void LinkControl::setPicture(const QPixmap& picture) {
    picture_ = picture;
    measure();
    // The cast gives null both for an element without a widget and for one that is no picture;
    // Realize hands picture_ over later.
    if (auto* img = dynamic_cast<forms::Image*>(control_.get())) img->setPicture(picture_);
}

void LinkControl::ShowSelected(const Highlight* look) {
    const bool was = selected_.has_value();
    if (look)
        selected_ = *look;
    else
        selected_.reset();
    // An element that was not selected and still is not needs no update. The look is copied, so
    // the caller's Highlight need not outlive the call.
    if (control_ && (was || look)) apply(*control_);
}

namespace {
// Packs red into the lowest byte, the order the label colours use: red 0x12, green 0x34, blue 0x56
// give 0x563412.
std::uint32_t bgr(const QColor& c) {
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
           (static_cast<std::uint32_t>(c.blue()) << 16);
}
} // namespace

void LinkControl::apply(forms::Control& c) const {
    c.setLeft(left_);
    c.setTop(top_);
    c.setTag(tag_);
    // Labels size themselves to their caption, so only buttons and pictures are given a size.
    if (!IsLabel()) {
        c.setWidth(Width());
        c.setHeight(height_);
    }
    if (auto* l = dynamic_cast<forms::Label*>(&c)) {
        // The selection's colours replace the label's own only on the widget; backColor_ is kept
        // for when the selection goes.
        l->setBackColor(selected_ ? bgr(selected_->Back) : backColor_);
        l->setForeColor(selected_ ? bgr(selected_->Text) : ForeColor());
        l->setFontName(fontName_);
        l->setFontSize(fontSize_);
        l->setCaption(caption_);
    }
    // Comes last, so that a new widget appears with its place and look already set.
    c.setVisible(visible_);
}

bool LinkControl::Realize() {
    if (control_) return false;
    std::unique_ptr<forms::Control> c;
    if (IsLabel()) {
        auto l = std::make_unique<forms::Label>(&page_);
        l->setVisible(false);
        style(*l, kind_);
        c = std::move(l);
    } else if (isButton(kind_)) {
        auto b = std::make_unique<forms::CommandButton>(&page_);
        b->setVisible(false);
        style(*b, kind_);
        c = std::move(b);
    } else {
        auto img = std::make_unique<forms::Image>(&page_);
        img->setVisible(false);
        img->setStretch(true); // sized by the page's zoom
        if (!picture_.isNull()) img->setPicture(picture_);
        c = std::move(img);
    }
    // Looks up the element's Click at the moment of the click, so a handler assigned after the
    // widget was made is still called. Capturing this is sound because elements cannot be copied
    // or moved.
    c->Click = [this] {
        if (Click) Click();
    };
    apply(*c);
    control_ = std::move(c);
    control_->widget()->setProperty(kElementProperty,
                                    QVariant::fromValue(static_cast<void*>(this)));
    // What Qt made of the widget as it was made knew nothing of the link it stands for.
    accessible::Renew(control_->widget());
    return true;
}

LinkControl* LinkControl::Of(const QWidget* widget) {
    // A widget without the property yields an empty variant, whose pointer value is null.
    return widget ? static_cast<LinkControl*>(widget->property(kElementProperty).value<void*>())
                  : nullptr;
}

void LinkControl::Release() {
    // The move leaves control_ empty while place, caption and picture stay in the element, so
    // Realize can build an equal widget again.
    retire(std::move(control_), page_.widget());
}

QWidget* LinkControl::widget() {
    Realize();
    return control_->widget();
}

// The index must be 0 or more. Slots skipped on the way stay null, and the returned reference
// survives later growth of the vector, which holds pointers; it ends when the element is unloaded
// or replaced.
LinkControl& LinkControlArray::Load(int index, forms::PictureBox& page, std::uint64_t order) {
    const auto slot = static_cast<std::size_t>(index);
    if (slot >= elements_.size()) elements_.resize(slot + 1);
    auto element = std::make_unique<LinkControl>(kind_, page, order);
    element->Click = [this, index] {
        if (Click) Click(index);
    };
    // Replacing a loaded element leaves the count as it was.
    if (!elements_[slot]) ++loaded_;
    elements_[slot] = std::move(element);
    return *elements_[slot];
}

// Only empties the slot: the other elements keep their indices and Bound() does not shrink. An
// index that is out of range or already empty does nothing.
void LinkControlArray::Unload(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= elements_.size()) return;
    if (elements_[static_cast<std::size_t>(index)]) --loaded_;
    elements_[static_cast<std::size_t>(index)].reset();
}

} // namespace orb::window
