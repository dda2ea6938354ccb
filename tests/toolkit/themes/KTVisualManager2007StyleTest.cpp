// The skinned look's description format and its GLOBALS and MAINWND
// sections, read from short descriptions written in the tests; skins come
// from the test module's tiny images.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Look2007TestSupport.h"
#include "ThemeTestSupport.h"
#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/themes/KTVisualManager2007.h"

using look2007test::Look2007Test;

namespace {

// A short name for the value a colour keeps when the description does not give it.
constexpr COLORREF kStyleNoColor = CKTVisualManager2007::kNoColor;

// A look that records which section readers ran, in order.
class SectionRecordingLook : public CKTVisualManager2007 {
public:
    SectionRecordingLook() : CKTVisualManager2007(TRUE) {}
    // Grows by one "NAME=text;" entry per reader call, so it shows the order, the text handed over
    // and which of the recorded sections were skipped.
    std::string sections;
    // Note comes first and returns true, so the call is recorded before the real reader runs, and
    // the real reader's result is what the caller gets. The overrides below work the same way.
    BOOL ReadGlobalsSection(const CString& text) override { return Note("GLOBALS", text) && CKTVisualManager2007::ReadGlobalsSection(text); }
    BOOL ReadMainWndSection(const CString& text) override { return Note("MAINWND", text) && CKTVisualManager2007::ReadMainWndSection(text); }
    BOOL ReadMenuSection(const CString& text) override { return Note("MENU", text) && CKTVisualManager2007::ReadMenuSection(text); }
    BOOL ReadRibbonSection(const CString& text) override { return Note("RIBBON", text) && CKTVisualManager2007::ReadRibbonSection(text); }
    BOOL ReadCalculatorSection(const CString& text) override { return Note("CALCULATOR", text) && CKTVisualManager2007::ReadCalculatorSection(text); }

private:
    // Notes the section, then lets the look read it.
    bool Note(const char* name, const CString& text)
    {
        // An empty section still leaves a trace: MAINWND without text is noted as "MAINWND=;".
        sections += std::string(name) + "=" + std::string(text) + ";";
        return true;
    }
};

// Reads descriptions held in strings, so a test can name just the tags it is about.
class KTVisualManager2007StyleTest : public Look2007Test {
protected:
    // The look reads the description as a load does: reset, then ReadStyle.
    BOOL Read(CKTVisualManager2007& look, const char* description)
    {
        // The reset comes before the type is set and the text read, so values from an earlier read
        // do not show through as results of this one.
        look.ResetStyleData();
        // A starting type that no description in these tests names. If it is still 20 afterwards,
        // the VERSION tag did not change it.
        look.m_nStyleType = 20;
        CKTTagManager manager(description);
        return look.ReadStyle(manager);
    }
};

// A version block the reader accepts. Its ID_PREFIX becomes the image prefix, which the skin tests
// need to find their images.
const char* const kTestVersion3 = "<VERSION><NUMBER>2007</NUMBER><TYPE>2</TYPE><ID_PREFIX>T3_</ID_PREFIX></VERSION>";

// Puts the accepted version in front, so that a test of one section is not turned away by the
// version rules.
std::string WithTestVersion(const std::string& sections)
{
    return std::string(kTestVersion3) + sections;
}

}  // namespace

