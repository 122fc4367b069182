// SPDX-License-Identifier: GPL-3.0-or-later
// hdbpack MANIFEST.json OUT.hdb: builds a database file from its readable source.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "orb_version.h"
#include "platform/process/command_line.h"
#include "tools/hdbpack/builder.h"
#include "tools/hdbpack/manifest.h"

namespace {

constexpr const char* kUsage = "usage: hdbpack MANIFEST.json OUT.hdb\n";

constexpr const char* kAbout =
    "usage: hdbpack MANIFEST.json OUT.hdb\n"
    "Builds an ORB topic database from a JSON manifest and the topic, note and attached\n"
    "files it names (paths relative to the manifest's folder). Texts are UTF-8 and are stored\n"
    "in code page 1252; a character that code page cannot hold is refused.\n";
constexpr const char* kClosing =
    "Exit status: 0 written, 1 wrong arguments, a faulty manifest or a file that cannot be\n"
    "read or written. See hdbpack(1).\n";

} // namespace

int main(int argc, char** argv) {
    if (process::AnswerHelpOrVersion(argc, argv, kAbout, kClosing, ORB_VERSION_TEXT("hdbpack")))
        return 0;
    if (argc != 3) {
        std::fputs(kUsage, stderr);
        return 1;
    }
    try {
        hdbpack::Image img = hdbpack::build(hdbpack::readManifestFile(argv[1]));
        if (!img.write(argv[2])) {
            std::fprintf(stderr, "hdbpack: cannot write %s: %s\n", argv[2], std::strerror(errno));
            return 1;
        }
    } catch (const hdbpack::ManifestError& e) {
        std::fprintf(stderr, "hdbpack: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
