// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A thread that swaps a FIFO and a regular file holding `text` under the name `path` as fast as
// it can, while the test reads that name: a check by name followed by an open by name would
// sooner or later open the FIFO and wait for a writer that never comes (the test would hang).
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/scratch_dir.h"

namespace testsupport {

// Calls read alongside the swaps, however late the thread gets going: until both the FIFO
// and the file have been met many times, or a deadline a healthy run never reaches. Gives how
// often read found the regular file's text (returned true).
inline int ReadAlongsideFifoSwaps(const ScratchDir& dir, const std::string& path,
                                  const std::string& text, const std::function<bool()>& read) {
    const std::string fifo = dir.file("fifo"), regular = dir.file("regular");
    std::atomic<bool> done{false};
    std::atomic<int> swaps{0};
    std::thread swapper([&] {
        while (!done) {
            ::mkfifo(fifo.c_str(), 0600);
            std::rename(fifo.c_str(), path.c_str());
            dir.write("regular", text);
            std::rename(regular.c_str(), path.c_str());
            ++swaps;
        }
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int found = 0, reads = 0;
    while ((found == 0 || swaps < 2000 || reads < 20000) &&
           std::chrono::steady_clock::now() < deadline) {
        if (swaps == 0) continue;
        ++reads;
        if (read()) ++found;
    }
    done = true;
    swapper.join();
    return found;
}

} // namespace testsupport
