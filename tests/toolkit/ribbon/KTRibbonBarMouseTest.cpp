// The ribbon bar under the mouse on the virtual clock: the highlight, clicks
// that reach the frame's command handler, presses released elsewhere, the
// caption's system menu, drag and double click, and the caption buttons.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <vector>

#include "platform/testkit/InputScript.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonMessages.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonQuickAccessToolbar.h"

namespace {

namespace rf = ribbon_fixture;
using marlevo::testkit::ClickAt;
using rf::RibbonFrameHost;

bool Has(const std::vector<UINT>& list, UINT value) { return std::find(list.begin(), list.end(), value) != list.end(); }

CKTBaseRibbonElement* Element(RibbonFrameHost& host, UINT id)
{
    CKTBaseRibbonElement* element = host.bar->GetActiveCategory()->FindElementByID(id);
    EXPECT_NE(element, nullptr) << id;
    return element;
}

void MoveTo(POINT point)
{
    marlevo::user::InjectMouseMove(point);
    RibbonFrameHost::Pump();
}

TEST(KTRibbonBarMouse, AClickSendsTheCommandToTheFrame)
{
    RibbonFrameHost host;
    CKTBaseRibbonElement* add = Element(host, rf::kAddInput);
    ASSERT_FALSE(add->GetRect().IsRectEmpty());
    ClickAt(host.CenterOf(add->GetRect()));
    RibbonFrameHost::Pump();
    EXPECT_TRUE(Has(host.frame->commands, rf::kAddInput));
    EXPECT_FALSE(add->IsPressed());
    EXPECT_EQ(host.bar->GetPressed(), nullptr);
}

TEST(KTRibbonBarMouse, TheHighlightFollowsTheMouseButNotOffAPressedElement)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    CKTBaseRibbonElement* add = Element(host, rf::kAddInput);
    CKTBaseRibbonElement* preferences = Element(host, rf::kPreferences);

    MoveTo(host.CenterOf(add->GetRect()));
    EXPECT_EQ(bar.GetHighlighted(), add);
    EXPECT_TRUE(add->IsHighlighted());
    MoveTo(host.CenterOf(preferences->GetRect()));
    EXPECT_EQ(bar.GetHighlighted(), preferences);
    EXPECT_FALSE(add->IsHighlighted());

    // Pressed on one element and dragged over another: the highlight stays
    // with the pressed one, and a release elsewhere runs nothing.
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    RibbonFrameHost::Pump();
    EXPECT_EQ(bar.GetPressed(), preferences);
    MoveTo(host.CenterOf(add->GetRect()));
    EXPECT_NE(bar.GetHighlighted(), add);
    EXPECT_FALSE(add->IsHighlighted());
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    RibbonFrameHost::Pump();
    EXPECT_TRUE(host.frame->commands.empty());
    EXPECT_EQ(bar.GetPressed(), nullptr);

    // Leaving the bar clears the highlight.
    MoveTo(host.CenterOf(add->GetRect()));
    EXPECT_EQ(bar.GetHighlighted(), add);
    CRect barRect;
    bar.GetWindowRect(barRect);
    MoveTo(POINT{barRect.left + 100, barRect.bottom + 60});
    EXPECT_EQ(bar.GetHighlighted(), nullptr);
    EXPECT_FALSE(add->IsHighlighted());
}

TEST(KTRibbonBarMouse, CaptionButtonsPostTheirCommandOnlyWhenClickedThrough)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    const CRect minimise = bar.GetCaptionButton(0).GetRect();
    ASSERT_FALSE(minimise.IsRectEmpty());
    ClickAt(host.CenterOf(minimise));
    RibbonFrameHost::Pump();
    EXPECT_TRUE(Has(host.frame->systemCommands, SC_MINIMIZE));
    EXPECT_TRUE(host.frame->IsIconic());
    host.frame->ShowWindow(SW_RESTORE);
    RibbonFrameHost::Pump();
    host.frame->systemCommands.clear();

    // Pressed on the maximise button, released on the minimise button: nothing.
    const CRect maximise = bar.GetCaptionButton(1).GetRect();
    marlevo::testkit::Drag(host.CenterOf(maximise), {host.CenterOf(minimise)});
    RibbonFrameHost::Pump();
    EXPECT_FALSE(Has(host.frame->systemCommands, SC_MAXIMIZE));
    EXPECT_FALSE(Has(host.frame->systemCommands, SC_MINIMIZE));

    // A close that the system menu disables posts nothing.
    host.frame->GetSystemMenu(FALSE)->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    bar.RecalcLayout();
    EXPECT_TRUE(bar.GetCaptionButton(2).IsDisabled());
    ClickAt(host.CenterOf(bar.GetCaptionButton(2).GetRect()));
    RibbonFrameHost::Pump();
    EXPECT_FALSE(Has(host.frame->systemCommands, SC_CLOSE));
    EXPECT_TRUE(::IsWindow(host.frame->GetSafeHwnd()));
}

