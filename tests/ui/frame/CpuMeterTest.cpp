// The status bar's processor meter over a replaced processor query: the
// meter finds the query by name in "ntdll.dll", sums the processors' times
// and gives the share of time that was not idle between two samples.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/base/SystemProfile.h"
#include "platform/base/VirtualModules.h"
#include "ui/frame/CpuMeter.h"

namespace {

using Record = SYSTEM_PROCESSOR_PERFORMANCE_INFORMATION;

// What the replaced query answers next.
struct ScriptedQuery {
    // The answer holds these records as they are; their number also sets the length it reports.
    std::vector<Record> records;
    NTSTATUS status = STATUS_SUCCESS;
    ULONG extraBytes = 0;  // added to the reported length
    // Counts each request, the refused ones too.
    int calls = 0;
};
// Global because the query is a plain function with no parameter through which a test could hand
// it state.
ScriptedQuery g_query;

// Stands in for the system's query. It refuses in a fixed order: a wrong information class, then
// the scripted failure, then a buffer that is too small. A refusal writes neither the buffer nor
// the length.
NTSTATUS ScriptedNtQuery(SYSTEM_INFORMATION_CLASS informationClass, LPVOID information, ULONG length,
                         ULONG* returnLength)
{
    ++g_query.calls;
    if (informationClass != SystemProcessorPerformanceInformation)
        return STATUS_INVALID_INFO_CLASS;
    if (g_query.status != STATUS_SUCCESS)
        return g_query.status;
    const auto bytes = static_cast<ULONG>(g_query.records.size() * sizeof(Record));
    if (bytes > length)
        return STATUS_INFO_LENGTH_MISMATCH;
    std::memcpy(information, g_query.records.data(), bytes);
    *returnLength = bytes + g_query.extraBytes;
    return STATUS_SUCCESS;
}

// Goes through void (*)() because compilers may warn about a direct cast between unrelated
// function pointer types.
FARPROC AsExport(CCpuMeter::QueryFunction function)
{
    using Untyped = void (*)();
    return reinterpret_cast<FARPROC>(reinterpret_cast<Untyped>(function));
}

int MachineProcessors()
{
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return static_cast<int>(info.dwNumberOfProcessors);
}

// Every processor at the same start: idle 1000, kernel 1500 (idle included), user 500.
std::vector<Record> StartTimes(int processors)
{
    std::vector<Record> records(static_cast<size_t>(processors));
    for (Record& r : records) {
        r.IdleTime.QuadPart = 1000;
        r.KernelTime.QuadPart = 1500;
        r.UserTime.QuadPart = 500;
        r.InterruptCount = 7;
    }
    return records;
}

class CpuMeterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The script must be ready before a test makes a meter, since the constructor already
        // takes a sample.
        g_query = ScriptedQuery{};
        g_query.records = StartTimes(MachineProcessors());
        RegisterVirtualExport("ntdll.dll", "NtQuerySystemInformation", AsExport(&ScriptedNtQuery));
    }
    void TearDown() override
    {
        // Registered exports outlast the test, so the real query is put back; otherwise later
        // tests would still get scripted answers.
        RegisterVirtualExport("ntdll.dll", "NtQuerySystemInformation", AsExport(&NtQuerySystemInformation));
        ResetSystemProfile();
    }
};

TEST_F(CpuMeterTest, FindsTheQueryByNameAndTakesAFirstSample)
{
    CCpuMeter meter;
    EXPECT_TRUE(meter.HasQuery());
    EXPECT_EQ(meter.GetProcessorCount(), MachineProcessors());
    EXPECT_EQ(g_query.calls, 1) << "the first sample is taken when the meter is made";
}

TEST_F(CpuMeterTest, LoadOfKnownTimesRoundedToAWholePercent)
{
    // Times passed between two samples (100 ns units), summed over the processors;
    // the kernel time given here excludes idle time.
    struct Case {
        const char* why;
        LONGLONG idle, kernel, user;
        int percent;
    };
    // In the first row 100 + 270 of 1000 units are busy, which is 37 %. The next two rows sit on
    // either side of the rounding limit: 365 of 1000 gives 37, 364 gives 36.
    const Case cases[] = {
        {"a third busy in the kernel, the rest in user time", 630, 100, 270, 37},
        {"36.5 % rounds up", 635, 100, 265, 37},
        {"36.4 % rounds down", 636, 100, 264, 36},
        {"only idle", 1000, 0, 0, 0},
        {"never idle", 0, 300, 700, 100},
        {"busy in the kernel only", 250, 750, 0, 75},
    };
    for (const Case& c : cases) {
        // Each case starts from the same times with a new meter, so its first sample is the
        // baseline and only the times added below count.
        g_query.records = StartTimes(MachineProcessors());
        CCpuMeter meter;
        // The time passes on the last processor: every processor enters the sum.
        Record& last = g_query.records.back();
        last.IdleTime.QuadPart += c.idle;
        // In the first case kernel time grows by 730 and user time by 270, 1000 in total. Of that
        // 630 is idle, which leaves 370 busy.
        last.KernelTime.QuadPart += c.idle + c.kernel;  // the query reports kernel time with idle time
        last.UserTime.QuadPart += c.user;
        const std::optional<int> percent = meter.SamplePercent();
        ASSERT_TRUE(percent.has_value()) << c.why;
        EXPECT_EQ(*percent, c.percent) << c.why;
        const double exact = 100.0 * double(c.kernel + c.user) / double(c.idle + c.kernel + c.user);
        // The load stays unrounded: 36.5 here where SamplePercent gives 37.
        EXPECT_DOUBLE_EQ(meter.GetLoad(), exact) << c.why;
    }
}

