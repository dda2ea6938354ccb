// The whole list of the flat ribbon look's images: with each generated
// colour style loaded, every skin and image list the look's readers fill
// (its own and the 2007 look's that its reading takes) has its image, with
// at least the frames the drawing indexes, and the parts meant to take the
// ribbon accent hold the hue the look recolours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "Look2010TestSupport.h"
#include "SkinFixtures.h"
#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/themes/KTVisualManager2010.h"

using look2010test::MakeCurrent2010;
using marlevo::testkit::PixelOf;

namespace assetlist2010 {

using Style = CKTVisualManager2010::Office2010Style;
const struct {
    Style style;
    const char* name;
} kListStyles[] = {{CKTVisualManager2010::Office2010_Blue, "blue"},
                   {CKTVisualManager2010::Office2010_Silver, "silver"},
                   {CKTVisualManager2010::Office2010_Black, "black"}};
constexpr COLORREF kAccentHue = RGB(0, 0, 192);

int ListFramesOf(const CKTControlRenderer& renderer)
{
    const int height = renderer.GetParams().m_rectImage.Height();
    BITMAP bitmap{};
    HBITMAP well = renderer.GetImages().GetImageWell();
    if (height <= 0 || well == nullptr || GetObject(well, sizeof bitmap, &bitmap) != int(sizeof bitmap)) return 0;
    return std::abs(bitmap.bmHeight) / height;
}

// Pixels of exactly the accent hue in one frame drawn at its own size.
int AccentPixels(CKTControlRenderer& skin, UINT frame)
{
    const CSize size = skin.GetParams().m_rectImage.Size();
    const auto canvas = skintest::Painted([&](CDC* dc) { skin.Draw(dc, CRect(CPoint(0, 0), size), frame); },
                                          size.cx, size.cy, 0xFFFFFFFFu);
    return canvas->count(PixelOf(kAccentHue));
}

class KTVisualManager2010AssetListTest : public look2010test::Look2010Test {
protected:
    void SetUp() override
    {
        Look2010Test::SetUp();
        UseModule(MarlevoResources_look2010app());
    }
};

}  // namespace assetlist2010
using namespace assetlist2010;

TEST_F(KTVisualManager2010AssetListTest, EveryImageTheReadersNameExistsWithItsFrames)
{
    for (const auto& generated : kListStyles) {
        SCOPED_TRACE(generated.name);
        CKTVisualManager2010* look = MakeCurrent2010(generated.style, RUNTIME_CLASS(CKTVisualManager2010));
        ASSERT_NE(look, nullptr);
        ASSERT_TRUE(look->m_bStyleLoaded);

        // The 2007 look's skins: every one is named and found but the
        // two-part panel backs, which the flat reading leaves out, and the
        // parts the styles leave to the looks' own drawing (a dialog's
        // border, the ribbon combo box's button, the close button's own back).
        const std::set<const CKTControlRenderer*> leftOut{
            &look->m_ctrlRibbonPanelBackTop, &look->m_ctrlRibbonPanelBackBottom, &look->m_ctrlDialogBorder,
            &look->m_ctrlRibbonComboBoxBtn, &look->m_ctrlSysBtnBackClose[0], &look->m_ctrlSysBtnBackClose[1]};
        const std::set<const CKTControlRenderer*> tinted{&look->m_ctrlMainButtonTinted,
                                                         &look->m_ctrlBackstageButtonTinted,
                                                         &look->m_ctrlBackstageViewButtonTinted};
        std::vector<CKTControlRenderer*> all = look->AllRenderers();
        for (CKTControlRenderer* own : look->StyleRenderers2010()) all.push_back(own);
        int unnamed = 0;
        for (CKTControlRenderer*& renderer : all) {
            if (tinted.count(renderer) != 0) continue;
            const CString image = renderer->GetParams().GetResourceName();
            if (leftOut.count(renderer) != 0) {
                EXPECT_TRUE(image.IsEmpty()) << image;
                continue;
            }
            if (image.IsEmpty()) ++unnamed;
            EXPECT_TRUE(renderer->IsValid()) << (image.IsEmpty() ? CString("(unnamed)") : image) << " at "
                                             << (&renderer - all.data());
        }
        EXPECT_EQ(unnamed, 0);
        for (CKTToolBarImages* images : look->AllStyleImageLists()) EXPECT_GT(images->GetCount(), 0);
        for (CKTToolBarImages* images : look->ScaledImageLists()) EXPECT_GT(images->GetCount(), 0);
        EXPECT_GE(look->m_RibbonMinimizeIcons.GetCount(), 2) << "expanded and minimised";

        // The frames the drawing indexes.
        const struct {
            const char* name;
            CKTControlRenderer* skin;
            int frames;
        } skins[] = {
            {"application button", &look->m_ctrlRibbonBtnMain, 4},
            {"category tab", &look->m_ctrlRibbonCategoryTab, 3},
            {"panel back", &look->m_ctrlRibbonPanelBack, 2},
            {"tab frame", &look->m_ctrlRibbonTabFrame, 1},
            {"group separator", &look->m_ctrlRibbonGroupSeparator, 1},
            {"backstage area", &look->m_ctrlBackstagePanelBack, 1},
            {"backstage command", &look->m_ctrlBackstageButton, 3},
            {"backstage page", &look->m_ctrlBackstageViewButton, 3},
            {"backstage push", &look->m_ctrlBackstagePushButton, 7},
            {"group member", &look->m_ctrlRibbonBtnGroupS, 5},
            {"grouped split command", &look->m_ctrlRibbonBtnGroupMenuF[0], 7},
            {"grouped split menu", &look->m_ctrlRibbonBtnGroupMenuL[1], 7},
            {"split horizontal command", &look->m_ctrlRibbonBtnMenuH[0], 6},
            {"split horizontal menu", &look->m_ctrlRibbonBtnMenuH[1], 6},
            {"split vertical command", &look->m_ctrlRibbonBtnMenuV[0], 6},
            {"split vertical menu", &look->m_ctrlRibbonBtnMenuV[1], 6},
        };
        for (const auto& skin : skins) EXPECT_GE(ListFramesOf(*skin.skin), skin.frames) << skin.name;
        for (int color = 1; color <= CKTVisualManager2007::kContextCategoryCount; ++color) {
            SCOPED_TRACE(::testing::Message() << "context colour " << color);
            CKTVisualManager2010::CContextCategoryStyle2010& record = look->GetContextCategoryStyle2010(color);
            EXPECT_GE(ListFramesOf(record.m_ctrlTabGlow), 1);
            EXPECT_GE(ListFramesOf(record.m_ctrlSeparator), 1);
            EXPECT_GE(ListFramesOf(record.m_ctrlPanelBack), 2);
            EXPECT_GE(ListFramesOf(look->GetContextCategoryStyle(color).m_ctrlTab), 3);
        }

        // The accent's parts: the application button's resting face and
        // the backstage buttons' pressed faces.
        EXPECT_GT(AccentPixels(look->m_ctrlRibbonBtnMain, 0), 100);
        EXPECT_GT(AccentPixels(look->m_ctrlBackstageButton, 1), 100);
        EXPECT_GT(AccentPixels(look->m_ctrlBackstageViewButton, 1), 100);
    }
}
