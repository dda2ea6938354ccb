/*
 * Works out where the transport-stream bytes of a datagram lie, falling back to the whole datagram
 * whenever a header field does not add up.
 */
#include "plugins/udp_input/RtpHeader.h"

namespace {
constexpr uint8_t kSyncByte = 0x47;
constexpr size_t kFixedHeaderSize = 12;
constexpr unsigned kRtpVersion = 2;
}  // namespace

CPayloadSpan FindTsPayload(const uint8_t* datagram, size_t length) {
    const CPayloadSpan whole{0, length};
    if (length < kFixedHeaderSize || datagram[0] == kSyncByte || (datagram[0] >> 6) != kRtpVersion)
        return whole;
    const bool padded = (datagram[0] & 0x20) != 0;
    const bool extended = (datagram[0] & 0x10) != 0;
    const size_t csrcCount = datagram[0] & 0x0F;
    // A first byte of 0x92 means two CSRC entries and an extension: 12 + 8 = 20 bytes, and one
    // extension word makes it 28.
    size_t header = kFixedHeaderSize + 4 * csrcCount;
    if (extended) {
        if (header + 4 > length)
            return whole;
        const size_t words = (static_cast<size_t>(datagram[header + 2]) << 8) | datagram[header + 3];
        header += 4 + 4 * words;
    }
    size_t end = length;
    if (padded) {
        const size_t padding = datagram[length - 1];
        // The last byte counts the padding including itself, so 0 is invalid; a count above the
        // length would make the subtraction wrap.
        if (padding == 0 || padding > end)
            return whole;
        end -= padding;
    }
    // Also catches an extension length that points past the end, before that byte is read.
    if (header >= end || datagram[header] != kSyncByte)
        return whole;
    return CPayloadSpan{header, end - header};
}
