// Finding the transport-stream payload of a datagram that may carry an RTP
// header (version 2, optional CSRC list, extension and padding).
#pragma once

#include <cstddef>
#include <cstdint>

struct CPayloadSpan {
    size_t offset;
    size_t length;
};

// The whole datagram when it does not start with a valid RTP header followed
// by a TS sync byte; otherwise the part behind the header and before padding.
CPayloadSpan FindTsPayload(const uint8_t* datagram, size_t length);
