// Program time (platform/base/ProgramClock.h) for the life of the object:
// every thread's waits run on the virtual clock, which moves by itself to the
// earliest deadline whenever no thread runs.
#pragma once

namespace marlevo::testkit {

class ScopedProgramTime {
public:
    ScopedProgramTime();
    ~ScopedProgramTime();
    ScopedProgramTime(const ScopedProgramTime&) = delete;
    ScopedProgramTime& operator=(const ScopedProgramTime&) = delete;
};

}  // namespace marlevo::testkit
