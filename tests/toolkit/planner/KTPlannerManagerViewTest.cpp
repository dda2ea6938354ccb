// The manager view hosting a planner: each of the twenty notifications
// reaching its member with the answer the planner acts on, the planner's
// steps refused or taken over through those members, the planner class
// set before the window is made, size, focus and time changes passed on,
// the Edit menu's commands and their command UI, the context menu with a
// keyboard's point, the mouse-selected span and the interval question.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "HostViewFixture.h"
#include "platform/afxframe/CPrintInfo.h"
#include "platform/afxwin/CCmdUI.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/planner/KTRecurrenceRuleDaily.h"

namespace kt_planner_manager_view_test {

using host_view_test::AsNumber;
using host_view_test::Call;
using host_view_test::HostStage;
using planner_test::Date;
namespace testkit = marlevo::testkit;

// The host is sent this value and the counting planner compares against it, so one constant keeps
// both ends of the time-change test in step.
constexpr UINT kTimeChange = 0x001E;

// A planner class that counts the time changes it hears and keeps the
// spans the mouse selected before its base passes them on.
class CountingPlanner : public CKTPlannerManagerCtrl {
    DECLARE_DYNCREATE(CountingPlanner)
public:
    // Raised in WindowProc, so it counts messages that arrive at this window and not calls of a
    // handler.
    int timeChanges = 0;
    // One pair for each report, in the order reported: first is the start, second the end. The
    // drag test compares these with what the host heard.
    std::vector<std::pair<COleDateTime, COleDateTime>> spans;
    // Recording comes first and the base call follows with the same two dates. Without the base
    // call the span would stop here and the host would hear nothing of it.
    void OnSelectTimeInterval(const COleDateTime& start, const COleDateTime& end) override
    {
        spans.emplace_back(start, end);
        CKTPlannerManagerCtrl::OnSelectTimeInterval(start, end);
    }
    // Counting is a side effect: the message goes on to the base with its parameters untouched, so
    // this planner behaves like the built-in one in the tests that use it.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kTimeChange) ++timeChanges;
        return CKTPlannerManagerCtrl::WindowProc(message, wParam, lParam);
    }
};
// Gives the class a runtime class that can make an object by itself, which lets a test hand
// RUNTIME_CLASS(CountingPlanner) to the stage. The second name must be the true base, since
// derivation checks walk that chain.
IMPLEMENT_DYNCREATE(CountingPlanner, CKTPlannerManagerCtrl)

// A planner class whose window cannot be made.
class RefusingPlanner : public CKTPlannerManagerCtrl {
    DECLARE_DYNCREATE(RefusingPlanner)
public:
    // The object can still be made through its runtime class; it is the window that never comes.
    // This separates a failed window from a class that was unsuitable to begin with.
    BOOL Create(DWORD, const RECT&, CWnd*, UINT) override { return FALSE; }
};
IMPLEMENT_DYNCREATE(RefusingPlanner, CKTPlannerManagerCtrl)

// A class that can be made but is no planner window.
class NotAPlanner : public CKTWnd {
    // Creatable at run time like the planners above, but its recorded base is CKTWnd, so a check
    // for derivation from the planner control fails.
    DECLARE_DYNCREATE(NotAPlanner)
};
IMPLEMENT_DYNCREATE(NotAPlanner, CKTWnd)

