// Real windows in the skinned look's black style against their goldens: a
// flat tab strip with its tabs at the top and one at the bottom, the tab
// control as tabs and as flat buttons, a header with a normal, a hot and a
// pressed item, a grid with its row header, a group row and a sorted
// column and one with its filter bar, a breadcrumb in the look's style showing a progress, an Outlook
// bar with its page buttons, a tasks pane with two groups, a caption bar
// plain and as a message bar with and without its own colour, an empty MDI client area, a month
// calendar in the look's colours and a planner showing three days in its day view. Each window is printed as it paints
// itself; tolerance 2 per channel (smoothed text edges), each golden looked
// at when accepted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Look2007TestSupport.h"
#include "ThemeTestSupport.h"
#include "WindowGoldenSupport.h"
#include "WindowScenes.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/grid/GridFixtures.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/controls/KTBreadcrumb.h"
#include "toolkit/controls/KTBreadcrumbDefs.h"
#include "toolkit/controls/KTHeaderCtrl.h"
#include "toolkit/controls/KTTabCtrl.h"
#include "toolkit/docking/KTTabWnd.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridFilterEdit.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/panes/KTCaptionBar.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/panes/KTOutlookWnd.h"
#include "toolkit/panes/KTTasksPane.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/calendar/KTCalendar.h"
#include "toolkit/themes/KTVisualManager2007.h"

using marlevo::testkit::PixelCanvas;

namespace skinwindowgoldens {

// Loads the skinned look's black style before each test, builds one or more real windows on a
// shared host or in a frame, paints them onto an in-memory canvas and compares that canvas with a
// stored golden image. The tests share only the fixture, which holds the look and the host and
// keeps the created windows alive until tear-down. Within a test the order matters: content and
// state go in first, then the layout, then the print, because the canvas holds what the window
// shows at that moment.
constexpr int kWindowGoldenTolerance = 2;
// Opaque white. Whatever the windows leave uncovered keeps this colour and is compared too, such
// as the ten rows between two strips on one sheet, so a window that paints outside its place also
// fails the golden.
constexpr uint32_t kWindowGoldenPaper = 0xFFFFFFFFu;

using windowgoldens::PrintWindowInto;
using windowgoldens::WindowGoldenPath;

// A header whose items follow the look.
class LookHeader : public CKTHeaderCtrl {
public:
    // Set in the constructor, so the flag is already on when the header window is created and
    // first measures or paints itself.
    LookHeader() { m_bVisualManagerStyle = TRUE; }
};

// Fixture for the window goldens. The helpers hand each new window to Keep as a unique_ptr and
// work on through the returned reference, so a test may use a window until TearDown but must not
// delete it.
class WindowGoldensTest : public look2007test::Look2007AppStylesTest, public windowgoldens::WindowKeeper {
protected:
    void SetUp() override
    {
        // The base set-up runs first, then the colours are restored, and only then is the style
        // loaded, so the load sees the system's own colours. A failed ASSERT here makes GoogleTest
        // skip the test body but still run TearDown.
        Look2007AppStylesTest::SetUp();
        themetest::RestoreSystem();  // the system's own colours, as the program sees them
        look = Load(CKTVisualManager2007::ColorStyleBlack);
        ASSERT_NE(look, nullptr);
        // With the gate closed the look would still paint, only without its skins, and each golden
        // would fail for a reason hard to see. Stopping here names the cause.
        ASSERT_TRUE(look->CanDrawSkins());
        // A popup without border or caption, so its client area is the full 480 by 360 and the
        // largest child, the 480 by 340 planner, fits. The class brush is a system colour index
        // plus one, the form Win32 expects in place of a real brush handle.
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "host",
                                  WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 480, 360), nullptr, 0));
    }
    void TearDown() override
    {
        // The kept windows go while their parent still exists, since destroying the host would
        // take its child windows along. The base tear-down comes last, after the windows that
        // paint with the look.
        DestroyAll();
        // The host may have no window if an ASSERT in SetUp stopped before it was created.
        if (host.GetSafeHwnd() != nullptr) host.DestroyWindow();
        Look2007AppStylesTest::TearDown();
    }
    // Three labelled tabs on a tab window of the style, the second one active.
    CKTTabWnd& MakeTabWindow(int style, int location, const CRect& rect)
    {
        // The strip is kept before its id is worked out from the kept count. The three pages are
        // kept as well, so a second strip on the same host gets a different id.
        auto& tabs = Keep(std::make_unique<CKTTabWnd>());
        // EXPECT and not ASSERT, because ASSERT returns without a value and so compiles only in
        // void functions. A failure is recorded, but the helper runs on.
        EXPECT_TRUE(tabs.CreateTabs(style, rect, &host, 100 + int(KeptCount()), location));
        for (const char* label : {"Inputs", "Outputs", "Log"}) {
            auto& page = Keep(std::make_unique<CWnd>());
            // The pages are created without WS_VISIBLE and with a token size; placing and showing
            // them is left to the tab window.
            EXPECT_TRUE(page.CreateEx(0, "Static", "", WS_CHILD, CRect(0, 0, 10, 10), &tabs, 0));
            tabs.AddTab(&page, label);
        }
        // Tabs count from 0, so this is "Outputs", with an inactive tab on either side of it.
        tabs.ActivateTab(1);
        return tabs;
    }
    // A 360 pixels wide grid in the look's colours, as a grid that follows
    // the look takes them, with its row header and columns Table, PID, Packets.
    CKTGridCtrl& MakeGrid(int height, UINT id)
    {
        auto& grid = Keep(std::make_unique<CKTGridCtrl>());
        EXPECT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 360, height), &host, id));
        // The look fills the grid's colour record first; UpdateColors then has the new values to
        // work from. The other order would leave it working with the old ones.
        look->GetGridDefaultColors(grid.m_ColorData, &grid);
        grid.UpdateColors();
        int position = 0;
        // Positions 0, 1 and 2 at 100 pixels each take 300 of the 360, which leaves room for the
        // row header.
        for (const char* caption : {"Table", "PID", "Packets"}) grid.InsertColumn(position++, caption, 100);
        // No layout is run here. A caller adds its rows and then calls AdjustLayout itself before
        // printing.
        grid.m_bRowHeader = TRUE;
        return grid;
    }
    // Set anew by SetUp for each test and not deleted by this fixture.
    CKTVisualManager2007* look = nullptr;
    CWnd host;
};



