/*
 * Checks the colour indicator's lamp: where it sits in its rectangle, how its list of colour
 * states behaves, and which shapes it draws. The lamp draws with its current colours;
 * SelectColorTheme loads them from the list and UpdateColorTheme writes them back, so an edit made
 * through GetLampColors needs that second call to last. The drawing test reads the calls from a
 * recording graphics manager.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingGraphicsManager.h"
#include "toolkit/gauges/KTColorIndicatorImpl.h"

namespace {

CKTColorIndicatorColors LampOf(double red)
{
    CKTColorIndicatorColors colors;
    colors.m_brFill = CKTBrush(CKTColor(red, 0, 0));
    return colors;
}

}  // namespace

TEST(KTColorIndicator, LampPlacement)
{
    // Unless stretched, the lamp is a centred square on the shorter side: in 100 x 40 the side is
    // 40 and the left edge (100 - 40) / 2 = 30.
    struct Case {
        CKTRect rect;
        BOOL stretched;
        CKTRect lamp;
    } cases[] = {
        {CKTRect(0, 100, 0, 40), FALSE, CKTRect(30, 70, 0, 40)},
        {CKTRect(0, 40, 0, 100), FALSE, CKTRect(0, 40, 30, 70)},
        {CKTRect(0, 100, 0, 40), TRUE, CKTRect(0, 100, 0, 40)},
    };
    for (const Case& c : cases) {
        CKTColorIndicatorImpl lamp;
        lamp.SetStretched(c.stretched);
        EXPECT_EQ(lamp.GetLampRect(c.rect), c.lamp);
    }
    CKTColorIndicatorImpl lamp;
    EXPECT_EQ(lamp.GetDefaultSize(), CKTSize(15, 15));
    EXPECT_EQ(lamp.GetClassDisplayName(), CString("ColorIndicator"));
}

TEST(KTColorIndicator, StatesStayAlignedThroughACopy)
{
    CKTColorIndicatorImpl lamp;
    lamp.SetColorThemeCount(3);
    ASSERT_EQ(lamp.GetColorThemesCount(), 3);
    CKTColorIndicatorColors state;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(lamp.GetStateColors(i, state));
        EXPECT_EQ(state.m_brFill.GetColor(), lamp.GetLampColors().m_brFill.GetColor()) << "from the current colours";
    }
    ASSERT_TRUE(lamp.SelectColorTheme(1));
    EXPECT_FALSE(lamp.RemoveColorTheme(1)) << "the current state stays";
    EXPECT_EQ(lamp.GetColorThemesCount(), 3);
    // With three states the valid indexes are 0 to 2.
    EXPECT_FALSE(lamp.SelectColorTheme(3));

    // GetLampColors returns a reference, so this changes the current colours only; the next call
    // stores them in the selected state, 1.
    lamp.GetLampColors() = LampOf(0.5);
    lamp.UpdateColorTheme();
    // The argument is the state to copy from, so the new state 3 takes over the red of state 1.
    const int added = lamp.AddColorTheme(1);
    EXPECT_EQ(added, 3);
    lamp.SetStretched(TRUE);

    CKTColorIndicatorImpl copy;
    copy.CopyFrom(lamp);
    EXPECT_TRUE(copy.IsStretched());
    ASSERT_EQ(copy.GetColorThemesCount(), 4);
    // Moves away from the copied current colours first, so that the red seen after selecting 3
    // must come from the copied list.
    ASSERT_TRUE(copy.SelectColorTheme(0));
    ASSERT_TRUE(copy.SelectColorTheme(3));
    EXPECT_EQ(copy.GetLampColors().m_brFill.GetColor(), CKTColor(0.5, 0, 0)) << "the copied state list";
    ASSERT_TRUE(copy.SelectColorTheme(2));
    // State 2 was never edited, so it shows that the red went to single states and not to the
    // whole list.
    EXPECT_NE(copy.GetLampColors().m_brFill.GetColor(), CKTColor(0.5, 0, 0));
}

TEST(KTColorIndicatorDraw, EllipseRectangleAndBlink)
{
    RecordingGraphicsManager gm;
    gm.BindDC(reinterpret_cast<CDC*>(&gm));
    gm.BeginDraw();
    CKTColorIndicatorImpl lamp;
    lamp.SetRect(CKTRect(0, 100, 0, 40));
    lamp.SetOpacity(0.5);
    EXPECT_EQ(lamp.GetBlinkColors().m_brFill.GetOpacity(), 0.5) << "the blink colours follow the opacity";
    gm.TakeLog();
    lamp.OnDraw(&gm, lamp.GetRect(), CKTBaseVisualObject::kDrawAll);
    std::vector<std::string> log = gm.TakeLog();
    int clips = 0;
    int ellipses = 0;
    for (const std::string& line : log) {
        // starts_with yields a bool, which adds 1 for a match and 0 otherwise.
        clips += line.starts_with("SetClip");
        ellipses += line.starts_with("DrawEllipse");
    }
    EXPECT_EQ(clips, 1) << "the gradient fills the square clipped to the ellipse";
    EXPECT_EQ(ellipses, 1);

    lamp.SetStyle(CKTColorIndicatorImpl::kRectangle);
    // Gives the frame a brush, so that a second rectangle is drawn beside that of the lamp.
    lamp.SetOutlineBrush(CKTBrush(CKTColor(0, 0, 0)));
    lamp.OnDraw(&gm, lamp.GetRect(), CKTBaseVisualObject::kDrawAll);
    log = gm.TakeLog();
    int rectangles = 0;
    for (const std::string& line : log) rectangles += line.starts_with("DrawRectangle");
    EXPECT_EQ(rectangles, 2) << "the lamp and the frame";
}
