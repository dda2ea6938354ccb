// A month's query from a planner storage of 100,000 appointments and a
// growing number of recurring masters (10, 100, 1,000): the query files
// appointments by day, so its cost follows the masters it expands.
#include <benchmark/benchmark.h>

#include <memory>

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

}  // namespace

BENCHMARK(BM_MonthQuery)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();
