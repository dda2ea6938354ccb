// A chart in the visual container control, driven by injected input on the
// virtual clock: scroll bar presses and thumb drags that keep the capture,
// the drag-zoom with its rectangle, the tooltip control, the accessible
// object, an owner that removes the chart while it is pressed, and goldens.
#include <gtest/gtest.h>

#include "ChartHostFixture.h"
#include "platform/user/Inject.h"
#include "platform/afxwin/CToolTipCtrl.h"
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/dialogs/KTTooltipManager.h"

namespace {

using marlevo::testkit::HeadlessDesktop;

constexpr COLORREF kSelectionRed = RGB(255, 0, 0);

VARIANT Child(LONG id)
{
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

std::string Text(BSTR text)
{
    std::string out;
    for (const WCHAR* p = text; p != nullptr && *p != 0; ++p) out += static_cast<char>(*p);
    ::SysFreeString(text);
    return out;
}

// The Y axis with a scroll bar over 0..20 showing 0..10 (showing it turns
// the chart's scrolling on).
void GiveYAScrollBar(ChartHostFixture& f)
{
    CKTChartAxis* y = f.chart->GetChartAxis(0);
    y->ShowScrollBar(TRUE, FALSE);
    ASSERT_TRUE(y->SetScrollRange(0.0, 20.0, TRUE));
    f.chart->SetDirty(TRUE);
    f.Paint();
    ASSERT_TRUE(y->IsScrollBarVisible());
}

// Fills exact, text within 8 levels per channel.
constexpr int kTextTolerance = 8;

}  // namespace

TEST(KTChartHost, APressOnTheBarOutsideTheThumbScrollsThere)
{
    ChartHostFixture f;
    GiveYAScrollBar(f);
    const CKTChartAxis* y = f.chart->GetChartAxis(0);
    const CKTRect bar = y->GetScrollBarRect();
    f.MoveTo(static_cast<int>(bar.CenterPoint().x), static_cast<int>(bar.top) + 4);
    f.Button(true);
    f.Button(false);
    EXPECT_DOUBLE_EQ(y->GetMinDisplayedValue(), 10.0);
    EXPECT_DOUBLE_EQ(y->GetMaxDisplayedValue(), 20.0);
    EXPECT_EQ(f.spy.Count("parent", VIVI_ON_CHART_AXIS_SCROLLED), 1);
}

TEST(KTChartHost, AThumbDragKeepsTheCaptureOutsideTheWindowUntilRelease)
{
    ChartHostFixture f;
    GiveYAScrollBar(f);
    const CKTChartAxis* y = f.chart->GetChartAxis(0);
    const CKTPoint thumb = y->GetThumbRect().CenterPoint();
    f.MoveTo(static_cast<int>(thumb.x), static_cast<int>(thumb.y));
    f.Button(true);
    ASSERT_TRUE(f.chart->m_bThumbTracking);
    EXPECT_EQ(::GetCapture(), f.ctrl.GetSafeHwnd());
    f.MoveTo(static_cast<int>(thumb.x), static_cast<int>(thumb.y) - 40);
    const double raised = y->GetMinDisplayedValue();
    EXPECT_GT(raised, 0.0);
    f.MoveTo(static_cast<int>(thumb.x) + 20, 260);  // below the control, outside its window
    EXPECT_EQ(::GetCapture(), f.ctrl.GetSafeHwnd());
    EXPECT_TRUE(f.chart->IsCaptured());
    EXPECT_DOUBLE_EQ(y->GetMinDisplayedValue(), 0.0) << "the move outside still drags the thumb";
    f.Button(false);
    EXPECT_FALSE(f.chart->IsCaptured());
    EXPECT_FALSE(f.ctrl.IsCaptured());
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST(KTChartHost, ADragZoomZoomsBothAxesToTheRectangle)
{
    ChartHostFixture f;
    BindDragZoom(*f.chart);
    const AxisRanges before = RangesOf(*f.chart);
    f.RunDrag();
    const AxisRanges after = RangesOf(*f.chart);
    ExpectDragZoomRanges(after);
    EXPECT_FALSE(f.chart->m_bSelecting);
    EXPECT_GT(after.xLow, before.xLow);
    EXPECT_LT(after.xHigh, before.xHigh);
    EXPECT_GT(after.yLow, before.yLow);
    EXPECT_LT(after.yHigh, before.yHigh);
    EXPECT_EQ(::GetCapture(), nullptr);
}

// With the image cache on, the rectangle follows the mouse (the cached
// picture is dropped at every step of the selection).
TEST(KTChartHost, TheZoomRectangleShowsThroughTheImageCache)
{
    ChartHostFixture f;
    BindDragZoom(*f.chart);
    f.chart->m_bImageCache = 1;
    f.chart->m_selectionFormat.m_brFillColor = CKTBrush(CKTColor::FromColorRef(kSelectionRed));
    f.chart->SetDirty(TRUE);
    f.Paint();
    f.RunDrag(3);  // pressed at (90, 50), moved to (140, 90)
    POINT inside = f.Screen(115, 70);
    EXPECT_EQ(HeadlessDesktop::Pixel(inside.x, inside.y), kSelectionRed);
    f.MoveTo(200, 130);
    inside = f.Screen(170, 110);
    EXPECT_EQ(HeadlessDesktop::Pixel(inside.x, inside.y), kSelectionRed) << "the rectangle grew with the mouse";
    f.Button(false);
    f.Paint();
    EXPECT_NE(HeadlessDesktop::Pixel(inside.x, inside.y), kSelectionRed) << "gone after the release";
}

TEST(KTChartHost, TheTooltipControlShowsTheChartsTextForAPoint)
{
    ChartHostFixture f;
    CKTTooltipManager manager;
    manager.SetTooltipParams(CKTBaseVisualCtrl::kTooltipType, RUNTIME_CLASS(CKTToolTipCtrl));
    f.ctrl.m_bIsTooltip = TRUE;
    f.ctrl.CreateToolTip();
    ASSERT_NE(f.ctrl.GetToolTipCtrl(), nullptr);
    const CKTChartSeries* series = f.chart->SeriesAt(0);
    ASSERT_GT(series->GetScreenPointCount(3), 0);
    const CKTPoint point = series->GetScreenPoint(3, 0);
    f.MoveTo(static_cast<int>(point.x), static_cast<int>(point.y));
    NMTTDISPINFOA info{};
    info.hdr.hwndFrom = f.ctrl.GetToolTipCtrl()->GetSafeHwnd();
    info.hdr.idFrom = 1;
    info.hdr.code = TTN_NEEDTEXTA;
    f.ctrl.SendMessage(WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&info));
    ASSERT_NE(info.lpszText, nullptr);
    EXPECT_STREQ(info.lpszText, "Load");
    f.ctrl.DestroyWindow();  // its tooltip goes before the manager
}

TEST(KTChartHost, TheAccessibleObjectReachesTheChart)
{
    ChartHostFixture f;
    globalData.bAccessibility = TRUE;
    IAccessible* accessible = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(f.ctrl.GetSafeHwnd(), OBJID_CLIENT, IID_IAccessible,
                                         reinterpret_cast<void**>(&accessible)),
              S_OK);
    ASSERT_NE(accessible, nullptr);
    BSTR name = nullptr;
    ASSERT_EQ(accessible->get_accName(Child(1), &name), S_OK);
    EXPECT_EQ(Text(name), "Load");
    VARIANT role;
    role.vt = VT_EMPTY;
    ASSERT_EQ(accessible->get_accRole(Child(1), &role), S_OK);
    EXPECT_EQ(role.lVal, 17);
    accessible->Release();
    globalData.bAccessibility = FALSE;
}

