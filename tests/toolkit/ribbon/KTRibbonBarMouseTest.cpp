// The ribbon bar under the mouse on the virtual clock: the highlight, clicks
// that reach the frame's command handler, presses released elsewhere, the
// caption's system menu, drag and double click, and the caption buttons.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <vector>

#include "platform/testkit/InputScript.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/RecordingLook.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/KTAnimationStepper.h"
#include "toolkit/ribbon/KTRibbonContextCaption.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/ribbon/KTRibbonLaunchButton.h"
#include "toolkit/ribbon/KTRibbonMessages.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonQuickAccessToolbar.h"

namespace {

namespace rf = ribbon_fixture;
using marlevo::testkit::ClickAt;
using rf::RibbonFrameHost;

// Looks for membership alone, so checks built on it ignore order and repeats; a test that must
// rule out extra commands compares or clears the whole list instead.
bool Has(const std::vector<UINT>& list, UINT value) { return std::find(list.begin(), list.end(), value) != list.end(); }

// Records a missing id as a failure and still returns the null, because a fatal gtest assertion
// needs a function that returns void. The lookup covers the active category, so call it before a
// test switches tabs, or switch back first.
CKTBaseRibbonElement* Element(RibbonFrameHost& host, UINT id)
{
    CKTBaseRibbonElement* element = host.bar->GetActiveCategory()->FindElementByID(id);
    EXPECT_NE(element, nullptr) << id;
    return element;
}

// Takes screen coordinates, as the injected input does. The pump lets the bar handle the move
// before the caller reads the highlight; without it the checks would see the state from before the
// move.
void MoveTo(POINT point)
{
    marlevo::user::InjectMouseMove(point);
    RibbonFrameHost::Pump();
}

TEST(KTRibbonBarMouse, AClickSendsTheCommandToTheFrame)
{
    RibbonFrameHost host;
    CKTBaseRibbonElement* add = Element(host, rf::kAddInput);
    // An element without a place in the layout has an empty rectangle, whose centre would send the
    // click somewhere else and make the failure below misleading.
    ASSERT_FALSE(add->GetRect().IsRectEmpty());
    ClickAt(host.CenterOf(add->GetRect()));
    RibbonFrameHost::Pump();
    EXPECT_TRUE(Has(host.frame->commands, rf::kAddInput));
    // The release has to clear both records of the press: the flag on the element and the pointer
    // the bar keeps.
    EXPECT_FALSE(add->IsPressed());
    EXPECT_EQ(host.bar->GetPressed(), nullptr);
}

// Runs one sequence of moves on a single host, so each part starts from the highlight and button
// state that the part before it left behind.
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
    // One move has to do two things: set the new highlight and take the old one off the element
    // that was left.
    EXPECT_FALSE(add->IsHighlighted());

    // Pressed on one element and dragged over another: the highlight stays
    // with the pressed one, and a release elsewhere runs nothing.
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    RibbonFrameHost::Pump();
    EXPECT_EQ(bar.GetPressed(), preferences);
    MoveTo(host.CenterOf(add->GetRect()));
    // The left button is still down on the other element, so this move may not hand the highlight
    // to the element now under the pointer.
    EXPECT_NE(bar.GetHighlighted(), add);
    EXPECT_FALSE(add->IsHighlighted());
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    RibbonFrameHost::Pump();
    // The press began on one command and ended over another. Neither may run, so the whole list is
    // checked and not just one id.
    EXPECT_TRUE(host.frame->commands.empty());
    EXPECT_EQ(bar.GetPressed(), nullptr);

    // Leaving the bar clears the highlight.
    MoveTo(host.CenterOf(add->GetRect()));
    // This is the same move that was refused during the press; with the button up it highlights
    // again, which shows that the release ended the capture of the highlight.
    EXPECT_EQ(bar.GetHighlighted(), add);
    CRect barRect;
    bar.GetWindowRect(barRect);
    // GetWindowRect already gives screen coordinates, so the point needs no conversion by the
    // host. It lies 60 pixels below the bar's bottom edge, outside the bar's window.
    MoveTo(POINT{barRect.left + 100, barRect.bottom + 60});
    EXPECT_EQ(bar.GetHighlighted(), nullptr);
    EXPECT_FALSE(add->IsHighlighted());
}

