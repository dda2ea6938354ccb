// The PID records of an input, each made the first time its PID is written
// to: an input that carries a few dozen PIDs holds a few dozen records, not
// one for each of the 8192 PIDs.
//
// Threading: the input's thread makes records as packets and tables arrive,
// the panes' thread as it classifies streams under the PSI lock; a record is
// published once (a slot goes from empty to its record and stays so until the
// table goes), so a writer never waits and a reader needs no lock. A reader
// of a PID that has no record yet sees a record as it is at creation.
#pragma once

#include <atomic>
#include <memory>

#include "engine/PidRecord.h"

class CPidRecordTable {
public:
    CPidRecordTable();
    ~CPidRecordTable();
    CPidRecordTable(const CPidRecordTable&) = delete;
    CPidRecordTable& operator=(const CPidRecordTable&) = delete;

    // The PID's record (0 <= pid < kPidCount), made at first use.
    CPidRecord& operator[](int pid)
    {
        CPidRecord* record = m_slots[pid].load(std::memory_order_acquire);
        return record != nullptr ? *record : Make(pid);
    }
    // The PID's record, or one as it is at creation while it has none.
    const CPidRecord& operator[](int pid) const
    {
        const CPidRecord* record = m_slots[pid].load(std::memory_order_acquire);
        return record != nullptr ? *record : Unmade();
    }
    // Calls visit(pid, record) for each record made so far, in PID order.
    template <class Visit>
    void ForEachMade(Visit&& visit)
    {
        for (int pid = 0; pid < kPidCount; ++pid)
            if (CPidRecord* record = m_slots[pid].load(std::memory_order_acquire))
                visit(pid, *record);
    }

private:
    [[gnu::noinline]] CPidRecord& Make(int pid);
    static const CPidRecord& Unmade();

    std::unique_ptr<std::atomic<CPidRecord*>[]> m_slots;
};
