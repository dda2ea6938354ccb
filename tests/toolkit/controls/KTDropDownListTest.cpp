// The drop-down list: entry ids and indexes, the type-ahead search on the
// virtual clock, the highlighted words, the row-height rule, the menu
// sounds around its opening and scrolling to a chosen entry.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/controls/KTDropDownList.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTMenuSound.h"
#include "toolkit/toolbars/KTShadowWnd.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

using marlevo::testkit::HeadlessDesktop;

// An entry's id is -200 minus its position among all appended items, separators included, while an
// entry index skips separators. With apple, separator, banana the ids in use are -200 and -202,
// and banana has index 1. The leading separator uses up no id, since apple still gets -200.
TEST(KTDropDownListTest, EntriesCountTheirIdsWithSeparatorsAndTheirIndexesWithout)
{
    CKTDropDownList list;
    list.AddSeparator();
    EXPECT_EQ(list.GetCount(), 0) << "a first separator on an empty list adds nothing";
    list.AddString("apple");
    list.AddSeparator();
    list.AddString("banana");
    EXPECT_EQ(list.GetCount(), 3);
    // GetMenuItemID returns an unsigned value, so the cast to int is needed before comparing with
    // the negative ids.
    EXPECT_EQ(int(::GetMenuItemID(list.GetMenuHandle(), 0)), -200);
    EXPECT_EQ(int(::GetMenuItemID(list.GetMenuHandle(), 2)), -202) << "the third item appended";
    CString text = "unchanged";
    list.GetItemText(1, text);
    EXPECT_EQ(text, "banana");
    list.GetItemText(5, text);
    EXPECT_EQ(text, "banana") << "no entry: the output is left alone";
    EXPECT_EQ(list.CommandToIndex(-200), 0);
    EXPECT_EQ(list.CommandToIndex(-202), 1) << "banana: the third item, the second entry";
    // An id past the last item gives -1, the same answer as for "not found".
    EXPECT_EQ(list.CommandToIndex(-203), -1);
    // Choosing goes by command id, not by index: -202 is translated to entry 1 on the way, so the
    // separator must not be counted.
    list.OnChooseItem(UINT(-202));
    EXPECT_EQ(list.GetChosenIndex(), 1);
}

// Time moves only through AdvanceTime, so each pause is exact. Every key either extends the
// current search or starts a new one, depending on how long ago the previous key came.
TEST(KTDropDownListTest, TypeAheadRunsOnTheTickCount)
{
    HeadlessDesktop desktop;
    CKTDropDownList list;
    for (const char* text : {"apple", "bear", "bison", "cat"}) list.AddString(text);
    EXPECT_TRUE(list.TypeAhead('b'));
    EXPECT_EQ(list.GetCurSel(), 1);
    HeadlessDesktop::AdvanceTime(600);
    EXPECT_TRUE(list.TypeAhead('b')) << "b, b within a second: the next entry with b";
    EXPECT_EQ(list.GetCurSel(), 2);
    // This key comes 1200 ms after the first one but only 600 ms after the second, so the limit
    // runs from the last key and not from the start of the search. The repeated b has stepped from
    // bear to bison without spoiling the text, so e now makes "be" and goes back to bear.
    HeadlessDesktop::AdvanceTime(600);
    EXPECT_TRUE(list.TypeAhead('e')) << "still one search: 'be'";
    EXPECT_EQ(list.GetCurSel(), 1);
    HeadlessDesktop::AdvanceTime(1500);
    EXPECT_TRUE(list.TypeAhead('c')) << "a longer pause starts anew";
    EXPECT_EQ(list.GetSearchText(), "c");
    EXPECT_EQ(list.GetCurSel(), 3);
    HeadlessDesktop::AdvanceTime(1500);
    // The selection is on cat, the last entry, so apple can be found only by going on from the top
    // of the list.
    EXPECT_TRUE(list.TypeAhead('A')) << "the search wraps to the start, case ignored";
    EXPECT_EQ(list.GetCurSel(), 0);
    HeadlessDesktop::AdvanceTime(1500);
    // A key that matches nothing reports failure and leaves the selection on apple.
    EXPECT_FALSE(list.TypeAhead('z'));
    EXPECT_EQ(list.GetCurSel(), 0);
    // The search starts after the given index: bison at 2 begins with b itself, yet is not
    // returned, and only cat follows it. Passing -1 therefore searches from entry 0.
    EXPECT_EQ(list.FindItem(2, "b"), -1) << "FindItem does not wrap";
    EXPECT_EQ(list.FindItem(-1, "BI"), 2);
}

