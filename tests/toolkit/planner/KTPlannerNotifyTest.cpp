// The planner window's notifications to its owner: which step sends what,
// sent or posted, and what each answer does; the appointments' changes and
// selection around them; the change-operation state machine.
#include <gtest/gtest.h>

#include <functional>

#include "PlannerWindowFixture.h"
#include "toolkit/planner/KTRecurrenceRuleDaily.h"

namespace kt_planner_notify_test {

using planner_test::Date;
using planner_test::Heard;
using planner_test::PlannerStage;

// Runs the planner against a stage whose owner records each message and gives scripted answers,
// then compares the record with the expected list and with the planner's state. Told() hands over
// what was heard and starts a new record, so a test calls it once after its set-up, to drop those
// messages, and again after the step under test. Most steps run as rows of a table, each on a new
// Scene or PlannerStage, so no selection, answer or running operation carries over. The last tests
// leave out the window, or work on appointments that were never stored.
LPARAM AsParam(const CKTAppointment* appointment) { return reinterpret_cast<LPARAM>(appointment); }

// A planner showing Wednesday 10 March 2027 with a stored meeting.
struct Scene {
    PlannerStage stage;
    CKTAppointment* meeting = stage.Add(Date(2027, 3, 10, 10), Date(2027, 3, 10, 11), "Meeting");
    CKTPlannerManagerCtrl& planner = *stage.planner;
    // Members are initialised in the order they are declared: the stage first, then the meeting
    // stored through it, then the reference to its planner. The call to Told() drops the messages
    // of that set-up, so a test hears only its own steps.
    Scene() { stage.Told(); }
};

TEST(KTPlannerNotifyTest, EachStepTellsTheOwnerAndHonoursItsAnswer)
{
    // The step text is more than a label: the loop below searches it for "select" and "addition"
    // to decide how the messages are compared, so rewording a row can change its check. The told
    // function runs after act and may therefore use the scene's pointers.
    struct Row {
        const char* step;
        std::map<std::string, LRESULT> answers;
        std::function<BOOL(Scene&)> act;
        std::function<std::vector<Heard>(Scene&)> told;
        std::function<void(Scene&, BOOL)> check;
    };
    const Row rows[] = {
        {"an addition", {},
         [](Scene& s) { return s.stage.Add(Date(2027, 3, 10, 14), Date(2027, 3, 10, 15)) != nullptr; },
         [](Scene&) { return std::vector<Heard>{}; },  // its own row checks the parameter below
         [](Scene& s, BOOL done) {
             EXPECT_TRUE(done);
             EXPECT_EQ(2, s.planner.GetQueryAppointmentsCount());
         }},
        {"an addition refused", {{"ADD_APPOINTMENT", -1}},
         [](Scene& s) { return s.stage.Add(Date(2027, 3, 10, 14), Date(2027, 3, 10, 15)) != nullptr; },
         [](Scene&) { return std::vector<Heard>{}; },
         [](Scene& s, BOOL done) {
             // The owner's -1 makes the addition return null, and the count stays at the one
             // meeting of the scene.
             EXPECT_FALSE(done);
             EXPECT_EQ(1, s.planner.GetQueryAppointmentsCount());
         }},
        {"an update", {},
         [](Scene& s) {
             // The meeting already has its new hours, 12:00 to 13:00, when UpdateAppointment is
             // called, so the old start of 10:00 has to be passed separately.
             s.meeting->SetInterval(Date(2027, 3, 10, 12), Date(2027, 3, 10, 13));
             return s.planner.UpdateAppointment(s.meeting, Date(2027, 3, 10, 10), FALSE, TRUE);
         },
         [](Scene& s) {
             // The first two messages are sent, because the planner waits for an answer; the last
             // flag is true for the closing message, which is posted.
             return std::vector<Heard>{{"BEFORE_UPDATE_APPOINTMENT", 0, AsParam(s.meeting), false},
                                       {"UPDATE_APPOINTMENT", 0, AsParam(s.meeting), false},
                                       {"UPDATED_ALL_APPOINTMENTS", 0, 0, true}};
         },
         [](Scene&, BOOL done) { EXPECT_TRUE(done); }},
        {"an update refused", {{"BEFORE_UPDATE_APPOINTMENT", -1}},
         [](Scene& s) { return s.planner.UpdateAppointment(s.meeting, COleDateTime(0.0), TRUE, TRUE); },
         [](Scene& s) {
             // A refusal at the first message ends the update: neither UPDATE_APPOINTMENT nor
             // UPDATED_ALL_APPOINTMENTS follows.
             return std::vector<Heard>{{"BEFORE_UPDATE_APPOINTMENT", 0, AsParam(s.meeting), false}};
         },
         [](Scene&, BOOL done) { EXPECT_FALSE(done); }},
        {"a removal", {},
         [](Scene& s) {
             s.planner.SelectAppointment(s.meeting, TRUE, FALSE);
             // Drops the messages of the selection, so that the expected list holds the removal
             // alone.
             s.stage.Told();
             s.planner.RemoveSelectedAppointments(FALSE, TRUE);
             return TRUE;
         },
         [](Scene& s) { return std::vector<Heard>{{"REMOVE_APPOINTMENT", 0, AsParam(s.meeting), false}}; },
         [](Scene& s, BOOL) {
             // The entry keeps its place in the shown list, which counts from 1, but no longer
             // points at an appointment. The selection is emptied all the same.
             EXPECT_EQ(nullptr, s.planner.GetQueryAppointment(1)) << "a removal without query leaves a null entry";
             EXPECT_EQ(0, s.planner.GetSelectedAppointmentsCount());
         }},
        {"a removal refused", {{"REMOVE_APPOINTMENT", -1}},
         [](Scene& s) {
             s.planner.SelectAppointment(s.meeting, TRUE, FALSE);
             s.stage.Told();
             // The owner answers -1 here, which keeps the meeting. An answer of 1 to the same
             // message removes a whole series, as the test of two occurrences shows.
             s.planner.RemoveSelectedAppointments(TRUE, TRUE);
             return TRUE;
         },
         [](Scene& s) { return std::vector<Heard>{{"REMOVE_APPOINTMENT", 0, AsParam(s.meeting), false}}; },
         [](Scene& s, BOOL) {
             EXPECT_EQ(s.meeting, s.planner.GetQueryAppointment(1)) << "still stored and shown";
             EXPECT_EQ(1, s.planner.GetSelectedAppointmentsCount()) << "still selected";
             EXPECT_TRUE(s.meeting->IsSelected());
         }},
        {"removing everything", {},
         [](Scene& s) { return s.planner.RemoveAllAppointments(TRUE); },
         [](Scene&) { return std::vector<Heard>{{"REMOVE_ALL_APPOINTMENTS", 0, 0, false}}; },
         [](Scene& s, BOOL done) {
             EXPECT_TRUE(done);
             EXPECT_TRUE(s.planner.GetStorage()->IsEmpty());
         }},
        {"removing everything twice", {},
         [](Scene& s) {
             s.planner.RemoveAllAppointments(TRUE);
             // The first call has emptied the storage and sent its message. Forgetting that
             // message here lets the empty expected list speak for the second call only.
             s.stage.Told();
             return s.planner.RemoveAllAppointments(TRUE);
         },
         [](Scene&) { return std::vector<Heard>{}; },
         [](Scene&, BOOL done) { EXPECT_TRUE(done) << "an empty storage: TRUE without a message"; }},
        {"a selection", {},
         [](Scene& s) {
             s.planner.SelectAppointment(s.meeting, TRUE, TRUE);
             // Selecting an appointment that is already selected is silent: two calls, but one
             // BEFORE_SELECT_APPOINTMENT and one SELECT_APPOINTMENT in the list below. Their
             // wParam is 1 for selecting; deselecting gives 0.
             s.planner.SelectAppointment(s.meeting, TRUE, TRUE);
             return TRUE;
         },
         [](Scene& s) {
             return std::vector<Heard>{{"BEFORE_SELECT_APPOINTMENT", 1, AsParam(s.meeting), false},
                                       {"SELECT_APPOINTMENT", 1, AsParam(s.meeting), false}};
         },
         [](Scene& s, BOOL) { EXPECT_TRUE(s.meeting->IsSelected()); }},
        {"a selection refused", {{"BEFORE_SELECT_APPOINTMENT", 5}},
         [](Scene& s) {
             // The answer is 5 instead of the -1 used by the other refusals, so this row also
             // shows that -1 is not the only answer that stops a selection.
             s.planner.SelectAppointment(s.meeting, TRUE, TRUE);
             return TRUE;
         },
         [](Scene& s) { return std::vector<Heard>{{"BEFORE_SELECT_APPOINTMENT", 1, AsParam(s.meeting), false}}; },
         [](Scene& s, BOOL) {
             EXPECT_FALSE(s.meeting->IsSelected());
             EXPECT_EQ(0, s.planner.GetSelectedAppointmentsCount());
         }},
        {"a type change", {},
         [](Scene& s) {
             s.planner.SetType(CKTPlannerManagerCtrl::kMonth);
             return TRUE;
         },
         [](Scene&) { return std::vector<Heard>{{"TYPE_CHANGED", 0, 3, false}}; },
         nullptr},
        {"a date change", {},
         [](Scene& s) {
             // The message carries no date, both parameters being 0, so an owner that needs the
             // new date has to ask the planner for it.
             s.planner.SetDate(Date(2027, 4, 1));
             return TRUE;
         },
         [](Scene&) { return std::vector<Heard>{{"DATE_CHANGED", 0, 0, false}}; },
         nullptr},
        {"a change operation", {},
         [](Scene& s) { return s.planner.SetChangeOperation(CKTPlannerManagerCtrl::kPaste) &&
                               !s.planner.SetChangeOperation(CKTPlannerManagerCtrl::kNoOperation, TRUE); },
         [](Scene&) {
             // Both messages carry the operation, 2 for kPaste, and the end adds the result, TRUE
             // as 1. Beginning returns TRUE and ending returns FALSE, which is why the step
             // negates its second call.
             return std::vector<Heard>{{"BEGIN_CHANGE_OPERATION", 2, 0, false}, {"END_CHANGE_OPERATION", 2, 1, true}};
         },
         [](Scene&, BOOL done) { EXPECT_TRUE(done); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        Scene scene;
        // The answers are set only after the scene is built. Set earlier, the -1 for
        // ADD_APPOINTMENT would also refuse the scene's own meeting, and the row would start
        // without it.
        scene.stage.owner->answers = row.answers;
        const BOOL done = row.act(scene);
        // The expected list is built after the step has run. For a removed meeting only its
        // address is compared; the object is not read.
        const std::vector<Heard> expected = row.told(scene);
        std::vector<Heard> heard = scene.stage.Told();
        // Selection messages of the queries that follow a change are not this table's.
        if (std::string(row.step).find("select") == std::string::npos) {
            // The search for "select" is case-sensitive and matches the lower-case step text,
            // while the message names are in capitals. The filter therefore removes both
            // SELECT_APPOINTMENT and BEFORE_SELECT_APPOINTMENT from the rows that are not about
            // selecting.
            heard.erase(std::remove_if(heard.begin(), heard.end(),
                                       [](const Heard& one) { return one.name.find("SELECT") != std::string::npos; }),
                        heard.end());
        }
        // The new appointment's address is not known when the table is written, so these rows
        // check the name and a non-zero lParam instead of comparing with their empty list.
        if (std::string(row.step).find("addition") != std::string::npos) {
            ASSERT_EQ(1u, heard.size());
            EXPECT_EQ("ADD_APPOINTMENT", heard[0].name);
            EXPECT_NE(0, heard[0].lParam);
        } else {
            EXPECT_EQ(expected, heard);
        }
        // The rows for a type change and a date change have no check, and calling an empty
        // std::function would throw.
        if (row.check) row.check(scene, done);
    }
}

// Adding an appointment queries the shown ones again, and that clears the selection. The meeting
// is selected first and the other one second, so the other one is reported first. Each message has
// wParam 0 for deselecting.
TEST(KTPlannerNotifyTest, AQueryDeselectsEachSelectedAppointmentOnce)
{
    Scene scene;
    CKTAppointment* other = scene.stage.Add(Date(2027, 3, 10, 14), Date(2027, 3, 10, 15), "Other");
    scene.planner.SelectAppointment(scene.meeting, TRUE, FALSE);
    // FALSE as the last argument leaves the earlier selection in place, so both appointments are
    // selected when the third is added.
    scene.planner.SelectAppointment(other, TRUE, FALSE);
    scene.stage.Told();
    scene.stage.Add(Date(2027, 3, 10, 16), Date(2027, 3, 10, 17), "Third");
    const std::vector<Heard> expected = {{"ADD_APPOINTMENT", 0, 0, false},
                                         {"SELECT_APPOINTMENT", 0, AsParam(other), false},
                                         {"SELECT_APPOINTMENT", 0, AsParam(scene.meeting), false}};
    std::vector<Heard> heard = scene.stage.Told();
    // Stops the test before heard[0] is used if the number of messages is wrong.
    ASSERT_EQ(3u, heard.size());
    // Clears the address of the third appointment, which the expected list gives as 0.
    heard[0].lParam = 0;
    EXPECT_EQ(expected, heard) << "cleared from the tail, no BEFORE_SELECT";
}

TEST(KTPlannerNotifyTest, AnAppointmentWithoutAResourceJoinsTheCurrentOne)
{
    // With false the stage starts without its window, so both resources are in the storage before
    // Create() makes it. The cast below relies on the storage class named here.
    PlannerStage stage(false, RUNTIME_CLASS(CKTAppointmentMultiStorage));
    auto* storage = static_cast<CKTAppointmentMultiStorage*>(stage.planner->GetStorage());
    storage->AddResource(3, new CKTAppointmentStorage, nullptr);
    storage->AddResource(5, new CKTAppointmentStorage, nullptr);
    stage.Create();
    ASSERT_TRUE(stage.planner->SetCurrentResourceID(5, FALSE));
    CKTAppointment* unassigned = stage.Add(Date(2027, 3, 10, 9), Date(2027, 3, 10, 10), "Unassigned");
    ASSERT_NE(nullptr, unassigned);
    EXPECT_EQ(5u, unassigned->GetResourceID());
    auto* own = new CKTAppointment(Date(2027, 3, 10, 11), Date(2027, 3, 10, 12), "Own");
    own->SetResourceID(3);
    ASSERT_TRUE(stage.planner->AddAppointment(own));
    EXPECT_EQ(3u, own->GetResourceID());
    // Resource 3 holds exactly one appointment: "Own" went to its own resource although 5 was
    // current, and "Unassigned" did not end up here.
    CKTAppointmentArray stored;
    storage->GetResourceStorage(3)->QueryAll(stored);
    EXPECT_EQ(1, stored.GetSize());
}

// The owner's answer of 1 to the first occurrence removes the series, so the second selected
// occurrence is no longer asked about.
TEST(KTPlannerNotifyTest, RemovingTwoOccurrencesOfASeriesAsksOnceAndRemovesTheSeries)
{
    PlannerStage stage;
    CKTRecurrenceRuleDaily daily;
    CKTAppointment* master = planner_test::MakeMaster(Date(2027, 3, 8, 9), Date(2027, 3, 8, 10), daily);
    ASSERT_TRUE(stage.planner->AddAppointment(master, FALSE, FALSE));
    // The id is copied now, so that the last lookup does not need to read the master after its
    // series has been removed.
    const DWORD series = master->GetRecurrenceID();
    stage.planner->SetType(CKTPlannerManagerCtrl::kWeek);
    // The series begins on Monday 8 March 2027, so all seven days of the shown week have an
    // occurrence. A week beginning on Sunday the 7th would give only 6.
    ASSERT_EQ(7, stage.planner->GetQueryAppointmentsCount());
    stage.planner->SelectAppointment(stage.planner->GetQueryAppointment(2), TRUE, FALSE);
    stage.planner->SelectAppointment(stage.planner->GetQueryAppointment(4), TRUE, FALSE);
    stage.Told();
    stage.owner->answers = {{"REMOVE_APPOINTMENT", 1}};
    stage.planner->RemoveSelectedAppointments(TRUE, TRUE);
    EXPECT_EQ(1u, stage.Told({"REMOVE_APPOINTMENT"}).size());
    EXPECT_EQ(0, stage.planner->GetQueryAppointmentsCount()) << "the whole series went";
    EXPECT_EQ(nullptr, stage.planner->GetRecurrence(series));
}

TEST(KTPlannerNotifyTest, ChangeOperationsRunOneAtATime)
{
    // One call and its outcome: operation and result are passed in, answer is the expected return
    // value, and current is the operation running afterwards, 0 for none.
    struct Step {
        int operation;
        BOOL result;
        BOOL answer;
        int current;
    };
    struct Row {
        const char* why;
        BOOL notify;
        LRESULT ownerAnswer;
        std::vector<Step> steps;
        std::vector<Heard> told;
    };
    // In the first row operation 1 begins, then 3 and even 1 again are refused while it runs. The
    // first 0 ends it, and the second 0 finds nothing to end and sends nothing. In the second row
    // the owner's 1 leaves the state at 0, so no end message follows. In the third row the same
    // answer has no effect, because the owner is never asked.
    const Row rows[] = {
        {"begin, refuse a second, end", TRUE, 0,
         {{1, FALSE, TRUE, 1}, {3, FALSE, FALSE, 1}, {1, FALSE, FALSE, 1}, {0, TRUE, FALSE, 0}, {0, FALSE, FALSE, 0}},
         {{"BEGIN_CHANGE_OPERATION", 1, 0, false}, {"END_CHANGE_OPERATION", 1, 1, true}}},
        {"the owner refuses", TRUE, 1, {{4, FALSE, FALSE, 0}}, {{"BEGIN_CHANGE_OPERATION", 4, 0, false}}},
        {"without notifications", FALSE, 1, {{2, FALSE, TRUE, 2}, {0, TRUE, FALSE, 0}}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        PlannerStage stage;
        stage.planner->SetNotifyParent(row.notify);
        stage.owner->answers = {{"BEGIN_CHANGE_OPERATION", row.ownerAnswer}};
        for (const Step& step : row.steps) {
            EXPECT_EQ(step.answer, stage.planner->SetChangeOperation(step.operation, step.result)) << step.operation;
            EXPECT_EQ(step.current, stage.planner->GetChangeOperation());
        }
        EXPECT_EQ(row.told, stage.Told());
    }
}

TEST(KTPlannerNotifyTest, OperationsWithoutAWindowWorkOnTheStorageAlone)
{
    // The stage stays without a window, since Create() is not called.
    PlannerStage stage(false);
    auto* appointment = new CKTAppointment(Date(2027, 3, 10, 9), Date(2027, 3, 10, 10), "Early");
    EXPECT_TRUE(stage.planner->AddAppointment(appointment, TRUE, TRUE));
    EXPECT_FALSE(stage.planner->GetStorage()->IsEmpty());
    // With no window there is no owner to ask, and the call returns 0, the same value that lets a
    // change operation begin.
    EXPECT_EQ(0, stage.planner->NotifyParent(DAVI_PLANNER_DATE_CHANGED, 0, 0));
    EXPECT_EQ(nullptr, stage.planner->GetQueryAppointment(0));
    EXPECT_EQ(nullptr, stage.planner->GetQueryAppointment(1)) << "no view: nothing shown";
}

TEST(KTPlannerNotifyTest, OffsetMovesEveryAppointmentByAValidSpan)
{
    CKTAppointment first(Date(2027, 3, 10, 9), Date(2027, 3, 10, 10), "First");
    CKTAppointment second(Date(2027, 3, 11, 9), Date(2027, 3, 12, 10), "Second");
    CKTAppointmentArray both;
    both.Add(&first);
    both.Add(&second);
    PlannerStage stage(false);
    // The span is one day long before it is marked invalid. If only its length were looked at, the
    // first appointment would move to 11 March and the next check would fail.
    COleDateTimeSpan invalid(1.0);
    invalid.SetStatus(COleDateTimeSpan::invalid);
    stage.planner->OffsetAppointments(both, invalid, TRUE);
    EXPECT_EQ(Date(2027, 3, 10, 9), first.GetStart());
    // One day and two hours are added to both ends: 10 March 9:00 becomes 11 March 11:00, and the
    // second finish moves from 12 March 10:00 to 13 March 12:00. With FALSE, the same span is
    // subtracted again.
    stage.planner->OffsetAppointments(both, COleDateTimeSpan(1, 2, 0, 0), TRUE);
    EXPECT_EQ(Date(2027, 3, 11, 11), first.GetStart());
    EXPECT_EQ(Date(2027, 3, 13, 12), second.GetFinish());
    stage.planner->OffsetAppointments(both, COleDateTimeSpan(1, 2, 0, 0), FALSE);
    EXPECT_EQ(Date(2027, 3, 10, 9), first.GetStart());
}

}  // namespace kt_planner_notify_test
