/*
 * Defines the planner's notification messages and makes them, the planner's classes and its
 * clipboard format known to the process. KTStartPlanner runs the three registrations in turn; the
 * class list and the clipboard format are guarded so that a second pass adds nothing to them. The
 * messages are globals shared with the code that sends or handles them, while the clipboard format
 * is reached through a function that registers it on demand.
 */
#include "toolkit/planner/KTPlannerStartup.h"

#include "platform/mfc/Object.h"
#include "toolkit/planner/KTAppointment.h"
#include "toolkit/planner/KTAppointmentMultiStorage.h"
#include "toolkit/planner/KTAppointmentProperty.h"
#include "toolkit/planner/KTAppointmentPropertyImages.h"
#include "toolkit/planner/KTAppointmentPropertyList.h"
#include "toolkit/planner/KTAppointmentStorage.h"
#include "toolkit/planner/KTPlannerClockIcons.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerManagerView.h"
#include "toolkit/planner/KTPlannerMessages.h"
#include "toolkit/planner/KTPlannerResourceDescription.h"
#include "toolkit/planner/KTPlannerView.h"
#include "toolkit/planner/KTRecurrence.h"
#include "toolkit/planner/KTRecurrenceRuleDaily.h"
#include "toolkit/planner/KTRecurrenceRuleMonthly.h"
#include "toolkit/planner/KTRecurrenceRuleRegistrator.h"
#include "toolkit/planner/KTRecurrenceRuleWeekly.h"
#include "toolkit/planner/KTRecurrenceRuleYearly.h"

// The registered string identifies the message, so an owner that registers by name depends on its
// exact spelling. A new message needs three matching edits: the extern declaration in
// KTPlannerMessages.h, the definition here and an entry in RegisterPlannerMessages.
KTRegisteredMessage DAVI_PLANNER_ADD_APPOINTMENT{"DAVI_PLANNER_ADD_APPOINTMENT"};
KTRegisteredMessage DAVI_PLANNER_BEFORE_UPDATE_APPOINTMENT{"DAVI_PLANNER_BEFORE_UPDATE_APPOINTMENT"};
KTRegisteredMessage DAVI_PLANNER_UPDATE_APPOINTMENT{"DAVI_PLANNER_UPDATE_APPOINTMENT"};
KTRegisteredMessage DAVI_PLANNER_UPDATED_ALL_APPOINTMENTS{"DAVI_PLANNER_UPDATED_ALL_APPOINTMENTS"};
KTRegisteredMessage DAVI_PLANNER_REMOVE_APPOINTMENT{"DAVI_PLANNER_REMOVE_APPOINTMENT"};
KTRegisteredMessage DAVI_PLANNER_REMOVE_ALL_APPOINTMENTS{"DAVI_PLANNER_REMOVE_ALL_APPOINTMENTS"};
KTRegisteredMessage DAVI_PLANNER_BEFORE_SELECT_APPOINTMENT{"DAVI_PLANNER_BEFORE_SELECT_APPOINTMENT"};
KTRegisteredMessage DAVI_PLANNER_SELECT_APPOINTMENT{"DAVI_PLANNER_SELECT_APPOINTMENT"};
KTRegisteredMessage DAVI_PLANNER_TYPE_CHANGED{"DAVI_PLANNER_TYPE_CHANGED"};
KTRegisteredMessage DAVI_PLANNER_DATE_CHANGED{"DAVI_PLANNER_DATE_CHANGED"};
KTRegisteredMessage DAVI_PLANNER_RESOURCEID_CHANGED{"DAVI_PLANNER_RESOURCEID_CHANGED"};
KTRegisteredMessage DAVI_PLANNER_LBUTTONDBLCLK{"DAVI_PLANNER_LBUTTONDBLCLK"};
KTRegisteredMessage DAVI_PLANNER_KEYDOWN{"DAVI_PLANNER_KEYDOWN"};
KTRegisteredMessage DAVI_PLANNER_ICONUPDOWN_CLICK{"DAVI_PLANNER_ICONUPDOWN_CLICK"};
KTRegisteredMessage DAVI_PLANNER_DAYCAPTION_CLICK{"DAVI_PLANNER_DAYCAPTION_CLICK"};
KTRegisteredMessage DAVI_PLANNER_WEEKCAPTION_CLICK{"DAVI_PLANNER_WEEKCAPTION_CLICK"};
KTRegisteredMessage DAVI_PLANNER_DROP_APPOINTMENTS{"DAVI_PLANNER_DROP_APPOINTMENTS"};
KTRegisteredMessage DAVI_PLANNER_DRAG_APPOINTMENTS{"DAVI_PLANNER_DRAG_APPOINTMENTS"};
KTRegisteredMessage DAVI_PLANNER_BEGIN_CHANGE_OPERATION{"DAVI_PLANNER_BEGIN_CHANGE_OPERATION"};
KTRegisteredMessage DAVI_PLANNER_END_CHANGE_OPERATION{"DAVI_PLANNER_END_CHANGE_OPERATION"};

