#include "processors/AudioPatcherAC3.h"

#include <algorithm>

#include "engine/BitReader.h"
#include "processors/AudioCrc16.h"

namespace {

constexpr int kAc3MaxBsid = 8;
constexpr int kEac3MinBsid = 11;
constexpr int kEac3MaxBsid = 16;
constexpr int kAc3HeadBytes = 8;     // syncword, crc1, fscod/frmsizecod, bsid/bsmod, acmod.. dialnorm
constexpr int kAc3DualMonoHeadBytes = 11;  // ... and on to the end of dialnorm2 at the latest
constexpr int kEac3HeadBytes = 7;    // up to dialnorm
constexpr int kEac3DualMonoHeadBytes = 8;  // ... and dialnorm2 behind compre/compr
constexpr int kDualMono = 0;         // acmod 1+1: two programmes, each with its own dialnorm
constexpr int kAc3AcmodByte = 6;
constexpr int kEac3DialnormByte = 5;
constexpr int kEac3DialnormBit = 5;
constexpr int kMinEac3Frame = 16;
constexpr int kDialnormBits = 5;
constexpr int kCrcWordBytes = 2;
// crc1 sits 4 bytes (32 bits) before the AC-3 dialnorm bytes 6 and 7.
constexpr long kAc3CrcToDialnormBits = 32;

// kbit/s by frmsizecod / 2.
constexpr int kAc3Bitrates[19] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160,
                                  192, 224, 256, 320, 384, 448, 512, 576, 640};

bool IsAc3(const uint8_t* head) { return (head[5] >> 3) <= kAc3MaxBsid; }
bool IsEac3(const uint8_t* head)
{
    const int bsid = head[5] >> 3;
    return bsid >= kEac3MinBsid && bsid <= kEac3MaxBsid;
}

// Bit offset of dialnorm inside AC-3 bytes 6 and 7, after acmod and the mix fields it implies.
int Ac3DialnormBit(const uint8_t* head)
{
    const int acmod = head[6] >> 5;
    int bit = 3;
    if ((acmod & 1) && acmod != 1)
        bit += 2;  // cmixlev
    if (acmod & 4)
        bit += 2;  // surmixlev
    if (acmod == 2)
        bit += 2;  // dsurmod
    return bit + 1;  // lfeon
}

int Ac3Acmod(const uint8_t* head) { return head[kAc3AcmodByte] >> 5; }
int Eac3Acmod(const uint8_t* head) { return (head[4] >> 1) & 7; }

// Bit offset of dialnorm2 from the start of AC-3 byte 6 in a dual-mono frame:
// behind dialnorm, compre/compr, langcode/langcod and audprodie/mixlevel/roomtyp.
int Ac3Dialnorm2Bit(const uint8_t* head)
{
    unsigned bit = static_cast<unsigned>(Ac3DialnormBit(head) + kDialnormBits);
    const auto present = [&] { return ReadBits(head, kAc3AcmodByte, bit++, 1) != 0; };
    if (present())
        bit += 8;  // compr
    if (present())
        bit += 8;  // langcod
    if (present())
        bit += 7;  // mixlevel, roomtyp
    return static_cast<int>(bit);
}

// Bit offset of dialnorm2 from the start of E-AC-3 byte 6 in a dual-mono frame:
// behind the rest of dialnorm and compre/compr.
int Eac3Dialnorm2Bit(const uint8_t* head)
{
    constexpr int kCompreBit = 2;
    const bool compre = (head[6] >> (7 - kCompreBit)) & 1;
    return kCompreBit + 1 + (compre ? 8 : 0);
}

// Replaces the 5 dialnorm bits at `bit` of the big-endian word at `bytes`;
// returns the bits that changed.
uint16_t MoveDialnorm(uint8_t* bytes, int bit, int level)
{
    const uint16_t word = static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
    const int shift = 16 - bit - kDialnormBits;
    const int old = (word >> shift) & 0x1F;
    const int moved = CAudioPatcherAC3::MovedDialnorm(old, level);
    const uint16_t patched = static_cast<uint16_t>((word & ~(0x1F << shift)) | (moved << shift));
    bytes[0] = static_cast<uint8_t>(patched >> 8);
    bytes[1] = static_cast<uint8_t>(patched & 0xFF);
    return static_cast<uint16_t>(word ^ patched);
}

}  // namespace

int CAudioPatcherAC3::Ac3FrameBytes(int fscod, int frameSizeCode)
{
    if (fscod < 0 || fscod > 2 || frameSizeCode < 0 || frameSizeCode >= 38)
        return 0;
    const int bitrate = kAc3Bitrates[frameSizeCode / 2];
    int words = 0;
    switch (fscod) {
    case 0: words = bitrate * 2; break;                                     // 48 kHz
    case 1: words = bitrate * 320 / 147 + (frameSizeCode & 1); break;       // 44.1 kHz: 1536 samples, padded
    default: words = bitrate * 3; break;                                    // 32 kHz
    }
    return words * 2;
}

int CAudioPatcherAC3::MovedDialnorm(int dialnorm, int level)
{
    const int effective = dialnorm == 0 ? 31 : dialnorm;
    return std::clamp(effective + level, 1, 31);
}

int CAudioPatcherAC3::FrameLength(const uint8_t* head) const
{
    if (head[0] != 0x0B || head[1] != 0x77)
        return 0;
    if (IsAc3(head))
        return Ac3FrameBytes(head[4] >> 6, head[4] & 0x3F);
    if (IsEac3(head)) {
        const int length = (((head[2] << 8) | head[3]) & 0x7FF) * 2 + 2;
        return length >= kMinEac3Frame ? length : 0;
    }
    return 0;
}

