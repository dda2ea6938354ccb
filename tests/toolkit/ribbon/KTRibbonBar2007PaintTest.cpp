// What the application's ribbon paints in the skinned look, against golden
// pictures: the caption with its title and buttons, the application button,
// the Home tab with its panels and the tab-row buttons, and the status bar
// with the processor load at 37 %, in the four colour styles at 96 DPI and
// the black style at 144 DPI; key tips over the Home tab; a red context
// category's caption and tab. Tolerance 2 levels per channel (the text's
// edges); the skins match exactly within it.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "tests/toolkit/ribbon/ScopedStyledLook.h"
#include "tests/toolkit/ribbon/StatusBarHost.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonContextCaption.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"
#include "toolkit/themes/KTVisualManager2007.h"

namespace {

namespace rf = ribbon_fixture;
using rf::RibbonFrameHost;

constexpr int kTolerance = 2;
constexpr UINT kToolsContext = 9001;

// The four colour styles at 96 DPI and the black style at 144 DPI.
struct StyleCase {
    const char* name;
    int style, dpi;
};
constexpr StyleCase kStyleCases[] = {{"blue", CKTVisualManager2007::ColorStyleBlue, 96},
                                     {"black", CKTVisualManager2007::ColorStyleBlack, 96},
                                     {"aqua", CKTVisualManager2007::ColorStyleAqua, 96},
                                     {"silver", CKTVisualManager2007::ColorStyleSilver, 96},
                                     {"black", CKTVisualManager2007::ColorStyleBlack, 144}};

::testing::AssertionResult CanvasAsGolden(marlevo::testkit::PixelCanvas& canvas, const std::string& name)
{
    return marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/ribbon/golden/" + name + ".png", kTolerance, name);
}

// The bar laid out again for the look and painted as DrawContent paints it,
// with the key tips of the active category's elements over it when asked.
::testing::AssertionResult PaintsAsGolden(RibbonFrameHost& host, const std::string& name, bool keyTips = false)
{
    CKTRibbonBar& bar = *host.bar;
    host.frame->RecalcLayout();
    bar.RecalcLayout();
    RibbonFrameHost::Pump();
    CRect client;
    bar.GetClientRect(client);
    marlevo::testkit::PixelCanvas canvas(client.Width(), -client.Height());
    CDC dc;
    dc.Attach(canvas.dc());
    bar.DrawContent(&dc);
    if (keyTips) {
        std::vector<CKTBaseRibbonElement*> elements;
        bar.GetActiveCategory()->GetAllElements(elements);
        CFont* old = dc.SelectObject(bar.GetFont());
        for (CKTBaseRibbonElement* element : elements) {
            // Elements without key tips of their own get their label's first letter, in lower case.
            if (element->GetKeys().IsEmpty() && !element->GetText().IsEmpty()) {
                CString key = element->GetText().Left(1);
                key.MakeLower();
                element->SetKeys(key);
            }
            const CRect tip = element->GetKeyTipRect(&dc, FALSE);
            if (!tip.IsRectEmpty() && !element->GetKeys().IsEmpty())
                CKTVisualManager::Current()->DrawRibbonKeyTip(&dc, element, tip, element->GetKeys());
        }
        dc.SelectObject(old);
    }
    dc.Detach();
    return CanvasAsGolden(canvas, name);
}

TEST(KTRibbonBar2007Paint, TheApplicationsRibbonInEachColourStyle)
{
    for (const auto& c : kStyleCases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.dpi));
        RibbonFrameHost host(c.dpi, globalUtils.ScaleIntBetweenDpis(760, 96, c.dpi),
                             globalUtils.ScaleIntBetweenDpis(420, 96, c.dpi));
        ScopedLook2007 skinned(c.style);
        ASSERT_NE(skinned.look, nullptr);
        ASSERT_TRUE(skinned.look->m_bStyleLoaded);
        EXPECT_TRUE(PaintsAsGolden(host, std::string("o2007_ribbon_") + c.name + "_" + std::to_string(c.dpi)));
    }
}

