// The Outlook tab window's classic layout and painting.
#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/panes/KTOutlookBarPane.h"
#include "toolkit/panes/KTOutlookPopupWnd.h"
#include "toolkit/panes/KTOutlookWnd.h"
#include "toolkit/docking/KTDockingCBWrapper.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Computes where the page buttons, the active page and the scroll arrows go, and paints the
// buttons from the stored result. RecalcTabLayout empties the rectangles, fills them for the
// current look and only then moves the page window and refreshes tooltips. Painting and the
// screen-area query read the same rectangles, where an empty one means that a button has no place.
// The layout does nothing until the window exists and a button height has been set.
constexpr int kPageLabelInset = 4;

// Accepts a pane that is itself the page window or one held inside a docking wrapper; other
// windows, and null, give null.
CKTOutlookBarPane* HostedPane(CWnd* window)
{
    if (auto* pane = dynamic_cast<CKTOutlookBarPane*>(window)) return pane;
    auto* wrapper = dynamic_cast<CKTDockingCBWrapper*>(window);
    return wrapper != nullptr ? dynamic_cast<CKTOutlookBarPane*>(wrapper->GetWrappedWindow()) : nullptr;
}

}  // namespace

void CKTOutlookWnd::RecalcTabLayout()
{
    if (GetSafeHwnd() == nullptr || m_nButtonHeight == 0) return;
    // WM_CANCELMODE ends a press on an arrow before the layout moves the arrow away from under the
    // mouse.
    m_btnUp.SendMessage(WM_CANCELMODE);
    m_btnDown.SendMessage(WM_CANCELMODE);
    CRect inner;
    GetClientRect(inner);
    inner.DeflateRect(m_nBorderWidth + 1, m_nBorderWidth + 1);
    m_rectPages = inner;
    const int visible = GetVisibleTabCount();
    const int h = m_nButtonHeight;
    // Hidden pages are skipped below, so without this reset they would keep an old rectangle and
    // still be drawn.
    for (CKTTabInfo* info : m_tabs) info->m_rect.SetRectEmpty();
    m_rectCaption.SetRectEmpty();
    m_rectSplitter.SetRectEmpty();
    const BOOL navigation = IsNavigationLook();
    if (navigation) {
        LayoutNavigation(inner);
    } else if (visible > 1 || !m_hideSingleTab) {
        m_rectPages.DeflateRect(0, 1);
        // One running y serves both stacks and jumps at the active page. With inner from 0 to 300,
        // height 20 and the second of five pages active, the tops are 0 and 20, the page starts at
        // 40, y jumps to 300 - 3 * 20 = 240 and the page ends at 239. The later buttons take 240,
        // 260 and 280.
        int y = inner.top;
        for (int tab = 0; tab < GetTabsNum(); ++tab) {
            CKTTabInfo& info = *m_tabs[tab];
            if (!info.m_visible) continue;
            info.m_rect = CRect(inner.left, y, inner.right + 1, y + h);
            if (tab != m_active) {
                y += h;
                continue;
            }
            m_rectPages.top = y + h;
            int later = 0;
            for (int next = tab + 1; next < GetTabsNum(); ++next) later += m_tabs[next]->m_visible;
            y = inner.bottom - later * h;
            m_rectPages.bottom = y - 1;
        }
        if (m_active < 0) m_rectPages.SetRectEmpty();
        PlaceScrollArrows(inner, visible);
    }
    // Page buttons that fill the window leave no room for the page.
    if (m_rectPages.bottom <= m_rectPages.top) m_rectPages.SetRectEmpty();
    // Runs after the page area is final, including the trimming for the down arrow and the reset
    // of an area without height.
    PlacePageWindows();
    UpdateTooltipRects();
    UpdateCollapseTool();
    ApplyTooltipLabels();
    if (!navigation && m_wndToolBar.GetSafeHwnd() != nullptr) m_wndToolBar.ShowWindow(SW_HIDE);
    if (visible > 0 || navigation) {
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    } else {
        ShowWindow(SW_HIDE);
    }
    for (CKTButton* arrow : {static_cast<CKTButton*>(&m_btnUp), static_cast<CKTButton*>(&m_btnDown)})
        if (arrow->GetSafeHwnd() != nullptr && arrow->IsWindowVisible()) arrow->RedrawWindow();
    // The children are left out, as this window has just been redrawn and would otherwise be
    // painted twice.
    if (CWnd* parent = GetParent()) parent->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
}

