// The 2012 studio look's colour model: the accent table, the colours of
// each style with a dark and a light accent, the second accent, the system
// accent's changes, the answers outside normal colour mode and many look
// switches in a row.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/registry/Registry.h"
#include "platform/testkit/PixelCanvas.h"

#include "ThemeTestSupport.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTLookInstall.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace kt_visual_manager_vs2012_test {

using marlevo::testkit::PixelCanvas;
using themetest::ColorAt;
using themetest::DcOf;
using Look = CKTVisualManagerVS2012;

namespace {

// Also the expected answer for accent types without a colour of their own, such as 42 and -2 in
// the table test, and the value that TearDown puts back.
constexpr COLORREF kDefaultAccent = RGB(0, 122, 204);
// The light accent of these tests. Several expectations are chosen by comparing a row's accent
// with this constant, so a row with another light accent needs those comparisons extended too.
constexpr COLORREF kYellow = RGB(255, 255, 0);

// Tests in the modern system colours that leave the look's class-wide
// settings as they found them.
class KTVisualManagerVS2012Test : public themetest::ModernColorsTest {
protected:
    // The look's settings are static members and globalData is shared, so a style or accent chosen
    // in one test would otherwise still hold in the next. COLORREF(-1) stands for no colour, both
    // for the second accent and for the colorization colour. The look's own settings go back
    // before the base fixture restores the system colours.
    void TearDown() override
    {
        Look::m_Style = Look::VS2012_Light;
        Look::m_AccentColorType = 0;
        Look::m_clrAccent = kDefaultAccent;
        Look::m_AccentColorType2 = Look::kKeepAccent;
        Look::m_clrAccent2 = COLORREF(-1);
        globalData.clrDwmColorization = COLORREF(-1);
        themetest::ModernColorsTest::TearDown();
    }
    // A look of the style with a fixed accent.
    static void Choose(Look::VS2012Style style, COLORREF accent)
    {
        // Call this before constructing a Look, because the constructor works its colours out from
        // these statics. kKeepAccent makes the look take m_clrAccent as assigned here;
        // GetAccentColor(kKeepAccent) would answer with the default blue instead, as the accent
        // table test shows.
        Look::m_Style = style;
        Look::m_AccentColorType = Look::kKeepAccent;
        Look::m_clrAccent = accent;
    }
};

// Gives the expected shades of the yellow rows. Those rows therefore test which ratio the look
// applies (0.1, 0.05 or 0.5) and not the arithmetic of DarkenColor itself.
COLORREF Darker(COLORREF color, double ratio) { return CKTDrawManager::DarkenColor(color, ratio, FALSE); }

// Serves the trace messages; a style that is neither Light nor Dark reads as "blue".
const char* StyleName(Look::VS2012Style style)
{
    return style == Look::VS2012_Light ? "light" : style == Look::VS2012_Dark ? "dark" : "blue";
}

}  // namespace

TEST_F(KTVisualManagerVS2012Test, TheAccentTable)
{
    // Types 0 to 9 have fixed colours, and 42, -2 and kKeepAccent fall back to the colour of type
    // 0. Type -1 is left out because its answer depends on the desktop, so it is checked
    // separately below.
    const std::pair<int, COLORREF> fixed[] = {
        {0, RGB(0, 122, 204)},  {1, RGB(160, 80, 0)},   {2, RGB(51, 153, 51)},  {3, RGB(137, 164, 48)},
        {4, RGB(216, 0, 115)},  {5, RGB(247, 99, 12)},  {6, RGB(223, 76, 165)}, {7, RGB(162, 0, 255)},
        {8, RGB(229, 20, 0)},   {9, RGB(3, 131, 135)},  {42, kDefaultAccent},   {-2, kDefaultAccent},
        {Look::kKeepAccent, kDefaultAccent},
    };
    for (const auto& [type, color] : fixed) EXPECT_EQ(Look::GetAccentColor(type), color) << type;
    // -1: the desktop's colorization colour when there is one...
    globalData.clrDwmColorization = RGB(12, 34, 56);
    EXPECT_EQ(Look::GetAccentColor(-1), RGB(12, 34, 56));
    // ...else what the global data falls back to (the system highlight here).
    globalData.ResetAccentColors();
    // The first check ties the accent to the global data's own answer, the second pins the actual
    // value, so a wrong fallback shows even when both functions agree on it.
    EXPECT_EQ(Look::GetAccentColor(-1), globalData.GetDwmColorizationColor());
    EXPECT_EQ(Look::GetAccentColor(-1), RGB(0, 120, 215));
}

