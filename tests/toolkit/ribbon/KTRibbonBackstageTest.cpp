// The ribbon's backstage category: made like the main category (replaced
// only when the new one could be made), holding one backstage panel whose
// elements the bar's lookups find; activating it or the application button
// opens the application menu outside backstage mode and the backstage view
// (no popup, the active category kept) in it; the view's opening and closing
// tell the quick access toolbar and the tab row's elements whether they are
// usable.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/toolkit/ribbon/AppRibbon.h"
#include "tests/toolkit/ribbon/FakeRibbonElements.h"
#include "tests/toolkit/ribbon/RecordingLook.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewPanel.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/themes/KTVisualManager.h"

// An element that records what the bar tells it of its usability (its
// quick access toolbar copies are of its class).
class CBackstageEnableRecorder : public CFakeRibbonElement {
    DECLARE_DYNCREATE(CBackstageEnableRecorder)
public:
    CBackstageEnableRecorder() = default;
    explicit CBackstageEnableRecorder(UINT id) { m_nID = id; }
    void OnEnableChanged(BOOL enabled) override { told.push_back(enabled); }
    std::vector<BOOL> told;
};

IMPLEMENT_DYNCREATE(CBackstageEnableRecorder, CFakeRibbonElement)

namespace backstagetest {

namespace rf = ribbon_fixture;

constexpr UINT kBackstageSave = 4810, kBackstagePrint = 4811;
using EnableRecorder = CBackstageEnableRecorder;

CKTRibbonBackstageViewPanel* AddBackstage(CKTRibbonBar& bar)
{
    CKTRibbonBackstageViewPanel* panel = bar.AddBackstageCategory("File", rf::kMainSmallStrip);
    if (panel == nullptr) return nullptr;
    panel->Add(new CKTRibbonButton(kBackstageSave, "&Save"));
    panel->Add(new CKTRibbonButton(kBackstagePrint, "&Print"));
    return panel;
}

TEST(KTRibbonBackstage, TheCategoryHoldsOneBackstagePanelAndIsReplacedOnlyByAMadeCategory)
{
    rf::RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    EXPECT_EQ(bar.GetBackstageCategory(), nullptr);
    CKTRibbonBackstageViewPanel* panel = AddBackstage(bar);
    ASSERT_NE(panel, nullptr);
    CKTRibbonCategory* backstage = bar.GetBackstageCategory();
    ASSERT_NE(backstage, nullptr);
    EXPECT_EQ(backstage->GetPanelCount(), 1);
    EXPECT_EQ(backstage->GetPanel(0), panel);
    EXPECT_TRUE(panel->IsBackstageView());
    EXPECT_EQ(bar.GetCategoryIndex(backstage), -1) << "no tab of its own";
    // Its elements are found as the main category's are.
    EXPECT_EQ(bar.FindElementByID(kBackstageSave, FALSE), panel->GetElement(0));
    CKTRibbonElementArray found;
    bar.GetElementsByID(kBackstagePrint, found);
    EXPECT_EQ(found, CKTRibbonElementArray{panel->GetElement(1)});
    EXPECT_TRUE(bar.SetElementKeys(kBackstagePrint, "P"));
    EXPECT_EQ(std::string(panel->GetElement(1)->GetKeys()), "P");
    // A class that makes no category changes nothing.
    EXPECT_EQ(bar.AddBackstageCategory("Other", rf::kMainSmallStrip, CSize(16, 16), RUNTIME_CLASS(CKTRibbonButton)),
              nullptr);
    EXPECT_EQ(bar.GetBackstageCategory(), backstage);
    // A made one replaces it.
    ASSERT_NE(bar.AddBackstageCategory("Again", rf::kMainSmallStrip), nullptr);
    EXPECT_NE(bar.GetBackstageCategory(), nullptr);
    EXPECT_EQ(bar.FindElementByID(kBackstageSave, FALSE), nullptr) << "the old category's elements went with it";
}

TEST(KTRibbonBackstage, BackstageModeOpensTheViewInsteadOfTheMenuAndKeepsTheActiveCategory)
{
    const int savedAnimation = CKTPopupMenu::GetAnimationType();
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    {
        rf::RibbonFrameHost host;
        CKTRibbonBar& bar = *host.bar;
        ASSERT_NE(AddBackstage(bar), nullptr);
        CKTRibbonCategory* active = bar.GetActiveCategory();
        bar.SetDefaultBackstagePage(2);
        // Activating the backstage category goes through the application
        // button, which outside backstage mode opens the application menu.
        EXPECT_TRUE(bar.SetActiveCategory(bar.GetBackstageCategory()));
        EXPECT_EQ(bar.GetActiveCategory(), active);
        EXPECT_EQ(bar.GetBackstagePageToOpen(), -1) << "reset after the opening";
        rf::RibbonFrameHost::Pump();
        auto* popup = dynamic_cast<CKTRibbonPanelMenu*>(CKTPopupMenu::GetActiveMenu());
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(popup->GetPanelMenuBar().GetPanel()->IsBackstageView());
        popup->SendMessage(WM_CLOSE);
        rf::RibbonFrameHost::Pump();
        // In backstage mode it opens the view, no popup, from the button or the category.
        bar.SetBackstageMode(TRUE, FALSE);
        EXPECT_TRUE(bar.IsBackstageMode());
        EXPECT_FALSE(bar.GetBackstageElementFlag());
        EXPECT_TRUE(host.mainButton.OpenMainMenu());
        EXPECT_TRUE(bar.IsBackstageViewShown());
        EXPECT_TRUE(host.mainButton.IsDroppedDown());
        EXPECT_FALSE(host.mainButton.OpenMainMenu()) << "not twice";
        bar.CloseBackstageOrPopup();
        rf::RibbonFrameHost::Pump();
        EXPECT_FALSE(bar.IsBackstageViewShown());
        EXPECT_TRUE(bar.SetActiveCategory(bar.GetBackstageCategory()));
        rf::RibbonFrameHost::Pump();
        EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr);
        EXPECT_TRUE(bar.IsBackstageViewShown());
        EXPECT_EQ(bar.GetActiveCategory(), active);
        bar.CloseBackstageOrPopup();
        rf::RibbonFrameHost::Pump();
        EXPECT_FALSE(host.mainButton.IsDroppedDown());
        // Without an application button there is nothing to open it with.
        bar.SetApplicationButton(nullptr, CSize(0, 0));
        EXPECT_FALSE(bar.OpenBackstageAt(-1));
        bar.SetApplicationButton(&host.mainButton, CSize(45, 45));
    }
    CKTPopupMenu::SetAnimationType(savedAnimation);
}