// A VERSION block must carry the number 2007. Otherwise reading returns FALSE before any section,
// and the type and prefix given in the same block are not taken over either.
TEST_F(KTVisualManager2007StyleTest, VersionRules)
{
    // Type 2 leaves the earlier 20 in place while 11 replaces it. Spaces, tabs and line breaks
    // around the prefix are cut off, and a block without a prefix keeps the old one.
    const struct {
        const char* version;
        BOOL result;
        int type;
        const char* prefix;  // the prefix was "OLD_" before
    } cases[] = {
        {"<VERSION><NUMBER>2007</NUMBER><TYPE>2</TYPE></VERSION>", TRUE, 20, "OLD_"},
        {"<VERSION><NUMBER>2007</NUMBER><TYPE>11</TYPE></VERSION>", TRUE, 11, "OLD_"},
        {"<VERSION><NUMBER>2007</NUMBER></VERSION>", TRUE, 20, "OLD_"},
        {"<VERSION><NUMBER>2007</NUMBER><ID_PREFIX> \r\n\t2007_2_ \r\n</ID_PREFIX></VERSION>", TRUE, 20, "2007_2_"},
        {"<VERSION><NUMBER>2008</NUMBER><TYPE>11</TYPE><ID_PREFIX>X_</ID_PREFIX></VERSION>", FALSE, 20, "OLD_"},
        {"<VERSION><TYPE>2</TYPE></VERSION>", FALSE, 20, "OLD_"},
        {"", TRUE, 20, "OLD_"},  // no version: read whole
    };
    for (const auto& c : cases) {
        SectionRecordingLook look;
        // The prefix is static and an accepted row may change it, so it is set again for each row,
        // or the next one would start from the wrong value.
        CKTVisualManager2007::m_strImagePrefix = "OLD_";
        // The MENU section tells whether reading went on past the version check.
        const std::string text = std::string(c.version) + "<MENU>m</MENU>";
        EXPECT_EQ(Read(look, text.c_str()), c.result) << c.version;
        EXPECT_EQ(look.m_nStyleType, c.type) << c.version;
        EXPECT_EQ(std::string(CKTVisualManager2007::m_strImagePrefix), c.prefix) << c.version;
        EXPECT_EQ(look.sections, c.result ? "MENU=m;" : "") << c.version;
    }
}

TEST_F(KTVisualManager2007StyleTest, SectionsAreReadInTheirFixedOrderWhateverTheTextOrder)
{
    SectionRecordingLook look;
    // The sections stand here in the reverse of the order in which they must be read.
    Read(look, "<CALCULATOR>c</CALCULATOR><RIBBON>r</RIBBON><MENU>m</MENU><MAINWND></MAINWND><GLOBALS>g</GLOBALS>");
    // MAINWND is empty, and its reader answers FALSE for empty text as shown below, yet MENU and
    // the rest still follow. A section that fails does not stop the later ones.
    EXPECT_EQ(look.sections, "GLOBALS=g;MAINWND=;MENU=m;RIBBON=r;CALCULATOR=c;");
    // These direct calls are noted too, so they must come after the comparison of the recorded
    // order.
    EXPECT_FALSE(look.ReadMainWndSection(""));
    EXPECT_FALSE(look.ReadGlobalsSection(""));
    // Text without any tags is enough for MENU to succeed.
    EXPECT_TRUE(look.ReadMenuSection("x"));
}

// Colour forms, a missing closing tag, a value that is no colour.
TEST_F(KTVisualManager2007StyleTest, ValueKinds)
{
    // A fourth number goes into the top byte: 128 is 0x80, and with red 255 in the low byte the
    // result is 0x800000FF. A single number is taken as the COLORREF itself, so 66051, or
    // 0x010203, means red 3, green 2, blue 1.
    const struct {
        const char* tag;
        COLORREF expected;
    } cases[] = {
        {"<BarText>255, 0, 0</BarText>", RGB(255, 0, 0)},
        {"<BarText> 1 ,2,  3 </BarText>", RGB(1, 2, 3)},
        {"<BarText>255, 0, 0, 128</BarText>", 0x800000FFu},
        {"<BarText>66051</BarText>", 66051u},
        {"<BarText><R>4</R><G>5</G><B>6</B></BarText>", RGB(4, 5, 6)},
        {"<BarText>1, 2</BarText>", COLORREF(-2)},           // no colour: unchanged
        {"<BarText>7, 8, 9</BarTxt>", COLORREF(-2)},         // no closing tag: missing
    };
    for (const auto& c : cases) {
        CKTVisualManager2007 look(TRUE);
        // Set after the look is constructed and before the read, so the marker is still there when
        // the description gives no usable colour. No valid row expects this value.
        globalData.clrBarText = COLORREF(-2);
        Read(look, WithTestVersion(std::string("<GLOBALS>") + c.tag + "</GLOBALS>").c_str());
        EXPECT_EQ(globalData.clrBarText, c.expected) << c.tag;
    }
}

