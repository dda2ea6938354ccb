// Auto-hide mode: the frame is maximised and the bar shrinks to its caption,
// shown as one auto-hide button; the button brings the whole ribbon up on a
// popup that hosts the bar's content, a command there runs and closes it,
// and the content goes back to the bar. Leaving the mode, restoring the
// frame, a change of look and the frame's help close the popup; key tips
// show on it.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/afxwin/CCmdUI.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"
#include "tests/toolkit/ribbon/AppRibbon.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonKeyTip.h"
#include "toolkit/ribbon/elements/KTRibbonCommandsComboBox.h"
#include "toolkit/ribbon/elements/KTRibbonEditCtrl.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/toolbars/KTMenuOptions.h"

namespace autohidetest {

namespace rf = ribbon_fixture;

// Popups open without animation while a test lives.
class NoPopupAnimation {
public:
    NoPopupAnimation() : m_saved(CKTPopupMenu::GetAnimationType())
    {
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    }
    ~NoPopupAnimation() { CKTPopupMenu::SetAnimationType(m_saved); }
    NoPopupAnimation(const NoPopupAnimation&) = delete;
    NoPopupAnimation& operator=(const NoPopupAnimation&) = delete;

private:
    int m_saved;
};

CKTBaseRibbonElement* FindOnBar(CKTRibbonBar& bar, UINT id)
{
    CKTRibbonElementArray found;
    bar.GetElementsByID(id, found);
    return found.empty() ? nullptr : found.front();
}

int CollapsedHeight(CKTRibbonBar& bar)
{
    return globalUtils.GetSystemMetricsForWindow(bar.GetSafeHwnd(), SM_CYMENUSIZE) + bar.GetTabExtraSize().cy;
}

CKTRibbonPanelMenu* OpenByAutoHideButton(rf::RibbonFrameHost& host)
{
    // A click beside the button would open the frame's system menu, which waits for the user.
    const CRect button = host.bar->GetAutoHideButton().GetRect();
    if (button.IsRectEmpty()) return nullptr;
    marlevo::testkit::ClickAt(host.CenterOf(button));
    rf::RibbonFrameHost::PumpTranslated();
    return dynamic_cast<CKTRibbonPanelMenu*>(CKTPopupMenu::GetActiveMenu());
}

TEST(KTRibbonAutoHide, TheModeRestoresAMinimisedRibbonMaximisesTheFrameAndLeavesOnlyTheCaption)
{
    rf::RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    bar.ToggleMinimizeState();
    ASSERT_TRUE(bar.IsMinimized());
    bar.SetAutoHideMode(TRUE);
    rf::RibbonFrameHost::Pump();
    EXPECT_FALSE(bar.IsMinimized()) << "restored first";
    EXPECT_TRUE(host.frame->IsZoomed());
    EXPECT_TRUE(bar.IsAutoHideCaption());
    CRect window;
    bar.GetWindowRect(&window);
    EXPECT_EQ(window.Height(), CollapsedHeight(bar));
    // The caption left of the caption buttons is the auto-hide button; no tab, no category.
    const CRect button = bar.GetAutoHideButton().GetRect();
    EXPECT_EQ(button.left, bar.GetCaptionRect().left);
    EXPECT_EQ(button.Height(), CollapsedHeight(bar));
    EXPECT_LE(button.right, bar.GetCaptionButton(2).GetRect().left);
    EXPECT_TRUE(bar.GetCaptionButton(0).GetRect().IsRectEmpty()) << "no minimise box";
    EXPECT_TRUE(bar.GetCaptionButton(1).GetRect().IsRectEmpty()) << "no maximise box";
    EXPECT_TRUE(bar.GetActiveCategory()->GetTab()->GetRect().IsRectEmpty());
    EXPECT_EQ(bar.HitTest(button.CenterPoint()), &bar.GetAutoHideButton());
    EXPECT_EQ(bar.HitTest(bar.GetCaptionButton(2).GetRect().CenterPoint()), &bar.GetCaptionButton(2));
}

TEST(KTRibbonAutoHide, TheButtonShowsTheWholeRibbonOnAPopupWhereACommandRunsAndClosesIt)
{
    NoPopupAnimation noAnimation;
    rf::RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    bar.SetAutoHideMode(TRUE);
    rf::RibbonFrameHost::Pump();
    ASSERT_TRUE(KTMenuOptions::RecentlyUsedMenus());
    CRect barWindow;
    bar.GetWindowRect(&barWindow);

    CKTRibbonPanelMenu* popup = OpenByAutoHideButton(host);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsRibbonPopupMenu());
    CKTRibbonPanelMenuBar& popupBar = popup->GetPanelMenuBar();
    EXPECT_EQ(bar.GetRibbonPopupBar(), &popupBar);
    EXPECT_EQ(bar.GetHostWnd(), &popupBar);
    EXPECT_TRUE(KTMenuOptions::RecentlyUsedMenus()) << "switched back on after the popup was made";
    // At the bar's corner, the bar's width and the ribbon's whole height.
    CRect popupWindow, popupClient;
    popup->GetWindowRect(&popupWindow);
    popupBar.GetClientRect(&popupClient);
    EXPECT_EQ(popupWindow.TopLeft(), barWindow.TopLeft());
    EXPECT_EQ(popupClient.Width(), barWindow.Width());
    EXPECT_GT(popupClient.Height(), barWindow.Height() + bar.GetCategoryHeight() - 1);
    EXPECT_FALSE(bar.IsAutoHideCaption());
    // The content lives on the popup: laid out in its client area and hosted by its bar.
    CKTBaseRibbonElement* addInput = FindOnBar(bar, rf::kAddInput);
    ASSERT_NE(addInput, nullptr);
    EXPECT_EQ(addInput->GetParentMenuBar(), &popupBar);
    EXPECT_EQ(bar.GetApplicationButton()->GetParentMenuBar(), &popupBar);
    EXPECT_TRUE(popupClient.PtInRect(addInput->GetRect().CenterPoint()));
    EXPECT_EQ(popupBar.HitTest(addInput->GetRect().CenterPoint()), addInput);
    // Accessibility clients see the ribbon's visible elements as the popup's children.
    CKTRibbonElementArray visible;
    bar.GetVisibleElements(visible);
    long count = 0;
    ASSERT_EQ(popupBar.get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, long(visible.size()));
    CPoint addScreen = addInput->GetRect().CenterPoint();
    popupBar.ClientToScreen(&addScreen);
    VARIANT hit{};
    ASSERT_EQ(popupBar.accHitTest(addScreen.x, addScreen.y, &hit), S_OK);
    ASSERT_EQ(hit.vt, VT_I4);
    ASSERT_GT(hit.lVal, 0);
    EXPECT_EQ(visible[size_t(hit.lVal - 1)], addInput);

