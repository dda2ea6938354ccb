/*
 * Runs one transport stream input on a worker thread. Open stops any earlier run, clears the
 * analysis and gives the source to m_reader; StartThread then starts ThreadLoop, which pulls
 * packets, hands them to HandlePacket and turns a long silence into a lost state that the next
 * packet ends. Sections and PES data are passed on to m_analysers. The bitrate sets how many
 * packets make one pacing interval, and the packets counted in that interval give the rate of each
 * PID. Both sides share m_stopRequested, and StopThread joins the worker before its data is freed.
 */
#include "engine/TSInputContainer.h"

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "core/MessageIds.h"
#include "core/RegisteredWindow.h"
#include "engine/EsInputAnalysis.h"
#include "engine/PluginTsSource.h"
#include "engine/PsiInputAnalysers.h"
#include "core/LogEntry.h"
#include "platform/base/ProgramClock.h"

namespace {

constexpr DWORD kLostPassSleepMs = 10;
constexpr DWORD kHardwarePacingSleepMs = 10;
constexpr int64_t kPacingPeriodUs = 1000000;
constexpr DWORD kJoinPollMs = 10;
// A transport stream packet has 188 bytes, and 188 * 8 = 1504 bits.
constexpr unsigned kPacingBitsPerPacket = 1504;

// Asked once per packet: the coarse clock answers without reading the time source.
int64_t WallSeconds()
{
    return static_cast<int64_t>(std::time(nullptr));
}

// Incremented before use, so the first input gets 1 and 0 is never handed out. An input built at
// the address of a deleted one still has a different serial.
std::atomic<uint64_t> g_lastInputSerial{0};

// What the log poster copies from an entry's source while the source lives.
void ReadLogSourceIdentity(const CTSInputContainer* source, int32_t* id, uint64_t* serial)
{
    *id = source->m_id;
    *serial = source->Serial();
}


int64_t SteadyMicroseconds()
{
    // The raw tick count is returned without conversion, so the pacing arithmetic depends on this
    // clock ticking in microseconds.
    return marlevo::base::ProgramClock::now().time_since_epoch().count();
}

}  // namespace

CTSInputContainer::CTSInputContainer(HWND owner, const char* name)
    : m_name(name != nullptr ? name : ""),
      m_serial(++g_lastInputSerial),
      m_owner(owner),
      m_ignored(new uint8_t[kPidCount]()),
      m_referenced(new uint8_t[kPidCount]()),
      m_reassembly(new std::unique_ptr<CPidReassembly>[kPidCount]),
      m_countedListed(new uint8_t[kPidCount]())
{
    // Log entries name their source by what this reader copies; an input is
    // what makes such entries, so the first one made installs it.
    SetLogSourceIdentityReader(&ReadLogSourceIdentity);
    m_settings = ReadInputSettings();
    InitializeCriticalSection(&m_psiLock);
    InitializeCriticalSection(&m_bitrateLock);
    // The PSI PIDs and the ATSC base PID are analysed from the first packet on;
    // the table analysers add the PIDs their tables list.
    for (int pid : {0x0000, 0x0010, 0x0011, static_cast<int>(kPsipBasePid)})
        m_referenced[pid] = 1;
    m_pids[0x0000].name = "PAT";
    m_pids[0x0010].name = "NIT";
    m_pids[0x0011].name = "SDT";
    // Reader and meter get the address of the flag, not its value, so they share the one that
    // StopThread and EndInput raise.
    m_reader.SetStopFlag(&m_stopRequested);
    m_meter.SetAbortFlag(&m_stopRequested);
    m_tableAnalysers = std::make_unique<CPsiInputAnalysers>(*this);
    m_tableAnalysers->SetEsAnalysis(std::make_unique<CEsInputAnalysis>(*this));
    // m_tableAnalysers owns the object; m_analysers is only the pointer used for dispatching, and
    // it may be null while the owner still lives, as in the destructor.
    m_analysers = m_tableAnalysers.get();
}

