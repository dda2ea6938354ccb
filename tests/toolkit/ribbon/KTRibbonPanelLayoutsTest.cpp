// A panel laid out as a menu (one element per line, scrolled by its first
// element, measured with an empty rectangle) and as the simplified ribbon's
// single row (elements while they fit, the launch button after them).
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <vector>

#include "tests/toolkit/ribbon/FakeRibbonElements.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonHost.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonSeparator.h"

namespace {

// The tests fill a CKTRibbonPanel with elements of known size, choose a layout through m_bMenuLook
// or SetSimplifiedMode, call Reposition with a memory DC and read the rectangles back. Mode,
// margins and scroll position have to be set before Reposition, which works out the element
// rectangles and the panel's own. An empty rectangle makes the menu measure itself at its natural
// width, while the simplified row collapses to nothing.
constexpr int kMenuMarginY = 3;

CFakeRibbonElement* MenuLine(int width, int height)
{
    auto* element = new CFakeRibbonElement;
    element->SetText("Line");
    element->regular = CSize(width, height);
    return element;
}

// A panel in menu look: lines of 50 x 20, 70 x 20, nothing, 60 x 24, a
// separator and 40 x 20.
struct MenuLookPanel {
    MenuLookPanel()
    {
        panel.m_bMenuLook = TRUE;
        panel.m_nMarginY = kMenuMarginY;
        for (CKTBaseRibbonElement* element :
             std::vector<CKTBaseRibbonElement*>{MenuLine(50, 20), MenuLine(70, 20), MenuLine(0, 0), MenuLine(60, 24),
                                                new CKTRibbonSeparator, MenuLine(40, 20)})
            panel.Add(element);
        dc.CreateCompatibleDC(nullptr);
        // Taken from the separator itself, so the expectations hold for whatever height it
        // reports. The DC has to be created first because GetSize is given it.
        separatorHeight = panel.GetElement(4)->GetSize(&dc).cy;
    }
    CRect Rect(int index) const { return panel.GetElement(index)->GetRect(); }

