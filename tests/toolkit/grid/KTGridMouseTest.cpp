// Mouse scripts on a headless desktop with the virtual clock: presses and
// releases on items, the header and column borders, double clicks, drag
// selection with auto-scroll, the wheel and the cursor shapes.
#include <gtest/gtest.h>

#include "GridPaintFixture.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/SystemProfile.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/grid/KTGridMessages.h"
#include "toolkit/grid/KTGridURLItem.h"
#include "toolkit/toolbars/KTPopupMenu.h"

using namespace gridtest;
using marlevo::testkit::PumpUntilIdle;
namespace input = marlevo::user;
namespace script = marlevo::testkit;

namespace {

// Records the calls the mouse makes into the grid's selection and editing.
class RecordingGrid : public CKTGridCtrl {
public:
    // Logs the flags and then forwards, so the real selection changes too. Calls a test makes
    // itself are logged as well, which is why tests clear flagsSeen after setting up a selection.
    BOOL SetCurSel(CKTGridItemID id, DWORD flags = 0x88, BOOL redraw = TRUE) override
    {
        flagsSeen.push_back(flags);
        return CKTGridCtrl::SetCurSel(id, flags, redraw);
    }
    // Stands in for the base without calling it, so no editor opens during a script; the click is
    // still reported as handled.
    BOOL BeginEditByClick(CKTGridItem* item, UINT /*message*/, CPoint point, BOOL /*changed*/, BOOL onButton) override
    {
        edits.push_back({item, point, onButton});
        return TRUE;
    }
    void OnVScrollChanging(int /*newPosition*/, int /*oldPosition*/) override { ++scrolls; }
    // The system's answer, or a failed query.
    BOOL QueryWheelScrollLines(UINT& lines) const override
    {
        // When the query is made to fail, the base call is skipped and lines stays as the caller
        // passed it, so the grid has to fall back on a value of its own.
        return !failWheelQuery && CKTGridCtrl::QueryWheelScrollLines(lines);
    }
    BOOL failWheelQuery = FALSE;
    struct Edit {
        // Borrowed from the grid; usable only while the item's row is still there.
        CKTGridItem* item;
        CPoint point;
        BOOL onButton;
    };
    std::vector<DWORD> flagsSeen;
    std::vector<Edit> edits;
    int scrolls = 0;
};

// A 300 x 200 grid on the 320 x 240 screen, so the pointer can leave it.
struct Mouse : Painted<RecordingGrid> {
    explicit Mouse(int rows = 6) : Painted<RecordingGrid>(rows, TRUE, 300, 200) {}
    // Injected input takes screen coordinates while the tests work in client pixels. The point is
    // passed by value, so the caller's copy stays in client pixels.
    CPoint Screen(CPoint client)
    {
        grid.ClientToScreen(&client);
        return client;
    }
    // Follows the current layout and scroll offset, so take the point after the last AdjustLayout.
    // The row must exist, as the result of GetRowById is used unchecked.
    CPoint ItemCenter(int row, int column) { return grid.GetRowById(row)->GetItem(column)->GetRect().CenterPoint(); }
    // The pointer moves first so that the button goes down at that place. The button stays down on
    // return; a test has to end the gesture with Release.
    void Press(CPoint client)
    {
        input::InjectMouseMove(Screen(client));
        input::InjectMouseButton(input::MouseButton::Left, true);
        PumpUntilIdle();
    }
    void Release(CPoint client)
    {
        input::InjectMouseMove(Screen(client));
        input::InjectMouseButton(input::MouseButton::Left, false);
        PumpUntilIdle();
    }
    // Modifier keys go down before the click and come up after it, so the grid handles the press
    // with them held. The two chord bits are tested separately and may be combined.
    void Click(CPoint client, UINT modifiers = 0)
    {
        for (BYTE key : {BYTE(VK_SHIFT), BYTE(VK_CONTROL)})
            if (modifiers & (key == VK_SHIFT ? script::kChordShift : script::kChordControl)) input::InjectKey(key, true);
        script::ClickAt(Screen(client));
        for (BYTE key : {BYTE(VK_SHIFT), BYTE(VK_CONTROL)})
            if (modifiers & (key == VK_SHIFT ? script::kChordShift : script::kChordControl)) input::InjectKey(key, false);
        PumpUntilIdle();
    }
};

}  // namespace

