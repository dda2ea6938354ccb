/*
 * Assembles the status bar in a fixed order that the rest relies on: desktop, rebuilt global data,
 * frame window, bar object, elements, bar window, first layout. The elements go in while the bar
 * has no window yet, so its creation and the layout after it already see all of them. The
 * destructor takes windows down before objects and the desktop last. The area chosen at
 * construction also decides which element list later lookups read.
 */
#include "tests/toolkit/ribbon/StatusBarHost.h"

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTRibbonSeparator.h"

namespace ribbon_fixture {

CKTRibbonStatusBarPane* MakePane(UINT id, LPCSTR text, LPCSTR sample)
{
    auto* pane = new CKTRibbonStatusBarPane(id, text, TRUE);
    // Without a sample the pane keeps only its text, as the "CPU" pane does.
    if (sample != nullptr) pane->SetAlmostLargeText(sample);
    return pane;
}

CKTRibbonProgressBar* FillApplicationStatusBar(CKTRibbonStatusBar& bar, StatusArea area)
{
    // Made before the area is chosen because both branches add this same object. It goes to the
    // bar exactly once, and the returned pointer is only a way to reach it.
    auto* progress = new CKTRibbonProgressBar(kCpuProgress, 120, 22, FALSE, 1, FALSE);
    progress->SetRange(0, 100);
    if (area == StatusArea::Main) {
        bar.AddElement(MakePane(kCpuPane, "CPU"), "CPU", TRUE);
        bar.AddDynamicElement(progress);
        bar.AddElement(MakePane(kCpuPercent, "CPU Percentage", "100%"), "CPU Percentage", TRUE);
        // A separator takes an index like any other element. Counting from 0: CPU 0, progress 1,
        // percentage 2, separator 3, inputs 4, separator 5, services 6, separator 7, selected 8.
        // The index constants in the header depend on this order, in both areas.
        bar.AddSeparator();
        bar.AddElement(MakePane(kInputsPane, "Active Inputs: xxx/xxx", "Active Inputs: 888/888"),
                       "Active Running Inputs", TRUE);
        bar.AddSeparator();
        bar.AddElement(MakePane(kServicesPane, "Active Services: xxx/xxx", "Active Services: 888/888"),
                       "Current Services Measurements", TRUE);
        bar.AddSeparator();
        bar.AddElement(MakePane(kSelectedPane, "Selected Service: ...", kSelectedSample), "Current Selected Service",
                       TRUE);
        return progress;
    }
    // Each call makes a new separator, since one object cannot stand at three places in the list.
    auto separator = [] { return new CKTRibbonSeparator(FALSE, TRUE); };
    bar.AddExtendedElement(MakePane(kCpuPane, "CPU"), "CPU", TRUE);
    bar.AddExtendedElement(progress, "", TRUE);
    bar.AddExtendedElement(MakePane(kCpuPercent, "CPU Percentage", "100%"), "CPU Percentage", TRUE);
    bar.AddExtendedElement(separator(), "", TRUE);
    bar.AddExtendedElement(MakePane(kInputsPane, "Active Inputs: xxx/xxx", "Active Inputs: 888/888"),
                           "Active Running Inputs", TRUE);
    bar.AddExtendedElement(separator(), "", TRUE);
    bar.AddExtendedElement(MakePane(kServicesPane, "Active Services: xxx/xxx", "Active Services: 888/888"),
                           "Current Services Measurements", TRUE);
    bar.AddExtendedElement(separator(), "", TRUE);
    bar.AddExtendedElement(MakePane(kSelectedPane, "Selected Service: ...", kSelectedSample),
                           "Current Selected Service", TRUE);
    return progress;
}

StatusBarHost::StatusBarHost(int dpi, int width, int height, StatusArea area, BOOL fill, DWORD frameStyle)
    : desktop(std::make_unique<marlevo::testkit::HeadlessDesktop>(2200, 1200, dpi)), area(area)
{
    // The desktop already exists here, from the initializer list, and no window or element does
    // yet, so all of them are made against the rebuilt data.
    KTRebuildGlobalDataForTest();
    frame = new RecordingFrame;
    frame->Create(nullptr, "Marlevo", frameStyle, CRect(40, 30, 40 + width, 30 + height));
    bar = std::make_unique<RecordingStatusBar>();
    if (fill) progress = FillApplicationStatusBar(*bar, area);
    bar->CreateStatusBar(frame, kStatusBarStyle, kStatusBarId);
    Relayout();
}

StatusBarHost::~StatusBarHost()
{
    // The frame is not deleted here: destroying its window does that. The bar's window may go with
    // the frame's, hence the separate check on the next line.
    if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
    if (bar != nullptr && ::IsWindow(bar->GetSafeHwnd())) bar->DestroyWindow();
    // Messages still queued run while the bar object and the desktop exist.
    Pump();
    bar.reset();
    desktop.reset();
    // Rebuilt once more after the desktop is gone, so the next test does not start with data made
    // for this one.
    KTRebuildGlobalDataForTest();
}

CKTBaseRibbonElement* StatusBarHost::Element(int index) const
{
    return area == StatusArea::Main ? bar->GetElement(index) : bar->GetExtendedElement(index);
}

void StatusBarHost::Relayout()
{
    frame->RecalcLayout();
    // The bar keeps its size when only its elements changed: it lays them out itself.
    bar->RecalcLayout();
    // Invalidating only marks the bar for painting; the pump below is what lets the paint happen
    // before the caller goes on.
    bar->Invalidate();
    Pump();
}

POINT StatusBarHost::ScreenPoint(CPoint client) const
{
    ::ClientToScreen(bar->GetSafeHwnd(), &client);
    return client;
}

}  // namespace ribbon_fixture
