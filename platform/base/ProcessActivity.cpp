/*
 * Tells whether the process's other threads are asleep by reading their state and CPU time from
 * /proc twice and comparing the two looks. The list of threads and their open files is kept
 * between calls and rebuilt when its size no longer fits the kernel's thread count or a read shows
 * that a thread has gone. The thread left out is fixed at construction, so the same thread should
 * do the asking. Nothing here locks the list, so one object must not be used by several threads at
 * once.
 */
#include "platform/base/ProcessActivity.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace marlevo::base {
namespace {

int OpenThreadFile(pid_t thread, const char* name)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/%s", int(thread), name);
    return ::open(path, O_RDONLY | O_CLOEXEC);
}

// The file's text from its start; false when the thread has gone.
bool ReadFromStart(int file, char* text, size_t size)
{
    // Reading at offset 0 gets fresh text from a file that stays open, with no seek. One byte is
    // left for the terminator.
    const ssize_t got = ::pread(file, text, size - 1, 0);
    if (got <= 0)
        return false;
    text[got] = '\0';
    return true;
}

// The thread-count field of /proc/self/stat.
long ThreadCount()
{
    char text[1024];
    const int file = ::open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return -1;
    const bool read = ReadFromStart(file, text, sizeof text);
    ::close(file);
    // The thread name may itself hold spaces and parentheses, so fields are counted from the last
    // ")". From field 2, 18 steps lead to the space before field 20.
    const char* field = read ? std::strrchr(text, ')') : nullptr;
    // After the name: state is field 3, the thread count field 20.
    for (int number = 2; field != nullptr && number < 20; ++number)
        field = std::strchr(field + 1, ' ');
    return field != nullptr ? std::strtol(field + 1, nullptr, 10) : -1;
}

}  // namespace

ProcessActivity::ProcessActivity() : m_self(pid_t(syscall(SYS_gettid))) {}

ProcessActivity::~ProcessActivity()
{
    CloseThreads();
}

bool ProcessActivity::OthersAsleep()
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The caller isn't listed, hence the + 1: three listed threads fit a count of 4. One
        // thread ending as another starts leaves the count equal; the failed read in Look catches
        // that case.
        if (m_threads.empty() || long(m_threads.size()) + 1 != ThreadCount())
            ListThreads();
        std::vector<Seen> first;
        std::vector<Seen> second;
        bool changed = false;
        // A single look reads the threads one after another, so an early one may wake before the
        // last is read. If the second look finds the same CPU times, none ran in between, and all
        // were asleep at the moment between the looks. A time going from 5000 to 7000 gives false.
        if (Look(first, changed) && Look(second, changed))
            return first == second;
        // With the list still valid, a failed look means a thread is awake, which is already the
        // answer.
        if (!changed)
            return false;
        CloseThreads();  // a thread came or went: list them again
    }
    return false;
}

bool ProcessActivity::Look(std::vector<Seen>& seen, bool& changed)
{
    char text[512];
    for (const Thread& thread : m_threads) {
        if (!ReadFromStart(thread.stat, text, sizeof text)) {
            changed = true;
            return false;
        }
        const char* state = std::strrchr(text, ')');
        // Only S (sleeping) and Z (ended but not yet reaped) pass; any other state, including D, a
        // wait in the kernel, counts as not asleep.
        if (state == nullptr || state[1] != ' ' || (state[2] != 'S' && state[2] != 'Z'))
            return false;
        uint64_t ran = 0;
        if (ReadFromStart(thread.schedstat, text, sizeof text))
            ran = std::strtoull(text, nullptr, 10);
        seen.push_back({thread.id, ran});
    }
    return true;
}

void ProcessActivity::ListThreads()
{
    CloseThreads();
    DIR* folder = opendir("/proc/self/task");
    if (folder == nullptr)
        return;
    while (dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        const pid_t id = pid_t(std::atoi(entry->d_name));
        if (id == m_self)
            continue;
        // The thread may end between the folder read and this open; without a stat file it is left
        // out of the list.
        const int stat = OpenThreadFile(id, "stat");
        const int schedstat = OpenThreadFile(id, "schedstat");
        if (stat >= 0)
            m_threads.push_back({id, stat, schedstat});
        else if (schedstat >= 0)
            ::close(schedstat);
    }
    closedir(folder);
}

void ProcessActivity::CloseThreads()
{
    for (const Thread& thread : m_threads) {
        ::close(thread.stat);
        if (thread.schedstat >= 0)
            ::close(thread.schedstat);
    }
    // Emptying the list keeps a later call, such as the destructor's, from closing the same
    // descriptors twice.
    m_threads.clear();
}

}  // namespace marlevo::base
