// The recorder's view of time: the wall clock its schedules follow and the
// monotonic tick count its durations and rate measurement use. Tests pass a
// clock they move by hand.
//
// Threading: called from the input thread and the recorder's own thread at
// once; implementations must be safe for that.
#pragma once

#include <cstdint>
#include <ctime>

class IRecorderClock {
public:
    virtual ~IRecorderClock() = default;
    virtual time_t Now() = 0;          // seconds since 1970
    virtual uint64_t TickMs() = 0;     // monotonic milliseconds
};

// time() and the platform's monotonic clock.
class CSystemRecorderClock final : public IRecorderClock {
public:
    time_t Now() override;
    uint64_t TickMs() override;
};
