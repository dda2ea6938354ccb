// The category: fitting panels of fixed steps into a width (the general
// reduction, the collapse order, full collapse, the cached layout), names and
// key tips, scrolling, bringing an element into view, and its image lists.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "tests/toolkit/ribbon/FakeRibbonElements.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonHost.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTUserToolsManager.h"
#include "tests/toolkit/ribbon/RecordingLook.h"

namespace {

using ribbon_fixture::RibbonHost;

// Used below to turn a usable width into a category rectangle and to work out expected positions.
// It holds for a host at 96 DPI, so tests at another DPI must not count with it.
constexpr int kMargin = 2;  // the horizontal category margin at 96 DPI

// A category of fake panels on the host's bar.
struct FakeRow {
    // Makes one fake panel for each list of step widths and keeps a pointer to it, so that a test
    // can read what the category did to the panel.
    explicit FakeRow(RibbonHost& host, const std::vector<std::vector<int>>& steps)
        : category(&host.bar, "Row", 0, 0)
    {
        for (const auto& panelSteps : steps) {
            auto* panel = new CFakeRibbonPanel(panelSteps);
            panels.push_back(panel);
            category.InsertPanel(panel);
        }
    }
    // Lays the row out for a usable width (the rectangle is 4 margins wider).
    void LayOut(int usable, int top = 0)
    {
        // The usable width is what the expectations count in. For 330 the rectangle is 338 wide,
        // since four margins of 2 are added back.
        category.SetRect(CRect(0, top, usable + 4 * kMargin, top + 100));
        category.RecalcLayout(nullptr);
    }
    // Gives the step each panel stands at after the last layout, from left to right: 0 is the
    // widest, and a higher number is a narrower step.
    std::vector<int> Steps() const
    {
        std::vector<int> steps;
        for (const CFakeRibbonPanel* panel : panels) steps.push_back(panel->m_nCurrentStep);
        return steps;
    }
    std::vector<bool> Collapsed() const
    {
        std::vector<bool> collapsed;
        for (const CFakeRibbonPanel* panel : panels) collapsed.push_back(panel->collapsed);
        return collapsed;
    }

