// The Outlook tab window's navigation-pane look: a caption, the active
// page, a splitter, as many page buttons as the user chooses and a row of
// small icons for the rest.
#include <algorithm>

#include "platform/afxwin/CCmdUI.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/panes/KTOutlookOptionsDlg.h"
#include "toolkit/panes/KTOutlookPopupButton.h"
#include "toolkit/panes/KTOutlookWnd.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr int kNavCaptionInset = 4;
constexpr int kNavCaptionGap = 3;
constexpr int kNavCaptionGapStrip = 5;
constexpr int kNavSmallIcon = 16;
constexpr int kNavToolbarPadding = 6, kNavIconsOnlyPadding = 12, kNavToolbarExtra = 8;
constexpr int kNavIconButtonPadding = 10, kNavIconsOnlyButtonPadding = 20;

}  // namespace

// Without an owner bar the answer is no, so a tab window outside an Outlook bar keeps the plain
// look.
BOOL CKTOutlookWnd::IsNavigationLook() const
{
    const CKTOutlookBar* bar = GetOwnerBar();
    return bar != nullptr && bar->IsNavigationPaneLook();
}

BOOL CKTOutlookWnd::IsIconsOnly() const
{
    const CKTOutlookBar* bar = GetOwnerBar();
    return bar != nullptr && bar->IsIconsOnlyLook();
}

// The new image size changes the toolbar height, so the whole layout is redone.
void CKTOutlookWnd::SetSmallImages(HIMAGELIST images, BOOL alpha)
{
    m_hSmallImages = images;
    m_bSmallAlpha = alpha;
    RecalcTabLayout();
}

// Tries the small image list, then the tab window's own image size. An empty result from either
// falls back to a 16-pixel square scaled for this window, so callers can count on a positive size.
CSize CKTOutlookWnd::SmallImageSize() const
{
    CSize size(0, 0);
    if (m_hSmallImages != nullptr) {
        int cx = 0, cy = 0;
        ::ImageList_GetIconSize(m_hSmallImages, &cx, &cy);
        size = CSize(cx, cy);
    } else {
        size = GetImageSize();
    }
    if (size.cx <= 0 || size.cy <= 0) {
        const int side = KTGetGlobalUtils().ScaleIntForWindow(kNavSmallIcon, GetSafeHwnd());
        size = CSize(side, side);
    }
    return size;
}

// With 16-pixel images and no scaling this gives 16 + 6 + 8 = 30. In the icons-only look the image
// height is left out and the larger padding applies: 0 + 12 + 8 = 20.
int CKTOutlookWnd::ToolbarHeight() const
{
    const int padding = KTGetGlobalUtils().ScaleIntForWindow(IsIconsOnly() ? kNavIconsOnlyPadding : kNavToolbarPadding,
                                                              GetSafeHwnd());
    return (IsIconsOnly() ? 0 : SmallImageSize().cy) + padding + kNavToolbarExtra;
}

