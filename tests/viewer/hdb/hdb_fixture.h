// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A database written to a private temporary directory, loaded into a fresh viewer state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "tools/hdbpack/image.h"
#include "viewer/hdb/loader.h"

namespace hdbtest {

// Every section empty (first greater than last), Arial 10.
inline orb::hdb::HDBHeader emptyHeader() {
    orb::hdb::HDBHeader h;
    h.ClassFirst = h.ObjectFirst = h.KeywordFirst = h.IndexFirst = 10;
    h.ClassLast = h.ObjectLast = h.KeywordLast = 9;
    h.IndexSpan = -1;
    h.FontName = "Arial";
    h.FontSize = 10;
    return h;
}

class HdbTest : public ::testing::Test {
  protected:
    // Writes img as the open database of g and loads it.
    bool load(const hdbpack::Image& img, const std::string& name = "test.hdb",
              std::int64_t recordsPerThread = orb::hdb::kRecordsPerThread) {
        const std::string file = dir.path() + name;
        if (!img.write(file)) throw std::runtime_error("cannot write " + file);
        g.gDBPath = file;
        if (!g.gDBFile.open(file)) throw std::runtime_error("cannot open " + file);
        return orb::hdb::loadDatabase(g, model, recordsPerThread);
    }

    // "KEY|ICON|PARENT|CAPTION" per node, in add order.
    std::vector<std::string> tree() const {
        std::vector<std::string> out;
        for (const auto& n : model.nodes)
            out.push_back(n.Key + "|" + n.Icon + "|" + n.ParentKey + "|" + n.Caption);
        return out;
    }
    std::string rootLine() const { return std::string("_cClasses|hdb||") + g.gDBPath; }

    testsupport::ScratchDir dir{"hdbtest-"};
    orb::state::ViewerState g;
    orb::hdb::DbModel model;
};

} // namespace hdbtest