// Light, Dark and Blue with the default accent (dark) and a light one.
TEST_F(KTVisualManagerVS2012Test, TheColoursByStyleAndAccent)
{
    // The first two members choose the look, the rest are what it must produce. The rows are
    // filled by position and nearly all members are COLORREFs, so two swapped values still
    // compile; keep the order of the rows and of this struct in step.
    struct Row {
        Look::VS2012Style style;
        COLORREF accent;
        COLORREF hilight, light, text;  // the accent's shades
        COLORREF selected, selectedText, highlightText;
        COLORREF face, barText, shadow, darkShadow, barLight, barHighlight;
    };
    // With the default accent, Light and Blue brighten it for the highlight, RGB(0, 170, 255), and
    // darken it for text, RGB(0, 91, 153); Dark swaps these two. With yellow all three styles use
    // the same darkened shades, and the style shows in the selection, text and bar colours.
    const Row rows[] = {
        {Look::VS2012_Light, kDefaultAccent, RGB(0, 170, 255), RGB(0, 140, 234), RGB(0, 91, 153),
         CKTDrawManager::ColorWithLightness(kDefaultAccent, 0.87), RGB(30, 30, 30), RGB(255, 255, 255),
         RGB(239, 239, 242), RGB(30, 30, 30), RGB(204, 206, 219), RGB(162, 164, 165), RGB(254, 254, 254),
         RGB(255, 255, 255)},
        {Look::VS2012_Dark, kDefaultAccent, RGB(0, 91, 153), RGB(0, 103, 173), RGB(0, 170, 255), RGB(0, 91, 153),
         RGB(218, 218, 218), RGB(241, 241, 241), RGB(45, 45, 48), RGB(241, 241, 241), RGB(120, 120, 120),
         RGB(190, 190, 190), RGB(90, 90, 90), RGB(104, 104, 104)},
        {Look::VS2012_Blue, kDefaultAccent, RGB(0, 170, 255), RGB(0, 140, 234), RGB(0, 91, 153),
         CKTDrawManager::ColorWithLightness(kDefaultAccent, 0.87), RGB(27, 41, 62), RGB(27, 41, 62),
         RGB(214, 219, 233), RGB(27, 41, 62), RGB(190, 195, 203), RGB(133, 145, 162), RGB(241, 243, 248),
         RGB(255, 255, 255)},
        {Look::VS2012_Light, kYellow, Darker(kYellow, 0.1), Darker(kYellow, 0.05), Darker(kYellow, 0.5),
         CKTDrawManager::ColorWithLightness(kYellow, 0.87), RGB(10, 10, 10), RGB(255, 255, 255), RGB(239, 239, 242),
         RGB(30, 30, 30), RGB(204, 206, 219), RGB(162, 164, 165), RGB(254, 254, 254), RGB(255, 255, 255)},
        {Look::VS2012_Dark, kYellow, Darker(kYellow, 0.1), Darker(kYellow, 0.05), Darker(kYellow, 0.5),
         Darker(kYellow, 0.1), RGB(10, 10, 10), RGB(10, 10, 10), RGB(45, 45, 48), RGB(241, 241, 241),
         RGB(120, 120, 120), RGB(190, 190, 190), RGB(90, 90, 90), RGB(104, 104, 104)},
        {Look::VS2012_Blue, kYellow, Darker(kYellow, 0.1), Darker(kYellow, 0.05), Darker(kYellow, 0.5),
         CKTDrawManager::ColorWithLightness(kYellow, 0.87), RGB(10, 10, 10), RGB(27, 41, 62), RGB(214, 219, 233),
         RGB(27, 41, 62), RGB(190, 195, 203), RGB(133, 145, 162), RGB(241, 243, 248), RGB(255, 255, 255)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(StyleName(r.style)) + (r.accent == kYellow ? " yellow" : " default"));
        Choose(r.style, r.accent);
        // Construction alone must also fill the bar colours and brush in globalData, which is why
        // they can be read below without a call to UpdateColors. Each row overwrites what the row
        // before it left there.
        Look look(TRUE);
        EXPECT_EQ(look.m_bLightAccent, r.accent == kYellow);
        EXPECT_EQ(look.m_clrAccentHilight, r.hilight);
        EXPECT_EQ(look.m_clrAccentLight, r.light);
        EXPECT_EQ(look.m_clrAccentText, r.text);
        EXPECT_EQ(look.m_clrSelectedBkgnd, r.selected);
        EXPECT_EQ(look.m_clrSelectedText, r.selectedText);
        EXPECT_EQ(look.m_clrHighlightText, r.highlightText);
        EXPECT_EQ(globalData.clrBarFace, r.face);
        EXPECT_EQ(globalData.clrBarText, r.barText);
        EXPECT_EQ(globalData.clrBarShadow, r.shadow);
        EXPECT_EQ(globalData.clrBarDkShadow, r.darkShadow);
        EXPECT_EQ(globalData.clrBarLight, r.barLight);
        EXPECT_EQ(globalData.clrBarHilite, r.barHighlight);
        // The brush is checked apart from the colour, since a brush kept from the previous row
        // would still paint the old face.
        EXPECT_EQ(themetest::BrushColorOf(globalData.brBarFace), r.face);
        EXPECT_EQ(themetest::BrushColorOf(look.m_brAccent), r.accent);
        // No second accent is set in this test, so the frame background falls back to the first
        // one.
        EXPECT_EQ(themetest::BrushColorOf(look.m_brFrameBkgnd), r.accent) << "no second accent";
        EXPECT_EQ(look.GetFrameBorderColor(TRUE), r.text);
        EXPECT_EQ(look.GetFrameBorderColor(FALSE), look.m_clrMenuBorder);
        if (r.style == Look::VS2012_Blue) {
            // The warm yellows of the 2010 look, whatever the accent.
            EXPECT_EQ(look.m_clrHighlight, RGB(255, 240, 208));
            EXPECT_EQ(look.m_clrHighlightPressed, RGB(255, 232, 166));
            EXPECT_EQ(look.m_clrHighlightChecked, RGB(255, 232, 166));
            EXPECT_EQ(look.m_clrHighlightBorder, RGB(229, 195, 101));
            EXPECT_EQ(look.m_clrBarBorderLight, RGB(220, 224, 236));
        } else {
            // Outside Blue the highlight follows the accent: the pressed colour is the accent
            // itself and the border has the same colour as the highlight, so it does not stand
            // out.
            EXPECT_EQ(look.m_clrHighlightPressed, r.accent);
            EXPECT_EQ(look.m_clrHighlightBorder, look.m_clrHighlight);
            // Light and Dark have no light bar border, which COLORREF(-1) marks; Blue is the style
            // that sets one.
            EXPECT_EQ(look.m_clrBarBorderLight, COLORREF(-1));
        }
        EXPECT_EQ(look.IsDarkTheme(), r.style == Look::VS2012_Dark);
        EXPECT_NE(look.m_brDialogBkgnd.GetSafeHandle(), nullptr);
        // The glyph colours belong to CMenuGlyphs, not to the look object, so this reads what the
        // constructor set there. A light accent gives way to its text shade: for yellow the
        // recoloured glyphs use yellow darkened by 0.5, while the default blue is used as it is.
        EXPECT_EQ(CMenuGlyphs::VariantColor(CMenuGlyphs::kRecolored), r.accent == kYellow ? r.text : r.accent);
        EXPECT_EQ(CMenuGlyphs::VariantColor(CMenuGlyphs::kGray), look.m_clrGlyph);
    }
}

