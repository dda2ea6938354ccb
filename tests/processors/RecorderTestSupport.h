// Shared pieces of the recorder tests: a clock moved by hand, a time zone
// set for the length of a test, local calendar times, numbered packets.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "processors/RecorderClock.h"

namespace recordertest {

class CFakeClock : public IRecorderClock {
public:
    explicit CFakeClock(time_t now) : m_now(now) {}
    time_t Now() override { return m_now.load(); }
    uint64_t TickMs() override { return m_tick.load(); }
    // Moves wall clock and ticks together.
    void AdvanceMs(uint64_t ms)
    {
        m_tickRemainder += ms;
        m_tick += ms;
        m_now += static_cast<time_t>(m_tickRemainder / 1000);
        m_tickRemainder %= 1000;
    }
    void Advance(int seconds) { AdvanceMs(static_cast<uint64_t>(seconds) * 1000); }
    void SetNow(time_t now) { m_now = now; }

private:
    std::atomic<time_t> m_now;
    std::atomic<uint64_t> m_tick{1000000};
    uint64_t m_tickRemainder = 0;
};

// TZ for the life of the object; the previous zone comes back after.
class CScopedTimeZone {
public:
    explicit CScopedTimeZone(const char* zone)
    {
        const char* old = std::getenv("TZ");
        m_hadOld = old != nullptr;
        if (m_hadOld)
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~CScopedTimeZone()
    {
        if (m_hadOld)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    CScopedTimeZone(const CScopedTimeZone&) = delete;
    CScopedTimeZone& operator=(const CScopedTimeZone&) = delete;

private:
    bool m_hadOld = false;
    std::string m_old;
};

// Local calendar time to seconds, the daylight-saving flag found by mktime.
inline time_t LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return mktime(&local);
}

constexpr size_t kPacket = 188;

// A TS packet of `pid` whose payload starts with the 64-bit `number`.
inline void MakePacket(uint8_t* packet, int pid, uint64_t number)
{
    std::memset(packet, 0xFF, kPacket);
    packet[0] = 0x47;
    packet[1] = static_cast<uint8_t>((pid >> 8) & 0x1F);
    packet[2] = static_cast<uint8_t>(pid & 0xFF);
    packet[3] = 0x10;
    std::memcpy(packet + 4, &number, sizeof number);
}

inline uint64_t PacketNumber(const uint8_t* packet)
{
    uint64_t number = 0;
    std::memcpy(&number, packet + 4, sizeof number);
    return number;
}

inline int PacketPid(const uint8_t* packet)
{
    return ((packet[1] & 0x1F) << 8) | packet[2];
}

}  // namespace recordertest