TEST(GridMouse, AQuickReleaseOnTheCurrentItemBeginsEditingAtThePressPoint)
{
    // One hold on each side of the 200 used below: 100 must begin an edit, 250 must not.
    for (const DWORD held : {100u, 250u}) {
        Mouse m;
        // Makes the item current beforehand, the state in which a quick release is expected to
        // edit rather than only select.
        m.grid.SetCurSel(CKTGridItemID(1, 1), 0x88);
        const CPoint point = m.ItemCenter(1, 1);
        script::HoldButton(m.Screen(point), held);
        PumpUntilIdle();
        if (held < 200) {
            ASSERT_EQ(m.grid.edits.size(), 1u) << held;
            EXPECT_EQ(m.grid.edits[0].item, m.grid.GetRowById(1)->GetItem(1));
            // HoldButton was given screen coordinates, but the edit must receive the client point
            // of the press.
            EXPECT_EQ(m.grid.edits[0].point, point);
        } else {
            EXPECT_TRUE(m.grid.edits.empty()) << "held past the click delay";
        }
        // The wait for a second click must be over in both outcomes, or a later click would find
        // it still pending.
        EXPECT_FALSE(m.grid.m_bClickDelay);
    }
}

TEST(GridMouse, APressOnTheItemsButtonEditsAtOnce)
{
    Mouse m;
    // The list flag gives the item its button. The assertion on the rectangle below keeps the test
    // from pressing at an empty one.
    m.grid.GetRowById(1)->GetItem(1)->SetFlags(CKTGridItem::kFlagList);
    m.grid.SetCurSel(CKTGridItemID(1, 1), 0x88);
    const CRect button = m.grid.GetRowById(1)->GetItem(1)->GetButtonRect();
    ASSERT_FALSE(button.IsRectEmpty());
    m.Press(button.CenterPoint());
    ASSERT_EQ(m.grid.edits.size(), 1u) << "before the release";
    EXPECT_TRUE(m.grid.edits[0].onButton);
    // The press has already edited; the release that follows must not begin a second edit.
    m.Release(button.CenterPoint());
    EXPECT_EQ(m.grid.edits.size(), 1u);
}

TEST(GridMouse, SelectionFlagsByModifierAndMode)
{
    // The expected values share the bit 0x20. Adding mode puts 0x400 on top: 0x220 becomes 0x620
    // with several ranges allowed, and 0xA0 becomes 0x4A0 in single selection. Shift in single
    // selection gives the same 0xA0 as a plain click, since there is no range to extend.
    struct Case {
        const char* what;
        UINT modifiers;
        BOOL single, ctrlAdd;
        DWORD flags;
    } cases[] = {
        {"plain", 0, FALSE, FALSE, 0xA0},
        {"Shift", script::kChordShift, FALSE, FALSE, 0x120},
        {"Ctrl", script::kChordControl, FALSE, FALSE, 0x220},
        {"Ctrl-add", script::kChordControl, FALSE, TRUE, 0x620},
        {"single selection with Shift", script::kChordShift, TRUE, FALSE, 0xA0},
        {"single selection Ctrl-add", script::kChordControl, TRUE, TRUE, 0x4A0},
    };
    for (const Case& c : cases) {
        Mouse m;
        m.grid.m_bSingleSel = c.single;
        m.grid.m_bCtrlAddMode = c.ctrlAdd;
        m.grid.flagsSeen.clear();
        m.Click(m.ItemCenter(2, 1), c.modifiers);
        ASSERT_FALSE(m.grid.flagsSeen.empty()) << c.what;
        // Compares the first call of the click, so any further selection calls during the same
        // click do not matter.
        EXPECT_EQ(m.grid.flagsSeen.front(), c.flags) << c.what;
    }
}

