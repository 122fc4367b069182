// SPDX-License-Identifier: GPL-3.0-or-later
// Tab strip, bars, menus and the picture controls: the values the main window relies on.
#include "platform/forms/bars.h"
#include "platform/forms/image.h"
#include "platform/forms/menu.h"
#include "platform/forms/tabstrip.h"
#include "platform/forms/toolbutton.h"
#include "platform/forms/twips.h"
#include "tests/platform/forms/qt_app.h"
#include "tests/support/test_services.h"

#include <QMenuBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Drives the controls from code on one form and checks the properties, events and Qt objects that
// result. AppGuard is a base class, so it is constructed before the form member and destroyed
// after it; widgets need that order. Each test gets a new form, sized in SetUp before any control
// is placed on it. Positions and sizes are in twips, while pictures are measured in pixels and
// converted.
class Controls : public testing::Test, AppGuard {
  protected:
    void SetUp() override { form.Move(0, 0, 8670, 6870); }
    forms::Form form;
};

TEST_F(Controls, TabStripSelectionIsOneBasedAndRaisesClickOncePerChange) {
    forms::TabStrip tab(&form);
    std::vector<int> clicks;
    // The handler reads the selection during the event, so a recorded 2 also shows that the new
    // tab is already in force when Click runs.
    tab.Click = [&] { clicks.push_back(tab.SelectedItem()); };
    tab.AddTab("Contents", "contents");
    tab.AddTab("Search", "search");
    EXPECT_EQ(tab.SelectedItem(), 1);
    EXPECT_TRUE(clicks.empty()); // adding the first tab selects it silently
    EXPECT_TRUE(tab.setSelectedItem(2));
    // Selecting the current tab succeeds but raises nothing, which is why clicks holds a single 2.
    // With two tabs, 3 and 0 lie outside the range 1 to 2 and leave the selection alone.
    EXPECT_TRUE(tab.setSelectedItem(2));
    EXPECT_FALSE(tab.setSelectedItem(3));
    EXPECT_FALSE(tab.setSelectedItem(0));
    EXPECT_EQ(clicks, (std::vector<int>{2}));
    EXPECT_EQ(tab.Tabs(2).Key, "search");
    EXPECT_EQ(tab.Tabs(1).Caption, "Contents");
}

TEST_F(Controls, TabStripClientRectangleLiesInsideBelowTheTabs) {
    forms::TabStrip tab(&form);
    tab.AddTab("Contents", "contents");
    ASSERT_TRUE(tab.Move(60, 830, 2440, 4000));
    EXPECT_GT(tab.ClientLeft(), 60);
    EXPECT_GT(tab.ClientTop(), 830 + 100); // below a row of tabs
    EXPECT_LT(tab.ClientLeft() + tab.ClientWidth(), 60 + 2440);
    EXPECT_LT(tab.ClientTop() + tab.ClientHeight(), 830 + 4000);
    // Symmetric border: what the left loses the right loses too.
    EXPECT_EQ(tab.ClientWidth(), 2440 - 2 * (tab.ClientLeft() - 60));
    // Moving the strip moves its client area with it; a strip too small has none.
    int top = tab.ClientTop();
    tab.setTop(1830);
    EXPECT_EQ(tab.ClientTop(), top + 1000);
    // Too low for tabs and border together. The height is still accepted, and the client height
    // stops at 0 instead of going negative.
    ASSERT_TRUE(tab.setHeight(10));
    EXPECT_EQ(tab.ClientHeight(), 0);
}

TEST_F(Controls, StatusBarSitsOnTheFormsBottomAcrossItsWidth) {
    forms::StatusBar stb(&form, 285);
    stb.Align();
    EXPECT_EQ(stb.Height(), 285);
    EXPECT_EQ(stb.Top(), form.ScaleHeight() - 285);
    EXPECT_EQ(stb.Width(), form.ScaleWidth());
    // This sets the outer height. Align then places the bar from the new ScaleHeight, the client
    // area without frame, so the same formula must hold again.
    form.setHeight(5000);
    stb.Align();
    EXPECT_EQ(stb.Top(), form.ScaleHeight() - 285);
    stb.setSimpleText("Topic 2");
    EXPECT_EQ(stb.SimpleText(), "Topic 2");
}

TEST_F(Controls, MenuItemsKeepMnemonicsSeparatorsAndTheirEnabledState) {
    forms::Menu mnuFile(&form, "&File");
    forms::MenuItem open(&mnuFile, "Open....");
    forms::MenuItem sep(&mnuFile, "-");
    forms::MenuItem save(&mnuFile, "Save Topic as RTF....");
    int clicks = 0;
    save.Click = [&] { ++clicks; };
    save.setEnabled(false);
    // A disabled item swallows the call, so the count stays 0 until the item is enabled again.
    save.PerformClick();
    EXPECT_EQ(clicks, 0);
    save.setEnabled(true);
    save.PerformClick();
    EXPECT_EQ(clicks, 1);
    save.action()->trigger(); // as the user chooses it
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(sep.action()->isSeparator());
    EXPECT_FALSE(open.action()->isSeparator());
    EXPECT_EQ(mnuFile.menu()->title(), "&File");
    ASSERT_EQ(form.window()->menuBar()->actions().size(), 1);
    // The separator is an action too, so it counts beside the two commands.
    EXPECT_EQ(mnuFile.menu()->actions().size(), 3);
}

TEST_F(Controls, ToolButtonClickFromCodeOnlyWhileEnabled) {
    forms::ToolButton but(&form);
    int clicks = 0;
    but.Click = [&] { ++clicks; };
    but.setToolTipText("Opens another database and closes the current one.");
    but.PerformClick();
    but.setEnabled(false);
    but.PerformClick();
    // Two calls, one click: the second came after the button was disabled.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(but.widget()->toolTip(), "Opens another database and closes the current one.");
}

TEST_F(Controls, ImageSizesItselfToThePictureAndRefusesOtherFiles) {
    QTemporaryDir dir;
    QImage img(30, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString bmp = dir.filePath("orb01.tmp"); // no telling extension: a page picture's name
    // The format is named because Qt could not derive it from the suffix .tmp.
    ASSERT_TRUE(img.save(bmp, "BMP"));
    const QString text = dir.filePath("orb02.tmp");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    // QFile buffers its writes, so the text must be flushed by closing before LoadPicture reads
    // the file.
    f.close();

    forms::Image imgJP(&form);
    ASSERT_TRUE(imgJP.LoadPicture(bmp.toStdString()));
    EXPECT_EQ(imgJP.Width(), forms::pixelsToTwips(30));
    EXPECT_EQ(imgJP.Height(), forms::pixelsToTwips(20));
    // A failed load leaves the earlier picture and its size in place: still 30 pixels wide, which
    // is 450 twips at 96 dpi.
    EXPECT_FALSE(imgJP.LoadPicture(text.toStdString()));
    EXPECT_TRUE(imgJP.HasPicture());
    EXPECT_EQ(imgJP.Width(), forms::pixelsToTwips(30));
}

TEST_F(Controls, ClipboardGoesThroughTheReplaceableService) {
    testsupport::ScopedTestServices scoped;
    scoped.clipboard->text = "from the clipboard";
    EXPECT_EQ(services::Clipboard.GetText(), "from the clipboard");
    services::Clipboard.SetText("x");
    EXPECT_EQ(scoped.clipboard->text, "x");
}

} // namespace
