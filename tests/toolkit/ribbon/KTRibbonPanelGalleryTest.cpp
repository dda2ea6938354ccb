// A panel laid out as a gallery's drop-down with stand-in icons: the menu
// items above and below, the grid wrapping before the scroll bar, captions
// starting lines (empty ones adding only the group spacing), the border
// sides, the scroll bar's place, range and arrows; the size query, scrolling
// and bringing a caption into view.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/afxwin/CScrollBar.h"
#include "tests/toolkit/ribbon/RibbonHost.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonPaletteButton.h"
#include "toolkit/ribbon/KTRibbonPaletteIcon.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/elements/KTRibbonLabel.h"
#include "toolkit/toolbars/KTToolBar.h"

// An icon of 30 x 30 that a popup can copy.
class CGalleryTestIcon : public CKTRibbonPaletteIcon {
    DECLARE_DYNCREATE(CGalleryTestIcon)
public:
    CSize GetRegularSize(CDC*) override { return CSize(30, 30); }
    CSize GetCompactSize(CDC*) override { return CSize(30, 30); }
    CSize GetIntermediateSize(CDC*) override { return CSize(30, 30); }
};
IMPLEMENT_DYNCREATE(CGalleryTestIcon, CKTRibbonPaletteIcon)

namespace gallerytest {

namespace rf = ribbon_fixture;

// An icon, a caption and a menu item of one size in every size mode.
class FixedIcon : public CKTRibbonPaletteIcon {
public:
    explicit FixedIcon(CSize size) : m_size(size) {}
    CSize GetRegularSize(CDC*) override { return m_size; }
    CSize GetCompactSize(CDC*) override { return m_size; }
    CSize GetIntermediateSize(CDC*) override { return m_size; }
    CSize m_size;
};

class FixedCaption : public CKTRibbonLabel {
public:
    FixedCaption(LPCSTR text, int height) : CKTRibbonLabel(text), m_height(height) {}
    void OnCalcTextSize(CDC*) override {}
    CSize GetRegularSize(CDC*) override { return CSize(40, m_height); }
    CSize GetIntermediateSize(CDC*) override { return CSize(40, m_height); }
    int m_height;
};

class FixedItem : public CKTRibbonButton {
public:
    FixedItem(CSize size, BOOL onTop) : CKTRibbonButton(100, "Item"), m_size(size) { m_bExtraFlag = onTop; }
    CSize GetRegularSize(CDC*) override { return m_size; }
    CSize GetCompactSize(CDC*) override { return m_size; }
    CSize GetIntermediateSize(CDC*) override { return m_size; }
    CSize m_size;
};

// A menu item on top (80 x 20), caption "Group A" (15 high), five icons of
// 30 x 30, an empty caption, two icons, a menu item below (50 x 20); group
// spacing 3; a scroll bar on the host frame.
struct Gallery {
    Gallery()
    {
        owner.m_nGroupSpacing = 3;
        panel.SetOwnerElement(&owner);
        panel.Add(new FixedItem(CSize(80, 20), TRUE));
        panel.Add(new FixedCaption("Group A", 15));
        for (int i = 0; i < 5; ++i) icons.push_back(Icon());
        panel.Add(new FixedCaption("", 15));
        for (int i = 0; i < 2; ++i) icons.push_back(Icon());
        panel.Add(new FixedItem(CSize(50, 20), FALSE));
        scrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 10, 10), host.frame, 1);
        panel.SetScrollBar(&scrollBar);
        dc.CreateCompatibleDC(nullptr);
        sbw = globalUtils.GetSystemMetricsForWindow(nullptr, SM_CXVSCROLL);
    }
    FixedIcon* Icon()
    {
        auto* icon = new FixedIcon(CSize(30, 30));
        panel.Add(icon);
        return icon;
    }
    CKTBaseRibbonElement* Element(int index) const { return panel.GetElement(index); }
    CRect BarRect() const
    {
        CRect rect;
        scrollBar.GetWindowRect(&rect);
        host.frame->ScreenToClient(&rect);
        return rect;
    }
    // The arrows were disabled already: disabling them again changes nothing.
    BOOL ArrowsDisabled() { return !scrollBar.EnableScrollBar(ESB_DISABLE_BOTH); }

    rf::RibbonHost host;
    CKTRibbonPaletteButton owner;
    CKTRibbonPanel panel{"Gallery"};
    std::vector<FixedIcon*> icons;
    CScrollBar scrollBar;
    CDC dc;
    int sbw = 0;
};