TEST(KTDropDownListTest, HighlightedWordsMarkTheFirstMatchOnly)
{
    // Drops the current visual manager first, so that the default colours checked at the end do
    // not depend on a look left by an earlier test.
    CKTVisualManager::DestroyCurrent();
    CKTDropDownList list;
    int start = 0, length = 0;
    CStringArray words;
    words.Add("NEWS");
    words.Add("bbc");
    // One real colour is enough for marking: the background is set here and the text colour is -1,
    // which stands for none.
    list.SetHighlightedWords(words, RGB(255, 255, 0), COLORREF(-1));
    // The order of the word list decides, not the position in the text: bbc would match at 0, but
    // NEWS is listed first and matches at 4.
    EXPECT_TRUE(list.FindHighlight("BBC News 24", start, length));
    EXPECT_EQ(start, 4) << "the first word of the list that matches, case ignored";
    EXPECT_EQ(length, 4);
    EXPECT_FALSE(list.FindHighlight("Sport", start, length));
    list.SetHighlightedWords(words, COLORREF(-1), COLORREF(-1));
    EXPECT_FALSE(list.FindHighlight("BBC News", start, length)) << "no colour, no marks";
    // 0xFF000000 is the value of CLR_DEFAULT and asks the list for its own colours. COLORREF holds
    // blue, green, red from the high byte down, so 0xACFBFD is a pale yellow with red 0xFD.
    list.SetHighlightedWords(words, COLORREF(0xFF000000), COLORREF(0xFF000000));
    EXPECT_EQ(list.GetHighlightBackground(), COLORREF(0xACFBFD));
    EXPECT_EQ(list.GetHighlightText(), COLORREF(0x1E1E1E));
}

// The space added to the font height is not a constant: 13 gains 2 and 20 gains 5. The second
// argument is a lower limit, so 13 with a limit of 18 gives 18, and a font height of 0 falls back
// to the limit.
TEST(KTDropDownListTest, RowHeightFollowsTheFont)
{
    EXPECT_EQ(CKTDropDownList::RowHeightForFont(13, 10), 15);
    EXPECT_EQ(CKTDropDownList::RowHeightForFont(20, 10), 25);
    EXPECT_EQ(CKTDropDownList::RowHeightForFont(13, 18), 18) << "never below the popup's own";
    EXPECT_EQ(CKTDropDownList::RowHeightForFont(0, 18), 18) << "without a font";
}

TEST(KTDropDownListTest, MenuSoundsAreAsTheyWereAfterAFailedOpening)
{
    // Both states are tried because code that simply switched the sounds back on after a failure
    // would pass with TRUE alone.
    for (const BOOL sounds : {TRUE, FALSE}) {
        EnableMenuSounds(sounds);
        auto* list = new CKTDropDownList;
        list->AddString("one");
        EXPECT_FALSE(list->ShowForOwner(CPoint(10, 10), nullptr)) << "no owner: no popup";
        EXPECT_EQ(MenuSoundsEnabled(), sounds);
        // After a failed opening the list has not deleted itself, so the caller still owns it. The
        // tests that do open a list must not delete it.
        delete list;
    }
    // The setting is global and the last round leaves it off, so it is switched on again for later
    // tests.
    EnableMenuSounds(TRUE);
}

}  // namespace

namespace {

// Opened for an edit on a themed dialog: the list is the dialog's active
// popup menu, the remembered selection is highlighted, and the sounds are
// as they were.
TEST(KTDropDownListTest, OpenedForAnEditOnADialogItIsTheDialogsActivePopup)
{
    controls_test::Stage stage(96, 300, 200);
    CKTDialog dialog;
    // A DLGTEMPLATE is followed by three variable parts: menu, window class and title. One zero
    // WORD for each means no menu, the default dialog class and an empty title, and the zeroed
    // header also gives a control count of 0.
    std::vector<BYTE> bytes(sizeof(DLGTEMPLATE) + 3 * sizeof(WORD), 0);
    auto* header = reinterpret_cast<DLGTEMPLATE*>(bytes.data());
    header->style = WS_POPUP | WS_VISIBLE;
    header->cx = 200;
    header->cy = 100;
    ASSERT_TRUE(dialog.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), &stage.Parent()));
    CWnd edit;
    ASSERT_TRUE(edit.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 150, 30), &dialog, 10));
    EnableMenuSounds(TRUE);
    auto* list = new CKTDropDownList(&edit);
    for (const char* text : {"apple", "bear", "bison"}) list->AddString(text);
    // Selected before any window exists; the list has to keep the index and apply it on opening.
    list->SelectItem(2);
    CRect rect;
    edit.GetWindowRect(rect);
    // The popup is asked for at the lower left corner of the edit, in screen coordinates as
    // GetWindowRect delivers them.
    ASSERT_TRUE(list->ShowForOwner(CPoint(rect.left, rect.bottom), nullptr));
    EXPECT_TRUE(MenuSoundsEnabled());
    EXPECT_EQ(CKTDlgImpl::GetActivePopupMenu(), list);
    EXPECT_EQ(list->GetCurSel(), 2);
    list->SelectItem(0);
    EXPECT_EQ(list->GetCurSel(), 0);
    list->DestroyWindow();  // the popup deletes itself
    marlevo::testkit::PumpUntilIdle();
    // The dialog goes only after the list is closed and its messages are handled, because the
    // list's owner is a child of this dialog.
    dialog.DestroyWindow();
}

