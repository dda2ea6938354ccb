// The gradient look's dotted gripper keeps to the images' span of a toolbar's
// buttons, and a bar in a dialog keeps the flat look's gripper. Pixels are
// compared exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afxgdi/Dc.h"

#include "LookTestBars.h"
#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/toolbars/KTToolBar.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using themetest::DcOf;

namespace {

// The rows (or columns) where a gripper dot starts, read along the strip's first line.
std::vector<int> DotStarts(const PixelCanvas& canvas, COLORREF dot, bool downwards, int line)
{
    std::vector<int> starts;
    const int length = downwards ? canvas.height() : canvas.width();
    bool inDot = false;
    for (int i = 0; i < length; ++i) {
        const bool here = (downwards ? canvas.rgb(line, i) : canvas.rgb(i, line)) == PixelOf(dot);
        if (here && !inDot) starts.push_back(i);
        inDot = here;
    }
    return starts;
}

class KTVisualManager2003GripperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        themetest::UseDistinctColors();
        m_button = CKTToolBar::GetCurrentButtonSize();
        m_image = CKTToolBar::GetCurrentImageSize();
        CKTToolBar::SetSizes(CSize(23, 22), CSize(16, 15));
    }
    void TearDown() override
    {
        CKTToolBar::SetSizes(m_button, m_image);
        themetest::RestoreSystem();
    }

private:
    CSize m_button, m_image;
};

}  // namespace

TEST_F(KTVisualManager2003GripperTest, ToolbarDotsAreInsetByHalfTheButtonImageDifference)
{
    CKTVisualManager2003 look(TRUE);
    themetest::FlaggedBar<CKTToolBar> toolbar(FALSE, FALSE);
    const struct {
        const char* name;
        CWnd* bar;
        BOOL horizontal;
        std::vector<int> starts;
    } cases[] = {
        // 30 pixels along: inset (22 - 15) / 2 = 3 at both ends leaves 24, five dots from 3 + 2.
        {"toolbar, horizontal", &toolbar, TRUE, {5, 9, 13, 17, 21}},
        // Across a vertical bar: inset (23 - 16) / 2 = 3.
        {"toolbar, vertical", &toolbar, FALSE, {5, 9, 13, 17, 21}},
        // No toolbar: six dots over the whole 30 pixels, from 3.
        {"no bar, horizontal", nullptr, TRUE, {3, 7, 11, 15, 19, 23}},
    };
    for (const auto& c : cases) {
        const CSize size = c.horizontal ? CSize(8, 30) : CSize(30, 8);
        PixelCanvas canvas(size.cx, size.cy, 0xFF123456u);
        DcOf dc(canvas.dc());
        look.DrawBarGripper(dc.get(), CRect(CPoint(0, 0), size), c.horizontal, c.bar);
        // The strip: the last four columns of a horizontal bar, rows centre - 1 .. centre + 3 of a vertical one.
        const int line = c.horizontal ? size.cx - 4 : size.cy / 2 - 1;
        EXPECT_EQ(DotStarts(canvas, look.m_clrGripper, c.horizontal != FALSE, line), c.starts) << c.name;
    }
}

TEST_F(KTVisualManager2003GripperTest, DialogControlBarKeepsTheClassicGripper)
{
    CKTVisualManager2003 look(TRUE);
    themetest::FlaggedBar<CKTToolBar> dialogBar(FALSE, TRUE);
    PixelCanvas canvas(8, 30, 0xFF123456u);
    DcOf dc(canvas.dc());
    look.DrawBarGripper(dc.get(), CRect(0, 0, 8, 30), TRUE, &dialogBar);
    // The flat look hands a classic-drawn bar to the base look: its raised
    // bar in the button colours, neither dots nor stripes.
    PixelCanvas classic(8, 30, 0xFF123456u);
    DcOf classicDc(classic.dc());
    look.CKTVisualManager::DrawBarGripper(classicDc.get(), CRect(0, 0, 8, 30), TRUE, &dialogBar);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 8; ++x) ASSERT_EQ(canvas.rgb(x, y), classic.rgb(x, y)) << x << ", " << y;
    }
    EXPECT_GT(canvas.count(PixelOf(globalData.clrBtnShadow)), 0) << "the base look's 3-D bar";
    EXPECT_EQ(canvas.count(PixelOf(look.m_clrBarGripper)), 0) << "no stripes";
}

namespace {

// The first row holding a black pixel; -1 for none.
int FirstBlackRow(const PixelCanvas& canvas)
{
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.rgb(x, y) == 0) return y;
    return -1;
}

int CustomizeGlyphTop(CKTVisualManager2003& look, BOOL largeIcons, BOOL customize)
{
    CKTToolBar::SetLargeIcons(largeIcons);
    PixelCanvas canvas(14, 60, 0xFF123456u);
    DcOf dc(canvas.dc());
    look.DrawCustomizeButton(dc.get(), CRect(0, 0, 14, 60), TRUE, 0, customize, !customize);
    CKTToolBar::SetLargeIcons(FALSE);
    return FirstBlackRow(canvas);
}

}  // namespace

TEST_F(KTVisualManager2003GripperTest, CustomizeGlyphBoxesDoubleWithLargeImages)
{
    CKTVisualManager2003 look(TRUE);
    // A box twice the glyph's height with the glyph centred in it, half a
    // glyph (rounded down) from the box's near edge: the near-end glyph moves
    // in by that half, the far-end one by the rest of the glyph.
    const int glyph = CMenuGlyphs::GlyphSize().cy, half = glyph / 2;
    const int customizeSmall = CustomizeGlyphTop(look, FALSE, TRUE), hiddenSmall = CustomizeGlyphTop(look, FALSE, FALSE);
    ASSERT_GE(customizeSmall, 0);
    ASSERT_GE(hiddenSmall, 0);
    EXPECT_EQ(CustomizeGlyphTop(look, TRUE, TRUE), customizeSmall - (glyph - half)) << "the customise arrow, at the far end";
    EXPECT_EQ(CustomizeGlyphTop(look, TRUE, FALSE), hiddenSmall + half) << "the hidden-buttons chevron, at the near end";
}
