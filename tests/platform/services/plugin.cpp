// SPDX-License-Identifier: GPL-3.0-or-later
// A library loaded at run time, linked against the platform like the soft button library.
#include "platform/services/services.h"
#include "platform/text/vbstring.h"

extern "C" services::Registry* orb_test_plugin_registry() {
    return &services::registry();
}

extern "C" int orb_test_plugin_ask(const char* question) {
    return services::MsgBox(text::Trim(question), services::vbYesNo);
}
