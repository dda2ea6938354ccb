// Measures a transport stream's bitrate from the PCRs of one PID and, on request,
// paces the caller to the stream's PCR time (file playback in real time).
//
// PCRs are given in microseconds ((base x 300 + extension) / 27). They wrap at
// 2^33 ticks of 90 kHz; the meter follows the wrap on an unwrapped timeline, so a
// measurement runs straight through it.
//
// Thread contract: one thread (the input's or output's) calls Update and Reset;
// other threads may read Bitrate() as a plain value. SetAbortFlag lets the owner
// cut a pacing wait short when it stops the thread.
#pragma once

#include <atomic>
#include <cstdint>

constexpr uint64_t kPcrWrapMicroseconds = 95443717689ull;  // 2^33 / 90 kHz

// Converts the 6-byte PCR field of an adaptation field to microseconds.
uint64_t PcrFieldToMicroseconds(const uint8_t* pcrField);

class CTSBitrateMeter {
public:
    static constexpr int kMaxHistory = 51;
    static constexpr int kMaxSlicesPerGate = 50;
    static constexpr double kPlaceholderKbps = 1.0;

    CTSBitrateMeter();

    // Sets slice and gate in milliseconds, clamped to what the meter can work with
    // (slice 1..1000 ms, gate from one slice to 50 slices), then restarts.
    void SetTiming(int sliceMs, int gateMs);
    int TimeSliceMs() const { return m_timeSliceMs; }
    int TimeGateMs() const { return m_timeGateMs; }

    void Reset();
    // True when a new one-second mark was reached (a new average is due).
    // `resetRequest` tells the caller that the PCR sequence broke and the meter restarted.
    bool Update(uint64_t packetIndex, uint64_t pcrMicroseconds, bool discontinuity, bool pace,
                bool& resetRequest);

    double Bitrate() const { return m_bitrateKbps; }  // kbit/s; 1.0 until the first average
    // False while the bitrate is still the placeholder of an incomplete history.
    bool HasAverage() const { return m_hasAverage; }

    void SetKeepEarly(bool keepEarly) { m_keepEarly = keepEarly; }
    void SetAbortFlag(const std::atomic<bool>* abort) { m_abort = abort; }

private:
    struct CSlice {
        uint64_t startIndex;
        uint64_t endIndex;
        uint64_t startPcr;
        uint64_t endPcr;
    };

    uint64_t Unwrap(uint64_t pcr);
    bool HistoryConsistent() const;
    bool AppendSliceAndAverage();
    void Pace(uint64_t pcr, int64_t now);
    void WaitMicroseconds(int64_t microseconds);

    double m_bitrateKbps = kPlaceholderKbps;
    bool m_hasAverage = false;
    bool m_keepEarly = true;
    int64_t m_wallReference = 0;
    uint64_t m_pacingPcrReference = 0;
    int64_t m_carry = 0;
    int m_slices = 0;
    int m_slicesPerSecond = 1;
    int m_timeSliceMs = 1000;
    int m_timeGateMs = 1000;
    bool m_started = false;
    uint64_t m_lastIndex = 0;
    uint64_t m_sliceStartIndex = 0;
    uint64_t m_sliceStartPcr = 0;
    uint64_t m_nextBoundary = 0;
    int m_historyCount = 0;
    int m_historyCapacity = 1;
    CSlice m_history[kMaxHistory] = {};
    uint64_t m_previousRawPcr = UINT64_MAX;
    uint64_t m_previousPcr = 0;       // on the unwrapped timeline
    uint64_t m_previousIndex = 0;
    uint64_t m_wrapOffset = 0;        // added to raw PCRs after each wrap
    const std::atomic<bool>* m_abort = nullptr;
};
