// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/softbutton.h"

#include <QPainter>

#include <algorithm>
#include <cstdio>

#include "platform/forms/colour.h"
#include "platform/forms/twips.h"
#include "platform/text/language.h"
#include "platform/text/translate.h"
#include "viewer/window/pictures.h"

namespace orb::window {
namespace {

// Builds the toolbar's picture buttons, each hosting an ActiveX control or, when that cannot be
// created, an ordinary button laid over the same area. MakeSoftButton constructs the button, gives
// it its tip, name and place, then loads a property bag whose picture was painted here for the
// control's white colour mask. Clicks from either kind of button end in the one Click callback,
// and plain_ being set is what tells the two cases apart afterwards. State changes are reported to
// the accessibility layer, which asks the button back for its current state.
constexpr const char* kProgId = "ORBSoftB.SoftCmd";
constexpr std::uint32_t kWhite = 0xFFFFFF;

// The result becomes the control's name on the toolbar. The switch has no default, and the return
// after it serves only a value outside the enumerators.
const char* nameOf(ToolPicture p) {
    switch (p) {
    case ToolPicture::Open:
        return "butOpen";
    case ToolPicture::Save:
        return "butSave";
    case ToolPicture::Print:
        return "butPrint";
    case ToolPicture::Search:
        return "butSearch";
    case ToolPicture::Backward:
        return "butBackward";
    case ToolPicture::Previous:
        return "butPrevious";
    case ToolPicture::Forward:
        return "butForward";
    }
    return "";
}

// The drawn glyph as a bitmap on white, the mask colour: clear pixels become white, partly
// clear edges are mixed with the button face, and the glyph's own white is kept off the mask.
QImage maskedBitmap(const QIcon& icon, int width, int height) {
    const QImage glyph =
        icon.pixmap(QSize(width, height)).toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor face = forms::toQColor(forms::kSystemButtonFace).value_or(Qt::lightGray);
    // Sized from the glyph and not from width and height, since an icon may yield a smaller pixmap
    // than was asked for.
    QImage out(glyph.size(), QImage::Format_RGB32);
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x) {
            const QRgb p = glyph.pixel(x, y);
            const int a = qAlpha(p);
            QRgb c = 0xFFFFFFFFu;
            // A colour mask has no partial transparency, so alpha is cut at 128: below it the
            // pixel stays white, from it on the pixel is blended. Black at alpha 128 over a face
            // channel of 240 gives (0 * 128 + 240 * 127) / 255 = 119.
            if (a >= 128) {
                auto mix = [a](int s, int f) { return (s * a + f * (255 - a)) / 255; };
                c = qRgb(mix(qRed(p), face.red()), mix(qGreen(p), face.green()),
                         mix(qBlue(p), face.blue()));
                // An opaque white pixel blends to exactly 0xFFFFFF and would vanish with the mask;
                // one step darker per channel keeps it drawn.
                if ((c & 0xFFFFFF) == 0xFFFFFF) c = qRgb(0xFE, 0xFE, 0xFE);
            }
            out.setPixel(x, y, c);
        }
    return out;
}

} // namespace

SoftButton::SoftButton(forms::Control* toolbar, ToolPicture picture)
    : activex::ControlExtender(toolbar, kProgId, nameOf(picture)) {
    // Click is looked up when the event arrives, so the owner may assign it after construction.
    // Other events are dropped.
    ObjectEvent = [this](std::string_view event, std::span<activex::Variant>) {
        if (event == "Click" && Click) Click();
    };
    if (!Created()) {
        // Said once, for the whole toolbar.
        static bool told = false;
        if (!told)
            std::fprintf(stderr, "orb: %s\n",
                         text::Arg(text::Say("orb::window",
                                             "the toolbar has plain buttons, %1 is not used: %2"),
                                   {kProgId, WhyNotCreated()})
                             .c_str());
        told = true;
        plain_ = std::make_unique<forms::ToolButton>(this);
        plain_->setPicture(ToolbarPicture(picture));
        // Forwards through this object's Click, so the owner sets one handler whichever button is
        // in use.
        plain_->Click = [this] {
            if (Click) Click();
        };
    }
    MouseHeldChange = [this] { accessible::StateChanged(widget()); };
    // Paired with Untie in the destructor; the tie holds a pointer to this object.
    accessible::Tie(widget(), this);
}

// The plain button is a child, so its position is relative to this one: 0, 0 and the full size
// make it cover the extender after every move.
void SoftButton::place() {
    activex::ControlExtender::place();
    if (plain_) plain_->Move(0, 0, Width(), Height());
}

void SoftButton::setToolTipText(const std::string& text) {
    forms::Control::setToolTipText(text);
    if (plain_) plain_->setToolTipText(text);
}

// Goes through the button that is really there, so a press from a screen reader reaches Click by
// the same path as a user's click.
void SoftButton::AccessiblePress() {
    if (plain_)
        plain_->PerformClick();
    else
        ClickAsMouse();
}

SoftButton::~SoftButton() {
    // Done in the destructor's body, while the base that owns the widget is still whole.
    accessible::Untie(widget());
}

// The control's property is the first source; the extender's own flag answers only when the
// property cannot be read. setEnabled follows the same order, so both use the same store.
bool SoftButton::Enabled() const {
    if (auto v = property("Enabled")) return v->toBoolean() != 0;
    return forms::Control::Enabled();
}

void SoftButton::setEnabled(bool enabled) {
    if (!setProperty("Enabled", activex::Variant::Boolean(enabled)))
        forms::Control::setEnabled(enabled);
    // Told after either path has stored the value, because AccessibleEnabled reads it back through
    // Enabled.
    accessible::StateChanged(widget());
}

activex::PropertyBag ToolbarButtonDesign(ToolPicture picture, int width, int height) {
    activex::PropertyBag bag;
    bag.WriteProperty("Picture", activex::StdPicture::FromImage(
                                     maskedBitmap(ToolbarPicture(picture), width, height)));
    bag.WriteProperty("BackColor", activex::Variant(forms::kSystemButtonFace));
    bag.WriteProperty("Enabled", activex::Variant::Boolean(true));
    // Must stay the colour maskedBitmap puts in clear pixels, or the glyph gets a visible box
    // around it. BackColor is likewise the face its edges were blended with.
    bag.WriteProperty("MaskColor", activex::Variant(kWhite));
    bag.WriteProperty("UseMaskColor", activex::Variant::Boolean(true));
    bag.WriteProperty("PlaySounds", activex::Variant::Boolean(false));
    bag.WriteProperty("ToolTipText", "");
    return bag;
}

std::unique_ptr<SoftButton> MakeSoftButton(forms::Control* toolbar, int left, int top, int width,
                                           int height, ToolPicture picture,
                                           const std::string& toolTip, const QString& command) {
    auto b = std::make_unique<SoftButton>(toolbar, picture);
    b->setTabStop(false);
    b->setToolTipText(toolTip);
    b->setAccessibleName(command);
    // The plain button is a widget of its own and needs the name as well.
    if (b->Plain()) b->Plain()->setAccessibleName(command);
    b->Move(left, top, width, height);
    // The glyph leaves a margin for the edge and the pressed offset.
    const int side = std::max(1, forms::twipsToPixels(std::min(width, height)) - 7);
    // The picture is as high as the shorter side allows and never narrower than that. A button of
    // 33 by 22 pixels gets 26 by 15; one of 22 by 33 gets 15 by 15.
    const int wide = std::max(side, forms::twipsToPixels(width) - 7);
    b->Load(ToolbarButtonDesign(picture, wide, side));
    return b;
}

} // namespace orb::window