TEST(KTPlannerManagerViewTest, EachNotificationReachesItsMemberWithTheAnswerConverted)
{
    HostStage stage;
    ASSERT_TRUE(stage.created);
    CKTAppointment* meeting = stage.Add(Date(2027, 3, 10, 10), Date(2027, 3, 10, 11));
    ASSERT_NE(meeting, nullptr);
    // Adding the meeting raises notifications of its own, some perhaps still queued. They are
    // delivered here and thrown away by the Take below, so the first row starts with an empty
    // record.
    testkit::PumpUntilIdle();
    stage.host->Take();
    // Recorded calls hold their arguments as numbers, so the appointment pointer is compared in
    // that form.
    const long long app = AsNumber(meeting);
    // One message sent to the host: what is sent, how the members answer, which calls must be
    // recorded in which order, and what SendMessage must return.
    struct Row {
        KTRegisteredMessage* message;
        WPARAM wParam;
        LPARAM lParam;
        // Keyed by member name. A member that is not listed gives its default answer, so an empty
        // map tests the defaults.
        std::map<std::string, int> answers;
        std::vector<Call> heard;
        LRESULT result;
        const char* why;
    };
    const LPARAM asParam = reinterpret_cast<LPARAM>(meeting);
    // Two kinds of answer are converted. For selecting and beginning a change, FALSE becomes -1
    // and TRUE becomes 0; for icon and caption clicks a nonzero answer becomes 1, so 7 and 5 both
    // come back as 1. Add, update and remove answers pass unchanged, as the 5 shows. The double
    // click at x = -5 travels as the low word 0xFFFB and must be heard as -5; reading it unsigned
    // would give 65531.
    const Row rows[] = {
        {&DAVI_PLANNER_ADD_APPOINTMENT, 0, asParam, {},
         {{"OnAddAppointment", app}, {"OnAppointmentAdd", app}}, 0, "the default lets it in after OnAppointmentAdd"},
        {&DAVI_PLANNER_ADD_APPOINTMENT, 0, asParam, {{"OnAddAppointment", -1}}, {{"OnAddAppointment", app}}, -1,
         "-1 keeps its sign, so the planner refuses"},
        {&DAVI_PLANNER_BEFORE_UPDATE_APPOINTMENT, 0, asParam, {{"OnBeforeUpdateAppointment", -1}},
         {{"OnBeforeUpdateAppointment", app}}, -1, "an update refused"},
        {&DAVI_PLANNER_BEFORE_UPDATE_APPOINTMENT, 0, asParam, {{"OnBeforeUpdateAppointment", 5}},
         {{"OnBeforeUpdateAppointment", app}}, 5, "other answers pass as they are"},
        {&DAVI_PLANNER_UPDATE_APPOINTMENT, 0, 0, {}, {{"OnUpdateAppointment", 0}}, 0, "an occurrence shown afresh"},
        {&DAVI_PLANNER_UPDATED_ALL_APPOINTMENTS, 3, 4, {}, {{"OnUpdatedAllAppointments", 3, 4}}, 0, ""},
        {&DAVI_PLANNER_REMOVE_APPOINTMENT, 0, asParam, {{"OnRemoveAppointment", 1}}, {{"OnRemoveAppointment", app}},
         1, "1: the whole series"},
        {&DAVI_PLANNER_REMOVE_APPOINTMENT, 0, asParam, {{"OnRemoveAppointment", -1}},
         {{"OnRemoveAppointment", app}}, -1, "-1 keeps the appointment"},
        {&DAVI_PLANNER_REMOVE_ALL_APPOINTMENTS, 0, 0, {}, {{"OnRemoveAllAppointments"}}, 0, ""},
        {&DAVI_PLANNER_BEFORE_SELECT_APPOINTMENT, TRUE, asParam, {}, {{"OnBeforeSelectAppointment", app, 1}}, 0,
         "TRUE lets the selection change"},
        {&DAVI_PLANNER_BEFORE_SELECT_APPOINTMENT, FALSE, asParam, {{"OnBeforeSelectAppointment", FALSE}},
         {{"OnBeforeSelectAppointment", app, 0}}, -1, "FALSE refuses"},
        {&DAVI_PLANNER_SELECT_APPOINTMENT, TRUE, asParam, {}, {{"OnSelectAppointment", app, 1}}, 0, ""},
        {&DAVI_PLANNER_DROP_APPOINTMENTS, 0, 0, {}, {{"OnDropAppointments"}}, 0, ""},
        {&DAVI_PLANNER_DRAG_APPOINTMENTS, DROPEFFECT_MOVE, 0, {}, {{"OnDragAppointments", DROPEFFECT_MOVE}}, 0, ""},
        {&DAVI_PLANNER_BEGIN_CHANGE_OPERATION, 2, 0, {}, {{"OnBeginChangeOperation", 2}}, 0, "TRUE lets it begin"},
        {&DAVI_PLANNER_BEGIN_CHANGE_OPERATION, 1, 0, {{"OnBeginChangeOperation", FALSE}},
         {{"OnBeginChangeOperation", 1}}, -1, "FALSE refuses"},
        {&DAVI_PLANNER_END_CHANGE_OPERATION, 1, 1, {}, {{"OnEndChangeOperation", 1, 1}}, 0, ""},
        {&DAVI_PLANNER_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(-5, 30), {}, {{"OnDblClkPlanner", MK_LBUTTON, -5, 30}}, 0,
         "the point's coordinates are signed"},
        {&DAVI_PLANNER_KEYDOWN, VK_NEXT, MAKELPARAM(3, 0x151), {}, {{"OnKeyDownPlanner", VK_NEXT, 3, 0x151}}, 0,
         "repeat count low, flags high"},
        {&DAVI_PLANNER_ICONUPDOWN_CLICK, 9, 0, {{"OnIconUpDownClick", 7}}, {{"OnIconUpDownClick", TRUE}}, 1,
         "the up icon; any nonzero answer takes the click"},
        {&DAVI_PLANNER_ICONUPDOWN_CLICK, 10, 0, {}, {{"OnIconUpDownClick", FALSE}}, 0, "the down icon"},
        {&DAVI_PLANNER_DAYCAPTION_CLICK, 0, 0, {{"OnDayCaptionClick", 5}}, {{"OnDayCaptionClick"}}, 1, ""},
        {&DAVI_PLANNER_DAYCAPTION_CLICK, 0, 0, {}, {{"OnDayCaptionClick"}}, 0, ""},
        {&DAVI_PLANNER_WEEKCAPTION_CLICK, 0, 0, {{"OnWeekCaptionClick", TRUE}}, {{"OnWeekCaptionClick"}}, 1, ""},
        {&DAVI_PLANNER_TYPE_CHANGED, 0, 3, {}, {{"OnTypeChanged", 0, 3}}, 0, "old type, new type"},
        {&DAVI_PLANNER_DATE_CHANGED, 0, 0, {}, {{"OnDateChanged"}}, 0, ""},
        {&DAVI_PLANNER_RESOURCEID_CHANGED, 0, 0, {}, {{"OnResourceIDChanged"}}, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.message->Name()) + ": " + row.why);
        // Replaces the whole map, so an answer set for one row cannot leak into the next.
        stage.host->answers = row.answers;
        // SendMessage returns after the host has handled the message, so the calls are already
        // recorded and no pumping is needed before the comparison below.
        EXPECT_EQ(row.result, stage.host->SendMessage(*row.message, row.wParam, row.lParam));
        // Compares the complete list, so an extra call fails as surely as a missing one: a refused
        // addition must not go on to OnAppointmentAdd. Taking the calls also empties the record
        // for the next row.
        EXPECT_EQ(row.heard, stage.host->Take());
    }
}

