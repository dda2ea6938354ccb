// Recorder: writes the stream that reaches its output into ".ts" files as its
// schedule items fall due, split and rotated by duration, size or wall-clock
// period; optionally delayed by a pre-record buffer and filtered by PID. A
// filter processor that drops every packet from the output itself.
//
// Thread contract:
// - Settings (the public m_ fields, the clock, notifier and bit-rate lookup)
//   are written by the controlling thread while the recorder is stopped.
// - Init, Stop and Release run on the controlling thread. Stop and Release
//   end the recording (every buffered byte is written and the file closed),
//   then wake and join the recorder's thread.
// - ProcessPacket runs on the input thread. It only copies the packet into
//   the current 4 MB buffer under m_stateLock; a full buffer is queued, and
//   the recorder's thread writes it to disk. When the disk falls so far
//   behind that no buffer is free, packets are dropped and counted; the input
//   thread never waits for the disk.
// - The recorder's thread runs the schedule passes (starts, splits, ends)
//   and the disk writes. A test may run a pass from its own thread.
// - Lock order: m_scheduleLock (passes, recording state), then m_writeLock
//   (disk writes and closes, in queue order), then m_stateLock (buffers,
//   queue, current file). The input thread takes m_stateLock alone.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Locks.h"
#include "engine/ProcessorGlobal.h"
#include "processors/RecorderClock.h"
#include "processors/RecorderPidTable.h"
#include "processors/RecorderSchedule.h"
#include "processors/RecorderScheduleRules.h"

class CRecorderFile;
class CRecorderPrebuffer;

class CRecorderProcessor : public CProcessorGlobal {
public:
    static constexpr size_t kPacketSize = 188;
    // Whole packets in one 4 MB buffer; the disk sees writes of this size.
    static constexpr size_t kWriteBufferBytes = (4194304 / kPacketSize) * kPacketSize;
    static constexpr size_t kWriteBufferCount = 4;
    static constexpr int kPassIntervalMs = 500;
    static constexpr uint64_t kBytesPerMegabyte = 1000000;

    // Receives the texts that need the operator's attention ("Could not open
    // output file!"); called on the recorder's thread, must not block. The
    // default shows them as an error message box, which from the recorder's
    // thread reaches the operator through the log without waiting.
    using Notifier = std::function<void(const std::string& text)>;
    // Current bit rate of an input by ID, 0 while unknown. Without a lookup
    // the pre-record buffer measures at once.
    using InputBitrateLookup = std::function<double(int inputId)>;

    CRecorderProcessor();
    ~CRecorderProcessor() override;

    void SetClock(IRecorderClock* clock);  // null: the system clock
    void SetNotifier(Notifier notifier);
    void SetInputBitrateLookup(InputBitrateLookup lookup);
    // The caller runs every schedule pass itself (RunSchedulePass); the
    // recorder's thread then only writes. For tests that move a fake clock.
    void SetPassesByCaller(bool byCaller) { m_passesByCaller = byCaller; }

    void Init(CDVBOutputContainer* owner) override;
    void Release() override;
    void Stop() override;
    int ProcessPacket(int sourceInputId, TSPacketHeader* header, uint64_t packetNumber, uint8_t* packet, int length,
                      COutputPlugin* sink, bool flag) override;

    // One pass of the recorder's thread: ends, splits and rotates the running
    // recording, then starts the items that fell due since the last pass.
    void RunSchedulePass();
    // Writes the buffers queued so far to disk, and closes the files that
    // were done with before them (the recorder's thread does this on its own
    // whenever a buffer fills).
    void FlushWrites();

    bool IsRecording() const { return m_recording.load(); }
    std::string CurrentFileName() const;
    uint64_t DroppedPackets() const { return m_droppedPackets.load(); }

    // Settings.
    std::string m_recorderName = "No Name";
    int m_recorderBuffer = 0;  // seconds of pre-record buffer, 0 = none
    bool m_dropNullPackets = false;
    bool m_positivePidFilter = false;
    std::string m_pidFilter;
    std::vector<CRecorderSchedule> m_schedules;

private:
    struct CWriteJob {
        std::unique_ptr<uint8_t[]> buffer;  // null: close the file
        size_t bytes = 0;
        std::shared_ptr<CRecorderFile> file;
    };

    // The copy of the item that started the running recording.
    struct CRecordingPlan {
        std::string folder;
        std::string name;
        int scheduleMode = 0;
        int recordMode = 0;
        int fileMode = 0;
        int totalFiles = 0;
        bool autoEraseFiles = false;
        int duration = 0;
        uint64_t sizeLimit = 0;
    };

