// A column's filter popup: the value list filled from the column's values
// and its record, what OK stores, the select-all entry following the
// checks, the search box, the hand-over of keys and the wheel, the popup
// closed before the grid or its record goes, and its picture.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GridPaintFixture.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/grid/KTGridFilter.h"
#include "toolkit/grid/KTGridFilterPopupMenu.h"
#include "toolkit/themes/KTVisualManager2003.h"

using namespace gridtest;
using marlevo::testkit::PumpAppUntilIdle;
namespace script = marlevo::testkit;

namespace grid_filter_popup {

// Column A reads a, b, c, a (and B the row numbers) in a 320 x 240 window.
struct Popup : Painted<CKTGridCtrl> {
    // The value a appears twice, so the tests also see that the value list shows each value once.
    // The row data count up from 0 in the order of the texts.
    explicit Popup(std::vector<const char*> texts = {"a", "b", "c", "a"}) : Painted<CKTGridCtrl>(0, TRUE, 320, 240)
    {
        int data = 0;
        for (const char* text : texts) AppendText(grid, data++, text);
        grid.AdjustLayout();
    }
    // GetColumnInfo creates the record if the column has none, which lets a test fill it before
    // the popup opens. In single-column mode that creation removes the record of another column.
    DAVI_FILTER_COLUMN_INFO* Record() { return grid.GetFilter()->GetColumnInfo(0); }
    // Opens the popup for column 0 and returns its list dialog. The reference belongs to the
    // popup, so it must not be used once the popup has closed, for instance after Ok.
    CKTGridFilterListDlg& Open()
    {
        CStringList none;
        EXPECT_TRUE(grid.ShowFilterPopupMenu(nullptr, 0, 0, nullptr, none, CPoint(-1, -1)));
        PumpAppUntilIdle();
        EXPECT_NE(grid.GetFilterPopup(), nullptr);
        return grid.GetFilterPopup()->GetListDialog();
    }
    // Gives each entry as its check state, a colon and its text: "0:b" is unchecked, "1:a"
    // checked, and "2:(Select All)" is the mixed state when some but not all values are checked.
    std::vector<std::string> Entries(CKTGridFilterListDlg& dialog)
    {
        std::vector<std::string> entries;
        CKTCheckListBox& list = dialog.GetValueList();
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetText(i, text);
            entries.push_back(std::to_string(list.GetCheck(i)) + ":" + text.GetString());
        }
        return entries;
    }
    std::vector<std::string> Stored()
    {
        std::vector<std::string> stored;
        for (POSITION p = Record()->lstValues.GetHeadPosition(); p != nullptr;)
            stored.push_back(Record()->lstValues.GetNext(p).GetString());
        return stored;
    }
    void Ok(CKTGridFilterListDlg& dialog)
    {
        // Sends the command that a click on OK sends. The popup is gone after the pump, so callers
        // look at the record and no longer at the dialog.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        PumpAppUntilIdle();
    }
};

TEST(GridFilterPopup, TheListAndWhatOkStores)
{
    struct Case {
        const char* name;
        std::vector<const char*> texts;
        BOOL all;
        std::vector<const char*> checked;
        std::vector<std::string> entries;
        BOOL okEnabled;
        BOOL allAfter;
        std::vector<std::string> stored;
    };
    // With every value checked nothing is stored and bAll stays TRUE; a partial choice stores its
    // values and clears bAll. A column without values leaves OK disabled, so that case ends before
    // the stored values are compared.
    const Case cases[] = {
        {"no values", {}, TRUE, {}, {"1:(Select All)"}, FALSE, TRUE, {}},
        {"all values", {"a", "b", "c", "a"}, TRUE, {}, {"1:(Select All)", "1:a", "1:b", "1:c"}, TRUE, TRUE, {}},
        {"a and c of a, b, c", {"b", "a", "c"}, FALSE, {"a", "c"}, {"2:(Select All)", "1:a", "0:b", "1:c"}, TRUE, FALSE,
         {"a", "c"}},
    };
    for (const Case& c : cases) {
        Popup p(c.texts);
        // The record is filled before Open because the list takes its checks from it on opening.
        p.Record()->bAll = c.all;
        for (const char* value : c.checked) p.Record()->lstValues.AddTail(value);
        CKTGridFilterListDlg& dialog = p.Open();
        EXPECT_EQ(p.Entries(dialog), c.entries) << c.name;
        EXPECT_EQ(dialog.GetOkButton().IsWindowEnabled(), c.okEnabled) << c.name;
        if (!c.okEnabled) continue;
        p.Ok(dialog);
        EXPECT_EQ(p.Record()->bAll, c.allAfter) << c.name;
        EXPECT_EQ(p.Stored(), c.stored) << c.name;
        EXPECT_EQ(p.grid.GetFilterPopup(), nullptr) << c.name << ": closed";
    }
}

