// The panel's layout, driven by elements of fixed sizes: columns of small
// elements, the shrink steps in their order, collapsing, centring under the
// caption, the launch button, row steps, collapse mode 1, the switch between
// column and row layout, and the default buttons' ids.
#include <gtest/gtest.h>

#include <afx.h>

#include <functional>
#include <memory>
#include <vector>

#include "tests/toolkit/ribbon/FakeRibbonElements.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPaletteButton.h"
#include "toolkit/ribbon/elements/KTRibbonSlider.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace {

// Lays out a ribbon panel filled with elements of known size and checks the pixel results. The
// layout tests add elements from Small, Large or a real gallery or slider, then call Reposition
// with a rectangle that PanelRect usually derives from the room the content should get, and read
// back rectangles, modes and the collapsed state. Reposition measures through a FontDC, so caption
// sizes are queried from the panel and not written as constants. Two pieces of state outlive a
// panel and are restored by the tests that touch them: the counter behind the default buttons' ids
// and the toolbar's list of unpermitted commands.
constexpr int kMarginX = 4, kMarginY = 2;  // at 96 DPI

// A memory DC with the toolkit's font, for captions.
class FontDC {
public:
    FontDC()
    {
        // The DC must exist before a font can be selected into it; a null argument makes it
        // compatible with the screen.
        m_dc.CreateCompatibleDC(nullptr);
        m_old = m_dc.SelectObject(&globalUtils.GetRegularFont(nullptr));
    }
    // Puts the previous font back while the DC still exists: m_dc is destroyed only after this
    // body has run. The toolkit's shared font is thereby no longer selected anywhere when the DC
    // goes away.
    ~FontDC() { m_dc.SelectObject(m_old); }
    CDC* get() { return &m_dc; }

private:
    CDC m_dc;
    CFont* m_old = nullptr;
};

// With largeImage off the element starts at 60 x 22, so a column of content height 44 holds two of
// them and one of height 66 holds three.
CFakeRibbonElement* Small(LPCSTR text = "Small")
{
    auto* element = new CFakeRibbonElement;
    element->SetText(text);
    element->largeImage = FALSE;  // shown intermediate: 60 x 22
    return element;
}

// One large element fills the 66 pixels of content height used in these tests. Once shrunk, three
// of them stack in the same height (3 * 22), which is why shrinking saves width in groups of
// three.
CFakeRibbonElement* Large(LPCSTR text = "Large")
{
    auto* element = new CFakeRibbonElement;
    element->SetText(text);  // shown large: 40 x 66, shrinks to 60 x 22, then 22 x 22
    return element;
}

// The panel's rectangle for content of availWidth by availHeight under its caption.
CRect PanelRect(CKTRibbonPanel& panel, CDC* dc, int availWidth, int availHeight)
{
    // The caption's height depends on the font, so it is measured for this panel and added on top
    // of the content height.
    const int caption = panel.GetCaptionSize(dc).cy;
    // Each margin is added once per axis: room for 400 by 44 gives a rectangle 404 wide and 46
    // plus the caption high. The offset of 100, 10 reveals any layout that forgets to start from
    // the rectangle's corner.
    return CRect(100, 10, 100 + availWidth + kMarginX, 10 + availHeight + kMarginY + caption);
}

TEST(KTRibbonPanelTest, ThreeSmallElementsWithRoomForTwoRowsMakeTwoColumns)
{
    FontDC dc;
    CKTRibbonPanel panel("P");
    for (int i = 0; i < 3; ++i) panel.Add(Small());
    panel.Reposition(dc.get(), PanelRect(panel, dc.get(), 400, 44));
    ASSERT_FALSE(panel.IsCollapsed());
    // The content starts one margin in from the panel's corner, here at 104, 12. The third element
    // no longer fits below 12 + 44, so it opens a column 60 further right.
    const CPoint origin(100 + kMarginX, 10 + kMarginY);
    EXPECT_EQ(panel.GetElement(0)->m_rect, CRect(origin.x, origin.y, origin.x + 60, origin.y + 22));
    EXPECT_EQ(panel.GetElement(1)->m_rect, CRect(origin.x, origin.y + 22, origin.x + 60, origin.y + 44));
    EXPECT_EQ(panel.GetElement(2)->m_rect, CRect(origin.x + 60, origin.y, origin.x + 120, origin.y + 22));
    EXPECT_EQ(panel.GetNavigationOrder().size(), 3u);

    // The same panel is laid out again, one pixel short of a 22 pixel row. Collapsing must also
    // clear the element rectangles left by the first layout and narrow the panel to its button.
    panel.Reposition(dc.get(), PanelRect(panel, dc.get(), 400, 21));
    EXPECT_TRUE(panel.IsCollapsed()) << "less than one row of room collapses the panel";
    EXPECT_TRUE(panel.GetElement(0)->m_rect.IsRectEmpty());
    EXPECT_EQ(panel.GetRect().Width(), panel.GetDefaultButton()->GetRegularSize(dc.get()).cx);
}

