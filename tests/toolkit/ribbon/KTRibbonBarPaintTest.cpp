// What the application's ribbon paints in the base look, against golden
// pictures: at 96 and 144 DPI, normal, minimised, with the mouse over one
// button and another held down, and in the too-small state. Tolerance 2
// levels per channel (the text's edges); the fills match exactly within it.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/testkit/InputScript.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "tests/toolkit/ribbon/RibbonGolden.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/toolbars/KTCommandManager.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

namespace rf = ribbon_fixture;
using rf::RibbonFrameHost;

// The bar's client area as DrawContent paints it.
::testing::AssertionResult PaintsAsGolden(CKTRibbonBar& bar, const std::string& name)
{
    return rf::RibbonCanvasMatchesGolden(*rf::PaintBar(bar), name);
}

void Pump() { RibbonFrameHost::Pump(); }

TEST(KTRibbonBarPaint, APrintedCopyOfTheClientAreaIsTheBarAsItPaints)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    const auto painted = rf::PaintBar(bar);
    marlevo::testkit::PixelCanvas printed(painted->width(), painted->height(), 0xFF123456u);
    EXPECT_EQ(bar.SendMessage(WM_PRINTCLIENT, WPARAM(printed.dc()), PRF_CLIENT), 0);
    int differing = 0;
    for (int y = 0; y < printed.height(); ++y)
        for (int x = 0; x < printed.width(); ++x) differing += printed.rgb(x, y) != painted->rgb(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(printed.count(0x123456u), 0) << "every pixel of the client area printed";
}

TEST(KTRibbonBarPaint, TheApplicationsRibbonInItsStates)
{
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        const std::string suffix = "_" + std::to_string(dpi);
        RibbonFrameHost host(dpi, globalUtils.ScaleIntBetweenDpis(760, 96, dpi), globalUtils.ScaleIntBetweenDpis(420, 96, dpi));
        CKTRibbonBar& bar = *host.bar;
        EXPECT_TRUE(PaintsAsGolden(bar, "ribbon_bar_normal" + suffix));

        // The mouse over "Add Input", then the button held down on "Preferences".
        CKTRibbonCategory* home = bar.GetActiveCategory();
        CKTBaseRibbonElement* add = home->FindElementByID(rf::kAddInput);
        CKTBaseRibbonElement* preferences = home->FindElementByID(rf::kPreferences);
        marlevo::user::InjectMouseMove(host.CenterOf(add->GetRect()));
        Pump();
        EXPECT_TRUE(PaintsAsGolden(bar, "ribbon_bar_hover" + suffix));
        marlevo::user::InjectMouseMove(host.CenterOf(preferences->GetRect()));
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
        Pump();
        EXPECT_TRUE(preferences->IsPressed());
        EXPECT_TRUE(PaintsAsGolden(bar, "ribbon_bar_pressed" + suffix));
        // Released off the bar: nothing runs.
        CRect barRect;
        bar.GetWindowRect(barRect);
        marlevo::user::InjectMouseMove(POINT{barRect.left + 10, barRect.bottom + 40});
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
        Pump();
        EXPECT_TRUE(host.frame->commands.empty());

        // Minimised: caption and tabs only.
        bar.m_dwHideFlags = 1;
        host.frame->RecalcLayout();
        Pump();
        EXPECT_TRUE(PaintsAsGolden(bar, "ribbon_bar_minimised" + suffix));
        bar.m_dwHideFlags = 0;
        host.frame->RecalcLayout();
        Pump();

        // Too small: the caption only.
        host.frame->SetWindowPos(nullptr, 0, 0, globalUtils.ScaleIntBetweenDpis(760, 96, dpi),
                                 globalUtils.ScaleIntBetweenDpis(200, 96, dpi), SWP_NOMOVE | SWP_NOZORDER);
        Pump();
        ASSERT_TRUE(bar.IsTooSmall());
        EXPECT_TRUE(PaintsAsGolden(bar, "ribbon_bar_too_small" + suffix));
    }
}

// A badge its owner object draws on "Add Input": the frame gives its size
// (the look's when it gives none) and draws it where the button puts it.
TEST(KTRibbonBarPaint, AnOwnersBadgeIsSizedAndDrawnByTheFrame)
{
    RibbonFrameHost host;
    CKTRibbonBar& bar = *host.bar;
    auto* add = dynamic_cast<CKTRibbonButton*>(bar.GetActiveCategory()->FindElementByID(rf::kAddInput));
    ASSERT_NE(add, nullptr);
    constexpr ULONGLONG kOwner = 0x5150;
    TheCommandManager()->SetBadge(rf::kAddInput, 0, CKTCommandManager::kDefaultBadgeColor, kOwner);
    CClientDC dc(&bar);
    EXPECT_TRUE(add->HasBadge());
    EXPECT_EQ(add->GetBadgeSize(&dc), CKTToolbarButton::LookBadgeSize(add->GetRect().Size(), bar.GetSafeHwnd()));
    host.frame->badgeSize = CSize(12, 10);
    EXPECT_EQ(add->GetBadgeSize(&dc), CSize(12, 10));

    marlevo::testkit::PixelCanvas canvas(900, 200);
    CDC paint;
    paint.Attach(canvas.dc());
    bar.DrawContent(&paint);
    paint.Detach();
    ASSERT_EQ(host.frame->badgesDrawn.size(), 1u);
    const auto& drawn = host.frame->badgesDrawn[0];
    EXPECT_EQ(drawn.command, UINT(rf::kAddInput));
    EXPECT_EQ(drawn.owner, kOwner);
    EXPECT_EQ(drawn.rect.Size(), CSize(12, 10));
    EXPECT_EQ(drawn.rect.right, add->GetRect().right);
    EXPECT_TRUE(add->GetRect().PtInRect(drawn.rect.TopLeft()));

    TheCommandManager()->RemoveBadge(rf::kAddInput);
    EXPECT_FALSE(add->HasBadge());
}

}  // namespace
