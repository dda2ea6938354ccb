// Toolkit-drawn non-client scroll bars of a wrapped window: the room they
// take, hit tests, painting in the look (size box included), tracking
// through non-client messages, repaints after scroll changes, printing,
// and the system's own bars whenever the look draws none.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "ScrollBarTestSupport.h"
#include "platform/afxwin/CEdit.h"
#include "platform/afxwin/CListBox.h"
#include "platform/afxwin/CListCtrl.h"
#include "platform/afxwin/CTreeCtrl.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTInternalScrollBarWrapper.h"
#include "toolkit/core/KTGlobalData.h"

namespace {

using controls_test::ScrollLook;
using controls_test::Stage;
using marlevo::testkit::PumpUntilIdle;
using Strings = std::vector<std::string>;

// A plain window with toolkit-drawn bars that records its scroll
// notifications and counts its frame calculations.
class ScrolledPane : public TKTInternalScrollBarWrapperWnd<CWnd> {
public:
    // One entry per scroll message, as direction, code and position: "v 5 90" is WM_VSCROLL with
    // SB_THUMBTRACK at 90. The codes the tests look for are 1 (SB_LINEDOWN), 4 (SB_THUMBPOSITION),
    // 5 (SB_THUMBTRACK) and 8 (SB_ENDSCROLL).
    Strings scrolls;
    int frameCalculations = 0;
    // At the default 0 a wheel message sets the position it already has, which gives tests a wheel
    // turn that changes nothing.
    int wheelStep = 0;  // lines the wheel scrolls, without redrawing
    int contextMenus = 0;

protected:
    // Records each message before passing it on, so the logs hold it whatever the base class does
    // with it. WM_VSCROLL and WM_HSCROLL are noted but not answered with a new position here; a
    // position that changes after a drag was set outside this class.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The position is read as a signed 16-bit value. A nonzero lParam would mean a scroll bar
        // control sent the message; a window's own bars send 0, so the expected strings carry no "
        // control" suffix.
        if (message == WM_VSCROLL || message == WM_HSCROLL)
            scrolls.push_back(std::string(message == WM_VSCROLL ? "v " : "h ") + std::to_string(LOWORD(wParam)) + " " +
                              std::to_string(static_cast<short>(HIWORD(wParam))) + (lParam != 0 ? " control" : ""));
        if (message == WM_NCCALCSIZE) ++frameCalculations;
        if (message == WM_CONTEXTMENU) ++contextMenus;
        // The position has to change before the base class runs, so that the wrapper's handling of
        // the wheel meets the new value. FALSE asks for no redraw, which leaves the repaint to the
        // wrapper.
        if (message == WM_MOUSEWHEEL)
            ::SetScrollPos(m_hWnd, SB_VERT, ::GetScrollPos(m_hWnd, SB_VERT) + wheelStep, FALSE);
        return TKTInternalScrollBarWrapperWnd<CWnd>::WindowProc(message, wParam, lParam);
    }
};

class ScrollBarWrapperTest : public ::testing::Test {
protected:
    // Replaces the current look with a fresh ScrollLook for each test. The fixture keeps a plain
    // pointer and does not delete the object itself; TearDown ends its use through DestroyCurrent.
    void SetUp() override
    {
        CKTVisualManager::DestroyCurrent();
        look = new ScrollLook;
    }
    // The scroll bar mask is global and outlives a test, so it goes back to 0xFFFF here even when
    // a test that set it to 0 stopped at a failed assertion.
    void TearDown() override
    {
        CKTVisualManager::DestroyCurrent();
        globalData.nThemedScrollBarMask = 0xFFFF;
    }

