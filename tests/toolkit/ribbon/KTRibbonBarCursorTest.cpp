// The ribbon bar shows the cursor of the element under the pointer (a
// link's hand), and the default cursor elsewhere.
#include <gtest/gtest.h>

#include <afx.h>

#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/elements/KTRibbonHyperlink.h"

namespace barcursortest {

TEST(KTRibbonBarCursor, TheBarAsksTheElementUnderThePointerForItsCursor)
{
    ribbon_fixture::RibbonFrameHost host;
    CKTRibbonCategory* category = host.bar->GetActiveCategory();
    ASSERT_NE(category, nullptr);
    CKTRibbonPanel* panel = category->AddPanel("Links", nullptr);
    auto* link = new CKTRibbonHyperlink(0, "Help", "https://marlevo.example/help");
    panel->Add(link);
    host.bar->RecalcLayout();
    ribbon_fixture::RibbonFrameHost::Pump();
    ASSERT_FALSE(link->GetRect().IsRectEmpty());
    const HWND bar = host.bar->GetSafeHwnd();
    const POINT over = host.CenterOf(link->GetRect());
    ::SetCursorPos(over.x, over.y);
    ::SetCursor(nullptr);
    EXPECT_TRUE(host.bar->SendMessage(WM_SETCURSOR, WPARAM(bar), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_NE(::GetCursor(), nullptr);
    EXPECT_EQ(::GetCursor(), link->GetCursor());
    // Over the tabs: the window's own cursor handling.
    const POINT away = host.ScreenPoint(CPoint(2, host.bar->GetTabsHeight() / 2 + 1));
    ::SetCursorPos(away.x, away.y);
    ::SetCursor(nullptr);
    host.bar->SendMessage(WM_SETCURSOR, WPARAM(bar), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_NE(::GetCursor(), link->GetCursor());
}

}  // namespace barcursortest
