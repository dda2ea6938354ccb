// The generated colour styles of the application: each loads through the
// look, every skin and icon list its sections name is an image of that
// style with the frames the drawing code counts on, and the skins drawn by
// their renderers match their goldens (looked at when accepted).
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <string>
#include <vector>

#include "Look2007TestSupport.h"
#include "ThemeTestSupport.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/KTControlRenderer.h"
#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/themes/KTVisualManager2007.h"


using marlevo::testkit::MatchesGolden;
using marlevo::testkit::PixelCanvas;
using themetest::DcOf;

namespace {

// Styles are numbered 0 to 3, and each loop below hands that number to Load and uses it as the
// index into the name list, so the two must grow together.
constexpr int kGeneratedStyles = 4;
// Indexed by style number. The name goes into failure traces and into the golden file names, so a
// changed order would compare one style with another style's picture.
const char* const kGeneratedStyleNames[kGeneratedStyles] = {"blue", "black", "aqua", "silver"};
// Exact: the skins are drawn by the toolkit's own renderer from committed images.
constexpr int kSkinTolerance = 0;
// The canvas starts in this opaque green, so pixels a skin leaves out show it in the golden. Red
// and blue are both 0x80, which makes the value read the same in either channel order. A new value
// changes the goldens wherever the background shows.
constexpr uint32_t kSkinBackground = 0xFF80C080u;

// Gives the rows of the whole image strip, not of one frame, and answers 0 when the bitmap can't
// be described.
int SkinBitmapHeight(HBITMAP bitmap)
{
    BITMAP description{};
    // GetObject returns the number of bytes it stored, so anything other than the full structure
    // counts as a failure. The 0 then fails the frame checks of the callers instead of stopping
    // the run.
    if (bitmap == nullptr || GetObject(bitmap, sizeof description, &description) != int(sizeof description)) return 0;
    // Callers divide and compare the result, so a height stored as negative is turned into a plain
    // row count.
    return std::abs(description.bmHeight);
}

// Frames lie one below the other and m_rectImage is the size of one, so the count is strip height
// over frame height. The division drops an incomplete last frame: 50 rows at 20 a frame give 2.
int SkinFrameCount(const CKTControlRenderer& renderer)
{
    const int height = renderer.GetParams().m_rectImage.Height();
    // An empty image rectangle would divide by zero. It reports 0 frames instead, which is below
    // the smallest minimum asked for, 1 for the Outlook splitter.
    return height > 0 ? SkinBitmapHeight(renderer.GetImages().GetImageWell()) / height : 0;
}

// Adds nothing to its base, which supplies Load. The class exists so that these tests run under a
// suite name of their own.
class KTVisualManager2007AssetsTest : public look2007test::Look2007AppStylesTest {};

}  // namespace