    // A command on the popup reaches the frame once and closes the popup.
    CPoint centre = addInput->GetRect().CenterPoint();
    popupBar.ClientToScreen(&centre);
    marlevo::testkit::ClickAt(centre);
    rf::RibbonFrameHost::PumpTranslated();
    EXPECT_EQ(host.frame->commands, std::vector<UINT>{rf::kAddInput});
    EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr);
    EXPECT_EQ(bar.GetRibbonPopupBar(), nullptr);
    EXPECT_EQ(bar.GetHostWnd(), &bar);
    EXPECT_EQ(addInput->GetParentMenuBar(), nullptr) << "the content is back on the bar";
    EXPECT_TRUE(bar.IsAutoHideCaption());
    bar.GetWindowRect(&barWindow);
    EXPECT_EQ(barWindow.Height(), CollapsedHeight(bar));
    EXPECT_FALSE(bar.GetAutoHideButton().GetRect().IsRectEmpty()) << "laid out as the caption again";
}

TEST(KTRibbonAutoHide, ChoosingAnotherTabOnThePopupUpdatesItsCommandsAtOnce)
{
    NoPopupAnimation noAnimation;
    rf::RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    constexpr UINT kGridCommand = 4830;
    CKTRibbonCategory* view = bar.AddCategory("&View", rf::kHomeSmallStrip, rf::kHomeLargeStrip);
    ASSERT_NE(view, nullptr);
    view->AddPanel("Show", nullptr)->Add(new CKTRibbonButton(kGridCommand, "Grid"));
    bar.SetAutoHideMode(TRUE);
    rf::RibbonFrameHost::Pump();
    ASSERT_NE(OpenByAutoHideButton(host), nullptr);
    std::vector<UINT> updated;
    host.frame->onUpdate = [&updated](CCmdUI* ui) {
        updated.push_back(ui->m_nID);
        return false;
    };
    ASSERT_TRUE(bar.SetActiveCategory(view, FALSE));
    EXPECT_NE(std::find(updated.begin(), updated.end(), kGridCommand), updated.end())
        << "without waiting for the application's idle time";
    host.frame->onUpdate = nullptr;
    bar.CloseBackstageOrPopup();
    rf::RibbonFrameHost::Pump();
    EXPECT_EQ(bar.GetRibbonPopupBar(), nullptr);
}