TEST(KTRibbonBarMouse, TheSystemMenuItemsFollowTheFrame)
{
    RibbonFrameHost host;
    struct Case {
        const char* what;
        DWORD removed;
        BOOL maximised;
        // Expected: -1 deleted, 0 enabled, 1 grayed.
        int size, move, minimise, maximise, restore;
    } cases[] = {
        {"normal", 0, FALSE, 0, 0, 0, 0, 1},
        {"maximised", 0, TRUE, 1, 1, 0, 1, 0},
        {"no thick frame", WS_THICKFRAME, FALSE, 1, 0, 0, 0, 1},
        {"no maximise box", WS_MAXIMIZEBOX, FALSE, 0, 0, 0, -1, -1},
        {"no minimise box", WS_MINIMIZEBOX, FALSE, 0, 0, -1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.frame->GetSystemMenu(TRUE);  // a fresh copy of the system's menu
        host.frame->ModifyStyle(c.removed, 0);
        if (c.maximised) host.frame->ShowWindow(SW_MAXIMIZE);
        RibbonFrameHost::Pump();
        CMenu* menu = host.frame->GetSystemMenu(FALSE);
        ASSERT_NE(menu, nullptr);
        CKTRibbonBar::PrepareSystemMenu(menu, host.frame);
        const auto state = [menu](UINT command) {
            const UINT value = menu->GetMenuState(command, MF_BYCOMMAND);
            return value == UINT(-1) ? -1 : (value & MF_GRAYED) != 0 ? 1 : 0;
        };
        EXPECT_EQ(state(SC_SIZE), c.size);
        EXPECT_EQ(state(SC_MOVE), c.move);
        EXPECT_EQ(state(SC_MINIMIZE), c.minimise);
        EXPECT_EQ(state(SC_MAXIMIZE), c.maximise);
        EXPECT_EQ(state(SC_RESTORE), c.restore);
        EXPECT_EQ(state(SC_CLOSE), 0);
        EXPECT_EQ(::GetMenuDefaultItem(menu->GetSafeHmenu(), FALSE, 0), UINT(SC_CLOSE));
        if (c.maximised) host.frame->ShowWindow(SW_RESTORE);
        host.frame->ModifyStyle(0, c.removed);
        RibbonFrameHost::Pump();
    }
}

TEST(KTRibbonBarMouse, TheCaptionsLeftSquareOpensTheSystemMenu)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    // The caption's left end is under the application button here: the
    // system menu opens from a bar without one.
    bar.SetApplicationButton(nullptr, CSize(0, 0));
    bar.RecalcLayout();
    const CRect caption = bar.GetCaptionRect();
    // The menu's loop takes the key queued behind the click: its "Maximize".
    ClickAt(host.ScreenPoint(CPoint(caption.left + 3, caption.top + 3)));
    marlevo::testkit::PressKey('X');
    RibbonFrameHost::Pump();
    EXPECT_TRUE(Has(host.frame->systemCommands, SC_MAXIMIZE));
    EXPECT_TRUE(host.frame->IsZoomed());
    bar.SetApplicationButton(&host.mainButton, CSize(45, 45));
}

TEST(KTRibbonBarMouse, ACaptionDragMovesTheFrameAndADoubleClickMaximisesAndRestores)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    const CRect caption = bar.GetCaptionRect();
    const CPoint inside(caption.CenterPoint().x - 100, caption.CenterPoint().y);
    ASSERT_EQ(bar.HitTest(inside), nullptr);
    CRect before;
    host.frame->GetWindowRect(before);
    const POINT from = host.ScreenPoint(inside);
    marlevo::testkit::Drag(from, {POINT{from.x + 20, from.y + 10}, POINT{from.x + 60, from.y + 30}});
    RibbonFrameHost::Pump();
    CRect after;
    host.frame->GetWindowRect(after);
    EXPECT_EQ(after.TopLeft(), before.TopLeft() + CSize(60, 30));
    EXPECT_EQ(after.Size(), before.Size());

    marlevo::testkit::DoubleClickAt(host.ScreenPoint(inside));
    RibbonFrameHost::Pump();
    EXPECT_TRUE(host.frame->IsZoomed());
    marlevo::testkit::DoubleClickAt(host.ScreenPoint(CPoint(bar.GetCaptionRect().CenterPoint().x - 100, 3)));
    RibbonFrameHost::Pump();
    EXPECT_FALSE(host.frame->IsZoomed());
}