    // A 200 x 150 pane (scaled) at (20, 20) of the stage with both bars, range 0..99, page 10.
    void MakePane(Stage& stage, ScrolledPane& pane, DWORD exStyle = 0)
    {
        // A failed ASSERT returns from this helper, not from the test that called it, so the test
        // would go on with a pane that has no window.
        ASSERT_TRUE(pane.CreateEx(exStyle, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_WINDOW + 1)), "pane",
                                  WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, stage.ScaledRect(20, 20, 220, 170),
                                  &stage.Parent(), 1));
        // With range 0..99 and page 10 the last reachable position is 99 - 10 + 1 = 90, the value
        // a drag past the end of the track must report.
        for (int bar : {SB_VERT, SB_HORZ}) {
            SCROLLINFO info{sizeof info, SIF_ALL, 0, 99, 10, 0, 0};
            ::SetScrollInfo(pane.GetSafeHwnd(), bar, &info, TRUE);
        }
        PumpUntilIdle();
    }

    // The canvas holds red in the high byte and COLORREF holds it in the low one, so the channels
    // are taken apart and put together again: 0x112233 becomes RGB(0x11, 0x22, 0x33), which is
    // 0x332211 as a number.
    static COLORREF PixelOf(const marlevo::testkit::PixelCanvas& picture, int x, int y)
    {
        const uint32_t rgb = picture.rgb(x, y);
        return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }

    // The client rectangle in window coordinates.
    static CRect ClientInWindow(CWnd& window)
    {
        CRect client, rect;
        window.GetClientRect(&client);
        window.ClientToScreen(&client);
        window.GetWindowRect(&rect);
        // Both rectangles are in screen coordinates by now. Taking away the window's corner leaves
        // the frame's share visible: a 200 x 150 pane with bars on the right and at the bottom
        // gives (0, 0, 183, 133).
        client.OffsetRect(-rect.TopLeft());
        client.NormalizeRect();  // a mirrored window maps its client's left edge to the right
        return client;
    }

    // Valid from SetUp to TearDown. Tests change its drawing switches and read or clear its log of
    // calls through this pointer.
    ScrollLook* look = nullptr;
};

