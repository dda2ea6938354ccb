// Level patcher for MPEG audio Layer II (MPEG-1 and the MPEG-2 low sampling
// frequencies): every scale factor index of every allocated subband moves by
// half the level in dB (one index step is about 2 dB), without decoding.
// Layer I and Layer III frames are not followed and pass unchanged.
#pragma once

#include "processors/AudioPatcherGlobal.h"

class CAudioPatcherMPEG : public CAudioPatcherGlobal {
public:
    static constexpr int kDelayPerGapPacket = 2;

    CAudioPatcherMPEG() : CAudioPatcherGlobal(kDelayPerGapPacket) {}

    // The frame's shape as its header tells it; false for a header this patcher does not follow.
    struct CLayer2Shape {
        int frameLength = 0;
        int sideInfoStart = 0;  // header, and the CRC word when protected
        int channels = 0;
        int subbandLimit = 0;
        int bound = 0;
        int table = 0;          // allocation table 0..3 (MPEG-1), 4 (low sampling frequencies)
    };
    static bool ReadShape(const uint8_t* header, CLayer2Shape& shape);
    // Scale factor steps (about 2 dB each) applied for an operator level in dB.
    static int StepsForLevel(int level) { return level / 2; }

protected:
    int ProbeBytes() const override { return 4; }
    int FrameLength(const uint8_t* head) const override;
    int HeadBytesNeeded(const uint8_t* head, int have) const override;
    void PatchHead(CAudioFrameHead& head, uint64_t now) override;
    int LevelInUse(int8_t level) const override { return StepsForLevel(level); }
};
