/*
 * Tests the hosted control elements: the plain host, the edit box and the grid. Elements filled
 * with distinct values are written to tag text and read back, and the colours are compared as
 * whole structures, so a field that is lost or swapped makes them unequal. Other tests start from
 * hand-written text to fix how booleans, colour components and unwanted items are read. The last
 * ones deal with lists of colour themes and the indexes into them.
 */
#include <gtest/gtest.h>

#include "ElementRoundTrip.h"

#include <memory>

#include "toolkit/visual/description/KTVisualColorTags.h"
#include "toolkit/visual/description/KTVisualInfo.h"
#include "toolkit/visual/description/KTVisualTags.h"

namespace {

using Info = CKTVisualInfo;

// Distinct colours, so that a swapped field shows.
COLORREF Shade(int n)
{
    // The factors are odd, so 256 numbers in a row give 256 different colours; Shade(1) is RGB(7,
    // 18, 40).
    return RGB(n * 7 % 256, (n * 13 + 5) % 256, (n * 29 + 11) % 256);
}

// One counter runs through the whole structure, starting at the seed. It takes 7 steps for the
// single colours, 4 for each of the 10 parts and 7 for the scroll bar, 54 in all. Seed 0 therefore
// uses 1 to 54 and seed 100 uses 101 to 154, and the two palettes share no number.
CKTGridColors DistinctGridColors(int seed)
{
    CKTGridColors colors;
    int n = seed;
    for (COLORREF* color : {&colors.backgroundColor, &colors.textColor, &colors.headerColor, &colors.horzLineColor,
                            &colors.vertLineColor, &colors.previewTextColor, &colors.borderColor})
        *color = Shade(++n);
    for (CKTGridColorData::ColorData* part :
         {&colors.evenColors, &colors.oddColors, &colors.groupColors, &colors.groupSelColors, &colors.selColors,
          &colors.headerColors, &colors.headerSelColors, &colors.leftOffsetColors, &colors.selInactiveColors,
          &colors.groupSelInactiveColors}) {
        part->fillColor = Shade(++n);
        part->textColor = Shade(++n);
        part->gradientColor = Shade(++n);
        // Reuses the number of the gradient colour: with seed 0 the first part gets Shade(10) and
        // angle -10. The minus sign checks that negative angles survive.
        part->gradientAngle = -n;
        part->borderColor = Shade(++n);
    }
    CKTScrollBarCustomColors& bars = colors.scrollBarColors;
    for (COLORREF* color : {&bars.faceColor, &bars.facePressedColor, &bars.borderColor, &bars.buttonColor,
                            &bars.buttonPressedColor, &bars.buttonBorderColor, &bars.buttonBorderPressedColor})
        *color = Shade(++n);
    bars.highlightEffect = TRUE;
    bars.effect3D = TRUE;
    return colors;
}

TEST(KTVisualInfoControlsTest, DefaultElementsWriteOnlyTheirNameAndComeBackDefault)
{
    for (const char* kind : {"ControlHost", "ControlEdit", "ControlGrid"}) {
        // The factory gives back a bare pointer and the caller has to delete it.
        std::unique_ptr<Info::XBase> element(Info::CreateElementByName(kind));
        ASSERT_NE(element, nullptr) << kind;
        CString text;
        element->ToTag(text);
        CString expected;
        expected.Format("<ELEMENT_NAME>%s</ELEMENT_NAME>", kind);
        EXPECT_STREQ(text.GetString(), expected.GetString());
    }
    auto grid = ReadBack(Info::XElementControlGrid());
    // Nothing about colours or header was in the text, so these values are what a new grid starts
    // with.
    EXPECT_TRUE(grid->m_Colors == CKTGridColors());
    EXPECT_TRUE(grid->m_Header.m_bIsEnabled);
    EXPECT_EQ(grid->m_Header.m_nFlags, -1);
}

TEST(KTVisualInfoControlsTest, ElementBaseFieldsComeBack)
{
    Info::XElementControlHost host;
    host.m_strAccTestingName = "host & co";
    host.m_ID.m_Name = "IDC_HOST";
    // Negative numbers stand in the identifier and the rectangle to show that signs are kept.
    host.m_ID.m_Value = -42;
    host.m_rect = CRect(-1, 2, 300, 400);
    host.m_bIsVisible = FALSE;
    host.m_bIsEnabled = FALSE;
    host.m_bIsAutoDestroy = FALSE;
    host.m_strRTCName = "CKTEdit";
    host.m_fmtText = CKTTextFormat("Sans", 13.0f);
    host.m_Colors = {Shade(1), Shade(2), Shade(3), Shade(4), Shade(5)};
    auto back = ReadBack(host);
    EXPECT_STREQ(back->m_strAccTestingName.GetString(), "host & co");
    EXPECT_STREQ(back->m_ID.m_Name.GetString(), "IDC_HOST");
    EXPECT_EQ(back->m_ID.m_Value, -42);
    EXPECT_EQ(back->m_rect, CRect(-1, 2, 300, 400));
    EXPECT_FALSE(back->m_bIsVisible);
    EXPECT_FALSE(back->m_bIsEnabled);
    EXPECT_FALSE(back->m_bIsAutoDestroy);
    EXPECT_STREQ(back->m_strRTCName.GetString(), "CKTEdit");
    EXPECT_STREQ(back->m_fmtText.GetFamily().GetString(), "Sans");
    EXPECT_TRUE(back->m_Colors == host.m_Colors);
}

TEST(KTVisualInfoControlsTest, BooleansReadTrueInAnyCaseOnly)
{
    // An element is visible by default, so FALSE for "yes" and "1" means the item was read and
    // taken as false. An empty item is different: it leaves the default TRUE in place.
    const struct {
        const char* value;
        BOOL visible;
    } cases[] = {{"TRUE", TRUE}, {"true", TRUE}, {"True", TRUE}, {"FALSE", FALSE}, {"yes", FALSE}, {"1", FALSE},
                 {"", TRUE}};
    for (const auto& c : cases) {
        CString text;
        text.Format("<ELEMENT_NAME>ControlHost</ELEMENT_NAME><VISIBLE>%s</VISIBLE>", c.value);
        std::unique_ptr<Info::XElement> element(Info::CreateElement(text));
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->m_bIsVisible, c.visible) << c.value;
    }
}