TEST_F(ScrollBarWrapperTest, BarsTakeTheirRoomAndAnswerHitTestsOnTheirSide)
{
    // The expected client rectangle and a point on the vertical bar, both in window coordinates.
    struct Case {
        const char* name;
        DWORD exStyle;
        CRect client;
        CPoint vertPoint;
    };
    // Each bar is 17 pixels thick at 96 dpi, so the client keeps 200 - 17 = 183 by 150 - 17 = 133.
    // With the bar on the left, the client starts at 17 and ends at 200.
    const std::vector<Case> cases = {
        {"right", 0, CRect(0, 0, 183, 133), CPoint(190, 60)},
        {"left", WS_EX_LEFTSCROLLBAR, CRect(17, 0, 200, 133), CPoint(5, 60)},
        // A mirrored window shows its bar on the left, and the left-bar style puts it back on the right.
        {"mirrored", WS_EX_LAYOUTRTL, CRect(17, 0, 200, 133), CPoint(5, 60)},
        {"mirrored, left bar", WS_EX_LAYOUTRTL | WS_EX_LEFTSCROLLBAR, CRect(0, 0, 183, 133), CPoint(190, 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage(96, 300, 250);
        // Declared after the stage, so the pane is destroyed first, while its parent window still
        // exists.
        ScrolledPane pane;
        MakePane(stage, pane, c.exStyle);
        EXPECT_EQ(ClientInWindow(pane), c.client);
        CRect window;
        pane.GetWindowRect(&window);
        const auto hitAt = [&](CPoint at) {
            // WM_NCHITTEST takes screen coordinates, hence the window's corner added to the point.
            return pane.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(window.left + at.x, window.top + at.y));
        };
        EXPECT_EQ(hitAt(c.vertPoint), HTVSCROLL);
        EXPECT_EQ(hitAt(CPoint(100, 140)), HTHSCROLL);
        EXPECT_EQ(hitAt(CPoint(100, 60)), HTCLIENT);
        EXPECT_EQ(pane.VertBar().m_rectBar.Width(), 17);
        // The size box fills the corner where the bars meet: as wide as the vertical bar, on
        // whichever side that is, and from the client's bottom at 133 to the window's at 150.
        EXPECT_EQ(pane.SizeBox(), CRect(pane.VertBar().m_rectBar.left, 133, pane.VertBar().m_rectBar.right, 150));
    }
}

TEST_F(ScrollBarWrapperTest, LookPaintsBothBarsAndTheSizeBoxOnScreenAndInPrint)
{
    Stage stage(96, 300, 250);
    ScrolledPane pane;
    MakePane(stage, pane);
    // The size box is expected in the look's dialog background colour. It is read back from the
    // brush itself, so the test holds no colour of its own for it.
    const COLORREF sizeBox = [&] {
        LOGBRUSH brush{};
        ::GetObject(CKTVisualManager::Current()->GetDialogBackgroundBrush(&pane).GetSafeHandle(), sizeof brush, &brush);
        return brush.lbColor;
    }();
    for (const bool printed : {false, true}) {
        SCOPED_TRACE(printed ? "printed" : "screen");
        // Both ways of drawing must give the same parts at the same places, so one set of points
        // serves the screen and the print.
        const auto picture = printed ? controls_test::PrintOf(pane) : controls_test::ScreenOf(pane);
        EXPECT_EQ(PixelOf(*picture, 190, 5), controls_test::kLookArrow);     // up arrow
        EXPECT_EQ(PixelOf(*picture, 190, 20), controls_test::kLookThumb);    // vertical thumb at the top
        // At position 0 the thumb sits at the start of the track, which leaves y = 100 in the part
        // of the track after it.
        EXPECT_EQ(PixelOf(*picture, 190, 100), controls_test::kLookTrackAfter);
        EXPECT_EQ(PixelOf(*picture, 5, 140), controls_test::kLookArrow);     // left arrow
        EXPECT_EQ(PixelOf(*picture, 20, 140), controls_test::kLookThumb);
        EXPECT_EQ(PixelOf(*picture, 190, 140), sizeBox);
    }
}

TEST_F(ScrollBarWrapperTest, ThumbDragScrollsTheWindowThroughNonClientMessages)
{
    Stage stage(96, 300, 250);
    ScrolledPane pane;
    MakePane(stage, pane);
    CRect window;
    pane.GetWindowRect(&window);
    const CPoint thumb(window.left + 190, window.top + 20);
    // The second move ends 300 pixels down, far below the 150-pixel pane. The position must stop
    // at 90 and the drag must go on although the pointer has left the window.
    marlevo::testkit::Drag(thumb, {CPoint(thumb.x, thumb.y + 30), CPoint(thumb.x, thumb.y + 300)});
    PumpUntilIdle();
    // An ASSERT, because the checks below index from both ends of the list and would read outside
    // a shorter one.
    ASSERT_GE(pane.scrolls.size(), 4u);
    EXPECT_EQ(pane.scrolls.front(), "v 5 0");
    // The end of a drag is two messages: the final position (4), then the end of scrolling (8),
    // which carries position 0.
    EXPECT_EQ(pane.scrolls[pane.scrolls.size() - 2], "v 4 90");
    EXPECT_EQ(pane.scrolls.back(), "v 8 0");
    EXPECT_EQ(::GetScrollPos(pane.GetSafeHwnd(), SB_VERT), 90);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(ScrollBarWrapperTest, PressOnABarWhileTheWindowHoldsTheCaptureIsANonClientPress)
{
    Stage stage(96, 300, 250);
    ScrolledPane pane;
    MakePane(stage, pane);
    // A window that holds the capture gets mouse input as client messages without a hit test. The
    // press on the bar therefore arrives as an ordinary button message and still has to be
    // recognised as a press on the bar.
    pane.SetCapture();
    CRect window;
    pane.GetWindowRect(&window);
    const CPoint arrow(window.left + 190, window.top + 125);  // down arrow
    // The button calls take no point, so the pointer must be moved onto the arrow first.
    marlevo::user::InjectMouseMove(arrow);
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    PumpUntilIdle();
    EXPECT_EQ(pane.scrolls, (Strings{"v 1 0", "v 8 0"}));
    // The bar takes the capture for its own tracking; afterwards the pane must hold it again, as
    // it did before the press.
    EXPECT_EQ(::GetCapture(), pane.GetSafeHwnd());  // given back
    ::ReleaseCapture();
}

TEST_F(ScrollBarWrapperTest, RightClicksAreSwallowedWhileABarIsPressed)
{
    Stage stage(96, 300, 250);
    ScrolledPane pane;
    MakePane(stage, pane);
    CRect window;
    pane.GetWindowRect(&window);
    const CPoint thumb(window.left + 190, window.top + 20), client(window.left + 60, window.top + 60);
    // Pumps after each click, so that a context menu message it causes is counted before the next
    // check.
    const auto rightClick = [](CPoint at) {
        marlevo::user::InjectMouseMove(at);
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Right, true);
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Right, false);
        PumpUntilIdle();
    };
    marlevo::user::InjectMouseMove(thumb);
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    PumpUntilIdle();
    // Without a thumb really pressed, the missing context menu below would prove nothing.
    ASSERT_EQ(pane.VertBar().GetPressedPart(), CKTScrollBarImpl::kPartThumb);
    rightClick(client);
    EXPECT_EQ(pane.contextMenus, 0) << "swallowed during the drag";
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    PumpUntilIdle();
    rightClick(client);
    // The count runs from the start of the test: 1 means that this click came through and that the
    // earlier one was dropped, not merely delayed.
    EXPECT_EQ(pane.contextMenus, 1);
}

