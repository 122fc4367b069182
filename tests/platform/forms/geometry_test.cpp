// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/twips.h"
#include "qt_app.h"

#include <gtest/gtest.h>

namespace {

// Checks how twips become pixels and how forms and controls keep their geometry in both units. The
// table test covers the arithmetic alone; the others compare the stored twips with the actual Qt
// widgets. Sizes set from code must read back exactly, while a change made by the user or forced
// by the screen flows back from the window into the twips. Since frame, fonts and dpi vary,
// expected values are mostly derived from the running platform.
struct Conversion {
    const char* name;
    int twips;
    double dpi;
    int pixels;
};

TEST(Twips, ConvertAtTheScreensDpi) {
    // Pixels are twips times dpi divided by 1440, rounded to the nearest. At 96 dpi 8 twips give
    // 0.53 and so 1, 7 give 0.47 and so 0, and -250 give -16.67 and so -17. At 120 dpi 8670 twips
    // give exactly 722.5, which goes up to 723.
    const Conversion table[] = {
        {"inch_at_96", 1440, 96, 96},         {"inch_at_120", 1440, 120, 120},
        {"fifteen_per_pixel", 15, 96, 1},     {"half_pixel_rounds_up", 8, 96, 1},
        {"below_half_rounds_down", 7, 96, 0}, {"negative", -250, 96, -17},
        {"designed_width", 8670, 96, 578},    {"designed_width_120", 8670, 120, 723},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(forms::twipsToPixels(c.twips, c.dpi), c.pixels);
    }
    EXPECT_EQ(forms::pixelsToTwips(96, 96), 1440);
    EXPECT_EQ(forms::pixelsToTwips(1, 120), 12);
    // The floating-point form keeps the fraction: 4805 twips are about 320.33 pixels.
    EXPECT_DOUBLE_EQ(forms::twipsToPixelsF(4805, 96), 4805 / 15.0);
}

class Geometry : public testing::Test {
  protected:
    // Qt widgets cannot be created without an application object, so it is put in place before the
    // test body runs.
    void SetUp() override { ensureApp(); }
};

TEST_F(Geometry, TwipsReadBackUnchangedWhilePixelsAreDerived) {
    forms::Form form;
    forms::Label lbl(&form);
    // 1471 and 833 are no whole number of pixels at any common DPI.
    ASSERT_TRUE(lbl.Move(1471, 833, 3617, 257));
    lbl.setLeft(1471);
    // At 96 dpi 1471 twips become 98 pixels, which would read back as 1470. Getting 1471 shows
    // that the twips are stored, not recomputed from the widget.
    EXPECT_EQ(lbl.Left(), 1471);
    EXPECT_EQ(lbl.Top(), 833);
    EXPECT_EQ(lbl.Width(), 3617);
    EXPECT_EQ(lbl.Height(), 257);
    double dpi = forms::logicalDpi();
    EXPECT_EQ(lbl.widget()->geometry(),
              QRect(forms::twipsToPixels(1471, dpi), forms::twipsToPixels(833, dpi),
                    forms::twipsToPixels(3617, dpi), forms::twipsToPixels(257, dpi)));
    EXPECT_EQ(lbl.widget()->parentWidget(), form.container());
}

TEST_F(Geometry, NegativeSizeIsRefusedAndKeepsTheOldOne) {
    forms::Form form;
    forms::PictureBox pic(&form);
    ASSERT_TRUE(pic.setWidth(3915));
    EXPECT_FALSE(pic.setWidth(-435));
    EXPECT_EQ(pic.Width(), 3915);
    // One negative size refuses the call, and the height stays at the 0 it had.
    EXPECT_FALSE(pic.Move(0, 0, 10, -1));
    EXPECT_EQ(pic.Height(), 0);
    // Only sizes are limited; a position may be negative.
    pic.setTop(-250 * 7); // scrolling moves a page above its viewport
    EXPECT_EQ(pic.Top(), -1750);
}

TEST_F(Geometry, FormKeepsItsOuterSizeAndGivesTheClientArea) {
    forms::Form form;
    form.setCaption("orb");
    // 8671 is one twip more than 578 pixels at 96 dpi, so a width recomputed from the window would
    // come back as 8670.
    ASSERT_TRUE(form.Move(1470, 630, 8671, 6870));
    EXPECT_FALSE(form.Visible());
    form.Show();
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.window()->windowTitle(), "orb");
    EXPECT_EQ(form.Width(), 8671);
    EXPECT_EQ(form.Height(), 6870);
    // The client area is the window less its frame, whatever this platform's frame is.
    QWidget* w = form.window();
    // Measured after Show, because the frame is known only once the window is on the screen.
    QSize frame = w->frameGeometry().size() - w->size();
    EXPECT_EQ(form.ScaleWidth(), 8671 - forms::pixelsToTwips(frame.width()));
    EXPECT_EQ(form.ScaleHeight(), 6870 - forms::pixelsToTwips(frame.height()));
    EXPECT_EQ(w->frameGeometry().width(), forms::twipsToPixels(8671));
    EXPECT_EQ(w->frameGeometry().height(), forms::twipsToPixels(6870));
    // The client width has been through rounding in both directions, so one pixel of difference is
    // allowed.
    EXPECT_NEAR(form.container()->width(), forms::twipsToPixels(form.ScaleWidth()), 1);
    form.Hide();
    EXPECT_FALSE(form.Visible());
}

