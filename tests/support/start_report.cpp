// SPDX-License-Identifier: GPL-3.0-or-later
// Started by tests as an attached program: writes "ran" and the descriptors it was given to the
// file named by ORB_START_REPORT, whole (by a rename), so a waiting test reads it complete.
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

int main() {
    const char* report = std::getenv("ORB_START_REPORT");
    if (!report) return 2;
    std::string text = "ran";
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (const dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != ".." && std::stoi(name) != ::dirfd(d)) text += " " + name;
        }
        ::closedir(d);
    }
    const std::string part = std::string(report) + ".part";
    FILE* f = std::fopen(part.c_str(), "w");
    if (!f) return 1;
    std::fprintf(f, "%s\n", text.c_str());
    std::fclose(f);
    return std::rename(part.c_str(), report) == 0 ? 0 : 1;
}
