/*
 * Sets the random access flag on packets that start a video intra picture and renumbers continuity
 * counters per PID. ProcessPacket sorts the packets: a null packet is filled from a PID with
 * waiting bytes, some packets pass with their size layout unchanged, and others go through the
 * PID's carry, a byte queue. There Append queues the payload before Emit rebuilds the packet from
 * the front of the queue. SetCounter comes last, because its step depends on whether Emit placed
 * payload. m_pendingPids mirrors which carries hold bytes, so it has to be updated after a carry
 * grows or drains.
 */
#include "processors/RandomAccessIndicatorPatcher.h"

#include <algorithm>
#include <cstring>

#include "core/LogEntry.h"

namespace {

constexpr int kRaiPacketSize = 188;
constexpr int kRaiHeaderSize = 4;
constexpr int kPayloadRoom = kRaiPacketSize - kRaiHeaderSize;  // 184
constexpr int kNullPid = 0x1FFF;
constexpr uint8_t kRandomAccessFlag = 0x40;
constexpr uint8_t kStuffingByte = 0xFF;
// Fixed part of the PES header; its last byte, payload[8], counts the optional header bytes that
// follow.
constexpr int kPesHeaderBytes = 9;
constexpr int kStartCodeTail = 7;   // bytes a start code needs after its first byte to be read

int PidOf(const uint8_t* packet) { return ((packet[1] & 0x1F) << 8) | packet[2]; }

// Bytes after the adaptation field's length byte that hold flags and fields
// rather than stuffing.
int AdaptationUsed(const uint8_t* field, int length)
{
    if (length <= 0)
        return 0;
    const uint8_t flags = field[0];
    int used = 1;
    if (flags & 0x10)
        used += 6;  // PCR
    if (flags & 0x08)
        used += 6;  // OPCR
    if (flags & 0x04)
        used += 1;  // splice_countdown
    // The guard keeps the read of the size byte inside the field. With flags 0x12 the PCR brings
    // `used` to 7; if field[7] is 3, the private data brings it to 11.
    if ((flags & 0x02) && used < length)
        used += 1 + field[used];  // transport_private_data
    if ((flags & 0x01) && used < length)
        used += 1 + field[used];  // adaptation_field_extension
    // Declared sizes may run past the field, so the result is capped.
    return std::min(used, length);
}

bool IsVideoPesStart(const uint8_t* payload, int size)
{
    return size > 8 && payload[0] == 0 && payload[1] == 0 && payload[2] == 1 && payload[3] >= 0xE0 &&
           payload[3] <= 0xEF;
}

// Unknown lets the scan go on to the next start code; the other two end it.
enum class EPicture { Intra, Other, Unknown };

EPicture ClassifyStartCode(const uint8_t* at)
{
    const uint8_t code = at[3];
    if (code == 0x00)  // MPEG-1/2 picture: picture_coding_type after the temporal reference
        return ((at[5] >> 3) & 7) == 1 ? EPicture::Intra : EPicture::Other;
    if (code == 0x09 && at[4] == 0x10)  // H.264 access unit delimiter, primary_pic_type 0
        return EPicture::Intra;
    if ((code & 0x80) != 0)
        return EPicture::Unknown;   // not a NAL header: an MPEG start code (sequence, GOP, ...)
    const int nalType = code & 0x1F;
    if (nalType == 5 && (code & 0x60) != 0)  // IDR slice
        return EPicture::Intra;
    if (nalType == 1)  // a slice of another picture: I slice with first_mb 0 and PPS 0 counts
        return (code & 0xF9) == 0x21 && at[4] == 0xB8 ? EPicture::Intra : EPicture::Other;
    return EPicture::Unknown;
}

// MPEG-2 sequence header or H.264 sequence parameter set.
bool IsSequenceStart(uint8_t code) { return code == 0xB3 || ((code & 0x80) == 0 && (code & 0x1F) == 7); }

}  // namespace

CRandomAccessIndicatorPatcher::CRandomAccessIndicatorPatcher()
    : CProcessorGlobal(kProcessorRandomAccessPatcher, kProcessorFilter),
      m_lastInputCounter(new int8_t[kPidCount]),
      m_outputCounter(new uint8_t[kPidCount]),
      m_carries(new std::unique_ptr<CCarry>[kPidCount])
{
    std::fill_n(m_lastInputCounter.get(), kPidCount, -1);
    std::fill_n(m_outputCounter.get(), kPidCount, 0);
}

CRandomAccessIndicatorPatcher::~CRandomAccessIndicatorPatcher() = default;

