// The generated colour styles' ribbon artwork: every ribbon skin and image
// list the RIBBON section names is an image of each style, with at least
// the frames the ribbon drawing asks for; the aqua style leaves out exactly
// the images it is known to lack, and the colour "none" has its caption only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Look2007TestSupport.h"
#include "toolkit/graphics/KTControlRenderer.h"
#include "toolkit/themes/KTVisualManager2007.h"

namespace ribbonassets2007test {

// Gives 0 for a missing bitmap or when GetObject does not fill the whole structure, so a frame
// count built on it fails the minimum check instead of using stale numbers. The absolute value
// lets a negative height count too.
int StripHeight(HBITMAP bitmap)
{
    BITMAP description{};
    if (bitmap == nullptr || GetObject(bitmap, sizeof description, &description) != int(sizeof description)) return 0;
    return std::abs(description.bmHeight);
}

// The frames of a skin are stacked in one strip, so the strip's height over one image's height is
// the count: a strip 135 high with images 45 high has 3. The division drops a partial last frame,
// and an empty image rectangle gives 0 rather than a division by zero.
int FramesOf(const CKTControlRenderer& renderer)
{
    const int height = renderer.GetParams().m_rectImage.Height();
    return height > 0 ? StripHeight(renderer.GetImages().GetImageWell()) / height : 0;
}

// Adds nothing to the base fixture; it only gives these tests a suite name of their own.
class KTVisualManager2007RibbonAssetsTest : public look2007test::Look2007AppStylesTest {};

// One pass for each of the styles 0 to 3, with the same table checked against each. The ASSERTs on
// loading stop the test early, because a style that is not loaded would fail every row below.
TEST_F(KTVisualManager2007RibbonAssetsTest, EveryRibbonSkinExistsWithTheFramesItsDrawingAsksFor)
{
    for (int style = 0; style < 4; ++style) {
        SCOPED_TRACE(style);
        CKTVisualManager2007* l = Load(style);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(l->m_bStyleLoaded);
        const bool aqua = style == CKTVisualManager2007::ColorStyleAqua;
        // The table is rebuilt in each pass because its pointers lead into the manager Load
        // returned for this style.
        const struct {
            const char* name;
            CKTControlRenderer* skin;
            // The highest frame index the drawing uses, plus one. The command part of a grouped
            // split button is drawn with frames up to 6, so its skin needs 7; the launcher's
            // disabled frame is 3, so it needs 4.
            int frames;
            // Set for the skins the aqua style does not have. For aqua such a row demands that the
            // skin is absent, so an image turning up there fails the test as well.
            bool notInAqua;
        } skins[] = {
            {"category back", &l->m_ctrlRibbonCategoryBack, 1, false},
            {"tab", &l->m_ctrlRibbonCategoryTab, 5, false},
            {"tab separator", &l->m_ctrlRibbonCategoryTabSep, 1, true},
            {"page left", &l->m_ctrlRibbonBtnPage[0], 3, false},
            {"page right", &l->m_ctrlRibbonBtnPage[1], 3, false},
            {"panel top", &l->m_ctrlRibbonPanelBackTop, 2, false},
            {"panel bottom", &l->m_ctrlRibbonPanelBackBottom, 2, false},
            {"context panel top", &l->m_ctrlRibbonContextPanelBackTop, 2, false},
            {"context panel bottom", &l->m_ctrlRibbonContextPanelBackBottom, 2, false},
            {"context separator", &l->m_ctrlRibbonContextSeparator, 1, false},
            {"launcher", &l->m_ctrlRibbonBtnLaunch, 4, true},
            {"quick access panel", &l->m_ctrlRibbonPanelQAT, 1, true},
            {"group S", &l->m_ctrlRibbonBtnGroupS, 5, false},
            {"group F", &l->m_ctrlRibbonBtnGroupF, 5, false},
            {"group M", &l->m_ctrlRibbonBtnGroupM, 5, false},
            {"group L", &l->m_ctrlRibbonBtnGroupL, 5, false},
            {"group menu F command", &l->m_ctrlRibbonBtnGroupMenuF[0], 7, false},
            {"group menu F menu", &l->m_ctrlRibbonBtnGroupMenuF[1], 7, false},
            {"group menu M command", &l->m_ctrlRibbonBtnGroupMenuM[0], 7, false},
            {"group menu M menu", &l->m_ctrlRibbonBtnGroupMenuM[1], 7, false},
            {"group menu L command", &l->m_ctrlRibbonBtnGroupMenuL[0], 7, false},
            {"group menu L menu", &l->m_ctrlRibbonBtnGroupMenuL[1], 7, false},
            {"normal small", &l->m_ctrlRibbonBtnNormal[0], 4, false},
            {"normal big", &l->m_ctrlRibbonBtnNormal[1], 4, false},
            {"menu H command", &l->m_ctrlRibbonBtnMenuH[0], 6, false},
            {"menu H menu", &l->m_ctrlRibbonBtnMenuH[1], 6, false},
            {"menu V command", &l->m_ctrlRibbonBtnMenuV[0], 6, false},
            {"menu V menu", &l->m_ctrlRibbonBtnMenuV[1], 6, false},
            {"default", &l->m_ctrlRibbonBtnDefault, 4, false},
            {"default icon", &l->m_ctrlRibbonBtnDefaultIcon, 1, true},
            {"default on the toolbar", &l->m_ctrlRibbonBtnDefaultQAT, 3, true},
            {"palette top", &l->m_ctrlRibbonBtnPalette[0], 4, false},
            {"palette middle", &l->m_ctrlRibbonBtnPalette[1], 4, false},
            {"palette bottom", &l->m_ctrlRibbonBtnPalette[2], 4, false},
            {"application button", &l->m_ctrlRibbonBtnMain, 3, false},
            {"menu back", &l->m_ctrlRibbonPanelMain, 1, true},
            {"menu border", &l->m_ctrlRibbonPanelMainBorder, 1, true},
            {"menu button", &l->m_ctrlRibbonBtnPanelMain, 2, false},
            {"caption backdrop", &l->m_ctrlRibbonCaptionQA, 2, false},
            {"caption backdrop on glass", &l->m_ctrlRibbonCaptionQAGlass, 2, false},
            {"border of the toolbar menu", &l->m_ctrlRibbonBorderQAT, 1, true},
            {"border of mini toolbars", &l->m_ctrlRibbonBorderFloaty, 1, false},
            {"border of panel popups", &l->m_ctrlRibbonBorderPanel, 1, false},
            {"status pane", &l->m_ctrlRibbonBtnStatusPane, 2, false},
            {"thumb", &l->m_ctrlRibbonSliderThumb, 4, false},
            {"thumb H", &l->m_ctrlRibbonSliderThumbA[0], 4, false},
            {"thumb T", &l->m_ctrlRibbonSliderThumbA[1], 4, false},
            {"thumb R", &l->m_ctrlRibbonSliderThumbA[2], 4, false},
            {"thumb V", &l->m_ctrlRibbonSliderThumbA[3], 4, false},
            {"thumb L", &l->m_ctrlRibbonSliderThumbA[4], 4, false},
            {"zoom plus", &l->m_ctrlRibbonSliderBtnPlus, 4, false},
            {"zoom minus", &l->m_ctrlRibbonSliderBtnMinus, 4, false},
            {"key tip", &l->m_ctrlRibbonKeyTip, 1, false},
        };
        for (const auto& s : skins) {
            const bool present = !(aqua && s.notInAqua);
            // IsValid returns a BOOL, so both sides are brought to bool before they are compared.
            // The check works in both directions: a missing skin and an unexpected one both fail.
            EXPECT_EQ(s.skin->IsValid() != FALSE, present) << s.name;
            if (present) {
                // A minimum only: a strip may hold more frames than the drawing asks for. Absent
                // skins are skipped because they have no strip to count.
                EXPECT_GE(FramesOf(*s.skin), s.frames) << s.name;
            }
        }
        // Aqua has no quick access skin, so it reads the plain icon instead.
        EXPECT_EQ(l->m_ctrlRibbonBtnDefaultQATIcon.IsValid() != FALSE, aqua);
        for (int record = 0; record < CKTVisualManager2007::kContextCategoryCount; ++record) {
            SCOPED_TRACE(record);
            const auto& c = l->m_ctrlRibbonContextCategory[record];
            // The last record is the colour "none". It must have its caption but neither tab, back
            // nor default button, so the frame counts below are taken for the other records only.
            const bool none = record == CKTVisualManager2007::kContextCategoryCount - 1;
            EXPECT_TRUE(c.m_ctrlCaption.IsValid());
            EXPECT_EQ(c.m_ctrlTab.IsValid() != FALSE, !none);
            EXPECT_EQ(c.m_ctrlBack.IsValid() != FALSE, !none);
            EXPECT_EQ(c.m_ctrlBtnDefault.IsValid() != FALSE, !none);
            if (!none) {
                // The same minimums as the ordinary tab and default button in the table above: a
                // tab needs 5 frames and a default button 4.
                EXPECT_GE(FramesOf(c.m_ctrlTab), 5);
                EXPECT_GE(FramesOf(c.m_ctrlBtnDefault), 4);
            }
        }
        // The disabled icon is index 3 and is used only when the list has four images; with three,
        // a disabled launcher falls back to image 0.
        EXPECT_GE(l->m_RibbonBtnLaunchIcon.GetCount(), 4) << "the disabled launcher's icon";
        // Exactly two, the enabled image and the disabled one: the drawing picks index 0 or 1 and
        // nothing else.
        EXPECT_EQ(l->m_RibbonBtnDefaultImage.GetCount(), 2);
        EXPECT_TRUE(l->m_RibbonPanelSeparatorImages.IsValid());
        // The size of one frame, not of the strip, and the same in all four styles.
        EXPECT_EQ(l->m_ctrlRibbonBtnMain.GetParams().m_rectImage.Size(), CSize(45, 45));
    }
}

}  // namespace ribbonassets2007test