    CKTRibbonPanel panel{"Menu"};
    CDC dc;
    int separatorHeight = 0;
};

TEST(KTRibbonPanelLayouts, AMenuStacksItsElementsFromTheScrolledOne)
{
    // With scroll position 0 the tops add up as 10 + 3 = 13, 13 + 20 = 33, 33 + 20 = 53 and 53 +
    // 24 = 77; the element of no size takes no room between the second and fourth.
    const struct {
        int scrollPos;
        CRect rect;
        std::vector<int> tops;  // -1: no rectangle
        bool canScrollDown;
    } rows[] = {
        // Everything fits: one line after the other below the top margin.
        {0, CRect(10, 10, 110, 200), {13, 33, -1, 53, 77, -1}, false},
        // The fourth element at the top; those above move out, the last drops below.
        {3, CRect(10, 10, 110, 60), {-27, -7, -1, 13, 37, -1}, true},
        {0, CRect(10, 10, 110, 60), {13, 33, -1, 53, 77, -1}, true},
    };
    for (const auto& row : rows) {
        MenuLookPanel menu;
        // The position counts elements, not pixels. Position 3 moves the stack up by the heights
        // before it, 20 + 20 + 0 = 40, so the fourth element goes from 53 to 13 and the first from
        // 13 to -27.
        menu.panel.m_nScrollPos = row.scrollPos;
        menu.panel.Reposition(&menu.dc, row.rect);
        const int sep = menu.separatorHeight;
        for (size_t i = 0; i < row.tops.size(); ++i) {
            if (i == 2) {
                EXPECT_TRUE(menu.Rect(2).IsRectEmpty()) << "an element of no size gets no rectangle";
                continue;
            }
            // The -1 for the last line is only a placeholder: its top is the separator's top plus
            // the separator's height, 77 + sep when unscrolled.
            const int top = i == 5 ? row.tops[4] + sep : row.tops[i];
            EXPECT_EQ(menu.Rect(int(i)).top, top) << "element " << i << " scrolled to " << row.scrollPos;
            EXPECT_EQ(menu.Rect(int(i)).left, 10) << "no horizontal margin";
            EXPECT_EQ(menu.Rect(int(i)).Width(), 100) << "the rectangle's width";
        }
        EXPECT_EQ(menu.panel.CanScrollDown() != FALSE, row.canScrollDown) << row.scrollPos << " " << row.rect.bottom;
        // 84 is 20 + 20 + 24 + 20, the lines without the separator. The panel's height is that of
        // the whole content: neither the scroll position nor a bottom of 60 shortens it.
        EXPECT_EQ(menu.panel.GetRect(), CRect(10, 10, 110, 10 + 2 * kMenuMarginY + 84 + sep)) << "the width given";
    }
}

TEST(KTRibbonPanelLayouts, AnEmptyRectangleMeasuresTheMenuAndIndentsSeparatorsPastTheImages)
{
    ribbon_fixture::RibbonHost host;
    // Held outside the loop so that the category outlives the panels that are given its pointer.
    auto home = ribbon_fixture::MakeHomeCategory(&host.bar);
    for (bool withCategory : {false, true}) {
        MenuLookPanel menu;
        if (withCategory) menu.panel.SetParentCategory(home.get());
        menu.panel.Reposition(&menu.dc, CRect());
        const int imageW = withCategory ? int(home->GetImageSize(1).cx) : 0;
        // Indexes 2 and 4 are left out: one has no size and the other is the separator, checked on
        // its own below.
        for (int i : {0, 1, 3, 5}) {
            EXPECT_EQ(menu.Rect(i).left, 0) << i;
            EXPECT_EQ(menu.Rect(i).Width(), 70) << "the widest element's width, " << i;
        }
        EXPECT_EQ(menu.Rect(4).left, imageW) << "the separator starts after the image column";
        EXPECT_EQ(menu.Rect(4).right, 70);
        EXPECT_EQ(menu.panel.GetRect().Size(), CSize(70, 2 * kMenuMarginY + 84 + menu.separatorHeight));
        EXPECT_FALSE(menu.panel.CanScrollDown());
    }
}

// No size is set here, so the row tests rely on the fake's own compact size, which the expected
// rectangles take as 22 x 22.
CFakeRibbonElement* RowIcon(int simplifiedStyle = 1)
{
    auto* element = new CFakeRibbonElement;
    element->SetText("Icon");
    element->m_nSimplifiedStyle = simplifiedStyle;
    return element;
}

TEST(KTRibbonPanelLayouts, TheSimplifiedRowPlacesWhatFitsThenTheLaunchButton)
{
    // The launch button's width follows the glyph size, so the table's widths are built from it.
    // Margin and two icons take 4 + 22 + 22 = 48; one pixel less than 48 + launchW drops the
    // button, one pixel more keeps it. A third icon would need 70.
    const int launchW = CMenuGlyphs::GlyphSize().cx + 2;
    const struct {
        const char* name;
        int width;
        BOOL placed;
        bool launcher;
        int shown;        // elements with a rectangle, of three
        bool launchShown;
    } rows[] = {
        {"all fit", 200, FALSE, true, 3, true},
        {"two fit", 4 + 22 + 22 + launchW - 1, FALSE, true, 2, false},
        {"two fit and the launcher", 4 + 22 + 22 + launchW + 1, FALSE, true, 2, true},
        {"none fits: no launcher either", 20, FALSE, true, 0, false},
        {"placed: everything", 40, TRUE, false, 3, false},
    };
    for (const auto& row : rows) {
        CKTRibbonPanel panel("Row");
        panel.m_nMarginX = 4;
        panel.m_nMarginY = 2;
        panel.SetSimplifiedMode(TRUE);
        // A placed panel shows all three icons although they end at 4 + 66 = 70 in a width of 40,
        // and it keeps the rectangle it was given.
        panel.m_bPlaced = row.placed;
        for (int i = 0; i < 3; ++i) panel.Add(RowIcon());
        panel.Add(RowIcon(3));  // not in the simplified ribbon
        // Without an ID the launch button is expected to get no rectangle, as in the last row.
        if (row.launcher) panel.GetLaunchButton()->SetID(4100);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        const CRect rect(100, 0, 100 + row.width, 30);
        panel.Reposition(&dc, rect);
        int shown = 0;
        for (int i = 0; i < 3; ++i) {
            const CRect placed = panel.GetElement(i)->GetRect();
            if (placed.IsRectEmpty()) continue;
            ++shown;
            // The icon is centred in the row's height: (30 - 22) / 2 = 4, so it runs from 4 to 26.
            // Horizontally the third one spans 148 to 170.
            EXPECT_EQ(placed, CRect(100 + 4 + 22 * i, 4, 100 + 4 + 22 * (i + 1), 26)) << row.name << " " << i;
            EXPECT_TRUE(panel.GetElement(i)->IsCompactMode()) << "a small image is shown compact";
        }
        EXPECT_EQ(shown, row.shown) << row.name;
        EXPECT_TRUE(panel.GetElement(3)->GetRect().IsRectEmpty()) << row.name;
        const CRect launch = panel.GetLaunchButton()->GetRect();
        EXPECT_EQ(!launch.IsRectEmpty(), row.launchShown) << row.name;
        if (row.launchShown) {
            EXPECT_EQ(launch.left, 100 + 4 + 22 * shown) << row.name;
        }
        // The left margin counts only when an icon is shown, and the right margin only when there
        // is any content. Two icons without the button give 4 + 44 = 48, then 4 more, so the panel
        // shrinks to 100..152; with nothing shown its width is 0.
        const int content = (shown > 0 ? 4 + 22 * shown : 0) + (row.launchShown ? launchW : 0);
        const CRect expected = row.placed ? rect : CRect(100, 0, 100 + content + (content > 0 ? 4 : 0), 30);
        EXPECT_EQ(panel.GetRect(), expected) << row.name;
    }
}

TEST(KTRibbonPanelLayouts, TheSimplifiedRowMeasuresNothingInAnEmptyRectangle)
{
    CKTRibbonPanel panel("Row");
    panel.SetSimplifiedMode(TRUE);
    panel.Add(RowIcon());
    // The ID makes the button eligible, so its empty rectangle below comes from the lack of room
    // and not from a missing ID.
    panel.GetLaunchButton()->SetID(4100);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    panel.Reposition(&dc, CRect());
    EXPECT_TRUE(panel.GetElement(0)->GetRect().IsRectEmpty());
    EXPECT_TRUE(panel.GetLaunchButton()->GetRect().IsRectEmpty());
    EXPECT_TRUE(panel.GetRect().IsRectEmpty());
}

}  // namespace