// Goes through one style at a time: the load itself, the skin table, the skins a style may lack,
// the icon strips and last the colours. A failed ASSERT leaves the whole test, so the styles after
// it are not looked at in that run.
TEST_F(KTVisualManager2007AssetsTest, EveryStyleLoadsWithTheSkinsItsSectionsName)
{
    for (int style = 0; style < kGeneratedStyles; ++style) {
        // The loop body is the same for each style, so without the trace a failure would not say
        // which one it came from.
        SCOPED_TRACE(kGeneratedStyleNames[style]);
        CKTVisualManager2007* look = Load(style);
        // Fatal, because the lines below read through the pointer.
        ASSERT_NE(look, nullptr);
        ASSERT_TRUE(look->m_bStyleLoaded);
        // Aqua carries type 11 and the other three carry 20.
        EXPECT_EQ(look->m_nStyleType, style == CKTVisualManager2007::ColorStyleAqua ? 11 : 20);
        const struct {
            const char* name;
            CKTControlRenderer* renderer;
            // A minimum, not an exact count: the highest image index the drawing uses plus one. A
            // strip with more frames passes.
            int frames;
        } skins[] = {
            {"caption", &look->m_ctrlMainBorderCaption, 2},   {"application caption", &look->m_ctrlMainBorderAppCaption, 4},
            {"frame", &look->m_ctrlMainBorder, 2},            {"MDI child", &look->m_ctrlMDIChildBorder, 2},
            {"button", &look->m_ctrlSysBtnBack[0], 2},        {"small button", &look->m_ctrlSysBtnBack[1], 2},
            // Tab windows: image 4 is the hot active 3-D tab, 2 the hot or active flat one.
            {"3-D tab", &look->m_ctrlTab3D[0], 5},            {"3-D tab at the bottom", &look->m_ctrlTab3D[1], 5},
            {"flat tab", &look->m_ctrlTabFlat[0], 3},         {"flat tab at the bottom", &look->m_ctrlTabFlat[1], 3},
            {"dot marker", &look->m_ctrlTabDotEllipse, 3},    {"block marker", &look->m_ctrlTabDotRectangle, 3},
            {"tasks pane scroll button", &look->m_ctrlTaskScrollBtn, 2},
            {"Outlook splitter", &look->m_ctrlOutlookSplitter, 1},
        };
        for (const auto& skin : skins) {
            // Checked first and fatally, since frame count and corner sizes mean nothing for a
            // renderer without an image.
            ASSERT_TRUE(skin.renderer->IsValid()) << skin.name;
            EXPECT_GE(SkinFrameCount(*skin.renderer), skin.frames) << skin.name;
            const CRect image = skin.renderer->GetParams().m_rectImage;
            const CRect& corners = skin.renderer->GetParams().m_rectCorners;
            // Left and right corners are taken from the same frame. If together they were wider
            // than it, they would overlap and leave no middle part to stretch; the next check does
            // the same for the height.
            EXPECT_LE(corners.left + corners.right, image.Width()) << skin.name;
            EXPECT_LE(corners.top + corners.bottom, image.Height()) << skin.name;
        }
        // The Outlook bar's back and page skins are two of aqua's gaps.
        const bool aqua = style == CKTVisualManager2007::ColorStyleAqua;
        // Compared for equality, so the check works both ways: it fails when another style loses
        // the skin and also when aqua gains it.
        EXPECT_EQ(look->m_ctrlOutlookBtnPage.IsValid(), !aqua);
        EXPECT_EQ(look->m_ctrlOutlookBarBack.IsValid(), !aqua);
        // Aqua has no such skin, so its frames are counted for the other styles alone. Image 3 is
        // the fourth frame, hence at least 4.
        if (!aqua) EXPECT_GE(SkinFrameCount(look->m_ctrlOutlookBtnPage), 4) << "pressed and hot is image 3";
        // No style has a dialog border or a close-button background.
        EXPECT_FALSE(look->m_ctrlDialogBorder.IsValid());
        // Pins an absence: a style that starts to name this skin fails here and the expectation
        // has to be changed along with it.
        EXPECT_FALSE(look->m_ctrlSysBtnBackClose[0].IsValid());
        // The look holds two sets of system button icons, and index 0 and 1 go through the same
        // five lists.
        for (int size = 0; size < 2; ++size) {
            for (CKTToolBarImages* icons : {&look->m_SysBtnCloseImages[size], &look->m_SysBtnRestoreImages[size],
                                            &look->m_SysBtnMaximizeImages[size], &look->m_SysBtnMinimizeImages[size],
                                            &look->m_SysBtnHelpImages[size]}) {
                ASSERT_TRUE(icons->IsValid()) << size;
                const CSize image = icons->GetImageSize();
                // Exact, unlike the skins above: an icon 10 pixels high needs a strip of exactly
                // 40 rows, so a missing row and an extra one both fail.
                EXPECT_EQ(SkinBitmapHeight(icons->GetImageWell()), image.cy * 4) << "normal, hot, pressed, inactive";
            }
        }
        for (COLORREF color : {look->m_clrCaptionActiveStart, look->m_clrCaptionActiveFinish,
                               look->m_clrCaptionInactiveStart, look->m_clrCaptionInactiveFinish,
                               look->m_clrCaptionActiveText, look->m_clrCaptionInactiveText,
                               look->m_clrCaptionActiveTitleText, look->m_clrCaptionInactiveTitleText,
                               look->m_clrMainClientArea, look->m_clrDlgBackColor, look->m_clrDlgButtonsAreaColor,
                               look->m_clrProgressNormal, look->m_ToolTipParams.fillColor,
                               look->m_ToolTipParams.borderColor}) {
            // A colour equal to one of these two markers was not given as a real colour by the
            // description.
            EXPECT_NE(color, CKTVisualManager2007::kNoColor);
            EXPECT_NE(color, CKTVisualManager2007::kDefaultColor);
            // A COLORREF keeps red, green and blue in its low three bytes. RGB(145, 153, 164) is
            // 0x00A49991, so a set top byte means that something other than a plain colour was
            // stored.
            EXPECT_EQ(color >> 24, 0u);
        }
        EXPECT_TRUE(look->m_bToolTipParams);
    }
}

