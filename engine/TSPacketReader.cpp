#include "engine/TSPacketReader.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include <windows.h>

#include "platform/base/ProgramClock.h"

namespace {

constexpr uint8_t kReaderSyncByte = 0x47;
constexpr int kLockPackets = 5;
constexpr int kResumePackets = 2;
constexpr int kTailLockPackets = 3;  // what a file's last bytes need to lock
constexpr DWORD kPollSleepMs = 2;
constexpr DWORD kFirstPollUs = 50;
// Each search round consumes at least one byte or one refill; this bounds a call
// on a source that streams nothing but garbage.
constexpr int kMaxSearchRounds = 4 * static_cast<int>(CTSPacketReader::kBufferSize);

}  // namespace

CTSPacketReader::CTSPacketReader() : m_buffer(new uint8_t[kBufferSize]), m_data(m_buffer.get()) {}

CTSPacketReader::~CTSPacketReader()
{
    Release();
}

void CTSPacketReader::Release()
{
    m_syncedAhead = 0;
    ReturnLent();
    if (!m_source)
        return;
    m_source->Stop();
    m_source->Close();
    m_source.reset();
}

int CTSPacketReader::Open(HWND owner, std::unique_ptr<CTsSource> source, const CDeviceParameters* parameters)
{
    m_syncedAhead = 0;
    Release();
    if (!source)
        return kFailed;
    m_source = std::move(source);
    m_source->SetParameters(parameters);
    m_source->SetOption(0);
    m_sourceRefused = false;
    m_refusalReason = 0;
    if (m_source->Open(owner, 0) != 1 || m_source->Start() != 1) {
        m_sourceRefused = true;
        m_refusalReason = m_source->GetLastError();
        m_source->Close();
        m_source.reset();
        return kFailed;
    }
    ReturnLent();
    m_fill = 0;
    m_readPosition = 0;
    m_syncLosses = 0;
    m_lockNeeded = true;
    m_afterSkip = false;
    int result = Refill();
    if (result == kSuccess) {
        uint8_t scratch[kPacketSize];
        result = ReadPacket(scratch);
        if (result == kPacket) {
            // The packet found is not consumed: the first read delivers it.
            m_readPosition -= kPacketSize;
            m_syncedAhead = 0;
            return kSuccess;
        }
    }
    if (result == kTimeout)
        return kTimeout;
    const std::string caption = m_source->GetName() != nullptr ? m_source->GetName() : "";
    Release();
    MessageBoxA(nullptr, "Did not receive valid Transport Stream packets, or it is to corrupt!!", caption.c_str(),
                MB_OK);
    return kFailed;
}

// The code a source gives once it stopped. Codes that would read as the reader's
// own success values (or as a time-out, which keeps an input waiting forever) are
// reported as a streaming error instead.
int CTSPacketReader::SourceEndCode()
{
    const int code = m_source->GetLastError();
    if (code == kSuccess || code == kPacket || code == kTimeout)
        return kStreamingError;
    return code;
}

// Bytes held on loan are let go, unread: the reader goes on from its own buffer.
void CTSPacketReader::ReturnLent()
{
    m_syncedAhead = 0;
    if (m_lent) {
        m_lent = false;
        m_data = m_buffer.get();
        m_fill = 0;
        m_readPosition = 0;
    }
}

unsigned CTSPacketReader::SourceAvailable() const
{
    const unsigned available = m_source->GetAvailable();
    const unsigned borrowed = m_lent ? m_fill : 0;
    return available > borrowed ? available - borrowed : 0;
}

// A loan is taken where it shows the reader what a copy would: all the source
// holds, up to a buffer's worth. A source that lends less is read by copies.
unsigned CTSPacketReader::LoanWanted() const
{
    const unsigned available = m_source->GetAvailable();
    return available < kBufferSize ? available : kBufferSize;
}

