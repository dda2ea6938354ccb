// The common part of the audio frame level patchers: follows the frames of one
// audio PID through the packets of an output's delay line and lets the coding's
// patcher rewrite the level-bearing fields of each frame in place.
//
// Frames are found once by a syncword search after a PES header and then
// followed by their lengths. A frame is patched only when it starts a PES
// packet's payload or the frame before it ended exactly where it starts (two
// headers in a row at the right distance), so a syncword look-alike inside
// audio data is never patched, and the first frame after a reset is. Anything that
// breaks the arithmetic (a header that is not where the lengths say, a packet
// the delay line could not cover) drops the frame state; the PID passes
// unchanged until the frames line up again.
//
// Thread contract: PatchPacket runs on the source input's thread only. Reset may
// be called from any thread: it only raises a flag that the next PatchPacket
// honours before it touches the stream.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/TSPacketHeader.h"
#include "processors/AudioFrameHead.h"

class CAudioPatcherGlobal {
public:
    static constexpr int kMaxGapPackets = 2000;        // a larger gap leaves the delay as it is
    static constexpr int kMaxDelayPackets = 20000;     // the longest delay line an output keeps

    virtual ~CAudioPatcherGlobal() = default;
    CAudioPatcherGlobal(const CAudioPatcherGlobal&) = delete;
    CAudioPatcherGlobal& operator=(const CAudioPatcherGlobal&) = delete;

    // One packet of the PID (in the delay line), in packet order. `flag` is true
    // while the delay line is as long as every processor asked before this
    // packet. Returns the delay in packets this patcher needs.
    int PatchPacket(TSPacketHeader* header, uint64_t packetNumber, uint8_t* packet, int length, int8_t level,
                    bool flag);
    void Reset() { m_resetRequested.store(true, std::memory_order_release); }

    int RequestedDelay() const { return m_requestedDelay; }
    uint64_t PatchedFrames() const { return m_patchedFrames; }
    // Frames that were followed but left as they were (out of the delay line's reach, unpatchable).
    uint64_t SkippedFrames() const { return m_skippedFrames; }

protected:
    // `delayPerGapPacket`: packets of delay asked per packet of gap between two packets of the PID.
    explicit CAudioPatcherGlobal(int delayPerGapPacket);

    // Header bytes that tell whether a frame starts here and how long it is.
    virtual int ProbeBytes() const = 0;
    // Length in bytes of the frame whose header is at `head` (ProbeBytes readable); 0 when none.
    virtual int FrameLength(const uint8_t* head) const = 0;
    // Head bytes the patch needs, knowing the first `have`; 0 when the frame is not patched.
    virtual int HeadBytesNeeded(const uint8_t* head, int have) const = 0;
    // The head holds what HeadBytesNeeded asked for and the frame is confirmed.
    virtual void PatchHead(CAudioFrameHead& head, uint64_t now) = 0;
    // Bytes [framePosition, framePosition + count) of the current frame are at `bytes`.
    virtual void OnFrameBytes(uint8_t* /*bytes*/, int /*framePosition*/, int /*count*/, uint64_t /*now*/) {}
    // A new frame begins; forget what the previous one left.
    virtual void OnFrameStart() {}
    // The level the patch applies for an operator level in dB.
    virtual int LevelInUse(int8_t level) const = 0;

    // Whether bytes kept from packet `held` may still be written while packet `now` is processed.
    bool InReach(uint64_t held, uint64_t now) const { return held <= now && now - held < m_reach; }
    bool InReach(const CAudioFrameHead& bytes, int first, int count, uint64_t now) const
    {
        return bytes.InReach(first, count, now, m_reach);
    }
    int Level() const { return m_levelInUse; }
    int CurrentFrameLength() const { return m_frameLength; }
    void CountPatched() { ++m_patchedFrames; }
    void CountSkipped() { ++m_skippedFrames; }

private:
    void ClearAll();
    void LoseTrack();
    bool SkipPesHeader(const uint8_t* payload, int size, int& at);
    void Walk(uint8_t* payload, int size, uint64_t now, bool pesStart);
    int FindFrame(const uint8_t* payload, int from, int size) const;
    void StartFrame(bool confirmed);
    bool ProbeHeader(uint8_t* bytes, int available, uint64_t now, int& used);
    void CollectHead(uint8_t* bytes, int count, uint64_t now);

    const int m_delayPerGapPacket;
    std::atomic<bool> m_resetRequested{true};
    int m_levelInUse = 0;
    int m_requestedDelay = 0;
    uint64_t m_reach = 0;              // the delay granted when this packet came: the request before it, with flag set
    uint64_t m_previousNumber = 0;
    bool m_hasPrevious = false;
    int m_lastCounter = -1;
    bool m_pesSeen = false;

    // Frame state.
    bool m_inFrame = false;
    bool m_confirmed = false;          // the frame starts a PES payload, or the previous one ended exactly here
    bool m_headDone = false;
    int m_frameLength = 0;             // 0 = header not read yet
    int m_framePosition = 0;
    CAudioFrameHead m_head;

    uint64_t m_patchedFrames = 0;
    uint64_t m_skippedFrames = 0;
};
