// The 2010 studio look over a real grid window: row and item fills by the
// grid's focus, selection, bar colours and line option; the background by
// the grid's two bar-colour flags; the background brush by the grid's own
// colours flag, which is not its bar mode.
#include <gtest/gtest.h>

#include "platform/afxgdi/Dc.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "ThemeTestSupport.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/themes/KTVisualManagerVS2008.h"
#include "toolkit/themes/KTVisualManagerVS2010.h"

namespace kt_vs2010_grid_test {

using marlevo::testkit::PixelCanvas;
using themetest::BrushColorOf;
using themetest::ColorAt;
using themetest::DcOf;

namespace {

constexpr uint32_t kBackground = 0xFF808080u;
constexpr COLORREF kBackgroundColor = RGB(0x80, 0x80, 0x80);
const CRect kCell(0, 0, 20, 10);

class StudioGridTest : public themetest::ModernColorsTest {
protected:
    void SetUp() override
    {
        themetest::ModernColorsTest::SetUp();
        HWND parent = spy.Create("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 240);
        ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), CWnd::FromHandle(parent), 7));
    }
    void TearDown() override
    {
        grid.DestroyWindow();
        themetest::ModernColorsTest::TearDown();
    }
    void Focus(bool focused) { ::SetFocus(focused ? grid.GetSafeHwnd() : nullptr); }

    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    marlevo::testkit::MessageSpy spy;
    CKTGridCtrl grid;
};

}  // namespace

// A row's background: the focused grid's selection brush; else the bar or
// button face by the grid's bar-colours flag. The answer: the shadow of
// that face with the line option, else the selection texts or the window
// text.
TEST_F(StudioGridTest, RowBackgroundsByFocusSelectionBarColoursAndLineOption)
{
    CKTVisualManagerVS2010 look(TRUE);
    struct Case {
        bool focused, selected, bar, lineOption;
        COLORREF fill, answer;
    };
    const Case cases[] = {
        {true, true, false, false, RGB(173, 195, 232), RGB(0, 0, 0)},
        {true, false, true, false, RGB(173, 195, 232), globalData.clrWindowText},
        {false, true, false, false, globalData.clrBtnFace, RGB(0, 0, 0)},
        {false, true, true, false, globalData.clrBarFace, RGB(0, 0, 0)},
        {false, false, false, false, globalData.clrBtnFace, globalData.clrWindowText},
        {false, true, true, true, globalData.clrBarFace, globalData.clrBarShadow},
        {false, true, false, true, globalData.clrBtnFace, globalData.clrBtnShadow},
        {true, true, false, true, RGB(173, 195, 232), globalData.clrBtnShadow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.focused << c.selected << c.bar << c.lineOption);
        grid.m_bControlBarColors = c.bar;
        grid.m_bLineColorOption = c.lineOption;
        Focus(c.focused);
        PixelCanvas canvas(20, -10, kBackground);
        COLORREF answer = 0;
        {
            DcOf dc(canvas.dc());
            answer = look.FillGridRowBackground(dc.get(), &grid, kCell, c.selected);
        }
        EXPECT_EQ(ColorAt(canvas, 5, 5), c.fill);
        EXPECT_EQ(answer, c.answer);
    }
}

// A selected item without the flag takes the selection brush by focus; the
// flagged item and unselected items are drawn as the 2008 look draws them.
TEST_F(StudioGridTest, ItemFillsBySelectionFlagAndFocus)
{
    CKTVisualManagerVS2010 look(TRUE);
    struct Case {
        bool focused, selected, flag;
        COLORREF fill;  // kBackgroundColor: as the 2008 look
    };
    const Case cases[] = {
        {true, true, false, RGB(173, 195, 232)},
        {false, true, false, RGB(202, 213, 242)},
        {true, true, true, kBackgroundColor},
        {true, false, false, kBackgroundColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.focused << c.selected << c.flag);
        Focus(c.focused);
        PixelCanvas canvas(20, -10, kBackground), expected(20, -10, kBackground);
        COLORREF answer = 0, expectedAnswer = 0;
        {
            DcOf dc(canvas.dc());
            answer = look.FillGridItem(dc.get(), &grid, kCell, c.selected, c.flag, FALSE);
        }
        if (c.fill != kBackgroundColor) {
            EXPECT_EQ(ColorAt(canvas, 5, 5), c.fill);
            EXPECT_EQ(answer, RGB(0, 0, 0));
            continue;
        }
        // The look's own colours, drawn by the 2008 operation.
        {
            DcOf dc(expected.dc());
            expectedAnswer = look.CKTVisualManagerVS2008::FillGridItem(dc.get(), &grid, kCell, c.selected, c.flag,
                                                                       FALSE);
        }
        EXPECT_EQ(ColorAt(canvas, 5, 5), ColorAt(expected, 5, 5));
        EXPECT_EQ(answer, expectedAnswer);
    }
}

// The background: a grid with either bar-colour flag gets the look's grid
// brush, any other keeps the 2008 fill. The background brush follows the
// grid's own colours flag instead: bar face without it, the grid brush
// with it.
TEST_F(StudioGridTest, BackgroundByBarFlagsAndBrushByOwnColours)
{
    CKTVisualManagerVS2010 look(TRUE);
    const COLORREF gridBrush = BrushColorOf(look.m_brToolbarGradientLight);
    struct Case {
        BOOL controlBar, lookColours, own;
        bool filledByLook;
        const CBrush* brush;
    };
    const Case cases[] = {
        {FALSE, FALSE, FALSE, false, &globalData.brBarFace},
        {TRUE, FALSE, FALSE, true, &globalData.brBarFace},
        {FALSE, TRUE, FALSE, true, &globalData.brBarFace},
        {FALSE, FALSE, TRUE, false, &look.m_brToolbarGradientLight},
        {TRUE, FALSE, TRUE, true, &look.m_brToolbarGradientLight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.controlBar << c.lookColours << c.own);
        grid.m_bControlBarColors = c.controlBar;
        grid.m_bVisualManagerColors = c.lookColours;
        grid.m_bOwnColors = c.own;
        PixelCanvas canvas(20, -10, kBackground);
        {
            DcOf dc(canvas.dc());
            look.FillGridBackground(dc.get(), &grid, kCell);
        }
        if (c.filledByLook) EXPECT_EQ(ColorAt(canvas, 5, 5), gridBrush);
        else EXPECT_NE(ColorAt(canvas, 5, 5), gridBrush);
        EXPECT_EQ(&look.GetGridBackgroundBrush(&grid), c.brush);
    }
    EXPECT_EQ(&look.GetGridBackgroundBrush(nullptr), &look.m_brToolbarGradientLight) << "no grid";
}

}  // namespace kt_vs2010_grid_test
