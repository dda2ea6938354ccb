// A planner hosted by a manager view on the headless desktop: a spying
// host that records every member the planner's notifications reach and
// answers from a table, the view as a child of a plain owner window, the
// fixed wall clock of the window tests (Wednesday 10 March 2027, 12:00 UTC).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "PlannerWindowFixture.h"
#include "platform/afxframe/AfxFrameRes.h"
#include "toolkit/planner/KTPlannerManagerView.h"
#include "toolkit/planner/KTPlannerTimeIntervalInfo.h"

namespace host_view_test {

using planner_test::Date;

// One member call as the host saw it.
struct Call {
    // The member's name doubles as the key into SpyHost::answers, so one spelling serves both to
    // check a call and to steer its reply.
    std::string hook;
    // Arguments a member does not have stay 0, so a call with one argument compares equal to
    // {name, value, 0, 0}.
    long long first = 0;
    long long second = 0;
    long long third = 0;
    bool operator==(const Call& other) const
    {
        return hook == other.hook && first == other.first && second == other.second && third == other.third;
    }
};

// gtest finds this operator when a comparison of calls fails and prints the name and the numbers
// instead of raw bytes.
inline std::ostream& operator<<(std::ostream& out, const Call& call)
{
    return out << call.hook << "(" << call.first << ", " << call.second << ", " << call.third << ")";
}

// A pointer is stored for its identity alone: a recorded appointment may be deleted by the time
// the test looks, so compare the number and do not turn it back into a pointer.
inline long long AsNumber(const void* pointer) { return static_cast<long long>(reinterpret_cast<intptr_t>(pointer)); }

// Records each member call; answers by the member's name (the default
// answer when the table has none).
class SpyHost : public CKTPlannerManagerView {
public:
    std::vector<Call> calls;
    // Keyed by member name and read by Answer(). BOOL answers go in as 0 or 1. An entry stays in
    // force until the test erases it, since looking it up does not use it up.
    std::map<std::string, int> answers;
    // WM_CONTEXTMENU as it reached the host: the window and the point.
    std::vector<std::pair<HWND, CPoint>> menus;
    // The interval question's answer for every span; 0 leaves the default.
    int intervalType = 0;
    // Looked at only when intervalType is not 0; it is then given for working and non-working time
    // alike.
    COLORREF intervalColor = CKTPlannerTimeIntervalInfo::kNoColor;

    // Swapping with an empty vector hands the record over and leaves calls empty, so the next
    // Take() returns just what happened since this one.
    std::vector<Call> Take()
    {
        std::vector<Call> taken;
        taken.swap(calls);
        return taken;
    }