// A multi-line themed edit scrolls its text when its toolkit-drawn thumb is dragged.
TEST_F(ScrollBarWrapperTest, ThemedMultiLineEditScrollsWhenItsThumbIsDragged)
{
    Stage stage(96, 300, 250);
    CKTEdit edit;
    edit.m_bVisualManagerStyle = TRUE;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, CRect(10, 10, 160, 110),
                            &stage.Parent(), 1));
    std::string text;
    // Forty lines are far more than a 100-pixel-high edit can show, so there is room to scroll.
    for (int line = 0; line < 40; ++line) text += "line " + std::to_string(line) + "\r\n";
    edit.SetWindowText(text.c_str());
    PumpUntilIdle();
    // Makes sure the toolkit's bars are the ones in use; with the system's bars the drag could
    // succeed without testing the wrapper.
    ASSERT_TRUE(edit.IsDrawingScrollBars());
    EXPECT_EQ(edit.GetFirstVisibleLine(), 0);
    const CRect bar = edit.VertBar().m_rectBar;
    ASSERT_FALSE(bar.IsRectEmpty());
    CRect window;
    edit.GetWindowRect(&window);
    // The bar's rectangle is in window coordinates. With the first line on top, 20 pixels below
    // the bar's top is past the up arrow and on the thumb.
    const CPoint thumb(window.left + bar.CenterPoint().x, window.top + bar.top + 20);
    marlevo::testkit::Drag(thumb, {CPoint(thumb.x, thumb.y + 20), CPoint(thumb.x, thumb.y + 40)});
    PumpUntilIdle();
    EXPECT_GT(edit.GetFirstVisibleLine(), 5);
    // A multi-line edit's vertical position counts lines, so it can be compared directly with the
    // first visible line.
    EXPECT_EQ(::GetScrollPos(edit.GetSafeHwnd(), SB_VERT), edit.GetFirstVisibleLine());
}

