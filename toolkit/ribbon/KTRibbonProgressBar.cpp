/*
 * Measures and paints a progress indicator on a ribbon and supplies its accessibility data. SetPos
 * keeps the position inside the range, and OnDraw passes the inset bar and the chunk worked out
 * from range and position to the current visual manager. Measuring, filling and the list sample
 * share one test: a small form has a fixed size and runs horizontally, even for a bar made
 * vertical.
 */
#include "toolkit/ribbon/KTRibbonProgressBar.h"

#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

IMPLEMENT_DYNCREATE(CKTRibbonProgressBar, CKTBaseRibbonElement)

namespace {

constexpr int kBarInset = 5;  // the drawn bar inside the element rectangle

}  // namespace

CKTRibbonProgressBar::CKTRibbonProgressBar(UINT id, int width, int height, BOOL vertical, int simplifiedStyle,
                                           BOOL hiddenInNormalMode)
    : m_nWidth(width), m_nHeight(height), m_bVertical(vertical)
{
    m_nID = id;
    m_nSimplifiedStyle = simplifiedStyle;
    m_bHiddenInNormalMode = hiddenInNormalMode;
}

void CKTRibbonProgressBar::SetPos(int position, BOOL redraw)
{
    // With a range of 0 to 100, position 130 is stored as 100. If the range is reversed, the upper
    // bound is applied last and wins.
    m_nPos = std::min(std::max(position, m_nMin), m_nMax);
    if (!redraw) return;
    Redraw();
    // Popup menu shadows over the bar shade what it showed before.
    const HWND host = GetHostHwnd();
    if (CKTPopupMenu::ActivePopup() == nullptr || host == nullptr) return;
    // The element rectangle is relative to the host window, so it is mapped to the screen before
    // the shadows are asked to redraw over it.
    CRect screen = GetRect();
    ::MapWindowPoints(host, nullptr, reinterpret_cast<POINT*>(&screen), 2);
    CKTPopupMenu::RedrawAllShadows(&screen);
}

CSize CKTRibbonProgressBar::GetRegularSize(CDC*)
{
    const HWND host = GetHostHwnd();
    // The small form ignores m_nWidth and m_nHeight.
    if (IsSmallForm()) return globalUtils.ScaleSizeForWindow(CSize(100, 22), host);
    if (!globalData.IsPerMonitorDpiAware()) return CSize(m_nWidth, m_nHeight);
    int width = globalUtils.ScaleIntForWindow(m_nWidth, host);
    int height = globalUtils.ScaleIntForWindow(m_nHeight, host);
    // The thickness grows only by half the scaling.
    if (m_bVertical)
        width -= (width - m_nWidth) / 2;
    else
        height -= (height - m_nHeight) / 2;
    // At double scaling a horizontal 100 x 22 bar becomes 200 x 33: the height scales to 44, then
    // gives back half of the 22 gained.
    return CSize(width, height);
}

CRect CKTRibbonProgressBar::GetChunkRect(const CRect& bar) const
{
    return CKTGlobalUtils::CalcRangePositionRect(bar, m_nMin, m_nMax, m_nPos, m_bVertical && !IsSmallForm(),
                                                 m_bInfinite);
}

void CKTRibbonProgressBar::CopyFrom(const CKTBaseRibbonElement& other)
{
    CKTBaseRibbonElement::CopyFrom(other);
    const auto* bar = dynamic_cast<const CKTRibbonProgressBar*>(&other);
    if (bar == nullptr) return;
    m_nMin = bar->m_nMin;
    m_nMax = bar->m_nMax;
    m_nPos = bar->m_nPos;
    m_nWidth = bar->m_nWidth;
    m_nHeight = bar->m_nHeight;
    m_bInfinite = bar->m_bInfinite;
    m_bVertical = bar->m_bVertical;
}

void CKTRibbonProgressBar::OnDraw(CDC* dc)
{
    // An empty or reversed range draws nothing, not even an empty bar.
    if (dc == nullptr || m_rect.IsRectEmpty() || m_nMax <= m_nMin) return;
    CRect bar = m_rect;
    bar.DeflateRect(kBarInset, kBarInset);
    CKTVisualManager::Current()->DrawRibbonProgressBar(dc, this, bar, GetChunkRect(bar), m_bInfinite);
}

void CKTRibbonProgressBar::DrawOnList(CDC* dc, const CString& text, int textOffset, CRect rect)
{
    if (dc == nullptr) return;
    // The look reads the element itself, so the sample borrows its state: enabled and at mid-range
    // while drawing, with both fields restored at the end.
    const BOOL disabled = m_bIsDisabled;
    m_bIsDisabled = FALSE;
    const int sample = 2 * rect.Height();
    CRect textRect(rect.left + textOffset, rect.top, rect.right - sample, rect.bottom);
    textRect.DeflateRect(3, 0);
    dc->DrawText(text, textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);

    CRect bar(rect.right - sample, rect.top, rect.right, rect.bottom);
    // For a row 20 high the sample is 40 wide. A vertical bar loses 13 on each side and becomes 14
    // wide; a horizontal one loses 5 at top and bottom and becomes 10 high.
    const BOOL vertical = m_bVertical && !IsSmallForm();
    if (vertical)
        bar.DeflateRect(rect.Height() * 2 / 3, 1);
    else
        bar.DeflateRect(1, rect.Height() / 4);
    CRect chunk = bar;
    if (vertical)
        chunk.top = bar.CenterPoint().y;
    else
        chunk.right = bar.CenterPoint().x;
    chunk.DeflateRect(1, 1);
    const int position = m_nPos;
    // The subtraction is done in 64 bits because the span of a very wide range does not fit an
    // int.
    m_nPos = int(m_nMin + (static_cast<long long>(m_nMax) - m_nMin) / 2);
    CKTVisualManager::Current()->DrawRibbonProgressBar(dc, this, bar, chunk, FALSE);
    m_nPos = position;
    m_bIsDisabled = disabled;
}

void CKTRibbonProgressBar::FillAccessibilityData(CWnd* host, CKTAccessibilityData& data)
{
    CKTBaseRibbonElement::FillAccessibilityData(host, data);
    data.m_nAccRole = ROLE_SYSTEM_PROGRESSBAR;
    data.m_strAccDefAction.Empty();
    // This replaces the state set by the base class instead of adding to it.
    data.m_bAccState = m_rect.IsRectEmpty() ? STATE_SYSTEM_INVISIBLE : 0;
    data.m_strAccValue.Format("%d", m_nPos);
}
