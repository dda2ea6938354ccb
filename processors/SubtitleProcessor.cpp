/*
 * Feeds an output's subtitle items with packets and rewrites the PAT and PMT so that receivers
 * find the items' streams. ProcessPacket and ProcessForeignPacket work under m_lock on the input
 * threads; the section collectors call OnPatSection and OnPmtSection from there. The PAT names the
 * program, and its PMT gives the PCR PID that ProgramClock needs to time the items. A separate
 * thread watches for silence and just raises flags, which the input threads act on with a later
 * packet. Init must come first, as packets are refused without an owner.
 */
#include "processors/SubtitleProcessor.h"

#include <chrono>
#include <cstdlib>
#include <map>

#include "engine/DVBOutputContainer.h"
#include "engine/TSInputContainer.h"
#include "platform/base/Kernel.h"
#include "platform/base/ProgramClock.h"
#include "processors/PsiTables.h"
#include "processors/TsPacketizer.h"

namespace {

constexpr size_t kSubtitlePacketSize = 188;
constexpr int kNullPacketsAfterTable = 4;
constexpr BYTE kPatTableId = 0x00;
constexpr WORD kNullPid = 0x1FFF;
constexpr int kTeletextDescriptorType = 1;
constexpr int kTeletextSubtitleType = 5;

std::mutex g_lookupLock;
SubtitleProcessor::CInputLookup g_defaultLookup;  // guarded by g_lookupLock

// Built once, on first use, and kept for the life of the program, so the pointer stays valid. The
// packet has PID 0x1FFF and is marked as payload only.
const BYTE* NullPacket()
{
    static const auto packet = [] {
        static BYTE bytes[kSubtitlePacketSize] = {};
        bytes[0] = 0x47;
        bytes[1] = 0x1F;
        bytes[2] = 0xFF;
        bytes[3] = 0x10;
        return bytes;
    }();
    return packet;
}

int SubtitlePidOf(const uint8_t* packet)
{
    return ((packet[1] & 0x1F) << 8) | packet[2];
}

// Both bodies go out under the same tag, as two descriptors of one stream. The PID is cut to 13
// bits.
psi::CPmtStream AnnouncedStream(int pid, BYTE tag, const std::vector<BYTE>& body,
                                const std::vector<BYTE>* secondBody = nullptr)
{
    psi::CPmtStream stream;
    stream.streamType = kPrivatePesStreamType;
    stream.elementaryPid = WORD(pid & kNullPid);
    AppendPsiDescriptor(stream.descriptors, NewPsiDescriptor(tag, BYTE(body.size()), body.data()));
    if (secondBody != nullptr)
        AppendPsiDescriptor(stream.descriptors, NewPsiDescriptor(tag, BYTE(secondBody->size()), secondBody->data()));
    return stream;
}

}  // namespace

// The owning output as the items' sink: rings for subtitles, plug-in writes for the rest.
class SubtitleProcessor::COutputContainerSink : public CSubtitleOutputSink {
public:
    explicit COutputContainerSink(CDVBOutputContainer* output) : m_output(output) {}
    bool PushToRing(int pid, const BYTE* packets, size_t length, bool threePackets) override
    {
        // The ring reports the bytes it took; anything but the full length counts as a refusal.
        return m_output->PushToRing(pid, packets, unsigned(length), threePackets) == length;
    }
    void Write(const BYTE* packets, size_t length) override { m_output->Write(packets, int(length)); }
    void WriteWithStuffing(const BYTE* packets, size_t length) override
    {
        m_output->WriteWithStuffing(packets, int(length));
    }

private:
    // Not owned: the output must outlive this sink.
    CDVBOutputContainer* m_output;
};

SubtitleProcessor::SubtitleProcessor()
    : CProcessorGlobal(kProcessorSubtitle, kProcessorFilter), m_pcrPids(size_t(kPidCount), 0)
{
}

// The thread reads the items and the wait lock, so it has to end before the members are destroyed.
SubtitleProcessor::~SubtitleProcessor()
{
    StopThread();
}

// Used by processors without a lookup of their own. ProgramClock fetches it on each call, so a new
// one takes effect at once.
void SubtitleProcessor::SetDefaultInputLookup(CInputLookup lookup)
{
    std::lock_guard<std::mutex> guard(g_lookupLock);
    g_defaultLookup = std::move(lookup);
}

