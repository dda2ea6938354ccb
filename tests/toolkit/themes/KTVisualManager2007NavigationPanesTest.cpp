// The skinned look's navigation panes in the program's styles: the Outlook
// bar's page buttons with the page skin (black) and without it (aqua, whose
// style has none), caption bars with and without a colour of their own, and
// the tasks pane's group captions in both modes.
#include <gtest/gtest.h>

#include "Look2007TestSupport.h"
#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/RecordingCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/panes/KTTasksPaneGroup.h"
#include "toolkit/themes/KTVisualManager2007.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using marlevo::testkit::RecordingCanvas;
using themetest::DcOf;

namespace skinpanes {

constexpr uint32_t kBackground = 0xFF10A010u;

class NavigationPanesTest : public look2007test::Look2007AppStylesTest {
protected:
    static bool Same(const PixelCanvas& a, const PixelCanvas& b, int width, int height)
    {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (a.rgb(x, y) != b.rgb(x, y)) return false;
            }
        }
        return true;
    }
};

class ToolBoxPane : public CWnd, public CKTTasksPaneLookQueries {
public:
    BOOL IsToolBox() const override { return toolBox; }
    BOOL HasFocus() const override { return focused; }
    int GetGroupCaptionHorzOffset() const override { return horzOffset; }
    int GetGroupCaptionVertOffset() const override { return vertOffset; }
    BOOL toolBox = FALSE, focused = FALSE;
    int horzOffset = -1, vertOffset = -1;
};

// A "Tasks" group caption 120 x 25 on a pane of its own.
struct TasksCaption {
    TasksCaption()
    {
        group.m_strName = "Tasks";
        group.m_rect = CRect(0, 0, 120, 25);
        group.m_pPane = &pane;
    }
    ToolBoxPane pane;
    CKTTasksPaneGroup group;
};

}  // namespace skinpanes

using namespace skinpanes;

TEST_F(NavigationPanesTest, OutlookPageButtonsWithAndWithoutTheirSkin)
{
    const struct {
        BOOL hot, pressed;
        UINT image;
    } states[] = {{FALSE, FALSE, 0}, {TRUE, FALSE, 1}, {FALSE, TRUE, 2}, {TRUE, TRUE, 3}};
    CKTVisualManager2007* look = Load(CKTVisualManager2007::ColorStyleBlack);
    ASSERT_TRUE(look->m_ctrlOutlookBtnPage.IsValid());
    look->m_clrOutlookPageTextNormal = RGB(1, 0, 0);
    look->m_clrOutlookPageTextHighlighted = RGB(2, 0, 0);
    look->m_clrOutlookPageTextPressed = RGB(3, 0, 0);
    const COLORREF texts[] = {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(3, 0, 0)};
    const CRect rect(0, 0, 60, 30);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        PixelCanvas drawn(60, 30, kBackground), skin(60, 30, kBackground);
        EXPECT_EQ(look->FillOutlookScrollButton(DcOf(drawn.dc()).get(), rect, states[i].hot, states[i].pressed), texts[i]);
        look->m_ctrlOutlookBtnPage.Draw(DcOf(skin.dc()).get(), rect, states[i].image);
        EXPECT_TRUE(Same(drawn, skin, 60, 30));
    }
    // Aqua has no page skin: the highlight gradients, the checked pair light
    // to dark for a pressed button that is not hot.
    look = Load(CKTVisualManager2007::ColorStyleAqua);
    ASSERT_FALSE(look->m_ctrlOutlookBtnPage.IsValid());
    const COLORREF pairs[4][2] = {
        {look->m_clrBarGradientDark, look->m_clrBarGradientLight},
        {look->m_clrHighlightGradientDark, look->m_clrHighlightGradientLight},
        {look->m_clrHighlightCheckedGradientLight, look->m_clrHighlightCheckedGradientDark},
        {look->m_clrHighlightDnGradientDark, look->m_clrHighlightDnGradientLight},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        PixelCanvas drawn(60, 30, kBackground), gradient(60, 30, kBackground);
        look->FillOutlookScrollButton(DcOf(drawn.dc()).get(), rect, states[i].hot, states[i].pressed);
        DcOf dc(gradient.dc());
        CKTDrawManager(*dc.get()).PaintLinearGradient(rect, pairs[i][0], pairs[i][1], TRUE);
        EXPECT_TRUE(Same(drawn, gradient, 60, 30));
    }
}

