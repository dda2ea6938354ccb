#include "processors/AudioPatcherGlobal.h"

#include <algorithm>

#include "engine/DVBOutputContainer.h"

static_assert(CAudioPatcherGlobal::kMaxDelayPackets == CDVBOutputContainer::kMaxDelayPackets,
              "a patcher never asks for more than the output's delay line holds");

namespace {

constexpr int kPacketSize = 188;
constexpr int kHeaderSize = 4;
constexpr int kPesFixedHeader = 6;      // start code, stream_id, PES_packet_length
constexpr int kPesOptionalHeader = 3;   // flags and PES_header_data_length

bool HasOptionalPesHeader(uint8_t streamId)
{
    switch (streamId) {
    case 0xBC: case 0xBE: case 0xBF: case 0xF0: case 0xF1: case 0xF2: case 0xF8: case 0xFF:
        return false;
    default:
        return true;
    }
}

}  // namespace

CAudioPatcherGlobal::CAudioPatcherGlobal(int delayPerGapPacket) : m_delayPerGapPacket(delayPerGapPacket) {}

void CAudioPatcherGlobal::ClearAll()
{
    m_requestedDelay = 0;
    m_reach = 0;
    m_hasPrevious = false;
    m_previousNumber = 0;
    m_lastCounter = -1;
    m_pesSeen = false;
    LoseTrack();
}

void CAudioPatcherGlobal::LoseTrack()
{
    StartFrame(false);
    m_inFrame = false;  // search for a syncword again
}

int CAudioPatcherGlobal::PatchPacket(TSPacketHeader* header, uint64_t packetNumber, uint8_t* packet, int length,
                                     int8_t level, bool flag)
{
    if (m_resetRequested.exchange(false, std::memory_order_acq_rel))
        ClearAll();
    m_levelInUse = LevelInUse(level);
    if (packet == nullptr || length < kPacketSize)
        return m_requestedDelay;

    const uint8_t adaptationControl = (packet[3] >> 4) & 0x03;
    const int counter = packet[3] & 0x0F;
    const bool unitStart = (packet[1] & 0x40) != 0;
    if (header != nullptr) {
        header->payloadUnitStartIndicator = unitStart ? 1 : 0;
        header->transportPriority = (packet[1] >> 5) & 1;
        header->continuityCounter = static_cast<uint8_t>(counter);
    }
    if ((adaptationControl & 1) == 0)
        return m_requestedDelay;  // no payload: nothing of the frames passes here
    // A duplicate repeats bytes the original already carried; it is neither new
    // data nor a break.
    if (m_lastCounter == counter && !unitStart)
        return m_requestedDelay;

    const bool hadPrevious = m_hasPrevious;
    const uint64_t gap = packetNumber - m_previousNumber;
    m_hasPrevious = true;
    m_previousNumber = packetNumber;
    m_lastCounter = counter;
    // `flag` tells what the output knew before this packet: the line is as long
    // as asked until now. A request this packet makes is granted at the
    // earliest with the next packet, and the earlier packets of a gap wider
    // than the line have left it already.
    const int granted = m_requestedDelay;
    // A wider gap asks for a longer line. The frames are followed on meanwhile:
    // until the output grants the new length, patches keep to the reach
    // granted before, which the line still holds, so no frame is lost to a
    // line that grows (on air, gaps widen now and then for minutes), and a
    // frame whose bytes are partly out of that reach passes whole as it came.
    // The first packet has no gap to judge and is followed like any other:
    // the packet in hand is always in the line.
    if (hadPrevious && gap > static_cast<uint64_t>(m_requestedDelay) && gap <= kMaxGapPackets)
        m_requestedDelay = std::min<int>(static_cast<int>(gap) * m_delayPerGapPacket, kMaxDelayPackets);
    if (flag) {
        m_reach = static_cast<uint64_t>(std::max(granted, 1));
    } else if (m_reach == 0) {
        LoseTrack();  // no line granted yet: nothing can be patched
        return m_requestedDelay;
    }

    int at = kHeaderSize;
    if (adaptationControl & 2)
        at += 1 + packet[4];
    if (at >= kPacketSize) {
        LoseTrack();
        return m_requestedDelay;
    }
    uint8_t* payload = packet + at;
    const int size = kPacketSize - at;
    int start = 0;
    if (unitStart) {
        if (!SkipPesHeader(payload, size, start)) {
            m_pesSeen = false;
            LoseTrack();
            return m_requestedDelay;
        }
        m_pesSeen = true;
    }
    if (m_pesSeen && start < size)
        Walk(payload + start, size - start, packetNumber, unitStart);
    return m_requestedDelay;
}

