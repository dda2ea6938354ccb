// The grid as a screen reader reaches it through WM_GETOBJECT: rows as
// children, names, roles and states of rows, cells and check boxes, the
// focus events the current item raises, and bad child ids refused.
#include <gtest/gtest.h>

#include "GridEditFixture.h"
#include "platform/user/WinEvent.h"
#include "tests/toolkit/AccessibleVariants.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/grid/KTGridCheckItem.h"

using namespace gridtest;
using accessibletest::Child;
using accessibletest::Text;

namespace {

// Accessibility on for the test, the grid's object fetched in process.
struct Reader {
    EditingGrid<> e;
    // Holds one reference from the constructor on; stays null if WM_GETOBJECT gave no object,
    // which the destructor allows for.
    IAccessible* grid = nullptr;
    explicit Reader(int rows = 3) : e(rows)
    {
        // Set before the message goes out, so the grid meets the request with accessibility
        // already on.
        globalData.bAccessibility = TRUE;
        const LRESULT cookie = e.grid.SendMessage(WM_GETOBJECT, 0, OBJID_CLIENT);
        EXPECT_EQ(ObjectFromLresult(cookie, IID_IAccessible, 0, reinterpret_cast<void**>(&grid)), S_OK);
        // Drops the events recorded while the grid was being built, so that FocusEvents reports
        // only what the test itself causes.
        marlevo::user::TakeWinEvents();
    }
    // The body runs before the member e is destroyed, so the reference is given back while the
    // grid still exists. The flag is global and is reset for the tests that follow.
    ~Reader()
    {
        if (grid != nullptr) grid->Release();
        globalData.bAccessibility = FALSE;
    }
    // Child ids count from 1, so Row(5) is the row with id 4. The caller must release the result;
    // it is null when the grid has no such child.
    IAccessible* Row(LONG child)
    {
        IDispatch* dispatch = nullptr;
        if (grid->get_accChild(Child(child), &dispatch) != S_OK || dispatch == nullptr) return nullptr;
        IAccessible* row = nullptr;
        dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&row));
        dispatch->Release();
        return row;
    }
    // Taking the events also empties the record, so each call returns only the focus events raised
    // since the previous one, oldest first. Events of other windows are taken too, but dropped.
    std::vector<LONG> FocusEvents()
    {
        std::vector<LONG> children;
        for (const auto& record : marlevo::user::TakeWinEvents())
            if (record.event == EVENT_OBJECT_FOCUS && record.window == e.grid.GetSafeHwnd()) children.push_back(record.child);
        return children;
    }
};

}  // namespace

