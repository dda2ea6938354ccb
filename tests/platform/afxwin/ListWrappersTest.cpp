// The list box, combo box and scroll bar wrappers: owner-draw requests reach
// the right object through the parent's reflection, and text getters size
// themselves from the length queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <afx.h>

#include "platform/testkit/MessageSpy.h"

namespace {

// Records the owner-draw requests that reach it.
template <class Base>
class RecordingOwnerDraw : public Base {
public:
    // Requests are kept in arrival order. Comparisons leave no entry, so an expected list does not
    // depend on how many of them a sort makes.
    std::vector<std::string> calls;
    void DrawItem(LPDRAWITEMSTRUCT item) override { calls.push_back("draw " + std::to_string(int(item->itemID))); }
    void MeasureItem(LPMEASUREITEMSTRUCT item) override
    {
        calls.push_back("measure " + std::to_string(int(item->itemID)));
        item->itemHeight = 18;
    }
    // Compares the two item data values as unsigned numbers, not as text: 10 against 30 gives -1,
    // so 10 sorts first. Subtracting them instead would wrap around for the smaller one.
    int CompareItem(LPCOMPAREITEMSTRUCT item) override
    {
        return item->itemData1 < item->itemData2 ? -1 : item->itemData1 > item->itemData2 ? 1 : 0;
    }
    void DeleteItem(LPDELETEITEMSTRUCT item) override { calls.push_back("delete " + std::to_string(item->itemData)); }
};

// Member order matters: the desktop and the class registration exist before the constructor body
// creates the parent, and the parent goes before them on teardown.
struct WrapperFixture {
    WrapperFixture()
    {
        parent.CreateEx(0, marlevo::testkit::MessageSpy::ClassName(), "parent", WS_POPUP | WS_VISIBLE, 0, 0, 220, 200,
                        nullptr, nullptr);
    }
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;  // registers the parent's class
    CWnd parent;
};

}  // namespace

TEST(ListWrappers, AnOwnerDrawnListBoxGetsItsRequestsThroughReflection)
{
    WrapperFixture f;
    RecordingOwnerDraw<CListBox> list;
    // Without LBS_HASSTRINGS the list keeps only the 32- or 64-bit value handed to AddString, and
    // LBS_SORT then has to ask the owner to order the items.
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_SORT | LBS_NOINTEGRALHEIGHT,
                            CRect(5, 5, 120, 100), &f.parent, 40));
    EXPECT_EQ(list.GetItemHeight(0), 18);
    // The numbers travel as pointers but are never read as text; each becomes the item data that
    // CompareItem and DeleteItem see.
    for (DWORD_PTR data : {30u, 10u, 20u})
        list.AddString(reinterpret_cast<LPCSTR>(data));
    EXPECT_EQ(list.GetItemData(0), 10u) << "sorted by CompareItem";
    list.RedrawWindow();
    // After sorting the order is 10, 20, 30, so index 2 is the item with data 30.
    list.DeleteString(2);
    // Fixed-height items are measured once for the whole list. Three rows of 18 take 54 of the 95
    // pixels of height, so all three are drawn.
    EXPECT_EQ(list.calls, (std::vector<std::string>{"measure 0", "draw 0", "draw 1", "draw 2", "delete 30"}));
}

TEST(ListWrappers, TextGettersAreSizedFromTheLength)
{
    WrapperFixture f;
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(5, 5, 120, 100), &f.parent, 41));
    // 500 letters and three further bytes make 503, so a getter with a small fixed buffer would
    // cut the text.
    const std::string longText = std::string(500, 'q') + "\xE2\x82\xAC";
    list.AddString(longText.c_str());
    CString text;
    list.GetText(0, text);
    EXPECT_EQ(std::string(text.GetString()), longText);
    // Only index 0 exists. The string still holds the long text from the call before, so a failed
    // read has to empty it.
    list.GetText(5, text);
    EXPECT_TRUE(text.IsEmpty());
    BOOL outside = FALSE;
    EXPECT_EQ(list.ItemFromPoint(CPoint(3, 3), outside), 0u);
    EXPECT_FALSE(outside);

    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(5, 110, 120, 190), &f.parent, 42));
    combo.AddString(longText.c_str());
    combo.GetLBText(0, text);
    EXPECT_EQ(std::string(text.GetString()), longText);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    EXPECT_TRUE(combo.GetComboBoxInfo(&info));
    EXPECT_EQ(info.hwndCombo, combo.m_hWnd);
}

TEST(ListWrappers, ComboListRequestsReachTheListObjectElseTheCombo)
{
    WrapperFixture f;
    RecordingOwnerDraw<CComboBox> combo;
    // CBS_HASSTRINGS makes the combo store real text, unlike the list box above.
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                             CRect(5, 5, 120, 120), &f.parent, 43));
    combo.AddString("one");
    combo.AddString("two");
    // The list window has to be open, or the UpdateWindow below would have nothing to paint.
    combo.ShowDropDown(TRUE);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(combo.GetComboBoxInfo(&info));
    ::UpdateWindow(info.hwndList);
    EXPECT_EQ(std::count(combo.calls.begin(), combo.calls.end(), "draw 1"), 1) << "no list object: the combo draws";

    RecordingOwnerDraw<CListBox> listObject;
    ASSERT_TRUE(listObject.SubclassWindow(info.hwndList));
    combo.calls.clear();
    ::InvalidateRect(info.hwndList, nullptr, TRUE);
    ::UpdateWindow(info.hwndList);
    EXPECT_TRUE(combo.calls.empty());
    EXPECT_EQ(listObject.calls, (std::vector<std::string>{"draw 0", "draw 1"})) << "the subclassing object draws";
    combo.ShowDropDown(FALSE);
    // The list window belongs to the combo, so it is detached before listObject goes out of scope.
    listObject.UnsubclassWindow();
}

TEST(ListWrappers, ScrollBarWrapperKeepsTheControlsState)
{
    WrapperFixture f;
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(5, 5, 150, 22), &f.parent, 44));
    bar.SetScrollRange(0, 100);
    SCROLLINFO page{};
    // Only the page is set, so the range 0 to 100 stays as it was.
    page.fMask = SIF_PAGE;
    page.nPage = 10;
    EXPECT_TRUE(bar.SetScrollInfo(&page));
    // The last reachable position is maximum - page + 1, here 100 - 10 + 1 = 91.
    EXPECT_EQ(bar.GetScrollLimit(), 91);
    // The call returns the previous position, 0, and 200 is held to the limit of 91.
    EXPECT_EQ(bar.SetScrollPos(200), 0);
    EXPECT_EQ(bar.GetScrollPos(), 91);
    int minimum = -1, maximum = -1;
    bar.GetScrollRange(&minimum, &maximum);
    EXPECT_EQ(maximum, 100);
    SCROLLINFO info{};
    EXPECT_TRUE(bar.GetScrollInfo(&info));
    EXPECT_EQ(info.nPage, 10u);
    EXPECT_FALSE(bar.SetScrollInfo(nullptr));
}
