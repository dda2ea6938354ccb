// A bar's icon: grey copies while the look asks for them, made once and
// dropped when the icon changes; a new icon carried to the bar's tab.
#include <gtest/gtest.h>

#include "FloatingFixture.h"
#include "toolkit/docking/KTBarAsTab.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/docking/KTTabbedControlBar.h"
#include "toolkit/themes/KTVisualManager.h"

namespace dockingtest {
namespace {

using marlevo::testkit::PumpUntilIdle;

class GreyIconLook : public CKTVisualManager {
public:
    BOOL AreBarIconsGrey() override { return TRUE; }
};

BOOL IsGrey(COLORREF c) { return GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c); }

class BarIconTest : public FloatingTest {
protected:
    void SetUp() override
    {
        FloatingTest::SetUp();
        red = MakeIcon(16, RGB(200, 40, 40));
        blue = MakeIcon(16, RGB(30, 60, 220));
    }
    void TearDown() override
    {
        CKTVisualManager::DestroyCurrent();
        FloatingTest::TearDown();
        ::DestroyIcon(red);
        ::DestroyIcon(blue);
    }
    IconPane* MakeIconPane(const char* caption, UINT id, DWORD side)
    {
        auto* pane = new IconPane;
        pane->icon = red;
        DockCaptionedPane(pane, frame, caption, id, CSize(160, 120), side, 0x0F);
        PumpUntilIdle();
        return pane;
    }
    HICON red = nullptr;
    HICON blue = nullptr;
};

TEST_F(BarIconTest, TheBaseLookShowsTheWindowsOwnIcon)
{
    CKTVisualManager::DestroyCurrent();
    IconPane* pane = MakeIconPane("Inputs", 610, kBarAlignLeft);
    EXPECT_EQ(pane->GetBarIcon(FALSE), red);
    EXPECT_EQ(pane->GetBarIcon(TRUE), red);
}

// Under a look that asks for grey bar icons the bar shows a grey copy,
// made once per size; a new icon gets its own grey copy.
TEST_F(BarIconTest, AGreyLookShowsAGreyCopyMadeOnceAndRenewedWithTheIcon)
{
    CKTVisualManager::DestroyCurrent();
    new GreyIconLook;
    IconPane* pane = MakeIconPane("Inputs", 611, kBarAlignLeft);
    const HICON grey = pane->GetBarIcon(FALSE);
    ASSERT_NE(grey, nullptr);
    ASSERT_NE(grey, red);
    EXPECT_EQ(pane->GetBarIcon(FALSE), grey) << "made once";
    EXPECT_EQ(IconMiddle(red), RGB(200, 40, 40));
    const COLORREF shown = IconMiddle(grey);
    EXPECT_TRUE(IsGrey(shown)) << std::hex << shown;
    EXPECT_NEAR(GetRValue(shown), 88, 1) << "0.299 R + 0.587 G + 0.114 B";

    pane->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(blue));
    const COLORREF renewed = IconMiddle(pane->GetBarIcon(FALSE));
    EXPECT_TRUE(IsGrey(renewed));
    EXPECT_NEAR(GetRValue(renewed), 69, 1) << "the grey of the new icon";
    pane->icon = nullptr;
    EXPECT_EQ(pane->GetBarIcon(FALSE), nullptr) << "no icon, nothing to grey";
}

// A pane that is a tab hands a new icon to its tab and the tab row repaints.
TEST_F(BarIconTest, ANewIconReachesThePanesTab)
{
    IconPane* target = MakeIconPane("Inputs", 612, kBarAlignLeft);
    IconPane* pane = MakeIconPane("Outputs", 613, kBarAlignRight);
    CKTBaseTabbedBar* tabbed = nullptr;
    ASSERT_EQ(pane->DockAsTab(target, kDockMouse, TRUE, &tabbed), pane);
    PumpUntilIdle();
    CKTBaseTabWnd* tabs = KTDocking::TabWindowOf(*pane);
    ASSERT_NE(tabs, nullptr);
    const int tab = tabs->FindTabByWnd(pane);
    ASSERT_GE(tab, 0);
    ASSERT_NE(tabs->GetTabIcon(tab), nullptr);
    EXPECT_EQ(IconMiddle(tabs->GetTabIcon(tab)), RGB(200, 40, 40));
    pane->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(blue));
    ASSERT_NE(tabs->GetTabIcon(tab), nullptr);
    EXPECT_EQ(IconMiddle(tabs->GetTabIcon(tab)), RGB(30, 60, 220));
    EXPECT_EQ(IconMiddle(tabs->GetTabIcon(tabs->FindTabByWnd(target))), RGB(200, 40, 40)) << "the other tab keeps its icon";
}

}  // namespace
}  // namespace dockingtest
