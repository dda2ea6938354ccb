// The skinned look's RIBBON section read from short descriptions: the
// defaults it starts from, the context colour records, the upright progress
// skins turned from the flat ones, the scaling at 144 DPI, key-tip texts
// and the application menu's background.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Look2007TestSupport.h"
#include "SkinFixtures.h"
#include "platform/user/SystemMetrics.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/themes/KTVisualManager2007.h"

using look2007test::Look2007Test;

namespace look2007ribbon {

// A colour still holding this value was given by neither the description nor a default. The "no
// RIBBON" case expects it for the active category text and the disabled combo button border.
constexpr COLORREF kNoRibbonColor = CKTVisualManager2007::kNoColor;
using Check = std::function<void(CKTVisualManager2007&)>;

// Each colour here is different, so an expectation shows which source a ribbon default came from:
// 1 to 3 are the toolbar's texts, 4 to 6 the menu bar's, and 10, 20, 30 the common bar background.
const char* const kRibbonBars =
    "<BARS><DEFAULT><Bkgnd>10, 20, 30</Bkgnd></DEFAULT>"
    "<TOOLBAR><TextNormal>1, 1, 1</TextNormal><TextHighlighted>2, 2, 2</TextHighlighted>"
    "<TextDisabled>3, 3, 3</TextDisabled></TOOLBAR>"
    "<MENUBAR><TextNormal>4, 4, 4</TextNormal><TextHighlighted>5, 5, 5</TextHighlighted>"
    "<TextDisabled>6, 6, 6</TextDisabled></MENUBAR></BARS>"
    // The style's own EDIT comes first, or its read would take the ribbon's.
    "<EDIT></EDIT>";

// A skin of the test module's black set, with its image rectangle.
std::string Skin(const char* tag, int width, int height)
{
    // Skin("MAIN_BUTTON", 4, 4) gives a MAIN_BUTTON tag holding RECT "0, 0, 4, 4" and CORNERS "1,
    // 1, 1, 1". The text names no image, so a skin is valid after the read only if the module has
    // a matching resource.
    return std::string("<") + tag + "><RECT>0, 0, " + std::to_string(width) + ", " + std::to_string(height) +
           "</RECT><CORNERS>1, 1, 1, 1</CORNERS></" + tag + ">";
}

class KTVisualManager2007RibbonTest : public Look2007Test {
protected:
    void SetUp() override
    {
        Look2007Test::SetUp();
        UseModule(MarlevoResources_look2007test());
    }
    static void Read(CKTVisualManager2007& look, const std::string& sections)
    {
        // The reset lets one look be read twice. The 144 DPI test does so and expects the second
        // read to start afresh.
        look.ResetStyleData();
        // ID_PREFIX becomes the front of the image resource names, as in T3_RB_CTX_N_CAT_CAPTION,
        // so it must fit the names in the module chosen by SetUp.
        const std::string text = "<VERSION><NUMBER>2007</NUMBER><ID_PREFIX>T3_</ID_PREFIX></VERSION>" + sections;
        // The manager is given a bare pointer, so the string is a named local that outlives both
        // the manager and the read.
        CKTTagManager manager(text.c_str());
        // A failed ASSERT leaves Read but not the test that called it, whose expectations still
        // run. The macro also requires this function to return void.
        ASSERT_TRUE(look.ReadStyle(manager));
    }
    // The colour of one pixel of a renderer's image strip.
    static COLORREF Pixel(const CKTControlRenderer& renderer, int x, int y)
    {
        // GetPixel needs a device context, so the bitmap is selected into a memory one for the
        // reading. The old object goes back before the context is deleted, which leaves the
        // renderer's bitmap free to be selected elsewhere.
        HDC dc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc, renderer.GetImages().GetImageWell());
        const COLORREF color = ::GetPixel(dc, x, y);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        return color;
    }
};

}  // namespace look2007ribbon

using namespace look2007ribbon;

