// Pulls transport-stream bytes from an input's source into a 188,000-byte buffer,
// finds sync and hands out one 188-byte packet per call.
//
// Sync: five sync bytes at 188-byte spacing lock the reader on opening. Once locked,
// a start found after skipped bytes needs the next packet start to hold a sync byte
// too. No packet is taken whose 188 bytes hold a start with a longer run of sync
// bytes at packet spacing than its own: such bytes are a packet cut short or garbage,
// and taking them would swallow the head of the packet that follows; only in step,
// where the grid goes on past one missing sync byte, the grid is kept. Data that can
// no longer grow (the source has ended) is judged on the packets it still holds, so
// the last packets of a file are delivered.
//
// A source that lends its bytes is read in place: the reader walks the lent bytes
// and gives back what it has read when it needs more, copying only where the lent
// bytes end before the source does.
//
// Threading: Open runs on the thread that starts the input, before the input
// thread exists; afterwards only the input thread uses the reader. No lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/TsSource.h"

class CTSPacketReader {
public:
    static constexpr unsigned kPacketSize = 188;
    static constexpr unsigned kBufferSize = 188000;
    static constexpr unsigned kMinReadBytes = 1128;     // six packets per plug-in read
    static constexpr int kDefaultTimeoutMs = 2000;
    static constexpr int kOpenTimeoutMs = 3000;

    // Result codes. Any other value is the source's own end or error code.
    static constexpr int kPacket = 188;
    static constexpr int kSuccess = 1;
    static constexpr int kFailed = 0;          // no source, or opening failed
    static constexpr int kEndOfStream = -1;
    static constexpr int kStreamingError = -2;
    static constexpr int kTimeout = -3;

    CTSPacketReader();
    ~CTSPacketReader();
    CTSPacketReader(const CTSPacketReader&) = delete;
    CTSPacketReader& operator=(const CTSPacketReader&) = delete;

    // Takes the source, configures, opens and starts it, and looks for the first
    // packet. 1: opened and synced; -3: opened, no data yet (the source stays);
    // 0: failed (the source is released and the operator told).
    int Open(HWND owner, std::unique_ptr<CTsSource> source, const CDeviceParameters* parameters);
    int ReadPacket(uint8_t* destination);
    // As ReadPacket, without the copy: on 188 `packet` points at the packet in the
    // reader's buffer, where it stays until the next read, refill or release.
    // In step with five sync bytes ahead, the common case, the packet is taken at
    // once (the search would find it where it is and keep it); everything else
    // goes the long way. After a packet taken so, four of the five are known.
    int NextPacket(const uint8_t*& packet)
    {
        if (m_source && Behind() > 4 * kPacketSize) {
            const uint8_t* at = m_data + m_readPosition;
            const bool inStep =
                m_syncedAhead == 4 ? at[4 * kPacketSize] == kSyncValue
                                   : !m_lockNeeded && !m_afterSkip && at[0] == kSyncValue &&
                                         at[kPacketSize] == kSyncValue && at[2 * kPacketSize] == kSyncValue &&
                                         at[3 * kPacketSize] == kSyncValue && at[4 * kPacketSize] == kSyncValue;
            if (inStep) {
                packet = at;
                m_readPosition += kPacketSize;
                m_syncedAhead = 4;
                m_syncLosses = 0;
                return kPacket;
            }
        }
        return SearchPacket(packet);
    }
    int Refill();
    // Stops, closes and deletes the source.
    void Release();

    CTsSource* Source() const { return m_source.get(); }
    void SetTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    int Timeout() const { return m_timeoutMs; }
    // A set flag cuts the poll for data short (the call returns -3, bytes kept).
    void SetStopFlag(const std::atomic<bool>* stop) { m_stop = stop; }
    int SyncLosses() const { return m_syncLosses; }
    bool Hunting() const { return m_lockNeeded; }
    unsigned Buffered() const { return m_fill - m_readPosition; }
    // Whether the last Open failed because the source itself would not open or
    // start, and the errno it gave as the reason (0: none given).
    bool SourceRefused() const { return m_sourceRefused; }
    int RefusalReason() const { return m_refusalReason; }

private:
    static constexpr uint8_t kSyncValue = 0x47;

    int SearchPacket(const uint8_t*& packet);
    unsigned Behind() const { return m_fill - m_readPosition; }
    int EnsureBehind(unsigned bytes);
    // What the source holds beyond the bytes the reader has borrowed from it.
    unsigned SourceAvailable() const;
    unsigned LoanWanted() const;
    bool ExtendLoan(bool running, int& result);
    bool TryLend(bool running);
    void ReturnLent();
    int ConfirmSync(int packets, bool& confirmed);
    unsigned RunAt(unsigned offset, unsigned limit, bool& cut) const;
    int LookAhead(unsigned bytes, bool wait);
    unsigned LongerRunInside(unsigned run) const;
    int PreferLongerRun(bool inStep);
    int SourceEndCode();

    std::unique_ptr<CTsSource> m_source;
    std::unique_ptr<uint8_t[]> m_buffer;
    const uint8_t* m_data;  // the bytes read: the buffer, or the source's lent bytes
    bool m_lent = false;
    unsigned m_fill = 0;
    unsigned m_readPosition = 0;
    int m_timeoutMs = kDefaultTimeoutMs;
    bool m_lockNeeded = true;
    int m_syncLosses = 0;
    bool m_afterSkip = false;  // bytes were skipped since the last delivered packet
    // Packets after the read position whose sync bytes the last call saw in the
    // buffer; anything that moves, refills or searches the bytes clears it.
    unsigned m_syncedAhead = 0;
    const std::atomic<bool>* m_stop = nullptr;
    bool m_sourceRefused = false;
    int m_refusalReason = 0;
};
