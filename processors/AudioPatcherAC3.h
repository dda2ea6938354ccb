// Level patcher for AC-3 and E-AC-3: moves each frame's dialogue normalisation
// (dialnorm) by the level in dB and keeps the frame's CRC valid. A dual-mono
// frame (acmod 0) carries a second programme with a dialnorm of its own
// (dialnorm2); both move by the level.
//
// The CRC condition of a frame is linear, so the CRC word is corrected by the
// effect of the changed dialnorm bits alone: a frame that arrived intact stays
// intact, and one that arrived damaged still shows its damage to the decoder.
// AC-3 carries the corrected word (crc1) right before the dialnorm, so the
// frame is patched as soon as its first eight bytes are seen; E-AC-3 carries it
// at the frame's end, so the new dialnorm and the CRC are written together when
// the last byte has passed, and only while both are still in the delay line.
#pragma once

#include "processors/AudioPatcherGlobal.h"

class CAudioPatcherAC3 : public CAudioPatcherGlobal {
public:
    static constexpr int kDelayPerGapPacket = 24;

    CAudioPatcherAC3() : CAudioPatcherGlobal(kDelayPerGapPacket) {}

    // The frame length in bytes for an AC-3 fscod (0..2) and frmsizecod (0..37); 0 when reserved.
    static int Ac3FrameBytes(int fscod, int frameSizeCode);
    // The dialnorm a decoder applies after adding `level` dB to `dialnorm`: 1..31,
    // the reserved 0 counting as 31.
    static int MovedDialnorm(int dialnorm, int level);

protected:
    int ProbeBytes() const override { return 6; }
    int FrameLength(const uint8_t* head) const override;
    int HeadBytesNeeded(const uint8_t* head, int have) const override;
    void PatchHead(CAudioFrameHead& head, uint64_t now) override;
    void OnFrameBytes(uint8_t* bytes, int framePosition, int count, uint64_t now) override;
    void OnFrameStart() override;
    int LevelInUse(int8_t level) const override { return level; }

private:
    void PatchAc3(CAudioFrameHead& head, uint64_t now);
    void PrepareEac3(CAudioFrameHead& head);
    void FinishEac3(uint64_t now);

    // E-AC-3 frame waiting for its CRC word.
    bool m_eac3Pending = false;
    bool m_eac3DualMono = false;       // acmod 0: dialnorm2 moves as well
    uint16_t m_eac3Flip = 0;           // dialnorm bits changed in frame bytes 5 and 6
    uint16_t m_eac3Flip2 = 0;          // dialnorm2 bits changed in frame bytes 6 and 7
    CAudioFrameHead* m_eac3Head = nullptr;
    CAudioFrameHead m_crcBytes;        // the frame's last two bytes
};