TEST(KTRibbonPanelTest, SixLargeElementsShrinkInTheStatedOrderThenCollapse)
{
    FontDC dc;
    enum Mode { L, I, C };
    // The limits follow from the element sizes. Six large ones need 6 * 40 = 240; with the last
    // three stacked, 3 * 40 + 60 = 180; with both groups stacked, 60 + 60 = 120; then the last
    // group goes compact, 60 + 22 = 82, and finally both, 22 + 22 = 44. Each limit is tried
    // exactly and one pixel below, where the next step has to take over.
    const struct {
        int availWidth;
        bool collapsed;
        std::vector<Mode> modes;
    } rows[] = {
        {240, false, {L, L, L, L, L, L}}, {239, false, {L, L, L, I, I, I}}, {180, false, {L, L, L, I, I, I}},
        {179, false, {I, I, I, I, I, I}}, {120, false, {I, I, I, I, I, I}}, {119, false, {I, I, I, C, C, C}},
        {82, false, {I, I, I, C, C, C}},  {81, false, {C, C, C, C, C, C}},  {44, false, {C, C, C, C, C, C}},
        {43, true, {}},
    };
    for (const auto& row : rows) {
        // A new panel for each width, so that no mode carries over from the row before.
        CKTRibbonPanel panel("P");
        for (int i = 0; i < 6; ++i) panel.Add(Large());
        panel.Reposition(dc.get(), PanelRect(panel, dc.get(), row.availWidth, 66));
        EXPECT_EQ(bool(panel.IsCollapsed()), row.collapsed) << row.availWidth;
        // The collapsed row lists no modes, so this loop checks nothing for it.
        for (size_t i = 0; i < row.modes.size(); ++i) {
            const CKTBaseRibbonElement* element = panel.GetElement(int(i));
            // Compact is asked first, so an element that reports both modes counts as C.
            const Mode mode = element->IsCompactMode() ? C : element->IsIntermediateMode() ? I : L;
            EXPECT_EQ(mode, row.modes[i]) << "width " << row.availWidth << " element " << i;
        }
    }
}