using namespace skinwindowgoldens;

TEST_F(WindowGoldensTest, FlatTabStripAtTheTopAndAtTheBottom)
{
    CKTTabWnd& top = MakeTabWindow(1, CKTBaseTabWnd::LOCATION_TOP, CRect(0, 0, 300, 60));
    // The first strip ends at row 60 and this one starts at row 70. The print offsets below repeat
    // these host positions, so the sheet of 130 rows shows both strips as they lie on the host.
    CKTTabWnd& bottom = MakeTabWindow(1, CKTBaseTabWnd::LOCATION_BOTTOM, CRect(0, 70, 300, 130));
    PixelCanvas sheet(300, -130, kWindowGoldenPaper);
    PrintWindowInto(sheet, top, CPoint(0, 0));
    PrintWindowInto(sheet, bottom, CPoint(0, 70));
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(sheet, WindowGoldenPath("o2007_black_96_flat_tabs"), kWindowGoldenTolerance,
                                                      "o2007_black_96_flat_tabs"));
}

TEST_F(WindowGoldensTest, TabControlAsTabsAndAsFlatButtons)
{
    const DWORD styles[] = {WS_CHILD | WS_VISIBLE, WS_CHILD | WS_VISIBLE | TCS_BUTTONS | TCS_FLATBUTTONS};
    PixelCanvas sheet(300, -130, kWindowGoldenPaper);
    int y = 0;
    for (const DWORD style : styles) {
        // The id is taken from the position: y is 0 and then 70, giving ids 200 and 270 and the
        // rectangles 0 to 60 and 70 to 130.
        CKTTabCtrl& tabs = MakeTabControl(host, style, CRect(0, y, 300, y + 60), 200 + y);
        PrintWindowInto(sheet, tabs, CPoint(0, y));
        y += 70;
    }
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(sheet, WindowGoldenPath("o2007_black_96_tab_control"),
                                                      kWindowGoldenTolerance, "o2007_black_96_tab_control"));
}