    CKTRibbonCategory category;
    // The pointers are good only while the panel stays in the category, which is destroyed
    // together with this row.
    std::vector<CFakeRibbonPanel*> panels;  // owned by the category
};

// Each panel takes step + 2 x 4 (its margins) + 2 (the spacing) of the usable width.
const std::vector<int> kFourSteps = {100, 80, 60, 40};

// At step 0 three panels take 3 x 110 = 330. At 329 one step has to go, and the rightmost panel
// gives it, which makes 310. At 309 the two left panels have the most steps left, so the right one
// of them narrows, which makes 290.
TEST(KTRibbonCategoryTest, FittingNarrowsTheRightmostOfEqualsFirst)
{
    RibbonHost host;
    const struct {
        int usable;
        std::vector<int> steps;
    } rows[] = {
        {330, {0, 0, 0}},  // everything fits at the first step
        {329, {0, 0, 1}},  // the rightmost of three equals narrows first
        {310, {0, 0, 1}},
        {309, {0, 1, 1}},  // then the rightmost of those with the most steps left
        {289, {1, 1, 1}},
        {269, {1, 1, 2}},
    };
    for (const auto& row : rows) {
        // A new row for each width, so that no result depends on the steps left by the width
        // before it.
        FakeRow fake(host, {kFourSteps, kFourSteps, kFourSteps});
        fake.LayOut(row.usable);
        EXPECT_EQ(fake.Steps(), row.steps) << row.usable;
        EXPECT_EQ(fake.Collapsed(), (std::vector<bool>{false, false, false})) << row.usable;
    }
}

// The order {2, 0, -1} is read from the left: panel 2 gives one step, and the -1 after panel 0
// makes that panel collapse at once. At 260 the first move leaves 310, still too wide, so the
// second follows. At 200 the whole order is not enough: the steps start again from 0 and the
// general reduction goes 330, 310 and so on down to 190.
TEST(KTRibbonCategoryTest, ACollapseOrderNarrowsAndCollapsesBeforeTheGeneralReduction)
{
    RibbonHost host;
    const struct {
        int usable;
        std::vector<int> steps;
        std::vector<bool> collapsed;
    } rows[] = {
        {330, {0, 0, 0}, {false, false, false}},
        {310, {0, 0, 1}, {false, false, false}},  // panel 2 narrowed by one step
        {260, {3, 0, 1}, {true, false, false}},   // then panel 0 collapsed at once
        {200, {2, 2, 3}, {false, false, true}},   // still too wide: reset, general reduction
    };
    for (const auto& row : rows) {
        FakeRow fake(host, {kFourSteps, kFourSteps, kFourSteps});
        fake.category.SetCollapseOrder({2, 0, -1});
        fake.LayOut(row.usable);
        EXPECT_EQ(fake.Steps(), row.steps) << row.usable;
        EXPECT_EQ(fake.Collapsed(), row.collapsed) << row.usable;
    }
    FakeRow invalid(host, {kFourSteps, kFourSteps, kFourSteps});
    // There are only panels 0 to 2, so 7 names none of them. The result at 309 is the same as
    // without any collapse order.
    invalid.category.SetCollapseOrder({7});
    invalid.LayOut(309);
    EXPECT_EQ(invalid.Steps(), (std::vector<int>{0, 1, 1})) << "an invalid entry falls back to the general reduction";
}

// The minimum counts 2 for the margin and, for each of the three panels, 2 of spacing and the
// narrowest step of 40: 2 + 3 x 42 = 128. At exactly that width, and below it at 108, all panels
// go to their last step and collapse.
TEST(KTRibbonCategoryTest, AWidthAtTheMinimumCollapsesEveryPanel)
{
    RibbonHost host;
    FakeRow fake(host, {kFourSteps, kFourSteps, kFourSteps});
    const int minimum = kMargin + 3 * (2 + 40);
    for (int usable : {minimum, minimum - 20}) {
        fake.LayOut(usable);
        EXPECT_EQ(fake.Steps(), (std::vector<int>{3, 3, 3})) << usable;
        EXPECT_EQ(fake.Collapsed(), (std::vector<bool>{true, true, true})) << usable;
    }
    // The same row is laid out wide again, which shows that collapsing is undone as soon as there
    // is room.
    fake.LayOut(330);
    EXPECT_EQ(fake.Collapsed(), (std::vector<bool>{false, false, false}));
}

// The fitting is kept as long as both the width and the top stay the same. The counter of passes
// shows whether the work was done again, since the resulting steps alone would look alike.
TEST(KTRibbonCategoryTest, TheSameWidthAndTopFitNothingAgain)
{
    RibbonHost host;
    FakeRow fake(host, {kFourSteps, kFourSteps});
    fake.LayOut(300);
    const int passes = fake.category.m_nFittingPasses;
    fake.LayOut(300);
    EXPECT_EQ(fake.category.m_nFittingPasses, passes);
    EXPECT_EQ(fake.panels[0]->recalcCount, 1) << "steps are measured once";
    // The width is unchanged here and only the top moves from 0 to 5. The next layout keeps that
    // top and changes the width, so each of the two is tested alone.
    fake.LayOut(300, 5);
    EXPECT_EQ(fake.category.m_nFittingPasses, passes + 1) << "a new top fits again";
    fake.LayOut(280, 5);
    EXPECT_EQ(fake.category.m_nFittingPasses, passes + 2);
}

// Without a reset, the kept layout would answer the second call at width 300 with steps measured
// for the old DPI.
TEST(KTRibbonCategoryTest, ADpiChangeMeasuresThePanelsAgainAtTheSameWidth)
{
    RibbonHost host;
    FakeRow fake(host, {kFourSteps, kFourSteps});
    fake.LayOut(300);
    const int passes = fake.category.m_nFittingPasses;
    fake.category.OnDPIChanged(96, 144);
    EXPECT_TRUE(fake.panels[0]->GetStepWidths().empty()) << "the panels drop their steps";
    fake.LayOut(300);
    // Once for the first layout and once after the DPI change, because the dropped steps have to
    // be measured again.
    EXPECT_EQ(fake.panels[0]->recalcCount, 2);
    EXPECT_EQ(fake.category.m_nFittingPasses, passes + 1);
}

// The character after a single & becomes the key tip and the & goes from the shown name. A double
// & shows one & and gives & as the key. Text after a line break is taken as the keys instead of
// the mnemonic, so "&View\nw" gives w and not V. An empty or null name is shown as one space.
TEST(KTRibbonCategoryTest, NamesLoseTheirMnemonicsToTheTabsKeyTip)
{
    const struct {
        const char* name;
        const char* shown;
        const char* keys;
    } rows[] = {
        {"&Home", "Home", "H"},  {"R&&D", "R&D", "&"},   {"&View\nw", "View", "w"},
        {"", " ", ""},           {"Home&", "Home", ""}, {nullptr, " ", ""},
    };
    for (const auto& row : rows) {
        CKTRibbonCategory category;
        category.SetName(row.name);
        // The row's name may be null, which must not be streamed as a string, so the message uses
        // a word in its place.
        EXPECT_STREQ(category.GetDisplayName().GetString(), row.shown) << (row.name ? row.name : "null");
        EXPECT_STREQ(category.GetKeys().GetString(), row.keys) << (row.name ? row.name : "null");
    }
}

TEST(KTRibbonCategoryTest, GetPanelOutsideTheArrayAnswersNull)
{
    CKTRibbonCategory category;
    category.InsertPanel(new CFakeRibbonPanel({50}));
    EXPECT_NE(category.GetPanel(0), nullptr);
    // With one panel, index 1 is the first past the end and -1 the first before the start. Both
    // answer null, and removing at a bad index answers FALSE.
    EXPECT_EQ(category.GetPanel(1), nullptr);
    EXPECT_EQ(category.GetPanel(-1), nullptr);
    EXPECT_FALSE(category.RemovePanel(3));
}

// Two panels point back to the same source, and the customised one stands first, so a search that
// took the first match would answer the wrong panel.
TEST(KTRibbonCategoryTest, APanelIsFoundByItsOriginalUnlessTheUserRemovedIt)
{
    CKTRibbonCategory category;
    CFakeRibbonPanel source({50}), other({50});
    auto* removed = new CFakeRibbonPanel({50});
    auto* kept = new CFakeRibbonPanel({50});
    auto* unrelated = new CFakeRibbonPanel({50});
    removed->m_pCopiedFrom = &source;
    removed->m_bCustomised = TRUE;
    kept->m_pCopiedFrom = &source;
    category.InsertPanel(unrelated);
    category.InsertPanel(removed);
    category.InsertPanel(kept);
    EXPECT_EQ(category.FindPanelByOriginal(&source), kept) << "the removed copy is passed over";
    // The second source was never copied from, so no panel points to it.
    EXPECT_EQ(category.FindPanelByOriginal(&other), nullptr);
    EXPECT_EQ(category.FindPanelByOriginal(nullptr), nullptr) << "panels of no original are no match";
    // With both copies marked as customised, no match for the source is left.
    kept->m_bCustomised = TRUE;
    EXPECT_EQ(category.FindPanelByOriginal(&source), nullptr);
}

// Every panel has a single step, so none can be narrowed and the row overflows. The limit is 924
// for the panels and 4 for the two gaps between them, less 400, which is 528.
TEST(KTRibbonCategoryTest, ScrollingStepsFiftyPixelsWithinTheOverflow)
{
    RibbonHost host;
    FakeRow fake(host, {{300}, {300}, {300}});
    fake.LayOut(400);
    const int limit = 3 * 308 + 2 * 2 - 400;  // the row's width past the usable width
    EXPECT_TRUE(fake.category.GetScrollLeft().GetRect().IsRectEmpty());
    EXPECT_FALSE(fake.category.GetScrollRight().GetRect().IsRectEmpty()) << "the row overflows";
    // ScrollHorizontal answers FALSE once the offset can go no further, which ends the loop. The
    // offsets go 50, 100 and so on to 500, and then a short last step to 528.
    std::vector<int> offsets;
    while (fake.category.ScrollHorizontal(FALSE)) offsets.push_back(fake.category.GetScrollOffset());
    std::vector<int> expected;
    for (int offset = 50; offset < limit; offset += 50) expected.push_back(offset);
    expected.push_back(limit);
    EXPECT_EQ(offsets, expected);
    EXPECT_FALSE(fake.category.GetScrollLeft().GetRect().IsRectEmpty()) << "the left button while the offset is positive";

    offsets.clear();
    while (fake.category.ScrollHorizontal(TRUE)) offsets.push_back(fake.category.GetScrollOffset());
    ASSERT_FALSE(offsets.empty());
    EXPECT_EQ(offsets.back(), 0) << "a left step near the start stops at 0";
    // Going back from 528 in steps of 50 gives 478, 428 and so on to 28, so the last step covers
    // only 28 to reach 0.
    EXPECT_EQ(offsets[offsets.size() - 2], limit % 50) << "steps of 50 down to the last remainder";
    EXPECT_TRUE(fake.category.GetScrollLeft().GetRect().IsRectEmpty());
    EXPECT_EQ(fake.panels[0]->GetRect().left, 2 * kMargin) << "no gap opens left of the panels";

    // One step right makes the offset positive, so that the 0 expected after the layout at a new
    // width is a real reset.
    fake.category.ScrollHorizontal(FALSE);
    fake.LayOut(450);
    EXPECT_EQ(fake.category.GetScrollOffset(), 0) << "the next fitting resets the offset";
}

// Starts from the category's whole rectangle and moves one edge at a time: the right edge in to
// the right button, and after one scroll the left edge in to the left button, which appears only
// then.
TEST(KTRibbonCategoryTest, TheVisibleRectangleLeavesOutTheShownScrollButtons)
{
    RibbonHost host;
    FakeRow fake(host, {{300}, {300}, {300}});
    fake.LayOut(400);
    CRect visible = fake.category.GetRect();
    visible.right = fake.category.GetScrollRight().GetRect().left;
    EXPECT_EQ(fake.category.GetVisibleRect(), visible);
    ASSERT_TRUE(fake.category.ScrollHorizontal(FALSE));
    visible.left = fake.category.GetScrollLeft().GetRect().right;
    EXPECT_EQ(fake.category.GetVisibleRect(), visible);
    EXPECT_EQ(fake.category.GetMainPanel(), nullptr) << "three panels, none a main panel";
    EXPECT_EQ(fake.category.GetPopupParentElement(), nullptr) << "shown on the bar";
}

// The vertical flag is set before the layout, because it decides both the way the panels are
// placed and which of the two scroll functions works.
TEST(KTRibbonCategoryTest, AVerticalCategoryStacksItsPanelsAndScrollsWithinThem)
{
    RibbonHost host;
    FakeRow fake(host, {{100, 60}, {100, 60}, {100, 60}, {100, 60}});
    fake.category.m_bVertical = TRUE;
    fake.category.SetRect(CRect(0, 0, 200, 200));
    fake.category.RecalcLayout(nullptr);
    // Each panel is 60 + 16 high, 8 apart, from 6 (twice the top offset) down to 192 (less twice the margin).
    const CRect expected[] = {{4, 6, 196, 82}, {4, 90, 196, 166}, {4, 174, 196, 250}, {}};
    for (int p = 0; p < 4; ++p) EXPECT_EQ(fake.panels[size_t(p)]->GetRect(), expected[p]) << p;
    EXPECT_EQ(fake.panels[3]->GetRect().IsRectEmpty(), TRUE) << "a panel starting below the area is not shown";
    EXPECT_FALSE(fake.category.GetScrollRight().GetRect().IsRectEmpty()) << "the lower button";
    EXPECT_TRUE(fake.category.GetScrollLeft().GetRect().IsRectEmpty());
    std::vector<int> offsets;
    while (fake.category.ScrollVertical(FALSE)) offsets.push_back(fake.category.GetScrollOffset());
    // The last step down is only 2, from 150 to 152, because the offset stops at the limit.
    EXPECT_EQ(offsets, (std::vector<int>{50, 100, 150, 152})) << "at most the stacked height less the area's";
    EXPECT_FALSE(fake.category.GetScrollLeft().GetRect().IsRectEmpty()) << "the upper button";
    offsets.clear();
    while (fake.category.ScrollVertical(TRUE)) offsets.push_back(fake.category.GetScrollOffset());
    // The way back starts at the limit and not at a multiple of 50, so it ends with a step of 2.
    EXPECT_EQ(offsets, (std::vector<int>{102, 52, 2, 0}));
    EXPECT_FALSE(fake.category.ScrollHorizontal(FALSE)) << "no horizontal scrolling in a vertical category";
}

// The category is 408 wide, so a window at 396 to 406 lies at its right end, where the scroll
// button appears, and one at 330 to 340 lies clear of it. A child window would cover a button
// drawn by its parent, so the first must be hidden.
TEST(KTRibbonCategoryTest, ChildWindowsUnderAShownScrollButtonAreHidden)
{
    RibbonHost host;
    FakeRow fake(host, {{300}, {300}, {300}});
    CWnd under, beside;
    ASSERT_TRUE(under.Create(AfxRegisterWndClass(0), "under", WS_CHILD | WS_VISIBLE, CRect(396, 10, 406, 20), &host.bar, 2));
    ASSERT_TRUE(beside.Create(AfxRegisterWndClass(0), "beside", WS_CHILD | WS_VISIBLE, CRect(330, 10, 340, 20), &host.bar, 3));
    for (CWnd* window : {&under, &beside}) {
        auto* element = new CFakeRibbonElement;
        // The element only points to the test's window. Through that pointer the category reaches
        // the window to hide it.
        element->control = window;
        fake.panels[1]->Add(element);
    }
    fake.LayOut(400);
    ASSERT_FALSE(fake.category.GetScrollRight().GetRect().IsRectEmpty());
    EXPECT_FALSE(under.IsWindowVisible()) << "under the right scroll button";
    EXPECT_TRUE(beside.IsWindowVisible());
    // The elements are removed before their windows are destroyed. Both windows are declared after
    // the row and so end before it, which would leave the panel with pointers to windows that are
    // gone.
    fake.panels[1]->RemoveAll();
    under.DestroyWindow();
    beside.DestroyWindow();
}

// The row is 928 wide and only 700 is usable, so the element in the third panel starts out past
// the right edge.
TEST(KTRibbonCategoryTest, EnsureVisibleScrollsAnElementExactlyIntoView)
{
    RibbonHost host;
    FakeRow fake(host, {{300}, {300}, {300}});
    auto* element = new CFakeRibbonElement;
    fake.panels[2]->Add(element);
    fake.LayOut(700);
    // The rectangle ends at 708 and two margins come off it, so the area ends at 704.
    const int areaRight = 700 + 4 * kMargin - 2 * kMargin;
    // Makes sure that the element is really out of view at first, or the call would have nothing
    // to scroll.
    ASSERT_GT(element->m_rect.right, areaRight + kMargin);
    fake.category.EnsureVisible(element);
    EXPECT_EQ(element->m_rect.right, areaRight) << "scrolled right by exactly what was hidden";
    const int offset = fake.category.GetScrollOffset();
    fake.category.EnsureVisible(element);
    EXPECT_EQ(fake.category.GetScrollOffset(), offset) << "an element in view moves nothing";
}

// How many pixels of a white 64 x 64 canvas the category drew on.
int Inked(CKTRibbonCategory& category, int index, BOOL large)
{
    // Draws into a memory bitmap that starts all white, then counts the pixels that changed. White
    // parts of an image cannot be told from the background and are not counted.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(64, 64, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(CRect(0, 0, 64, 64), RGB(255, 255, 255));
    category.DrawImage(&dc, CRect(0, 0, 64, 64), nullptr, large, index, TRUE);
    int inked = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) inked += dc.GetPixel(x, y) != RGB(255, 255, 255);
    // The old bitmap goes back in before the function ends, because GDI does not delete a bitmap
    // that is still selected into a device context, and this bitmap is destroyed before the
    // context.
    dc.SelectObject(old);
    return inked;
}