TEST_F(KTVisualManager2007RibbonTest, DefaultsAndPanelColours)
{
    // A std::string is needed on the left of the + in the rows below, since two plain literals
    // cannot be added.
    const std::string bars = kRibbonBars;
    const struct {
        const char* name;
        std::string sections;
        Check check;
    } cases[] = {
        {"no RIBBON", bars,
         [](CKTVisualManager2007& l) {
             // Without a RIBBON section, button, panel and panel caption texts come from TOOLBAR,
             // while the category texts come from MENUBAR.
             EXPECT_EQ(l.m_clrRibbonBtnTextDisabled, RGB(3, 3, 3));
             EXPECT_EQ(l.m_clrRibbonPanelText, RGB(1, 1, 1));
             EXPECT_EQ(l.m_clrRibbonPanelCaptionTextHighlighted, RGB(2, 2, 2));
             EXPECT_EQ(l.m_clrRibbonCategoryTextNormal, RGB(4, 4, 4));
             EXPECT_EQ(l.m_clrRibbonCategoryTextDisabled, RGB(6, 6, 6));
             EXPECT_EQ(l.m_clrRibbonCategoryTextActive, kNoRibbonColor);
             EXPECT_EQ(l.m_clrRibbonEdit, globalData.clrBarLight);
             EXPECT_EQ(l.m_clrRibbonEditPressed, globalData.clrWindow);
             // These defaults follow the look's own edit and combo colours, so they are compared
             // with members of the same look and not with fixed numbers.
             EXPECT_EQ(l.m_clrRibbonEditBorderPressed, l.m_clrEditBorderHighlighted);
             EXPECT_EQ(l.m_clrRibbonComboBtnStart, l.m_clrComboBtnGradientStartNormal);
             EXPECT_EQ(l.m_clrRibbonComboBtnBorderDisabled, kNoRibbonColor);
             EXPECT_EQ(l.m_clrRibbonMainBkgnd, RGB(10, 20, 30)) << "the bar background";
             EXPECT_NE(l.m_brRibbonMainBkgnd.GetSafeHandle(), nullptr);
         }},
        {"PANEL without its own text", bars + "<RIBBON><PANEL><CAPTION><TextNormal>7, 7, 7</TextNormal></CAPTION>"
                                              "<BUTTONS><TextNormal>8, 8, 8</TextNormal></BUTTONS></PANEL></RIBBON>",
         [](CKTVisualManager2007& l) {
             // CAPTION and BUTTONS hold a TextNormal of their own. A search that went down into
             // them would give 7, 7, 7 here instead of the toolbar's 1, 1, 1.
             EXPECT_EQ(l.m_clrRibbonPanelText, RGB(1, 1, 1)) << "the nested texts are not the panel's";
             EXPECT_EQ(l.m_clrRibbonPanelCaptionText, RGB(7, 7, 7));
             EXPECT_EQ(l.m_clrRibbonBtnTextNormal, RGB(8, 8, 8));
             // With no CONTEXT section the context panel takes the ordinary panel's results, so
             // its caption is the 7, 7, 7 just read and not the toolbar default.
             EXPECT_EQ(l.m_clrRibbonContextPanelText, RGB(1, 1, 1));
             EXPECT_EQ(l.m_clrRibbonContextPanelCaptionText, RGB(7, 7, 7));
         }},
        {"context panel's own texts",
         bars + "<RIBBON><PANEL><TextNormal>9, 9, 9</TextNormal></PANEL><CONTEXT><PANEL><CAPTION>"
                "<TextHighlighted>11, 11, 11</TextHighlighted></CAPTION><TextNormal>12, 12, 12</TextNormal>"
                "</PANEL></CONTEXT><MAIN><Bkgnd>40, 50, 60</Bkgnd></MAIN></RIBBON>",
         [](CKTVisualManager2007& l) {
             EXPECT_EQ(l.m_clrRibbonPanelText, RGB(9, 9, 9));
             EXPECT_EQ(l.m_clrRibbonContextPanelText, RGB(12, 12, 12));
             // Fallback works colour by colour: CONTEXT gives the normal text 12, 12, 12, but the
             // highlighted one is absent and stays at the toolbar's 2, 2, 2.
             EXPECT_EQ(l.m_clrRibbonContextPanelTextHighlighted, RGB(2, 2, 2));
             EXPECT_EQ(l.m_clrRibbonContextPanelCaptionTextHighlighted, RGB(11, 11, 11));
             EXPECT_EQ(l.m_clrRibbonMainBkgnd, RGB(40, 50, 60));
         }},
        {"edit and its skinned button",
         bars + "<RIBBON><PANEL><EDIT><BorderNormal>13, 13, 13</BorderNormal><BUTTON>"
                "<BtnBorderNormal>14, 14, 14</BtnBorderNormal>" +
             Skin("IMAGE", 6, 6) +
             "<BtnBorderHighlighted>15, 15, 15</BtnBorderHighlighted></BUTTON></EDIT></PANEL></RIBBON>",
         [](CKTVisualManager2007& l) {
             // The normal border is read even with a skin present. The highlighted border in the
             // same BUTTON tag is passed over once the skin is valid.
             EXPECT_EQ(l.m_clrRibbonEditBorder, RGB(13, 13, 13));
             EXPECT_EQ(l.m_clrRibbonComboBtnBorder, RGB(14, 14, 14));
             EXPECT_TRUE(l.m_ctrlRibbonComboBoxBtn.IsValid());
             EXPECT_NE(l.m_clrRibbonComboBtnBorderHighlighted, RGB(15, 15, 15)) << "the skin stops the states";
         }},
        {"edit button without a skin",
         bars + "<RIBBON><PANEL><EDIT><BUTTON><BtnBorderHighlighted>15, 15, 15</BtnBorderHighlighted>"
                "</BUTTON></EDIT></PANEL></RIBBON>",
         [](CKTVisualManager2007& l) {
             // With no skin the highlighted border is read, and the pressed one, which the text
             // leaves out, takes its value.
             EXPECT_EQ(l.m_clrRibbonComboBtnBorderHighlighted, RGB(15, 15, 15));
             EXPECT_EQ(l.m_clrRibbonComboBtnBorderPressed, RGB(15, 15, 15));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new look, so no colour from an earlier row can satisfy a later one.
        CKTVisualManager2007 look(TRUE);
        Read(look, c.sections);
        c.check(look);
    }
}

TEST_F(KTVisualManager2007RibbonTest, QuickAccessIconOnlyWithoutImage)
{
    const std::string icon = Skin("BUTTON_DEFAULT_QAT_ICON", 4, 4);
    // The icon's description is in both rows and its image exists, as the second row proves. In
    // the first row it is left unread because the button skin itself is valid.
    const struct {
        const char* name;
        std::string buttons;
        bool iconRead;
    } cases[] = {{"skin with an image", Skin("BUTTON_DEFAULT_QAT", 4, 4) + icon, false},
                 {"no skin", icon, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKTVisualManager2007 look(TRUE);
        Read(look, "<RIBBON><PANEL><BUTTONS>" + c.buttons + "</BUTTONS></PANEL></RIBBON>");
        // One flag gives both expectations, as exactly one of the two skins may be valid.
        // Comparing with FALSE turns the BOOL into a bool.
        EXPECT_EQ(look.m_ctrlRibbonBtnDefaultQAT.IsValid() != FALSE, !c.iconRead);
        EXPECT_EQ(look.m_ctrlRibbonBtnDefaultQATIcon.IsValid() != FALSE, c.iconRead);
    }
}

TEST_F(KTVisualManager2007RibbonTest, ContextRecordsShareOneGeometry)
{
    CKTVisualManager2007 look(TRUE);
    // BACK and CAPTION are described once for all the context colours. The records differ in the
    // resource name looked up, not in the rectangle or corners.
    Read(look, std::string("<RIBBON><CATEGORY><TAB><TextNormal>1, 0, 0</TextNormal><TextHighlighted>2, 0, 0"
                           "</TextHighlighted><TextActive>3, 0, 0</TextActive></TAB></CATEGORY>"
                           "<CONTEXT><CATEGORY>") +
                     Skin("BACK", 4, 4) + "<CAPTION>" + Skin("BACK", 4, 4) +
                     "</CAPTION></CATEGORY></CONTEXT></RIBBON>");
    for (int index = 0; index < CKTVisualManager2007::kContextCategoryCount; ++index) {
        SCOPED_TRACE(index);
        const auto& record = look.m_ctrlRibbonContextCategory[index];
        // Without TAB in CONTEXT the records take the category tab's colours.
        EXPECT_EQ(record.m_clrText, RGB(1, 0, 0));
        EXPECT_EQ(record.m_clrTextHighlighted, RGB(2, 0, 0));
        EXPECT_EQ(record.m_clrTextActive, RGB(3, 0, 0));
        EXPECT_EQ(record.m_clrCaptionText, RGB(1, 0, 0));
        // The test module, as the generated ones, has only the "none" caption.
        EXPECT_EQ(record.m_ctrlCaption.IsValid() != FALSE, index == 7);
        // BACK was described above, yet the module has no image for it, so a rectangle alone must
        // not make the renderer valid.
        EXPECT_FALSE(record.m_ctrlBack.IsValid());
        EXPECT_FALSE(record.m_ctrlTab.IsValid());
        EXPECT_FALSE(record.m_ctrlBtnDefault.IsValid());
    }
    const CKTControlRenderer& caption = look.m_ctrlRibbonContextCategory[7].m_ctrlCaption;
    EXPECT_STREQ(caption.GetParams().m_strResourceName, "T3_RB_CTX_N_CAT_CAPTION");
    EXPECT_EQ(caption.GetParams().m_rectImage, CRect(0, 0, 4, 4));
    EXPECT_TRUE(caption.GetParams().m_rectCorners == CRect(1, 1, 1, 1));
}

TEST_F(KTVisualManager2007RibbonTest, UprightProgressTurnedFromFlat)
{
    CKTVisualManager2007 look(TRUE);
    // The width differs from the height, and the four corner values differ from one another, so a
    // copy that was not turned would be noticed.
    Read(look, "<RIBBON><STATUS><PROGRESS><BACK><RECT>0, 0, 6, 4</RECT><CORNERS>1, 2, 3, 0"
               "</CORNERS><SIDES>1, 0, 2, 0</SIDES></BACK></PROGRESS></STATUS></RIBBON>");
    const CKTControlRenderer& flat = look.m_ctrlRibbonProgressBack;
    const CKTControlRenderer& upright = look.m_ctrlRibbonProgressBackV;
    ASSERT_TRUE(flat.IsValid());
    ASSERT_TRUE(upright.IsValid());
    // Width and height change places. In the loop below, the flat pixel (0, 0) is looked for at
    // (0, 5) and (5, 3) at (3, 0).
    EXPECT_EQ(upright.GetParams().m_rectImage.Size(), CSize(4, 6));
    // A counter-clockwise turn: the pixel at (x, y) goes to (y, width - 1 - x).
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(Pixel(upright, y, 5 - x), Pixel(flat, x, y)) << x << "," << y;
    EXPECT_NE(upright.GetParams().m_rectCorners, flat.GetParams().m_rectCorners);
    EXPECT_NE(upright.GetParams().m_rectSides, flat.GetParams().m_rectSides);
    // The others have no horizontal skin and so no upright one either.
    EXPECT_FALSE(look.m_ctrlRibbonProgressNormalV.IsValid());
}

TEST_F(KTVisualManager2007RibbonTest, ScaledOnceAt144DpiUnlessPerMonitorAware)
{
    look2007test::ForBothDpiAwarenesses([&](bool perMonitor) {
        // 144 DPI is 1.5 times 96, so a 4 by 4 image becomes 6 by 6, unless the process is aware
        // of each monitor's DPI and skins keep their size.
        const CSize size = perMonitor ? CSize(4, 4) : CSize(6, 6);
        CKTVisualManager2007 look(TRUE);
        const std::string main = Skin("MAIN_BUTTON", 4, 4);
        Read(look, "<RIBBON>" + main + "</RIBBON>");
        EXPECT_EQ(look.m_ctrlRibbonBtnMain.GetParams().m_rectImage.Size(), size);
        // A second load starts from the images again: scaled once per load.
        Read(look, "<RIBBON>" + main + "</RIBBON>");
        // Scaling the already scaled image again would give 9 by 9 here.
        EXPECT_EQ(look.m_ctrlRibbonBtnMain.GetParams().m_rectImage.Size(), size);
    });
}

// The check box is one image of the ribbon check skin and 2 each way; a
// process aware of each monitor's DPI has its skins unscaled, so the box
// follows the window's DPI.
TEST_F(KTVisualManager2007RibbonTest, TheCheckBoxSizeFollowsTheDpiWhenSkinsAreNotScaled)
{
    look2007test::ForBothDpiAwarenesses([](bool perMonitor) {
        CKTVisualManager2007 look(TRUE);
        // No description is read in this test, so the loaded flag is set by hand and the skin is
        // built directly.
        look.m_bStyleLoaded = TRUE;
        skintest::MakeSkin(look.m_ctrlRibbonBtnCheck, 1, 12, CSize(13, 14));
        CSize size;
        look.GetCheckBoxSize(size);
        // 13 by 14 plus 2 each way is 15 by 16. Times 1.5 that is 22.5 by 24, with the half
        // rounded up to 23.
        EXPECT_EQ(size, perMonitor ? CSize(23, 24) : CSize(15, 16));
    });
}

TEST_F(KTVisualManager2007RibbonTest, KeyTipTexts)
{
    // With nothing given, the disabled text is the system grey. Once a normal text is known, it is
    // mixed half and half with the window colour: under a white window, 20 gives (20 * 50 + 255 *
    // 50) / 100 = 137.
    const struct {
        const char* name;
        std::string globals, keytip;
        COLORREF normal, disabled;
    } cases[] = {
        {"nothing given", "", "", ::GetSysColor(COLOR_INFOTEXT), globalData.clrGrayText},
        {"tooltip text", "<GLOBALS><TOOLTIP><COLOR_TEXT>20, 40, 60</COLOR_TEXT></TOOLTIP></GLOBALS>", "",
         RGB(20, 40, 60), RGB((20 * 50 + GetRValue(globalData.clrWindow) * 50) / 100,
                              (40 * 50 + GetGValue(globalData.clrWindow) * 50) / 100,
                              (60 * 50 + GetBValue(globalData.clrWindow) * 50) / 100)},
        {"both given", "", "<TextNormal>1, 2, 3</TextNormal><TextDisabled>4, 5, 6</TextDisabled>", RGB(1, 2, 3),
         RGB(4, 5, 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKTVisualManager2007 look(TRUE);
        Read(look, c.globals + "<RIBBON><KEYTIP>" + c.keytip + "</KEYTIP></RIBBON>");
        EXPECT_EQ(look.m_clrRibbonKeyTipTextNormal, c.normal);
        EXPECT_EQ(look.m_clrRibbonKeyTipTextDisabled, c.disabled);
    }
    // Black under a white window gives the middle grey.
    const COLORREF window = globalData.clrWindow;
    // The mix is worked out during the read, so the white window is needed only around it. The old
    // colour is put back at once because globalData is shared with other tests.
    globalData.clrWindow = RGB(255, 255, 255);
    CKTVisualManager2007 look(TRUE);
    Read(look, "<RIBBON><KEYTIP><TextNormal>0, 0, 0</TextNormal></KEYTIP></RIBBON>");
    globalData.clrWindow = window;
    // (0 * 50 + 255 * 50) / 100 is 127.5, which integer division cuts to 127.
    EXPECT_EQ(look.m_clrRibbonKeyTipTextDisabled, RGB(127, 127, 127));
}
