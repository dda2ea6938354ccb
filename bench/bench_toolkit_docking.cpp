// The dock manager's layout pass over a frame with 40 toolbars in 8 rows
// (top and bottom dock bars, 5 bars a row), the frame's width changing each
// time so that every row shrinks or stretches its bars; then the same frame
// with 12 captioned panes in 3 groups (left, right, bottom, 4 panes each); and
// the layout and painting of a tab window with 200 tabs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "toolkit/frames/KTFrameWnd.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/CMemFile.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/frames/KTToolkitStartup.h"
#include "toolkit/docking/KTTabWnd.h"

namespace {

constexpr int kRows = 8;
constexpr int kBarsPerRow = 5;

class BenchFrame : public CKTFrameWnd {
public:
    CKTDockManager& dockManager = DockManager();
};

class BenchBar : public CKTControlBar {
public:
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override
    {
        if (stretch) return CKTControlBar::CalcFixedLayout(stretch, horizontal);
        return horizontal ? CSize(120, 26) : CSize(26, 120);
    }
    void PostNcDestroy() override { delete this; }
};

class BenchPane : public CKTDockingControlBar {
public:
    void PostNcDestroy() override { delete this; }
};

// Three groups of four panes: the first of each at its side, the others
// split off the previous one.
void AddPaneGroups(BenchFrame* frame)
{
    UINT id = 500;
    for (DWORD side : {DWORD(0x1000), DWORD(0x4000), DWORD(0x8000)}) {
        CKTDockingControlBar* previous = nullptr;
        for (int i = 0; i < 4; ++i) {
            auto* pane = new BenchPane;
            pane->CreatePaneSized("Pane", frame, CSize(200, 160), TRUE, id++,
                                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | side, 0x20, 0x0F);
            pane->EnableDocking(0xF000);
            if (previous == nullptr)
                pane->DockAtFrameSide(side);
            else
                pane->DockToPane(previous, side == 0x8000 ? DWORD(0x4000) : DWORD(0x8000));
            previous = pane;
        }
    }
}

// A 1200 x 700 toolkit frame with its dock manager.
BenchFrame* MakeBenchFrame()
{
    KTStartToolkitWindows();
    auto* frame = new BenchFrame;
    frame->Create(nullptr, "Bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1200, 700));
    frame->dockManager.Create(frame);
    frame->dockManager.EnableDockSides(0xF000);
    return frame;
}

void LayoutPass(benchmark::State& state, bool withPanes)
{
    marlevo::testkit::HeadlessDesktop desktop(1280, 800);
    BenchFrame* frame = MakeBenchFrame();
    UINT id = 100;
    for (int row = 0; row < kRows; ++row) {
        CKTDockBar* dockBar = frame->dockManager.FindDockBar(row % 2 == 0 ? 0x2000 : 0x8000);
        for (int i = 0; i < kBarsPerRow; ++i) {
            auto* bar = new BenchBar;
            bar->CreateBar(nullptr, WS_CHILD | WS_VISIBLE | 0x2000, CRect(0, 0, 0, 0), frame, id++, 0);
            bar->EnableDocking(0xF000);
            bar->SetMinSize(CSize(30, 26));
            CRect at(i * 130, (row / 2) * 26, i * 130 + 120, (row / 2) * 26 + 26);
            dockBar->ClientToScreen(at);
            bar->RecentDockInfo().GetRecentRect(TRUE).SetRectEmpty();
            bar->DockControlBar(dockBar, i == 0 ? nullptr : &at, i == 0 ? 0 : 4);
        }
    }
    if (withPanes) AddPaneGroups(frame);
    int width = 1200;
    for (auto _ : state) {
        width = width == 1200 ? 400 : 1200;
        frame->SetWindowPos(nullptr, 0, 0, width, 700, SWP_NOZORDER | SWP_NOMOVE);
    }
    frame->DestroyWindow();
}
void BM_LayoutPassOf40ToolbarsIn8Rows(benchmark::State& state) { LayoutPass(state, false); }
BENCHMARK(BM_LayoutPassOf40ToolbarsIn8Rows);

void BM_LayoutPassOf40ToolbarsAnd12PanesIn3Groups(benchmark::State& state) { LayoutPass(state, true); }
BENCHMARK(BM_LayoutPassOf40ToolbarsAnd12PanesIn3Groups);

constexpr int kTabs = 200;

// A tab window of the style with 200 labelled tabs over plain child windows.
struct BenchTabs {
    explicit BenchTabs(int style)
    {
        host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 300), nullptr, 0);
        tabs.CreateTabs(style, CRect(0, 0, 1000, 300), &host, 1);
        for (int i = 0; i < kTabs; ++i) {
            auto* page = new CWnd;
            page->CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 10, 10), &tabs, 100 + i);
            pages.push_back(page);
            tabs.AddTab(page, ("Channel " + std::to_string(i)).c_str(), -1, FALSE);
        }
    }
    ~BenchTabs()
    {
        tabs.DestroyWindow();
        for (CWnd* page : pages) delete page;
        host.DestroyWindow();
    }
    CWnd host;
    CKTTabWnd tabs;
    std::vector<CWnd*> pages;
};

void BM_TabLayoutOf200Tabs(benchmark::State& state)
{
    marlevo::testkit::HeadlessDesktop desktop(1280, 800);
    BenchTabs bench(static_cast<int>(state.range(0)));
    int width = 1000;
    for (auto _ : state) {
        width = width == 1000 ? 600 : 1000;
        bench.tabs.SetWindowPos(nullptr, 0, 0, width, 300, SWP_NOZORDER | SWP_NOMOVE);
    }
}
BENCHMARK(BM_TabLayoutOf200Tabs)->Arg(CKTTabWnd::TabStyle3D)->Arg(CKTTabWnd::TabStyle3DScroll);

void BM_TabPaintingOf200Tabs(benchmark::State& state)
{
    marlevo::testkit::HeadlessDesktop desktop(1280, 800);
    BenchTabs bench(static_cast<int>(state.range(0)));
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 1000, 300);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    for (auto _ : state) {
        bench.tabs.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    }
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
}
BENCHMARK(BM_TabPaintingOf200Tabs)->Arg(CKTTabWnd::TabStyle3D)->Arg(CKTTabWnd::TabStyle3DScroll);

}  // namespace

// The layout archive of three groups of four panes: written, then read back
// and applied (the panes take their loaded groups again).
void BM_SaveAndLoadLayoutOf12Panes(benchmark::State& state)
{
    marlevo::testkit::HeadlessDesktop desktop(1280, 800);
    BenchFrame* frame = MakeBenchFrame();
    AddPaneGroups(frame);
    for (auto _ : state) {
        CMemFile file;
        {
            CArchive out(&file, CArchive::store);
            frame->dockManager.Serialize(out);
            out.Close();
        }
        file.SeekToBegin();
        CArchive in(&file, CArchive::load);
        if (!frame->dockManager.LoadLayout(in)) {
            state.SkipWithError("the layout did not load");
            break;
        }
        frame->dockManager.SetDockState();
    }
    frame->DestroyWindow();
}
BENCHMARK(BM_SaveAndLoadLayoutOf12Panes);
