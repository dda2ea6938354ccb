// A planner window of test views on a headless desktop: a spied owner
// that answers the planner's registered messages from a table and keeps
// the order in which they arrived, a fixed wall clock in UTC (today is
// Wednesday 10 March 2027, 12:00) and a few appointment makers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PlannerFixtures.h"
#include "PlannerTestView.h"
#include "platform/base/VirtualClock.h"
#include "platform/com/ComBase.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/ScopedTimeZone.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/planner/KTAppointmentMultiStorage.h"
#include "toolkit/planner/KTAppointmentStorage.h"
#include "toolkit/planner/KTPlannerMessages.h"
#include "toolkit/planner/KTPlannerStartup.h"
#include "tests/toolkit/DateTimeProfiles.h"

namespace planner_test {

// One notification as the owner received it.
struct Heard {
    std::string name;
    WPARAM wParam;
    LPARAM lParam;
    bool posted;
    bool operator==(const Heard& other) const
    {
        return name == other.name && wParam == other.wParam && lParam == other.lParam && posted == other.posted;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Heard& heard)
{
    return out << heard.name << "(" << heard.wParam << ", " << heard.lParam << (heard.posted ? ") posted" : ") sent");
}

// The short name of a planner notification ("ADD_APPOINTMENT"), empty for others.
inline std::string PlannerMessageName(UINT message)
{
    static const std::pair<KTRegisteredMessage*, const char*> kNames[] = {
        {&DAVI_PLANNER_ADD_APPOINTMENT, "ADD_APPOINTMENT"},
        {&DAVI_PLANNER_BEFORE_UPDATE_APPOINTMENT, "BEFORE_UPDATE_APPOINTMENT"},
        {&DAVI_PLANNER_UPDATE_APPOINTMENT, "UPDATE_APPOINTMENT"},
        {&DAVI_PLANNER_UPDATED_ALL_APPOINTMENTS, "UPDATED_ALL_APPOINTMENTS"},
        {&DAVI_PLANNER_REMOVE_APPOINTMENT, "REMOVE_APPOINTMENT"},
        {&DAVI_PLANNER_REMOVE_ALL_APPOINTMENTS, "REMOVE_ALL_APPOINTMENTS"},
        {&DAVI_PLANNER_BEFORE_SELECT_APPOINTMENT, "BEFORE_SELECT_APPOINTMENT"},
        {&DAVI_PLANNER_SELECT_APPOINTMENT, "SELECT_APPOINTMENT"},
        {&DAVI_PLANNER_TYPE_CHANGED, "TYPE_CHANGED"},
        {&DAVI_PLANNER_DATE_CHANGED, "DATE_CHANGED"},
        {&DAVI_PLANNER_RESOURCEID_CHANGED, "RESOURCEID_CHANGED"},
        {&DAVI_PLANNER_LBUTTONDBLCLK, "LBUTTONDBLCLK"},
        {&DAVI_PLANNER_KEYDOWN, "KEYDOWN"},
        {&DAVI_PLANNER_ICONUPDOWN_CLICK, "ICONUPDOWN_CLICK"},
        {&DAVI_PLANNER_DAYCAPTION_CLICK, "DAYCAPTION_CLICK"},
        {&DAVI_PLANNER_WEEKCAPTION_CLICK, "WEEKCAPTION_CLICK"},
        {&DAVI_PLANNER_DROP_APPOINTMENTS, "DROP_APPOINTMENTS"},
        {&DAVI_PLANNER_DRAG_APPOINTMENTS, "DRAG_APPOINTMENTS"},
        {&DAVI_PLANNER_BEGIN_CHANGE_OPERATION, "BEGIN_CHANGE_OPERATION"},
        {&DAVI_PLANNER_END_CHANGE_OPERATION, "END_CHANGE_OPERATION"},
    };
    for (const auto& [registered, name] : kNames) {
        if (message != 0 && UINT(*registered) == message) return name;
    }
    return std::string();
}

// The owner: answers the planner's notifications from a table (by short
// name; 0 for the rest) and can act on one while it is being told.
class PlannerOwner {
public:
    explicit PlannerOwner(const char* name = "owner", int width = 460, int height = 340)
    {
        m_spy.SetHandler([this](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            const std::string name = PlannerMessageName(message);
            if (name.empty()) return false;
            const auto answer = answers.find(name);
            result = answer != answers.end() ? answer->second : 0;
            if (onMessage) onMessage(name, wParam, lParam);
            return true;
        });
        window = m_spy.Create(name, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height);
    }
    ~PlannerOwner()
    {
        if (::IsWindow(window)) ::DestroyWindow(window);
    }
    PlannerOwner(const PlannerOwner&) = delete;
    PlannerOwner& operator=(const PlannerOwner&) = delete;

