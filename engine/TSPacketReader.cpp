#include "engine/TSPacketReader.h"

#include <cstring>
#include <string>

#include <windows.h>

namespace {

constexpr uint8_t kSyncByte = 0x47;
constexpr int kLockPackets = 5;
constexpr int kResumePackets = 2;
constexpr int kTailLockPackets = 3;  // what a file's last bytes need to lock
constexpr unsigned kCutConfirmPackets = 3;  // starts in a row that prove a packet began inside a cut one
constexpr DWORD kPollSleepMs = 2;
// Each search round consumes at least one byte or one refill; this bounds a call
// on a source that streams nothing but garbage.
constexpr int kMaxSearchRounds = 4 * static_cast<int>(CTSPacketReader::kBufferSize);

}  // namespace

CTSPacketReader::CTSPacketReader() : m_buffer(new uint8_t[kBufferSize]) {}

CTSPacketReader::~CTSPacketReader()
{
    Release();
}

void CTSPacketReader::Release()
{
    if (!m_source)
        return;
    m_source->Stop();
    m_source->Close();
    m_source.reset();
}

int CTSPacketReader::Open(HWND owner, std::unique_ptr<CTsSource> source, const CDeviceParameters* parameters)
{
    Release();
    if (!source)
        return kFailed;
    m_source = std::move(source);
    m_source->SetParameters(parameters);
    m_source->SetOption(0);
    if (m_source->Open(owner, 0) != 1 || m_source->Start() != 1) {
        m_source->Close();
        m_source.reset();
        return kFailed;
    }
    m_fill = 0;
    m_readPosition = 0;
    m_syncLosses = 0;
    m_lockNeeded = true;
    int result = Refill();
    if (result == kSuccess) {
        uint8_t scratch[kPacketSize];
        result = ReadPacket(scratch);
        if (result == kPacket) {
            // The packet found is not consumed: the first read delivers it.
            m_readPosition -= kPacketSize;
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

int CTSPacketReader::Refill()
{
    if (!m_source)
        return kFailed;
    if (m_readPosition > 0 && m_readPosition < m_fill) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_readPosition, m_fill - m_readPosition);
        m_fill -= m_readPosition;
    } else if (m_readPosition >= m_fill) {
        m_fill = 0;
    }
    m_readPosition = 0;
    const unsigned room = kBufferSize - m_fill;
    const DWORD start = GetTickCount();
    while (static_cast<int>(GetTickCount() - start) < m_timeoutMs && m_source) {
        if (m_stop != nullptr && m_stop->load(std::memory_order_relaxed))
            break;
        // Asking whether it runs before what it holds: a source that ends in between
        // still has its last bytes counted.
        const bool running = m_source->IsRunning() != 0;
        const unsigned available = m_source->GetAvailable();
        if (available >= kMinReadBytes || (!running && available > 0 && room > 0)) {
            const unsigned count = available < room ? available : room;
            m_source->Read(m_buffer.get() + m_fill, count);
            m_fill += count;
            return kSuccess;
        }
        if (!running)
            return SourceEndCode();
        Sleep(kPollSleepMs);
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
        const bool ended = m_source && !m_source->IsRunning() && m_source->GetAvailable() == 0;
        const int needed = packets == kLockPackets ? kTailLockPackets : kResumePackets;
        if (result == kTimeout || !ended || Behind() < static_cast<unsigned>(needed) * kPacketSize)
            return result;
        checked = static_cast<int>(Behind() / kPacketSize);
    }
    const uint8_t* at = m_buffer.get() + m_readPosition;
    for (int i = 0; i < checked; ++i) {
        if (at[i * kPacketSize] != kSyncByte)
            return kSuccess;
    }
    confirmed = true;
    return kSuccess;
}

// A packet cut short lets the next one begin inside its 188 bytes; delivered whole, the
// cut one would swallow the next one's head and both be lost. So where no sync byte
// follows the packet but one inside it starts three packets in a row (in what is
// already buffered: no waiting), the cut packet is passed over for the whole one.
void CTSPacketReader::SkipCutPacket()
{
    // Near the end of the buffer the check tops it up with what the source holds
    // now, so that a cut packet there is treated alike.
    if (Behind() < kCutConfirmPackets * kPacketSize && m_source->GetAvailable() >= kMinReadBytes)
        (void)Refill();
    const uint8_t* at = m_buffer.get() + m_readPosition;
    const unsigned behind = Behind();
    if (behind <= kPacketSize || at[kPacketSize] == kSyncByte)
        return;
    for (unsigned offset = 1; offset < kPacketSize; ++offset) {
        if (offset + (kCutConfirmPackets - 1) * kPacketSize >= behind)
            return;
        bool starts = true;
        for (unsigned i = 0; i < kCutConfirmPackets && starts; ++i)
            starts = at[offset + i * kPacketSize] == kSyncByte;
        if (starts) {
            m_readPosition += offset;
            return;
        }
    }
}

int CTSPacketReader::ReadPacket(uint8_t* destination)
{
    if (!m_source)
        return kFailed;
    if (m_fill == 0) {
        const int result = Refill();
        if (result != kSuccess)
            return result;
    }
    bool skipped = false;
    bool synced = false;
    for (int round = 0; round < kMaxSearchRounds && !synced; ++round) {
        int result = EnsureBehind(kPacketSize);
        if (result != kSuccess)
            return result;
        const uint8_t* from = m_buffer.get() + m_readPosition;
        const auto* found = static_cast<const uint8_t*>(std::memchr(from, kSyncByte, Behind()));
        if (found == nullptr) {
            skipped = true;
            m_readPosition = m_fill;
            result = Refill();
            if (result != kSuccess)
                return result;
            continue;
        }
        if (found != from)
            skipped = true;
        m_readPosition = static_cast<unsigned>(found - m_buffer.get());
        if (!m_lockNeeded && skipped && ++m_syncLosses >= 2)
            m_lockNeeded = true;
        if (!m_lockNeeded && !skipped) {
            SkipCutPacket();
            break;
        }
        bool confirmed = false;
        result = ConfirmSync(m_lockNeeded ? kLockPackets : kResumePackets, confirmed);
        if (result != kSuccess)
            return result;
        if (confirmed) {
            m_lockNeeded = false;
            synced = true;
        } else {
            ++m_readPosition;
            skipped = true;
        }
    }
    const int result = EnsureBehind(kPacketSize);
    if (result != kSuccess)
        return result;
    if (m_buffer[m_readPosition] != kSyncByte)
        return kStreamingError;  // the search bound ran out on endless garbage
    std::memcpy(destination, m_buffer.get() + m_readPosition, kPacketSize);
    m_readPosition += kPacketSize;
    m_syncLosses = 0;
    return kPacket;
}