// A wrapped list (report view, one column) and tree of 60 items at (10, 10), 200 x 100.
void FillList(TKTInternalScrollBarWrapperWnd<CListCtrl>& list, CWnd& parent)
{
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LVS_REPORT | LVS_NOCOLUMNHEADER,
                            CRect(10, 10, 210, 110), &parent, 1));
    // The 150-pixel column fits beside the vertical bar in a 200-pixel list, so no horizontal bar
    // is called for.
    list.InsertColumn(0, "Stream", LVCFMT_LEFT, 150);
    for (int item = 0; item < 60; ++item) list.InsertItem(item, ("stream " + std::to_string(item)).c_str());
}

void FillTree(TKTInternalScrollBarWrapperWnd<CTreeCtrl>& tree, CWnd& parent)
{
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(10, 10, 210, 110), &parent, 1));
    // Names of one width: the tree's widest item never changes.
    for (int item = 0; item < 60; ++item)
        tree.InsertItem(("service " + std::to_string(100 + item)).c_str());
}

// The row shown first in a tree.
int FirstVisibleRow(CTreeCtrl& tree)
{
    // Counts the steps from the root to the first item shown: 0 when the root itself is on top,
    // and 0 for an empty tree.
    int row = 0;
    for (HTREEITEM item = tree.GetRootItem(); item != nullptr && item != tree.GetFirstVisibleItem();
         item = tree.GetNextVisibleItem(item))
        ++row;
    return row;
}

// Drags a wrapped window's vertical thumb down by the distance.
void DragVerticalThumb(CWnd& window, CKTInternalScrollBarWrapper& wrapper, int distance)
{
    // The window and the wrapper are two views of one object: callers pass the same control twice,
    // once as CWnd for its screen position and once for its bars.
    const CRect bar = wrapper.VertBar().m_rectBar;
    ASSERT_FALSE(bar.IsRectEmpty());
    CRect outer;
    window.GetWindowRect(&outer);
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(window.GetSafeHwnd(), SB_VERT, &info);
    // The thumb's place is worked out from the scroll information as it is now, so the drag starts
    // on the thumb at whatever position the control has.
    const CRect thumb = wrapper.VertBar().GetThumbRect(TRUE, info);
    ASSERT_FALSE(thumb.IsRectEmpty());
    const CPoint from(outer.left + thumb.CenterPoint().x, outer.top + thumb.CenterPoint().y);
    // Moves in two steps, so a distance of 30 stops at 15 on the way and the control sees a drag
    // rather than one jump.
    marlevo::testkit::Drag(from, {CPoint(from.x, from.y + distance / 2), CPoint(from.x, from.y + distance)});
    PumpUntilIdle();
}

// Keys in a double-buffered list or tree change its scroll information
// without telling anyone: the bar is repainted after each key that scrolls.
TEST_F(ScrollBarWrapperTest, KeysInADoubleBufferedListOrTreeRepaintItsBarAfterEachScroll)
{
    Stage stage(96, 300, 250);
    TKTInternalScrollBarWrapperWnd<CListCtrl> list;
    FillList(list, stage.Parent());
    list.SetExtendedStyle(LVS_EX_DOUBLEBUFFER);
    TKTInternalScrollBarWrapperWnd<CTreeCtrl> tree;
    FillTree(tree, stage.Parent());
    tree.SetExtendedStyle(TVS_EX_DOUBLEBUFFER, TVS_EX_DOUBLEBUFFER);
    // Starts the selection at the first row. The first keys then move it within the visible rows
    // without scrolling, and later ones push it past the bottom.
    tree.SelectItem(tree.GetRootItem());
    for (CWnd* control : {static_cast<CWnd*>(&list), static_cast<CWnd*>(&tree)}) {
        SCOPED_TRACE(control == &list ? "list" : "tree");
        // The two controls cover the same rectangle and share one look. Hiding the other keeps its
        // painting out of the counts.
        control->ShowWindow(SW_SHOW);
        (control == &list ? static_cast<CWnd&>(tree) : static_cast<CWnd&>(list)).ShowWindow(SW_HIDE);
        control->SetFocus();
        PumpUntilIdle();
        int scrolls = 0;
        for (int key = 0; key < 40; ++key) {
            const int before = ::GetScrollPos(control->GetSafeHwnd(), SB_VERT);
            // Cleared before the key, so the count below holds just the painting that this key
            // caused.
            look->calls.clear();
            marlevo::testkit::PressKey(VK_DOWN);
            PumpUntilIdle();
            const bool scrolled = ::GetScrollPos(control->GetSafeHwnd(), SB_VERT) != before;
            scrolls += scrolled ? 1 : 0;
            // Painted after each key that scrolls (the control's own frame redraw may add one), never otherwise, and no loop.
            if (scrolled) {
                EXPECT_GE(look->Count("thumb"), 1) << "key " << key;
                EXPECT_LE(look->Count("thumb"), 2) << "key " << key;
            } else {
                EXPECT_EQ(look->Count("thumb"), 0) << "key " << key;
            }
        }
        // Guards the loop itself: had no key scrolled, the checks for scrolling keys would never
        // have run.
        EXPECT_GT(scrolls, 10);
    }
    // Destroyed while the objects are still whole, so virtual calls made during the destruction
    // still reach the wrapper class.
    list.DestroyWindow();
    tree.DestroyWindow();
}