TEST(GridMouse, EmptyAreaAndRightClicks)
{
    Mouse m(3);
    // Three rows leave room in the list: the point lies 20 pixels under the last row, and the
    // assertion makes sure it has not left the list area.
    const CPoint below(150, m.grid.GetRowById(2)->GetRect().bottom + 20);
    ASSERT_TRUE(m.grid.m_rectList.PtInRect(below));
    m.grid.SetCurSel(CKTGridItemID(1, 1), 0x88);
    m.grid.m_bEmptyAreaClears = FALSE;
    m.grid.flagsSeen.clear();
    m.Click(below);
    EXPECT_TRUE(m.grid.flagsSeen.empty()) << "empty area keeps the selection";
    EXPECT_EQ(m.grid.GetSelectionCount(), 1);
    m.grid.m_bEmptyAreaClears = TRUE;
    marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);  // not a double click
    m.Click(below);
    ASSERT_FALSE(m.grid.flagsSeen.empty());
    // Clearing arrives as a SetCurSel call with no flags at all, so the last recorded value is 0.
    EXPECT_EQ(m.grid.flagsSeen.back(), 0u);
    EXPECT_EQ(m.grid.GetSelectionCount(), 0) << "empty area clears";

    m.grid.SetCurSel(CKTGridItemID(0, 0), 0x88);
    // The 0x120 call extends from the item just selected, giving one block over rows and columns 0
    // to 2. Its inner item (1, 1) is the one clicked with the right button.
    m.grid.SetCurSel(CKTGridItemID(2, 2), 0x120);
    m.grid.flagsSeen.clear();
    script::RightClickAt(m.Screen(m.ItemCenter(1, 1)));
    PumpUntilIdle();
    EXPECT_TRUE(m.grid.flagsSeen.empty()) << "a right click on a selected item keeps the selection";
    ASSERT_EQ(m.grid.GetSelectionCount(), 1);
    EXPECT_EQ(*m.grid.GetSelection(0), CKTGridRange(0, 0, 2, 2));
}

// The second case tells the two x positions apart: the last move is at +30 and the release message
// says +45, so the column must end 45 pixels wider, not 30.
TEST(GridMouse, ABorderPressInTheRowsAreaResizesTheColumn)
{
    struct Case {
        const char* what;
        int moveBy, releaseBy;
    } cases[] = {
        {"released at the last tracked x", 30, 30},
        {"released away from the last tracked x", 30, 45},
    };
    for (const Case& c : cases) {
        Mouse m;
        CRect column;
        m.grid.GetColumnsInfo().GetColumnRect(0, column);
        const int width = m.grid.GetColumnWidth(0);
        // The x is the column's right edge, but the y is that of row 2, so the press lands among
        // the rows and not in the header.
        const CPoint border(column.right, m.ItemCenter(2, 0).y);
        m.Press(border);
        ASSERT_TRUE(m.grid.m_bResizing) << c.what;
        input::InjectMouseMove(m.Screen(border + CPoint(c.moveBy, 0)));
        PumpUntilIdle();
        // The release message may name another x than the last move.
        m.grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(border.x + c.releaseBy, border.y));
        // The message above went straight to the window, so the injected button is still down.
        // This lifts it at +30, after the resize has ended, and must not change the width again.
        input::InjectMouseButton(input::MouseButton::Left, false);
        PumpUntilIdle();
        EXPECT_FALSE(m.grid.m_bResizing);
        EXPECT_EQ(m.grid.GetColumnWidth(0), width + c.releaseBy) << c.what;
    }
}

