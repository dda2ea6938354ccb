// Frame-header parsers of the audio elementary streams: MPEG audio (MPEG-1 and
// the lower sampling frequencies of MPEG-2), AAC in ADTS and in LATM, AC-3 and
// E-AC-3. Each reads a PES payload only within its length and fills a record
// of its own; nothing usable leaves the record as it was and answers -1 (false).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/EsInfo.h"

// The first MPEG audio frame of the payload whose header is valid and which is
// followed by another sync word or by the payload's end. Returns its offset.
int ParseMpegAudioHeader(const uint8_t* payload, size_t length, CAudioEsInfo& out);

// The header last read on one PID with the bytes it was read from. Audio repeats
// its header from frame to frame; a frame whose header bytes are the remembered
// ones has the remembered header, and its bits are not read again.
struct CAudioHeaderMemo {
    static constexpr size_t kMaxBytes = 48;
    uint8_t bytes[kMaxBytes] = {};
    size_t size = 0;  // 0: nothing remembered
    CAudioEsInfo info;
    bool lastHit = false;  // the last call found the remembered header
};

// As above, remembering the header read in `memo`; the result is the same.
int ParseMpegAudioHeader(const uint8_t* payload, size_t length, CAudioEsInfo& out, CAudioHeaderMemo& memo);

// The first ADTS header of the payload. Returns its offset.
int ParseAdtsHeader(const uint8_t* payload, size_t length, CAudioEsInfo& out);

// The first stream configuration carried by the LATM frames of the payload.
// Returns 1, or -1 when no frame brought one.
int ParseLatmHeader(const uint8_t* payload, size_t length, CAudioEsInfo& out);

// An AC-3 (bsid up to 8) or E-AC-3 (bsid 11 to 16) frame that starts at
// `frame`, with `available` bytes readable from there.
bool ParseAc3Header(const uint8_t* frame, size_t available, CAudioEsInfo& out);
// As above, remembering the header read in `memo`; the result is the same.
bool ParseAc3Header(const uint8_t* frame, size_t available, CAudioEsInfo& out, CAudioHeaderMemo& memo);

// Length in bytes of the AC-3 or E-AC-3 frame starting at `frame` (6 bytes
// readable), 0 when the header names no valid size.
int Ac3FrameBytes(const uint8_t* frame);

// A payload that starts with the four-byte header of AES3 audio in a PES
// packet (PCM or a Dolby E carriage), which looks nothing like AC-3.
bool IsAes3AudioPayload(const uint8_t* payload, size_t length);