// A gallery of large icons gives up a column at a time, down to three, before
// anything else shrinks; then it collapses to its button.
TEST(KTRibbonPanelTest, AGalleryReducesItsColumnsFirstThenCollapsesToItsButton)
{
    FontDC dc;
    const auto make = [](CKTRibbonPanel& panel) {
        panel.Add(Large());
        auto* gallery = new CKTRibbonPaletteButton(7001, "Styles", -1, -1, CSize(32, 32), 12);
        panel.Add(gallery);
        return gallery;
    };
    int sixColumns = 0;
    {
        CKTRibbonPanel panel("P");
        CKTRibbonPaletteButton* gallery = make(panel);
        panel.Reposition(dc.get(), PanelRect(panel, dc.get(), 1000, 66));
        ASSERT_EQ(gallery->GetPanelColumns(), 6);
        // The gallery's width includes more than its icon columns, so the six-column width is
        // measured from a roomy layout and the rows below are built relative to it.
        sixColumns = gallery->GetRect().Width();
    }
    // Giving up one column frees 32 + 8 = 40 pixels. One pixel less than the six-column width
    // therefore already costs a whole column, and five columns hold down to exactly 40 pixels
    // less.
    const int column = 32 + 2 * 4;  // an item and its margins
    const struct {
        int availWidth;
        int columns;  // 0: collapsed to the button
        bool largeStaysLarge;
    } rows[] = {
        {40 + sixColumns, 6, true},
        {40 + sixColumns - 1, 5, true},
        {40 + sixColumns - column, 5, true},
        {40 + sixColumns - 2 * column, 4, true},
        {40 + sixColumns - 3 * column, 3, true},
        {40 + sixColumns - 3 * column - 1, 0, true},
    };
    for (const auto& row : rows) {
        CKTRibbonPanel panel("P");
        CKTRibbonPaletteButton* gallery = make(panel);
        panel.Reposition(dc.get(), PanelRect(panel, dc.get(), row.availWidth, 66));
        ASSERT_FALSE(panel.IsCollapsed()) << row.availWidth;
        if (row.columns == 0) {
            EXPECT_TRUE(gallery->IsButtonLook()) << row.availWidth;
        } else {
            EXPECT_FALSE(gallery->IsButtonLook()) << row.availWidth;
            EXPECT_EQ(gallery->GetPanelColumns(), row.columns) << row.availWidth;
        }
        // The large element stays large in every row, even the last, where the gallery has already
        // become a button: the gallery gives way before its neighbour does.
        const CKTBaseRibbonElement* large = panel.GetElement(0);
        EXPECT_EQ(!large->IsCompactMode() && !large->IsIntermediateMode(), row.largeStaysLarge) << row.availWidth;
    }
}

// In-ribbon galleries and vertical sliders take the panel's whole content
// height, so a second element starts the next column; a horizontal slider and a
// gallery shown as its button keep their own heights.
TEST(KTRibbonPanelTest, InRibbonGalleriesAndVerticalSlidersTakeTheWholeHeight)
{
    FontDC dc;
    constexpr int kAvailHeight = 80;
    // Each row carries a factory because the element is created anew for its own panel. The
    // std::function return type lets lambdas that yield different element classes share one table.
    const struct {
        const char* what;
        std::function<CKTBaseRibbonElement*()> make;
        bool fullHeight;
    } rows[] = {
        {"a gallery of large icons", [] { return new CKTRibbonPaletteButton(7001, "Styles", -1, -1, CSize(32, 32), 12); },
         true},
        {"a gallery that only drops down",
         [] {
             auto* gallery = new CKTRibbonPaletteButton(7001, "Styles", -1, -1, CSize(32, 32), 12);
             gallery->SetDropDownOnly(TRUE);
             return gallery;
         },
         false},
        {"a vertical slider", [] { return new CKTRibbonSlider(7002, 40, 2); }, true},
        {"a horizontal slider", [] { return new CKTRibbonSlider(7002, 40, 0); }, false},
    };
    for (const auto& row : rows) {
        CKTRibbonPanel panel("P");
        CKTBaseRibbonElement* element = row.make();
        panel.Add(element);
        panel.Add(Small());
        panel.Reposition(dc.get(), PanelRect(panel, dc.get(), 1000, kAvailHeight));
        ASSERT_FALSE(panel.IsCollapsed()) << row.what;
        const CRect& rect = element->GetRect();
        const CRect& next = panel.GetElement(1)->GetRect();
        // Comparing with the flag makes the false rows demand something too: the height must
        // differ from the 80 available, and the next element must not start at this one's right
        // edge.
        EXPECT_EQ(rect.Height() == kAvailHeight, row.fullHeight) << row.what << ": " << rect.Height();
        EXPECT_EQ(next.left == rect.right, row.fullHeight) << row.what << ": the next element starts a column";
    }
}

// The keyboard focus passes from one element to another: the first loses its
// focus and highlight, the second takes both and is tracked.
TEST(KTRibbonPanelTest, TheKeyboardFocusElementTakesFocusHighlightAndTracking)
{
    FontDC dc;
    CKTRibbonPanel panel("P");
    CFakeRibbonElement* first = Small("First");
    CFakeRibbonElement* second = Small("Second");
    panel.Add(first);
    panel.Add(second);
    panel.Reposition(dc.get(), PanelRect(panel, dc.get(), 400, 44));
    panel.SetKeyboardFocusElement(first);
    EXPECT_TRUE(first->IsFocused() && first->IsHighlighted());
    EXPECT_EQ(panel.GetHighlighted(), first);
    // Nothing is cleared by hand in between, so the panel itself has to take focus and highlight
    // away from the first element.
    panel.SetKeyboardFocusElement(second);
    EXPECT_FALSE(first->IsFocused() || first->IsHighlighted());
    EXPECT_TRUE(second->IsFocused() && second->IsHighlighted());
    EXPECT_EQ(panel.GetHighlighted(), second);
    EXPECT_EQ(panel.GetFocusedElement(), second);
    panel.SetKeyboardFocusElement(second);
    EXPECT_TRUE(second->IsFocused()) << "again: nothing changes";
}