int CAudioPatcherAC3::HeadBytesNeeded(const uint8_t* head, int have) const
{
    if (IsAc3(head)) {
        if (have <= kAc3AcmodByte)
            return kAc3HeadBytes;
        return Ac3Acmod(head) == kDualMono ? kAc3DualMonoHeadBytes : kAc3HeadBytes;
    }
    const int streamType = head[2] >> 6;
    const int fscod = head[4] >> 6;
    const int fscod2 = (head[4] >> 4) & 3;
    if (streamType == 3 || (fscod == 3 && fscod2 == 3))
        return 0;
    return Eac3Acmod(head) == kDualMono ? kEac3DualMonoHeadBytes : kEac3HeadBytes;
}

void CAudioPatcherAC3::OnFrameStart()
{
    m_eac3Pending = false;
    m_eac3Head = nullptr;
    m_crcBytes.Clear();
}

void CAudioPatcherAC3::PatchHead(CAudioFrameHead& head, uint64_t now)
{
    if (IsAc3(head.Data()))
        PatchAc3(head, now);
    else
        PrepareEac3(head);
}

void CAudioPatcherAC3::PatchAc3(CAudioFrameHead& head, uint64_t now)
{
    uint8_t* bytes = head.Data();
    const bool dualMono = Ac3Acmod(bytes) == kDualMono;
    const int headBytes = dualMono ? kAc3DualMonoHeadBytes : kAc3HeadBytes;
    if (!InReach(head, 2, headBytes - 2, now)) {
        CountSkipped();
        return;
    }
    // The second dialnorm is found before the first one moves: the fields in
    // front of it are read from the frame as sent.
    const int dialnorm2Bit = dualMono ? Ac3Dialnorm2Bit(bytes) : 0;
    const uint16_t flip = MoveDialnorm(bytes + kAc3AcmodByte, Ac3DialnormBit(bytes), Level());
    // The CRC over bytes 2 .. 5/8 of the frame stays 0 when crc1 changes by
    // each flip moved back by its distance from crc1.
    uint16_t correction = Crc16MulXPow(flip, -kAc3CrcToDialnormBits);
    if (dualMono) {
        const int byte = kAc3AcmodByte + dialnorm2Bit / 8;
        const uint16_t flip2 = MoveDialnorm(bytes + byte, dialnorm2Bit % 8, Level());
        correction ^= Crc16MulXPow(flip2, -8L * (byte - 2));
    }
    if (correction == 0)
        return;
    bytes[2] ^= static_cast<uint8_t>(correction >> 8);
    bytes[3] ^= static_cast<uint8_t>(correction & 0xFF);
    head.WriteBack(2, headBytes - 2);
    CountPatched();
}

void CAudioPatcherAC3::PrepareEac3(CAudioFrameHead& head)
{
    // Work on a copy of bytes 5 to 7: they reach the stream only with the CRC.
    const uint8_t* bytes = head.Data();
    m_eac3DualMono = Eac3Acmod(bytes) == kDualMono;
    uint8_t dialnorms[3] = {bytes[5], bytes[6], m_eac3DualMono ? bytes[7] : uint8_t(0)};
    m_eac3Flip = MoveDialnorm(dialnorms, kEac3DialnormBit, Level());
    m_eac3Flip2 = m_eac3DualMono ? MoveDialnorm(dialnorms + 1, Eac3Dialnorm2Bit(bytes), Level()) : 0;
    if (m_eac3Flip == 0 && m_eac3Flip2 == 0)
        return;
    m_eac3Pending = true;
    m_eac3Head = &head;
}

void CAudioPatcherAC3::OnFrameBytes(uint8_t* bytes, int framePosition, int count, uint64_t now)
{
    if (!m_eac3Pending)
        return;
    const int crcStart = CurrentFrameLength() - kCrcWordBytes;
    const int from = std::max(framePosition, crcStart);
    const int to = framePosition + count;
    if (from < to)
        m_crcBytes.Take(bytes + (from - framePosition), to - from, now);
    if (m_crcBytes.Have() == kCrcWordBytes)
        FinishEac3(now);
}

void CAudioPatcherAC3::FinishEac3(uint64_t now)
{
    m_eac3Pending = false;
    CAudioFrameHead& head = *m_eac3Head;
    const int patchedBytes = m_eac3DualMono ? 3 : 2;
    if (!InReach(head, kEac3DialnormByte, patchedBytes, now) || !InReach(m_crcBytes, 0, kCrcWordBytes, now)) {
        CountSkipped();
        return;
    }
    uint8_t* bytes = head.Data();
    bytes[5] ^= static_cast<uint8_t>(m_eac3Flip >> 8);
    bytes[6] ^= static_cast<uint8_t>(m_eac3Flip & 0xFF);
    bytes[6] ^= static_cast<uint8_t>(m_eac3Flip2 >> 8);
    bytes[7] ^= static_cast<uint8_t>(m_eac3Flip2 & 0xFF);
    // A flip in the word at bytes b, b + 1 sits L - 2 - b bytes before the CRC
    // word at the frame's end.
    const long toCrcBits = 8L * (CurrentFrameLength() - 2);
    const uint16_t correction = static_cast<uint16_t>(Crc16MulXPow(m_eac3Flip, toCrcBits - 8 * 5) ^
                                                      Crc16MulXPow(m_eac3Flip2, toCrcBits - 8 * 6));
    uint8_t* crc = m_crcBytes.Data();
    crc[0] ^= static_cast<uint8_t>(correction >> 8);
    crc[1] ^= static_cast<uint8_t>(correction & 0xFF);
    head.WriteBack(kEac3DialnormByte, patchedBytes);
    m_crcBytes.WriteBack(0, kCrcWordBytes);
    CountPatched();
}
