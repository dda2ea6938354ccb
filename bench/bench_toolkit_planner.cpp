// A month's query from a planner storage of 100,000 appointments and a
// growing number of recurring masters (10, 100, 1,000): the query files
// appointments by day, so its cost follows the masters it expands.
// The month view (35 days) and the week view in a planner window on the
// headless desktop with 100, 1,000 and 10,000 appointments in range: the
// window's query, the view's layout and its painting into a memory DC. The
// query sorts (n log n); the month view's layout converts each appointment
// to its shown days once and then walks each day's own appointments, so it
// is linear in n (goal: 10,000 in at most 30 ms in a release build; it was
// 140 ms when every appointment was converted again for each of the 35
// days, and runs at about 3 ms); the painting draws only the appointments
// that fit, so the growth in n is the pass over the list. The schedule view shows a week of 10
// resources with the same numbers of appointments spread over them.
// A month's occurrences of one daily and one weekly series that started 0,
// 1, 10 or 50 years before: the first occurrence of the month is counted
// ahead from the series' start, so the age of the series costs nothing.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/planner/KTAppointmentMultiStorage.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerResourceDescription.h"
#include "toolkit/planner/KTPlannerStartup.h"
#include "toolkit/planner/KTPlannerView.h"

#include "toolkit/planner/KTAppointment.h"
#include "toolkit/planner/KTAppointmentStorage.h"
#include "toolkit/planner/KTRecurrence.h"
#include "toolkit/planner/KTRecurrenceRuleDaily.h"
#include "toolkit/planner/KTRecurrenceRuleWeekly.h"

