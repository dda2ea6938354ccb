// The in-place edit of an appointment's description: who may start it,
// and the four ways it ends (Enter, Tab, Esc, a lost focus), each once,
// with the edit gone and the parent holding the focus.
#include <gtest/gtest.h>

#include <afx.h>

#include "PlannerFixtures.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "toolkit/planner/KTAppointmentEdit.h"
#include "toolkit/planner/KTAppointmentStorage.h"
#include "toolkit/planner/KTRecurrenceRuleDaily.h"

namespace kt_appointment_edit_test {

using marlevo::testkit::PumpAppUntilIdle;
using planner_test::Date;

// An appointment that counts the edits it ended.
class CountingAppointment : public CKTAppointment {
public:
    using CKTAppointment::CKTAppointment;
    // Counts an end only when the base class reports that there was an edit to end. A further call
    // that finds nothing returns FALSE and leaves the counter alone, which is how the tests tell
    // one end from two.
    BOOL EndEdit(BOOL cancel) override
    {
        const BOOL ended = CKTAppointment::EndEdit(cancel);
        if (ended) ++ends;
        return ended;
    }
    int ends = 0;
};

// A shown window that holds the edit, and another that can take the focus.
class EditStage {
public:
    // The second window is a child at (300, 200), clear of the edit at (20, 20) to (220, 40), so
    // it can take the focus without covering it. Failures are reported with EXPECT because gtest's
    // ASSERT macros return from the function and cannot be used in a constructor.
    EditStage()
    {
        // A class brush may be given as a system colour index plus one, so this is no real brush
        // handle and needs no freeing.
        const LPCSTR windowClass = AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_WINDOW + 1));
        EXPECT_TRUE(parent.CreateEx(0, windowClass, "planner", WS_POPUP | WS_VISIBLE, CRect(10, 10, 410, 310), nullptr, 0));
        EXPECT_TRUE(other.CreateEx(0, windowClass, "other", WS_CHILD | WS_VISIBLE, CRect(300, 200, 350, 250), &parent, 9));
        PumpAppUntilIdle();
    }
    ~EditStage()
    {
        // The child goes before its parent. When a test has destroyed the parent itself, both
        // objects hold no window any more and the calls have nothing to do.
        other.DestroyWindow();
        parent.DestroyWindow();
        PumpAppUntilIdle();
    }
    EditStage(const EditStage&) = delete;
    EditStage& operator=(const EditStage&) = delete;

    // Declared first so that it is built before the two windows and outlives them.
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    CWnd parent;
    CWnd other;
};

// Presses and releases the key, then pumps until the queue is empty. The input goes to whichever
// window has the focus, so the edit must hold it; on return the edit has dealt with the key and
// the windows it gave up are gone.
void PressKey(BYTE key)
{
    marlevo::user::InjectKey(key, true);
    marlevo::user::InjectKey(key, false);
    PumpAppUntilIdle();
}

// Lifts the obstacles one at a time: first the missing selection, then the missing parent. Each
// refusal is therefore due to the one condition named beside it, and the same call succeeds once
// both are met.
TEST(KTAppointmentEditTest, OnlyASelectedAppointmentWithoutAnEditStartsOne)
{
    EditStage stage;
    CKTAppointment appointment(Date(2027, 3, 8, 9), Date(2027, 3, 8, 10), "Review");
    appointment.SetEditRect(CRect(20, 20, 220, 40));
    EXPECT_FALSE(appointment.BeginEdit(&stage.parent)) << "not selected";
    appointment.SetSelected(TRUE);
    EXPECT_FALSE(appointment.BeginEdit(nullptr)) << "no parent";
    ASSERT_TRUE(appointment.BeginEdit(&stage.parent));
    CKTAppointmentEdit* edit = appointment.GetEdit();
    ASSERT_NE(nullptr, edit);
    CString text;
    edit->GetWindowText(text);
    EXPECT_STREQ("Review", text.GetString());
    EXPECT_EQ(edit->GetSafeHwnd(), ::GetFocus());
    EXPECT_EQ(2, edit->GetDlgCtrlID());
    CRect placed;
    // GetWindowRect answers in screen coordinates while SetEditRect takes those of the parent. The
    // parent stands at (10, 10) without a border, so the edit is found at (30, 30) on the screen
    // and at (20, 20) after the conversion.
    edit->GetWindowRect(placed);
    stage.parent.ScreenToClient(placed);
    EXPECT_EQ(CRect(20, 20, 220, 40), placed);
    EXPECT_EQ(0u, edit->GetStyle() & ES_MULTILINE);
    EXPECT_FALSE(appointment.BeginEdit(&stage.parent)) << "an edit exists";
    EXPECT_FALSE(appointment.CreateEdit(&stage.parent));
    // The handle is kept because the edit object must not be asked for it after DestroyEdit.
    const HWND window = edit->GetSafeHwnd();
    appointment.DestroyEdit();
    PumpAppUntilIdle();
    EXPECT_EQ(nullptr, appointment.GetEdit());
    EXPECT_FALSE(::IsWindow(window));
}