TEST_F(KTVisualManagerVS2012Test, TheSecondAccent)
{
    // Yellow as the first accent keeps the two accents easy to tell apart and makes the first one
    // light, which the merge checks below depend on.
    Choose(Look::VS2012_Light, RGB(255, 255, 0));
    // Type 4 is looked up in the same table as the first accent, hence RGB(216, 0, 115) below.
    Look::m_AccentColorType2 = 4;
    Look look(TRUE);
    look.UpdateColors();  // as the toolkit does when it makes the look current
    EXPECT_EQ(Look::m_clrAccent2, RGB(216, 0, 115));
    EXPECT_EQ(look.GetAccentColor2(), RGB(216, 0, 115));
    EXPECT_EQ(themetest::BrushColorOf(look.m_brFrameBkgnd), RGB(216, 0, 115)) << "the status strip's colour";
    EXPECT_TRUE(look.IsAccentFrame());
    EXPECT_TRUE(look.IsStatusBarMergedWithFrame()) << "a second accent merges even with a light first one";
    // Both lines are needed. The first look stored its colour in the static m_clrAccent2, and
    // kKeepAccent alone would keep that colour; COLORREF(-1) removes it, so the next look falls
    // back to the first accent.
    Look::m_AccentColorType2 = Look::kKeepAccent;
    Look::m_clrAccent2 = COLORREF(-1);
    Look plain(TRUE);
    EXPECT_EQ(plain.GetAccentColor2(), RGB(255, 255, 0));
    EXPECT_FALSE(plain.IsStatusBarMergedWithFrame()) << "a light accent alone keeps the strip apart";
}

