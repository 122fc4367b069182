// SPDX-License-Identifier: GPL-3.0-or-later
// Which locales ask the command line for a translation, as Qt chooses one for the windows:
// LANGUAGE's list first, else the first of LC_ALL, LC_MESSAGES and LANG that is set.
#include "platform/text/language.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct Case {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    bool wanted;
};

void set(const char* name, const char* value) {
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

TEST(Language, the_locale_says_whether_a_translation_is_wanted) {
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, false},
        {nullptr, nullptr, nullptr, "C", false},
        {nullptr, nullptr, nullptr, "C.UTF-8", false},
        {nullptr, nullptr, nullptr, "POSIX", false},
        {nullptr, nullptr, nullptr, "en_GB.UTF-8", false},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", true},
        {nullptr, nullptr, nullptr, "de_AT@euro", true},
        {"", nullptr, nullptr, "de_DE.UTF-8", true},   // an empty LANGUAGE is none
        {nullptr, "C", nullptr, "de_DE.UTF-8", false}, // LC_ALL over LANG
        {nullptr, "", "de_DE.UTF-8", "C", true},       // an empty LC_ALL is none
        {nullptr, nullptr, "en_US.UTF-8", "de_DE.UTF-8", false},
        {"de", nullptr, nullptr, "en_US.UTF-8", true}, // LANGUAGE over the rest
        {"en_GB:de", nullptr, nullptr, "C", true},     // down the list
        {"en_GB:en", nullptr, nullptr, "de_DE.UTF-8", false},
    };
    for (const Case& c : cases) {
        set("LANGUAGE", c.language);
        set("LC_ALL", c.lcAll);
        set("LC_MESSAGES", c.lcMessages);
        set("LANG", c.lang);
        EXPECT_EQ(text::WantsTranslation(), c.wanted)
            << "LANGUAGE=" << (c.language ? c.language : "(unset)")
            << " LC_ALL=" << (c.lcAll ? c.lcAll : "(unset)")
            << " LC_MESSAGES=" << (c.lcMessages ? c.lcMessages : "(unset)")
            << " LANG=" << (c.lang ? c.lang : "(unset)");
    }
}

} // namespace
