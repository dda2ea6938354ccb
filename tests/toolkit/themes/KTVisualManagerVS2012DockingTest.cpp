// The 2012 studio look's docking parts on the operations' inputs and on
// real windows of the headless desktop: the divider beside a docked pane
// (horizontal, vertical with its gradient band, flat), the smart-docking
// markers' face, frame and colour by state, splitter boxes inside and
// outside a control bar, and the floating frame's border.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"

#include "LookTestBars.h"
#include "Studio2012LookTest.h"
#include "ThemeTestSupport.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/themes/KTLookMarkerState.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace kt_visual_manager_vs2012_docking_test {

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using themetest::BrushColorOf;
using themetest::ColorAt;
using themetest::DcOf;
using Look = CKTVisualManagerVS2012;

namespace {

constexpr uint32_t kBack = 0xFFFF00FFu;
constexpr COLORREF kBackColor = RGB(255, 0, 255);
const CRect kDivider(0, 0, 20, 100);

class KTVisualManagerVS2012DockingTest : public themetest::Studio2012LookTest {
protected:
    void TearDown() override
    {
        Look::m_bFlatPaneDivider = FALSE;
        themetest::Studio2012LookTest::TearDown();
    }
    // The divider of a pane docked with the alignment, painted into a fresh canvas.
    static std::unique_ptr<PixelCanvas> Divider(Look& look, DWORD alignment, bool base = false)
    {
        themetest::FlaggedBar<CKTControlBar> pane(FALSE, FALSE);
        pane.SetBarStyle(alignment);
        auto canvas = std::make_unique<PixelCanvas>(20, -100, kBack);
        DcOf dc(canvas->dc());
        if (base) look.CKTVisualManagerVS2010::DrawPropSheetPaneIcon(dc.get(), &pane, kDivider, FALSE);
        else look.DrawPropSheetPaneIcon(dc.get(), &pane, kDivider, FALSE);
        return canvas;
    }
    static bool Same(const PixelCanvas& a, const PixelCanvas& b)
    {
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.rgb(x, y) != b.rgb(x, y)) return false;
        return true;
    }
};

}  // namespace

// A horizontal pane's divider in the pane border colour; a vertical one's
// bar face with a gradient band from the centre - 1 to the middle of the
// right half, as high as the caption less the frame plus 10.
TEST_F(KTVisualManagerVS2012DockingTest, PaneDividers)
{
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    const COLORREF border = look.GetPropSheetPaneBorderColor();
    for (DWORD horizontal : {DWORD(0x2000), DWORD(0x8000)}) {
        auto canvas = Divider(look, horizontal);
        EXPECT_EQ(canvas->count(PixelOf(border)), 20 * 100) << horizontal;
    }
    auto vertical = Divider(look, 0x1000);
    const int height = ::GetSystemMetrics(SM_CYCAPTION) - ::GetSystemMetrics(SM_CYFRAME) + 10;
    ASSERT_GT(height, 2);
    ASSERT_LT(height, 100);
    const CRect band(9, 0, 16, height);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 20; ++x) {
            if (band.PtInRect(CPoint(x, y))) continue;
            ASSERT_EQ(ColorAt(*vertical, x, y), globalData.clrBarFace) << x << "," << y;
        }
    }
    int shaded = 0;
    for (int y = band.top; y < band.bottom; ++y) {
        ASSERT_EQ(ColorAt(*vertical, band.left, y), ColorAt(*vertical, band.right - 1, y)) << "a band of rows";
        if (ColorAt(*vertical, band.left, y) != globalData.clrBarFace) ++shaded;
    }
    EXPECT_GT(shaded, height / 2) << "the band runs between the border colour and the face";
    bool reachesBorder = false;
    for (int y = band.top; y < band.bottom; ++y) reachesBorder = reachesBorder || ColorAt(*vertical, band.left, y) == border;
    EXPECT_TRUE(reachesBorder);

    Choose(Look::VS2012_Blue);
    EXPECT_TRUE(Same(*Divider(look, 0x1000), *Divider(look, 0x1000, true))) << "Blue: the 2010 look's";
}

