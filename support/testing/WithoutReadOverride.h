// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

namespace sorvane::testing {

// Root reads any file whatever its mode. For as long as this lives, the calling thread
// (the one that loads files) loses the two capabilities that allow that, so a mode of
// 000 refuses it as it refuses anyone else. For an ordinary user it changes nothing.
class WithoutReadOverride {
public:
    WithoutReadOverride() {
        if (!capabilities(SYS_capget, saved_)) return;
        __user_cap_data_struct dropped[_LINUX_CAPABILITY_U32S_3];
        std::memcpy(dropped, saved_, sizeof dropped);
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
            dropped[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
        }
        dropped_ = capabilities(SYS_capset, dropped);
    }
    ~WithoutReadOverride() {
        if (dropped_) capabilities(SYS_capset, saved_);
    }
    WithoutReadOverride(const WithoutReadOverride&) = delete;
    WithoutReadOverride& operator=(const WithoutReadOverride&) = delete;

private:
    static bool capabilities(long call, __user_cap_data_struct* data) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(call, &header, data) == 0;
    }
    __user_cap_data_struct saved_[_LINUX_CAPABILITY_U32S_3]{};
    bool dropped_ = false;
};

}  // namespace sorvane::testing
