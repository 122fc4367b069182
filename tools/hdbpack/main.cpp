// hdbpack MANIFEST.json OUT.hdb: builds a database file from its readable source.
#include <cstdio>
#include <string>

#include "tools/hdbpack/builder.h"
#include "tools/hdbpack/manifest.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: hdbpack MANIFEST.json OUT.hdb\n");
        return 1;
    }
    try {
        hdbpack::Image img = hdbpack::build(hdbpack::readManifestFile(argv[1]));
        if (!img.write(argv[2])) {
            std::fprintf(stderr, "hdbpack: cannot write %s\n", argv[2]);
            return 1;
        }
    } catch (const hdbpack::ManifestError& e) {
        std::fprintf(stderr, "hdbpack: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