namespace {

constexpr int kAppointments = 100000;
constexpr int kYears = 4;

std::unique_ptr<CKTAppointmentStorage> MakeStorage(int masters)
{
    auto storage = std::make_unique<CKTAppointmentStorage>();
    const COleDateTime first(2024, 1, 1, 0, 0, 0);
    for (int i = 0; i < kAppointments; ++i) {
        const COleDateTime start = first + COleDateTimeSpan(i % (365 * kYears), 8 + i % 10, (i % 4) * 15, 0);
        const double length = i % 100 == 0 ? 2.0 : 0.5 / 24;
        storage->Add(new CKTAppointment(start, start + COleDateTimeSpan(length), "Appointment"));
    }
    for (int i = 0; i < masters; ++i) {
        const COleDateTime start = first + COleDateTimeSpan(i % 365, 9 + i % 8, 0, 0);
        auto* master = new CKTAppointment(start, start + COleDateTimeSpan(0, 1, 0, 0), "Series");
        std::unique_ptr<CKTRecurrenceBaseRule> rule;
        if (i % 2 == 0) {
            rule = std::make_unique<CKTRecurrenceRuleDaily>();
        } else {
            auto weekly = std::make_unique<CKTRecurrenceRuleWeekly>();
            weekly->SetDays(1 | 4 | 16);
            rule = std::move(weekly);
        }
        rule->SetStartDate(start);
        rule->SetTimeStart(COleDateTimeSpan(0, start.GetHour(), 0, 0));
        rule->SetTimeFinish(COleDateTimeSpan(0, start.GetHour() + 1, 0, 0));
        auto* recurrence = new CKTRecurrence;
        recurrence->SetRule(rule.get());
        master->SetRecurrence(recurrence);
        storage->Add(master);
    }
    return storage;
}

void BM_MonthQuery(benchmark::State& state)
{
    const auto storage = MakeStorage(static_cast<int>(state.range(0)));
    const COleDateTime from(2026, 6, 1, 0, 0, 0);
    const COleDateTime to(2026, 6, 30, 23, 59, 59);
    CKTAppointmentArray found;
    for (auto _ : state) {
        storage->Query(found, from, to);
        benchmark::DoNotOptimize(found.GetData());
        for (INT_PTR i = 0; i < found.GetSize(); ++i) {
            if (found[i]->IsRecurrenceClone()) delete found[i];
        }
    }
    state.counters["found"] = static_cast<double>(found.GetSize());
    state.SetComplexityN(state.range(0));
}

// A planner window of one view type on the headless desktop holding n
// appointments spread over the days the view shows from 1 March 2027,
// every fiftieth lasting three days; with resources, a split storage whose
// resources take the appointments in turn and a week on show.
class ViewBench {
public:
    ViewBench(int type, int count, int resources = 0) : m_desktop(1024, 768)
    {
        KTStartPlanner();
        m_owner = m_spy.Create("owner", WS_POPUP | WS_VISIBLE, 0, 0, 900, 700);
        m_planner = std::make_unique<CKTPlannerManagerCtrl>(resources > 0 ? RUNTIME_CLASS(CKTAppointmentMultiStorage)
                                                                           : nullptr);
        for (int r = 1; r <= resources; ++r) {
            auto* storage = dynamic_cast<CKTAppointmentMultiStorage*>(m_planner->GetStorage());
            CString name;
            name.Format("Resource %d", r);
            storage->AddResource(static_cast<UINT>(r), new CKTAppointmentStorage,
                                 new CKTPlannerResourceDescription(name, COleDateTime(1899, 12, 30, 8, 0, 0),
                                                                   COleDateTime(1899, 12, 30, 17, 0, 0)));
        }
        m_planner->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 680), CWnd::FromHandle(m_owner), 1);
        m_planner->SetType(type, FALSE);
        m_planner->SetDate(COleDateTime(2027, 3, 3, 0, 0, 0), FALSE);
        if (resources > 0) {
            const COleDateTime monday(2027, 3, 1, 0, 0, 0);
            m_planner->SetDateInterval(monday, monday + COleDateTimeSpan(6, 0, 0, 0), FALSE);
        }
        const COleDateTime first = m_planner->GetDateStart();
        const int days = m_planner->GetViewDuration();
        for (int i = 0; i < count; ++i) {
            const COleDateTime start = first + COleDateTimeSpan(i % days, 8 + i % 10, (i % 4) * 15, 0);
            const COleDateTimeSpan length = i % 50 == 0 ? COleDateTimeSpan(3, 0, 0, 0) : COleDateTimeSpan(0, 0, 45, 0);
            auto* appointment = new CKTAppointment(start, start + length, "Appointment");
            if (resources > 0) appointment->SetResourceID(static_cast<UINT>(1 + i % resources));
            m_planner->GetStorage()->Add(appointment);
        }
        m_planner->QueryAppointments();
        m_planner->GetCurrentView()->AdjustLayout(FALSE);
        m_planner->GetClientRect(m_client);
        CClientDC screen(m_planner.get());
        m_memory.CreateCompatibleDC(&screen);
        m_bitmap.CreateCompatibleBitmap(&screen, m_client.Width(), m_client.Height());
        m_previous = m_memory.SelectObject(&m_bitmap);
    }
    ~ViewBench()
    {
        m_memory.SelectObject(m_previous);
        m_planner->DestroyWindow();
        m_planner.reset();
        ::DestroyWindow(m_owner);
    }
    ViewBench(const ViewBench&) = delete;
    ViewBench& operator=(const ViewBench&) = delete;

    CKTPlannerManagerCtrl& planner() { return *m_planner; }
    CKTPlannerView& view() { return *m_planner->GetCurrentView(); }
    void Paint() { view().OnPaint(&m_memory, m_client); }

private:
    marlevo::testkit::HeadlessDesktop m_desktop;
    marlevo::testkit::MessageSpy m_spy;
    HWND m_owner = nullptr;
    std::unique_ptr<CKTPlannerManagerCtrl> m_planner;
    CRect m_client;
    CDC m_memory;
    CBitmap m_bitmap;
    CGdiObject* m_previous = nullptr;
};

constexpr int kScheduleResources = 10;

void RunViewQuery(benchmark::State& state, int type, int resources = 0)
{
    ViewBench bench(type, static_cast<int>(state.range(0)), resources);
    for (auto _ : state) {
        bench.planner().QueryAppointments();
        benchmark::DoNotOptimize(bench.planner().GetQueryAppointmentsCount());
    }
    state.counters["shown"] = static_cast<double>(bench.planner().GetQueryAppointmentsCount());
    state.SetComplexityN(state.range(0));
}

void RunViewLayout(benchmark::State& state, int type, int resources = 0)
{
    ViewBench bench(type, static_cast<int>(state.range(0)), resources);
    for (auto _ : state) bench.view().AdjustLayout(FALSE);
    state.SetComplexityN(state.range(0));
}

