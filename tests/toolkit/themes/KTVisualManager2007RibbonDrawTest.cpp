// The skinned look's ribbon drawn with skins painted in memory (one solid
// colour per skin and image, SkinFixtures.h): the skin test's answers, tabs
// and their separators, the caption backdrop's conditions, the application
// button, the category background (cached and uncached) and its scroll
// buttons, context captions and the metrics. Pixels are compared exactly
// (tolerance 0).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Look2007TestSupport.h"
#include "SkinFixtures.h"
#include "ThemeTestSupport.h"
#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonCategoryScroll.h"
#include "toolkit/ribbon/KTRibbonContextCaption.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/themes/KTVisualManager2007.h"

using look2007test::Look2007Test;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using skintest::FrameAt;
using skintest::FrameColor;
using skintest::MakeSkin;
using themetest::DcOf;

namespace ribbon2007test {

// Canvases start in this colour, so a pixel still holding it was not painted. The tests count it
// to show that nothing was drawn and exclude it to find the bounds of what was.
constexpr uint32_t kBlank = 0x123456u;

// Each id gives a skin its own test colours, so a pixel tells which skin it came from. The context
// tabs and context backgrounds take one id per record, counted up from kCtxTab0 and kCtxBack0; the
// + 8 keeps those ranges free. With more than eight records the ranges would run into the next ids
// and two skins would share colours.
enum SkinId { kTab = 1, kTabSep, kCtxTab0, kCategoryBack = kCtxTab0 + 8, kCtxBack0, kMain = kCtxBack0 + 8, kGroupS,
              kPageL, kPageR, kBorderPanel, kCtxCaption, kCtxSeparator };

// The callback has run by the time this returns, so callers may capture locals by reference and
// read results they stored inside it. Some checks rely on the default size, such as the 60 * 40
// blank pixels of an untouched canvas.
std::unique_ptr<PixelCanvas> Draw(const std::function<void(CDC*)>& paint, int width = 60, int height = 40)
{
    return skintest::Painted(paint, width, height, 0xFF000000u | kBlank);
}

// A popup bar holding a panel it does not own.
class LentPanelBar : public CKTRibbonPanelMenuBar {
public:
    // A derived destructor body runs before the base destructor, so the base finds no panel to
    // clean up. Without this, a panel living on the test's stack could be deleted.
    ~LentPanelBar() override { m_pPanel = nullptr; }
};

// The pixels that differ between two canvases of one size.
using skintest::DiffCount;

// GoogleTest builds a new fixture for each test, so skins, colours and flags set on the look do
// not reach the next test. globalData is global, however, so a test that changes it puts it back
// itself.
class KTVisualManager2007RibbonDrawTest : public Look2007Test {
protected:
    void SetUp() override
    {
        Look2007Test::SetUp();
        // No style is actually loaded. The flag alone lets the look pass its skin test, and each
        // test then fills in just the skins and colours it needs. Without it the look takes its
        // fallback paths, as the "no style" case below shows.
        look.m_bStyleLoaded = TRUE;
    }
    CKTVisualManager2007 look{TRUE};
};


TEST_F(KTVisualManager2007RibbonDrawTest, TheSkinTestAnswersAndEveryOperationFallsBackWithoutIt)
{
    MakeSkin(look.m_ctrlRibbonCategoryTab, kTab, 5, CSize(10, 10));
    CKTRibbonTab tab;
    tab.m_rect = CRect(0, 0, 30, 20);
    // Each case after the first breaks one condition of the skin test, and one flag holds the
    // expected answer for everything that depends on it.
    const struct {
        const char* name;
        std::function<void()> setUp;
        bool skins;
    } cases[] = {
        {"style loaded", [] {}, true},
        {"no style", [&] { look.m_bStyleLoaded = FALSE; }, false},
        {"high contrast", [] { themetest::UseHighContrast(); }, false},
        {"8 bits per pixel", [] { themetest::UseScreen(96, 8); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both resets must come before setUp, otherwise they would undo the condition the case has
        // just set. They also stop the changes of one case from adding to those of the next.
        look.m_bStyleLoaded = TRUE;
        themetest::UseDistinctColors();
        c.setUp();
        EXPECT_EQ(look.CanDrawSkins() != FALSE, c.skins);
        EXPECT_EQ(look.IsOwnerDrawnScrollBar() != FALSE, c.skins) << "scroll bars hand their drawing over";
        EXPECT_EQ(look.IsTabHotTrackingWanted() != FALSE, c.skins) << "tab windows follow the mouse";
        EXPECT_EQ(look.IsKeyTipOfDisabledTranslucent() != FALSE, c.skins) << "a disabled key tip is translucent";
        EXPECT_EQ(look.IsOwnerDrawDlgSeparator(nullptr) != FALSE, c.skins) << "the look draws dialog separators";
        // The separator it then draws: the two-tone line, or nothing as the base look draws.
        const auto line = Draw([&](CDC* dc) { look.OnDrawDlgSeparator(dc, nullptr, CRect(0, 4, 40, 8), TRUE); });
        // The rectangle covers rows 4 to 7 and the line is two pixels high in its middle: the
        // shadow colour in row 5, the light colour in row 6.
        EXPECT_EQ(line->rgb(20, 5) == PixelOf(globalData.clrBarShadow), c.skins);
        EXPECT_EQ(line->rgb(20, 6) == PixelOf(globalData.clrBarLight), c.skins);
        EXPECT_EQ(line->count(kBlank) == 60 * 40, !c.skins);
        const auto canvas = Draw([&](CDC* dc) { look.DrawRibbonTab(dc, &tab, FALSE); });
        // The tab has no category here, so this also draws a tab that cannot reach a ribbon bar.
        // Only the presence of the tab skin's colour matters, not its extent.
        EXPECT_EQ(canvas->count(PixelOf(FrameColor(kTab, 0))) > 0, c.skins);
        // Zero in every case, with or without skins, because this test gives the quick access
        // toolbar's caption skin no image. MetricsAndAnswers covers the margin taken from a skin.
        EXPECT_EQ(look.GetRibbonCaptionQATRightMargin(), 0);
    }
    themetest::UseDistinctColors();
}

TEST_F(KTVisualManager2007RibbonDrawTest, TabImagesContextRecordsAndTextColours)
{
    MakeSkin(look.m_ctrlRibbonCategoryTab, kTab, 5, CSize(10, 10));
    // The text colours carry their own source: red holds the record, green and blue the state (1
    // normal, 2 highlighted, 3 active). RGB(6, 2, 2) can therefore only be the highlighted colour
    // of record 6. The ordinary tab colours below use 9 in red, which no record reaches.
    for (int record = 0; record < CKTVisualManager2007::kContextCategoryCount; ++record) {
        auto& style = look.m_ctrlRibbonContextCategory[record];
        MakeSkin(style.m_ctrlTab, kCtxTab0 + record, 5, CSize(10, 10));
        style.m_clrText = RGB(record, 1, 1);
        style.m_clrTextHighlighted = RGB(record, 2, 2);
        style.m_clrTextActive = RGB(record, 3, 3);
    }
    look.m_clrRibbonCategoryTextNormal = RGB(9, 1, 1);
    look.m_clrRibbonCategoryTextHighlighted = RGB(9, 2, 2);
    look.m_clrRibbonCategoryTextActive = RGB(9, 3, 3);
    CKTRibbonBar bar;
    CKTRibbonCategory category;
    category.SetParentWnd(&bar);
    // Images 0 to 4 stand for normal, hot, hot and pressed, active, and active and hot. The
    // context is one-based with 0 for none, so context 7 uses record 6, and values outside the
    // range, 9 as well as -1, end at record 7. Two states override that choice: a focused tab, and
    // a context tab that is both active and hot, take record 1 whatever their context, so context
    // 5 gives kCtxTab0 + 1 and not kCtxTab0 + 4.
    const struct {
        const char* name;
        BOOL activeArgument, hot, pressed, focused, tabDropped, minimised, categoryDropped;
        int context;
        int skin, image;
        COLORREF text;
    } cases[] = {
        {"inactive", FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, 0, kTab, 0, RGB(9, 1, 1)},
        {"inactive hot", FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, 0, kTab, 1, RGB(9, 2, 2)},
        {"inactive hot pressed", FALSE, TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, 0, kTab, 2, RGB(9, 2, 2)},
        {"active", TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, 0, kTab, 3, RGB(9, 3, 3)},
        {"active hot", TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, 0, kTab, 4, RGB(9, 3, 3)},
        {"context active hot: the second record", TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, 5, kCtxTab0 + 1, 4,
         RGB(1, 3, 3)},
        {"active hot pressed", TRUE, TRUE, TRUE, FALSE, FALSE, FALSE, FALSE, 0, kTab, 3, RGB(9, 3, 3)},
        {"focused: the second record", FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, 0, kCtxTab0 + 1, 0,
         RGB(1, 1, 1)},
        {"focused on a minimised ribbon is hot", FALSE, FALSE, FALSE, TRUE, FALSE, TRUE, FALSE, 0, kCtxTab0 + 1, 1,
         RGB(1, 2, 2)},
        {"active on a minimised ribbon is not", TRUE, FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, 0, kTab, 0,
         RGB(9, 1, 1)},
        {"its popup dropped", FALSE, FALSE, FALSE, FALSE, FALSE, TRUE, TRUE, 0, kTab, 3, RGB(9, 3, 3)},
        {"hot but dropped down", FALSE, TRUE, FALSE, FALSE, TRUE, FALSE, FALSE, 0, kTab, 0, RGB(9, 1, 1)},
        {"red", FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, 1, kCtxTab0 + 0, 0, RGB(0, 1, 1)},
        {"violet", FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, 7, kCtxTab0 + 6, 1, RGB(6, 2, 2)},
        {"out of range", FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, 9, kCtxTab0 + 7, 0, RGB(7, 1, 1)},
        {"below range", TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, -1, kCtxTab0 + 7, 3, RGB(7, 3, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The tab is new for each case, but the bar and the category are shared. Every field that
        // influences the choice of image must therefore be written each time, even when it is off.
        CKTRibbonTab tab;
        tab.m_pCategory = &category;
        tab.m_rect = CRect(5, 5, 45, 30);
        tab.m_bIsHighlighted = c.hot;
        tab.m_bIsPressed = c.pressed;
        tab.m_bIsFocused = c.focused;
        tab.m_bIsDroppedDown = c.tabDropped;
        bar.m_dwHideFlags = c.minimised ? 1 : 0;
        category.m_bDroppedDown = c.categoryDropped;
        category.m_nContextColor = c.context;
        COLORREF text = 0;
        const auto canvas = Draw([&](CDC* dc) { text = look.DrawRibbonTab(dc, &tab, c.activeArgument); });
        EXPECT_EQ(FrameAt(*canvas, c.skin, 20, 15), c.image);
        // The tab's rectangle ends before row 30, so this pixel has the skin's colour only if the
        // drawing reaches below the rectangle.
        EXPECT_EQ(FrameAt(*canvas, c.skin, 20, 30), c.image) << "one pixel lower than the tab";
        EXPECT_EQ(text, c.text);
    }
    // An unset active colour: the highlighted colour for an active tab, else the normal one.
    look.m_clrRibbonCategoryTextActive = CKTVisualManager2007::kNoColor;
    // The last case leaves context -1 behind, which would select a context record and its own text
    // colours instead of the ordinary ones tested here.
    category.m_nContextColor = 0;
    bar.m_dwHideFlags = 0;
    category.m_bDroppedDown = FALSE;
    CKTRibbonTab tab;
    tab.m_pCategory = &category;
    tab.m_rect = CRect(5, 5, 45, 30);
    Draw([&](CDC* dc) {
        EXPECT_EQ(look.DrawRibbonTab(dc, &tab, TRUE), RGB(9, 2, 2));
        // In the table a hot inactive tab gets the highlighted colour RGB(9, 2, 2). With the
        // active colour unset the same state gives the normal colour, so the fallback also changes
        // tabs that are not active.
        tab.m_bIsHighlighted = TRUE;
        EXPECT_EQ(look.DrawRibbonTab(dc, &tab, FALSE), RGB(9, 1, 1));
    });
}

TEST_F(KTVisualManager2007RibbonDrawTest, TabSeparatorOpacityAndStyleType)
{
    // Without sides the skin is one plain area over the whole tab, so the pixels at the tab's
    // edges can be compared with a single colour.
    MakeSkin(look.m_ctrlRibbonCategoryTab, kTab, 5, CSize(10, 10), CRect(0, 0, 0, 0));
    MakeSkin(look.m_ctrlRibbonCategoryTabSep, kTabSep, 1, CSize(1, 8), CRect(0, 0, 0, 0));
    CKTRibbonBar bar;
    CKTRibbonCategory category;
    category.SetParentWnd(&bar);
    const COLORREF tabColor = FrameColor(kTab, 0), sepColor = FrameColor(kTabSep, 0);
    // The expected blend of separator over tab, channel by channel; adding 127 before the division
    // rounds to the nearest value. For a tab value of 100, a separator value of 200 and alpha 102
    // it gives (20400 + 15300 + 127) / 255 = 140.
    auto mix = [&](int alpha) {
        auto channel = [&](int a, int b) { return (b * alpha + a * (255 - alpha) + 127) / 255; };
        return RGB(channel(GetRValue(tabColor), GetRValue(sepColor)), channel(GetGValue(tabColor), GetGValue(sepColor)),
                   channel(GetBValue(tabColor), GetBValue(sepColor)));
    };
    // The strength is a percentage turned into an alpha: 40 * 255 / 100 = 102. A separator needs
    // both a strength above zero and a style type that allows one, so type 11 has none even at
    // strength 100.
    const struct {
        const char* name;
        int styleType, strength;
        bool separator;
        int alpha;
    } cases[] = {
        {"strength 100: opaque", 20, 100, true, 255},
        {"strength 40: 102", 20, 40, true, 102},
        {"strength 0: none", 20, 0, false, 0},
        {"style type 11: none", 11, 100, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        look.m_nStyleType = c.styleType;
        bar.m_nTabSeparatorStrength = c.strength;
        CKTRibbonTab tab;
        tab.m_pCategory = &category;
        tab.m_rect = CRect(10, 5, 40, 30);
        const auto canvas = Draw([&](CDC* dc) { look.DrawRibbonTab(dc, &tab, FALSE); });
        // Column 10 is the left edge of the tab's rectangle. It keeps its old colour only when the
        // tab gives up a column for the separator, which is drawn in the last column, 39.
        EXPECT_EQ(canvas->rgb(10, 15) == PixelOf(tabColor), !c.separator) << "the tab starts one pixel later";
        if (c.separator) {
            const uint32_t column = canvas->rgb(39, 15);
            const COLORREF expected = mix(c.alpha);
            // One step of difference is allowed because the blend may round differently from the
            // formula above. The shifts are needed because the canvas keeps red in the high byte,
            // while a COLORREF keeps it in the low one.
            EXPECT_NEAR(int((column >> 16) & 0xFF), GetRValue(expected), 1);
            EXPECT_NEAR(int((column >> 8) & 0xFF), GetGValue(expected), 1);
            EXPECT_NEAR(int(column & 0xFF), GetBValue(expected), 1);
            EXPECT_EQ(canvas->rgb(39, 5), PixelOf(tabColor)) << "the separator starts one pixel lower";
        } else {
            EXPECT_EQ(canvas->rgb(39, 15), PixelOf(tabColor));
        }
    }
}

TEST_F(KTVisualManager2007RibbonDrawTest, CaptionBackdropConditions)
{
    // Each hidden case differs from the first one in a single value, so a failure points at one
    // condition. Style type 10 is the exception to the two-element rule: one element is enough
    // there. The empty toolbar rectangle has height but no width, as both its sides are at 30.
    const struct {
        const char* name;
        DWORD hideFlags;
        BOOL onTop, replaceCaption;
        CRect qat;
        int elements, styleType;
        bool shown;
    } cases[] = {
        {"two elements in the caption", 0, TRUE, TRUE, CRect(30, 2, 80, 22), 2, 20, true},
        {"one element", 0, TRUE, TRUE, CRect(30, 2, 80, 22), 1, 20, false},
        {"one element in style type 10", 0, TRUE, TRUE, CRect(30, 2, 80, 22), 1, 10, true},
        {"hidden caption", 2, TRUE, TRUE, CRect(30, 2, 80, 22), 2, 20, false},
        {"toolbar below the ribbon", 0, FALSE, TRUE, CRect(30, 2, 80, 22), 2, 20, false},
        {"the frame keeps its caption", 0, TRUE, FALSE, CRect(30, 2, 80, 22), 2, 20, false},
        {"empty toolbar rectangle", 0, TRUE, TRUE, CRect(30, 2, 30, 22), 2, 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKTRibbonBar bar;
        bar.m_dwHideFlags = c.hideFlags;
        bar.m_bQATOnTop = c.onTop;
        bar.m_bReplaceFrameCaption = c.replaceCaption;
        CKTRibbonQuickAccessToolbar* toolbar = bar.GetQuickAccessToolbar();
        toolbar->SetRect(c.qat);
        // The test does not delete these buttons; once added, they are left to the toolbar.
        for (int i = 0; i < c.elements; ++i) toolbar->AddElement(new CKTRibbonButton(100 + i, "x"));
        look.m_nStyleType = c.styleType;
        EXPECT_EQ(look.IsRibbonCaptionBackdropShown(&bar) != FALSE, c.shown);
    }
}

TEST_F(KTVisualManager2007RibbonDrawTest, ApplicationButtonImages)
{
    // A 20 x 20 image whose interior (2-pixel sides) is 16 x 16.
    MakeSkin(look.m_ctrlRibbonBtnMain, kMain, 3, CSize(20, 20));
    MakeSkin(look.m_ctrlRibbonBtnGroupS, kGroupS, 3, CSize(8, 8));
    // Hot and focused count alike. Pressed alone still shows image 0 and needs one of those two to
    // reach image 2, while a dropped button shows image 2 without either.
    const struct {
        const char* name;
        BOOL dropped, pressed, hot, focused;
        int image;
    } cases[] = {
        {"normal", FALSE, FALSE, FALSE, FALSE, 0}, {"hot", FALSE, FALSE, TRUE, FALSE, 1},
        {"focused", FALSE, FALSE, FALSE, TRUE, 1}, {"pressed", FALSE, TRUE, FALSE, FALSE, 0},
        {"pressed and hot", FALSE, TRUE, TRUE, FALSE, 2}, {"pressed and focused", FALSE, TRUE, FALSE, TRUE, 2},
        {"dropped", TRUE, FALSE, FALSE, FALSE, 2},
    };
    for (const BOOL scenic : {FALSE, TRUE}) {
        CKTRibbonBar bar;
        bar.SetScenicLook(scenic);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (scenic ? " scenic" : ""));
            CKTRibbonButton button;
            button.m_pParentWnd = &bar;
            button.m_rect = CRect(10, 10, 50, 50);
            button.m_bIsDroppedDown = c.dropped;
            button.m_bIsPressed = c.pressed;
            button.m_bIsHighlighted = c.hot;
            button.m_bIsFocused = c.focused;
            const auto canvas = Draw([&](CDC* dc) { look.DrawRibbonMainButtonBackground(dc, &button); });
            // The scenic look takes the small group button's skin instead of the round button's,
            // so the main skin must not leave a single pixel of its colour.
            if (scenic) {
                EXPECT_EQ(FrameAt(*canvas, kGroupS, 30, 30), c.image);
                EXPECT_EQ(canvas->count(PixelOf(FrameColor(kMain, c.image))), 0);
            } else {
                // 256 is 16 * 16, so the interior keeps its own size although the button is 40 x
                // 40. A stretched image would cover more.
                EXPECT_EQ(canvas->count(PixelOf(FrameColor(kMain, c.image))), 256) << "its interior, centred";
                EXPECT_EQ(FrameAt(*canvas, kMain, 31, 29), c.image) << "moved by (+1, -1)";
            }
        }
    }
    // At 144 DPI in a process not aware of each monitor's DPI the skin stretches
    // over the button, unless it was scaled itself.
    themetest::UseScreen(144);
    // The canvases for this button are 60 x 60 because it reaches down to row 50, past the default
    // height. A full 40 * 40 area in the interior's colour shows that the interior alone is
    // stretched and the skin's sides are left out.
    CKTRibbonButton big;
    big.m_rect = CRect(10, 10, 50, 50);
    EXPECT_EQ(Draw([&](CDC* dc) { look.DrawRibbonMainButtonBackground(dc, &big); }, 60, 60)->count(
                  PixelOf(FrameColor(kMain, 0))),
              40 * 40);
    // Scaling the skin itself turns the stretching off: the 16-pixel interior becomes 16 * 1.5 =
    // 24 pixels and is drawn at that size.
    ASSERT_TRUE(look.m_ctrlRibbonBtnMain.ScaleImages(1.5));
    const auto scaled = Draw([&](CDC* dc) { look.DrawRibbonMainButtonBackground(dc, &big); }, 60, 60);
    const RECT interior = scaled->boundsExcept(kBlank);
    EXPECT_EQ(interior.right - interior.left, 24) << "the scaled interior at its own size";
    EXPECT_EQ(interior.bottom - interior.top, 24);
    themetest::UseDistinctColors();
    themetest::UseScreen(96);
    // The skin is made anew because the one above has been scaled and would no longer be 20 x 20.
    MakeSkin(look.m_ctrlRibbonBtnMain, kMain, 3, CSize(20, 20));
    // Narrower than the skin: stretched over the rectangle.
    CKTRibbonButton small;
    small.m_rect = CRect(0, 0, 12, 12);
    const auto canvas = Draw([&](CDC* dc) { look.DrawRibbonMainButtonBackground(dc, &small); });
    // The move by (+1, -1) applies here too: the 12 x 12 area starts at row -1, so the canvas cuts
    // off its top row and 12 * 11 pixels remain.
    EXPECT_EQ(canvas->count(PixelOf(FrameColor(kMain, 0))), 12 * 11);
}

TEST_F(KTVisualManager2007RibbonDrawTest, CategoryBackgroundCasesAndCache)
{
    // Sides only at left and right, so a whole draw and the cached three-part draw agree.
    MakeSkin(look.m_ctrlRibbonCategoryBack, kCategoryBack, 1, CSize(12, 12), CRect(3, 0, 3, 0));
    for (int record = 0; record < CKTVisualManager2007::kContextCategoryCount; ++record)
        MakeSkin(look.m_ctrlRibbonContextCategory[record].m_ctrlBack, kCtxBack0 + record, 1, CSize(12, 12),
                 CRect(3, 0, 3, 0));
    // Both ends of each gradient are equal, so a gradient fill comes out as one colour whose
    // pixels can be counted. The two pairs differ, which tells the bar gradient from the toolbar
    // gradient.
    look.m_clrBarGradientDark = RGB(10, 20, 30);
    look.m_clrBarGradientLight = RGB(10, 20, 30);
    look.m_clrToolbarGradientDark = RGB(50, 60, 70);
    look.m_clrToolbarGradientLight = RGB(50, 60, 70);
    // Four different sides show which one widens which edge: the rectangle (5, 5, 45, 30) grows to
    // (5 - 2, 5 - 3, 45 + 4, 30 + 5) = (3, 2, 49, 35).
    MakeSkin(look.m_ctrlRibbonBorderPanel, kBorderPanel, 1, CSize(8, 8), CRect(2, 3, 4, 5));
    CKTRibbonPanel panel;
    // The plain band takes the toolbar gradient, and a whole category popup with a negative origin
    // takes the bar gradient. Its painted area starts at 0 and not at -4 because the canvas cuts
    // off the rest. A popup opened from the quick access toolbar ignores the context and uses the
    // ordinary skin.
    const struct {
        const char* name;
        int context, styleType;
        bool plain, popup, onePanel, fromQAT;
        CRect rect;
        uint32_t probeColor;
        CRect painted;  // the area of that colour
    } cases[] = {
        {"plain band", 0, 20, true, false, false, false, CRect(5, 5, 45, 30), PixelOf(RGB(50, 60, 70)),
         CRect(5, 5, 45, 30)},
        {"skin", 0, 20, false, false, false, false, CRect(5, 5, 45, 30), PixelOf(FrameColor(kCategoryBack, 0)),
         CRect(5, 5, 45, 30)},
        {"context record", 2, 20, false, false, false, false, CRect(5, 5, 45, 30),
         PixelOf(FrameColor(kCtxBack0 + 1, 0)), CRect(5, 5, 45, 30)},
        {"context shown from the quick access toolbar", 2, 20, false, true, true, true, CRect(5, 5, 45, 30),
         PixelOf(FrameColor(kCategoryBack, 0)), CRect(3, 2, 49, 35)},
        {"whole category popup at a negative origin", 0, 20, false, true, false, false, CRect(-4, 5, 45, 30),
         PixelOf(RGB(10, 20, 30)), CRect(0, 5, 45, 30)},
        {"whole category popup", 0, 20, false, true, false, false, CRect(5, 5, 45, 30),
         PixelOf(FrameColor(kCategoryBack, 0)), CRect(5, 5, 45, 30)},
        {"one panel below type 20: the interior stretched", 0, 11, false, true, true, false, CRect(5, 5, 45, 30),
         PixelOf(FrameColor(kCategoryBack, 0)), CRect(5, 5, 45, 30)},
        {"one panel from type 20: widened by the panel border", 0, 20, false, true, true, false,
         CRect(5, 5, 45, 30), PixelOf(FrameColor(kCategoryBack, 0)), CRect(3, 2, 49, 35)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        look.m_nStyleType = c.styleType;
        // The popup is declared before the category and so is destroyed after it, which keeps the
        // category's parent valid for as long as the category exists.
        LentPanelBar popup;
        popup.m_pPanel = c.onePanel ? &panel : nullptr;
        popup.m_bFromQATElement = c.fromQAT;
        CKTRibbonCategory category;
        category.m_bPlainBand = c.plain;
        category.m_nContextColor = c.context;
        if (c.popup) category.SetParentWnd(&popup);
        CRect rect = c.rect;
        const auto canvas = Draw([&](CDC* dc) { look.FillRibbonCategoryBackground(dc, &category, rect); });
        // The number of pixels together with the two opposite corners fixes the place of the
        // painted rectangle as well as its size.
        EXPECT_EQ(canvas->count(c.probeColor), c.painted.Width() * c.painted.Height());
        EXPECT_EQ(canvas->rgb(c.painted.left, c.painted.top), c.probeColor);
        EXPECT_EQ(canvas->rgb(c.painted.right - 1, c.painted.bottom - 1), c.probeColor);
        popup.m_pPanel = nullptr;  // the test's own panel, not the bar's to delete
    }
    // Cached and uncached drawing give the same pixels, and the cache keeps one entry per height.
    look.m_nStyleType = 20;
    MakeSkin(look.m_ctrlRibbonCategoryBack, kCategoryBack, 1, CSize(12, 12), CRect(3, 0, 3, 0));
    // The cases above may have left entries in the cache, and the count of one below holds only
    // when it starts empty.
    look.m_cacheRibbonCategoryBack.Clear();
    CRect rect(2, 3, 57, 37);
    // Drawing the skin directly goes round the cache and gives the reference picture. The first
    // fill then has to build the cache entry and the second can reuse it; both use the same
    // height, so one entry remains.
    const auto uncached = Draw([&](CDC* dc) { look.m_ctrlRibbonCategoryBack.Draw(dc, rect, 0); });
    const auto first = Draw([&](CDC* dc) { look.FillRibbonCategoryBackground(dc, nullptr, rect); });
    const auto second = Draw([&](CDC* dc) { look.FillRibbonCategoryBackground(dc, nullptr, rect); });
    EXPECT_EQ(look.m_cacheRibbonCategoryBack.GetCount(), 1);
    EXPECT_EQ(DiffCount(*first, *uncached), 0);
    EXPECT_EQ(DiffCount(*second, *uncached), 0);
}

TEST_F(KTVisualManager2007RibbonDrawTest, CategoryScrollButtonsAndTheirGlyphsUnderRightToLeft)
{
    MakeSkin(look.m_ctrlRibbonBtnPage[0], kPageL, 3, CSize(8, 8));
    MakeSkin(look.m_ctrlRibbonBtnPage[1], kPageR, 3, CSize(8, 8));
    const struct {
        BOOL hot, pressed;
        int image;
    } states[] = {{FALSE, FALSE, 0}, {TRUE, FALSE, 1}, {FALSE, TRUE, 1}, {TRUE, TRUE, 2}};
    // The canvas has exactly the button's size, so the skin covers it completely and whatever is
    // not in the skin's colour belongs to the glyph.
    auto draw = [&](BOOL left, BOOL hot, BOOL pressed) {
        CKTRibbonCategoryScroll scroll;
        scroll.m_bIsLeft = left;
        scroll.m_rect = CRect(0, 0, 16, 30);
        scroll.m_bIsHighlighted = hot;
        scroll.m_bIsPressed = pressed;
        return Draw([&](CDC* dc) { look.DrawRibbonCategoryScroll(dc, &scroll); }, 16, 30);
    };
    for (const auto& s : states) {
        EXPECT_EQ(FrameAt(*draw(TRUE, s.hot, s.pressed), kPageL, 1, 1), s.image);
        EXPECT_EQ(FrameAt(*draw(FALSE, s.hot, s.pressed), kPageR, 1, 1), s.image);
    }
    // The glyph: the left button's arrow points the other way under right to left.
    const auto left = draw(TRUE, FALSE, FALSE);
    const auto right = draw(FALSE, FALSE, FALSE);
    const RECT leftGlyph = left->boundsExcept(PixelOf(FrameColor(kPageL, 0)));
    const RECT rightGlyph = right->boundsExcept(PixelOf(FrameColor(kPageR, 0)));
    // Without this check a missing glyph would pass unnoticed, since the comparisons below could
    // then be comparing empty areas.
    ASSERT_LT(leftGlyph.left, leftGlyph.right);
    // The flag is global, so it is on only while this one button is drawn. The picture is finished
    // when draw returns, so the flag can be reset before anything is compared.
    globalData.bIsRTL = TRUE;
    const auto leftRtl = draw(TRUE, FALSE, FALSE);
    globalData.bIsRTL = FALSE;
    const RECT leftRtlGlyph = leftRtl->boundsExcept(PixelOf(FrameColor(kPageL, 0)));
    EXPECT_EQ(leftRtlGlyph.left, rightGlyph.left);
    EXPECT_EQ(leftRtlGlyph.right, rightGlyph.right);
    // The two buttons have skins of different colours, so their pixels cannot be compared
    // directly. Asking of each pixel whether it is background compares the shapes of the glyphs
    // instead.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(leftRtl->rgb(x, y) == PixelOf(FrameColor(kPageL, 0)),
                      right->rgb(x, y) == PixelOf(FrameColor(kPageR, 0)))
                << x << "," << y;
}

TEST_F(KTVisualManager2007RibbonDrawTest, ContextCaptionRecordOrGradient)
{
    // Context 1 uses record 0, the same one-based numbering as for the tabs. This is the only
    // record given a caption skin, and the caption for context 0 must not pick it up.
    MakeSkin(look.m_ctrlRibbonContextCategory[0].m_ctrlCaption, kCtxCaption, 1, CSize(8, 8));
    look.m_ctrlRibbonContextCategory[0].m_clrCaptionText = RGB(1, 2, 3);
    MakeSkin(look.m_ctrlRibbonContextSeparator, kCtxSeparator, 1, CSize(2, 4), CRect(1, 0, 1, 0));
    CKTRibbonBar bar;
    bar.m_bReplaceFrameCaption = TRUE;
    CKTRibbonContextCaption red("Tools", 5, 1);
    red.m_pParentWnd = &bar;
    red.m_rect = CRect(10, 0, 50, 20);
    red.m_nRightTabX = 50;
    COLORREF text = 0;
    const auto canvas = Draw([&](CDC* dc) { text = look.DrawRibbonContextCaption(dc, &red); });
    EXPECT_EQ(text, RGB(1, 2, 3));
    EXPECT_EQ(FrameAt(*canvas, kCtxCaption, 30, 10), 0);
    // No caption skin for "none": the bar's gradient and the bar text colour.
    CKTRibbonContextCaption none("Other", 6, 0);
    none.m_rect = CRect(10, 0, 50, 20);
    const auto plain = Draw([&](CDC* dc) { text = look.DrawRibbonContextCaption(dc, &none); });
    EXPECT_EQ(text, globalData.clrBarText);
    EXPECT_EQ(plain->count(PixelOf(FrameColor(kCtxCaption, 0))), 0);
    EXPECT_NE(plain->rgb(30, 10), 0xFF000000u | kBlank);
}

TEST_F(KTVisualManager2007RibbonDrawTest, MetricsAndAnswers)
{
    look.m_nStyleType = 20;
    EXPECT_EQ(look.GetRibbonQATExtraWidth(), 13);
    EXPECT_EQ(look.GetRibbonCategoryMargins(), CSize(4, 4));
    look.m_nStyleType = 10;
    EXPECT_EQ(look.GetRibbonQATExtraWidth(), 0);
    // The margin is the right side of the skin. It is 5 while the other three sides are 2, so
    // reading the wrong side would show. The id kMain serves only to give the skin a colour.
    MakeSkin(look.m_ctrlRibbonCaptionQA, kMain, 2, CSize(12, 12), CRect(2, 2, 5, 2));
    EXPECT_EQ(look.GetRibbonCaptionQATRightMargin(), 5);
    look.m_bStyleLoaded = FALSE;
    EXPECT_EQ(look.GetRibbonCaptionQATRightMargin(), 0);
    EXPECT_EQ(look.GetRibbonCategoryMargins(), CSize(4, 4)) << "no skin test";
    look.m_bStyleLoaded = TRUE;
    EXPECT_EQ(look.GetRibbonMainButtonOffset(nullptr), CSize(0, 0)) << "no composition here";
    CKTRibbonBar bar;
    look.m_bCaptionTextCenter = TRUE;
    // Centring switched on does not force the answer to be true: the look then answers as its base
    // class does. Switched off, the answer is false whatever the base would say.
    EXPECT_EQ(look.IsRibbonCaptionTextCentered(&bar), CKTVisualManager(TRUE).IsRibbonCaptionTextCentered(&bar));
    look.m_bCaptionTextCenter = FALSE;
    EXPECT_FALSE(look.IsRibbonCaptionTextCentered(&bar));
    look.m_clrRibbonCategoryTextNormal = RGB(4, 5, 6);
    // The null device context shows that this call only hands back a text colour, the normal tab
    // text colour, and draws nothing.
    EXPECT_EQ(look.DrawRibbonCaptionBorder(nullptr, &bar, CRect()), RGB(4, 5, 6));
    look.m_clrCaptionActiveTitleText = RGB(7, 7, 7);
    look.m_clrCaptionInactiveTitleText = RGB(8, 8, 8);
    EXPECT_EQ(look.GetRibbonCaptionTextColor(&bar, TRUE, FALSE), RGB(7, 7, 7));
    EXPECT_EQ(look.GetRibbonCaptionTextColor(&bar, FALSE, FALSE), RGB(8, 8, 8));
}

}  // namespace ribbon2007test