// What a load decides: the look's and the global data's colours it writes.
std::vector<COLORREF> LoadedColours(const CKTVisualManager2007& l)
{
    // These values belong to the whole program and not to the look passed in, so the function has
    // to be called before another style is loaded.
    const KTGLOBAL_DATA& g = globalData;
    // Returned by value, so the list outlives the next load. Two lists are compared position by
    // position, so a new entry may go anywhere. The last two entries are button sizes cast to
    // COLORREF, which puts them under the same comparison.
    return {l.m_clrCaptionActiveStart, l.m_clrCaptionActiveFinish, l.m_clrCaptionInactiveStart,
            l.m_clrCaptionInactiveFinish, l.m_clrCaptionActiveText, l.m_clrCaptionInactiveText,
            l.m_clrCaptionActiveTitleText, l.m_clrCaptionInactiveTitleText, l.m_clrMainClientArea,
            l.m_clrDlgBackColor, l.m_clrDlgButtonsAreaColor, l.m_clrProgressNormal, l.m_clrMenuShadow,
            l.m_clrPressedBorder, l.m_clrFloatingFrame, l.m_clrHighlightGradientDark, l.m_clrHighlightGradientLight,
            l.m_clrHighlightDnGradientDark, l.m_clrHighlightDnGradientLight, l.m_clrHighlightCheckedGradientDark,
            l.m_clrHighlightCheckedGradientLight, l.m_ToolTipParams.fillColor, l.m_ToolTipParams.fillGradientColor,
            l.m_ToolTipParams.textColor, l.m_ToolTipParams.borderColor, g.clrBarText, g.clrBarFace,
            g.clrActiveCaption, g.clrInactiveCaption, g.clrCaptionText, g.clrInactiveCaptionText, g.clrBarShadow,
            g.clrBarDkShadow, g.clrBarLight, g.clrBarHilite, g.clrHilite, g.clrTextHilite,
            static_cast<COLORREF>(l.m_szSysBtn[0].cx), static_cast<COLORREF>(l.m_szSysBtn[1].cy)};
}

// Every colour of every description is written with three components; four
// numbers are rectangles only.
TEST_F(KTVisualManager2007AssetsTest, ColoursAreWrittenWithThreeComponents)
{
    for (int style = 0; style < kGeneratedStyles; ++style) {
        // Reads the description text straight from the resource, without a look, so this test sees
        // what is written and not what a load makes of it.
        CKTTagManager manager;
        ASSERT_TRUE(manager.LoadFromResource(CKTVisualManager2007::BuildStyleResourceName(style), "STYLE_XML"));
        int colours = 0;
        // Each entry pairs an attribute name with the amount of numbers in its list.
        for (const auto& [name, count] : look2007test::NumberLists(std::string(manager.GetBuffer()))) {
            if (count == 3) ++colours;
            // A colour written with a fourth component would turn up here under a name outside the
            // four rectangle names and fail.
            if (count == 4) {
                EXPECT_TRUE(name == "CORNERS" || name == "SIDES" || name == "INTERIOR" || name == "RECT")
                    << kGeneratedStyleNames[style] << " " << name;
            }
        }
        // Keeps the test from passing on nothing: if the scan found no lists, the name check above
        // would never run.
        EXPECT_GT(colours, 30) << kGeneratedStyleNames[style];
    }
}

