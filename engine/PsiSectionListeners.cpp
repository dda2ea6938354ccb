/*
 * Keeps section callbacks in one list and calls those of a PID for each section passed to Notify.
 * Each change of the list runs under the lock and copies the new size to m_count before leaving
 * it. Notify reads that count first, so it takes no lock while the list is empty.
 */
#include "engine/PsiSectionListeners.h"

#include <algorithm>

namespace {

constexpr int kMaxPid = 0x1FFF;

}  // namespace

CSectionListeners::CSectionListeners() { InitializeCriticalSection(&m_lock); }

CSectionListeners::~CSectionListeners() { DeleteCriticalSection(&m_lock); }

bool CSectionListeners::Add(int pid, int kind, int argument, SectionListenerCallback callback, void* context)
{
    if (kind != kSectionKind || callback == nullptr || pid < 0 || pid > kMaxPid)
        return false;
    EnterCriticalSection(&m_lock);
    const bool room = m_entries.size() < kMaxListeners;
    if (room) {
        m_entries.push_back(CEntry{pid, kind, argument, callback, context});
        m_count.store(m_entries.size(), std::memory_order_release);
    }
    LeaveCriticalSection(&m_lock);
    return room;
}

bool CSectionListeners::Remove(int pid, SectionListenerCallback callback, void* context)
{
    EnterCriticalSection(&m_lock);
    const size_t before = m_entries.size();
    // Add accepts duplicates and the argument is not compared, so entries that differ only in
    // their argument go together.
    std::erase_if(m_entries, [&](const CEntry& entry) {
        return entry.pid == pid && entry.callback == callback && entry.context == context;
    });
    const bool removed = m_entries.size() != before;
    m_count.store(m_entries.size(), std::memory_order_release);
    LeaveCriticalSection(&m_lock);
    return removed;
}

void CSectionListeners::Clear()
{
    EnterCriticalSection(&m_lock);
    m_entries.clear();
    m_count.store(0, std::memory_order_release);
    LeaveCriticalSection(&m_lock);
}

void CSectionListeners::Notify(int pid, const uint8_t* data, size_t length)
{
    if (Empty())
        return;
    EnterCriticalSection(&m_lock);
    // Indexed: a callback may remove entries (its own included) through the recursive lock.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // Copied because the callback may erase entries, which would shift another entry into the
        // place a reference points to.
        const CEntry entry = m_entries[i];
        if (entry.pid == pid && entry.kind == kSectionKind)
            entry.callback(pid, entry.kind, entry.argument, data, length, entry.context);
    }
    LeaveCriticalSection(&m_lock);
}
