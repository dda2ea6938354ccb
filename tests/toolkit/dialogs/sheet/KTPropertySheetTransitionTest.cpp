// Page changes of the list sheet on the virtual clock: at once without an
// effect; with a slide the pages move for the duration and the target shows
// at the end; a second change while one runs is refused and the list snaps
// back; a sheet closed or destroyed while a slide runs stops it first
// (snapshots freed, drawing unfrozen, no finishing step afterwards).
#include <gtest/gtest.h>

#include <afx.h>

#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/dialogs/dialog/DialogTestKit.h"
#include "tests/toolkit/dialogs/sheet/SheetTestKit.h"
#include "toolkit/graphics/KTAnimationManager.h"

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;
using sheettest::MemoryPage;
using sheettest::ScriptedSheet;

// Page changes are started the way a user picks a list entry, and time passes only when a test
// advances the virtual clock. The fixture's Build sets look, effect and pages but creates no
// window, so a test calls it first and then shows the sheet. Counting the calls of the finishing
// hook tells a slide that ran to its end from one that was cut short. The last test leaves the
// fixture's sheet alone and runs modal sheets of its own.
constexpr int kOwnSteps = 2;  // the animation's own 75 ms steps on the virtual clock

class CountingSheet : public ScriptedSheet {
public:
    CountingSheet() : ScriptedSheet("Slides") {}
    int finished = 0;
    HWND finishedOn = nullptr;

protected:
    void OnPageTransitionFinished() override
    {
        // Counted before the base class does its own finishing, which still has to run.
        ++finished;
        finishedOn = GetSafeHwnd();
        ScriptedSheet::OnPageTransitionFinished();
    }
};

