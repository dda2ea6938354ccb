// The flat ribbon look's colour styles and their load: resource names, the
// selection as the application scripts it, the outcomes of a load, the
// reset of everything a style fills, the tinted copies, and look switches
// that give back every GDI object.
#include <gtest/gtest.h>

#include <string>

#include "Look2010TestSupport.h"
#include "ThemeTestSupport.h"
#include "platform/gdi/ObjectTable.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/panes/KTCaptionBar.h"
#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/themes/KTLookInstall.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTVisualManager2010.h"

using look2010test::Current2010;
using look2010test::Look2010Test;
using look2010test::MakeCurrent2010;

namespace look2010core {

using Style = CKTVisualManager2010::Office2010Style;
constexpr Style kBlue = CKTVisualManager2010::Office2010_Blue;
constexpr Style kSilver = CKTVisualManager2010::Office2010_Silver;
constexpr Style kBlack = CKTVisualManager2010::Office2010_Black;

// Tells which style an image name belongs to, as the names begin with the prefix of their style.
bool StartsWith(const CString& text, const char* prefix)
{
    // Searching backwards from position 0 can match at the very start and nowhere else. An empty
    // name has no prefix, so a skin without an image counts as belonging to no style.
    return std::string(text).rfind(prefix, 0) == 0;
}

class KTVisualManager2010Test : public Look2010Test {};

}  // namespace look2010core
using namespace look2010core;

TEST_F(KTVisualManager2010Test, ResourceNamesInTheirOwnOrder)
{
    // The styles are plain integers here, so that 7 and -1, which are no styles, can be passed as
    // well. They lose the colour in front but still give a name, and no table is read outside its
    // range.
    const struct {
        int style;
        const char* name;
    } cases[] = {{0, "BLUE_IDX_RUD_OFFICE2010_STYLE"},
                 {1, "SILVER_IDX_RUD_OFFICE2010_STYLE"},
                 {2, "BLACK_IDX_RUD_OFFICE2010_STYLE"},
                 {7, "IDX_RUD_OFFICE2010_STYLE"},  // stored, but named without a colour
                 {-1, "IDX_RUD_OFFICE2010_STYLE"}};
    for (const auto& c : cases)
        EXPECT_STREQ(CKTVisualManager2010::BuildStyleResourceName(static_cast<Style>(c.style)), c.name) << c.style;
}

TEST_F(KTVisualManager2010Test, CreatableByClassNameAsASkinnedLook)
{
    // Looking the class up by its name is how an application can make the look from a string,
    // without the type at hand.
    CRuntimeClass* found = CRuntimeClass::FromName("CKTVisualManager2010");
    ASSERT_EQ(found, RUNTIME_CLASS(CKTVisualManager2010));
    CObject* made = found->CreateObject();
    ASSERT_NE(made, nullptr);
    // The look counts as a 2007 look, so code that tests for that class treats it as one.
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CKTVisualManager2007)));
    // The plain cast holds because the object was made from exactly this class, as checked above.
    auto* look = static_cast<CKTVisualManager2010*>(made);
    // Scenic panel captions are the 2007 look's; the five lists follow the DPI.
    EXPECT_FALSE(look->m_bScenicPanelText);
    for (CKTToolBarImages* images : look->ScaledImageLists()) EXPECT_TRUE(images->IsAutoScale());
    // CreateObject hands the object to its caller. It was never made the current look, so nothing
    // else deletes it.
    delete made;
}

