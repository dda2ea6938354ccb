// The skinned look as an object: its drawing gate, colour-style selection
// and loading, the reset before each load, the context-category records
// and what survives the look.
#include <gtest/gtest.h>

#include <string>

#include "LookGallery.h"
#include "Look2007TestSupport.h"
#include "ThemeTestSupport.h"
#include "platform/gdi/ObjectTable.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTCleanUpHooks.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/themes/KTLookInstall.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTVisualManager2007.h"

using look2007test::Current;
using look2007test::Look2007Test;
using look2007test::MakeCurrent;

namespace {

using KTVisualManager2007Test = Look2007Test;

constexpr int kStyleBlue = CKTVisualManager2007::ColorStyleBlue;
constexpr int kStyleBlack = CKTVisualManager2007::ColorStyleBlack;
constexpr int kStyleAqua = CKTVisualManager2007::ColorStyleAqua;
constexpr int kStyleSilver = CKTVisualManager2007::ColorStyleSilver;

}  // namespace

TEST_F(KTVisualManager2007Test, IsCreatableByNameAndStartsUnloaded)
{
    CRuntimeClass* found = CRuntimeClass::FromName("CKTVisualManager2007");
    ASSERT_EQ(found, RUNTIME_CLASS(CKTVisualManager2007));
    EXPECT_TRUE(found->IsDerivedFrom(RUNTIME_CLASS(CKTVisualManager2003)));
    CKTVisualManager2007 look(TRUE);
    EXPECT_FALSE(look.m_bStyleLoaded);
    EXPECT_FALSE(look.CanDrawSkins());
    EXPECT_EQ(look.m_szSysBtn[0], CSize(0, 0));
    EXPECT_EQ(look.m_szRibbonImageOffset, CSize(0, -1));
    EXPECT_TRUE(look.m_bScenicPanelText);
    EXPECT_EQ(look.m_pCaptionWnd, nullptr);
    EXPECT_EQ(look.m_ToolTipParams, CKTToolTipParams());
    EXPECT_EQ(look.m_clrTab3DFace, CKTVisualManager2007::kDefaultColor);
    EXPECT_EQ(look.m_clrRibbonMainBkgnd, CKTVisualManager2007::kDefaultColor);
    // Colours a reset leaves alone start unset before the first load.
    for (COLORREF color : {look.m_clrCaptionActiveText, look.m_clrCaptionActiveTitleText, look.m_clrMainClientArea,
                           look.m_clrMenuTextNormal, look.m_clrRibbonPanelText}) {
        EXPECT_EQ(color, CKTVisualManager2007::kNoColor);
    }
    EXPECT_TRUE(look.m_SysBtnCloseImages[1].IsAutoScale());
    EXPECT_TRUE(look.m_ctrlRibbonSliderThumbA[4].GetImages().IsAutoScale());
    EXPECT_FALSE(look.m_ToolBarGripperImages.IsAutoScale());
    // The grid record: every colour unset, every angle 90, the flag on.
    EXPECT_EQ(look.m_GridColors, CKTGridColorData());
    EXPECT_EQ(look.m_GridColors.dataBarColors, CKTGridColorData::ColorData());
    EXPECT_EQ(look.m_GridColors.gridParts[4].gradientAngle, 90);
    EXPECT_TRUE(look.m_GridColors.gridFlag);
    for (COLORREF color : {look.m_GridColors.colorScaleLow, look.m_GridColors.colorScaleMiddle,
                           look.m_GridColors.colorScaleHigh, look.m_GridColors.selectionLineColor}) {
        EXPECT_EQ(color, CKTGridColorData::kNoColor);
    }
}

// Depth 8, 16 and 32 bits, each high-contrast scheme, style loaded or not.
TEST_F(KTVisualManager2007Test, TheGateNeedsColourDepthNoHighContrastAndALoadedStyle)
{
    enum Contrast { kNone, kWhite, kStyleBlack };
    for (int depth : {8, 16, 32}) {
        for (Contrast contrast : {kNone, kWhite, kStyleBlack}) {
            themetest::UseDistinctColors();
            themetest::UseScreen(96, depth);
            if (contrast == kWhite) themetest::UseHighContrast();
            if (contrast == kStyleBlack) themetest::UseBlackHighContrast();
            CKTVisualManager2007::FreeStyleResources();
            CKTVisualManager2007* look = MakeCurrent();
            ASSERT_NE(look, nullptr);
            const bool display = depth > 8 && contrast == kNone;
            EXPECT_EQ(look->m_bStyleLoaded != FALSE, display) << depth << " " << contrast;
            for (BOOL loaded : {FALSE, TRUE}) {
                look->m_bStyleLoaded = loaded;
                EXPECT_EQ(look->CanDrawSkins() != FALSE, display && loaded) << depth << " " << contrast << " " << loaded;
            }
        }
    }
}