// A dragged toolkit thumb scrolls a list by whole items and a tree to the
// thumb's row: the first row shown is the bar's position.
TEST_F(ScrollBarWrapperTest, DraggedThumbScrollsListAndTreeToTheBarPosition)
{
    Stage stage(96, 300, 250);
    {
        TKTInternalScrollBarWrapperWnd<CListCtrl> list;
        FillList(list, stage.Parent());
        PumpUntilIdle();
        DragVerticalThumb(list, list, 30);
        const int position = ::GetScrollPos(list.GetSafeHwnd(), SB_VERT);
        // Asks for a real movement first; otherwise a drag that did nothing would pass the next
        // check with 0 equal to 0.
        EXPECT_GT(position, 5);
        EXPECT_EQ(list.GetTopIndex(), position);
        list.DestroyWindow();
    }
    {
        TKTInternalScrollBarWrapperWnd<CTreeCtrl> tree;
        FillTree(tree, stage.Parent());
        PumpUntilIdle();
        DragVerticalThumb(tree, tree, 30);
        const int position = ::GetScrollPos(tree.GetSafeHwnd(), SB_VERT);
        EXPECT_GT(position, 5);
        EXPECT_EQ(FirstVisibleRow(tree), position);
        tree.DestroyWindow();
    }
}

// A pane that answers as a combo box's drop-down list does.
class DropDownPane : public ScrolledPane {
public:
    // Set to 1 by the first press on a bar, through the pointer that GetFirstClickFlag returns,
    // and still 1 after the second.
    int firstClick = 0;

protected:
    // Hands out the address of the pane's own field, so the flag lives as long as the pane does.
    int* GetFirstClickFlag() override { return &firstClick; }
};

TEST_F(ScrollBarWrapperTest, DropDownListTakesItsFirstPressOnABarAsNothingButTheFlag)
{
    Stage stage(96, 300, 250);
    DropDownPane pane;
    MakePane(stage, pane);
    pane.SetCapture();  // a dropped-down list holds the mouse
    CRect window;
    pane.GetWindowRect(&window);
    const CPoint arrow(window.left + 190, window.top + 125);
    // The first press may do no more than set the flag; the second finds it set and scrolls. The
    // messages are checked after the loop, where a single pair shows that the first press sent
    // none.
    for (int press = 0; press < 2; ++press) {
        marlevo::user::InjectMouseMove(arrow);
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
        PumpUntilIdle();
        EXPECT_EQ(pane.firstClick, 1);
        EXPECT_EQ(::GetCapture(), pane.GetSafeHwnd()) << "the bar takes and releases no capture";
    }
    EXPECT_EQ(pane.scrolls, (Strings{"v 1 0", "v 8 0"})) << "the second press scrolls";
    ::ReleaseCapture();
}