// The three caption buttons are addressed by index: 0 minimises, 1 maximises and 2 closes. Their
// rectangles are in the bar's client coordinates and go through the host to become screen points.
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
    // The first click really minimised the frame, so it has to be restored before more caption
    // buttons can be clicked.
    host.frame->ShowWindow(SW_RESTORE);
    RibbonFrameHost::Pump();
    // Drops the minimise command recorded by the first click; otherwise the check below that no
    // SC_MINIMIZE arrived would fail on the old entry.
    host.frame->systemCommands.clear();

    // Pressed on the maximise button, released on the minimise button: nothing.
    const CRect maximise = bar.GetCaptionButton(1).GetRect();
    // Drag presses at its first argument and releases at the last point of the list, so the press
    // belongs to one button and the release to the other.
    marlevo::testkit::Drag(host.CenterOf(maximise), {host.CenterOf(minimise)});
    RibbonFrameHost::Pump();
    EXPECT_FALSE(Has(host.frame->systemCommands, SC_MAXIMIZE));
    EXPECT_FALSE(Has(host.frame->systemCommands, SC_MINIMIZE));

    // A close that the system menu disables posts nothing.
    host.frame->GetSystemMenu(FALSE)->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    // The menu item is grayed first and the layout recalculated afterwards, before the button's
    // state is read; keep this order when changing the test.
    bar.RecalcLayout();
    EXPECT_TRUE(bar.GetCaptionButton(2).IsDisabled());
    ClickAt(host.CenterOf(bar.GetCaptionButton(2).GetRect()));
    RibbonFrameHost::Pump();
    EXPECT_FALSE(Has(host.frame->systemCommands, SC_CLOSE));
    // The frame must outlive the click as well, which also covers a close that would bypass the
    // recorded system commands.
    EXPECT_TRUE(::IsWindow(host.frame->GetSafeHwnd()));
}

// Runs PrepareSystemMenu on one frame in five states and compares each item with a table. A row
// changes the frame's style or size, checks the menu, then undoes its change so that the next row
// starts from the normal frame.
TEST(KTRibbonBarMouse, TheSystemMenuItemsFollowTheFrame)
{
    RibbonFrameHost host;
    struct Case {
        const char* what;
        // Style bits taken off the frame for the row and put back at its end; 0 leaves the style
        // as it is.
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
        // Resetting matters between rows because preparing the menu can delete items. The row
        // without a maximise box loses SC_MAXIMIZE and SC_RESTORE, yet the row after it expects
        // them as 0 and 1.
        host.frame->GetSystemMenu(TRUE);  // a fresh copy of the system's menu
        host.frame->ModifyStyle(c.removed, 0);
        if (c.maximised) host.frame->ShowWindow(SW_MAXIMIZE);
        RibbonFrameHost::Pump();
        // Fetched again after the reset, since the reset discards the earlier copy and a pointer
        // kept from the previous row would refer to a menu that is gone.
        CMenu* menu = host.frame->GetSystemMenu(FALSE);
        ASSERT_NE(menu, nullptr);
        CKTRibbonBar::PrepareSystemMenu(menu, host.frame);
        const auto state = [menu](UINT command) {
            // GetMenuState answers -1 for an item that does not exist. That has to be tested
            // before the MF_GRAYED bit, because -1 has all bits set and would otherwise read as
            // grayed.
            const UINT value = menu->GetMenuState(command, MF_BYCOMMAND);
            return value == UINT(-1) ? -1 : (value & MF_GRAYED) != 0 ? 1 : 0;
        };
        EXPECT_EQ(state(SC_SIZE), c.size);
        EXPECT_EQ(state(SC_MOVE), c.move);
        EXPECT_EQ(state(SC_MINIMIZE), c.minimise);
        EXPECT_EQ(state(SC_MAXIMIZE), c.maximise);
        EXPECT_EQ(state(SC_RESTORE), c.restore);
        EXPECT_EQ(state(SC_CLOSE), 0);
        // The second argument asks for the default item's command id, not its position, so the
        // result can be compared with SC_CLOSE directly.
        EXPECT_EQ(::GetMenuDefaultItem(menu->GetSafeHmenu(), FALSE, 0), UINT(SC_CLOSE));
        // Undoes the row: the frame leaves the maximised state, then gets its style bits back, and
        // the pump lets both settle before the next row reads the frame.
        if (c.maximised) host.frame->ShowWindow(SW_RESTORE);
        host.frame->ModifyStyle(0, c.removed);
        RibbonFrameHost::Pump();
    }
}

