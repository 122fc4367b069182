// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's services that the forms library provides, and how tests replace them.
#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include "platform/forms/cursor.h"
#include "platform/services/services.h"
#include "qt_app.h"
#include "tests/support/test_services.h"

namespace {

// Checks the desktop services through the shared registry: first that each is present, then
// message boxes, ending and the screen pointer with test doubles in their place, and last the real
// pointer service acting on Qt's override cursor. The doubles hold only while a ScopedTestServices
// object lives, so each test that needs them makes its own.
TEST(DesktopServices, AreInTheRegistryOnceTheLibraryIsLoaded) {
    const services::Registry& r = services::registry();
    EXPECT_NE(r.messageBoxes, nullptr);
    EXPECT_NE(r.ending, nullptr);
    EXPECT_NE(r.pointers, nullptr);
    EXPECT_NE(r.clipboard, nullptr);
    EXPECT_NE(r.fileDialogs, nullptr);
}

TEST(DesktopServices, MessageBoxDoubleRecordsAndAnswers) {
    ensureApp();
    testsupport::ScopedTestServices fake;
    fake.messageBoxes->answer = services::vbNo;
    int r = services::MsgBox("This is not a valid .HDB file!", services::vbCritical, "orb");
    EXPECT_EQ(r, services::vbNo);
    // With no style passed the call is recorded as vbOKOnly, and the double still gives its preset
    // vbNo.
    EXPECT_EQ(services::MsgBox("Missing <l>"), services::vbNo);
    ASSERT_EQ(fake.messageBoxes->calls.size(), 2u);
    EXPECT_EQ(fake.messageBoxes->calls[0].prompt, "This is not a valid .HDB file!");
    EXPECT_EQ(fake.messageBoxes->calls[0].style, services::vbCritical);
    EXPECT_EQ(fake.messageBoxes->calls[0].title, "orb");
    EXPECT_EQ(fake.messageBoxes->calls[1].style, services::vbOKOnly);
}

TEST(DesktopServices, EndIsRecordedNotPerformed) {
    testsupport::ScopedTestServices fake;
    services::End();
    // Reached only because the double's End returns to the caller; the count of 2 shows both
    // calls.
    services::End();
    EXPECT_EQ(fake.ending->count, 2);
}

TEST(DesktopServices, ScreenPointerIsReadableAndScopedDoublesRestore) {
    auto before = services::registry().messageBoxes;
    {
        testsupport::ScopedTestServices fake;
        services::Screen.setMousePointer(forms::vbHourglass);
        EXPECT_EQ(services::Screen.MousePointer(), 11);
        services::Screen.setMousePointer(forms::vbDefault);
        // The history keeps each value set, in order: 11 for vbHourglass, then 0 for vbDefault.
        EXPECT_EQ(fake.pointers->history, (std::vector<int>{11, 0}));
        EXPECT_NE(services::registry().messageBoxes, before);
    }
    // Leaving the inner block destroyed the doubles, which put the earlier service back.
    EXPECT_EQ(services::registry().messageBoxes, before);
}

TEST(DesktopServices, DefaultScreenKeepsItsPointerAndTheOverrideCursor) {
    ensureApp();
    services::Screen.setMousePointer(forms::vbHourglass);
    EXPECT_EQ(services::Screen.MousePointer(), forms::vbHourglass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // The override cursor is shared by the whole application, so going back to the default also
    // leaves none behind for later tests.
    services::Screen.setMousePointer(forms::vbDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
