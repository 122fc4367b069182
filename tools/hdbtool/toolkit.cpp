// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit library's one entry: its commands by name, for hdbtool to run.
#include <cstring>

#include "tools/hdbtool/tool.h"

extern "C" __attribute__((visibility("default"))) hdbtool::Run
orb_hdbtool_toolkit_command(const char* name) {
    using namespace hdbtool;
    static const struct {
        const char* name;
        Run run;
    } commands[] = {{"layout", cmdLayout}, {"render", cmdRender}, {"topics", cmdTopics},
                    {"export", cmdExport}, {"find", cmdFind},     {"html", cmdHtml}};
    for (const auto& c : commands)
        if (std::strcmp(c.name, name) == 0) return c.run;
    return nullptr;
}
