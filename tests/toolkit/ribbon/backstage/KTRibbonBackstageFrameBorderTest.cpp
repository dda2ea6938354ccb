// The frame around an open backstage view under the 2012 studio look: the
// command column's colour runs on into the frame's left and bottom border,
// and the status bar's strip is left out while the view shows.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>

#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/NamedStatusBar.h"
#include "tests/toolkit/ribbon/ScopedStudioLook.h"
#include "tests/toolkit/ribbon/backstage/BackstageHost.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace backstage_frame_border_test {

using namespace backstage_fixture;
using marlevo::testkit::PixelCanvas;

constexpr UINT kStatusBarId = 0xE801;

using ribbon_fixture::ScopedStudioLook;

COLORREF At(const PixelCanvas& canvas, int x, int y)
{
    const uint32_t rgb = canvas.rgb(x, y);
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The frame's whole window as it shows.
std::unique_ptr<PixelCanvas> Capture(CWnd& frame)
{
    frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    CRect window;
    frame.GetWindowRect(window);
    auto canvas = std::make_unique<PixelCanvas>(window.Width(), -window.Height(), 0xFFFF00FFu);
    EXPECT_TRUE(PrintWindow(frame.GetSafeHwnd(), canvas->dc(), PW_RENDERFULLCONTENT));
    return canvas;
}

TEST(KTRibbonBackstageFrameBorder, TheCommandColumnRunsIntoTheBorderAndTheStatusStripWaits)
{
    const ScopedStudioLook scoped;
    ASSERT_NE(scoped.look, nullptr);
    BackstageHost host(96, 640, 420);
    CRect client;
    host.frame->GetClientRect(client);
    NamedStatusBar bar;
    ASSERT_TRUE(bar.CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE,
                             CRect(0, client.bottom - 20, client.right, client.bottom), host.frame, kStatusBarId));
    CRect window;
    host.frame->GetWindowRect(window);
    const int w = window.Width(), h = window.Height();
    const COLORREF accent = RGB(0, 122, 204);

    const auto closed = Capture(*host.frame);
    EXPECT_EQ(At(*closed, 10, h - 2), accent) << "the status strip under the bar";
    EXPECT_EQ(At(*closed, w / 2, h - 2), accent);

    // The view the program opens at its start (the ribbon keeps its command
    // column's width while it shows).
    ASSERT_TRUE(host.bar->OpenBackstageView());
    ribbon_fixture::RibbonFrameHost::Pump();
    ASSERT_TRUE(host.bar->IsBackstageViewShown());
    const int column = host.bar->GetBackstageCommandsWidth();
    ASSERT_GT(column, 20);
    PixelCanvas backstageFill(4, 4, 0xFFFF00FFu);
    {
        CDC dc;
        dc.Attach(backstageFill.dc());
        scoped.look->FillRibbonBackstageArea(&dc, CRect(0, 0, 4, 4));
        dc.Detach();
    }
    const COLORREF columnColour = At(backstageFill, 1, 1);
    ASSERT_NE(columnColour, globalData.clrBarFace);

    const auto open = Capture(*host.frame);
    EXPECT_EQ(At(*open, 1, h - 2), columnColour) << "the bottom-left corner under the column";
    EXPECT_EQ(At(*open, 1, h / 2), columnColour) << "the left border beside the column";
    EXPECT_EQ(At(*open, w / 2, h - 2), globalData.clrBarFace) << "no status strip while the view shows";
    EXPECT_EQ(At(*open, w - 2, h / 2), globalData.clrBarFace) << "the right border keeps the bar face";
    bar.DestroyWindow();
}

}  // namespace backstage_frame_border_test