    // The call is noted before the base class runs, so anything the base class triggers on this
    // host comes later in the record. This member's default is the base class's own answer, where
    // the other members that use Answer() have a fixed one.
    int OnAddAppointment(CKTAppointment* appointment) override
    {
        Note("OnAddAppointment", AsNumber(appointment));
        return Answer("OnAddAppointment", [&] { return CKTPlannerManagerView::OnAddAppointment(appointment); });
    }
    // Recorded without passing it on, as are the other void notifications below: a test that
    // relies on what the base class does there would not see it happen.
    void OnAppointmentAdd(CKTAppointment* appointment) override { Note("OnAppointmentAdd", AsNumber(appointment)); }
    int OnBeforeUpdateAppointment(CKTAppointment* appointment) override
    {
        Note("OnBeforeUpdateAppointment", AsNumber(appointment));
        return Answer("OnBeforeUpdateAppointment", [&] { return 0; });
    }
    void OnUpdateAppointment(CKTAppointment* appointment) override
    {
        Note("OnUpdateAppointment", AsNumber(appointment));
    }
    void OnUpdatedAllAppointments(WPARAM wParam, LPARAM lParam) override
    {
        Note("OnUpdatedAllAppointments", wParam, lParam);
    }
    int OnRemoveAppointment(CKTAppointment* appointment) override
    {
        Note("OnRemoveAppointment", AsNumber(appointment));
        return Answer("OnRemoveAppointment", [] { return 0; });
    }
    void OnRemoveAllAppointments(WPARAM wParam, LPARAM lParam) override
    {
        Note("OnRemoveAllAppointments", wParam, lParam);
    }
    // The default is TRUE, which lets the selection go ahead. Put 0 in the table under this name
    // to see what a refusal does.
    BOOL OnBeforeSelectAppointment(CKTAppointment* appointment, BOOL select) override
    {
        Note("OnBeforeSelectAppointment", AsNumber(appointment), select);
        return Answer("OnBeforeSelectAppointment", [] { return TRUE; });
    }
    void OnSelectAppointment(CKTAppointment* appointment, BOOL select) override
    {
        Note("OnSelectAppointment", AsNumber(appointment), select);
    }
    void OnDropAppointments(WPARAM wParam, LPARAM lParam) override { Note("OnDropAppointments", wParam, lParam); }
    void OnDragAppointments(DROPEFFECT effect, LPARAM lParam) override
    {
        Note("OnDragAppointments", effect, lParam);
    }
    BOOL OnBeginChangeOperation(int operation, LPARAM lParam) override
    {
        Note("OnBeginChangeOperation", operation, lParam);
        return Answer("OnBeginChangeOperation", [] { return TRUE; });
    }
    void OnEndChangeOperation(int operation, BOOL result) override
    {
        Note("OnEndChangeOperation", operation, result);
    }
    void OnDblClkPlanner(UINT flags, CPoint point) override { Note("OnDblClkPlanner", flags, point.x, point.y); }
    void OnKeyDownPlanner(UINT key, UINT repeat, UINT flags) override
    {
        Note("OnKeyDownPlanner", key, repeat, flags);
    }
    // m_dt counts days, so times 1440 gives minutes, and adding 0.5 rounds to the nearest one
    // before the cast cuts the fraction. 09:00 is 0.375 of a day, which gives 540.5 and then 540.
    // Without the rounding a time stored a hair below the full minute would be recorded as the
    // minute before.
    void OnSelectTimeDelta(const COleDateTime& start, const COleDateTime& end) override
    {
        Note("OnSelectTimeDelta", static_cast<long long>(start.m_dt * 1440 + 0.5),
             static_cast<long long>(end.m_dt * 1440 + 0.5));
    }
    // FALSE is the default for this and the two caption clicks below; a test that wants the click
    // taken as handled sets the entry to 1.
    BOOL OnIconUpDownClick(BOOL up) override
    {
        Note("OnIconUpDownClick", up);
        return Answer("OnIconUpDownClick", [] { return FALSE; });
    }
    BOOL OnDayCaptionClick(WPARAM wParam, LPARAM lParam) override
    {
        Note("OnDayCaptionClick", wParam, lParam);
        return Answer("OnDayCaptionClick", [] { return FALSE; });
    }
    BOOL OnWeekCaptionClick(WPARAM wParam, LPARAM lParam) override
    {
        Note("OnWeekCaptionClick", wParam, lParam);
        return Answer("OnWeekCaptionClick", [] { return FALSE; });
    }
    void OnTypeChanged(int oldType, int newType) override { Note("OnTypeChanged", oldType, newType); }
    void OnDateChanged(WPARAM wParam, LPARAM lParam) override { Note("OnDateChanged", wParam, lParam); }
    void OnResourceIDChanged(WPARAM wParam, LPARAM lParam) override { Note("OnResourceIDChanged", wParam, lParam); }
    // Not recorded in calls, unlike the notifications. With intervalType 0 the base class decides;
    // otherwise the spans and the resource are ignored and the same type and colour go back for
    // each question.
    int GetIntervalColors(UINT resourceId, const COleDateTime& start, const COleDateTime& finish,
                          CKTPlannerTimeIntervalInfo& info) override
    {
        if (intervalType == 0) return CKTPlannerManagerView::GetIntervalColors(resourceId, start, finish, info);
        info.m_clrWorking = info.m_clrNonWorking = intervalColor;
        return intervalType;
    }

protected:
    // A context menu message ends here with 0, so neither the base class nor the default
    // procedure, which would pass it on to the parent, gets to see it. The coordinates are read as
    // signed values: a menu asked for by the keyboard arrives as (-1, -1) and must not turn into
    // 65535.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CONTEXTMENU) {
            menus.emplace_back(reinterpret_cast<HWND>(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
            return 0;
        }
        return CKTPlannerManagerView::WindowProc(message, wParam, lParam);
    }

private:
    void Note(const char* hook, long long first = 0, long long second = 0, long long third = 0)
    {
        calls.push_back({hook, first, second, third});
    }
    // The default comes as a function so that it runs just when the table has no entry. For
    // OnAddAppointment this means that an entry replaces the base class's handling altogether, not
    // merely its return value.
    int Answer(const char* hook, const std::function<int()>& otherwise)
    {
        const auto answer = answers.find(hook);
        return answer != answers.end() ? answer->second : otherwise();
    }
};

inline SYSTEMTIME WallClock() { return planner_test::UtcTime(2027, 3, 10, 12, 0); }

// The desktop, the clock, an owner window and a host in it (deleted with
// its window) showing Wednesday 10 March 2027.
class HostStage {
public:
    // Zone and desktop come up in the initializer list, before anything in the body can ask for
    // the time or create a window. The order of the body matters too: clock, planner start, owner,
    // host.
    explicit HostStage(CRuntimeClass* plannerClass = nullptr, const CRect& rect = CRect(10, 10, 430, 330))
        : m_zone("UTC"), m_desktop(std::make_unique<marlevo::testkit::HeadlessDesktop>(640, 480, 96))
    {
        // Set before the planner starts and before the first window exists, so that whatever asks
        // for today during the setup already gets 10 March 2027.
        marlevo::base::SetVirtualSystemTime(WallClock());
        KTRebuildGlobalDataForTest();
        KTStartPlanner();
        owner = std::make_unique<planner_test::PlannerOwner>("owner", 460, 360);
        host = new SpyHost;
        host->SetPlannerRTC(plannerClass);
        created = host->Create(nullptr, "Planner", WS_CHILD | WS_VISIBLE, rect, CWnd::FromHandle(owner->window),
                               AFX_IDW_PANE_FIRST);
        // With host null the destructor skips it, but planner() would dereference it, so a test
        // has to assert created before it uses the stage.
        if (!created) {
            host = nullptr;  // a view deletes itself with its window
            return;
        }
        marlevo::testkit::PumpUntilIdle();
        planner().SetDate(Date(2027, 3, 10), TRUE);
        marlevo::testkit::PumpUntilIdle();
        // Creating the view and setting the date may have notified the host already. Dropping
        // those calls lets a test compare the whole record with what it did itself.
        host->Take();
    }
    ~HostStage()
    {
        if (host != nullptr && ::IsWindow(host->GetSafeHwnd())) host->DestroyWindow();
        // The owner is destroyed by hand because members go in reverse order of declaration:
        // m_desktop is declared last and would otherwise be gone before the owner's window.
        owner.reset();
        marlevo::testkit::PumpUntilIdle();
        // This runs while the desktop still exists. If the clipboard cannot be opened, its
        // contents are left as they are.
        if (::OpenClipboard(nullptr)) {
            ::EmptyClipboard();
            ::CloseClipboard();
        }
    }
    HostStage(const HostStage&) = delete;
    HostStage& operator=(const HostStage&) = delete;

