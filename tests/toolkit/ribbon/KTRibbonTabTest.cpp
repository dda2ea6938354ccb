// The category tab: its tooltip only when truncated, activation and the
// minimise toggle on a double click, not drawn active behind the backstage
// view, the hover animation stepped to its end, and its accessibility.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>

#include "tests/toolkit/ribbon/RecordingLook.h"
#include "tests/toolkit/ribbon/RibbonHost.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/KTAnimationStepper.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonMessages.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

using ribbon_fixture::RibbonHost;

// A base look that animates tabs, current while it lives.
class AnimatingLook : public CKTVisualManager {
public:
    // The hover test rests on this answer: with it, a highlight on the active tab is expected to
    // start an animation.
    BOOL IsRibbonTabSwitchAnimated() override { return TRUE; }
};

// A base look that writes the active tab in bold, and tells which tabs it was asked about.
class BoldTabLook : public CKTVisualManager {
public:
    // Hands back the active flag it is asked with, so of two tabs with the same text only the
    // active one turns bold and their widths can be compared.
    BOOL UseBoldFontForRibbonTab(CKTRibbonTab*, BOOL active) override { return active; }
};

// Declare it ahead of the stepper and the host: locals are destroyed in reverse order, so the bar
// and its tabs are gone before their look is.
struct ScopedAnimatingLook {
    ScopedAnimatingLook()
    {
        // The look in use goes first and the new one is made afterwards; in the other order this
        // call would come with the new look already in place.
        CKTVisualManager::DestroyCurrent();
        look = std::make_unique<AnimatingLook>();
    }
    ~ScopedAnimatingLook() { look.reset(); }
    std::unique_ptr<AnimatingLook> look;
};

// Counts over everything the frame has recorded so far and clears nothing, so the results add up
// over a test: 0, then 1, then 2. The last matching message wins in *last, which stays untouched
// when none matches and must not be null once one does.
int Toggles(const ribbon_fixture::CommandFrame& frame, WPARAM* last)
{
    int count = 0;
    for (const auto& message : frame.registered) {
        if (message.message != VIVI_ON_TOGGLE_RIBBON_MINIMIZE_STATE()) continue;
        ++count;
        *last = message.wParam;
    }
    return count;
}

TEST(KTRibbonTab, TheTooltipShowsOnlyWhenTruncatedAndLosesItsAmpersand)
{
    RibbonHost host;
    CKTRibbonCategory* category = host.bar.AddCategory("&Home", 0, 0);
    CKTRibbonTab* tab = category->GetTab();
    EXPECT_EQ(tab->GetCategory(), category);
    // The truncation flag has not been set yet, and the answer is an empty string rather than the
    // name.
    EXPECT_STREQ(tab->GetToolTipText(), "");
    // Set by hand, so the test needs no layout that squeezes the tab.
    tab->m_bTruncated = TRUE;
    EXPECT_STREQ(tab->GetToolTipText(), "Home");
    // Changing the name after the first call shows that the text is taken from the category at
    // each call. The ampersand goes from the middle of a word too: "R&D" becomes "RD".
    category->m_strName = "R&D";
    EXPECT_STREQ(tab->GetToolTipText(), "RD");
}