TEST_F(WindowGoldensTest, HeaderWithNormalHotAndPressedItems)
{
    auto& header = Keep(std::make_unique<LookHeader>());
    ASSERT_TRUE(header.Create(WS_CHILD | WS_VISIBLE | HDS_BUTTONS, CRect(0, 0, 300, 24), &host, 300));
    header.SetFont(&globalData.fontRegular);
    int index = 0;
    for (const char* label : {"Normal", "Hot", "Pressed"}) {
        HDITEMA item{};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        item.cxy = 100;
        item.fmt = HDF_STRING | HDF_LEFT;
        // The structure's text pointer is not const because the same structure also serves to read
        // text back; inserting an item only reads it.
        item.pszText = const_cast<char*>(label);
        header.InsertItem(index++, &item);
    }
    PixelCanvas sheet(300, -24, kWindowGoldenPaper);
    CDC* dc = CDC::FromHandle(sheet.dc());
    // The items are drawn by direct calls and not by the header's own painting, so the font has to
    // be selected into the canvas DC by hand.
    header.SelectFont(dc);
    // The states are passed as arguments, so no mouse input is needed: item 0 is neither, item 1
    // only hot, item 2 only pressed.
    const BOOL pressed[] = {FALSE, FALSE, TRUE}, hot[] = {FALSE, TRUE, FALSE};
    for (int item = 0; item < 3; ++item) {
        CRect rect;
        header.GetItemRect(item, rect);
        header.OnDrawItem(dc, item, rect, pressed[item], hot[item]);
    }
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(sheet, WindowGoldenPath("o2007_black_96_header"), kWindowGoldenTolerance,
                                                      "o2007_black_96_header"));
}

TEST_F(WindowGoldensTest, GridWithRowHeaderGroupAndSortedColumn)
{
    CKTGridCtrl& grid = MakeGrid(220, 400);
    windowscenes::AddServiceRows(grid);
    // Column 1 is PID. The mark is set before AdjustLayout, so the layout already knows of it.
    grid.MarkSortColumn(1, TRUE);
    grid.AdjustLayout();
    PixelCanvas sheet(360, -220, kWindowGoldenPaper);
    PrintWindowInto(sheet, grid, CPoint(0, 0));
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(sheet, WindowGoldenPath("o2007_black_96_grid"), kWindowGoldenTolerance,
                                                      "o2007_black_96_grid"));
}

TEST_F(WindowGoldensTest, GridWithItsFilterBar)
{
    CKTGridCtrl& grid = MakeGrid(120, 401);
    for (const char* name : {"PAT", "PMT", "SDT"}) {
        CKTGridRow* row = grid.CreateRow(grid.GetColumnCount());
        gridtest::Value text;
        gridtest::MakeText(text, name);
        // Only the first column gets a value; the items under PID and Packets are left as
        // CreateRow made them.
        row->GetItem(0)->SetValue(text, FALSE);
        grid.AppendRow(row, FALSE);
    }
    grid.m_bFilterBar = TRUE;
    grid.AdjustLayout();
    // The text goes in last, after the bar is switched on and laid out. Column 0 is Table, where
    // two of the three names begin with this letter.
    grid.GetFilterEdit(0)->SetWindowText("P");
    PixelCanvas sheet(360, -120, kWindowGoldenPaper);
    PrintWindowInto(sheet, grid, CPoint(0, 0));
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(sheet, WindowGoldenPath("o2007_black_96_grid_filter_bar"),
                                                      kWindowGoldenTolerance, "o2007_black_96_grid_filter_bar"));
}