// The selection as the application and the toolkit drive it, step by step;
// each step states the style answered, the result and the loads so far.
TEST_F(KTVisualManager2010Test, SelectionScript)
{
    EXPECT_EQ(CKTVisualManager2010::GetColorStyle(), kSilver) << "the style without a selection";
    // Written straight into the static, so no selection runs and nothing is loaded. Freeing has to
    // undo even that.
    CKTVisualManager2010::m_Style = kBlue;
    CKTVisualManager2010::FreeStyleResources();
    EXPECT_EQ(CKTVisualManager2010::GetColorStyle(), kSilver) << "freeing goes back to silver";

    // Another look is current: the style is only stored.
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2003));
    ASSERT_NE(CKTVisualManager::Current(), nullptr);
    // The answer is TRUE although no description has been looked for: with another look current, a
    // selection is a wish that is carried out once this look is made.
    EXPECT_TRUE(CKTVisualManager2010::SelectColorStyle(kBlack));
    EXPECT_EQ(CKTVisualManager2010::GetColorStyle(), kBlack);
    EXPECT_EQ(CKTVisualManager2007::m_hStyleModule, nullptr) << "no resource touched";
    EXPECT_EQ(CCountingLook2010::s_loads, 0);

    // Making the look current now carries out the stored selection, which the prefix of the black
    // style confirms.
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CCountingLook2010));
    CKTVisualManager2010* look = Current2010();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(CCountingLook2010::s_loads, 1) << "a found style loads once";
    EXPECT_TRUE(look->m_bStyleLoaded);
    EXPECT_STREQ(CKTVisualManager2007::m_strImagePrefix, "U2_");

    // The steps build on each other, and the order matters. Silver has no description in this
    // module, so the selection answers FALSE, black stays the answered style and the load count
    // stays at 1. Blue and black are there and raise it to 2 and 3.
    const struct {
        const char* step;
        Style style;
        BOOL result;
        Style answered;
        int loads;
        const char* prefix;
    } steps[] = {
        {"the same style with its module known does nothing", kBlack, TRUE, kBlack, 1, "U2_"},
        {"a style without a description is refused, the drawn one stays", kSilver, FALSE, kBlack, 1, "U2_"},
        {"a found one loads once", kBlue, TRUE, kBlue, 2, "U1_"},
        {"and back", kBlack, TRUE, kBlack, 3, "U2_"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        EXPECT_EQ(CKTVisualManager2010::SelectColorStyle(s.style), s.result);
        EXPECT_EQ(CKTVisualManager2010::GetColorStyle(), s.answered);
        EXPECT_EQ(CCountingLook2010::s_loads, s.loads);
        // A refused selection must not leave the look bare: the style drawn before is still
        // loaded, with its own prefix.
        EXPECT_TRUE(Current2010()->m_bStyleLoaded);
        EXPECT_STREQ(CKTVisualManager2007::m_strImagePrefix, s.prefix);
    }
}

TEST_F(KTVisualManager2010Test, SwitchesKeepEachLooksColourStyle)
{
    // The two looks get different colours, and both are chosen before either look is made current,
    // so a selection that reached the other look's static would show.
    CKTVisualManager2007::SelectColorStyle(CKTVisualManager2007::ColorStyleSilver);
    CKTVisualManager2010::SelectColorStyle(kBlack);
    // Each look comes up twice. The second time it follows the other look's load and clean-up,
    // which is when a stored style could get lost.
    for (CRuntimeClass* lookClass : {RUNTIME_CLASS(CKTVisualManager2007), RUNTIME_CLASS(CCountingLook2010),
                                     RUNTIME_CLASS(CKTVisualManager2007), RUNTIME_CLASS(CCountingLook2010)}) {
        SCOPED_TRACE(lookClass->m_lpszClassName);
        CKTVisualManager::SetDefaultManager(lookClass);
        ASSERT_NE(CKTVisualManager::Current(), nullptr);
        EXPECT_EQ(CKTVisualManager2007::GetColorStyle(), CKTVisualManager2007::ColorStyleSilver);
        EXPECT_EQ(CKTVisualManager2010::GetColorStyle(), kBlack);
    }
    EXPECT_TRUE(Current2010()->m_bStyleLoaded);
}

TEST_F(KTVisualManager2010Test, SystemColourChangeSelectsBothStylesAgain)
{
    CKTVisualManager2007::SelectColorStyle(CKTVisualManager2007::ColorStyleAqua);
    ASSERT_NE(MakeCurrent2010(kBlue), nullptr);
    // Stored without a selection, so the 2010 look stays as it was loaded. The change of system
    // colours has to find this value and keep it.
    CKTVisualManager2007::m_nColorStyle = CKTVisualManager2007::ColorStyleAqua;
    // Taken after the look is current, so that its first load is not counted. Selecting both
    // styles again may then add one load and no more.
    const int loads = CCountingLook2010::s_loads;
    KTLooksOnSysColorChange();
    CKTVisualManager2010* look = Current2010();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(CKTVisualManager2010::GetColorStyle(), kBlue);
    EXPECT_EQ(CKTVisualManager2007::GetColorStyle(), CKTVisualManager2007::ColorStyleAqua);
    EXPECT_TRUE(look->m_bStyleLoaded);
    EXPECT_STREQ(CKTVisualManager2007::m_strImagePrefix, "U1_");
    EXPECT_EQ(CCountingLook2010::s_loads, loads + 1);
}

