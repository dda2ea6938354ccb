// A planner window whose day type shows the real day view (the other
// types keep the small test views) on the headless desktop of the window
// tests, and a probe that reaches the day view's layout fields.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "../PlannerWindowFixture.h"
#include "toolkit/planner/KTPlannerTimeIntervalInfo.h"
#include "toolkit/planner/views/KTPlannerViewDay.h"

namespace day_view_test {

using planner_test::Date;

class DayProbe : public CKTPlannerViewDay {
public:
    using CKTPlannerViewDay::m_CaptureResource;
    using CKTPlannerViewDay::m_CaptureStartResource;
    using CKTPlannerViewDay::m_DaySelection;
    using CKTPlannerViewDay::m_dtCaptureCurrent;
    using CKTPlannerViewDay::m_dtCaptureStart;
    using CKTPlannerViewDay::m_nCaptureArea;
    using CKTPlannerViewDay::m_nCaptureStartArea;
    using CKTPlannerViewDay::m_nHeaderScrollPos;
    using CKTPlannerViewDay::m_nScrollPage;
    using CKTPlannerViewDay::m_nScrollPos;
    using CKTPlannerViewDay::m_rectView;
    using CKTPlannerViewDay::CountAllDayRows;
    using CKTPlannerViewDay::GetDurationStrip;
    using CKTPlannerViewDay::IsZeroLength;
    using CKTPlannerViewDay::m_dwTimeFlags;
    using CKTPlannerViewDay::GetTimeTextWidth;
    // Finish times and clock icons, as the views that offer them decide.
    BOOL drawTimeFinish = FALSE;
    BOOL drawTimeAsIcons = FALSE;
    BOOL IsDrawTimeFinish() const override { return drawTimeFinish; }
    BOOL IsDrawTimeAsIcons() const override { return drawTimeAsIcons; }
    // The shown appointments in the order given, as an owner might keep them.
    void ReorderShown(const std::vector<CKTAppointment*>& order)
    {
        auto& shown = const_cast<CKTAppointmentArray&>(GetQueryAppointments());
        shown.RemoveAll();
        for (CKTAppointment* appointment : order) shown.Add(appointment);
    }
};

class DayPlanner : public planner_test::TestPlanner {
public:
    explicit DayPlanner(CRuntimeClass* storage = nullptr) : planner_test::TestPlanner(storage) {}
    CKTPlannerView* CreateView(int type) override
    {
        if (type == kDay) return new DayProbe;
        return planner_test::TestPlanner::CreateView(type);
    }
    DayProbe* Day() const { return static_cast<DayProbe*>(GetView(kDay)); }
    // The owner's answers by the start hour of the span asked about.
    struct Answer {
        int type;
        const char* text;
        COLORREF working;
    };
    std::map<int, Answer> intervals;
    // The intervals the mouse selected, as the window reported them.
    std::vector<std::pair<COleDateTime, COleDateTime>> selectedIntervals;
    void OnSelectTimeInterval(const COleDateTime& start, const COleDateTime& end) override
    {
        selectedIntervals.emplace_back(start, end);
    }
    int GetIntervalType(UINT, const COleDateTime& start, const COleDateTime&, CKTPlannerTimeIntervalInfo& info) override
    {
        const auto answer = intervals.find(start.GetHour());
        if (answer == intervals.end()) return 0;
        info.m_strText = answer->second.text;
        info.m_clrText = RGB(200, 0, 0);
        info.m_rectTextMargins = CRect(1, 1, 1, 1);
        info.m_clrWorking = answer->second.working;
        return answer->second.type;
    }
};

// The stage with a day planner in a 420 x 300 client; options are set
// before the window is made when `prepare` is given.
class DayStage {
public:
    explicit DayStage(const std::function<void(DayPlanner&)>& prepare = {}, const CRect& rect = CRect(10, 10, 430, 310),
                      bool ole = false, CRuntimeClass* storage = nullptr)
        : stage(false, nullptr, 96, ole)
    {
        stage.planner = std::make_unique<DayPlanner>(storage);
        if (prepare) prepare(planner());
        stage.Create(rect);
        // The appointment images are shared by every planner and keep the
        // size of the last DPI one saw; this one follows the desktop's.
        planner().SendMessage(WM_DPICHANGED_AFTERPARENT, 0, 0);
    }
    DayPlanner& planner() { return static_cast<DayPlanner&>(*stage.planner); }
    DayProbe& view() { return *planner().Day(); }
    CKTAppointment* Add(const COleDateTime& start, const COleDateTime& finish, const char* text = "Meeting")
    {
        return stage.Add(start, finish, text);
    }
    // Shows the days from first to last (inclusive).
    void Show(const COleDateTime& first, const COleDateTime& last)
    {
        planner().SetDateInterval(first, last, FALSE);
    }

    planner_test::PlannerStage stage;
};

}  // namespace day_view_test
