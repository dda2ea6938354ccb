// The fitting pass of a ribbon category of 12 panels of 10 elements each,
// laid out at 20 widths in turn, so that every pass picks new size steps for
// the panels (the steps themselves are measured once, before the loop); and
// one idle command-update pass over a ribbon of 6 categories with 8 panels
// of 10 elements.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/KTToolkitStartup.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"

namespace {

constexpr int kPanels = 12, kElements = 10, kWidths = 20;

void BM_CategoryFitting(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop(1600, 400);
    CKTRibbonBar bar;
    bar.CreateEx(0, AfxRegisterWndClass(0), "Ribbon", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1600, 140), nullptr, 0);
    CKTRibbonCategory category(&bar, "&Bench", 0, 0);
    for (int p = 0; p < kPanels; ++p) {
        CString name;
        name.Format("Panel %d", p);
        CKTRibbonPanel* panel = category.AddPanel(name, nullptr);
        for (int e = 0; e < kElements; ++e) {
            CString text;
            text.Format("Command %d", e);
            panel->Add(new CKTRibbonButton(UINT(1000 + p * kElements + e), text, -1, -1));
        }
    }
    CClientDC dc(&bar);
    CFont* old = dc.SelectObject(&globalUtils.GetRegularFont(bar.GetSafeHwnd()));
    category.SetRect(CRect(0, 0, 1600, 120));
    category.RecalcLayout(&dc);  // measures every panel's steps once
    int turn = 0;
    for (auto _ : state) {
        const int width = 300 + (turn++ % kWidths) * 65;
        category.SetRect(CRect(0, 0, width, 120));
        category.RecalcLayout(&dc);
        benchmark::DoNotOptimize(category.GetPanel(kPanels - 1)->GetRect());
    }
    dc.SelectObject(old);
    bar.DestroyWindow();
}
BENCHMARK(BM_CategoryFitting);

constexpr int kUpdateCategories = 6, kUpdatePanels = 8;

void BM_IdleCommandUpdate(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop(1600, 400);
    auto* frame = new CFrameWnd;  // deletes itself with its window
    frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1600, 400));
    {
        CKTRibbonBar bar(TRUE);
        bar.CreateEx(0, AfxRegisterWndClass(0), "Ribbon", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1600, 140), frame, 1);
        for (int c = 0; c < kUpdateCategories; ++c) {
            CString name;
            name.Format("Category %d", c);
            CKTRibbonCategory* category = bar.AddCategory(name, 0, 0);
            for (int p = 0; p < kUpdatePanels; ++p) {
                CKTRibbonPanel* panel = category->AddPanel("Panel", nullptr);
                for (int e = 0; e < kElements; ++e) {
                    const UINT id = UINT(1000 + (c * kUpdatePanels + p) * kElements + e);
                    panel->Add(new CKTRibbonButton(id, "Command", -1, -1));
                }
            }
        }
        for (auto _ : state) bar.OnUpdateCmdUI(frame, TRUE);
        bar.DestroyWindow();
    }
    frame->DestroyWindow();
}
BENCHMARK(BM_IdleCommandUpdate);

}  // namespace