TEST(KTRibbonAutoHide, LeavingTheModeRestoringTheFrameALookChangeOrHelpCloseThePopup)
{
    NoPopupAnimation noAnimation;
    rf::RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    bar.SetAutoHideMode(TRUE);
    rf::RibbonFrameHost::Pump();
    const CRect collapsed = bar.GetAutoHideButton().GetRect();

    // Help over a ribbon element closes the popup before the frame gets the request.
    bar.EnableToolTipsHelp(TRUE, "Press F1 for help.", nullptr);
    ASSERT_NE(OpenByAutoHideButton(host), nullptr);
    CKTBaseRibbonElement* preferences = FindOnBar(bar, rf::kPreferences);
    ASSERT_NE(preferences, nullptr);
    preferences->SetToolTipText("Preferences");
    bar.SetHelpTargetElement(preferences);
    ASSERT_EQ(bar.GetHelpTarget(), UINT(rf::kPreferences));
    host.frame->SendMessage(WM_COMMAND, ID_HELP, 0);
    rf::RibbonFrameHost::Pump();
    EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr);
    EXPECT_EQ(bar.GetRibbonPopupBar(), nullptr);
    EXPECT_EQ(host.frame->helpRequests, std::vector<LPARAM>{LPARAM(0x10000 + rf::kPreferences)});
    bar.SetHelpTargetElement(nullptr);

    // So does a change of look.
    ASSERT_NE(OpenByAutoHideButton(host), nullptr);
    bar.OnChangeVisualManager();
    rf::RibbonFrameHost::Pump();
    EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr);
    EXPECT_EQ(bar.GetRibbonPopupBar(), nullptr);

    // Switching the mode off closes the popup and shows the ribbon again.
    ASSERT_NE(OpenByAutoHideButton(host), nullptr);
    bar.SetAutoHideMode(FALSE);
    rf::RibbonFrameHost::Pump();
    EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr);
    EXPECT_EQ(bar.GetRibbonPopupBar(), nullptr);
    EXPECT_FALSE(bar.IsAutoHideMode());
    EXPECT_FALSE(bar.GetActiveCategory()->GetTab()->GetRect().IsRectEmpty());
    EXPECT_TRUE(bar.GetAutoHideButton().GetRect().IsRectEmpty());

    // A frame restored from maximised leaves the mode; the popup goes with it.
    bar.SetAutoHideMode(TRUE);
    rf::RibbonFrameHost::Pump();
    EXPECT_EQ(bar.GetAutoHideButton().GetRect(), collapsed);
    ASSERT_NE(OpenByAutoHideButton(host), nullptr);
    host.frame->ShowWindow(SW_RESTORE);
    rf::RibbonFrameHost::Pump();
    EXPECT_FALSE(host.frame->IsZoomed());
    EXPECT_FALSE(bar.IsAutoHideMode());
    EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr);
    EXPECT_EQ(bar.GetRibbonPopupBar(), nullptr);
}