TEST_F(KTVisualManager2007Test, NamesOfDescriptionsAndImages)
{
    const struct {
        int style;
        const char* name;
    } cases[] = {{kStyleBlue, "BLUE_IDX_RUD_OFFICE2007_STYLE"},
                 {kStyleBlack, "BLACK_IDX_RUD_OFFICE2007_STYLE"},
                 {kStyleAqua, "AQUA_IDX_RUD_OFFICE2007_STYLE"},
                 {kStyleSilver, "SILVER_IDX_RUD_OFFICE2007_STYLE"},
                 {4, "IDX_RUD_OFFICE2007_STYLE"},
                 {-1, "IDX_RUD_OFFICE2007_STYLE"}};
    for (const auto& c : cases) EXPECT_EQ(std::string(CKTVisualManager2007::BuildStyleResourceName(c.style)), c.name);
    EXPECT_EQ(std::string(CKTVisualManager2007::MakeStyleResourceName("MAINBRD")), "MAINBRD");
    CKTVisualManager2007::m_strImagePrefix = "2007_3_";
    EXPECT_EQ(std::string(CKTVisualManager2007::MakeStyleResourceName("MAINBRD")), "2007_3_MAINBRD");
}

// The selection script: each step's result, the style, the loads so far.
TEST_F(KTVisualManager2007Test, SelectionStoresWhileInactiveAndLoadsOnceWhileActive)
{
    // Another look is current: the style is only stored.
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2003));
    CKTVisualManager::Current();
    EXPECT_TRUE(CKTVisualManager2007::SelectColorStyle(kStyleBlack));
    EXPECT_EQ(CKTVisualManager2007::GetColorStyle(), kStyleBlack);
    EXPECT_EQ(CKTVisualManager2007::m_hStyleModule, nullptr);
    EXPECT_EQ(CCountingLook2007::s_loads, 0);

    // Activation loads the stored style, once.
    CKTVisualManager2007* look = MakeCurrent();
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->m_bStyleLoaded);
    EXPECT_EQ(CCountingLook2007::s_loads, 1);
    EXPECT_EQ(CKTVisualManager2007::m_hStyleModule, MarlevoResources_look2007test());
    EXPECT_EQ(std::string(CKTVisualManager2007::m_strImagePrefix), "T3_");

    const struct {
        int style;
        BOOL result;
        int styleAfter;
        int loadsAfter;
        const char* prefixAfter;
    } script[] = {
        {kStyleBlack, TRUE, kStyleBlack, 1, "T3_"},    // the same style with its module known: nothing
        {kStyleSilver, TRUE, kStyleSilver, 2, "T4_"},  // another style: one load
        {4, FALSE, kStyleSilver, 2, "T4_"},       // no such description: nothing changes
        {kStyleAqua, FALSE, kStyleSilver, 2, "T4_"},   // the module lacks it
        {kStyleBlue, TRUE, kStyleBlue, 3, "T2_"},
    };
    for (const auto& step : script) {
        EXPECT_EQ(CKTVisualManager2007::SelectColorStyle(step.style), step.result) << step.style;
        EXPECT_EQ(CKTVisualManager2007::GetColorStyle(), step.styleAfter) << step.style;
        EXPECT_EQ(CCountingLook2007::s_loads, step.loadsAfter) << step.style;
        EXPECT_EQ(std::string(CKTVisualManager2007::m_strImagePrefix), step.prefixAfter) << step.style;
        EXPECT_TRUE(Current()->m_bStyleLoaded) << step.style;
    }
}

TEST_F(KTVisualManager2007Test, ASwitchToAnotherLookAndBackKeepsTheColourStyle)
{
    CKTVisualManager2007::SelectColorStyle(kStyleSilver);
    MakeCurrent();
    EXPECT_EQ(CKTVisualManager2007::GetColorStyle(), kStyleSilver);
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2003));
    CKTVisualManager::Current();
    EXPECT_EQ(CKTVisualManager2007::GetColorStyle(), kStyleSilver);
    EXPECT_EQ(CKTVisualManager2007::m_hStyleModule, nullptr);
    CKTVisualManager2007* look = MakeCurrent();
    EXPECT_EQ(CKTVisualManager2007::GetColorStyle(), kStyleSilver);
    EXPECT_EQ(std::string(CKTVisualManager2007::m_strImagePrefix), "T4_");
    EXPECT_TRUE(look->m_bStyleLoaded);
}

