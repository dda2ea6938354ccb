/*
 * Checks the geometry a toolbar gives its buttons: buttons of known width go in, a layout or
 * measuring call runs, and the resulting rectangles, wrap flags and sizes are compared with sums
 * worked out by hand. The fixture puts a bar in a frame on a headless desktop, and Make gives it
 * buttons and an exact client width; the label, DPI and rebar tests fill their bars themselves.
 * Rectangles mean something only after a layout has run. Button sizes, the resource handle and the
 * global data outlive a single bar, so a test that changes them sets them again before it ends.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include <tuple>
#include <vector>

#include "platform/controls/ReBar.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTReBar.h"
#include "toolkit/toolbars/KTCustomizeButton.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

HINSTANCE MarlevoResources_toolbartests();

namespace {

// A button of a fixed width whatever it shows; separators are 8 wide.
class CFixedButton : public CKTToolbarButton {
public:
    explicit CFixedButton(UINT command, int width = 20) : CKTToolbarButton(command, 0, nullptr, FALSE, TRUE), m_width(width)
    {
        // Command 0 is how the tests ask for a separator, so the lists given to Make need no
        // second kind of entry.
        if (command == 0) SetStyle(kSeparator);
    }
    // The fixed width runs along the bar and the other side comes from the default size. With a
    // default of 23 by 22, a 20 wide button measures 20 by 22 on a horizontal bar and 23 by 20 on
    // a vertical one.
    SIZE CalcSize(CDC*, const CSize& defaultSize, BOOL horizontal) override
    {
        const int along = IsSeparator() ? 8 : m_width;
        return horizontal ? CSize(along, defaultSize.cy) : CSize(defaultSize.cx, along);
    }

private:
    int m_width;
};

// A fixed button that records the DPI changes it is told of.
class CDpiButton : public CFixedButton {
public:
    // The log is held by reference, so it must still exist whenever a DPI change can reach this
    // button.
    explicit CDpiButton(std::vector<std::pair<int, int>>& log) : CFixedButton(7), m_log(log) {}
    BOOL OnDpiChanged(int previousDpi, int newDpi) override
    {
        m_log.emplace_back(previousDpi, newDpi);
        return CFixedButton::OnDpiChanged(previousDpi, newDpi);
    }

private:
    std::vector<std::pair<int, int>>& m_log;
};

class KTToolBarLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new CFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
        ASSERT_TRUE(bar.CreateToolBar(frame));
    }
    void TearDown() override
    {
        // The bar's window goes before its parent's because the bar is a fixture member and
        // outlives the frame. The frame pointer is dead after the next call.
        bar.DestroyWindow();
        frame->DestroyWindow();
    }
    // Buttons of the commands (0: a separator), then the bar's client width.
    void Make(const std::vector<UINT>& ids, int clientWidth)
    {
        // The test never deletes these buttons; they are left to the bar.
        for (UINT id : ids) bar.InsertButtonObject(new CFixedButton(id));
        CRect window, client;
        bar.MoveWindow(0, 0, 200, 40);  // the borders measure only on a window with room for them
        bar.GetWindowRect(window);
        bar.GetClientRect(client);
        // Window width less client width is what the borders take, so adding it to the wanted
        // width yields exactly that client width.
        bar.MoveWindow(0, 0, clientWidth + window.Width() - client.Width(), 40);
        bar.GetClientRect(client);
        // A fatal assertion leaves only Make, so the calling test still runs on after a failure
        // here.
        ASSERT_EQ(client.Width(), clientWidth);
    }
    CRect RectOf(int index) { return bar.GetButton(index)->Rect(); }

    // Declared before the bar so that the desktop is built first and destroyed last.
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    CFrameWnd* frame = nullptr;
    CKTToolBar bar;
};

}  // namespace

// The width passed in is compared with the bare sum of the buttons, without the 1 pixel start
// offset. Buttons 1 and 2 take 40, the separator would reach 48 and still stays in the row,
// carrying the wrap flag, and button 3 opens the next row.
TEST_F(KTToolBarLayoutTest, RowsBreakBeforeButtonsNeverBeforeSeparators)
{
    Make({1, 2, 0, 3}, 60);
    ASSERT_EQ(bar.CalcWrappedSize(41, 32767, nullptr), 2);
    EXPECT_TRUE(bar.GetButton(2)->m_bWrap) << "the separator ends the first row";
    bar.LayoutButtons();
    EXPECT_EQ(RectOf(3).top, bar.ButtonHeight() + CKTToolBar::kRowGap) << "rows 5 apart";
    EXPECT_EQ(RectOf(3).left, 1) << "the second row starts with a button";
    EXPECT_EQ(RectOf(0).left, 1);

    struct Case {
        int width, rows;
    } cases[] = {{0, 3}, {20, 3}, {40, 2}, {68, 1}, {32767, 1}};
    // All four items add up to 20 + 20 + 8 + 20 = 68, which just fits one row. At 20 the rows are
    // 1, then 2 with the separator, then 3; width 0 gives the same three, since a row holds at
    // least one button.
    for (const Case& c : cases) EXPECT_EQ(bar.CalcWrappedSize(c.width, 32767, nullptr), c.rows) << c.width;
}

// The first button ends at 1 + 20 = 21 and the first separator at 29. The second separator gets an
// empty rectangle and advances nothing, so the last button also starts at 29.
TEST_F(KTToolBarLayoutTest, ASeparatorAtARowStartTakesNoRoom)
{
    Make({1, 0, 0, 2}, 100);
    bar.LayoutButtons();
    EXPECT_EQ(RectOf(1), CRect(21, 0, 29, bar.ButtonHeight()));
    EXPECT_TRUE(RectOf(2).IsRectEmpty()) << "two separators never stand together";
    EXPECT_EQ(RectOf(3).left, 29);
}

// With a command the chevron is shown at the right end, 1 pixel inside the client width of 70. The
// third button would end at 61 and fit a bar without a chevron, but here it and the fourth are
// hidden and listed by the chevron.
TEST_F(KTToolBarLayoutTest, TheChevronsRoomIsReserved)
{
    Make({1, 2, 3, 4}, 70);
    bar.ShowCustomizeButton(TRUE, 900, "Options");
    bar.LayoutButtons();
    auto* chevron = static_cast<CCustomizeButton*>(bar.GetCustomizeButton());
    const int chevronWidth = chevron->Rect().Width() + 1;
    EXPECT_EQ(chevron->Rect().right, 69);
    EXPECT_EQ(RectOf(1).right, 41);
    EXPECT_TRUE(RectOf(2).IsRectEmpty()) << "41 + 20 reaches into the chevron's " << chevronWidth;
    EXPECT_EQ(chevron->HiddenButtons().GetCount(), 2);
    EXPECT_TRUE(bar.GetButton(3)->m_bHiddenByLayout);
}

// Three buttons end at 1 + 3 * 20 = 61, within the 62 available. Nothing is hidden and command 0
// gives the chevron no use of its own, so no room is kept for it.
TEST_F(KTToolBarLayoutTest, WithoutACommandTheLastButtonMayTakeTheChevronsPlace)
{
    Make({1, 2, 3}, 62);
    bar.ShowCustomizeButton(TRUE, 0);
    bar.LayoutButtons();
    EXPECT_EQ(RectOf(2), CRect(41, 0, 61, bar.ButtonHeight()));
    EXPECT_TRUE(bar.GetCustomizeButton()->Rect().IsRectEmpty()) << "unused, hidden";
}

// The centring shift is added to the usual start of 1, giving 30, and integer division drops the
// odd half pixel.
TEST_F(KTToolBarLayoutTest, FloatingTextLabelRowsAreCentred)
{
    Make({1, 2}, 100);
    bar.ShowCustomizeButton(TRUE, 900);
    bar.SetFloating(TRUE);
    bar.SetTextLabels(TRUE);
    bar.LayoutButtons();
    // dx = (100 - 40 - 1) / 2 = 29
    EXPECT_EQ(RectOf(0).left, 30);
    EXPECT_EQ(RectOf(1).left, 50);
    EXPECT_TRUE(bar.GetCustomizeButton()->Rect().IsRectEmpty()) << "a floating bar shows no chevron";
}

TEST_F(KTToolBarLayoutTest, StretchedBarsSpanTheDockSide)
{
    Make({1, 0, 2}, 100);
    EXPECT_GE(bar.CalcFixedLayout(TRUE, TRUE).cx, 32767);
    EXPECT_GE(bar.CalcFixedLayout(TRUE, FALSE).cy, 32767);
    const CSize row = bar.CalcFixedLayout(FALSE, TRUE);
    EXPECT_LT(row.cx, 100);
    EXPECT_GE(row.cx, 1 + 20 + 8 + 20);
}

TEST_F(KTToolBarLayoutTest, FittingAHeightEndsWithButtonsOfNoWidth)
{
    Make({1, 2, 3}, 100);
    // SetSizes is static, so the zero width holds beyond this bar until the second call replaces
    // it. Widening in steps of a zero button width would make no progress, hence the need for a
    // bound.
    CKTToolBar::SetSizes(CSize(0, 22), CSize(16, 15));
    bar.SizeToLength(200, TRUE);  // returns: the widening passes are bounded
    CKTToolBar::SetSizes(CSize(23, 22), CSize(16, 15));
    bar.SizeToLength(3 * 22 + 2 * 5, TRUE);
    EXPECT_EQ(bar.CalcLayoutSize(FALSE).cy, 3 * 22 + 2 * 5) << "three rows fit the height";
}

TEST_F(KTToolBarLayoutTest, TextLabelsMakeEveryButtonAsTallAsTheTallest)
{
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(MarlevoResources_toolbartests());
    // The application's "Add Input" and "Delete Input" commands.
    for (UINT id : {32860u, 32861u}) {
        CKTToolbarButton button(id, 0, nullptr, FALSE, TRUE);
        // The local button dies at the end of each pass, so the bar has to hold an object of its
        // own.
        bar.InsertButtonCopy(button);
    }
    bar.InsertSeparatorAt(-1);
    CKTToolbarButton tall(32911, 0, "Up", FALSE, TRUE);
    bar.InsertButtonCopy(tall);
    bar.MoveWindow(0, 0, 300, 30);
    bar.SetTextLabels(TRUE);
    AfxSetResourceHandle(previous);
    EXPECT_EQ(bar.GetButtonText(0), CString("Add Input")) << "the short name from the command's string";
    EXPECT_TRUE(bar.GetButton(0)->m_bTextBelow);
    EXPECT_FALSE(bar.GetButton(2)->m_bTextBelow) << "separators show no text";
    const int labelHeight = bar.CalcMaxButtonExtent();
    EXPECT_GT(labelHeight, 22);
    EXPECT_EQ(RectOf(0).Height(), labelHeight);
    EXPECT_EQ(RectOf(3).Height(), labelHeight) << "a shorter label is as tall";
    EXPECT_GE(bar.ButtonHeight(), labelHeight);
    CRect window;
    bar.GetWindowRect(window);
    EXPECT_GE(window.Height(), labelHeight) << "the bar grew to its labels";
    bar.SetTextLabels(FALSE);
    EXPECT_EQ(bar.CalcMaxButtonExtent(), 0);
    EXPECT_EQ(RectOf(0).Height(), 22);
}

// Four buttons need 80, so 85 keeps one row; 45 holds two buttons (40) but not three (60); 0
// leaves one button to a row. The length remembered is the width that results, not the one asked
// for.
TEST_F(KTToolBarLayoutTest, DraggingToALengthWrapsAndRemembersIt)
{
    Make({1, 2, 3, 4}, 100);
    struct Case {
        int length;
        BOOL byHeight;
        int rows;
    } cases[] = {{85, FALSE, 1}, {45, FALSE, 2}, {0, FALSE, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const CSize size = bar.CalcSizeForLength(c.length, c.byHeight);
        EXPECT_EQ(size, bar.CalcLayoutSize(FALSE));
        EXPECT_EQ(bar.GetMRULength(), size.cx) << "a bar outside a dock bar keeps its last length";
        int rows = 1;
        // The last button is left out because a wrap after it would start no further row.
        for (int i = 0; i + 1 < bar.GetCount(); ++i) rows += bar.GetButton(i)->m_bWrap ? 1 : 0;
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(KTToolBarLayoutTest, ButtonsAreToldOfTheDpiOnceItHolds)
{
    std::vector<std::pair<int, int>> log;
    bar.InsertButtonObject(new CDpiButton(log));
    bar.InsertButtonObject(new CFixedButton(8));
    const int dpi = KTGetGlobalData().GetWindowDpi(bar.GetSafeHwnd());
    bar.SendMessage(WM_DPICHANGED_AFTERPARENT, 0, 0);
    EXPECT_TRUE(log.empty()) << "not before the posted message arrives";
    marlevo::testkit::PumpUntilIdle();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], std::make_pair(dpi, dpi)) << "the first time the previous DPI is the new one";
    // Sending the message runs its handler before the call returns, so no pumping is needed before
    // the log is read.
    bar.SendMessage(VIVI_POSTDPICHANGED, 0, 0);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], std::make_pair(dpi, dpi));

    KTGetGlobalData().bInUpdateSysMetrics = TRUE;
    bar.SendMessage(WM_DPICHANGED_AFTERPARENT, 0, 0);
    marlevo::testkit::PumpUntilIdle();
    // The flag is cleared only after pumping, so it still holds while anything posted is handled.
    KTGetGlobalData().bInUpdateSysMetrics = FALSE;
    EXPECT_EQ(log.size(), 2u) << "a change the global data applies itself is left to it";
}

namespace {

// A bar in a rebar does not size itself: its band hears what it needs,
// the same as the bar's fixed layout docked, whenever it lays out or the
// rebar moves it.
TEST_F(KTToolBarLayoutTest, ABarInARebarTellsItsBandWhatItNeeds)
{
    CKTReBar rebar;
    ASSERT_TRUE(rebar.CreateEx(0, REBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 380, 60), frame, 0xE81B));
    CKTToolBar inside;
    ASSERT_TRUE(inside.CreateToolBar(&rebar, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE820));
    for (UINT id : {1u, 0u, 2u}) inside.InsertButtonObject(new CFixedButton(id));
    inside.MoveWindow(0, 0, 300, 50);
    REBARBANDINFOA band{};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_CHILD;
    band.hwndChild = inside.GetSafeHwnd();
    // An empty band goes in first, which puts the bar's band at index 1, the one told() queries. A
    // bar that wrote to band 0 would fail the comparison.
    for (int i = 0; i < 2; ++i) {
        REBARBANDINFOA other{};
        other.cbSize = sizeof other;
        ASSERT_TRUE(rebar.SendMessage(RB_INSERTBANDA, WPARAM(-1), reinterpret_cast<LPARAM>(i == 0 ? &other : &band)));
    }
    auto told = [&] {
        REBARBANDINFOA asked{};
        asked.cbSize = UINT(KTGetGlobalData().GetRebarBandInfoSize());
        asked.fMask = RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
        EXPECT_TRUE(rebar.SendMessage(RB_GETBANDINFOA, 1, reinterpret_cast<LPARAM>(&asked)));
        return std::make_tuple(asked.cxMinChild, asked.cyMinChild, asked.cxIdeal);
    };
    auto needed = [&] {
        const CSize size = inside.CalcFixedLayout(FALSE, TRUE);
        return std::make_tuple(UINT(CKTToolBar::GetDefaultButtonSize().cx), UINT(size.cy), UINT(size.cx));
    };

    inside.RecalcLayout();
    EXPECT_EQ(told(), needed());
    EXPECT_GT(std::get<2>(told()), UINT(1 + 20 + 8 + 20)) << "borders included";
    CRect window;
    inside.GetWindowRect(window);
    EXPECT_EQ(window.Size(), CSize(300, 50)) << "the rebar sizes its children";

    inside.InsertButtonObject(new CFixedButton(3, 40));
    // Read after the insertion but before the move: the band still has the old ideal width, and
    // only the move brings the extra 40.
    const auto before = told();
    inside.SetWindowPos(nullptr, 0, 0, 320, 50, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(told(), needed()) << "the rebar moved the bar";
    EXPECT_EQ(std::get<2>(told()), std::get<2>(before) + 40);

    inside.DestroyWindow();
    rebar.DestroyWindow();
}

}  // namespace
