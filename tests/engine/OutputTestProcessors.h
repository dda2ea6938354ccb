// Small processors for the output tests: each shows one side of the packet
// contract (what a filter may drop or rewrite, what an in-place processor
// sees in the delay line, what reaches a processor from a foreign input).
#pragma once

#include <atomic>
#include <vector>

#include "engine/ProcessorGlobal.h"

// Drops one PID from its own output.
class CDropPidFilter : public CProcessorGlobal {
public:
    explicit CDropPidFilter(int pid) : CProcessorGlobal(kProcessorRandomAccessPatcher, kProcessorFilter), m_pid(pid) {}
    int ProcessPacket(int, TSPacketHeader* header, uint64_t, uint8_t*, int, COutputPlugin*, bool) override
    {
        ++m_seen;
        return header->pid == m_pid ? 0 : 1;
    }
    int m_pid;
    int m_seen = 0;
};

// Rewrites the last payload byte of every packet it sees.
class CScribbleFilter : public CProcessorGlobal {
public:
    CScribbleFilter() : CProcessorGlobal(kProcessorRandomAccessPatcher, kProcessorFilter) {}
    int ProcessPacket(int, TSPacketHeader*, uint64_t, uint8_t* packet, int length, COutputPlugin*, bool) override
    {
        packet[length - 1] ^= 0xFF;
        return 1;
    }
};

// A filter that, like the subtitle items, reads another input's packets.
class CForeignReader : public CProcessorGlobal {
public:
    CForeignReader() : CProcessorGlobal(kProcessorSubtitle, kProcessorFilter) {}
    int ProcessPacket(int, TSPacketHeader*, uint64_t, uint8_t*, int, COutputPlugin*, bool) override
    {
        ++m_own;
        return 1;
    }
    void ProcessForeignPacket(int inputId, const TSPacketHeader& header, uint64_t, const uint8_t*, int) override
    {
        ++m_foreign;
        m_lastInput = inputId;
        m_lastPid = header.pid;
    }
    int m_own = 0;
    int m_foreign = 0;
    int m_lastInput = -1;
    int m_lastPid = -1;
};

// Changes nothing and asks for a delay that the test may raise at a chosen packet.
class CQuietInPlace : public CProcessorGlobal {
public:
    CQuietInPlace(int delay, uint64_t raiseAt = UINT64_MAX, int raisedDelay = 0)
        : CProcessorGlobal(kProcessorAudioLevelController, kProcessorInPlace), m_delay(delay), m_raiseAt(raiseAt),
          m_raisedDelay(raisedDelay)
    {
    }
    void Init(CDVBOutputContainer* owner) override
    {
        CProcessorGlobal::Init(owner);
        m_requestedDelay = m_delay;
    }
    int ProcessPacket(int, TSPacketHeader*, uint64_t packetNumber, uint8_t*, int, COutputPlugin*, bool flag) override
    {
        ++m_calls;
        m_flags += flag ? 1 : 0;
        if (packetNumber >= m_raiseAt)
            m_requestedDelay = m_raisedDelay;
        return m_requestedDelay;
    }
    int m_delay;
    uint64_t m_raiseAt;
    int m_raisedDelay;
    int m_calls = 0;
    int m_flags = 0;
};
