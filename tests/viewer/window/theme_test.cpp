// SPDX-License-Identifier: GPL-3.0-or-later
// A dark desktop theme: the page keeps the light colours its topics were written against, so
// authored colours keep their contrast; the rest of the window follows the theme.
#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/viewer/window/window_fixture.h"
#include "viewer/page/controls.h"

namespace {

using hdbpack::makeObject;
namespace kind = orb::hdb::kind;

double luminance(const QColor& c) {
    auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The contrast ratio of two colours, 1 (none) to 21 (black on white).
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette darkPalette() {
    QPalette p;
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase})
        p.setColor(role, QColor(0x20, 0x20, 0x24));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, QColor(0xE8, 0xE8, 0xE8));
    return p;
}

// Set before the window is made, as a desktop's theme is.
struct DarkDesktop {
    DarkDesktop() {
        ensureApp();
        saved = QApplication::palette();
        QApplication::setPalette(darkPalette());
    }
    ~DarkDesktop() { QApplication::setPalette(saved); }
    QPalette saved;
};

class DarkTheme : DarkDesktop, public windowtest::WindowTest {
  protected:
    DarkTheme() {
        hdbpack::Database db;
        db.classes = {"A"};
        db.objects = {
            makeObject(kind::Topic, "A", "One", 1,
                       "{\\rtf1 Plain words <jt=a jump,2> and <jn=a note,5>\\par}"),
            makeObject(kind::Topic, "A", "Two", 2, "{\\rtf1 two\\par}"),
            makeObject(kind::Note, "A", "N", 5, "n"),
        };
        frm.ORBinit("-db" + write("Dark.hdb", db) + " -jid1");
        frm.Show();
        QApplication::processEvents();
    }
};

TEST_F(DarkTheme, ThePageAndItsLinksKeepTheirLightColours) {
    const QImage page = frm.picPA.box().container()->grab().toImage();
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.pixelColor(page.width() - 2, page.height() - 2), QColor(Qt::white));
    // The page's words are drawn in black.
    double darkest = 1;
    for (int y = 0; y < std::min(page.height(), 40); ++y)
        for (int x = 0; x < page.width(); ++x)
            darkest = std::min(darkest, luminance(page.pixelColor(x, y)));
    EXPECT_LT(darkest, 0.05);

    // The links in view have their widgets.
    struct Link {
        const char* name;
        const orb::window::LinkControl* link;
        QColor authored;
    } links[] = {
        {"jump", frm.lblJT(1), *forms::toQColor(orb::page::kJumpLabelColour)},
        {"note", frm.lblJN(1), *forms::toQColor(orb::page::kNoteLabelColour)},
    };
    for (const Link& l : links) {
        SCOPED_TRACE(l.name);
        ASSERT_NE(l.link, nullptr);
        ASSERT_NE(l.link->control(), nullptr);
        const QPalette& p = l.link->control()->widget()->palette();
        EXPECT_EQ(p.color(QPalette::Window), QColor(Qt::white));
        EXPECT_EQ(p.color(QPalette::WindowText), l.authored);
    }
    // The jump label keeps the contrast it was written with, on a light page.
    const QPalette& jump = frm.lblJT(1)->control()->widget()->palette();
    EXPECT_GE(contrast(jump.color(QPalette::WindowText), jump.color(QPalette::Window)), 4.5);
}

TEST_F(DarkTheme, TheRestOfTheWindowFollowsTheTheme) {
    const QColor dark = darkPalette().color(QPalette::Base);
    EXPECT_EQ(frm.tvwAll.widget()->palette().color(QPalette::Base), dark);
    EXPECT_EQ(frm.lstKeywords.widget()->palette().color(QPalette::Base), dark);
    // The search box keeps its designed white, with the dark text that reads on it.
    const QPalette box = frm.txtKeyword.widget()->palette();
    EXPECT_EQ(box.color(QPalette::Base), QColor(Qt::white));
    EXPECT_GE(contrast(box.color(QPalette::Text), box.color(QPalette::Base)), 7.0);
}

} // namespace