// The desktop's accent changes: a current look that follows it takes the
// new colour; one with a fixed accent keeps its own.
TEST_F(KTVisualManagerVS2012Test, AnAccentChangeReachesOnlyALookThatFollowsIt)
{
    KTInstallLooks();
    // The registry value is ordered alpha, red, green, blue from the top byte down, whereas a
    // COLORREF has red in the lowest byte. So 0xFF8020A0 must come back as RGB(0x80, 0x20, 0xA0).
    // A failed ASSERT_EQ leaves this lambda, not the test around it.
    const auto writeAccent = [](DWORD argb) {
        HKEY key = nullptr;
        ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\DWM", 0, nullptr, 0,
                                    KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ::RegSetValueExA(key, "ColorizationColor", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&argb), sizeof argb);
        ::RegCloseKey(key);
    };
    writeAccent(0xFF8020A0u);
    // Drops the accent held in globalData, so that the next query sees the value just written.
    globalData.ResetAccentColors();
    // Type -1 follows the desktop; type 2 is the fixed green of the accent table, so its expected
    // colour is the same before and after the change.
    for (const int type : {-1, 2}) {
        SCOPED_TRACE(type);
        // Style and accent type are set before the look is made current, because it takes its
        // colours from them at that point.
        Look::m_Style = Look::VS2012_Light;
        Look::m_AccentColorType = type;
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
        auto* look = dynamic_cast<Look*>(CKTVisualManager::Current());
        ASSERT_NE(look, nullptr);
        const COLORREF before = type == -1 ? RGB(0x80, 0x20, 0xA0) : RGB(51, 153, 51);
        EXPECT_EQ(Look::m_clrAccent, before);
        writeAccent(0xFF10A050u);
        // Stands in for the system's broadcast after an accent change. The registry write alone
        // does not reach the look; this call makes globalData read it again and pass it on.
        globalData.OnSettingChange("ImmersiveColorSet");
        EXPECT_EQ(CKTVisualManager::Current(), look) << "the same look, its colours renewed";
        const COLORREF after = type == -1 ? RGB(0x10, 0xA0, 0x50) : RGB(51, 153, 51);
        EXPECT_EQ(Look::m_clrAccent, after);
        EXPECT_EQ(themetest::BrushColorOf(look->m_brAccent), after);
        globalData.OnSettingChange("WindowMetrics");
        EXPECT_EQ(Look::m_clrAccent, after) << "another section changes nothing";
        // Puts the first colour back, so the pass for the fixed accent starts from the same
        // desktop as the first pass.
        writeAccent(0xFF8020A0u);
        globalData.ResetAccentColors();
    }
    // The look made current above would otherwise outlive this test, with its colours still in the
    // shared state.
    CKTVisualManager::SetDefaultManager(nullptr);
    CKTVisualManager::DestroyCurrent(FALSE);
    // The fixture does not restore the registry, so the test removes its value itself; a later
    // test would otherwise find this accent in place of the system highlight.
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\DWM", 0, KEY_ALL_ACCESS, &key) ==
        ERROR_SUCCESS) {
        ::RegDeleteValueA(key, "ColorizationColor");
        ::RegCloseKey(key);
    }
}

