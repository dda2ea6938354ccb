// The flat ribbon look's Outlook bar parts with the application's style
// and, without a description, as the 2007 look draws them.
#include <gtest/gtest.h>

#include "Look2010TestSupport.h"
#include "ThemeTestSupport.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager2010.h"

using look2010test::Look2010Test;
using look2010test::MakeCurrent2010;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using themetest::DcOf;

namespace look2010outlook {

// The top byte makes the pixel opaque. Canvases start out in this colour, so a pixel that still
// has it counts as not painted.
constexpr uint32_t kBackground = 0xFF10A010u;
constexpr int kWidth = 60, kHeight = 30;

class KTVisualManager2010OutlookTest : public Look2010Test {};

// Compares the kWidth by kHeight area pixel by pixel and stops at the first difference, so both
// canvases must be at least that large.
bool Same(const PixelCanvas& a, const PixelCanvas& b)
{
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (a.rgb(x, y) != b.rgb(x, y)) return false;
        }
    }
    return true;
}

// A pixel may match with or without its top byte: for 0xFF10A010 both 0x10A010 and 0xFF10A010
// pass. Callers can therefore give a full pixel value such as kBackground.
bool RowIs(const PixelCanvas& canvas, int y, uint32_t rgb)
{
    for (int x = 0; x < kWidth; ++x) {
        if (canvas.rgb(x, y) != (rgb & 0xFFFFFFu) && canvas.rgb(x, y) != rgb) return false;
    }
    return true;
}

}  // namespace look2010outlook
using namespace look2010outlook;

TEST_F(KTVisualManager2010OutlookTest, PageAndScrollButtonsWithTheStyleAndWithout)
{
    marlevo::testkit::HeadlessDesktop desktop(640, 480);
    const CRect rect(0, 0, kWidth, kHeight);
    const struct {
        const char* name;
        HINSTANCE module;
        BOOL loaded;
    } cases[] = {
        {"with the style", MarlevoResources_look2010app(), TRUE},
        {"without a description", MarlevoResources_look2007test(), FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The module has to be chosen before the look is made, because it decides whether the look
        // finds a style to load.
        UseModule(c.module);
        CKTVisualManager2010* look = MakeCurrent2010(CKTVisualManager2010::Office2010_Blue,
                                                     RUNTIME_CLASS(CKTVisualManager2010));
        ASSERT_NE(look, nullptr);
        // Stops the test here if the style state is wrong, since the expectations below branch on
        // c.loaded.
        ASSERT_EQ(look->IsStyleInUse(), c.loaded);
        if (c.loaded) ASSERT_TRUE(look->m_ctrlOutlookBtnPage.IsValid());
        const struct {
            BOOL hot, pressed;
        } states[] = {{FALSE, FALSE}, {TRUE, FALSE}, {FALSE, TRUE}, {TRUE, TRUE}};
        for (const auto& s : states) {
            // Numbers the state in a failure message: hot gives 2 and pressed 1, so hot and
            // pressed together read 3.
            SCOPED_TRACE(s.hot * 2 + s.pressed);
            PixelCanvas drawn(kWidth, kHeight, kBackground), expected(kWidth, kHeight, kBackground);
            const COLORREF text = look->FillOutlookScrollButton(DcOf(drawn.dc()).get(), rect, s.hot, s.pressed);
            CRect shorter = rect;
            // With a style the fill leaves out the last row. The 30-row rectangle is filled over
            // rows 0 to 28, and row 29 keeps the background, which RowIs checks below.
            if (c.loaded) shorter.bottom--;
            // The qualified name skips the override but runs on the same object, so both answers
            // come from the same colours and state.
            EXPECT_EQ(text, look->CKTVisualManager2007::FillOutlookScrollButton(DcOf(expected.dc()).get(), shorter,
                                                                               s.hot, s.pressed));
            EXPECT_TRUE(Same(drawn, expected));
            if (c.loaded) EXPECT_TRUE(RowIs(drawn, kHeight - 1, kBackground));

            PixelCanvas border(kWidth, kHeight, kBackground), borderExpected(kWidth, kHeight, kBackground);
            // Each call gets a rectangle of its own, so a change made by one cannot reach the
            // other.
            CRect r1 = rect, r2 = rect;
            look->DrawOutlookScrollButtonBorder(DcOf(border.dc()).get(), r1, s.hot, s.pressed);
            // With a style borderExpected stays blank, so the comparison below then demands that
            // no border is drawn.
            if (!c.loaded) {
                look->CKTVisualManager2007::DrawOutlookScrollButtonBorder(DcOf(borderExpected.dc()).get(), r2, s.hot,
                                                                          s.pressed);
            }
            EXPECT_TRUE(Same(border, borderExpected));
        }

        PixelCanvas page(kWidth, kHeight, kBackground), pageExpected(kWidth, kHeight, kBackground);
        look->DrawOutlookPageButtonBorder(DcOf(page.dc()).get(), rect);
        // With a style the border is a frame in the bar face colour: the top and bottom rows in
        // full, and the left and right edges sampled at half height.
        if (c.loaded) {
            const uint32_t face = PixelOf(globalData.clrBarFace);
            EXPECT_TRUE(RowIs(page, 0, face));
            EXPECT_TRUE(RowIs(page, kHeight - 1, face));
            EXPECT_EQ(page.rgb(0, kHeight / 2), page.rgb(0, 0));
            EXPECT_EQ(page.rgb(kWidth - 1, kHeight / 2), page.rgb(0, 0));
            // Nothing has been painted on pageExpected in this branch, so this says the middle of
            // the button keeps the background.
            EXPECT_EQ(page.rgb(kWidth / 2, kHeight / 2), pageExpected.rgb(kWidth / 2, kHeight / 2));
        } else {
            look->CKTVisualManager2007::DrawOutlookPageButtonBorder(DcOf(pageExpected.dc()).get(), rect);
            EXPECT_TRUE(Same(page, pageExpected));
        }
        // Clears the default and destroys the current look so that the next case builds a new one
        // under its own module.
        CKTVisualManager::SetDefaultManager(nullptr);
        CKTVisualManager::DestroyCurrent(FALSE);
    }
}
