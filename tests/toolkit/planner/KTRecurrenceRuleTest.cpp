// The rule kinds against a calendar counted day by day, their start
// correction, their sequences and end conditions, under every named zone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "PlannerFixtures.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/KTAppointment.h"
#include "toolkit/planner/KTAppointmentProperty.h"
#include "toolkit/planner/KTAppointmentPropertyList.h"
#include "toolkit/planner/KTRecurrenceRuleDaily.h"
#include "toolkit/planner/KTRecurrenceRuleMonthly.h"
#include "toolkit/planner/KTRecurrenceRuleRegistrator.h"
#include "toolkit/planner/KTRecurrenceRuleWeekly.h"
#include "toolkit/planner/KTRecurrenceRuleYearly.h"

using planner_test::Date;

namespace {

// The test parameter is a time zone, so each TEST_P below runs once per zone and has to give the
// same dates in all of them.
class RecurrenceRuleTest : public planner_test::ZonedTest {};

// The day of the month the brute-force calendar gives: the (ordinal+1)-th
// (or the last) day of the month that is of the kind.
int OracleDay(int ordinal, int kind, int month, int year)
{
    std::vector<int> days;
    const int length = CKTGlobalUtils::GetDaysInMonth(month, year);
    for (int d = 1; d <= length; ++d) {
        const int weekday = Date(year, month, d).GetDayOfWeek();  // 1 Sunday .. 7 Saturday
        const bool weekend = weekday == 1 || weekday == 7;
        const int mondayIndex = weekday == 1 ? 7 : weekday - 1;
        // Kind 0 is any day, 1 a week day, 2 a weekend day, and 3 to 9 stand for Monday to Sunday.
        // The last term serves the named days: kind 7 less 2 is 5, Friday counted from Monday as
        // 1. For kinds 0 to 2 it compares with -2 to 0, which no weekday has, so it cannot match
        // by accident.
        const bool matches = kind == 0 || (kind == 1 && !weekend) || (kind == 2 && weekend) || mondayIndex == kind - 2;
        if (matches) days.push_back(d);
    }
    // Ordinal 4 is the last match, which may be the fourth or the fifth. Ordinals 0 to 3 need no
    // bounds check: even 28 days hold each weekday four times.
    return ordinal == 4 ? days.back() : days[static_cast<size_t>(ordinal)];
}

// The start date and the dates GetNextDate gives after it, up to the null date.
std::vector<COleDateTime> Sequence(CKTRecurrenceBaseRule& rule, size_t limit = 40)
{
    // The start is listed without asking the rule, so a series is expected to begin there; a
    // caller that wants it on the pattern calls CorrectStart first. The limit stops rules without
    // an end.
    std::vector<COleDateTime> dates{rule.GetStartDate()};
    while (dates.size() < limit) {
        const COleDateTime next = rule.GetNextDate(dates.back());
        if (CKTRecurrenceBaseRule::IsNullDate(next) || next.GetStatus() != COleDateTime::valid) break;
        dates.push_back(next);
    }
    return dates;
}

void ExpectDates(const std::vector<COleDateTime>& got, const std::vector<COleDateTime>& expected)
{
    // Differing sizes end the helper here, before the loop could index past the shorter vector.
    // ASSERT leaves only this function, so the calling test goes on.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i], expected[i]) << i << ": " << got[i].Format("%Y-%m-%d").GetString() << " for "
                                       << expected[i].Format("%Y-%m-%d").GetString();
    }
}

// A rule that never moves on: the searches must stop anyway.
class StuckRule : public CKTRecurrenceBaseRule {
public:
    // Gives back the date it was asked about, so a search that steps until it reaches a later date
    // would run forever if it did not notice the lack of progress.
    COleDateTime GetNextDate(const COleDateTime& date) const override { return date; }
};

}  // namespace

