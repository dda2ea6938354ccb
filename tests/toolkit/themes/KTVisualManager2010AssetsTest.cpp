// The flat ribbon look's generated colour styles: each loads through the
// look with every image its sections name and the frames the inherited
// drawing counts on, every colour written with three components; the
// gallery sheets drawn by the look in each style (goldens looked at when
// accepted, exact: everything comes from committed images); and without
// any description of its own the look draws as the gradient look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Look2010TestSupport.h"
#include "LookGallery.h"
#include "ThemeTestSupport.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTVisualManager2010.h"

using look2010test::Current2010;
using look2010test::MakeCurrent2010;

namespace look2010assets {

using Style = CKTVisualManager2010::Office2010Style;
constexpr int kGallery2010Tolerance = 0;
// The name serves twice: as the trace label and as the middle of the golden's name, so "blue"
// looks for o2010_blue_96_gallery. Renaming an entry therefore asks for a different golden.
const struct {
    Style style;
    const char* name;
} kGeneratedStyles2010[] = {{CKTVisualManager2010::Office2010_Blue, "blue"},
                            {CKTVisualManager2010::Office2010_Silver, "silver"},
                            {CKTVisualManager2010::Office2010_Black, "black"}};

// The frames of a skin stand one above the other in its bitmap, so the bitmap's height over one
// frame's height gives their number. The division drops a partial frame: a sheet 50 pixels high
// with frames of 12 counts as 4. An empty frame rectangle, no bitmap or an unreadable one gives 0,
// which fails each comparison below because every expected count is at least 2.
int FramesOf(const CKTControlRenderer& renderer)
{
    const int height = renderer.GetParams().m_rectImage.Height();
    BITMAP bitmap{};
    HBITMAP well = renderer.GetImages().GetImageWell();
    // The height is tested here because the next line divides by it.
    if (height <= 0 || well == nullptr || GetObject(well, sizeof bitmap, &bitmap) != int(sizeof bitmap)) return 0;
    return std::abs(bitmap.bmHeight) / height;
}

class KTVisualManager2010AssetsTest : public look2010test::Look2010Test {
protected:
    void SetUp() override
    {
        // The base fixture is set up first; the module chosen afterwards is then the one each load
        // in the test searches, until a test names another.
        Look2010Test::SetUp();
        UseModule(MarlevoResources_look2010app());
    }
    // Makes the look current in the given style and hands it back. The answer can be null, so each
    // caller asserts on it before reading a member.
    CKTVisualManager2010* Load(Style style) { return MakeCurrent2010(style, RUNTIME_CLASS(CKTVisualManager2010)); }
};

}  // namespace look2010assets
using namespace look2010assets;

