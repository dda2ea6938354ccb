// The Outlook bar pane's layout and painting with 1,000 buttons, and the
// Outlook tab window's layout and painting with 50 pages, on the headless
// desktop.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/KTToolkitStartup.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/panes/KTOutlookBarPane.h"
#include "toolkit/panes/KTOutlookWnd.h"
#include "toolkit/panes/KTTasksPane.h"
#include "toolkit/panes/KTToolBoxEx.h"

namespace {

constexpr int kPaneButtons = 1000;
constexpr int kPages = 50;

// A frame holding a pane of 1,000 labelled buttons with 32 x 32 images.
struct BenchPane {
    BenchPane()
    {
        KTStartToolkitWindows();
        frame = new CFrameWnd;  // deletes itself with its window
        frame->Create(nullptr, "Bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 800));
        // The buttons go in before the window exists: each insertion into a
        // live pane lays the whole column out again.
        pane.SetOwnImageListMode(TRUE);
        HBITMAP image = CKTDrawManager::CreateDibSection24(CSize(32, 32), nullptr);
        const int index = pane.AddBitmapImage(image);
        ::DeleteObject(image);
        for (int n = 0; n < kPaneButtons; ++n)
            pane.InsertImageButton(index, ("Shortcut " + std::to_string(n)).c_str(), UINT(1000 + n));
        pane.Create(frame, CKTOutlookBarPane::kPageWindowStyle, 1);
        pane.SetTextLabels(TRUE);
        pane.SetWindowPos(nullptr, 0, 0, 200, 700, SWP_NOZORDER);
    }
    ~BenchPane()
    {
        pane.DestroyWindow();
        frame->DestroyWindow();
    }
    CFrameWnd* frame = nullptr;
    CKTOutlookBarPane pane;
};

// A frame holding an Outlook bar of 50 pages.
struct BenchBar {
    BenchBar()
    {
        KTStartToolkitWindows();
        frame = new CKTFrameWnd;  // deletes itself with its window
        frame->Create(nullptr, "Bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 1400));
        bar.Create("Bench", frame, CRect(0, 0, 200, 1300), 0xE800, WS_CHILD | WS_VISIBLE, 0);
        for (int n = 0; n < kPages; ++n) bar.CreateCustomPage(("Page " + std::to_string(n)).c_str(), UINT(500 + n));
    }
    ~BenchBar()
    {
        bar.DestroyWindow();
        frame->DestroyWindow();
    }
    CKTFrameWnd* frame = nullptr;
    CKTOutlookBar bar;
};

void PaintInto(CWnd& window, int width, int height, benchmark::State& state, void (*paint)(CWnd&, HDC))
{
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    for (auto _ : state) paint(window, dc);
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
}

void BM_PaneLayoutOf1000Buttons(benchmark::State& state)
{
    marlevo::testkit::HeadlessDesktop desktop(1280, 1000);
    BenchPane bench;
    for (auto _ : state) bench.pane.LayoutButtons();
}
BENCHMARK(BM_PaneLayoutOf1000Buttons);

void BM_PanePaintingOf1000Buttons(benchmark::State& state)
{
    marlevo::testkit::HeadlessDesktop desktop(1280, 1000);
    BenchPane bench;
    PaintInto(bench.pane, 200, 700, state, [](CWnd& window, HDC dc) {
        CDC target;
        target.Attach(dc);
        static_cast<CKTOutlookBarPane&>(window).DoPaint(&target);
        target.Detach();
    });
}
BENCHMARK(BM_PanePaintingOf1000Buttons);

void BM_TabWindowLayoutOf50Pages(benchmark::State& state)
{
    marlevo::testkit::HeadlessDesktop desktop(1280, 1500);
    BenchBar bench;
    CKTOutlookWnd& tabs = *bench.bar.GetOutlookWnd();
    int page = 0;
    for (auto _ : state) {
        tabs.ActivateTab(page);
        page = (page + 7) % kPages;
    }
}
BENCHMARK(BM_TabWindowLayoutOf50Pages);

void BM_TabWindowPaintingOf50Pages(benchmark::State& state)
{
    marlevo::testkit::HeadlessDesktop desktop(1280, 1500);
    BenchBar bench;
    PaintInto(*bench.bar.GetOutlookWnd(), 200, 1300, state, [](CWnd& window, HDC dc) {
        window.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    });
}
BENCHMARK(BM_TabWindowPaintingOf50Pages);

// A tasks pane of 100 groups of 50 command tasks: measuring the content
// and laying every task out.
void BM_TasksPaneReposOf100GroupsOf50Tasks(benchmark::State& state)
{
    marlevo::testkit::HeadlessDesktop desktop(1280, 1000);
    KTStartToolkitWindows();
    auto* frame = new CKTFrameWnd;  // deletes itself with its window
    frame->Create(nullptr, "Bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 800));
    {
        CKTTasksPane pane;
        // Filled while it has no size: each change lays out only what it has.
        pane.CreatePane("Bench", frame, CRect(0, 0, 0, 0), FALSE, 0xE900, WS_CHILD | WS_VISIBLE);
        for (int g = 0; g < 100; ++g) {
            const int group = pane.AddGroup(0, ("Group " + std::to_string(g)).c_str());
            for (int t = 0; t < 50; ++t) pane.AddTask(group, ("Task " + std::to_string(t)).c_str(), -1, UINT(1000 + t));
        }
        pane.SetWindowPos(nullptr, 0, 0, 250, 700, SWP_NOZORDER);
        for (auto _ : state) {
            benchmark::DoNotOptimize(pane.ReposTasks(TRUE));
            benchmark::DoNotOptimize(pane.ReposTasks(FALSE));
        }
        pane.DestroyWindow();
    }
    frame->DestroyWindow();
}
BENCHMARK(BM_TasksPaneReposOf100GroupsOf50Tasks);

// A tasks-pane toolbox of 20 pages of 500 tools, filtered by a text that
// matches one tool in ten, then cleared.
void BM_ToolBoxFilterOf20PagesOf500Tools(benchmark::State& state)
{
    marlevo::testkit::HeadlessDesktop desktop(1280, 1000);
    KTStartToolkitWindows();
    auto* frame = new CKTFrameWnd;  // deletes itself with its window
    frame->Create(nullptr, "Bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 800));
    {
        CKTToolBoxEx toolbox;
        toolbox.CreatePane("Bench", frame, CRect(0, 0, 0, 0), FALSE, 0xE901, WS_CHILD | WS_VISIBLE);
        for (int p = 0; p < 20; ++p) {
            CKTToolBoxPage* page = toolbox.AddToolsPage(("Page " + std::to_string(p)).c_str());
            for (int t = 0; t < 500; ++t) page->AddTool(("Tool " + std::to_string(t) + (t % 10 == 0 ? " x" : "")).c_str(), 0);
        }
        toolbox.SetWindowPos(nullptr, 0, 0, 250, 700, SWP_NOZORDER);
        for (auto _ : state) {
            toolbox.SetFilter(" X ");
            toolbox.SetFilter("");
        }
        toolbox.DestroyWindow();
    }
    frame->DestroyWindow();
}
BENCHMARK(BM_ToolBoxFilterOf20PagesOf500Tools);

}  // namespace