TEST_P(RecurrenceRuleTest, DayOfMonthAgainstTheCalendar)
{
    // What GetDayOfMonth has to give depends only on these two values, so each pair is checked
    // once and later months of the same shape are skipped. Seven weekdays times the lengths 28 to
    // 31 make 28 shapes. The years from 2000 hold enough leap years for a 29-day February to start
    // on each weekday.
    std::set<std::pair<int, int>> shapes;  // weekday of the 1st, length
    for (int year = 2000; year <= 2030; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const int length = CKTGlobalUtils::GetDaysInMonth(month, year);
            if (!shapes.insert({Date(year, month, 1).GetDayOfWeek(), length}).second) continue;
            for (int kind = 0; kind <= 9; ++kind) {
                for (int ordinal = 0; ordinal <= 4; ++ordinal) {
                    // The rule's figure is capped at the month's length before it is compared, so
                    // a result past the end of the month counts as the last day.
                    const int computed = std::min(length, CKTRecurrenceRuleMonthly::GetDayOfMonth(ordinal, kind, month, year));
                    EXPECT_EQ(computed, OracleDay(ordinal, kind, month, year))
                        << year << "-" << month << " kind " << kind << " ordinal " << ordinal;
                    // Compared without the cap: the two rule kinds have to agree on the raw figure
                    // as well.
                    EXPECT_EQ(CKTRecurrenceRuleYearly::GetDayOfMonth(ordinal, kind, month, year),
                              CKTRecurrenceRuleMonthly::GetDayOfMonth(ordinal, kind, month, year));
                }
            }
        }
    }
    EXPECT_EQ(shapes.size(), 28u) << "every weekday of the 1st with every month length";
}

