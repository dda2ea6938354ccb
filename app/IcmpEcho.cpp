/*
 * Builds and recognises ICMP echo messages byte by byte, so the machine's own byte order does not
 * matter. A request carries an identifier and sequence number, and a reply counts only when it
 * returns both.
 */
#include "app/IcmpEcho.h"

namespace {

constexpr size_t kIpv4MinHeaderSize = 20;
constexpr size_t kIpv4MaxOptionsSize = 40;

uint16_t ReadBigEndian16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

void WriteBigEndian16(uint8_t* bytes, uint16_t value)
{
    bytes[0] = static_cast<uint8_t>(value >> 8);
    bytes[1] = static_cast<uint8_t>(value & 0xFF);
}

}  // namespace

uint16_t InternetChecksum(const uint8_t* data, size_t size)
{
    uint64_t sum = 0;
    size_t i = 0;
    for (; i + 1 < size; i += 2)
        sum += ReadBigEndian16(data + i);
    if (i < size)
        sum += static_cast<uint64_t>(data[i]) << 8;
    // Folds the carries back into the low 16 bits: bytes FF FF 00 02 sum to 0x10001, fold to
    // 0x0002 and give the checksum 0xFFFD.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum & 0xFFFF);
}

std::vector<uint8_t> BuildEchoRequest(uint16_t identifier, uint16_t sequence, std::string_view body)
{
    std::vector<uint8_t> message(kIcmpHeaderSize + body.size());
    message[0] = kIcmpEchoRequest;
    message[1] = 0;
    WriteBigEndian16(&message[4], identifier);
    WriteBigEndian16(&message[6], sequence);
    for (size_t i = 0; i < body.size(); ++i)
        message[kIcmpHeaderSize + i] = static_cast<uint8_t>(body[i]);
    // Comes last because it covers the whole message, with its own two bytes still zero from the
    // vector's construction.
    WriteBigEndian16(&message[2], InternetChecksum(message.data(), message.size()));
    return message;
}

bool IsMatchingEchoReply(const uint8_t* datagram, size_t size, uint16_t identifier, uint16_t sequence,
                         uint32_t* source)
{
    if (datagram == nullptr || size < kIpv4MinHeaderSize || (datagram[0] >> 4) != 4)
        return false;
    // The low four bits count 32-bit words: 0x45 means 5 words, 20 bytes. A count below 5 is
    // refused.
    const size_t headerSize = static_cast<size_t>(datagram[0] & 0x0F) * 4;
    if (headerSize < kIpv4MinHeaderSize || headerSize - kIpv4MinHeaderSize > kIpv4MaxOptionsSize)
        return false;
    // Set before the ICMP part is checked, so the caller may receive an address even when the
    // result is false.
    if (source != nullptr)
        *source = static_cast<uint32_t>(ReadBigEndian16(datagram + 12)) << 16 | ReadBigEndian16(datagram + 14);
    if (size < headerSize + kIcmpHeaderSize)
        return false;
    const uint8_t* icmp = datagram + headerSize;
    return icmp[0] == kIcmpEchoReply && ReadBigEndian16(icmp + 4) == identifier &&
           ReadBigEndian16(icmp + 6) == sequence;
}