TEST_F(CpuMeterTest, EqualSamplesLeaveTheShownFiguresAsTheyWere)
{
    CCpuMeter meter;
    // The constructor sampled the same records, so the total time between the samples is 0 and no
    // share can be formed. The result is empty, not 0.
    EXPECT_FALSE(meter.SamplePercent().has_value()) << "no time passed: nothing new to show";
    EXPECT_TRUE(std::isnan(meter.GetLoad()));
    // The 50 units of kernel time are all idle, so 100 units passed in total and 50 of them were
    // busy.
    g_query.records.front().UserTime.QuadPart += 50;
    g_query.records.front().IdleTime.QuadPart += 50;
    g_query.records.front().KernelTime.QuadPart += 50;
    EXPECT_EQ(meter.SamplePercent(), 50) << "the next refresh with time passed shows the load again";
}

TEST_F(CpuMeterTest, AnswersTheMeterCannotUseShowZero)
{
    struct Case {
        const char* why;
        int recordDelta;  // records answered beyond (or short of) the processor count
        ULONG extraBytes;
        NTSTATUS status;
    };
    const Case cases[] = {
        {"one record more than processors", +1, 0, STATUS_SUCCESS},
        {"a length that is no whole number of records", 0, 20, STATUS_SUCCESS},
        {"the query fails", 0, 0, STATUS_UNSUCCESSFUL},
        {"more processors than the buffer holds", CCpuMeter::kMaxProcessors + 1, 0, STATUS_SUCCESS},
    };
    for (const Case& c : cases) {
        g_query = ScriptedQuery{};
        g_query.records = StartTimes(MachineProcessors());
        // Made while the answers are still good, so the meter has a valid baseline and only the
        // second answer is unusable.
        CCpuMeter meter;
        g_query.records = StartTimes(MachineProcessors() + c.recordDelta);
        // User time moves on in each record, so a meter that accepted the answer would show a load
        // above 0.
        for (Record& r : g_query.records)
            r.UserTime.QuadPart += 100;
        g_query.extraBytes = c.extraBytes;
        g_query.status = c.status;
        EXPECT_FALSE(meter.Sample()) << c.why;
        // An unusable answer gives the value 0, unlike equal samples, which give no value at all.
        EXPECT_EQ(meter.SamplePercent(), 0) << c.why;
    }
    // With a single processor one record fewer would be an empty answer, so this case needs at
    // least two. Here the constructor's own sample is already short.
    if (MachineProcessors() > 1) {
        g_query = ScriptedQuery{};
        g_query.records = StartTimes(MachineProcessors() - 1);
        CCpuMeter meter;
        EXPECT_EQ(meter.SamplePercent(), 0) << "one record fewer than processors";
    }
}

TEST_F(CpuMeterTest, WithoutTheQueryOrAfterReleaseNothingIsSampled)
{
    WithholdExport("ntdll.dll", "NtQuerySystemInformation");
    CCpuMeter missing;
    EXPECT_FALSE(missing.HasQuery());
    EXPECT_EQ(g_query.calls, 0);
    EXPECT_EQ(missing.SamplePercent(), 0);
    ResetSystemProfile();

    CCpuMeter meter;
    meter.Release();
    // Read after Release, so the comparison below catches only calls made by a released meter.
    const int calls = g_query.calls;
    EXPECT_FALSE(meter.Sample());
    EXPECT_EQ(meter.SamplePercent(), 0);
    EXPECT_EQ(g_query.calls, calls) << "a released meter no longer asks the system";
}

// Uses no fixture, so no script is registered and the meter works with the system's real query.
TEST(CpuMeterOnTheMachine, SamplesOneRecordPerProcessorFromTheSystem)
{
    CCpuMeter meter;
    ASSERT_TRUE(meter.HasQuery());
    EXPECT_TRUE(meter.Sample()) << "the system's own query answers every processor";
    const double load = meter.GetLoad();
    // NaN is accepted because the two samples may be so close together that no processor time was
    // counted between them.
    EXPECT_TRUE(std::isnan(load) || (load >= 0.0 && load <= 100.0)) << load;
}

}  // namespace