// The box around the pixels the category drew, and whether all of them are grey.
struct Drawn {
    // The right and bottom edges lie one past the last drawn pixel, so a full 16 x 16 image gives
    // 0, 0, 16, 16.
    CRect box;
    bool allGrey = true;
};

// Like Inked, but draws for a given element, so that its disabled state counts, and finds where
// the image lies and whether it has colour.
Drawn DrawOne(CKTRibbonCategory& category, CKTBaseRibbonElement* element, int index)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(64, 64, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(CRect(0, 0, 64, 64), RGB(255, 255, 255));
    category.DrawImage(&dc, CRect(0, 0, 64, 64), element, FALSE, index, FALSE);
    Drawn drawn;
    // The box starts inside out, so the first drawn pixel sets all four edges. If nothing is drawn
    // it stays that way and matches no expected box.
    drawn.box = CRect(64, 64, 0, 0);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const COLORREF pixel = dc.GetPixel(x, y);
            if (pixel == RGB(255, 255, 255)) continue;
            drawn.box = CRect(std::min(int(drawn.box.left), x), std::min(int(drawn.box.top), y),
                              std::max(int(drawn.box.right), x + 1), std::max(int(drawn.box.bottom), y + 1));
            // A pixel is grey when its red, green and blue are equal. One coloured pixel is enough
            // to clear the flag for the whole image.
            if (GetRValue(pixel) != GetGValue(pixel) || GetGValue(pixel) != GetBValue(pixel)) drawn.allGrey = false;
        }
    }
    dc.SelectObject(old);
    return drawn;
}

