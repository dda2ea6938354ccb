// Permission cases in tests that run as root, where every permission check
// on files passes: either a child process gives up root for the unprivileged
// user 65534, or the calling thread gives up its file-access overrides for a
// while (cheaper, and it keeps the thread's windows).
#pragma once

#include <functional>

namespace marlevo::testkit {

// The child's answer when it could not give up its privileges.
constexpr int kStillPrivileged = 100;

// Runs `check` in a forked child as the unprivileged user and answers the
// exit status it gave (its return value, 0..99), kStillPrivileged when the
// child could not drop root, or -1 when no child could be made. The child
// ends with _exit: nothing of the test process runs down in it.
int RunAsUnprivilegedUser(const std::function<int()>& check);

// While it lives, the calling thread reads no folder past its permissions:
// as root the file-access overrides leave the thread's effective
// capabilities (the thread's own, given back at the end), so that a folder
// without read permission refuses its listing as it refuses a user.
class NoAccessOverride {
public:
    NoAccessOverride();
    ~NoAccessOverride();
    NoAccessOverride(const NoAccessOverride&) = delete;
    NoAccessOverride& operator=(const NoAccessOverride&) = delete;

private:
    unsigned m_savedEffective[2] = {};
    bool m_changed = false;
};


}  // namespace marlevo::testkit