TEST(GridAccessibility, ThreeRowsAreThreeChildren)
{
    Reader r;
    long count = 0;
    EXPECT_EQ(r.grid->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 3);
    // A non-null start value shows that the call clears its output. Child 4 of three rows is past
    // the end, which is answered with S_FALSE and not with an error.
    IDispatch* dispatch = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(r.grid->get_accChild(Child(4), &dispatch), S_FALSE);
    EXPECT_EQ(dispatch, nullptr);
    BSTR name = nullptr;
    EXPECT_EQ(r.grid->get_accName(Child(0), &name), S_OK);
    EXPECT_EQ(Text(name), "GridControl");
    VARIANT role{};
    EXPECT_EQ(r.grid->get_accRole(Child(0), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_TABLE);
    EXPECT_EQ(r.grid->get_accName(Child(2), &name), S_OK);
    EXPECT_EQ(Text(name), "Row 2");
}

TEST(GridAccessibility, TheRowHeaderCellOfRowFour)
{
    Reader r(6);
    // The header becomes child 1 and moves the items up by one: child 2 is column 0, and three
    // items plus the header give the count of 4 below.
    r.e.grid.m_bRowHeader = TRUE;
    r.e.grid.AdjustLayout();
    IAccessible* row = r.Row(5);  // the row with id 4
    ASSERT_NE(row, nullptr);
    BSTR name = nullptr;
    EXPECT_EQ(row->get_accName(Child(1), &name), S_OK);
    EXPECT_EQ(Text(name), "Select Row 5");
    VARIANT role{};
    EXPECT_EQ(row->get_accRole(Child(1), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_ROWHEADER);
    EXPECT_EQ(row->get_accRole(Child(0), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_ROW);
    EXPECT_EQ(row->get_accName(Child(2), &name), S_OK);
    EXPECT_EQ(Text(name), "Row 5, Column 1") << "child 2 is the first item";
    long count = 0;
    row->get_accChildCount(&count);
    EXPECT_EQ(count, 4);
    row->Release();
}

TEST(GridAccessibility, ACellScrolledOutIsInvisibleAndOffscreen)
{
    Reader r(40);
    IAccessible* row = r.Row(40);
    ASSERT_NE(row, nullptr);
    VARIANT state{};
    EXPECT_EQ(row->get_accState(Child(1), &state), S_OK);
    // The state may carry further bits; masking with the four and comparing with all of them fails
    // if even one is missing.
    const LONG expected = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
    EXPECT_EQ(state.lVal & expected, expected);
    row->Release();
}

TEST(GridAccessibility, ACheckCellsValuePartIsACheckButtonThatToggles)
{
    Reader r;
    auto* check = new CKTGridCheckItem(TRUE);
    r.e.grid.GetRowById(1)->ReplaceItem(2, check);
    // The returned reference is released as soon as QueryInterface has given the cell pointer one
    // of its own.
    IDispatch* dispatch = check->GetIDispatch(TRUE);
    IAccessible* cell = nullptr;
    ASSERT_EQ(dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&cell)), S_OK);
    dispatch->Release();
    VARIANT role{}, state{};
    EXPECT_EQ(cell->get_accRole(Child(1), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_CHECKBUTTON);
    EXPECT_EQ(cell->get_accRole(Child(0), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_CELL);
    EXPECT_EQ(cell->get_accState(Child(1), &state), S_OK);
    EXPECT_NE(state.lVal & STATE_SYSTEM_CHECKED, 0);
    BSTR action = nullptr;
    EXPECT_EQ(cell->get_accDefaultAction(Child(1), &action), S_OK);
    EXPECT_EQ(Text(action), "Toggle");
    // The item began as ticked, so one toggle leaves the state at 0. Once disabled, the same
    // action is answered with S_FALSE.
    EXPECT_EQ(cell->accDoDefaultAction(Child(1)), S_OK);
    EXPECT_EQ(check->GetCheckState(), 0);
    check->Enable(FALSE);
    EXPECT_EQ(cell->accDoDefaultAction(Child(1)), S_FALSE);
    cell->Release();
}

TEST(GridAccessibility, FocusEventsOfItemsRowsAndGroups)
{
    Reader r;
    r.e.Current(1, 2);
    r.e.Current(1, 2);
    r.e.grid.SetCurSel(CKTGridItemID(2, 0), 0x88);
    // An item's id is 500001 plus the column in the high word and the row in the low word: row 1,
    // column 2 gives 500001 + 131072 + 1 = 631074, and row 2, column 0 gives 500003.
    EXPECT_EQ(r.FocusEvents(), (std::vector<LONG>{500001 + (2 << 16 | 1), 500001 + (0 << 16 | 2)}))
        << "a repeated item raises one event";
    r.e.grid.SetCurSel(CKTGridItemID(1, -1), 0x8A);
    // A row's id is 66036001 plus its number. That base equals 500001 + (1000 << 16), so it lies
    // above the item ids of columns 0 to 999.
    EXPECT_EQ(r.FocusEvents(), (std::vector<LONG>{66036001 + 1})) << "a whole row";
    r.e.grid.InsertGroupColumn(0, 1);
    r.e.grid.AdjustLayout();
    r.e.grid.SetCurSel(CKTGridItemID(1, 1), 0x88);
    const auto grouped = r.FocusEvents();
    // Exactly one event also means that grouping and the new layout raised none themselves.
    // Although a cell was selected, the id is now of the row form.
    ASSERT_EQ(grouped.size(), 1u);
    EXPECT_EQ(grouped[0], 66036001 + 1) << "grouped: the row by its place in the display list";
}

TEST(GridAccessibility, TheLastFocusIdNamesTheRowItWasRaisedFor)
{
    Reader r(3);
    r.e.Current(2, 1);
    // Row 2, column 1 gives 500001 + 65536 + 2 = 565539; the name counts both from 1.
    const auto events = r.FocusEvents();
    ASSERT_EQ(events.size(), 1u);
    BSTR name = nullptr;
    EXPECT_EQ(r.grid->get_accName(Child(events[0]), &name), S_OK);
    EXPECT_EQ(Text(name), "Row 3, Column 2");
    EXPECT_EQ(r.grid->get_accName(Child(events[0] + 1), &name), S_FALSE) << "another id above 500000";
}

TEST(GridAccessibility, ARowBeyond65536IsAnsweredForItself)
{
    Reader r(1);
    CKTGridCtrl& grid = r.e.grid;
    // 65,538 rows supplied on demand: the focused row's id shares its low
    // 16 bits with row 1. Each cell's value is its row number.
    struct Rows {
        static BOOL CALLBACK Answer(DAVI_GRID_DISPINFO* info, LPARAM)
        {
            // Column -1 asks about the row as a whole and not about a cell, so there is no value
            // to fill in.
            if (info->item.m_nColumn == -1) return TRUE;
            info->value.vt = VT_I4;
            info->value.lVal = info->item.m_nRow;
            return TRUE;
        }
    };
    grid.EnableVirtualMode(&Rows::Answer, 0);
    grid.SetVirtualRows(65538);
    grid.AdjustLayout();
    grid.m_bAccessibleNameFromText = TRUE;
    grid.SetCurSel(CKTGridItemID(65537, 1), 0x88);
    const auto events = r.FocusEvents();
    ASSERT_EQ(events.size(), 1u);
    // Row 65537 is 0x10001 and only its low word, 1, fits into the id. The result, 565538, is also
    // the id of row 1, column 1, so the id alone can't tell the two apart; the value read below
    // has to come from the item that was focused.
    EXPECT_EQ(events[0], 500001 + (1 << 16 | 1));
    BSTR value = nullptr;
    EXPECT_EQ(r.grid->get_accValue(Child(events[0]), &value), S_OK);
    EXPECT_EQ(Text(value), "65537") << "not the item of row 1";
}

TEST(GridAccessibility, BadChildIdsAreRefusedWithTheOutputCleared)
{
    Reader r;
    struct Case {
        const char* what;
        VARIANT child;
    } cases[] = {{"negative", Child(-3)}, {"not a 4-byte integer", Child(1, VT_I2)}, {"a text", Child(0, VT_BSTR)}};
    for (const Case& c : cases) {
        BSTR text = reinterpret_cast<BSTR>(1);
        EXPECT_EQ(r.grid->get_accValue(c.child, &text), E_INVALIDARG) << c.what;
        EXPECT_EQ(text, nullptr) << c.what;
        // Starts as a filled integer, so that VT_EMPTY afterwards proves the refusal cleared it.
        VARIANT out;
        out.vt = VT_I4;
        out.lVal = 77;
        EXPECT_EQ(r.grid->get_accRole(c.child, &out), E_INVALIDARG) << c.what;
        EXPECT_EQ(out.vt, VT_EMPTY) << c.what;
        EXPECT_EQ(r.grid->get_accState(c.child, &out), E_INVALIDARG) << c.what;
        long left = 5, top = 5, width = 5, height = 5;
        EXPECT_EQ(r.grid->accLocation(&left, &top, &width, &height, c.child), E_INVALIDARG) << c.what;
        // The four start at 5 each, a sum of 20, and must come back as zeros.
        EXPECT_EQ(left + top + width + height, 0) << c.what;
    }
}

// Rows and cells make the object a client holds only when a client asks for
// it; an object a client still holds after its row was removed answers that
// its element is gone, and nothing it holds is used after it was freed.
TEST(GridAccessibility, ObjectsAreMadeWhenAskedAndOutliveTheirElementsSafely)
{
    Reader r(3);
    CKTGridRow* third = r.e.grid.GetRowById(2);
    ASSERT_NE(third, nullptr);
    EXPECT_FALSE(third->HasAccessibleObject());
    EXPECT_FALSE(third->GetItem(0)->HasAccessibleObject());
    IAccessible* row = r.Row(3);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(third->HasAccessibleObject());
    EXPECT_FALSE(third->GetItem(0)->HasAccessibleObject()) << "a row's answers make no object for its cells";
    IDispatch* dispatch = nullptr;
    // Without a row header child 1 is the first item. Asking for it is what makes the cell's
    // object.
    ASSERT_EQ(row->get_accChild(Child(1), &dispatch), S_OK);
    ASSERT_NE(dispatch, nullptr);
    EXPECT_TRUE(third->GetItem(0)->HasAccessibleObject());
    IAccessible* cell = nullptr;
    ASSERT_EQ(dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&cell)), S_OK);
    dispatch->Release();
    BSTR name = nullptr;
    EXPECT_EQ(cell->get_accName(Child(0), &name), S_OK);
    EXPECT_EQ(Text(name), "Row 3, Column 1");
    EXPECT_FALSE(r.e.grid.GetRowById(0)->HasAccessibleObject()) << "rows no client asked about have none";

    // Both client references are still held here, while the pointer third must not be used any
    // more. The objects have to notice the loss themselves and answer E_FAIL.
    EXPECT_TRUE(r.e.grid.RemoveRow(third));
    long count = 0;
    EXPECT_EQ(row->get_accChildCount(&count), E_FAIL);
    EXPECT_EQ(cell->get_accName(Child(0), &name), E_FAIL);
    // Releasing after the removal is part of the test: the objects live on through these
    // references, not through the row.
    cell->Release();
    row->Release();
}