namespace {

// Windows hands out clipboard formats by name, so programs exchange data only if they register the
// same string. Changing it would cut this program off from others that use the present name.
constexpr const char* kPlannerClipboardFormatName = "DAVIPlannerManagerClpFmt";

void RegisterPlannerMessages()
{
    // Takes the addresses of the globals themselves, which live as long as the program. All twenty
    // definitions above appear in this list; one left out would not be registered by this call.
    KTRegisteredMessage::RegisterAll({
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
    });
}

void RegisterPlannerRuntimeClasses()
{
    // Naming a class here also refers to its static CRuntimeClass, which makes the linker keep
    // that class's object file even when it comes from a static library and nothing else uses it.
    for (CRuntimeClass* runtimeClass : {
             // Being listed makes a class findable by name, not necessarily creatable:
             // CKTPlannerView is declared with DECLARE_DYNAMIC, so it supports type tests and
             // lookup but has no creation function.
             RUNTIME_CLASS(CKTAppointment), RUNTIME_CLASS(CKTAppointmentBaseProperty),
             RUNTIME_CLASS(CKTAppointmentProperty), RUNTIME_CLASS(CKTAppointmentPropertyImages),
             RUNTIME_CLASS(CKTAppointmentPropertyList), RUNTIME_CLASS(CKTRecurrence),
             RUNTIME_CLASS(CKTRecurrenceBaseRule), RUNTIME_CLASS(CKTRecurrenceRuleDaily),
             RUNTIME_CLASS(CKTRecurrenceRuleWeekly), RUNTIME_CLASS(CKTRecurrenceRuleMonthly),
             RUNTIME_CLASS(CKTRecurrenceRuleYearly), RUNTIME_CLASS(CKTRecurrenceRuleRegistrator),
             RUNTIME_CLASS(CKTAppointmentBaseStorage), RUNTIME_CLASS(CKTAppointmentStorage),
             RUNTIME_CLASS(CKTAppointmentBaseMultiStorage), RUNTIME_CLASS(CKTAppointmentMultiStorage),
             RUNTIME_CLASS(CKTPlannerClockIcons), RUNTIME_CLASS(CKTPlannerView),
             RUNTIME_CLASS(CKTPlannerManagerCtrl), RUNTIME_CLASS(CKTPlannerManagerView),
             RUNTIME_CLASS(CKTPlannerResourceDescription),
         }) {
        // The test goes by class name, so a class already in the list is skipped and running the
        // loop again adds no second entry.
        if (CRuntimeClass::FromName(runtimeClass->m_lpszClassName) == nullptr) CRuntimeClass::Register(runtimeClass);
    }
}

}  // namespace

UINT KTPlannerClipboardFormat()
{
    // The static is initialised on the first call only, whether that comes from KTStartPlanner or
    // from a clipboard operation before it, and later calls return the stored number. A result of
    // 0, meaning that the registration failed, would be kept in the same way.
    static const UINT format = ::RegisterClipboardFormatA(kPlannerClipboardFormatName);
    return format;
}

void KTStartPlanner()
{
    RegisterPlannerMessages();
    RegisterPlannerRuntimeClasses();
    // The returned number is not needed here; the call is made to fill the static early.
    KTPlannerClipboardFormat();
}
