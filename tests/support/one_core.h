// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calling thread held to one core, the first this process may use, for as long as the
// object lives: how code that counts the usable cores behaves on a single-core machine.
#include <sched.h>

namespace testsupport {

// The first core this process may run on.
inline int FirstUsableCore() {
    cpu_set_t all;
    if (::sched_getaffinity(0, sizeof all, &all) == 0)
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &all)) return c;
    return 0;
}

class OnOneCore {
  public:
    OnOneCore() {
        ::sched_getaffinity(0, sizeof all_, &all_);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(FirstUsableCore(), &one);
        held_ = ::sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~OnOneCore() { ::sched_setaffinity(0, sizeof all_, &all_); }
    OnOneCore(const OnOneCore&) = delete;
    OnOneCore& operator=(const OnOneCore&) = delete;
    // Whether the thread was held to the one core.
    bool held() const { return held_; }

  private:
    cpu_set_t all_;
    bool held_ = false;
};

} // namespace testsupport
