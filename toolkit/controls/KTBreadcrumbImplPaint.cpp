// The breadcrumb's painting through the current look, and its border.
#include <algorithm>

#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTBreadcrumb.h"
#include "toolkit/controls/KTBreadcrumbImpl.h"
#include "toolkit/core/AlphaDC.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr int kCrumbFullProgress = 100;

bool IsLitCrumbState(UINT state) { return state == CDIS_SELECTED || state == CDIS_HOT || state == CDIS_OTHERSIDEHOT; }

}  // namespace

void CKTBreadcrumbImpl::Repaint()
{
    if (m_pWnd->GetSafeHwnd() != nullptr) m_pWnd->Invalidate(FALSE);
}

// A text colour of -1 means none was set. The fallback m_clrDefaultText comes from the background
// fill in DrawContent, so this has to be asked after that fill.
COLORREF CKTBreadcrumbImpl::StateTextColor(UINT state) const
{
    if (IsLitCrumbState(state)) return m_clrHighlightText;
    return m_clrText != COLORREF(-1) ? m_clrText : m_clrDefaultText;
}

void CKTBreadcrumbImpl::Draw(CDC* target)
{
    CRect client;
    m_pWnd->GetClientRect(client);
    if (client.IsRectEmpty() || target == nullptr) return;
    // The look's item and arrow fills are handed no window: they ask for the one being painted.
    const HWND window = m_pWnd->GetSafeHwnd();
    const BOOL pushed = globalData.PushPaintingWindow(window);
    DrawContent(target, client);
    // Popped only if the push took effect, so the two stay paired.
    if (pushed) globalData.PopPaintingWindow(window);
}

void CKTBreadcrumbImpl::DrawContent(CDC* target, const CRect& client)
{
    CKTAlphaDC alpha(*target, client, 1.0);
    alpha.KeepAlpha();
    CDC* dc = &alpha;
    CKTVisualManager* look = CKTVisualManager::Current();
    // Has to come first: it covers the area the rest is drawn on and returns the text colour that
    // StateTextColor falls back to.
    m_clrDefaultText = look->FillBreadcrumbBackground(dc, m_pWnd, client, m_clrBack);
    if (m_nProgress > 0) {
        // Progress above 100 is drawn as full. At 45 percent a width of 200 gives a bar of 90.
        const int percent = std::min(m_nProgress, kCrumbFullProgress);
        CRect progress = client;
        progress.right = client.left + MulDiv(client.Width(), percent, kCrumbFullProgress);
        look->DrawBreadcrumbProgress(dc, m_pWnd, client, progress);
    }
    BOOL pressedElsewhere = FALSE;
    // Tells whether the mouse has left the pressed crumb, which is then drawn as not pressed. With
    // a menu active it stays FALSE, so the crumb that owns the menu keeps its pressed look while
    // the cursor is in the menu.
    if (!m_bMenuActive) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        m_pWnd->ScreenToClient(&cursor);
        _BREADCRUMBITEM* under = nullptr;
        HitTest(cursor, &under);
        pressedElsewhere = under != m_pPressed;
    }
    if (!m_rectIcon.IsRectEmpty() && m_hImageList != nullptr && m_pSelected != nullptr)
        ::ImageList_Draw(m_hImageList, m_pSelected->image, dc->GetSafeHdc(), m_rectIcon.left, m_rectIcon.top,
                         ILD_TRANSPARENT);
    if (!m_rectOverflow.IsRectEmpty()) {
        UINT state = m_nOverflowState == kOverflowPressed ? CDIS_SELECTED : CDIS_DEFAULT;
        // Pressed wins over hot. HitTest reports no item for the overflow button, so
        // pressedElsewhere stays FALSE over it and the pressed look remains.
        if (state != CDIS_SELECTED && m_nHotPart == BCCHT_OVERFLOW) state = CDIS_HOT;
        if (state == CDIS_SELECTED && pressedElsewhere && !m_bMenuActive) state = CDIS_DEFAULT;
        look->FillBreadcrumbHighlight(dc, m_rectOverflow, state, m_clrHighlight);
        look->DrawBreadcrumbOverflowMark(dc, m_pWnd, m_rectOverflow, state, StateTextColor(state));
    }
    const HGDIOBJ oldFont = ::SelectObject(dc->GetSafeHdc(), GetFont());
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const BOOL enabled = m_pWnd->IsWindowEnabled();
    for (size_t i = 0; i < m_layout.size(); ++i) DrawEntry(dc, m_layout[i], int(i), pressedElsewhere, enabled);
    dc->SetBkMode(oldMode);
    ::SelectObject(dc->GetSafeHdc(), oldFont);
}