bool CAudioPatcherGlobal::SkipPesHeader(const uint8_t* payload, int size, int& at)
{
    if (size < kPesFixedHeader || payload[0] != 0 || payload[1] != 0 || payload[2] != 1)
        return false;
    at = kPesFixedHeader;
    if (HasOptionalPesHeader(payload[3])) {
        if (size < kPesFixedHeader + kPesOptionalHeader)
            return false;
        at += kPesOptionalHeader + payload[8];
    }
    return at <= size;
}

int CAudioPatcherGlobal::FindFrame(const uint8_t* payload, int from, int size) const
{
    for (int at = from; at + ProbeBytes() <= size; ++at) {
        if (FrameLength(payload + at) > 0)
            return at;
    }
    return -1;
}

void CAudioPatcherGlobal::StartFrame(bool confirmed)
{
    m_inFrame = true;
    m_confirmed = confirmed;
    m_headDone = false;
    m_frameLength = 0;
    m_framePosition = 0;
    m_head.Clear();
    OnFrameStart();
}

// Reads the frame's first ProbeBytes (possibly over several packets). Returns
// false when the frame state was dropped.
bool CAudioPatcherGlobal::ProbeHeader(uint8_t* bytes, int available, uint64_t now, int& used)
{
    const int wanted = ProbeBytes() - m_head.Have();
    used = m_head.Take(bytes, std::min(wanted, available), now);
    if (used <= 0) {
        LoseTrack();
        return false;
    }
    m_framePosition += used;
    if (m_head.Have() < ProbeBytes())
        return true;
    m_frameLength = FrameLength(m_head.Data());
    if (m_frameLength < ProbeBytes()) {
        // The previous frame's length did not lead to a header: search again.
        LoseTrack();
        return false;
    }
    return true;
}

// `pesStart`: the payload is the first of a PES packet. Audio PES packets carry
// whole frames, so a header right at their start is a frame's own, and that
// frame is patched as the frames that follow one in a row are.
void CAudioPatcherGlobal::Walk(uint8_t* payload, int size, uint64_t now, bool pesStart)
{
    int at = 0;
    // Every pass takes at least one byte or leaves.
    while (at < size) {
        if (!m_inFrame) {
            const int found = FindFrame(payload, at, size);
            if (found < 0)
                return;
            StartFrame(pesStart && found == 0 && at == 0);
            at = found;
        }
        if (m_frameLength == 0) {
            int used = 0;
            if (!ProbeHeader(payload + at, size - at, now, used)) {
                if (used <= 0)
                    return;
                at += used;
                continue;
            }
            at += used;
            if (m_frameLength == 0)
                return;  // the header continues in the next packet
        }
        const int count = std::min(size - at, m_frameLength - m_framePosition);
        if (m_head.Have() == m_framePosition)
            CollectHead(payload + at, count, now);
        OnFrameBytes(payload + at, m_framePosition, count, now);
        m_framePosition += count;
        at += count;
        if (m_framePosition == m_frameLength) {
            // The next frame must start right here.
            StartFrame(true);
        }
    }
}

void CAudioPatcherGlobal::CollectHead(uint8_t* bytes, int count, uint64_t now)
{
    int used = 0;
    // HeadBytesNeeded grows in a few steps (Layer II: allocation, scfsi, scale factors).
    for (int round = 0; round < 8 && !m_headDone; ++round) {
        const int needed = HeadBytesNeeded(m_head.Data(), m_head.Have());
        if (needed <= 0 || needed > m_frameLength || needed > CAudioFrameHead::kCapacity) {
            m_headDone = true;
            return;
        }
        if (m_head.Have() >= needed) {
            m_headDone = true;
            if (!m_confirmed)
                return;
            if (m_levelInUse != 0)
                PatchHead(m_head, now);
            return;
        }
        if (used == count)
            return;
        const int taken = m_head.Take(bytes + used, std::min(needed - m_head.Have(), count - used), now);
        if (taken <= 0) {
            m_headDone = true;
            CountSkipped();
            return;
        }
        used += taken;
    }
}
