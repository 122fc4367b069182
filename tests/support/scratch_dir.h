// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private directory for one test, removed with everything in it when the test ends.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace testsupport {

class ScratchDir {
  public:
    // The directory is made under the system's temporary directory, its name starting with
    // prefix.
    explicit ScratchDir(const std::string& prefix = "orb-test-") {
        // The random part never directly follows the prefix's "-": paths go into invocation
        // texts, where a lower-cased "-k..." or "-db..." would read as a flag.
        std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "0XXXXXX")).string();
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl + "/";
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // With a trailing "/", so a file name appends to it.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }
    // Writes bytes to name, making its folders, and returns its path.
    std::string write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
        std::ofstream(file(name), std::ios::binary) << bytes;
        return file(name);
    }

  private:
    std::string path_;
};

} // namespace testsupport
