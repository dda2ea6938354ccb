/*
 * Turns the service list into one prepared second of transport packets and sends that second again
 * and again from a thread. Start has the table built as packets, PrepareSecond lays them among
 * null packets, and SenderLoop sleeps and writes slot by slot as BuildTimingTable plans. From one
 * second to the next only the continuity counters and the carried bits change. The buffer,
 * positions and counters have no lock, so StopSender must join the sender before the controlling
 * thread changes them; only the stop flag is shared under m_stopLock.
 */
#include "processors/SDTProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/DVBOutputContainer.h"
#include "processors/PsiTables.h"
#include "processors/SdtGeneratorSource.h"
#include "processors/TsPacketizer.h"

namespace {

constexpr int kPacketSize = 188;
constexpr int kMillisecondsPerSecond = 1000;
constexpr int kSlotMilliseconds = 10;  // with kMaxSlots slots or more writes
// Far beyond any SDT rate; keeps one prepared second within about 25 MB.
constexpr uint64_t kMaxBitRate = 200000000;
// A sender that fell this far behind (a suspended machine) starts a fresh
// second instead of sending the missed ones in a burst.
constexpr auto kMaxLag = std::chrono::milliseconds(1000);
constexpr BYTE kVersion = 1;
constexpr BYTE kUtf8Selector = 0x15;  // DVB text: the bytes that follow are UTF-8

// Sync byte, PID 0x1FFF, payload only, counter 0. Receivers discard this PID, so such packets can
// fill the rate.
const BYTE kNullPacketHead[4] = {0x47, 0x1F, 0xFF, 0x10};

bool HasNonAscii(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// DVB text bytes of a UTF-8 name: plain ASCII goes as it is; anything else is
// announced as UTF-8 so that receivers do not read it in the default table.
std::string DvbText(const std::string& text)
{
    return HasNonAscii(text) ? std::string(1, static_cast<char>(kUtf8Selector)) + text : text;
}

// At most `limit` bytes, never ending inside a UTF-8 character.
std::string CutUtf8(const std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return text;
    size_t end = limit;
    // text[end] is the first byte cut off; if it is a continuation byte (10xxxxxx), the cut would
    // split a character. For 61 C3 A9 with limit 2, A9 moves the end to 1 and only 61 stays.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// Provider and service name within kMaxNameBytes together; the service name,
// which viewers see, keeps at least half of the room.
void FitNames(std::string& provider, std::string& service)
{
    if (provider.size() + service.size() <= SDTProcessor::kMaxNameBytes)
        return;
    const size_t half = SDTProcessor::kMaxNameBytes / 2;
    // The provider counts for at most 126 bytes here. With 200 bytes each, both end at 126; with
    // 20 and 300 the service gets 232; with 200 and 60 the service stays whole and the provider is
    // cut to 192.
    const size_t serviceRoom = std::max(SDTProcessor::kMaxNameBytes - std::min(provider.size(), half), half);
    service = CutUtf8(service, serviceRoom);
    provider = CutUtf8(provider, SDTProcessor::kMaxNameBytes - service.size());
}

void AppendDescriptor(std::unique_ptr<CPsiDescriptor>& list, BYTE tag, const std::vector<BYTE>& data)
{
    // A descriptor's length field is one byte, so longer data cannot be expressed and the
    // descriptor is left out.
    if (data.size() > 255)
        return;
    if (auto descriptor = NewPsiDescriptor(tag, static_cast<BYTE>(data.size()), data.data()))
        AppendPsiDescriptor(list, std::move(descriptor));
}

// Service type, then each name behind its length byte. These 3 bytes and at most 252 name bytes
// just fill the 255 of a descriptor. The selector byte counts as part of a name, so DvbText has to
// run before FitNames.
std::vector<BYTE> ServiceDescriptorData(const CSdtSourceEntry& entry)
{
    std::string provider = DvbText(entry.providerName);
    std::string service = DvbText(entry.serviceName);
    FitNames(provider, service);
    std::vector<BYTE> data;
    data.push_back(SDTProcessor::kDigitalTelevisionService);
    data.push_back(static_cast<BYTE>(provider.size()));
    data.insert(data.end(), provider.begin(), provider.end());
    data.push_back(static_cast<BYTE>(service.size()));
    data.insert(data.end(), service.begin(), service.end());
    return data;
}

std::vector<BYTE> BigEndian32(DWORD value)
{
    return {BYTE(value >> 24), BYTE(value >> 16), BYTE(value >> 8), BYTE(value)};
}

// Values past the twentieth are dropped, so the data is at most 2 + 20 x 2 = 42 bytes.
std::vector<BYTE> PrivateValuesData(const std::vector<WORD>& values)
{
    const size_t count = std::min(values.size(), static_cast<size_t>(SDTProcessor::kMaxPrivateValues));
    std::vector<BYTE> data{0xFF, static_cast<BYTE>(count)};
    for (size_t i = 0; i < count; ++i) {
        data.push_back(BYTE(values[i] >> 8));
        data.push_back(BYTE(values[i] & 0xFF));
    }
    return data;
}

}  // namespace

// The owning output as the sender's port: its plug-in's packets per write,
// and writes under the output lock (mirrored when the output mirrors).
class SDTProcessor::COutputPort : public SDTProcessor::IPacketPort {
public:
    explicit COutputPort(CDVBOutputContainer* output) : m_output(output) {}

    int PacketsPerWrite() override
    {
        CDeviceParameters parameters{};
        return m_output != nullptr && m_output->GetPluginParameters(parameters) ? parameters.IPPort : 0;
    }
    void WritePackets(const BYTE* packets, int count) override
    {
        if (m_output != nullptr)
            m_output->Write(packets, count * kPacketSize);
    }

private:
    CDVBOutputContainer* m_output;
};

SDTProcessor::SDTProcessor() : CProcessorGlobal(kProcessorSdtGenerator, kProcessorFilter) {}

// The sender uses the members, so it is joined before they go; destroying a joinable std::thread
// would also end the program.
SDTProcessor::~SDTProcessor()
{
    StopSender();
}

// Start may replace m_bitRate with the rate it really uses; calling this again puts the configured
// one back.
void SDTProcessor::ApplyCommonSettings(const CSdtCommonSettings& common)
{
    m_privateDataSpecifier = common.privateDataSpecifier;
    m_privateValues = common.privateValues;
    m_eitSchedule = common.eitSchedule;
    m_eitPresentFollowing = common.eitPresentFollowing;
    m_runningStatus = common.runningStatus;
    m_freeCaMode = common.freeCaMode;
    m_bitRate = common.bitRate;
}

void SDTProcessor::Init(CDVBOutputContainer* owner)
{
    // A running sender writes through the current m_ownerPort, so it has to end before that port
    // is replaced.
    StopSender();
    CProcessorGlobal::Init(owner);
    m_ownerPort = std::make_unique<COutputPort>(owner);
    Start(*m_ownerPort);
}

void SDTProcessor::Release()
{
    StopSender();
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_sdtPositions.clear();
}

void SDTProcessor::Stop()
{
    StopSender();
}

int SDTProcessor::ProcessPacket(int, TSPacketHeader*, uint64_t, uint8_t*, int, COutputPlugin*, bool)
{
    return 1;
}

bool SDTProcessor::BuildTablePackets(std::vector<BYTE>& packets) const
{
    psi::CSdtTable table;
    table.transportStreamId = m_transportStreamId;
    table.originalNetworkId = m_originalNetworkId;
    table.version = kVersion;
    table.currentNext = true;
    for (const CSdtSourceEntry& entry : m_services) {
        psi::CSdtService service;
        service.serviceId = entry.serviceId;
        service.eitSchedule = m_eitSchedule != 0;
        service.eitPresentFollowing = m_eitPresentFollowing != 0;
        service.runningStatus = m_runningStatus;
        service.freeCaMode = (m_freeCaMode & 1) != 0;
        if (!entry.serviceName.empty() && !entry.providerName.empty())
            AppendDescriptor(service.descriptors, kServiceDescriptorTag, ServiceDescriptorData(entry));
        // In DVB a private descriptor gets its meaning from the specifier before it, so this one
        // must precede the private values.
        if (m_privateDataSpecifier != 0)
            AppendDescriptor(service.descriptors, kPrivateDataSpecifierTag, BigEndian32(m_privateDataSpecifier));
        if (!m_privateValues.empty())
            AppendDescriptor(service.descriptors, kPrivateValuesTag, PrivateValuesData(m_privateValues));
        table.services.push_back(std::move(service));
    }
    const std::unique_ptr<CPsiSection> sections = BuildSdtSections(table);
    if (!sections)
        return false;
    const WORD pid = m_sdtPid & 0x1FFF;
    BYTE packetTemplate[kPacketSize] = {0x47, BYTE(pid >> 8), BYTE(pid & 0xFF), 0x00};
    packets.assign(SectionsPacketCount(sections.get()) * kPacketSize, 0);
    // True promises at least one whole packet, which PrepareSecond needs because it divides by the
    // packet count.
    return !packets.empty() &&
           SectionsToTsPackets(packetTemplate, sections.get(), packets.data(), packets.size()) == packets.size();
}

// Sets d, the packets of one second, to the larger of the table rounded up to whole writes and
// what the bit rate holds. Three table packets at c = 7 need 7; at 1000000 bit/s d is 1000000 /
// 1504 = 664. At bit rate 0, d stays 7 and m_bitRate becomes 7 x 1504 = 10528.
void SDTProcessor::PrepareSecond(const std::vector<BYTE>& table)
{
    const int tablePackets = static_cast<int>(table.size() / kPacketSize);
    const int c = m_packetsPerWrite;
    const uint64_t roundedUp = static_cast<uint64_t>((tablePackets + c - 1) / c) * c;
    const uint64_t bitRate = std::min<uint64_t>(m_bitRate, std::max(kMaxBitRate, roundedUp * kBitsPerPacket));
    uint64_t d = roundedUp;
    if (bitRate > d * kBitsPerPacket)
        d = bitRate / kBitsPerPacket;
    m_bitRate = static_cast<DWORD>(std::max(bitRate, d * kBitsPerPacket));
    m_packetsPerSecond = static_cast<int>(d);

    // The extra c packets are for carried bits, which are always less than one write. With d = 664
    // and c = 7 a second has 94 or 95 writes, and 95 x 7 = 665 packets fit in the 671.
    m_buffer.assign(static_cast<size_t>(c + d) * kPacketSize, 0);
    for (size_t at = 0; at < m_buffer.size(); at += kPacketSize)
        std::memcpy(&m_buffer[at], kNullPacketHead, sizeof kNullPacketHead);

    // Spread over the packets that every second sends: a second of D writes
    // sends D x c packets, and D never falls below this many writes.
    const int span = std::max(tablePackets, static_cast<int>(m_bitRate / kBitsPerPacket / c) * c);
    // With 3 table packets and 94 writes of 7, step is 658 / 3 = 219.33 and the positions become
    // 0, 219 and 439.
    const float step = static_cast<float>(std::min<uint64_t>(span, d)) / static_cast<float>(tablePackets);
    float sum = 0.0f;
    m_sdtPositions.clear();
    for (int i = 0; i < tablePackets; ++i) {
        int position = static_cast<int>(sum + 0.5f);
        // Two packets rounded to the same place would overwrite each other and break the section.
        if (!m_sdtPositions.empty())
            position = std::max(position, m_sdtPositions.back() + 1);
        m_sdtPositions.push_back(position);
        std::memcpy(&m_buffer[static_cast<size_t>(position) * kPacketSize], &table[static_cast<size_t>(i) * kPacketSize],
                    kPacketSize);
        sum += step;
    }
}

// Numbers the table packets in sending order, modulo 16 and onward across seconds: three packets
// get 0, 1, 2, then 3, 4, 5. Restarting each second would look like packet loss to a receiver.
// Null packets stay as they are, since their counter has no meaning.
void SDTProcessor::StampContinuityCounters()
{
    for (int position : m_sdtPositions) {
        BYTE& byte3 = m_buffer[static_cast<size_t>(position) * kPacketSize + 3];
        byte3 = static_cast<BYTE>((byte3 & 0xF0) | m_continuityCounter);
        m_continuityCounter = (m_continuityCounter + 1) & 0x0F;
    }
}

bool SDTProcessor::Start(IPacketPort& port)
{
    StopSender();
    m_requestedDelay = 0;
    m_remainderBits = 0;
    m_continuityCounter = 0;
    std::vector<BYTE> table;
    if (!BuildTablePackets(table))
        return false;
    m_port = &port;
    // At least 1, because the packet and timing calculations divide by it.
    m_packetsPerWrite = std::max(port.PacketsPerWrite(), 1);
    PrepareSecond(table);
    StampContinuityCounters();
    {
        // A flag left from the last stop would end the new sender at its first wait.
        CLockHold lock(m_stopLock);
        m_stopRequested = false;
    }
    m_running.store(true);
    m_sender = std::thread(&SDTProcessor::SenderLoop, this);
    return true;
}

void SDTProcessor::StopSender()
{
    // Nothing to join if no sender was started or it is already joined; a thread cannot join
    // itself.
    if (!m_sender.joinable() || m_sender.get_id() == std::this_thread::get_id())
        return;
    {
        // Set under the lock so that it cannot fall between the sender's check of the flag and its
        // sleep, where the notify would be lost.
        CLockHold lock(m_stopLock);
        m_stopRequested = true;
    }
    m_stopWake.notify_all();
    m_sender.join();
}

bool SDTProcessor::WaitUntil(marlevo::base::ProgramClock::time_point deadline)
{
    CWaitableHold lock(m_stopLock);
    // The predicate runs with the lock held, inside the wait.
    return marlevo::base::WaitUntil(m_stopWake, lock.Native(), deadline,
                                    [this]() NO_THREAD_SAFETY_ANALYSIS { return m_stopRequested; });
}

// writeIndex runs on through all slots of a second, so each write takes the next c packets: index
// 94 at c = 7 starts at packet 658.
void SDTProcessor::WriteSlot(const CTimingSlot& slot, int& writeIndex)
{
    const size_t packetsInBuffer = m_buffer.size() / kPacketSize;
    for (int i = 0; i < slot.writes; ++i, ++writeIndex) {
        const size_t first = static_cast<size_t>(writeIndex) * m_packetsPerWrite;
        if (first + m_packetsPerWrite > packetsInBuffer)
            return;
        m_port->WritePackets(&m_buffer[first * kPacketSize], m_packetsPerWrite);
    }
}

void SDTProcessor::SenderLoop()
{
    using std::chrono::milliseconds;
    using marlevo::base::ProgramClock;
    std::vector<CTimingSlot> table = BuildTimingTable(m_bitRate, m_packetsPerWrite, m_remainderBits);
    // Deadlines count from the start of the second, so sleeping late in one
    // slot shortens the next sleep and the rate does not drift.
    ProgramClock::time_point secondStart = ProgramClock::now();
    int elapsedMs = 0;
    size_t slot = 0;
    int writeIndex = 0;
    for (;;) {
        elapsedMs += table[slot].milliseconds;
        if (WaitUntil(secondStart + milliseconds(elapsedMs)))
            break;
        WriteSlot(table[slot], writeIndex);
        if (++slot < table.size())
            continue;
        // The last write of the second is done, so no packet is renumbered before it has gone out.
        StampContinuityCounters();
        table = BuildTimingTable(m_bitRate, m_packetsPerWrite, m_remainderBits);
        slot = 0;
        writeIndex = 0;
        elapsedMs = 0;
        secondStart += milliseconds(kMillisecondsPerSecond);
        const ProgramClock::time_point now = ProgramClock::now();
        if (now - secondStart > kMaxLag)
            secondStart = now;
    }
    m_running.store(false);
}

// At 1000000 bit/s and c = 7 the first second has 94 writes and carries 1000000 - 94 x 10528 =
// 10368 bits. The next one has 1010368 bits, makes 95 writes and carries 10208.
std::vector<SDTProcessor::CTimingSlot> SDTProcessor::BuildTimingTable(uint64_t bitRate, int packetsPerWrite,
                                                                      uint64_t& remainderBits)
{
    const uint64_t c = static_cast<uint64_t>(std::max(packetsPerWrite, 1));
    const uint64_t available = bitRate + remainderBits;
    const uint64_t writes = available / kBitsPerPacket / c;
    remainderBits = available - writes * c * kBitsPerPacket;
    // Too few bits for one write: a single idle slot, all bits carried. 1000 bit/s at c = 1 sends
    // nothing at first, then one packet, carrying 496.
    if (writes == 0)
        return {{kMillisecondsPerSecond, 0}};

    // Below 100 writes each slot has one write and the lengths vary: 94 writes give slots of 10 or
    // 11 ms. From 100 on, slots last 10 ms and the writes vary: 250 writes give 2, 3, 2, 3 and so
    // on.
    const bool full = writes >= static_cast<uint64_t>(kMaxSlots);
    const int slotCount = full ? kMaxSlots : static_cast<int>(writes);
    const double writesPerSlot = full ? static_cast<double>(writes) / kMaxSlots : 1.0;
    const double msPerSlot = full ? kSlotMilliseconds : static_cast<double>(kMillisecondsPerSecond) / slotCount;
    std::vector<CTimingSlot> slots(static_cast<size_t>(slotCount));
    double msSum = 0.0;
    double writeSum = 0.0;
    int msGiven = 0;
    int writesGiven = 0;
    for (int i = 0; i + 1 < slotCount; ++i) {
        msSum += msPerSlot;
        writeSum += writesPerSlot;
        slots[i].milliseconds = static_cast<int>(std::floor(msSum));
        slots[i].writes = static_cast<int>(std::floor(writeSum));
        msSum -= slots[i].milliseconds;
        writeSum -= slots[i].writes;
        msGiven += slots[i].milliseconds;
        writesGiven += slots[i].writes;
    }
    // The last slot takes what is left, so floating-point error cannot change the totals.
    // SenderLoop relies on the 1000 ms when it advances secondStart.
    slots.back().milliseconds = kMillisecondsPerSecond - msGiven;
    slots.back().writes = static_cast<int>(writes) - writesGiven;
    return slots;
}