// A chosen entry outside the rows shown scrolls to the top of the list;
// one in view leaves the list where it is.
TEST(KTDropDownListTest, SelectingAnEntryScrollsItIntoView)
{
    controls_test::Stage stage(96, 300, 200);
    auto* list = new CKTDropDownList(&stage.Parent());
    for (int i = 0; i < 40; ++i) {
        CString text;
        text.Format("entry %02d", i);
        list->AddString(text);
        // The separator follows entry 9, so from entry 10 on the button index is one higher than
        // the entry index; the lambda below corrects for this, and entry 30 is button 31.
        if (i == 9) list->AddSeparator();
    }
    // The limit has to be set before opening; it keeps 40 rows from fitting, which makes the list
    // scroll.
    list->m_iMaxHeight = 120;
    ASSERT_TRUE(list->ShowForOwner(CPoint(20, 20), nullptr));
    CKTPopupMenuBar* bar = list->GetMenuBar();
    ASSERT_TRUE(list->IsScrollable());
    // A row counts as shown only if it lies wholly inside the bar's client area; an empty
    // rectangle counts as not shown.
    auto shown = [&](int index) {
        CRect client;
        bar->GetClientRect(client);
        const CRect button = bar->GetButton(index < 10 ? index : index + 1)->Rect();
        return !button.IsRectEmpty() && button.top >= client.top && button.bottom <= client.bottom;
    };
    // Checks the starting position, without which the scrolling below would prove nothing.
    ASSERT_TRUE(shown(1));
    ASSERT_FALSE(shown(30));
    list->SelectItem(30);
    EXPECT_TRUE(shown(30));
    EXPECT_GT(bar->m_iOffset, 0);
    EXPECT_EQ(list->GetScrollBar().GetScrollPos(), bar->m_iOffset);
    EXPECT_EQ(list->GetCurSel(), 30);
    const int offset = bar->m_iOffset;
    // Entry 30 was just brought to the top, so 31 is right below it and already in view.
    list->SelectItem(31);
    EXPECT_EQ(bar->m_iOffset, offset) << "an entry in view moves nothing";
    list->SelectItem(2);
    EXPECT_TRUE(shown(2));
    // The offset counts rows, not pixels: entry 2 lies above the view, is scrolled to the top, and
    // two rows are then hidden before it.
    EXPECT_EQ(bar->m_iOffset, 2);
    list->DestroyWindow();  // the popup deletes itself
    marlevo::testkit::PumpUntilIdle();
}

// The chosen entry stands on the look's menu highlight, under text that
// reads on it; the other entries keep the list's face.
TEST(KTDropDownListTest, TheChosenEntryIsFilledWithTheHighlightInTheBaseLook)
{
    controls_test::Stage stage(96, 300, 200);
    const int animation = CKTPopupMenu::GetAnimationType();
    // Without animation the popup is fully drawn once its messages are handled, so the pixels can
    // be read at once. The setting is shared by all popup menus, hence the saved value put back at
    // the end.
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    auto* list = new CKTDropDownList(&stage.Parent());
    for (const char* text : {"apple", "bear", "bison"}) list->AddString(text);
    ASSERT_TRUE(list->ShowForOwner(CPoint(20, 20), nullptr));
    list->SelectItem(1);
    list->UpdateWindow();
    marlevo::testkit::PumpUntilIdle();
    CKTPopupMenuBar* bar = list->GetMenuBar();
    // Reads a pixel near the right end of the row, beyond the short text, so that it shows the
    // fill and not a letter. Button rectangles are in client coordinates and must be converted for
    // the desktop read.
    auto rowPixel = [&](int index) {
        CRect row = bar->GetButton(index)->Rect();
        bar->ClientToScreen(row);
        return HeadlessDesktop::Pixel(row.right - 4, row.CenterPoint().y);
    };
    EXPECT_EQ(rowPixel(1), KTGetGlobalData().clrHilite) << "the chosen entry";
    EXPECT_NE(rowPixel(0), KTGetGlobalData().clrHilite);
    EXPECT_NE(rowPixel(2), KTGetGlobalData().clrHilite);
    list->DestroyWindow();  // the popup deletes itself
    marlevo::testkit::PumpUntilIdle();
    CKTPopupMenu::SetAnimationType(animation);
}

}  // namespace

