// The application's ribbon laid out in both kinds of look: a look that asks
// for the scenic layout (or a bar told so) puts the application button at
// the start of the tab row, as a tab, and keeps the caption as low as the
// frame's; other looks put the round button over the caption's left end,
// the caption and tab row together at least as high as the button. The
// application menu opens under the tab row's top in the scenic layout; a
// click in the bar's top-left corner and a double click on the button act
// only outside it, a double click on the frame's icon in the caption only
// in it.
#include <gtest/gtest.h>

#include <afx.h>

#include <vector>

#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonMainPanel.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/KTRibbonQuickAccessToolbar.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "toolkit/themes/KTVisualManager2010.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

namespace rf = ribbon_fixture;

enum class ScenicChoice { kLook, kForcedOn, kForcedOff };

struct ScenicLayoutCase {
    const char* name;
    CRuntimeClass* look;
    ScenicChoice choice;
    int dpi;
    bool scenic;
};

// The look for the case's life: made current from its class (no style
// description: the looks' layout answers hold without one).
class ScenicLayoutLook {
public:
    explicit ScenicLayoutLook(CRuntimeClass* look)
    {
        CKTVisualManagerVS2012::m_Style = CKTVisualManagerVS2012::VS2012_Light;
        CKTVisualManager::SetDefaultManager(look);
    }
    ~ScenicLayoutLook()
    {
        CKTVisualManager::SetDefaultManager(nullptr);
        CKTVisualManager::DestroyCurrent(FALSE);
    }
    ScenicLayoutLook(const ScenicLayoutLook&) = delete;
    ScenicLayoutLook& operator=(const ScenicLayoutLook&) = delete;
};

const ScenicLayoutCase kScenicLayoutCases[] = {
    {"base look", RUNTIME_CLASS(CKTVisualManager), ScenicChoice::kLook, 96, false},
    {"gradient look", RUNTIME_CLASS(CKTVisualManager2007), ScenicChoice::kLook, 96, false},
    {"flat ribbon look", RUNTIME_CLASS(CKTVisualManager2010), ScenicChoice::kLook, 96, true},
    {"studio 2012 look", RUNTIME_CLASS(CKTVisualManagerVS2012), ScenicChoice::kLook, 96, true},
    {"studio 2012 look at 144", RUNTIME_CLASS(CKTVisualManagerVS2012), ScenicChoice::kLook, 144, true},
    {"base look told scenic", RUNTIME_CLASS(CKTVisualManager), ScenicChoice::kForcedOn, 96, true},
    {"studio 2012 look told not", RUNTIME_CLASS(CKTVisualManagerVS2012), ScenicChoice::kForcedOff, 96, false},
};

class ScenicLayoutTest : public ::testing::TestWithParam<int> {
protected:
    const ScenicLayoutCase& Case() const { return kScenicLayoutCases[GetParam()]; }
};

// The host with the case's look, the quick access toolbar shown from the
// start as the application shows it, laid out.
struct ScenicHost {
    explicit ScenicHost(const ScenicLayoutCase& c) : look(c.look), host(c.dpi, 900, 500)
    {
        CKTRibbonBar& bar = *host.bar;
        if (c.choice != ScenicChoice::kLook) bar.SetScenicLook(c.choice == ScenicChoice::kForcedOn);
        bar.SetQuickAccessCommands(std::vector<UINT>(), FALSE);
        bar.OnChangeVisualManager();
        host.frame->RecalcLayout();
        rf::RibbonFrameHost::Pump();
    }
    int Scale(int value) const { return globalUtils.ScaleIntForWindow(value, host.bar->GetSafeHwnd()); }

    ScenicLayoutLook look;
    rf::RibbonFrameHost host;
};