void SubtitleProcessor::Init(CDVBOutputContainer* owner)
{
    // The old thread must be gone first: it reads the items that are reset below, and assigning to
    // a std::thread that is still joinable ends the program.
    StopThread();
    CLockHold guard(m_lock);
    CProcessorGlobal::Init(owner);
    m_pmtCounter = m_patCounter = m_passedPmtCounter = 0;
    m_sourceProgram = -1;
    m_clearPending = false;
    m_teletextReinserted = false;
    std::fill(m_pcrPids.begin(), m_pcrPids.end(), uint16_t(0));
    m_extraStreams = ParseExtraPmtBytes(m_extraPmtBytes);
    m_patCollector.Reset();
    m_pmtCollector.Reset();
    m_patVersion.Reset();
    m_pmtVersion.Reset();
    // Must come before ItemContext, which hands the address of this sink to the items.
    m_outputSink = owner != nullptr ? std::make_unique<COutputContainerSink>(owner) : nullptr;
    const CSubItemContext context = ItemContext();
    for (auto& item : m_items) {
        // One item that re-inserts teletext is enough; OnPmtSection then uses the flag to decide
        // which source streams to leave out.
        if (item->m_outputTeletext && item->m_teletextOutputPid != 0)
            m_teletextReinserted = true;
        item->Init(context);
    }
    {
        CLockHold wait(m_threadWaitLock);
        // StopThread leaves the flag set, and a new thread that found it so would end at once.
        m_stopRequested = false;
    }
    m_thread = std::thread(&SubtitleProcessor::TimeoutLoop, this);
}

CSubItemContext SubtitleProcessor::ItemContext() const
{
    CSubItemContext context;
    context.sink = Sink();
    // The processor is itself the clock of its items: they call ProgramClock while their work runs
    // under m_lock.
    context.clock = this;
    context.ticks = m_ticks;
    context.sourceInputId = m_owner != nullptr ? m_owner->m_sourceInputId : 0;
    context.applicationFolder = m_applicationFolder;
    return context;
}

// Starts a single item afresh while the others carry on; the lock keeps packets away from it
// meanwhile.
void SubtitleProcessor::InitItem(CSubProcessor& item)
{
    CLockHold guard(m_lock);
    item.Init(ItemContext());
}

void SubtitleProcessor::StopThread()
{
    // Not joinable means never started or already stopped, so a second call does nothing.
    if (!m_thread.joinable())
        return;
    {
        // Setting the flag under the wait lock keeps the wake-up from falling between the thread's
        // test of the flag and its sleep. The lock is released before the join, because the thread
        // has to take it again to leave its wait.
        CLockHold wait(m_threadWaitLock);
        m_stopRequested = true;
    }
    m_threadWake.notify_all();
    m_thread.join();
}

CSubtitleOutputSink* SubtitleProcessor::Sink() const
{
    return m_sinkOverride != nullptr ? m_sinkOverride : m_outputSink.get();
}

// Gives 0, "not known", for a PID out of range as well as for one whose PMT has not been read.
int SubtitleProcessor::RecordedPcrPid(int pmtPid) const
{
    return pmtPid >= 0 && pmtPid < kPidCount ? m_pcrPids[size_t(pmtPid)] : 0;
}

bool SubtitleProcessor::ProgramClock(uint64_t& ticks) const
{
    // OnPmtSection records the PID, so there is no clock before the first PMT has been read. PID
    // 0x1FFF in a PMT means that the program has no PCR.
    const int pcrPid = RecordedPcrPid(m_inputPmtPid);
    if (m_owner == nullptr || pcrPid == 0 || pcrPid == kNullPid)
        return false;
    CInputLookup lookup = m_inputLookup;
    if (!lookup) {
        // Copied under the lock and called after it is released, so the lookup does not run with
        // g_lookupLock held.
        std::lock_guard<std::mutex> guard(g_lookupLock);
        lookup = g_defaultLookup;
    }
    const CTSInputContainer* input = lookup ? lookup(m_owner->m_sourceInputId) : nullptr;
    if (input == nullptr)
        return false;
    // Written by the source input's thread while this item's input thread reads it.
    const uint64_t microseconds = input->Pid(pcrPid).lastPcr.Get();
    if (microseconds == 0)
        return false;
    // Dividing first drops fractions of a millisecond: 1,234,567 microseconds become 1,234 ms and
    // 111,060 ticks.
    ticks = (microseconds / 1000 * 90) % CSubProcessor::kPtsModulo;
    return true;
}

// ---- packets ----

