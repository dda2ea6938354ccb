// The in-place edit of an appointment shown in a planner window: the new
// description goes through the window's update, which the owner may
// refuse; the edit wraps its text when it is taller than a row.
#include <gtest/gtest.h>

#include "PlannerWindowFixture.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "platform/user/Inject.h"
#include "toolkit/planner/KTAppointmentEdit.h"
#include "toolkit/planner/KTRecurrenceRuleDaily.h"

namespace kt_planner_edit_test {

using planner_test::Date;
using planner_test::Heard;
using planner_test::PlannerStage;

// Each row opens the edit on one appointment, types a new text, presses Enter and compares what
// the owner heard with what the planner shows afterwards. The rows pair a plain appointment and a
// daily occurrence with an owner that agrees and one that refuses.
TEST(KTPlannerEditTest, EnterCommitsThroughTheWindowUnlessTheOwnerRefuses)
{
    struct Row {
        const char* why;
        // The owner's reply to BEFORE_UPDATE_APPOINTMENT: 0 lets the update go on, -1 stops it.
        LRESULT answer;
        bool occurrence;
        const char* described;
        BOOL exception;
    };
    const Row rows[] = {
        {"taken", 0, false, "Budget review", FALSE},
        {"refused: the old text", -1, false, "Review", FALSE},
        {"an occurrence becomes an exception", 0, true, "Budget review", TRUE},
        {"refused: no exception either", -1, true, "Review", FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        PlannerStage stage;
        CKTRecurrenceRuleDaily daily;
        CKTAppointment* appointment = nullptr;
        if (row.occurrence) {
            // The daily series starts on 1 March, so the day shown, 10 March, holds one occurrence
            // of it, and that clone is what gets edited.
            ASSERT_TRUE(stage.planner->AddAppointment(
                planner_test::MakeMaster(Date(2027, 3, 1, 9), Date(2027, 3, 1, 10), daily, "Review")));
            appointment = stage.planner->GetQueryAppointment(1);
            ASSERT_TRUE(appointment->IsRecurrenceClone());
        } else {
            appointment = stage.Add(Date(2027, 3, 10, 9), Date(2027, 3, 10, 10), "Review");
        }
        stage.planner->SelectAppointment(appointment, TRUE, FALSE);
        // Top 40 and bottom 40 plus the row height make the edit exactly one row high, the tallest
        // that still stays a single line.
        appointment->SetEditRect(CRect(20, 40, 220, 40 + stage.planner->Current()->GetRowHeight()));
        ASSERT_TRUE(appointment->BeginEdit(stage.planner.get()));
        EXPECT_EQ(0u, appointment->GetEdit()->GetStyle() & ES_MULTILINE) << "one row high";
        ::SetWindowTextA(appointment->GetEdit()->GetSafeHwnd(), "Budget review");
        // Drops the messages heard during the setup, so that the counts below cover the commit
        // alone.
        stage.Told();
        stage.owner->answers = {{"BEFORE_UPDATE_APPOINTMENT", row.answer}};
        CString described;
        BOOL exception = FALSE;
        // The occurrence goes with the update's new query: read it while told.
        stage.owner->onMessage = [&](const std::string& name, WPARAM, LPARAM) {
            if (name != "BEFORE_UPDATE_APPOINTMENT") return;
            EXPECT_STREQ("Budget review", appointment->GetDescription()) << "asked with the new text";
        };
        marlevo::user::InjectKey(VK_RETURN, true);
        marlevo::user::InjectKey(VK_RETURN, false);
        stage.owner->onMessage = [&](const std::string&, WPARAM, LPARAM) {};
        marlevo::testkit::PumpAppUntilIdle();
        const std::vector<Heard> told = stage.Told({"BEFORE_UPDATE_APPOINTMENT", "UPDATE_APPOINTMENT"});
        ASSERT_FALSE(told.empty());
        // An agreed change is heard twice, before and after the update; a refused one stops after
        // the question.
        EXPECT_EQ(row.answer == 0 ? 2u : 1u, told.size());
        // Fetched again because the update's new query may have replaced the occurrence that
        // `appointment` pointed to.
        const CKTAppointment* shown = stage.planner->GetQueryAppointment(1);
        ASSERT_NE(nullptr, shown);
        described = shown->GetDescription();
        exception = shown->IsRecurrenceException();
        EXPECT_STREQ(row.described, described);
        EXPECT_EQ(row.exception, exception);
        EXPECT_EQ(::GetFocus(), stage.planner->GetSafeHwnd());
        EXPECT_EQ(nullptr, ::GetDlgItem(stage.planner->GetSafeHwnd(), 2)) << "the edit went";
    }
}

// Notes which window had the focus while the box waited for its answer.
class FocusNotingAnswerer : public marlevo::testkit::ScriptedMessageBoxAnswerer {
public:
    using ScriptedMessageBoxAnswerer::ScriptedMessageBoxAnswerer;
    // The focus has to be read before the base class answers, while the box is still open.
    MessageBoxAnswer Answer(HWND box, const PresentedMessageBox& presented) override
    {
        focus = ::GetFocus();
        return ScriptedMessageBoxAnswerer::Answer(box, presented);
    }
    HWND focus = nullptr;
};

// The owner opens a message box while the commit is still running, which takes the focus from the
// edit. If that loss of focus ended the edit as well, the owner would hear a second pair of
// messages.
TEST(KTPlannerEditTest, AMessageBoxOfTheOwnerDuringTheCommitEndsTheEditOnlyOnce)
{
    PlannerStage stage;
    CKTAppointment* appointment = stage.Add(Date(2027, 3, 10, 9), Date(2027, 3, 10, 10), "Review");
    stage.planner->SelectAppointment(appointment, TRUE, FALSE);
    appointment->SetEditRect(CRect(20, 40, 220, 40 + stage.planner->Current()->GetRowHeight()));
    ASSERT_TRUE(appointment->BeginEdit(stage.planner.get()));
    // The handle is kept because GetEdit() returns null once the edit has ended, and the checks
    // below still need to name the window.
    const HWND edit = appointment->GetEdit()->GetSafeHwnd();
    ::SetWindowTextA(edit, "Budget review");
    stage.Told();
    FocusNotingAnswerer answerer({{"Save the new text?", {IDOK, 0}}});
    stage.owner->onMessage = [&](const std::string& name, WPARAM, LPARAM) {
        // Without this filter UPDATE_APPOINTMENT would open a second box and the count of one
        // below would fail.
        if (name != "BEFORE_UPDATE_APPOINTMENT") return;
        EXPECT_EQ(edit, ::GetFocus());
        ::MessageBoxA(stage.owner->window, "Save the new text?", "Planner", MB_OK);
    };
    marlevo::user::InjectKey(VK_RETURN, true);
    marlevo::user::InjectKey(VK_RETURN, false);
    marlevo::testkit::PumpAppUntilIdle();
    // The handler refers to locals that are destroyed before the stage, so it must not stay
    // installed while the stage shuts down.
    stage.owner->onMessage = nullptr;
    EXPECT_EQ(1u, answerer.Presented().size());
    EXPECT_NE(nullptr, answerer.focus);
    EXPECT_NE(edit, answerer.focus) << "the box had the focus";
    EXPECT_EQ(std::vector<Heard>({{"BEFORE_UPDATE_APPOINTMENT", 0, 0, false}, {"UPDATE_APPOINTMENT", 0, 0, false}}),
              [&] {
                  std::vector<Heard> told = stage.Told({"BEFORE_UPDATE_APPOINTMENT", "UPDATE_APPOINTMENT"});
                  // Blanked so that the comparison covers the names, their order and their number.
                  for (Heard& one : told) one.lParam = 0;
                  return told;
              }())
        << "one commit, though the box took the focus from the edit";
    EXPECT_STREQ("Budget review", stage.planner->GetQueryAppointment(1)->GetDescription());
    EXPECT_FALSE(::IsWindow(edit));
    EXPECT_EQ(nullptr, appointment->GetEdit());
}

TEST(KTPlannerEditTest, AnEditTallerThanARowWraps)
{
    PlannerStage stage;
    CKTAppointment* appointment = stage.Add(Date(2027, 3, 10, 9), Date(2027, 3, 10, 10), "Review");
    stage.planner->SelectAppointment(appointment, TRUE, FALSE);
    // One pixel more than a row: the bottom is 41 plus the row height where the first test has 40.
    appointment->SetEditRect(CRect(20, 40, 220, 41 + stage.planner->Current()->GetRowHeight()));
    ASSERT_TRUE(appointment->BeginEdit(stage.planner.get()));
    // ES_AUTOHSCROLL is in the mask to prove it absent, since a multiline edit with that style
    // scrolls sideways instead of wrapping.
    EXPECT_EQ(static_cast<DWORD>(ES_MULTILINE | ES_AUTOVSCROLL),
              appointment->GetEdit()->GetStyle() & (ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL));
    appointment->EndEdit(TRUE);
}

}  // namespace kt_planner_edit_test
