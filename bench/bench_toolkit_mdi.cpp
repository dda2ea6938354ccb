// The MDI client area with 200 documents: the tabs re-read from the
// children (MDI tabs), and the tab groups' pass over 4 groups of 50
// (children re-read, then the layout of the groups and their children at
// a changing width).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/afxwin/CWinApp.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/frames/KTToolkitStartup.h"
#include "toolkit/frames/mdi/KTMDIChildWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"

namespace {

// Times two passes over the client area of a frame filled with child windows. Each benchmark sets
// up a headless desktop, an app and a frame before its timed loop, so building the documents is
// not measured, and destroys the frame's window before the app and desktop go out of scope.
constexpr int kDocuments = 200;
constexpr int kGroups = 4;
constexpr DWORD kDocumentStyle = WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME;

CKTMDIFrameWnd* MakeFrameWithDocuments(BOOL groups)
{
    KTStartToolkitWindows();
    auto* frame = new CKTMDIFrameWnd;
    frame->Create(nullptr, "Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1200, 700));
    if (groups)
        frame->EnableMDITabbedGroups(TRUE);
    else
        frame->EnableMDITabs(TRUE);
    CKTMainClientAreaWnd& area = frame->GetClientArea();
    for (int i = 0; i < kDocuments; ++i) {
        // With 200 documents and 4 groups this holds at i = 50, 100 and 150, so three groups are
        // added to the one that must already exist for back() to be valid.
        if (groups && i > 0 && i % (kDocuments / kGroups) == 0) {
            CKTTabWnd* last = area.TabGroups().back();
            CRect rect;
            last->GetWindowRect(rect);
            // The new group's rectangle is the right half of the last group's.
            rect.left = rect.CenterPoint().x;
            CKTTabWnd* added = area.CreateNewTabGroup(last, rect, TRUE);
            // The active mark moves to the new group before the next 50 children are created.
            last->SetActiveInMDITabGroup(FALSE);
            added->SetActiveInMDITabGroup(TRUE);
        }
        auto* child = new CKTMDIChildWnd;
        child->Create(nullptr, ("Document " + std::to_string(i)).c_str(), kDocumentStyle, CRect(0, 0, 300, 200), frame);
    }
    return frame;
}

void BM_UpdateTabsOf200Documents(benchmark::State& state)
{
    marlevo::testkit::HeadlessDesktop desktop(1280, 800);
    CWinApp app("Bench");
    CKTMDIFrameWnd* frame = MakeFrameWithDocuments(FALSE);
    for (auto _ : state) frame->GetClientArea().UpdateTabs(FALSE);
    frame->DestroyWindow();
}
BENCHMARK(BM_UpdateTabsOf200Documents);

void BM_TabGroupsOf200DocumentsIn4Groups(benchmark::State& state)
{
    marlevo::testkit::HeadlessDesktop desktop(1280, 800);
    CWinApp app("Bench");
    CKTMDIFrameWnd* frame = MakeFrameWithDocuments(TRUE);
    CKTMainClientAreaWnd& area = frame->GetClientArea();
    int width = 1000;
    for (auto _ : state) {
        area.UpdateTabs(FALSE);
        area.AdjustTabGroups(CRect(0, 0, width, 600));
        // Alternating 1000 and 1100 gives every pass a different width from the one before.
        width = width == 1000 ? 1100 : 1000;
    }
    // Read before DestroyWindow, because area refers into the frame.
    state.counters["groups"] = static_cast<double>(area.TabGroups().size());
    frame->DestroyWindow();
}
BENCHMARK(BM_TabGroupsOf200DocumentsIn4Groups);

}  // namespace