TEST_F(WindowGoldensTest, BreadcrumbShowingAProgress)
{
    auto& crumb = Keep(std::make_unique<CKTBreadcrumb>());
    ASSERT_TRUE(crumb.Create(CRect(0, 0, 360, 24), &host, 500));
    crumb.SetFont(&globalData.fontRegular);
    // The look's style is switched on by message, and the check that follows keeps a breadcrumb in
    // its plain style from being compared with the golden.
    crumb.SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE, 0);
    ASSERT_TRUE(crumb.IsVisualManagerStyle());
    // Returns the new item's handle, which the next call needs as its parent, so the path has to
    // be built from the top down. A null parent makes a top-level item.
    const auto insert = [&crumb](HBREADCRUMBITEM parent, const char* text) {
        BREADCRUMBITEMINFO info{};
        info.hParent = parent;
        info.pszText = const_cast<LPSTR>(text);
        info.iImage = -1;
        return HBREADCRUMBITEM(crumb.SendMessage(BCCM_INSERTITEM, 0, LPARAM(&info)));
    };
    const HBREADCRUMBITEM inputs = insert(nullptr, "Inputs");
    const HBREADCRUMBITEM file = insert(inputs, "File Input");
    insert(file, "Services");
    // The middle item of the path is selected, so "Services" stays below the selection as a child.
    crumb.SelectItem(file);
    crumb.SendMessage(BCCM_SETPROGRESS, 60, 0);
    PixelCanvas sheet(360, -24, kWindowGoldenPaper);
    PrintWindowInto(sheet, crumb, CPoint(0, 0));
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(sheet, WindowGoldenPath("o2007_black_96_breadcrumb"),
                                                      kWindowGoldenTolerance, "o2007_black_96_breadcrumb"));
}

TEST_F(WindowGoldensTest, OutlookBarWithItsPageButtons)
{
    CKTOutlookBar& bar = MakeOutlookBar(MakeFrame(), CSize(200, 300));
    PixelCanvas sheet(200, -300, kWindowGoldenPaper);
    PrintWindowInto(sheet, bar, CPoint(0, 0));
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(sheet, WindowGoldenPath("o2007_black_96_outlook_bar"),
                                                      kWindowGoldenTolerance, "o2007_black_96_outlook_bar"));
    // The second page: its button moves up under the first, the third stays below.
    bar.GetOutlookWnd()->ActivateTab(1);
    // A fresh canvas, so nothing of the first page can show through where the second print leaves
    // pixels alone.
    PixelCanvas second(200, -300, kWindowGoldenPaper);
    PrintWindowInto(second, bar, CPoint(0, 0));
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(second, WindowGoldenPath("o2007_black_96_outlook_bar_page2"),
                                                      kWindowGoldenTolerance, "o2007_black_96_outlook_bar_page2"));
}

TEST_F(WindowGoldensTest, TasksPaneWithTwoGroups)
{
    CKTFrameWnd& frame = MakeFrame();
    auto& pane = Keep(std::make_unique<CKTTasksPane>());
    ASSERT_TRUE(pane.CreatePane("Tasks", &frame, CRect(0, 0, 220, 260), FALSE, 0xE900, WS_CHILD | WS_VISIBLE));
    // Task ids run up from the given first one: Inputs gets 4001 to 4003, Outputs 4101 and 4102.
    // The two starts must lie further apart than the number of tasks in a group.
    const auto addGroup = [&pane](const char* caption, int count, UINT first) {
        const int group = pane.AddGroup(0, caption);
        for (int n = 0; n < count; ++n)
            pane.AddTask(group, ("Task " + std::to_string(n + 1)).c_str(), -1, first + UINT(n));
    };
    addGroup("Inputs", 3, 4001);
    addGroup("Outputs", 2, 4101);
    // Gives the pane the exact size of the sheet once its groups are in, whatever size creating
    // and filling it left behind.
    pane.SetWindowPos(nullptr, 0, 0, 220, 260, SWP_NOZORDER | SWP_NOACTIVATE);
    PixelCanvas sheet(220, -260, kWindowGoldenPaper);
    PrintWindowInto(sheet, pane, CPoint(0, 0));
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(sheet, WindowGoldenPath("o2007_black_96_tasks_pane"),
                                                      kWindowGoldenTolerance, "o2007_black_96_tasks_pane"));
}

