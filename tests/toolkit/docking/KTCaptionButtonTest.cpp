// Caption buttons: their size at two DPIs, the glyph of each hit code, a
// hidden button's rectangle, and a strip of buttons in their states.
#include <gtest/gtest.h>

#include "DockingFixture.h"
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/ImageCompare.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTCaptionButton.h"

namespace dockingtest {
namespace {

// Checks caption buttons in three ways: by their calculated size, by the glyph number chosen for a
// hit code, and by the pixels they draw. The size test runs on a headless desktop of the wanted
// DPI and rebuilds the global data there, then does the same at 96 DPI so that later tests find
// the usual measures. The paint tests lend a canvas's device context to a CDC and must detach it
// again before either object is destroyed.
CSize SizeAtDpi(int dpi)
{
    CSize size;
    {
        marlevo::testkit::HeadlessDesktop desktop(320, 240, dpi);
        KTRebuildGlobalDataForTest();
        CWnd owner;
        owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0);
        size = CKTCaptionButton::CalcSize(&owner);
        owner.DestroyWindow();
    }
    marlevo::testkit::HeadlessDesktop standard(320, 240, 96);
    KTRebuildGlobalDataForTest();
    return size;
}

// At 96 DPI the sum is 9 + 2 * 4 = 17. At 144 everything grows by half: the margins become 6 each
// and the glyph 13.5, taken as 14, which gives 14 + 12 = 26.
TEST(CaptionButton, SizeIsTheGlyphWithAFourPixelMarginScaledForTheOwner)
{
    EXPECT_EQ(SizeAtDpi(96), CSize(17, 17)) << "9-pixel glyph and 4 on each side";
    EXPECT_EQ(SizeAtDpi(144), CSize(26, 26)) << "the glyph scaled and 6 on each side";
}

// The state tells apart two looks of the same button and matters for codes 8 and 9: code 8 gives
// glyph 13 with state 1 but 7 with state 0. The pressed look changes code 8 once more, to 9 and 1.
// A code without a glyph gives -1, which callers must not use as an index.
TEST(CaptionButton, GlyphByHitCode)
{
    struct Case {
        const char* why;
        UINT hit;
        BOOL pressedLook;
        int state;
        int glyph;
    } cases[] = {
        {"a pane's menu button (state 1)", 8, FALSE, 1, 13},
        {"the menu button with state 0", 8, FALSE, 0, 7},
        {"the menu button, pressed look", 8, TRUE, 1, 9},
        {"the menu button, pressed look, state 0", 8, TRUE, 0, 1},
        {"pin of an auto-hidden pane", 9, FALSE, 1, 15},
        {"pin of a docked pane", 9, FALSE, 0, 16},
        {"close", 19, FALSE, 0, 5},
        {"close of a frame", 20, FALSE, 0, 5},
        {"frame button 23", 23, FALSE, 0, 27},
        {"frame button 24", 24, FALSE, 0, 28},
        {"mini frame menu", 25, FALSE, 0, 13},
        {"frame button 26", 26, FALSE, 0, 6},
        {"frame button 27", 27, FALSE, 0, 4},
        {"scroll up", 29, FALSE, 0, 24},
        {"scroll down", 30, FALSE, 0, 13},
        {"scroll left", 31, FALSE, 0, 17},
        {"scroll right", 32, FALSE, 0, 14},
        {"an unknown code", 3, FALSE, 0, -1},
    };
    for (const auto& c : cases) {
        // Choosing a glyph needs no window, so the button is made without an owner.
        CKTCaptionButton button(c.hit, FALSE, nullptr);
        EXPECT_EQ(button.GetIconId(c.pressedLook, c.state), c.glyph) << c.why;
    }
}

class CaptionButtonPaint : public DockingTest {};

TEST_F(CaptionButtonPaint, AHiddenButtonHasNoSizeAndDrawsNothing)
{
    TestFrame* frame = MakeFrame(CRect(0, 0, 100, 100), 0);
    CKTCaptionButton button(kCaptionClose, FALSE, frame);
    button.Move(CPoint(5, 6));
    button.m_bHidden = TRUE;
    CRect rect;
    button.GetRect(rect);
    // A hidden button keeps its position but loses its extent, so its rectangle is empty at (5,
    // 6).
    EXPECT_EQ(Describe(rect), Describe(CRect(5, 6, 5, 6)));
    marlevo::testkit::PixelCanvas canvas(40, 40, 0xFF123456u);
    CDC dc;
    dc.Attach(canvas.dc());
    button.Draw(&dc, TRUE, TRUE, 0, FALSE);
    // This button is not hidden but was never given a place, so its rectangle is empty for another
    // reason and drawing has to stop there too.
    CKTDockingBarScrollButton scroll(kScrollUp, frame);
    scroll.Draw(&dc, TRUE, TRUE, 0, FALSE);
    // The canvas owns the device context. A CDC deletes whatever is still attached when it is
    // destroyed, so it has to let go first.
    dc.Detach();
    EXPECT_EQ(canvas.count(0x123456), 40 * 40) << "neither the hidden button nor one without a rectangle drew";
}

TEST_F(CaptionButtonPaint, ButtonsInTheirStates)
{
    TestFrame* frame = MakeFrame(CRect(0, 0, 100, 100), 0);
    marlevo::testkit::PixelCanvas canvas(4 * 20, 20);
    CDC dc;
    dc.Attach(canvas.dc());
    const struct {
        BOOL hot, pushed, enabled;
    } states[] = {{FALSE, FALSE, TRUE}, {TRUE, FALSE, TRUE}, {TRUE, TRUE, TRUE}, {FALSE, FALSE, FALSE}};
    for (int i = 0; i < 4; ++i) {
        CKTCaptionButton button(kCaptionClose, FALSE, frame);
        // Each button has a cell of 20 pixels and starts 1 pixel in, so one of 17 pixels ends at
        // 18 and does not touch its neighbour.
        button.Move(CPoint(i * 20 + 1, 1));
        // The hot look is driven by the focus flag. The third state sets it together with pushed,
        // as for a button pressed under the mouse.
        button.m_bFocused = states[i].hot;
        button.m_bPushed = states[i].pushed;
        button.m_bEnabled = states[i].enabled;
        button.Draw(&dc, TRUE, TRUE, 0, FALSE);
    }
    dc.Detach();
    EXPECT_TRUE(MatchesDockingGolden(canvas, "caption_buttons"));
}

}  // namespace
}  // namespace dockingtest
