// The date-time cell edited in place by its date-time control: the editor's
// state from the cell's options, a key change reaching the cell at once and
// the grid as WM_COMMAND, an unchecked cell showing its text, and the
// value read back from an unchecked editor.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "GridEditFixture.h"
#include "platform/afxwin/CWinThread.h"
#include "platform/base/Locale.h"
#include "toolkit/controls/KTSpinButtonCtrl.h"
#include "toolkit/controls/datetime/KTGridDateTimeCtrl.h"
#include "toolkit/grid/KTGridDateTimeItem.h"

namespace kt_grid_datetime_editor_test {

using namespace gridtest;

// A grid that counts the change notifications of its children.
class CommandGrid : public CKTGridCtrl {
public:
    int commands = 0;
    HWND lastSender = nullptr;
    // Runs when WM_APP arrives (posted before a popup's loop starts).
    std::function<void()> onApp;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP && onApp) {
            const std::function<void()> hook = std::move(onApp);
            onApp = nullptr;
            hook();
            return 0;
        }
        // Change notifications only (code 0): the editor's BS_NOTIFY also reports its focus.
        if (message == WM_COMMAND && lParam != 0 && HIWORD(wParam) == 0) {
            ++commands;
            lastSender = reinterpret_cast<HWND>(lParam);
        }
        return CKTGridCtrl::WindowProc(message, wParam, lParam);
    }
};

using Edit = EditingGrid<CommandGrid>;

// 15 March 2024 09:30.
constexpr double kMarch15 = 45366.395833333336;

CKTGridDateTimeItem* PutDateCell(Edit& e, DWORD options)
{
    auto* item = new CKTGridDateTimeItem(kMarch15, 0, options);
    e.grid.GetRowById(1)->ReplaceItem(1, item);
    e.grid.AdjustLayout();
    return item;
}

CKTGridDateTimeCtrl* StartEdit(Edit& e)
{
    e.Current(1, 1);
    e.grid.SetBeginEditReason(0x400, FALSE, FALSE);
    EXPECT_TRUE(e.grid.EditItem(e.grid.GetCurrentRow(), nullptr));
    e.Pump();
    return dynamic_cast<CKTGridDateTimeCtrl*>(e.Editor());
}

TEST(GridDateTimeEditor, StateComesFromTheOptionsWithoutTheSpin)
{
    ResetLocaleOverrides();
    struct Case {
        const char* what;
        DWORD options;
        int state;  // the editor's state bits under the mask
    } cases[] = {
        {"date", 0x2, CKTDateTimeCtrl::kShowDate | CKTDateTimeCtrl::kShowDropButton},
        {"time with seconds", 0x4 | 0x100,
         CKTDateTimeCtrl::kShowTime | CKTDateTimeCtrl::kClockFromLocale | CKTDateTimeCtrl::kShowSeconds},
        {"both with a check box and the list", 0x2 | 0x4 | 0x8 | 0x200,
         CKTDateTimeCtrl::kShowDate | CKTDateTimeCtrl::kShowDropButton | CKTDateTimeCtrl::kShowTime |
             CKTDateTimeCtrl::kClockFromLocale | CKTDateTimeCtrl::kShowCheckBox | CKTDateTimeCtrl::kDropDownList},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Edit e;
        PutDateCell(e, c.options);
        CKTGridDateTimeCtrl* editor = StartEdit(e);
        ASSERT_NE(nullptr, editor);
        const int mask = 959;
        EXPECT_EQ(c.state, editor->GetState() & mask & ~CKTDateTimeCtrl::kClock24);
        EXPECT_EQ(0, editor->GetState() & CKTDateTimeCtrl::kShowSpin);
        EXPECT_TRUE(editor->GetSpin() == nullptr || !editor->GetSpin()->IsWindowVisible());
        EXPECT_TRUE(editor->IsChecked());
        EXPECT_EQ(1, editor->GetDlgCtrlID());
        EXPECT_EQ(CWnd::GetFocus(), editor);
        EXPECT_EQ(kMarch15, editor->GetValue().m_dt);
    }
}

