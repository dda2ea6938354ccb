// While a NoAccessOverride lives, the calling thread reads no file or folder
// past its permissions: as root the file-access overrides leave the
// thread's effective capabilities (the thread's own, given back at the
// end), so that a file without read permission refuses to open as it
// refuses a user.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

class NoAccessOverride {
public:
    NoAccessOverride()
    {
        __user_cap_data_struct data[2] = {};
        if (!Capabilities(data, false) || (data[0].effective & kAccessOverrides) == 0) return;
        m_savedEffective[0] = data[0].effective;
        m_savedEffective[1] = data[1].effective;
        data[0].effective &= ~kAccessOverrides;
        m_changed = Capabilities(data, true);
        EXPECT_TRUE(m_changed) << "the thread keeps its file-access overrides";
    }
    ~NoAccessOverride()
    {
        if (!m_changed) return;
        __user_cap_data_struct data[2] = {};
        if (!Capabilities(data, false)) return;
        data[0].effective = m_savedEffective[0];
        data[1].effective = m_savedEffective[1];
        Capabilities(data, true);
    }
    NoAccessOverride(const NoAccessOverride&) = delete;
    NoAccessOverride& operator=(const NoAccessOverride&) = delete;

private:
    static constexpr unsigned kAccessOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

    // Reads (or, with set, writes) the calling thread's capability sets.
    static bool Capabilities(__user_cap_data_struct (&data)[2], bool set)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
    }

    unsigned m_savedEffective[2] = {};
    bool m_changed = false;
};