TEST(KTRibbonTab, ADoubleClickOnTheActiveTabTogglesTheMinimisedRibbon)
{
    RibbonHost host;
    host.bar.AddCategory("&Home", 0, 0);
    CKTRibbonCategory* view = host.bar.AddCategory("&View", 0, 0);
    CKTRibbonTab* tab = view->GetTab();
    // 99 is neither of the two states a toggle reports, so a later 1 or 0 must have come from a
    // message.
    WPARAM state = 99;
    // The first click activates the category: its double click does not count.
    tab->OnLButtonDown(CPoint(1, 1));
    EXPECT_EQ(host.bar.GetActiveCategory(), view);
    tab->OnDoubleClick(CPoint(1, 1));
    // Without this rule a double click on an inactive tab would switch to it and fold the ribbon
    // in one gesture.
    EXPECT_FALSE(host.bar.IsMinimized());
    EXPECT_EQ(Toggles(*host.frame, &state), 0);
    // Later double clicks toggle, and the frame hears the new state.
    view->m_nActivationTime = int(::GetTickCount()) - 10 * int(::GetDoubleClickTime());
    // The activation time now lies ten double-click times back (5000 ms if the system's is 500
    // ms), so this click no longer belongs to the one that activated the tab. Moving the time
    // spares the test a wait.
    tab->OnDoubleClick(CPoint(1, 1));
    EXPECT_TRUE(host.bar.IsMinimized());
    EXPECT_EQ(Toggles(*host.frame, &state), 1);
    // The message carries the new state in its wParam: 1 once minimised, 0 once restored.
    EXPECT_EQ(state, 1u);
    tab->OnDoubleClick(CPoint(1, 1));
    EXPECT_FALSE(host.bar.IsMinimized());
    EXPECT_EQ(Toggles(*host.frame, &state), 2);
    EXPECT_EQ(state, 0u);
    // Not on an inactive tab, nor on a bar inside a dialog.
    host.bar.GetCategory(0)->GetTab()->OnDoubleClick(CPoint(1, 1));
    host.bar.m_bInDialog = TRUE;
    // The tab is still the active one and its activation is long past, so the dialog flag alone
    // holds the toggle back. The count stays at 2 for this click and the one on the inactive tab
    // together.
    tab->OnDoubleClick(CPoint(1, 1));
    EXPECT_EQ(Toggles(*host.frame, &state), 2);
}

TEST(KTRibbonTab, NotDrawnActiveWhileTheBackstageViewIsShown)
{
    RibbonHost host;
    CKTRibbonCategory* home = host.bar.AddCategory("&Home", 0, 0);
    CKTRibbonCategory* view = host.bar.AddCategory("&View", 0, 0);
    // No category was activated explicitly: the first one added to the bar becomes the active one.
    EXPECT_TRUE(home->GetTab()->IsDrawnActive());
    EXPECT_FALSE(view->GetTab()->IsDrawnActive());
    // A dropped-down tab is drawn active although its category is not the active one.
    view->GetTab()->m_bIsDroppedDown = TRUE;
    EXPECT_TRUE(view->GetTab()->IsDrawnActive());
    // Shown last, while Home is active and View is still dropped down, so the backstage view is
    // seen to override both reasons for drawing a tab active.
    host.bar.m_bBackstageShown = TRUE;
    EXPECT_FALSE(home->GetTab()->IsDrawnActive());
    EXPECT_FALSE(view->GetTab()->IsDrawnActive());
}

TEST(KTRibbonTab, TheHoverAnimationStepsToItsEnd)
{
    ScopedAnimatingLook look;
    CKTAnimationStepper stepper;
    RibbonHost host;
    CKTRibbonCategory* home = host.bar.AddCategory("&Home", 0, 0);
    CKTRibbonCategory* view = host.bar.AddCategory("&View", 0, 0);
    CKTRibbonTab* tab = home->GetTab();
    tab->SetRect(CRect(10, 0, 60, 24));
    tab->OnHighlight(TRUE);
    ASSERT_TRUE(tab->IsAnimationRunning());
    // The animation is registered with the local stepper, so time moves only when the test calls
    // Step or Finish.
    EXPECT_EQ(stepper.GetRunningCount(), 1);
    stepper.Step(0.5);
    // Kept for the restart below. The checks ask only for a value strictly between 0 and 1, which
    // leaves the animation's curve free to change.
    const double halfway = tab->GetAnimationValue();
    EXPECT_GT(halfway, 0.0);
    EXPECT_LT(halfway, 1.0);
    // Leaving restarts from the value reached.
    tab->OnHighlight(FALSE);
    ASSERT_TRUE(tab->IsAnimationRunning());
    // Had the tab reached 0.4, the new request would start at 0.4 and not at 0 or 1, so the
    // drawing does not jump when the pointer leaves halfway.
    EXPECT_DOUBLE_EQ(tab->GetLastRequest().start, halfway);
    stepper.Finish();
    EXPECT_FALSE(tab->IsAnimationRunning());
    // The value runs to 1.0 after leaving as well, so it tells how far the animation has come and
    // not whether the tab is highlighted.
    EXPECT_DOUBLE_EQ(tab->GetAnimationValue(), 1.0);
    // An inactive tab, or a minimised ribbon, does not animate.
    view->GetTab()->OnHighlight(TRUE);
    EXPECT_FALSE(view->GetTab()->IsAnimationRunning());
    // Home is active and has animated above, so the hide flag is the one thing that can stop it
    // here.
    host.bar.m_dwHideFlags = 1;
    tab->OnHighlight(TRUE);
    EXPECT_FALSE(tab->IsAnimationRunning());
}