// With lent bytes (m_fill of them, all unread), takes the loan again with what
// has come after them. True: the refill ends with `result` (more bytes, or the
// source's end); false: nothing new yet, or the loan fell short of what a copy
// would show, and the unread bytes were copied and given back (reading goes on
// by copies).
bool CTSPacketReader::ExtendLoan(bool running, int& result)
{
    // Asked before the loan: bytes that arrive in between only make the loan longer.
    const unsigned wanted = LoanWanted();
    unsigned count = 0;
    const uint8_t* bytes = m_source->Lend(count);
    count = count < kBufferSize ? count : kBufferSize;
    if (bytes == nullptr || count < m_fill) {
        // The source took its loan back: what was lent is lost with it.
        ReturnLent();
        return false;
    }
    m_data = bytes;
    if (count >= wanted) {
        const unsigned added = count - m_fill;
        if (added >= kMinReadBytes || (!running && added > 0)) {
            m_fill = count;
            result = kSuccess;
            return true;
        }
        if (running)
            return false;
        result = SourceEndCode();
        return true;
    }
    std::memcpy(m_buffer.get(), bytes, m_fill);
    m_source->Consume(m_fill);
    m_lent = false;
    m_data = m_buffer.get();
    return false;
}

// Borrows the source's bytes while the buffer is empty, on the terms a copy is
// taken on: enough of them, or the last ones of a source that ended.
bool CTSPacketReader::TryLend(bool running)
{
    const unsigned wanted = LoanWanted();
    unsigned count = 0;
    const uint8_t* bytes = m_source->Lend(count);
    count = count < kBufferSize ? count : kBufferSize;
    if (bytes == nullptr || count < wanted || !(count >= kMinReadBytes || (!running && count > 0)))
        return false;
    m_data = bytes;
    m_fill = count;
    m_readPosition = 0;
    m_lent = true;
    return true;
}

int CTSPacketReader::Refill()
{
    m_syncedAhead = 0;
    if (!m_source)
        return kFailed;
    if (m_lent) {
        // What was read goes back to the source; the rest stays on loan, wherever
        // the source now shows it.
        m_source->Consume(m_readPosition);
        m_fill -= m_readPosition;
        m_readPosition = 0;
        unsigned count = 0;
        const uint8_t* bytes = m_source->Lend(count);
        if (bytes == nullptr || count < m_fill)
            ReturnLent();
        else
            m_data = bytes;
    } else if (m_readPosition > 0 && m_readPosition < m_fill) {
        std::memmove(m_buffer.get(), m_data + m_readPosition, m_fill - m_readPosition);
        m_fill -= m_readPosition;
    } else if (m_readPosition >= m_fill) {
        m_fill = 0;
    }
    m_readPosition = 0;
    const DWORD start = GetTickCount();
    DWORD pollUs = kFirstPollUs;
    while (static_cast<int>(GetTickCount() - start) < m_timeoutMs && m_source) {
        if (m_stop != nullptr && m_stop->load(std::memory_order_relaxed))
            break;
        // Asking whether it runs before what it holds: a source that ends in between
        // still has its last bytes counted.
        const bool running = m_source->IsRunning() != 0;
        int result = kTimeout;
        if (m_lent && ExtendLoan(running, result))
            return result;
        if (!m_lent) {
            const unsigned available = m_source->GetAvailable();
            const unsigned room = kBufferSize - m_fill;
            if (m_fill == 0 && TryLend(running))
                return kSuccess;
            if (available >= kMinReadBytes || (!running && available > 0 && room > 0)) {
                const unsigned count = available < room ? available : room;
                m_source->Read(m_buffer.get() + m_fill, count);
                m_fill += count;
                return kSuccess;
            }
            if (!running)
                return SourceEndCode();
        }
        // A source that is about to deliver is asked again soon; one that keeps
        // nothing to give is asked every kPollSleepMs. One that can wakes the
        // reader as soon as a read's worth has come.
        const unsigned wanted = (m_lent ? m_fill : 0) + kMinReadBytes;
        if (!m_source->WaitForBytes(wanted, pollUs))
            marlevo::base::SleepFor(std::chrono::microseconds(pollUs));
        pollUs = std::min(pollUs * 2, kPollSleepMs * 1000);
    }
    // Bytes already held stay; the next call goes on with them.
    return kTimeout;
}