TEST(KTVisualInfoControlsTest, EditTextsAndColoursComeBack)
{
    Info::XElementControlEdit edit;
    edit.m_strText = "a < b && c\r\nnext\tline";
    // Unescaped, this prompt would close its own item and add a VISIBLE item that hides the
    // control. The check on m_bIsVisible below catches that.
    edit.m_strPrompt = "</TEXT_PROMPT><VISIBLE>FALSE</VISIBLE>";
    edit.m_Colors = {Shade(10), Shade(11), Shade(12), Shade(13), Shade(14)};
    edit.m_arColorThemes.Add(CKTEditColors());
    edit.m_arColorThemes.Add(CKTEditColors{Shade(20), Shade(21), Shade(22), Shade(23), Shade(24)});
    CString text;
    edit.ToTag(text);
    // A negative position means not found: the raw "<" must not appear in the written text.
    EXPECT_LT(text.Find("a < b"), 0);
    auto back = ReadBack(edit);
    EXPECT_STREQ(back->m_strText.GetString(), edit.m_strText.GetString());
    EXPECT_STREQ(back->m_strPrompt.GetString(), edit.m_strPrompt.GetString());
    EXPECT_TRUE(back->m_bIsVisible);
    EXPECT_TRUE(back->m_Colors == edit.m_Colors);
    ASSERT_EQ(back->GetColorThemeCount(), 2);
    // The default theme stands first, so dropping it would shift the coloured one down to index 0.
    EXPECT_TRUE(back->m_arColorThemes[0] == CKTEditColors());
    EXPECT_TRUE(back->m_arColorThemes[1] == edit.m_arColorThemes[1]);
}

TEST(KTVisualInfoControlsTest, GridColoursComeBackPartByPart)
{
    Info::XElementControlGrid grid;
    grid.m_Colors = DistinctGridColors(0);
    grid.m_arColorThemes.Add(DistinctGridColors(100));
    grid.m_arColorThemes.Add(CKTGridColors());
    // The header values differ from the defaults, which are TRUE for enabled and -1 for the flags,
    // so a header left unread would not pass.
    grid.m_Header = {FALSE, FALSE, FALSE, -7};
    auto back = ReadBack(grid);
    EXPECT_TRUE(back->m_Colors == grid.m_Colors);
    ASSERT_EQ(back->GetColorThemeCount(), 2);
    EXPECT_TRUE(back->m_arColorThemes[0] == grid.m_arColorThemes[0]);
    EXPECT_TRUE(back->m_arColorThemes[1] == CKTGridColors());
    EXPECT_FALSE(back->m_Header.m_bIsEnabled);
    EXPECT_FALSE(back->m_Header.m_bSelectAllMarker);
    EXPECT_FALSE(back->m_Header.m_bDragItems);
    EXPECT_EQ(back->m_Header.m_nFlags, -7);
}

