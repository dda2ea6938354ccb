// The flat ribbon look's caption, context captions and backstage separators
// over the application's ribbon in its frame. The caption's rules are probed
// with skins painted in memory (one solid colour per skin and image,
// SkinFixtures.h) and a look that records the caption text it is asked to
// draw; the pictures are the look's generated styles against goldens:
// the caption with the quick access toolbar in it and a green context
// caption over its tab, and the backstage with a separator between its
// commands. Tolerance 2 levels per channel (the text's edges).
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "tests/toolkit/ribbon/ScopedStyledLook.h"
#include "tests/toolkit/ribbon/backstage/BackstageHost.h"
#include "tests/toolkit/themes/SkinFixtures.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonContextCaption.h"
#include "toolkit/ribbon/KTRibbonQuickAccessToolbar.h"
#include "toolkit/ribbon/KTRibbonSeparator.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"
#include "toolkit/themes/KTVisualManager2010.h"

namespace ribbon2010painttest {

namespace rf = ribbon_fixture;
using rf::RibbonFrameHost;
using skintest::FrameAt;
using skintest::MakeSkin;

constexpr int kTolerance2010 = 2;
constexpr UINT kInputTools = 9101;
constexpr uint32_t kCaptionBlank = 0x123456u;
enum CaptionSkin { kBorder = 31, kBackdrop, kBackdropGlass, kContextSeparator, kContextBand };

// A flat look with painted skins that records the two caption parts it is
// asked to draw (and draws nothing of the text).
class CaptionRecordingLook : public CKTVisualManager2010 {
public:
    CaptionRecordingLook() : CKTVisualManager2010(TRUE)
    {
        m_bStyleLoaded = TRUE;
        MakeSkin(m_ctrlMainBorderCaption, kBorder, 2, CSize(8, 8), CRect(0, 0, 0, 0));
        MakeSkin(m_ctrlRibbonCaptionQA, kBackdrop, 2, CSize(8, 30), CRect(0, 0, 0, 0));
        MakeSkin(m_ctrlRibbonCaptionQAGlass, kBackdropGlass, 2, CSize(8, 30), CRect(0, 0, 0, 0));
    }
    struct Parts {
        CString title, document;
        BOOL prefix, center, glow;
    };
    void DrawCaptionText(CDC*, CRect, const CString& title, const CString& document, BOOL prefix, BOOL, BOOL,
                         BOOL center, BOOL glow, int, int) override
    {
        drawn.push_back({title, document, prefix, center, glow});
    }
    std::vector<Parts> drawn;
};

// The caption as the look paints it, on a canvas as wide as the bar.
std::unique_ptr<marlevo::testkit::PixelCanvas> PaintCaption2010(CKTRibbonBar& bar, CKTVisualManager2010& look,
                                                                CRect* text = nullptr)
{
    CRect client;
    bar.GetClientRect(client);
    auto canvas = std::make_unique<marlevo::testkit::PixelCanvas>(client.Width(), -60, 0xFF000000u | kCaptionBlank);
    CDC dc;
    dc.Attach(canvas->dc());
    CRect rect = bar.GetCaptionRect();
    rect.left += 60;
    rect.right -= 100;
    look.DrawRibbonCaptionText(&dc, &bar, rect);
    dc.Detach();
    if (text != nullptr) *text = rect;
    return canvas;
}

::testing::AssertionResult Canvas2010AsGolden(marlevo::testkit::PixelCanvas& canvas, const std::string& name)
{
    return marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/ribbon/golden/" + name + ".png", kTolerance2010, name);
}

// The caption's border skin: image 0 under an active frame, 1 under an
// inactive one, none on glass; the text is drawn with both parts.
TEST(KTRibbonBar2010Paint, CaptionBorderSkinForAnActiveAndAnInactiveFrame)
{
    RibbonFrameHost host(96, 760, 420);
    CaptionRecordingLook look;
    CKTRibbonBar& bar = *host.bar;
    ASSERT_FALSE(bar.GetCaptionRect().IsRectEmpty());
    const CPoint probe(bar.GetCaptionRect().CenterPoint().x, bar.GetCaptionRect().top + 2);
    struct Case {
        const char* name;
        int active;
        BOOL glass;
        int image;
    };
    const Case cases[] = {{"active", 1, FALSE, 0}, {"inactive", 0, FALSE, 1}, {"on glass", 1, TRUE, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        look.SetFrameActiveState(host.frame, c.active);
        bar.m_bTransparentCaption = c.glass;
        auto canvas = PaintCaption2010(bar, look);
        EXPECT_EQ(FrameAt(*canvas, kBorder, probe.x, probe.y), c.image);
    }
    bar.m_bTransparentCaption = FALSE;
    EXPECT_EQ(look.drawn.size(), std::size(cases));
}

// The quick access toolbar's backdrop: only with the toolbar in the
// caption, its rectangle not empty, two elements or more and the bar big
// enough; from one pixel left of the toolbar to one pixel past the caption;
// the glass backdrop first, over the toolbar only, on glass while maximised.
TEST(KTRibbonBar2010Paint, QuickAccessBackdropConditions)
{
    RibbonFrameHost host(96, 760, 420);
    CaptionRecordingLook look;
    CKTRibbonBar& bar = *host.bar;
    bar.SetQuickAccessCommands({rf::kPreferences, rf::kLogin});
    host.frame->RecalcLayout();
    bar.RecalcLayout();
    RibbonFrameHost::Pump();
    ASSERT_TRUE(bar.IsQuickAccessToolbarInCaption());
    CKTRibbonQuickAccessToolbar& toolbar = *bar.GetQuickAccessToolbar();
    const CRect qat = toolbar.GetRect();
    ASSERT_FALSE(qat.IsRectEmpty());
    ASSERT_GE(toolbar.GetCount(), 2);
    const int y = qat.CenterPoint().y;

    auto shown = PaintCaption2010(bar, look);
    EXPECT_EQ(FrameAt(*shown, kBackdrop, qat.left - 1, y), 0);
    EXPECT_EQ(FrameAt(*shown, kBackdrop, bar.GetCaptionRect().right - 1, y), 0) << "to the caption's end";
    EXPECT_NE(FrameAt(*shown, kBackdrop, qat.left - 2, y), 0);
    look.SetFrameActiveState(host.frame, 0);
    auto inactive = PaintCaption2010(bar, look);
    EXPECT_EQ(FrameAt(*inactive, kBackdrop, qat.left, y), 1);
    look.SetFrameActiveState(host.frame, 1);

    bar.m_dwHideFlags |= 2;
    EXPECT_NE(FrameAt(*PaintCaption2010(bar, look), kBackdrop, qat.left, y), 0) << "too small";
    bar.m_dwHideFlags &= ~DWORD(2);
    bar.SetQATOnTop(FALSE);
    EXPECT_NE(FrameAt(*PaintCaption2010(bar, look), kBackdrop, qat.left, y), 0) << "not in the caption";
    bar.SetQATOnTop(TRUE);
    bar.SetQuickAccessCommands({}, FALSE);
    ASSERT_EQ(toolbar.GetCount(), 1) << "the customise button alone";
    toolbar.SetRect(qat);
    EXPECT_NE(FrameAt(*PaintCaption2010(bar, look), kBackdrop, qat.left, y), 0) << "one element";
    bar.SetQuickAccessCommands({rf::kPreferences, rf::kLogin}, FALSE);
    toolbar.SetRect(qat);

    // The glass backdrop shows where the plain one is not drawn over it.
    look.m_ctrlRibbonCaptionQA.CleanUp();
    bar.m_bTransparentCaption = TRUE;
    EXPECT_NE(FrameAt(*PaintCaption2010(bar, look), kBackdropGlass, qat.left, y), 0) << "not maximised";
    host.frame->ShowWindow(SW_MAXIMIZE);
    RibbonFrameHost::Pump();
    ASSERT_TRUE(host.frame->IsZoomed());
    const CRect zoomed = toolbar.GetRect();
    auto glass = PaintCaption2010(bar, look);
    EXPECT_EQ(FrameAt(*glass, kBackdropGlass, zoomed.left - 1, zoomed.CenterPoint().y), 0);
    EXPECT_EQ(FrameAt(*glass, kBackdropGlass, zoomed.right, zoomed.CenterPoint().y), 0);
    EXPECT_NE(FrameAt(*glass, kBackdropGlass, zoomed.right + 1, zoomed.CenterPoint().y), 0);
    bar.m_bTransparentCaption = FALSE;
}

// A toolbar rectangle turned inside out hands its left edge (plus one) back
// as the start of the text; MDI tabs in the caption stop before the text.
TEST(KTRibbonBar2010Paint, RightEndHandedBackAndMdiTabsStopTheText)
{
    RibbonFrameHost host(96, 760, 420);
    CaptionRecordingLook look;
    CKTRibbonBar& bar = *host.bar;
    CKTRibbonQuickAccessToolbar& toolbar = *bar.GetQuickAccessToolbar();
    const CRect saved = toolbar.GetRect();
    toolbar.SetRect(CRect(300, 4, 200, 20));
    CRect text;
    (void)PaintCaption2010(bar, look, &text);
    EXPECT_EQ(text.left, 301);
    toolbar.SetRect(saved);

    look.drawn.clear();
    CKTRibbonCaptionMDITabs captionTabs;
    captionTabs.SetRect(CRect(200, 0, 201, 1));
    bar.m_pCaptionMDITabs = &captionTabs;
    ASSERT_TRUE(bar.HasCaptionMDITabs());
    auto tabs = PaintCaption2010(bar, look);
    bar.m_pCaptionMDITabs = nullptr;
    EXPECT_TRUE(look.drawn.empty());
    EXPECT_EQ(FrameAt(*tabs, kBorder, 300, bar.GetCaptionRect().top + 2), 0) << "the border is drawn";
}

// The title split: only a frame that adds its document to its title is
// split, and only where the title stands where the prefix flag says (at
// the end with it, at the start without); a text no longer than the title
// with its separator is never cut, and nothing is read past the text.
TEST(KTRibbonBar2010Paint, TheTitleSplitTable)
{
    RibbonFrameHost host(96, 760, 420);
    CaptionRecordingLook look;
    CKTRibbonBar& bar = *host.bar;
    struct Case {
        const char* name;
        DWORD style;
        const char* title;
        const char* text;
        const char* application;
        const char* document;
    };
    constexpr DWORD add = FWS_ADDTOTITLE, prefix = FWS_ADDTOTITLE | FWS_PREFIXTITLE;
    const Case cases[] = {
        {"no add flag", 0, "Marlevo", "Doc - Marlevo", "Doc - Marlevo", ""},
        {"title at the end, prefix", prefix, "Marlevo", "Doc - Marlevo", " - Marlevo", "Doc"},
        {"title at the start", add, "Marlevo", "Marlevo - Doc", "Marlevo - ", "Doc"},
        {"title at the start, prefix", prefix, "Marlevo", "Marlevo - Doc", "Marlevo - Doc", ""},
        {"title at the end, no prefix", add, "Marlevo", "Doc - Marlevo", "Doc - Marlevo", ""},
        {"title elsewhere", prefix, "Marlevo", "A Marlevo B", "A Marlevo B", ""},
        {"title absent", add, "Marlevo", "Streams", "Streams", ""},
        {"empty title", prefix, "", "Doc - Marlevo", "", "Doc - Marlevo"},
        {"text equal to the title", prefix, "Marlevo", "Marlevo", "Marlevo", ""},
        {"one character longer", prefix, "Marlevo", "xMarlevo", "xMarlevo", ""},
        {"one character longer, start", add, "Marlevo", "Marlevox", "Marlevox", ""},
        {"shorter than the title", prefix, "Marlevo", "Mar", "Mar", ""},
    };
    const DWORD saved = host.frame->GetStyle() & (FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.frame->ModifyStyle(FWS_ADDTOTITLE | FWS_PREFIXTITLE, c.style);
        host.frame->SetTitle(c.title);
        host.frame->SetWindowText(c.text);
        look.drawn.clear();
        (void)PaintCaption2010(bar, look);
        ASSERT_EQ(look.drawn.size(), 1u);
        EXPECT_EQ(look.drawn[0].title, CString(c.application));
        EXPECT_EQ(look.drawn[0].document, CString(c.document));
        EXPECT_EQ(look.drawn[0].prefix, (c.style & FWS_PREFIXTITLE) != 0);
    }
    host.frame->ModifyStyle(FWS_ADDTOTITLE | FWS_PREFIXTITLE, saved);
}

// Behind the tab row of an inactive frame the inside of the caption's
// inactive border skin; nothing under an active one.
TEST(KTRibbonBar2010Paint, TabsAreaBackgroundBehindAnInactiveFrame)
{
    RibbonFrameHost host(96, 760, 420);
    CaptionRecordingLook look;
    CKTRibbonBar& bar = *host.bar;
    const CRect row(0, 30, 400, 55);
    for (int active : {0, 1}) {
        SCOPED_TRACE(active);
        look.SetFrameActiveState(host.frame, active);
        marlevo::testkit::PixelCanvas canvas(420, -60, 0xFF000000u | kCaptionBlank);
        CDC dc;
        dc.Attach(canvas.dc());
        look.DrawRibbonTabsAreaBackground(&dc, &bar, row);
        dc.Detach();
        EXPECT_EQ(FrameAt(canvas, kBorder, 200, 40), active ? -1 : 1);
        EXPECT_EQ(FrameAt(canvas, kBorder, 399, 54), active ? -1 : 1);
        EXPECT_EQ(canvas.rgb(200, 56), kCaptionBlank);
        EXPECT_EQ(canvas.rgb(405, 40), kCaptionBlank);
    }
}

// A context caption: the 2007 band, then the context's separator skin from
// the caption's left to its right boundary, as high as the current
// category; none without a boundary.
TEST(KTRibbonBar2010Paint, ContextCaptionSeparatorOverTheContextsArea)
{
    RibbonFrameHost host(96, 760, 420);
    CaptionRecordingLook look;
    CKTRibbonBar& bar = *host.bar;
    CKTRibbonCategory* tools =
        bar.AddContextCategory("Input &Tools", "Input", kInputTools, 3, rf::kHomeSmallStrip, rf::kHomeLargeStrip);
    ASSERT_NE(tools, nullptr);
    rf::FillHomeCategory(*tools);
    bar.ShowContextCategories(kInputTools, TRUE);
    bar.SetActiveCategory(tools);
    host.frame->RecalcLayout();
    bar.RecalcLayout();
    RibbonFrameHost::Pump();
    CKTRibbonContextCaption* caption = bar.FindContextCaption(kInputTools);
    ASSERT_NE(caption, nullptr);
    const CRect area = tools->GetRect();
    ASSERT_FALSE(area.IsRectEmpty());
    caption->m_rect = CRect(200, 2, 260, 20);
    MakeSkin(look.GetContextCategoryStyle2010(3).m_ctrlSeparator, kContextSeparator, 1, CSize(4, 4),
             CRect(0, 0, 0, 0));
    MakeSkin(look.GetContextCategoryStyle(3).m_ctrlCaption, kContextBand, 1, CSize(4, 4), CRect(0, 0, 0, 0));
    CRect client;
    bar.GetClientRect(client);
    for (int right : {280, -1}) {
        SCOPED_TRACE(right);
        caption->m_nRightTabX = right;
        marlevo::testkit::PixelCanvas canvas(client.Width(), -client.Height(), 0xFF000000u | kCaptionBlank);
        CDC dc;
        dc.Attach(canvas.dc());
        look.DrawRibbonContextCaption(&dc, caption);
        dc.Detach();
        EXPECT_EQ(FrameAt(canvas, kContextBand, 230, 10), 0) << "the 2007 band";
        const int expected = right > 0 ? 0 : -1;
        EXPECT_EQ(FrameAt(canvas, kContextSeparator, 200, area.top), expected);
        EXPECT_EQ(FrameAt(canvas, kContextSeparator, 279, area.bottom - 1), expected);
        EXPECT_EQ(canvas.rgb(280, area.CenterPoint().y), kCaptionBlank);
        if (area.top > 0) EXPECT_NE(FrameAt(canvas, kContextSeparator, 240, area.top - 1), 0);
    }
}

// The application's ribbon in the blue and black styles with the quick
// access toolbar of two commands in the caption and a green context
// category active, its caption laid out by the bar over its tab: the
// toolbar is cut before it and the title moves after it.
TEST(KTRibbonBar2010Paint, TheCaptionWithTheQuickAccessToolbarAndAContextCaption)
{
    for (auto style : {CKTVisualManager2010::Office2010_Blue, CKTVisualManager2010::Office2010_Black}) {
        const std::string name = style == CKTVisualManager2010::Office2010_Blue ? "blue" : "black";
        SCOPED_TRACE(name);
        RibbonFrameHost host(96, 760, 420);
        ScopedLook2010 flat(style);
        ASSERT_TRUE(flat.look != nullptr && flat.look->IsStyleInUse());
        CKTRibbonBar& bar = *host.bar;
        bar.SetQuickAccessCommands({rf::kPreferences, rf::kLogin});
        CKTRibbonCategory* tools =
            bar.AddContextCategory("Input &Tools", "Input", kInputTools, 3, rf::kHomeSmallStrip, rf::kHomeLargeStrip);
        ASSERT_NE(tools, nullptr);
        rf::FillHomeCategory(*tools);
        bar.ShowContextCategories(kInputTools, TRUE);
        bar.SetActiveCategory(tools);
        host.frame->SetTitle("Marlevo");
        host.frame->SetWindowText("Night streams - Marlevo");
        host.frame->ModifyStyle(0, FWS_ADDTOTITLE | FWS_PREFIXTITLE);
        host.frame->RecalcLayout();
        bar.RecalcLayout();
        RibbonFrameHost::Pump();
        CKTRibbonContextCaption* caption = bar.FindContextCaption(kInputTools);
        ASSERT_NE(caption, nullptr);
        const CRect tab = tools->GetTab()->GetRect();
        ASSERT_FALSE(tab.IsRectEmpty());
        EXPECT_EQ(caption->GetRect(), CRect(tab.left, bar.GetCaptionRect().top, tab.right, tab.top));
        EXPECT_EQ(caption->GetRightTabX(), tab.right);

        CRect client;
        bar.GetClientRect(client);
        marlevo::testkit::PixelCanvas canvas(client.Width(), -client.Height());
        CDC dc;
        dc.Attach(canvas.dc());
        bar.DrawContent(&dc);
        dc.Detach();
        EXPECT_TRUE(Canvas2010AsGolden(canvas, "o2010_ribbon_caption_qat_context_" + name + "_96"));
    }
}

// While the backstage shows, the strip under the tab row is the look's
// separator, as high as the look says (3): a dark line over the accent
// (RGB(0,0,192) when none is set) running into the menu's light colour.
TEST(KTRibbonBar2010Paint, TheStripUnderTheTabRowWhileTheBackstageShows)
{
    using backstage_fixture::BackstageHost;
    BackstageHost host(96, 640, 420);
    ScopedLook2010 flat(CKTVisualManager2010::Office2010_Blue);
    ASSERT_TRUE(flat.look != nullptr && flat.look->IsStyleInUse());
    ASSERT_EQ(flat.look->GetRibbonQATSeparatorHeight(), 3);
    ASSERT_NE(host.Open(0), nullptr);
    RibbonFrameHost::Pump();
    CKTRibbonBar& bar = *host.bar;
    ASSERT_TRUE(bar.IsBackstageViewShown());
    ASSERT_GT(bar.GetTabsHeight(), 0);
    const int top = (bar.GetCaptionRect().IsRectEmpty() ? 0 : bar.GetCaptionRect().bottom) + bar.GetTabsHeight();
    CRect client;
    bar.GetClientRect(client);
    marlevo::testkit::PixelCanvas canvas(client.Width(), -client.Height(), 0xFF000000u | kCaptionBlank);
    CDC dc;
    dc.Attach(canvas.dc());
    bar.DrawContent(&dc);
    dc.Detach();
    const COLORREF line = globalData.clrBarDkShadow;
    const uint32_t dark = (uint32_t(GetRValue(line)) << 16) | (uint32_t(GetGValue(line)) << 8) | GetBValue(line);
    EXPECT_EQ(canvas.rgb(client.Width() / 2, top), dark);
    for (int y : {top + 1, top + 2}) {
        SCOPED_TRACE(y);
        const uint32_t left = canvas.rgb(0, y);
        EXPECT_LE(int((left >> 16) & 0xFF), 8);
        EXPECT_GE(int(left & 0xFF), 184) << "the accent's blue at the left";
        EXPECT_GT(int((canvas.rgb(client.Width() - 1, y) >> 16) & 0xFF), 200) << "light at the right";
    }
}

// The backstage in the blue style with a separator between the page
// commands and the plain ones.
TEST(KTRibbonBar2010Paint, TheBackstageWithASeparatorBetweenItsCommands)
{
    using backstage_fixture::BackstageHost;
    BackstageHost host(96, 640, 420);
    ScopedLook2010 flat(CKTVisualManager2010::Office2010_Blue);
    ASSERT_TRUE(flat.look != nullptr && flat.look->IsStyleInUse());
    host.source->Insert(new CKTRibbonSeparator(TRUE), 5);
    ASSERT_NE(host.Open(0), nullptr);
    RibbonFrameHost::Pump();
    CKTRibbonBackstageView* view = BackstageHost::View();
    CRect client;
    view->GetClientRect(client);
    marlevo::testkit::PixelCanvas canvas(client.Width(), -client.Height());
    view->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT | PRF_CHILDREN | PRF_ERASEBKGND);
    EXPECT_TRUE(Canvas2010AsGolden(canvas, "o2010_backstage_separator_blue_96"));
}

}  // namespace ribbon2010painttest
