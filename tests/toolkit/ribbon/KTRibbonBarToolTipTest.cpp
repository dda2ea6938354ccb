// The ribbon bar's tooltips: the element under the mouse names the text
// (with the frame's shortcut), the description and the help hint, panel
// tips show below the bar, and the toolkit's tooltip control gets the
// element's image from the bar; resting on a button shows its tip on the
// virtual clock.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/testkit/InputScript.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "platform/afxframe/AfxFrameRes.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/elements/KTRibbonCommandsComboBox.h"
#include "toolkit/ribbon/elements/KTRibbonEditCtrl.h"

namespace {

namespace rf = ribbon_fixture;
using rf::RibbonFrameHost;

// The process's tooltip manager, making the toolkit's control for the ribbon's tips.
class ToolkitTips {
public:
    ToolkitTips() { manager.SetTooltipParams(KT_TOOLTIP_RIBBON, RUNTIME_CLASS(CKTToolTipCtrl)); }

private:
    CKTTooltipManager manager;
};

// What the bar answers its tooltip control with the mouse on the point.
CString NeededText(RibbonFrameHost& host, POINT at)
{
    marlevo::user::InjectMouseMove(at);
    RibbonFrameHost::Pump();
    NMTTDISPINFOA request{};
    request.hdr.hwndFrom = host.bar->GetToolTipCtrl()->GetSafeHwnd();
    request.hdr.code = TTN_NEEDTEXTA;
    host.bar->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
    return request.lpszText != nullptr ? CString(request.lpszText) : CString();
}

// "Preferences" gets the shortcut Ctrl+P (which gives it its tip text) and
// the bar's tips the help hint.
void GiveHelpHints(RibbonFrameHost& host)
{
    ACCEL accel{FVIRTKEY | FCONTROL, 'P', WORD(rf::kPreferences)};
    host.frame->m_hAccelTable = ::CreateAcceleratorTableA(&accel, 1);
    host.bar->EnableToolTipsHelp(TRUE, "Press F1 for help.", nullptr);
}

// A frame whose ribbon is made once the toolkit's tip control is chosen, its tips with the help hint.
struct HintedRibbonHost {
    HintedRibbonHost()
    {
        host.MakeRibbon();
        GiveHelpHints(host);
    }
    RibbonFrameHost host{96, 900, 500, FALSE};
    ToolkitTips tips;
};

TEST(KTRibbonBarToolTip, TheElementUnderTheMouseGivesTextDescriptionHintAndPlace)
{
    HintedRibbonHost hinted;
    RibbonFrameHost& host = hinted.host;
    CKTRibbonBar& bar = *host.bar;
    auto* tip = dynamic_cast<CKTToolTipCtrl*>(bar.GetToolTipCtrl());
    ASSERT_NE(tip, nullptr) << "the ribbon's tooltip kind makes the toolkit's control";
    CKTRibbonCategory* home = bar.GetActiveCategory();
    CKTBaseRibbonElement* preferences = home->FindElementByID(rf::kPreferences);
    CKTBaseRibbonElement* add = home->FindElementByID(rf::kAddInput);

    const CString text = NeededText(host, host.CenterOf(preferences->GetRect()));
    EXPECT_EQ(std::string(text), std::string(preferences->GetToolTipText()));
    EXPECT_NE(std::string(text).find(" (Ctrl+P)"), std::string::npos) << std::string(text);
    EXPECT_EQ(bar.GetToolTipElement(), preferences);
    EXPECT_EQ(std::string(tip->GetHint()), "Press F1 for help.");
    EXPECT_EQ(bar.GetHelpTarget(), UINT(rf::kPreferences));
    // Help asked now is help on that command: the frame gets WM_COMMANDHELP for it.
    host.frame->SendMessage(WM_COMMAND, ID_HELP, 0);
    RibbonFrameHost::Pump();
    ASSERT_FALSE(host.frame->helpRequests.empty());
    EXPECT_EQ(host.frame->helpRequests.back(), LPARAM(0x10000 + rf::kPreferences));
    // A panel's element: the tip stands below the bar at the element's left edge.
    CRect barRect;
    bar.GetWindowRect(barRect);
    EXPECT_EQ(tip->GetFixedLocation(), CPoint(host.ScreenPoint(preferences->GetRect().TopLeft()).x, barRect.bottom));

    // A description comes from the string table with the tip.
    NeededText(host, host.CenterOf(add->GetRect()));
    EXPECT_EQ(std::string(tip->GetDescription()), "Adds an input to the processor");
    EXPECT_EQ(tip->GetFixedWidth(), add->HasLargeImage() ? 318 : 210);

    // The hint limited to other commands leaves this one without.
    const std::vector<UINT> others = {rf::kLogin};
    bar.EnableToolTipsHelp(TRUE, "Press F1 for help.", &others);
    NeededText(host, host.CenterOf(add->GetRect()));
    EXPECT_TRUE(tip->GetHint().IsEmpty());
    EXPECT_EQ(bar.GetHelpTarget(), 0u);
    const size_t asked = host.frame->helpRequests.size();
    host.frame->SendMessage(WM_COMMAND, ID_HELP, 0);
    RibbonFrameHost::Pump();
    EXPECT_EQ(host.frame->helpRequests.size(), asked);

    // Nothing under the mouse: no text; tooltips off: none either.
    CRect group = bar.GetTabRowGroup().GetRect();
    EXPECT_TRUE(NeededText(host, host.ScreenPoint(CPoint(group.left - 30, group.CenterPoint().y))).IsEmpty());
    bar.EnableToolTips(FALSE);
    EXPECT_TRUE(NeededText(host, host.CenterOf(preferences->GetRect())).IsEmpty());
}

TEST(KTRibbonBarToolTip, NoElementGivesATipWhileAPopupMenuIsOpen)
{
    HintedRibbonHost hinted;
    RibbonFrameHost& host = hinted.host;
    CKTRibbonBar& bar = *host.bar;
    CKTRibbonCategory* home = bar.GetActiveCategory();
    CKTBaseRibbonElement* preferences = home->FindElementByID(rf::kPreferences);
    ASSERT_NE(preferences, nullptr);
    ASSERT_FALSE(NeededText(host, host.CenterOf(preferences->GetRect())).IsEmpty());
    CKTRibbonPanelMenu* popup = home->GetPanel(home->GetPanelCount() - 1)->ShowPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(NeededText(host, host.CenterOf(preferences->GetRect())).IsEmpty());
    popup->SendMessage(WM_CLOSE);
    RibbonFrameHost::Pump();
    EXPECT_FALSE(NeededText(host, host.CenterOf(preferences->GetRect())).IsEmpty());
}

// A tip that hides takes its command away as the F1 target: help asked
// afterwards is no help on a command whose tip is gone.
TEST(KTRibbonBarToolTip, AHiddenTipLeavesNoHelpTarget)
{
    HintedRibbonHost hinted;
    RibbonFrameHost& host = hinted.host;
    CKTRibbonBar& bar = *host.bar;
    CToolTipCtrl* tip = bar.GetToolTipCtrl();
    ASSERT_NE(tip, nullptr);
    CKTBaseRibbonElement* preferences = bar.GetActiveCategory()->FindElementByID(rf::kPreferences);
    NeededText(host, host.CenterOf(preferences->GetRect()));
    ASSERT_EQ(bar.GetHelpTarget(), UINT(rf::kPreferences));

    NMHDR popped{tip->GetSafeHwnd(), 0, TTN_POP};
    bar.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&popped));
    EXPECT_EQ(bar.GetHelpTarget(), 0u);
    const size_t asked = host.frame->helpRequests.size();
    host.frame->SendMessage(WM_COMMAND, ID_HELP, 0);
    RibbonFrameHost::Pump();
    EXPECT_EQ(host.frame->helpRequests.size(), asked) << "no help on the command";
}

