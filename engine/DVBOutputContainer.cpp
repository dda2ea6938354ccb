#include "engine/DVBOutputContainer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/MulticastSender.h"
#include "platform/base/ProgramClock.h"

namespace {

constexpr uint8_t kSyncByte = 0x47;
constexpr uint16_t kNullPid = 0x1FFF;
constexpr int kMeterWindowMs = 1000;
// A pass writes what a ring holds, up to twice the largest display set seen on
// air (5.9 KB): a set leaves whole within one pass instead of trickling out
// over half a second and reaching the decoder after its time.
constexpr int kBurstPackets = 64;
constexpr uint64_t kUnmeasuredLinePackets = 50000;  // some seconds of any broadcast stream

const uint8_t* NullPacket()
{
    static const auto packet = [] {
        static uint8_t bytes[CDVBOutputContainer::kPacketSize] = {};
        bytes[0] = kSyncByte;
        bytes[1] = kNullPid >> 8;
        bytes[2] = kNullPid & 0xFF;
        bytes[3] = 0x10;
        return bytes;
    }();
    return packet;
}

void DecodeLeadingFields(const uint8_t* packet, TSPacketHeader& header)
{
    header = TSPacketHeader{};
    header.syncByte = packet[0];
    header.pid = static_cast<uint16_t>(((packet[1] & 0x1F) << 8) | packet[2]);
    header.adaptationFieldControl = (packet[3] >> 4) & 0x03;
}

void DecodeRemainingFields(const uint8_t* packet, TSPacketHeader& header)
{
    header.transportErrorIndicator = packet[1] >> 7;
    header.payloadUnitStartIndicator = (packet[1] >> 6) & 1;
    header.transportPriority = (packet[1] >> 5) & 1;
    header.transportScramblingControl = packet[3] >> 6;
    header.continuityCounter = packet[3] & 0x0F;
}

bool IsClean(const TSPacketHeader& header)
{
    return header.transportErrorIndicator == 0 && header.transportScramblingControl == 0;
}

bool CarriesPcr(const TSPacketHeader& header, const uint8_t* packet)
{
    return (header.adaptationFieldControl & 0x2) != 0 && packet[4] > 0 && (packet[5] & 0x10) != 0;
}

}  // namespace

CDVBOutputContainer::CInFlight::CInFlight(CDVBOutputContainer& output) : m_output(output)
{
    m_output.m_inFlight.fetch_add(1);
    m_entered = m_output.m_started.load();
    if (!m_entered)
        m_output.m_inFlight.fetch_sub(1);
}

CDVBOutputContainer::CInFlight::~CInFlight()
{
    if (m_entered)
        m_output.m_inFlight.fetch_sub(1);
}

CDVBOutputContainer::CDVBOutputContainer(const char* name, int id)
    : m_name(name != nullptr ? name : ""), m_id(id), m_parameters{},
      m_delayLine(new uint8_t[static_cast<size_t>(kMaxDelayPackets) * kPacketSize])
{
    m_meter.SetTiming(kMeterWindowMs, kMeterWindowMs);
}

CDVBOutputContainer::~CDVBOutputContainer()
{
    Stop();
    for (auto& processor : m_processors)
        processor->Release();
    m_processors.clear();
}

void CDVBOutputContainer::AddProcessor(std::unique_ptr<CProcessorGlobal> processor)
{
    if (processor != nullptr)
        m_processors.push_back(std::move(processor));
}

bool CDVBOutputContainer::RemoveProcessor(const CProcessorGlobal* processor)
{
    for (auto at = m_processors.begin(); at != m_processors.end(); ++at) {
        if (at->get() != processor)
            continue;
        (*at)->Release();
        m_processors.erase(at);
        return true;
    }
    return false;
}