int CTSPacketReader::EnsureBehind(unsigned bytes)
{
    if (Behind() >= bytes)
        return kSuccess;
    const int result = Refill();
    if (result != kSuccess)
        return result;
    if (Behind() >= bytes)
        return kSuccess;
    if (!m_source)
        return kFailed;
    return m_source->IsRunning() ? kStreamingError : kEndOfStream;
}

// Checks sync bytes at the read position and the following packet starts. When
// the source has ended, the packets it left are all there is to check, as long
// as there are enough of them: a lone sync byte confirms nothing.
int CTSPacketReader::ConfirmSync(int packets, bool& confirmed)
{
    confirmed = false;
    int checked = packets;
    const int result = EnsureBehind(static_cast<unsigned>(packets) * kPacketSize);
    if (result != kSuccess) {
        const bool ended = m_source && !m_source->IsRunning() && SourceAvailable() == 0;
        const int needed = packets == kLockPackets ? kTailLockPackets : kResumePackets;
        if (result == kTimeout || !ended || Behind() < static_cast<unsigned>(needed) * kPacketSize)
            return result;
        checked = static_cast<int>(Behind() / kPacketSize);
    }
    const uint8_t* at = m_data + m_readPosition;
    for (int i = 0; i < checked; ++i) {
        if (at[i * kPacketSize] != kReaderSyncByte)
            return kSuccess;
    }
    confirmed = true;
    return kSuccess;
}

// Sync bytes in a row at 188-byte spacing from `offset` bytes past the read
// position, at most `limit`, within what is buffered. `cut` tells whether the
// count stopped at the end of the buffer rather than at a byte that is no sync byte.
unsigned CTSPacketReader::RunAt(unsigned offset, unsigned limit, bool& cut) const
{
    const uint8_t* at = m_data + m_readPosition;
    const unsigned behind = Behind();
    unsigned run = 0;
    cut = false;
    for (unsigned next = offset; run < limit; next += kPacketSize, ++run) {
        if (next >= behind) {
            cut = true;
            break;
        }
        if (at[next] != kReaderSyncByte)
            break;
    }
    return run;
}

// Makes `bytes` visible behind the read position where it can. Without waiting,
// only what the source already holds is taken; waiting, a source that has ended
// leaves what is buffered as all there is, and only a time-out is a failure.
int CTSPacketReader::LookAhead(unsigned bytes, bool wait)
{
    if (Behind() >= bytes)
        return kSuccess;
    if (!wait) {
        if (SourceAvailable() >= kMinReadBytes)
            (void)Refill();
        return kSuccess;
    }
    const int result = Refill();
    return result == kTimeout ? kTimeout : kSuccess;
}

// The offset of the first start inside the packet at the read position whose run
// of sync bytes is longer than `run`; 0 when there is none.
unsigned CTSPacketReader::LongerRunInside(unsigned run) const
{
    const uint8_t* at = m_data + m_readPosition;
    const unsigned end = Behind() < kPacketSize ? Behind() : kPacketSize;
    for (unsigned offset = 1; offset < end; ++offset) {
        const auto* next = static_cast<const uint8_t*>(std::memchr(at + offset, kReaderSyncByte, end - offset));
        if (next == nullptr)
            return 0;
        offset = static_cast<unsigned>(next - at);
        bool cut = false;
        if (RunAt(offset, run + 1, cut) > run)
            return offset;
    }
    return 0;
}