TEST(KTChartHost, AnOwnerRemovingTheChartInItsMouseDownHandler)
{
    ChartHostFixture f;
    BindDragZoom(*f.chart);
    int removals = 0;
    f.spy.SetHandler([&](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != VIVI_ON_CHART_MOUSE_DOWN) return false;
        f.ctrl.GetVisualContainer()->RemoveAll();
        ++removals;
        result = 0;  // the chart goes on with the press
        return true;
    });
    f.MoveTo(120, 80);
    f.Button(true);
    f.MoveTo(150, 100);
    f.Button(false);
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(f.ctrl.GetVisualContainer()->GetCount(), 0);
    f.chart = nullptr;
}

// A chart made while the desktop is at 144 DPI keeps 96-DPI lengths in
// its formats: the window it lands in scales them by one and a half.
TEST(KTChartHost, AChartMadeOnA144DpiDesktopIsScaledForItsWindow)
{
    ChartHostFixture f(144);
    EXPECT_EQ(f.chart->GetDPI(), 144);
    EXPECT_EQ(f.chart->GetScaleRatio(), CKTSize(1.5, 1.5));
    EXPECT_EQ(f.chart->m_titleFormat.m_szScaleRatio, CKTSize(1.5, 1.5));
    EXPECT_EQ(f.chart->GetChartAxis(0)->m_axisLabelsFormat.m_szScaleRatio, CKTSize(1.5, 1.5));
}

class KTChartHostGolden : public ::testing::TestWithParam<int> {};

TEST_P(KTChartHostGolden, AZoomRectangleHalfDrawnThenTheZoomedChartWithItsScrollBar)
{
    const int dpi = GetParam();
    ChartHostFixture f(dpi);
    BindDragZoom(*f.chart);
    f.chart->GetChartAxis(0)->ShowScrollBar(TRUE, FALSE);
    f.chart->GetChartAxis(2)->ShowScrollBar(TRUE, FALSE);
    f.chart->SetDirty(TRUE);
    f.Paint();
    f.RunDrag(3);
    const std::string suffix = "_" + std::to_string(dpi);
    EXPECT_TRUE(ControlMatchesGolden(f.ctrl, "chart_zoom_rectangle" + suffix, kTextTolerance));
    f.RunDrag(0);
    f.MoveTo(200, 130);
    f.Button(false);
    EXPECT_TRUE(ControlMatchesGolden(f.ctrl, "chart_zoomed" + suffix, kTextTolerance));
}

INSTANTIATE_TEST_SUITE_P(Dpi, KTChartHostGolden, ::testing::Values(96, 144));