TEST(KTRibbonPanelGallery, IconsWrapBeforeTheScrollBarAndCaptionsStartLines)
{
    Gallery gallery;
    gallery.panel.Reposition(&gallery.dc, CRect(0, 0, 100, 300));
    const int sbw = gallery.sbw;
    EXPECT_EQ(gallery.Element(0)->GetRect(), CRect(0, 0, 100 + sbw, 20)) << "the item on top, as wide as the popup";
    EXPECT_EQ(gallery.Element(1)->GetRect(), CRect(0, 20, 100, 35)) << "the caption starts the grid";
    const std::vector<CRect> expected = {CRect(0, 38, 30, 68),   CRect(30, 38, 60, 68),  CRect(60, 38, 90, 68),
                                         CRect(0, 68, 30, 98),   CRect(30, 68, 60, 98),  CRect(0, 102, 30, 132),
                                         CRect(30, 102, 60, 132)};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(gallery.icons[i]->GetRect(), expected[i]) << "icon " << i;
    // The empty caption: no line, one pixel and the group spacing between the groups.
    EXPECT_TRUE(gallery.Element(7)->GetRect().IsRectEmpty());
    EXPECT_EQ(gallery.Element(10)->GetRect(), CRect(0, 136, 100 + sbw, 156)) << "the item below, 4 pixels under the grid";
    EXPECT_EQ(gallery.panel.GetRect(), CRect(0, 0, 100 + sbw, 156));
    EXPECT_EQ(gallery.panel.GetGalleryTopRect(), CRect(0, 0, 100 + sbw, 20));
    EXPECT_EQ(gallery.panel.GetGalleryBottomRect(), CRect(0, 136, 100 + sbw, 156));
    // Border sides: where no other icon lies 2 pixels beyond the side.
    const struct {
        int icon;
        BOOL left, right, top, bottom;
    } sides[] = {{0, TRUE, FALSE, TRUE, FALSE}, {2, FALSE, TRUE, TRUE, TRUE}, {4, FALSE, TRUE, FALSE, TRUE},
                 {5, TRUE, FALSE, TRUE, TRUE}};
    for (const auto& side : sides) {
        const FixedIcon* icon = gallery.icons[size_t(side.icon)];
        EXPECT_EQ(icon->IsBorderLeft(), side.left) << side.icon;
        EXPECT_EQ(icon->IsBorderRight(), side.right) << side.icon;
        EXPECT_EQ(icon->IsBorderTop(), side.top) << side.icon;
        EXPECT_EQ(icon->IsBorderBottom(), side.bottom) << side.icon;
    }
    // The scroll bar between the two item areas, at the right; all fits: arrows off.
    EXPECT_EQ(gallery.BarRect(), CRect(100, 21, 100 + sbw, 21 + 113));
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    gallery.scrollBar.GetScrollInfo(&info);
    EXPECT_EQ(info.nMax, 112);
    EXPECT_EQ(info.nPage, 112u);
    EXPECT_TRUE(gallery.ArrowsDisabled());
}

