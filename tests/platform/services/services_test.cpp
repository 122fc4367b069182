// SPDX-License-Identifier: GPL-3.0-or-later
// The registry itself: what an empty slot answers, and that a shared library loaded at run
// time sees the same registry as the program that loads it.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <regex>

#include "platform/services/services.h"
#include "tests/support/test_services.h"

namespace {

TEST(EmptySlots, AnswerAsACancelledBoxWould) {
    struct Row {
        int style;
        int answer;
    };
    const Row rows[] = {
        {services::vbOKOnly, services::vbOK},
        {services::vbOKCancel, services::vbCancel},
        {services::vbAbortRetryIgnore, services::vbAbort},
        {services::vbYesNoCancel + services::vbQuestion, services::vbCancel},
        {services::vbYesNo + services::vbDefaultButton2, services::vbNo},
        {services::vbRetryCancel + services::vbCritical, services::vbCancel},
    };
    testsupport::ScopedTestServices scope; // restores the registry afterwards
    services::registry() = services::Registry{};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.style);
        EXPECT_EQ(services::MsgBox("anything", r.style), r.answer);
    }
    EXPECT_EQ(services::Clipboard.GetText(), "");
    services::Screen.setMousePointer(11);
    EXPECT_EQ(services::Screen.MousePointer(), 11);
    EXPECT_TRUE(std::regex_match(services::TimeOfDay(), std::regex(R"(\d\d:\d\d:\d\d)")));
}

// The plugin is built against the same platform libraries as this test and asks the registry
// for a message box, as a loaded control would.
TEST(SharedRegistry, IsTheSameOneInsideALoadedLibrary) {
    void* plugin = ::dlopen(ORB_TEST_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(plugin, nullptr) << ::dlerror();
    using RegistryOf = services::Registry* (*)();
    using Ask = int (*)(const char*);
    auto registryOf = reinterpret_cast<RegistryOf>(::dlsym(plugin, "orb_test_plugin_registry"));
    auto ask = reinterpret_cast<Ask>(::dlsym(plugin, "orb_test_plugin_ask"));
    ASSERT_NE(registryOf, nullptr);
    ASSERT_NE(ask, nullptr);

    EXPECT_EQ(registryOf(), &services::registry());
    {
        testsupport::ScopedTestServices fakes;
        fakes.messageBoxes->answer = services::vbYes;
        EXPECT_EQ(ask("from the plugin"), services::vbYes);
        ASSERT_EQ(fakes.messageBoxes->calls.size(), 1u);
        EXPECT_EQ(fakes.messageBoxes->calls[0].prompt, "from the plugin");
    }
    // Left loaded: Qt, which the plugin pulls in, registers handlers that run at exit.
}

} // namespace