// Sends the non-client messages straight to the bar instead of injecting mouse input, so the hit
// code in each message is chosen by the test.
TEST(KTRibbonBarMouse, OnWindows11TheMaximiseButtonAnswersAsTheSystemsAndTakesItsNonClientClick)
{
    // The flag is global and shared with other tests, so its value is kept here and written back
    // at the end. The inner block makes the host go away before that happens.
    const BOOL savedWindows11 = globalData.bIsWindows11;
    {
        RibbonFrameHost host;
        CKTRibbonBar& bar = *host.bar;
        globalData.bIsWindows11 = TRUE;  // after the start-up, which reads the system's version
        const POINT maximise = host.CenterOf(bar.GetCaptionButton(1).GetRect());
        const POINT minimise = host.CenterOf(bar.GetCaptionButton(0).GetRect());
        // Packs a screen point into the message parameter, the coordinates that WM_NCHITTEST and
        // the non-client mouse messages carry.
        const auto at = [](POINT point) { return MAKELPARAM(point.x, point.y); };
        EXPECT_EQ(bar.SendMessage(WM_NCHITTEST, 0, at(maximise)), LRESULT(HTMAXBUTTON));
        // The minimise button serves as the counterexample: the special answer belongs to the
        // maximise button and not to the caption buttons as a group.
        EXPECT_NE(bar.SendMessage(WM_NCHITTEST, 0, at(minimise)), LRESULT(HTMAXBUTTON));
        // For non-client mouse messages the first parameter is the hit code, so the bar learns
        // from HTMAXBUTTON which button is meant.
        bar.SendMessage(WM_NCMOUSEMOVE, HTMAXBUTTON, at(maximise));
        EXPECT_TRUE(bar.GetCaptionButton(1).IsHighlighted());
        bar.SendMessage(WM_NCLBUTTONDOWN, HTMAXBUTTON, at(maximise));
        // The command is expected after the whole pair, down and then up, as with a click in the
        // client area.
        bar.SendMessage(WM_NCLBUTTONUP, HTMAXBUTTON, at(maximise));
        RibbonFrameHost::Pump();
        EXPECT_TRUE(Has(host.frame->systemCommands, SC_MAXIMIZE));
        EXPECT_TRUE(host.frame->IsZoomed());
    }
    // The checks inside the block do not return on failure, so this line is reached even when one
    // of them fails.
    globalData.bIsWindows11 = savedWindows11;
}

TEST(KTRibbonBarMouse, TheCaptionsLeftSquareOpensTheSystemMenu)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    // The caption's left end is under the application button here: the
    // system menu opens from a bar without one.
    bar.SetApplicationButton(nullptr, CSize(0, 0));
    // Removing the button changes the layout, so it is recalculated before the caption's rectangle
    // is read.
    bar.RecalcLayout();
    const CRect caption = bar.GetCaptionRect();
    // The menu's loop takes the key queued behind the click: its "Maximize".
    ClickAt(host.ScreenPoint(CPoint(caption.left + 3, caption.top + 3)));
    // The click has only been queued so far. The key must be in the queue before the pump starts,
    // because the menu's modal loop runs inside that pump and would otherwise wait for input that
    // nobody sends.
    marlevo::testkit::PressKey('X');
    RibbonFrameHost::Pump();
    EXPECT_TRUE(Has(host.frame->systemCommands, SC_MAXIMIZE));
    EXPECT_TRUE(host.frame->IsZoomed());
    bar.SetApplicationButton(&host.mainButton, CSize(45, 45));
}