// Works from fixed parts to flexible ones: the toolbar height and the button count come first,
// they place the splitter, and the page area gets what remains between caption and splitter. Page
// buttons then stack from the splitter down, and the toolbar takes the bottom strip.
void CKTOutlookWnd::LayoutNavigation(const CRect& inner)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    const int h = m_nButtonHeight;
    const int t = ToolbarHeight();
    const int visible = IsIconsOnly() ? 0 : GetVisibleTabCount();
    // A negative choice, or one above the number of visible pages, counts as all of them here.
    int shown = m_nShownPageButtons < 0 || m_nShownPageButtons > visible ? visible : m_nShownPageButtons;
    // A window too short for even one button shows none, never "all".
    m_nMostPageButtons = std::max(0, std::min(visible, (inner.Height() - h - t) / (2 * h)));
    // Page buttons may take about half of the space left after the toolbar and one button. With a
    // height of 400, h = 30 and t = 30 the limit is 340 / 60 = 5, so a choice of 8 becomes 5.
    shown = std::min(shown, m_nMostPageButtons);
    // "All" (-1) stays the choice until the user picks a number.
    if (m_nShownPageButtons >= 0) m_nShownPageButtons = shown;
    // ShowMoreButtons, ShowFewerButtons and DragSplitter count from this value, because the stored
    // choice can still be -1.
    m_nEffectiveShown = shown;

    m_rectCaption.SetRectEmpty();
    const BOOL gap = look->IsOutlookCaptionBordered();
    if (m_bShowCaption) {
        const int text = look->IsLargeCaptionFont() ? KTGetGlobalUtils().GetLargeTextHeight(GetSafeHwnd())
                                                    : KTGetGlobalUtils().GetTextHeight(GetSafeHwnd());
        const int inset = KTGetGlobalUtils().ScaleIntForWindow(kNavCaptionInset, GetSafeHwnd());
        m_rectCaption = CRect(inner.left, inner.top, inner.right, inner.top + 2 * inset + text);
        // Just the top moves down, so the gap comes out of the caption's height and the page area
        // below keeps its place.
        if (gap) m_rectCaption.top += kNavCaptionGap;
    }
    m_rectSplitter.SetRectEmpty();
    m_rectPages = inner;
    if (IsIconsOnly()) {
        m_rectPages.bottom = inner.bottom - t - 1;
    } else {
        // The splitter sits right above the shown buttons: with inner.bottom = 400, three buttons
        // of 30 and a toolbar of 30, its lower edge is at 400 - 90 - 30 = 280.
        const int bottom = inner.bottom - shown * h - t;
        const int height = KTGetGlobalUtils().ScaleIntForWindow(look->GetOutlookSplitterHeight(), GetSafeHwnd());
        m_rectSplitter = CRect(inner.left, bottom - height, inner.right, bottom);
        m_rectPages.bottom = m_rectSplitter.top;
    }
    LayoutPopupButtons(inner);
    m_rectPages.top = m_bShowCaption ? m_rectCaption.bottom : inner.top + (gap ? kNavCaptionGap : 0);
    // In the icons-only look the splitter is empty and this start is meaningless, but the loop
    // then skips each tab before using it.
    int y = m_rectSplitter.bottom;
    for (CKTTabInfo* info : m_tabs) {
        // An empty rectangle is the mark RebuildToolbarButtons looks for when it picks the pages
        // to show as small icons, so old positions must be cleared first.
        info->m_rect.SetRectEmpty();
        if (!info->m_visible || IsIconsOnly()) continue;
        if (y + h > inner.bottom - t) continue;  // its page becomes a small icon
        info->m_rect = CRect(inner.left, y, inner.right + 1, y + h);
        y += h;
    }
    // A page area with no height becomes a truly empty rectangle, which SlidePage tests before it
    // animates.
    if (m_rectPages.bottom <= m_rectPages.top) m_rectPages.SetRectEmpty();
    if (m_wndToolBar.GetSafeHwnd() != nullptr) {
        m_wndToolBar.SetWindowPos(nullptr, inner.left, inner.bottom - t, inner.Width(), t,
                                  SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        // Must come after the loop above, since the button rectangles decide which pages go into
        // the toolbar.
        RebuildToolbarButtons();
    }
}