// The caption and frame borders, the button backgrounds and the five icons
// of each style, drawn by their renderers at 96 and 144 DPI.
TEST_F(KTVisualManager2007AssetsTest, SkinsMatchTheirGoldens)
{
    // Draws one picture for each style and DPI, eight in all, each compared with its own golden.
    for (int style = 0; style < kGeneratedStyles; ++style) {
        for (int dpi : {96, 144}) {
            const double scale = dpi / 96.0;
            // Rounds to the nearest pixel, halves upwards. At 144 DPI px(4) is 6 and px(69),
            // 103.5, is 104. The cast cuts towards zero, so this holds for values from zero up,
            // which is what the layout below passes.
            auto px = [scale](int value) { return static_cast<int>(value * scale + 0.5); };
            // Loaded inside the DPI loop and before any scaling, because ScaleImages works on the
            // look's own renderers and not on copies.
            CKTVisualManager2007* look = Load(style);
            ASSERT_NE(look, nullptr);
            // These are the renderers drawn below, and a skin added to the picture belongs here
            // too. The icon lists are left out, as they are stretched into scaled cells instead.
            std::vector<CKTControlRenderer*> scaled{&look->m_ctrlMainBorderCaption, &look->m_ctrlMainBorderAppCaption,
                                                    &look->m_ctrlMainBorder, &look->m_ctrlMDIChildBorder,
                                                    &look->m_ctrlSysBtnBack[0]};
            // At 96 DPI the images are drawn as loaded, so that golden shows them without any
            // resampling by ScaleImages.
            if (scale != 1.0) {
                for (CKTControlRenderer* renderer : scaled) renderer->ScaleImages(scale);
            }
            // The height is passed negative, in the manner of a top-down bitmap, so row 0 is the
            // upper edge. The layout is written for 300 by 180 and becomes 450 by 270 at 144 DPI.
            PixelCanvas canvas(px(300), -px(180), kSkinBackground);
            // Declared after the canvas, so it is destroyed before the canvas whose DC it uses.
            DcOf dc(canvas.dc());
            // Captions: active and inactive, application caption frames 0 to 3.
            look->m_ctrlMainBorderCaption.Draw(dc.get(), CRect(px(4), px(4), px(144), px(34)), 0);
            look->m_ctrlMainBorderCaption.Draw(dc.get(), CRect(px(152), px(4), px(292), px(34)), 1);
            for (UINT frame = 0; frame < 4; ++frame) {
                // Frames start at 4, 76, 148 and 220 and are 68 wide, so 4 pixels stay free
                // between them and the last one ends at 288, inside the 300.
                const int left = px(4 + 72 * static_cast<int>(frame));
                // The right edge is the scaled left edge plus a scaled width, not a scaled right
                // edge, so rounding can't make one frame wider than the next.
                look->m_ctrlMainBorderAppCaption.Draw(dc.get(), CRect(left, px(40), left + px(68), px(70)), frame);
            }
            // Borders, frame only: main active and inactive, MDI child.
            look->m_ctrlMainBorder.DrawFrame(dc.get(), CRect(px(4), px(76), px(64), px(116)), 0);
            look->m_ctrlMainBorder.DrawFrame(dc.get(), CRect(px(70), px(76), px(130), px(116)), 1);
            look->m_ctrlMDIChildBorder.DrawFrame(dc.get(), CRect(px(136), px(76), px(196), px(116)), 0);
            // Button backgrounds, hot and pressed, with the close icon in its rows.
            for (int state = 0; state < 2; ++state) {
                // State 0 covers 204 to 230 and state 1 covers 234 to 260. The state is also the
                // frame number handed to Draw.
                const CRect button(px(204 + 30 * state), px(76), px(204 + 30 * state + 26), px(96));
                look->m_ctrlSysBtnBack[0].Draw(dc.get(), button, static_cast<UINT>(state));
            }
            // The five icons, each in its four rows.
            CKTToolBarImages* icons[] = {&look->m_SysBtnCloseImages[0], &look->m_SysBtnRestoreImages[0],
                                         &look->m_SysBtnMaximizeImages[0], &look->m_SysBtnMinimizeImages[0],
                                         &look->m_SysBtnHelpImages[0]};
            for (int icon = 0; icon < 5; ++icon) {
                const CSize size = icons[icon]->GetImageSize();
                for (int row = 0; row < 4; ++row) {
                    // Columns are 16 apart and rows 14 apart. The cell takes the icon's own size
                    // times the scale, so at 144 DPI it is about half as large again.
                    const CRect cell(CPoint(px(4 + 16 * icon), px(120 + 14 * row)), CSize(px(size.cx), px(size.cy)));
                    // The source stays in unscaled image pixels. Row 2 of an icon 10 high would be
                    // rows 20 to 30 of the strip.
                    const CRect source(0, row * size.cy, size.cx, (row + 1) * size.cy);
                    // The image index stays 0, and the source rectangle is what picks the state
                    // row.
                    icons[icon]->DrawInRect(dc->GetSafeHdc(), cell, 0, CKTToolBarImages::kStretch,
                                            CKTToolBarImages::kStretch, source);
                }
            }
            // Gives for example o2007_blue_96_skins. Style and DPI are both part of it, so no two
            // pictures share a golden.
            const std::string name = std::string("o2007_") + kGeneratedStyleNames[style] + "_" + std::to_string(dpi) + "_skins";
            const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/themes/golden/" + name + ".png";
            // Not fatal, so the remaining styles and sizes are still compared after a mismatch.
            EXPECT_TRUE(MatchesGolden(*marlevo::gdi::BitmapSurface(canvas.bitmap()), golden, kSkinTolerance, name));
        }
    }
}

