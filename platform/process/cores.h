// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How many threads can run at once for this process: the cores it may use, fewer than the
// machine has under a CPU set or taskset.
#include <sched.h>

#include <algorithm>
#include <thread>

namespace process {

inline int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace process