// An image turns grey only when both the bar's setting is on and the element is disabled, so all
// four combinations are tried. The scale works on the small size of 16: 1.5 gives 24 and 2.0 gives
// 32.
TEST(KTRibbonCategoryTest, DisabledElementsDrawGreyAndTheBarsImageScaleScalesTheImages)
{
    RibbonHost host;
    const struct {
        BOOL grey;
        double scale;
        BOOL disabled;
        CRect box;
        bool allGrey;
    } rows[] = {
        {FALSE, 1.0, FALSE, {0, 0, 16, 16}, false}, {FALSE, 1.0, TRUE, {0, 0, 16, 16}, false},
        {TRUE, 1.0, FALSE, {0, 0, 16, 16}, false},  {TRUE, 1.0, TRUE, {0, 0, 16, 16}, true},
        {FALSE, 1.5, FALSE, {0, 0, 24, 24}, false}, {FALSE, 2.0, FALSE, {0, 0, 32, 32}, false},
    };
    for (const auto& row : rows) {
        host.bar.m_bGrayscaleDisabledImages = row.grey;
        host.bar.m_dImageScale = row.scale;
        // The category is made anew in each row after the bar's settings are in place, so its
        // images are prepared for that row's scale.
        auto home = ribbon_fixture::MakeHomeCategory(&host.bar);
        CFakeRibbonElement element;
        element.m_bIsDisabled = row.disabled;
        const Drawn drawn = DrawOne(*home, &element, 5);
        EXPECT_EQ(drawn.box, row.box) << "grey " << row.grey << " scale " << row.scale << " disabled " << row.disabled
                                      << ": drawn " << drawn.box.left << "," << drawn.box.top << "," << drawn.box.right
                                      << "," << drawn.box.bottom;
        EXPECT_EQ(drawn.allGrey, row.allGrey) << "grey " << row.grey << " disabled " << row.disabled;
    }
    host.bar.m_bGrayscaleDisabledImages = FALSE;
    host.bar.m_dImageScale = 1.0;
}

