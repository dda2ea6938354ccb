/*
 * Records a transport stream to files by schedule while the input thread only copies memory.
 * ProcessPacket delays and filters packets into the current buffer; full buffers are queued with
 * the file they belong to, and FlushWrites writes them in order and returns them to the free list.
 * A schedule pass ends, splits and starts recordings, and SwitchFile is the one place where the
 * current file changes. Locks nest in the order m_scheduleLock, m_writeLock, m_stateLock. Init
 * starts the thread and must not overlap with ProcessPacket, because it replaces the pre-record
 * buffer and the PID table.
 */
#include "processors/RecorderProcessor.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <new>

#include <windows.h>

#include "processors/RecorderFile.h"
#include "processors/RecorderNaming.h"
#include "processors/RecorderPrebuffer.h"
#include "core/LogEntry.h"
#include "platform/base/FileClaim.h"
#include "platform/base/Path.h"
#include "platform/base/ProgramClock.h"
#include "platform/user/MessageBox.h"

namespace {

constexpr int kLogMessage = 0;
constexpr int kNoPid = -1;
constexpr size_t kLogTextSize = 512;
// A recording that starts over an earlier one of the same name goes to
// "<name>-2" and so on, up to this copy.
constexpr int kMaxNameCopies = 999;
// Folder entries looked at for an earlier recording's numbered files.
constexpr size_t kMaxFolderEntries = 100000;
constexpr size_t kFileCounterDigits = 8;

int PidOf(const uint8_t* packet)
{
    // The PID is 13 bits wide: the low five bits of byte 1, then byte 2. Bytes 0x1F and 0xFF give
    // 8191, the null PID.
    return ((packet[1] & 0x1F) << 8) | packet[2];
}

}  // namespace

CRecorderProcessor::CRecorderProcessor()
    : CProcessorGlobal(kProcessorRecorder, kProcessorFilter), m_clock(&m_systemClock)
{
    // A transport stream null packet: sync byte 0x47, PID 0x1FFF, payload only, and zeros for the
    // payload.
    std::memset(m_nullPacket, 0, sizeof m_nullPacket);
    m_nullPacket[0] = 0x47;
    m_nullPacket[1] = 0x1F;
    m_nullPacket[2] = 0xFF;
    m_nullPacket[3] = 0x10;
}

CRecorderProcessor::~CRecorderProcessor()
{
    // Joins the thread before the members go; destroying a std::thread that is still joinable
    // would terminate the program.
    Release();
}

void CRecorderProcessor::SetClock(IRecorderClock* clock)
{
    m_clock = clock != nullptr ? clock : &m_systemClock;
}

void CRecorderProcessor::SetNotifier(Notifier notifier)
{
    m_notifier = std::move(notifier);
}

void CRecorderProcessor::SetInputBitrateLookup(InputBitrateLookup lookup)
{
    m_bitrateLookup = std::move(lookup);
}

// ---- controlling thread ----

void CRecorderProcessor::Init(CDVBOutputContainer* owner)
{
    // The thread must be down before the run states, the pre-record buffer and the PID table are
    // rebuilt below.
    StopThread();
    {
        CLockHold lock(m_scheduleLock);
        StopRecording();
        m_runStates.assign(m_schedules.size(), CScheduleRunState{});
        m_passedOnce = false;
        m_filesWritten.clear();
        m_droppedReported = 0;
    }
    CProcessorGlobal::Init(owner);
    m_prebuffer = m_recorderBuffer > 0 ? std::make_unique<CRecorderPrebuffer>(m_recorderBuffer) : nullptr;
    m_pidTable = CRecorderPidTable::Build(m_pidFilter, m_positivePidFilter, m_dropNullPackets);
    m_writeFailed.store(false);
    m_droppedPackets.store(0);
    StartThread();
}

void CRecorderProcessor::Stop()
{
    {
        CLockHold lock(m_scheduleLock);
        // Flushes on the calling thread, so the last packets of this file do not depend on the
        // recorder's thread.
        StopRecording();
    }
    StopThread();
}