int SubtitleProcessor::ProcessPacket(int sourceInputId, TSPacketHeader* header, uint64_t /*packetNumber*/,
                                     uint8_t* packet, int length, COutputPlugin* sink, bool /*flag*/)
{
    // Returns 1 for a packet that is to pass on and 0 for one that is held back or cannot be
    // handled. Table packets held back are replaced by what the section handlers write.
    CLockHold guard(m_lock);
    if (m_owner == nullptr || (sink == nullptr && m_sinkOverride == nullptr) || packet == nullptr ||
        length < int(kSubtitlePacketSize))
        return 0;
    // Carries out what the time-out thread asked for, here on the input thread and under m_lock,
    // as the items require.
    RunRequestedClears();
    const int pid = header != nullptr ? header->pid : SubtitlePidOf(packet);
    const bool fromSource = sourceInputId == m_owner->m_sourceInputId;
    // Tables are taken from the source input alone, and with no input PMT PID set they are left
    // untouched.
    if (fromSource && m_inputPmtPid != 0) {
        // The collectors call back inside Feed, with m_lock still held.
        if (pid == m_inputPmtPid) {
            // Packets of the PMT PID are withheld one by one; the new table is written when the
            // last packet of a section has come in.
            m_pmtCollector.Feed(packet, [this](const BYTE* section, size_t size)
                                            NO_THREAD_SAFETY_ANALYSIS { OnPmtSection(section, size); });
            return 0;
        }
        if (pid == 0) {
            // Read even when it passes: the PAT names the program whose PMT is rewritten.
            const bool rewrite = m_inputPmtPid != m_outputPmtPid;
            // With equal PMT PIDs the section is read for its program number and the packet then
            // goes on like other packets.
            m_patCollector.Feed(packet, [this, rewrite](const BYTE* section, size_t size)
                                            NO_THREAD_SAFETY_ANALYSIS { OnPatSection(section, size, rewrite); });
            if (rewrite)
                return 0;
        }
    }
    if (!fromSource && !ReadsInput(sourceInputId))
        return 0;
    DispatchToItems(pid, packet);
    // PID 0 passes even when the output is limited to tables and subtitles; the setting below
    // holds back other PIDs.
    if (pid == 0)
        return 1;
    return m_onlyOutputPsiSub ? 0 : 1;
}

void SubtitleProcessor::ProcessForeignPacket(int inputId, const TSPacketHeader& header, uint64_t /*packetNumber*/,
                                             const uint8_t* packet, int length)
{
    // For inputs other than the output's source: packets reach the items, but no table is read or
    // written. Requested clears run here too, so they do not depend on the source input delivering
    // packets.
    CLockHold guard(m_lock);
    if (m_owner == nullptr || packet == nullptr || length < int(kSubtitlePacketSize))
        return;
    RunRequestedClears();
    if (ReadsInput(inputId))
        DispatchToItems(header.pid, packet);
}

bool SubtitleProcessor::ReadsInput(int inputId) const
{
    for (const auto& item : m_items) {
        if (item->m_inputReaderId == inputId)
            return true;
    }
    return false;
}

void SubtitleProcessor::DispatchToItems(int pid, const uint8_t* packet)
{
    // Several items may follow the same PID, and each gets the packet. Forwarding comes first, so
    // the teletext goes out ahead of a subtitle made from it.
    for (auto& item : m_items) {
        if (item->m_inputPid != pid)
            continue;
        // PID 0 would carry teletext in place of the PAT: no re-insertion without its own PID.
        if (item->m_outputTeletext && item->m_teletextOutputPid != 0)
            item->ForwardTeletext(packet);
        item->CollectPes(packet, int(kSubtitlePacketSize));
    }
}

void SubtitleProcessor::RunRequestedClears()
{
    // The shared flag is lowered before the items are looked at. A request raised during the walk
    // sets it again and is found with the next packet.
    if (!m_clearPending.exchange(false))
        return;
    for (auto& item : m_items) {
        if (item->m_subtitleClearRequested)
            item->SendSubtitleStuffing();
        if (item->m_teletextClearRequested)
            item->SendTeletextClear();
    }
}

// ---- tables ----

