// The 2012 studio look's tab controls (text colours, the tab's frame and fill
// by state), a tab group's resize strip and the colour of a tab window's
// area, on real tab windows of the headless desktop.
#include <gtest/gtest.h>

#include <memory>

#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"

#include "Studio2012LookTest.h"
#include "ThemeTestSupport.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTTabWnd.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace kt_visual_manager_vs2012_tab_ctrl_test {

using marlevo::testkit::PixelCanvas;
using themetest::BrushColorOf;
using themetest::ColorAt;
using themetest::DcOf;
using Look = CKTVisualManagerVS2012;

namespace {

constexpr uint32_t kBack = 0xFF10A010u;
constexpr COLORREF kBackColor = RGB(16, 160, 16);
const CRect kTab(4, 4, 44, 24);

class KTVisualManagerVS2012TabCtrlTest : public themetest::Studio2012LookTest {
protected:
    void TearDown() override
    {
        if (tabs != nullptr && tabs->GetSafeHwnd() != nullptr) tabs->DestroyWindow();
        tabs.reset();
        if (host.GetSafeHwnd() != nullptr) host.DestroyWindow();
        themetest::Studio2012LookTest::TearDown();
    }
    CKTTabWnd& MakeTabs(int style)
    {
        if (host.GetSafeHwnd() == nullptr)
            EXPECT_TRUE(host.CreateEx(0, "Static", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
        if (tabs != nullptr && tabs->GetSafeHwnd() != nullptr) tabs->DestroyWindow();
        tabs = std::make_unique<CKTTabWnd>();
        EXPECT_TRUE(tabs->CreateTabs(style, CRect(0, 0, 200, 100), &host, 1, CKTBaseTabWnd::LOCATION_TOP));
        return *tabs;
    }
    // The tab painted into a fresh canvas: its frame (left edge) and its fill (centre).
    static std::pair<COLORREF, COLORREF> PaintTab(Look& look, BOOL selected, BOOL hot, BOOL pressed,
                                                  BOOL separator = FALSE, bool base = false)
    {
        PixelCanvas canvas(50, 30, kBack);
        {
            DcOf dc(canvas.dc());
            if (base) look.CKTVisualManagerVS2010::DrawTabCtrlTab(dc.get(), nullptr, kTab, selected, hot, pressed,
                                                                  separator);
            else look.DrawTabCtrlTab(dc.get(), nullptr, kTab, selected, hot, pressed, separator);
        }
        return {ColorAt(canvas, kTab.left, kTab.CenterPoint().y), ColorAt(canvas, kTab.CenterPoint().x, 14)};
    }

    CWnd host;
    std::unique_ptr<CKTTabWnd> tabs;
};

}  // namespace

TEST_F(KTVisualManagerVS2012TabCtrlTest, TextColours)
{
    for (Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark, Look::VS2012_Blue}) {
        SCOPED_TRACE(style);
        Choose(style);
        Look look(TRUE);  // sets the style's bar colours
        const COLORREF text = style == Look::VS2012_Blue ? globalData.clrBarHilite : globalData.clrBarLight;
        EXPECT_EQ(look.GetTabCtrlTextColor(nullptr, FALSE, FALSE), text);
        EXPECT_EQ(look.GetTabCtrlTabColor(nullptr, TRUE, FALSE, FALSE, FALSE), look.m_clrAccentText);
        // The other tabs, hot or not, are written in the dialog's text colour,
        // not in the bar light colour they are drawn on.
        EXPECT_EQ(look.GetTabCtrlTabColor(nullptr, FALSE, TRUE, FALSE, FALSE), look.GetDialogTextColor(nullptr));
        EXPECT_EQ(look.GetTabCtrlTabColor(nullptr, FALSE, FALSE, FALSE, FALSE), look.GetDialogTextColor(nullptr));
        EXPECT_NE(look.GetDialogTextColor(nullptr), text);
    }
    themetest::UseHighContrast();
    Look look(TRUE);
    EXPECT_EQ(look.GetTabCtrlTextColor(nullptr, TRUE, TRUE), look.CKTVisualManager2003::GetTabCtrlTextColor(nullptr, TRUE, TRUE));
    EXPECT_EQ(look.GetTabCtrlTabColor(nullptr, TRUE, FALSE, FALSE, FALSE),
              look.CKTVisualManagerVS2010::GetTabCtrlTabColor(nullptr, TRUE, FALSE, FALSE, FALSE));
}

// A tab control's tab: a rectangle framed in the bar's dark shadow (the
// shadow in the dark style, the accent when active) and filled by its state.
TEST_F(KTVisualManagerVS2012TabCtrlTest, TabFrameAndFill)
{
    for (Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark, Look::VS2012_Blue}) {
        SCOPED_TRACE(style);
        Choose(style);
        Look look(TRUE);
        const COLORREF frame = style == Look::VS2012_Dark ? globalData.clrBarShadow : globalData.clrBarDkShadow;
        struct Case {
            BOOL selected, hot, pressed;
            COLORREF frame, fill;
        };
        const Case cases[] = {
            {TRUE, TRUE, TRUE, look.m_clrAccent, BrushColorOf(look.m_brHighlightChecked)},
            {FALSE, TRUE, TRUE, frame, BrushColorOf(look.m_brHighlightPressed)},
            {FALSE, TRUE, FALSE, frame, BrushColorOf(look.m_brHighlight)},
            {FALSE, FALSE, FALSE, frame,
             style == Look::VS2012_Blue ? globalData.clrBarFace : BrushColorOf(look.m_brControlBkgnd)},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.selected << c.hot << c.pressed);
            const auto painted = PaintTab(look, c.selected, c.hot, c.pressed);
            EXPECT_EQ(painted.first, c.frame);
            EXPECT_EQ(painted.second, c.fill);
        }
        EXPECT_EQ(PaintTab(look, FALSE, FALSE, FALSE, TRUE), PaintTab(look, FALSE, FALSE, FALSE, TRUE, true))
            << "a separator is the 2010 look's";
    }
    themetest::UseHighContrast();
    Look look(TRUE);
    EXPECT_EQ(PaintTab(look, TRUE, FALSE, FALSE), PaintTab(look, TRUE, FALSE, FALSE, FALSE, true));
}

