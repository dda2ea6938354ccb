/*
 * Turns the PCRs of one PID into an average bitrate and can hold the caller back to the stream's
 * own speed. Update puts a PCR on an unwrapped timeline, closes a slice once the slice boundary is
 * passed, averages over the slice history and, if asked, ends by waiting in Pace. A break in the
 * sequence drops the history, and the next PCR starts a new measurement.
 */
#include "engine/TSBitrateMeter.h"

#include <algorithm>
#include <chrono>

#include "platform/base/ProgramClock.h"

namespace {

constexpr int kMaxSliceMs = 1000;
constexpr uint64_t kMaxPcrStepUs = 3000000;         // a larger forward jump restarts
constexpr int64_t kSmallDelayCarryUs = -99999;      // delays down to this are made up later
constexpr int64_t kReanchorBehindUs = -2000000;
constexpr int64_t kReanchorAheadUs = 2500000;
constexpr int64_t kWaitStepUs = 50000;              // bound of one sleep, so stop stays prompt
constexpr double kMeterBitsPerPacket = 1504.0;

int64_t NowMicroseconds()
{
    // The raw count is used as microseconds, so the clock's period must be one microsecond for the
    // limits above to hold.
    return marlevo::base::ProgramClock::now().time_since_epoch().count();
}

}  // namespace

uint64_t PcrFieldToMicroseconds(const uint8_t* p)
{
    const uint64_t base = (static_cast<uint64_t>(p[0]) << 25) | (static_cast<uint64_t>(p[1]) << 17) |
                          (static_cast<uint64_t>(p[2]) << 9) | (static_cast<uint64_t>(p[3]) << 1) |
                          (p[4] >> 7);
    const uint64_t extension = (static_cast<uint64_t>(p[4] & 0x01) << 8) | p[5];
    // A base tick is 300 ticks of 27 MHz: base 90000 with extension 0 gives 27000000 / 27 =
    // 1000000, one second.
    return (base * 300 + extension) / 27;
}

CTSBitrateMeter::CTSBitrateMeter()
{
    Reset();
}

void CTSBitrateMeter::SetTiming(int sliceMs, int gateMs)
{
    m_timeSliceMs = std::clamp(sliceMs, 1, kMaxSliceMs);
    // The slice is clamped first because the gate's bounds come from it: a slice of 100 allows
    // gates from 100 to 5000.
    m_timeGateMs = std::clamp(gateMs, m_timeSliceMs, m_timeSliceMs * kMaxSlicesPerGate);
    Reset();
}

// Leaves the published bitrate and the last raw PCR alone. With m_started false, the next Update
// sets the references, the slice start and the wrap offset anew.
void CTSBitrateMeter::Reset()
{
    m_carry = 0;
    m_slices = 0;
    m_slicesPerSecond = std::max(1, 1000 / m_timeSliceMs);
    m_started = false;
    m_historyCount = 0;
    // Slice 100 and gate 1000 keep 10 slices. The cap of 50 leaves one entry of m_history free for
    // the slice that is added before the oldest is dropped.
    m_historyCapacity = std::clamp(m_timeGateMs / m_timeSliceMs, 1, kMaxSlicesPerGate);
}

uint64_t CTSBitrateMeter::Unwrap(uint64_t pcr)
{
    // A step back by more than half the range is the counter wrapping, not time going back.
    if (m_previousRawPcr != UINT64_MAX && pcr < m_previousRawPcr &&
        m_previousRawPcr - pcr > kPcrWrapMicroseconds / 2)
        m_wrapOffset += kPcrWrapMicroseconds;
    else if (m_previousRawPcr != UINT64_MAX && pcr > m_previousRawPcr &&
             pcr - m_previousRawPcr > kPcrWrapMicroseconds / 2 && m_wrapOffset >= kPcrWrapMicroseconds)
        m_wrapOffset -= kPcrWrapMicroseconds;  // a late packet from before the wrap
    return pcr + m_wrapOffset;
}

bool CTSBitrateMeter::HistoryConsistent() const
{
    for (int i = 0; i < m_historyCount; ++i) {
        const CSlice& s = m_history[i];
        if (s.startPcr > m_sliceStartPcr || s.endPcr > m_previousPcr || s.startIndex > m_sliceStartIndex ||
            s.endIndex > m_previousIndex)
            return false;
    }
    return true;
}

