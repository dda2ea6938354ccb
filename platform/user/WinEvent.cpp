/*
 * Keeps raised accessibility events in one process-wide, mutex-guarded queue, oldest first, until
 * a reader takes or clears them; taking copies and empties under one lock, so no event slips in
 * between and gets lost.
 */
#include "platform/user/WinEvent.h"

#include <deque>
#include <mutex>

namespace marlevo::user {
namespace {

constexpr size_t kMaxRecords = 4096;

struct Recorder {
    std::mutex lock;
    std::deque<WinEventRecord> records;
};

Recorder& Events()
{
    // Allocated once and not deleted, so an event raised during static destruction still finds a
    // live lock.
    static auto* recorder = new Recorder;
    return *recorder;
}

}  // namespace

std::vector<WinEventRecord> TakeWinEvents()
{
    Recorder& recorder = Events();
    std::lock_guard guard(recorder.lock);
    std::vector<WinEventRecord> taken(recorder.records.begin(), recorder.records.end());
    recorder.records.clear();
    return taken;
}

void ResetWinEvents()
{
    Recorder& recorder = Events();
    std::lock_guard guard(recorder.lock);
    recorder.records.clear();
}

}  // namespace marlevo::user

void NotifyWinEvent(DWORD event, HWND window, LONG objectId, LONG childId)
{
    auto& recorder = marlevo::user::Events();
    std::lock_guard guard(recorder.lock);
    // Makes room before adding, so the queue holds at most 4096 records.
    if (recorder.records.size() >= marlevo::user::kMaxRecords)
        recorder.records.pop_front();
    recorder.records.push_back({event, window, objectId, childId});
}