TEST_F(KTVisualManager2010AssetsTest, EveryStyleLoadsWithTheImagesItsSectionsName)
{
    for (const auto& generated : kGeneratedStyles2010) {
        SCOPED_TRACE(generated.name);
        CKTVisualManager2010* look = Load(generated.style);
        ASSERT_NE(look, nullptr);
        ASSERT_TRUE(look->m_bStyleLoaded);
        EXPECT_EQ(look->m_nStyleType, 30);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. The prefix is a static member rather than part of this look, so it has to
        // be read while this style is the one loaded last.
        EXPECT_TRUE(std::string(CKTVisualManager2007::m_strImagePrefix).rfind("2010_", 0) == 0);
        // Every skin a section named found its image.
        int named = 0;
        for (CKTControlRenderer* renderer : look->AllRenderers()) {
            const CString image = renderer->GetParams().GetResourceName();
            // A skin no section named has an empty resource name and is passed over; only a name
            // without a valid image is a failure.
            if (image.IsEmpty()) continue;
            ++named;
            EXPECT_TRUE(renderer->IsValid()) << image;
        }
        // Without this floor the loop above would pass just as well if the style had named
        // nothing.
        EXPECT_GT(named, 100);
        for (CKTToolBarImages* images : look->AllStyleImageLists()) EXPECT_GT(images->GetCount(), 0);
        // The frames the drawing indexes.
        const struct {
            const char* name;
            CKTControlRenderer* skin;
            int frames;
        } skins[] = {
            {"caption", &look->m_ctrlMainBorderCaption, 2},
            {"application caption", &look->m_ctrlMainBorderAppCaption, 4},
            {"frame", &look->m_ctrlMainBorder, 2},
            {"caption button", &look->m_ctrlSysBtnBack[0], 2},
            {"toolbar button", &look->m_ctrlToolBarBtn, 5},
            {"menu bar button", &look->m_ctrlMenuBarBtn, 2},
            {"status bar", &look->m_ctrlStatusBarBack, 2},
            {"3-D tab", &look->m_ctrlTab3D[0], 5},
            {"flat tab", &look->m_ctrlTabFlat[0], 3},
            {"Outlook page", &look->m_ctrlOutlookBtnPage, 4},
            {"category tab", &look->m_ctrlRibbonCategoryTab, 3},
            {"application button", &look->m_ctrlRibbonBtnMain, 4},
            {"small button", &look->m_ctrlRibbonBtnNormal[0], 4},
            {"split button part", &look->m_ctrlRibbonBtnMenuH[0], 6},
            {"grouped split part", &look->m_ctrlRibbonBtnGroupMenuF[0], 7},
            {"push button", &look->m_ctrlRibbonBtnPush, 7},
            {"check box", &look->m_ctrlRibbonBtnCheck, 12},
            {"radio button", &look->m_ctrlRibbonBtnRadio, 8},
            {"collapsed panel", &look->m_ctrlRibbonBtnDefault, 4},
            {"context tab (none)", &look->m_ctrlRibbonContextCategory[7].m_ctrlTab, 3},
            {"slider thumb", &look->m_ctrlRibbonSliderThumb, 4},
            {"calculator key", &look->m_ctrlCalculatorBtn, 5},
        };
        // At least, not exactly: a sheet may carry more frames than the drawing indexes, but with
        // fewer an index would point past its end.
        for (const auto& skin : skins) EXPECT_GE(FramesOf(*skin.skin), skin.frames) << skin.name;
        // A colour the style failed to set would still hold one of the two marker values. The
        // shift catches the rest: a plain RGB value fills only the low 24 bits, so a value such as
        // 0xFF000000 leaves 255 instead of 0.
        for (COLORREF color :
             {look->m_clrCaptionActiveStart, look->m_clrMainClientArea, look->m_clrToolBarTextNormal,
              look->m_clrRibbonCategoryTextNormal, look->m_clrRibbonPanelText, look->m_clrRibbonEdit,
              look->m_clrRibbonEditBorder, look->m_clrRibbonComboBtnBorderPressed, look->m_clrRibbonKeyTipTextNormal,
              look->m_clrRibbonKeyTipTextDisabled, look->m_clrRibbonHyperlinkActive, look->m_clrRibbonMainBkgnd,
              look->m_clrBackstageText, look->m_clrBackstageTextHighlighted, look->m_clrBackstageTextActive,
              look->m_clrBackstageTextDisabled, look->m_ctrlRibbonContextCategory[0].m_clrText,
              look->m_ToolTipParams.fillColor, globalData.clrBarFace, globalData.clrBarShadow}) {
            EXPECT_NE(color, CKTVisualManager2010::kNoColor);
            EXPECT_NE(color, CKTVisualManager2010::kDefaultColor);
            EXPECT_EQ(color >> 24, 0u);
        }
    }
}

// Image names of their own: no 2007 style shares the prefix.
TEST_F(KTVisualManager2010AssetsTest, ColoursAreWrittenWithThreeComponents)
{
    for (const auto& generated : kGeneratedStyles2010) {
        SCOPED_TRACE(generated.name);
        // The description is read as raw text and no look is made, so what is checked is how it is
        // written, not what a look made of it.
        CKTTagManager manager;
        ASSERT_TRUE(manager.LoadFromResource(CKTVisualManager2010::BuildStyleResourceName(generated.style),
                                             "STYLE_XML"));
        const std::string text(manager.GetBuffer());
        EXPECT_NE(text.find("<NUMBER>2010</NUMBER>"), std::string::npos);
        EXPECT_EQ(text.find("2007_"), std::string::npos);
        int colours = 0;
        // Each entry pairs a name with how many numbers are listed under it. Three numbers count
        // as a colour, and four are accepted only under the rectangle names, so a colour written
        // as 255, 0, 0, 255 would be reported by its name.
        for (const auto& [name, count] : look2007test::NumberLists(text)) {
            if (count == 3) ++colours;
            EXPECT_LE(count, 4) << name;
            if (count == 4) EXPECT_TRUE(name == "CORNERS" || name == "SIDES" || name == "INTERIOR" || name == "RECT") << name;
        }
        EXPECT_GT(colours, 30);
    }
}

