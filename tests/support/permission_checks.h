// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Makes the permission bits count for this thread, also when the tests run as root: root
// reads and writes every directory through two capabilities, which this takes out of the
// thread's effective set for its scope (they stay permitted, so they come back after).
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

class PermissionChecks {
  public:
    PermissionChecks() {
        if (::geteuid() != 0) return;
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        const unsigned bits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        reduced[0].effective &= ~bits;
        dropped_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~PermissionChecks() {
        if (dropped_) ::syscall(SYS_capset, &header_, saved_);
    }
    PermissionChecks(const PermissionChecks&) = delete;
    PermissionChecks& operator=(const PermissionChecks&) = delete;

  private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

} // namespace testsupport