void SubtitleProcessor::OnPatSection(const BYTE* section, size_t length, bool rewriteIt)
{
    // Twelve bytes are the eight of the PAT header and the four of the CRC, so length - 4 cannot
    // wrap. A section with a wrong CRC is dropped and nothing is written for it.
    if (length < 12 || section[0] != kPatTableId || !PsiCrc32Matches(section, length - 4))
        return;
    // If the PAT does not list the input PMT PID, the program found earlier stays in use.
    const int program = ProgramOfPmtPid(section, length, m_inputPmtPid);
    if (program > 0)
        m_sourceProgram = program;
    if (!rewriteIt)
        return;
    // The collector's buffer is read-only here, so the rewrite works on a copy.
    std::vector<BYTE> copy(section, section + length);
    CPatRewrite rewrite;
    rewrite.inputPmtPid = m_inputPmtPid;
    rewrite.outputPmtPid = m_outputPmtPid;
    rewrite.transportStreamId = m_outputTsId;
    rewrite.programNumber = m_outputProgramNumber;
    // The version is derived from the section as it came in, before the copy is changed.
    rewrite.version = m_patVersion.Next(section, length, m_patVersionNumber);
    if (!RewritePatSection(copy.data(), copy.size(), rewrite))
        return;
    WriteSectionPackets(0, RawSection(copy.data(), copy.size()), m_patCounter);
    WriteNullPackets();
}

void SubtitleProcessor::OnPmtSection(const BYTE* section, size_t length)
{
    CSourcePmt source;
    if (length == 0 || section[0] != psi::kPmtTableId || !ParsePmtSection(section, length, source))
        return;
    // Several programs may share one PMT PID. Until a PAT has named ours, a PMT that arrives is
    // taken as belonging to it.
    if (m_sourceProgram > 0 && source.programNumber != m_sourceProgram) {
        PassPmtSection(section, length);
        return;
    }
    // Read back by ProgramClock, which is how the items get their time.
    m_pcrPids[size_t(m_inputPmtPid)] = source.pcrPid;
    psi::CPmtTable table;
    // A program number of 0 in the settings keeps the source's own.
    table.programNumber = WORD(m_outputProgramNumber != 0 ? m_outputProgramNumber : source.programNumber);
    table.version = m_pmtVersion.Next(section, length, m_pmtVersionNumber);
    table.currentNext = source.currentNext;
    table.pcrPid = source.pcrPid;
    AppendDescriptorLoop(table.programInfo, source.programInfo);
    for (const CPmtEntry& entry : source.streams) {
        // Leaves out source streams that the output replaces. Those kept stay in source order,
        // followed by the items' streams and then the configured extra ones.
        if (IsReplacedStream(entry, m_teletextReinserted))
            continue;
        psi::CPmtStream stream;
        stream.streamType = entry.streamType;
        stream.elementaryPid = entry.pid;
        AppendDescriptorLoop(stream.descriptors, entry.esInfo);
        table.streams.push_back(std::move(stream));
    }
    AddAnnouncedStreams(table);
    for (const CPmtEntry& entry : m_extraStreams) {
        psi::CPmtStream stream;
        stream.streamType = entry.streamType;
        stream.elementaryPid = entry.pid;
        AppendDescriptorLoop(stream.descriptors, entry.esInfo);
        table.streams.push_back(std::move(stream));
    }
    WriteSectionPackets(m_outputPmtPid != 0 ? m_outputPmtPid : m_inputPmtPid, BuildPmtSections(table), m_pmtCounter);
    WriteNullPackets();
}

// Another program's PMT that shares the PID stays as it was, where the PAT still points.
void SubtitleProcessor::PassPmtSection(const BYTE* section, size_t length)
{
    // Packets on one PID must share one continuity counter. If our PMT goes out on the input PID
    // too, both tables draw on m_pmtCounter; otherwise the passed sections have a counter of their
    // own.
    const bool sharesOutputPid = m_outputPmtPid == 0 || m_outputPmtPid == m_inputPmtPid;
    WriteSectionPackets(m_inputPmtPid, RawSection(section, length), sharesOutputPid ? m_pmtCounter : m_passedPmtCounter);
}