void CRandomAccessIndicatorPatcher::Init(CDVBOutputContainer* owner)
{
    CProcessorGlobal::Init(owner);
    std::fill_n(m_lastInputCounter.get(), kPidCount, -1);
    std::fill_n(m_outputCounter.get(), kPidCount, 0);
    // Only pending PIDs can hold bytes or unit starts; a carry left for another PID is empty and
    // may stay.
    for (int pid : m_pendingPids)
        m_carries[pid].reset();
    m_pendingPids.clear();
    // Back at 0, this also re-arms the overflow log entry.
    m_overflowBytes = 0;
}

int CRandomAccessIndicatorPatcher::CarriedBytes(int pid) const
{
    if (pid < 0 || pid >= kPidCount || m_carries[pid] == nullptr)
        return 0;
    return static_cast<int>(m_carries[pid]->Size());
}

bool CRandomAccessIndicatorPatcher::StartsIntraPicture(const uint8_t* payload, int size)
{
    if (!IsVideoPesStart(payload, size))
        return false;
    bool sequenceStart = false;
    // Starts behind the optional PES header. A header size that runs past the packet skips the
    // loop and gives false.
    for (int at = kPesHeaderBytes + payload[8]; size - at > kStartCodeTail; ++at) {
        if (payload[at] != 0 || payload[at + 1] != 0 || payload[at + 2] != 1)
            continue;
        const EPicture picture = ClassifyStartCode(payload + at);
        // The first picture decides: sequence parameters followed by a non-intra picture give
        // false.
        if (picture != EPicture::Unknown)
            return picture == EPicture::Intra;
        sequenceStart = sequenceStart || IsSequenceStart(payload[at + 3]);
        // Together with the loop's own step this skips the three prefix bytes.
        at += 2;
    }
    // The picture itself lies beyond this packet (long SEI messages, for
    // instance): a unit that opens with its sequence parameters is where a
    // decoder starts.
    return sequenceStart;
}

CRandomAccessIndicatorPatcher::CCarry& CRandomAccessIndicatorPatcher::CarryFor(int pid)
{
    if (m_carries[pid] == nullptr)
        m_carries[pid] = std::make_unique<CCarry>();
    return *m_carries[pid];
}

void CRandomAccessIndicatorPatcher::Append(int pid, const uint8_t* bytes, int count, bool unitStart,
                                           bool randomAccess)
{
    CCarry& carry = CarryFor(pid);
    if (carry.Size() + static_cast<size_t>(count) > kMaxCarriedBytes) {
        // The stream gives no room (no null packets, no stuffing) for far too
        // long: what waits is given up rather than held without end.
        if (m_overflowBytes == 0)
            PostLogEntry(nullptr, UM_LOG_ENTRY, 1, pid, 0, 0, 0,
                         "Random access patcher: no room to re-insert %zu payload bytes, they are dropped",
                         carry.Size());
        // Raised after the log check above, so only the first overflow since Init is logged.
        m_overflowBytes += carry.Size();
        // Dropped bytes still use up stream positions. Size() has to be read before the buffer is
        // cleared.
        carry.position += carry.Size();
        carry.bytes.clear();
        carry.head = 0;
        carry.unitStarts.clear();
    }
    // Discards emitted bytes once they fill at least half the buffer, so the rest is not shifted
    // on each call. The position belongs to bytes[head] and stays right.
    if (carry.head > 0 && carry.head * 2 >= carry.bytes.size()) {
        carry.bytes.erase(carry.bytes.begin(), carry.bytes.begin() + static_cast<std::ptrdiff_t>(carry.head));
        carry.head = 0;
    }
    // Recorded before the insert, while position + Size() is still the place of the first new
    // byte.
    if (unitStart)
        carry.unitStarts.push_back(CUnitStart{carry.position + carry.Size(), randomAccess});
    carry.bytes.insert(carry.bytes.end(), bytes, bytes + count);
}