// Appends the slice that just ended and averages over the history. False when the
// history holds a slice without a positive PCR span (the caller restarts).
bool CTSBitrateMeter::AppendSliceAndAverage()
{
    const int slot = std::min(m_historyCount, m_historyCapacity);
    m_history[slot] = {m_sliceStartIndex, m_previousIndex, m_sliceStartPcr, m_previousPcr};
    m_historyCount = slot + 1;
    const int pairs = m_historyCount - 1;
    if (pairs > 0) {
        double sum = 0.0;
        // A pair reaches from the start of one slice to the end of the next, so the gap between
        // them counts too. 10000 packets in 2000000 us are 15040000 bits, or 7520 kbit/s.
        for (int i = 0; i < pairs; ++i) {
            const CSlice& first = m_history[i];
            const CSlice& next = m_history[i + 1];
            if (next.endPcr <= first.startPcr)
                return false;
            sum += static_cast<double>(next.endIndex - first.startIndex) * kMeterBitsPerPacket /
                   static_cast<double>(next.endPcr - first.startPcr) * 1000.0;
        }
        m_bitrateKbps = sum / pairs;
        m_hasAverage = true;
    } else {
        // One slice makes no pair, so after a restart the former average gives way to the
        // placeholder until a second slice ends.
        m_bitrateKbps = kPlaceholderKbps;
        m_hasAverage = false;
    }
    if (m_historyCount > m_historyCapacity) {
        std::copy(m_history + 1, m_history + m_historyCount, m_history);
        m_historyCount = m_historyCapacity;
    }
    return true;
}

bool CTSBitrateMeter::Update(uint64_t packetIndex, uint64_t rawPcr, bool discontinuity, bool pace,
                             bool& resetRequest)
{
    resetRequest = false;
    if (rawPcr == m_previousRawPcr)
        return false;
    if (discontinuity)
        Reset();
    const int64_t now = NowMicroseconds();
    bool result = false;
    bool firstCall = false;
    uint64_t pcr = 0;
    if (!m_started) {
        firstCall = true;
        m_started = true;
        m_wrapOffset = 0;
        pcr = rawPcr;
        m_wallReference = now;
        m_sliceStartIndex = packetIndex;
        m_sliceStartPcr = pcr;
        m_pacingPcrReference = pcr;
        m_previousPcr = pcr;
        m_nextBoundary = pcr + static_cast<uint64_t>(m_timeSliceMs) * 1000;
    } else {
        if (packetIndex == m_lastIndex + 1)
            return false;
        pcr = Unwrap(rawPcr);
        bool sliceEnded = false;
        // The step back is tested first, as the unsigned difference would wrap on it.
        if (pcr < m_previousPcr || pcr - m_previousPcr > kMaxPcrStepUs) {
            resetRequest = true;
        } else {
            sliceEnded = pcr > m_nextBoundary;
            if (sliceEnded && !HistoryConsistent())
                resetRequest = true;
        }
        if (!resetRequest && sliceEnded) {
            if (!AppendSliceAndAverage()) {
                resetRequest = true;
            } else {
                // The closed slice ended at the previous PCR; this packet opens the next one.
                m_sliceStartIndex = packetIndex;
                m_sliceStartPcr = pcr;
                // Counted from the old boundary, so a late PCR does not shift the grid: with 100
                // ms slices from 0, a PCR at 130 ms sets the next boundary to 200, not 230.
                m_nextBoundary += static_cast<uint64_t>(m_timeSliceMs) * 1000;
                if (++m_slices >= m_slicesPerSecond) {
                    m_slices = 0;
                    result = true;
                }
            }
        }
        if (resetRequest) {
            Reset();
            result = false;
        } else {
            m_lastIndex = packetIndex;
        }
    }
    // A first PCR has only just set the pacing references, and after a restart they no longer
    // hold.
    if (pace && !firstCall && !resetRequest)
        Pace(pcr, now);
    m_previousRawPcr = rawPcr;
    m_previousPcr = pcr;
    m_previousIndex = packetIndex;
    return result;
}

void CTSBitrateMeter::Pace(uint64_t pcr, int64_t now)
{
    const int64_t streamElapsed = static_cast<int64_t>(pcr - m_pacingPcrReference);
    // Positive when the stream is ahead: 40000 us of stream in 30000 us of real time, without
    // carry, gives a wait of 10000.
    const int64_t lag = streamElapsed - (now - m_wallReference) + m_carry;
    // The carry counts once. A lag between the carry limit and the re-anchor limit meets no branch
    // below: there is no wait, and the references stay.
    m_carry = 0;
    if (lag >= kSmallDelayCarryUs && lag < 0) {
        m_carry = lag;
    } else if (lag <= kReanchorBehindUs || lag >= kReanchorAheadUs) {
        // Both references move together, so the next lag is measured from this PCR.
        m_pacingPcrReference = pcr;
        m_wallReference = now;
    } else if (lag > 0) {
        const int64_t before = NowMicroseconds();
        WaitMicroseconds(lag);
        const int64_t early = lag - (NowMicroseconds() - before);
        // Negative when the sleep ran long; a wait cut short leaves it positive, which is carried
        // only while m_keepEarly is false.
        if (!m_keepEarly || early < 0)
            m_carry = early;
    }
}

void CTSBitrateMeter::WaitMicroseconds(int64_t microseconds)
{
    const int64_t end = NowMicroseconds() + microseconds;
    // What is left is read from the clock again, so an overlong sleep shortens the rest: 120000
    // goes as 50000, 50000 and at most 20000.
    for (int64_t left = microseconds; left > 0; left = end - NowMicroseconds()) {
        if (m_abort != nullptr && m_abort->load(std::memory_order_relaxed))
            return;
        marlevo::base::SleepFor(std::chrono::microseconds(std::min(left, kWaitStepUs)));
    }
}