void SubtitleProcessor::AddAnnouncedStreams(psi::CPmtTable& table) const
{
    std::map<int, const CSubProcessor*> subtitles;  // by PID: the later item wins
    std::map<int, const CSubProcessor*> teletexts;
    // Shared by the teletext streams announced below: the last item that asks for a subtitle
    // descriptor sets it, and 0 means that no second descriptor is added.
    int subtitlePage = 0;
    for (const auto& item : m_items) {
        if (item->HasOutputPid())
            subtitles[item->m_outputPid] = item.get();
        if (!item->m_outputTeletext || item->m_teletextOutputPid == 0)
            continue;
        teletexts[item->m_teletextOutputPid] = item.get();
        if (item->m_outputSubtitleDescriptor)
            subtitlePage = TeletextSubtitlePage(item->m_teletextSubtitlePage);
    }
    // A map runs in PID order, so the streams are listed by PID whatever the order of the items.
    for (const auto& [pid, item] : teletexts) {
        const std::vector<BYTE> first = TeletextDescriptor(item->m_languageCode, kTeletextDescriptorType, 1, 0x00);
        // The low byte is the page number and the four bits above it the magazine: 0x888 splits
        // into 8 and 0x88.
        const std::vector<BYTE> second = TeletextDescriptor(item->m_languageCode, kTeletextSubtitleType,
                                                            (subtitlePage >> 8) & 0x0F, subtitlePage & 0xFF);
        table.streams.push_back(
            AnnouncedStream(pid, kTeletextDescriptorTag, first, subtitlePage != 0 ? &second : nullptr));
    }
    for (const auto& [pid, item] : subtitles) {
        table.streams.push_back(AnnouncedStream(
            pid, kSubtitlingDescriptorTag,
            SubtitlingDescriptor(item->m_languageCode, item->m_subtitleStandard, item->m_pageId)));
    }
}

void SubtitleProcessor::WriteSectionPackets(int pid, std::unique_ptr<CPsiSection> sections, BYTE& counter)
{
    CSubtitleOutputSink* sink = Sink();
    if (!sections || sink == nullptr)
        return;
    // The counter travels in the low four bits of the last header byte and is read back from there
    // after the packets are made. If none are made, the caller's counter stays as it was.
    BYTE packetTemplate[4] = {0x47, BYTE((pid >> 8) & 0x1F), BYTE(pid), BYTE(counter & 0x0F)};
    std::vector<BYTE> packets(SectionsPacketCount(sections.get()) * kSubtitlePacketSize);
    const size_t bytes = SectionsToTsPackets(packetTemplate, sections.get(), packets.data(), packets.size());
    if (bytes == 0)
        return;
    counter = packetTemplate[3] & 0x0F;
    sink->Write(packets.data(), bytes);
}

void SubtitleProcessor::WriteNullPackets()
{
    CSubtitleOutputSink* sink = Sink();
    for (int i = 0; sink != nullptr && i < kNullPacketsAfterTable; ++i)
        sink->Write(NullPacket(), kSubtitlePacketSize);
}

// ---- time-out thread ----

void SubtitleProcessor::TimeoutLoop()
{
    // Held except while the wait sleeps, so StopThread can set its flag only during a sleep. A
    // stop therefore ends the loop without waiting for the period to run out.
    CWaitableHold wait(m_threadWaitLock);
    // The predicate runs with the lock held, inside the wait.
    while (!marlevo::base::WaitFor(m_threadWake, wait.Native(), std::chrono::milliseconds(kTimeoutPeriodMs),
                                   [this]() NO_THREAD_SAFETY_ANALYSIS { return m_stopRequested; })) {
        const DWORD now = m_ticks != nullptr ? m_ticks() : GetTickCount();
        // The unsigned difference survives the wrap of the 32-bit tick count: from 0xFFFFFF00 to
        // 0x100 is 512 ms. An input thread may stamp an item just after now was read; the signed
        // view then gives a few milliseconds instead of some 49 days.
        const auto elapsed = [now](DWORD since) { return std::llabs(int64_t(int32_t(now - since))); };
        for (auto& item : m_items) {
            if (item->m_stuffingMode != 0 &&
                elapsed(item->LastSubtitleTick()) >= int64_t(item->m_subtitleClearTimeoutS) * 1000) {
                // The item's flag goes up before the shared one. In the other order an input
                // thread could lower m_clearPending and find no request yet. Until a packet
                // arrives and the item restamps its tick, the request is simply raised again each
                // period.
                item->m_subtitleClearRequested = true;
                m_clearPending = true;
            }
            // Needs re-insertion to be on as well as the stuffing option; a time-out of 20 s is
            // compared as 20,000 ms.
            if (item->m_teletextStuffing && item->m_outputTeletext &&
                elapsed(item->LastTeletextTick()) >= int64_t(item->m_teletextClearTimeoutS) * 1000) {
                item->m_teletextClearRequested = true;
                m_clearPending = true;
            }
        }
    }
}
