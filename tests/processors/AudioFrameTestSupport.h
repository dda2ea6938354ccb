// Small audio test material: AC-3 and Layer II frames built field by field,
// packed into PES packets and TS packets of one PID, and read back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace audiotest {

using Packet = std::array<uint8_t, 188>;
constexpr int kAudioPid = 0x100;

// An AC-3 frame (48 kHz, bsid 8) with the given frmsizecod, acmod and dialnorm,
// filler bytes from `seed`, and a crc1 that makes the CRC of its first 5/8 zero.
std::vector<uint8_t> MakeAc3Frame(int frameSizeCode, int acmod, int dialnorm, uint8_t seed);
// The bytes [2, 5/8 of the frame) as the A/52 frame's crc1 protects them.
int Ac3FiveEighths(int frameBytes);
// Writes the crc1 that makes the CRC-16 `crc16` of bytes [2, 5/8) of an AC-3 frame zero.
using Crc16Function = uint16_t (*)(const uint8_t* bytes, size_t count);
void SealAc3Crc1(std::vector<uint8_t>& frame, Crc16Function crc16);
int Ac3Dialnorm(const std::vector<uint8_t>& frame);

// A Layer II frame, MPEG-1 48 kHz 192 kbit/s stereo without CRC (576 bytes,
// 27 subbands): every subband allocated with scfsi 0 and scale factor indexes
// `first`, `first` + 1, ... (modulo 60).
std::vector<uint8_t> MakeLayer2Frame(int first);
// Scale factor indexes of such a frame, in bit-stream order.
std::vector<int> Layer2ScaleFactors(const std::vector<uint8_t>& frame);

// PES packets of `framesPerPes` frames each, cut into TS packets of the PID
// (the last packet of a PES padded with adaptation stuffing).
std::vector<Packet> Packetize(const std::vector<std::vector<uint8_t>>& frames, int framesPerPes,
                              int adaptationBytes = 0);
// The elementary stream bytes carried by the packets (PES headers removed).
std::vector<uint8_t> ElementaryStream(const std::vector<Packet>& packets);
// Splits an elementary stream of frames of one length.
std::vector<std::vector<uint8_t>> SplitFrames(const std::vector<uint8_t>& stream, size_t frameLength);

}  // namespace audiotest