// The order matters. The worker is joined first, because it uses everything below. With
// m_analysers null, ResetAnalysis skips the analyser callback, but it still clears the listeners
// through m_tableAnalysers, so that object may only go afterwards. The locks are deleted last.
CTSInputContainer::~CTSInputContainer()
{
    StopThread();
    m_analysers = nullptr;  // their tables go with their owner
    ResetAnalysis();
    m_reader.Release();
    m_tableAnalysers.reset();  // bound to the records and the PSI lock below
    DeleteCriticalSection(&m_bitrateLock);
    DeleteCriticalSection(&m_psiLock);
}

void CTSInputContainer::Log(int level, int pid, const char* format, ...)
{
    char text[kLogEntryTextSize];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    // The finished text goes through "%s" because it may itself contain percent signs, for
    // instance from a file name, which must not be read as a format again. Text longer than the
    // buffer has already been cut by vsnprintf, which keeps the terminator.
    PostLogEntry(this, UM_LOG_ENTRY, level, pid, 0, 0, 0, "%s", text);
}

// Outputs belong to one run: StopThread detaches them after joining, and Open calls StopThread.
// The order that works in every case is Open, AttachOutput, StartThread. A worker that has ended
// by itself still blocks attaching, since m_thread stays set until StopThread closes it.
bool CTSInputContainer::AttachOutput(CAttachedOutput* output)
{
    // The running thread reads the list without a lock: an output joins before
    // the start, so that it sees the stream from its first packet.
    if (output == nullptr || m_outputCount >= kMaxOutputs || m_thread != nullptr)
        return false;
    m_outputs[m_outputCount++] = output;
    return true;
}

// A PID out of range, such as the -1 that m_pcrPid uses for none, is dropped here and in
// MarkPidReferenced instead of being written outside the table.
void CTSInputContainer::SetPidIgnored(int pid, bool ignored)
{
    if (pid >= 0 && pid < kPidCount)
        m_ignored[pid] = ignored ? 1 : 0;
}

void CTSInputContainer::MarkPidReferenced(int pid)
{
    if (pid >= 0 && pid < kPidCount)
        m_referenced[pid] = 1;
}

bool CTSInputContainer::IsPidReferenced(int pid) const
{
    return pid >= 0 && pid < kPidCount && m_referenced[pid] != 0;
}

CPsiTableSet& CTSInputContainer::PsiTables() { return m_tableAnalysers->Tables(); }

CSectionListeners& CTSInputContainer::SectionListeners() { return m_tableAnalysers->Listeners(); }

int CTSInputContainer::FindSdtTable(int originalNetworkId, int transportStreamId)
{
    return PsiTables().FindSdtTable(originalNetworkId, transportStreamId);
}

int CTSInputContainer::FindStreamIndex(int transportStreamId, int serviceId, int* tableIndex, int* serviceIndex)
{
    return PsiTables().FindStreamIndex(transportStreamId, serviceId, tableIndex, serviceIndex);
}

const CStreamEntry* CTSInputContainer::FindServiceEntry(int elementaryPid) const
{
    return m_tableAnalysers->Tables().FindServiceEntry(elementaryPid);
}

int CTSInputContainer::FormatServiceName(int transportStreamId, int serviceId, char* text, bool nameOnly)
{
    return PsiTables().FormatServiceName(transportStreamId, serviceId, text, nameOnly);
}

void CTSInputContainer::DispatchSection(const uint8_t* section, size_t length, int pid, bool megaframe)
{
    if (m_analysers != nullptr)
        m_analysers->OnSectionComplete(*this, section, length, pid, megaframe);
}

void CTSInputContainer::AnalysePes(const uint8_t* pes, size_t length, int pid)
{
    if (m_analysers != nullptr)
        m_analysers->OnPesComplete(*this, pes, length, pid);
}

// ---------------------------------------------------------------- lifecycle

