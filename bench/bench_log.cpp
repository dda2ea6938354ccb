// The log list under load: a second's worth of entries (1,000) into a list
// that shows its 300 newest rows, painted once per pass of the message loop as
// the application's loop does; and a refill of 300 rows after a view change.
// One iteration of the first must stay far below a second for the log to keep
// up with 1,000 entries a second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include <windows.h>

#include "core/AppSettings.h"
#include "core/LogEntry.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "ui/log/LogListCtrl.h"

namespace {

constexpr int kEntriesPerSecond = 1000;
constexpr int kShownRows = 300;
constexpr int kWidth = 900;
constexpr int kHeight = 600;

CLogEntry BenchEntry(int level, int number)
{
    CLogEntry entry{};
    entry.pid = number % 3 == 0 ? -1 : 0x100 + number % 16;
    entry.level = level;
    entry.reserved = -1;
    entry.sourceId = -1;
    std::snprintf(entry.text, sizeof entry.text, "%s %d", level == 1 ? "Sync Loss Detected" : "New PAT received",
                  number);
    return entry;
}

void PumpOnce()
{
    MSG message;
    for (int count = 0; count < 10000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
        DispatchMessageA(&message);
}

// A shown list in a top-level window of its own.
class ShownLogList {
public:
    ShownLogList() : m_list(m_settings, nullptr)
    {
        m_parent.CreateEx(0, AfxRegisterWndClass(0), "Log", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight),
                          nullptr, 0);
        m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, kWidth, kHeight), &m_parent,
                      CLogListCtrl::kControlId);
        m_list.Model().SetConsole(nullptr);
        m_list.Initialize();
    }
    ~ShownLogList() { m_parent.DestroyWindow(); }
    CLogListCtrl& List() { return m_list; }
    void Paint()
    {
        PumpOnce();
        m_list.UpdateWindow();
    }

private:
    CAppSettings m_settings;
    CWnd m_parent;
    CLogListCtrl m_list;
};

void BM_LogSecondOfEntriesInto300Rows(benchmark::State& state)
{
    ShownLogList shown;
    int number = 0;
    for (int n = 0; n < kShownRows; ++n) {
        const CLogEntry entry = BenchEntry(n % 4 == 0 ? 1 : 0, number++);
        shown.List().AddEntry(&entry);
    }
    shown.Paint();
    const int entries = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int n = 0; n < entries; ++n) {
            const CLogEntry entry = BenchEntry(n % 4 == 0 ? 1 : 0, number++);
            shown.List().AddEntry(&entry);
            if (n % 100 == 99)
                shown.Paint();  // the loop comes round every 100 entries or so
        }
        shown.Paint();
    }
    state.SetItemsProcessed(state.iterations() * entries);
    state.SetComplexityN(entries);
}
// A second's worth, and ten and a hundred times as many: linear in the entries.
BENCHMARK(BM_LogSecondOfEntriesInto300Rows)
    ->Arg(kEntriesPerSecond)
    ->Arg(10 * kEntriesPerSecond)
    ->Arg(100 * kEntriesPerSecond)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_LogRefill300Rows(benchmark::State& state)
{
    ShownLogList shown;
    for (int n = 0; n < kShownRows; ++n) {
        const CLogEntry entry = BenchEntry(n % 4 == 0 ? 1 : 0, n);
        shown.List().AddEntry(&entry);
    }
    shown.Paint();
    for (auto _ : state) {
        shown.List().RefillRows();
        shown.Paint();
    }
    state.SetItemsProcessed(state.iterations() * kShownRows);
}
BENCHMARK(BM_LogRefill300Rows)->Unit(benchmark::kMillisecond);

}  // namespace