TEST(GridFilterPopup, ASearchStoresExactlyTheShownValues)
{
    Popup p({"b", "B2", "ab", "c"});
    CKTGridFilterListDlg& dialog = p.Open();
    // The search ignores case and the blanks around the text, so it finds B2, ab and b but not c.
    // The select-all entry still quotes the text as it was entered, blanks included.
    dialog.GetSearchBox().SetWindowText("  B ");
    PumpAppUntilIdle();
    // The column's values in byte order: B2 before ab.
    EXPECT_EQ(p.Entries(dialog), (std::vector<std::string>{"1:(Select All: '  B ')", "1:B2", "1:ab", "1:b"}));
    p.Ok(dialog);
    // Although the select-all entry is checked, it covers just the values shown. The record must
    // therefore name the three found values, as bAll would let c through as well.
    EXPECT_FALSE(p.Record()->bAll);
    EXPECT_EQ(p.Stored(), (std::vector<std::string>{"B2", "ab", "b"}));
    // Applied: the grid hides the rows whose value is not stored.
    p.grid.m_bColumnFilter = TRUE;
    PumpAppUntilIdle();
    // Row 3 reads c, which was not stored, and is hidden; row 0 reads b and stays.
    EXPECT_TRUE(p.grid.IsRowFilteredOut(p.grid.GetRowById(3)));
    EXPECT_FALSE(p.grid.IsRowFilteredOut(p.grid.GetRowById(0)));
}

TEST(GridFilterPopup, TheSelectAllEntryFollowsTheChecks)
{
    Popup p;
    CKTGridFilterListDlg& dialog = p.Open();
    CKTCheckListBox& list = dialog.GetValueList();
    // Setting a check by code sends no notification, so the helper selects the entry, sets its
    // state and then sends the message a user's click would cause. The selection comes first, so
    // that the dialog finds the changed entry selected.
    auto toggle = [&](int index, int state) {
        list.SetCurSel(index);
        list.SetCheck(index, state);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CKTGridFilterListDlg::kValuesId, CKTCheckListBox::kCheckChange),
                           reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
    };
    // Entry 0 is the select-all entry: unchecking it unchecks the values, and with nothing checked
    // OK is disabled.
    toggle(0, 0);
    EXPECT_EQ(p.Entries(dialog), (std::vector<std::string>{"0:(Select All)", "0:a", "0:b", "0:c"}));
    EXPECT_FALSE(dialog.GetOkButton().IsWindowEnabled());
    // One checked value of three turns the select-all entry to its mixed state 2 and makes OK
    // available again.
    toggle(2, 1);
    EXPECT_EQ(p.Entries(dialog), (std::vector<std::string>{"2:(Select All)", "0:a", "1:b", "0:c"}));
    EXPECT_TRUE(dialog.GetOkButton().IsWindowEnabled());
}

TEST(GridFilterPopup, TheWheelOverTheListScrollsItAndUpInTheSearchBoxGoesToTheMenu)
{
    std::vector<const char*> many;
    std::vector<std::string> storage;
    // The strings are all stored before the loop below takes their pointers, because a growing
    // vector moves its strings and would leave earlier pointers dangling. Numbers from 100 to 129
    // have the same length, so byte order is also number order.
    for (int i = 0; i < 30; ++i) storage.push_back("value " + std::to_string(100 + i));
    for (const std::string& s : storage) many.push_back(s.c_str());
    Popup p(many);
    CKTGridFilterListDlg& dialog = p.Open();
    CKTCheckListBox& list = dialog.GetValueList();
    ASSERT_EQ(::GetFocus(), dialog.GetSearchBox().GetSafeHwnd());
    CRect rect;
    list.GetWindowRect(rect);
    // The focus is in the search box while the pointer is over the list, so this shows that the
    // wheel goes by the pointer. A negative delta scrolls down.
    script::WheelAt(rect.CenterPoint(), -WHEEL_DELTA);
    PumpAppUntilIdle();
    EXPECT_GT(list.GetTopIndex(), 0) << "the list scrolled under the wheel";
    script::PressKey(VK_UP);
    PumpAppUntilIdle();
    EXPECT_NE(::GetFocus(), dialog.GetSearchBox().GetSafeHwnd()) << "the focus went to the menu";
}

