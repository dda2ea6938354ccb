// The lock that counts its writer's holds: readers keep what they made while the
// count stays, so every hold of the writer's counts, nested ones too, and no reader's.
#include <gtest/gtest.h>

#include <thread>

#include "core/Locks.h"
#include "core/WriterCountedLock.h"

namespace {

TEST(WriterCountedLock, CountsEveryHoldOfTheThreadThatMadeIt)
{
    CWriterCountedLock lock;
    EXPECT_EQ(lock.WriterHolds(), 0u);
    {
        CLockHold outer(lock);
        {
            CLockHold inner(lock);  // recursive, as the lists' own look-ups take it
        }
        EXPECT_EQ(lock.WriterHolds(), 1u);
    }
    EXPECT_EQ(lock.WriterHolds(), 2u);
}

TEST(WriterCountedLock, AnotherThreadsHoldsAreReadsAndNotCounted)
{
    CWriterCountedLock lock;
    std::thread reader([&] {
        for (int i = 0; i < 100; ++i) {
            CLockHold hold(lock);
        }
    });
    reader.join();
    EXPECT_EQ(lock.WriterHolds(), 0u);
}

// A reader that saw the count move sees what the writer changed before it.
TEST(WriterCountedLock, AReaderThatSeesTheCountMoveSeesTheChange)
{
    CWriterCountedLock lock;
    int guarded = 0;
    std::thread reader([&] {
        while (lock.WriterHolds() < 1000) {
            const uint64_t count = lock.WriterHolds();
            CLockHold hold(lock);
            EXPECT_GE(static_cast<uint64_t>(guarded), count);
        }
    });
    for (int i = 0; i < 1000; ++i) {
        CLockHold hold(lock);
        ++guarded;
    }
    reader.join();
    EXPECT_EQ(guarded, 1000);
}

}  // namespace
