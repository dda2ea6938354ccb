/*
 * Recognises Layer II frame headers and shifts the scale factor indices in a frame's head, which
 * changes the loudness without touching the coded samples. The base class calls FrameLength to
 * find and measure frames, HeadBytesNeeded repeatedly while the head fills, and PatchHead once a
 * confirmed frame's head is complete and the level is not zero. The side information is a bit
 * stream in which each part's length follows from the part before, so allocation must be read
 * before scfsi and scfsi before the scale factors. No parse result is kept between calls; each one
 * starts again from the header bytes.
 */
#include "processors/AudioPatcherMPEG.h"

#include <algorithm>

#include "engine/BitReader.h"

namespace {

constexpr int kLayerIICode = 2;
constexpr int kMaxSubbands = 32;
constexpr int kScaleFactorBits = 6;
constexpr int kLargestScaleFactor = 62;  // index 63 is not a scale factor

// kbit/s by bitrate_index 1..14.
constexpr int kMpeg1LayerIIBitrates[15] = {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
// Slot 0 only keeps the index aligned with the header field; ReadShape rejects indices 0 and 15
// before the lookup.
constexpr int kLowRateLayerIIBitrates[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
constexpr int kMpeg1Rates[3] = {44100, 48000, 32000};
constexpr int kLowRates[3] = {22050, 24000, 16000};

// Allocation bits per subband of the Layer II allocation tables.
struct CAllocationTable {
    int subbandLimit;
    uint8_t bits[30];
};
constexpr CAllocationTable kTables[5] = {
    {27, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2}},
    {30, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2}},
    {8, {4, 4, 3, 3, 3, 3, 3, 3}},
    {12, {4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
    {30, {4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
};

// The choice goes by the bitrate per channel, not the total: 192 kbit/s stereo is 96 per channel,
// which gives table 1 at 44100 Hz but table 0 at 48000 Hz. The last line is reached only by the
// low rates, where 44100 Hz takes 8 subbands and 32000 Hz takes 12.
int ChooseMpeg1Table(int bitrate, int rate, int channels)
{
    const int perChannel = bitrate / channels;
    if (rate == 48000)
        return perChannel >= 56 ? 0 : 2;
    if (perChannel >= 56 && perChannel <= 80)
        return 0;
    if (perChannel >= 96)
        return 1;
    return rate == 44100 && perChannel <= 48 ? 2 : 3;
}

class CBitCursor {
public:
    CBitCursor(const uint8_t* bytes, int bitPosition) : m_bytes(bytes), m_position(bitPosition) {}
    int Read(int count)
    {
        const int value = static_cast<int>(ReadBits(m_bytes, 0, static_cast<unsigned>(m_position),
                                                    static_cast<unsigned>(count)));
        m_position += count;
        return value;
    }
    int Position() const { return m_position; }

private:
    const uint8_t* m_bytes;
    int m_position;
};

// Writes `count` (1..8) bits of `value` at bit `position`; touches the next
// byte only when the field reaches into it.
void WriteBits(uint8_t* bytes, int position, int value, int count)
{
    const int byteIndex = position >> 3;
    // Example: 6 bits at position 13 start at bit 5 of byte 1, so end is 11, the window spans
    // bytes 1 and 2, and the field is shifted left by 16 - 11 = 5. The mask keeps the neighbouring
    // bits of both bytes.
    const int end = (position & 7) + count;  // 1..15 bits into the window
    const bool twoBytes = end > 8;
    unsigned window = twoBytes ? (bytes[byteIndex] << 8 | bytes[byteIndex + 1]) : bytes[byteIndex];
    const int shift = (twoBytes ? 16 : 8) - end;
    const unsigned mask = ((1u << count) - 1) << shift;
    window = (window & ~mask) | ((static_cast<unsigned>(value) << shift) & mask);
    if (twoBytes) {
        bytes[byteIndex] = static_cast<uint8_t>(window >> 8);
        bytes[byteIndex + 1] = static_cast<uint8_t>(window & 0xFF);
    } else {
        bytes[byteIndex] = static_cast<uint8_t>(window);
    }
}

int BytesFor(int bits) { return (bits + 7) / 8; }

// Side information of one frame, read as far as the bytes at hand allow.
struct CSideInfo {
    int allocation[2][kMaxSubbands] = {};
    int scfsi[2][kMaxSubbands] = {};
    int allocationBits = 0;
    int scfsiBits = 0;
    int scaleFactorBits = 0;
};

// Computes the size from the shape alone, before any allocation byte is at hand. Table 0 in plain
// stereo gives 2 * 88 = 176 bits; with a joint stereo bound of 4 it gives 32 + 72 = 104.
int AllocationBits(const CAudioPatcherMPEG::CLayer2Shape& shape)
{
    const CAllocationTable& table = kTables[shape.table];
    int bits = 0;
    for (int sb = 0; sb < shape.subbandLimit; ++sb)
        bits += table.bits[sb] * (sb < shape.bound ? shape.channels : 1);
    return bits;
}

void ReadAllocation(const uint8_t* head, const CAudioPatcherMPEG::CLayer2Shape& shape, CSideInfo& info)
{
    const CAllocationTable& table = kTables[shape.table];
    CBitCursor cursor(head, shape.sideInfoStart * 8);
    for (int sb = 0; sb < shape.subbandLimit; ++sb) {
        if (sb < shape.bound) {
            for (int ch = 0; ch < shape.channels; ++ch)
                info.allocation[ch][sb] = cursor.Read(table.bits[sb]);
        } else {
            // From the bound upwards the channels share one allocation field, so it is read once
            // and stored for both.
            info.allocation[0][sb] = info.allocation[1][sb] = cursor.Read(table.bits[sb]);
        }
    }
    info.allocationBits = cursor.Position() - shape.sideInfoStart * 8;
    info.scfsiBits = 0;
    // Sharing ends with the allocation: above the bound each channel still has its own scfsi and
    // scale factors, so this counts per channel. In mono the second channel is never visited.
    for (int sb = 0; sb < shape.subbandLimit; ++sb)
        for (int ch = 0; ch < shape.channels; ++ch)
            info.scfsiBits += info.allocation[ch][sb] != 0 ? 2 : 0;
}

// The scfsi tells how many scale factors are sent for the frame's three parts: 0 sends three, 2
// sends one, 1 and 3 send two.
int ScaleFactorCount(int scfsi) { return scfsi == 0 ? 3 : (scfsi == 2 ? 1 : 2); }

// Needs the info that ReadAllocation filled: allocationBits places the cursor, and a subband with
// allocation 0 has no scfsi field to read.
void ReadScfsi(const uint8_t* head, const CAudioPatcherMPEG::CLayer2Shape& shape, CSideInfo& info)
{
    CBitCursor cursor(head, shape.sideInfoStart * 8 + info.allocationBits);
    info.scaleFactorBits = 0;
    for (int sb = 0; sb < shape.subbandLimit; ++sb) {
        for (int ch = 0; ch < shape.channels; ++ch) {
            if (info.allocation[ch][sb] == 0)
                continue;
            info.scfsi[ch][sb] = cursor.Read(2);
            info.scaleFactorBits += kScaleFactorBits * ScaleFactorCount(info.scfsi[ch][sb]);
        }
    }
}

}  // namespace

// Reads four bytes, which is what ProbeBytes guarantees. The shape is written only after the
// checks pass, so it is unchanged on false.
bool CAudioPatcherMPEG::ReadShape(const uint8_t* header, CLayer2Shape& shape)
{
    if (header[0] != 0xFF || (header[1] & 0xF0) != 0xF0)
        return false;
    const bool mpeg1 = (header[1] >> 3) & 1;
    const int layer = (header[1] >> 1) & 3;
    const bool protectedByCrc = (header[1] & 1) == 0;
    const int bitrateIndex = header[2] >> 4;
    const int rateIndex = (header[2] >> 2) & 3;
    const int padding = (header[2] >> 1) & 1;
    const int mode = header[3] >> 6;
    const int modeExtension = (header[3] >> 4) & 3;
    if (layer != kLayerIICode || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return false;
    const int bitrate = (mpeg1 ? kMpeg1LayerIIBitrates : kLowRateLayerIIBitrates)[bitrateIndex];
    const int rate = (mpeg1 ? kMpeg1Rates : kLowRates)[rateIndex];
    // At 192 kbit/s and 48000 Hz this is 576 bytes. At 44100 Hz the division rounds down to 626,
    // and the padding bit adds the byte that some frames carry.
    shape.frameLength = 144000 * bitrate / rate + padding;
    shape.sideInfoStart = protectedByCrc ? 6 : 4;
    shape.channels = mode == 3 ? 1 : 2;
    shape.table = mpeg1 ? ChooseMpeg1Table(bitrate, rate, shape.channels) : 4;
    shape.subbandLimit = kTables[shape.table].subbandLimit;
    // Extension 1 puts the bound at subband 8. The cap matters for table 2: extension 2 would give
    // 12, but only 8 subbands exist.
    shape.bound = mode == 1 ? std::min((modeExtension + 1) * 4, shape.subbandLimit) : shape.subbandLimit;
    return true;
}

int CAudioPatcherMPEG::FrameLength(const uint8_t* head) const
{
    CLayer2Shape shape;
    return ReadShape(head, shape) ? shape.frameLength : 0;
}

// The answer grows in up to three steps, as each length is known only when the part before it is
// in the head: allocation, then scfsi, then scale factors. Returning early keeps the readers from
// running past the first `have` bytes.
int CAudioPatcherMPEG::HeadBytesNeeded(const uint8_t* head, int have) const
{
    CLayer2Shape shape;
    if (!ReadShape(head, shape))
        return 0;
    const int start = shape.sideInfoStart;
    const int allocationEnd = start + BytesFor(AllocationBits(shape));
    if (have < allocationEnd)
        return allocationEnd;
    CSideInfo info;
    ReadAllocation(head, shape, info);
    const int scfsiEnd = start + BytesFor(info.allocationBits + info.scfsiBits);
    if (have < scfsiEnd)
        return scfsiEnd;
    ReadScfsi(head, shape, info);
    return start + BytesFor(info.allocationBits + info.scfsiBits + info.scaleFactorBits);
}

void CAudioPatcherMPEG::PatchHead(CAudioFrameHead& head, uint64_t now)
{
    CLayer2Shape shape;
    uint8_t* bytes = head.Data();
    if (!ReadShape(bytes, shape))
        return;
    CSideInfo info;
    ReadAllocation(bytes, shape, info);
    ReadScfsi(bytes, shape, info);
    const int firstBit = shape.sideInfoStart * 8 + info.allocationBits + info.scfsiBits;
    // The first scale factor may share its byte with the last scfsi bits, so the range starts at
    // the byte that holds firstBit and ends before endByte. With firstBit 210 and 60 bits of scale
    // factors it is bytes 26 to 33.
    const int firstByte = firstBit / 8;
    const int endByte = BytesFor(firstBit + info.scaleFactorBits);
    if (info.scaleFactorBits == 0)
        return;
    // The whole range is tested before the first change, so a frame is never patched in part.
    // Earlier head bytes are not written and may be out of reach.
    if (!InReach(head, firstByte, endByte - firstByte, now)) {
        CountSkipped();
        return;
    }
    CBitCursor cursor(bytes, firstBit);
    for (int sb = 0; sb < shape.subbandLimit; ++sb) {
        for (int ch = 0; ch < shape.channels; ++ch) {
            if (info.allocation[ch][sb] == 0)
                continue;
            for (int n = ScaleFactorCount(info.scfsi[ch][sb]); n > 0; --n) {
                const int index = cursor.Read(kScaleFactorBits);
                // Read has already moved the cursor past the field, so skipping it keeps the
                // following ones aligned.
                if (index > kLargestScaleFactor)
                    continue;  // not a scale factor: left as the encoder wrote it
                // A smaller index is louder, hence the subtraction; Level() is in index steps, not
                // dB. At 6 dB, 3 steps, index 20 becomes 17 and index 2 stops at 0. The upper
                // limit keeps a lowered level from producing 63.
                const int patched = std::clamp(index - Level(), 0, kLargestScaleFactor);
                WriteBits(bytes, cursor.Position() - kScaleFactorBits, patched, kScaleFactorBits);
            }
        }
    }
    // The Layer II CRC covers the header, allocation and scfsi but not the scale factors, so a
    // protected frame needs no new CRC word.
    head.WriteBack(firstByte, endByte - firstByte);
    CountPatched();
}