TEST_P(ScenicLayoutTest, TheApplicationButtonTheCaptionAndTheQuickAccessToolbar)
{
    const ScenicLayoutCase& c = Case();
    SCOPED_TRACE(c.name);
    ScenicHost scenicHost(c);
    CKTRibbonBar& bar = *scenicHost.host.bar;
    const CRect button = scenicHost.host.mainButton.GetRect();
    const CRect caption = bar.GetCaptionRect();
    ASSERT_FALSE(button.IsRectEmpty());
    ASSERT_FALSE(caption.IsRectEmpty()) << "the bar draws the frame's caption";
    EXPECT_EQ(bar.IsScenicLook(), c.scenic);
    const int imageHeight = scenicHost.Scale(45);
    const CKTRibbonCategory* home = bar.GetCategory(0);
    ASSERT_NE(home, nullptr);
    const CRect tab = home->GetTabRect();
    if (c.scenic) {
        // A tab before the first: from the caption's bottom down the tab row.
        EXPECT_EQ(button.left, 0);
        EXPECT_EQ(button.top, caption.bottom);
        EXPECT_EQ(button.Height(), bar.GetTabsHeight());
        // At least the image's width and two tab margins (the image itself may be larger when scaled).
        EXPECT_GE(button.Width(), scenicHost.Scale(45 + 2 * 5));
        if (c.dpi == 96) EXPECT_EQ(button.Width(), 45 + 2 * 5);
        EXPECT_EQ(tab.top, button.top);
        EXPECT_LT(caption.Height(), imageHeight) << "the caption keeps the frame's height";
        // The frame's icon starts the caption, the toolbar follows it.
        const CRect icon = bar.GetCaptionIconRect();
        EXPECT_EQ(icon.Size(), CSize(scenicHost.Scale(16), scenicHost.Scale(16)));
        EXPECT_EQ(icon.left, caption.left + scenicHost.Scale(2));
        EXPECT_EQ(bar.GetQuickAccessToolbar()->GetRect().left, caption.left + 4 * scenicHost.Scale(2) + icon.Width());
    } else {
        // The round button in the caption; the caption and tab row are as high as it.
        EXPECT_EQ(button.left, 0);
        EXPECT_EQ(button.top, scenicHost.Scale(2));
        EXPECT_EQ(button.Height(), imageHeight);
        EXPECT_LT(button.top, caption.bottom);
        EXPECT_GE(tab.bottom - caption.top, imageHeight + scenicHost.Scale(2));
        EXPECT_GE(bar.GetQuickAccessToolbar()->GetRect().left, button.right + scenicHost.Scale(2))
            << "the toolbar follows the button";
        EXPECT_TRUE(bar.GetCaptionIconRect().IsRectEmpty()) << "the button stands for the frame's icon";
    }
    EXPECT_EQ(tab.left, button.right + 1) << "the tabs follow the button";
}

TEST_P(ScenicLayoutTest, TheCornerClickAndTheDoubleClick)
{
    const ScenicLayoutCase& c = Case();
    SCOPED_TRACE(c.name);
    ScenicHost scenicHost(c);
    CKTRibbonBar& bar = *scenicHost.host.bar;
    CKTRibbonMainButton& button = scenicHost.host.mainButton;
    EXPECT_EQ(bar.HitTest(button.GetRect().CenterPoint()), &button);
    // The top-left corner, above the button when scenic.
    EXPECT_EQ(bar.HitTest(CPoint(0, 0)) == &button, !c.scenic);
    // The close is posted to the frame: taken from the queue, not carried out.
    rf::RibbonFrameHost::Pump();
    button.OnDoubleClick(button.GetRect().CenterPoint());
    MSG message{};
    const bool posted = ::PeekMessageA(&message, scenicHost.host.frame->GetSafeHwnd(), WM_SYSCOMMAND, WM_SYSCOMMAND,
                                       PM_REMOVE) != FALSE;
    EXPECT_EQ(posted && message.wParam == SC_CLOSE, !c.scenic)
        << "only the round button closes the window on a double click";
    // In the caption: the frame's icon closes the window as its system
    // menu's does (only the scenic caption has it), the title maximises it.
    rf::RecordingFrame& frame = *scenicHost.host.frame;
    frame.keepNcDoubleClicks = true;
    const auto doubleClickAt = [&](CPoint point) {
        frame.ncDoubleClicks.clear();
        bar.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        return frame.ncDoubleClicks.empty() ? WPARAM(0) : frame.ncDoubleClicks.back();
    };
    const CRect icon = bar.GetCaptionIconRect();
    EXPECT_EQ(icon.IsRectEmpty(), !c.scenic);
    if (c.scenic) EXPECT_EQ(doubleClickAt(icon.CenterPoint()), WPARAM(HTSYSMENU));
    const CRect caption = bar.GetCaptionRect();
    EXPECT_EQ(doubleClickAt(CPoint(caption.CenterPoint().x - 100, caption.CenterPoint().y)), WPARAM(HTCAPTION));
    frame.keepNcDoubleClicks = false;
}