// The Outlook bar's splitter: its skin where the style has one, else the
// caption-bar gradient between two lines in the bottom-line colour.
TEST_F(NavigationPanesTest, OutlookSplitterWithAndWithoutItsSkin)
{
    const CRect rect(0, 0, 80, 8);
    CKTVisualManager2007* look = Load(CKTVisualManager2007::ColorStyleBlack);
    ASSERT_TRUE(look->m_ctrlOutlookSplitter.IsValid());
    PixelCanvas drawn(80, 8, kBackground), skin(80, 8, kBackground);
    look->FillOutlookPageButton(DcOf(drawn.dc()).get(), rect);
    look->m_ctrlOutlookSplitter.Draw(DcOf(skin.dc()).get(), rect, 0);
    EXPECT_TRUE(Same(drawn, skin, 80, 8));

    look->m_ctrlOutlookSplitter.CleanUp();
    ASSERT_FALSE(look->m_ctrlOutlookSplitter.IsValid());
    PixelCanvas plain(80, 8, kBackground);
    look->FillOutlookPageButton(DcOf(plain.dc()).get(), rect);
    for (int y : {0, 7}) {
        EXPECT_EQ(plain.rgb(2, y), PixelOf(look->m_clrToolbarBottomLine)) << y;
        EXPECT_EQ(plain.rgb(77, y), PixelOf(look->m_clrToolbarBottomLine)) << y;
    }
    EXPECT_NE(plain.rgb(2, 4), kBackground & 0xFFFFFF) << "the gradient between";
}