bool CRandomAccessIndicatorPatcher::Emit(int pid, uint8_t* packet, const std::vector<uint8_t>& keptAdaptation,
                                         bool hadAdaptation)
{
    CCarry& carry = CarryFor(pid);
    const bool headIsUnitStart = !carry.unitStarts.empty() && carry.unitStarts.front().position == carry.position;
    const bool randomAccess = headIsUnitStart && carry.unitStarts.front().randomAccess;

    std::vector<uint8_t> field = keptAdaptation;  // flags and fields, no stuffing
    if (randomAccess && field.empty())
        field.push_back(0);
    // The flag follows the payload, not the packet: an incoming flag is cleared when this packet
    // ends up carrying older bytes.
    if (!field.empty())
        field[0] = static_cast<uint8_t>(randomAccess ? field[0] | kRandomAccessFlag : field[0] & ~kRandomAccessFlag);
    const bool hasAdaptation = hadAdaptation || !field.empty();
    // A packet without an adaptation field that gets one with just a flags byte has 184 - 2 = 182
    // bytes of room, so 2 bytes of its full payload wait.
    const int room = kPayloadRoom - (hasAdaptation ? 1 + static_cast<int>(field.size()) : 0);

    // A unit start must open a packet's payload: stop in front of the next one.
    uint64_t limit = carry.Size();
    for (const CUnitStart& start : carry.unitStarts) {
        if (start.position > carry.position) {
            limit = std::min<uint64_t>(limit, start.position - carry.position);
            break;
        }
    }
    const int count = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(std::max(room, 0)), limit));

    int stuffing = room - count;
    const bool withAdaptation = hasAdaptation || stuffing > 0;
    // With 2 old bytes due before a new unit, 182 bytes are free: one length byte, one flags byte
    // and 180 stuffing bytes. A single free byte is filled by a length byte of 0 alone.
    if (!hasAdaptation && stuffing > 0) {
        --stuffing;              // a field made for stuffing: its length byte,
        if (stuffing > 0) {
            field.push_back(0);  // then its flags byte
            --stuffing;
        }
    }
    const bool unitStart = headIsUnitStart && count > 0;

    // Keeps only the error and priority bits; unit start and PID are written anew.
    packet[1] = static_cast<uint8_t>((packet[1] & 0xA0) | (unitStart ? 0x40 : 0) | (pid >> 8));
    packet[2] = static_cast<uint8_t>(pid & 0xFF);
    packet[3] = static_cast<uint8_t>((withAdaptation ? 0x20 : 0) | (count > 0 ? 0x10 : 0) | (packet[3] & 0x0F));
    int at = kRaiHeaderSize;
    if (withAdaptation) {
        packet[at++] = static_cast<uint8_t>(field.size() + static_cast<size_t>(stuffing));
        std::memcpy(packet + at, field.data(), field.size());
        at += static_cast<int>(field.size());
        std::memset(packet + at, kStuffingByte, static_cast<size_t>(stuffing));
        at += stuffing;
    }
    std::memcpy(packet + at, carry.bytes.data() + carry.head, static_cast<size_t>(count));
    carry.head += static_cast<size_t>(count);
    carry.position += static_cast<uint64_t>(count);
    // The record goes once its first byte is out, so the next unit start becomes the front of the
    // queue.
    if (unitStart)
        carry.unitStarts.pop_front();
    return count > 0;
}

void CRandomAccessIndicatorPatcher::SetCounter(int pid, uint8_t* packet, int advance)
{
    m_outputCounter[pid] = static_cast<uint8_t>((m_outputCounter[pid] + advance) & 0x0F);
    packet[3] = static_cast<uint8_t>((packet[3] & 0xF0) | m_outputCounter[pid]);
}

void CRandomAccessIndicatorPatcher::ReplaceNullPacket(uint8_t* packet)
{
    const int pid = *m_pendingPids.begin();
    // Emit keeps some bits of both bytes, so what the null packet had there is cleared first.
    packet[1] = 0;
    packet[3] = 0;
    const bool payload = Emit(pid, packet, {}, false);
    SetCounter(pid, packet, payload ? 1 : 0);
    if (m_carries[pid]->Size() == 0)
        m_pendingPids.erase(pid);
}

// Adding the input's own step preserves gaps and duplicates: input 5 then 8 moves the output by 3
// as well. Without payload the counter holds.
int CRandomAccessIndicatorPatcher::PassThrough(int pid, uint8_t* packet, bool hasPayload, int delta)
{
    SetCounter(pid, packet, hasPayload ? delta : 0);
    return 1;
}