    // Recorder's thread (or a test) with m_scheduleLock held.
    void CheckSplit(time_t now) REQUIRES(m_scheduleLock);
    void StartDueItems(time_t now) REQUIRES(m_scheduleLock);
    void StartRecording(size_t item, time_t now) REQUIRES(m_scheduleLock);
    void StopRecording() REQUIRES(m_scheduleLock);
    void EndRecording() REQUIRES(m_scheduleLock);
    void SplitRecording(time_t now) REQUIRES(m_scheduleLock);
    void EndAfterWriteFailure() REQUIRES(m_scheduleLock);
    bool IsWallClockKind() const REQUIRES(m_scheduleLock);
    void ClearStartedFlags() REQUIRES(m_scheduleLock);
    // The item's name for `now`, with the recording's copy number ("-2"...).
    std::string BaseNameFor(time_t now) const REQUIRES(m_scheduleLock);
    std::string FileNameFor(uint64_t number) const REQUIRES(m_scheduleLock);
    std::string FileNameFor(uint64_t number, const std::string& baseName) const REQUIRES(m_scheduleLock);
    // Creates the file new; null when it cannot, `nameTaken` telling that
    // another file has the name.
    std::shared_ptr<CRecorderFile> OpenFile(const std::string& path, bool& nameTaken) REQUIRES(m_scheduleLock);
    // A recording never writes into another's file (an earlier run of the
    // same day, a second recorder of the same name): its first file takes
    // the first copy number whose name is free and whose numbered files do
    // not exist; the copy number stays with it across every split.
    std::shared_ptr<CRecorderFile> ClaimFirstFile(time_t now) REQUIRES(m_scheduleLock);
    // The current file number's file; when its name is taken, the recording
    // moves to the next free copy number rather than share it.
    std::shared_ptr<CRecorderFile> ClaimSplitFile() REQUIRES(m_scheduleLock);
    // True when numbered files of the base name exist: an earlier recording's.
    bool SeriesExists(const std::string& baseName) const REQUIRES(m_scheduleLock);
    // Logs the move to another copy number than `wantedCopy`.
    void LogCopyTaken(int wantedCopy, const std::string& path) REQUIRES(m_scheduleLock);
    void MakeWriteBuffers() REQUIRES(m_scheduleLock);
    // Makes `file` (null: none) the one new packets go to; the previous file
    // gets what the current buffer holds and is then closed, in queue order.
    void SwitchFile(std::shared_ptr<CRecorderFile> file) REQUIRES(m_scheduleLock) EXCLUDES(m_stateLock);

    // Input thread, m_stateLock held.
    void AppendPacketLocked(const uint8_t* packet) REQUIRES(m_stateLock);
    void SealBufferLocked() REQUIRES(m_stateLock);

    void StartThread() EXCLUDES(m_stateLock);
    void StopThread() EXCLUDES(m_stateLock);
    void ThreadLoop() EXCLUDES(m_stateLock, m_scheduleLock, m_writeLock);
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Notify(const std::string& text);

    IRecorderClock* m_clock;
    CSystemRecorderClock m_systemClock;
    Notifier m_notifier;
    InputBitrateLookup m_bitrateLookup;
    CRecorderPidTable m_pidTable;
    bool m_passesByCaller = false;

    // Input thread only.
    std::unique_ptr<CRecorderPrebuffer> m_prebuffer;
    uint8_t m_nullPacket[kPacketSize];

    CLock m_scheduleLock ACQUIRED_BEFORE(m_writeLock);
    std::vector<CScheduleRunState> m_runStates GUARDED_BY(m_scheduleLock);  // one per schedule item
    CRecordingPlan m_plan GUARDED_BY(m_scheduleLock);
    std::string m_baseName GUARDED_BY(m_scheduleLock);
    int m_nameCopy GUARDED_BY(m_scheduleLock) = 1;     // 1: the item's own name, else "-<copy>" added
    time_t m_nameTime GUARDED_BY(m_scheduleLock) = 0;  // the time the base name was made for
    std::string m_fileName GUARDED_BY(m_scheduleLock);
    uint64_t m_fileNumber GUARDED_BY(m_scheduleLock) = 0;
    uint64_t m_fileOpenedMs GUARDED_BY(m_scheduleLock) = 0;
    std::deque<std::string> m_filesWritten GUARDED_BY(m_scheduleLock);  // with AutoEraseFiles
    time_t m_lastPassTime GUARDED_BY(m_scheduleLock) = 0;
    bool m_passedOnce GUARDED_BY(m_scheduleLock) = false;
    uint64_t m_droppedReported GUARDED_BY(m_scheduleLock) = 0;  // dropped packets already logged

    // Serialises disk writes and closes, so they happen in queue order.
    CLock m_writeLock ACQUIRED_BEFORE(m_stateLock);

    mutable CLock m_stateLock;
    std::condition_variable m_wake;  // a buffer was queued, or stop
    std::shared_ptr<CRecorderFile> m_currentFile GUARDED_BY(m_stateLock);
    std::unique_ptr<uint8_t[]> m_currentBuffer GUARDED_BY(m_stateLock);
    size_t m_currentFill GUARDED_BY(m_stateLock) = 0;
    std::deque<CWriteJob> m_queue GUARDED_BY(m_stateLock);
    std::vector<std::unique_ptr<uint8_t[]>> m_freeBuffers GUARDED_BY(m_stateLock);
    size_t m_buffersMade GUARDED_BY(m_stateLock) = 0;
    uint64_t m_bytesInFile GUARDED_BY(m_stateLock) = 0;  // accepted for the current file
    bool m_stopRequested GUARDED_BY(m_stateLock) = false;

    std::atomic<bool> m_recording{false};
    std::atomic<bool> m_writeFailed{false};
    std::atomic<uint64_t> m_droppedPackets{0};
    std::thread m_thread;
};
