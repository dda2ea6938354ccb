/*
 * Checks the parts the visual manager draws for bars and menus: grippers, button borders, resize
 * bars, menu frames, caption fills, auto-hide strips and bar backgrounds. Each test draws on a
 * small pixel canvas and compares single pixels, pixel counts or a whole character mask with the
 * colours held in globalData. Those colours are read at the moment of comparison, so a test that
 * changes them must do so before it builds its table of cases.
 */
#include <gtest/gtest.h>

#include "ThemeTestSupport.h"
#include "platform/afxdlg/CDialog.h"
#include "platform/afxwin/CWnd.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using themetest::DcOf;

namespace {

class KTVisualManagerBarsTest : public themetest::DistinctColorsTest {};

// Rows of the canvas with '#' for the colour, '-' for the other colour and '.' for untouched.
std::vector<std::string> TwoColourMask(const PixelCanvas& canvas, COLORREF first, COLORREF second)
{
    // One string per canvas row, top row first, so a failed comparison prints as a small picture.
    std::vector<std::string> rows;
    for (int y = 0; y < canvas.height(); ++y) {
        std::string row;
        for (int x = 0; x < canvas.width(); ++x) {
            const uint32_t pixel = canvas.rgb(x, y);
            // The first colour wins if both are equal, so the mask can tell light from dark just
            // when the caller passes two different colours.
            row += pixel == PixelOf(first) ? '#' : pixel == PixelOf(second) ? '-' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST_F(KTVisualManagerBarsTest, GripperHasTwoBarsOrOneWithLook2000)
{
    const std::string empty = "............";
    // Each mask has nine strings of 12 characters, the size of the canvas. In the first case the
    // bars fill columns 4 to 6 and 8 to 10 in rows 2 to 6; in the second a single bar fills
    // columns 5 to 7 in rows 3 to 5.
    const struct {
        BOOL look2000;
        std::vector<std::string> mask;  // '#' light, '-' dark
        const char* why;
    } cases[] = {
        {FALSE,
         {empty, empty, "....##-.##-.", "....#.-.#.-.", "....#.-.#.-.", "....#.-.#.-.", "....#--.#--.", empty, empty},
         "two raised bars, 4 apart, each with a light corner pixel"},
        {TRUE, {empty, empty, empty, ".....##-....", ".....#.-....", ".....---....", empty, empty, empty}, "one bar"},
    };
    for (const auto& c : cases) {
        CKTVisualManager look(TRUE);
        look.m_bLook2000 = c.look2000;
        PixelCanvas canvas(12, 9, 0xFF000000u);
        DcOf dc(canvas.dc());
        look.DrawBarGripper(dc.get(), CRect(0, 0, 12, 9), TRUE, nullptr);
        EXPECT_EQ(TwoColourMask(canvas, globalData.clrBarHilite, globalData.clrBarShadow), c.mask) << c.why;
    }
}

TEST_F(KTVisualManagerBarsTest, MenuSystemButtonsOnlyForTheirCommands)
{
    CKTVisualManager look(TRUE);
    const struct {
        UINT command;
        bool draws;
    } cases[] = {{SC_MINIMIZE, true}, {SC_CLOSE, true}, {SC_RESTORE, true}, {SC_MAXIMIZE, false}, {0, false}};
    for (const auto& c : cases) {
        PixelCanvas canvas(16, 14, 0xFF000000u);
        DcOf dc(canvas.dc());
        look.DrawMenuSystemButton(dc.get(), CRect(0, 0, 16, 14), c.command, 0);
        // The untouched canvas reads as black, so all 16 * 14 = 224 pixels match when nothing is
        // drawn. A button counts as drawn once at least one pixel is some other colour.
        EXPECT_EQ(canvas.count(PixelOf(0)) < 16 * 14, c.draws) << c.command;
    }
}

TEST_F(KTVisualManagerBarsTest, ButtonBorderByState)
{
    CKTVisualManager look(TRUE);
    // A colour of 0 in the table means the corner keeps the canvas's black, which is how the cases
    // without a border are expressed.
    const struct {
        int state;
        BOOL outlook;
        COLORREF topLeft, bottomRight;
        const char* why;
    } cases[] = {
        {0, FALSE, 0, 0, "normal: nothing"},
        {3, FALSE, 0, 0, "other states: nothing"},
        {1, FALSE, globalData.clrBarShadow, globalData.clrBarHilite, "pressed: sunken"},
        {2, FALSE, globalData.clrBarHilite, globalData.clrBarShadow, "highlighted: raised"},
        {1, TRUE, globalData.clrBarDkShadow, globalData.clrBarHilite, "pressed Outlook button: dark shadow"},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(10, 10, 0xFF000000u);
        DcOf dc(canvas.dc());
        look.DrawButtonBorder(dc.get(), CRect(0, 0, 10, 10), c.state, c.outlook);
        EXPECT_EQ(canvas.rgb(0, 0), PixelOf(c.topLeft)) << c.why;
        EXPECT_EQ(canvas.rgb(9, 9), PixelOf(c.bottomRight)) << c.why;
        EXPECT_EQ(canvas.rgb(5, 5), 0u) << c.why << ": the interior is left alone";
    }
    // Switched on after the loop so that the cases above keep their two-colour borders; a new
    // manager is then built under the changed scheme.
    themetest::UseHighContrast();
    CKTVisualManager contrast(TRUE);
    PixelCanvas canvas(10, 10, 0xFF000000u);
    DcOf dc(canvas.dc());
    // State 2 gave a light top left and a dark bottom right above. In high contrast both corners
    // must have the same dark colour.
    contrast.DrawButtonBorder(dc.get(), CRect(0, 0, 10, 10), 2, FALSE);
    EXPECT_EQ(canvas.rgb(0, 0), PixelOf(globalData.clrBarDkShadow)) << "high contrast: one dark frame";
    EXPECT_EQ(canvas.rgb(9, 9), PixelOf(globalData.clrBarDkShadow));
}

TEST_F(KTVisualManagerBarsTest, MenuResizeGripperMarks)
{
    CKTVisualManager look(TRUE);
    // The flags combine: 1 swaps the row of seven marks for the corner of three, and 2 puts the
    // bar at the top without changing the number of marks.
    const struct {
        int flags;
        int marks;
        const char* why;
    } cases[] = {
        {0, 7, "height only: a row of seven"},
        {2, 7, "height only, bar at the top"},
        {1, 3, "width too: a corner of three"},
        {3, 3, "width too, bar at the top"},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(80, 12, 0xFF000000u);
        DcOf dc(canvas.dc());
        look.DrawMenuResizeGripper(dc.get(), CRect(0, 0, 80, 12), c.flags, RGB(255, 0, 0));
        // Counting pixels checks the number of marks and not their place: seven marks give 7 * 4 =
        // 28 red pixels, three give 12.
        EXPECT_EQ(canvas.count(PixelOf(RGB(255, 0, 0))), c.marks * 4) << c.why << ": 2 x 2 marks";
    }
    PixelCanvas bar(80, 12, 0xFF000000u);
    DcOf dc(bar.dc());
    look.DrawMenuResizeBar(dc.get(), CRect(0, 0, 80, 12), 0);
    EXPECT_EQ(bar.count(PixelOf(globalData.clrInactiveCaptionText)), 28);
    // Together with the 28 mark pixels this accounts for all 960 pixels, so the bar has no third
    // colour and no gap.
    EXPECT_EQ(bar.count(PixelOf(globalData.clrInactiveCaption)), 80 * 12 - 28);
}

TEST_F(KTVisualManagerBarsTest, MenuBorderAndCaptionFrames)
{
    CKTVisualManager look(TRUE);
    PixelCanvas canvas(10, 10, 0xFF000000u);
    DcOf dc(canvas.dc());
    // The border is two pixels thick: (0, 0) and (9, 9) sample the outer frame, (1, 1) and (8, 8)
    // the inner one, and (5, 5) must stay untouched.
    look.DrawMenuBorder(dc.get(), nullptr, CRect(0, 0, 10, 10));
    EXPECT_EQ(canvas.rgb(0, 0), PixelOf(globalData.clrBarLight));
    EXPECT_EQ(canvas.rgb(9, 9), PixelOf(globalData.clrBarDkShadow));
    EXPECT_EQ(canvas.rgb(1, 1), PixelOf(globalData.clrBarHilite));
    EXPECT_EQ(canvas.rgb(8, 8), PixelOf(globalData.clrBarShadow));
    EXPECT_EQ(canvas.rgb(5, 5), 0u);

    PixelCanvas caption(10, 10, 0xFF000000u);
    DcOf dc2(caption.dc());
    // The call fills the rect and returns the text colour that belongs on that fill, so both
    // results are checked for the same active state.
    EXPECT_EQ(look.FillDockingCaption(dc2.get(), nullptr, TRUE, CRect(0, 0, 10, 10)), globalData.clrCaptionText);
    EXPECT_TRUE(caption.rectIs(CRect(0, 0, 10, 10), PixelOf(globalData.clrActiveCaption)));
    // Drawn over the active fill on the same canvas, so a pixel missed by the inactive fill would
    // still have the active colour.
    EXPECT_EQ(look.FillDockingCaption(dc2.get(), nullptr, FALSE, CRect(0, 0, 10, 10)), globalData.clrInactiveCaptionText);
    EXPECT_TRUE(caption.rectIs(CRect(0, 0, 10, 10), PixelOf(globalData.clrInactiveCaption)));
}

TEST_F(KTVisualManagerBarsTest, AutoHideBorderStripsOfTheirWidths)
{
    CKTVisualManager look(TRUE);
    PixelCanvas canvas(10, 10, 0xFF000000u);
    DcOf dc(canvas.dc());
    // An unusual background colour is set first, so that a fill which changes it and does not put
    // it back is noticed below.
    dc->SetBkColor(RGB(1, 2, 3));
    // The second rect holds four border widths and not a position: left 2, top 0, right 1, bottom
    // 0. On a height of 10 that makes (2 + 1) * 10 = 30 pixels.
    look.DrawAutoHideButtonBorder(dc.get(), CRect(0, 0, 10, 10), CRect(2, 0, 1, 0), nullptr);
    EXPECT_EQ(canvas.count(PixelOf(globalData.clrBarShadow)), 30) << "left 2 and right 1, full height";
    EXPECT_EQ(dc->GetBkColor(), RGB(1, 2, 3)) << "the DC's colour is restored";
}

TEST_F(KTVisualManagerBarsTest, BarBackgroundByWhereTheBarSits)
{
    CKTVisualManager look(TRUE);
    globalData.clrBarFace = RGB(9, 9, 9);  // as a look with its own bar colours sets it
    globalData.UpdateBrushesAndPens();
    // The dialog case differs from the frame case just by these two colours, so the test would
    // prove nothing if they were equal.
    ASSERT_NE(globalData.clrBarFace, globalData.clrBtnFace);
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    // Both parents use the same window class, style and size. The C++ type CDialog is what sets
    // this one apart from the frame.
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    CWnd inFrame, inDialog;
    ASSERT_TRUE(inFrame.CreateEx(0, "Static", "", WS_CHILD, CRect(0, 0, 20, 10), &frame, 1));
    ASSERT_TRUE(inDialog.CreateEx(0, "Static", "", WS_CHILD, CRect(0, 0, 20, 10), &dialog, 1));
    // An empty fill rect means the whole client rect. A non-empty one limits the painting, so
    // CRect(5, 0, 10, 10) leaves 5 * 10 = 50 painted pixels.
    const struct {
        CWnd* bar;
        CRect fill;
        COLORREF color;
        CRect painted;
        const char* why;
    } cases[] = {
        {&inFrame, CRect(), globalData.clrBarFace, CRect(0, 0, 20, 10), "a bar: the bar face over the client rect"},
        {&inFrame, CRect(5, 0, 10, 10), globalData.clrBarFace, CRect(5, 0, 10, 10), "only the fill rect"},
        {&inDialog, CRect(), globalData.clrBtnFace, CRect(0, 0, 20, 10), "a bar in a dialog: the dialog face"},
        {nullptr, CRect(), globalData.clrBarFace, CRect(0, 0, 20, 10), "no bar"},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(20, 10, 0xFF000000u);
        DcOf dc(canvas.dc());
        look.FillBarBackground(dc.get(), c.bar, CRect(0, 0, 20, 10), c.fill);
        EXPECT_TRUE(canvas.rectIs(c.painted, PixelOf(c.color))) << c.why;
        // The check above proves that the expected rect is filled; an equal count over the whole
        // canvas proves that the colour appears nowhere outside it.
        EXPECT_EQ(canvas.count(PixelOf(c.color)), c.painted.Width() * c.painted.Height()) << c.why;
    }
    // Destroying a parent window also destroys its children, so the two bars need no calls of
    // their own. All four CWnd objects are still alive here.
    dialog.DestroyWindow();
    frame.DestroyWindow();
}