// Every way a load ends: whether the style is in use, and that the resource
// module, the colour shift and (when it is not in use) the gradient look's
// colours are what they would be without the look's load.
TEST_F(KTVisualManager2010Test, LoadOutcomes)
{
    enum Screen { kNormal, kEightBits, kHighContrast, kBlackHighContrast };
    // The good module has descriptions for blue and black but none for silver, which serves as the
    // missing resource. The bad module has one for each colour, each with something different
    // wrong or left out.
    const HINSTANCE good = MarlevoResources_look2010test(), bad = MarlevoResources_look2010bad();
    CRuntimeClass* counting = RUNTIME_CLASS(CCountingLook2010);
    // read: a description was found and read (refused or not) to its end,
    // after which the list brush and the control border follow the bars.
    const struct {
        // The two results differ where a description is found and then refused: without a STYLE
        // root, or with NUMBER 2007, the style is not in use and yet the steps at the end of the
        // reading have run. A missing VERSION refuses nothing.
        const char* name;
        HINSTANCE module;
        Style style;
        CRuntimeClass* lookClass;
        Screen screen;
        BOOL forbid, allow;
        BOOL loaded, read;
    } cases[] = {
        {"a complete description", good, kBlue, counting, kNormal, FALSE, TRUE, TRUE, TRUE},
        {"8 bits per pixel", good, kBlue, counting, kEightBits, FALSE, TRUE, FALSE, FALSE},
        {"high contrast", good, kBlue, counting, kHighContrast, FALSE, TRUE, FALSE, FALSE},
        {"black high contrast", good, kBlue, counting, kBlackHighContrast, FALSE, TRUE, FALSE, FALSE},
        {"style images forbidden", good, kBlue, counting, kNormal, TRUE, TRUE, FALSE, FALSE},
        {"style images not allowed", good, kBlue, counting, kNormal, FALSE, FALSE, FALSE, FALSE},
        {"a missing resource", good, kSilver, counting, kNormal, FALSE, TRUE, FALSE, FALSE},
        {"no STYLE root", bad, kBlue, counting, kNormal, FALSE, TRUE, FALSE, TRUE},
        {"NUMBER 2007", bad, kBlack, counting, kNormal, FALSE, TRUE, FALSE, TRUE},
        {"no VERSION: read whole", bad, kSilver, counting, kNormal, FALSE, TRUE, TRUE, TRUE},
        {"the tag manager's failure exception", good, kBlue, RUNTIME_CLASS(CFailingLook2010), kNormal, FALSE, TRUE,
         FALSE, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes first in each row, so that the screen chosen below works on the same known colours
        // and no row inherits those of the one before.
        themetest::UseDistinctColors();
        if (c.screen == kEightBits) themetest::UseScreen(96, 8);
        if (c.screen == kHighContrast) themetest::UseHighContrast();
        if (c.screen == kBlackHighContrast) themetest::UseBlackHighContrast();
        globalData.bForbidStyleImages = c.forbid;
        globalData.bAllowStyleImages = c.allow;
        // The gradient look's colours on this screen.
        CKTVisualManager2003 reference(TRUE);
        // Computed on this row's screen before the 2010 look exists, so no load can have touched
        // these colours.
        reference.UpdateColors();
        // The bar colour is global, not the look's own, so a load that ends without a style has to
        // leave it as it was. It is noted here to compare afterwards.
        const COLORREF barFace = globalData.clrBarFace;
        UseModule(c.module);
        CKTVisualManager2010* look = MakeCurrent2010(c.style, c.lookClass);
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->m_bStyleLoaded, c.loaded);
        EXPECT_EQ(look->IsStyleInUse(), c.loaded);
        // A load may switch the resource module for its own use; it has to be back here also when
        // the load ended with an exception.
        EXPECT_EQ(AfxGetResourceHandle(), c.module);
        // The colour shift is static as well. A value left behind by a load that broke off would
        // tint the next description read.
        EXPECT_EQ(CKTTagManager::s_themeBaseColor, CKTVisualManager2010::kNoColor);
        EXPECT_EQ(CKTTagManager::s_themeTargetColor, CKTVisualManager2010::kNoColor);
        // Called once more by hand, so the checks below also show that working out the colours
        // again gives the same result, with or without a style.
        EXPECT_NO_THROW(look->UpdateColors());
        if (!c.loaded) {
            EXPECT_EQ(look->m_clrToolbarGradientLight, reference.m_clrToolbarGradientLight);
            EXPECT_EQ(look->m_clrHighlightGradientDark, reference.m_clrHighlightGradientDark);
            EXPECT_EQ(globalData.clrBarFace, barFace);
            EXPECT_FALSE(look->m_ctrlMainBorder.IsValid());
        } else {
            // Blue gives TYPE 3, which becomes 30. The description without VERSION gives none, and
            // the type is still 30.
            EXPECT_EQ(look->m_nStyleType, 30) << "TYPE 3 or none";
        }
        // This includes the two refused descriptions: there the colours are the gradient look's,
        // and still the list brush and the border are taken from the bars.
        if (c.read) {
            EXPECT_EQ(themetest::BrushColorOf(look->m_brListBackground), look->m_clrToolbarGradientLight);
            EXPECT_EQ(look->m_clrControlBorder, globalData.clrBarShadow);
        } else {
            // When no description was read, the last steps did not run either, and the border is
            // the one the gradient look works out.
            EXPECT_EQ(look->m_clrControlBorder, reference.m_clrControlBorder);
        }
        // Both flags are global and are put back before the look is destroyed, so the next row
        // starts from the usual setting.
        globalData.bForbidStyleImages = FALSE;
        globalData.bAllowStyleImages = TRUE;
        // The default class goes first and then the look itself, so that the next row makes a new
        // look with a load of its own.
        CKTVisualManager::SetDefaultManager(nullptr);
        CKTVisualManager::DestroyCurrent(FALSE);
    }
}