TEST_P(RecurrenceRuleTest, CorrectStartPerKind)
{
    struct Case {
        const char* why;
        // Returns a new rule that the loop takes into a unique_ptr, so no setting carries over
        // from one case to the next.
        std::function<CKTRecurrenceBaseRule*()> make;
        COleDateTime start;
        COleDateTime corrected;
    };
    // Weekly days are bits from Monday as 1 to Sunday as 64, so 4 is Wednesday and 1 | 16 Monday
    // and Friday. From Tuesday 2 June the latter moves to Monday the 8th, not to Friday the 5th,
    // which comes sooner: the lowest day set decides. In the monthly case ordinal 4 with kind 7 is
    // the last Friday; May 2026 begins on a Friday, so that is the 29th.
    const Case cases[] = {
        {"daily week days from a Saturday", [] { auto* r = new CKTRecurrenceRuleDaily; r->SetMode(1); return r; },
         Date(2026, 6, 6), Date(2026, 6, 8)},
        {"daily week days from a Sunday", [] { auto* r = new CKTRecurrenceRuleDaily; r->SetMode(1); return r; },
         Date(2026, 6, 7), Date(2026, 6, 8)},
        {"daily every day stays", [] { return new CKTRecurrenceRuleDaily; }, Date(2026, 6, 6), Date(2026, 6, 6)},
        {"weekly Wednesday from a Friday", [] { auto* r = new CKTRecurrenceRuleWeekly; r->SetDays(4); return r; },
         Date(2026, 6, 5), Date(2026, 6, 10)},
        {"weekly Monday and Friday from a Tuesday: the lowest day",
         [] { auto* r = new CKTRecurrenceRuleWeekly; r->SetDays(1 | 16); return r; }, Date(2026, 6, 2), Date(2026, 6, 8)},
        {"monthly day 10 from the 15th: next month", [] { auto* r = new CKTRecurrenceRuleMonthly; r->SetDay(10); return r; },
         Date(2026, 12, 15), Date(2027, 1, 10)},
        {"monthly day 31 in April: clamped", [] { auto* r = new CKTRecurrenceRuleMonthly; r->SetDay(31); return r; },
         Date(2026, 4, 3), Date(2026, 4, 30)},
        {"monthly last Friday",
         [] { auto* r = new CKTRecurrenceRuleMonthly; r->SetMode(1); r->SetOrdinal(4); r->SetDayKind(7); return r; },
         Date(2026, 5, 2), Date(2026, 5, 29)},
        {"yearly 1 March from April: next year",
         [] { auto* r = new CKTRecurrenceRuleYearly; r->SetMonth(3); r->SetDay(1); return r; }, Date(2026, 4, 1),
         Date(2027, 3, 1)},
        {"yearly 29 February in a common year",
         [] { auto* r = new CKTRecurrenceRuleYearly; r->SetMonth(2); r->SetDay(29); return r; }, Date(2023, 1, 1),
         Date(2023, 2, 28)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::unique_ptr<CKTRecurrenceBaseRule> rule(c.make());
        // The added 15 hours have to vanish when the start is stored. The case dates are
        // midnights, so the comparison shows it.
        rule->SetStartDate(c.start + COleDateTimeSpan(0, 15, 0, 0));
        EXPECT_EQ(rule->GetStartDate(), c.start) << "kept at midnight";
        rule->CorrectStart();
        EXPECT_EQ(rule->GetStartDate(), c.corrected);
    }
}

TEST_P(RecurrenceRuleTest, SequencesAndTheirEnds)
{
    struct Case {
        const char* why;
        std::function<CKTRecurrenceBaseRule*()> make;
        COleDateTime start;
        std::vector<COleDateTime> dates;
    };
    // Applies an end condition and returns the rule, so a case can build it in one expression.
    // Type 1 ends by count and 2 by date; the value that does not belong to the type is set as
    // well and must have no effect, such as the count of 0 in the cases that run until a date.
    auto limited = [](CKTRecurrenceBaseRule* rule, DWORD type, DWORD count, COleDateTime date = COleDateTime()) {
        rule->SetLimitType(type);
        rule->SetLimitCount(count);
        rule->SetLimitDate(date);
        return rule;
    };
    // The count includes the start. Every second week with three days, ten times, uses the weeks
    // of 1, 15 and 29 June for nine dates, and the tenth is Monday 13 July. Weeks run from Monday
    // to Sunday, so in the Tuesday and Sunday case 7 June follows 2 June in the same week.
    // Clamping to a short month lasts for that month only: day 31 gives 29 February 2024 and then
    // 31 March again.
    const Case cases[] = {
        {"every 2 days, 3 times", [&] { auto* r = new CKTRecurrenceRuleDaily; r->SetInterval(2); return limited(r, 1, 3); },
         Date(2026, 6, 1), {Date(2026, 6, 1), Date(2026, 6, 3), Date(2026, 6, 5)}},
        {"every day until the 4th",
         [&] { return limited(new CKTRecurrenceRuleDaily, 2, 0, Date(2026, 6, 4)); }, Date(2026, 6, 1),
         {Date(2026, 6, 1), Date(2026, 6, 2), Date(2026, 6, 3), Date(2026, 6, 4)}},
        {"week days, 6 times from a Monday: the sixth is the next Monday",
         [&] { auto* r = new CKTRecurrenceRuleDaily; r->SetMode(1); return limited(r, 1, 6); }, Date(2026, 6, 1),
         {Date(2026, 6, 1), Date(2026, 6, 2), Date(2026, 6, 3), Date(2026, 6, 4), Date(2026, 6, 5), Date(2026, 6, 8)}},
        {"Monday, Wednesday and Friday every 2 weeks, 10 times",
         [&] { auto* r = new CKTRecurrenceRuleWeekly; r->SetDays(1 | 4 | 16); r->SetInterval(2); return limited(r, 1, 10); },
         Date(2026, 6, 1),
         {Date(2026, 6, 1), Date(2026, 6, 3), Date(2026, 6, 5), Date(2026, 6, 15), Date(2026, 6, 17), Date(2026, 6, 19),
          Date(2026, 6, 29), Date(2026, 7, 1), Date(2026, 7, 3), Date(2026, 7, 13)}},
        {"weekly Tuesday and Sunday until 20 June",
         [&] { auto* r = new CKTRecurrenceRuleWeekly; r->SetDays(2 | 64); return limited(r, 2, 0, Date(2026, 6, 20)); },
         Date(2026, 6, 2), {Date(2026, 6, 2), Date(2026, 6, 7), Date(2026, 6, 9), Date(2026, 6, 14), Date(2026, 6, 16)}},
        {"day 31 through a year: month ends",
         [&] { auto* r = new CKTRecurrenceRuleMonthly; r->SetDay(31); return limited(r, 1, 12); }, Date(2024, 1, 31),
         {Date(2024, 1, 31), Date(2024, 2, 29), Date(2024, 3, 31), Date(2024, 4, 30), Date(2024, 5, 31), Date(2024, 6, 30),
          Date(2024, 7, 31), Date(2024, 8, 31), Date(2024, 9, 30), Date(2024, 10, 31), Date(2024, 11, 30),
          Date(2024, 12, 31)}},
        {"day 15 every 2 months, 3 times from January: not July",
         [&] { auto* r = new CKTRecurrenceRuleMonthly; r->SetDay(15); r->SetInterval(2); return limited(r, 1, 3); },
         Date(2026, 1, 15), {Date(2026, 1, 15), Date(2026, 3, 15), Date(2026, 5, 15)}},
        {"first Monday, 3 times (the count ends a series of ordinal days too)",
         [&] { auto* r = new CKTRecurrenceRuleMonthly; r->SetMode(1); r->SetDayKind(3); return limited(r, 1, 3); },
         Date(2026, 1, 5), {Date(2026, 1, 5), Date(2026, 2, 2), Date(2026, 3, 2)}},
        {"last week day until August: May ends on a Sunday",
         [&] { auto* r = new CKTRecurrenceRuleMonthly; r->SetMode(1); r->SetOrdinal(4); r->SetDayKind(1);
               // The limit lies between 31 July and the end of August, so July's date is the last
               // one. May's 31st is a Sunday and the 30th a Saturday, which leaves Friday the
               // 29th.
               return limited(r, 2, 0, Date(2026, 8, 1)); },
         Date(2026, 4, 30), {Date(2026, 4, 30), Date(2026, 5, 29), Date(2026, 6, 30), Date(2026, 7, 31)}},
        {"second weekend day: February 2026 starts on a Sunday",
         [&] { auto* r = new CKTRecurrenceRuleMonthly; r->SetMode(1); r->SetOrdinal(1); r->SetDayKind(2); return limited(r, 1, 2); },
         Date(2026, 1, 4), {Date(2026, 1, 4), Date(2026, 2, 7)}},
        {"fourth Thursday: May 2026 starts on a Friday",
         [&] { auto* r = new CKTRecurrenceRuleMonthly; r->SetMode(1); r->SetOrdinal(3); r->SetDayKind(6); return limited(r, 1, 2); },
         Date(2026, 4, 23), {Date(2026, 4, 23), Date(2026, 5, 28)}},
        {"29 February from 2023 to 2028",
         [&] { auto* r = new CKTRecurrenceRuleYearly; r->SetMonth(2); r->SetDay(29); return limited(r, 1, 6); },
         Date(2023, 2, 28),
         {Date(2023, 2, 28), Date(2024, 2, 29), Date(2025, 2, 28), Date(2026, 2, 28), Date(2027, 2, 28), Date(2028, 2, 29)}},
        {"29 February from 2096 to 2104: 2100 is not a leap year",
         [&] { auto* r = new CKTRecurrenceRuleYearly; r->SetMonth(2); r->SetDay(29); return limited(r, 2, 0, Date(2104, 12, 31)); },
         Date(2096, 2, 29),
         {Date(2096, 2, 29), Date(2097, 2, 28), Date(2098, 2, 28), Date(2099, 2, 28), Date(2100, 2, 28), Date(2101, 2, 28),
          Date(2102, 2, 28), Date(2103, 2, 28), Date(2104, 2, 29)}},
        {"last Sunday of October, twice",
         [&] { auto* r = new CKTRecurrenceRuleYearly; r->SetMode(1); r->SetMonth2(10); r->SetOrdinal(4); r->SetDayKind(9);
               // In 2026 the 31st is a Saturday, so the last Sunday is the 25th; in 2027 the 31st
               // is itself a Sunday. The date has to be worked out anew for each year.
               return limited(r, 1, 2); },
         Date(2026, 10, 25), {Date(2026, 10, 25), Date(2027, 10, 31)}},
        {"day 29 in February 1900: clamped to the 28th (OLE day 60)",
         [&] { auto* r = new CKTRecurrenceRuleMonthly; r->SetDay(29); return limited(r, 1, 3); }, Date(1900, 1, 29),
         {Date(1900, 1, 29), COleDateTime(60.0), Date(1900, 3, 29)}},
        {"days around 1 March 1900 (OLE days 59, 60, 61)",
         [&] { return limited(new CKTRecurrenceRuleDaily, 1, 3); }, COleDateTime(59.0),
         {Date(1900, 2, 27), Date(1900, 2, 28), Date(1900, 3, 1)}},
        {"29 February 2000 exists",
         [&] { auto* r = new CKTRecurrenceRuleMonthly; r->SetDay(29); return limited(r, 1, 2); }, Date(2000, 1, 29),
         {Date(2000, 1, 29), Date(2000, 2, 29)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::unique_ptr<CKTRecurrenceBaseRule> rule(c.make());
        rule->SetStartDate(c.start);
        // Each start in the table already fits its pattern, so this must leave it where it is;
        // ExpectDates compares it as the first date.
        rule->CorrectStart();
        ExpectDates(Sequence(*rule), c.dates);
        // Nothing comes before the start.
        EXPECT_TRUE(CKTRecurrenceBaseRule::IsNullDate(rule->GetNextDate(c.start - COleDateTimeSpan(1.0))));
        // Asked about the last date, which has others before it in each case, the rule still
        // answers with the null date: these rules do not step backwards.
        EXPECT_TRUE(CKTRecurrenceBaseRule::IsNullDate(rule->GetPreviousDate(c.dates.back())));
    }
    // The two neighbouring day numbers are 28 February and 1 March, so there is no 29 February
    // 1900 between them. The cases above that are written with raw numbers rest on this.
    EXPECT_EQ(COleDateTime(60.0), Date(1900, 2, 28));
    EXPECT_EQ(COleDateTime(61.0), Date(1900, 3, 1));
}

// The largest count and interval a stored rule may hold: the count's weeks
// lie past every date, so the count never ends the series.
TEST_P(RecurrenceRuleTest, TheLargestWeeklyCountNeverEndsTheSeries)
{
    CKTRecurrenceRuleWeekly rule;
    rule.SetDays(1 | 2);  // Monday, Tuesday
    ASSERT_TRUE(rule.SetInterval(0x7FFFFFFF));
    rule.SetStartDate(Date(2026, 6, 1));
    rule.SetLimitType(CKTRecurrenceBaseRule::kLimitCount);
    // With two days a week this count spans about two thousand million periods of as many weeks
    // each. The last day worked out from that, some 3 * 10^19, does not fit even into 64 bits, so
    // plain integer arithmetic could wrap and end the series at once. The next date has to be
    // simply the Tuesday after the Monday.
    rule.SetLimitCount(0xFFFFFFFFu);
    EXPECT_EQ(rule.GetNextDate(Date(2026, 6, 1)), Date(2026, 6, 2));
}

// The first occurrence on or after a date, found by walking the series from
// its start, for rules of every shape and dates over three years: whatever
// shortcut a rule takes to a late date gives what the walk gives.
TEST_P(RecurrenceRuleTest, TheFirstDateOfAnyDayIsTheWalksAnswer)
{
    // The slow reference: steps from the start until the date is reached or passed. A date before
    // the start gives the null date and not the start, which is also what GetFirstDate is expected
    // to do.
    auto walked = [](const CKTRecurrenceBaseRule& rule, const COleDateTime& date) {
        COleDateTime current = rule.GetStartDate();
        if (current > date) return CKTRecurrenceBaseRule::NullDate();
        while (current < date) {
            const COleDateTime next = rule.GetNextDate(current);
            // Written as "not later" so that it catches two things: the null date that ends a
            // series and a rule that stands still. Either way no occurrence on or after the date
            // is left.
            if (!(next > current)) return CKTRecurrenceBaseRule::NullDate();
            current = next;
        }
        return current;
    };
    auto daily = [](int mode, int interval) {
        auto rule = std::make_unique<CKTRecurrenceRuleDaily>();
        rule->SetMode(mode);
        rule->SetInterval(interval);
        return std::unique_ptr<CKTRecurrenceBaseRule>(std::move(rule));
    };
    auto weekly = [](DWORD days, int interval) {
        auto rule = std::make_unique<CKTRecurrenceRuleWeekly>();
        rule->SetDays(days);
        rule->SetInterval(interval);
        return std::unique_ptr<CKTRecurrenceBaseRule>(std::move(rule));
    };
    struct Shape {
        std::function<std::unique_ptr<CKTRecurrenceBaseRule>()> make;
        bool correct;  // the start moved onto the pattern
    };
    // The two shapes marked false keep Thursday 5 March 2026 as it is. For the daily week-day rule
    // that is a day of the pattern anyway, but the last shape has only Monday and Friday, so its
    // series begins on a day its pattern does not hold, and a shortcut that counts whole periods
    // from the start has to allow for that.
    const Shape shapes[] = {
        {[&] { return daily(0, 1); }, true},           {[&] { return daily(0, 3); }, true},
        {[&] { return daily(0, 10); }, true},          {[&] { return daily(1, 1); }, false},
        {[&] { return weekly(1 | 4 | 16, 1); }, true}, {[&] { return weekly(2 | 64, 2); }, true},
        {[&] { return weekly(32, 3); }, true},         {[&] { return weekly(1 | 16, 2); }, false},
    };
    struct Limit {
        DWORD type;
        DWORD count;
        COleDateTime until;
    };
    // A count of 1 ends the series at its start. A count of 40 ends it inside the three years
    // tested even for the slowest shape: one Saturday every three weeks puts the last date 39 * 3
    // = 117 weeks, or 819 days, after the first. Each limited series is thus asked about dates
    // before and after its end.
    const Limit limits[] = {{CKTRecurrenceBaseRule::kLimitNone, 0, COleDateTime()},
                            {CKTRecurrenceBaseRule::kLimitCount, 1, COleDateTime()},
                            {CKTRecurrenceBaseRule::kLimitCount, 40, COleDateTime()},
                            {CKTRecurrenceBaseRule::kLimitDate, 0, Date(2027, 2, 17)}};
    for (size_t s = 0; s < std::size(shapes); ++s) {
        for (const Limit& limit : limits) {
            std::unique_ptr<CKTRecurrenceBaseRule> rule = shapes[s].make();
            rule->SetStartDate(Date(2026, 3, 5));  // a Thursday
            if (shapes[s].correct) rule->CorrectStart();
            rule->SetLimitType(limit.type);
            if (limit.type == CKTRecurrenceBaseRule::kLimitCount) rule->SetLimitCount(limit.count);
            if (limit.type == CKTRecurrenceBaseRule::kLimitDate) rule->SetLimitDate(limit.until);
            // Begins three days before the start, where the null date is due. Steps of 5 share no
            // factor with 7, so the dates pass through each weekday without testing every single
            // day.
            for (int day = -3; day < 3 * 365; day += 5) {
                // Occurrences lie at midnight, so at noon the same day's occurrence is already
                // over and the next one is wanted.
                for (const COleDateTimeSpan at : {COleDateTimeSpan(0.0), COleDateTimeSpan(0, 12, 0, 0)}) {
                    const COleDateTime date = Date(2026, 3, 5) + COleDateTimeSpan(day, 0, 0, 0) + at;
                    ASSERT_EQ(rule->GetFirstDate(date), walked(*rule, date))
                        << "shape " << s << ", limit " << limit.type << "/" << limit.count << ", "
                        << date.Format("%Y-%m-%d %H:%M").GetString();
                }
            }
        }
    }
}

TEST_P(RecurrenceRuleTest, FirstDate)
{
    CKTRecurrenceRuleWeekly rule;
    rule.SetDays(2 | 8);  // Tuesday, Thursday
    rule.SetStartDate(Date(2026, 6, 2));
    rule.SetLimitType(CKTRecurrenceBaseRule::kLimitCount);
    // The four dates are 2, 4, 9 and 11 June. Noon on the 9th therefore gives the 11th, and the
    // 12th finds nothing left.
    rule.SetLimitCount(4);
    EXPECT_EQ(rule.GetFirstDate(Date(2026, 6, 3)), Date(2026, 6, 4));
    EXPECT_EQ(rule.GetFirstDate(Date(2026, 6, 4)), Date(2026, 6, 4));
    EXPECT_EQ(rule.GetFirstDate(Date(2026, 6, 9, 12)), Date(2026, 6, 11));
    EXPECT_TRUE(CKTRecurrenceBaseRule::IsNullDate(rule.GetFirstDate(Date(2026, 5, 1)))) << "starts later";
    EXPECT_TRUE(CKTRecurrenceBaseRule::IsNullDate(rule.GetFirstDate(Date(2026, 6, 12)))) << "the series ended";
    // With a count of 0 not even the start is an occurrence, although the date asked for is the
    // start itself.
    rule.SetLimitCount(0);
    EXPECT_TRUE(CKTRecurrenceBaseRule::IsNullDate(rule.GetFirstDate(Date(2026, 6, 2)))) << "a count of none";
    rule.SetLimitType(CKTRecurrenceBaseRule::kLimitDate);
    rule.SetLimitDate(Date(2026, 6, 1));
    EXPECT_TRUE(CKTRecurrenceBaseRule::IsNullDate(rule.GetFirstDate(Date(2026, 6, 2)))) << "a limit before the start";
    // The limit date is inclusive: moved from the day before the start to the start day, it lets
    // exactly that one occurrence through.
    rule.SetLimitDate(Date(2026, 6, 2));
    EXPECT_EQ(rule.GetFirstDate(Date(2026, 6, 2)), Date(2026, 6, 2)) << "a limit on the start day keeps it";

    // The date lies eight days after the start, so the search has to ask this rule for a next date
    // and then give up when it gets the same one back.
    StuckRule stuck;
    stuck.SetStartDate(Date(2026, 6, 1));
    EXPECT_TRUE(CKTRecurrenceBaseRule::IsNullDate(stuck.GetFirstDate(Date(2026, 6, 9)))) << "no loop";
}

TEST_P(RecurrenceRuleTest, OutOfModelValuesAreRefused)
{
    CKTRecurrenceRuleDaily daily;
    EXPECT_FALSE(daily.SetInterval(0));
    EXPECT_FALSE(daily.SetMode(2));
    CKTRecurrenceRuleWeekly weekly;
    EXPECT_FALSE(weekly.SetDays(0));
    // The seven days use the bits up to 0x40, so 0x80 names none of them.
    EXPECT_FALSE(weekly.SetDays(0x80));
    EXPECT_FALSE(weekly.SetInterval(-3));
    // Refused calls leave the value as it was, here the default of Monday alone.
    EXPECT_EQ(weekly.GetDays(), 1u);
    CKTRecurrenceRuleMonthly monthly;
    EXPECT_FALSE(monthly.SetDay(0));
    EXPECT_FALSE(monthly.SetDay(32));
    // Ordinals go from 0 to 4 and day kinds from 0 to 9, so 5 and 10 are the first values past the
    // end.
    EXPECT_FALSE(monthly.SetOrdinal(5));
    EXPECT_FALSE(monthly.SetDayKind(10));
    EXPECT_FALSE(monthly.SetInterval2(0));
    CKTRecurrenceRuleYearly yearly;
    EXPECT_FALSE(yearly.SetMonth(13));
    EXPECT_FALSE(yearly.SetMonth2(0));
    EXPECT_FALSE(yearly.SetLimitType(3));

    // Through properties: the refused values are skipped, the others taken.
    CKTAppointmentPropertyList properties;
    // Each property is judged by itself. The interval of 0 and the limit type 7 are out of range
    // and the mode is text where a number belongs, so these three keep their defaults, while the
    // count of 5 between them is still taken.
    properties.Add(CKTRecurrenceRuleDaily::kPropertyInterval, new CKTAppointmentProperty(0));
    properties.Add(CKTRecurrenceBaseRule::kPropertyLimitType, new CKTAppointmentProperty(7));
    properties.Add(CKTRecurrenceBaseRule::kPropertyLimitCount, new CKTAppointmentProperty(5));
    properties.Add(CKTRecurrenceRuleDaily::kPropertyMode, new CKTAppointmentProperty(CString("weekly")));
    daily.SetProperties(properties);
    EXPECT_EQ(daily.GetInterval(), 1);
    EXPECT_EQ(daily.GetLimitType(), CKTRecurrenceBaseRule::kLimitNone);
    EXPECT_EQ(daily.GetLimitCount(), 5u);
    EXPECT_EQ(daily.GetMode(), 0);
}

TEST_P(RecurrenceRuleTest, CloneAndComparison)
{
    CKTRecurrenceRuleMonthly monthly;
    // The id is given by hand because no registry is involved here. It takes part in the
    // comparison, as the last check of this test shows.
    monthly.SetRuleID(CKTRecurrenceBaseRule::kRuleMonthly);
    monthly.SetMode(1);
    monthly.SetOrdinal(2);
    monthly.SetDayKind(8);
    monthly.SetStartDate(Date(2026, 1, 17));
    monthly.SetTimeStart(COleDateTimeSpan(0, 9, 0, 0));
    std::unique_ptr<CKTRecurrenceBaseRule> clone(monthly.Clone());
    ASSERT_NE(clone, nullptr);
    // Clone has to return the same class and not just a base rule with equal settings; the cast
    // two lines down depends on it.
    EXPECT_EQ(clone->GetRuntimeClass(), RUNTIME_CLASS(CKTRecurrenceRuleMonthly));
    EXPECT_TRUE(clone->IsEqual(monthly));
    EXPECT_EQ(static_cast<CKTRecurrenceRuleMonthly&>(*clone).GetDayKind(), 8);

    CKTRecurrenceRuleDaily a;
    CKTRecurrenceRuleDaily b;
    // Neither rule has a limit type set, so these dates end no series, yet they still make the
    // rules different: the comparison looks at stored values and not at the resulting dates.
    a.SetLimitDate(Date(2026, 1, 1));
    b.SetLimitDate(Date(2026, 1, 2));
    EXPECT_TRUE(a.IsDifferent(b)) << "limit dates differ";
    CKTRecurrenceRuleDaily daily;
    CKTRecurrenceRuleYearly yearly;
    daily.SetRuleID(CKTRecurrenceBaseRule::kRuleDaily);
    yearly.SetRuleID(CKTRecurrenceBaseRule::kRuleYearly);
    EXPECT_TRUE(daily.IsDifferent(yearly)) << "ids differ";
}

TEST_P(RecurrenceRuleTest, Registry)
{
    CKTRecurrenceRuleRegistrator registry;
    // An id of 0 means refused, both for a null class and for one that is not a recurrence rule.
    EXPECT_EQ(registry.RegisterRule(nullptr), 0u);
    EXPECT_EQ(registry.RegisterRule(RUNTIME_CLASS(CKTAppointment)), 0u);
    for (int round = 0; round < 2; ++round) {
        EXPECT_NE(registry.RegisterRule(RUNTIME_CLASS(CKTRecurrenceRuleDaily)), 0u);
        EXPECT_NE(registry.RegisterRule(RUNTIME_CLASS(CKTRecurrenceRuleWeekly)), 0u);
        EXPECT_NE(registry.RegisterRule(RUNTIME_CLASS(CKTRecurrenceRuleMonthly)), 0u);
        EXPECT_NE(registry.RegisterRule(RUNTIME_CLASS(CKTRecurrenceRuleYearly)), 0u);
    }
    ASSERT_EQ(registry.GetCount(), 8) << "a second planner appends the kinds again";
    // Indexes start at 0 and the second round follows the first four, so 5 is the second class of
    // that round. Index 8 is one past the end and gives null.
    EXPECT_EQ(registry.GetRule(5), RUNTIME_CLASS(CKTRecurrenceRuleWeekly));
    EXPECT_EQ(registry.GetRule(8), nullptr);
}

// Supplies the zones; without it none of the TEST_P bodies above would run.
INSTANTIATE_TEST_SUITE_P(Zones, RecurrenceRuleTest, ::testing::ValuesIn(planner_test::kZones));