namespace {

// A list whose popup casts its shadow through a shadow window.
class CLayeredShadowList : public CKTDropDownList {
public:
    using CKTDropDownList::CKTDropDownList;
    BOOL HasLayeredShadow() const override { return TRUE; }
};

// A list that opens where it was asked keeps its shadow; one moved to fit
// the screen (asked for at the desktop's bottom edge) no longer
// stands by its owner and casts none.
TEST(KTDropDownListTest, AListMovedToFitTheScreenHasAnInactiveShadow)
{
    controls_test::Stage stage(96, 800, 600);
    // Skipping happens before any global setting is changed, so nothing has to be restored on this
    // path.
    if (KTGetGlobalData().pfnUpdateLayeredWindow == nullptr) GTEST_SKIP() << "no layered windows";
    // MenuShadows gives access to the setting itself, which is assigned through it below; the old
    // value is copied here first.
    const BOOL shadows = KTMenuOptions::MenuShadows();
    const int animation = CKTPopupMenu::GetAnimationType();
    KTMenuOptions::MenuShadows() = TRUE;
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    struct Row {
        CPoint asked;
        bool moved;
    };
    // At y 590 only ten pixels remain above the bottom of the 600 high stage, too few for four
    // entries, so the popup must move. At 40, 40 it fits as asked.
    for (const Row& row : {Row{CPoint(40, 40), false}, Row{CPoint(300, 590), true}}) {
        SCOPED_TRACE(testing::Message() << "moved " << row.moved);
        auto* list = new CLayeredShadowList(&stage.Parent());
        for (const char* text : {"apple", "bear", "bison", "cat"}) list->AddString(text);
        ASSERT_TRUE(list->ShowForOwner(row.asked, nullptr));
        marlevo::testkit::PumpUntilIdle();
        CRect window;
        list->GetWindowRect(window);
        EXPECT_EQ(window.TopLeft() != row.asked, row.moved) << window.left << "," << window.top;
        CKTShadowWnd* shadow = list->GetShadowWindow();
        ASSERT_NE(shadow, nullptr);
        EXPECT_EQ(shadow->GetActiveState(), row.moved ? 0 : 0xFF);
        // A point halfway into the shadow's depth, just right of the popup and at its middle
        // height, where an active shadow has to darken the stage.
        const CPoint strip(window.right + shadow->GetDepth() / 2, window.CenterPoint().y);
        const COLORREF cast = HeadlessDesktop::Pixel(strip.x, strip.y);
        // Flips the shadow to the opposite state and reads the same pixel again, so the comparison
        // needs no fixed colour. For the moved list the first reading is the bare one, for the
        // other list the second.
        shadow->SetActive(row.moved ? 0xFF : 0);
        const COLORREF other = HeadlessDesktop::Pixel(strip.x, strip.y);
        const COLORREF bare = row.moved ? cast : other, shaded = row.moved ? other : cast;
        EXPECT_LT(GetRValue(shaded), GetRValue(bare)) << "only the active shadow shades the stage";
        if (row.moved) {
            // Puts back the inactive state that the flip above changed, since the picture compared
            // below is of the list without a shadow.
            shadow->SetActive(0);
            // The picture includes a margin of 8 pixels on every side of the popup, hence 16 more
            // in width and height, so a shadow outside the window would show up in the comparison.
            marlevo::testkit::PixelCanvas canvas(window.Width() + 16, -(window.Height() + 16));
            HDC screen = ::GetDC(nullptr);
            ::BitBlt(canvas.dc(), 0, 0, window.Width() + 16, window.Height() + 16, screen, window.left - 8,
                     window.top - 8, SRCCOPY);
            ::ReleaseDC(nullptr, screen);
            EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
                canvas, controls_test::Golden("drop_down_list_moved_inactive_shadow"), 0, "moved list"));
        }
        list->DestroyWindow();  // the popup deletes itself
        marlevo::testkit::PumpUntilIdle();
    }
    KTMenuOptions::MenuShadows() = shadows;
    CKTPopupMenu::SetAnimationType(animation);
}

}  // namespace