int CTSInputContainer::Open(HWND owner, std::unique_ptr<CTsSource> source, bool isFileSource)
{
    if (m_enabled == 0)
        return 0;
    if (!m_ownSettings)
        m_settings = ReadInputSettings();
    SendToSubscribers(UM_INPUT_RESET, reinterpret_cast<WPARAM>(this));
    SendToSubscribers(UM_INPUT_STARTING, reinterpret_cast<WPARAM>(this));
    m_reader.SetTimeout(CTSPacketReader::kOpenTimeoutMs);
    // A running thread is stopped before the reset: resetting under its feet would
    // race with its parsers, and joining it while holding the PSI lock it may be
    // waiting for would never end.
    StopThread();
    ResetAnalysis();  // takes the PSI lock for the tables itself
    const int result = m_reader.Open(owner, std::move(source), &m_deviceParameters);
    // A timeout is not a failure here: the source stays open, and the thread can go on waiting for
    // its first packet. Any other result below 1 ends the opening.
    if (result < 1 && result != CTSPacketReader::kTimeout) {
        if (m_reader.SourceRefused())
            LogSourceRefused(isFileSource);
        return result;
    }
    m_fileSource = isFileSource;
    SetBitrate(false, 0.0);
    // Must come after the reader has opened, since it asks the new source. If that source reports
    // its own bitrate, the lock set here makes MayUseBitrateSource refuse every other one.
    QueryHardwareBitrate(true);
    m_reader.SetTimeout(m_settings.inputTimeoutMs);
    m_opened = true;
    return result;
}

// The operator learns which file (or source) did not open, and why.
void CTSInputContainer::LogSourceRefused(bool isFileSource)
{
    const int reason = m_reader.RefusalReason();
    // Copied into a string because strerror may reuse its buffer on a later call.
    const std::string why = reason > 0 ? std::strerror(reason) : "the source gave no reason";
    if (isFileSource) {
        const CDeviceParameters& parameters = m_deviceParameters;
        // The length is bounded by the array and passed as the precision, so a path that fills the
        // field without a terminator is not read past its end.
        const size_t length = strnlen(parameters.szLastTSFile, sizeof parameters.szLastTSFile);
        Log(1, -1, "Input: %s cannot open the file \"%.*s\": %s", m_name.c_str(), static_cast<int>(length),
            parameters.szLastTSFile, why.c_str());
    } else {
        Log(1, -1, "Input: %s cannot open its source: %s", m_name.c_str(), why.c_str());
    }
}

int CTSInputContainer::Open(HWND owner, const CInputPluginRecord* record)
{
    if (m_enabled == 0)
        return 0;
    std::unique_ptr<CTsSource> source;
    if (record != nullptr)
        source = CPluginTsSource::Create(*record);
    // Only the first four characters are compared, so a name that merely begins with "File" counts
    // as a file source too. A null record goes on as a null source that is not a file.
    const bool file = record != nullptr && std::strncmp(record->name, "File", 4) == 0;
    return Open(owner, std::move(source), file);
}

bool CTSInputContainer::StartThread(HWND owner)
{
    m_meter.Reset();
    m_lastPacketSeconds = WallSeconds();
    if (m_reader.Source() != nullptr)
        m_reader.Source()->QueryStatus();
    m_lowestFillPercent = 100.0;
    m_highestFillPercent = 0.0;
    m_overviewCounter = 0;
    m_owner = owner;
    if (owner == nullptr || m_thread != nullptr)
        return false;
    m_lost = false;
    m_psipMode = m_settings.tsMode;
    m_psipStartTick = GetTickCount();
    // Both flags are set before CreateThread. The worker tests m_stopRequested at once, and a
    // worker that ends quickly clears m_running, which a later assignment here would set again.
    m_stopRequested = false;
    m_running = true;
    m_thread = CreateThread(nullptr, 0, &CTSInputContainer::ThreadEntry, this, 0, nullptr);
    if (m_thread == nullptr)
        m_running = false;
    return m_thread != nullptr;
}