void RunViewPaint(benchmark::State& state, int type, int resources = 0)
{
    ViewBench bench(type, static_cast<int>(state.range(0)), resources);
    for (auto _ : state) bench.Paint();
    state.SetComplexityN(state.range(0));
}

void BM_MonthViewQuery(benchmark::State& state) { RunViewQuery(state, CKTPlannerManagerCtrl::kMonth); }
void BM_MonthViewLayout(benchmark::State& state) { RunViewLayout(state, CKTPlannerManagerCtrl::kMonth); }
void BM_MonthViewPaint(benchmark::State& state) { RunViewPaint(state, CKTPlannerManagerCtrl::kMonth); }
void BM_WeekViewQuery(benchmark::State& state) { RunViewQuery(state, CKTPlannerManagerCtrl::kWeek); }
void BM_WeekViewLayout(benchmark::State& state) { RunViewLayout(state, CKTPlannerManagerCtrl::kWeek); }
void BM_WeekViewPaint(benchmark::State& state) { RunViewPaint(state, CKTPlannerManagerCtrl::kWeek); }
void BM_ScheduleViewQuery(benchmark::State& state)
{
    RunViewQuery(state, CKTPlannerManagerCtrl::kSchedule, kScheduleResources);
}
void BM_ScheduleViewLayout(benchmark::State& state)
{
    RunViewLayout(state, CKTPlannerManagerCtrl::kSchedule, kScheduleResources);
}
void BM_ScheduleViewPaint(benchmark::State& state)
{
    RunViewPaint(state, CKTPlannerManagerCtrl::kSchedule, kScheduleResources);
}

// A stored master (so it numbers its occurrences) of the rule from 9:00 to
// 10:00 on its start date, years before June 2027.
CKTAppointment* AgedSeries(CKTAppointmentStorage& storage, CKTRecurrenceBaseRule& rule, int years)
{
    const COleDateTime start(2027 - years, 6, 1, 9, 0, 0);
    auto* master = new CKTAppointment(start, start + COleDateTimeSpan(0, 1, 0, 0), "Series");
    rule.SetStartDate(start);
    rule.SetTimeStart(COleDateTimeSpan(0, 9, 0, 0));
    rule.SetTimeFinish(COleDateTimeSpan(0, 10, 0, 0));
    auto* recurrence = new CKTRecurrence;
    recurrence->SetRule(&rule);
    master->SetRecurrence(recurrence);
    storage.Add(master);
    return master;
}

void RunSeriesAge(benchmark::State& state, CKTRecurrenceBaseRule& rule)
{
    CKTAppointmentStorage storage;
    const CKTAppointment* master = AgedSeries(storage, rule, static_cast<int>(state.range(0)));
    const COleDateTime from(2027, 6, 1, 0, 0, 0);
    const COleDateTime to(2027, 6, 30, 23, 59, 59);
    CKTAppointmentArray found;
    for (auto _ : state) {
        master->GetRecurrence()->Query(found, from, to);
        benchmark::DoNotOptimize(found.GetData());
        for (INT_PTR i = 0; i < found.GetSize(); ++i) delete found[i];
    }
    state.counters["found"] = static_cast<double>(found.GetSize());
}

void BM_DailySeriesAge(benchmark::State& state)
{
    CKTRecurrenceRuleDaily daily;
    RunSeriesAge(state, daily);
}

void BM_WeeklySeriesAge(benchmark::State& state)
{
    CKTRecurrenceRuleWeekly weekly;
    weekly.SetDays(1 | 4 | 16);
    weekly.SetInterval(2);
    RunSeriesAge(state, weekly);
}

}  // namespace

BENCHMARK(BM_DailySeriesAge)->Arg(0)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WeeklySeriesAge)->Arg(0)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_MonthViewQuery)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_MonthViewLayout)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_MonthViewPaint)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_WeekViewQuery)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_WeekViewLayout)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_WeekViewPaint)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

BENCHMARK(BM_ScheduleViewQuery)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_ScheduleViewLayout)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ScheduleViewPaint)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

BENCHMARK(BM_MonthQuery)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();
