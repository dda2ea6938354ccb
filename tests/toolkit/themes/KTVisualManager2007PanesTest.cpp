// The skinned look's HEADER, POPUP, SLIDER and CALCULATOR sections read
// from short descriptions, with the defaults before POPUP and the
// calculator's texts after SLIDER.
#include <gtest/gtest.h>

#include <string>

#include "Look2007TestSupport.h"
#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/themes/KTVisualManager2007.h"

using look2007test::Look2007Test;

namespace {

// Each test feeds a hand-written style description to a look of its own and compares the colour
// members afterwards. Nothing is painted, so a failure here points at the reading of the sections
// or at their fallback order.
class KTVisualManager2007PanesTest : public Look2007Test {
protected:
    // Puts the version header in front of the given sections, so a case spells out only the tags
    // it is about. The ASSERT leaves this helper alone: after a failed read the calling test still
    // runs its comparisons.
    static void Read(CKTVisualManager2007& look, const std::string& sections)
    {
        // Clears the style data first, so that the values compared come from this description or
        // from the reader's defaults.
        look.ResetStyleData();
        const std::string text = "<VERSION><NUMBER>2007</NUMBER><ID_PREFIX>T3_</ID_PREFIX></VERSION>" + sections;
        CKTTagManager manager(text.c_str());
        ASSERT_TRUE(look.ReadStyle(manager));
    }
};

}  // namespace

TEST_F(KTVisualManager2007PanesTest, CalculatorTextCascade)
{
    // The expected colours trace the fallback: extended takes number, and user takes extended. In
    // the second row user is therefore 2, 2, 2 and not 1, 1, 1. The third row gives no number,
    // which falls back to the panel's 9, 9, 9, and puts TextUser before TextExtended to show that
    // the later tag does not overwrite it.
    const struct {
        const char* calculator;
        COLORREF number, extended, user;
    } cases[] = {
        {"<TextNumber>1, 1, 1</TextNumber>", RGB(1, 1, 1), RGB(1, 1, 1), RGB(1, 1, 1)},
        {"<TextNumber>1, 1, 1</TextNumber><TextExtended>2, 2, 2</TextExtended>", RGB(1, 1, 1), RGB(2, 2, 2),
         RGB(2, 2, 2)},
        {"<TextUser>3, 3, 3</TextUser><TextExtended>2, 2, 2</TextExtended>", RGB(9, 9, 9), RGB(2, 2, 2),
         RGB(3, 3, 3)},
    };
    const std::string ribbon = "<RIBBON><PANEL><TextNormal>9, 9, 9</TextNormal></PANEL></RIBBON>";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calculator);
        // A new look for each row keeps one row's colours from passing as the next one's fallback.
        CKTVisualManager2007 look(TRUE);
        Read(look, ribbon + "<CALCULATOR>" + c.calculator + "</CALCULATOR>");
        EXPECT_EQ(look.m_clrCalculatorTextNumber, c.number);
        EXPECT_EQ(look.m_clrCalculatorTextExtended, c.extended);
        EXPECT_EQ(look.m_clrCalculatorTextUser, c.user);
    }
    // Without CALCULATOR the keys take the ribbon panel text.
    CKTVisualManager2007 look(TRUE);
    Read(look, ribbon);
    EXPECT_EQ(look.m_clrCalculatorTextUser, RGB(9, 9, 9));
}

TEST_F(KTVisualManager2007PanesTest, PopupGradientFromTheBarsUnlessGiven)
{
    // The two ends fall back separately: in the second row POPUP replaces dark with 5, 5, 5, while
    // light stays at the bars' 1, 1, 1.
    const struct {
        const char* sections;
        COLORREF light, dark;
    } cases[] = {
        {"<BARS><DEFAULT><GradientLight>1, 1, 1</GradientLight><GradientDark>2, 2, 2</GradientDark></DEFAULT></BARS>",
         RGB(1, 1, 1), RGB(2, 2, 2)},
        {"<BARS><DEFAULT><GradientLight>1, 1, 1</GradientLight></DEFAULT></BARS>"
         "<POPUP><GradientFillDark>5, 5, 5</GradientFillDark></POPUP>",
         RGB(1, 1, 1), RGB(5, 5, 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sections);
        CKTVisualManager2007 look(TRUE);
        Read(look, c.sections);
        EXPECT_EQ(look.m_clrPopupGradientLight, c.light);
        EXPECT_EQ(look.m_clrPopupGradientDark, c.dark);
    }
}

TEST_F(KTVisualManager2007PanesTest, HeaderColoursAndSliderThumbs)
{
    CKTVisualManager2007 look(TRUE);
    Read(look, "<HEADER><NormalStart>1, 0, 0</NormalStart><TextPressed>2, 0, 0</TextPressed>"
               "<HighlightedBorder>3, 0, 0</HighlightedBorder></HEADER>"
               "<SLIDER><THUMB_R><SIZE>4, 4</SIZE></THUMB_R></SLIDER>");
    EXPECT_EQ(look.m_clrHeaderNormalStart, RGB(1, 0, 0));
    EXPECT_EQ(look.m_clrHeaderTextPressed, RGB(2, 0, 0));
    EXPECT_EQ(look.m_clrHeaderHighlightedBorder, RGB(3, 0, 0));
    // A header colour that the section leaves out reads as kNoColor, even though its neighbours
    // are given.
    EXPECT_EQ(look.m_clrHeaderTextNormal, CKTVisualManager2007::kNoColor);
    // No slider image in the test module: the skin stays empty, and so do the others.
    for (const CKTControlRenderer& thumb : look.m_ctrlSliderThumb) EXPECT_FALSE(thumb.IsValid());
}
