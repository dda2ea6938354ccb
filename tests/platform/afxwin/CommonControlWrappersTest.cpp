// The class library's common-control classes over their window classes, and
// the built-in "comctl32.dll" that the toolkit asks for its version.
#include <gtest/gtest.h>

#include <afxcmn.h>

#include "platform/base/DllVersion.h"
#include "platform/testkit/MessageSpy.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;

namespace {

// Sets up a desktop and a spied parent window wrapped in a CWnd. Tests declare it before their
// controls, so the controls are destroyed while the parent still exists.
struct WrapperFixture {
    WrapperFixture()
    {
        parentHwnd = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
        parent.Attach(parentHwnd);
    }
    ~WrapperFixture()
    {
        // Detached before the window is destroyed by handle, so the CWnd member does not keep a
        // dead handle for its destructor to act on.
        parent.Detach();
        DestroyWindow(parentHwnd);
    }
    // The order of the members matters: the desktop must exist before the spy creates a window on
    // it.
    HeadlessDesktop desktop{400, 300};
    MessageSpy spy;
    HWND parentHwnd = nullptr;
    CWnd parent;
};

}  // namespace

TEST(CommonControlWrappers, EachClassCreatesItsControlAndSpeaksItsMessages)
{
    WrapperFixture f;
    const CRect rect(10, 10, 150, 40);

    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, rect, &f.parent, 1));
    EXPECT_EQ(tabs.InsertItem(0, "One"), 0);
    EXPECT_EQ(tabs.InsertItem(1, "Two"), 1);
    // SetCurSel returns the previous selection. It is 0 because the first tab inserted became the
    // selected one.
    EXPECT_EQ(tabs.SetCurSel(1), 0);
    EXPECT_EQ(tabs.GetCurSel(), 1);
    EXPECT_TRUE(tabs.SetItemState(0, TCIS_HIGHLIGHTED, TCIS_HIGHLIGHTED));
    // Asks for two state bits and gets back only the one that is set, so the mask filters and does
    // not echo.
    EXPECT_EQ(tabs.GetItemState(0, TCIS_HIGHLIGHTED | TCIS_BUTTONPRESSED), DWORD(TCIS_HIGHLIGHTED));
    EXPECT_EQ(tabs.GetImageList(), nullptr);

    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | TBS_AUTOTICKS, rect, &f.parent, 2));
    slider.SetRange(0, 40, TRUE);
    slider.SetTicFreq(10);
    // A range of 0 to 40 with a tick every 10 gives ticks at 0, 10, 20, 30 and 40. The array
    // leaves out both ends and holds 10, 20 and 30, so index 2 is 30.
    EXPECT_EQ(slider.GetNumTics(), 5u);
    ASSERT_NE(slider.GetTicArray(), nullptr);
    EXPECT_EQ(slider.GetTicArray()[2], 30u);
    // A position beyond the range is clamped to its end, here 40.
    slider.SetPos(99);
    EXPECT_EQ(slider.GetPos(), 40);

    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD, rect, &f.parent, 3));
    progress.SetRange32(0, 500);
    int low = -1, high = -1;
    progress.GetRange(low, high);
    EXPECT_EQ(high, 500);
    // Both SetPos and OffsetPos return the position from before the call: 0, then 100. The bar
    // itself ends at 100 + 50 = 150.
    EXPECT_EQ(progress.SetPos(100), 0);
    EXPECT_EQ(progress.OffsetPos(50), 100);
    EXPECT_EQ(progress.GetPos(), 150);

    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_CHILD, CRect(0, 0, 16, 20), &f.parent, 4));
    spin.SetRange32(-5, 5);
    int lower = 0, upper = 0;
    spin.GetRange32(lower, upper);
    EXPECT_EQ(lower, -5);
    EXPECT_EQ(upper, 5);
    EXPECT_EQ(spin.SetPos32(3), 0);
    EXPECT_EQ(spin.GetPos32(), 3);
    EXPECT_EQ(spin.GetBuddy(), nullptr);

    CHeaderCtrl header;
    ASSERT_TRUE(header.Create(WS_CHILD, rect, &f.parent, 5));
    HDITEMA item{};
    // Only the width is marked valid, so the header ignores the other fields.
    item.mask = HDI_WIDTH;
    item.cxy = 40;
    EXPECT_EQ(header.InsertItem(0, &item), 0);
    EXPECT_EQ(header.InsertItem(1, &item), 1);
    // Each entry names the item shown at that place, so {1, 0} puts item 1 first. Item 0 then
    // begins after its 40 pixels, which is the left edge checked below.
    int order[2] = {1, 0};
    EXPECT_TRUE(header.SetOrderArray(2, order));
    EXPECT_EQ(header.OrderToIndex(0), 1);
    CRect itemRect;
    EXPECT_TRUE(header.GetItemRect(0, &itemRect));
    EXPECT_EQ(itemRect.left, 40);

    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&f.parent, TTS_ALWAYSTIP));
    // Two kinds of tool: one covers a whole window and is identified by its handle, the other
    // covers a rectangle inside the parent and is identified by the id 77.
    EXPECT_TRUE(tip.AddTool(&tabs, "The pages"));
    EXPECT_TRUE(tip.AddTool(&f.parent, "A corner", CRect(0, 0, 5, 5), 77));
    EXPECT_EQ(tip.GetToolCount(), 2);
    CString text;
    tip.GetText(text, &tabs);
    EXPECT_STREQ(text, "The pages") << "a window tool is named by the window";
    TOOLINFOA info{};
    // The point (2,2) lies within the 5 by 5 corner, so the rectangle tool is found.
    EXPECT_TRUE(tip.HitTest(&f.parent, CPoint(2, 2), &info));
    EXPECT_EQ(info.uId, 77u);
    tip.DelTool(&tabs);
    EXPECT_EQ(tip.GetToolCount(), 1);
    tip.SetDelayTime(TTDT_INITIAL, 250);
    EXPECT_EQ(tip.GetDelayTime(TTDT_INITIAL), 250);
    // A tooltip is a popup, so the parent it was created with becomes its owner.
    EXPECT_EQ(GetWindow(tip.GetSafeHwnd(), GW_OWNER), f.parentHwnd);

    EXPECT_EQ(SendMessageA(f.parentHwnd, WM_NOTIFYFORMAT, WPARAM(tabs.GetSafeHwnd()), NF_QUERY), NFR_ANSI)
        << "parents answer for ANSI notifications by default";
    for (CWnd* control : std::initializer_list<CWnd*>{&tabs, &slider, &progress, &spin, &header, &tip})
        control->DestroyWindow();
}