TEST(GridMouse, KeysWaitDuringAColumnResizeAndEscapeCancelsIt)
{
    Mouse m;
    m.grid.SetCurSel(CKTGridItemID(2, 1), 0x88, TRUE);
    CRect column;
    m.grid.GetColumnsInfo().GetColumnRect(0, column);
    const int width = m.grid.GetColumnWidth(0);
    const CPoint border(column.right, m.ItemCenter(2, 0).y);
    m.Press(border);
    ASSERT_TRUE(m.grid.m_bResizing);
    input::InjectMouseMove(m.Screen(border + CPoint(30, 0)));
    PumpUntilIdle();
    // The key is handled while the border is held. The active item must stay at (2, 1), and the
    // resize must still be running afterwards.
    script::PressKey(VK_DOWN);
    PumpUntilIdle();
    EXPECT_EQ(m.grid.GetActiveId(), CKTGridItemID(2, 1)) << "no move while resizing";
    ASSERT_TRUE(m.grid.m_bResizing);
    script::PressKey(VK_ESCAPE);
    PumpUntilIdle();
    EXPECT_FALSE(m.grid.m_bResizing);
    // Cancelling must also give up the mouse capture, or the grid would go on receiving the
    // pointer's messages.
    EXPECT_NE(::GetCapture(), m.grid.GetSafeHwnd());
    // The button was still down after Escape. Letting it go at +30 must not apply the width that
    // was just cancelled.
    m.Release(border + CPoint(30, 0));
    EXPECT_EQ(m.grid.GetColumnWidth(0), width) << "the width stays";
}

TEST(GridMouse, AHeaderClickClicksOnceAndSortsAndCtrlClickSelectsTheColumn)
{
    Mouse m;
    CRect column;
    m.grid.GetColumnsInfo().GetColumnRect(1, column);
    m.Press(column.CenterPoint());
    // The press alone sends nothing to the parent; the click is reported on the release, where the
    // count becomes 1.
    EXPECT_EQ(m.spy.Count("parent", VIVI_GRID_COLUMN_CLICK), 0);
    EXPECT_EQ(m.grid.m_nDraggedColumn, 1) << "a plain press prepares a header drag";
    m.Release(column.CenterPoint());
    EXPECT_EQ(m.spy.Count("parent", VIVI_GRID_COLUMN_CLICK), 1);
    EXPECT_EQ(m.grid.GetColumnsInfo().GetSortState(1), 1);
    EXPECT_FALSE(m.grid.IsColumnSelected(1, TRUE));
    marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);  // apart: no double click
    input::InjectKey(VK_CONTROL, true);
    m.Press(column.CenterPoint());
    m.Release(column.CenterPoint());
    input::InjectKey(VK_CONTROL, false);
    PumpUntilIdle();
    EXPECT_TRUE(m.grid.IsColumnSelected(1, TRUE)) << "Ctrl selects the column";
    // Still 1: the Ctrl click selects the column without a second click notification.
    EXPECT_EQ(m.spy.Count("parent", VIVI_GRID_COLUMN_CLICK), 1);
}

TEST(GridMouse, ADoubleClickOnAnExpandBoxTogglesOnce)
{
    Mouse m(1);
    m.grid.m_bShowExpandBoxes = TRUE;
    CKTGridRow* group = m.grid.CreateGroupRow("g");
    m.grid.AppendRow(group, FALSE);
    group->AppendSubRow(NewRow(m.grid, 5), FALSE);
    // The rows were appended with FALSE, so the layout is done once here. The expand box rectangle
    // read below depends on it.
    m.grid.AdjustLayout();
    CRect box;
    group->GetExpandBoxRect(box, m.grid.GetRowIndent(group));
    ASSERT_TRUE(group->IsExpanded());
    script::DoubleClickAt(m.Screen(box.CenterPoint()));
    PumpUntilIdle();
    // A double click holds two presses. Had both toggled the group, it would be expanded again.
    EXPECT_FALSE(group->IsExpanded());
}