int CDVBOutputContainer::Start(HWND owner, const COutputPluginRecord* record)
{
    m_mirror.store(0);
    if (record == nullptr || record->module == nullptr)
        return 0;
    Stop();
    m_filters.clear();
    m_inPlace.clear();
    for (auto& processor : m_processors)
        (processor->IsFilter() ? m_filters : m_inPlace).push_back(processor.get());

    COutputPluginObject plugin = COutputPluginObject::Create(*record);
    if (!plugin)
        return 0;
    plugin->SetParameters(&m_parameters);
    if (plugin->Open(owner) != 1) {
        plugin->Close();
        return 0;
    }
    if (plugin->Start(kPluginStartRate) != 1) {
        plugin->Close();
        return 0;
    }
    {
        CLockHold lock(m_outputLock);
        m_plugin = std::move(plugin);
    }
    ClearRings();
    bool needsPump = false;
    for (auto& processor : m_processors) {
        processor->Init(this);
        needsPump = needsPump || processor->Type() == kProcessorSubtitle;
    }
    m_pcrPid = -1;
    m_meter.SetTiming(kMeterWindowMs, kMeterWindowMs);
    m_meter.Reset();
    m_fillCount = m_writeSlot = m_readSlot = m_delayLength = m_pendingLength = 0;
    m_lineBase = m_heldCount = 0;
    m_packetCounter = 0;
    m_delayBitrateKbps = 0.0;
    m_started.store(true);
    if (needsPump)
        StartPump();
    return 1;
}

void CDVBOutputContainer::Stop()
{
    const bool wasStarted = m_started.exchange(false);
    m_mirror.store(0);
    StopPump();
    // A packet already inside the whole-TS path, or a stuffing query, still
    // uses the plug-in: let it finish before the object goes.
    while (m_inFlight.load() != 0)
        std::this_thread::yield();
    // A clean stop writes every packet the output accepted: what the delay line
    // still holds, then what the processors left in the rings.
    {
        CLockHold lock(m_outputLock);
        if (m_plugin)
            WriteHeldLocked();
    }
    DrainRings();
    COutputPluginObject plugin;
    {
        CLockHold lock(m_outputLock);
        if (m_plugin) {
            m_plugin->Stop();
            m_plugin->Close();
        }
        plugin = std::move(m_plugin);
        plugin.Reset();
    }
    if (wasStarted) {
        for (auto& processor : m_processors)
            processor->Stop();
    }
}

void CDVBOutputContainer::SetMirrorSender(CMulticastSender* sender)
{
    CLockHold lock(m_outputLock);
    m_mirrorSender = sender;
}

void CDVBOutputContainer::StopMirroring()
{
    m_mirror.store(0);
    // Every mirror Send happens inside the output lock: once it was free after
    // the flag went down, no write of this output reaches the mirror any more.
    m_outputLock.WaitUntilFree();
}

void CDVBOutputContainer::WritePacketsLocked(const uint8_t* bytes, int packets)
{
    for (int i = 0; i < packets; ++i) {
        const uint8_t* packet = bytes + static_cast<size_t>(i) * kPacketSize;
        if (m_mirror.load(std::memory_order_relaxed) != 0 && m_mirrorSender != nullptr)
            m_mirrorSender->Send(packet, kPacketSize);
        m_plugin->Write(packet, kPacketSize);
    }
}

int CDVBOutputContainer::Write(const uint8_t* bytes, int length)
{
    CLockHold lock(m_outputLock);
    if (!m_plugin || bytes == nullptr || length < 0)
        return 0;
    WritePacketsLocked(bytes, length / kPacketSize);
    return length;
}

bool CDVBOutputContainer::GetPluginParameters(CDeviceParameters& parameters)
{
    CLockHold lock(m_outputLock);
    if (!m_plugin)
        return false;
    m_plugin->GetParameters(&parameters);
    return true;
}

void CDVBOutputContainer::StuffToBufferState()
{
    COutputBufferState state{};
    {
        CInFlight guard(*this);
        COutputPlugin* plugin = guard ? PluginInFlight() : nullptr;
        if (plugin == nullptr || plugin->GetBufferState(1, &state) == 0 || state.level == 0)
            return;
    }
    const int nulls = static_cast<int>(state.target) - static_cast<int>(state.level);
    for (int i = 0; i < nulls; ++i) {
        CLockHold lock(m_outputLock);
        if (!m_plugin)
            return;
        WritePacketsLocked(NullPacket(), 1);
    }
}