// The resize strip of a tab group: the bar face, flat windows the older looks'
// strip; the area colour only in the dark style, not for a plain dialog control.
TEST_F(KTVisualManagerVS2012TabCtrlTest, ResizeStripAndAreaColour)
{
    Choose(Look::VS2012_Dark);
    Look look(TRUE);
    CBrush brush(RGB(1, 2, 3));
    CPen pen(PS_SOLID, 1, RGB(4, 5, 6));
    auto strip = [&](CKTTabWnd& wnd, bool base) {
        PixelCanvas canvas(50, 30, kBack);
        {
            DcOf dc(canvas.dc());
            if (base) look.CKTVisualManagerVS2010::DrawTabsAreaFrame(dc.get(), &wnd, kTab, &brush, &pen, TRUE);
            else look.DrawTabsAreaFrame(dc.get(), &wnd, kTab, &brush, &pen, TRUE);
        }
        return std::make_pair(ColorAt(canvas, kTab.left, 14), ColorAt(canvas, 20, 14));
    };
    const auto solid = strip(MakeTabs(0), false);
    EXPECT_EQ(solid.first, globalData.clrBarFace) << "no edge line";
    EXPECT_EQ(solid.second, globalData.clrBarFace);
    EXPECT_EQ(look.GetTabAreaColor(tabs.get()), look.m_clrDialogBkgnd);
    tabs->SetDialogControl(TRUE);
    EXPECT_EQ(look.GetTabAreaColor(tabs.get()), COLORREF(-1)) << "a plain dialog control";

    CKTTabWnd& flat = MakeTabs(1);
    EXPECT_EQ(strip(flat, false), strip(flat, true));
    EXPECT_EQ(look.GetTabAreaColor(&flat), globalData.clrBarLight);

    for (Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Blue}) {
        Choose(style);
        EXPECT_EQ(look.GetTabAreaColor(&flat), COLORREF(-1)) << style;
    }
    Choose(Look::VS2012_Dark);
    themetest::UseHighContrast();
    EXPECT_EQ(look.GetTabAreaColor(&flat), COLORREF(-1));
}

}  // namespace kt_visual_manager_vs2012_tab_ctrl_test