// MAINWND holds BORDER inside CAPTION and at its own level: each reaches its own skin.
TEST_F(KTVisualManager2007StyleTest, TheSameNameAtTwoDepthsReachesEachItsOwnSkin)
{
    // The corner sizes act as labels: 2 belongs to the caption border, 3 to the main border, and 1
    // to the repeated border that must not be read. The first two rows differ only in the order of
    // the text.
    const struct {
        const char* mainwnd;
        bool caption, main;
    } cases[] = {
        {"<CAPTION><BORDER><SIZE>8, 8</SIZE><CORNERS>2, 2, 2, 2</CORNERS></BORDER></CAPTION>"
         "<BORDER><SIZE>8, 8</SIZE><CORNERS>3, 3, 3, 3</CORNERS></BORDER>",
         true, true},
        {"<BORDER><SIZE>8, 8</SIZE><CORNERS>3, 3, 3, 3</CORNERS></BORDER>"
         "<CAPTION><BORDER><SIZE>8, 8</SIZE><CORNERS>2, 2, 2, 2</CORNERS></BORDER></CAPTION>",
         true, true},
        {"<CAPTION><BORDER><SIZE>8, 8</SIZE><CORNERS>2, 2, 2, 2</CORNERS></BORDER></CAPTION>", true, false},
        // Two frame borders at one level: the first is read, the second ignored.
        {"<BORDER><SIZE>8, 8</SIZE><CORNERS>3, 3, 3, 3</CORNERS></BORDER>"
         "<BORDER><SIZE>8, 8</SIZE><CORNERS>1, 1, 1, 1</CORNERS></BORDER>",
         false, true},
    };
    for (const auto& c : cases) {
        CKTVisualManager2007 look(TRUE);
        Read(look, WithTestVersion(std::string("<MAINWND>") + c.mainwnd + "</MAINWND>").c_str());
        // Comparing with FALSE turns the BOOL into a bool, so it matches the expected value
        // whatever non-zero number IsValid returns. In the third row the border inside CAPTION
        // must not be mistaken for the main one.
        EXPECT_EQ(look.m_ctrlMainBorderCaption.IsValid() != FALSE, c.caption) << c.mainwnd;
        EXPECT_EQ(look.m_ctrlMainBorder.IsValid() != FALSE, c.main) << c.mainwnd;
        if (c.caption) {
            // Being valid is not enough, since the renderer could have read the other border; the
            // corners show which one it got.
            EXPECT_EQ(look.m_ctrlMainBorderCaption.GetParams().m_rectCorners, CRect(2, 2, 2, 2));
        }
        if (c.main) {
            EXPECT_EQ(look.m_ctrlMainBorder.GetParams().m_rectCorners, CRect(3, 3, 3, 3));
        }
    }
}

// Skin values: a two-number rectangle leaves its target unchanged, an empty
// image rectangle leaves the renderer empty.
TEST_F(KTVisualManager2007StyleTest, SkinValueKinds)
{
    // RECT can stand in for SIZE, and its row has four different corner values so that swapped
    // sides would show. Two numbers are not a rectangle, and the corners then stay at zero. A
    // width of 0, or neither SIZE nor RECT, gives no image area.
    const struct {
        const char* border;
        bool valid;
        CRect corners;
    } cases[] = {
        {"<SIZE>8, 8</SIZE><CORNERS>3, 3, 3, 3</CORNERS>", true, CRect(3, 3, 3, 3)},
        {"<RECT>0, 0, 8, 8</RECT><CORNERS>1, 2, 3, 4</CORNERS>", true, CRect(1, 2, 3, 4)},
        {"<SIZE>8, 8</SIZE><CORNERS>3, 3</CORNERS>", true, CRect(0, 0, 0, 0)},
        {"<SIZE>0, 8</SIZE><CORNERS>3, 3, 3, 3</CORNERS>", false, CRect()},
        {"<CORNERS>3, 3, 3, 3</CORNERS>", false, CRect()},
    };
    for (const auto& c : cases) {
        CKTVisualManager2007 look(TRUE);
        Read(look, WithTestVersion(std::string("<MAINWND><BORDER>") + c.border + "</BORDER></MAINWND>").c_str());
        EXPECT_EQ(look.m_ctrlMainBorder.IsValid() != FALSE, c.valid) << c.border;
        // An empty renderer has no corners worth comparing, so its row ends with the validity
        // check.
        if (c.valid) {
            EXPECT_EQ(look.m_ctrlMainBorder.GetParams().m_rectCorners, c.corners) << c.border;
        }
    }
}

