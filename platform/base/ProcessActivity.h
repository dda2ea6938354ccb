// Whether any thread of this process but the caller runs, from what the
// kernel shows of each thread (/proc/self/task): its state and the CPU time
// it has had. The files of the threads stay open between looks.
#pragma once

#include <cstdint>
#include <sys/types.h>
#include <vector>

namespace marlevo::base {

class ProcessActivity {
public:
    ProcessActivity();  // the calling thread is the one left out
    ~ProcessActivity();
    ProcessActivity(const ProcessActivity&) = delete;
    ProcessActivity& operator=(const ProcessActivity&) = delete;

    // True when, at one moment, every other thread was asleep: two looks at
    // every thread find each asleep and not run in between.
    bool OthersAsleep();

private:
    struct Thread {
        pid_t id;
        int stat;       // the thread's stat file
        int schedstat;  // its schedstat file: CPU time had, in ns
    };
    struct Seen {
        pid_t id;
        uint64_t ran;
        bool operator==(const Seen& other) const { return id == other.id && ran == other.ran; }
    };

    // Each thread's CPU time, or false as soon as one is not asleep or the
    // threads are no longer the listed ones.
    bool Look(std::vector<Seen>& seen, bool& changed);
    void ListThreads();
    void CloseThreads();

    pid_t m_self;
    std::vector<Thread> m_threads;
};

}  // namespace marlevo::base
