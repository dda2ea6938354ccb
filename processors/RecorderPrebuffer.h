// The recorder's pre-record buffer: delays the recorded stream by about N
// seconds of the input's packet rate. It first measures that rate for 3 s,
// then fills N seconds of packets; from then on each new packet takes the
// place of the oldest, which goes to the file, so every packet is recorded
// exactly once, N seconds late. Packets are dropped while measuring and
// filling.
//
// Threading: the input thread alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class CRecorderPrebuffer {
public:
    static constexpr size_t kPacketSize = 188;
    static constexpr uint64_t kMeasureMs = 3000;
    static constexpr size_t kMinPackets = 300;
    // About 1.5 GB; a longer buffer is held at this.
    static constexpr size_t kMaxPackets = 8000000;

    enum class EEvent { kNone, kFillingStarted, kFilled, kAllocationFailed };

    explicit CRecorderPrebuffer(int seconds) : m_seconds(seconds) {}

    // The packet to record now, or null. `rateKnown` false holds the
    // measurement back (the input has no bit rate yet). `event` tells what
    // changed with this packet, for the log.
    const uint8_t* Feed(const uint8_t* packet, uint64_t tickMs, bool rateKnown, EEvent& event);

    bool IsMeasuring() const { return m_state == EState::kMeasuring; }
    bool IsFull() const { return m_state == EState::kFull; }
    size_t SizeInPackets() const { return m_size; }
    int Seconds() const { return m_seconds; }

private:
    enum class EState { kMeasuring, kFilling, kFull, kBypassed };

    int m_seconds;
    EState m_state = EState::kMeasuring;
    bool m_measureStarted = false;
    uint64_t m_measureStartMs = 0;
    uint64_t m_measuredPackets = 0;
    std::unique_ptr<uint8_t[]> m_packets;
    size_t m_size = 0;
    size_t m_index = 0;
    uint8_t m_out[kPacketSize] = {};
};
