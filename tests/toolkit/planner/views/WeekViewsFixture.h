// A planner window whose day, work-week, week, month and week-days types
// show the real views (the other types keep the small test views) on the
// headless desktop of the window tests, probes that reach the week and
// month views' fields, and a locale whose first day of the week is chosen.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "../PlannerWindowFixture.h"
#include "platform/base/Locale.h"
#include "toolkit/planner/views/KTPlannerViewDay.h"
#include "toolkit/planner/views/KTPlannerViewMonth.h"
#include "toolkit/planner/views/KTPlannerViewWeek.h"
#include "toolkit/planner/views/KTPlannerViewWeekDays.h"
#include "toolkit/planner/views/KTPlannerViewWorkWeek.h"

namespace week_views_test {

using planner_test::Date;

// The locale's first day of the week: 0 Monday .. 6 Sunday.
inline void UseFirstDayOfWeek(int monday0)
{
    const char digit[2] = {static_cast<char>('0' + monday0), 0};
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, digit);
}

class WeekProbe : public CKTPlannerViewWeek {
public:
    using CKTPlannerViewWeek::m_nScrollPage;
    using CKTPlannerViewWeek::m_nScrollPos;
    using CKTPlannerViewWeek::m_nScrollTotal;
};

class MonthProbe : public CKTPlannerViewMonth {
public:
    using CKTPlannerViewMonth::m_nScrollPage;
    using CKTPlannerViewMonth::m_nScrollPos;
    using CKTPlannerViewMonth::m_nScrollTotal;
};

class ViewsPlanner : public planner_test::TestPlanner {
public:
    explicit ViewsPlanner(CRuntimeClass* storage = nullptr) : planner_test::TestPlanner(storage) {}
    CKTPlannerView* CreateView(int type) override
    {
        switch (type) {
        case kDay: return new CKTPlannerViewDay;
        case kWorkWeek: return new CKTPlannerViewWorkWeek;
        case kWeek: return new WeekProbe;
        case kMonth: return new MonthProbe;
        case kWeekDays: return new CKTPlannerViewWeekDays;
        default: return planner_test::TestPlanner::CreateView(type);
        }
    }
    WeekProbe& Week() const { return *static_cast<WeekProbe*>(GetView(kWeek)); }
    MonthProbe& Month() const { return *static_cast<MonthProbe*>(GetView(kMonth)); }
    CKTPlannerViewWorkWeek& WorkWeek() const { return *static_cast<CKTPlannerViewWorkWeek*>(GetView(kWorkWeek)); }
    CKTPlannerViewWeekDays& WeekDays() const { return *static_cast<CKTPlannerViewWeekDays*>(GetView(kWeekDays)); }
    CKTPlannerViewDay& Day() const { return *static_cast<CKTPlannerViewDay*>(GetView(kDay)); }
    // The owner's week text for the week bar's type 3.
    void OnGetWeekBarText(CString& text, const COleDateTime& date, CWnd*) override
    {
        text.Format("W%d", date.GetDay());
    }
};

// The stage with a views planner (options set before the window is made
// when `prepare` is given) switched to `type`.
class ViewsStage {
public:
    explicit ViewsStage(int type, const std::function<void(ViewsPlanner&)>& prepare = {},
                        const CRect& rect = CRect(0, 0, 420, 300), int dpi = 96, CRuntimeClass* storage = nullptr)
        : stage(false, storage, dpi)
    {
        stage.planner = std::make_unique<ViewsPlanner>(storage);
        if (prepare) prepare(planner());
        stage.Create(rect);
        planner().SendMessage(WM_DPICHANGED_AFTERPARENT, 0, 0);
        planner().SetType(type, FALSE);
        marlevo::testkit::PumpUntilIdle();
        planner().told.clear();
    }
    ViewsPlanner& planner() { return static_cast<ViewsPlanner&>(*stage.planner); }
    CKTAppointment* Add(const COleDateTime& start, const COleDateTime& finish, const char* text = "Meeting")
    {
        return stage.Add(start, finish, text);
    }

    planner_test::PlannerStage stage;
};

}  // namespace week_views_test
