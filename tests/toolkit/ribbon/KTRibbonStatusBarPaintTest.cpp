// What the ribbon status bar paints in the base look, against golden
// pictures: the application's bar with the processor load at 0, 37 and
// 100 % and the size grip, at 96 and 144 DPI; a bar with a slider (zoom
// buttons and extra text), a label, a caption label and a hyperlink.
// Tolerance 2 levels per channel (the text's edges); the fills match exactly within it.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/StatusBarHost.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/elements/KTRibbonHyperlink.h"
#include "toolkit/ribbon/elements/KTRibbonLabel.h"
#include "toolkit/ribbon/elements/KTRibbonSlider.h"

namespace {

namespace rf = ribbon_fixture;
using rf::StatusBarHost;

constexpr int kTolerance = 2;

// The bar's client area as DrawContent paints it.
::testing::AssertionResult PaintsAsGolden(CKTRibbonStatusBar& bar, const std::string& name)
{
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

TEST(KTRibbonStatusBarPaint, TheApplicationsStatusBarAtThreeLoads)
{
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        StatusBarHost host(dpi, globalUtils.ScaleIntBetweenDpis(1150, 96, dpi), 300);
        CKTRibbonStatusBar& bar = *host.bar;
        ASSERT_FALSE(bar.GetGripRect().IsRectEmpty());
        host.Element(rf::kInputsIndex)->SetText("Active Inputs: 3/7");
        host.Element(rf::kServicesIndex)->SetText("Active Services: 0/0");
        for (const int load : {0, 37, 100}) {
            host.progress->SetPos(load, FALSE);
            host.Element(rf::kPercentIndex)->SetText((std::to_string(load) + "%").c_str());
            EXPECT_TRUE(PaintsAsGolden(bar, "status_bar_load_" + std::to_string(load) + "_" + std::to_string(dpi)));
        }
    }
}

TEST(KTRibbonStatusBarPaint, ASliderLabelsAndALink)
{
    StatusBarHost host(96, 700, 300, rf::StatusArea::Main, FALSE);
    CKTRibbonStatusBar& bar = *host.bar;
    auto* label = new CKTRibbonLabel("Inputs:");
    auto* caption = new CKTRibbonLabel("Caption");
    caption->SetCaption(TRUE);
    auto* link = new CKTRibbonHyperlink(400, "Help on the web", "https://marlevo.example/help");
    bar.AddElement(label, "Label");
    bar.AddElement(caption, "Caption");
    bar.AddElement(link, "Link");
    auto* slider = new CKTRibbonSlider(300, 100);
    slider->SetZoomButtons(TRUE);
    slider->SetExtraText("100%", TRUE);
    slider->SetExtraText("40%", FALSE);
    slider->SetPos(40, FALSE);
    bar.AddExtendedElement(slider, "Zoom");
    host.Relayout();
    ASSERT_FALSE(slider->GetRect().IsRectEmpty());
    ASSERT_FALSE(link->GetRect().IsRectEmpty());
    EXPECT_TRUE(PaintsAsGolden(bar, "status_bar_elements_96"));
}

}  // namespace