// At 8 bits per pixel and with either high-contrast flag the look has no
// dialog brush and draws every operation as the 2010 look does there.
TEST_F(KTVisualManagerVS2012Test, OutsideNormalColourModeItDrawsAsThe2010Look)
{
    // The lambdas capture nothing and so convert to plain function pointers. Each one switches the
    // simulated screen for a single pass of the loop below.
    const std::vector<void (*)()> profiles = {[] { themetest::UseScreen(96, 8); },
                                              [] { themetest::UseHighContrast(); },
                                              [] { themetest::UseBlackHighContrast(); }};
    using Look2010 = CKTVisualManagerVS2010;
    using Draw = std::function<void(Look2010&, CDC*)>;
    const CRect area(0, 0, 40, 20), box(2, 2, 18, 18);
    // Each operation takes the 2010 look by reference, so the same call serves both objects and
    // reaches a 2012 override through virtual dispatch. An operation added here is compared under
    // all three profiles.
    const std::vector<std::pair<const char*, Draw>> draws = {
        {"bar", [&](Look2010& l, CDC* dc) { l.FillBarBackground(dc, nullptr, area, CRect()); }},
        {"docking caption", [&](Look2010& l, CDC* dc) { l.FillDockingCaption(dc, nullptr, TRUE, area); }},
        {"gripper", [&](Look2010& l, CDC* dc) { l.DrawBarGripper(dc, area, TRUE, nullptr); }},
        {"check box", [&](Look2010& l, CDC* dc) { l.DrawThemedCheckBox(dc, box, TRUE, 1, TRUE, FALSE); }},
        {"radio", [&](Look2010& l, CDC* dc) { l.DrawThemedRadioButton(dc, box, FALSE, TRUE, TRUE, FALSE); }},
        {"progress", [&](Look2010& l, CDC* dc) { l.DrawThemedProgressText(dc, nullptr, area, 5, 10, TRUE); }},
        {"separator", [&](Look2010& l, CDC* dc) { l.DrawSeparator(dc, nullptr, area, FALSE); }},
    };
    for (size_t i = 0; i < profiles.size(); ++i) {
        SCOPED_TRACE(i);
        // The profile comes before both constructors, since a look settles its colours and brushes
        // when it is built.
        profiles[i]();
        // Both looks exist before anything is drawn, so the two pictures of an operation are made
        // from the same globalData and can differ only through the looks themselves.
        CKTVisualManagerVS2010 base(TRUE);
        Look look(TRUE);
        EXPECT_FALSE(Look::IsNormalColorMode());
        EXPECT_EQ(look.m_brDialogBkgnd.GetSafeHandle(), nullptr);
        EXPECT_FALSE(look.IsFrameCaptionOwnerDrawn(nullptr));
        EXPECT_EQ(look.GetFrameBorderPadding(nullptr), CSize(0, 0));
        EXPECT_EQ(look.GetStatusBarPaneTextColor(0, COLORREF(-1), COLORREF(-1)),
                  base.GetStatusBarPaneTextColor(0, COLORREF(-1), COLORREF(-1)));
        EXPECT_EQ(look.GetProgressBarColor(), base.GetProgressBarColor());
        EXPECT_EQ(look.GetDialogTextColorFor(TRUE), globalData.clrWindowText);
        for (const auto& [name, draw] : draws) {
            SCOPED_TRACE(name);
            // Both canvases start in the same grey, so pixels that neither look paints agree, and
            // a pixel painted by just one of them shows up unless it is painted in that very grey.
            PixelCanvas ours(40, -20, 0xFF808080u), theirs(40, -20, 0xFF808080u);
            DcOf dcOurs(ours.dc()), dcTheirs(theirs.dc());
            draw(look, dcOurs.get());
            draw(base, dcTheirs.get());
            // Both loop conditions test this flag, so the comparison ends at the first differing
            // pixel.
            bool same = true;
            for (int y = 0; y < 20 && same; ++y)
                for (int x = 0; x < 40 && same; ++x) same = ours.rgb(x, y) == theirs.rgb(x, y);
            EXPECT_TRUE(same);
        }
        // Undoes the profile before the next one is applied, so that colour depth and contrast
        // settings do not add up.
        themetest::RestoreSystem();
    }
}