// Must not be called on the worker itself, which would then wait for its own end. It is also
// needed after the input has ended by itself: until the handle is closed here, StartThread refuses
// a new run. Listeners and outputs are cleared only after the join, when the worker can no longer
// be using them.
bool CTSInputContainer::StopThread()
{
    if (m_thread == nullptr)
        return false;
    m_stopRequested = true;
    // Joined in every state, lost included: the thread sees the flag within one
    // poll or pacing step, and nothing it uses may be freed before it has ended.
    // Messages are pumped meanwhile because the ending thread sends to windows.
    while (WaitForSingleObject(m_thread, kJoinPollMs) == WAIT_TIMEOUT) {
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // answers sent messages only
    }
    CloseHandle(m_thread);
    m_thread = nullptr;
    m_tableAnalysers->Listeners().Clear();
    DetachOutputs();  // attached for one run
    return true;
}

DWORD WINAPI CTSInputContainer::ThreadEntry(LPVOID self)
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
    static_cast<CTSInputContainer*>(self)->ThreadLoop();
    return 0;
}

void CTSInputContainer::ThreadLoop()
{
    while (!m_stopRequested) {
        const uint8_t* packet = nullptr;
        const int result = m_reader.NextPacket(packet);
        if (result == CTSPacketReader::kPacket) {
            m_lastPacketSeconds = WallSeconds();
            // Recovery comes before the packet is handled, so the packet that ends the loss is the
            // first one counted and reassembled in the fresh state.
            if (m_lost)
                RecoverFromLoss();
            HandlePacket(packet);
        } else if (result == CTSPacketReader::kTimeout) {
            HandleTimeout();
        } else if (!m_stopRequested) {
            EndInput(result);
        }
    }
    m_reader.Release();
    m_running = false;
}

// The rates are computed first, because the packet counts belong to the interval that has just
// passed; only then is the length of the next one set. Without an active hardware rate the thread
// waits until one second after the last pacing point, and not at all if that moment has gone by.
void CTSInputContainer::PaceThread()
{
    UpdatePidBitrates();
    ComputePacingInterval();
    if (m_hardwareActive) {
        Sleep(kHardwarePacingSleepMs);
    } else {
        const int64_t end = m_pacingPointUs + kPacingPeriodUs;
        for (int64_t left = end - SteadyMicroseconds(); left > 0 && !m_stopRequested;
             left = end - SteadyMicroseconds())
            Sleep(static_cast<DWORD>(left > 50000 ? 50 : (left + 999) / 1000));
    }
    m_pacingPointUs = SteadyMicroseconds();
    m_packetsSincePacing = 0;
}

bool CTSInputContainer::HandleTimeout()
{
    if (m_stopRequested)
        return false;
    const int64_t now = WallSeconds();
    if (m_lastPacketSeconds == 0) {
        m_lastPacketSeconds = now;
        return true;
    }
    // Times are whole seconds. With a limit of 5 and the last packet at second 100, a timeout at
    // 104 returns here and one at 105 enters the lost state. Once lost, each further timeout goes
    // on to clear the rates again, but the loss is logged only once.
    if (now - m_lastPacketSeconds < m_settings.inputLostTimeoutS && !m_lost)
        return true;
    if (!m_lost)
        EnterLostState();
    Sleep(kLostPassSleepMs);
    m_bitrateKbps = 0.0;
    m_meter.Reset();
    // This lock also covers the update in UpdatePidBitrates, so the three rates of a PID change
    // together for whoever holds it.
    EnterCriticalSection(&m_bitrateLock);
    m_pids.ForEachMade([](int, CPidRecord& record) {
        record.currentRate = 0.0;
        record.minimumRate = 0.0;
        record.maximumRate = 0.0;
    });
    LeaveCriticalSection(&m_bitrateLock);
    m_pcrPid = -1;
    m_hardwareRetrySuppressed = !m_bitrateActive;
    m_largestUnitSize = 0;
    m_largestUnitPid = -1;
    return true;
}

void CTSInputContainer::EnterLostState()
{
    m_lost = true;
    Log(1, -1, "Input Lost Detected");
}

