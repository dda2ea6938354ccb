// The context captions the bar lays out over their tabs in the caption it
// draws: two contexts (one of one tab, one of two) beside the quick access
// toolbar, each caption spanning its tabs, the toolbar cut at the first, the
// title moved after the last; a narrow single-tab context widened to its
// caption; the title area ending at the first context when the title fits
// before it; and a click on a laid-out caption switching tabs with the
// look's animation.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/testkit/InputScript.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RecordingLook.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/KTAnimationStepper.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonContextCaption.h"
#include "toolkit/ribbon/KTRibbonQuickAccessToolbar.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizationData.h"

namespace ribbon_context_caption_test {
namespace {

namespace rf = ribbon_fixture;
// The identifiers tie categories to their context: both table categories share 22 and so share one
// caption, and showing, hiding and finding a caption all go by this number.
constexpr UINT kPictureContext = 21, kTableContext = 22;
constexpr int kTabMargin = 14;  // the base look's tab margin at 96 DPI

// A look that animates a context caption's tab switch over the old tab.
struct AnimatedContextLook : rf::RecordingLook {
    // Switches on the animation that the click test looks for.
    BOOL IsRibbonContextTabAnimated() override { return TRUE; }
    // Returns the given tab's own rectangle, so the bar's switch rectangle can be compared exactly
    // with a tab measured beforehand.
    CRect GetRibbonTabSwitchRect(CKTRibbonBar*, CKTRibbonTab* tab) override { return tab->GetRect(); }
};

// The application's ribbon with a picture context of one narrow tab under a
// long caption and a table context of two tabs, both shown.
class KTRibbonBarContextCaptions : public testing::Test {
protected:
    // The categories are added first, then shown, and only then are the captions looked up. The
    // pointers kept here are borrowed, valid as long as the host's bar, and the fixture deletes
    // none of them.
    KTRibbonBarContextCaptions()
    {
        CKTRibbonBar& bar = *host.bar;
        // The short label under a long caption is deliberate: the tab's own text needs less room
        // than the caption, so any widening must come from the context.
        fmt = bar.AddContextCategory("Fmt", "Picture Tools", kPictureContext, 1, rf::kHomeSmallStrip,
                                     rf::kHomeLargeStrip);
        design = bar.AddContextCategory("Design", "Table", kTableContext, 3, rf::kHomeSmallStrip, rf::kHomeLargeStrip);
        layout = bar.AddContextCategory("Layout", "Table", kTableContext, 3, rf::kHomeSmallStrip, rf::kHomeLargeStrip);
        for (CKTRibbonCategory* category : {fmt, design, layout}) category->AddPanel("Arrange", nullptr);
        bar.ShowContextCategories(kPictureContext, TRUE);
        bar.ShowContextCategories(kTableContext, TRUE);
        picture = bar.FindContextCaption(kPictureContext);
        table = bar.FindContextCaption(kTableContext);
    }
    CKTRibbonBar& Bar() { return *host.bar; }
    // The width of the text in the bar's font (the regular one: the application sets none).
    int TextWidth(const char* text)
    {
        CClientDC dc(host.bar.get());
        // The text is measured in the font the bar uses, then the old font is selected again
        // before the DC goes, because the regular font is shared and must not stay selected.
        CFont* old = dc.SelectObject(&globalUtils.GetRegularFont(host.bar->GetSafeHwnd()));
        const int width = dc.GetTextExtent(text).cx;
        dc.SelectObject(old);
        return width;
    }