TEST_F(NavigationPanesTest, CaptionBarWithAndWithoutItsOwnColour)
{
    CKTVisualManager2007* look = Load(CKTVisualManager2007::ColorStyleBlue);
    const CRect rect(0, 0, 80, 24);
    const struct {
        const char* name;
        COLORREF own, start, finish, frame;
    } cases[] = {
        {"own colour", RGB(100, 60, 20), RGB(100, 60, 20), CKTDrawManager::ScaleColorPercent(RGB(100, 60, 20), 150),
         CKTDrawManager::ScaleColorPercent(RGB(100, 60, 20), 80)},
        {"none: bar face to white", CKTVisualManager2007::kNoColor, globalData.clrBarFace, RGB(255, 255, 255),
         globalData.clrBarDkShadow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PixelCanvas drawn(80, 24, kBackground), expected(80, 24, kBackground);
        look->FillCaptionBar(DcOf(drawn.dc()).get(), c.own, rect);
        DcOf dc(expected.dc());
        CKTDrawManager(*dc.get()).PaintLinearGradient(rect, c.start, c.finish, TRUE);
        dc->Draw3dRect(rect, c.frame, c.frame);
        EXPECT_TRUE(Same(drawn, expected, 80, 24));
    }
    look->m_clrCaptionBarText = RGB(1, 2, 3);
    look->m_clrCaptionBarTextMessage = RGB(4, 5, 6);
    EXPECT_EQ(look->GetCaptionBarTextColor(FALSE), RGB(1, 2, 3));
    EXPECT_EQ(look->GetCaptionBarTextColor(TRUE), RGB(4, 5, 6));
}

// An icon is drawn only when it is narrower than the caption less the
// caption's height; the text then starts after it.
TEST_F(NavigationPanesTest, TasksPaneGroupCaptionIcon)
{
    CKTVisualManager2007* look = Load(CKTVisualManager2007::ColorStyleBlack);
    TasksCaption caption;
    CKTTasksPaneGroup& group = caption.group;
    group.m_hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
    const struct {
        int iconWidth;
        bool drawn;
    } cases[] = {{120 - 25, false}, {120 - 25 - 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iconWidth);
        group.m_sizeIcon = CSize(c.iconWidth, 16);
        RecordingCanvas canvas(120, 25);
        look->DrawTasksPaneGroup(DcOf(canvas.dc()).get(), &group, FALSE, FALSE, FALSE);
        EXPECT_EQ(!canvas.named("DrawIconEx").empty(), c.drawn);
    }
}

// Normal captions: the two-part gradient dark, light, dark and the border
// one pixel below the caption; tool-box captions: the toolbar gradient inside
// a border on the caption itself.
TEST_F(NavigationPanesTest, TasksPaneGroupCaptionInBothModes)
{
    CKTVisualManager2007* look = Load(CKTVisualManager2007::ColorStyleBlack);
    look->m_clrTaskPaneGroupBorder = RGB(9, 9, 9);
    ToolBoxPane pane;
    CKTTasksPaneGroup group;
    group.m_rect = CRect(0, 0, 100, 20);
    group.m_pPane = &pane;
    PixelCanvas normal(100, 24, kBackground);
    look->DrawTasksPaneGroup(DcOf(normal.dc()).get(), &group, FALSE, FALSE, FALSE);
    EXPECT_EQ(normal.rgb(50, 20), PixelOf(RGB(9, 9, 9))) << "the frame reaches one pixel below";
    EXPECT_EQ(normal.rgb(0, 10), PixelOf(RGB(9, 9, 9)));
    EXPECT_EQ(normal.rgb(50, 21), kBackground & 0xFFFFFF);
    pane.toolBox = TRUE;
    PixelCanvas toolBox(100, 24, kBackground);
    look->DrawTasksPaneGroup(DcOf(toolBox.dc()).get(), &group, FALSE, FALSE, FALSE);
    EXPECT_EQ(toolBox.rgb(50, 19), PixelOf(RGB(9, 9, 9))) << "the caption itself is framed";
    EXPECT_EQ(toolBox.rgb(50, 17), PixelOf(CKTDrawManager::ScaleColorPercent(look->m_clrToolbarGradientDark, 120)))
        << "the line at the bottom of the gradient";
    EXPECT_EQ(toolBox.rgb(50, 20), kBackground & 0xFFFFFF);
}

// The caption text starts five pixels and the horizontal offset in, and moves
// down by the vertical offset: the pane's own offsets as given, else the look's.
TEST_F(NavigationPanesTest, TasksPaneGroupCaptionTextPlace)
{
    CKTVisualManager2007* look = Load(CKTVisualManager2007::ColorStyleBlack);
    TasksCaption caption;
    ToolBoxPane& pane = caption.pane;
    CKTTasksPaneGroup& group = caption.group;
    const struct {
        int ownHorz, ownVert, left, top;
    } cases[] = {
        {-1, -1, 5 + look->m_nTasksPaneGroupCaptionHorzOffset, look->m_nTasksPaneGroupCaptionVertOffset},
        {10, 6, 15, 6},
    };
    for (const auto& c : cases) {
        pane.horzOffset = c.ownHorz;
        pane.vertOffset = c.ownVert;
        RecordingCanvas canvas(120, 25);
        look->DrawTasksPaneGroup(DcOf(canvas.dc()).get(), &group, FALSE, FALSE, FALSE);
        const auto calls = canvas.named("DrawText");
        ASSERT_EQ(calls.size(), 1u) << c.ownHorz;
        EXPECT_EQ(calls[0].args[0], c.left) << c.ownHorz;
        EXPECT_EQ(calls[0].args[1], c.top) << c.ownHorz;
    }
}

// The collapse glyph: half the caption's height in from its right and bottom
// edges, framed when highlighted.
TEST_F(NavigationPanesTest, TasksPaneCollapseGlyphSitsByTheCaptionsBottomRightCorner)
{
    CKTVisualManager2007* look = Load(CKTVisualManager2007::ColorStyleBlack);
    TasksCaption caption;
    CKTTasksPaneGroup& group = caption.group;
    PixelCanvas canvas(120, 26, kBackground);
    look->DrawTasksPaneGroup(DcOf(canvas.dc()).get(), &group, TRUE, FALSE, TRUE);
    const CSize glyph = CMenuGlyphs::GlyphSize();
    const int inset = (25 + 1) / 2;
    const CPoint at(120 - (glyph.cx + 1) / 2 - inset, 25 - (glyph.cy + 1) / 2 - inset);
    EXPECT_EQ(canvas.rgb(at.x - 1, at.y - 1), PixelOf(globalData.clrWindow)) << "the frame's top-left corner";
    EXPECT_EQ(canvas.rgb(at.x + glyph.cx, at.y + glyph.cy), PixelOf(globalData.clrBarShadow))
        << "the frame's bottom-right corner";
}