// A packet taken at the read position would swallow the head of any packet that
// starts inside its 188 bytes. Where such a start shows a longer run of sync bytes
// at 188-byte spacing, what lies before it is no packet (a packet cut short, garbage
// that begins with a sync byte or holds sync bytes at packet spacing), and the read
// position moves on to it. Every move finds a longer run, so there are at most
// kLockPackets of them. A run that reaches the end of the buffer leaves nothing to
// compare: no start after it can show more within the same bytes. `inStep`: the
// read position is where the last delivered packet ended (only what the source
// already holds is looked at); otherwise it follows skipped bytes (the source is
// waited for).
int CTSPacketReader::PreferLongerRun(bool inStep)
{
    for (int move = 0; move < kLockPackets; ++move) {
        bool cut = false;
        unsigned run = RunAt(0, kLockPackets, cut);
        // What a start inside needs to show a longer run; in step, also whether the grid goes on.
        const unsigned needed = inStep ? (run + 2) * kPacketSize + 1 : (run + 1) * kPacketSize;
        if (run < static_cast<unsigned>(kLockPackets) && Behind() < needed) {
            const int result = LookAhead(needed, !inStep);
            if (result != kSuccess)
                return result;
            run = RunAt(0, kLockPackets, cut);
        }
        if (run >= static_cast<unsigned>(kLockPackets) || cut)
            return kSuccess;
        // In step, a grid that goes on one packet later (two sync bytes in a row there)
        // had a sync byte hit, not a packet cut short: it is kept, as packet bodies
        // that repeat a byte at one offset could otherwise pass for a grid of their own.
        if (inStep && move == 0 && RunAt((run + 1) * kPacketSize, 2, cut) == 2)
            return kSuccess;
        const unsigned better = LongerRunInside(run);
        if (better == 0)
            return kSuccess;
        m_readPosition += better;
    }
    return kSuccess;
}

int CTSPacketReader::ReadPacket(uint8_t* destination)
{
    const uint8_t* packet = nullptr;
    const int result = NextPacket(packet);
    if (result == kPacket)
        std::memcpy(destination, packet, kPacketSize);
    return result;
}

int CTSPacketReader::SearchPacket(const uint8_t*& packet)
{
    m_syncedAhead = 0;
    if (!m_source)
        return kFailed;
    static_assert(kLockPackets == 5, "the header's fast path counts five sync bytes");
    if (m_fill == 0) {
        const int result = Refill();
        if (result != kSuccess)
            return result;
    }
    bool synced = false;
    for (int round = 0; round < kMaxSearchRounds && !synced; ++round) {
        int result = EnsureBehind(kPacketSize);
        if (result != kSuccess)
            return result;
        const uint8_t* from = m_data + m_readPosition;
        const auto* found = static_cast<const uint8_t*>(std::memchr(from, kReaderSyncByte, Behind()));
        if (found == nullptr) {
            m_afterSkip = true;
            m_readPosition = m_fill;
            result = Refill();
            if (result != kSuccess)
                return result;
            continue;
        }
        if (found != from)
            m_afterSkip = true;
        m_readPosition = static_cast<unsigned>(found - m_data);
        if (!m_lockNeeded && m_afterSkip)
            ++m_syncLosses;
        if (!m_lockNeeded && !m_afterSkip) {
            // In step: the packet is taken unless a start inside it proves it cut short.
            // The common case, five sync bytes ahead in the buffer, is checked inline.
            static_assert(kLockPackets == 5, "the inline check counts five sync bytes");
            const uint8_t* at = m_data + m_readPosition;
            const bool fullRun = Behind() > (kLockPackets - 1) * kPacketSize && at[kPacketSize] == kReaderSyncByte &&
                                 at[2 * kPacketSize] == kReaderSyncByte && at[3 * kPacketSize] == kReaderSyncByte &&
                                 at[4 * kPacketSize] == kReaderSyncByte;
            result = fullRun ? kSuccess : PreferLongerRun(true);
            if (result != kSuccess)
                return result;
            break;
        }
        bool confirmed = false;
        result = ConfirmSync(m_lockNeeded ? kLockPackets : kResumePackets, confirmed);
        if (result != kSuccess)
            return result;
        if (confirmed) {
            result = PreferLongerRun(false);
            if (result != kSuccess)
                return result;
            m_lockNeeded = false;
            synced = true;
        } else {
            ++m_readPosition;
            m_afterSkip = true;
        }
    }
    const int result = EnsureBehind(kPacketSize);
    if (result != kSuccess)
        return result;
    if (m_data[m_readPosition] != kReaderSyncByte)
        return kStreamingError;  // the search bound ran out on endless garbage
    packet = m_data + m_readPosition;
    m_readPosition += kPacketSize;
    m_syncLosses = 0;
    m_afterSkip = false;
    return kPacket;
}