// Blue, then silver: no skin or icon list holds a blue image, and every
// colour is the one a fresh silver load gives (the generated descriptions
// give every tag, so nothing is carried over).
TEST_F(KTVisualManager2007AssetsTest, AfterBlueThenSilverEverythingIsSilver)
{
    // Blue is loaded first so that the switch has skins and colours of another style to replace.
    CKTVisualManager2007* look = Load(CKTVisualManager2007::ColorStyleBlue);
    ASSERT_TRUE(look->m_bStyleLoaded);
    // Switches through the public call instead of the fixture's Load, since the change from one
    // style to the next is what is under test.
    ASSERT_TRUE(CKTVisualManager2007::SelectColorStyle(CKTVisualManager2007::ColorStyleSilver));
    // Fetched again, so that nothing below relies on the pointer from before the switch.
    look = look2007test::Current();
    ASSERT_TRUE(look->m_bStyleLoaded);
    // Taken before the fresh load further down, which writes the same global colours again.
    const std::vector<COLORREF> switched = LoadedColours(*look);
    for (const CKTControlRenderer* renderer : {&look->m_ctrlMainBorderCaption, &look->m_ctrlMainBorderAppCaption,
                                               &look->m_ctrlMainBorder, &look->m_ctrlMDIChildBorder,
                                               &look->m_ctrlSysBtnBack[0], &look->m_ctrlSysBtnBack[1]}) {
        // Searching backwards from position 0 can match only at the very start, so 0 means the
        // resource name begins with silver's prefix and any other name gives npos.
        EXPECT_EQ(std::string(renderer->GetParams().GetResourceName()).rfind("2007_4_", 0), 0u)
            << renderer->GetParams().GetResourceName();
    }
    // The reference comes from the same build of the look, so a colour left over from blue shows
    // up as a difference in the list.
    const std::vector<COLORREF> fresh = LoadedColours(*Load(CKTVisualManager2007::ColorStyleSilver));
    EXPECT_EQ(switched, fresh);
}

