/*
 * Stands in for the system's sound calls by writing down each request and reporting success. Both
 * calls build a record and append it to one process-wide list, which tests copy out or empty; a
 * single mutex guards it throughout.
 */
#include "platform/base/Sound.h"

#include <mutex>

namespace {

constexpr size_t kMaxRecords = 1000;  // a long-running process keeps the latest ones

struct Recorder {
    std::mutex lock;
    std::vector<SoundRecord> records;

    void Add(SoundRecord record)
    {
        std::lock_guard<std::mutex> guard(lock);
        // Dropping the oldest record before appending keeps the list at 1000 entries or fewer,
        // still in order.
        if (records.size() >= kMaxRecords) records.erase(records.begin());
        records.push_back(std::move(record));
    }
};

// Never destroyed: a player thread may still play while the process exits.
Recorder& TheRecorder()
{
    static Recorder* const recorder = new Recorder;
    return *recorder;
}

}  // namespace

BOOL PlaySoundA(LPCSTR sound, HMODULE, DWORD flags)
{
    SoundRecord record;
    record.flags = flags;
    if (sound != nullptr) {
        // SND_RESOURCE includes the SND_MEMORY bit: test it first.
        if ((flags & SND_RESOURCE) == SND_RESOURCE && (reinterpret_cast<ULONG_PTR>(sound) >> 16) == 0) {
            // A resource id travels in the pointer's value, with nothing above the low 16 bits, so
            // it must not be read as text: the value 101 is recorded as "#101".
            record.sound = "#" + std::to_string(static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(sound)));
        } else if ((flags & SND_RESOURCE) != SND_RESOURCE && (flags & SND_MEMORY) == SND_MEMORY) {
            record.sound = "<memory>";
        } else {
            record.sound = sound;
        }
    }
    TheRecorder().Add(std::move(record));
    return TRUE;
}

BOOL MessageBeep(UINT type)
{
    SoundRecord record;
    record.beep = true;
    record.type = type;
    TheRecorder().Add(std::move(record));
    return TRUE;
}

std::vector<SoundRecord> RecordedSounds()
{
    Recorder& recorder = TheRecorder();
    std::lock_guard<std::mutex> guard(recorder.lock);
    // The copy is made before the guard releases the lock, so the caller's list is unaffected by
    // later sounds.
    return recorder.records;
}

void ClearRecordedSounds()
{
    Recorder& recorder = TheRecorder();
    std::lock_guard<std::mutex> guard(recorder.lock);
    recorder.records.clear();
}