int CRandomAccessIndicatorPatcher::ThroughCarry(int pid, uint8_t* packet, bool hasPayload, int delta)
{
    const bool carrying = CarriedBytes(pid) > 0;
    if (carrying && hasPayload && delta == 0)
        return 0;  // a duplicate: its bytes are already among the carried ones
    const bool hadAdaptation = (packet[3] & 0x20) != 0;
    // -1 stands for no adaptation field, 0 for one with only its length byte.
    const int adaptationLength = hadAdaptation ? packet[4] : -1;
    const int payloadStart = kRaiHeaderSize + (hadAdaptation ? 1 + adaptationLength : 0);
    // Copied out because Emit overwrites the packet. Stuffing is left behind, which frees room for
    // carried bytes.
    std::vector<uint8_t> kept;
    if (adaptationLength > 0)
        kept.assign(packet + 5, packet + 5 + AdaptationUsed(packet + 5, adaptationLength));
    if (hasPayload) {
        const bool unitStart = (packet[1] & 0x40) != 0;
        const uint8_t* payload = packet + payloadStart;
        const int size = kRaiPacketSize - payloadStart;
        // A flag already set in the input counts even where the scan finds no intra picture.
        const bool flagged = adaptationLength > 0 && (packet[5] & kRandomAccessFlag) != 0;
        const bool randomAccess = unitStart && (flagged || StartsIntraPicture(payload, size));
        Append(pid, payload, size, unitStart, randomAccess);
    }
    // Append has to come first: with nothing carried before, Emit then sends this packet's own
    // leading bytes and only the tail waits.
    const bool emitted = Emit(pid, packet, kept, hadAdaptation);
    // A packet that came without payload but leaves with some takes one extra step.
    const int advance = emitted ? (hasPayload ? delta : 1) : (hasPayload ? delta - 1 : 0);
    SetCounter(pid, packet, advance);
    if (CarriedBytes(pid) > 0)
        m_pendingPids.insert(pid);
    else
        m_pendingPids.erase(pid);
    return 1;
}

int CRandomAccessIndicatorPatcher::ProcessPacket(int /*sourceInputId*/, TSPacketHeader* header,
                                                 uint64_t /*packetNumber*/, uint8_t* packet, int length,
                                                 COutputPlugin* /*sink*/, bool /*flag*/)
{
    if (packet == nullptr || length < kRaiPacketSize)
        return 1;
    const int pid = PidOf(packet);
    if (pid == kNullPid && !m_pendingPids.empty()) {
        ReplaceNullPacket(packet);
        return 1;
    }

    const int adaptationControl = (packet[3] >> 4) & 3;
    const bool unitStart = (packet[1] & 0x40) != 0;
    const bool scrambled = (packet[3] >> 6) != 0;
    const bool hasPayload = (adaptationControl & 1) != 0;
    if (header != nullptr) {
        header->payloadUnitStartIndicator = unitStart ? 1 : 0;
        header->transportScramblingControl = static_cast<uint8_t>(packet[3] >> 6);
        header->adaptationFieldControl = static_cast<uint8_t>(adaptationControl);
        header->continuityCounter = static_cast<uint8_t>(packet[3] & 0x0F);
    }
    int delta = 0;
    if (hasPayload) {
        const int counter = packet[3] & 0x0F;
        const int last = m_lastInputCounter[pid];
        // The first payload packet of a PID counts as a step of 1. After that, 15 to 0 gives 1 and
        // a duplicate gives 0.
        delta = last < 0 ? 1 : (counter - last) & 0x0F;
        m_lastInputCounter[pid] = static_cast<int8_t>(counter);
    }
    // Lengths that do not fit the packet: leave the packet as it came.
    const bool hadAdaptation = (adaptationControl & 2) != 0;
    const int adaptationLength = hadAdaptation ? packet[4] : -1;
    // With payload, at least one byte of it must remain: 4 + 1 + 182 + 1 = 188. Without payload
    // the field may fill the packet: 4 + 1 + 183 = 188.
    if (adaptationLength > (hasPayload ? 182 : 183) || scrambled || adaptationControl == 0)
        return PassThrough(pid, packet, hasPayload, delta);
    // While bytes wait, ordinary packets of the PID take this path too, or their payload would
    // overtake older bytes.
    if (CarriedBytes(pid) > 0)
        return ThroughCarry(pid, packet, hasPayload, delta);
    const int payloadStart = kRaiHeaderSize + (hadAdaptation ? 1 + adaptationLength : 0);
    if (!unitStart || !hasPayload || !StartsIntraPicture(packet + payloadStart, kRaiPacketSize - payloadStart))
        return PassThrough(pid, packet, hasPayload, delta);
    if (adaptationLength > 0) {
        // The flags byte exists, so the bit is set in place and no payload moves.
        packet[5] |= kRandomAccessFlag;
        return PassThrough(pid, packet, hasPayload, delta);
    }
    // No flags byte to set: make room through the carried bytes.
    return ThroughCarry(pid, packet, hasPayload, delta);
}