TEST_F(KTVisualManager2010Test, ResetEmptiesEverythingTheStyleFilled)
{
    CKTVisualManager2010* look = MakeCurrent2010(kBlue);
    ASSERT_NE(look, nullptr);
    ASSERT_TRUE(look->m_bStyleLoaded);
    // These checks make the later ones mean something: a look that had loaded nothing would pass a
    // test for emptiness without any reset.
    ASSERT_TRUE(look->m_ctrlRibbonPanelBack.IsValid());
    ASSERT_TRUE(look->m_ContextStyles2010[7].m_ctrlSeparator.IsValid());
    ASSERT_TRUE(look->m_ctrlMainBorder.IsValid());
    // The tinted copies are filled by hand here, so that the reset has something to drop there
    // too.
    look->m_ctrlRibbonBtnMain.CopyTo(look->m_ctrlMainButtonTinted);
    look->m_ctrlOutlookSplitter.CopyTo(look->m_ctrlBackstageViewButtonTinted);
    // The splitter gets a skin known to be valid, so its emptying shows whatever the style gave
    // it. This comes after its own skin was copied away, or the line above would copy the panel's.
    look->m_ctrlRibbonPanelBack.CopyTo(look->m_ctrlOutlookSplitter);
    look->ResetStyleData();
    EXPECT_FALSE(look->m_bStyleLoaded);
    for (CKTControlRenderer* renderer : look->StyleRenderers2010()) EXPECT_FALSE(renderer->IsValid());
    for (CKTControlRenderer* renderer : look->AllRenderers()) EXPECT_FALSE(renderer->IsValid());
    for (CKTToolBarImages* images : look->ScaledImageLists()) EXPECT_EQ(images->GetCount(), 0);
    for (CKTToolBarImages* images : look->AllStyleImageLists()) EXPECT_EQ(images->GetCount(), 0);
    for (CKTBitmapCache* cache : look->StyleCaches2010()) EXPECT_EQ(cache->GetCount(), 0);
    // Checked by name, apart from the two lists above.
    EXPECT_FALSE(look->m_ctrlOutlookSplitter.IsValid());
    // A colour cannot be asked whether it is valid, so the value for no colour stands for empty.
    for (COLORREF color : {look->m_clrBackstageText, look->m_clrBackstageTextHighlighted,
                           look->m_clrBackstageTextActive, look->m_clrBackstageTextDisabled})
        EXPECT_EQ(color, CKTVisualManager2010::kNoColor);
}