// Covers two gestures on the same empty spot of the caption: a drag, which moves the frame without
// resizing it, and a double click, which toggles between maximised and restored.
TEST(KTRibbonBarMouse, ACaptionDragMovesTheFrameAndADoubleClickMaximisesAndRestores)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    const CRect caption = bar.GetCaptionRect();
    // A point 100 pixels left of the caption's centre; the assertion after it makes sure that no
    // element lies there to take the press.
    const CPoint inside(caption.CenterPoint().x - 100, caption.CenterPoint().y);
    ASSERT_EQ(bar.HitTest(inside), nullptr);
    CRect before;
    host.frame->GetWindowRect(before);
    const POINT from = host.ScreenPoint(inside);
    // Both points are measured from the start of the drag, not from each other, so the frame ends
    // up moved by the last one, (60, 30), and not by the sum (80, 40).
    marlevo::testkit::Drag(from, {POINT{from.x + 20, from.y + 10}, POINT{from.x + 60, from.y + 30}});
    RibbonFrameHost::Pump();
    CRect after;
    host.frame->GetWindowRect(after);
    EXPECT_EQ(after.TopLeft(), before.TopLeft() + CSize(60, 30));
    EXPECT_EQ(after.Size(), before.Size());

    marlevo::testkit::DoubleClickAt(host.ScreenPoint(inside));
    RibbonFrameHost::Pump();
    EXPECT_TRUE(host.frame->IsZoomed());
    // The caption has a new width once the frame is maximised, so the point is worked out again
    // from the current rectangle instead of reusing the first one.
    marlevo::testkit::DoubleClickAt(host.ScreenPoint(CPoint(bar.GetCaptionRect().CenterPoint().x - 100, 3)));
    RibbonFrameHost::Pump();
    EXPECT_FALSE(host.frame->IsZoomed());
}

// The tabs stand in the order home, A, B, C with B hidden. A negative wheel step goes towards C, a
// positive one back towards home.
TEST(KTRibbonBarMouse, TheWheelSwitchesTabsSkippingHiddenOnesAndStopsAtTheEnds)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    CKTRibbonCategory* home = bar.GetActiveCategory();
    CKTRibbonCategory* a = bar.AddCategory("A", rf::kHomeSmallStrip, rf::kHomeLargeStrip);
    CKTRibbonCategory* hidden = bar.AddCategory("B", rf::kHomeSmallStrip, rf::kHomeLargeStrip);
    CKTRibbonCategory* c = bar.AddCategory("C", rf::kHomeSmallStrip, rf::kHomeLargeStrip);
    // Hidden by writing the field directly, so the layout has to be recalculated afterwards.
    hidden->m_bVisible = FALSE;
    bar.RecalcLayout();
    const POINT over = host.CenterOf(home->GetRect());
    const UINT changed = VIVI_ON_CHANGE_RIBBON_CATEGORY();
    // Counts the category change messages since the previous call and empties the record, so
    // successive calls give separate counts.
    const auto changes = [&] {
        int count = 0;
        for (const auto& message : host.frame->registered) count += message.message == changed ? 1 : 0;
        host.frame->registered.clear();
        return count;
    };
    // Throws away what adding the categories may have recorded, so that the first step starts at
    // zero.
    changes();

    // The steps build on one another. Starting at home they go to A, then over B to C, where a
    // third turn changes nothing and sends no message; two turns back reach home, and the last one
    // stays there.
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
        // The name printed on a failure is that of the expected category, not of the one found
        // active.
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
    // The panel is looked up before the click, while the element still exists; the handler needs
    // it to find the index to remove.
    CKTRibbonPanel* inputs = home->FindPanelWithElement(add);
    ASSERT_NE(inputs, nullptr);
    const int panels = home->GetPanelCount();
    host.frame->onCommand = [&](UINT id) {
        // Takes away the panel holding the clicked element while the bar is still handling that
        // click. After this neither the element nor the panel may be used, so the checks below
        // rely on counts and on the bar's own pointers.
        if (id == rf::kAddInput) home->RemovePanel(home->GetPanelIndex(inputs));
    };
    ClickAt(host.CenterOf(add->GetRect()));
    RibbonFrameHost::Pump();
    EXPECT_TRUE(Has(host.frame->commands, rf::kAddInput));
    EXPECT_EQ(home->GetPanelCount(), panels - 1);
    // The bar must have let go of both pointers, as either one would otherwise lead to an element
    // that has been removed.
    EXPECT_EQ(bar.GetHighlighted(), nullptr);
    EXPECT_EQ(bar.GetPressed(), nullptr);
    // The bar goes on working.
    host.frame->RecalcLayout();
    RibbonFrameHost::Pump();
    // Looked up after the new layout, because the remaining panels move once one is gone and the
    // click needs the current rectangle.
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
    // The toolbar shows its own copies of the elements, so the click has to aim at the rectangle
    // of the copy and not at the button in the category.
    CKTRibbonElementArray copies;
    qat->CollectByID(rf::kAddInput, copies);
    ASSERT_FALSE(copies.empty());
    CKTBaseRibbonElement* copy = copies.front();
    ASSERT_FALSE(copy->GetRect().IsRectEmpty());
    // The handler runs a modal loop in which the posted change rebuilds the
    // toolbar while the copy's click is still on the stack.
    host.frame->onCommand = [&](UINT id) {
        if (id != rf::kAddInput) return;
        // This call only leaves a request behind; the rebuild happens when the loop below
        // dispatches it, which is still inside the handler of the copy's command.
        bar.PostQuickAccessCommands({rf::kPreferences}, TRUE);
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    };
    ClickAt(host.CenterOf(copy->GetRect()));
    RibbonFrameHost::Pump();
    EXPECT_TRUE(Has(host.frame->commands, rf::kAddInput));
    // The rebuilt toolbar holds the new list alone. The old copy is not looked at after the click,
    // since the rebuild replaced it.
    EXPECT_FALSE(qat->HasCommand(rf::kAddInput));
    EXPECT_TRUE(qat->HasCommand(rf::kPreferences));
    // An empty pending list shows that the posted change was consumed, not merely that the toolbar
    // happens to look right.
    EXPECT_TRUE(bar.GetPendingQuickAccessCommands().empty());
    EXPECT_EQ(bar.GetPressed(), nullptr);
}