TEST(KTRibbonBar2007Paint, KeyTipsOverTheHomeTabAndARedContextCategory)
{
    RibbonFrameHost host(96, 760, 420);
    ScopedLook2007 skinned(CKTVisualManager2007::ColorStyleBlack);
    ASSERT_TRUE(skinned.look != nullptr && skinned.look->m_bStyleLoaded);
    EXPECT_TRUE(PaintsAsGolden(host, "o2007_ribbon_key_tips_black_96", true));

    // A red context category beside Home, shown and active.
    CKTRibbonCategory* tools = host.bar->AddContextCategory("Input &Tools", "Input", kToolsContext, 1,
                                                            rf::kHomeSmallStrip, rf::kHomeLargeStrip);
    ASSERT_NE(tools, nullptr);
    rf::FillHomeCategory(*tools);
    host.bar->ShowContextCategories(kToolsContext, TRUE);
    host.bar->SetActiveCategory(tools);
    EXPECT_TRUE(PaintsAsGolden(host, "o2007_ribbon_red_context_black_96"));
}

// The band above a context category's tab, in the caption row, as the bar
// lays it out over the tab and paints it with its name.
TEST(KTRibbonBar2007Paint, ARedContextCaptionAboveItsTab)
{
    RibbonFrameHost host(96, 760, 420);
    ScopedLook2007 skinned(CKTVisualManager2007::ColorStyleBlack);
    ASSERT_TRUE(skinned.look != nullptr && skinned.look->m_bStyleLoaded);
    CKTRibbonBar& bar = *host.bar;
    CKTRibbonCategory* tools =
        bar.AddContextCategory("Input &Tools", "Input", kToolsContext, 1, rf::kHomeSmallStrip, rf::kHomeLargeStrip);
    ASSERT_NE(tools, nullptr);
    rf::FillHomeCategory(*tools);
    bar.ShowContextCategories(kToolsContext, TRUE);
    bar.SetActiveCategory(tools);
    host.frame->RecalcLayout();
    bar.RecalcLayout();
    RibbonFrameHost::Pump();

    CKTRibbonContextCaption* caption = bar.FindContextCaption(kToolsContext);
    ASSERT_NE(caption, nullptr);
    const CRect tab = tools->GetTab()->GetRect();
    ASSERT_FALSE(tab.IsRectEmpty());
    EXPECT_EQ(caption->GetRect(), CRect(tab.left, bar.GetCaptionRect().top, tab.right, bar.GetCaptionRect().bottom))
        << "the bar places the band over its tab";
    EXPECT_EQ(caption->GetRightTabX(), tab.right);
    EXPECT_TRUE(PaintsAsGolden(host, "o2007_ribbon_red_context_caption_black_96"));
}

// The application's status bar with the processor load at 37 %, its panes,
// separators and size grip, in each colour style.
TEST(KTRibbonBar2007Paint, TheApplicationsStatusBarInEachColourStyle)
{
    for (const auto& c : kStyleCases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.dpi));
        rf::StatusBarHost host(c.dpi, globalUtils.ScaleIntBetweenDpis(1150, 96, c.dpi), 300);
        ScopedLook2007 skinned(c.style);
        ASSERT_TRUE(skinned.look != nullptr && skinned.look->m_bStyleLoaded);
        CKTRibbonStatusBar& bar = *host.bar;
        host.Element(rf::kInputsIndex)->SetText("Active Inputs: 3/7");
        host.Element(rf::kServicesIndex)->SetText("Active Services: 0/0");
        host.progress->SetPos(37, FALSE);
        host.Element(rf::kPercentIndex)->SetText("37%");
        host.Relayout();
        ASSERT_FALSE(bar.GetGripRect().IsRectEmpty());
        CRect client;
        bar.GetClientRect(client);
        marlevo::testkit::PixelCanvas canvas(client.Width(), -client.Height());
        CDC dc;
        dc.Attach(canvas.dc());
        bar.DrawContent(&dc);
        dc.Detach();
        EXPECT_TRUE(CanvasAsGolden(canvas, std::string("o2007_status_bar_") + c.name + "_" + std::to_string(c.dpi)));
    }
}

