// The appointment's time model, texts, properties and occurrences, under
// every named zone: dates are wall-clock values, so the zone changes nothing.
#include <gtest/gtest.h>

#include <memory>

#include "PlannerFixtures.h"
#include "toolkit/planner/KTAppointment.h"
#include "toolkit/planner/KTAppointmentProperty.h"
#include "toolkit/planner/KTAppointmentPropertyList.h"
#include "toolkit/planner/KTAppointmentStorage.h"
#include "toolkit/planner/KTRecurrenceRuleDaily.h"

using planner_test::Date;

namespace {

class AppointmentTest : public planner_test::ZonedTest {};

// One row gives the times and the answers expected for them. multiDay stays false for a timed
// appointment shorter than 24 hours, while crossMidnight turns true as soon as one runs past
// midnight. A finish at exactly 00:00 does not count as the next day.
struct MultiDayCase {
    const char* why;
    COleDateTime start;
    COleDateTime finish;
    BOOL allDay;
    bool multiDay;       // IsMultiDay(FALSE)
    bool crossMidnight;  // IsMultiDay(TRUE)
    bool isLong;         // IsLong(FALSE)
    double duration;     // days
};

}  // namespace

TEST_P(AppointmentTest, TimeModel)
{
    // The last two rows show that an all-day finish is inclusive: the 10th to the 10th lasts 1
    // day, and the 10th to the 12th lasts 2 + 1 = 3 days. A single all-day date is long without
    // being multi-day.
    const MultiDayCase cases[] = {
        {"within a day", Date(2026, 3, 10, 10, 30), Date(2026, 3, 10, 11), FALSE, false, false, false, 1.0 / 48},
        {"over midnight, shorter than a day", Date(2026, 3, 10, 22), Date(2026, 3, 11, 2), FALSE, false, true, false,
         4.0 / 24},
        {"ending on the next midnight", Date(2026, 3, 10, 22), Date(2026, 3, 11), FALSE, false, false, false, 2.0 / 24},
        {"exactly 24 hours", Date(2026, 3, 10, 9), Date(2026, 3, 11, 9), FALSE, true, true, true, 1.0},
        {"all day on one date", Date(2026, 3, 10), Date(2026, 3, 10), TRUE, false, false, true, 1.0},
        {"all day over three dates", Date(2026, 3, 10), Date(2026, 3, 12), TRUE, true, true, true, 3.0},
    };
    for (const MultiDayCase& c : cases) {
        SCOPED_TRACE(c.why);
        CKTAppointment a(c.start, c.finish, "Case");
        // Set after construction, since the constructor takes no such flag; this step may also
        // change the times.
        a.SetAllDay(c.allDay);
        // A BOOL is an integer, so it is turned into a bool before it is compared with the
        // expected one.
        EXPECT_EQ(a.IsMultiDay(FALSE) != FALSE, c.multiDay);
        EXPECT_EQ(a.IsMultiDay(TRUE) != FALSE, c.crossMidnight);
        EXPECT_EQ(a.IsLong(FALSE) != FALSE, c.isLong);
        EXPECT_NEAR(a.GetDuration().m_span, c.duration, 1e-9);
    }
}

TEST_P(AppointmentTest, AllDayCutsToMidnightAndLastsADay)
{
    CKTAppointment a(Date(2026, 3, 10, 10, 30), Date(2026, 3, 10, 11, 0), "Review");
    a.SetAllDay(TRUE);
    EXPECT_EQ(a.GetStart(), Date(2026, 3, 10));
    EXPECT_EQ(a.GetFinish(), Date(2026, 3, 10));
    // Start and finish are the same midnight, yet the duration is a day, because an all-day
    // appointment covers the whole of its finish date.
    EXPECT_DOUBLE_EQ(a.GetDuration().m_span, 1.0);
    EXPECT_TRUE(a.IsLong(FALSE));
    // While the flag stays set, new times are cut too.
    a.SetInterval(Date(2026, 3, 11, 8, 15), Date(2026, 3, 12, 17, 0));
    EXPECT_EQ(a.GetStart(), Date(2026, 3, 11));
    EXPECT_EQ(a.GetFinish(), Date(2026, 3, 12));
    // Clearing the flag leaves the times; a later interval is no longer cut.
    a.SetAllDay(FALSE);
    a.SetInterval(Date(2026, 3, 10, 9, 0), Date(2026, 3, 10, 9, 45));
    EXPECT_EQ(a.GetStart(), Date(2026, 3, 10, 9, 0));
}

