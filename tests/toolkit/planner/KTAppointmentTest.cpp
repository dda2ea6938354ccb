// The appointment's time model, texts and occurrences.
#include <gtest/gtest.h>

#include "PlannerFixtures.h"
#include "platform/testkit/ScopedTimeZone.h"
#include "toolkit/planner/KTAppointment.h"
#include "toolkit/planner/KTAppointmentProperty.h"
#include "toolkit/planner/KTAppointmentPropertyList.h"
#include "toolkit/planner/KTRecurrence.h"
#include "toolkit/planner/KTRecurrenceRuleDaily.h"

using planner_test::Date;

namespace {

class AppointmentTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { planner_test::UseUnitedStatesLocale(); }
    void TearDown() override { ResetLocaleOverrides(); }

    marlevo::testkit::ScopedTimeZone m_zone{GetParam()};
};

}  // namespace

TEST_P(AppointmentTest, AllDayCutsToMidnightAndLastsADay)
{
    CKTAppointment a(Date(2026, 3, 10, 10, 30), Date(2026, 3, 10, 11, 0), "Review");
    a.SetAllDay(TRUE);
    EXPECT_EQ(a.GetStart(), Date(2026, 3, 10));
    EXPECT_EQ(a.GetFinish(), Date(2026, 3, 10));
    EXPECT_DOUBLE_EQ(a.GetDuration().m_span, 1.0);
    EXPECT_TRUE(a.IsLong(FALSE));
    // Clearing the flag leaves the times; a later interval is no longer cut.
    a.SetAllDay(FALSE);
    a.SetInterval(Date(2026, 3, 10, 9, 0), Date(2026, 3, 10, 9, 45));
    EXPECT_EQ(a.GetStart(), Date(2026, 3, 10, 9, 0));
}

INSTANTIATE_TEST_SUITE_P(Zones, AppointmentTest, ::testing::ValuesIn(planner_test::kZones));