// Flat dividers: the bar face with a line in the edit border colour along
// the edge towards the pane.
TEST_F(KTVisualManagerVS2012DockingTest, FlatPaneDividers)
{
    Choose(Look::VS2012_Dark);
    Look look(TRUE);
    Look::m_bFlatPaneDivider = TRUE;
    struct Case {
        DWORD alignment;
        CRect line;
    };
    const Case cases[] = {
        {0x2000, CRect(0, 0, 20, 1)},
        {0x8000, CRect(0, 99, 20, 100)},
        {0x1000, CRect(0, 0, 1, 100)},
        {0x4000, CRect(19, 0, 20, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        auto canvas = Divider(look, c.alignment);
        EXPECT_TRUE(canvas->rectIs(c.line, PixelOf(look.m_clrEditBorder)));
        EXPECT_EQ(canvas->count(PixelOf(globalData.clrBarFace)), 20 * 100 - c.line.Width() * c.line.Height());
    }
}

// The marker's face by state: pressed (checked) with the highlight-on-press
// flag in the accent's light shade, pressed alone in the bar's light (dark
// style) or shadow colour, hot in the highlight, otherwise nothing; only
// Blue frames the first. The glyph colour by state and accent.
TEST_F(KTVisualManagerVS2012DockingTest, SmartDockingMarkers)
{
    for (Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark}) {
        SCOPED_TRACE(style);
        Choose(style);
        Look look(TRUE);
        struct Case {
            BOOL pressed, flag, hot;
            COLORREF fill;
        };
        const COLORREF checked = style == Look::VS2012_Dark ? globalData.clrBarLight : globalData.clrBarShadow;
        const Case cases[] = {
            {TRUE, TRUE, FALSE, BrushColorOf(look.m_brAccentHilight)},
            {TRUE, TRUE, TRUE, BrushColorOf(look.m_brAccentHilight)},
            {TRUE, FALSE, FALSE, checked},
            {TRUE, FALSE, TRUE, BrushColorOf(look.m_brHighlight)},
            {FALSE, FALSE, TRUE, BrushColorOf(look.m_brHighlight)},
            {FALSE, FALSE, FALSE, kBackColor},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.pressed << c.flag << c.hot);
            CKTLookMarkerState marker;
            marker.pressed = c.pressed;
            marker.highlightOnPress = c.flag;
            marker.hot = c.hot;
            PixelCanvas canvas(40, -30, kBack);
            {
                DcOf dc(canvas.dc());
                CRect rect(5, 5, 35, 25);
                EXPECT_TRUE(look.DrawSmartDockingMarker(dc.get(), rect, marker));
                EXPECT_TRUE(look.DrawSmartDockingMarkerBorder(dc.get(), rect, marker));
            }
            EXPECT_EQ(ColorAt(canvas, 20, 15), c.fill);
            EXPECT_EQ(ColorAt(canvas, 5, 5), c.fill) << "no frame outside Blue";
        }
    }
    Choose(Look::VS2012_Blue);
    Look blue(TRUE);
    CKTLookMarkerState checked;
    checked.pressed = checked.highlightOnPress = TRUE;
    PixelCanvas canvas(40, -30, kBack);
    {
        DcOf dc(canvas.dc());
        EXPECT_TRUE(blue.DrawSmartDockingMarkerBorder(dc.get(), CRect(5, 5, 35, 25), checked));
    }
    EXPECT_EQ(ColorAt(canvas, 5, 5), blue.m_clrHighlightBorder);
    EXPECT_EQ(ColorAt(canvas, 20, 15), kBackColor);
}

TEST_F(KTVisualManagerVS2012DockingTest, SmartDockingMarkerColours)
{
    enum Expected { GrayText, NearBlack, BarHilite, BarText };
    struct Case {
        Look::VS2012Style style;
        COLORREF accent;
        BOOL pressed, enabled;
        Expected expected;
    };
    constexpr COLORREF kLightAccent = RGB(250, 240, 120), kDarkAccent = RGB(20, 60, 140);
    const Case cases[] = {
        {Look::VS2012_Light, kDarkAccent, TRUE, FALSE, GrayText}, {Look::VS2012_Dark, kLightAccent, TRUE, TRUE, NearBlack},
        {Look::VS2012_Dark, kDarkAccent, TRUE, TRUE, BarText},    {Look::VS2012_Light, kDarkAccent, TRUE, TRUE, BarHilite},
        {Look::VS2012_Light, kLightAccent, TRUE, TRUE, BarText},  {Look::VS2012_Light, kDarkAccent, FALSE, TRUE, BarText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.accent << " " << c.pressed << c.enabled);
        Choose(c.style, c.accent);
        Look look(TRUE);  // sets the style's bar colours
        ASSERT_EQ(look.m_bLightAccent, c.accent == kLightAccent);
        const COLORREF expected[] = {globalData.clrGrayText, RGB(10, 10, 10), globalData.clrBarHilite,
                                     globalData.clrBarText};
        EXPECT_EQ(look.GetSmartDockingMarkerColor(nullptr, FALSE, c.pressed, c.enabled), expected[c.expected]);
    }
}

