#include "platform/forms/services.h"
#include "platform/forms/test_services.h"
#include "qt_app.h"

#include <gtest/gtest.h>

namespace {

TEST(Services, MessageBoxDoubleRecordsAndAnswers) {
    ensureApp();
    forms::ScopedTestServices fake;
    fake.messageBox->answer = forms::vbNo;
    int r = forms::MsgBox("This is not a valid .HDB file!", forms::vbCritical, "orb");
    EXPECT_EQ(r, forms::vbNo);
    EXPECT_EQ(forms::MsgBox("Missing <l>"), forms::vbNo);
    ASSERT_EQ(fake.messageBox->calls.size(), 2u);
    EXPECT_EQ(fake.messageBox->calls[0].prompt, "This is not a valid .HDB file!");
    EXPECT_EQ(fake.messageBox->calls[0].style, forms::vbCritical);
    EXPECT_EQ(fake.messageBox->calls[0].title, "orb");
    EXPECT_EQ(fake.messageBox->calls[1].style, forms::vbOKOnly);
}

TEST(Services, EndIsRecordedNotPerformed) {
    forms::ScopedTestServices fake;
    forms::End();
    forms::End();
    EXPECT_EQ(fake.end->count, 2);
}

TEST(Services, ScreenPointerIsReadableAndScopedDoublesRestore) {
    auto before = forms::services().messageBox;
    {
        forms::ScopedTestServices fake;
        forms::Screen.setMousePointer(forms::vbHourglass);
        EXPECT_EQ(forms::Screen.MousePointer(), 11);
        forms::Screen.setMousePointer(forms::vbDefault);
        EXPECT_EQ(fake.screen->history, (std::vector<int>{11, 0}));
        EXPECT_NE(forms::services().messageBox, before);
    }
    EXPECT_EQ(forms::services().messageBox, before);
}

TEST(Services, DefaultScreenKeepsItsPointerAndTheOverrideCursor) {
    ensureApp();
    forms::Screen.setMousePointer(forms::vbHourglass);
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbHourglass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    forms::Screen.setMousePointer(forms::vbDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