TEST(KTRibbonBarMouse, AHandlerThatDestroysTheFrameEndsTheClick)
{
    RibbonFrameHost host;
    CKTBaseRibbonElement* add = Element(host, rf::kAddInput);
    host.frame->onCommand = [&](UINT id) {
        if (id == rf::kAddInput) host.frame->DestroyWindow();
    };
    // Read before the click, because the frame object cannot be asked for its handle once the
    // handler has destroyed the window.
    const HWND frame = host.frame->GetSafeHwnd();
    ClickAt(host.CenterOf(add->GetRect()));
    RibbonFrameHost::Pump();
    EXPECT_FALSE(::IsWindow(frame));
    // The bar is a child of the frame, so its window goes too, while the host's bar object can
    // still be asked and reports no handle.
    EXPECT_EQ(host.bar->GetSafeHwnd(), nullptr);
    // The window was destroyed by the handler, so the host's pointer is cleared before the host
    // itself is torn down.
    host.frame = nullptr;
}

TEST(KTRibbonBarMouse, AHeldScrollButtonRepeatsEvery100MsAndStopsOutside)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    CKTRibbonCategory* wide = bar.AddCategory("Wide", rf::kHomeSmallStrip, rf::kHomeLargeStrip);
    for (int p = 0; p < 30; ++p) {
        CKTRibbonPanel* panel = wide->AddPanel("Panel", nullptr);
        // Gives each button an id of its own, from 40000 for the first to 40000 + 29 * 3 + 2 =
        // 40089 for the last.
        for (int e = 0; e < 3; ++e) panel->Add(new CKTRibbonButton(UINT(40000 + p * 3 + e), "Command", 0, 0));
    }
    bar.SetActiveCategory(wide);
    host.frame->RecalcLayout();
    RibbonFrameHost::Pump();
    const CRect right = wide->GetScrollRight().GetRect();
    ASSERT_FALSE(right.IsRectEmpty()) << "thirty panels overflow the row";
    // The offsets one scroll step after another, from the start.
    std::vector<int> offsets{wide->GetScrollOffset()};
    // Records the offset after each of six steps, so offsets[n] is where n steps lead. The
    // expectations below are taken from here and do not depend on how many pixels a step covers.
    for (int i = 0; i < 6; ++i) {
        wide->ScrollHorizontal(FALSE);
        offsets.push_back(wide->GetScrollOffset());
    }
    while (wide->GetScrollOffset() > 0) wide->ScrollHorizontal(TRUE);
    bar.RecalcLayout();
    // The fourth step must still move the row. If scrolling had already reached its end, three
    // steps and four would give the same offset and the check after the release would prove
    // nothing.
    ASSERT_GT(offsets[4], offsets[3]);

    // Advances the clock in slices of 10 ms and pumps after each, because a single long jump could
    // merge several due timer messages into one. A length that is no multiple of 10 is rounded up.
    const auto run = [](int milliseconds) {
        for (int t = 0; t < milliseconds; t += 10) {
            marlevo::testkit::HeadlessDesktop::AdvanceTime(10);
            RibbonFrameHost::Pump();
        }
    };
    // Held for 350 ms: three repeats, and the click at the release.
    const POINT on = host.CenterOf(right);
    marlevo::user::InjectMouseMove(on);
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    RibbonFrameHost::Pump();
    run(350);
    // Repeats fall due at 100, 200 and 300 ms, so at 350 ms the row stands three steps from the
    // start; the press itself has not scrolled.
    EXPECT_EQ(wide->GetScrollOffset(), offsets[3]);
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    RibbonFrameHost::Pump();
    // The release over the button counts as a click and adds the fourth step.
    EXPECT_EQ(wide->GetScrollOffset(), offsets[4]);

    // Held, then moved off the button: the repeats stop, and the release there runs nothing.
    while (wide->GetScrollOffset() > 0) wide->ScrollHorizontal(TRUE);
    // The row is back at its start, so the layout is refreshed and the button's rectangle read
    // again before the next press.
    bar.RecalcLayout();
    marlevo::user::InjectMouseMove(host.CenterOf(wide->GetScrollRight().GetRect()));
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    RibbonFrameHost::Pump();
    run(150);
    // 150 ms is enough for the repeat at 100 ms but not for the one at 200 ms.
    EXPECT_EQ(wide->GetScrollOffset(), offsets[1]);
    marlevo::user::InjectMouseMove(host.CenterOf(wide->GetTab()->GetRect()));
    RibbonFrameHost::Pump();
    // Had the repeats gone on, 400 ms would have brought several more steps, so an unchanged
    // offset shows that they stopped.
    run(400);
    EXPECT_EQ(wide->GetScrollOffset(), offsets[1]);
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    RibbonFrameHost::Pump();
    EXPECT_EQ(wide->GetScrollOffset(), offsets[1]);
    EXPECT_EQ(bar.GetActiveCategory(), wide);
}

