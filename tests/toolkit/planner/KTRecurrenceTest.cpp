// A master's occurrences in a range, its exceptions and the end of a series,
// under every named zone.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PlannerFixtures.h"
#include "toolkit/planner/KTAppointment.h"
#include "toolkit/planner/KTAppointmentProperty.h"
#include "toolkit/planner/KTAppointmentPropertyList.h"
#include "toolkit/planner/KTAppointmentStorage.h"
#include "toolkit/planner/KTRecurrence.h"
#include "toolkit/planner/KTRecurrenceRuleDaily.h"
#include "toolkit/planner/KTRecurrenceRuleMonthly.h"
#include "toolkit/planner/KTRecurrenceRuleWeekly.h"

using planner_test::Date;

namespace {

// Checks which occurrences a recurring appointment yields when it is queried over a range, asked
// for a single date or changed on one, and where its series stops. A test sets up a rule, has
// Master build a stored appointment from it, may record exceptions on that appointment's
// recurrence, and reads the outcome back as sorted start times or as a clone. The rule's limits,
// interval and days must be set before Master runs, because the series follows a copy. Clones
// belong to the caller and are freed here, while masters stay in the fixture's storage.
class RecurrenceTest : public planner_test::ZonedTest {
protected:
    // A stored master (so it has a recurrence id) following the rule.
    CKTAppointment* Master(const COleDateTime& start, const COleDateTime& finish, CKTRecurrenceBaseRule& rule)
    {
        // MakeMaster overwrites the start date and the times of day in the caller's rule before
        // the copy is taken.
        CKTAppointment* master = planner_test::MakeMaster(start, finish, rule);
        m_storage.Add(master);
        return master;
    }

    // Start times of the occurrences in from..to, in date order.
    std::vector<COleDateTime> Starts(const CKTAppointment& master, const COleDateTime& from, const COleDateTime& to)
    {
        CKTAppointmentArray found;
        master.GetRecurrence()->Query(found, from, to);
        // The tests compare starts by index, so the order has to be settled before they are copied
        // out.
        CKTAppointment::SortAppointments(found, found.GetSize(), 2, FALSE);
        std::vector<COleDateTime> starts;
        for (INT_PTR i = 0; i < found.GetSize(); ++i) {
            EXPECT_TRUE(found[i]->IsRecurrenceClone());
            starts.push_back(found[i]->GetStart());
        }
        // The starts were copied by value, so the clones can go now. An entry that is not a clone
        // fails the check above but is not deleted, as it may be a stored master.
        planner_test::DeleteClones(found);
        return starts;
    }

    // googletest builds a new fixture for each test and zone, so no master carries over from one
    // run to the next.
    CKTAppointmentStorage m_storage;
};

// The clone of a date with the given changes, as the planner window makes it.
std::unique_ptr<CKTAppointment> ChangedClone(const CKTAppointment& master, const COleDateTime& date,
                                             CKTAppointmentPropertyList& changes)
{
    // The date must still have an occurrence: a deleted one gives null, and the clone is used at
    // once.
    std::unique_ptr<CKTAppointment> clone(master.GetRecurrence()->GetOccurrence(date));
    clone->SetProperties(changes);
    return clone;
}

void RecordClone(CKTAppointment& master, const CKTAppointment& clone)
{
    CKTAppointmentPropertyList properties;
    clone.GetProperties(properties);
    // The key is the date the clone had in the series, not its present start, so an occurrence
    // moved from June 2 to June 4 is still recorded under June 2.
    master.GetRecurrence()->SetException(clone.GetRecurrenceDate(), properties, FALSE);
}

}  // namespace