// At 144 DPI the factor is 1.5. Small images of 16 are of the default size and become 24, while
// large ones of 24 differ from the default of 32 and stay as they are.
TEST(KTRibbonCategoryTest, ImageListsScaleDefaultSizesOnlyAndNegativeIndexesDrawNothing)
{
    const struct {
        int dpi;
        CSize small, large;
    } rows[] = {{96, {16, 16}, {24, 24}}, {144, {24, 24}, {24, 24}}};
    for (const auto& row : rows) {
        RibbonHost host(row.dpi);
        CKTRibbonCategory category(&host.bar, "&Home", 157, 159, CSize(16, 16), CSize(24, 24));
        EXPECT_EQ(category.GetImageSize(CKTRibbonCategory::kSmallImages), row.small) << row.dpi;
        EXPECT_EQ(category.GetImageSize(CKTRibbonCategory::kLargeImages), row.large) << "not a default size, " << row.dpi;
        EXPECT_EQ(category.GetImageCount(FALSE), 13);
        EXPECT_GT(Inked(category, 0, FALSE), 0);
        // The strip holds 13 images, so the valid indexes are 0 to 12. Both -1 and 13 lie just
        // outside and leave the canvas white.
        EXPECT_EQ(Inked(category, -1, FALSE), 0);
        EXPECT_EQ(Inked(category, 13, FALSE), 0) << "past the strip";
    }
    RibbonHost host(144);
    CKTRibbonCategory empty(&host.bar, "Empty", 0, 0);
    // With no image list loaded the default of 32 is still scaled: 32 x 1.5 = 48.
    EXPECT_EQ(empty.GetImageSize(CKTRibbonCategory::kLargeImages), CSize(48, 48)) << "an empty list answers 32 scaled";
}