TEST(GridFilterPopup, DownOrTabOnCancelGoesToTheMenuAndTabFromTheMenuBackToTheList)
{
    // Each key gets a popup of its own, since the first round leaves the focus and the menu in a
    // changed state.
    for (UINT key : {UINT(VK_DOWN), UINT(VK_TAB)}) {
        SCOPED_TRACE(key);
        Popup p;
        CKTGridFilterListDlg& dialog = p.Open();
        CKTPopupMenuBar* bar = p.grid.GetFilterPopup()->GetMenuBar();
        CWnd* cancel = dialog.GetDlgItem(IDCANCEL);
        ASSERT_NE(cancel, nullptr);
        cancel->SetFocus();
        PumpAppUntilIdle();
        script::PressKey(static_cast<BYTE>(key));
        PumpAppUntilIdle();
        // The menu is the window that contains the dialog, so it is found as the dialog's parent.
        EXPECT_EQ(::GetFocus(), dialog.GetParent()->GetSafeHwnd()) << "the focus went to the menu";
        script::PressKey(VK_TAB);
        PumpAppUntilIdle();
        // Any control inside the dialog will do here; which one takes the focus is left open.
        EXPECT_TRUE(::IsChild(dialog.GetSafeHwnd(), ::GetFocus())) << "Tab from the menu goes back into the list";
        EXPECT_EQ(bar->GetHot(), -1) << "no menu row stays hot";
    }
}

TEST(GridFilterPopup, TheListDialogsControlsFollowItsSize)
{
    Popup p;
    CKTGridFilterListDlg& dialog = p.Open();
    // Places are taken relative to the dialog's client area, so they stay comparable even if the
    // popup itself should move.
    auto placeOf = [&](CWnd& control) {
        CRect rect;
        control.GetWindowRect(rect);
        dialog.ScreenToClient(rect);
        return rect;
    };
    const CRect search = placeOf(dialog.GetSearchBox()), list = placeOf(dialog.GetValueList());
    const CRect ok = placeOf(dialog.GetOkButton()), cancel = placeOf(*dialog.GetDlgItem(IDCANCEL));
    CRect window, client;
    dialog.GetWindowRect(window);
    dialog.GetClientRect(client);
    dialog.SetWindowPos(nullptr, 0, 0, window.Width() + 40, window.Height() + 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpAppUntilIdle();
    CRect grown;
    dialog.GetClientRect(grown);
    // The growth is taken from the client areas instead of the 40 and 30 asked for, so that the
    // expected places follow what the dialog really got. The assertions below rule out a resize
    // that hardly happened.
    const int dx = grown.Width() - client.Width(), dy = grown.Height() - client.Height();
    ASSERT_GT(dx, 30);
    ASSERT_GT(dy, 20);
    struct Case {
        const char* name;
        CRect before, after, expected;
    };
    // Each control follows in its own way: for a growth of 40 by 30 the search box's right edge
    // moves by 40, the list's right and bottom edges by 40 and 30, and the two buttons move as a
    // whole by both.
    const Case cases[] = {
        {"the search box widens", search, placeOf(dialog.GetSearchBox()),
         CRect(search.left, search.top, search.right + dx, search.bottom)},
        {"the list grows both ways", list, placeOf(dialog.GetValueList()),
         CRect(list.left, list.top, list.right + dx, list.bottom + dy)},
        {"OK keeps to the corner", ok, placeOf(dialog.GetOkButton()), CRect(ok) + CPoint(dx, dy)},
        {"Cancel keeps to the corner", cancel, placeOf(*dialog.GetDlgItem(IDCANCEL)), CRect(cancel) + CPoint(dx, dy)},
    };
    // The layout keeps its places in dialog units: a pixel may round away.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.after.left, c.expected.left, 1);
        EXPECT_NEAR(c.after.top, c.expected.top, 1);
        EXPECT_NEAR(c.after.right, c.expected.right, 1);
        EXPECT_NEAR(c.after.bottom, c.expected.bottom, 1);
        EXPECT_NE(c.after, c.before) << "it followed";
    }
}