int CDVBOutputContainer::WriteWithStuffing(const uint8_t* bytes, int length)
{
    if (Write(bytes, length) == 0 && length != 0)
        return 0;
    StuffToBufferState();
    return length;
}

bool CDVBOutputContainer::RunFilters(int sourceInputId, TSPacketHeader& header, uint8_t* packet)
{
    bool keep = true;
    for (CProcessorGlobal* filter : m_filters) {
        if (filter->ProcessPacket(sourceInputId, &header, m_packetCounter, packet, kPacketSize, PluginInFlight(),
                                  true) == 0)
            keep = false;
    }
    return keep;
}

int CDVBOutputContainer::ProcessSourcePacket(const uint8_t* packet, int length)
{
    if (packet == nullptr || length < kPacketSize || m_enabled == 0)
        return 0;
    CInFlight guard(*this);
    if (!guard || PluginInFlight() == nullptr || packet[0] != kSyncByte)
        return 0;
    // The input's packet is shared with its other outputs: processors work on
    // this output's own copy.
    std::memcpy(m_packet, packet, kPacketSize);
    TSPacketHeader header;
    DecodeLeadingFields(m_packet, header);
    if (!m_filters.empty() && !RunFilters(m_sourceInputId, header, m_packet)) {
        ++m_packetCounter;
        return 1;
    }
    if (m_inPlace.empty()) {
        CLockHold lock(m_outputLock);
        WritePacketsLocked(m_packet, 1);
        return 1;
    }
    DecodeRemainingFields(m_packet, header);
    if (m_delayLength == 0) {
        const bool lengthDue = MeasureOwnBitrate(header, m_packet);
        HoldPacket(m_packet);
        if (lengthDue || m_writeSlot >= kMaxDelayPackets - 1)
            EndHold();
        return 1;
    }
    MeasureOwnBitrate(header, m_packet);
    return RunDelayLine(m_packet);
}

void CDVBOutputContainer::FilterInputPacket(int inputId, const TSPacketHeader& header, uint64_t packetNumber,
                                            const uint8_t* packet, int length)
{
    if (packet == nullptr || length < kPacketSize)
        return;
    CInFlight guard(*this);
    if (!guard)
        return;
    for (CProcessorGlobal* filter : m_filters)
        filter->ProcessForeignPacket(inputId, header, packetNumber, packet, kPacketSize);
}

bool CDVBOutputContainer::MeasureOwnBitrate(const TSPacketHeader& header, const uint8_t* packet)
{
    const bool pcr = CarriesPcr(header, packet);
    if (m_pcrPid < 0 && pcr) {
        m_pcrPid = header.pid;
        m_meter.SetTiming(kMeterWindowMs, kMeterWindowMs);
        m_meter.Reset();
    }
    if (m_delayLength != 0)
        return false;
    // No PCR gave a bitrate (none carried, or each one broke the count): the
    // line's length is set anyway, as the processors ask.
    if (m_packetCounter >= kUnmeasuredLinePackets)
        return true;
    if (!pcr || header.pid != m_pcrPid)
        return false;
    bool resetRequest = false;
    const bool discontinuity = (packet[5] & 0x80) != 0;
    const bool due = m_meter.Update(m_packetCounter, PcrFieldToMicroseconds(packet + 6), discontinuity, false,
                                    resetRequest);
    if (!due || resetRequest || m_meter.Bitrate() == CTSBitrateMeter::kPlaceholderKbps)
        return false;
    m_delayBitrateKbps = m_meter.Bitrate();
    return true;
}