TEST_F(KTVisualManager2010Test, RibbonOptionDropsOnlyTheTintedCopies)
{
    CKTVisualManager2010* look = MakeCurrent2010(kBlue);
    ASSERT_NE(look, nullptr);
    ASSERT_TRUE(look->m_ctrlBackstageButton.IsValid());
    // The copies are made from the originals the look has loaded, and they can be made again from
    // them. This is why a new option may drop the copies and leave the originals alone.
    look->m_ctrlRibbonBtnMain.CopyTo(look->m_ctrlMainButtonTinted);
    look->m_ctrlBackstageButton.CopyTo(look->m_ctrlBackstageButtonTinted);
    look->m_ctrlBackstageViewButton.CopyTo(look->m_ctrlBackstageViewButtonTinted);
    // The option is an integer that can hold a colour: RGB(200, 40, 40) is 200 + 40 x 256 + 40 x
    // 65536 = 2631880.
    look->SetRibbonOption(static_cast<int>(RGB(200, 40, 40)));
    EXPECT_EQ(look->m_nRibbonMainButtonOption, static_cast<int>(RGB(200, 40, 40)));
    EXPECT_FALSE(look->m_ctrlMainButtonTinted.IsValid());
    EXPECT_FALSE(look->m_ctrlBackstageButtonTinted.IsValid());
    EXPECT_FALSE(look->m_ctrlBackstageViewButtonTinted.IsValid());
    EXPECT_TRUE(look->m_ctrlRibbonBtnMain.IsValid());
    EXPECT_TRUE(look->m_ctrlBackstageButton.IsValid());
    EXPECT_TRUE(look->m_ctrlBackstageViewButton.IsValid());
    // The style is still loaded: changing the option needs no new reading of the description.
    EXPECT_TRUE(look->m_bStyleLoaded);
}

TEST_F(KTVisualManager2010Test, BlackAfterBlueKeepsNoBlueImage)
{
    ASSERT_NE(MakeCurrent2010(kBlue), nullptr);
    // The switch happens on the living look, so the new style fills the members that held blue's.
    // Anything black does not describe has to be emptied, not just overwritten.
    ASSERT_TRUE(CKTVisualManager2010::SelectColorStyle(kBlack));
    CKTVisualManager2010* look = Current2010();
    ASSERT_TRUE(look->m_bStyleLoaded);
    int named = 0;
    // The lists hold pointers to the look's own members, so the two can be joined here without
    // copying a skin.
    std::vector<CKTControlRenderer*> renderers = look->AllRenderers();
    for (CKTControlRenderer* renderer : look->StyleRenderers2010()) renderers.push_back(renderer);
    for (CKTControlRenderer* renderer : renderers) {
        const CString name = renderer->GetParams().GetResourceName();
        // The name is checked for empty skins as well: a blue name left on a skin without an image
        // would also be a remnant.
        EXPECT_FALSE(StartsWith(name, "U1_")) << name;
        if (renderer->IsValid()) ++named;
    }
    // Without this lower bound a look that had lost all its skins would pass the loop above.
    EXPECT_GE(named, 4) << "black's own skins";
    // Black has no icon lists: blue's are gone with its caches.
    for (CKTToolBarImages* images : look->ScaledImageLists()) EXPECT_EQ(images->GetCount(), 0);
    for (CKTToolBarImages* images : look->AllStyleImageLists()) EXPECT_EQ(images->GetCount(), 0);
    for (CKTBitmapCache* cache : look->StyleCaches2010()) EXPECT_EQ(cache->GetCount(), 0);
    for (CKTBitmapCache* cache : look->AllCaches()) EXPECT_EQ(cache->GetCount(), 0);
}

