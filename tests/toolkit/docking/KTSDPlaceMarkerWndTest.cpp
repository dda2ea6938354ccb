// The place marker: its lightened colour, its shapes as window regions, no
// move for an unchanged place, and its translucent blend over what lies
// beneath on the screen.
#include <gtest/gtest.h>

#include "DockingFixture.h"
#include "platform/testkit/ColouredWindows.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTSDPlaceMarkerWnd.h"

namespace dockingtest {
namespace {

// Examines the place marker at three levels: the colour computed by markers that have no window,
// the window region set for each shape, and the pixels a translucent marker leaves on the headless
// screen. The colour and pixel tests are linked, since the blend starts from the lightened colour
// and not from the one passed in.
class PlaceMarkerTest : public DockingTest {};

TEST_F(PlaceMarkerTest, TheColourIsLightenedOnlyForATranslucentMarker)
{
    // The expected values are the channels times 1.05 with the fraction dropped: 47 gives 49.35
    // and so 49, 103 gives 108, 190 gives 199. An opacity of -1 leaves the colour as it is.
    EXPECT_EQ(CKTSDPlaceMarkerWnd(0, CKTSDPlaceMarkerWnd::kDefaultColour, 100).GetColour(), RGB(49, 108, 199));
    EXPECT_EQ(CKTSDPlaceMarkerWnd(0, CKTSDPlaceMarkerWnd::kDefaultColour, -1).GetColour(), RGB(47, 103, 190));
    EXPECT_EQ(CKTSDPlaceMarkerWnd(0, RGB(250, 10, 0), 100).GetColour(), RGB(255, 10, 0)) << "at most 255";

    // A display that does not blend: the marker keeps its hue at a light HLS lightness.
    const int savedDepth = globalData.nBitsPerPixel;
    // The depth is shared by the whole program, so it is put back as soon as the colour has been
    // read.
    globalData.nBitsPerPixel = 8;
    const COLORREF flat = CKTSDPlaceMarkerWnd(0, CKTSDPlaceMarkerWnd::kDefaultColour, 100).GetColour();
    globalData.nBitsPerPixel = savedDepth;
    // RGB(47, 103, 190) at lightness 0.9 is RGB(214, 226, 245), within rounding.
    EXPECT_NEAR(GetRValue(flat), 214, 1);
    EXPECT_NEAR(GetGValue(flat), 226, 1);
    EXPECT_NEAR(GetBValue(flat), 245, 1);
}

TEST_F(PlaceMarkerTest, ShapesAreWindowRegions)
{
    auto* marker = new CKTSDPlaceMarkerWnd(0);
    ASSERT_TRUE(marker->CreateMarker(CRect(100, 100, 300, 250), nullptr));
    struct Case {
        const char* why;
        int shape;
        // Points count from the window's own corner, as regions do. The window is 200 by 150, so
        // (100, 75) is its middle.
        CPoint in;
        CPoint out;  // (-1, -1): the whole window
    } cases[] = {
        {"a rectangle has no region", 0, CPoint(100, 75), CPoint(-1, -1)},
        {"a frame 4 pixels wide", 1, CPoint(2, 2), CPoint(100, 75)},
        {"a tab shape: body and the tab at the left of the bottom strip", 2, CPoint(20, 148), CPoint(5, 148)},
        {"a tab outline: the body's inside is open", 3, CPoint(1, 1), CPoint(100, 50)},
    };
    for (const auto& c : cases) {
        // The rectangle shifts by one pixel with the shape number, so consecutive cases differ in
        // place as well as in shape.
        marker->SetMarkerRect(CRect(100 + c.shape, 100, 300 + c.shape, 250), c.shape);
        HRGN region = ::CreateRectRgn(0, 0, 0, 0);
        const int kind = ::GetWindowRgn(marker->GetSafeHwnd(), region);
        if (c.out.x < 0) {
            // GetWindowRgn answers ERROR for a window that has no region, which here is the wanted
            // result.
            EXPECT_EQ(kind, ERROR) << c.why;
        } else {
            EXPECT_TRUE(::PtInRegion(region, c.in.x, c.in.y)) << c.why;
            EXPECT_FALSE(::PtInRegion(region, c.out.x, c.out.y)) << c.why;
        }
        ::DeleteObject(region);
    }
    marker->Hide();
    EXPECT_TRUE(marker->MarkerRect().IsRectEmpty()) << "a hidden marker has no rectangle";
    EXPECT_FALSE(marker->IsWindowVisible());
    marker->DestroyWindow();
}

TEST_F(PlaceMarkerTest, ATranslucentMarkerBlendsWithTheScreenBeneath)
{
    marlevo::testkit::MessageSpy spy;
    // A white window covers the whole area under the marker, so the colour beneath is known.
    marlevo::testkit::CreateColouredWindow(spy, "below", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                           RGB(255, 255, 255));
    marlevo::testkit::PumpUntilIdle();
    auto* marker = new CKTSDPlaceMarkerWnd(0, CKTSDPlaceMarkerWnd::kDefaultColour, 100);
    ASSERT_TRUE(marker->CreateMarker(CRect(100, 100, 300, 200), nullptr));
    marker->UpdateWindow();
    marlevo::testkit::PumpUntilIdle();
    const COLORREF pixel = marlevo::testkit::HeadlessDesktop::Pixel(150, 150);
    // An opacity of 100 out of 255 is used. For red, (49 * 100 + 255 * 155) / 255 is 174; green
    // comes to 197 and blue to 233.
    auto blend = [](int over, int under) { return (over * 100 + under * (255 - 100)) / 255; };
    EXPECT_NEAR(GetRValue(pixel), blend(49, 255), 1);
    EXPECT_NEAR(GetGValue(pixel), blend(108, 255), 1);
    EXPECT_NEAR(GetBValue(pixel), blend(199, 255), 1);
    EXPECT_EQ(marlevo::testkit::HeadlessDesktop::Pixel(50, 50), RGB(255, 255, 255)) << "outside the marker";
    marker->DestroyWindow();
}

}  // namespace
}  // namespace dockingtest