TEST(GridFilterPopup, TheGridClosesItsPopupBeforeTheRecordOrTheGridGoes)
{
    {
        Popup p;
        // In single-column mode opening column 1 deletes the record of column 0, which the first
        // popup is still showing; that popup has to close first.
        p.grid.GetFilter()->m_bSingleColumn = TRUE;
        p.Open();
        CKTGridFilterPopupMenu* first = p.grid.GetFilterPopup();
        // The window handle is kept rather than the object, because IsWindow can be asked about a
        // handle whose window is gone, while the popup object may no longer exist.
        const HWND window = first->GetSafeHwnd();
        CStringList none;
        ASSERT_TRUE(p.grid.ShowFilterPopupMenu(nullptr, 1, 1, nullptr, none, CPoint(-1, -1)));
        PumpAppUntilIdle();
        EXPECT_FALSE(::IsWindow(window)) << "closed before column 0's record was deleted";
        EXPECT_EQ(p.grid.GetFilter()->FindColumnInfo(0), nullptr);
    }
    Popup p;
    p.Open();
    const HWND window = p.grid.GetFilterPopup()->GetSafeHwnd();
    p.grid.DestroyWindow();
    PumpAppUntilIdle();
    EXPECT_FALSE(::IsWindow(window)) << "closed with the grid";
}

TEST(GridFilterPopup, AnOwnersRequestThatDeletesThePopupsRecordClosesThePopup)
{
    // These requests go straight to the filter and not through the grid, so the popup must learn
    // of its record's end from the filter's side.
    struct Case {
        const char* what;
        std::function<void(CKTGridFilter&)> request;
    } cases[] = {
        {"another column's record in single-column mode", [](CKTGridFilter& f) { f.GetColumnInfo(1); }},
        {"the record removed", [](CKTGridFilter& f) { f.RemoveColumnInfo(0); }},
        {"every record removed", [](CKTGridFilter& f) { f.RemoveAll(); }},
    };
    for (const Case& c : cases) {
        Popup p;
        // The first request depends on this mode; the other two remove the record themselves.
        p.grid.GetFilter()->m_bSingleColumn = TRUE;
        p.Open();
        const HWND window = p.grid.GetFilterPopup()->GetSafeHwnd();
        c.request(*p.grid.GetFilter());
        PumpAppUntilIdle();
        EXPECT_FALSE(::IsWindow(window)) << c.what;
        // The grid's own pointer must be cleared too, as otherwise it would go on pointing at a
        // closed popup.
        EXPECT_EQ(p.grid.GetFilterPopup(), nullptr) << c.what;
    }
    Popup p;
    p.Open();
    const HWND window = p.grid.GetFilterPopup()->GetSafeHwnd();
    // Without single-column mode the record of column 0 survives the new one, so there is no
    // reason to close.
    p.grid.GetFilter()->GetColumnInfo(1);
    PumpAppUntilIdle();
    EXPECT_TRUE(::IsWindow(window)) << "a record of another column leaves the popup open";
    p.grid.CloseFilterPopup();
    PumpAppUntilIdle();
}

void ExpectPopupPicture(CRuntimeClass* look, const std::string& name)
{
    SCOPED_TRACE(name);
    CKTVisualManager::SetDefaultManager(look);
    KTRebuildGlobalDataForTest();
    {
        // The repeated "pid 256" gives one entry. With "pid 257" alone stored, the picture shows
        // checked and unchecked values together with the mixed select-all entry.
        Popup p({"pid 256", "pid 257", "pid 4096", "pid 256"});
        p.Record()->bAll = FALSE;
        p.Record()->lstValues.AddTail("pid 257");
        p.Open();
        PumpAppUntilIdle();
        EXPECT_TRUE(gridtest::ScreenMatchesGolden(320, 240, name));
        // The popup is closed and its messages handled while the look is still set; the look and
        // the global data are put back after the grid has gone as well.
        p.grid.CloseFilterPopup();
        PumpAppUntilIdle();
    }
    CKTVisualManager::SetDefaultManager(nullptr);
    KTRebuildGlobalDataForTest();
}

TEST(GridFilterPopupPicture, ThePopupWithItsValueList)
{
    ExpectPopupPicture(nullptr, "grid_filter_popup_base");
    ExpectPopupPicture(RUNTIME_CLASS(CKTVisualManager2003), "grid_filter_popup_office2003");
}

}  // namespace grid_filter_popup