// Refills the toolbar from scratch with the visible pages that got no page button, or with all
// visible pages in the icons-only look. Each button carries its tab index, so the order of tabs is
// kept.
void CKTOutlookWnd::RebuildToolbarButtons()
{
    if (!IsNavigationLook() || m_wndToolBar.GetSafeHwnd() == nullptr) return;
    const CSize image = SmallImageSize();
    const int across = KTGetGlobalUtils().ScaleIntForWindow(IsIconsOnly() ? kNavIconsOnlyButtonPadding : kNavIconButtonPadding,
                                                             GetSafeHwnd());
    const int down = ToolbarHeight() - 1;
    m_wndToolBar.SetImageSizes(image, CSize(image.cx + across, down));
    m_wndToolBar.ClearPages();
    if (m_bToolbarChevron) {
        m_wndToolBar.ShowCustomizeButton(TRUE, 0, "");
        m_wndToolBar.UseOutlookChevron(IsIconsOnly());
    }
    int small = 0;
    for (int tab = 0; tab < GetTabsNum(); ++tab) {
        const CKTTabInfo& info = *m_tabs[tab];
        // Hidden pages get no icon, and a page with a page button would otherwise appear twice.
        if (!info.m_visible || (!info.m_rect.IsRectEmpty() && !IsIconsOnly())) continue;
        HICON icon = nullptr;
        BOOL made = FALSE;
        // The small image list is indexed by the tab's position, while the tab window's list below
        // uses the image number stored in the tab. Tabs beyond the end of the small list fall
        // through to the other sources.
        if (m_hSmallImages != nullptr && tab < ::ImageList_GetImageCount(m_hSmallImages)) {
            icon = ::ImageList_GetIcon(m_hSmallImages, tab, ILD_NORMAL);
            made = TRUE;
        } else if (GetTabIcon(tab) != nullptr) {
            icon = GetTabIcon(tab);
        } else if (GetImageList() != nullptr && info.m_image >= 0) {
            icon = ::ImageList_GetIcon(GetImageList(), info.m_image, ILD_NORMAL);
            made = TRUE;
        }
        m_wndToolBar.AddPageButton(tab, info.m_label, icon, m_bSmallAlpha);
        // ImageList_GetIcon creates a new icon that its caller must destroy. The flag keeps the
        // icon from GetTabIcon, which was not made here, out of this.
        if (made && icon != nullptr) ::DestroyIcon(icon);
        ++small;
    }
    m_wndToolBar.LayoutButtons();
    m_wndToolBar.UpdatePageStates();
    m_wndToolBar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Starts from the count on screen and lets LayoutNavigation cut it to what fits. The relayout flag
// is set just for the duration of the layout call.
void CKTOutlookWnd::ShowMoreButtons()
{
    m_nShownPageButtons = m_nEffectiveShown + 1;
    m_bSplitterRelayout = TRUE;
    RecalcTabLayout();
    m_bSplitterRelayout = FALSE;
}

void CKTOutlookWnd::ShowFewerButtons()
{
    // The floor of 0 matters: a negative value would be read as "all pages" and bring every button
    // back.
    m_nShownPageButtons = std::max(0, m_nEffectiveShown - 1);
    m_bSplitterRelayout = TRUE;
    RecalcTabLayout();
    m_bSplitterRelayout = FALSE;
}

void CKTOutlookWnd::ShowOptionsDialog()
{
    CKTOutlookBar* bar = GetOwnerBar();
    // Records the present tab order before the dialog opens if none has been saved yet.
    if (bar != nullptr && bar->GetTabOrder().empty()) bar->SaveTabOrder();
    CKTOutlookOptionsDlg dialog(*this, this);
    if (dialog.DoModal() != IDOK) return;
    // Reached on OK alone; a cancelled dialog causes no relayout.
    m_bSplitterRelayout = TRUE;
    RecalcTabLayout();
    m_bSplitterRelayout = FALSE;
}

void CKTOutlookWnd::OnUpdateShowMore(CCmdUI* ui) { ui->Enable(CanShowMoreButtons()); }
void CKTOutlookWnd::OnUpdateShowFewer(CCmdUI* ui) { ui->Enable(CanShowFewerButtons()); }

// Turns the pointer's distance from the splitter into whole buttons; upwards is positive and shows
// more. With the splitter's top at 280, the pointer at 215 and buttons of 30, 65 / 30 adds two.
// Division rounds toward zero, so less than one button height does nothing in either direction.
void CKTOutlookWnd::DragSplitter(CPoint point)
{
    const int h = std::max(1, m_nButtonHeight);
    const int steps = (m_rectSplitter.top - point.y) / h;
    if (steps == 0) return;
    const int visible = GetVisibleTabCount();
    const int shown = std::clamp(m_nEffectiveShown + steps, 0, visible);
    if (shown == m_nEffectiveShown) return;
    m_nShownPageButtons = shown;
    m_bSplitterRelayout = TRUE;
    RecalcTabLayout();
    m_bSplitterRelayout = FALSE;
    // The layout may have granted fewer buttons than asked for, so the pointer is put back on the
    // splitter. The next move is then measured from where the splitter really is.
    CPoint cursor(point.x, m_rectSplitter.CenterPoint().y);
    ClientToScreen(&cursor);
    ::SetCursorPos(cursor.x, cursor.y);
}

void CKTOutlookWnd::EndSplitterDrag()
{
    if (!m_bSplitterDrag) return;
    // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED at
    // once and a nested call must find the drag already over.
    m_bSplitterDrag = FALSE;
    if (GetCapture() == this) ::ReleaseCapture();
}

void CKTOutlookWnd::PaintNavigation(CDC* dc)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    if (!m_rectCaption.IsRectEmpty() && !m_bCollapsed) {
        if (look->IsOutlookCaptionBordered()) {
            // The strip is 5 pixels high and ends at the caption's top, which lies 3 below the
            // inner edge, so it also covers 2 pixels above that edge.
            const CRect strip(m_rectCaption.left, m_rectCaption.top - kNavCaptionGapStrip, m_rectCaption.right + 1,
                              m_rectCaption.top);
            dc->FillRect(strip, &KTGetGlobalData().brBtnFace);
        }
        COLORREF text = KTGetGlobalData().clrBtnText;
        look->FillOutlookPageButtonInterior(dc, m_rectCaption, text);
        CString caption;
        // The bar's own name is used unless the caption is set to follow the tab. With no bar, or
        // when following, it is the active page's label, and it stays empty if no tab is active.
        const CKTOutlookBar* bar = GetOwnerBar();
        if (bar != nullptr && !bar->GetCaptionFollowsTab())
            caption = bar->GetName();
        else if (IsValidTab(m_active))
            caption = m_tabs[m_active]->m_label;
        CFont* font = look->IsLargeCaptionFont() ? &KTGetGlobalUtils().GetLargeFont(GetSafeHwnd())
                                                 : &KTGetGlobalUtils().GetBoldFont(GetSafeHwnd());
        CGdiObject* previous = dc->SelectObject(font);
        const COLORREF previousText = dc->SetTextColor(text);
        CRect rect = m_rectCaption;
        rect.DeflateRect(KTGetGlobalUtils().ScaleIntForWindow(kNavCaptionInset, GetSafeHwnd()), 0);
        dc->DrawText(caption, rect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        // The device context belongs to the caller, so its text colour and font are put back.
        dc->SetTextColor(previousText);
        dc->SelectObject(previous);
    }
    if (!m_rectSplitter.IsRectEmpty()) look->FillOutlookPageButton(dc, m_rectSplitter);
    PaintPopupButtons(dc);
}