void CKTOutlookWnd::PlaceScrollArrows(const CRect& inner, int visibleCount)
{
    if (!m_bScrollButtons || m_btnUp.GetSafeHwnd() == nullptr || !IsValidTab(m_active)) return;
    const int h = m_nButtonHeight;
    CRect& active = m_tabs[m_active]->m_rect;
    // The button gives up a square for the arrow. Buttons end one pixel past inner, so with
    // inner.right 200 and height 20 the button now ends at 181, and the 19-pixel arrow fills 181
    // to 200.
    active.right -= h;
    m_btnUp.SetWindowPos(nullptr, active.right, active.top, h - 1, h, SWP_NOZORDER | SWP_NOACTIVATE);
    // The down arrow sits on the next visible page's button, which is shortened in the same way;
    // hidden pages in between are passed over.
    int next = m_active + 1;
    while (next < GetTabsNum() && !m_tabs[next]->m_visible) ++next;
    if (next < GetTabsNum()) {
        CRect& following = m_tabs[next]->m_rect;
        following.right -= h;
        m_btnDown.SetWindowPos(nullptr, following.right, following.top, h - 1, h, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Position is counted among visible pages only, to match visibleCount. After the last visible
    // page there is no button to carry the down arrow, so the page gives up one button height at
    // the bottom and the arrow goes there.
    int activePosition = 0;
    for (int tab = 0; tab < m_active; ++tab) activePosition += m_tabs[tab]->m_visible;
    if (activePosition == visibleCount - 1) {
        m_rectPages.bottom -= h;
        m_btnDown.SetWindowPos(nullptr, inner.right - h + 1, inner.bottom - h + 1, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CKTOutlookWnd::PlacePageWindows()
{
    for (int tab = 0; tab < GetTabsNum(); ++tab) {
        CKTTabInfo& info = *m_tabs[tab];
        CWnd* window = info.m_window;
        if (!info.m_visible || window == nullptr || window->GetSafeHwnd() == nullptr) continue;
        // Inactive pages are neither moved nor hidden here, and a page in the popup must not be
        // pulled back to this window's coordinates.
        if (tab != m_active || (m_pPopup != nullptr && window == m_pPopup->GetPage())) continue;  // lent to the popup
        if (m_rectPages.IsRectEmpty() || m_bCollapsed) {
            window->ShowWindow(SW_HIDE);
            continue;
        }
        CKTOutlookBarPane* pane = HostedPane(window);
        // The flag brackets just the SetWindowPos call, whose size messages reach the pane before
        // the call returns. It has to be cleared again so that later resizes are not taken for
        // this layout.
        if (pane != nullptr) pane->SetHostedLayout(TRUE);
        window->SetWindowPos(nullptr, m_rectPages.left, m_rectPages.top, m_rectPages.Width(), m_rectPages.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE);
        if (pane != nullptr) pane->SetHostedLayout(FALSE);
        // Shown without activation, so that a new layout does not take the focus from where the
        // user is working.
        if (!window->IsWindowVisible()) window->ShowWindow(SW_SHOWNOACTIVATE);
    }
}

void CKTOutlookWnd::SetScrollButtons(BOOL show, BOOL upEnabled, BOOL downEnabled)
{
    // The navigation-pane look scrolls nothing: its page buttons never shorten for arrows.
    if (IsNavigationLook()) show = FALSE;
    // Compared before the member is overwritten. Only showing or hiding changes the button widths
    // and needs a new layout; a change of the enabled state just redraws the arrow.
    const BOOL changed = show != m_bScrollButtons;
    m_bScrollButtons = show;
    const struct { CKTOutlookSrcrollButton* arrow; BOOL enabled; int glyph; } arrows[] = {
        {&m_btnUp, upEnabled, kUpGlyph}, {&m_btnDown, downEnabled, kDownGlyph}};
    for (const auto& entry : arrows) {
        if (entry.arrow->GetSafeHwnd() == nullptr) continue;
        entry.arrow->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
        entry.arrow->EnableWindow(entry.enabled);
        const COLORREF colour = entry.enabled ? KTGetGlobalData().clrBtnText : KTGetGlobalData().clrGrayText;
        entry.arrow->SetGlyphImage(entry.glyph, colour);
        entry.arrow->RedrawWindow();
    }
    if (changed) RecalcTabLayout();
}

void CKTOutlookWnd::GetTabAreaRects(CRect& first, CRect& second) const
{
    first.SetRectEmpty();
    second.SetRectEmpty();
    // Touching buttons merge into the first area; the first gap starts the second, which takes all
    // the rest. Tops of 0, 20, 240, 260 and 280 with height 20 give 0 to 40 and 240 to 300.
    // Without a gap the second stays empty.
    BOOL started = FALSE;
    for (const CKTTabInfo* info : m_tabs) {
        if (info->m_rect.IsRectEmpty()) continue;
        CRect rect = info->m_rect;
        ClientToScreen(rect);
        if (!started) {
            first = rect;
            started = TRUE;
        } else if (second.IsRectEmpty() && rect.top == first.bottom) {
            first.bottom = rect.bottom;
        } else if (second.IsRectEmpty()) {
            second = rect;
        } else {
            second.bottom = rect.bottom;
        }
    }
}

// ---- painting ----

void CKTOutlookWnd::DrawPageButton(CDC* dc, int tab, BOOL pressedAllowed)
{
    if (!IsValidTab(tab)) return;
    const CKTTabInfo& info = *m_tabs[tab];
    const CRect rect = info.m_rect;
    if (rect.IsRectEmpty()) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    COLORREF text = KTGetGlobalData().clrBtnText;
    const BOOL hot = tab == m_nHotTab;
    const BOOL navigation = IsNavigationLook();
    if (navigation && IsIconsOnly()) return;
    // In the navigation look the active page's button is drawn pressed even when the caller allows
    // no pressed state.
    const BOOL pressed = (pressedAllowed && tab == m_nPressedTab) || (navigation && tab == m_active);
    if (!(GetVisibleTabCount() == 1 && m_hideSingleTab)) {
        // The fill returns the text colour that suits the face it drew; the default from above
        // remains when no face is drawn.
        text = look->FillOutlookScrollButton(dc, rect, hot, pressed);
        CRect border = rect;
        look->DrawOutlookScrollButtonBorder(dc, border, hot, pressed);
    }
    const int inset = KTGetGlobalUtils().ScaleIntForWindow(kPageLabelInset, GetSafeHwnd());
    const CSize image = GetImageSize();
    int left = rect.left;
    HICON icon = GetTabIcon(tab);
    HIMAGELIST images = GetImageList();
    const BOOL hasImage = icon != nullptr || (images != nullptr && info.m_image >= 0);
    // The image is dropped when the button is narrower than the inset plus the image, for example
    // below 4 + 16 = 20. A page's own icon takes precedence over the image list.
    if (hasImage && rect.Width() >= inset + image.cx) {
        const int x = rect.left + inset, y = rect.top + (rect.Height() - image.cy) / 2;
        if (icon != nullptr)
            ::DrawIconEx(dc->GetSafeHdc(), x, y, icon, image.cx, image.cy, 0, nullptr, DI_NORMAL);
        else
            ::ImageList_Draw(images, info.m_image, dc->GetSafeHdc(), x, y, ILD_TRANSPARENT);
        left = x + image.cx;
    }
    CRect label = rect;
    label.left = left + 2 * inset;
    const BOOL gripper = info.m_detachable && !navigation;
    // The room kept on the right is two insets, plus 3 pixels for a gripper. The gripper strip
    // later loses one inset on each side, so with an inset of 4 the 11 pixels leave 3 for the
    // gripper at any scale.
    if (!navigation) label.right -= 2 * inset + (gripper ? 3 : 0);
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    if (m_nTextAlign == kTextAlignLeft || navigation)
        format |= DT_LEFT;
    else if (m_nTextAlign == kTextAlignRight)
        format |= DT_RIGHT;
    else
        format |= DT_CENTER;
    const COLORREF previous = dc->SetTextColor(text);
    CString labelText = info.m_label;
    dc->DrawText(labelText, label, format);
    dc->SetTextColor(previous);
    if (gripper) {
        CRect strip(label.right, rect.top, rect.right, rect.bottom);
        strip.DeflateRect(inset, 2);
        if (!strip.IsRectEmpty()) look->DrawBarGripper(dc, strip, TRUE, this);
    }
}

void CKTOutlookWnd::PaintAll(CDC* dc, BOOL printing)
{
    CRect client;
    GetClientRect(client);
    // When printing with an active page the background is not filled, so whatever the target
    // already holds stays around the buttons.
    if (!(printing && m_active >= 0)) {
        if (CKTOutlookBar* bar = GetOwnerBar())
            CKTVisualManager::Current()->FillBarBackground(dc, bar, client, client);
        else
            dc->FillRect(client, &KTGetGlobalData().brBtnFace);
    }
    CRect rect = client;
    if (m_nBorderWidth > 0) {
        const COLORREF border = KTGetGlobalData().clrBtnShadow;
        // The rectangle shrinks with each ring, so the frame and the arrow strip drawn later fall
        // inside the border.
        for (int n = 0; n < m_nBorderWidth; ++n) {
            dc->Draw3dRect(rect, border, border);
            rect.DeflateRect(1, 1);
        }
    }
    // The classic layout ends the page one pixel above the later buttons, and the line fills that
    // free row: with a page bottom of 239 and buttons from 240 it is drawn at 239.
    if (m_bSeparatorLine && !IsNavigationLook() && !m_rectPages.IsRectEmpty())
        dc->FillSolidRect(m_rectPages.left, m_rectPages.bottom, m_rectPages.Width(), 1, KTGetGlobalData().clrBtnShadow);
    CKTOutlookBar* bar = GetOwnerBar();
    CFont* font = bar != nullptr && bar->GetPageFont() != nullptr ? bar->GetPageFont()
                                                                 : &KTGetGlobalUtils().GetRegularFont(GetSafeHwnd());
    // Font and background mode are set once for all the labels and put back at the end, because
    // the device context belongs to the caller.
    CGdiObject* previousFont = dc->SelectObject(font);
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    if (GetVisibleTabCount() > 1 || !m_hideSingleTab || IsNavigationLook())
        for (int tab = 0; tab < GetTabsNum(); ++tab) DrawPageButton(dc, tab, TRUE);
    if (IsNavigationLook()) PaintNavigation(dc);
    if (m_bDrawFrame) CKTVisualManager::Current()->DrawOutlookPageButtonBorder(dc, rect);
    // One pixel less on each side after the border gives the same inner rectangle that
    // RecalcTabLayout used, so the strip lines up with the arrow.
    PaintUnderLastPageArrow(dc, CRect(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1));
    dc->SetBkMode(previousMode);
    dc->SelectObject(previousFont);
}

// With the arrows shown and the last page active, the down arrow sits in a
// strip of its own under the page: the strip shows the face, not the page.
void CKTOutlookWnd::PaintUnderLastPageArrow(CDC* dc, const CRect& inner)
{
    if (!m_bScrollButtons || IsNavigationLook() || !IsValidTab(m_active)) return;
    for (int tab = m_active + 1; tab < GetTabsNum(); ++tab)
        if (m_tabs[tab]->m_visible) return;
    CRect strip(inner.left, inner.bottom - m_nButtonHeight, inner.right, inner.bottom);
    // The strip never starts above the page's bottom edge, so it cannot paint over the page area.
    strip.top = std::max(strip.top, int(m_rectPages.bottom));
    if (!strip.IsRectEmpty()) dc->FillRect(strip, &KTGetGlobalData().brBtnFace);
}

void CKTOutlookWnd::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(client);
    // OnEraseBkgnd erases nothing, so PaintAll draws the background as well, into a buffer to
    // avoid flicker. The buffer is declared after the paint context and is therefore destroyed
    // while that context is still valid.
    CKTMemDC buffer(paint, client, 255);
    PaintAll(&buffer.GetDC(), FALSE);
}

LRESULT CKTOutlookWnd::OnPrintClient(WPARAM wParam, LPARAM lParam)
{
    // Only a request for the client area is drawn. FromHandle wraps the sender's device context
    // without owning it, so it is not released here.
    if ((lParam & PRF_CLIENT) == 0) return 0;
    CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
    PaintAll(dc, TRUE);
    return 0;
}
