/*
 * Checks the choice between taking over, handing back and doing nothing after a ping pass, against
 * one table shared by two tests. The first test asks the bare decision function; the second sends
 * the same rows through a role object and also counts its callbacks and reads its log. A changed
 * row therefore changes what both expect.
 */
#include <gtest/gtest.h>

#include <string>

#include "LogCapture.h"
#include "app/BackupRole.h"

namespace {

using enum PingPassResult;
using enum BackupAction;

struct DecisionRow {
    PingPassResult pass;
    bool startedByOperator;
    bool processingStarted;
    BackupAction expected;
    const char* why;
};

// Covers the three pass results listed here with both values of both flags, 3 x 2 x 2 = 12 rows.
// Only two rows act, both with the operator flag false.
const DecisionRow kDecisionTable[] = {
    {kHostDown, false, false, kStartAll, "main server silent, backup idle: take over"},
    {kHostDown, false, true, kNone, "already took over"},
    {kAllAnswered, false, true, kStopAll, "main server back: hand processing back"},
    {kAllAnswered, false, false, kNone, "main server up, backup idle: stay idle"},
    {kHostDown, true, false, kNone, "operator started processing: the pinger keeps out"},
    {kHostDown, true, true, kNone, "operator started processing: the pinger keeps out"},
    {kAllAnswered, true, true, kNone, "operator's processing is never stopped by the pinger"},
    {kAllAnswered, true, false, kNone, "operator flag wins over everything"},
    {kLocalError, false, false, kNone, "this machine could not ping: no verdict, no takeover"},
    {kLocalError, false, true, kNone, "this machine could not ping: processing stays as it is"},
    {kLocalError, true, false, kNone, "no verdict"},
    {kLocalError, true, true, kNone, "no verdict"},
};

TEST(BackupDecision, FollowsTheTableOfOperatorStartPassResultAndStartedFlag)
{
    for (const DecisionRow& row : kDecisionTable)
        EXPECT_EQ(DecideBackupAction(row.pass, row.startedByOperator, row.processingStarted), row.expected)
            << row.why << " (pass " << static_cast<int>(row.pass) << ", operator " << row.startedByOperator
            << ", started " << row.processingStarted << ")";
}

TEST(BackupRole, AnnouncesAndRunsTakeOverAndHandBackOnly)
{
    LogCapture log;
    int starts = 0;
    int stops = 0;
    // The callbacks hold references to the counters, so these are declared first and outlive the
    // role.
    const CBackupRole role([&] { ++starts; }, [&] { ++stops; });

    for (const DecisionRow& row : kDecisionTable) {
        // Cleared per row, so each count is 0 or 1 for this call alone.
        starts = stops = 0;
        EXPECT_EQ(role.OnPingResult(row.pass, row.startedByOperator, row.processingStarted), row.expected)
            << row.why;
        const auto entries = log.Take();
        EXPECT_EQ(starts, row.expected == kStartAll ? 1 : 0) << row.why;
        EXPECT_EQ(stops, row.expected == kStopAll ? 1 : 0) << row.why;
        if (row.expected == kNone) {
            EXPECT_TRUE(entries.empty()) << row.why;
            continue;
        }
        // Ends the test on a mismatch, since entries[0] below needs an entry to exist.
        ASSERT_EQ(entries.size(), 1u) << row.why;
        if (row.expected == kStartAll) {
            EXPECT_EQ(entries[0].level, 1);
            EXPECT_EQ(entries[0].text, "Main Server down!? Starting backup plan...");
        } else {
            EXPECT_EQ(entries[0].level, 0);
            EXPECT_EQ(entries[0].text, "Main Server running again...");
        }
    }
}

}  // namespace
