// After the toolkit's start-up the planner's classes are found by name, its
// twenty notifications have their ids and its clipboard format is known.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/mfc/Object.h"
#include "toolkit/planner/KTPlannerMessages.h"
#include "toolkit/planner/KTPlannerStartup.h"

namespace kt_planner_startup_test {

// Checks what must be registered before the planner can be used: runtime classes looked up by
// name, window messages and the clipboard format. The tests call no start-up function themselves
// and expect everything to be in place when they run. Messages and format are checked by
// registering the same name again, since Windows returns the same number for the same name.
TEST(KTPlannerStartupTest, EveryClassIsFoundByNameAndTheCreatableOnesAreMade)
{
    struct Row {
        const char* name;
        bool creatable;
        unsigned schema;  // 0xFFFF: not archivable
    };
    const Row rows[] = {
        {"CKTAppointment", true, 1},
        {"CKTAppointmentBaseProperty", true, 1},
        {"CKTAppointmentProperty", true, 1},
        {"CKTAppointmentPropertyImages", true, 1},
        {"CKTAppointmentPropertyList", true, 1},
        {"CKTRecurrence", true, 1},
        {"CKTRecurrenceBaseRule", true, 2},
        {"CKTRecurrenceRuleDaily", true, 2},
        {"CKTRecurrenceRuleWeekly", true, 2},
        {"CKTRecurrenceRuleMonthly", true, 2},
        {"CKTRecurrenceRuleYearly", true, 2},
        {"CKTRecurrenceRuleRegistrator", false, 0xFFFF},
        {"CKTAppointmentBaseStorage", false, 0xFFFF},
        {"CKTAppointmentStorage", true, 0xFFFF},
        {"CKTAppointmentBaseMultiStorage", false, 0xFFFF},
        {"CKTAppointmentMultiStorage", true, 0xFFFF},
        {"CKTPlannerClockIcons", true, 0xFFFF},
        {"CKTPlannerView", false, 0xFFFF},
        {"CKTPlannerManagerCtrl", true, 0xFFFF},
        {"CKTPlannerResourceDescription", true, 0xFFFF},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CRuntimeClass* found = CRuntimeClass::FromName(row.name);
        // An unknown name ends the test here, because the next lines read through the pointer.
        ASSERT_NE(nullptr, found);
        // The mask keeps the low 16 bits. MFC sets its flag for versionable schemas above them, so
        // a class with schema 2 compares as 2 with or without it.
        EXPECT_EQ(row.schema, found->m_wSchema & 0xFFFFu);
        // CreateObject returns null for a class that was not declared as creatable, which is the
        // expected result for the rows marked false.
        CObject* made = found->CreateObject();
        EXPECT_EQ(row.creatable, made != nullptr);
        if (made != nullptr) EXPECT_STREQ(row.name, made->GetRuntimeClass()->m_lpszClassName);
        // Deleting null does nothing, so the classes that cannot be created need no branch.
        delete made;
    }
}

TEST(KTPlannerStartupTest, TheTwentyNotificationsAreRegisteredUnderTheirNames)
{
    const KTRegisteredMessage* messages[] = {
        &DAVI_PLANNER_ADD_APPOINTMENT,          &DAVI_PLANNER_BEFORE_UPDATE_APPOINTMENT,
        &DAVI_PLANNER_UPDATE_APPOINTMENT,       &DAVI_PLANNER_UPDATED_ALL_APPOINTMENTS,
        &DAVI_PLANNER_REMOVE_APPOINTMENT,       &DAVI_PLANNER_REMOVE_ALL_APPOINTMENTS,
        &DAVI_PLANNER_BEFORE_SELECT_APPOINTMENT, &DAVI_PLANNER_SELECT_APPOINTMENT,
        &DAVI_PLANNER_TYPE_CHANGED,             &DAVI_PLANNER_DATE_CHANGED,
        &DAVI_PLANNER_RESOURCEID_CHANGED,       &DAVI_PLANNER_LBUTTONDBLCLK,
        &DAVI_PLANNER_KEYDOWN,                  &DAVI_PLANNER_ICONUPDOWN_CLICK,
        &DAVI_PLANNER_DAYCAPTION_CLICK,         &DAVI_PLANNER_WEEKCAPTION_CLICK,
        &DAVI_PLANNER_DROP_APPOINTMENTS,        &DAVI_PLANNER_DRAG_APPOINTMENTS,
        &DAVI_PLANNER_BEGIN_CHANGE_OPERATION,   &DAVI_PLANNER_END_CHANGE_OPERATION,
    };
    std::set<UINT> ids;
    for (const KTRegisteredMessage* message : messages) {
        SCOPED_TRACE(message->Name());
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(0, std::string(message->Name()).rfind("DAVI_PLANNER_", 0));
        // Zero is what RegisterWindowMessage returns when it fails.
        EXPECT_NE(0u, message->Id());
        EXPECT_EQ(::RegisterWindowMessageA(message->Name()), message->Id());
        ids.insert(message->Id());
    }
    // A set drops duplicates, so a size of 20 proves that no two notifications share an id.
    EXPECT_EQ(20u, ids.size());
}

TEST(KTPlannerStartupTest, TheClipboardFormatIsRegisteredByName)
{
    const UINT format = KTPlannerClipboardFormat();
    // Windows gives registered formats numbers from 0xC000 to 0xFFFF; a smaller value would be a
    // standard or private format.
    EXPECT_GE(format, 0xC000u) << "a registered format";
    EXPECT_EQ(::RegisterClipboardFormatA("DAVIPlannerManagerClpFmt"), format);
}

}  // namespace kt_planner_startup_test