// Checks the copy at every level: name and keys, panels, default buttons and elements. Each copied
// element must be of the same class as its original and lead back to it, which is how a command on
// the copy finds its way.
TEST(KTRibbonCategoryTest, ACopyHoldsCopiesOfThePanelsLinkedToTheirOriginals)
{
    RibbonHost host;
    auto home = ribbon_fixture::MakeHomeCategory(&host.bar);
    CKTRibbonCategory copy;
    copy.CopyFrom(*home);
    EXPECT_STREQ(copy.GetName().GetString(), "Home");
    EXPECT_STREQ(copy.GetKeys().GetString(), "H");
    ASSERT_EQ(copy.GetPanelCount(), home->GetPanelCount());
    EXPECT_EQ(copy.GetImageCount(FALSE), 13);
    for (int p = 0; p < home->GetPanelCount(); ++p) {
        const CKTRibbonPanel* original = home->GetPanel(p);
        CKTRibbonPanel* panel = copy.GetPanel(p);
        EXPECT_STREQ(panel->GetName().GetString(), original->GetName().GetString());
        EXPECT_EQ(panel->GetParentCategory(), &copy);
        EXPECT_EQ(panel->GetDefaultButton()->GetOriginal(), original->GetDefaultButton());
        ASSERT_EQ(panel->GetElementCount(), original->GetElementCount());
        for (int e = 0; e < panel->GetElementCount(); ++e) {
            EXPECT_EQ(panel->GetElement(e)->GetOriginal(), original->GetElement(e));
            EXPECT_EQ(panel->GetElement(e)->GetRuntimeClass(), original->GetElement(e)->GetRuntimeClass());
        }
    }
    // The list is emptied first, so that the comparison below sees only what the copy's command
    // sent.
    host.frame->commands.clear();
    EXPECT_TRUE(copy.FindElementByID(ribbon_fixture::kStartProcessor)->ExecuteCommand(FALSE));
    EXPECT_EQ(host.frame->commands, std::vector<UINT>{ribbon_fixture::kStartProcessor}) << "a copy runs its original";
}