TEST(KTVisualInfoControlsTest, DefaultGridThemeCarriesOnlyItsScrollBarBlock)
{
    Info::XElementControlGrid grid;
    grid.m_arColorThemes.Add(CKTGridColors());
    CString theme;
    grid.ColorThemeToTag(theme, 0);
    // A theme at its defaults still writes the empty scroll bar block, unlike its other colours,
    // which vanish when unchanged.
    EXPECT_STREQ(theme.GetString(), "<SCROLLBAR_COLORS></SCROLLBAR_COLORS>");
}

TEST(KTVisualInfoControlsTest, GridScrollBarStyleIsNotKept)
{
    std::unique_ptr<Info::XElement> element(Info::CreateElement(
        "<ELEMENT_NAME>ControlGrid</ELEMENT_NAME><SCROLLBARS><STYLE>3</STYLE>"
        "<COLORS><FACE_COLOR>1, 2, 3</FACE_COLOR></COLORS></SCROLLBARS>"));
    ASSERT_NE(element, nullptr);
    CString text;
    element->ToTag(text);
    EXPECT_LT(text.Find("<STYLE>"), 0) << text.GetString();
    // The face colour stands beside the style in the same block. That it arrives shows the block
    // was read and the style alone was dropped.
    EXPECT_EQ(static_cast<Info::XElementControlGrid*>(element.get())->m_Colors.scrollBarColors.faceColor,
              RGB(1, 2, 3));
}

TEST(KTVisualInfoControlsTest, ColourComponentsAreClamped)
{
    // Each component is brought into 0 to 255 by itself: 300 gives 255 and -5 gives 0. The
    // twenty-digit number must also end at 255 and not wrap around. Four times 255 stands for the
    // colour value with all bits set.
    const struct {
        const char* text;
        COLORREF color;
    } cases[] = {{"1, 2, 3", RGB(1, 2, 3)},
                 {"300, -5, 128", RGB(255, 0, 128)},
                 {"99999999999999999999, 0, 0", RGB(255, 0, 0)},
                 {"255, 255, 255, 255", static_cast<COLORREF>(-1)}};
    for (const auto& c : cases) {
        COLORREF color = 0;
        EXPECT_TRUE(CKTVisualTagReader::ParseClampedColor(c.text, color));
        EXPECT_EQ(color, c.color) << c.text;
    }
}

TEST(KTVisualInfoControlsTest, ThemeIndexOutsideTheListIsRefused)
{
    Info::XElementControlEdit edit;
    edit.m_arColorThemes.Add(CKTEditColors());
    CString text;
    // With one theme the valid index is 0, so -1 and 1 are the nearest misses on both sides.
    // ADD_FAILURE does not stop the test, so the second index is tried even if the first is let
    // through.
    for (int index : {-1, 1}) {
        try {
            edit.ColorThemeToTag(text, index);
            ADD_FAILURE() << index;
        } catch (CInvalidArgException* error) {
            // The exception is thrown as a pointer, and Delete is how the catcher releases it.
            error->Delete();
        }
    }
    // An element without themes behaves differently: no index is refused, and nothing is written.
    Info::XElement plain("Plain");
    plain.ColorThemeToTag(text, 5);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(plain.GetColorThemeCount(), 0);
}

TEST(KTVisualInfoControlsTest, EditThemesAreWrittenEvenWhenEmpty)
{
    Info::XElementControlEdit edit;
    edit.m_arColorThemes.Add(CKTEditColors());
    edit.m_arColorThemes.Add(CKTEditColors());
    // Themes are found by position, so two empty ones must still count as two.
    auto back = ReadBack(edit);
    EXPECT_EQ(back->GetColorThemeCount(), 2);
}

}  // namespace
