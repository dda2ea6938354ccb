// The class library's common-control classes over their window classes, and
// the built-in "comctl32.dll" that the toolkit asks for its version.
#include <gtest/gtest.h>

#include <afxcmn.h>

#include "platform/base/DllVersion.h"
#include "platform/testkit/MessageSpy.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;

namespace {

struct WrapperFixture {
    WrapperFixture()
    {
        parentHwnd = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
        parent.Attach(parentHwnd);
    }
    ~WrapperFixture()
    {
        parent.Detach();
        DestroyWindow(parentHwnd);
    }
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
    EXPECT_EQ(tabs.SetCurSel(1), 0);
    EXPECT_EQ(tabs.GetCurSel(), 1);
    EXPECT_TRUE(tabs.SetItemState(0, TCIS_HIGHLIGHTED, TCIS_HIGHLIGHTED));
    EXPECT_EQ(tabs.GetItemState(0, TCIS_HIGHLIGHTED | TCIS_BUTTONPRESSED), DWORD(TCIS_HIGHLIGHTED));
    EXPECT_EQ(tabs.GetImageList(), nullptr);

    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | TBS_AUTOTICKS, rect, &f.parent, 2));
    slider.SetRange(0, 40, TRUE);
    slider.SetTicFreq(10);
    EXPECT_EQ(slider.GetNumTics(), 5u);
    ASSERT_NE(slider.GetTicArray(), nullptr);
    EXPECT_EQ(slider.GetTicArray()[2], 30u);
    slider.SetPos(99);
    EXPECT_EQ(slider.GetPos(), 40);

    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD, rect, &f.parent, 3));
    progress.SetRange32(0, 500);
    int low = -1, high = -1;
    progress.GetRange(low, high);
    EXPECT_EQ(high, 500);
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
    item.mask = HDI_WIDTH;
    item.cxy = 40;
    EXPECT_EQ(header.InsertItem(0, &item), 0);
    EXPECT_EQ(header.InsertItem(1, &item), 1);
    int order[2] = {1, 0};
    EXPECT_TRUE(header.SetOrderArray(2, order));
    EXPECT_EQ(header.OrderToIndex(0), 1);
    CRect itemRect;
    EXPECT_TRUE(header.GetItemRect(0, &itemRect));
    EXPECT_EQ(itemRect.left, 40);

    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&f.parent, TTS_ALWAYSTIP));
    EXPECT_TRUE(tip.AddTool(&tabs, "The pages"));
    EXPECT_TRUE(tip.AddTool(&f.parent, "A corner", CRect(0, 0, 5, 5), 77));
    EXPECT_EQ(tip.GetToolCount(), 2);
    CString text;
    tip.GetText(text, &tabs);
    EXPECT_STREQ(text, "The pages") << "a window tool is named by the window";
    TOOLINFOA info{};
    EXPECT_TRUE(tip.HitTest(&f.parent, CPoint(2, 2), &info));
    EXPECT_EQ(info.uId, 77u);
    tip.DelTool(&tabs);
    EXPECT_EQ(tip.GetToolCount(), 1);
    tip.SetDelayTime(TTDT_INITIAL, 250);
    EXPECT_EQ(tip.GetDelayTime(TTDT_INITIAL), 250);
    EXPECT_EQ(GetWindow(tip.GetSafeHwnd(), GW_OWNER), f.parentHwnd);

    EXPECT_EQ(SendMessageA(f.parentHwnd, WM_NOTIFYFORMAT, WPARAM(tabs.GetSafeHwnd()), NF_QUERY), NFR_ANSI)
        << "parents answer for ANSI notifications by default";
    for (CWnd* control : std::initializer_list<CWnd*>{&tabs, &slider, &progress, &spin, &header, &tip})
        control->DestroyWindow();
}

TEST(CommonControlWrappers, TheCommonControlsModuleIsThereFromTheStartAtVersion6_10)
{
    const HMODULE module = GetModuleHandleA("COMCTL32");
    ASSERT_NE(module, nullptr);
    using GetVersion = HRESULT (*)(DLLVERSIONINFO*);
    auto getVersion =
        reinterpret_cast<GetVersion>(reinterpret_cast<void (*)()>(GetProcAddress(module, "DllGetVersion")));
    ASSERT_NE(getVersion, nullptr);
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
    INITCOMMONCONTROLSEX wrongSize{sizeof classes - 1, ICC_WIN95_CLASSES};
    EXPECT_FALSE(init(&wrongSize));
    EXPECT_FALSE(init(nullptr));
    InitCommonControls();
    // A profile that withholds the version export: callers take their old-version branches.
    WithholdExport("comctl32", "DllGetVersion");
    EXPECT_EQ(GetProcAddress(GetModuleHandleA("COMCTL32"), "DllGetVersion"), nullptr);
    EXPECT_NE(GetProcAddress(GetModuleHandleA("COMCTL32"), "InitCommonControlsEx"), nullptr);
    ResetSystemProfile();
    EXPECT_NE(GetProcAddress(GetModuleHandleA("COMCTL32"), "DllGetVersion"), nullptr);
    for (const char* name : {TOOLTIPS_CLASSA, TRACKBAR_CLASSA, PROGRESS_CLASSA, UPDOWN_CLASSA, WC_TABCONTROLA,
                             WC_HEADERA}) {
        WNDCLASSA windowClass{};
        EXPECT_TRUE(GetClassInfoA(nullptr, name, &windowClass)) << name;
    }
}
