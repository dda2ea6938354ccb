/*
 * Two ways to meet file permissions as a user without root's overrides. RunAsUnprivilegedUser
 * forks, drops root for good in the child and carries the check's result back as the exit status.
 * NoAccessOverride stays in the process, clearing two effective capability bits and restoring the
 * saved words in its destructor, which must run on the same thread.
 */
#include "platform/testkit/UnprivilegedChild.h"

#include <grp.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace marlevo::testkit {

namespace {
constexpr uid_t kNobody = 65534;
constexpr gid_t kNobodyGroup = 65534;
}  // namespace

int RunAsUnprivilegedUser(const std::function<int()>& check)
{
    const pid_t child = ::fork();
    if (child < 0) return -1;
    // Groups go first and the user id last, since after setuid the child may no longer change its
    // groups.
    if (child == 0) {
        if (::getuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobodyGroup) != 0 || ::setuid(kNobody) != 0))
            ::_exit(kStillPrivileged);
        if (::getuid() == 0 || ::geteuid() == 0) ::_exit(kStillPrivileged);
        // Results outside 0..99 become 99, so a check returning 100 is not mistaken for
        // kStillPrivileged.
        const int result = check();
        ::_exit(result >= 0 && result < kStillPrivileged ? result : kStillPrivileged - 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

namespace {

constexpr unsigned kAccessOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool ThreadCapabilities(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

bool SetThreadCapabilities(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

NoAccessOverride::NoAccessOverride()
{
    __user_cap_data_struct data[2] = {};
    if (!ThreadCapabilities(data) || (data[0].effective & kAccessOverrides) == 0) return;
    m_savedEffective[0] = data[0].effective;
    m_savedEffective[1] = data[1].effective;
    // Only the effective set shrinks; the permitted set keeps the bits, which lets the destructor
    // raise them again.
    data[0].effective &= ~kAccessOverrides;
    m_changed = SetThreadCapabilities(data);
    EXPECT_TRUE(m_changed) << "the thread keeps its file-access overrides";
}

NoAccessOverride::~NoAccessOverride()
{
    if (!m_changed) return;
    __user_cap_data_struct data[2] = {};
    if (!ThreadCapabilities(data)) return;
    data[0].effective = m_savedEffective[0];
    data[1].effective = m_savedEffective[1];
    SetThreadCapabilities(data);
}

}  // namespace marlevo::testkit