TEST_F(KTVisualManager2007Test, ASystemColourChangeSelectsTheStyleAgainAndRemakesTheLook)
{
    CKTVisualManager2007::SelectColorStyle(kStyleBlack);
    CKTVisualManager2007* before = MakeCurrent();
    ASSERT_NE(before, nullptr);
    KTLooksOnSysColorChange();
    auto* after = dynamic_cast<CKTVisualManager2007*>(CKTVisualManager::Current());
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(CKTVisualManager2007::GetColorStyle(), kStyleBlack);
    EXPECT_TRUE(after->m_bStyleLoaded);
    EXPECT_EQ(std::string(CKTVisualManager2007::m_strImagePrefix), "T3_");
}

TEST_F(KTVisualManager2007Test, TheGlobalDataTellsTheLooksOfASystemColourChange)
{
    KTInstallLooks();
    ASSERT_NE(KTGetLookColorChangeHandler(), nullptr);
    CKTVisualManager2007::SelectColorStyle(kStyleBlack);
    ASSERT_NE(MakeCurrent(), nullptr);
    const int loads = CCountingLook2007::s_loads;
    globalData.OnSysColorChange();
    auto* after = dynamic_cast<CKTVisualManager2007*>(CKTVisualManager::Current());
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(CKTVisualManager2007::GetColorStyle(), kStyleBlack);
    EXPECT_TRUE(after->m_bStyleLoaded);
    EXPECT_EQ(CCountingLook2007::s_loads, loads + 1) << "the look made again loads its style once";
    EXPECT_EQ(std::string(CKTVisualManager2007::m_strImagePrefix), "T3_");
    // Without a stored look class no look is made again.
    CKTVisualManager::SetDefaultManager(nullptr);
    CKTVisualManager::DestroyCurrent(FALSE);
    globalData.OnSysColorChange();
    EXPECT_EQ(CCountingLook2007::s_loads, loads + 1);
    EXPECT_EQ(CKTVisualManager::CurrentOrNull(), nullptr);
}

TEST_F(KTVisualManager2007Test, TheExitCleanUpForgetsTheStyleModule)
{
    KTInstallLooks();
    CKTVisualManager2007::SelectColorStyle(kStyleBlack);
    MakeCurrent();
    ASSERT_NE(CKTVisualManager2007::m_hStyleModule, nullptr);
    ASSERT_NE(KTGetCleanUpHooks().freeLook2007StyleResources, nullptr);
    KTGetCleanUpHooks().freeLook2007StyleResources();
    EXPECT_EQ(CKTVisualManager2007::m_hStyleModule, nullptr);
    EXPECT_EQ(CKTVisualManager2007::GetColorStyle(), kStyleBlue);
    EXPECT_TRUE(CKTVisualManager2007::m_strImagePrefix.IsEmpty());
}

// Each outcome of a load from the module of faulty descriptions, and from
// displays the look does not load on.
TEST_F(KTVisualManager2007Test, LoadOutcomes)
{
    const struct {
        const char* name;
        int style;
        int depth;
        bool highContrast;
        bool loaded;
    } cases[] = {
        {"no STYLE root", kStyleBlue, 32, false, false},
        {"NUMBER 2008", kStyleBlack, 32, false, false},
        {"no VERSION: read whole", kStyleSilver, 32, false, true},
        {"missing resource", kStyleAqua, 32, false, false},
        {"8 bits per pixel", kStyleSilver, 8, false, false},
        {"high contrast", kStyleSilver, 32, true, false},
    };
    for (const auto& c : cases) {
        themetest::UseDistinctColors();
        themetest::UseScreen(96, c.depth);
        if (c.highContrast) themetest::UseHighContrast();
        CKTVisualManager::SetDefaultManager(nullptr);
        CKTVisualManager2007::FreeStyleResources();
        CKTVisualManager2007::SelectColorStyle(c.style);
        UseModule(MarlevoResources_look2007bad());
        CKTTagManager::s_themeBaseColor = RGB(1, 1, 1);
        CKTTagManager::s_themeTargetColor = RGB(2, 2, 2);
        CKTVisualManager2007* look = MakeCurrent();
        ASSERT_NE(look, nullptr) << c.name;
        EXPECT_EQ(look->m_bStyleLoaded != FALSE, c.loaded) << c.name;
        // The descriptions' bar face reaches the global data only from a load.
        EXPECT_EQ(globalData.clrBarFace == RGB(200, 201, 202), c.loaded) << c.name;
        EXPECT_EQ(AfxGetResourceHandle(), MarlevoResources_look2007bad()) << c.name;
        // The shift colours are off after every load, whatever it found.
        if (c.depth > 8 && !c.highContrast) {
            EXPECT_EQ(CKTTagManager::s_themeBaseColor, COLORREF(-1)) << c.name;
            EXPECT_EQ(CKTTagManager::s_themeTargetColor, COLORREF(-1)) << c.name;
        }
        CKTTagManager::s_themeBaseColor = CKTTagManager::s_themeTargetColor = COLORREF(-1);
        UseModule(MarlevoResources_look2007test());
    }
}