void CTSInputContainer::RecoverFromLoss()
{
    m_lost = false;
    PostLogEntry(this, UM_LOG_ENTRY, 0, -1, 0, 0, m_settings.inputLostTimeoutS, "Input Lost Resolved");
    SetBitrate(false, 0.0);
    m_meter.Reset();
    FreeReassembly();
    m_pcrPid = -1;
    m_patValid = 0;
    // The bitrate and both hardware flags are cleared before the query, since the query may set
    // the bitrate again and would be refused while m_hardwareLock is still set.
    m_bitrateKbps = 0.0;
    m_hardwareLock = false;
    m_hardwareActive = false;
    QueryHardwareBitrate(false);
    m_hardwareRetrySuppressed = m_bitrateActive;
    m_hardwareLogged = false;
    m_largestUnitSize = 0;
    m_packetCounter = 0;
    RestartCryptoPeriods();
    m_packetsToHardwareRetry = kHardwareRetryPackets;
    m_largestUnitPid = -1;
}

// Runs on the worker, so it cannot join; it raises the stop flag and ThreadLoop leaves by itself.
// The sync losses are read before the reader is released, for the message below. ThreadLoop
// releases the reader a second time on this path.
void CTSInputContainer::EndInput(int result)
{
    SendToSubscribers(UM_INPUT_ENDED, reinterpret_cast<WPARAM>(this));
    SendToSubscribers(UM_INPUT_STOPPED, reinterpret_cast<WPARAM>(this));
    const int syncLosses = m_reader.SyncLosses();
    m_reader.Release();
    switch (result) {
    case -1:
        Log(0, -1, "End of Stream...!");
        break;
    case -4:
        Log(0, -1, "To many Sync byte errors (%d)!", syncLosses);
        break;
    case -5:
        Log(0, -1, "To many TS Errors (>=25)!");
        break;
    default:
        Log(0, -1, "Source streaming error...!");
        break;
    }
    m_stopRequested = true;
}

void CTSInputContainer::FreeReassembly()
{
    for (int pid = 0; pid < kPidCount; ++pid)
        m_reassembly[pid].reset();
    m_reassemblyBytes = 0;
    m_reassemblyBoundLogged = false;
    m_discardSweepDone = false;
}

// The packet counter starts again from 0: switch points counted before it would
// give a crypto period across the restart, or one that wraps.
void CTSInputContainer::RestartCryptoPeriods()
{
    m_pids.ForEachMade([](int, CPidRecord& record) {
        record.lastScrambling = -1;
        record.switchToEven = 0;
        record.switchToOdd = 0;
        record.ecmSwitchTo80.reset();
        record.ecmSwitchTo81.reset();
    });
}

// The worker has to be stopped first, as both Open and the destructor do, because the counters and
// reassembly buffers are changed without a lock.
void CTSInputContainer::ResetAnalysis()
{
    m_patValid = 0;
    m_bitrateKbps = 0.0;
    m_hardwareLock = false;
    m_hardwareActive = false;
    SetBitrate(false, 0.0);
    QueryHardwareBitrate(false);
    m_meter.Reset();
    m_hardwareRetrySuppressed = m_bitrateActive;
    m_hardwareLogged = false;
    m_largestUnitSize = 0;
    m_pcrPid = -1;
    m_packetCounter = 0;
    m_packetsToHardwareRetry = kHardwareRetryPackets;
    m_largestUnitPid = -1;
    // The listener lock is never held together with the PSI lock.
    m_tableAnalysers->Listeners().Clear();
    if (m_analysers != nullptr) {
        EnterCriticalSection(&m_psiLock);
        m_analysers->OnAnalysisReset(*this);
        LeaveCriticalSection(&m_psiLock);
    }
    FreeReassembly();
}

// ---------------------------------------------------------------- bitrate sources

void CTSInputContainer::QueryHardwareBitrate(bool lockHardware)
{
    CTsSource* source = m_reader.Source();
    if (source != nullptr && source->HasHardwareBitrate() != 0) {
        if (lockHardware)
            m_hardwareLock = true;
        // This path does not raise m_hardwareActive, so it does not by itself switch PaceThread to
        // its short sleep.
        SetBitrate(true, source->GetHardwareBitrate());
    } else {
        TryHardwareBitrate();
    }
}