// A clone is a new custom category of the bar: user panels and user-tool
// commands stay behind, every other panel is copied for it under a new key.
TEST(KTRibbonCategoryTest, ACloneTakesTheOwnPanelsWithoutUserToolsUnderNewKeys)
{
    RibbonHost host;
    // The manager covers the commands 33701 to 33710, which makes the button 33702 added below a
    // user tool's command.
    CKTUserToolsManager tools(33700, 33701, 33710);
    auto home = ribbon_fixture::MakeHomeCategory(&host.bar);
    ASSERT_GE(home->GetPanelCount(), 2);
    home->GetPanel(0)->Add(new CKTRibbonButton(33702, "Editor", -1, -1));
    home->GetPanel(1)->m_bIsCustom = TRUE;
    // Read before cloning, since the copied panels take their keys from here on. Reading it does
    // not use the key up: the first copied panel is expected to have exactly this one.
    const int firstKey = host.bar.GetNextPanelKey();
    // The caller owns the clone, which is held here by a unique_ptr.
    std::unique_ptr<CKTRibbonCategory> clone(home->CloneCategory(&host.bar));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetRuntimeClass(), home->GetRuntimeClass());
    EXPECT_STREQ(clone->GetName().GetString(), "Home");
    EXPECT_TRUE(clone->m_bIsCustom);
    EXPECT_TRUE(clone->m_bVisible) << "not a context category";
    EXPECT_EQ(clone->GetParentRibbonBar(), &host.bar);
    EXPECT_EQ(clone->GetTab()->GetCategory(), clone.get());
    ASSERT_EQ(clone->GetPanelCount(), home->GetPanelCount() - 1) << "the user panel stays behind";
    for (int p = 0; p < clone->GetPanelCount(); ++p) {
        // Panel 1 was marked as the user's and is missing from the clone, so from there on the
        // indexes are one apart: clone panel 1 comes from original panel 2.
        const CKTRibbonPanel* original = home->GetPanel(p == 0 ? 0 : p + 1);
        CKTRibbonPanel* panel = clone->GetPanel(p);
        SCOPED_TRACE(original->GetName().GetString());
        EXPECT_EQ(panel->m_pCopiedFrom, original);
        EXPECT_EQ(panel->GetParentCategory(), clone.get());
        EXPECT_FALSE(panel->m_bIsCustom);
        EXPECT_EQ(panel->m_nKey, firstKey + p);
        for (int e = 0; e < panel->GetElementCount(); ++e) {
            EXPECT_NE(panel->GetElement(e)->GetID(), 33702u) << "a user tool's command is not copied";
            EXPECT_EQ(panel->GetElement(e)->GetParentCategory(), clone.get());
        }
    }
    // The one element less is the user-tool button that was added to panel 0 above.
    EXPECT_EQ(clone->GetPanel(0)->GetElementCount(), home->GetPanel(0)->GetElementCount() - 1);
}