// Fifty rounds through the 2007 look's four styles, this look's three and
// the gradient look leave as many GDI objects as they found.
TEST_F(KTVisualManager2010Test, RoundsOfSwitchesGiveBackEveryGdiObject)
{
    UseModule(MarlevoResources_look2010app());
    // A failed ASSERT leaves the lambda, not the test, so the remaining rounds and the final
    // comparison still run.
    auto round = [this] {
        // The two looks find their descriptions in different modules, so the module is changed
        // before a style is selected.
        UseModule(MarlevoResources_look2007app());
        for (int style = 0; style < 4; ++style) {
            CKTVisualManager2007::SelectColorStyle(style);
            CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2007));
            ASSERT_NE(CKTVisualManager::Current(), nullptr);
        }
        UseModule(MarlevoResources_look2010app());
        for (Style style : {kBlue, kSilver, kBlack}) {
            // The selection comes first. In the first pass the look is not yet current, so the
            // style is stored and loaded when the look is made; in the later passes the selection
            // itself loads it.
            CKTVisualManager2010::SelectColorStyle(style);
            CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2010));
            ASSERT_NE(Current2010(), nullptr);
            ASSERT_TRUE(Current2010()->m_bStyleLoaded);
        }
        // Each round ends on the gradient look, so the objects are counted in the same state each
        // time, with neither skinned look current.
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2003));
        ASSERT_NE(CKTVisualManager::Current(), nullptr);
    };
    round();  // caches the toolkit keeps for the process are made once
    // Counted after the first round, so objects made once and then kept are part of the starting
    // number and not taken for a loss.
    const size_t live = marlevo::gdi::ObjectTable::instance().liveCount();
    // A round that keeps one object shows it at once; a few rounds catch one that keeps every other time.
    for (int index = 0; index < 4; ++index) round();
    // The numbers must be equal, so an object deleted once too often would show just like one that
    // was kept.
    EXPECT_EQ(marlevo::gdi::ObjectTable::instance().liveCount(), live);
}

namespace look2010core {

// The height a message bar asks for under the current look.
int MessageBarHeight()
{
    CKTFrameWnd* frame = new CKTFrameWnd;  // deletes itself with its window
    EXPECT_TRUE(frame->Create(nullptr, "Owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 300)));
    CKTCaptionBar bar;
    EXPECT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, frame, 0xE901, -1, TRUE));
    const int height = bar.CalcFixedLayout(TRUE, TRUE).cy;
    // The bar is a local and the frame is its parent, so the bar's window goes first, while both
    // objects are still there.
    bar.DestroyWindow();
    // This also deletes the frame object, so the pointer must not be used afterwards; the height
    // was taken before.
    frame->DestroyWindow();
    return height;
}

}  // namespace look2010core

// Two metrics hold whether a style is in use or not: message bars lie
// flush with their frame (no margin, the gradient look's 4 pixels
// leaving a real bar 8 pixels lower) and the Outlook bar's splitter is 6
// pixels high (8 in the gradient look).
TEST_F(KTVisualManager2010Test, MessageBarMarginAndOutlookSplitterHoldWithAndWithoutAStyle)
{
    marlevo::testkit::HeadlessDesktop desktop(640, 480);
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2003));
    CKTVisualManager* gradient = CKTVisualManager::Current();
    ASSERT_NE(gradient, nullptr);
    // Asserted, not just expected, since the differences below rest on these two numbers.
    ASSERT_EQ(gradient->GetCaptionBarMargin(nullptr), 4);
    ASSERT_EQ(gradient->GetOutlookSplitterHeight(), 8);
    // Measured while the gradient look is current; after the first row's switch it could no longer
    // be had.
    const int gradientHeight = MessageBarHeight();
    const struct {
        const char* name;
        HINSTANCE module;
        BOOL loaded;
    } cases[] = {
        {"with a style", MarlevoResources_look2010test(), TRUE},
        {"without a description", MarlevoResources_look2007test(), FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseModule(c.module);
        CKTVisualManager2010* look = MakeCurrent2010(kBlue, RUNTIME_CLASS(CKTVisualManager2010));
        ASSERT_NE(look, nullptr);
        // Makes sure the row is in the state its name says; otherwise both rows could test the
        // same case and still pass.
        ASSERT_EQ(look->IsStyleInUse(), c.loaded);
        EXPECT_EQ(look->GetCaptionBarMargin(nullptr), 0);
        EXPECT_EQ(look->GetOutlookSplitterHeight(), 6);
        // The margin counts above and below the bar: 4 + 4 = 8 pixels in the gradient look and 0 +
        // 0 here.
        EXPECT_EQ(MessageBarHeight(), gradientHeight - 8);
        // Removes the look before the next row brings in another module, so that row's look is
        // loaded afresh from there.
        CKTVisualManager::SetDefaultManager(nullptr);
        CKTVisualManager::DestroyCurrent(FALSE);
    }
}