TEST(KTRibbonTab, AccessibilityByState)
{
    RibbonHost host;
    CKTRibbonCategory* home = host.bar.AddCategory("&Home", 0, 0);
    CKTRibbonCategory* view = host.bar.AddCategory("&View", 0, 0);
    // These two bits are present in each of the four cases; the rows add to them.
    const int base = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    const struct {
        const char* name;
        CKTRibbonTab* tab;
        DWORD hideFlags;
        BOOL droppedDown;
        int state;
        const char* action;
    } cases[] = {
        {"active", home->GetTab(), 0, FALSE, base | STATE_SYSTEM_SELECTED, "Switch"},
        {"inactive", view->GetTab(), 0, FALSE, base, "Switch"},
        {"minimised", home->GetTab(), 1, FALSE, base | STATE_SYSTEM_HASPOPUP, "Open"},
        {"minimised and open", home->GetTab(), 1, TRUE,
         base | STATE_SYSTEM_HASPOPUP | STATE_SYSTEM_PRESSED | STATE_SYSTEM_SELECTED, "Close"},
    };
    // The cases share the bar and the Home tab, so both inputs are written anew in each round. A
    // minimised ribbon swaps the selected bit for the popup bit, and opening it adds pressed and
    // brings selected back.
    for (const auto& c : cases) {
        host.bar.m_dwHideFlags = c.hideFlags;
        c.tab->m_bIsDroppedDown = c.droppedDown;
        CKTAccessibilityData data;
        c.tab->FillAccessibilityData(&host.bar, data);
        EXPECT_EQ(data.m_nAccRole, ROLE_SYSTEM_PAGETAB) << c.name;
        // The whole state word is compared, so a bit too many fails as surely as a missing one.
        EXPECT_EQ(data.m_bAccState, c.state) << c.name;
        EXPECT_STREQ(data.m_strAccDefAction, c.action) << c.name;
        // Taken back so that no tab stays dropped down for the checks after the loop. The hide
        // flags are left at 1 until they are cleared there.
        c.tab->m_bIsDroppedDown = FALSE;
    }
    CKTAccessibilityData data;
    view->GetTab()->FillAccessibilityData(&host.bar, data);
    // One ampersand serves both texts: it is dropped from the name, and the letter after it gives
    // the key sequence, so "&View" yields "View" and "Alt, V".
    EXPECT_STREQ(data.m_strAccName, "View");
    EXPECT_STREQ(data.m_strAccKeys, "Alt, V");
    // The default action activates the category.
    host.bar.m_dwHideFlags = 0;
    EXPECT_TRUE(view->GetTab()->DoDefaultAction());
    EXPECT_EQ(host.bar.GetActiveCategory(), view);
}

}  // namespace

