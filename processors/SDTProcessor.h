// SDT generator: sends an SDT actual for a list of services once per second,
// its packets spread over the second and the rest of a constant bit rate
// filled with null packets, straight to its output from a thread of its own.
// A filter processor that lets every packet of the output pass.
//
// Thread contract:
// - Settings (the public m_ fields) are written by the controlling thread
//   while the generator is stopped; Init reads them, and raises m_bitRate when
//   it is too low for the table.
// - Init, Stop and Release run on the controlling thread. Init stops a
//   running sender first; Stop wakes the sender and joins it, so that no
//   packet buffer is freed under it and Stop returns within one write.
// - The sender thread owns the packet buffer and the timing state while it
//   runs; it writes through the port, which takes the output lock.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Locks.h"
#include "engine/ProcessorGlobal.h"
#include "platform/base/ProgramClock.h"
#include "processors/SdtSourceEntry.h"

struct CSdtCommonSettings;

class SDTProcessor : public CProcessorGlobal {
public:
    static constexpr int kBitsPerPacket = 188 * 8;
    static constexpr int kMaxSlots = 100;
    static constexpr int kMaxPrivateValues = 20;
    static constexpr BYTE kServiceDescriptorTag = 0x48;
    static constexpr BYTE kPrivateDataSpecifierTag = 0x5F;
    static constexpr BYTE kPrivateValuesTag = 0xCE;
    static constexpr BYTE kDigitalTelevisionService = 0x01;
    // Provider and service name together in one service descriptor.
    static constexpr size_t kMaxNameBytes = 252;

    // Where the packets go: the owning output, or a test's fake.
    class IPacketPort {
    public:
        virtual ~IPacketPort() = default;
        // Packets in one write; 0 or less counts as 1.
        virtual int PacketsPerWrite() = 0;
        virtual void WritePackets(const BYTE* packets, int count) = 0;
    };

    struct CTimingSlot {
        int milliseconds;
        int writes;
    };

    SDTProcessor();
    ~SDTProcessor() override;

    void ApplyCommonSettings(const CSdtCommonSettings& common);

    void Init(CDVBOutputContainer* owner) override;
    void Release() override;
    void Stop() override;
    int ProcessPacket(int sourceInputId, TSPacketHeader* header, uint64_t packetNumber, uint8_t* packet, int length,
                      COutputPlugin* sink, bool flag) override;

    // What Init does, with any port; the port must outlive the sender.
    // False (nothing started) when the table cannot be built.
    bool Start(IPacketPort& port);
    bool IsRunning() const { return m_running.load(); }

    // One second of writes of c packets: D = (bit rate + carried bits) / 1504 / c
    // writes in at most kMaxSlots slots that add up to exactly D writes and
    // 1000 ms. `remainderBits` carries what did not make a whole write.
    static std::vector<CTimingSlot> BuildTimingTable(uint64_t bitRate, int packetsPerWrite, uint64_t& remainderBits);

    // The prepared second, for the panes and tests (valid after Start).
    int SdtPacketCount() const { return static_cast<int>(m_sdtPositions.size()); }
    int PacketsPerSecond() const { return m_packetsPerSecond; }
    int PacketsPerWrite() const { return m_packetsPerWrite; }
    const std::vector<int>& SdtPositions() const { return m_sdtPositions; }
    const std::vector<BYTE>& PacketBuffer() const { return m_buffer; }

    // Settings.
    WORD m_sdtPid = 0;  // 13 bits used
    WORD m_transportStreamId = 0;
    WORD m_originalNetworkId = 0;
    DWORD m_privateDataSpecifier = 0;  // 0 = none
    std::vector<WORD> m_privateValues;
    DWORD m_bitRate = 0;  // bits per second
    int m_eitSchedule = 0;
    int m_eitPresentFollowing = 0;
    BYTE m_runningStatus = 0;
    int m_freeCaMode = 0;
    std::vector<CSdtSourceEntry> m_services;

private:
    class COutputPort;

    bool BuildTablePackets(std::vector<BYTE>& packets) const;
    void PrepareSecond(const std::vector<BYTE>& table);
    void StampContinuityCounters();
    void StopSender() EXCLUDES(m_stopLock);
    void SenderLoop();
    // Sleeps until `deadline` or a stop request; true when asked to stop.
    bool WaitUntil(marlevo::base::ProgramClock::time_point deadline) EXCLUDES(m_stopLock);
    void WriteSlot(const CTimingSlot& slot, int& writeIndex);

    std::unique_ptr<COutputPort> m_ownerPort;
    IPacketPort* m_port = nullptr;

    // Prepared by Start; the sender's alone while it runs.
    std::vector<BYTE> m_buffer;      // c + d packets
    std::vector<int> m_sdtPositions;
    int m_packetsPerWrite = 1;       // c
    int m_packetsPerSecond = 0;      // d
    BYTE m_continuityCounter = 0;
    uint64_t m_remainderBits = 0;

    std::thread m_sender;
    std::atomic<bool> m_running{false};
    CLock m_stopLock;
    std::condition_variable m_stopWake;
    bool m_stopRequested GUARDED_BY(m_stopLock) = false;
};