TEST(KTRibbonBackstage, TheViewsOpeningAndClosingTellTheToolbarAndTheTabRowTheirUsability)
{
    rf::RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    auto* tabRowElement = new EnableRecorder(4820);
    bar.AddToTabRow(tabRowElement);
    auto* original = new EnableRecorder(4821);
    CKTRibbonCategory* home = bar.GetActiveCategory();
    home->GetPanel(0)->Add(original);
    bar.SetQuickAccessCommands({4821});
    auto* qatCopy = dynamic_cast<EnableRecorder*>(bar.GetQuickAccessToolbar()->GetButton(0));
    ASSERT_NE(qatCopy, nullptr);
    qatCopy->told.clear();
    bar.OnBackstageShown(TRUE);
    EXPECT_TRUE(bar.IsBackstageViewShown());
    bar.OnBackstageShown(FALSE);
    EXPECT_FALSE(bar.IsBackstageViewShown());
    EXPECT_EQ(tabRowElement->told, (std::vector<BOOL>{FALSE, TRUE}));
    EXPECT_EQ(qatCopy->told, (std::vector<BOOL>{FALSE, TRUE}));
    EXPECT_TRUE(original->told.empty()) << "the panel's own element is not on the toolbar";
}

// Opens the view from the application button in backstage mode, popups not animated.
class OpenViewTest : public testing::Test {
protected:
    OpenViewTest() : m_savedAnimation(CKTPopupMenu::GetAnimationType())
    {
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    }
    ~OpenViewTest() override { CKTPopupMenu::SetAnimationType(m_savedAnimation); }
    // The view shown over the frame of host.
    static void OpenView(rf::RibbonFrameHost& host)
    {
        host.bar->SetBackstageMode(TRUE, FALSE);
        ASSERT_TRUE(host.mainButton.OpenMainMenu());
        rf::RibbonFrameHost::Pump();
        ASSERT_TRUE(host.bar->IsBackstageViewShown());
    }

private:
    int m_savedAnimation;
};

TEST_F(OpenViewTest, AnOpenViewAnswersTheWidthOfItsCommandColumn)
{
    rf::RibbonFrameHost host;
    CKTRibbonBackstageViewPanel* panel = AddBackstage(*host.bar);
    ASSERT_NE(panel, nullptr);
    OpenView(host);
    const int column = panel->GetCommandsRect().Width();
    ASSERT_GT(column, 0);
    EXPECT_EQ(host.bar->GetBackstageCommandsWidth(), column) << "an ordinary view answered 0 (or a stale width)";
    host.bar->CloseBackstageOrPopup();
    rf::RibbonFrameHost::Pump();
    EXPECT_EQ(host.bar->GetBackstageCommandsWidth(), panel->GetCommandsRect().Width());
}