namespace {

TEST(KTRibbonTab, TheLookDrawsTheActiveTabInactiveWhileTheBackstageViewIsShown)
{
    // Made before the host, so the look is still there while the bar is torn down.
    ribbon_fixture::ScopedLook<ribbon_fixture::RecordingLook> look;
    RibbonHost host;
    CKTRibbonCategory* home = host.bar.AddCategory("&Home", 0, 0);
    CKTRibbonTab* tab = home->GetTab();
    tab->SetRect(CRect(10, 0, 70, 24));
    CClientDC dc(&host.bar);
    for (BOOL backstage : {FALSE, TRUE}) {
        host.bar.m_bBackstageShown = backstage;
        // Emptied in each round, so the size of 1 counts this draw alone and calls[0] belongs to
        // it.
        look.look->calls.clear();
        tab->OnDraw(&dc);
        ASSERT_EQ(look.look->calls.size(), 1u) << backstage;
        EXPECT_EQ(look.look->calls[0].slot, "DrawRibbonTab");
        // The look is handed the tab's drawn state, not the category's: Home stays the active
        // category in both rounds, yet the second one passes it as inactive.
        EXPECT_EQ(look.look->calls[0].checked, !backstage) << backstage;
    }
    // Drawing also stores the text width, measured with the DC's font and without the ampersand.
    // Counting the "&" would make it wider than "Home".
    EXPECT_EQ(tab->m_nTextWidth, dc.GetTextExtent(CString("Home")).cx);
    // An empty name measures nothing.
    home->SetName("");
    tab->OnDraw(&dc);
    EXPECT_EQ(tab->m_nTextWidth, 0);
}

TEST(KTRibbonTab, ALookAskingForBoldWritesAndMeasuresTheActiveTabBold)
{
    ribbon_fixture::ScopedLook<BoldTabLook> look;
    RibbonHost host;
    // Both tabs carry the same text, so a difference in width can come only from the weight of the
    // font.
    CKTRibbonCategory* first = host.bar.AddCategory("Overview", 0, 0);
    CKTRibbonCategory* second = host.bar.AddCategory("Overview", 0, 0);
    // The layout measures the active tab in bold, so the active category has to be settled before
    // RecalcLayout runs.
    host.bar.SetActiveCategory(first);
    host.bar.SetWindowPos(nullptr, 0, 0, 800, 150, SWP_NOZORDER | SWP_NOMOVE);
    host.bar.RecalcLayout();
    CClientDC dc(&host.bar);
    // Selects the bar's regular font, so that this DC measures as the layout did. The font found
    // in the DC is kept for the end of the test.
    CGdiObject* barFont = dc.SelectObject(&KTGetGlobalUtils().GetRegularFont(host.bar.GetSafeHwnd()));
    CGdiObject* previous = dc.SelectObject(first->GetTab()->BoldFont());
    const int bold = dc.GetTextExtent(CString("Overview")).cx;
    dc.SelectObject(previous);
    const int regular = dc.GetTextExtent(CString("Overview")).cx;
    // If both fonts gave the same width, the comparisons below would pass without proving
    // anything, so the test stops here.
    ASSERT_GT(bold, regular) << "the bold font is wider";
    EXPECT_EQ(first->GetTab()->m_nTextWidth, bold) << "measured bold in the layout";
    EXPECT_EQ(second->GetTab()->m_nTextWidth, regular);
    EXPECT_GT(first->GetTab()->GetRect().Width(), second->GetTab()->GetRect().Width());
    // Drawn: the active tab in bold, the other in the DC's font, which the tab gives back.
    for (CKTRibbonCategory* category : {first, second}) category->GetTab()->OnDraw(&dc);
    EXPECT_EQ(first->GetTab()->m_nTextWidth, bold);
    EXPECT_EQ(second->GetTab()->m_nTextWidth, regular);
    // Measuring again reveals the selected font: a bold one left behind by the first tab would
    // give the larger width.
    EXPECT_EQ(dc.GetTextExtent(CString("Overview")).cx, regular) << "the previous font is back";
    // The DC gets back the font it came with before it is released.
    dc.SelectObject(barFont);
}

}  // namespace
