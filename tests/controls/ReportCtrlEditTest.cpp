// The report list's in-place cell editing and its check-box policies, which
// an owner switches on through the plain fields.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "controls/ReportCtrl.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/controls/ControlsTestSupport.h"

using controlstest::SentMessage;

namespace {

constexpr UINT kEditListId = 200;

// Gives each test a list of three columns by three rows, aligned left, centre and right. The
// parent is asked to record check and edit messages but not sort messages, so a sort in a test
// does not show up in Take().
class ReportEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running on a list without a window.
        ASSERT_TRUE(list.Create(&parent, kEditListId, CRect(0, 0, 400, 280), WS_TABSTOP));
        const struct {
            const char* name;
            int format;
        } columns[] = {{"Left", LVCFMT_LEFT}, {"Centre", LVCFMT_CENTER}, {"Right", LVCFMT_RIGHT}};
        for (int i = 0; i < 3; ++i) {
            list.InsertColumn(i, columns[i].name, columns[i].format, 110);
            list.InitColumnColors(i);
        }
        for (int row = 0; row < 3; ++row) {
            list.InsertItem(row, ("r" + std::to_string(row)).c_str());
            // The text names its cell: row 1, column 2 holds "c12". Column 0 holds "r0" to "r2".
            for (int column = 1; column < 3; ++column)
                list.SetItemText(row, column, ("c" + std::to_string(row) + std::to_string(column)).c_str());
            list.AttachRowColors(row);
        }
    }
    void TearDown() override { list.DestroyWindow(); }

    // Clicks the middle of a cell's label with simulated mouse input, which needs screen
    // coordinates. As time moves on after the click, two calls in a row count as two single
    // clicks.
    void ClickCell(int row, int column)
    {
        CRect cell;
        list.GetSubItemRect(row, column, LVIR_LABEL, cell);
        list.ClientToScreen(&cell);
        marlevo::testkit::ClickAt(cell.CenterPoint());
        marlevo::testkit::PumpUntilIdle();
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);  // never a double click
    }
    // Hands a key press addressed to the cell editor straight to the list's PreTranslateMessage,
    // where a message loop would offer it first. TRUE means the list consumed the key; on FALSE
    // nothing is dispatched, so the editor itself does not see it.
    BOOL Key(UINT key)
    {
        MSG msg{list.GetCellEditor()->GetSafeHwnd(), WM_KEYDOWN, key, 0, 0, {}};
        return list.PreTranslateMessage(&msg);
    }
    // A click on the row's check box, as the mouse gives it.
    void ClickCheckBox(int row)
    {
        // Walks along the row's middle line from the left until the hit test reports the state
        // icon, so no box position or size is assumed. A list without check boxes ends in the
        // failure below instead of a click at a wrong place.
        CRect bounds;
        list.GetItemRect(row, &bounds, LVIR_BOUNDS);
        for (int x = bounds.left; x < bounds.right; ++x) {
            UINT flags = 0;
            if (list.HitTest(CPoint(x, bounds.CenterPoint().y), &flags) == row && (flags & LVHT_ONITEMSTATEICON)) {
                list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, bounds.CenterPoint().y));
                list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, bounds.CenterPoint().y));
                marlevo::testkit::PumpUntilIdle();
                return;
            }
        }
        ADD_FAILURE() << "row " << row << " shows no check box";
    }
    // Collects the checked rows in ascending order, so a result compares directly with a list such
    // as {0, 2}.
    std::vector<int> Checked()
    {
        std::vector<int> rows;
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetCheck(row) > 0) rows.push_back(row);
        return rows;
    }

    // Members are built in this order and destroyed in reverse: the desktop comes before any
    // window and outlives them. TearDown has destroyed the list's window by then.
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    controlstest::ControlsParent parent{420, 300, {UM_REPORT_CHECK_CLICKED, UM_REPORT_CELL_EDITED}};
    CReportCtrl list;
};

}  // namespace