TEST(CommonControlWrappers, TheCommonControlsModuleIsThereFromTheStartAtVersion6_10)
{
    // The module is found without a LoadLibrary call, in capitals and without its extension.
    const HMODULE module = GetModuleHandleA("COMCTL32");
    ASSERT_NE(module, nullptr);
    using GetVersion = HRESULT (*)(DLLVERSIONINFO*);
    // The detour through void (*)() keeps compilers from warning about a cast between unrelated
    // function types.
    auto getVersion =
        reinterpret_cast<GetVersion>(reinterpret_cast<void (*)()>(GetProcAddress(module, "DllGetVersion")));
    ASSERT_NE(getVersion, nullptr);
    // The size field must be filled in first, as the structure's version is recognised by it.
    DLLVERSIONINFO version{sizeof version, 0, 0, 0, 0};
    EXPECT_EQ(getVersion(&version), S_OK);
    EXPECT_EQ(version.dwMajorVersion, 6u);
    EXPECT_EQ(version.dwMinorVersion, 10u);
    using InitEx = BOOL (*)(const INITCOMMONCONTROLSEX*);
    auto init = reinterpret_cast<InitEx>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "InitCommonControlsEx")));
    ASSERT_NE(init, nullptr);
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    EXPECT_TRUE(init(&classes));
    // One byte short: a size that does not match is refused, and so is a null pointer.
    INITCOMMONCONTROLSEX wrongSize{sizeof classes - 1, ICC_WIN95_CLASSES};
    EXPECT_FALSE(init(&wrongSize));
    EXPECT_FALSE(init(nullptr));
    InitCommonControls();
    // A profile that withholds the version export: callers take their old-version branches.
    WithholdExport("comctl32", "DllGetVersion");
    // Only the named export disappears; the module and its other exports can still be found.
    EXPECT_EQ(GetProcAddress(GetModuleHandleA("COMCTL32"), "DllGetVersion"), nullptr);
    EXPECT_NE(GetProcAddress(GetModuleHandleA("COMCTL32"), "InitCommonControlsEx"), nullptr);
    // The withheld export affects the whole process, so it must be undone or later tests would
    // miss DllGetVersion too.
    ResetSystemProfile();
    EXPECT_NE(GetProcAddress(GetModuleHandleA("COMCTL32"), "DllGetVersion"), nullptr);
    // A null instance looks up the system's classes, so this shows the controls are registered
    // without the test registering them.
    for (const char* name : {TOOLTIPS_CLASSA, TRACKBAR_CLASSA, PROGRESS_CLASSA, UPDOWN_CLASSA, WC_TABCONTROLA,
                             WC_HEADERA}) {
        WNDCLASSA windowClass{};
        EXPECT_TRUE(GetClassInfoA(nullptr, name, &windowClass)) << name;
    }
}

