/*
 * Cuts PSI sections and PES packets into 188-byte packets, each path with its own way of filling
 * the last one. Sections are padded with 0xFF behind their data, while a PES is pushed to the
 * packet end by an adaptation field. Both entry points compare the full packet count with the
 * output capacity before writing, so a refused call changes neither output nor counter.
 */
#include "processors/TsPacketizer.h"

#include <cstring>

#include "processors/PsiSection.h"

namespace {

constexpr BYTE kSyncByte = 0x47;
constexpr BYTE kPayloadUnitStart = 0x40;
constexpr BYTE kPayloadOnly = 0x10;
constexpr BYTE kAdaptationAndPayload = 0x30;
constexpr size_t kHeaderSize = 4;
constexpr size_t kPayloadSize = kTsPacketSize - kHeaderSize;  // 184
constexpr size_t kFirstSectionPayload = kPayloadSize - 1;     // behind the pointer field

// The first packet holds 183 section bytes and later ones 184, so 183 bytes need one packet, 184
// and 367 need two, and 368 need three.
size_t SectionPacketCount(const CPsiSection& section)
{
    const size_t total = section.TotalSize();
    if (total <= kFirstSectionPayload)
        return 1;
    return 1 + (total - kFirstSectionPayload + kPayloadSize - 1) / kPayloadSize;
}

// Writes one packet of a section from the template; returns the section bytes it carried.
size_t WriteSectionPacket(BYTE* packetTemplate, const BYTE* bytes, size_t remaining, bool first, BYTE* out)
{
    packetTemplate[0] = kSyncByte;
    // Only the start bit changes; the PID and the other bits of this byte stay as the caller set
    // them.
    packetTemplate[1] = BYTE(first ? (packetTemplate[1] | kPayloadUnitStart) : (packetTemplate[1] & ~kPayloadUnitStart));
    const BYTE counter = packetTemplate[3] & 0x0F;
    packetTemplate[3] = BYTE(kPayloadOnly | counter);
    std::memcpy(out, packetTemplate, kHeaderSize);
    size_t pos = kHeaderSize;
    if (first)
        out[pos++] = 0x00;  // pointer field: the section starts right behind it
    const size_t room = kTsPacketSize - pos;
    const size_t n = remaining < room ? remaining : room;
    std::memcpy(out + pos, bytes, n);
    std::memset(out + pos + n, 0xFF, room - n);
    // The template moves on to the next counter after the header was copied out, wrapping from 15
    // to 0.
    packetTemplate[3] = BYTE(kPayloadOnly | ((counter + 1) & 0x0F));
    return n;
}

}  // namespace

size_t SectionsPacketCount(const CPsiSection* first)
{
    size_t packets = 0;
    for (const CPsiSection* s = first; s; s = s->next.get())
        packets += SectionPacketCount(*s);
    return packets;
}

size_t SectionsToTsPackets(BYTE* packetTemplate, const CPsiSection* first, BYTE* out, size_t outCapacity)
{
    // The count must agree with the loop below, as this is the sole bounds check. An empty list
    // also returns 0.
    if (SectionsPacketCount(first) * kTsPacketSize > outCapacity)
        return 0;
    size_t written = 0;
    for (const CPsiSection* s = first; s; s = s->next.get()) {
        const BYTE* bytes = s->buffer.data();
        size_t remaining = s->TotalSize();
        bool firstPacket = true;
        // The firstPacket test gives a section of size 0 one packet too, as SectionPacketCount
        // assumes.
        while (firstPacket || remaining > 0) {
            const size_t n = WriteSectionPacket(packetTemplate, bytes, remaining, firstPacket, out + written);
            bytes += n;
            remaining -= n;
            written += kTsPacketSize;
            firstPacket = false;
        }
    }
    return written;
}

size_t PesToTsPackets(WORD pid, const BYTE* pes, size_t length, BYTE* out, size_t outCapacity,
                      BYTE& continuityCounter)
{
    if (PesPacketCount(length) * kTsPacketSize > outCapacity)
        return 0;
    size_t written = 0;
    size_t offset = 0;
    while (offset < length) {
        BYTE* packet = out + written;
        const size_t n = (length - offset) < kPayloadSize ? (length - offset) : kPayloadSize;
        packet[0] = kSyncByte;
        packet[1] = BYTE((offset == 0 ? kPayloadUnitStart : 0) | ((pid >> 8) & 0x1F));
        packet[2] = BYTE(pid & 0xFF);
        packet[3] = BYTE((n < kPayloadSize ? kAdaptationAndPayload : kPayloadOnly) | (continuityCounter & 0x0F));
        continuityCounter = BYTE((continuityCounter + 1) & 0x0F);
        if (n < kPayloadSize) {
            // A final piece of 138 bytes gives length 45: one flag byte, 44 bytes of 0xFF, and
            // payload from byte 50 to 187. With 183 bytes the length is 0 and the length byte
            // alone fills the gap, so no flag byte may be written.
            const size_t adaptationLength = kPayloadSize - 1 - n;  // 183 - n
            packet[4] = BYTE(adaptationLength);
            if (adaptationLength > 0) {
                packet[5] = 0x00;  // no adaptation flags
                std::memset(packet + 6, 0xFF, adaptationLength - 1);
            }
        }
        std::memcpy(packet + kTsPacketSize - n, pes + offset, n);
        offset += n;
        written += kTsPacketSize;
    }
    return written;
}