TEST(KTRibbonBarMouse, TheWheelSwitchesTabsSkippingHiddenOnesAndStopsAtTheEnds)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    CKTRibbonCategory* home = bar.GetActiveCategory();
    CKTRibbonCategory* a = bar.AddCategory("A", rf::kHomeSmallStrip, rf::kHomeLargeStrip);
    CKTRibbonCategory* hidden = bar.AddCategory("B", rf::kHomeSmallStrip, rf::kHomeLargeStrip);
    CKTRibbonCategory* c = bar.AddCategory("C", rf::kHomeSmallStrip, rf::kHomeLargeStrip);
    hidden->m_bVisible = FALSE;
    bar.RecalcLayout();
    const POINT over = host.CenterOf(home->GetRect());
    const UINT changed = VIVI_ON_CHANGE_RIBBON_CATEGORY();
    const auto changes = [&] {
        int count = 0;
        for (const auto& message : host.frame->registered) count += message.message == changed ? 1 : 0;
        host.frame->registered.clear();
        return count;
    };
    changes();

    const struct {
        int delta;
        CKTRibbonCategory* active;
        int changes;
    } steps[] = {
        {-WHEEL_DELTA, a, 1}, {-WHEEL_DELTA, c, 1}, {-WHEEL_DELTA, c, 0}, {WHEEL_DELTA, a, 1},
        {WHEEL_DELTA, home, 1}, {WHEEL_DELTA, home, 0},
    };
    for (const auto& step : steps) {
        marlevo::testkit::WheelAt(over, step.delta);
        RibbonFrameHost::PumpTranslated();
        EXPECT_EQ(bar.GetActiveCategory(), step.active) << step.active->GetName();
        EXPECT_EQ(changes(), step.changes);
    }
    // A hidden category is refused outright.
    EXPECT_FALSE(bar.SetActiveCategory(hidden));
    EXPECT_EQ(bar.GetActiveCategory(), home);
}

// ---- elements removed while their own click runs ----------------------------------------------------------------

TEST(KTRibbonBarMouse, AHandlerThatRemovesTheClickedPanelLeavesNothingBehind)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    CKTRibbonCategory* home = bar.GetActiveCategory();
    CKTBaseRibbonElement* add = Element(host, rf::kAddInput);
    CKTRibbonPanel* inputs = home->FindPanelWithElement(add);
    ASSERT_NE(inputs, nullptr);
    const int panels = home->GetPanelCount();
    host.frame->onCommand = [&](UINT id) {
        if (id == rf::kAddInput) home->RemovePanel(home->GetPanelIndex(inputs));
    };
    ClickAt(host.CenterOf(add->GetRect()));
    RibbonFrameHost::Pump();
    EXPECT_TRUE(Has(host.frame->commands, rf::kAddInput));
    EXPECT_EQ(home->GetPanelCount(), panels - 1);
    EXPECT_EQ(bar.GetHighlighted(), nullptr);
    EXPECT_EQ(bar.GetPressed(), nullptr);
    // The bar goes on working.
    host.frame->RecalcLayout();
    RibbonFrameHost::Pump();
    CKTBaseRibbonElement* preferences = Element(host, rf::kPreferences);
    ClickAt(host.CenterOf(preferences->GetRect()));
    RibbonFrameHost::Pump();
    EXPECT_TRUE(Has(host.frame->commands, rf::kPreferences));
}

TEST(KTRibbonBarMouse, AQuickAccessCopyRebuiltByItsOwnCommandIsNotTouchedAgain)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    bar.SetQuickAccessCommands({rf::kAddInput, rf::kPreferences});
    host.frame->RecalcLayout();
    RibbonFrameHost::Pump();
    CKTRibbonQuickAccessToolbar* qat = bar.GetQuickAccessToolbar();
    CKTRibbonElementArray copies;
    qat->CollectByID(rf::kAddInput, copies);
    ASSERT_FALSE(copies.empty());
    CKTBaseRibbonElement* copy = copies.front();
    ASSERT_FALSE(copy->GetRect().IsRectEmpty());
    // The handler runs a modal loop that rebuilds the toolbar while the copy's click is still on the stack.
    host.frame->onCommand = [&](UINT id) {
        if (id != rf::kAddInput) return;
        host.frame->PostMessage(WM_USER + 77);
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_USER + 77) bar.SetQuickAccessCommands({rf::kPreferences});
            ::DispatchMessage(&msg);
        }
    };
    ClickAt(host.CenterOf(copy->GetRect()));
    RibbonFrameHost::Pump();
    EXPECT_TRUE(Has(host.frame->commands, rf::kAddInput));
    EXPECT_FALSE(qat->HasCommand(rf::kAddInput));
    EXPECT_EQ(bar.GetPressed(), nullptr);
}

TEST(KTRibbonBarMouse, AHandlerThatDestroysTheFrameEndsTheClick)
{
    RibbonFrameHost host;
    CKTBaseRibbonElement* add = Element(host, rf::kAddInput);
    host.frame->onCommand = [&](UINT id) {
        if (id == rf::kAddInput) host.frame->DestroyWindow();
    };
    const HWND frame = host.frame->GetSafeHwnd();
    ClickAt(host.CenterOf(add->GetRect()));
    RibbonFrameHost::Pump();
    EXPECT_FALSE(::IsWindow(frame));
    EXPECT_EQ(host.bar->GetSafeHwnd(), nullptr);
    host.frame = nullptr;
}

}  // namespace