// Fifty switches through the 2010 look, the three 2012 styles and the
// skinned look: the glyph variants are right at every step and the drawing
// objects come back to their number.
TEST_F(KTVisualManagerVS2012Test, FiftySwitchesKeepGlyphVariantsAndDrawingObjects)
{
    // Taken before the first switch, as the colours to which the 2010 look and the final clean-up
    // must return.
    const COLORREF defaults[6] = {CMenuGlyphs::VariantColor(0), CMenuGlyphs::VariantColor(1),
                                  CMenuGlyphs::VariantColor(2), CMenuGlyphs::VariantColor(3),
                                  CMenuGlyphs::VariantColor(4), CMenuGlyphs::VariantColor(5)};
    struct Step {
        CRuntimeClass* kind;
        Look::VS2012Style style;
    };
    // The order matters: the 2010 look follows the skinned one at i = 5, 10 and so on, after three
    // 2012 looks have recoloured the glyphs, and so shows whether those colours were given back.
    // The style beside the 2010 and 2007 looks just resets the static.
    const Step steps[] = {{RUNTIME_CLASS(CKTVisualManagerVS2010), Look::VS2012_Light},
                          {RUNTIME_CLASS(CKTVisualManagerVS2012), Look::VS2012_Light},
                          {RUNTIME_CLASS(CKTVisualManagerVS2012), Look::VS2012_Dark},
                          {RUNTIME_CLASS(CKTVisualManagerVS2012), Look::VS2012_Blue},
                          {RUNTIME_CLASS(CKTVisualManager2007), Look::VS2012_Light}};
    // Type 0 gives the default accent, which the check of glyph variant 5 relies on.
    Look::m_AccentColorType = 0;
    size_t before = 0;
    // 55 steps are eleven rounds of five: one to warm up, then the fifty that are measured. The
    // last step, i = 54, has 54 % 5 = 4 and so ends on the same look as i = 4, where the count was
    // taken.
    for (int i = 0; i < 55; ++i) {
        const Step& step = steps[i % 5];
        Look::m_Style = step.style;
        CKTVisualManager::SetDefaultManager(step.kind);
        CKTVisualManager* current = CKTVisualManager::Current();
        ASSERT_EQ(current->GetRuntimeClass(), step.kind) << i;
        if (i == 4) before = marlevo::gdi::LiveObjectCount();  // after one round: every cache made once
        // Matches the three 2012 steps. The skinned look takes neither branch, so its glyph
        // colours are not checked.
        if (auto* look = dynamic_cast<Look*>(current)) {
            ASSERT_EQ(CMenuGlyphs::VariantColor(0), RGB(113, 113, 113)) << i;
            ASSERT_EQ(CMenuGlyphs::VariantColor(1), step.style == Look::VS2012_Dark ? RGB(153, 153, 153)
                                                                                     : RGB(113, 113, 113))
                << i;
            ASSERT_EQ(CMenuGlyphs::VariantColor(3), RGB(255, 255, 255)) << i;
            ASSERT_EQ(CMenuGlyphs::VariantColor(5), kDefaultAccent) << i;
            ASSERT_EQ(globalData.clrBarFace, Look::BarColorsOf(step.style).face) << i;
        } else if (step.kind == RUNTIME_CLASS(CKTVisualManagerVS2010)) {
            // Variants 0 and 5 must be back at their starting colours, while variant 3 has a
            // colour of the 2010 look's own. At i = 0 no 2012 look has run yet; from i = 5 on this
            // proves the reset.
            ASSERT_EQ(CMenuGlyphs::VariantColor(0), defaults[0]) << i;
            ASSERT_EQ(CMenuGlyphs::VariantColor(5), defaults[5]) << i;
            ASSERT_EQ(CMenuGlyphs::VariantColor(3), RGB(206, 212, 221)) << i;
        }
    }
    // Compared while the skinned look is still current, as it was when the first count was taken;
    // after the clean-up below the two states would no longer match.
    EXPECT_EQ(marlevo::gdi::LiveObjectCount(), before);
    CKTVisualManager::SetDefaultManager(nullptr);
    CKTVisualManager::DestroyCurrent(FALSE);
    // With no look left, all six variants must be as they were before the first switch.
    for (int v = 0; v < 6; ++v) EXPECT_EQ(CMenuGlyphs::VariantColor(v), defaults[v]) << v;
}

}  // namespace kt_visual_manager_vs2012_test