TEST(KTRibbonBarToolTip, TheTooltipControlShowsTheElementsImage)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    CKTBaseRibbonElement* add = bar.GetActiveCategory()->FindElementByID(rf::kAddInput);
    NeededText(host, host.CenterOf(add->GetRect()));
    CSize size(0, 0);
    ASSERT_NE(bar.SendMessage(VIVI_GET_TOOLTIP_IMAGE_SIZE, 0, reinterpret_cast<LPARAM>(&size)), 0);
    EXPECT_EQ(size, add->GetImageSize(!add->HasLargeImage()));

    marlevo::testkit::PixelCanvas canvas(size.cx, -size.cy);
    CRect rect(CPoint(0, 0), size);
    ASSERT_NE(bar.SendMessage(VIVI_ON_DRAW_TOOLTIP_IMAGE, reinterpret_cast<WPARAM>(canvas.dc()),
                              reinterpret_cast<LPARAM>(&rect)),
              0);
    int painted = 0;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) painted += canvas.rgb(x, y) != 0xFFFFFFu ? 1 : 0;
    EXPECT_GT(painted, size.cx * size.cy / 4) << "the image is drawn";
}

TEST(KTRibbonBarToolTip, RestingOnAButtonShowsItsTip)
{
    RibbonFrameHost host(96, 900, 500, FALSE);
    ToolkitTips tips;
    host.MakeRibbon();
    CKTRibbonBar& bar = *host.bar;
    CToolTipCtrl* tip = bar.GetToolTipCtrl();
    CKTBaseRibbonElement* add = bar.GetActiveCategory()->FindElementByID(rf::kAddInput);
    const UINT initial = UINT(tip->GetDelayTime(TTDT_INITIAL));
    // Entering the button pops any tip; the next move over it starts the delay.
    const POINT center = host.CenterOf(add->GetRect());
    marlevo::user::InjectMouseMove(center);
    RibbonFrameHost::PumpTranslated();
    marlevo::user::InjectMouseMove(POINT{center.x + 1, center.y});
    RibbonFrameHost::PumpTranslated();
    EXPECT_FALSE(tip->IsWindowVisible()) << "not before the initial delay";
    marlevo::testkit::HeadlessDesktop::AdvanceTime(initial + 10);
    RibbonFrameHost::PumpTranslated();
    EXPECT_TRUE(tip->IsWindowVisible());
    CString shown;
    tip->GetWindowText(shown);
    EXPECT_EQ(std::string(shown), std::string(add->GetToolTipText()));
}

// The bar's tooltip control made again keeps the tool of the search box's edit.
TEST(KTRibbonBarToolTip, ARebuiltTooltipControlRegistersTheSearchBoxEditAgain)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    bar.EnableCommandSearch(TRUE, "Search");
    bar.RecalcLayout();
    RibbonFrameHost::Pump();
    ASSERT_NE(bar.GetSearchBox(), nullptr);
    ASSERT_NE(bar.GetSearchBox()->GetEditWindow(), nullptr);
    ASSERT_NE(bar.GetToolTipCtrl(), nullptr);
    const int tools = bar.GetToolTipCtrl()->GetToolCount();
    bar.SendMessage(VIVI_UPDATETOOLTIPS, KT_TOOLTIP_RIBBON, 0);
    ASSERT_NE(bar.GetToolTipCtrl(), nullptr);
    EXPECT_EQ(bar.GetToolTipCtrl()->GetToolCount(), tools);
}

}  // namespace