TEST(KTRibbonPanelGallery, AGridTallerThanTheBoundScrollsAndACaptionComesIntoView)
{
    Gallery gallery;
    gallery.panel.Reposition(&gallery.dc, CRect(0, 0, 100, 100));
    EXPECT_EQ(gallery.panel.GetGalleryBottomRect().top, 104) << "the grid cut at the bound";
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    gallery.scrollBar.GetScrollInfo(&info);
    EXPECT_EQ(info.nMax, 112);
    EXPECT_EQ(info.nPage, 80u);
    EXPECT_FALSE(gallery.ArrowsDisabled());
    // Scrolling moves the grid only.
    gallery.panel.ScrollGallery(-30, TRUE);
    EXPECT_EQ(gallery.icons[0]->GetRect().top, 8);
    EXPECT_EQ(gallery.Element(0)->GetRect().top, 0);
    gallery.panel.ScrollGallery(0, FALSE);
    EXPECT_EQ(gallery.icons[0]->GetRect().top, 38) << "back to the offset 0";
    // A caption below the band is brought up to its bottom.
    auto* later = new FixedCaption("Group B", 15);
    gallery.panel.Insert(later, 9);
    gallery.panel.Reposition(&gallery.dc, CRect(0, 0, 100, 100));
    const CRect band(0, gallery.panel.GetGalleryTopRect().bottom, 100, gallery.panel.GetGalleryBottomRect().top);
    ASSERT_GT(later->GetRect().bottom, band.bottom);
    gallery.panel.EnsureGalleryItemVisible(later, TRUE);
    EXPECT_EQ(later->GetRect().bottom, band.bottom);
    EXPECT_EQ(gallery.scrollBar.GetScrollPos(), gallery.panel.m_nScrollPos);
    // The first caption scrolls the gallery back to its top.
    gallery.panel.EnsureGalleryItemVisible(gallery.Element(1), TRUE);
    EXPECT_EQ(gallery.panel.m_nScrollPos, 0);
    EXPECT_EQ(gallery.Element(1)->GetRect().top, 20);
}

TEST(KTRibbonPanelGallery, TheSizeOfferedHoldsTheItemsTheIconAreaAndOneRow)
{
    Gallery gallery;
    gallery.owner.m_szIconArea = CSize(150, 90);
    const CSize size = gallery.panel.GetGallerySize();
    const int itemWidth = 80 + 4 * 3 + 2 * 2 + int(CKTToolBar::MenuImageSize().cx);
    EXPECT_EQ(size.cx, std::max(itemWidth, gallery.sbw + 150));
    EXPECT_EQ(size.cy, 20 + 20 + 90 + 30 + 3);
    CKTRibbonPanel plain("Plain");
    EXPECT_EQ(plain.GetGallerySize(), CSize(-1, -1)) << "no gallery";
}

// A gallery of its own popup size over twelve 30-pixel icons, its drop-down
// open without animation; the drop-down goes and the animation comes back
// with the scene.
struct GalleryDropDown {
    explicit GalleryDropDown(int iconAreaHeight) : savedAnimation(CKTPopupMenu::GetAnimationType())
    {
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        gallery.SetParentWnd(&host.bar);
        gallery.m_bOwnPopupSize = TRUE;
        gallery.m_szIconArea = CSize(90, iconAreaHeight);
        CKTRibbonElementArray items;
        for (int i = 0; i < 12; ++i) {
            icons.push_back(std::make_unique<CGalleryTestIcon>());
            items.push_back(icons.back().get());
        }
        popup = new CKTRibbonPanelMenu(&gallery, items);
        created = popup->CreatePopup(host.frame, 100, 100, nullptr);
        rf::RibbonHost::Pump();
    }
    ~GalleryDropDown()
    {
        if (::IsWindow(popup->GetSafeHwnd())) popup->DestroyWindow();
        rf::RibbonHost::Pump();
        CKTPopupMenu::SetAnimationType(savedAnimation);
    }
    rf::RibbonHost host;
    int savedAnimation;
    CKTRibbonPaletteButton gallery;
    std::vector<std::unique_ptr<CGalleryTestIcon>> icons;
    CKTRibbonPanelMenu* popup = nullptr;
    BOOL created = FALSE;
};