TEST(GridMouse, DragSelectionBelowTheRowsScrollsOneRowPerTick)
{
    Mouse m(40);
    const CPoint start = m.ItemCenter(1, 1);
    m.Press(start);
    ASSERT_TRUE(m.grid.m_bSelecting);
    // A y of 215 is below the 200-pixel grid but still on the 240-pixel screen, so the pointer can
    // really be there.
    input::InjectMouseMove(m.Screen(CPoint(start.x, 215)));
    PumpUntilIdle();
    const int first = m.grid.m_nVertScrollOffset;
    EXPECT_EQ(first, 20) << "the move itself scrolls one row";
    for (int tick = 1; tick <= 3; ++tick) {
        marlevo::testkit::HeadlessDesktop::AdvanceTime(100);
        PumpUntilIdle();
        // Rows are 20 pixels high, so the offset goes from 20 to 40, 60 and 80, one row for each
        // 100 of virtual time.
        EXPECT_EQ(m.grid.m_nVertScrollOffset, first + tick * 20) << "tick " << tick;
    }
    m.Release(CPoint(start.x, 215));
    EXPECT_FALSE(m.grid.m_bSelecting);
    ASSERT_EQ(m.grid.GetSelectionCount(), 1);
    const CKTGridRange range = *m.grid.GetSelection(0);
    // The top stays at the row where the press began, however far the rows have scrolled.
    EXPECT_EQ(range.m_nTop, 1);
    EXPECT_GT(range.m_nBottom, 5) << "the selection followed the scrolled rows";
}

// ---- the wheel ----

namespace {

struct Wheel : Mouse {
    explicit Wheel(UINT lines) : Mouse(200)
    {
        // Reads the whole profile, changes one field and writes it back, so the other settings
        // survive.
        marlevo::user::UserProfile profile = marlevo::user::GetUserProfile();
        profile.wheelScrollLines = lines;
        marlevo::user::SetUserProfile(profile);
    }
    LRESULT Turn(int delta, UINT keys = 0)
    {
        // WM_MOUSEWHEEL carries screen coordinates, unlike the button messages, which carry client
        // ones.
        const CPoint at = Screen(CPoint(150, 100));
        // The delta passes through short so that its sign survives in the high word: -120 becomes
        // 0xFF88.
        return grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(keys, static_cast<WORD>(static_cast<short>(delta))),
                                MAKELPARAM(at.x, at.y));
    }
};

}  // namespace

TEST(GridWheel, LinesPagesAndDirectPositions)
{
    struct Case {
        const char* what;
        UINT lines;
        int delta;
        // A negative value means one page, which is read from the grid because it depends on the
        // layout. The others are lines times 20 pixels: 3 give 60, 49 give 980.
        int offset;  // from 0
        // Counts OnVScrollChanging calls: 49 lines arrive as 49 steps, 50 as a single jump.
        int scrolls;
        BOOL failed = FALSE;
    } cases[] = {
        {"a failed query: a line a notch", 3, -120, 20, 1, TRUE},
        {"3 lines a notch", 3, -120, 60, 3},
        {"a small delta counts a whole notch", 3, -40, 60, 3},
        {"a page a notch", static_cast<UINT>(-1), -120, -1, 1},
        {"49 lines line by line", 49, -120, 980, 49},
        {"50 lines at once", 50, -120, 1000, 1},
    };
    for (const Case& c : cases) {
        // A fresh grid for each case starts at offset 0 and carries no remainder from the turn
        // before.
        Wheel w(c.lines);
        w.grid.failWheelQuery = c.failed;
        EXPECT_TRUE(w.Turn(c.delta)) << c.what;
        EXPECT_EQ(w.grid.m_nVertScrollOffset, c.offset >= 0 ? c.offset : w.grid.m_nVertScrollPage) << c.what;
        EXPECT_EQ(w.grid.scrolls, c.scrolls) << c.what;
    }
}

TEST(GridWheel, AChangeOfDirectionDropsTheRemainder)
{
    Wheel w(3);
    w.Turn(-180);  // 4.5 lines: 4 now, half a line kept
    EXPECT_EQ(w.grid.m_nVertScrollOffset, 80);
    w.Turn(-180);  // 4.5 more and the half: 5
    EXPECT_EQ(w.grid.m_nVertScrollOffset, 180);
    // The second turn used up the half line. This one is 4.5 lines again: 4 rows, 80 pixels, and
    // half a line is kept once more.
    w.Turn(-180);
    EXPECT_EQ(w.grid.m_nVertScrollOffset, 260);
    // Less than a notch counts as a whole one, so this is 3 lines up: 260 - 60 = 200. Counting the
    // kept half against it would leave 2.5 lines and end at 220.
    w.Turn(60);  // up: the half line kept from going down does not count
    EXPECT_EQ(w.grid.m_nVertScrollOffset, 200);
}