TEST_P(RecurrenceTest, QueryTable)
{
    CKTRecurrenceRuleDaily daily;
    CKTAppointment* meeting = Master(Date(2026, 6, 1, 9), Date(2026, 6, 1, 10), daily);
    // Delete Wednesday; move Tuesday to Thursday 14:00.
    CKTAppointmentPropertyList none;
    meeting->GetRecurrence()->SetException(Date(2026, 6, 3), none, TRUE);
    CKTAppointmentPropertyList moved;
    moved.Add(CKTAppointment::kPropertyStart, new CKTAppointmentProperty(Date(2026, 6, 4, 14)));
    moved.Add(CKTAppointment::kPropertyFinish, new CKTAppointmentProperty(Date(2026, 6, 4, 15)));
    // The temporary clone lives until this whole statement ends, so the reference passed to
    // RecordClone stays valid during the call.
    RecordClone(*meeting, *ChangedClone(*meeting, Date(2026, 6, 2), moved));

    CKTRecurrenceRuleDaily everyDay;
    // From midnight to midnight the rule's finish time becomes 0:00 plus one day, that is 24:00.
    // The occurrence of June 9 thus ends exactly at June 10 0:00, where the query begins.
    CKTAppointment* fullDays = Master(Date(2026, 6, 1), Date(2026, 6, 2), everyDay);
    CKTRecurrenceRuleDaily everyDayToo;
    // The finish time is 12:00 plus 48 hours, or 60 hours. On June 10 the occurrence of June 8
    // runs until noon, while that of June 7 ended at noon on June 9.
    CKTAppointment* twoDays = Master(Date(2026, 6, 1, 12), Date(2026, 6, 3, 12), everyDayToo);
    CKTRecurrenceRuleDaily everyNight;
    // The finish time is 23:00 plus two hours, or 25 hours, so a query must look back one day to
    // find the night that runs past midnight.
    CKTAppointment* overnight = Master(Date(2026, 6, 1, 23), Date(2026, 6, 2, 1), everyNight);
    CKTRecurrenceRuleDaily noneCounted;
    noneCounted.SetLimitType(CKTRecurrenceBaseRule::kLimitCount);
    // With the count limit chosen, zero means no occurrences at all, not a series without a limit.
    noneCounted.SetLimitCount(0);
    CKTAppointment* countedOut = Master(Date(2026, 6, 1, 9), Date(2026, 6, 1, 10), noneCounted);
    CKTRecurrenceRuleDaily limitBefore;
    limitBefore.SetLimitType(CKTRecurrenceBaseRule::kLimitDate);
    limitBefore.SetLimitDate(Date(2026, 5, 31));
    CKTAppointment* endedEarly = Master(Date(2026, 6, 1, 9), Date(2026, 6, 1, 10), limitBefore);

    struct Case {
        const char* why;
        const CKTAppointment* master;
        COleDateTime from;
        COleDateTime to;
        std::vector<COleDateTime> starts;
    };
    // Ranges meant as whole days begin at midnight, since one from 09:00 does not return the
    // occurrence starting at 09:00. A moved occurrence is found by its new time alone: June 4
    // shows both its own 09:00 and the 14:00 from June 2.
    const Case cases[] = {
        {"the week: Tuesday moved, Wednesday deleted", meeting, Date(2026, 6, 1), Date(2026, 6, 5, 23, 59),
         {Date(2026, 6, 1, 9), Date(2026, 6, 4, 9), Date(2026, 6, 4, 14), Date(2026, 6, 5, 9)}},
        {"Thursday alone holds the moved occurrence", meeting, Date(2026, 6, 4), Date(2026, 6, 4, 23, 59),
         {Date(2026, 6, 4, 9), Date(2026, 6, 4, 14)}},
        {"Tuesday alone holds nothing", meeting, Date(2026, 6, 2), Date(2026, 6, 2, 23, 59), {}},
        {"a query from 09:00 misses that day's occurrence", meeting, Date(2026, 6, 5, 9), Date(2026, 6, 5, 23, 59), {}},
        {"24-hour events: the one ending at from is left out", fullDays, Date(2026, 6, 10), Date(2026, 6, 10, 23, 59),
         {Date(2026, 6, 10)}},
        {"two-day events: X-2 and X-1 still run on X", twoDays, Date(2026, 6, 10), Date(2026, 6, 10, 23, 59),
         {Date(2026, 6, 8, 12), Date(2026, 6, 9, 12), Date(2026, 6, 10, 12)}},
        {"a two-hour night from 23:00 still runs at midnight", overnight, Date(2026, 6, 10), Date(2026, 6, 10, 23, 59),
         {Date(2026, 6, 9, 23), Date(2026, 6, 10, 23)}},
        {"the night before has ended by 02:00", overnight, Date(2026, 6, 10, 2), Date(2026, 6, 10, 23, 59),
         {Date(2026, 6, 10, 23)}},
        {"a count of none shows no occurrence", countedOut, Date(2026, 6, 1), Date(2026, 6, 7), {}},
        {"a limit date before the start shows no occurrence", endedEarly, Date(2026, 5, 25), Date(2026, 6, 7), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const auto starts = Starts(*c.master, c.from, c.to);
        // A fatal check, because the loop below indexes both lists by the size of the first.
        ASSERT_EQ(starts.size(), c.starts.size());
        for (size_t i = 0; i < starts.size(); ++i) EXPECT_EQ(starts[i], c.starts[i]) << i;
    }
    // Occurrences are looked up by day: the date is given without the 09:00 of the series.
    EXPECT_EQ(meeting->GetRecurrence()->GetOccurrence(Date(2026, 6, 3)), nullptr) << "deleted";
}

TEST_P(RecurrenceTest, ExceptionTable)
{
    CKTRecurrenceRuleDaily rule;
    CKTAppointment* master = Master(Date(2026, 6, 1, 9), Date(2026, 6, 1, 10), rule);
    CKTRecurrence& recurrence = *master->GetRecurrence();

    // A clone stored unchanged makes no record.
    std::unique_ptr<CKTAppointment> same(recurrence.GetOccurrence(Date(2026, 6, 2)));
    RecordClone(*master, *same);
    EXPECT_FALSE(recurrence.HasException(Date(2026, 6, 2)));

    // Changed, then changed back: the record keeps the master's text as its own.
    CKTAppointmentPropertyList renamed;
    // Only the description differs from the master, so the clone's unchanged times must not end up
    // in the record.
    renamed.Add(CKTAppointment::kPropertyDescription, new CKTAppointmentProperty(CString("Moved room")));
    RecordClone(*master, *ChangedClone(*master, Date(2026, 6, 3), renamed));
    const XKTRecurrenceException* record = recurrence.GetException(Date(2026, 6, 3));
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->m_Properties.Has(CKTAppointment::kPropertyStart)) << "times unchanged";
    CKTAppointmentPropertyList back;
    // This must equal the default description in MakeMaster, or the text would not be changed back
    // to the master's.
    back.Add(CKTAppointment::kPropertyDescription, new CKTAppointmentProperty(CString("Series")));
    RecordClone(*master, *ChangedClone(*master, Date(2026, 6, 3), back));
    record = recurrence.GetException(Date(2026, 6, 3));
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(static_cast<CKTAppointmentProperty*>(record->m_Properties.Get(CKTAppointment::kPropertyDescription))
                     ->GetText(),
                 "Series");
    std::unique_ptr<CKTAppointment> restored(recurrence.GetOccurrence(Date(2026, 6, 3)));
    // Having a record is what makes an occurrence an exception, even when its values match the
    // master's again.
    EXPECT_TRUE(restored->IsRecurrenceException());

    // Deleted: no occurrence, and the record's values are dropped.
    CKTAppointmentPropertyList none;
    recurrence.SetException(Date(2026, 6, 3), none, TRUE);
    EXPECT_EQ(recurrence.GetOccurrence(Date(2026, 6, 3)), nullptr);
    // The record itself remains to mark the date as deleted, so GetException still finds it, now
    // without properties.
    EXPECT_EQ(recurrence.GetException(Date(2026, 6, 3))->m_Properties.GetCount(), 0);

    // A new rule drops every exception.
    EXPECT_EQ(recurrence.GetExceptionCount(), 1);
    CKTRecurrenceRuleWeekly weekly;
    // This rule does not pass through MakeMaster, so its start date is set by hand.
    weekly.SetStartDate(Date(2026, 6, 1));
    recurrence.SetRule(&weekly);
    EXPECT_EQ(recurrence.GetExceptionCount(), 0);
    EXPECT_NE(recurrence.GetRule(), &weekly) << "the recurrence keeps its own copy";
}