// A day with a stored meeting and a daily series from Monday; the host
// answers as a row says before the step.
struct Scene {
    // Members are initialised in the order they are declared. The stage has to stay first because
    // the meeting is added through it, and the daily rule has to precede the series built from it.
    HostStage stage;
    CKTAppointment* meeting = stage.Add(Date(2027, 3, 10, 10), Date(2027, 3, 10, 11), "Meeting");
    CKTRecurrenceRuleDaily daily;
    // Only built here; it enters the planner in the constructor body, where the result of adding
    // it can be checked.
    CKTAppointment* series = planner_test::MakeMaster(Date(2027, 3, 8, 14), Date(2027, 3, 8, 15), daily, "Series");
    int before = 0;  // stored in March: the meeting and the series' occurrences
    Scene()
    {
        // Runs while the host still gives its default answers. A row's answers are set after
        // construction, so a refusal meant for the step cannot block this set-up.
        EXPECT_TRUE(stage.planner().AddAppointment(series, TRUE, TRUE));
        testkit::PumpUntilIdle();
        stage.host->Take();
        // Counted after the series is in and the queue is empty, so the rows can state their
        // results relative to it, such as one more or one fewer.
        before = Stored();
    }
    // Gives the first appointment in the planner's current query that is a clone made from a
    // recurrence, which skips the plain meeting. The result is nullptr when there is none, and the
    // caller must check for that.
    CKTAppointment* Occurrence()
    {
        // Query positions count from 1, so the last valid index equals the count.
        for (INT_PTR i = 1; i <= stage.planner().GetQueryAppointmentsCount(); ++i) {
            CKTAppointment* shown = stage.planner().GetQueryAppointment(i);
            if (shown != nullptr && shown->IsRecurrenceClone()) return shown;
        }
        return nullptr;
    }
    // Each occurrence in the range counts separately, which is how taking out one occurrence shows
    // as a drop of one and taking out the series leaves just the meeting.
    int Stored() { return stage.StoredCount(Date(2027, 3, 1), Date(2027, 4, 1)); }
    // Removes the shown occurrence of the series; FALSE when none shows.
    BOOL RemoveOccurrence()
    {
        CKTAppointment* occurrence = Occurrence();
        if (occurrence == nullptr) return FALSE;
        // Removal works on the selection, so the occurrence has to be selected first. What happens
        // next depends on the host's answer to OnRemoveAppointment.
        stage.planner().SelectAppointment(occurrence, TRUE, FALSE);
        stage.planner().RemoveSelectedAppointments(TRUE, TRUE);
        return TRUE;
    }
};

