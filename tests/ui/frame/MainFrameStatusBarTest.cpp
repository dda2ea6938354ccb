// The main window's ribbon status bar: its elements in the extended area in
// the frame's order (ids, texts, width texts, labels, the progress range)
// and their texts after a refresh.
#include "MainFrameFixture.h"

#include "app/Pinger.h"

#include <sstream>

#include "engine/TSInputContainer.h"
#include "toolkit/ribbon/KTRibbonProgressBar.h"
#include "toolkit/ribbon/KTRibbonStatusBarPane.h"

namespace frametest {
namespace {

using StatusBarTest = MainFrameFixture;

// Gives only the number of elements in the main area, then one line for each element of the
// extended area, in index order.
std::string DumpStatusBar(CFrameStatusBar& bar)
{
    std::ostringstream out;
    out << "main " << bar.GetCount() << "\n";
    for (int i = 0; i < bar.GetExtendedCount(); ++i) {
        const CKTBaseRibbonElement* element = bar.GetExtendedElement(i);
        if (element->IsSeparator()) {
            out << "separator\n";
            continue;
        }
        const UINT id = element->GetID();
        out << id;
        // A progress bar is described by its range and size instead of a text, and skips the pane
        // columns below.
        if (const auto* progress = dynamic_cast<const CKTRibbonProgressBar*>(element)) {
            const CRect rect = bar.PaneRect(id);
            out << " progress " << progress->GetRangeMin() << ".." << progress->GetRangeMax() << " " << rect.Width()
                << "x" << rect.Height() << " label \"" << bar.PaneLabel(id) << "\"\n";
            continue;
        }
        // An element that is no pane still gets a full line, with an empty width text and static
        // 0.
        const auto* pane = dynamic_cast<const CKTRibbonStatusBarPane*>(element);
        out << " \"" << element->GetText() << "\" width \"" << (pane != nullptr ? pane->GetAlmostLargeText() : "")
            << "\" static " << (pane != nullptr && pane->IsStatic() ? 1 : 0) << " label \"" << bar.PaneLabel(id)
            << "\"\n";
    }
    return out.str();
}

TEST_F(StatusBarTest, TheElementsStandInTheExtendedAreaInTheTablesOrder)
{
    MakeFrame();
    // "main 0" says that nothing stands in the main area. The width texts are samples at least as
    // long as what the pane shows, such as 888/888 for the counts, so a change to them alters the
    // room a pane gets.
    const std::string expected = R"dump(main 0
32848 "CPU" width "" static 1 label "CPU"
109 progress 0..100 120x22 label ""
102 "0%" width "100%" static 1 label "CPU Percentage"
separator
110 "Active Inputs: 0/0" width "Active Inputs: 888/888" static 1 label "Active Running Inputs"
separator
111 "Active Services: 0/0" width "Active Services: 888/888" static 1 label "Current Services Measurements"
separator
115 "Selected Service: ..." width "Selected Service:: xxx/xxx XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX" static 1 label "Current Selected Service"
)dump";
    EXPECT_EQ(DumpStatusBar(Frame().StatusBar()), expected);
    EXPECT_EQ(Frame().StatusBar().GetDlgCtrlID(), static_cast<int>(CMainFrame::kStatusBarId));
}

TEST_F(StatusBarTest, ARefreshWritesTheCountsAndTheLoad)
{
    MakeFrame();
    {
        // The inner block releases the lock before the refresh is called, so UpdateStatusBar does
        // not run with the lists held by this test.
        CLockHold lock(App().ListsLock());
        // The input is added but not started, which gives 0/1: running ones first, then all.
        App().Inputs().push_back(std::make_unique<CTSInputContainer>(nullptr, "One"));
    }
    // A fixed load instead of the real machine's, so text and progress bar can both be checked for
    // 64.
    SetMachineLoad(64);
    Frame().UpdateStatusBar();
    CFrameStatusBar& bar = Frame().StatusBar();
    EXPECT_EQ(bar.PaneText(CMainFrame::kStatusActiveInputs), "Active Inputs: 0/1");
    EXPECT_EQ(bar.PaneText(CMainFrame::kStatusActiveServices), "Active Services: 0/0");
    EXPECT_EQ(bar.PaneText(CMainFrame::kStatusCpuPercentage), "64%");
    EXPECT_EQ(bar.Progress(CMainFrame::kStatusCpuProgress), 64);
    EXPECT_EQ(bar.PaneText(CMainFrame::kStatusSelectedService), "Selected Service: ...") << "it keeps its text";
}

}  // namespace
}  // namespace frametest