// A splitter box of a window inside a control bar shows the environment;
// elsewhere the bar's shadow.
TEST_F(KTVisualManagerVS2012DockingTest, SplitterBoxes)
{
    Choose(Look::VS2012_Dark);
    Look look(TRUE);
    for (const char* parentKind : {"CKTControlBar", "CKTFrameWnd"}) {
        SCOPED_TRACE(parentKind);
        themetest::WindowOfKind parent(parentKind);
        ASSERT_TRUE(parent.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
        CWnd splitter;
        ASSERT_TRUE(splitter.CreateEx(0, "Static", "", WS_CHILD, CRect(0, 0, 50, 50), &parent, 1));
        PixelCanvas canvas(40, -30, kBack);
        globalData.listPaintingWindows.push_back(splitter.GetSafeHwnd());
        {
            DcOf dc(canvas.dc());
            look.FillSplitterBox(dc.get(), CRect(5, 5, 35, 25));
        }
        globalData.listPaintingWindows.pop_back();
        const bool inBar = std::string(parentKind) == "CKTControlBar";
        EXPECT_EQ(ColorAt(canvas, 20, 15), inBar ? look.m_clrEnvironment : globalData.clrBarShadow);
        EXPECT_EQ(ColorAt(canvas, 2, 2), kBackColor);
        splitter.DestroyWindow();
        parent.DestroyWindow();
    }
}

// A floating frame's border: the bar face framed in the dark shadow while it
// is inactive, the accent (or its light shade with a light accent) while it
// is active; the inside is left; Blue is the 2010 look's.
TEST_F(KTVisualManagerVS2012DockingTest, FloatingFrameBorders)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, "Static", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 60, 40), nullptr, 0));
    const CRect rect(0, 0, 60, 40);
    auto paint = [&](Look& l, CWnd* window, bool base = false) {
        auto canvas = std::make_unique<PixelCanvas>(60, -40, kBack);
        DcOf dc(canvas->dc());
        if (base) l.CKTVisualManagerVS2010::DrawMiniFrameBorder(dc.get(), window, rect, CSize(4, 4), 0);
        else l.DrawMiniFrameBorder(dc.get(), window, rect, CSize(4, 4), 0);
        return canvas;
    };
    struct Case {
        COLORREF accent;
        bool active;
    };
    for (const Case& c : {Case{RGB(20, 60, 140), false}, Case{RGB(20, 60, 140), true}, Case{RGB(250, 240, 120), true}}) {
        SCOPED_TRACE(testing::Message() << c.accent << c.active);
        Choose(Look::VS2012_Light, c.accent);
        Look look(TRUE);
        if (c.active) frame.SetActiveWindow();
        auto canvas = paint(look, c.active ? &frame : nullptr);
        const COLORREF ring = !c.active ? globalData.clrBarFace
                              : look.m_bLightAccent ? look.m_clrAccentHilight
                                                    : BrushColorOf(look.m_brAccent);
        EXPECT_EQ(ColorAt(*canvas, 0, 20), c.active ? ring : globalData.clrBarDkShadow) << "the outer edge";
        EXPECT_EQ(ColorAt(*canvas, 2, 20), ring);
        EXPECT_EQ(ColorAt(*canvas, 30, 20), kBackColor) << "the inside is left";
    }
    Choose(Look::VS2012_Blue);
    Look blue(TRUE);
    EXPECT_TRUE(Same(*paint(blue, &frame), *paint(blue, &frame, true)));
    frame.DestroyWindow();
}

}  // namespace kt_visual_manager_vs2012_docking_test
