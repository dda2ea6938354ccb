// The class library's frames: laying a frame out with 20 bars and a pane,
// laying out a 2 x 2 splitter, and drawing one page of a print preview.
#include <benchmark/benchmark.h>

#include <afx.h>

#include <memory>
#include <vector>

#include "platform/afxframe/CPrintInfo.h"

namespace {

// Builds each window tree once outside the timing loop, so that only the relayout or the preview
// repaint is measured, and takes the tree down afterwards. FixedBar stands in for a toolbar of
// fixed thickness, PlainPane fills the splitter's cells, and PagesView supplies the pages that the
// preview draws. Frames and panes delete themselves with their windows, while bars, splitter and
// application object belong to the benchmark function.
class FixedBar : public CControlBar {
public:
    CSize CalcFixedLayout(BOOL, BOOL horizontal) override
    {
        return horizontal ? CSize(32767, 4) : CSize(4, 32767);
    }
};

class PlainPane : public CWnd {
    DECLARE_DYNCREATE(PlainPane)
public:
    // CreateView makes the panes from their runtime class and nothing here keeps a pointer, so
    // each deletes itself; a PlainPane must therefore live on the heap.
    void PostNcDestroy() override { delete this; }
};
IMPLEMENT_DYNCREATE(PlainPane, CWnd)

void RecalcLayoutWithTwentyBars(benchmark::State& state)
{
    auto* frame = new CFrameWnd;
    frame->Create(nullptr, "bench", WS_POPUP, CRect(0, 0, 800, 600));
    std::vector<std::unique_ptr<FixedBar>> bars;
    const DWORD sides[] = {CBRS_TOP, CBRS_BOTTOM, CBRS_LEFT, CBRS_RIGHT};
    for (UINT i = 0; i < 20; ++i) {
        bars.push_back(std::make_unique<FixedBar>());
        // i % 4 deals five bars to each side; at 4 pixels a bar, they ask for 20 pixels of every
        // edge.
        bars.back()->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | sides[i % 4], CRect(0, 0, 1, 1), frame,
                            0xE810 + i);
    }
    CWnd pane;
    pane.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), frame, AFX_IDW_PANE_FIRST);
    for (auto _ : state)
        frame->RecalcLayout();
    pane.DestroyWindow();
    // The bars and the pane are owned here, so their windows go before the parent frame; the frame
    // then deletes itself in DestroyWindow.
    bars.clear();
    frame->DestroyWindow();
}
BENCHMARK(RecalcLayoutWithTwentyBars);

void SplitterLayoutTwoByTwo(benchmark::State& state)
{
    CWnd parent;
    parent.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr);
    CSplitterWnd splitter;
    splitter.CreateStatic(&parent, 2, 2);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            splitter.CreateView(row, col, RUNTIME_CLASS(PlainPane), CSize(300, 200), nullptr);
    splitter.MoveWindow(0, 0, 800, 600);
    for (auto _ : state)
        splitter.RecalcLayout();
    parent.DestroyWindow();
}
BENCHMARK(SplitterLayoutTwoByTwo);

// Three lines of text and a grid of boxes on each page.
class PagesView : public CView {
    DECLARE_DYNCREATE(PagesView)
public:
    BOOL OnPreparePrinting(CPrintInfo* info) override
    {
        info->SetMaxPage(3);
        return DoPreparePrinting(info);
    }
    void OnPrint(CDC* dc, CPrintInfo* info) override
    {
        for (int line = 0; line < 3; ++line) {
            CString text;
            text.Format("Page %u, line %d", info->m_nCurPage, line + 1);
            dc->TextOut(150, 150 + line * 60, text);
        }
        // Boxes are 140 x 100 on a 160 x 120 pitch, so the last of the 60 ends at (1090, 1580).
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 6; ++col)
                dc->Rectangle(150 + col * 160, 400 + row * 120, 290 + col * 160, 500 + row * 120);
    }
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(PagesView, CView)

class BenchApp : public CWinApp {
public:
    BenchApp() : CWinApp("bench_afxframe") {}
};

void PreviewPageRepaint(benchmark::State& state)
{
    BenchApp app;
    auto* frame = new CFrameWnd;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(PagesView);
    frame->Create(nullptr, "bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 440), nullptr, nullptr, 0, &context);
    app.m_pMainWnd = frame;
    frame->InitialUpdateFrame(nullptr, TRUE);
    auto* view = static_cast<PagesView*>(frame->GetActiveView());
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    CView* preview = frame->GetActiveView();
    // SendMessage returns after the command has run, so an unchanged active view means no preview,
    // and the loop would time the wrong view.
    if (!preview || preview == view) {
        state.SkipWithError("the preview did not start");
    } else {
        for (auto _ : state) {
            preview->Invalidate(FALSE);
            preview->UpdateWindow();
        }
    }
    frame->DestroyWindow();
    // The frame object is gone by now, so the application must not keep its pointer.
    app.m_pMainWnd = nullptr;
}
BENCHMARK(PreviewPageRepaint);

}  // namespace
