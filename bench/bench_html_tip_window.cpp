// The tip window's frames: one frame of a tip holding a heading and a 20-row
// two-column table, composed with its shadow and handed to the layered
// window, and a whole fade from fully transparent to opaque.
#include <benchmark/benchmark.h>

#include <string>

#include "controls/html/HtmlToolTip.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"

namespace {

std::string TipTable(int rows)
{
    std::string text = "<left><h2>Date/Time: 2026-12-12 13:05:42</h2><br><hr color=blue></left><br><table>";
    for (int row = 0; row < rows; ++row)
        text += "<tr><td><right><h3><font color=green>Field " + std::to_string(row) +
                ":</font></h3></right></td><td><left><h3><font color=black>Value of row " + std::to_string(row) +
                " - some text</font></h3></td></left></tr>";
    return text + "</table>";
}

// A shown tip over a tool window on a headless screen.
struct ShownTip {
    marlevo::testkit::HeadlessDesktop desktop{1280, 1024};
    marlevo::testkit::MessageSpy spy;
    CHtmlToolTip tip;
    HWND owner = nullptr;
    HWND tool = nullptr;

    ShownTip()
    {
        owner = spy.Create("owner", WS_POPUP | WS_VISIBLE, 0, 0, 1280, 1024);
        tool = spy.Create("tool", WS_CHILD | WS_VISIBLE, 0, 0, 1280, 1024, owner);
        tip.Create(CWnd::FromHandle(tool));
        tip.m_initialDelay = 0;
        tip.Drawer().m_maxWidth = 400;
        CHtmlToolTip::ToolInfo info;
        info.text = TipTable(20);
        tip.AddTool(CWnd::FromHandle(tool), info);
        const POINT at{300, 900};
        marlevo::user::InjectMouseMove(at);
        marlevo::testkit::PumpUntilIdle();
        MSG msg{tool, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y), 0, at};
        tip.HandleOwnerMessage(msg);
    }
    ~ShownTip()
    {
        tip.DestroyWindow();
        DestroyWindow(owner);
    }
};

void BM_ComposeTipFrame(benchmark::State& state)
{
    ShownTip shown;
    if (!IsWindowVisible(shown.tip)) {
        state.SkipWithError("the tip did not show");
        return;
    }
    for (auto _ : state)
        shown.tip.DrawTip(0);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComposeTipFrame)->Unit(benchmark::kMillisecond);

void BM_FadeTipIn(benchmark::State& state)
{
    ShownTip shown;
    if (!IsWindowVisible(shown.tip)) {
        state.SkipWithError("the tip did not show");
        return;
    }
    for (auto _ : state)
        for (int transparency = 100; transparency >= 0; transparency -= 20)
            shown.tip.DrawTip(transparency);
    state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(BM_FadeTipIn)->Unit(benchmark::kMillisecond);

}  // namespace
