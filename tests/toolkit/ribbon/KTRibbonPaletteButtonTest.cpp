// The gallery's model on an owner-drawn gallery of fixed item size hosted on
// a ribbon bar: the inline grid (columns, rows, last scroll row, the scroll
// icons and their tooltips, placement), the icon size class, the sizes and
// their reduction to the button look, groups, key tips, the selected item,
// menu-list mode and the check-box rectangles.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonHost.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTRibbonPaletteButton.h"
#include "toolkit/ribbon/KTRibbonPaletteIcon.h"
#include "toolkit/ribbon/elements/KTRibbonLabel.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManagerXP.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace palette_test {
namespace {

namespace rf = ribbon_fixture;

constexpr UINT kGalleryId = 4100;

// An owner-drawn gallery of square items on the host's bar.
std::unique_ptr<CKTRibbonPaletteButton> MakeGallery(rf::RibbonHost& host, int itemSide, int count)
{
    auto gallery = std::make_unique<CKTRibbonPaletteButton>(kGalleryId, "Styles", -1, -1, CSize(itemSide, itemSide),
                                                            count);
    gallery->SetParentWnd(&host.bar);
    return gallery;
}

CKTRibbonPaletteIcon* Navigation(const CKTRibbonPaletteButton& gallery, int index)
{
    for (CKTBaseRibbonElement* element : gallery.GetElements()) {
        auto* icon = dynamic_cast<CKTRibbonPaletteIcon*>(element);
        if (icon != nullptr && icon->GetIndex() == index) return icon;
    }
    return nullptr;
}

TEST(KTRibbonPaletteButton, GridArithmetic)
{
    // Items of 20 x 20 are small icons (no margin); the navigation column is
    // 6 + 9 pixels at 96 DPI, so 150 pixels hold six columns.
    const struct {
        int items;
        CRect rect;
        int columns, rows, lastRow;
        BOOL upDisabled, downDisabled;
        const char* tooltip;
    } cases[] = {
        {20, CRect(0, 0, 150, 45), 6, 2, 2, TRUE, FALSE, "Row 1-2 of 4"},
        {8, CRect(0, 0, 150, 45), 6, 2, 0, TRUE, TRUE, "Row 1-2 of 2"},   // everything fits
        {20, CRect(0, 0, 150, 12), 6, 1, 3, TRUE, FALSE, "Row 1 of 4"},   // lower than a row: one row
        {20, CRect(0, 0, 30, 45), 0, 2, 0, TRUE, TRUE, "Row 1-2 of 2"},   // narrower than a column
    };
    for (const auto& c : cases) {
        rf::RibbonHost host;
        auto gallery = MakeGallery(host, 20, c.items);
        gallery->GetRegularSize(nullptr);
        gallery->SetRect(c.rect);
        SCOPED_TRACE(c.tooltip);
        EXPECT_EQ(gallery->GetColumns(), c.columns);
        EXPECT_EQ(gallery->GetRows(), c.rows);
        EXPECT_EQ(gallery->GetLastScrollRow(), c.lastRow);
        EXPECT_EQ(Navigation(*gallery, -1)->IsDisabled(), c.upDisabled);
        EXPECT_EQ(Navigation(*gallery, -2)->IsDisabled(), c.downDisabled);
        EXPECT_EQ(std::string(Navigation(*gallery, -2)->GetToolTipText()), c.tooltip);
        EXPECT_EQ(std::string(Navigation(*gallery, -3)->GetToolTipText()), "More");
        int shown = 0;
        for (CKTRibbonPaletteIcon* item : gallery->GetItemIcons()) {
            if (item->GetRect().IsRectEmpty()) continue;
            ++shown;
            EXPECT_TRUE(CRect().IntersectRect(item->GetRect(), c.rect)) << "an item beyond the gallery";
        }
        EXPECT_EQ(shown, std::min(c.items, c.columns * c.rows));
    }
}

// A gallery's strip of item pictures: a process aware of the system DPI only
// has it scaled as it loads; a process aware of each monitor's DPI keeps it
// as loaded (it is scaled as it is drawn, for the monitor of the moment).
TEST(KTRibbonPaletteButton, AStripOfItemsIsScaledAtLoadingOnlyOutsidePerMonitorAwareness)
{
    struct Awareness {
        ~Awareness()
        {
            SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
            KTRebuildGlobalDataForTest();
        }
    } restore;
    rf::RibbonHost host(144);
    CKTRibbonPaletteButton systemAware(kGalleryId, "Styles", -1, -1, rf::kHomeSmallStrip, 16);
    ASSERT_GT(systemAware.GetItemCount(), 0);
    EXPECT_EQ(systemAware.GetImages()->GetImageSize().cx, 24) << "16 at 144 DPI";
    ASSERT_TRUE(SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
    KTRebuildGlobalDataForTest();
    CKTRibbonPaletteButton perMonitor(kGalleryId, "Styles", -1, -1, rf::kHomeSmallStrip, 16);
    EXPECT_EQ(perMonitor.GetItemCount(), systemAware.GetItemCount());
    EXPECT_EQ(perMonitor.GetImages()->GetImageSize().cx, 16);
}

TEST(KTRibbonPaletteButton, ScrollingShowsTheLaterRowsAndDisablesRowDownAtTheLastRow)
{
    rf::RibbonHost host;
    auto gallery = MakeGallery(host, 20, 20);
    gallery->GetRegularSize(nullptr);
    gallery->SetRect(CRect(10, 5, 160, 50));
    const auto items = gallery->GetItemIcons();
    // Item 0 sits 2 pixels in, the two rows centred in the 45 pixels.
    EXPECT_EQ(items[0]->GetRect(), CRect(12, 7, 32, 27));
    EXPECT_TRUE(items[0]->m_bFirstColumn && items[0]->m_bFirstRow && !items[0]->m_bLastRow);
    EXPECT_TRUE(items[5]->m_bLastColumn);
    EXPECT_TRUE(items[12]->GetRect().IsRectEmpty());
    gallery->m_nScrollRow = 2;
    gallery->RepositionIcons();
    EXPECT_TRUE(items[11]->GetRect().IsRectEmpty());
    EXPECT_EQ(items[12]->GetRect(), CRect(12, 7, 32, 27));
    EXPECT_EQ(items[18]->GetRect(), CRect(12, 27, 32, 47));
    EXPECT_FALSE(Navigation(*gallery, -1)->IsDisabled());
    EXPECT_TRUE(Navigation(*gallery, -2)->IsDisabled());
    EXPECT_EQ(std::string(Navigation(*gallery, -1)->GetToolTipText()), "Row 3-4 of 4");
    // The navigation column: three thirds, the menu icon down to the bottom.
    const CRect up = Navigation(*gallery, -1)->GetRect(), menu = Navigation(*gallery, -3)->GetRect();
    EXPECT_EQ(up, CRect(142, 8, 157, 21));
    EXPECT_EQ(menu, CRect(142, 34, 157, 47));
}

TEST(KTRibbonPaletteButton, SizesAndReductionToTheButtonLook)
{
    const struct {
        int side;
        BOOL small;
        CSize regular;
    } cases[] = {
        // Large: (32 + 8) x 6 + 3 x 4 + 9 wide, 32 + 3 x (4 + 2) high.
        {32, FALSE, CSize(261, 50)},
        // Small: 20 x 6 + 12 + 9 wide; no category: 3 x 20 + 6 high.
        {20, TRUE, CSize(141, 66)},
        // 24 is not above 16 x 3 / 2.
        {24, TRUE, CSize(165, 78)},
    };
    for (const auto& c : cases) {
        rf::RibbonHost host;
        auto gallery = MakeGallery(host, c.side, 12);
        EXPECT_EQ(gallery->GetRegularSize(nullptr), c.regular) << c.side;
        EXPECT_EQ(gallery->IsSmallIcons(), c.small) << c.side;
    }

    rf::RibbonHost host;
    auto gallery = MakeGallery(host, 32, 12);
    gallery->ResetDisplayMode(FALSE);
    std::vector<int> columns;
    while (gallery->CanReduceSize()) {
        gallery->ReduceSize();
        columns.push_back(gallery->GetPanelColumns());
    }
    EXPECT_EQ(columns, (std::vector<int>{5, 4, 3, 3})) << "down to three columns, then collapsed";
    EXPECT_TRUE(gallery->IsButtonLook());
    gallery->ResetDisplayMode(FALSE);
    EXPECT_FALSE(gallery->IsButtonLook());
    gallery->GetRegularSize(nullptr);
    EXPECT_EQ(gallery->GetPanelColumns(), 6) << "a reset asks for the full columns again";

    // Small icons lose no columns: they collapse at once.
    auto small = MakeGallery(host, 20, 12);
    small->GetRegularSize(nullptr);
    small->ReduceSize();
    EXPECT_TRUE(small->IsButtonLook());
}

TEST(KTRibbonPaletteButton, ButtonLookConditionsAndTheSimplifiedMode)
{
    rf::RibbonHost host;
    const struct {
        const char* name;
        void (*apply)(CKTRibbonPaletteButton&);
        BOOL buttonLook;
    } cases[] = {
        {"inline", [](CKTRibbonPaletteButton&) {}, FALSE},
        {"drop-down only", [](CKTRibbonPaletteButton& g) { g.SetDropDownOnly(TRUE); }, TRUE},
        {"menu-mode panel", [](CKTRibbonPaletteButton& g) { g.m_bOnMenuModePanel = TRUE; }, TRUE},
        {"quick access toolbar", [](CKTRibbonPaletteButton& g) { g.m_nPlacement = 1; }, TRUE},
        {"no items", [](CKTRibbonPaletteButton& g) { g.Clear(); }, TRUE},
        {"simplified, menu style", [](CKTRibbonPaletteButton& g) { g.SetSimplifiedMode(TRUE); }, TRUE},
        {"simplified, inline style",
         [](CKTRibbonPaletteButton& g) {
             g.m_nSimplifiedStyle = 0;
             g.SetSimplifiedMode(TRUE);
         },
         FALSE},
    };
    for (const auto& c : cases) {
        auto gallery = MakeGallery(host, 20, 12);
        gallery->GetRegularSize(nullptr);
        c.apply(*gallery);
        EXPECT_EQ(gallery->IsButtonLook(), c.buttonLook) << c.name;
    }

    // Simplified with small icons: one row high, reducing changes nothing,
    // only the menu icon shows, over the whole navigation column.
    auto gallery = MakeGallery(host, 20, 12);
    gallery->m_nSimplifiedStyle = 0;
    gallery->SetSimplifiedMode(TRUE);
    EXPECT_EQ(gallery->GetRegularSize(nullptr), CSize(20 * 2 + 12 + 18, 26));
    gallery->ReduceSize();
    EXPECT_EQ(gallery->GetPanelColumns(), 2);
    EXPECT_FALSE(gallery->IsButtonLook());
    gallery->SetRect(CRect(0, 0, 70, 26));
    EXPECT_TRUE(Navigation(*gallery, -1)->GetRect().IsRectEmpty());
    EXPECT_TRUE(Navigation(*gallery, -2)->GetRect().IsRectEmpty());
    EXPECT_EQ(Navigation(*gallery, -3)->GetRect().Height(), 26 - 6);
}

TEST(KTRibbonPaletteButton, GroupsKeyTipsSelectionAndMenuListMode)
{
    rf::RibbonHost host;
    CKTRibbonPaletteButton gallery(kGalleryId, "Styles", -1, -1, CSize(20, 20), 0);
    gallery.SetParentWnd(&host.bar);
    gallery.AddGroup("Plain", 3);
    // A group of no items: its caption stands over the next group's items,
    // which get none of their own (groups are matched strictly in order).
    gallery.AddGroup("Empty", 0);
    gallery.AddGroup("Bold", 2);
    gallery.SetItemKeys({"A", "B", "C"});
    gallery.m_nSelected = 1;
    gallery.CreateIcons();
    std::vector<std::string> shape;
    for (CKTBaseRibbonElement* element : gallery.GetElements()) {
        if (auto* caption = dynamic_cast<CKTRibbonLabel*>(element)) {
            EXPECT_TRUE(caption->IsCaption());
            shape.push_back("caption '" + std::string(caption->GetText()) + "'");
        } else if (auto* icon = dynamic_cast<CKTRibbonPaletteIcon*>(element)) {
            shape.push_back(std::to_string(icon->GetIndex()) + (icon->IsChecked() ? " checked" : "") +
                            (icon->GetKeys().IsEmpty() ? "" : " key " + std::string(icon->GetKeys())));
        }
    }
    EXPECT_EQ(shape, (std::vector<std::string>{"caption '   Plain'", "0 key A", "1 checked key B", "2 key C",
                                               "caption '   Empty'", "3", "4", "-1", "-2", "-3"}));

    // Menu-list mode only where the gallery shows as a menu: there it drops the navigation icons.
    gallery.SetMenuListMode(TRUE);
    EXPECT_FALSE(gallery.IsMenuListMode()) << "an inline gallery keeps its grid";
    gallery.SetDropDownOnly(TRUE);
    gallery.SetMenuListMode(TRUE);
    EXPECT_TRUE(gallery.IsMenuListMode());
    EXPECT_EQ(Navigation(gallery, -3), nullptr);
    CKTRibbonElementArray popup;
    gallery.CollectPopupElements(popup);
    EXPECT_EQ(popup.size(), gallery.GetElements().size()) << "the popup lists every element";
}

// A copy (a quick access or popup copy) rebuilds the same grid: groups, key
// tips, item texts, the selection and every item's check box.
TEST(KTRibbonPaletteButton, ACopyRebuildsTheGridWithTheSelectionAndTheCheckBoxes)
{
    rf::RibbonHost host;
    CKTRibbonPaletteButton gallery(kGalleryId, "Styles", -1, -1, CSize(40, 40), 0);
    gallery.SetParentWnd(&host.bar);
    gallery.AddGroup("Plain", 3);
    gallery.AddGroup("Bold", 2);
    gallery.SetItemKeys({"A", "B"});
    gallery.SetItemTexts({"Normal", "Title", "Quote"});
    gallery.SetCheckBoxOptions(TRUE);
    gallery.m_nSelected = 2;
    gallery.CreateIcons();
    gallery.GetItemIcon(3)->SetCheckState(TRUE, FALSE);

    const auto shape = [](const CKTRibbonPaletteButton& g) {
        std::vector<std::string> out;
        for (CKTBaseRibbonElement* element : g.GetElements()) {
            if (auto* icon = dynamic_cast<CKTRibbonPaletteIcon*>(element))
                out.push_back(std::to_string(icon->GetIndex()) + (icon->IsChecked() ? " selected" : "") +
                              (icon->GetCheckState() ? " ticked" : "") + " '" +
                              std::string(g.GetItemToolTip(icon)) + "' " + std::string(icon->GetKeys()));
            else
                out.push_back("caption " + std::string(element->GetText()));
        }
        return out;
    };
    CKTRibbonPaletteButton copy;
    copy.CopyFrom(gallery);
    EXPECT_EQ(copy.GetItemCount(), 5);
    EXPECT_EQ(copy.GetSelectedItem(), 2);
    EXPECT_EQ(shape(copy), shape(gallery));
    copy.CopyFrom(gallery);
    EXPECT_EQ(shape(copy), shape(gallery)) << "a second copy replaces the icons, it adds none";
}

// The image column that widens a menu-list row takes the current look's
// margin on each side of the menu image: 2 in the base look, 3 scaled for
// the DPI in the XP look.
TEST(KTRibbonPaletteButton, TheImageColumnOfAMenuListRowTakesTheLooksMenuImageMargin)
{
    rf::RibbonHost host;
    CKTRibbonPaletteButton gallery(kGalleryId, "Paper", -1, -1, CSize(16, 16), 2);
    gallery.SetParentWnd(&host.bar);
    gallery.SetDropDownOnly(TRUE);
    gallery.SetMenuListMode(TRUE);
    gallery.SetItemTexts({"Letter", "Legal"});
    gallery.CreateIcons();
    CKTRibbonPaletteIcon* row = gallery.GetItemIcon(0);
    ASSERT_NE(row, nullptr);
    CClientDC dc(&host.bar);
    const auto width = [&](BOOL gutter) {
        gallery.m_bGutterImages = gutter;
        return row->GetRegularSize(&dc).cx;
    };
    const struct {
        const char* look;
        CKTVisualManager* (*make)();
        int margin;
    } looks[] = {{"base", [] { return new CKTVisualManager; }, 2},
                 {"XP", []() -> CKTVisualManager* { return new CKTVisualManagerXP; }, 3}};
    for (const auto& l : looks) {
        SCOPED_TRACE(l.look);
        CKTVisualManager::DestroyCurrent();
        std::unique_ptr<CKTVisualManager> look(l.make());
        EXPECT_EQ(CKTVisualManager::Current()->GetMenuImageMargin(), l.margin);
        const int column = int(CKTToolBar::MenuImageSize().cx) + 2;
        EXPECT_EQ(width(TRUE) - width(FALSE), column + 2 * l.margin);
        look.reset();
    }
}

TEST(KTRibbonPaletteButton, CheckBoxRectanglesInEachCornerOverAndBesideThePicture)
{
    rf::RibbonHost host;
    CSize box;
    CKTVisualManager::Current()->GetCheckBoxSize(box);
    // An icon of 48 x 48 (items of 40 plus the 4-pixel margins) holds a box;
    // its inner rectangle is 5 pixels in.
    const CRect icon(100, 50, 148, 98), inner(105, 55, 143, 93);
    const struct {
        int corner;
        BOOL over;
        CPoint topLeft;
    } cases[] = {
        {0, TRUE, CPoint(inner.left, inner.top)},
        {1, TRUE, CPoint(inner.left, inner.bottom - box.cy)},
        {2, TRUE, CPoint(inner.right - box.cx, inner.top)},
        {3, TRUE, CPoint(inner.right - box.cx, inner.bottom - box.cy)},
        {7, TRUE, CPoint(inner.right - box.cx, inner.bottom - box.cy)},
        {0, FALSE, CPoint(inner.left - 2, inner.top)},
        {3, FALSE, CPoint(inner.right - box.cx + 2, inner.bottom - box.cy)},
    };
    for (const auto& c : cases) {
        auto gallery = MakeGallery(host, 40, 4);
        gallery->SetCheckBoxOptions(TRUE, c.corner, c.over);
        gallery->CreateIcons();
        CKTRibbonPaletteIcon* item = gallery->GetItemIcons()[0];
        item->SetRect(icon);
        EXPECT_EQ(item->GetCheckBoxRect(), CRect(c.topLeft, box)) << c.corner << (c.over ? " over" : " beside");
    }
    // Too small for the box and its margins: none.
    auto gallery = MakeGallery(host, 8, 4);
    gallery->SetCheckBoxOptions(TRUE);
    gallery->CreateIcons();
    CKTRibbonPaletteIcon* item = gallery->GetItemIcons()[0];
    item->SetRect(CRect(0, 0, 4 + 2 * box.cx - 1, 40));
    EXPECT_TRUE(item->GetCheckBoxRect().IsRectEmpty());
}

TEST(KTRibbonPaletteButton, ItemTextsFromTheItemStrings)
{
    rf::RibbonHost host;
    auto gallery = MakeGallery(host, 20, 3);
    gallery->SetDescription("All styles");
    gallery->SetItemTexts({"Heading\nA large title\nH1", "Quote", ""});
    gallery->CreateIcons();
    const auto items = gallery->GetItemIcons();
    const struct {
        int item;
        const char *tip, *description, *label;
    } cases[] = {
        {0, "Heading", "A large title", "H1"},
        {1, "Quote", "", "Quote"},  // the label falls back on the tooltip
        {2, "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(items[size_t(c.item)]->GetToolTipText()), c.tip);
        EXPECT_EQ(std::string(items[size_t(c.item)]->GetDescription()), c.description);
        EXPECT_EQ(std::string(items[size_t(c.item)]->GetItemLabel()), c.label);
    }
    EXPECT_EQ(std::string(Navigation(*gallery, -3)->GetDescription()), "All styles");
    EXPECT_EQ(std::string(Navigation(*gallery, -3)->GetItemLabel()), "");
}

}  // namespace
}  // namespace palette_test