// The colours of the sections the look reads (menus, bars, edit and combo
// boxes, headers, popup windows, calculator) of every generated style reach
// the look as real colours, their brushes and pens are made, and the
// black style's telling colours are its own.
TEST_F(KTVisualManager2007AssetsTest, EveryStyleGivesTheColoursOfItsReadSections)
{
    for (int style = 0; style < kGeneratedStyles; ++style) {
        SCOPED_TRACE(kGeneratedStyleNames[style]);
        CKTVisualManager2007* l = Load(style);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(l->m_bStyleLoaded);
        // A failure names the style and the value but not the member, so the wrong one has to be
        // found by its colour. The context categories are sampled at entries 0 and 7, not checked
        // in full.
        for (COLORREF color :
             {l->m_clrMenuFace, l->m_clrMenuRarelyUsed, l->m_clrMenuBorder, l->m_clrMenuSeparator1,
              l->m_clrMenuSeparator2, l->m_clrMenuGroupText, l->m_clrHighlightBorder, l->m_clrMenuTextNormal,
              l->m_clrMenuTextHighlighted, l->m_clrMenuTextDisabled, l->m_clrToolbarFace, l->m_clrBarGradientLight,
              l->m_clrBarGradientDark, l->m_clrToolbarGradientLight, l->m_clrToolbarGradientDark,
              l->m_clrToolBarGradientMiddle, l->m_clrToolbarGradientVertLight, l->m_clrToolbarGradientVertDark,
              l->m_clrCustomizeButtonLight, l->m_clrCustomizeButtonDark, l->m_clrToolBarTextNormal,
              l->m_clrToolBarTextHighlighted, l->m_clrToolBarTextDisabled, l->m_clrToolbarBottomLine,
              l->m_clrMenuBarGradientLight, l->m_clrMenuBarGradientDark, l->m_clrMenuBarGradientVertLight,
              l->m_clrMenuBarGradientVertDark, l->m_clrMenuBarTextNormal, l->m_clrMenuBarTextHighlighted,
              l->m_clrMenuBarTextDisabled, l->m_clrStatusBarTextNormal, l->m_clrStatusBarTextDisabled,
              l->m_clrStatusBarTextExtendedDisabled, l->m_clrCaptionBarGradientLight, l->m_clrCaptionBarGradientDark,
              l->m_clrCaptionBarText, l->m_clrCaptionBarTextMessage, l->m_clrEditBorderNormal,
              l->m_clrEditBorderHighlighted, l->m_clrEditBorderDisabled, l->m_clrEditSelection,
              l->m_clrComboBorderNormal, l->m_clrComboBorderHighlighted, l->m_clrComboBorderDisabled,
              l->m_clrComboBorderPressed, l->m_clrComboSelection, l->m_clrComboBtnGradientStartNormal,
              l->m_clrComboBtnGradientFinishNormal, l->m_clrComboBtnBorderNormal,
              l->m_clrComboBtnGradientStartHighlighted, l->m_clrComboBtnGradientFinishHighlighted,
              l->m_clrComboBtnGradientStartDisabled, l->m_clrComboBtnGradientFinishDisabled,
              l->m_clrComboBtnGradientStartPressed, l->m_clrComboBtnGradientFinishPressed,
              l->m_clrComboBtnBorderHighlighted, l->m_clrComboBtnBorderPressed,
              l->m_clrHeaderNormalStart, l->m_clrHeaderNormalFinish, l->m_clrHeaderNormalBorder,
              l->m_clrHeaderTextNormal, l->m_clrHeaderHighlightedStart, l->m_clrHeaderHighlightedFinish,
              l->m_clrHeaderHighlightedBorder, l->m_clrHeaderTextHighlighted, l->m_clrHeaderPressedStart,
              l->m_clrHeaderPressedFinish, l->m_clrHeaderPressedBorder, l->m_clrHeaderTextPressed,
              l->m_clrPopupGradientLight, l->m_clrPopupGradientDark, l->m_clrCalculatorTextNumber,
              l->m_clrCalculatorTextExtended, l->m_clrCalculatorTextUser, l->m_clrTaskPaneGradientDark,
              l->m_clrTaskPaneGradientLight, l->m_clrTaskPaneGroupCaptionDark, l->m_clrTaskPaneGroupCaptionLight,
              l->m_clrTaskCaptionDarkHighlighted, l->m_clrTaskCaptionLightHighlighted, l->m_clrTaskCaptionTextNormal,
              l->m_clrTaskCaptionTextHighlighted, l->m_clrTaskPaneGroupCaptionSpecDark,
              l->m_clrTaskPaneGroupCaptionSpecLight, l->m_clrTaskSpecialCaptionDarkHighlighted,
              l->m_clrTaskSpecialCaptionLightHighlighted, l->m_clrTaskSpecialCaptionTextNormal,
              l->m_clrTaskSpecialCaptionTextHighlighted, l->m_clrTaskPaneGroupBorder, l->m_clrTabTextActive,
              l->m_clrTabTextInactive, l->m_clrTabTextHighlighted, l->m_clrTab3DFace, l->m_clrTab3DBlack,
              l->m_clrTab3DDark, l->m_clrTab3DDarkShadow, l->m_clrTab3DLight, l->m_clrTab3DHighlight,
              l->m_clrTab3DTextActive, l->m_clrTab3DTextInactive, l->m_clrTab3DTextHighlighted,
              l->m_clrTabFlatFace, l->m_clrTabFlatBlack, l->m_clrTabFlatDark, l->m_clrTabFlatDarkShadow,
              l->m_clrTabFlatLight, l->m_clrTabFlatHighlight, l->m_clrTabFlatTextActive,
              l->m_clrTabFlatTextInactive, l->m_clrTabFlatTextHighlighted, l->m_clrRibbonCategoryTextNormal,
              l->m_clrRibbonCategoryTextHighlighted, l->m_clrRibbonCategoryTextActive,
              l->m_clrRibbonCategoryTextDisabled, l->m_clrRibbonPanelText, l->m_clrRibbonPanelTextHighlighted,
              l->m_clrRibbonPanelCaptionText, l->m_clrRibbonPanelCaptionTextHighlighted, l->m_clrRibbonBtnTextNormal,
              l->m_clrRibbonBtnTextHighlighted, l->m_clrRibbonBtnTextDisabled, l->m_clrRibbonEdit,
              l->m_clrRibbonEditDisabled, l->m_clrRibbonEditHighlighted, l->m_clrRibbonEditPressed,
              l->m_clrRibbonEditBorder, l->m_clrRibbonEditBorderDisabled, l->m_clrRibbonEditBorderHighlighted,
              l->m_clrRibbonEditBorderPressed, l->m_clrRibbonEditSelection, l->m_clrRibbonComboBtnStart,
              l->m_clrRibbonComboBtnFinish, l->m_clrRibbonComboBtnBorder, l->m_clrRibbonComboBtnStartDisabled,
              l->m_clrRibbonComboBtnFinishDisabled, l->m_clrRibbonComboBtnBorderDisabled,
              l->m_clrRibbonComboBtnStartPressed, l->m_clrRibbonComboBtnFinishPressed,
              l->m_clrRibbonComboBtnBorderPressed, l->m_clrRibbonComboBtnStartHighlighted,
              l->m_clrRibbonComboBtnFinishHighlighted, l->m_clrRibbonComboBtnBorderHighlighted,
              l->m_clrRibbonMainBkgnd, l->m_clrRibbonKeyTipTextNormal, l->m_clrRibbonKeyTipTextDisabled,
              l->m_clrRibbonHyperlinkInactive, l->m_clrRibbonHyperlinkActive,
              l->m_clrRibbonStatusbarHyperlinkInactive, l->m_clrRibbonStatusbarHyperlinkActive,
              l->m_clrRibbonContextPanelText, l->m_clrRibbonContextPanelTextHighlighted,
              l->m_clrRibbonContextPanelCaptionText, l->m_clrRibbonContextPanelCaptionTextHighlighted,
              l->m_ctrlRibbonContextCategory[0].m_clrText, l->m_ctrlRibbonContextCategory[7].m_clrCaptionText,
              l->m_clrPlannerNcArea, l->m_clrPlannerNcLine, l->m_clrPlannerNcText, l->m_clrPlannerTodayCaption1Start,
              l->m_clrPlannerTodayBorder, l->m_clrGridHeaderNormalStart, l->m_clrGridHeaderPressedBorder,
              l->m_clrGridHeaderAllNormalBackStart, l->m_clrGridHeaderAllPressedSignFinish, l->m_clrGridLeftOffset,
              l->m_clrGridGroupLine, l->m_clrGridGroupSubLine, l->m_GridColors.evenColors.fillColor,
              l->m_clrOutlookCaptionTextNormal, l->m_clrOutlookPageTextNormal, l->m_clrOutlookPageTextHighlighted,
              l->m_clrOutlookPageTextPressed}) {
            // An entry still holding one of the markers means the style's sections gave that
            // member no colour.
            EXPECT_NE(color, CKTVisualManager2007::kNoColor);
            EXPECT_NE(color, CKTVisualManager2007::kDefaultColor);
            EXPECT_EQ(color >> 24, 0u);
        }
        // A style with a combo button image draws the button from it and
        // names none of its state colours; the disabled border then stays unset.
        EXPECT_EQ(l->m_clrComboBtnBorderDisabled == CKTVisualManager2007::kNoColor, l->m_ctrlComboBoxBtn.IsValid());
        // The element type is written out because the list mixes brushes and pens, whose pointers
        // have no common type the compiler could deduce.
        for (CGdiObject* object : std::initializer_list<CGdiObject*>{
                 &l->m_brMenuFace, &l->m_brMenuRarelyUsed, &l->m_penSeparator, &l->m_penMenuSeparator2,
                 &l->m_brMenuGroupBackground, &l->m_penHighlightBorder, &l->m_brToolbarFace, &l->m_brMenuConnector,
                 &l->m_penToolbarBottomLine, &l->m_penSeparatorDark, &l->m_penBarHilite, &l->m_penTaskPaneGroupBorder,
                 &l->m_penTabFlatInner[0], &l->m_penTabFlatInner[1], &l->m_penTabFlatOuter[0],
                 &l->m_penTabFlatOuter[1], &l->m_brRibbonMainBkgnd, &l->m_penGridSeparator, &l->m_penExpandBoxLight,
                 &l->m_penExpandBoxDark}) {
            // GetSafeHandle is null for an object that was never created, so this catches a colour
            // that was read without its brush or pen being made.
            EXPECT_NE(object->GetSafeHandle(), nullptr);
        }
        // Reads the colour back from the brush itself, which shows that it was built from this
        // load and not kept from the style before.
        EXPECT_EQ(themetest::BrushColorOf(l->m_brMenuRarelyUsed), l->m_clrMenuRarelyUsed);
        // The checks above would also pass if black were given another style's colours, so a few
        // of its values are fixed here by number.
        if (style == CKTVisualManager2007::ColorStyleBlack) {
            EXPECT_EQ(l->m_clrMenuBorder, RGB(145, 153, 164));
            EXPECT_EQ(l->m_clrToolbarGradientLight, RGB(205, 208, 213));
            EXPECT_EQ(l->m_clrToolbarGradientDark, RGB(148, 156, 166));
            EXPECT_EQ(l->m_clrStatusBarTextNormal, RGB(255, 255, 255));
            // The load has to reach the global data too, not just the look's own members.
            EXPECT_EQ(globalData.clrBarFace, RGB(235, 235, 235));
            EXPECT_EQ(l->m_clrMainClientArea, RGB(70, 70, 70));
            EXPECT_EQ(l->m_clrPopupGradientDark, RGB(189, 193, 200));
        }
    }
}