void CRecorderProcessor::Release()
{
    Stop();
    CLockHold lock(m_stateLock);
    m_currentBuffer.reset();
    m_currentFill = 0;
    m_freeBuffers.clear();
    // Zeroed together with the free list, so that the next recording makes a full set of buffers
    // again.
    m_buffersMade = 0;
    m_prebuffer.reset();
}

void CRecorderProcessor::StartThread()
{
    {
        CLockHold lock(m_stateLock);
        // Cleared before the thread exists; a flag left over from the last stop would end the new
        // loop at once.
        m_stopRequested = false;
    }
    m_thread = std::thread(&CRecorderProcessor::ThreadLoop, this);
}

void CRecorderProcessor::StopThread()
{
    // A thread cannot join itself, so a call from the recorder's own thread returns here.
    if (!m_thread.joinable() || m_thread.get_id() == std::this_thread::get_id())
        return;
    {
        CLockHold lock(m_stateLock);
        // Set under the lock so that the loop cannot miss it between testing its predicate and
        // going to sleep.
        m_stopRequested = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

// ---- input thread ----

int CRecorderProcessor::ProcessPacket(int sourceInputId, TSPacketHeader*, uint64_t, uint8_t* packet, int length,
                                      COutputPlugin*, bool)
{
    if (packet == nullptr || length < static_cast<int>(kPacketSize))
        return 0;
    const uint8_t* recorded = packet;
    if (m_prebuffer) {
        // The bit rate is looked up only while measuring. Without a lookup function the rate
        // counts as known, and measuring starts with the first packet.
        const bool rateKnown =
            !m_prebuffer->IsMeasuring() || !m_bitrateLookup || m_bitrateLookup(sourceInputId) != 0.0;
        CRecorderPrebuffer::EEvent event;
        recorded = m_prebuffer->Feed(packet, m_clock->TickMs(), rateKnown, event);
        if (event == CRecorderPrebuffer::EEvent::kFillingStarted)
            Log("Recorder: %s, Filling Input Buffer!, will take up to %d Seconds...", m_recorderName.c_str(),
                m_recorderBuffer);
        else if (event == CRecorderPrebuffer::EEvent::kFilled)
            Log("Recorder: %s, Input Buffer filled...", m_recorderName.c_str());
        else if (event == CRecorderPrebuffer::EEvent::kAllocationFailed)
            Log("Recorder: %s, no memory for the Input Buffer, recording without it", m_recorderName.c_str());
        if (recorded == nullptr)
            return 0;
    }
    // Tested after the pre-record buffer is fed, so the buffer fills and keeps turning over
    // between recordings and a new one can start with packets from the past. While idle, the input
    // thread takes no lock.
    if (!m_recording.load(std::memory_order_acquire))
        return 0;
    CLockHold lock(m_stateLock);
    AppendPacketLocked(recorded);
    return 0;
}

void CRecorderProcessor::AppendPacketLocked(const uint8_t* packet)
{
    // The recording may have ended between the flag test in ProcessPacket and taking the lock.
    if (!m_currentFile)
        return;
    const uint8_t* bytes = nullptr;
    if (m_pidTable.IsRecorded(PidOf(packet)))
        bytes = packet;
    else if (m_pidTable.IsRecorded(CRecorderPidTable::kNullPid))
        bytes = m_nullPacket;  // keeps the stream's packet count
    else
        return;
    if (!m_currentBuffer) {
        // With every buffer waiting for the disk, the packet is dropped and counted instead of
        // blocking the input. StopRecording reports the count.
        if (m_freeBuffers.empty()) {
            m_droppedPackets.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        m_currentBuffer = std::move(m_freeBuffers.back());
        m_freeBuffers.pop_back();
        m_currentFill = 0;
    }
    std::memcpy(&m_currentBuffer[m_currentFill], bytes, kPacketSize);
    m_currentFill += kPacketSize;
    // Counts packets when they are buffered, null packets included, so the size limit does not
    // wait for the disk.
    m_bytesInFile += kPacketSize;
    // Seals as soon as another whole packet would not fit, so no packet is ever split across two
    // buffers.
    if (m_currentFill + kPacketSize > kWriteBufferBytes)
        SealBufferLocked();
}

void CRecorderProcessor::SealBufferLocked()
{
    if (m_currentBuffer && m_currentFill > 0) {
        // The job shares ownership of its file, so buffers queued before a switch still reach the
        // old file. Moving the buffer out leaves m_currentBuffer null, which the next test relies
        // on.
        m_queue.push_back({std::move(m_currentBuffer), m_currentFill, m_currentFile});
        m_currentFill = 0;
        m_wake.notify_all();
    }
    // If none is free, the current buffer stays null and AppendPacketLocked tries again with the
    // next packet.
    if (!m_currentBuffer && !m_freeBuffers.empty()) {
        m_currentBuffer = std::move(m_freeBuffers.back());
        m_freeBuffers.pop_back();
        m_currentFill = 0;
    }
}

// ---- recorder's thread ----

void CRecorderProcessor::ThreadLoop()
{
    using std::chrono::milliseconds;
    using marlevo::base::ProgramClock;
    ProgramClock::time_point nextPass = ProgramClock::now();
    CWaitableHold lock(m_stateLock);
    while (!m_stopRequested) {
        // The predicate runs with the lock held, inside the wait.
        marlevo::base::WaitUntil(m_wake, lock.Native(), nextPass, [this]() NO_THREAD_SAFETY_ANALYSIS {
            // When the caller runs the passes, a write failure must not wake this loop:
            // RunSchedulePass is what clears the flag, so the wait would return at once again and
            // again.
            return m_stopRequested || !m_queue.empty() || (!m_passesByCaller && m_writeFailed.load());
        });
        if (m_stopRequested)
            break;
        // Released because the calls below take m_stateLock themselves, and so that the input can
        // go on buffering during disk writes.
        lock.Unlock();
        FlushWrites();
        const ProgramClock::time_point now = ProgramClock::now();
        const bool passDue = now >= nextPass;
        if (!m_passesByCaller && (passDue || m_writeFailed.load()))
            RunSchedulePass();
        if (passDue) {
            // Stepping from the planned time keeps the passes from drifting. After a long delay
            // the plan restarts from now, so missed passes are not run in a burst.
            nextPass += milliseconds(kPassIntervalMs);
            if (nextPass <= now)
                nextPass = now + milliseconds(kPassIntervalMs);
        }
        lock.Lock();
    }
}

void CRecorderProcessor::FlushWrites()
{
    // Held for the whole flush: if two threads took jobs in turn, a later buffer could reach the
    // file before an earlier one.
    CLockHold writeLock(m_writeLock);
    // What was queued when the call began: an input faster than the disk
    // cannot keep the recorder's thread here and away from its passes.
    size_t jobs = 0;
    {
        CLockHold lock(m_stateLock);
        jobs = m_queue.size();
    }
    for (; jobs > 0; --jobs) {
        CWriteJob job;
        {
            CLockHold lock(m_stateLock);
            if (m_queue.empty())
                return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        bool failed = false;
        // A job without a buffer is the close request that SwitchFile queues behind the file's
        // last data.
        if (job.buffer) {
            // After a failure the file gets nothing more; its buffers are recycled.
            failed = !job.file->Failed() && !job.file->Write(job.buffer.get(), job.bytes);
            CLockHold lock(m_stateLock);
            m_freeBuffers.push_back(std::move(job.buffer));
        } else {
            const bool failedBefore = job.file->Failed();
            job.file->Close();
            // Only a failure caused by the close itself counts here; a write error was already
            // logged when it happened.
            failed = !failedBefore && job.file->Failed();
        }
        if (failed) {
            Log("Recorder: %s, writing %s failed (%s)", m_recorderName.c_str(), job.file->Path().c_str(),
                job.file->Error().c_str());
            // Only flagged here, because ending the recording needs m_scheduleLock, which must be
            // taken before the m_writeLock held now. The next pass does it.
            m_writeFailed.store(true);
            m_wake.notify_all();
        }
    }
}

void CRecorderProcessor::RunSchedulePass()
{
    CLockHold lock(m_scheduleLock);
    const time_t now = m_clock->Now();
    if (!m_passedOnce) {
        // The first pass has no predecessor, so it looks back one second.
        m_lastPassTime = now - 1;
        m_passedOnce = true;
    }
    // Reads and clears in one step, so a failure that arrives later stays set for the next pass.
    if (m_writeFailed.exchange(false))
        EndAfterWriteFailure();
    // Runs before the starts, so StartDueItems already sees the started flags that an ended
    // recording has cleared.
    CheckSplit(now);
    StartDueItems(now);
    m_lastPassTime = now;
}

void CRecorderProcessor::EndAfterWriteFailure()
{
    bool currentFailed = false;
    {
        // A file's error is written under the write lock.
        CLockHold writeLock(m_writeLock);
        CLockHold lock(m_stateLock);
        // The failure may belong to a file that was already switched away; the recording then goes
        // on.
        currentFailed = m_currentFile && m_currentFile->Failed();
    }
    if (currentFailed)
        EndRecording();
}

bool CRecorderProcessor::IsWallClockKind() const
{
    return m_plan.recordMode == kRecordByDuration && m_plan.autoEraseFiles && m_plan.fileMode == kMultipleFiles;
}

void CRecorderProcessor::CheckSplit(time_t now)
{
    if (!m_recording.load())
        return;
    // File numbers start at 0: with 3 files in total, number 2 is the last. A total of 0 or less
    // makes the first file the last.
    const bool lastFile = m_fileNumber + 1 >= static_cast<uint64_t>(std::max(m_plan.totalFiles, 0));
    if (m_plan.recordMode == kRecordBySize) {
        uint64_t bytes = 0;
        {
            CLockHold lock(m_stateLock);
            bytes = m_bytesInFile;
        }
        // The size is looked at once per pass, so a file runs past its limit by whatever arrived
        // in between.
        if (bytes <= m_plan.sizeLimit)
            return;
        // With auto-erase the number keeps rising past the total, and SplitRecording removes old
        // files instead of ending.
        if (m_plan.fileMode == kSingleFile || (lastFile && !m_plan.autoEraseFiles))
            return EndRecording();
        ++m_fileNumber;
        return SplitRecording(now);
    }
    if (m_plan.recordMode != kRecordByDuration)
        return;
    if (IsWallClockKind()) {
        // These files change when a period boundary falls between the last pass and this one,
        // however long the current file has been open.
        if (CrossesPeriodBoundary(m_lastPassTime, now, m_plan.duration)) {
            ++m_fileNumber;
            SplitRecording(now);
        }
        return;
    }
    // Measured in ticks from the file's opening, so a changed wall clock neither shortens nor
    // stretches it. A duration of 60 ends at 60000 ms.
    const uint64_t elapsedMs = m_clock->TickMs() - m_fileOpenedMs;
    if (elapsedMs < static_cast<uint64_t>(std::max(m_plan.duration, 0)) * 1000)
        return;
    if (m_plan.fileMode == kSingleFile || (lastFile && !m_plan.autoEraseFiles))
        return EndRecording();
    ++m_fileNumber;
    SplitRecording(now);
}

void CRecorderProcessor::StartDueItems(time_t now)
{
    // Keeps both lists the same length if the schedules changed after Init; added entries begin
    // with a blank state.
    if (m_runStates.size() != m_schedules.size())
        m_runStates.resize(m_schedules.size());
    for (size_t i = 0; i < m_schedules.size(); ++i) {
        int date = 0;
        if (!IsScheduleDue(m_schedules[i], m_runStates[i], m_lastPassTime, now, date))
            continue;
        // This stops any running recording and clears every started flag, so the item's own flag
        // must be set afterwards. When several items are due in one pass, the last one is left
        // recording.
        StartRecording(i, now);
        CScheduleRunState& state = m_runStates[i];
        state.started = true;
        if (m_schedules[i].ScheduleMode == kScheduleAlways)
            state.startedOnce = true;
        if (date != 0)
            state.lastStartDate = date;
    }
}

std::string CRecorderProcessor::BaseNameFor(time_t now) const
{
    std::tm local{};
    localtime_r(&now, &local);
    const std::string base = RecorderBaseName(m_plan.folder, m_plan.name, m_plan.scheduleMode, local);
    // Copy 1 means the plain name; numbers appear from 2 on.
    return m_nameCopy > 1 ? NumberedCopyName(base, m_nameCopy) : base;
}

std::string CRecorderProcessor::FileNameFor(uint64_t number) const
{
    return FileNameFor(number, m_baseName);
}

std::string CRecorderProcessor::FileNameFor(uint64_t number, const std::string& baseName) const
{
    return RecorderFileName(baseName, m_plan.recordMode, m_plan.fileMode, number);
}

std::shared_ptr<CRecorderFile> CRecorderProcessor::OpenFile(const std::string& path, bool& nameTaken)
{
    std::string error;
    std::unique_ptr<CRecorderFile> file = CRecorderFile::Open(path, error, nameTaken);
    if (!file) {
        if (!nameTaken)
            Log("Recorder: %s, cannot open %s (%s)", m_recorderName.c_str(), path.c_str(), error.c_str());
        return nullptr;
    }
    return std::shared_ptr<CRecorderFile>(std::move(file));
}

bool CRecorderProcessor::SeriesExists(const std::string& baseName) const
{
    if (FileNameFor(0, baseName) == baseName)
        return false;  // one file: creating it new is the whole test
    const std::string host = HostPathToCreate(baseName.c_str());
    const size_t slash = host.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : host.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? host : host.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    if (dot == std::string::npos)
        dot = name.size();
    // For "News.ts" this matches "News_" plus eight digits plus ".ts", 16 characters in all:
    // "News_00000007.ts" counts as an earlier series, "News_7.ts" does not.
    const std::string prefix = name.substr(0, dot) + "_";
    const std::string extension = name.substr(dot);
    DIR* dir = opendir(folder.c_str());
    // A folder that cannot be listed counts as having no series; opening the file then decides.
    if (dir == nullptr)
        return false;
    bool found = false;
    size_t visited = 0;
    for (dirent* entry = readdir(dir); entry != nullptr && !found && visited < kMaxFolderEntries;
         entry = readdir(dir), ++visited) {
        const std::string candidate = entry->d_name;
        if (candidate.size() != prefix.size() + kFileCounterDigits + extension.size() ||
            candidate.compare(0, prefix.size(), prefix) != 0 ||
            candidate.compare(candidate.size() - extension.size(), std::string::npos, extension) != 0)
            continue;
        const std::string counter = candidate.substr(prefix.size(), kFileCounterDigits);
        found = counter.find_first_not_of("0123456789") == std::string::npos;
    }
    closedir(dir);
    return found;
}

std::shared_ptr<CRecorderFile> CRecorderProcessor::ClaimFirstFile(time_t now)
{
    // Kept so that a later copy number is built from the same date and time as the first file.
    m_nameTime = now;
    for (m_nameCopy = 1; m_nameCopy <= kMaxNameCopies; ++m_nameCopy) {
        m_baseName = BaseNameFor(m_nameTime);
        // The last copy number skips the series test and depends only on whether its file can be
        // created.
        if (m_nameCopy < kMaxNameCopies && SeriesExists(m_baseName))
            continue;
        bool nameTaken = false;
        std::shared_ptr<CRecorderFile> file = OpenFile(FileNameFor(m_fileNumber), nameTaken);
        if (file)
            return file;
        // Another name would not help against a full disk or a missing folder.
        if (!nameTaken)
            return nullptr;
    }
    m_nameCopy = 1;
    return nullptr;
}

std::shared_ptr<CRecorderFile> CRecorderProcessor::ClaimSplitFile()
{
    for (;;) {
        bool nameTaken = false;
        std::shared_ptr<CRecorderFile> file = OpenFile(FileNameFor(m_fileNumber), nameTaken);
        // SeriesExists is not asked here, since it would find this recording's own earlier files.
        if (file || !nameTaken || m_nameCopy >= kMaxNameCopies)
            return file;
        // Another file has the name: the recording goes on under the next copy number.
        ++m_nameCopy;
        m_baseName = BaseNameFor(m_nameTime);
    }
}

void CRecorderProcessor::LogCopyTaken(int wantedCopy, const std::string& path)
{
    if (m_nameCopy == wantedCopy)
        return;
    const int copy = m_nameCopy;
    // BaseNameFor reads m_nameCopy, so the wanted number is put in for one call and the real one
    // restored after it.
    m_nameCopy = wantedCopy;
    const std::string wanted = FileNameFor(m_fileNumber, BaseNameFor(m_nameTime));
    m_nameCopy = copy;
    Log("Recorder: %s, %s exists, recording to %s", m_recorderName.c_str(), wanted.c_str(), path.c_str());
}

void CRecorderProcessor::StartRecording(size_t item, time_t now)
{
    StopRecording();
    m_fileNumber = 0;
    const CRecorderSchedule& schedule = m_schedules[item];
    // The plan is a copy, so editing the schedule does not change a recording that is already
    // running.
    m_plan.folder = schedule.OutputPath;
    m_plan.name = schedule.Name;
    m_plan.scheduleMode = schedule.ScheduleMode;
    m_plan.recordMode = schedule.RecordMode;
    m_plan.fileMode = schedule.FileMode;
    m_plan.totalFiles = schedule.TotalFiles;
    m_plan.autoEraseFiles = schedule.AutoEraseFiles;
    m_plan.duration = schedule.Duration;
    m_plan.sizeLimit = static_cast<uint64_t>(std::max(schedule.FileSizeMB, 0)) * kBytesPerMegabyte;
    m_filesWritten.clear();
    // The name is claimed before anything else is made, so that no other
    // recorder can take it meanwhile.
    std::shared_ptr<CRecorderFile> file = ClaimFirstFile(now);
    if (!file) {
        Notify("Recorder: Could not open output file!");
        return;
    }
    m_fileName = file->Path();
    LogCopyTaken(1, m_fileName);
    if (m_plan.autoEraseFiles)
        m_filesWritten.push_back(m_fileName);
    // Must come before SwitchFile: once the file is current, packets arrive, and without free
    // buffers they would be lost.
    MakeWriteBuffers();
    m_fileOpenedMs = m_clock->TickMs();
    Log("Recorder Started, Item: %s", m_fileName.c_str());
    SwitchFile(std::move(file));
}

void CRecorderProcessor::MakeWriteBuffers()
{
    size_t missing = 0;
    {
        CLockHold lock(m_stateLock);
        // Buffers are kept between recordings, so normally only the first start allocates. If
        // memory ran short, the next start tries again for the rest.
        missing = kWriteBufferCount - m_buffersMade;
    }
    // The input thread never allocates; the buffers are made and touched here,
    // outside the lock, so that its copies never fault pages in either.
    std::vector<std::unique_ptr<uint8_t[]>> made;
    for (size_t i = 0; i < missing; ++i) {
        std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kWriteBufferBytes]);
        if (!buffer)
            break;
        std::memset(buffer.get(), 0, kWriteBufferBytes);
        made.push_back(std::move(buffer));
    }
    CLockHold lock(m_stateLock);
    m_buffersMade += made.size();
    for (auto& buffer : made)
        m_freeBuffers.push_back(std::move(buffer));
}

void CRecorderProcessor::SplitRecording(time_t now)
{
    if (IsWallClockKind()) {
        // Files split by the wall clock are named after their own start time, not that of the
        // recording.
        m_nameTime = now;
        m_baseName = BaseNameFor(m_nameTime);
    }
    std::string deleteAfterSwitch;
    if (m_plan.autoEraseFiles) {
        // Makes room before the new name is added: with a total of 3 and three names listed, the
        // oldest goes and the list is back at three. With a total of 1 the oldest is the running
        // file itself.
        if (!m_filesWritten.empty() && m_filesWritten.size() >= static_cast<size_t>(std::max(m_plan.totalFiles, 0))) {
            const std::string oldest = m_filesWritten.front();
            m_filesWritten.pop_front();
            // The running file is deleted only once it is closed.
            if (oldest == CurrentFileName())
                deleteAfterSwitch = oldest;
            else
                DeleteFileA(oldest.c_str());
        }
    }
    const int copy = m_nameCopy;
    std::shared_ptr<CRecorderFile> file = ClaimSplitFile();
    if (!file) {
        // Closes the running file and leaves none current, which ends the recording.
        SwitchFile(nullptr);
        ClearStartedFlags();
        Notify("Could not open output file!");
        return;
    }
    m_fileName = file->Path();
    LogCopyTaken(copy, m_fileName);
    if (m_plan.autoEraseFiles)
        m_filesWritten.push_back(m_fileName);
    m_fileOpenedMs = m_clock->TickMs();
    Log("Recorder Started, Item: %s", m_fileName.c_str());
    // Returns only after the old file's close job has run, so the delete below meets a closed
    // file.
    SwitchFile(std::move(file));
    if (!deleteAfterSwitch.empty())
        DeleteFileA(deleteAfterSwitch.c_str());
}

void CRecorderProcessor::SwitchFile(std::shared_ptr<CRecorderFile> file)
{
    {
        // Sealing, queueing the close and changing the file happen under one lock, so each packet
        // belongs wholly to the old file or the new one, and the close comes after the old file's
        // last buffer.
        CLockHold lock(m_stateLock);
        SealBufferLocked();
        if (m_currentFile)
            m_queue.push_back({nullptr, 0, m_currentFile});
        m_currentFile = std::move(file);
        m_bytesInFile = 0;
        m_recording.store(m_currentFile != nullptr, std::memory_order_release);
    }
    // The closed file is complete on disk before anything else happens to it.
    FlushWrites();
}

void CRecorderProcessor::EndRecording()
{
    Log("Recording stopped");
    StopRecording();
}

void CRecorderProcessor::StopRecording()
{
    // Harmless when nothing is recording: with no current file, no close is queued.
    SwitchFile(nullptr);
    ClearStartedFlags();
    const uint64_t dropped = m_droppedPackets.load();
    if (dropped != m_droppedReported)
        Log("Recorder: %s, %llu packets lost: the disk was too slow", m_recorderName.c_str(),
            static_cast<unsigned long long>(dropped - m_droppedReported));
    // Remembers the running total, so each report covers only new losses: 500 dropped with 350
    // already reported logs 150.
    m_droppedReported = dropped;
}

void CRecorderProcessor::ClearStartedFlags()
{
    for (CScheduleRunState& state : m_runStates)
        state.started = false;
}

std::string CRecorderProcessor::CurrentFileName() const
{
    CLockHold lock(m_stateLock);
    // Returns a copy, so the caller keeps no reference to the file once the lock is gone.
    return m_currentFile ? m_currentFile->Path() : std::string();
}

void CRecorderProcessor::Log(const char* format, ...)
{
    char text[kLogTextSize];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    // The finished text goes in as an argument, so a "%" in a file name is not read as a format
    // code. Text beyond 511 characters is cut.
    PostLogEntry(nullptr, UM_LOG_ENTRY, kLogMessage, kNoPid, 0, 0, 0, "%s", text);
}

void CRecorderProcessor::Notify(const std::string& text)
{
    // Recording failures are reported with m_scheduleLock held, so a slow notifier holds up passes
    // and Stop.
    if (m_notifier) {
        m_notifier(text);
        return;
    }
    MessageBoxA(nullptr, text.c_str(), nullptr, MB_OK | MB_ICONERROR);
}