// The hidden button has the same ID as one in a panel, so the text and the pointer tell which of
// the two a search found.
TEST(KTRibbonCategoryTest, HiddenElementsAreFoundFirstAndListedLast)
{
    RibbonHost host;
    auto home = ribbon_fixture::MakeHomeCategory(&host.bar);
    auto* hidden = new CKTRibbonButton(ribbon_fixture::kStartProcessor, "Start quietly", -1, -1);
    home->AddHiddenElement(hidden);
    EXPECT_EQ(hidden->GetParentCategory(), home.get());
    EXPECT_EQ(home->FindElementByID(ribbon_fixture::kStartProcessor), hidden) << "hidden elements are searched first";
    // With TRUE as the second argument the search passes over the hidden elements and answers the
    // button in the panel.
    CKTBaseRibbonElement* inPanel = home->FindElementByID(ribbon_fixture::kStartProcessor, TRUE);
    ASSERT_NE(inPanel, nullptr);
    EXPECT_STREQ(inPanel->GetText().GetString(), "Start Processor");
    std::vector<CKTBaseRibbonElement*> all;
    home->GetAllElements(all);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back(), hidden);
}

// The same activation is tried from two states of the bar. Flag 1 is the minimised state and must
// survive, while flag 2 is cleared to 0.
TEST(KTRibbonCategoryTest, ActivatingExpandsTheRibbonUnlessItIsMinimized)
{
    RibbonHost host;
    CKTRibbonCategory category(&host.bar, "&Home", 0, 0);
    host.bar.m_dwHideFlags = 1;
    category.SetActive(TRUE);
    EXPECT_TRUE(category.IsActive());
    EXPECT_TRUE(host.bar.IsMinimized()) << "a minimised ribbon stays minimised";
    // The category is made inactive in between, so that the second SetActive(TRUE) is again a
    // change from inactive to active.
    category.SetActive(FALSE);
    host.bar.m_dwHideFlags = 2;
    category.SetActive(TRUE);
    EXPECT_TRUE(category.IsActive());
    EXPECT_EQ(host.bar.m_dwHideFlags, 0u) << "the ribbon is put in the expanded state";
    EXPECT_GE(category.m_nActivationTime, 0);
}

// While print preview may take a composed caption over, activation leaves the
// ribbon's state as it is.
class ComposedLook : public CKTVisualManager {
public:
    // The one answer that differs from the base class: the look claims composition whatever the
    // system really does, so the test gives the same result on any machine.
    BOOL IsDwmCompositionUsed() override { return TRUE; }
};

// The bar starts from flag 2 in both rows. With print preview enabled the flag stays 2, and
// without it activation clears it to 0 as usual, so composition alone does not hold the state.
TEST(KTRibbonCategoryTest, ActivationUnderAComposedCaptionWithPrintPreviewKeepsTheRibbonsState)
{
    const struct {
        BOOL printPreview;
        DWORD flags;
    } rows[] = {{TRUE, 2u}, {FALSE, 0u}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.printPreview);
        // The look is set before the host is made and, being declared first, is put back after the
        // host has gone, so the bar lives under it from start to end.
        ribbon_fixture::ScopedLook<ComposedLook> look;
        RibbonHost host;
        host.bar.EnablePrintPreviewCategory(row.printPreview);
        CKTRibbonCategory category(&host.bar, "&Home", 0, 0);
        host.bar.m_dwHideFlags = 2;
        category.SetActive(TRUE);
        EXPECT_TRUE(category.IsActive());
        EXPECT_EQ(host.bar.m_dwHideFlags, row.flags);
    }
}

}  // namespace