TEST_P(AppointmentTest, PropertiesKeepAnAllDayAppointmentOnMidnight)
{
    CKTAppointment a(Date(2026, 3, 10), Date(2026, 3, 10), "Holiday");
    a.SetAllDay(TRUE);
    CKTAppointmentPropertyList properties;
    // Both times carry an hour, and the list sets the all-day flag as well. The result must be
    // midnight of the new dates: 12 March 10:30 becomes 12 March 00:00.
    properties.Add(CKTAppointment::kPropertyStart, new CKTAppointmentProperty(Date(2026, 3, 12, 10, 30)));
    properties.Add(CKTAppointment::kPropertyFinish, new CKTAppointmentProperty(Date(2026, 3, 13, 11, 0)));
    properties.Add(CKTAppointment::kPropertyAllDay, new CKTAppointmentProperty(true));
    a.SetProperties(properties);
    EXPECT_EQ(a.GetStart(), Date(2026, 3, 12));
    EXPECT_EQ(a.GetFinish(), Date(2026, 3, 13));
}

TEST_P(AppointmentTest, SetPropertiesSkipsValuesThatDoNotConvert)
{
    CKTAppointment a(Date(2026, 3, 10, 9), Date(2026, 3, 10, 10), "Standup", 0x123456);
    CKTAppointmentPropertyList properties;
    // Neither this text nor the one below can be read as the type its property needs, so the old
    // start and the old colour must survive.
    properties.Add(CKTAppointment::kPropertyStart, new CKTAppointmentProperty(CString("not a date")));
    properties.Add(CKTAppointment::kPropertyBackground, new CKTAppointmentProperty(CString("red")));
    properties.Add(CKTAppointment::kPropertyFinish, new CKTAppointmentPropertyImages);  // another kind of property
    // This valid entry was added after the three unusable ones and must still take effect: a value
    // that is skipped does not end the update.
    properties.Add(CKTAppointment::kPropertyDescription, new CKTAppointmentProperty(CString("Planning")));
    a.SetProperties(properties);
    EXPECT_EQ(a.GetStart(), Date(2026, 3, 10, 9));
    EXPECT_EQ(a.GetFinish(), Date(2026, 3, 10, 10));
    EXPECT_EQ(a.GetBackgroundColor(), 0x123456u);
    EXPECT_STREQ(a.GetDescription(), "Planning");
}