// The search box's edit is made again in the window that hosts the content:
// on the popup while it is open, on the bar once it has closed.
TEST(KTRibbonAutoHide, TheSearchBoxEditMovesWithTheContentAndThePopupStaysOpen)
{
    NoPopupAnimation noAnimation;
    rf::RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    bar.EnableCommandSearch(TRUE, "Search");
    bar.RecalcLayout();
    rf::RibbonFrameHost::Pump();
    CKTRibbonCommandsComboBox* search = bar.GetSearchBox();
    ASSERT_NE(search, nullptr);
    ASSERT_NE(search->GetEditWindow(), nullptr);
    EXPECT_EQ(search->GetEditWindow()->GetParent(), &bar);
    bar.SetAutoHideMode(TRUE);
    rf::RibbonFrameHost::Pump();

    CKTRibbonPanelMenu* popup = OpenByAutoHideButton(host);
    ASSERT_NE(popup, nullptr);
    rf::RibbonFrameHost::PumpTranslated();
    EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), popup) << "the popup stays open";
    CKTRibbonPanelMenuBar& popupBar = popup->GetPanelMenuBar();
    EXPECT_EQ(bar.GetRibbonPopupBar(), &popupBar);
    ASSERT_NE(search->GetEditWindow(), nullptr);
    EXPECT_EQ(search->GetEditWindow()->GetParent(), &popupBar);
    EXPECT_TRUE(search->GetEditWindow()->IsWindowVisible());

    bar.ShowRibbonPopup(FALSE);
    rf::RibbonFrameHost::Pump();
    EXPECT_EQ(bar.GetRibbonPopupBar(), nullptr);
    bar.SetAutoHideMode(FALSE);
    rf::RibbonFrameHost::Pump();
    ASSERT_NE(search->GetEditWindow(), nullptr);
    EXPECT_EQ(search->GetEditWindow()->GetParent(), &bar) << "back on the bar";
}

// The frame going while the whole ribbon shows on its popup takes the popup
// along and leaves the bar's content with the bar (clean under AddressSanitizer).
TEST(KTRibbonAutoHide, AFrameDestroyedWhileThePopupIsOpenTakesThePopupAlong)
{
    NoPopupAnimation noAnimation;
    rf::RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    bar.SetAutoHideMode(TRUE);
    rf::RibbonFrameHost::Pump();
    CKTRibbonPanelMenu* popup = OpenByAutoHideButton(host);
    ASSERT_NE(popup, nullptr);
    const HWND popupWindow = popup->GetSafeHwnd();
    host.frame->DestroyWindow();
    host.frame = nullptr;  // it deleted itself with its window
    rf::RibbonFrameHost::Pump();
    EXPECT_FALSE(::IsWindow(popupWindow));
    EXPECT_EQ(bar.GetRibbonPopupBar(), nullptr);
    CKTBaseRibbonElement* addInput = FindOnBar(bar, rf::kAddInput);
    ASSERT_NE(addInput, nullptr);
    EXPECT_EQ(addInput->GetParentMenuBar(), nullptr);
}

// The bar's client area as it paints it, against a golden picture in the
// base look; tolerance 2 levels per channel (the glyph's edges), the fills
// match exactly within it.
::testing::AssertionResult PaintsAsGolden(CKTRibbonBar& bar, const std::string& name)
{
    constexpr int kTolerance = 2;
    CRect client;
    bar.GetClientRect(client);
    marlevo::testkit::PixelCanvas canvas(client.Width(), -client.Height());
    CDC dc;
    dc.Attach(canvas.dc());
    bar.DrawContent(&dc);
    dc.Detach();
    return marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/ribbon/golden/" + name + ".png", kTolerance, name);
}

// The collapsed caption: the auto-hide button across it and the close button, plain and under the mouse.
TEST(KTRibbonAutoHide, TheCollapsedCaptionPaintsTheAutoHideButtonAndTheCloseButton)
{
    rf::RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    bar.SetAutoHideMode(TRUE);
    rf::RibbonFrameHost::Pump();
    EXPECT_TRUE(PaintsAsGolden(bar, "ribbon_auto_hide_96"));
    marlevo::user::InjectMouseMove(host.CenterOf(bar.GetAutoHideButton().GetRect()));
    rf::RibbonFrameHost::Pump();
    EXPECT_TRUE(bar.GetAutoHideButton().IsHighlighted());
    EXPECT_TRUE(PaintsAsGolden(bar, "ribbon_auto_hide_hover_96"));
}

// Keys go through the windows' pre-translation, as in the application's loop.
void Key(BYTE key)
{
    marlevo::testkit::PressKey(key);
    rf::RibbonFrameHost::PumpTranslated();
}

