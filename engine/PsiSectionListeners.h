// The callbacks that watch the complete sections of an input, PID by PID, before
// the table parsers see them (the MIP payloads of PID 0x15 included).
//
// Thread contract: Add, Remove and Clear may come from any thread; the input
// thread calls Notify. Everything runs under the listener lock, the callbacks
// included, and the input never holds its PSI lock meanwhile: a callback may take
// the PSI lock, but must not add or remove listeners of another input's list
// while that input's thread may be notifying (lock order).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/Kernel.h"

// (PID, listener kind, the entry's integer argument, bytes, length, the entry's context).
using SectionListenerCallback = void (*)(int pid, int kind, int argument, const uint8_t* data, size_t length,
                                         void* context);

class CSectionListeners {
public:
    static constexpr int kSectionKind = 3;
    static constexpr size_t kMaxListeners = 256;

    CSectionListeners();
    ~CSectionListeners();
    CSectionListeners(const CSectionListeners&) = delete;
    CSectionListeners& operator=(const CSectionListeners&) = delete;

    // Only the section kind is offered; false for any other kind, a null callback,
    // a PID outside 0..0x1FFF or a full list.
    bool Add(int pid, int kind, int argument, SectionListenerCallback callback, void* context);
    // Removes every entry of this PID with this callback and context; false when none.
    bool Remove(int pid, SectionListenerCallback callback, void* context);
    void Clear();
    bool Empty() const { return m_count.load(std::memory_order_acquire) == 0; }
    // Calls every section listener of `pid`.
    void Notify(int pid, const uint8_t* data, size_t length);

private:
    struct CEntry {
        int pid;
        int kind;
        int argument;
        SectionListenerCallback callback;
        void* context;
    };

    mutable CRITICAL_SECTION m_lock;
    std::vector<CEntry> m_entries;
    std::atomic<size_t> m_count{0};
};