TEST_F(Geometry, UserResizeUpdatesTheTwips) {
    forms::Form form;
    form.Move(0, 0, 3000, 3000);
    form.Show();
    int resizes = 0;
    form.Resize = [&] { ++resizes; };
    // QWidget::resize sets the size without the frame, whereas Width and Height include it. They
    // are therefore compared with frameGeometry and not with 400 by 300.
    form.window()->resize(400, 300);
    QApplication::processEvents();
    // One resize may arrive as several events, so only a lower limit is checked.
    EXPECT_GE(resizes, 1);
    QSize outer = form.window()->frameGeometry().size();
    EXPECT_EQ(form.Width(), forms::pixelsToTwips(outer.width()));
    EXPECT_EQ(form.Height(), forms::pixelsToTwips(outer.height()));
    EXPECT_EQ(form.window()->width(), 400);
}

// A window shown again (as a request from another start shows the viewer) stays where and as
// large as the reader left it.
TEST_F(Geometry, AShownFormShownAgainKeepsItsPlaceAndSize) {
    forms::Form form;
    form.Move(1470, 630, 8670, 6870);
    form.Show();
    QApplication::processEvents();
    const QSize inner = form.window()->size();
    const int scaleWidth = form.ScaleWidth(), scaleHeight = form.ScaleHeight();
    form.window()->move(200, 150); // dragged by the reader
    QApplication::processEvents();
    // Applying the twips given to Move a second time would put the window back at 98, 42 at 96
    // dpi.
    form.Show();
    QApplication::processEvents();
    EXPECT_EQ(form.window()->pos(), QPoint(200, 150));
    EXPECT_EQ(form.window()->size(), inner);
    EXPECT_EQ(form.ScaleWidth(), scaleWidth);
    EXPECT_EQ(form.ScaleHeight(), scaleHeight);
}

TEST_F(Geometry, ClosingAsksUnloadWhichMayCancel) {
    forms::Form form;
    form.Show();
    bool cancel = true;
    int asked = 0;
    // The handler answers through the reference: true keeps the window open and makes close return
    // false. It is asked on each attempt, hence two calls in all.
    form.Unload = [&](bool& c) {
        ++asked;
        c = cancel;
    };
    EXPECT_FALSE(form.window()->close());
    EXPECT_TRUE(form.window()->isVisible());
    cancel = false;
    EXPECT_TRUE(form.window()->close());
    EXPECT_EQ(asked, 2);
}

TEST_F(Geometry, PictureBoxScaleSizeIsInsideItsBorder) {
    forms::Form form;
    forms::PictureBox vp(&form);
    vp.Move(4080, 840, 3915, 3255);
    int border = forms::pixelsToTwips(2);
    // The border is 2 pixels on each side. At 96 dpi that is 30 twips, so 3915 - 60 = 3855 remain.
    EXPECT_EQ(vp.ScaleWidth(), 3915 - 2 * border);
    EXPECT_EQ(vp.ScaleHeight(), 3255 - 2 * border);
    vp.setBorderStyle(0);
    EXPECT_EQ(vp.ScaleWidth(), 3915);
    forms::PictureBox pa(&vp);
    // Nested controls belong to the container of the box, so their positions count from inside its
    // border.
    EXPECT_EQ(pa.widget()->parentWidget(), vp.container());
    // A top byte of 0x12 is refused, while 0x80 is accepted and the value reads back as it was
    // given.
    EXPECT_FALSE(vp.setBackColor(0x12000000));
    EXPECT_TRUE(vp.setBackColor(0x80000005));
    EXPECT_EQ(vp.BackColor(), 0x80000005u);
}

TEST_F(Geometry, AutoSizeLabelFollowsItsCaptionAndShowsTextAsTyped) {
    forms::Form form;
    forms::Label lbl(&form);
    lbl.setUseMnemonic(false);
    lbl.setFontName("Arial");
    lbl.setFontSize(9.75);
    lbl.setAutoSize(true);
    lbl.setCaption("Next page");
    int one = lbl.Width();
    EXPECT_GT(one, 0);
    lbl.setCaption("Next page and more");
    EXPECT_GT(lbl.Width(), one);
    // Qt would take this for rich text if left to detect the format, so the label has to be set to
    // plain text.
    lbl.setCaption("<b>R&D");
    auto* q = static_cast<QLabel*>(lbl.widget());
    EXPECT_EQ(q->text(), "<b>R&D");
    EXPECT_EQ(q->textFormat(), Qt::PlainText);
    // Switching mnemonics on rebuilds the text already shown: the ampersand now marks the D and is
    // no longer displayed.
    lbl.setUseMnemonic(true);
    EXPECT_EQ(q->text(), "<b>RD");
}