TEST(GridWheel, FittingContentZoomAndOpenMenus)
{
    Wheel w(3);
    Mouse fits(2);
    const CPoint at = fits.Screen(CPoint(150, 100));
    // Two rows leave nothing to scroll, so the grid must answer FALSE, the sign that it did not
    // use the wheel.
    EXPECT_FALSE(fits.grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(at.x, at.y)))
        << "everything fits";
    w.grid.SetZoomRange(0.5, 2.0);
    EXPECT_TRUE(w.Turn(120, MK_CONTROL));
    // One notch with Ctrl changes the scale by 0.1, and the opposite notch brings it back to
    // exactly 1.0.
    EXPECT_DOUBLE_EQ(w.grid.GetScale(), 1.1);
    EXPECT_TRUE(w.Turn(-120, MK_CONTROL));
    EXPECT_DOUBLE_EQ(w.grid.GetScale(), 1.0);
    EXPECT_EQ(w.grid.scrolls, 0) << "zooming scrolls no lines";
    CKTPopupMenu menu;
    CKTPopupMenu::SetActiveMenu(&menu);
    EXPECT_TRUE(w.Turn(-120)) << "consumed";
    // The menu is a local object, so it must stop being the active one before it is destroyed.
    CKTPopupMenu::SetActiveMenu(nullptr);
    EXPECT_EQ(w.grid.scrolls, 0) << "while a menu outside the grid is open";
}

// ---- cursors ----

TEST(GridCursor, ShapesByPlace)
{
    Mouse m;
    CKTGridCtrl& grid = m.grid;
    grid.ReplaceItem(RUNTIME_CLASS(CKTGridURLItem), grid.GetRowById(3), 2);
    grid.m_bDragByFrame = TRUE;
    // Makes (1, 0) current, which both places the selection frame and allows the text cursor over
    // that item.
    grid.SetCurSel(CKTGridItemID(1, 0), 0x88);
    CRect column;
    grid.GetColumnsInfo().GetColumnRect(0, column);
    const HWND window = grid.GetSafeHwnd();
    const struct {
        const char* what;
        CPoint point;
        HCURSOR cursor;
    } cases[] = {
        {"a resizable border", CPoint(column.right, m.ItemCenter(4, 0).y),
         KTGetGlobalUtils().GetSplitterCursor(FALSE, window)},
        {"the selection frame", CPoint(grid.m_rectSelFrame.CenterPoint().x, grid.m_rectSelFrame.bottom - 1),
         KTGetGlobalUtils().GetSizeAllCursor(window)},
        {"the current number", m.ItemCenter(1, 0), ::LoadCursorA(nullptr, IDC_IBEAM)},
    };
    for (const auto& c : cases) {
        ::SetCursor(nullptr);
        // The cursor has just been set to null, so a shape left from the case before cannot pass
        // as this one's.
        input::InjectMouseMove(m.Screen(c.point));
        PumpUntilIdle();
        // Asks for the shape explicitly once the move is handled: the low word is the hit-test
        // code, the high word the mouse message that led to it.
        grid.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(::GetCursor(), c.cursor) << c.what;
    }
    ::SetCursor(nullptr);
    input::InjectMouseMove(m.Screen(m.ItemCenter(3, 2)));
    PumpUntilIdle();
    grid.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    const HCURSOR hand = ::GetCursor();
    // The link's cursor has no handle to compare with here, so the test only rules out none, the
    // text cursor and the arrow.
    EXPECT_NE(hand, nullptr) << "a link";
    EXPECT_NE(hand, ::LoadCursorA(nullptr, IDC_IBEAM));
    EXPECT_NE(hand, ::LoadCursorA(nullptr, IDC_ARROW));
}