TEST_P(ScenicLayoutTest, TheApplicationMenuOpensUnderTheTabRowsTop)
{
    const ScenicLayoutCase& c = Case();
    SCOPED_TRACE(c.name);
    ScenicHost scenicHost(c);
    CKTRibbonBar& bar = *scenicHost.host.bar;
    CKTRibbonMainButton& button = scenicHost.host.mainButton;
    ASSERT_TRUE(button.OpenMainMenu());
    rf::RibbonFrameHost::PumpTranslated();
    auto* popup = dynamic_cast<CKTRibbonPanelMenu*>(CKTPopupMenu::GetActiveMenu());
    ASSERT_NE(popup, nullptr);
    auto* panel = dynamic_cast<CKTRibbonMainPanel*>(popup->GetPanelMenuBar().GetPanel());
    ASSERT_NE(panel, nullptr);
    CRect onScreen = button.GetRect();
    bar.ClientToScreen(&onScreen);
    CRect menuBar;
    popup->GetPanelMenuBar().GetWindowRect(&menuBar);
    CRect window;
    popup->GetWindowRect(&window);
    if (c.scenic) {
        EXPECT_EQ(window.top, onScreen.bottom - bar.GetTabsHeight() - 1);
        EXPECT_EQ(panel->GetTopOffset(), bar.GetTabsHeight() - 1);
    } else {
        EXPECT_EQ(window.top, onScreen.CenterPoint().y);
        EXPECT_EQ(panel->GetTopOffset(), button.GetRect().Height() / 2 - scenicHost.Scale(2));
    }
    EXPECT_EQ(window.left, onScreen.left);
    // The first command starts right under the button in either layout.
    const CRect exit = panel->GetElement(0)->GetRect();
    CRect exitOnScreen = exit;
    popup->GetPanelMenuBar().ClientToScreen(&exitOnScreen);
    EXPECT_GE(exitOnScreen.top, onScreen.bottom - 1);
    popup->SendMessage(WM_CLOSE);
    rf::RibbonFrameHost::Pump();
}

INSTANTIATE_TEST_SUITE_P(Looks, ScenicLayoutTest, ::testing::Range(0, int(std::size(kScenicLayoutCases))));

// The bar's answer, first rule that holds: the backstage view shown; the
// value the bar was told; the current look's. Its categories and their
// panels answer as the bar does; a panel without a category never.
TEST(KTRibbonBarScenicLook, TheBackstageThenTheBarsOwnValueThenTheLook)
{
    const struct {
        const char* name;
        CRuntimeClass* look;
        int told;  // -1 nothing
        bool backstage;
        bool scenic;
    } cases[] = {
        {"base look", RUNTIME_CLASS(CKTVisualManager), -1, false, false},
        {"gradient look", RUNTIME_CLASS(CKTVisualManager2007), -1, false, false},
        {"flat ribbon look", RUNTIME_CLASS(CKTVisualManager2010), -1, false, true},
        {"studio 2012 look", RUNTIME_CLASS(CKTVisualManagerVS2012), -1, false, true},
        {"base look, told scenic", RUNTIME_CLASS(CKTVisualManager), TRUE, false, true},
        {"studio 2012 look, told not", RUNTIME_CLASS(CKTVisualManagerVS2012), FALSE, false, false},
        {"base look, backstage shown", RUNTIME_CLASS(CKTVisualManager), -1, true, true},
        {"told not, backstage shown", RUNTIME_CLASS(CKTVisualManagerVS2012), FALSE, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScenicLayoutLook look(c.look);
        CKTRibbonBar bar;
        if (c.told >= 0) bar.SetScenicLook(c.told);
        if (c.backstage) bar.OnBackstageShown(TRUE);
        EXPECT_EQ(bar.IsScenicLook() != FALSE, c.scenic);
        CKTRibbonCategory category(&bar);
        CKTRibbonPanel panel("Panel");
        panel.m_pParentCategory = &category;
        EXPECT_EQ(category.IsScenicLook() != FALSE, c.scenic);
        EXPECT_EQ(panel.IsScenicLook() != FALSE, c.scenic);
        panel.m_pParentCategory = nullptr;
        EXPECT_FALSE(panel.IsScenicLook());
        if (c.backstage) bar.OnBackstageShown(FALSE);
    }
}

}  // namespace