TEST(KTRibbonPanelTest, ATrailingSeparatorWithTooWideContentCollapsesAtOnce)
{
    FontDC dc;
    CKTRibbonPanel panel("P");
    for (int i = 0; i < 3; ++i) panel.Add(Large());
    panel.AddSeparator();
    // Three large elements need 120, more than the 100 given. Stacked at intermediate size they
    // would need only 60 and fit, so the collapse shows that the trailing separator, not a lack of
    // smaller sizes, decides here.
    panel.Reposition(dc.get(), PanelRect(panel, dc.get(), 100, 66));
    EXPECT_TRUE(panel.IsCollapsed());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(panel.GetElement(i)->IsIntermediateMode()) << "no shrink step was tried";
        EXPECT_FALSE(panel.GetElement(i)->IsCompactMode());
    }
}

TEST(KTRibbonPanelTest, ContentNarrowerThanTheCaptionIsCentredUnderIt)
{
    FontDC dc;
    CKTRibbonPanel panel("A caption far wider than its content");
    auto* element = new CFakeRibbonElement;
    element->largeImage = FALSE;
    element->regular = CSize(22, 22);
    panel.Add(element);
    const CSize caption = panel.GetCaptionSize(dc.get());
    panel.Reposition(dc.get(), PanelRect(panel, dc.get(), 30, 66));
    // Works out to 4 + 22 - 2 - 1 = 23. Half of what the caption extends beyond that is the shift,
    // rounded down: a caption 223 wide would move the element by 100, to a left edge of 204.
    const int right = kMarginX + 22 - kMarginX / 2 - 1;  // the content's right edge before centring
    const int shift = (caption.cx - right) / 2;
    EXPECT_EQ(element->m_rect.left, 100 + kMarginX + shift);
    EXPECT_EQ(panel.GetRect().Width(), caption.cx + 2 * kMarginX);
    EXPECT_GE(panel.GetRect().Width(), panel.GetDefaultButton()->GetRegularSize(dc.get()).cx + kMarginX)
        << "never narrower than the collapsed button";
}

TEST(KTRibbonPanelTest, TheLaunchButtonSitsInTheCaptionCorner)
{
    FontDC dc;
    constexpr UINT kLaunch = 0x9500;
    // Both ways of suppressing the button leave an empty rectangle, but only the hidden one is
    // checked for its position, a zero-sized rectangle at the panel's top right.
    const struct {
        const char* why;
        bool hidden, blocked;
        bool empty, atCorner;
    } rows[] = {
        {"shown", false, false, false, false},
        {"hidden", true, false, true, true},
        {"command in the hidden-command list", false, true, true, false},
    };
    for (const auto& row : rows) {
        CKTRibbonPanel panel("Inputs");
        panel.Add(Small());
        panel.GetLaunchButton()->SetID(kLaunch);
        panel.GetLaunchButton()->m_bHiddenInNormalMode = row.hidden;
        // The list is static and shared by the whole process. It is emptied at the end of each
        // pass, and the checks in between are EXPECT and not ASSERT, because an ASSERT would leave
        // the function before that cleanup.
        if (row.blocked) CKTToolBar::UnpermittedCommands().AddTail(kLaunch);
        panel.Reposition(dc.get(), PanelRect(panel, dc.get(), 200, 66));
        const CRect rect = panel.GetRect();
        const int h = panel.GetCaptionSize(dc.get()).cy;
        const CRect launch = panel.GetLaunchButton()->GetRect();
        if (row.empty) {
            EXPECT_TRUE(launch.IsRectEmpty()) << row.why;
            if (row.atCorner) {
                EXPECT_EQ(launch, CRect(rect.right, rect.top, rect.right, rect.top)) << row.why;
            }
        } else {
            // The button is a little smaller than the caption's height h: h - 1 wide and h - 2
            // high, ending two pixels short of the panel's right and bottom edges.
            EXPECT_EQ(launch, CRect(rect.right - 1 - h, rect.bottom - h, rect.right - 2, rect.bottom - 2)) << row.why;
        }
        CKTToolBar::UnpermittedCommands().RemoveAll();
    }
}