// Each row gets a fresh stage and appointment, so no focus or leftover window carries over. The
// checks after the switch are the same for all the ways out; just the expected description
// differs.
TEST(KTAppointmentEditTest, EveryWayOutEndsTheEditOnce)
{
    // The last way also presses Enter but leaves the text as it was, to show that the edit closes
    // properly even with nothing to take over.
    enum class Way { enter, tab, escape, lostFocus, unchanged };
    struct Row {
        const char* why;
        Way way;
        const char* described;
    };
    const Row rows[] = {
        {"Enter takes the text", Way::enter, "Budget review"},
        {"Tab takes the text", Way::tab, "Budget review"},
        {"Esc keeps the description", Way::escape, "Review"},
        {"losing the focus takes the text", Way::lostFocus, "Budget review"},
        {"Enter with the text unchanged only closes", Way::unchanged, "Review"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EditStage stage;
        CountingAppointment appointment(Date(2027, 3, 8, 9), Date(2027, 3, 8, 10), "Review");
        appointment.SetSelected(TRUE);
        appointment.SetEditRect(CRect(20, 20, 220, 40));
        ASSERT_TRUE(appointment.BeginEdit(&stage.parent));
        // A handle can still be tested with IsWindow after the edit object is gone; a pointer to
        // the object could not be used then.
        const HWND edit = appointment.GetEdit()->GetSafeHwnd();
        // Writes into the window and not into the appointment, so the description can change only
        // if ending the edit carries the text over.
        if (row.way != Way::unchanged) ::SetWindowTextA(edit, "Budget review");
        switch (row.way) {
        case Way::enter:
        case Way::unchanged: PressKey(VK_RETURN); break;
        case Way::tab: PressKey(VK_TAB); break;
        case Way::escape: PressKey(VK_ESCAPE); break;
        case Way::lostFocus:
            // Moving the focus is the whole trigger here: no key is pressed and EndEdit is not
            // called by the test.
            stage.other.SetFocus();
            PumpAppUntilIdle();
            break;
        }
        // Closing the edit on a key also takes the focus from it, and a lost focus is itself a way
        // to end the edit. The count shows that the second trigger does not end it again.
        EXPECT_EQ(1, appointment.ends);
        EXPECT_STREQ(row.described, appointment.GetDescription().GetString());
        EXPECT_EQ(nullptr, appointment.GetEdit());
        EXPECT_FALSE(::IsWindow(edit)) << "the edit window is gone once the key was handled";
        // Holds for the lost focus as well: the parent gets the focus back even though the other
        // window had just taken it.
        EXPECT_EQ(stage.parent.GetSafeHwnd(), ::GetFocus());
        EXPECT_FALSE(appointment.EndEdit(FALSE)) << "nothing left to end";
        EXPECT_EQ(1, appointment.ends);
    }
}

// Runs the same edit twice, cancelled and then committed, each on a new copy of the 9 March
// occurrence. Only the committed one may turn into an exception; the text of the cancelled one
// stays that of the series.
TEST(KTAppointmentEditTest, AChangedOccurrenceBecomesAnException)
{
    EditStage stage;
    CKTAppointmentStorage storage;  // numbers the series
    CKTRecurrenceRuleDaily rule;
    CKTAppointment* master = planner_test::MakeMaster(Date(2027, 3, 8, 9), Date(2027, 3, 8, 10), rule, "Stand-up");
    // Once accepted, the series belongs to the storage, so the test does not delete it, whereas
    // the occurrences created below are the test's own and sit in a unique_ptr.
    ASSERT_TRUE(storage.Add(master));
    for (const BOOL cancel : {TRUE, FALSE}) {
        SCOPED_TRACE(cancel ? "cancelled" : "committed");
        std::unique_ptr<CKTAppointment> occurrence(CKTAppointment::CreateOccurrence(master, Date(2027, 3, 9)));
        ASSERT_NE(nullptr, occurrence);
        ASSERT_FALSE(occurrence->IsRecurrenceException());
        occurrence->SetSelected(TRUE);
        occurrence->SetEditRect(CRect(20, 20, 220, 40));
        ASSERT_TRUE(occurrence->BeginEdit(&stage.parent));
        occurrence->GetEdit()->SetWindowText("Stand-up moved");
        // TRUE in both passes: the result says that an edit was ended, not that its text was
        // taken.
        EXPECT_TRUE(occurrence->EndEdit(cancel));
        // !cancel is 0 or 1, so the committed pass asks for exactly TRUE.
        EXPECT_EQ(!cancel, occurrence->IsRecurrenceException());
        EXPECT_STREQ(cancel ? "Stand-up" : "Stand-up moved", occurrence->GetDescription().GetString());
        // Handles what the closed edit left in the queue while the occurrence still exists; it is
        // deleted at the end of this pass.
        PumpAppUntilIdle();
    }
}

// Covers both orders in which the edit can lose a partner. In either case nobody ends the edit
// first, so the cleanup has to come from the destruction itself.
TEST(KTAppointmentEditTest, AnAppointmentGoneFirstTakesItsEditAlong)
{
    EditStage stage;
    auto appointment = std::make_unique<CKTAppointment>(Date(2027, 3, 8, 9), Date(2027, 3, 8, 10), "Review");
    appointment->SetSelected(TRUE);
    ASSERT_TRUE(appointment->BeginEdit(&stage.parent));
    const HWND edit = appointment->GetEdit()->GetSafeHwnd();
    // Deleted with the edit still open. The handle taken before is all that may be used from here
    // on.
    appointment.reset();
    PumpAppUntilIdle();
    EXPECT_FALSE(::IsWindow(edit));

    // And a parent gone first: the appointment lets go of the edit.
    CKTAppointment kept(Date(2027, 3, 8, 9), Date(2027, 3, 8, 10), "Review");
    kept.SetSelected(TRUE);
    ASSERT_TRUE(kept.BeginEdit(&stage.parent));
    // Windows destroys the children along with their parent, so the edit's window goes without the
    // appointment being asked. The appointment must then drop its pointer, and a later EndEdit
    // finds nothing and returns FALSE.
    stage.parent.DestroyWindow();
    PumpAppUntilIdle();
    EXPECT_EQ(nullptr, kept.GetEdit());
    EXPECT_FALSE(kept.EndEdit(FALSE));
}

}  // namespace kt_appointment_edit_test