TEST_F(ReportEditTest, TheSecondClickOnASelectedRowOpensAnEditorAlignedAsItsHeader)
{
    list.m_editable = TRUE;
    ClickCell(1, 1);
    EXPECT_FALSE(list.IsCellEditing()) << "the first click only selects";
    EXPECT_TRUE(list.GetRowStateFlags(1) & CReportCtrl::kRowSelected);
    ClickCell(1, 1);
    ASSERT_TRUE(list.IsCellEditing());
    EXPECT_EQ(list.GetEditedRow(), 1);
    EXPECT_EQ(list.GetEditedColumn(), 1);
    CEdit* editor = list.GetCellEditor();
    EXPECT_TRUE(editor->IsWindowVisible());
    // ES_LEFT is zero, so both alignment bits are masked out and compared as a value; a
    // left-aligned editor would give 0 here.
    EXPECT_EQ(editor->GetStyle() & (ES_CENTER | ES_RIGHT), DWORD(ES_CENTER)) << "as the centred header";
    CString text;
    editor->GetWindowText(text);
    EXPECT_EQ(text, "c11");
    CRect cell, placed;
    list.GetSubItemRect(1, 1, LVIR_LABEL, cell);
    editor->GetWindowRect(&placed);
    // GetWindowRect answers in screen coordinates, the cell's rectangle is in the list's client
    // coordinates.
    list.ScreenToClient(&placed);
    EXPECT_EQ(placed, cell) << "the editor covers the cell's label";

    // From here the keys move the editor from cell (1, 1) to (1, 2), (1, 0), (2, 0), again (2, 0),
    // and back to (1, 0). Its alignment has to change with the column.
    EXPECT_TRUE(Key(VK_TAB));
    EXPECT_EQ(list.GetEditedColumn(), 2);
    EXPECT_EQ(list.GetCellEditor()->GetStyle() & (ES_CENTER | ES_RIGHT), DWORD(ES_RIGHT));
    EXPECT_TRUE(Key(VK_TAB));
    EXPECT_EQ(list.GetEditedColumn(), 0) << "Tab on the last column wraps to column 0";
    EXPECT_EQ(list.GetEditedRow(), 1) << "of the same row";
    EXPECT_TRUE(Key(VK_DOWN));
    EXPECT_EQ(list.GetEditedRow(), 2);
    EXPECT_TRUE(Key(VK_DOWN));
    EXPECT_EQ(list.GetEditedRow(), 2) << "the last row stays";
    EXPECT_TRUE(Key(VK_UP));
    EXPECT_EQ(list.GetEditedRow(), 1);
    EXPECT_TRUE(list.GetRowStateFlags(1) & CReportCtrl::kRowSelected) << "the edited row is selected";
    EXPECT_TRUE(parent.Take().empty()) << "moving without changes reports nothing";
}

TEST_F(ReportEditTest, EscLeavesTheCellAndEnterCommitsAndReports)
{
    list.m_editable = TRUE;
    // The texts r0, r1, r2 are already in ascending order, so row 2 stays row 2. The sort just
    // gives the list a sort column that the later commit has to clear.
    list.SortByColumn(0, TRUE);
    ASSERT_TRUE(list.StartCellEdit(2, 0));
    list.GetCellEditor()->SetWindowText("changed");
    EXPECT_TRUE(Key(VK_ESCAPE));
    EXPECT_FALSE(list.IsCellEditing());
    // Esc hides the editor but keeps the object: GetCellEditor is still used after editing has
    // ended.
    EXPECT_FALSE(list.GetCellEditor()->IsWindowVisible());
    EXPECT_EQ(list.GetItemText(2, 0), "r2");
    EXPECT_TRUE(parent.Take().empty()) << "Esc sends nothing";

    ASSERT_TRUE(list.StartCellEdit(2, 0));
    list.GetCellEditor()->SetWindowText("changed");
    EXPECT_TRUE(Key(VK_RETURN));
    EXPECT_EQ(list.GetItemText(2, 0), "changed");
    // The message carries the row in its first parameter and the column in its second.
    EXPECT_EQ(parent.Take(), (std::vector<SentMessage>{{UM_REPORT_CELL_EDITED, 2, 0}}));
    EXPECT_EQ(list.GetSortColumn(), -1) << "an edited list is no longer sorted";

    ASSERT_TRUE(list.StartCellEdit(2, 0));
    EXPECT_TRUE(Key(VK_RETURN));
    EXPECT_TRUE(parent.Take().empty()) << "the same text is no change";
}