// Auto-hide mode, the frame focused, then Alt: the key tips on the whole ribbon's popup.
void PressAltOnTheAutoHideRibbon(rf::RibbonFrameHost& host)
{
    host.bar->SetAutoHideMode(TRUE);
    host.frame->SetFocus();
    rf::RibbonFrameHost::Pump();
    Key(VK_MENU);
}

bool HasTip(const CKTRibbonBar& bar, const char* text)
{
    // Compared as typed: without regard to case.
    for (const CKTRibbonKeyTip* tip : bar.GetKeyTips())
        if (tip->GetKeyText().CompareNoCase(text) == 0) return true;
    return false;
}

// Key tips show on the whole ribbon's popup; a command chosen by its tips
// runs and closes it; the application button's tip opens the application
// menu, whose tips show once the ribbon's popup has gone.
TEST(KTRibbonAutoHide, KeyTipsShowOnTheWholeRibbonsPopup)
{
    NoPopupAnimation noAnimation;
    rf::RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    PressAltOnTheAutoHideRibbon(host);
    ASSERT_NE(bar.GetRibbonPopupBar(), nullptr);
    EXPECT_EQ(bar.GetKeyTipLevel(), 0);
    EXPECT_TRUE(HasTip(bar, "H"));
    Key('H');
    EXPECT_EQ(bar.GetKeyTipLevel(), 1);
    Key('O');
    rf::RibbonFrameHost::Pump();
    EXPECT_EQ(host.frame->commands, std::vector<UINT>{rf::kLogPane});
    EXPECT_EQ(bar.GetRibbonPopupBar(), nullptr);
    EXPECT_EQ(bar.GetKeyTipLevel(), -1);

    host.mainButton.SetKeys("F");
    host.frame->SetFocus();
    rf::RibbonFrameHost::Pump();
    Key(VK_MENU);
    ASSERT_NE(bar.GetRibbonPopupBar(), nullptr);
    Key('F');
    rf::RibbonFrameHost::Pump();
    EXPECT_EQ(bar.GetRibbonPopupBar(), nullptr);
    auto* menu = dynamic_cast<CKTRibbonPanelMenu*>(host.mainButton.GetPopupMenu());
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->GetPanelMenuBar().GetPanel(), nullptr);
    EXPECT_TRUE(menu->GetPanelMenuBar().GetPanel()->IsMainPanel());
    EXPECT_EQ(bar.GetKeyTipLevel(), 1) << "the application menu's level";
    EXPECT_TRUE(HasTip(bar, "X")) << "E&xit";
    menu->SendMessage(WM_CLOSE);
    rf::RibbonFrameHost::Pump();
}

}  // namespace autohidetest

namespace autohidetest {

// Over the whole ribbon's popup the arrows keep walking the elements once
// the first of them has taken the key tips away.
TEST(KTRibbonAutoHide, TheArrowsWalkTheWholeRibbonsPopupAfterTheKeyTipsHaveGone)
{
    NoPopupAnimation noAnimation;
    rf::RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    PressAltOnTheAutoHideRibbon(host);
    ASSERT_NE(bar.GetRibbonPopupBar(), nullptr);
    ASSERT_EQ(bar.GetKeyTipLevel(), 0);
    std::vector<CKTBaseRibbonElement*> visited{bar.GetFocusedElement()};
    ASSERT_NE(visited.back(), nullptr) << "the key tips start on an element";
    // The keys reach the popup as the frame hands them on while a popup is open.
    CKTPopupMenu* popup = CKTPopupMenu::GetActiveMenu();
    ASSERT_NE(popup, nullptr);
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        popup->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        rf::RibbonFrameHost::Pump();
        ASSERT_NE(bar.GetRibbonPopupBar(), nullptr) << "the popup stays";
        EXPECT_EQ(bar.GetKeyTipLevel(), -1);
        CKTBaseRibbonElement* now = bar.GetFocusedElement();
        ASSERT_NE(now, nullptr);
        EXPECT_NE(now, visited.back()) << "the focus moved on";
        visited.push_back(now);
    }
    if (CKTPopupMenu::GetActiveMenu() == popup) popup->SendMessage(WM_CLOSE);
    rf::RibbonFrameHost::Pump();
}

}  // namespace autohidetest