// The gallery every look paints, drawn with each style loaded: three sheets
// at 96 DPI and the black style at 144.
TEST_F(KTVisualManager2010AssetsTest, GallerySheetsMatchTheirGoldens)
{
    for (const auto& generated : kGeneratedStyles2010) {
        SCOPED_TRACE(generated.name);
        CKTVisualManager2010* look = Load(generated.style);
        ASSERT_NE(look, nullptr);
        ASSERT_TRUE(look->m_bStyleLoaded);
        // An expectation rather than an assertion, so one style that differs does not keep the
        // remaining styles from being compared.
        EXPECT_TRUE(LookGallerySheetMatchesGolden(*look, std::string("o2010_") + generated.name + "_96_gallery",
                                                  kGallery2010Tolerance));
    }
    // The screen is switched before the load, and the look is made again rather than taken over
    // from the loop, so that loading and painting both happen at 144 DPI, one and a half times the
    // size of the sheets above.
    themetest::UseScreen(144);
    CKTVisualManager2010* look = Load(CKTVisualManager2010::Office2010_Black);
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(LookGallerySheetMatchesGolden(*look, "o2010_black_144_gallery", kGallery2010Tolerance));
}

// A module without any description of this look: the gallery is the 2007
// look's without a style, pixel for pixel, and so the gradient look's but
// for the pressed tab-button border, which the 2007 look frames in the bar
// dark shadow in every colour mode.
TEST_F(KTVisualManager2010AssetsTest, WithoutADescriptionTheGalleryIsTheGradientLooks)
{
    // Three sheets are painted in turn, each while its own look is the current one: the 2003 look,
    // then the 2007 look in a module that gives it no style, then the 2010 look.
    UseModule(MarlevoResources_look2010bad());  // no 2007 description either
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2003));
    ASSERT_NE(CKTVisualManager::Current(), nullptr);
    const auto gradient = PaintLookGallerySheet(*CKTVisualManager::Current());
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2007));
    ASSERT_NE(CKTVisualManager::Current(), nullptr);
    const auto skinned = PaintLookGallerySheet(*CKTVisualManager::Current());
    // This module is chosen on purpose: if the 2010 look took up a 2007 description in place of
    // its own, its sheet would differ from the unstyled 2007 sheet kept above.
    UseModule(MarlevoResources_look2007test());  // 2007 descriptions only
    CKTVisualManager2010* look = MakeCurrent2010(CKTVisualManager2010::Office2010_Blue,
                                                 RUNTIME_CLASS(CKTVisualManager2010));
    ASSERT_NE(look, nullptr);
    ASSERT_FALSE(look->m_bStyleLoaded);
    const auto flat = PaintLookGallerySheet(*look);
    // The loops below run over this sheet's size and read the gradient sheet at the same
    // coordinates, so the sizes have to agree first.
    ASSERT_EQ(flat->width(), gradient->width());
    ASSERT_EQ(flat->height(), gradient->height());
    const CRect framed = LookGallerySheetPlace("tab_button_border_pushed");
    // An empty place would exempt no pixel, and a wrong name would then show up only as
    // unexplained differences in the border.
    ASSERT_FALSE(framed.IsRectEmpty());
    int fromSkinned = 0, fromGradient = 0;
    for (int y = 0; y < flat->height(); ++y) {
        for (int x = 0; x < flat->width(); ++x) {
            // Each comparison adds 0 or 1, so a failure reports how many pixels differ instead of
            // one message for each. The tab-button border is left out of the gradient comparison
            // only; against the 2007 look every pixel counts.
            fromSkinned += flat->pixel(x, y) != skinned->pixel(x, y);
            if (!framed.PtInRect(CPoint(x, y))) fromGradient += flat->pixel(x, y) != gradient->pixel(x, y);
        }
    }
    EXPECT_EQ(fromSkinned, 0);
    EXPECT_EQ(fromGradient, 0);
}