// Probes the bar with points in client coordinates, including places where areas overlap, to fix
// which element wins.
TEST(KTRibbonBarMouse, TheHitTestOrder)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    CKTRibbonCategory* home = bar.GetActiveCategory();
    CKTBaseRibbonElement* add = home->FindElementByID(rf::kAddInput);
    const CRect main = host.mainButton.GetRect();
    const struct {
        const char* what;
        CPoint point;
        CKTBaseRibbonElement* expected;
    } cases[] = {
        {"the bar's corner belongs to the application button", CPoint(0, 0), &host.mainButton},
        {"the application button over the tab row", CPoint(main.CenterPoint().x, main.bottom - 2), &host.mainButton},
        {"a caption button", bar.GetCaptionButton(2).GetRect().CenterPoint(), &bar.GetCaptionButton(2)},
        {"a tab", home->GetTab()->GetRect().CenterPoint(), home->GetTab()},
        {"an element of the active category", add->GetRect().CenterPoint(), add},
        {"the empty caption", CPoint(bar.GetCaptionRect().CenterPoint().x - 100, 3), nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(bar.HitTest(c.point), c.expected) << c.what;
    // The same point gave the element in the table above; passing FALSE leaves the category's
    // elements out of the search.
    EXPECT_EQ(bar.HitTest(add->GetRect().CenterPoint(), FALSE), nullptr) << "category elements only when asked";
    host.mainButton.m_bIsDisabled = TRUE;
    // The corner answered with this button in the first row of the table. Disabled, it gives
    // nothing, and the point does not pass to another element either.
    EXPECT_EQ(bar.HitTest(CPoint(0, 0)), nullptr) << "a disabled application button hits nothing";
    host.mainButton.m_bIsDisabled = FALSE;
}

// ---- panels ------------------------------------------------------------------------------------------------------

TEST(KTRibbonBarMouse, ALaunchButtonSendsItsCommand)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    CKTRibbonPanel* inputs = bar.GetActiveCategory()->GetPanel(rf::kInputsPanel);
    inputs->GetLaunchButton()->SetID(rf::kConfigureInput);
    // The launch button has just been given a command, so sizes and positions are worked out again
    // before its rectangle is used.
    bar.RecalcAll();
    bar.RecalcLayout();
    RibbonFrameHost::Pump();
    const CRect launcher = inputs->GetLaunchButton()->GetRect();
    ASSERT_FALSE(launcher.IsRectEmpty());
    EXPECT_TRUE(inputs->GetCaptionRect().PtInRect(launcher.CenterPoint())) << "in the caption's corner";
    EXPECT_EQ(bar.HitTest(launcher.CenterPoint()), inputs->GetLaunchButton());
    ClickAt(host.CenterOf(launcher));
    RibbonFrameHost::Pump();
    EXPECT_TRUE(Has(host.frame->commands, rf::kConfigureInput));

    // Its key tip stands under the launcher, against the panel's right edge; none without keys.
    CKTRibbonButton* button = inputs->GetLaunchButton();
    CClientDC dc(&bar);
    EXPECT_TRUE(button->GetKeyTipRect(&dc, FALSE).IsRectEmpty());
    button->SetKeys("FN");
    const CSize size = button->GetKeyTipSize(&dc);
    ASSERT_GT(size.cx, 0);
    // The tip is aligned to the panel's right edge, not the launcher's. With the panel ending at
    // 200, the launcher's bottom at 90 and a tip of 20 by 15, the rectangle is (180, 90, 200,
    // 105).
    const int right = inputs->GetRect().right;
    EXPECT_EQ(button->GetKeyTipRect(&dc, FALSE),
              CRect(right - size.cx, launcher.bottom, right, launcher.bottom + size.cy));
}