    // Declared first, so the frame and bar exist before the constructor body fills the pointers
    // below. The 96 DPI also fits the fixed tab margin of 14.
    rf::RibbonFrameHost host{96, 900, 500};
    CKTRibbonCategory* fmt = nullptr;
    CKTRibbonCategory* design = nullptr;
    CKTRibbonCategory* layout = nullptr;
    CKTRibbonContextCaption* picture = nullptr;
    CKTRibbonContextCaption* table = nullptr;
};

TEST_F(KTRibbonBarContextCaptions, EachCaptionStandsOverItsTabsTheToolbarIsCutAndTheTitleMovesAfter)
{
    CKTRibbonBar& bar = Bar();
    // Eight commands make a toolbar long enough to meet the first context, so the cut can be seen.
    bar.SetQuickAccessCommands({rf::kPreferences, rf::kLogin, rf::kLogout, rf::kAddInput, rf::kDeleteInput,
                                rf::kStartProcessor, rf::kStopProcessor, rf::kConfigureInput});
    bar.RecalcLayout();
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(table, nullptr);
    const CRect caption = bar.GetCaptionRect();
    const CRect fmtTab = fmt->GetTab()->GetRect(), designTab = design->GetTab()->GetRect(),
                layoutTab = layout->GetTab()->GetRect();
    // Guards the table below, where an empty tab would let an empty caption pass as a match.
    ASSERT_FALSE(fmtTab.IsRectEmpty());

    // A caption takes its left and right from its tabs but its top and bottom from the caption
    // row, while the tabs area keeps the tabs' own height. With tabs at 300 to 380 and 380 to 450,
    // the caption runs from 300 to 450 and the right tab edge is 450.
    const struct {
        const CKTRibbonContextCaption* caption;
        CRect expected;
        int rightTab;
        CRect tabs;
        const char* why;
    } rows[] = {
        {picture, CRect(fmtTab.left, caption.top, fmtTab.right, caption.bottom), fmtTab.right, fmtTab,
         "one tab: the caption over it"},
        {table, CRect(designTab.left, caption.top, layoutTab.right, caption.bottom), layoutTab.right,
         CRect(designTab.left, designTab.top, layoutTab.right, layoutTab.bottom), "two tabs: the caption spans both"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(row.caption->GetRect(), row.expected);
        EXPECT_EQ(row.caption->GetRightTabX(), row.rightTab);
        EXPECT_EQ(row.caption->GetTabsArea(), row.tabs);
    }
    const CRect qat = bar.GetQuickAccessToolbar()->GetRect();
    // Two outcomes are accepted: no toolbar at all, or one ending a tab margin before the context,
    // at 386 for a tab starting at 400.
    EXPECT_TRUE(qat.IsRectEmpty() || qat.right == fmtTab.left - kTabMargin) << "the toolbar ends before the first context";
    EXPECT_EQ(bar.GetCaptionRowRect().left, layoutTab.right + kTabMargin) << "the title after the last context";
    // The width is exact: a caption text of 72 pixels gives a tab of 28 + 72 = 100.
    EXPECT_EQ(fmtTab.Width(), 2 * kTabMargin + TextWidth("Picture Tools"))
        << "the narrow tab is as wide as its caption and the margins";
    // Only a loose upper bound with 200 pixels to spare, since the two tabs' widths come from
    // their own labels.
    EXPECT_LT(designTab.Width() + layoutTab.Width(), 2 * kTabMargin + TextWidth("Table") + 200)
        << "a context of two tabs keeps their own widths";
}

TEST_F(KTRibbonBarContextCaptions, TheTitleEndsAtTheFirstContextUnlessItIsLongerAndThereIsMoreRoomAfter)
{
    CKTRibbonBar& bar = Bar();
    // Moves the toolbar out of the caption, so only the title competes for the room before the
    // contexts.
    bar.SetQATOnTop(FALSE);
    const struct {
        const char* title;
        bool moved;
        const char* why;
    } rows[] = {
        {"Marlevo", false, "a short title keeps its place before the contexts"},
        {"Marlevo - a head-end with a long, long title for the caption", true,
         "a title longer than the room before the contexts goes after them"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // The bar takes its title from the frame's window text, and the new length counts only
        // after the layout pass that follows.
        host.frame->SetWindowText(row.title);
        bar.RecalcLayout();
        const CRect layoutTab = layout->GetTab()->GetRect();
        if (row.moved) {
            // If the last tab ends at 560, the title row starts at 574.
            EXPECT_EQ(bar.GetCaptionRowRect().left, layoutTab.right + kTabMargin);
        } else {
            EXPECT_LT(bar.GetCaptionRowRect().left, picture->GetRect().left) << "the title stays before the contexts";
        }
    }
}

TEST_F(KTRibbonBarContextCaptions, WithoutAReplacedCaptionOrWithTheSearchBoxThereNoCaptionShows)
{
    CKTRibbonBar& bar = Bar();
    bar.EnableCommandSearch(TRUE, "Search", 120, "Q", nullptr, nullptr, FALSE);
    // The array must hold exactly as many values as the bar reads. Too many would not compile, but
    // too few would quietly be filled with zeros. The cast is needed because the unsigned value
    // does not fit an int and braces refuse the narrowing.
    int options[CKTRibbonBar::kSearchOptionCount] = {0, 5, -1, static_cast<int>(0xFF000000u), 1, 0, 1, 0};
    bar.SetCommandSearchOptions(options);
    bar.RecalcLayout();
    EXPECT_TRUE(picture->GetRect().IsRectEmpty()) << "the search box takes the caption";
    // -1 marks a caption without a place, as 0 would be a possible position.
    EXPECT_EQ(picture->GetRightTabX(), -1);
    // Without a caption to fit, the tab falls back to less than the widened width that the first
    // test expects.
    EXPECT_LT(fmt->GetTab()->GetRect().Width(), 2 * kTabMargin + TextWidth("Picture Tools"))
        << "and the tab keeps its own width";
}

TEST_F(KTRibbonBarContextCaptions, AHiddenContextStaysHiddenWhenACustomisationIsApplied)
{
    CKTRibbonBar& bar = Bar();
    bar.ShowContextCategories(kTableContext, FALSE);
    ASSERT_FALSE(design->m_bVisible);
    // An empty customisation changes nothing by itself, so a category appearing here would have
    // been shown by the applying alone.
    bar.ApplyCustomization(CKTRibbonCustomizationData());
    EXPECT_FALSE(design->m_bVisible);
    EXPECT_FALSE(layout->m_bVisible);
    bar.ShowContextCategories(kTableContext, TRUE);
    // The opposite case keeps the test honest: applying must not pass simply by leaving all
    // context categories hidden.
    bar.ApplyCustomization(CKTRibbonCustomizationData());
    EXPECT_TRUE(design->m_bVisible) << "a shown one is shown again";
}

TEST_F(KTRibbonBarContextCaptions, AClickOnALaidOutCaptionAnimatesTheSwitch)
{
    CKTRibbonBar& bar = Bar();
    CKTAnimationStepper stepper;
    rf::ScopedLook<AnimatedContextLook> look;
    bar.RecalcLayout();
    rf::RibbonFrameHost::Pump();
    CKTRibbonCategory* home = bar.GetActiveCategory();
    ASSERT_NE(home, design);
    // Copied before the click, because the switch lays the tabs out again and the animation is
    // expected over the old place.
    const CRect homeTab = home->GetTab()->GetRect();
    ASSERT_FALSE(table->GetRect().IsRectEmpty());
    // The middle of the caption may lie over either table tab, yet the first one, Design, must
    // become active.
    marlevo::testkit::ClickAt(host.CenterOf(table->GetRect()));
    rf::RibbonFrameHost::Pump();
    EXPECT_EQ(bar.GetActiveCategory(), design) << "the context's first tab";
    // An ASSERT, since the rectangle below means something only while the animation runs.
    ASSERT_TRUE(bar.IsAnimationRunning());
    EXPECT_EQ(bar.GetTabSwitchRect(), homeTab);
    // Brings the animation to its end at once, so the test does not wait for real time to pass.
    stepper.Finish();
    EXPECT_FALSE(bar.IsAnimationRunning());
}

}  // namespace
}  // namespace ribbon_context_caption_test
