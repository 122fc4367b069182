// SPDX-License-Identifier: GPL-3.0-or-later
// Values, property bags, pictures and colours as controls and hosts exchange them.
#include <gtest/gtest.h>

#include <QPalette>

#include "platform/activex/colour.h"
#include "platform/activex/com.h"
#include "platform/activex/errors.h"
#include "platform/activex/propertybag.h"
#include "tests/support/gui_app.h"

namespace {

using namespace activex;

// Exercises the values that controls and hosts exchange: conversions of Variant, a PropertyBag
// turned into text and back, pictures, colours and GUID text. The tests are independent of one
// another, and those that need images or the palette call ensureGuiApp first. Failure takes the
// form each interface has: a conversion throws RuntimeError, a parser returns a result that tests
// false, and the colour function returns an error code.
TEST(Variant, ConversionsFollowTheControlLanguage) {
    EXPECT_EQ(Variant("12").toLong(), 12);
    EXPECT_EQ(Variant(" 2.5").toLong(), 2); // halves to even
    // 3.5 goes up to 4 and 2.5 above goes down to 2; rounding halves up would have made the latter
    // 3.
    EXPECT_EQ(Variant(3.5f).toInteger(), 4);
    EXPECT_EQ(Variant("True").toBoolean(), VARIANT_TRUE);
    EXPECT_EQ(Variant(std::int16_t(7)).toBoolean(), VARIANT_TRUE);
    // True is -1 as a number, not 1.
    EXPECT_EQ(Variant::Boolean(true).toLong(), -1);
    EXPECT_EQ(Variant().toString(), "");
    EXPECT_EQ(Variant().toPicture(), nullptr);
    // Text that is no number and a picture that is null both fail with the same error, unlike the
    // empty Variant above, which converts quietly.
    for (const Variant& bad : {Variant("abc"), Variant(Picture())}) {
        try {
            (void)bad.toLong();
            ADD_FAILURE() << "no type mismatch";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number, errTypeMismatch);
        }
    }
    // 40000 is beyond the 16-bit maximum of 32767 and must be refused, not wrapped to a negative
    // number.
    EXPECT_THROW((void)Variant(std::int32_t(40000)).toInteger(), RuntimeError);
}

TEST(PropertyBag, DefaultsNamesAndTheTextForm) {
    ensureGuiApp();
    PropertyBag bag;
    EXPECT_EQ(bag.ReadProperty("Missing", 5).toLong(), 5);
    // The backslash and the line break have to survive the text form read back below.
    bag.WriteProperty("Caption", "a\\b\nc");
    bag.WriteProperty("Enabled", Variant::Boolean(true));
    bag.WriteProperty("Colour", Variant(0x8000000Fu));
    bag.WriteProperty("Skipped", 3, 3); // equal to its default: not kept
    QImage img(2, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(1, 2, 3));
    img.setPixel(1, 0, qRgb(4, 5, 6));
    bag.WriteProperty("Picture", Variant(StdPicture::FromImage(img)));
    // A null picture is still a kept value: its name stays in the bag and it comes back as an
    // object type, unlike "Skipped", which leaves nothing behind.
    bag.WriteProperty("None", Variant(Picture()));
    EXPECT_EQ(bag.ReadProperty("caption").toString(), "a\\b\nc"); // any case
    EXPECT_FALSE(bag.Contains("Skipped"));

    auto back = PropertyBag::FromContents(bag.Contents());
    ASSERT_TRUE(back);
    // Names come back in the order of writing and in the spelling used then.
    EXPECT_EQ(back->Names(),
              (std::vector<std::string>{"Caption", "Enabled", "Colour", "Picture", "None"}));
    EXPECT_EQ(back->ReadProperty("Caption").toString(), "a\\b\nc");
    EXPECT_EQ(back->ReadProperty("Enabled"), Variant::Boolean(true));
    // The top bit is set, so the value is negative as a signed long; the cast restores the same 32
    // bits.
    EXPECT_EQ(static_cast<OLE_COLOR>(back->ReadProperty("Colour").toLong()), 0x8000000Fu);
    const Picture p = back->ReadProperty("Picture").toPicture();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Type(), vbPicTypeBitmap);
    EXPECT_EQ(p->Image().pixel(1, 0), qRgb(4, 5, 6));
    EXPECT_EQ(back->ReadProperty("None").vt(), VT_DISPATCH);
    // One malformed line makes the whole text fail, be it a missing equals sign or a value that
    // does not fit its type.
    EXPECT_FALSE(PropertyBag::FromContents("no equals sign\n"));
    EXPECT_FALSE(PropertyBag::FromContents("X=long:abc\n"));
}

TEST(StdPicture, TypesHandlesAndHimetricSizes) {
    ensureGuiApp();
    QImage img(96, 48, QImage::Format_ARGB32);
    img.fill(Qt::red);
    const Picture bmp = StdPicture::FromImage(img);
    EXPECT_EQ(bmp->Type(), vbPicTypeBitmap);
    EXPECT_NE(bmp->Handle(), 0u);
    EXPECT_EQ(bmp->Width(), PixelsToHimetric(96));
    // Himetric sizes are rounded, so the way back is rounded again before comparing.
    EXPECT_EQ(std::lround(HimetricToPixels(bmp->Height())), 48);
    EXPECT_EQ(StdPicture::FromImage(img, vbPicTypeIcon)->Type(), vbPicTypeIcon);
    EXPECT_EQ(StdPicture::Empty()->Type(), vbPicTypeNone);
    EXPECT_EQ(StdPicture::Metafile(10, 10)->Type(), vbPicTypeMetafile);
    EXPECT_FALSE(StdPicture::FromData("not an image"));

    // bmp is still alive and holds its own objects, so the count is compared with this one and not
    // with zero.
    const gdi::ObjectCounts before = gdi::LiveObjects();
    { const Picture owned = StdPicture::FromImage(img); }
    EXPECT_EQ(gdi::LiveObjects().bitmaps, before.bitmaps); // the picture frees its bitmap
}

TEST(OleTranslateColor, PlainSystemAndInvalidColours) {
    ensureGuiApp();
    gdi::COLORREF c = 0;
    EXPECT_EQ(OleTranslateColor(0x00123456, nullptr, &c), S_OK);
    EXPECT_EQ(c, 0x123456u);
    // The high byte 0x80 marks a system colour and the low part is its index, here the button face
    // taken from the palette. Index 0x1000 below does not exist, and 0x41 is no valid high byte.
    EXPECT_EQ(OleTranslateColor(0x8000000F, nullptr, &c), S_OK);
    const QColor face = QGuiApplication::palette().color(QPalette::Button);
    EXPECT_EQ(c, gdi::RGB(face.red(), face.green(), face.blue()));
    EXPECT_EQ(OleTranslateColor(0x80001000, nullptr, &c), E_INVALIDARG);
    EXPECT_EQ(OleTranslateColor(0x41000000, nullptr, &c), E_INVALIDARG);
}

TEST(Guid, TextRoundTrip) {
    const auto g = GuidFromString("{A7602201-f4dd-11D1-876A-B1997113025E}");
    ASSERT_TRUE(g);
    // Lower-case digits are accepted, but the text is written in upper case.
    EXPECT_EQ(GuidToString(*g), "{A7602201-F4DD-11D1-876A-B1997113025E}");
    // The last group is one digit short here; in the next text an X stands where a dash belongs.
    EXPECT_FALSE(GuidFromString("{A7602201-F4DD-11D1-876A-B1997113025}"));
    EXPECT_FALSE(GuidFromString("{A7602201-F4DD-11D1-876AXB1997113025E}"));
}

} // namespace