TEST(KTRibbonPanelTest, RowStepsHoldTwoRowsThreeRowsAndTheCollapsedWidth)
{
    FontDC dc;
    CKTRibbonPanel panel("Rows");
    for (int i = 0; i < 6; ++i) {
        CFakeRibbonElement* element = Small();
        // Set before Add, because the panel has already settled on rows or columns when Add
        // returns. Elements 0 and 1 are the two that refuse.
        element->allowsColumns = i >= 2;  // two refusals switch the row layout on
        panel.Add(element);
    }
    ASSERT_FALSE(panel.m_bAlignByColumn);
    const int height = 66 + kMarginY + panel.GetCaptionSize(dc.get()).cy;
    panel.RecalcWidths(dc.get(), height);
    // The steps exist only after RecalcWidths. They run from widest to narrowest: two rows, three
    // rows, collapsed.
    const std::vector<int> steps = panel.GetStepWidths();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_GT(steps[0], steps[1]);
    EXPECT_EQ(steps[2], panel.GetMinWidth(dc.get())) << "the collapsed width comes last";
    for (int rows : {2, 3}) {
        const int step = steps[size_t(rows - 2)];
        // Step 0 belongs to two rows and step 1 to three. A step is a width without the side
        // margins, so both are added to give the layout just the room it asked for.
        panel.Reposition(dc.get(), CRect(0, 0, step + 2 * kMarginX, height));
        EXPECT_EQ(panel.m_nRowCount, rows);
        EXPECT_FALSE(panel.IsCollapsed());
    }
}

TEST(KTRibbonPanelTest, RowsMoveANarrowElementFromTheWidestRowToALaterOne)
{
    FontDC dc;
    CKTRibbonPanel panel("Rows");
    std::vector<CFakeRibbonElement*> elements;
    for (int width : {100, 100, 30, 100}) {
        CFakeRibbonElement* element = Small();
        element->intermediate = CSize(width, 22);
        element->allowsColumns = FALSE;
        panel.Add(element);
        elements.push_back(element);
    }
    ASSERT_FALSE(panel.m_bAlignByColumn);
    // Room for 100 + 100 + 30 in the first row; the last element opens a second one.
    panel.Reposition(dc.get(), PanelRect(panel, dc.get(), 240, 44));
    ASSERT_EQ(panel.m_nRowCount, 2);
    const CFakeRibbonElement& moved = *elements[2];
    const CFakeRibbonElement& last = *elements[3];
    EXPECT_EQ(moved.m_nLayoutRow, 1) << "the narrowest element of the widest row moves";
    // The moved element is appended to its new row, so it ends up to the right of element 3
    // although its index is lower.
    EXPECT_EQ(moved.m_rect.left, last.m_rect.right + kMarginX);
    EXPECT_EQ(moved.m_rect.top, last.m_rect.top);
    EXPECT_EQ(elements[1]->m_nLayoutRow, 0) << "a second move would make the later row the widest";
}

TEST(KTRibbonPanelTest, CollapseModeOneKeepsTheNarrowestStepAsTheMinimum)
{
    FontDC dc;
    CKTRibbonPanel panel("Columns");
    for (int i = 0; i < 6; ++i) panel.Add(Large());
    const int height = 66 + kMarginY + panel.GetCaptionSize(dc.get()).cy;
    panel.RecalcWidths(dc.get(), height);
    // Kept as a copy, so that the second RecalcWidths below cannot change the values it is
    // compared with.
    const std::vector<int> plain = panel.GetStepWidths();
    ASSERT_GE(plain.size(), 2u);
    EXPECT_EQ(plain.back(), panel.GetDefaultButton()->GetRegularSize(dc.get()).cx);
    EXPECT_EQ(plain.front(), 240) << "six large elements side by side";

    panel.EnableCollapseMode1(TRUE);
    panel.RecalcWidths(dc.get(), height);
    const std::vector<int> modeOne = panel.GetStepWidths();
    EXPECT_EQ(modeOne.size(), plain.size() - 1) << "no collapsed step";
    // Without the collapsed step the minimum is the narrowest real layout and no longer the
    // button's width.
    EXPECT_EQ(panel.GetMinWidth(dc.get()), modeOne.back());
}