TEST(KTPlannerManagerViewTest, ThePlannersStepsAreAnsweredThroughTheMembers)
{
    // A step is acted out on a fresh scene, and its result is handed to the check together with
    // that scene. The lambdas capture nothing, so the rows share no state.
    struct Row {
        const char* step;
        std::map<std::string, int> answers;
        std::function<BOOL(Scene&)> act;
        std::function<void(Scene&, BOOL)> check;
    };
    const Row rows[] = {
        {"an addition refused with -1", {{"OnAddAppointment", -1}},
         [](Scene& s) { return s.stage.Add(Date(2027, 3, 10, 16), Date(2027, 3, 10, 17)) != nullptr; },
         [](Scene& s, BOOL done) {
             // Both signs of a refusal are wanted: the caller gets no appointment, and the store
             // has not grown.
             EXPECT_FALSE(done);
             EXPECT_EQ(s.before, s.Stored());
         }},
        {"an addition let in", {},
         [](Scene& s) { return s.stage.Add(Date(2027, 3, 10, 16), Date(2027, 3, 10, 17)) != nullptr; },
         [](Scene& s, BOOL done) {
             EXPECT_TRUE(done);
             EXPECT_EQ(s.before + 1, s.Stored());
             const std::vector<Call> calls = s.stage.host->Take();
             // Guards the two index accesses below. A fatal assertion returns from the enclosing
             // function, which works here because the check returns void; it ends this lambda and
             // not the whole test.
             ASSERT_EQ(2u, calls.size());
             EXPECT_EQ("OnAddAppointment", calls[0].hook);
             EXPECT_EQ("OnAppointmentAdd", calls[1].hook);
         }},
        {"an update refused with -1", {{"OnBeforeUpdateAppointment", -1}},
         [](Scene& s) {
             // Nothing on the meeting was changed, so the refusal alone decides the result.
             return s.stage.planner().UpdateAppointment(s.meeting, Date(2027, 3, 10, 10), TRUE, TRUE);
         },
         [](Scene& s, BOOL done) {
             EXPECT_FALSE(done);
             // Delivers whatever was posted before looking. If a refused update still posted its
             // closing notification, it would turn up as an extra call below.
             testkit::PumpUntilIdle();
             EXPECT_EQ(std::vector<Call>({{"OnBeforeUpdateAppointment", AsNumber(s.meeting)}}), s.stage.host->Take());
         }},
        {"an update told before, after and once posted", {},
         [](Scene& s) {
             // The new time is set on the object first and the update then announces it. The date
             // passed with the update is still the old start, 10:00.
             s.meeting->SetInterval(Date(2027, 3, 10, 12), Date(2027, 3, 10, 13));
             return s.stage.planner().UpdateAppointment(s.meeting, Date(2027, 3, 10, 10), TRUE, TRUE);
         },
         [](Scene& s, BOOL done) {
             EXPECT_TRUE(done);
             testkit::PumpUntilIdle();
             // The order matters: the question before the change, the news of it after, and last
             // the summary, which is posted and therefore needs the pump above to arrive.
             const std::vector<Call> expected = {{"OnBeforeUpdateAppointment", AsNumber(s.meeting)},
                                                 {"OnUpdateAppointment", AsNumber(s.meeting)},
                                                 {"OnUpdatedAllAppointments"}};
             EXPECT_EQ(expected, s.stage.host->Take());
         }},
        {"a removal refused with -1", {{"OnRemoveAppointment", -1}},
         [](Scene& s) {
             s.stage.planner().SelectAppointment(s.meeting, TRUE, FALSE);
             s.stage.planner().RemoveSelectedAppointments(TRUE, TRUE);
             // The removal call gives no result that is used here, so the step reports TRUE
             // regardless and the stored count alone judges the refusal.
             return TRUE;
         },
         [](Scene& s, BOOL) { EXPECT_EQ(s.before, s.Stored()); }},
        {"an occurrence removed with 1 takes its series", {{"OnRemoveAppointment", 1}},
         [](Scene& s) { return s.RemoveOccurrence(); },
         [](Scene& s, BOOL done) {
             EXPECT_TRUE(done);
             // The stored count falls from the meeting plus the occurrences in March to the
             // meeting by itself.
             EXPECT_EQ(1, s.Stored()) << "only the meeting is left";
         }},
        {"an occurrence removed with 0 leaves its series", {},
         [](Scene& s) { return s.RemoveOccurrence(); },
         [](Scene& s, BOOL done) {
             EXPECT_TRUE(done);
             // One day of the series goes and the others stay, so the count drops by exactly one.
             EXPECT_EQ(s.before - 1, s.Stored()) << "the occurrence became an exception";
         }},
        {"selection refused by FALSE, also by a click", {{"OnBeforeSelectAppointment", FALSE}},
         [](Scene& s) {
             // First attempt, made in code. The click further down is the second, and the host
             // must be able to refuse both routes.
             s.stage.planner().SelectAppointment(s.meeting, TRUE, TRUE);
             // The click needs a target on screen: the meeting is brought into view and the queue
             // emptied before its rectangle is read, so the point matches what is shown.
             s.stage.planner().EnsureVisible(s.meeting, TRUE);
             testkit::PumpUntilIdle();
             const CPoint inside = s.meeting->GetBoundRect(TRUE).CenterPoint();
             testkit::ClickAt(s.stage.ScreenPoint(inside));
             testkit::PumpUntilIdle();
             return TRUE;
         },
         [](Scene& s, BOOL) {
             // Checked from both sides, the planner's count and the appointment's own flag, so
             // that neither can change without the other being noticed.
             EXPECT_EQ(0, s.stage.planner().GetSelectedAppointmentsCount());
             EXPECT_FALSE(s.meeting->IsSelected());
         }},
        {"a cut refused when its change operation is", {{"OnBeginChangeOperation", FALSE}},
         [](Scene& s) {
             // The selection goes through because this row refuses the change operation and
             // nothing else; the FALSE from Cut therefore comes from that refusal.
             s.stage.planner().SelectAppointment(s.meeting, TRUE, FALSE);
             return s.stage.planner().Cut();
         },
         [](Scene& s, BOOL done) {
             EXPECT_FALSE(done);
             EXPECT_EQ(s.before, s.Stored());
         }},
        {"a cut brackets its change operation", {},
         [](Scene& s) {
             s.stage.planner().SelectAppointment(s.meeting, TRUE, FALSE);
             // Drops the calls caused by selecting, leaving those of the cut.
             s.stage.host->Take();
             return s.stage.planner().Cut();
         },
         [](Scene& s, BOOL done) {
             EXPECT_TRUE(done);
             testkit::PumpUntilIdle();
             // A cut can raise other notifications between the two brackets. Keeping the calls
             // whose name contains ChangeOperation tests the pairing without fixing what happens
             // in between.
             std::vector<Call> operations;
             for (const Call& call : s.stage.host->Take()) {
                 if (call.hook.find("ChangeOperation") != std::string::npos) operations.push_back(call);
             }
             // Both calls carry the same operation number, 1, and the closing call adds a second
             // 1.
             EXPECT_EQ(std::vector<Call>({{"OnBeginChangeOperation", 1}, {"OnEndChangeOperation", 1, 1}}), operations);
         }},
        {"a type change", {},
         [](Scene& s) {
             s.stage.planner().SetType(CKTPlannerManagerCtrl::kMonth, TRUE);
             return TRUE;
         },
         [](Scene& s, BOOL) {
             const std::vector<Call> calls = s.stage.host->Take();
             // The change runs from type 0, which the stage starts in, to 3 for the month. The
             // call is searched for rather than expected alone, because changing the view may
             // raise others.
             EXPECT_NE(std::find(calls.begin(), calls.end(), Call{"OnTypeChanged", 0, 3}), calls.end());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        // Built anew for each row, since several steps remove or alter the appointments and a
        // shared scene would carry that into later rows.
        Scene scene;
        ASSERT_TRUE(scene.stage.created);
        // Set after the scene is complete. Setting it earlier would let a row such as the refused
        // addition turn away the scene's own meeting and series.
        scene.stage.host->answers = row.answers;
        const BOOL done = row.act(scene);
        row.check(scene, done);
    }
}

// The point of the first cell showing the hit code, scanning the client.
bool FindHit(CKTPlannerManagerCtrl& planner, int code, CPoint& found)
{
    CRect client;
    planner.GetClientRect(client);
    // Scans from the top down and left to right, so the topmost match wins. The steps are 2 pixels
    // down and 4 across, which means a target smaller than that could be missed.
    for (int y = client.top + 1; y < client.bottom; y += 2) {
        for (int x = client.left + 1; x < client.right; x += 4) {
            if (planner.HitTest(CPoint(x, y)) == code) {
                found = CPoint(x, y);
                return true;
            }
        }
    }
    // Nothing matched and the caller's point is left as it was, so callers assert the result
    // before they use the point.
    return false;
}

// The same click is made twice, once with the host's default answer and once with TRUE. The first
// run proves that the click does something, which gives the unchanged view in the second run its
// meaning.
TEST(KTPlannerManagerViewTest, ACaptionClickTakenOverByTheHostLeavesTheMonthView)
{
    for (const bool takeOver : {false, true}) {
        SCOPED_TRACE(takeOver ? "taken over" : "left to the planner");
        HostStage stage;
        ASSERT_TRUE(stage.created);
        stage.planner().SetType(CKTPlannerManagerCtrl::kMonth, TRUE);
        testkit::PumpUntilIdle();
        // Changing to the month view was itself notified. Clearing that away lets the check below
        // rely on the caption click being the first call.
        stage.host->Take();
        if (takeOver) stage.host->answers = {{"OnDayCaptionClick", TRUE}};
        CPoint caption;
        ASSERT_TRUE(FindHit(stage.planner(), 7, caption));
        // The host's own HitTest must give the same code for the same point as the planner's did
        // in the scan.
        EXPECT_EQ(7, stage.host->HitTest(caption)) << "the host asks the planner";
        testkit::ClickAt(stage.ScreenPoint(caption));
        testkit::PumpUntilIdle();
        const std::vector<Call> calls = stage.host->Take();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ("OnDayCaptionClick", calls.front().hook);
        // Left alone, the planner opens the day view; when the host claims the click, the month
        // view stays.
        EXPECT_EQ(takeOver ? CKTPlannerManagerCtrl::kMonth : CKTPlannerManagerCtrl::kDay, stage.planner().GetType());
    }
}

// Works like the caption test, with a click on the icon that a week cell shows when its
// appointments do not fit.
TEST(KTPlannerManagerViewTest, AnIconClickTakenOverByTheHostLeavesTheWeekView)
{
    for (const bool takeOver : {false, true}) {
        SCOPED_TRACE(takeOver ? "taken over" : "left to the planner");
        HostStage stage;
        ASSERT_TRUE(stage.created);
        // Ten half-hour slots, starting on the hour from 8:00 to 17:00, all fall on 10 March so
        // that this one cell has more bars than it can show. Without the overflow there would be
        // no icon to find.
        for (int hour = 8; hour < 18; ++hour) stage.Add(Date(2027, 3, 10, hour), Date(2027, 3, 10, hour, 30), "Slot");
        stage.planner().SetType(CKTPlannerManagerCtrl::kWeek, TRUE);
        testkit::PumpUntilIdle();
        stage.host->Take();
        if (takeOver) stage.host->answers = {{"OnIconUpDownClick", TRUE}};
        CPoint icon;
        ASSERT_TRUE(FindHit(stage.planner(), CKTPlannerView::kHitDownIcon, icon)) << "ten bars overflow a day's cell";
        testkit::ClickAt(stage.ScreenPoint(icon));
        testkit::PumpUntilIdle();
        const std::vector<Call> calls = stage.host->Take();
        ASSERT_FALSE(calls.empty());
        // FALSE is the argument for the down icon; the member is called with TRUE for the up icon.
        EXPECT_EQ(Call({"OnIconUpDownClick", FALSE}), calls.front()) << "the down icon";
        EXPECT_EQ(takeOver ? CKTPlannerManagerCtrl::kWeek : CKTPlannerManagerCtrl::kDay, stage.planner().GetType())
            << "left to it, the planner shows the icon's day";
    }
}

TEST(KTPlannerManagerViewTest, ThePlannerIsOfTheClassSetOrTheBuiltInOne)
{
    // The class set before the window is made, whether the view comes into being, and the class
    // the planner then has. That last field is nullptr where no view is expected, and it is not
    // read there.
    struct Row {
        CRuntimeClass* set;
        bool created;
        CRuntimeClass* made;
        const char* why;
    };
    const Row rows[] = {
        {nullptr, true, RUNTIME_CLASS(CKTPlannerManagerCtrl), "none set: the built-in planner"},
        {RUNTIME_CLASS(CountingPlanner), true, RUNTIME_CLASS(CountingPlanner), "a planner class"},
        {RUNTIME_CLASS(NotAPlanner), true, RUNTIME_CLASS(CKTPlannerManagerCtrl), "no planner class: the built-in"},
        {RUNTIME_CLASS(RefusingPlanner), false, nullptr, "a planner whose window fails: no view"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        HostStage stage(row.set);
        // Comparing with FALSE turns the BOOL into a bool, so a nonzero value other than 1 still
        // counts as created.
        ASSERT_EQ(row.created, stage.created != FALSE);
        if (!row.created) {
            // A failed planner must take the half-made host window down with it, so the owner has
            // no child left. The rest of the loop needs a planner and is skipped.
            EXPECT_EQ(nullptr, ::GetWindow(stage.owner->window, GW_CHILD)) << "nothing is left of the view";
            continue;
        }
        CKTPlannerManagerCtrl& planner = stage.planner();
        EXPECT_EQ(row.made, planner.GetRuntimeClass());
        ASSERT_NE(nullptr, planner.GetSafeHwnd());
        // The planner has to be a direct child of the host, with control ID 0 and visible from the
        // start.
        EXPECT_EQ(stage.host->GetSafeHwnd(), ::GetParent(planner.GetSafeHwnd()));
        EXPECT_EQ(0, ::GetDlgCtrlID(planner.GetSafeHwnd()));
        EXPECT_TRUE(planner.GetStyle() & WS_VISIBLE);
    }
}

TEST(KTPlannerManagerViewTest, SizeFocusAndTimeChangesArePassedToThePlanner)
{
    HostStage stage(RUNTIME_CLASS(CountingPlanner));
    ASSERT_TRUE(stage.created);
    auto& planner = static_cast<CountingPlanner&>(stage.planner());
    // Shrinks and then grows the host, so a planner that followed in one direction only would be
    // caught.
    for (const CSize size : {CSize(420, 320), CSize(300, 200), CSize(510, 350)}) {
        stage.host->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
        CRect placed;
        planner.GetWindowRect(placed);
        // GetWindowRect gives screen coordinates, which are converted to the host's client area.
        // The expected rectangle uses the full window size, so it relies on the host having no
        // border.
        stage.host->ScreenToClient(placed);
        EXPECT_EQ(CRect(CPoint(0, 0), size), placed) << "the planner fills the client";
    }
    ::SetFocus(stage.owner->window);
    // The focus was put on the owner just before, so the host really gains it here and has
    // something to pass on. Had the planner held it already, the check would prove nothing.
    stage.host->SetFocus();
    EXPECT_EQ(planner.GetSafeHwnd(), ::GetFocus()) << "the focus goes on to the planner";
    stage.host->SendMessage(kTimeChange);
    // Exactly one: the host must forward the message, and must not do so twice.
    EXPECT_EQ(1, planner.timeChanges);
    // A nonzero result tells Windows that the background is dealt with. No device context is sent
    // along, so the answer must not depend on painting anything.
    EXPECT_TRUE(stage.host->SendMessage(WM_ERASEBKGND, 0, 0)) << "the planner covers the view";
}

// The command UI of a command as the host's update handler leaves it.
bool IsEnabled(CKTPlannerManagerView& host, UINT command)
{
    CTestCmdUI state;
    state.m_nID = command;
    // The FALSE asks DoUpdate not to disable a command merely because it has no handler, so a
    // disabled result comes from the host's update handler.
    state.DoUpdate(&host, FALSE);
    return state.m_bEnabled != FALSE;
}

TEST(KTPlannerManagerViewTest, EditCommandsAndTheirCommandUiFollowThePlannersEnablers)
{
    // How the stage is brought into a state, and which of the three commands should then be
    // enabled.
    struct Row {
        const char* state;
        std::function<void(HostStage&, CKTAppointment*)> pose;
        bool copy, cut, paste;
    };
    // Copying needs a selection, cutting also a planner that may be changed, and pasting something
    // copied as well as that permission. In the last row copying therefore stays enabled while the
    // other two are turned off. The copy is made before the planner becomes read-only, so paste is
    // refused for that reason and not for want of content.
    const Row rows[] = {
        {"nothing selected, nothing copied", [](HostStage&, CKTAppointment*) {}, false, false, false},
        {"one selected", [](HostStage& s, CKTAppointment* a) { s.planner().SelectAppointment(a, TRUE, FALSE); }, true,
         true, false},
        {"one selected and copied",
         [](HostStage& s, CKTAppointment* a) {
             s.planner().SelectAppointment(a, TRUE, FALSE);
             s.host->SendMessage(WM_COMMAND, CKTPlannerManagerView::kEditCopy);
         },
         true, true, true},
        {"copied, then the planner is read-only",
         [](HostStage& s, CKTAppointment* a) {
             s.planner().SelectAppointment(a, TRUE, FALSE);
             s.host->SendMessage(WM_COMMAND, CKTPlannerManagerView::kEditCopy);
             s.planner().SetReadOnly(TRUE);
         },
         true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        HostStage stage;
        ASSERT_TRUE(stage.created);
        CKTAppointment* meeting = stage.Add(Date(2027, 3, 10, 10), Date(2027, 3, 10, 11));
        row.pose(stage, meeting);
        CKTPlannerManagerCtrl& planner = stage.planner();
        EXPECT_EQ(row.copy, IsEnabled(*stage.host, CKTPlannerManagerView::kEditCopy));
        EXPECT_EQ(row.cut, IsEnabled(*stage.host, CKTPlannerManagerView::kEditCut));
        EXPECT_EQ(row.paste, IsEnabled(*stage.host, CKTPlannerManagerView::kEditPaste));
        // The planner is asked directly as well. The command UI and the planner must both match
        // the row, which ties the menu to the planner's own enablers.
        EXPECT_EQ(planner.IsCopyEnabled() != FALSE, row.copy);
        EXPECT_EQ(planner.IsCutEnabled() != FALSE, row.cut);
        EXPECT_EQ(planner.IsPasteEnabled() != FALSE, row.paste);
        // A command the UI disables does nothing.
        stage.host->SendMessage(WM_COMMAND, CKTPlannerManagerView::kEditCut);
        // Sent last because a cut changes the state checked above. An enabled cut empties the day,
        // and a disabled one leaves the meeting there although the command was sent.
        EXPECT_EQ(row.cut ? 0 : 1, stage.StoredCount(Date(2027, 3, 10), Date(2027, 3, 11)));
    }
}

TEST(KTPlannerManagerViewTest, PasteFromTheEditMenuLandsAtTheSelectionsStart)
{
    HostStage stage;
    ASSERT_TRUE(stage.created);
    CKTAppointment* meeting = stage.Add(Date(2027, 3, 10, 10), Date(2027, 3, 10, 11), "Meeting");
    stage.planner().SelectAppointment(meeting, TRUE, FALSE);
    stage.host->SendMessage(WM_COMMAND, CKTPlannerManagerView::kEditCopy);
    // Nothing may stay selected from the copy, and the planner moves to the next day, so the place
    // of the paste can come only from the span selected below.
    stage.planner().ClearAppointmentSelection(FALSE);
    stage.planner().SetDate(Date(2027, 3, 11), TRUE);
    // One half-hour cell, ending a second before the next one begins. The copied meeting lasts an
    // hour, so the finish shows whether its length survives.
    stage.planner().GetCurrentView()->SetSelection(Date(2027, 3, 11, 14), Date(2027, 3, 11, 14, 29, 59), FALSE);
    stage.host->SendMessage(WM_COMMAND, CKTPlannerManagerView::kEditPaste);
    CKTAppointmentArray pasted;
    stage.planner().QueryAppointments(pasted, Date(2027, 3, 11), Date(2027, 3, 12));
    ASSERT_EQ(1, pasted.GetSize());
    EXPECT_EQ(Date(2027, 3, 11, 14), pasted[0]->GetStart());
    // The paste takes its start from the selection but keeps the hour's length: 14:00 to 15:00,
    // not 14:29:59.
    EXPECT_EQ(Date(2027, 3, 11, 15), pasted[0]->GetFinish());
    EXPECT_STREQ("Meeting", pasted[0]->GetDescription());
    // The query filled the array with clones that this test has to free, which must wait until the
    // checks above have read them.
    planner_test::DeleteClones(pasted);
}

TEST(KTPlannerManagerViewTest, WithoutAPlannerWindowCommandsAndPrintingDoNothing)
{
    HostStage stage;
    ASSERT_TRUE(stage.created);
    CKTAppointment* meeting = stage.Add(Date(2027, 3, 10, 10), Date(2027, 3, 10, 11));
    stage.planner().SelectAppointment(meeting, TRUE, FALSE);
    stage.host->SendMessage(WM_COMMAND, CKTPlannerManagerView::kEditCopy);
    // Establishes that paste was available while the window existed. Otherwise the disabled state
    // found later could simply mean that nothing had been copied.
    ASSERT_TRUE(IsEnabled(*stage.host, CKTPlannerManagerView::kEditPaste));
    // Destroys the window but not the planner object, which is still questioned below.
    stage.planner().DestroyWindow();
    ASSERT_TRUE(stage.planner().IsPasteEnabled()) << "the planner itself would paste what was copied";
    for (const UINT command :
         {CKTPlannerManagerView::kEditCopy, CKTPlannerManagerView::kEditCut, CKTPlannerManagerView::kEditPaste}) {
        EXPECT_FALSE(IsEnabled(*stage.host, command)) << command;
        // Sent although the command UI has it disabled, because the handler itself must also do
        // nothing without a window.
        stage.host->SendMessage(WM_COMMAND, command);
    }
    // The range covers the original meeting too, which is no longer found once the window is gone.
    // A paste that slipped through would make this 1.
    EXPECT_EQ(0, stage.StoredCount(Date(2027, 3, 1), Date(2027, 4, 1))) << "nothing was pasted";
    CPrintInfo info;
    // Marks the job as direct printing, which goes without the Print dialog, so the test cannot
    // stop to wait for one.
    info.m_bDirect = TRUE;
    stage.host->OnPreparePrinting(&info);
    EXPECT_EQ(nullptr, stage.planner().GetPrinter()) << "no print object without a window";
    // The three remaining print steps are called in their usual order with a null device context.
    // They have to return without drawing, as there is neither a window nor a print object.
    stage.host->OnBeginPrinting(nullptr, &info);
    stage.host->OnPrint(nullptr, &info);
    stage.host->OnEndPrinting(nullptr, &info);
    EXPECT_EQ(nullptr, stage.planner().GetPrinter());
}

TEST(KTPlannerManagerViewTest, TheContextMenuReachesTheHostWithAKeyboardsPoint)
{
    struct Row {
        const char* why;
        // Poses the planner; gives the client point the menu should open at.
        std::function<CPoint(HostStage&)> pose;
        // Chooses between pressing the menu key and right-clicking at the expected point.
        bool fromKeyboard;
    };
    const Row rows[] = {
        {"a right click keeps its point",
         [](HostStage&) { return CPoint(200, 150); }, false},
        {"the keyboard: the first selected appointment",
         [](HostStage& s) {
             CKTAppointment* meeting = s.Add(Date(2027, 3, 10, 10), Date(2027, 3, 10, 11));
             CKTAppointment* other = s.Add(Date(2027, 3, 10, 12), Date(2027, 3, 10, 13));
             s.planner().SelectAppointment(meeting, TRUE, FALSE);
             // Two appointments are selected so that the choice matters: the menu must open at the
             // top left corner of the first, not of this one.
             s.planner().SelectAppointment(other, TRUE, FALSE);
             s.planner().EnsureVisible(meeting, TRUE);
             return meeting->GetBoundRect(TRUE).TopLeft();
         },
         true},
        {"the keyboard: the selected span, given backwards",
         [](HostStage& s) {
             CKTPlannerView* view = s.planner().GetCurrentView();
             s.planner().EnsureVisible(s.Add(Date(2027, 3, 10, 11), Date(2027, 3, 10, 12)), TRUE);
             // Start and end are swapped, 11:59:59 to 11:00. The menu belongs at the earlier end,
             // so the expected point is the corner of the 11:00 cell.
             view->SetSelection(Date(2027, 3, 10, 11, 59, 59), Date(2027, 3, 10, 11), TRUE);
             const CRect cell = view->GetDayRect(Date(2027, 3, 10, 11));
             // Checks the pose itself. If the cell were out of sight, this row would test the same
             // case as the next one.
             EXPECT_TRUE(CRect().IntersectRect(&cell, &view->GetViewRect())) << "11:00 is in sight";
             return cell.TopLeft();
         },
         true},
        {"the keyboard: a span out of sight narrows the view to its column",
         [](HostStage& s) {
             CKTPlannerView* view = s.planner().GetCurrentView();
             // Three days are shown, so 10 March is the middle column and its left edge differs
             // from the view's. A menu placed at the view's own corner would fail.
             s.planner().SetDateInterval(Date(2027, 3, 9), Date(2027, 3, 11), TRUE);
             view->SetSelection(Date(2027, 3, 10, 0), Date(2027, 3, 10, 0, 29, 59), TRUE);
             CKTAppointment* late = s.Add(Date(2027, 3, 10, 22), Date(2027, 3, 10, 23));
             // Scrolling to 22:00 pushes the selected midnight cell above the visible part; the
             // assertion below makes sure that it did.
             s.planner().EnsureVisible(late, TRUE);
             const CRect cell = view->GetDayRect(Date(2027, 3, 10, 0));
             EXPECT_LE(cell.bottom, view->GetViewRect().top) << "midnight has scrolled out of sight";
             // The column still gives the horizontal position, while the vertical one is held at
             // the top edge of the view.
             return CPoint(cell.left, view->GetViewRect().top);
         },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        HostStage stage;
        ASSERT_TRUE(stage.created);
        const CPoint expected = row.pose(stage);
        testkit::PumpUntilIdle();
        // Forgets menus that the pose may have brought about, so exactly one is expected from the
        // key or the click.
        stage.host->menus.clear();
        if (row.fromKeyboard) {
            // The key goes to the window with the focus, so the planner must have it for the
            // keyboard case.
            stage.planner().SetFocus();
            testkit::PressKey(VK_APPS);
        } else {
            testkit::RightClickAt(stage.ScreenPoint(expected));
        }
        testkit::PumpUntilIdle();
        ASSERT_EQ(1u, stage.host->menus.size());
        // The host is told the planner's window and a point in screen coordinates, and so the
        // expected client point is converted before comparing.
        EXPECT_EQ(stage.planner().GetSafeHwnd(), stage.host->menus[0].first);
        EXPECT_EQ(CPoint(stage.ScreenPoint(expected)), stage.host->menus[0].second);
    }
}

TEST(KTPlannerManagerViewTest, AMouseSelectedSpanReachesTheHost)
{
    HostStage stage(RUNTIME_CLASS(CountingPlanner));
    ASSERT_TRUE(stage.created);
    auto& planner = static_cast<CountingPlanner&>(stage.planner());
    CKTPlannerView* view = planner.GetCurrentView();
    CKTAppointment* anchor = stage.Add(Date(2027, 3, 10, 11), Date(2027, 3, 10, 12));
    // Scrolls the late morning into view so that the 9:00 and 10:00 cells can be reached by the
    // mouse.
    planner.EnsureVisible(anchor, TRUE);
    testkit::PumpUntilIdle();
    // A little inside the cell from its top left corner, so that the press lands in the 9:00 cell
    // and not on its edge.
    const CPoint nine = view->GetDayRect(Date(2027, 3, 10, 9)).TopLeft() + CPoint(40, 3);
    const CPoint ten = view->GetDayRect(Date(2027, 3, 10, 10)).TopLeft() + CPoint(40, 3);
    stage.host->Take();
    testkit::Drag(stage.ScreenPoint(nine), {stage.ScreenPoint(ten)});
    testkit::PumpUntilIdle();
    std::vector<Call> spans;
    for (const Call& call : stage.host->Take()) {
        // The drag may cause other notifications; the span is the one compared here.
        if (call.hook == "OnSelectTimeDelta") spans.push_back(call);
    }
    // A date counts in days, so multiplying by 1440 gives minutes: 9:00 is 0.375 of a day, or 540.
    // Adding 0.5 before the cast rounds to the nearest minute, as a product slightly below 540
    // would otherwise be cut to 539.
    const auto minutes = [](const COleDateTime& date) { return static_cast<long long>(date.m_dt * 1440 + 0.5); };
    ASSERT_EQ(1u, planner.spans.size()) << "the planner reported one span";
    // The start is fixed by the test. The end is taken from the planner's own report, so the
    // comparison below checks that it was passed on and not how the planner chose it.
    EXPECT_EQ(Date(2027, 3, 10, 9), planner.spans[0].first);
    EXPECT_EQ(std::vector<Call>({{"OnSelectTimeDelta", minutes(planner.spans[0].first),
                                  minutes(planner.spans[0].second)}}),
              spans)
        << "the host hears the span the planner reported";
}

TEST(KTPlannerManagerViewTest, TheIntervalQuestionIsAnsweredByTheHost)
{
    constexpr COLORREF kGreen = RGB(0, 160, 0);  // the same in either byte order
    // With 0 the host declines to say, and with 1 it supplies a type and a colour. The colour is
    // set in both runs, so the first shows that it is ignored without an answer.
    for (const int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        HostStage stage;
        ASSERT_TRUE(stage.created);
        stage.host->intervalType = answer;
        stage.host->intervalColor = kGreen;
        CKTPlannerView* view = stage.planner().GetCurrentView();
        CKTPlannerTimeIntervalInfo info;
        // The host's number comes back through the view unchanged, while the colours arrive in the
        // info passed by reference.
        EXPECT_EQ(answer, view->GetIntervalType(0, Date(2027, 3, 10, 10), Date(2027, 3, 10, 10, 29, 59), info));
        EXPECT_EQ(answer == 0 ? CKTPlannerTimeIntervalInfo::kNoColor : kGreen, info.m_clrWorking);
        EXPECT_EQ(answer == 0 ? CKTPlannerTimeIntervalInfo::kNoColor : kGreen, info.m_clrNonWorking);
        // The day's cells take the host's colour.
        stage.planner().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        testkit::PumpUntilIdle();
        CRect client;
        stage.planner().GetClientRect(client);
        // Sized to the client area and filled with the client part alone, so that a pixel of the
        // canvas has the same coordinates as the client point it shows.
        testkit::PixelCanvas canvas(client.Width(), client.Height());
        ASSERT_TRUE(::PrintWindow(stage.planner().GetSafeHwnd(), canvas.dc(), PW_CLIENTONLY));
        // The day's column below the captions, as far as it shows.
        CRect column;
        // The view's rectangle may reach beyond the window, and reading pixels there would leave
        // the canvas. The intersection keeps the loops inside it.
        column.IntersectRect(&view->GetViewRects()[0], &client);
        // Requires a reasonable height, so that a sliver of the column cannot decide the colour
        // check.
        ASSERT_GT(column.Height(), 40);
        int green = 0;
        for (int y = column.top; y < column.bottom; ++y) {
            for (int x = column.left; x < column.right; ++x) green += canvas.rgb(x, y) == kGreen ? 1 : 0;
        }
        if (answer == 0) {
            // Looks at the entire canvas, not just the column, so the unused colour may not appear
            // anywhere.
            EXPECT_EQ(0, canvas.count(kGreen));
        } else {
            // More than half is enough, since lines and other details may cover some cells. A
            // column of 400 by 200 pixels has 80000, so over 40000 would have to be green.
            EXPECT_GT(green, column.Width() * column.Height() / 2) << "most of the column is the host's colour";
        }
    }
}

}  // namespace kt_planner_manager_view_test