TEST(GridDateTimeEditor, AKeyChangeReachesTheCellAtOnceAndTheGrid)
{
    ResetLocaleOverrides();
    Edit e;
    CKTGridDateTimeItem* item = PutDateCell(e, 0x2 | 0x4);
    CKTGridDateTimeCtrl* editor = StartEdit(e);
    ASSERT_NE(nullptr, editor);
    e.notes.clear();
    const int day = [&] {
        for (int i = 0; i < editor->GetPartCount(); ++i)
            if (editor->GetPartKind(i) == CKTDateTimeCtrl::kPartDay) return i;
        return -1;
    }();
    editor->SelectPart(day);
    e.Key(VK_UP);
    EXPECT_EQ(COleDateTime(2024, 3, 16, 9, 30, 0).m_dt, item->GetValue().date);
    EXPECT_EQ(1, e.grid.commands);
    EXPECT_EQ(editor->GetSafeHwnd(), e.grid.lastSender);
    EXPECT_TRUE(e.grid.IsRowInEditMode(e.grid.GetRowById(1))) << "the edit goes on";
    e.Key(VK_RETURN);
    EXPECT_FALSE(e.grid.IsRowInEditMode(e.grid.GetRowById(1)));
    EXPECT_EQ(COleDateTime(2024, 3, 16, 9, 30, 0).m_dt, item->GetValue().date);
}

TEST(GridDateTimeEditor, UncheckedCellShowsItsTextAndKeepsItsDate)
{
    ResetLocaleOverrides();
    Edit e;
    CKTGridDateTimeItem* item = PutDateCell(e, 0x2 | 0x8);
    item->SetChecked(FALSE);
    CKTGridDateTimeCtrl* editor = StartEdit(e);
    ASSERT_NE(nullptr, editor);
    EXPECT_FALSE(editor->IsChecked());
    EXPECT_TRUE(editor->HasCheckBoxPart());
    CString expected = item->GetLabel();
    EXPECT_FALSE(expected.IsEmpty());
    // What the editor paints in place of its parts.
    EXPECT_STREQ(expected.GetString(), editor->GetUncheckedText().GetString());
    e.Key(VK_SPACE);
    EXPECT_TRUE(editor->IsChecked());
    EXPECT_TRUE(item->IsChecked()) << "the check reached the cell";
    EXPECT_EQ(COleDateTime(2024, 3, 15, 0, 0, 0).m_dt, item->GetValue().date) << "a date-only editor drops the time";
}

TEST(GridDateTimeEditor, AListChoiceConfirmedWithEnterEndsTheEditWithSaving)
{
    ResetLocaleOverrides();
    // The list popup runs its loop on the thread object.
    std::unique_ptr<CWinThread> thread = AfxGetThread() == nullptr ? std::make_unique<CWinThread>() : nullptr;
    Edit e;
    CKTGridDateTimeItem* item = PutDateCell(e, 0x2 | 0x4 | 0x200);
    CKTGridDateTimeCtrl* editor = StartEdit(e);
    ASSERT_NE(nullptr, editor);
    ASSERT_TRUE(editor->GetState() & CKTDateTimeCtrl::kDropDownList);
    bool open = false;
    e.grid.onApp = [&] {
        open = item->IsEditorPopupOpen() != FALSE;
        marlevo::testkit::PressKey(VK_DOWN);  // the first column of the date page: one month on
        marlevo::testkit::PressKey(VK_RETURN);
    };
    e.grid.PostMessage(WM_APP);
    MSG altDown{editor->GetSafeHwnd(), WM_SYSKEYDOWN, VK_DOWN, LPARAM(1) << 29, 0, {0, 0}};
    EXPECT_TRUE(editor->PreTranslateMessage(&altDown));
    e.Pump();
    EXPECT_TRUE(open);
    EXPECT_FALSE(e.grid.IsRowInEditMode(e.grid.GetRowById(1))) << "the edit ended";
    EXPECT_EQ(COleDateTime(2024, 4, 15, 9, 30, 0).m_dt, item->GetValue().date);
}

}  // namespace kt_grid_datetime_editor_test