TEST_P(AppointmentTest, TimesThatTheClockSkipsOrRepeatsAreKeptAsWritten)
{
    struct Case {
        const char* why;
        COleDateTime start;
        COleDateTime finish;
        double minutes;
    };
    // The minutes are plain differences between the written times. In the first row 02:30 to 03:30
    // counts as 60, although clocks in Berlin jump from 02:00 to 03:00 that night.
    const Case cases[] = {
        {"Berlin springs forward at 02:00", Date(2026, 3, 29, 2, 30), Date(2026, 3, 29, 3, 30), 60},
        {"New York springs forward at 02:00", Date(2026, 3, 8, 2, 30), Date(2026, 3, 8, 3, 0), 30},
        {"Berlin repeats 02:00-03:00", Date(2026, 10, 25, 2, 30), Date(2026, 10, 25, 2, 45), 15},
        {"New York repeats 01:00-02:00", Date(2026, 11, 1, 1, 30), Date(2026, 11, 1, 1, 45), 15},
        {"Lord Howe repeats 01:30-02:00", Date(2026, 4, 5, 1, 30), Date(2026, 4, 5, 1, 45), 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CKTAppointment a(c.start, c.finish, "Night");
        // Hour and minute are checked one by one, because a conversion through zone time could
        // move a skipped 02:30 to another hour.
        EXPECT_EQ(a.GetStart().GetHour(), c.start.GetHour());
        EXPECT_EQ(a.GetStart().GetMinute(), c.start.GetMinute());
        // Days times 24 times 60 gives minutes; the tolerance absorbs the rounding of dates stored
        // as floating-point days.
        EXPECT_NEAR(a.GetDuration().m_span * 24 * 60, c.minutes, 1e-6);
    }
}

TEST_P(AppointmentTest, TimeTextsFollowTheLocale)
{
    struct Case {
        const char* why;
        bool dayFirst24;
        COleDateTime start;
        COleDateTime finish;
        const char* startText;
        const char* finishText;
    };
    const Case cases[] = {
        {"12-hour marker after the time, lower case", false, Date(2026, 5, 4, 9, 5), Date(2026, 5, 4, 13, 30), "9:05am",
         "1:30pm"},
        {"midnight and noon", false, Date(2026, 5, 4, 0, 0), Date(2026, 5, 4, 12, 0), "12:00am", "12:00pm"},
        {"24 hours with leading zeros", true, Date(2026, 5, 4, 9, 5), Date(2026, 5, 4, 23, 59), "09:05", "23:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The locale set here stays in force after the call, so each row chooses its own before
        // any text is formatted.
        if (c.dayFirst24) {
            planner_test::UseDayFirst24HourLocale();
        } else {
            planner_test::UseUnitedStatesLocale();
        }
        CKTAppointment a(c.start, c.finish, "Call");
        EXPECT_STREQ(a.GetStartText(), c.startText);
        EXPECT_STREQ(a.GetFinishText(), c.finishText);
    }
    // The last row leaves the 24-hour locale on, and the first text below needs the 12-hour one.
    planner_test::UseUnitedStatesLocale();
    // Called directly with no flags, FormatTime keeps the seconds and an upper-case marker, unlike
    // the "9:05am" style of GetStartText.
    EXPECT_STREQ(CKTAppointment::FormatTime(Date(2026, 5, 4, 21, 7, 9), 0, FALSE, LOCALE_USER_DEFAULT), "9:07:09PM");
    // The flag overrides the 12-hour locale: 9:07:09PM becomes 21:07:09 without a marker.
    EXPECT_STREQ(CKTAppointment::FormatTime(Date(2026, 5, 4, 21, 7, 9), TIME_FORCE24HOURFORMAT, FALSE,
                                            LOCALE_USER_DEFAULT),
                 "21:07:09");
}

TEST_P(AppointmentTest, ToolTipShowsTimesAndAtMost256CharactersOfTheDescription)
{
    CKTAppointment timed(Date(2026, 5, 4, 9, 5), Date(2026, 5, 4, 10, 0), "Call");
    EXPECT_STREQ(timed.GetToolTipText(), "9:05am-10:00am\r\nCall");
    // With equal start and finish one time is shown in place of a range, and an empty description
    // adds no line break.
    CKTAppointment instant(Date(2026, 5, 4, 9, 5), Date(2026, 5, 4, 9, 5), "");
    EXPECT_STREQ(instant.GetToolTipText(), "9:05am");

    const CString longText(std::string(300, 'x').c_str());
    CKTAppointment allDay(Date(2026, 5, 4), Date(2026, 5, 4), longText);
    allDay.SetAllDay(TRUE);
    // An all-day appointment shows no times, so the whole text is the description, cut from 300 to
    // 256 characters.
    EXPECT_STREQ(allDay.GetToolTipText(), std::string(256, 'x').c_str());

    // Characters, not bytes: "a" and 300 two-byte letters keep "a" and 255 whole letters.
    std::string accented = "a", kept = "a";
    // Each letter takes two bytes in UTF-8. The single "a" in front makes the offsets odd, so a
    // cut after 256 bytes would keep 127 letters and half of the next. The right result is 1 + 255
    // characters, or 511 bytes.
    for (int i = 0; i < 300; ++i) accented += "\xC3\xA9";
    for (int i = 0; i < 255; ++i) kept += "\xC3\xA9";
    CKTAppointment named(Date(2026, 5, 4), Date(2026, 5, 4), CString(accented.c_str()));
    named.SetAllDay(TRUE);
    EXPECT_STREQ(named.GetToolTipText(), kept.c_str());
}

TEST_P(AppointmentTest, OccurrencesOfAMaster)
{
    CKTAppointmentStorage storage;
    CKTRecurrenceRuleDaily rule;
    CKTAppointment* master = planner_test::MakeMaster(Date(2026, 5, 4, 23), Date(2026, 5, 5, 1), rule);
    // The resource and the image are set on the master so that the checks below can find them on
    // the clone.
    master->SetResourceID(4);
    master->AddImage(2);
    // Without a recurrence id (not stored yet) there are no occurrences.
    EXPECT_EQ(CKTAppointment::CreateOccurrence(master, Date(2026, 5, 6)), nullptr);
    ASSERT_TRUE(storage.Add(master));

    // The caller owns the new occurrence; it is not filed in the storage.
    std::unique_ptr<CKTAppointment> clone(CKTAppointment::CreateOccurrence(master, Date(2026, 5, 6)));
    ASSERT_NE(clone, nullptr);
    // The given date is combined with the master's time of day and length: 6 May at 23:00 plus two
    // hours ends on 7 May at 01:00.
    EXPECT_EQ(clone->GetStart(), Date(2026, 5, 6, 23));
    EXPECT_EQ(clone->GetFinish(), Date(2026, 5, 7, 1));
    EXPECT_TRUE(clone->IsRecurrence());
    EXPECT_TRUE(clone->IsRecurrenceClone());
    EXPECT_FALSE(clone->IsRecurrenceException());
    // A clone has no recurrence of its own. It is tied to its series by the recurrence id and to
    // its place in it by the recurrence date.
    EXPECT_EQ(clone->GetRecurrence(), nullptr);
    EXPECT_EQ(clone->GetRecurrenceID(), master->GetRecurrenceID());
    EXPECT_EQ(clone->GetRecurrenceDate(), Date(2026, 5, 6));
    EXPECT_EQ(clone->GetResourceID(), 4u);
    EXPECT_EQ(clone->GetImageCount(), 1);
    EXPECT_EQ(clone->GetRuntimeClass(), RUNTIME_CLASS(CKTAppointment));

    EXPECT_EQ(CKTAppointment::CreateOccurrence(nullptr, Date(2026, 5, 6)), nullptr);
    // A clone is not a master, so no further occurrence can be made from it.
    EXPECT_EQ(CKTAppointment::CreateOccurrence(clone.get(), Date(2026, 5, 6)), nullptr);

    // Editing a clone marks it as an exception.
    CKTAppointmentPropertyList change;
    change.Add(CKTAppointment::kPropertyDescription, new CKTAppointmentProperty(CString("Moved")));
    clone->SetProperties(change);
    EXPECT_TRUE(clone->IsRecurrenceException());
}

TEST_P(AppointmentTest, AccessibleTexts)
{
    CKTAppointment a(Date(2026, 5, 4, 9, 5), Date(2026, 5, 4, 10, 0), "Call");
    // This text has its own format, with the date, spaces around the dash and upper-case markers,
    // where the tooltip for the same times reads "9:05am-10:00am".
    EXPECT_STREQ(a.GetAccessibleDescription(), "May 4   9:05AM - 10:00AM. Subject Call.");
    EXPECT_STREQ(a.GetAccessibleValue(), a.GetAccessibleDescription());
    EXPECT_STREQ(a.GetAccessibleName(), "Appointment");
    // The clipboard gets the description alone, without the times.
    EXPECT_STREQ(a.GetClipboardText(), "Call");
}

// Each zone becomes a separate test whose name ends in the index of its kZones entry, which tells
// the zone of a failure.
INSTANTIATE_TEST_SUITE_P(Zones, AppointmentTest, ::testing::ValuesIn(planner_test::kZones));