TEST(KTRibbonBarMouse, ACollapsedPanelPaintsOnlyItsFrameAndDefaultButton)
{
    RibbonFrameHost host(96, 400, 500);
    CKTRibbonBar& bar = *host.bar;
    CKTRibbonCategory* home = bar.GetActiveCategory();
    CKTRibbonPanel* collapsed = nullptr;
    std::vector<CKTRibbonPanel*> shown;
    // Sorts the panels into the first collapsed one and those shown in full; a panel that is not
    // collapsed but has no rectangle is left out, as it has no place to draw in.
    for (int i = 0; i < home->GetPanelCount(); ++i) {
        CKTRibbonPanel* panel = home->GetPanel(i);
        if (panel->IsCollapsed() && collapsed == nullptr) collapsed = panel;
        if (!panel->IsCollapsed() && !panel->GetRect().IsRectEmpty()) shown.push_back(panel);
    }
    ASSERT_NE(collapsed, nullptr) << "a narrow frame collapses a panel";
    ASSERT_FALSE(shown.empty());
    rf::ScopedLook<rf::RecordingLook> look;
    CRect client;
    bar.GetClientRect(client);
    marlevo::testkit::PixelCanvas canvas(client.Width(), -client.Height());
    CDC dc;
    // The CDC merely borrows the canvas's device context. It is detached at the end, because a CDC
    // deletes the context it still holds when it is destroyed.
    dc.Attach(canvas.dc());
    collapsed->OnDraw(&dc);
    ASSERT_FALSE(look.look->calls.empty());
    for (const auto& call : look.look->calls) EXPECT_EQ(call.rect, collapsed->GetDefaultButton()->GetRect());
    // Panels shown in full draw their elements, not a default button.
    int elementsDrawn = 0;
    for (CKTRibbonPanel* panel : shown) {
        // Cleared for each panel, so that the calls looked at belong to the panel just drawn.
        look.look->calls.clear();
        panel->OnDraw(&dc);
        for (const auto& call : look.look->calls) {
            EXPECT_TRUE(panel->GetRect().PtInRect(call.rect.CenterPoint()));
            EXPECT_NE(call.rect, panel->GetDefaultButton()->GetRect());
            ++elementsDrawn;
        }
    }
    // Without this the loop would also pass if the panels had drawn nothing at all.
    EXPECT_GT(elementsDrawn, 0);
    dc.Detach();
}

