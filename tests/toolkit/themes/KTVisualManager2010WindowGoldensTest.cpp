// Real windows in the flat ribbon look's blue style against their goldens:
// a grid with its row header, a group row and a sorted column, an Outlook
// bar with its page buttons, caption bars plain and as message bars with
// and without their own colour, a month calendar and a planner's day view.
// Each window is printed as it paints itself; tolerance 2 per channel
// (smoothed text edges), each golden looked at when accepted.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Look2010TestSupport.h"
#include "ThemeTestSupport.h"
#include "WindowGoldenSupport.h"
#include "WindowScenes.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/panes/KTCaptionBar.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/panes/KTOutlookWnd.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/calendar/KTCalendar.h"
#include "toolkit/themes/KTVisualManager2010.h"

using marlevo::testkit::PixelCanvas;

namespace flatwindowgoldens {

constexpr int kFlatGoldenTolerance = 2;
constexpr uint32_t kFlatGoldenPaper = 0xFFFFFFFFu;

using windowgoldens::PrintWindowInto;
using windowgoldens::WindowGoldenPath;

class FlatWindowGoldensTest : public look2010test::Look2010Test, public windowgoldens::WindowKeeper {
protected:
    void SetUp() override
    {
        Look2010Test::SetUp();
        UseModule(MarlevoResources_look2010app());
        themetest::RestoreSystem();  // the system's own colours, as the program sees them
        look = look2010test::MakeCurrent2010(CKTVisualManager2010::Office2010_Blue, RUNTIME_CLASS(CKTVisualManager2010));
        ASSERT_NE(look, nullptr);
        ASSERT_TRUE(look->IsStyleInUse());
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "host",
                                  WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 480, 360), nullptr, 0));
    }
    void TearDown() override
    {
        DestroyAll();
        if (host.GetSafeHwnd() != nullptr) host.DestroyWindow();
        Look2010Test::TearDown();
    }
    bool Matches(PixelCanvas& sheet, const std::string& name)
    {
        return marlevo::testkit::CanvasMatchesGolden(sheet, WindowGoldenPath(name), kFlatGoldenTolerance, name);
    }
    CKTVisualManager2010* look = nullptr;
    CWnd host;
};

}  // namespace flatwindowgoldens
using namespace flatwindowgoldens;

// The look's grid colours (the selection taking the selected group's),
// a group row, a sorted column and a selected row.
TEST_F(FlatWindowGoldensTest, GridWithRowHeaderGroupAndSortedColumn)
{
    auto& grid = Keep(std::make_unique<CKTGridCtrl>());
    ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 360, 220), &host, 400));
    look->GetGridDefaultColors(grid.m_ColorData, &grid);
    grid.UpdateColors();
    int position = 0;
    for (const char* caption : {"Table", "PID", "Packets"}) grid.InsertColumn(position++, caption, 100);
    grid.m_bRowHeader = TRUE;
    CKTGridRow* chosen = windowscenes::AddServiceRows(grid);
    grid.MarkSortColumn(1, TRUE);
    grid.AdjustLayout();
    grid.SelectRow(chosen);
    PixelCanvas sheet(360, -220, kFlatGoldenPaper);
    PrintWindowInto(sheet, grid, CPoint(0, 0));
    EXPECT_TRUE(Matches(sheet, "o2010_blue_96_grid"));
}

// The page buttons in the page skin, the splitter 6 pixels high; the first
// page open, then the second.
TEST_F(FlatWindowGoldensTest, OutlookBarWithItsPageButtons)
{
    CKTOutlookBar& bar = MakeOutlookBar(MakeFrame(), CSize(200, 300));
    PixelCanvas sheet(200, -300, kFlatGoldenPaper);
    PrintWindowInto(sheet, bar, CPoint(0, 0));
    EXPECT_TRUE(Matches(sheet, "o2010_blue_96_outlook_bar"));
    bar.GetOutlookWnd()->ActivateTab(1);
    PixelCanvas second(200, -300, kFlatGoldenPaper);
    PrintWindowInto(second, bar, CPoint(0, 0));
    EXPECT_TRUE(Matches(second, "o2010_blue_96_outlook_bar_page2"));
}

// A plain caption bar and two message bars: in the look's colours, and in
// a colour of its own (gradient face, frame and rounded button), flush
// with the frame.
TEST_F(FlatWindowGoldensTest, CaptionBarPlainAndAsAMessageBarWithAndWithoutItsOwnColour)
{
    struct FlatBar {
        BOOL message;
        COLORREF own;
    };
    const FlatBar bars[] = {{FALSE, COLORREF(-1)}, {TRUE, COLORREF(-1)}, {TRUE, RGB(250, 220, 120)}};
    CKTFrameWnd& frame = MakeFrame();
    PixelCanvas sheet(360, -150, kFlatGoldenPaper);
    int y = 0;
    for (const FlatBar& b : bars) {
        CKTCaptionBar& bar = MakeCaptionBar(frame, 0xE901 + y, b.message, 360, b.own);
        windowgoldens::PaintCaptionBarInto(sheet, bar, 360, y);
        y += bar.CalcFixedLayout(TRUE, TRUE).cy + 6;
    }
    EXPECT_TRUE(Matches(sheet, "o2010_blue_96_caption_bar"));
}

TEST_F(FlatWindowGoldensTest, MonthCalendarInTheLooksColours)
{
    const windowscenes::SceneClock clock;
    auto& calendar = Keep(std::make_unique<CKTCalendar>());
    ASSERT_TRUE(calendar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 190, 150), &host, 600));
    windowscenes::ShowCalendarScene(calendar);
    PixelCanvas sheet(190, -150, kFlatGoldenPaper);
    PrintWindowInto(sheet, calendar, CPoint(0, 0));
    EXPECT_TRUE(Matches(sheet, "o2010_blue_96_calendar"));
}

// Three days with today in the middle: its two-part caption and border,
// the week-day band, an all-day conference, overlapping boxes, a selected
// box and slot, and the current-time marker at noon.
TEST_F(FlatWindowGoldensTest, PlannerDayViewInTheLooksColours)
{
    const windowscenes::SceneClock clock;
    auto& planner = Keep(std::make_unique<windowscenes::ScenePlanner>());
    ASSERT_TRUE(planner.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 340), &host, 700));
    windowscenes::ShowPlannerScene(planner);
    PixelCanvas sheet(480, -340, kFlatGoldenPaper);
    PrintWindowInto(sheet, planner, CPoint(0, 0));
    EXPECT_TRUE(Matches(sheet, "o2010_blue_96_planner_day"));
}