TEST_F(Geometry, CaptionWidthIsTheShownTextsWhateverTheLabelsWidth) {
    forms::Form form;
    forms::Label fixed(&form), sized(&form);
    for (forms::Label* l : {&fixed, &sized}) {
        l->setFontName("Arial");
        l->setFontSize(9.75);
    }
    fixed.Move(0, 0, 300, 255); // narrower than its caption
    sized.setAutoSize(true);
    EXPECT_EQ(fixed.CaptionWidth(), 0);
    fixed.setCaption("Double &Click to select:");
    sized.setCaption("Double Click to select:"); // as the mnemonic's caption shows
    EXPECT_GT(fixed.CaptionWidth(), fixed.Width());
    // The ampersand takes no room, so the width equals that of an automatically sized label
    // showing the same words.
    EXPECT_EQ(fixed.CaptionWidth(), sized.Width());
    fixed.setFontSize(14);
    EXPECT_GT(fixed.CaptionWidth(), sized.Width());
}

} // namespace

// The offscreen screen is 800 x 600 pixels: a window that fits keeps its twips, one that does
// not is moved inside and shrunk to the screen's free area, its twips following.
TEST_F(Geometry, FormsFitOnTheirScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Makes sure that the row with 20000 twips, about 1333 pixels at 96 dpi, really is wider than
    // the screen.
    ASSERT_LT(area.width(), forms::twipsToPixels(20000));
    struct Row {
        const char* name;
        int left, top, width, height;
        // True if the twips must stay exactly as given; otherwise they may only shrink. In the
        // third row 700 + 200 pixels pass the edge at 800, so that window has to move although its
        // size fits.
        bool fits;
    } rows[] = {
        {"fits as designed", 1470, 630, 8670, 6870, true},
        {"too wide and too tall", 1470, 630, 20000, 15000, false},
        {"fits in size but reaches past the right and bottom", forms::pixelsToTwips(700),
         forms::pixelsToTwips(500), 3000, 3000, false},
        {"left and above the screen", -3000, -3000, 3000, 3000, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        forms::Form form;
        form.Move(row.left, row.top, row.width, row.height);
        form.Show();
        if (row.fits) {
            EXPECT_EQ(form.Left(), row.left);
            EXPECT_EQ(form.Top(), row.top);
            EXPECT_EQ(form.Width(), row.width);
            EXPECT_EQ(form.Height(), row.height);
        } else {
            EXPECT_LE(form.Width(), std::min(row.width, forms::pixelsToTwips(area.width())));
            EXPECT_LE(form.Height(), std::min(row.height, forms::pixelsToTwips(area.height())));
        }
        // pos includes the frame, so it is paired with the frame's size to get the whole outer
        // rectangle.
        const QRect outer(form.window()->pos(), form.window()->frameGeometry().size());
        EXPECT_TRUE(area.contains(outer))
            << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
        // Holds for every row: after fitting, the twips describe the window as it really stands.
        EXPECT_EQ(outer.width(), forms::twipsToPixels(form.Width()));
        EXPECT_EQ(outer.height(), forms::twipsToPixels(form.Height()));
        form.Hide();
    }
}

// A helper window opens beside its owner where the owner is now, covering as little of it
// as the screen allows.
TEST_F(Geometry, FormsPlacedBesideTheirOwner) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const int w = 300; // pixels, the helper's width
    // With 800 pixels this asks for 700. The narrower the screen, the less the rows below would
    // keep the room their names promise.
    ASSERT_GE(area.width(), 2 * w + 100);
    struct Row {
        const char* name;
        int ownerX, ownerWidth; // pixels from the screen's left edge
        // On an 800 pixel screen the rows give 320, 160, 500 and 0. In the third the owner covers
        // 60 to 560, leaving 60 on the left and 240 on the right, so the helper goes flush with
        // the right edge and overlaps by 60.
        int wantX;              // pixels from the screen's left edge
    } rows[] = {
        {"room on the right", 20, 300, 320},
        {"room on the left only", area.width() - 340, 300, area.width() - 340 - w},
        {"no room, more on the right", 60, area.width() - w, area.width() - w},
        {"no room, more on the left", w - 40, area.width() - w, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        forms::Form owner, helper;
        owner.Move(forms::pixelsToTwips(area.x()), forms::pixelsToTwips(area.y() + 40),
                   forms::pixelsToTwips(row.ownerWidth), 3000);
        owner.Show();
        // The reader moved the owner since its twips were set.
        owner.window()->move(area.x() + row.ownerX, area.y() + 30);
        helper.Move(0, 0, forms::pixelsToTwips(w), 2000);
        helper.PlaceBeside(owner);
        helper.Show();
        EXPECT_EQ(helper.window()->x(), area.x() + row.wantX);
        EXPECT_EQ(helper.window()->y(), area.y() + 30);
        helper.Hide();
        owner.Hide();
    }
}