// Restarts pacing from now with no carry. An inactive call leaves m_bitrateKbps as it was, so
// callers that want it cleared set it to 0 themselves. The interval is computed here only while it
// is still 0; otherwise PaceThread picks up the new rate on its next pass.
void CTSInputContainer::SetBitrate(bool active, double bitsPerSecond)
{
    m_bitrateActive = active;
    m_packetsSincePacing = 0;
    m_pacingCarry = 0;
    m_pacingPointUs = SteadyMicroseconds();
    m_hardwareRetrySuppressed = active;
    if (active) {
        if (!m_hardwareLogged)
            ClearPacketsInInterval();
        m_bitrateKbps = bitsPerSecond / 1000.0;
    }
    if (m_pacingInterval == 0)
        ComputePacingInterval();
}

// A hardware lock refuses every source, hardware included. Without it, hardware may always be
// used, and the others only until hardware has become active.
bool CTSInputContainer::MayUseBitrateSource(EBitrateSource source) const
{
    if (m_hardwareLock)
        return false;
    return source == EBitrateSource::Hardware || !m_hardwareActive;
}

void CTSInputContainer::TryHardwareBitrate()
{
    CTsSource* source = m_reader.Source();
    if (!MayUseBitrateSource(EBitrateSource::Hardware) || source == nullptr)
        return;
    const int measured = source->GetMeasuredBitrate();
    // Zero or less means there is no measurement to use; a rate taken over earlier stays in force.
    if (measured <= 0)
        return;
    m_hardwareActive = true;
    // Called before m_hardwareLogged is set, so the first switch to hardware clears the packet
    // counts, and later updates keep them.
    SetBitrate(true, measured);
    if (!m_hardwareLogged) {
        m_hardwareLogged = true;
        Log(0, -1, "Using Hardware for bitrate calculation");
    }
}

// Gives the number of packets in one second and carries the leftover bits over, so rounding does
// not add up. At 38000 kbit/s, 38000000 / 1504 gives 25265 packets and 1440 bits left; the next
// pass divides 38001440 and gives 25266. With no bitrate the interval is 1, so it can serve as a
// divisor.
void CTSInputContainer::ComputePacingInterval()
{
    const uint64_t total = static_cast<uint64_t>(m_bitrateKbps * 1000.0) + m_pacingCarry;
    const uint64_t interval = total / kPacingBitsPerPacket;
    m_pacingInterval = interval > 0 ? static_cast<unsigned>(interval) : 1;
    m_pacingCarry = static_cast<unsigned>(total % kPacingBitsPerPacket);
}

void CTSInputContainer::ClearPacketsInInterval()
{
    // Only a listed PID can hold a count above zero.
    for (const uint16_t pid : m_countedPids) {
        if (m_pids[pid].presence != 0)
            m_pids[pid].packetsInInterval = 0;
    }
}

void CTSInputContainer::UpdatePidBitrates()
{
    EnterCriticalSection(&m_bitrateLock);
    const double interval = m_pacingInterval != 0 ? m_pacingInterval : 1;
    m_pids.ForEachMade([this, interval](int, CPidRecord& record) {
        if (record.presence == 0)
            return;
        // The PID's share of the interval times the total rate, in bit/s. At 1504 kbit/s the
        // interval is 1000 packets, so 250 packets give 0.25 * 1504000 = 376000. The interval is a
        // double, which keeps the division from truncating.
        const double rate = record.packetsInInterval / interval * m_bitrateKbps * 1000.0;
        record.packetsInInterval = 0;
        record.currentRate = rate;
        if (rate > record.maximumRate)
            record.maximumRate = rate;
        if (record.minimumRate == 0.0 || record.minimumRate > rate)
            record.minimumRate = rate;
    });
    LeaveCriticalSection(&m_bitrateLock);
    // Comes last because it may change the bitrate and clear the counts, while the rates above
    // need the values the interval ran with.
    TryHardwareBitrate();
}