TEST_F(ScrollBarWrapperTest, ScrollChangesFromCodeAndWheelRepaintTheBarsOnce)
{
    Stage stage(96, 300, 250);
    ScrolledPane pane;
    MakePane(stage, pane);
    // The step is still 0 here, so the position stays at 0. This lets the wrapper note the current
    // values, and the first counted step then differs from them for one reason alone.
    pane.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);  // the wrapper has seen the values
    PumpUntilIdle();
    // A position or step of -1 leaves that action out. Zero can't serve for this, because a wheel
    // step of 0 is a case of its own.
    struct Step {
        const char* name;
        int setPosition;  // -1: none
        int wheelStep;    // -1: no wheel
        int thumbs;
    };
    // The order matters, as each step starts from the position the last one left: 0 to 40, 40
    // again, 40 + 3 = 43, then 43 again. Steps that change nothing must paint nothing.
    const std::vector<Step> steps = {
        {"position from code", 40, -1, 2},
        {"same position from code", 40, -1, 0},
        {"wheel that scrolls", -1, 3, 2},
        {"wheel at the same place", -1, 0, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        look->calls.clear();
        if (step.setPosition >= 0) ::SetScrollPos(pane.GetSafeHwnd(), SB_VERT, step.setPosition, TRUE);
        if (step.wheelStep >= 0) {
            pane.wheelStep = step.wheelStep;
            pane.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
        }
        PumpUntilIdle();
        EXPECT_EQ(look->Count("thumb"), step.thumbs);  // both bars, once each
    }
    EXPECT_EQ(::GetScrollPos(pane.GetSafeHwnd(), SB_VERT), 43);
}

TEST_F(ScrollBarWrapperTest, LookWithoutScrollBarsBringsBackTheSystemBarsAfterOneFrameCalculation)
{
    Stage stage(96, 300, 250);
    ScrolledPane pane;
    MakePane(stage, pane);
    // Taken while the look still draws the bars, for comparison after the switch.
    const CRect themedClient = ClientInWindow(pane);
    // Set before the message below, which makes the pane ask the look again whether it draws bars.
    look->drawsBars = FALSE;
    // Creating the pane already caused frame calculations, so the count starts afresh here.
    pane.frameCalculations = 0;
    pane.SendMessage(VIVI_CHANGEVISUALMANAGER);
    PumpUntilIdle();
    EXPECT_EQ(pane.frameCalculations, 1);
    EXPECT_EQ(ClientInWindow(pane), themedClient);  // the system's bars take the same room
    // Cleared before the capture, so a part the look draws while the pane is being captured would
    // show up in the log.
    look->calls.clear();
    const auto picture = controls_test::ScreenOf(pane);
    EXPECT_TRUE(look->calls.empty());
    EXPECT_NE(PixelOf(*picture, 190, 20), controls_test::kLookThumb);
    // An lParam of 0 is the screen point (0, 0), which lies outside the pane.
    EXPECT_EQ(pane.SendMessage(WM_NCHITTEST, 0, 0), HTNOWHERE);
}

// Both bars and the size box as the base look draws the parts. Tolerance
// 0: fills, frames and glyph bitmaps only, no text.
TEST_F(ScrollBarWrapperTest, PictureOfBothBarsAndTheSizeBox)
{
    look->baseDrawing = TRUE;
    // At 144 dpi everything scales by 1.5, so the 200 x 150 pane becomes 300 x 225. Each
    // resolution has its own picture.
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        Stage stage(dpi, 300, 250);
        ScrolledPane pane;
        MakePane(stage, pane);
        ::SetScrollPos(pane.GetSafeHwnd(), SB_VERT, 30, TRUE);
        ::SetScrollPos(pane.GetSafeHwnd(), SB_HORZ, 60, TRUE);
        PumpUntilIdle();
        const std::string name = dpi == 96 ? "scroll_bars" : "scroll_bars_144";
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*controls_test::ScreenOf(pane), controls_test::Golden(name),
                                                          0, name));
    }
}