TEST_F(WindowGoldensTest, CaptionBarPlainAndAsAMessageBarWithAndWithoutItsOwnColour)
{
    struct Bar {
        BOOL message;
        COLORREF own;
    };
    // A colour of -1 stands for no colour of its own. The second and third bars differ in nothing
    // else, so a difference between them comes from that colour.
    const Bar bars[] = {{FALSE, COLORREF(-1)}, {TRUE, COLORREF(-1)}, {TRUE, RGB(250, 220, 120)}};
    CKTFrameWnd& frame = MakeFrame();
    PixelCanvas sheet(360, -150, kWindowGoldenPaper);
    int y = 0;
    for (const Bar& b : bars) {
        CKTCaptionBar& bar = MakeCaptionBar(frame, 0xE901 + y, b.message, 360, b.own);
        windowgoldens::PaintCaptionBarInto(sheet, bar, 360, y);
        // The next bar starts 6 pixels below this one's own height. With two gaps between three
        // bars, the bars together may take 138 of the 150 rows before the last one is cut off. The
        // growing y also keeps their ids apart.
        y += bar.CalcFixedLayout(TRUE, TRUE).cy + 6;
    }
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(sheet, WindowGoldenPath("o2007_black_96_caption_bar"),
                                                      kWindowGoldenTolerance, "o2007_black_96_caption_bar"));
}

TEST_F(WindowGoldensTest, EmptyMdiClientArea)
{
    auto* frame = new CKTMDIFrameWnd;  // deleted with its window
    ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
    // Only the window handle is handed over, not the object, because the frame deletes itself when
    // its window is destroyed; owning it in a unique_ptr would delete it twice.
    KeepFrame(frame->GetSafeHwnd());
    // Lays the client area out inside the frame before it is measured; the sheet takes its size
    // from that measurement.
    frame->RecalcLayout();
    CWnd* client = CWnd::FromHandle(frame->m_hWndMDIClient);
    CRect rect;
    client->GetWindowRect(rect);
    PixelCanvas sheet(rect.Width(), -rect.Height(), kWindowGoldenPaper);
    PrintWindowInto(sheet, *client, CPoint(0, 0));
    // An exact check of the middle pixel against the look's own colour, without the golden's
    // tolerance. The mask drops the top byte, which is no part of the colour.
    EXPECT_EQ(sheet.rgb(rect.Width() / 2, rect.Height() / 2), look->GetMDIClientBackColor() & 0xFFFFFFu);
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(sheet, WindowGoldenPath("o2007_black_96_mdi_client"),
                                                      kWindowGoldenTolerance, "o2007_black_96_mdi_client"));
}

TEST_F(WindowGoldensTest, MonthCalendarInTheLooksColours)
{
    // The zone holds until the end of the test, and the date is pinned before the calendar exists,
    // so the day and place of the run do not change the picture.
    const marlevo::testkit::ScopedTimeZone zone("UTC");
    windowscenes::PinSceneDate();
    auto& calendar = Keep(std::make_unique<CKTCalendar>());
    ASSERT_TRUE(calendar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 190, 150), &host, 600));
    windowscenes::ShowCalendarScene(calendar);
    PixelCanvas sheet(190, -150, kWindowGoldenPaper);
    PrintWindowInto(sheet, calendar, CPoint(0, 0));
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(sheet, WindowGoldenPath("o2007_black_96_calendar"),
                                                      kWindowGoldenTolerance, "o2007_black_96_calendar"));
}

// The day view of three days in the look's planner colours: a conference
// over all of them, overlapping boxes, a selected box, a selected slot and
// the current-time marker at noon.
TEST_F(WindowGoldensTest, PlannerDayViewInTheLooksColours)
{
    // Declared first and so destroyed last in the test: the scene's clock covers creating, filling
    // and printing the planner, which the current-time marker depends on.
    const windowscenes::SceneClock clock;
    auto& planner = Keep(std::make_unique<windowscenes::ScenePlanner>());
    ASSERT_TRUE(planner.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 340), &host, 700));
    windowscenes::ShowPlannerScene(planner);
    PixelCanvas sheet(480, -340, kWindowGoldenPaper);
    PrintWindowInto(sheet, planner, CPoint(0, 0));
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(sheet, WindowGoldenPath("o2007_black_96_planner_day"),
                                                      kWindowGoldenTolerance, "o2007_black_96_planner_day"));
}

}  // namespace skinwindowgoldens