TEST_F(ReportEditTest, EditingStaysOffUnlessTheOwnerSwitchesItOn)
{
    ClickCell(1, 1);
    ClickCell(1, 1);
    EXPECT_FALSE(list.IsCellEditing());
    // The switch guards the direct call as well as the clicks.
    EXPECT_FALSE(list.StartCellEdit(1, 1));
    list.m_editable = TRUE;
    // Valid rows and columns run from 0 to 2, so 7 and 3 are refused even with editing switched
    // on.
    EXPECT_FALSE(list.StartCellEdit(7, 0)) << "no such row";
    EXPECT_FALSE(list.StartCellEdit(0, 3)) << "no such column";
    EXPECT_FALSE(list.FinishCellEdit(TRUE)) << "nothing to finish";
}

TEST_F(ReportEditTest, CheckBoxModesTable)
{
    // One click on a check box under a given mode: the rows checked before and after it, and
    // whether the parent hears of it.
    struct Case {
        int mode;
        std::vector<int> checkedBefore;
        int clicked;
        std::vector<int> checkedAfter;
        bool reported;
        const char* why;
    } cases[] = {
        {CReportCtrl::kCheckIgnored, {0}, 2, {0, 2}, false, "mode 0: the list's own toggle, nothing handled"},
        {CReportCtrl::kCheckNormal, {0}, 2, {0, 2}, true, "mode 1: toggled and reported"},
        {CReportCtrl::kCheckNormal, {0, 2}, 2, {0}, true, "mode 1: unchecking is reported too"},
        {CReportCtrl::kCheckSingle, {0}, 2, {2}, true, "mode 2: at most one row checked"},
        {CReportCtrl::kCheckReadOnly, {0}, 2, {0}, false, "mode 3: the change is undone"},
    };
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    for (const Case& c : cases) {
        // The mode is set before the boxes are prepared, so SetCheck from code has to work in
        // every mode listed. The read-only case shows it: row 0 must be checked before the click
        // and still be so after it.
        list.m_checkboxMode = c.mode;
        for (int row = 0; row < 3; ++row) list.SetCheck(row, FALSE);
        for (int row : c.checkedBefore) list.SetCheck(row, TRUE);
        // With all rows unselected first, the selection checked below can only come from the
        // click. Take() then drops whatever the preparation sent.
        list.SetStateFlagsWhere(CReportCtrl::kRowAll, CReportCtrl::kRowUnselected);
        parent.Take();
        ClickCheckBox(c.clicked);
        EXPECT_EQ(Checked(), c.checkedAfter) << c.why;
        const std::vector<SentMessage> sent = parent.Take();
        if (c.reported) {
            // The parameters are the clicked row and the mouse message that caused the report.
            EXPECT_EQ(sent, (std::vector<SentMessage>{{UM_REPORT_CHECK_CLICKED, WPARAM(c.clicked), WM_LBUTTONDOWN}}))
                << c.why;
            EXPECT_EQ(list.GetRowStateFlags(c.clicked) & (CReportCtrl::kRowSelected | CReportCtrl::kRowFocused),
                      DWORD(CReportCtrl::kRowSelected | CReportCtrl::kRowFocused))
                << c.why;
        } else {
            EXPECT_TRUE(sent.empty()) << c.why;
        }
    }
}

TEST_F(ReportEditTest, StateFlagsWhereTreatsTheMatchingRows)
{
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    list.m_checkboxMode = CReportCtrl::kCheckSingle;
    // The result counts the rows that matched, not those that ended up in the wanted state: three
    // matched, though single mode leaves one checked.
    EXPECT_EQ(list.SetStateFlagsWhere(CReportCtrl::kRowAll, CReportCtrl::kRowChecked), 3);
    EXPECT_EQ(Checked(), (std::vector<int>{0})) << "single mode keeps the first checked row";
    // Rows 1 and 2 are unchecked at this point, so two match and get selected. Row 0 is checked
    // and must stay unselected.
    EXPECT_EQ(list.SetStateFlagsWhere(CReportCtrl::kRowUnchecked, CReportCtrl::kRowSelected), 2);
    EXPECT_EQ(list.GetRowStateFlags(1) & (CReportCtrl::kRowSelected | CReportCtrl::kRowUnchecked),
              DWORD(CReportCtrl::kRowSelected | CReportCtrl::kRowUnchecked));
    EXPECT_EQ(list.GetRowStateFlags(0) & CReportCtrl::kRowUnselected, DWORD(CReportCtrl::kRowUnselected));
}