// GLOBALS defaults, each row a description and the values it must give.
TEST_F(KTVisualManager2007StyleTest, GlobalsDefaultChains)
{
    CKTVisualManager2007 probe(TRUE);
    // Each row carries its own check, which receives the look and the shared globals because
    // GLOBALS writes to both.
    const struct {
        const char* name;
        const char* globals;
        std::function<void(CKTVisualManager2007&, const KTGLOBAL_DATA&)> check;
    } cases[] = {
        {"inactive caption from active", "<ActiveCaption>10, 20, 30</ActiveCaption><CaptionText>1, 1, 1</CaptionText>",
         [](CKTVisualManager2007&, const KTGLOBAL_DATA& g) {
             // Only the active caption is given, so the inactive caption, its text and both
             // brushes must follow from it.
             EXPECT_EQ(g.clrInactiveCaption, RGB(10, 20, 30));
             EXPECT_EQ(g.clrInactiveCaptionText, RGB(1, 1, 1));
             EXPECT_EQ(themetest::BrushColorOf(g.brActiveCaption), RGB(10, 20, 30));
             EXPECT_EQ(themetest::BrushColorOf(g.brInactiveCaption), RGB(10, 20, 30));
         }},
        {"own inactive caption", "<ActiveCaption>10, 20, 30</ActiveCaption><InactiveCaption>5, 5, 5</InactiveCaption>",
         [](CKTVisualManager2007&, const KTGLOBAL_DATA& g) {
             // A value of its own stops the fallback, and the brush has to be made from that value
             // and not from the active caption.
             EXPECT_EQ(g.clrInactiveCaption, RGB(5, 5, 5));
             EXPECT_EQ(themetest::BrushColorOf(g.brInactiveCaption), RGB(5, 5, 5));
         }},
        {"pressed from highlight reversed, checked from pressed reversed",
         "<HighlightGradientDark>1, 0, 0</HighlightGradientDark><HighlightGradientLight>2, 0, 0</HighlightGradientLight>",
         [](CKTVisualManager2007& l, const KTGLOBAL_DATA&) {
             // Dark 1 and light 2 are swapped for pressed, giving dark 2 and light 1. Checked
             // swaps the pressed pair once more and so ends up with the original 1 and 2.
             EXPECT_EQ(l.m_clrHighlightDnGradientDark, RGB(2, 0, 0));
             EXPECT_EQ(l.m_clrHighlightDnGradientLight, RGB(1, 0, 0));
             EXPECT_EQ(l.m_clrHighlightCheckedGradientDark, RGB(1, 0, 0));
             EXPECT_EQ(l.m_clrHighlightCheckedGradientLight, RGB(2, 0, 0));
         }},
        {"own pressed gradient",
         "<HighlightGradientDark>1, 0, 0</HighlightGradientDark><HighlightDnGradientDark>3, 0, 0</HighlightDnGradientDark>"
         "<HighlightDnGradientLight>4, 0, 0</HighlightDnGradientLight>",
         [](CKTVisualManager2007& l, const KTGLOBAL_DATA&) {
             // Checked follows the pressed pair rather than the highlight: pressed dark 3 and
             // light 4 become checked dark 4 and light 3.
             EXPECT_EQ(l.m_clrHighlightDnGradientDark, RGB(3, 0, 0));
             EXPECT_EQ(l.m_clrHighlightCheckedGradientDark, RGB(4, 0, 0));
             EXPECT_EQ(l.m_clrHighlightCheckedGradientLight, RGB(3, 0, 0));
         }},
        {"Highlight without HighlightText", "<Highlight>9, 9, 9</Highlight>",
         [](CKTVisualManager2007&, const KTGLOBAL_DATA& g) {
             // Highlight counts only together with its text colour. Given alone it is dropped and
             // both system colours are used, so background and text always come from the same
             // source.
             EXPECT_EQ(g.clrHilite, ::GetSysColor(COLOR_HIGHLIGHT));
             EXPECT_EQ(g.clrTextHilite, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
         }},
        {"Highlight with HighlightText", "<Highlight>9, 9, 9</Highlight><HighlightText>8, 8, 8</HighlightText>",
         [](CKTVisualManager2007&, const KTGLOBAL_DATA& g) {
             // With both present the pair is taken over, and the brush follows the new colour.
             EXPECT_EQ(g.clrHilite, RGB(9, 9, 9));
             EXPECT_EQ(themetest::BrushColorOf(g.brHilite), RGB(9, 9, 9));
             EXPECT_EQ(g.clrTextHilite, RGB(8, 8, 8));
         }},
        {"dialog colours from bar light and shadow", "<BarLight>7, 7, 7</BarLight><BarShadow>6, 6, 6</BarShadow>",
         [](CKTVisualManager2007& l, const KTGLOBAL_DATA&) {
             // One bar light value feeds the dialog background, its brush and the list brush,
             // while the bar shadow feeds the buttons area.
             EXPECT_EQ(l.m_clrDlgBackColor, RGB(7, 7, 7));
             EXPECT_EQ(themetest::BrushColorOf(l.m_brDlgBackground), RGB(7, 7, 7));
             EXPECT_EQ(l.m_clrDlgButtonsAreaColor, RGB(6, 6, 6));
             EXPECT_EQ(themetest::BrushColorOf(l.m_brListBackground), RGB(7, 7, 7));
             // No floating-toolbar border: the bar shadow.
             EXPECT_EQ(themetest::BrushColorOf(l.m_brFloatingFrame), RGB(6, 6, 6));
         }},
        {"bar face sets the menu shadow unless it has its own",
         "<BarFace>4, 4, 4</BarFace><FloatToolBarBorder>3, 3, 3</FloatToolBarBorder>",
         [](CKTVisualManager2007& l, const KTGLOBAL_DATA& g) {
             // No menu shadow is given in this row, so it follows the bar face.
             EXPECT_EQ(l.m_clrMenuShadow, RGB(4, 4, 4));
             EXPECT_EQ(themetest::BrushColorOf(g.brBarFace), RGB(4, 4, 4));
             // The border colour is given this time and replaces the bar shadow fallback of the
             // row before.
             EXPECT_EQ(themetest::BrushColorOf(l.m_brFloatingFrame), RGB(3, 3, 3));
             // A progress colour that is not given stays unset; it does not borrow from another
             // colour.
             EXPECT_EQ(l.m_clrProgressNormal, kStyleNoColor);
             // Without a TOOLTIP block the flag stays off, which tells apart absent parameters and
             // parameters at their defaults.
             EXPECT_FALSE(l.m_bToolTipParams);
         }},
        {"tooltip read whole", "<TOOLTIP><BALLON>TRUE</BALLON><COLOR_TEXT>1, 2, 3</COLOR_TEXT></TOOLTIP>",
         [](CKTVisualManager2007& l, const KTGLOBAL_DATA&) {
             EXPECT_TRUE(l.m_bToolTipParams);
             // The tag is spelled BALLON in the format, and that spelling is what sets the field.
             EXPECT_TRUE(l.m_ToolTipParams.balloon);
             EXPECT_EQ(l.m_ToolTipParams.textColor, RGB(1, 2, 3));
             // The description does not mention a width, so 200 is the default that remains.
             EXPECT_EQ(l.m_ToolTipParams.maxDescWidth, 200);
         }},
    };
    for (const auto& c : cases) {
        // globalData outlives the rows. Resetting its colours before the look is constructed keeps
        // a value read in one row from satisfying the check of the next.
        themetest::UseDistinctColors();
        CKTVisualManager2007 look(TRUE);
        Read(look, WithTestVersion(std::string("<GLOBALS>") + c.globals + "</GLOBALS>").c_str());
        SCOPED_TRACE(c.name);
        c.check(look, globalData);
    }
}

TEST_F(KTVisualManager2007StyleTest, CaptionButtonsFromNormalAndSmall)
{
    // ConstSize gives the button size and IconSize the icon size. Without ConstSize the system
    // metrics for normal and small captions are used, and without IconSize no icons are loaded.
    const struct {
        const char* name;
        const char* buttons;
        CSize normal, smallSize;
        bool normalIcons, smallIcons;
    } cases[] = {
        {"both", "<NORMAL><ConstSize>26, 20</ConstSize><IconSize>4, 4</IconSize><SIZE>8, 8</SIZE></NORMAL>"
                 "<SMALL><ConstSize>18, 14</ConstSize><IconSize>3, 3</IconSize><SIZE>8, 8</SIZE></SMALL>",
         CSize(26, 20), CSize(18, 14), true, true},
        {"NORMAL without IconSize", "<NORMAL><SIZE>8, 8</SIZE></NORMAL>",
         CSize(GetSystemMetrics(SM_CXSIZE), GetSystemMetrics(SM_CYSIZE)),
         CSize(GetSystemMetrics(SM_CXSMSIZE), GetSystemMetrics(SM_CYSMSIZE)), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKTVisualManager2007 look(TRUE);
        Read(look, WithTestVersion(std::string("<MAINWND><CAPTION><BUTTONS>") + c.buttons +
                               "</BUTTONS></CAPTION></MAINWND>")
                       .c_str());
        // Index 0 is the normal size and index 1 the small one, here and in the arrays below.
        EXPECT_EQ(look.m_szSysBtn[0], c.normal);
        EXPECT_EQ(look.m_szSysBtn[1], c.smallSize);
        EXPECT_EQ(look.m_SysBtnCloseImages[0].IsValid() != FALSE, c.normalIcons);
        EXPECT_EQ(look.m_SysBtnCloseImages[1].IsValid() != FALSE, c.smallIcons);
        if (c.normalIcons) {
            // The image size comes from IconSize, not from the 8 by 8 SIZE of the background.
            EXPECT_EQ(look.m_SysBtnCloseImages[0].GetImageSize(), CSize(4, 4));
        }
        if (c.smallIcons) {
            EXPECT_EQ(look.m_SysBtnCloseImages[1].GetImageSize(), CSize(3, 3));
        }
        // The test set has no restore icons and no close-button background.
        EXPECT_FALSE(look.m_SysBtnRestoreImages[0].IsValid());
        EXPECT_FALSE(look.m_ctrlSysBtnBackClose[0].IsValid());
        // Both sizes take their background from "SYS_BTN_BACK".
        EXPECT_TRUE(look.m_ctrlSysBtnBack[0].IsValid());
        // smallIcons doubles as the sign that the row has a SMALL block. The normal background, by
        // contrast, is there in both rows, even without icons.
        EXPECT_EQ(look.m_ctrlSysBtnBack[1].IsValid() != FALSE, c.smallIcons);
    }
}

// Goes through a real load of the black test style instead of a description string, and checks
// values from both GLOBALS and MAINWND.
TEST_F(KTVisualManager2007StyleTest, MainWindowFromTheBlackTestStyle)
{
    // The style has to be selected before the look is made current, because it is the selected
    // style that gets loaded.
    CKTVisualManager2007::SelectColorStyle(CKTVisualManager2007::ColorStyleBlack);
    CKTVisualManager2007* look = look2007test::MakeCurrent();
    // If the load failed, the values below would say nothing, so the test stops here.
    ASSERT_TRUE(look->m_bStyleLoaded);
    EXPECT_EQ(look->m_clrCaptionActiveStart, RGB(62, 62, 62));
    EXPECT_EQ(look->m_clrCaptionInactiveTitleText, RGB(150, 150, 150));
    EXPECT_TRUE(look->m_bCaptionTextCenter);
    // No APP_BORDER: the application caption takes the caption border.
    EXPECT_TRUE(look->m_ctrlMainBorderAppCaption.IsValid());
    // The corners match those of the caption border, which shows that the fallback copied its
    // parameters and not just some valid image.
    EXPECT_EQ(look->m_ctrlMainBorderAppCaption.GetParams().m_rectCorners, CRect(2, 2, 2, 2));
    EXPECT_FALSE(look->m_ctrlDialogBorder.IsValid());
    EXPECT_FALSE(look->m_ctrlMDIChildBorder.IsValid());  // no image in the test set
    EXPECT_EQ(themetest::BrushColorOf(look->m_brMainClientArea), RGB(70, 70, 70));
    // The bar face and its brush live in globalData, so loading the style must have changed the
    // shared values as well as the look.
    EXPECT_EQ(globalData.clrBarFace, RGB(200, 201, 202));
    EXPECT_EQ(themetest::BrushColorOf(globalData.brBarFace), RGB(200, 201, 202));
    EXPECT_EQ(look->m_clrPressedBorder, RGB(70, 71, 72));
    // The font pointer is used just below, so a null ends the test here.
    ASSERT_NE(look->m_pCaptionFont, nullptr);
    LOGFONT font{};
    look->m_pCaptionFont->GetLogFont(&font);
    NONCLIENTMETRICS metrics{};
    // Windows requires the structure's size to be filled in before the metrics are requested.
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(globalData.GetNonClientMetrics(metrics));
    // The caption font is expected to follow the system's caption font. Height and face name are
    // compared, not the whole LOGFONT, so other fields may differ.
    EXPECT_EQ(font.lfHeight, metrics.lfCaptionFont.lfHeight);
    EXPECT_EQ(std::string(font.lfFaceName), std::string(metrics.lfCaptionFont.lfFaceName));
}