// The caption as the look paints it, on its own canvas, for one set-up of the bar.
std::unique_ptr<marlevo::testkit::PixelCanvas> PaintCaption(CKTRibbonBar& bar, CKTVisualManager2007& look)
{
    CRect client;
    bar.GetClientRect(client);
    auto canvas = std::make_unique<marlevo::testkit::PixelCanvas>(client.Width(), -40, 0xFF123456u);
    CDC dc;
    dc.Attach(canvas->dc());
    CRect text = bar.GetCaptionRect();
    text.left += 60;
    text.right -= 100;
    look.DrawRibbonCaptionText(&dc, &bar, text);
    dc.Detach();
    return canvas;
}

TEST(KTRibbonBar2007Paint, CaptionBackgroundAndTitleParts)
{
    RibbonFrameHost host(96, 760, 420);
    ScopedLook2007 skinned(CKTVisualManager2007::ColorStyleBlack);
    ASSERT_TRUE(skinned.look != nullptr && skinned.look->m_bStyleLoaded);
    CKTVisualManager2007& look = *skinned.look;
    CKTRibbonBar& bar = *host.bar;
    look.m_clrCaptionActiveTitleText = RGB(250, 0, 0);
    look.m_clrCaptionActiveText = RGB(0, 250, 0);
    host.frame->SetTitle("Marlevo");
    host.frame->SetWindowText("Doc - Marlevo");
    host.frame->ModifyStyle(0, FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    const int captionY = bar.GetCaptionRect().CenterPoint().y;
    const uint32_t blank = 0x123456u;

    // The document name comes first, the application part after it, each in its colour.
    auto skin = PaintCaption(bar, look);
    const RECT title = skin->boundsExcept(skin->rgb(300, 2));
    int firstRed = 10000, lastGreen = -1;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < skin->width(); ++x) {
            if (skin->rgb(x, y) == 0xFA0000u) firstRed = std::min(firstRed, x);
            if (skin->rgb(x, y) == 0x00FA00u) lastGreen = std::max(lastGreen, x);
        }
    }
    EXPECT_GE(lastGreen, 0) << "the document part";
    EXPECT_LT(firstRed, 10000) << "the application part";
    EXPECT_LT(lastGreen, firstRed);
    EXPECT_LT(title.left, title.right);
    EXPECT_NE(skin->rgb(300, 2), blank) << "the caption skin behind it";

    // Below style type 20: a gradient between the skin's sides, the same frame.
    look.m_nStyleType = 11;
    auto gradient = PaintCaption(bar, look);
    look.m_nStyleType = 20;
    EXPECT_EQ(gradient->rgb(0, captionY), skin->rgb(0, captionY)) << "the frame";
    EXPECT_NE(gradient->rgb(300, captionY), skin->rgb(300, captionY)) << "the gradient inside";

    // On glass no background is painted.
    bar.m_bTransparentCaption = TRUE;
    auto glass = PaintCaption(bar, look);
    bar.m_bTransparentCaption = FALSE;
    EXPECT_EQ(glass->rgb(300, 2), blank);

    // MDI tabs in the caption: the background, no title.
    CKTRibbonCaptionMDITabs captionTabs;
    captionTabs.SetRect(CRect(200, 0, 201, 1));
    bar.m_pCaptionMDITabs = &captionTabs;
    ASSERT_TRUE(bar.HasCaptionMDITabs());
    auto tabs = PaintCaption(bar, look);
    bar.m_pCaptionMDITabs = nullptr;
    EXPECT_EQ(tabs->count(0xFA0000u) + tabs->count(0x00FA00u), 0);
    EXPECT_EQ(tabs->rgb(300, 2), skin->rgb(300, 2));
}

}  // namespace