// A change that names one time alone moves the occurrence whole: the other
// time keeps the occurrence's length, so it never ends before it starts.
TEST_P(RecurrenceTest, OneTimeAloneMovesTheWholeOccurrence)
{
    CKTRecurrenceRuleDaily rule;
    CKTAppointment* master = Master(Date(2026, 6, 1, 9), Date(2026, 6, 1, 10), rule);
    CKTRecurrence& recurrence = *master->GetRecurrence();
    struct Case {
        const char* why;
        DWORD id;
        COleDateTime value;
        COleDateTime start;
        COleDateTime finish;
    };
    // The rows run in order on the same record, each starting from the times the previous one
    // left. The length stays one hour: a start of 14:00 gives a finish of 15:00, then a finish of
    // 12:00 gives a start of 11:00.
    const Case cases[] = {
        {"a later start", CKTAppointment::kPropertyStart, Date(2026, 6, 2, 14), Date(2026, 6, 2, 14), Date(2026, 6, 2, 15)},
        {"then an earlier finish, from the moved times", CKTAppointment::kPropertyFinish, Date(2026, 6, 2, 12),
         Date(2026, 6, 2, 11), Date(2026, 6, 2, 12)},
        {"a start on the next day", CKTAppointment::kPropertyStart, Date(2026, 6, 3, 8), Date(2026, 6, 3, 8),
         Date(2026, 6, 3, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CKTAppointmentPropertyList change;
        change.Add(c.id, new CKTAppointmentProperty(c.value));
        // The list is passed directly because it must name one time alone. The key stays June 2
        // even when the last row moves the occurrence to June 3.
        recurrence.SetException(Date(2026, 6, 2), change, FALSE);
        const XKTRecurrenceException* record = recurrence.GetException(Date(2026, 6, 2));
        ASSERT_NE(record, nullptr);
        // The times are checked in the record and again in the clone built from it, so a fault in
        // either step shows.
        EXPECT_EQ(record->m_dtStart, c.start);
        EXPECT_EQ(record->m_dtFinish, c.finish);
        std::unique_ptr<CKTAppointment> occurrence(recurrence.GetOccurrence(Date(2026, 6, 2)));
        ASSERT_NE(occurrence, nullptr);
        EXPECT_EQ(occurrence->GetStart(), c.start);
        EXPECT_EQ(occurrence->GetFinish(), c.finish);
    }
}

TEST_P(RecurrenceTest, ASeriesRunsOut)
{
    CKTRecurrenceRuleDaily counted;
    counted.SetLimitType(CKTRecurrenceBaseRule::kLimitCount);
    counted.SetLimitCount(5);
    CKTAppointment* five = Master(Date(2026, 6, 1, 9), Date(2026, 6, 1, 10), counted);
    CKTRecurrenceRuleWeekly dated;
    dated.SetDays(1 | 16);
    dated.SetLimitType(CKTRecurrenceBaseRule::kLimitDate);
    // The limit date falls inside the queried month, so the limit and not the range ends this
    // series, after four occurrences.
    dated.SetLimitDate(Date(2026, 6, 12));
    CKTAppointment* until = Master(Date(2026, 6, 1, 9), Date(2026, 6, 1, 10), dated);
    CKTRecurrenceRuleMonthly ordinal;
    ordinal.SetMode(1);
    ordinal.SetDayKind(1);  // first week day
    ordinal.SetLimitType(CKTRecurrenceBaseRule::kLimitCount);
    ordinal.SetLimitCount(2);
    CKTAppointment* twice = Master(Date(2026, 6, 1, 9), Date(2026, 6, 1, 10), ordinal);

    EXPECT_EQ(Starts(*five, Date(2026, 6, 1), Date(2026, 6, 30)).size(), 5u);
    EXPECT_EQ(Starts(*until, Date(2026, 6, 1), Date(2026, 6, 30)).size(), 4u);
    // The range covers a whole year, far more than two monthly occurrences need, so only the count
    // can stop the series.
    EXPECT_EQ(Starts(*twice, Date(2026, 1, 1), Date(2027, 1, 1)).size(), 2u) << "the count ends an ordinal series";
    for (const CKTAppointment* master : {five, until, twice}) {
        // A finished series answers with a null date. All three are over before August 1: the
        // daily one on June 5, the weekly one by June 12, and the monthly one after its second
        // month.
        EXPECT_TRUE(CKTRecurrenceBaseRule::IsNullDate(master->GetRecurrence()->GetRule()->GetFirstDate(Date(2026, 8, 1))));
        EXPECT_TRUE(Starts(*master, Date(2026, 8, 3), Date(2026, 8, 9, 23, 59)).empty()) << "a week after the end";
    }
}

// A COleDateTime counts days from December 30, 1899, and before that its fraction still counts
// forward from midnight: December 27 09:00 is -3.375. Adding two days to the raw value works once,
// giving -1.375 for December 29 09:00, but the next step gives 0.625, December 30 15:00, instead
// of 1.375, December 31 09:00.
TEST_P(RecurrenceTest, ASeriesAcrossTheEpochKeepsItsTimeOfDay)
{
    CKTRecurrenceRuleDaily rule;
    rule.SetInterval(2);
    CKTAppointment* master = Master(Date(1899, 12, 27, 9), Date(1899, 12, 27, 10, 30), rule);
    EXPECT_LT(master->GetStart().m_dt, 0.0);
    const auto starts = Starts(*master, Date(1899, 12, 26), Date(1900, 1, 3));
    // Every second day steps over December 30, day zero itself, and the next occurrence, January
    // 4, lies past the range.
    const std::vector<COleDateTime> expected = {Date(1899, 12, 27, 9), Date(1899, 12, 29, 9), Date(1899, 12, 31, 9),
                                                Date(1900, 1, 2, 9)};
    ASSERT_EQ(starts.size(), expected.size());
    for (size_t i = 0; i < starts.size(); ++i) EXPECT_EQ(starts[i], expected[i]) << i;
}

// Each test runs once per entry of kZones, with the zone set while the fixture is built. The
// expected dates are the same for all of them, so a result that shifts with a zone's hour change
// fails there.
INSTANTIATE_TEST_SUITE_P(Zones, RecurrenceTest, ::testing::ValuesIn(planner_test::kZones));