TEST(KTRibbonPanelTest, TwoElementsThatRefuseColumnsSwitchToRowsAndBack)
{
    CKTRibbonPanel panel("P");
    panel.Add(Small());
    CFakeRibbonElement* first = Small();
    first->allowsColumns = FALSE;
    panel.Add(first);
    EXPECT_TRUE(panel.m_bAlignByColumn) << "one refusal keeps the columns";
    CFakeRibbonElement* second = Small();
    second->allowsColumns = FALSE;
    panel.Add(second);
    EXPECT_FALSE(panel.m_bAlignByColumn);
    // Removal reconsiders the direction just as Add does: one refusing element is left, which is
    // too few for rows.
    EXPECT_TRUE(panel.RemoveElement(panel.IndexOf(second)));
    EXPECT_TRUE(panel.m_bAlignByColumn);
    // Two elements remain, so 7 and 5 are both past the end; removal reports FALSE and lookup
    // yields null.
    EXPECT_FALSE(panel.RemoveElement(7));
    EXPECT_EQ(panel.GetElement(5), nullptr);
}

TEST(KTRibbonPanelTest, InsertOutsideTheElementsChangesNothing)
{
    CKTRibbonPanel panel("P");
    // The unique_ptr frees the element at the end of the test, which is correct only because a
    // refused Insert leaves it with the caller.
    std::unique_ptr<CFakeRibbonElement> stray(Small());
    EXPECT_FALSE(panel.Insert(stray.get(), 1));
    EXPECT_FALSE(panel.Insert(stray.get(), -2));
    EXPECT_FALSE(panel.InsertSeparator(3));
    EXPECT_EQ(panel.GetElementCount(), 0);
}

TEST(KTRibbonPanelTest, DefaultButtonsTakeIdsFromMinusTenAndSkipTheMenuIds)
{
    // The ids come from a counter shared by all panels. Resetting it first makes the result
    // independent of panels built earlier, and the reset at the end leaves later tests a fresh
    // start.
    CKTRibbonPanel::ResetDefaultButtonIds();
    std::vector<std::unique_ptr<CKTRibbonPanel>> panels;
    for (int i = 0; i < 94; ++i) panels.push_back(std::make_unique<CKTRibbonPanel>("P"));
    // Panels 0 to 91 get -10 down to -101. The next id is -110, so the eight values from -102 to
    // -109 are passed over.
    for (int i = 0; i < 92; ++i) EXPECT_EQ(int(panels[size_t(i)]->GetDefaultButton()->GetID()), -10 - i) << i;
    EXPECT_EQ(int(panels[92]->GetDefaultButton()->GetID()), -110);
    EXPECT_EQ(int(panels[93]->GetDefaultButton()->GetID()), -111);
    CKTRibbonPanel::ResetDefaultButtonIds();
}

TEST(KTRibbonPanelTest, TheNameCarriesTheCollapsedButtonsKeyTip)
{
    // The text is split at the first line break only: what precedes it is the name, and all the
    // rest, further breaks included, is the key tip. Without a break the key tip is empty.
    const struct {
        const char* text;
        const char* name;
        const char* keys;
    } rows[] = {{"Inputs\ni", "Inputs", "i"}, {"Inputs", "Inputs", ""}, {"A\nb\nc", "A", "b\nc"}};
    for (const auto& row : rows) {
        CKTRibbonPanel panel(row.text);
        EXPECT_STREQ(panel.GetName().GetString(), row.name);
        EXPECT_STREQ(panel.GetDefaultButton()->GetKeys().GetString(), row.keys);
        EXPECT_STREQ(panel.GetDefaultButton()->GetText().GetString(), row.name);
    }
}

}  // namespace
