#include "engine/PidRecordTable.h"

CPidRecordTable::CPidRecordTable() : m_slots(new std::atomic<CPidRecord*>[kPidCount]())
{
}

CPidRecordTable::~CPidRecordTable()
{
    for (int pid = 0; pid < kPidCount; ++pid)
        delete m_slots[pid].load(std::memory_order_relaxed);
}

// Two threads may make the same record at once: the first to publish wins,
// the other drops its own and takes the winner's.
CPidRecord& CPidRecordTable::Make(int pid)
{
    auto made = std::make_unique<CPidRecord>();
    CPidRecord* expected = nullptr;
    if (m_slots[pid].compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel,
                                             std::memory_order_acquire))
        return *made.release();
    return *expected;
}

const CPidRecord& CPidRecordTable::Unmade()
{
    static const CPidRecord unmade;
    return unmade;
}