// The line's slots follow its base and go on from the buffer's start past its
// end, so a line can grow to every slot wherever its first hold left it.
uint8_t* CDVBOutputContainer::Slot(int logical) const
{
    int physical = m_lineBase + logical;
    if (physical >= kMaxDelayPackets)
        physical -= kMaxDelayPackets;
    return &m_delayLine[static_cast<size_t>(physical) * kPacketSize];
}

// While the length is unknown the line only fills, from its first slot: every
// packet is patched with the whole stream since the start still at hand.
int CDVBOutputContainer::HoldPacket(const uint8_t* packet)
{
    uint8_t* slot = Slot(m_writeSlot);
    std::memcpy(slot, packet, kPacketSize);
    ++m_writeSlot;
    ++m_heldCount;
    TSPacketHeader header;
    DecodeLeadingFields(slot, header);
    DecodeRemainingFields(slot, header);
    if (IsClean(header))
        RunInPlace(header, slot, true);
    ++m_packetCounter;
    return 1;
}

// The length is known: the packets older than D - 1 leave now, the rest stay
// where they are and become the line (its logical slots 0 .. kept - 1).
void CDVBOutputContainer::EndHold()
{
    const int length = std::max(LargestRequestedDelay(), 1);
    const int held = m_writeSlot;
    const int kept = std::min(held, length - 1);
    {
        CLockHold lock(m_outputLock);
        WritePacketsLocked(Slot(0), held - kept);
    }
    m_heldCount = kept;
    m_lineBase = held - kept;
    m_delayLength = m_pendingLength = length;
    m_writeSlot = m_fillCount = kept;
    m_readSlot = 0;
}

// Writes what the line holds, oldest first. Caller holds m_outputLock and the
// source input delivers no packet meanwhile.
void CDVBOutputContainer::WriteHeldLocked()
{
    const int modulus = m_delayLength != 0 ? m_delayLength : kMaxDelayPackets;
    for (int i = 0; i < m_heldCount; ++i)
        WritePacketsLocked(Slot((m_readSlot + i) % modulus), 1);
    m_heldCount = 0;
    m_readSlot = m_writeSlot = m_fillCount = 0;
}

int CDVBOutputContainer::LargestRequestedDelay() const
{
    int largest = 0;
    for (const CProcessorGlobal* processor : m_inPlace)
        largest = std::max(largest, processor->RequestedDelay());
    return std::min(largest, kMaxDelayPackets);
}

int CDVBOutputContainer::RunInPlace(TSPacketHeader& header, uint8_t* packet, bool flag)
{
    int largest = 0;
    for (CProcessorGlobal* processor : m_inPlace) {
        largest = std::max(largest, processor->ProcessPacket(m_sourceInputId, &header, m_packetCounter, packet,
                                                             kPacketSize, PluginInFlight(), flag));
    }
    // A request beyond the line's slots is held at its length.
    return std::clamp(largest, 0, kMaxDelayPackets);
}

int CDVBOutputContainer::RunDelayLine(const uint8_t* packet)
{
    uint8_t* slot = Slot(m_writeSlot);
    std::memcpy(slot, packet, kPacketSize);
    ++m_heldCount;
    const int grown = std::min(m_pendingLength, kMaxDelayPackets);
    if (++m_writeSlot == m_delayLength) {
        if (grown > m_delayLength) {
            m_delayBitrateKbps = m_meter.Bitrate();
            // Refill by the added slots: the packet written then lags by the
            // new length, and no slot is overwritten before it was read.
            m_fillCount = m_delayLength - 1;
            m_delayLength = grown;
            m_pendingLength = 0;
            const unsigned packetsPerSecond = static_cast<unsigned>(m_delayBitrateKbps / 1504.0 * 1000.0);
            const float milliseconds =
                packetsPerSecond != 0 ? 1000.0f / static_cast<float>(packetsPerSecond) * m_delayLength : 0.0f;
            std::printf("Initial TS RingBuffer Length: %ld (%.4f ms)\n", static_cast<long>(m_delayLength),
                        milliseconds);
        } else {
            m_writeSlot = 0;
        }
    }
    const bool filling = m_fillCount < m_delayLength;
    if (filling)
        ++m_fillCount;
    TSPacketHeader header;
    DecodeLeadingFields(slot, header);
    DecodeRemainingFields(slot, header);
    if (filling && m_fillCount != m_delayLength) {
        if (IsClean(header))
            RunInPlace(header, slot, false);
        ++m_packetCounter;
        return 1;
    }
    if (IsClean(header))
        m_pendingLength = std::max(m_pendingLength, RunInPlace(header, slot, m_pendingLength == m_delayLength));
    {
        CLockHold lock(m_outputLock);
        WritePacketsLocked(Slot(m_readSlot), 1);
    }
    --m_heldCount;
    if (++m_readSlot >= m_delayLength)
        m_readSlot = 0;
    ++m_packetCounter;
    return 1;
}

