// Both panes docked in a frame as the screen shows them: a running input with
// its programs expanded beside a stopped one, and outputs with processors.
#include <gtest/gtest.h>

#include <string>

#include "PaneFixture.h"
#include "PaneSections.h"
#include "engine/DVBOutputContainer.h"
#include "engine/TSInputContainer.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "processors/ProcessorAudioLevelController.h"
#include "processors/RecorderProcessor.h"

namespace {

// Tolerance 2: the frame is drawn by this process alone on the bundled faces;
// the margin covers rounding in the image lists' masked blits.
constexpr int kGoldenTolerance = 2;

TEST(PanesGolden, BothPanesWithARunningInputAndAnOutputsProcessors)
{
    panetest::PaneFixture pane;
    CTSInputContainer& live = pane.AddInput(1, "Satellite");
    pane.AddInput(2, "Spare");
    pane.Run(live);  // opening resets the input's tables
    panetest::FeedTables(live, 0x1234,
                         {{1, 0x100, 0x101, {{0x02, 0x101, {}}, {0x03, 0x102, {}}, {0x06, 0x103, {0x56, 0}}}},
                          {2, 0x200, 0x201, {{0x06, 0x201, {0x6A, 0}}}}},
                         {{1, "News", true}, {2, "Radio", false}});
    live.SetBitrate(true, 24500000.0);
    CDVBOutputContainer& output = pane.AddOutput(1, "Studio", 1, 1);
    auto recorder = std::make_unique<CRecorderProcessor>();
    recorder->m_recorderName = "Night";
    output.AddProcessor(std::move(recorder));
    output.AddProcessor(std::make_unique<CProcessorAudioLevelController>());
    pane.AddOutput(2, "Archive", 0, -1);

    pane.Inputs().RequestRebuild();
    pane.Inputs().RefreshTree();
    pane.Inputs().Tree().ExpandAll();
    HTREEITEM item = pane.Inputs().ItemOf(&live);
    for (HTREEITEM program = pane.Inputs().Tree().GetChildItem(item); program != nullptr;
         program = pane.Inputs().Tree().GetNextSiblingItem(program))
        pane.Inputs().Tree().Expand(program, TVE_EXPAND);
    pane.Outputs().RefreshTree();

    CRect window;
    pane.Frame().GetWindowRect(window);
    pane.Frame().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    marlevo::testkit::PumpUntilIdle();
    marlevo::testkit::PixelCanvas canvas(window.Width(), window.Height());
    HDC screen = ::GetDC(nullptr);
    ASSERT_TRUE(::BitBlt(canvas.dc(), 0, 0, window.Width(), window.Height(), screen, window.left, window.top, SRCCOPY));
    ::ReleaseDC(nullptr, screen);
    const std::string name = "panes_docked";
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/ui/panes/golden/" + name + ".png", kGoldenTolerance, name));
}

}  // namespace