class SheetTransitionTest : public ::testing::Test {
protected:
    // An effect of 0 leaves the transition settings untouched; any other value gets a duration of
    // 300 ms.
    void Build(int effect)
    {
        sheet.SetLook(CKTPropertySheet::LookList, 120);
        sheet.EnableThemedLook(TRUE);
        if (effect != 0) sheet.SetPageTransitionEffect(effect, 300, kOwnSteps);
        sheet.AddSheetPage(&one);
        sheet.AddSheetPage(&two);
        sheet.AddSheetPage(&three);
    }
    // Setting a list box's selection from code sends no LBN_SELCHANGE, so the notification is sent
    // by hand. SendMessage returns after the sheet has handled it, and the outcome can be checked
    // at once.
    void Select(int entry)
    {
        CKTListBox& list = sheet.GetNavigationList();
        list.SetCurSel(entry);
        sheet.SendMessage(WM_COMMAND, MAKEWPARAM(CKTPropertySheet::kListId, LBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
    }
    // Time moves in whole animation steps with a pump after each, so that timers falling due are
    // handled in turn. A duration that is no multiple of the step is rounded up.
    static void RunClock(int milliseconds)
    {
        for (int t = 0; t < milliseconds; t += CKTAnimationManager::kStepMs) {
            HeadlessDesktop::AdvanceTime(CKTAnimationManager::kStepMs);
            PumpUntilIdle();
        }
    }

    // Members are destroyed in reverse order, so the desktop, declared first, outlives the sheet
    // and its pages.
    HeadlessDesktop desktop{1024, 768};
    CountingSheet sheet;
    MemoryPage one{"One"}, two{"Two"}, three{"Three"};
};

TEST_F(SheetTransitionTest, WithoutAnEffectPagesSwitchAtOnce)
{
    Build(0);
    ASSERT_TRUE(sheettest::MakeModeless(sheet));
    Select(2);
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    EXPECT_FALSE(sheet.IsTransitionRunning());
    EXPECT_TRUE(three.IsWindowVisible());
    sheet.DestroyWindow();
}

TEST_F(SheetTransitionTest, ASlideRunsOverTheDurationAndShowsTheTargetAtTheEnd)
{
    Build(CKTPageTransitionManager::kSlide);
    ASSERT_TRUE(sheettest::MakeModeless(sheet));
    Select(1);
    ASSERT_TRUE(sheet.IsTransitionRunning());
    EXPECT_EQ(sheet.GetActiveIndex(), 0) << "the old page stays active while the pages slide";
    EXPECT_EQ(sheet.GetTargetPage(), 1);
    EXPECT_EQ(sheet.GetSnapshots().GetCount(), 2);
    EXPECT_FALSE(one.IsWindowVisible());
    // The slide covers the page area less the list's strip.
    CRect list;
    sheet.GetNavigationList().GetWindowRect(list);
    // The old page is hidden by now but keeps its rectangle, so it can still be measured.
    CRect page;
    one.GetWindowRect(page);
    EXPECT_EQ(sheet.GetSnapshots().GetImageSize().cx, page.Width() - list.Width());

    RunClock(300);
    EXPECT_FALSE(sheet.IsTransitionRunning());
    EXPECT_EQ(sheet.finished, 1);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_TRUE(two.IsWindowVisible());
    EXPECT_FALSE(one.IsWindowVisible());
    EXPECT_EQ(sheet.GetNavigationList().GetCurSel(), 1);
    sheet.DestroyWindow();
}

TEST_F(SheetTransitionTest, ASecondChangeWhileOneRunsIsRefusedAndTheListSnapsBack)
{
    Build(CKTPageTransitionManager::kSlide);
    ASSERT_TRUE(sheettest::MakeModeless(sheet));
    Select(1);
    ASSERT_TRUE(sheet.IsTransitionRunning());
    EXPECT_FALSE(sheet.SetActivePageAnimated(2));
    // The list itself moves to entry 2 first. It returns to 0 and not to 1, the slide's target,
    // because the active index changes only when the slide ends.
    Select(2);
    EXPECT_EQ(sheet.GetNavigationList().GetCurSel(), 0) << "back on the active page's entry";
    RunClock(300);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    sheet.DestroyWindow();
}

TEST_F(SheetTransitionTest, DestroyingTheSheetDuringASlideStopsItFirst)
{
    Build(CKTPageTransitionManager::kSlide);
    ASSERT_TRUE(sheettest::MakeModeless(sheet));
    // Kept in advance, because the sheet no longer has a handle to compare with once it is
    // destroyed.
    const HWND hwnd = sheet.GetSafeHwnd();
    Select(2);
    ASSERT_TRUE(sheet.IsTransitionRunning());
    {
        // The spy has to be in place before the window is destroyed. Only a WM_SETREDRAW with TRUE
        // sent to the sheet itself counts; freezing calls and other windows are passed over.
        dlgtest::SentMessages spy({WM_SETREDRAW});
        sheet.DestroyWindow();
        bool unfrozen = false;
        for (const auto& record : spy.Records())
            unfrozen = unfrozen || (record.window == hwnd && record.message == WM_SETREDRAW && record.wParam == TRUE);
        EXPECT_TRUE(unfrozen) << "drawing is released before the window goes";
    }
    EXPECT_FALSE(sheet.IsTransitionRunning());
    EXPECT_EQ(sheet.GetSnapshots().GetCount(), 0);
    // Twice the slide's duration, so a timer left behind would have had time to fire.
    RunClock(600);
    EXPECT_EQ(sheet.finished, 0) << "no finishing step for a window that is gone";
}

TEST_F(SheetTransitionTest, EscapeAndOkDuringASlideEndTheModalRunCleanly)
{
    for (const UINT key : {UINT(VK_ESCAPE), UINT(VK_RETURN)}) {
        SCOPED_TRACE(key);
        CountingSheet modal;
        MemoryPage a{"A"}, b{"B"};
        modal.SetLook(CKTPropertySheet::LookList, 120);
        modal.EnableThemedLook(TRUE);
        modal.SetPageTransitionEffect(CKTPageTransitionManager::kSlide, 300, kOwnSteps);
        modal.AddSheetPage(&a);
        modal.AddSheetPage(&b);
        bool running = false;
        // The step runs inside DoModal, so it notes in a local whether the slide was running when
        // the key was pressed; the checks follow after the loop has ended.
        modal.steps = {[&](ScriptedSheet& s) {
            s.GetNavigationList().SetFocus();  // the entry was picked in the list
            s.SetActivePageAnimated(1);
            running = s.IsTransitionRunning() != FALSE;
            marlevo::testkit::PressKey(key);
        }};
        EXPECT_EQ(modal.DoModal(), key == VK_ESCAPE ? IDCANCEL : IDOK);
        EXPECT_TRUE(running);
        EXPECT_EQ(modal.GetSnapshots().GetCount(), 0);
        // The sheet object still exists after DoModal, so a late finishing call would show up in
        // its counter.
        RunClock(600);
        EXPECT_EQ(modal.finished, 0);
    }
}

}  // namespace