    // Valid only while the host lives, which is to say after a successful creation and before its
    // window is destroyed.
    CKTPlannerManagerCtrl& planner() { return *host->GetManagerCtrl(); }
    // A stored appointment (the storage owns it); null when refused.
    CKTAppointment* Add(const COleDateTime& start, const COleDateTime& finish, const char* text = "Meeting")
    {
        // Ownership hangs on the result of AddAppointment: once accepted, the appointment belongs
        // to the storage and must not be deleted by the test; when refused it is still ours and is
        // freed here.
        auto* appointment = new CKTAppointment(start, finish, text);
        if (!planner().AddAppointment(appointment, TRUE, TRUE)) {
            delete appointment;
            return nullptr;
        }
        return appointment;
    }
    // The stored appointments from first to last (occurrence copies freed).
    int StoredCount(const COleDateTime& first, const COleDateTime& last)
    {
        CKTAppointmentArray found;
        planner().QueryAppointments(found, first, last);
        // The size is read before the copies are freed. A recurring series counts once for each
        // occurrence the query returns, not once for the series.
        const int count = static_cast<int>(found.GetSize());
        planner_test::DeleteClones(found);
        return count;
    }
    POINT ScreenPoint(CPoint client)
    {
        // The point came by value, so the conversion in place leaves the caller's client
        // coordinates alone.
        planner().ClientToScreen(&client);
        return client;
    }

    std::unique_ptr<planner_test::PlannerOwner> owner;
    SpyHost* host = nullptr;
    BOOL created = FALSE;

private:
    marlevo::testkit::ScopedTimeZone m_zone;
    std::unique_ptr<marlevo::testkit::HeadlessDesktop> m_desktop;
};

}  // namespace host_view_test