TEST(KTRibbonPanelGallery, ADropDownOfItsOwnSizeScrollsItsIconsByRows)
{
    GalleryDropDown scene(60);
    ASSERT_TRUE(scene.created);
    CKTRibbonPanelMenu* popup = scene.popup;
    CKTRibbonPanelMenuBar& bar = popup->GetPanelMenuBar();
    EXPECT_TRUE(bar.IsGalleryMenu());
    CKTRibbonPanel* panel = bar.GetPanel();
    ASSERT_EQ(panel->GetElementCount(), 12);
    const int sbw = globalUtils.GetSystemMetricsForWindow(bar.GetSafeHwnd(), SM_CXVSCROLL);
    // The size offered: the icon area and one row, with the scroll bar.
    CRect client;
    bar.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(sbw + 90, 60 + 30));
    // Three icons a row before the scroll bar; four rows scroll by 30 pixels a line.
    EXPECT_EQ(panel->GetElement(3)->GetRect(), CRect(0, 30, 30, 60));
    CWnd* scrollBar = bar.GetDlgItem(1);
    ASSERT_NE(scrollBar, nullptr);
    const LPARAM handle = reinterpret_cast<LPARAM>(scrollBar->GetSafeHwnd());
    bar.SendMessage(WM_VSCROLL, SB_LINEDOWN, handle);
    EXPECT_EQ(panel->GetElement(0)->GetRect().top, -30);
    EXPECT_EQ(panel->m_nScrollPos, 30);
    bar.SendMessage(WM_VSCROLL, SB_LINEDOWN, handle);
    EXPECT_EQ(panel->m_nScrollPos, 30) << "no further than the last row";
    bar.SendMessage(WM_VSCROLL, SB_TOP, handle);
    EXPECT_EQ(panel->GetElement(0)->GetRect().top, 0);
}

TEST(KTRibbonPanelGallery, ArrowKeysInADropDownMoveByRowsAndColumns)
{
    GalleryDropDown scene(120);
    ASSERT_TRUE(scene.created);
    CKTRibbonPanelMenu* popup = scene.popup;
    CKTRibbonPanel* panel = popup->GetPanelMenuBar().GetPanel();
    ASSERT_EQ(panel->GetElement(3)->GetRect().TopLeft(), CPoint(0, 30)) << "three icons a row";
    const struct {
        UINT key;
        int icon;
        const char* why;
    } steps[] = {
        {VK_DOWN, 0, "nothing tracked: the first icon"},
        {VK_DOWN, 3, "the icon below"},
        {VK_RIGHT, 4, "the icon beside it"},
        {VK_DOWN, 7, "below again"},
        {VK_LEFT, 6, "Left stays in the grid"},
        {VK_UP, 3, "the icon above"},
    };
    for (const auto& step : steps) {
        popup->SendMessage(WM_KEYDOWN, step.key, 0);
        EXPECT_EQ(panel->GetHighlighted(), panel->GetElement(step.icon)) << step.why;
    }
    EXPECT_TRUE(::IsWindow(popup->GetSafeHwnd()));
}

// A drop-down of the gallery's own size may be resized down to that size
// and its borders (the gripper strip added below: 12 pixels, 9 when only the
// height changes); any other gallery drop-down scrolls but keeps its size.
TEST(KTRibbonPanelGallery, ADropDownOfItsOwnSizeMayBeResizedDownToIt)
{
    rf::RibbonHost host;
    struct Case {
        BOOL ownSize, verticalOnly, resizable;
    };
    const Case cases[] = {{TRUE, FALSE, TRUE}, {TRUE, TRUE, TRUE}, {FALSE, FALSE, FALSE}, {FALSE, TRUE, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "own size " << c.ownSize << ", vertical only " << c.verticalOnly);
        CKTRibbonPaletteButton gallery;
        gallery.SetParentWnd(&host.bar);
        gallery.m_bOwnPopupSize = c.ownSize;
        gallery.m_bVerticalResizeOnly = c.verticalOnly;
        gallery.m_szIconArea = CSize(90, 60);
        std::vector<std::unique_ptr<CGalleryTestIcon>> icons;
        CKTRibbonElementArray items;
        for (int i = 0; i < 12; ++i) {
            icons.push_back(std::make_unique<CGalleryTestIcon>());
            items.push_back(icons.back().get());
        }
        CKTRibbonPanelMenu popup(&gallery, items);
        EXPECT_TRUE(popup.IsScrollable());
        EXPECT_EQ(popup.IsResizable(), c.resizable);
        const CSize offered = popup.GetPanelMenuBar().GetPanel()->GetGallerySize();
        ASSERT_GT(offered.cx, 0);
        const int borders = 2 * popup.GetBorderSize();
        CSize minimum(0, 0);
        if (c.resizable && c.verticalOnly) minimum = CSize(0, offered.cy + borders + 9);
        if (c.resizable && !c.verticalOnly) minimum = CSize(offered.cx + borders, offered.cy + borders + 12);
        EXPECT_EQ(popup.GetMinResizeSize(), minimum);
    }
}

}  // namespace gallerytest