// A scripted run gives the same messages, answers and pixels on a wrapped
// window and on its unwrapped twin while the wrapper stands aside.
template <class TControl>
struct Twins {
    // The plain twin's class is the base of the wrapped one, so the same code can drive both
    // through one reference type.
    TKTInternalScrollBarWrapperWnd<TControl> wrapped;
    TControl plain;
};

TEST_F(ScrollBarWrapperTest, WrappedEditAndListBoxBehaveAsTheirTwinsWhileTheWrapperStandsAside)
{
    struct Case {
        const char* name;
        bool lookDrawsBars;
        int mask;
    };
    // Two ways to make the wrapper stand aside: a look that draws no bars with the full mask, and
    // a look that would draw them with the mask at 0.
    for (const Case& c : {Case{"base look", false, 0xFFFF}, Case{"mask 0", true, 0}}) {
        SCOPED_TRACE(c.name);
        look->drawsBars = c.lookDrawsBars;
        Stage stage(96, 400, 300);
        // Set before the controls are created, so they meet this mask from their first message on.
        globalData.nThemedScrollBarMask = c.mask;
        Twins<CEdit> edits;
        Twins<CListBox> lists;
        // Twins share style and size and differ in place and ID: 10..150 and 200..340 are both 140
        // pixels wide. Otherwise their pixels could not be compared.
        const DWORD editStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL;
        ASSERT_TRUE(edits.wrapped.Create(editStyle, CRect(10, 10, 150, 80), &stage.Parent(), 1));
        ASSERT_TRUE(edits.plain.Create(editStyle, CRect(200, 10, 340, 80), &stage.Parent(), 2));
        // LBS_NOINTEGRALHEIGHT keeps the height that was asked for; without it a list box shrinks
        // to a whole number of items.
        const DWORD listStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT;
        ASSERT_TRUE(lists.wrapped.Create(listStyle, CRect(10, 100, 150, 180), &stage.Parent(), 3));
        ASSERT_TRUE(lists.plain.Create(listStyle, CRect(200, 100, 340, 180), &stage.Parent(), 4));
        for (CEdit* edit : {static_cast<CEdit*>(&edits.wrapped), &edits.plain})
            edit->SetWindowText("one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\nseven\r\neight");
        for (CListBox* list : {static_cast<CListBox*>(&lists.wrapped), &lists.plain})
            for (int item = 0; item < 20; ++item) list->AddString(("item " + std::to_string(item)).c_str());
        // Collects the answers to a line down and a page down, the hit test 5 pixels in from the
        // top right corner, where the vertical bar is, and the position reached.
        const auto run = [](CWnd& window) {
            Strings answers;
            answers.push_back(std::to_string(window.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0)));
            answers.push_back(std::to_string(window.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0)));
            CRect rect;
            window.GetWindowRect(&rect);
            answers.push_back(
                std::to_string(window.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(rect.right - 5, rect.top + 5))));
            answers.push_back(std::to_string(::GetScrollPos(window.GetSafeHwnd(), SB_VERT)));
            return answers;
        };
        EXPECT_EQ(run(edits.wrapped), run(edits.plain));
        EXPECT_EQ(run(lists.wrapped), run(lists.plain));
        look->calls.clear();
        // Both twins have gone through the same scrolling by now, so the pictures also compare
        // their text and thumbs away from the start.
        EXPECT_EQ(controls_test::DifferingPixels(*controls_test::ScreenOf(edits.wrapped),
                                                 *controls_test::ScreenOf(edits.plain)),
                  0);
        EXPECT_EQ(controls_test::DifferingPixels(*controls_test::ScreenOf(lists.wrapped),
                                                 *controls_test::ScreenOf(lists.plain)),
                  0);
        // Pixels alike are not enough: the look must not have been asked to draw a part while the
        // four pictures were taken.
        EXPECT_TRUE(look->calls.empty());
    }
}

}  // namespace