// ---- per-PID rings and the pump ----

unsigned CDVBOutputContainer::PushToRing(int key, const uint8_t* bytes, unsigned length, bool /*threePackets*/)
{
    CPacketRing* ring = nullptr;
    {
        CLockHold lock(m_ringsLock);
        auto found = m_rings.find(key);
        if (found == m_rings.end())
            found = m_rings.emplace(key, CRingEntry{std::make_unique<CPacketRing>()}).first;
        ring = found->second.ring.get();
    }
    return bytes != nullptr && ring->Push(bytes, length) ? length : 0;
}

uint64_t CDVBOutputContainer::RingRefusals(int key) const
{
    CLockHold lock(m_ringsLock);
    const auto found = m_rings.find(key);
    return found == m_rings.end() ? 0 : found->second.ring->RefusedPushes();
}

void CDVBOutputContainer::ClearRings()
{
    CLockHold lock(m_ringsLock);
    m_rings.clear();
}

// Empties every ring into the plug-in, a pass at a time; each pass takes at
// least one packet from a ring that has one, and a ring holds at most
// CPacketRing's capacity, so the loop ends.
void CDVBOutputContainer::DrainRings()
{
    constexpr int kMaxDrainPasses = 100000;
    for (int pass = 0; pass < kMaxDrainPasses && PumpPass(); ++pass) {
    }
}

void CDVBOutputContainer::StartPump()
{
    StopPump();
    {
        CLockHold lock(m_pumpWaitLock);
        m_pumpStop = false;
    }
    m_pump = std::thread(&CDVBOutputContainer::PumpLoop, this);
}

void CDVBOutputContainer::StopPump()
{
    if (!m_pump.joinable() || m_pump.get_id() == std::this_thread::get_id())
        return;
    {
        CLockHold lock(m_pumpWaitLock);
        m_pumpStop = true;
    }
    m_pumpWake.notify_all();
    m_pump.join();
}

void CDVBOutputContainer::PumpLoop()
{
    CWaitableHold lock(m_pumpWaitLock);
    while (!m_pumpStop) {
        // The predicate runs with the lock held, inside the wait.
        if (marlevo::base::WaitFor(m_pumpWake, lock.Native(), std::chrono::milliseconds(kPumpIntervalMs),
                                   [this]() NO_THREAD_SAFETY_ANALYSIS { return m_pumpStop; }))
            break;
        lock.Unlock();
        if (PumpPass())
            StuffToBufferState();
        lock.Lock();
    }
}

bool CDVBOutputContainer::PumpPass()
{
    std::vector<CPacketRing*> rings;
    {
        CLockHold lock(m_ringsLock);
        rings.reserve(m_rings.size());
        for (auto& [key, entry] : m_rings)
            rings.push_back(entry.ring.get());
    }
    bool productive = false;
    uint8_t taken[kBurstPackets * kPacketSize];
    for (CPacketRing* ring : rings) {
        const size_t count = ring->Pop(taken, kBurstPackets);
        if (count == 0)
            continue;
        productive = true;
        CLockHold lock(m_outputLock);
        if (m_plugin)
            WritePacketsLocked(taken, static_cast<int>(count));
    }
    return productive;
}
