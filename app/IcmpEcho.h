// ICMP echo messages (RFC 792) as they travel on an IPv4 raw socket:
// building the request and recognising the one reply that answers it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

constexpr uint8_t kIcmpEchoReply = 0;
constexpr uint8_t kIcmpEchoRequest = 8;
constexpr size_t kIcmpHeaderSize = 8;

// Internet checksum (RFC 1071) of the bytes, big-endian 16-bit words, an odd
// last byte padded with zero.
uint16_t InternetChecksum(const uint8_t* data, size_t size);

// Type 8, code 0, checksum, identifier and sequence most significant byte first, then the body.
std::vector<uint8_t> BuildEchoRequest(uint16_t identifier, uint16_t sequence, std::string_view body);

// A datagram read from a raw ICMP socket: IPv4 header (with options) then
// the ICMP message. True only for an echo reply carrying this identifier and
// sequence number; truncated or malformed datagrams, other ICMP messages and
// the socket's own echo request (loopback delivers it too) are not it.
// `source` receives the sender's IPv4 address (host order) when the header is readable.
bool IsMatchingEchoReply(const uint8_t* datagram, size_t size, uint16_t identifier, uint16_t sequence,
                         uint32_t* source = nullptr);