TEST(CommonControlWrappers, TreeListAndRichEditClassesSpeakTheirMessages)
{
    WrapperFixture f;
    CTreeCtrl tree;
    // TVS_CHECKBOXES is needed for the GetCheck and SetCheck calls further down.
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_CHECKBOXES, CRect(0, 0, 120, 100), &f.parent, 1));
    HTREEITEM root = tree.InsertItem("root");
    HTREEITEM child = tree.InsertItem("child", root);
    EXPECT_EQ(tree.GetCount(), 2u);
    EXPECT_EQ(tree.GetChildItem(root), child);
    EXPECT_EQ(tree.GetParentItem(child), root);
    EXPECT_TRUE(tree.ItemHasChildren(root));
    EXPECT_TRUE(tree.SetItemData(child, 42));
    EXPECT_EQ(tree.GetItemData(child), 42u);
    EXPECT_TRUE(tree.SetItemText(child, "renamed"));
    EXPECT_EQ(tree.GetItemText(child), CString("renamed"));
    EXPECT_FALSE(tree.GetCheck(child));
    EXPECT_TRUE(tree.SetCheck(child));
    EXPECT_TRUE(tree.GetCheck(child));
    EXPECT_TRUE(tree.SelectItem(child));
    EXPECT_EQ(tree.GetSelectedItem(), child);
    CRect rect;
    EXPECT_TRUE(tree.GetItemRect(child, &rect, TRUE));
    // Returns the colour that was set before, which is CLR_DEFAULT as long as none has been
    // chosen.
    EXPECT_EQ(tree.SetInsertMarkColor(RGB(1, 2, 3)), COLORREF(CLR_DEFAULT));
    EXPECT_EQ(tree.GetInsertMarkColor(), RGB(1, 2, 3));
    EXPECT_TRUE(tree.SetInsertMark(child, FALSE));
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_FALSE(tree.SetInsertMark(child)) << "the item is gone";
    EXPECT_EQ(tree.GetCount(), 0u);

    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 100), &f.parent, 2));
    EXPECT_EQ(list.InsertColumn(0, "Name", LVCFMT_LEFT, 80), 0);
    EXPECT_EQ(list.InsertColumn(1, "Value", LVCFMT_RIGHT, 60), 1);
    EXPECT_EQ(list.InsertItem(0, "a"), 0);
    EXPECT_EQ(list.InsertItem(1, "b"), 1);
    // Item 1, column 1: the second row's text under "Value". Column 0 holds the text given to
    // InsertItem.
    EXPECT_TRUE(list.SetItemText(1, 1, "sub"));
    EXPECT_EQ(list.GetItemText(1, 1), CString("sub"));
    EXPECT_TRUE(list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
    // The position is a cursor: GetNextSelectedItem returns the item it stands for and moves it
    // on. It becomes null here because only one item is selected.
    POSITION position = list.GetFirstSelectedItemPosition();
    EXPECT_EQ(list.GetNextSelectedItem(position), 1);
    EXPECT_EQ(position, nullptr);
    EXPECT_EQ(list.GetColumnWidth(1), 60);
    ASSERT_NE(list.GetHeaderCtrl(), nullptr);
    // In report view the list owns a header with one item for each column inserted.
    EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 2);
    EXPECT_EQ(list.GetView(), DWORD(LV_VIEW_DETAILS));
    EXPECT_EQ(list.GetHotItem(), -1);
    // Returns the previous hot item, -1 meaning none, while the next line reads the new one.
    EXPECT_EQ(list.SetHotItem(1), -1);
    EXPECT_EQ(list.GetHotItem(), 1);
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);

    CRichEditCtrl rich;
    ASSERT_TRUE(rich.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 120, 60), &f.parent, 3));
    // The text mode can be changed only while the control is empty, so this has to come before
    // SetWindowText.
    EXPECT_TRUE(rich.SetTextMode(TM_PLAINTEXT));
    rich.SetWindowText("hello world");
    // The end is exclusive: positions 6 up to 11 of "hello world" cover the five letters of
    // "world".
    rich.SetSel(6, 11);
    EXPECT_EQ(rich.GetSelText(), CString("world"));
    // TRUE makes the replacement undoable; with FALSE there would be nothing for the CanUndo and
    // Undo checks to find.
    rich.ReplaceSel("there", TRUE);
    EXPECT_TRUE(rich.CanUndo());
    EXPECT_TRUE(rich.Undo());
    CString text;
    rich.GetWindowText(text);
    EXPECT_EQ(text, CString("hello world"));
    EXPECT_TRUE(rich.Redo());
    // Returns the mask in force before, which is 0 for a new control: it reports no events until
    // asked.
    EXPECT_EQ(rich.SetEventMask(ENM_CHANGE), 0u);
    EXPECT_EQ(rich.GetEventMask(), DWORD(ENM_CHANGE));
}
