// The current look answering the visual objects: a windowless scroll bar in
// the look's style is the look's own drawing of its parts; the base look's
// bars do not auto-hide; the tile colours are the look's.
#include <gtest/gtest.h>

#include <afx.h>

#include "platform/afxgdi/Dc.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTScrollBar.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/diagrams/KTTilesColors.h"
#include "toolkit/graphics/gdi/KTGraphicsManagerGDI.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/visual/KTVisualQueries.h"
#include "toolkit/visual/KTVisualScrollBar.h"

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PixelCanvas;

TEST(KTVisualLookQueries, AWindowlessBarInTheLookStyleIsTheLooksDrawing)
{
    HeadlessDesktop desktop;
    KTRebuildGlobalDataForTest();
    CKTVisualScrollBar bar;
    bar.SetStyle(CKTVisualScrollBar::kVisualManager);
    bar.SetRect(CKTRect(0, 200, 0, 17));
    bar.SetTotal(1000.0);
    bar.SetOffset(300.0);
    bar.RecalcThumb();

    PixelCanvas drawn(200, 17);
    CDC dc;
    dc.Attach(drawn.dc());
    {
        CKTGraphicsManagerGDI gm(&dc, FALSE);
        bar.OnDraw(&gm);
        gm.EndDraw();
    }
    dc.Detach();

    // The look's own parts, in the bar's integer rectangles.
    PixelCanvas expected(200, 17);
    CDC lookDc;
    lookDc.Attach(expected.dc());
    CKTScrollBar windowless;
    CKTVisualManager* look = CKTVisualManager::Current();
    const auto toRect = [](const CKTRect& r) {
        return CRect(int(r.left), int(r.top), int(r.right), int(r.bottom));
    };
    CRect whole = toRect(bar.GetRect());
    whole.right += 1;
    whole.bottom += 1;
    look->DrawScrollBarTrack(&lookDc, &windowless, whole, TRUE, FALSE, FALSE, TRUE, FALSE);
    look->DrawScrollBarButton(&lookDc, &windowless, toRect(bar.GetPrevButtonRect()), TRUE, FALSE, FALSE, TRUE, FALSE);
    look->DrawScrollBarButton(&lookDc, &windowless, toRect(bar.GetNextButtonRect()), TRUE, FALSE, FALSE, FALSE, FALSE);
    look->DrawScrollBarThumb(&lookDc, &windowless, toRect(bar.GetThumbRect()), TRUE, FALSE, FALSE, FALSE);
    lookDc.Detach();

    int differing = 0;
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 200; ++x) differing += drawn.rgb(x, y) != expected.rgb(x, y);
    EXPECT_EQ(differing, 0);
}

TEST(KTVisualLookQueries, AutoHideAndTileColours)
{
    EXPECT_FALSE(KTGetVisualQueries().IsAutoHideScrollBar()) << "the base look's bars stay";
    CKTTilesColors colors;
    ASSERT_TRUE(KTGetVisualQueries().GetTilesColors(colors));
    CKTTilesColors direct;
    CKTVisualManager::Current()->GetTilesColors(direct);
    EXPECT_EQ(colors.m_brTileFace.GetColor(), direct.m_brTileFace.GetColor());
    EXPECT_EQ(colors.m_clrText, direct.m_clrText);

    // A look-style bar with auto-hide on follows the look: no collapse here.
    globalData.bAutoHideScrollBars = TRUE;
    CKTVisualScrollBar bar;
    bar.SetStyle(CKTVisualScrollBar::kVisualManager);
    bar.SetAutoHide(TRUE);
    EXPECT_FALSE(bar.IsAutoHideActive());
    EXPECT_FALSE(bar.IsCollapsed());
    globalData.bAutoHideScrollBars = FALSE;
}

}  // namespace