    HWND window = nullptr;
    std::map<std::string, LRESULT> answers;
    std::function<void(const std::string&, WPARAM, LPARAM)> onMessage;

private:
    marlevo::testkit::MessageSpy m_spy;
};

// The notifications a planner gave since the last call (only those named,
// when names are given), and forgets them.
inline std::vector<Heard> TakeTold(TestPlanner& planner, const std::vector<std::string>& names = {})
{
    std::vector<Heard> taken;
    for (const TestPlanner::Told& one : planner.told) {
        const std::string name = PlannerMessageName(one.message);
        if (names.empty() || std::find(names.begin(), names.end(), name) != names.end()) {
            taken.push_back({name, one.wParam, one.lParam, one.posted != FALSE});
        }
    }
    planner.told.clear();
    return taken;
}

inline SYSTEMTIME UtcTime(int year, int month, int day, int hour, int minute)
{
    return SystemTimeOf(year, month, day, hour, minute, 0);
}

// The desktop, the clock, the owner and a planner in it (not yet created
// when `create` is false, so a test can set options first).
class PlannerStage {
public:
    explicit PlannerStage(bool create = true, CRuntimeClass* storage = nullptr, int dpi = 96, bool ole = false)
        : m_zone("UTC"),
          m_desktop(std::make_unique<marlevo::testkit::HeadlessDesktop>(::MulDiv(640, dpi, 96), ::MulDiv(480, dpi, 96),
                                                                        dpi)),
          m_bOle(ole)
    {
        if (ole) EXPECT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
        marlevo::base::SetVirtualSystemTime(UtcTime(2027, 3, 10, 12, 0));
        KTRebuildGlobalDataForTest();
        KTStartPlanner();
        // The owner keeps its size in points: a window of 144 DPI is half as large again in pixels.
        owner = std::make_unique<PlannerOwner>("owner", ::MulDiv(460, dpi, 96), ::MulDiv(340, dpi, 96));
        planner = std::make_unique<TestPlanner>(storage);
        if (create) Create();
    }
    ~PlannerStage()
    {
        if (planner != nullptr && planner->GetSafeHwnd() != nullptr) planner->DestroyWindow();
        planner.reset();
        owner.reset();
        marlevo::testkit::PumpUntilIdle();
        if (::OpenClipboard(nullptr)) {
            ::EmptyClipboard();
            ::CloseClipboard();
        }
        if (m_bOle) ::OleUninitialize();
    }
    PlannerStage(const PlannerStage&) = delete;
    PlannerStage& operator=(const PlannerStage&) = delete;

    void Create(const CRect& rect = CRect(10, 10, 430, 310))
    {
        ASSERT_TRUE(planner->Create(WS_CHILD | WS_VISIBLE, rect, CWnd::FromHandle(owner->window), 7));
        marlevo::testkit::PumpUntilIdle();
        planner->told.clear();
    }
    std::vector<Heard> Told(const std::vector<std::string>& names = {}) { return TakeTold(*planner, names); }
    // A stored appointment of the planner (the storage owns it).
    CKTAppointment* Add(const COleDateTime& start, const COleDateTime& finish, const char* text = "Meeting")
    {
        auto* appointment = new CKTAppointment(start, finish, text);
        if (!planner->AddAppointment(appointment, TRUE, TRUE)) {
            delete appointment;
            return nullptr;
        }
        return appointment;
    }

    std::unique_ptr<PlannerOwner> owner;
    std::unique_ptr<TestPlanner> planner;

private:
    marlevo::testkit::ScopedTimeZone m_zone;
    std::unique_ptr<marlevo::testkit::HeadlessDesktop> m_desktop;
    bool m_bOle;
};

}  // namespace planner_test