TEST_F(KTVisualManager2007Test, TheStyleModuleIsTheCurrentResourceModuleOnlyDuringTheLoad)
{
    // The descriptions live in the test module; the current module is
    // another one when the style is switched.
    CKTVisualManager2007::SelectColorStyle(kStyleBlack);
    CKTVisualManager2007* look = MakeCurrent();
    UseModule(MarlevoResources_look2007bad());
    look->UpdateColors();
    EXPECT_TRUE(look->m_bStyleLoaded);
    EXPECT_TRUE(look->m_ctrlMainBorder.IsValid());
    EXPECT_EQ(AfxGetResourceHandle(), MarlevoResources_look2007bad());
}

TEST_F(KTVisualManager2007Test, ContextColoursMapToTheirRecords)
{
    CKTVisualManager2007 look(TRUE);
    const struct {
        int color;
        int record;
    } cases[] = {{0, 7}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {-1, 7}, {8, 7}, {1000, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(&look.GetContextCategoryStyle(c.color), &look.m_ctrlRibbonContextCategory[c.record]) << c.color;
    }
}

TEST_F(KTVisualManager2007Test, DestroyingTheLookKeepsTheStyleAndUntintsTheMenuGlyphs)
{
    CKTVisualManager2007::SelectColorStyle(kStyleSilver);
    MakeCurrent();
    CMenuGlyphs::BuildVariant(CMenuGlyphs::kBlack, RGB(200, 0, 0));
    ASSERT_EQ(CMenuGlyphs::VariantColor(CMenuGlyphs::kBlack), RGB(200, 0, 0));
    CKTVisualManager::SetDefaultManager(nullptr);
    CKTVisualManager::DestroyCurrent(FALSE);
    EXPECT_EQ(CKTVisualManager2007::GetColorStyle(), kStyleSilver);
    EXPECT_EQ(CKTVisualManager2007::m_hStyleModule, nullptr);
    EXPECT_EQ(CMenuGlyphs::VariantColor(CMenuGlyphs::kBlack), RGB(0, 0, 0));
}

TEST_F(KTVisualManager2007Test, PlannerViewStateIsKept)
{
    CKTVisualManager2007 look(TRUE);
    look.SetPlannerViewState(3, 1);
    EXPECT_EQ(look.m_nPlannerViewMode, 3);
    EXPECT_EQ(look.m_nPlannerViewFlag, 1);
}

// Blue, then silver: no skin or image list holds a blue image, and every
// colour is the one a fresh silver load gives, except the colours the reset
// leaves alone whose tags silver lacks.
TEST_F(KTVisualManager2007Test, AResetDropsEveryBlueImage)
{
    CKTVisualManager2007::SelectColorStyle(kStyleBlue);
    CKTVisualManager2007* look = MakeCurrent();
    ASSERT_TRUE(look->m_ctrlMainBorder.IsValid());
    ASSERT_TRUE(look->m_SysBtnCloseImages[0].IsValid());
    look->m_cacheRibbonCategoryBack.Cache(CSize(8, 8), look->m_ctrlMainBorder);
    CKTVisualManager2007::SelectColorStyle(kStyleSilver);
    look = Current();
    EXPECT_FALSE(look->m_ctrlMainBorder.IsValid());
    EXPECT_FALSE(look->m_ctrlMainBorderCaption.IsValid());
    EXPECT_FALSE(look->m_ctrlSysBtnBack[0].IsValid());
    EXPECT_FALSE(look->m_SysBtnCloseImages[0].IsValid());
    EXPECT_EQ(look->m_cacheRibbonCategoryBack.GetCount(), 0);
    // Carried over from blue: silver has no TextCenter, ActiveTitleText or MainClientArea.
    EXPECT_TRUE(look->m_bCaptionTextCenter);
    EXPECT_EQ(look->m_clrCaptionActiveTitleText, RGB(174, 209, 255));
    EXPECT_EQ(look->m_clrMainClientArea, RGB(164, 195, 235));
    EXPECT_EQ(look->m_brMainClientArea.GetSafeHandle(), nullptr);
    EXPECT_EQ(globalData.clrBarFace, RGB(238, 238, 244));
}

// Repeated refreshes and switches through the base, gradient and skinned
// looks in the four styles leave no GDI object behind.
TEST_F(KTVisualManager2007Test, RefreshesAndSwitchesLeakNoGdiObject)
{
    constexpr int kRounds = 50;
    CRuntimeClass* const looks[] = {RUNTIME_CLASS(CKTVisualManager), RUNTIME_CLASS(CKTVisualManager2003),
                                    RUNTIME_CLASS(CKTVisualManager2007)};
    const auto switchRound = [&looks](int round) {
        for (CRuntimeClass* kind : looks) {
            CKTVisualManager::SetDefaultManager(kind);
            CKTVisualManager* look = CKTVisualManager::Current();
            if (kind != RUNTIME_CLASS(CKTVisualManager2007)) continue;
            CKTVisualManager2007::SelectColorStyle(round % 4);
            look->UpdateColors();
            look->UpdateColors();
        }
        CKTVisualManager::SetDefaultManager(looks[0]);
        CKTVisualManager::Current();
    };
    // A first pass through all four styles makes what is made once per
    // process (fonts and images kept by the global data), whichever test ran
    // before; only what later passes leave behind is a leak.
    for (int round = 0; round < 4; ++round) switchRound(round);
    const size_t live = marlevo::gdi::ObjectTable::instance().liveCount();
    for (int round = 0; round < kRounds; ++round) {
        switchRound(round);
        ASSERT_EQ(marlevo::gdi::ObjectTable::instance().liveCount(), live) << "round " << round;
    }
}

// With the gate closed (no style, 8 bits per pixel, high contrast) the look
// paints every gallery cell exactly as the gradient look's goldens show it,
// but the tab buttons' border: a pushed or hot one is framed in every case
// (TabWindowsTest.TabButtonBorderFramedInEveryCase).
TEST_F(KTVisualManager2007Test, WithTheGateClosedTheGalleryIsTheGradientLooks)
{
    const struct {
        const char* profile;
        void (*apply)();
    } profiles[] = {
        {"none96", [] { themetest::UseLookColors(RGB(255, 255, 255), RGB(240, 240, 240), RGB(160, 160, 160), RGB(0, 120, 215)); }},
        {"hc_black", themetest::UseBlackHighContrast},
        {"bpp8", [] { themetest::RestoreSystem(); themetest::UseScreen(96, 8); }},
    };
    // Aqua is missing from this module: no style loads.
    UseModule(MarlevoResources_look2007bad());
    CKTVisualManager2007::SelectColorStyle(kStyleAqua);
    for (const auto& profile : profiles) {
        profile.apply();
        CKTVisualManager2007 look(TRUE);
        look.UpdateColors();
        ASSERT_FALSE(look.CanDrawSkins()) << profile.profile;
        for (const LookGalleryCell& cell : LookGalleryCells()) {
            if (std::string(cell.name).rfind("tab_button_border", 0) == 0) continue;
            const CRect rect(CPoint(0, 0), globalUtils.ScaleSizeForWindow(cell.size, nullptr));
            marlevo::testkit::PixelCanvas canvas(rect.Width(), -rect.Height(), 0xFF808080u);
            themetest::DcOf dc(canvas.dc());
            cell.draw(look, dc.get(), rect);
            const std::string name = std::string("o2003_") + profile.profile + "_" + cell.name;
            const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/themes/golden/" + name + ".png";
            EXPECT_TRUE(marlevo::testkit::MatchesGolden(*marlevo::gdi::BitmapSurface(canvas.bitmap()), golden, 0, name));
        }
    }
}
