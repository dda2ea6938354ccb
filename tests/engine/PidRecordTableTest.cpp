// The PID records made on first use: a PID nobody wrote to reads as a record
// at creation and costs nothing, the records made are the ones visited, and
// threads making the same record at once end with one.
#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "engine/PidRecordTable.h"
#include "engine/TSInputContainer.h"

namespace {

// Counting goes through ForEachMade, which visits existing records and makes none, so a test can
// count before and after a step without changing the result.
int MadeCount(CPidRecordTable& table)
{
    int count = 0;
    table.ForEachMade([&count](int, CPidRecord&) { ++count; });
    return count;
}

TEST(PidRecordTable, APidNobodyWroteToReadsAsARecordAtCreation)
{
    CPidRecordTable table;
    // The const reference selects the reading operator[]. Indexing the table itself selects the
    // one that makes a record, which would spoil the count of 0 below.
    const CPidRecordTable& reader = table;
    const CPidRecord& unseen = reader[0x1FFF];
    EXPECT_EQ(unseen.name, "Unknown");
    EXPECT_EQ(unseen.kind, kPidKindUnknown);
    EXPECT_EQ(unseen.owningProgram, -1);
    EXPECT_EQ(unseen.presence, 0);
    EXPECT_EQ(unseen.lastScrambling, -1);
    EXPECT_EQ(MadeCount(table), 0) << "reading makes nothing";

    // The higher PID is written first, so the visiting order 0x20, 0x100 can only come from PID
    // order and not from the order of creation.
    table[0x100].presence = 1;
    table[0x20].name = "Video";
    EXPECT_EQ(reader[0x100].presence, 1) << "readers see what was written";
    EXPECT_EQ(&reader[0x20], &table[0x20]) << "one record per PID";
    std::vector<int> visited;
    table.ForEachMade([&visited](int pid, CPidRecord&) { visited.push_back(pid); });
    EXPECT_EQ(visited, (std::vector<int>{0x20, 0x100})) << "the records made, in PID order";
}

TEST(PidRecordTable, ThreadsMakingTheSameRecordsEndWithOneEach)
{
    constexpr int kThreads = 4;
    constexpr int kPids = 256;
    CPidRecordTable table;
    // The outer vector has its full size before a thread starts, and each thread appends only to
    // its own inner vector, so the table is the only object the threads contend for.
    std::vector<std::vector<CPidRecord*>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&table, &seen, t] {
            for (int pid = 0; pid < kPids; ++pid)
                seen[size_t(t)].push_back(&table[pid]);
        });
    for (std::thread& thread : threads)
        thread.join();
    // The lists hold addresses. Equal lists mean that each PID gave all threads the same record,
    // and the count below shows that no others were made.
    for (int t = 1; t < kThreads; ++t)
        EXPECT_EQ(seen[size_t(t)], seen[0]) << "thread " << t;
    EXPECT_EQ(MadeCount(table), kPids);
}

TEST(PidRecordTable, AnInputThatSawNothingHoldsOnlyItsNamedRecords)
{
    CTSInputContainer input(nullptr, "Idle");
    EXPECT_EQ(MadeCount(input.PidRecords()), 3) << "PAT, NIT and SDT";
    EXPECT_EQ(input.Pid(0x0011).name, "SDT");
    // as_const picks the reading overload, so asking about a PID without a record leaves the count
    // at 3.
    EXPECT_EQ(std::as_const(input).Pid(0x0200).name, "Unknown");
    EXPECT_EQ(MadeCount(input.PidRecords()), 3);
}

}  // namespace