void CKTBreadcrumbImpl::DrawEntry(CDC* dc, const LAYOUT_ITEM& entry, int index, BOOL pressedElsewhere, BOOL enabled)
{
    if (entry.item == nullptr) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    // A pressed crumb is not treated as hot, even under the cursor.
    const BOOL pressed = entry.item == m_pPressed;
    const BOOL hot = index == m_nHotIndex && !pressed;
    UINT text = pressed ? CDIS_SELECTED : CDIS_DEFAULT;
    UINT arrow = text;
    if (hot) {
        // Both halves of a hot crumb light up, but only the one under the cursor is CDIS_HOT: over
        // the arrow, the arrow gets CDIS_HOT and the text CDIS_OTHERSIDEHOT.
        text = m_nHotPart == BCCHT_ITEMARROW ? CDIS_OTHERSIDEHOT : CDIS_HOT;
        arrow = m_nHotPart == BCCHT_ITEMARROW ? CDIS_HOT : CDIS_OTHERSIDEHOT;
    }
    if (pressed && pressedElsewhere) text = arrow = CDIS_DEFAULT;
    // A crumb without visible text has no other side, so its arrow takes the full hot state.
    if (entry.rectText.IsRectEmpty() && text == CDIS_HOT) arrow = CDIS_HOT;
    if (!entry.rectText.IsRectEmpty()) {
        look->FillBreadcrumbItem(dc, entry.rectText, text, m_clrHighlight);
        look->DrawBreadcrumbItemText(dc, m_pWnd, entry.item->text, entry.rectText, text, StateTextColor(text));
    }
    if (!entry.rectArrow.IsRectEmpty()) {
        CRect rect = entry.rectArrow;
        // The arrow's fill reaches one pixel into the text's rectangle so that the two halves
        // join.
        if (!entry.rectText.IsRectEmpty() && rect.left > 1) rect.left -= 1;
        look->FillBreadcrumbArrow(dc, rect, arrow, m_clrHighlight);
        look->DrawBreadcrumbArrow(dc, m_pWnd, rect, arrow, enabled ? StateTextColor(arrow) : globalData.clrGrayText);
    }
}

void CKTBreadcrumbImpl::DrawBorder(CDC* dc, CRect rect)
{
    if (dc == nullptr || rect.IsRectEmpty()) return;
    // The style and glass queries exist only on CKTBreadcrumb; any other window class takes the
    // second branch with onGlass false.
    auto* window = dynamic_cast<CKTBreadcrumb*>(m_pWnd);
    const BOOL onGlass = window != nullptr && window->IsOnGlass();
    if (window != nullptr && window->IsVisualManagerStyle()) {
        CKTVisualManager::Current()->DrawControlBorder(dc, rect, m_pWnd, onGlass);
    } else {
        CKTVisualManager::Current()->DrawControlBorderEx(dc, rect, m_pWnd, onGlass);  // the edit border
    }
}

void CKTBreadcrumbImpl::OnNcPaint()
{
    CWindowDC dc(m_pWnd);
    CRect window, client;
    m_pWnd->GetWindowRect(window);
    m_pWnd->GetClientRect(client);
    // A window DC counts from the window's corner, so the client rectangle goes to screen
    // coordinates and then back by that corner: a client at (102, 52) in a window at (100, 50)
    // becomes (2, 2). Excluding it keeps the border from painting over the content.
    m_pWnd->ClientToScreen(client);
    client.OffsetRect(-window.TopLeft());
    dc.ExcludeClipRect(client);
    DrawBorder(&dc, CRect(CPoint(0, 0), window.Size()));
}