// A look that animates a context caption's tab switch over the old tab.
struct AnimatedTabLook : rf::RecordingLook {
    BOOL IsRibbonContextTabAnimated() override { return TRUE; }
    // Answers with the rectangle of the tab it is given, so the test can tell from the result
    // which tab the bar asked about.
    CRect GetRibbonTabSwitchRect(CKTRibbonBar*, CKTRibbonTab* tab) override { return tab->GetRect(); }
};

TEST(KTRibbonBarMouse, AContextCaptionsClickAnimatesTheTabSwitchWhereTheLookDoes)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    // Lets the test move the animation by hand, so its start, middle and end can be checked
    // without waiting.
    CKTAnimationStepper stepper;
    CKTRibbonCategory* home = bar.GetActiveCategory();
    // The 7 ties the parts together: the same number shows the context's categories and finds its
    // caption.
    CKTRibbonCategory* format = bar.AddContextCategory("Format", "Picture", 7, 2, 0, 0);
    bar.ShowContextCategories(7, TRUE);
    bar.RecalcLayout();
    CKTRibbonContextCaption* caption = bar.FindContextCaption(7);
    ASSERT_NE(caption, nullptr);

    // The base look animates nothing.
    caption->OnClick(CPoint());
    EXPECT_EQ(bar.GetActiveCategory(), format);
    EXPECT_FALSE(bar.IsAnimationRunning());
    // Goes back to the home tab so that the next click has a switch to make again.
    bar.SetActiveCategory(home);

    rf::ScopedLook<AnimatedTabLook> look;
    // The look has just been replaced, so the layout is redone before the tab rectangles that
    // serve as expected values are read.
    bar.RecalcLayout();
    const CRect homeTab = home->GetTab()->GetRect(), formatTab = format->GetTab()->GetRect();
    ASSERT_FALSE(homeTab.IsRectEmpty());
    ASSERT_FALSE(formatTab.IsRectEmpty());
    caption->OnClick(CPoint());
    EXPECT_EQ(bar.GetActiveCategory(), format);
    ASSERT_TRUE(bar.IsAnimationRunning());
    EXPECT_EQ(bar.GetLastRequest().seconds, 0.2);
    EXPECT_EQ(bar.GetLastRequest().kind, 1);
    // The animation starts from the tab being left, although the active category is already the
    // new one.
    EXPECT_EQ(bar.GetTabSwitchRect(), homeTab);
    const CRect tabs = bar.GetTabsGroup().GetRect();
    // The area spans both tabs, widened by 10 pixels at the sides and 2 above and below the tab
    // row. Tabs at 60 to 120 and 300 to 360 would give 50 to 370.
    EXPECT_EQ(bar.GetTabSwitchArea(), CRect(std::min(homeTab.left, formatTab.left) - 10, tabs.top - 2,
                                           std::max(homeTab.right, formatTab.right) + 10, tabs.bottom + 2));
    stepper.Step(0.5);
    EXPECT_TRUE(bar.IsAnimationRunning());
    stepper.Finish();
    EXPECT_FALSE(bar.IsAnimationRunning());
    // The end of the animation has to empty both rectangles, so that nothing of the switch is left
    // for later painting.
    EXPECT_TRUE(bar.GetTabSwitchRect().IsRectEmpty());
    EXPECT_TRUE(bar.GetTabSwitchArea().IsRectEmpty());

    // A click on the caption of the active context, and a switch the bar may not animate, run nothing.
    caption->OnClick(CPoint());
    EXPECT_FALSE(bar.IsAnimationRunning());
    bar.SetActiveCategory(home);
    // Forbids the animation but not the switch: the click must still activate the category, at
    // once.
    bar.m_bTabAnimationAllowed = FALSE;
    caption->OnClick(CPoint());
    EXPECT_EQ(bar.GetActiveCategory(), format);
    EXPECT_FALSE(bar.IsAnimationRunning());
}

}  // namespace