// A look whose backstage view takes the whole frame: it records the strips it
// fills and puts the category area four pixels below the tab row.
class FullWindowBackstageLook : public CKTVisualManager {
public:
    BOOL IsRibbonBackstageFullWindow(CKTRibbonBar*) override { return TRUE; }
    void FillRibbonBackstageStrip(CDC*, CKTRibbonBar*, CRect rect) override { strips.push_back(rect); }
    int GetRibbonCategoryTopOffset(CKTRibbonBar*) override { return 4; }
    std::vector<CRect> strips;
};

TEST_F(OpenViewTest, AViewOverTheWholeFrameLeavesOnlyTheCaptionAndItsStrip)
{
    rf::ScopedLook<FullWindowBackstageLook> look;
    rf::RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    CKTRibbonBackstageViewPanel* panel = AddBackstage(bar);
    ASSERT_NE(panel, nullptr);
    bar.RecalcLayout();
    CKTRibbonTab* tab = bar.GetActiveCategory()->GetTab();
    const CRect tabRect = tab->GetRect();
    ASSERT_FALSE(tabRect.IsRectEmpty());
    EXPECT_EQ(bar.GetCategoryAreaTop(), tabRect.bottom + 4) << "the look's offset below the tab row";
    ASSERT_FALSE(bar.GetCaptionRect().IsRectEmpty());
    const CPoint inCategory = bar.GetActiveCategory()->GetRect().CenterPoint();
    ASSERT_NE(bar.HitTest(tabRect.CenterPoint()), nullptr);

    OpenView(host);
    // The strip runs over the command column from the caption's top to below the tab row.
    const CRect strip = bar.GetBackstageStripRect();
    EXPECT_EQ(strip.left, bar.GetCaptionRect().left);
    EXPECT_EQ(strip.Width(), panel->GetMenuModeFrameRect().Width());
    EXPECT_EQ(strip.bottom, bar.GetCaptionRect().bottom + 2 + bar.GetTabsHeight());
    // Below the caption nothing of the ribbon answers the mouse.
    EXPECT_TRUE(tab->GetRect().IsRectEmpty());
    EXPECT_EQ(bar.HitTest(tabRect.CenterPoint()), nullptr);
    EXPECT_EQ(bar.HitTest(inCategory), nullptr);
    look.look->strips.clear();
    bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(look.look->strips, (std::vector<CRect>{strip})) << "filled through the look's strip slot";

    host.bar->CloseBackstageOrPopup();
    rf::RibbonFrameHost::Pump();
    EXPECT_TRUE(bar.GetBackstageStripRect().IsRectEmpty());
    EXPECT_EQ(bar.HitTest(tab->GetRect().CenterPoint()), tab);
}

TEST_F(OpenViewTest, AFrameTooSmallForTheRibbonKeepsTheBarsHeightUnderAViewOverTheWholeFrame)
{
    rf::ScopedLook<FullWindowBackstageLook> look;
    rf::RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    ASSERT_NE(AddBackstage(bar), nullptr);
    OpenView(host);
    const int open = bar.CalcFixedLayout(FALSE, TRUE).cy;
    bar.m_dwHideFlags |= 2;  // the frame's client area went below the ribbon's least height
    ASSERT_TRUE(bar.IsTooSmall());
    EXPECT_EQ(bar.CalcFixedLayout(FALSE, TRUE).cy, open) << "the view covers the frame: no fall back to the caption";
    bar.CloseBackstageOrPopup();
    rf::RibbonFrameHost::Pump();
    bar.m_dwHideFlags |= 2;
    EXPECT_EQ(bar.CalcFixedLayout(FALSE, TRUE).cy, bar.GetRibbonCaptionHeight()) << "without the view only the caption";
}

TEST(KTRibbonBackstage, TheCommandSearchFindsTheBackstagesCommands)
{
    rf::RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    CKTRibbonBackstageViewPanel* panel = AddBackstage(bar);
    ASSERT_NE(panel, nullptr);
    CKTRibbonElementArray found;
    bar.FindElementsForSearch({CString("print")}, found, 10, FALSE, FALSE);
    EXPECT_NE(std::find(found.begin(), found.end(), panel->GetElement(1)), found.end());
}

}  // namespace backstagetest
