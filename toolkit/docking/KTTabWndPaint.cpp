// Painting of a tab window through the look: the tab row's background, the
// frame and bands around the windows area, and the tabs, the active one
// last. The windows area is excluded from every drawing.
#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/docking/KTTabWnd.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr int kMinimumPaintedArea = 5;  // a smaller tab area gets no tabs drawn

}  // namespace

void CKTTabWnd::DrawTabsArea(CDC* dc)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    COLORREF face = 0, dark = 0, black = 0, highlight = 0, darkShadow = 0, light = 0;
    CBrush* faceBrush = nullptr;
    CBrush* flatBrush = nullptr;
    look->GetTabColors(this, TRUE, face, dark, black, highlight, darkShadow, light, faceBrush, flatBrush);
    CPen darkPen(PS_SOLID, 1, dark), blackPen(PS_SOLID, 1, black), highlightPen(PS_SOLID, 1, highlight);

    CRect client;
    GetClientRect(&client);
    const int saved = dc->SaveDC();
    const int strip = GetTabStripHeight();
    CRect row = client;
    if (IsTabsOnTop()) row.bottom = m_tabArea.bottom + strip;
    else row.top = m_tabArea.top - strip;
    dc->ExcludeClipRect(&m_windowsArea);

    if (!m_bandFill || IsStripStyle() || IsButtonsStyle() || IsDividerStyle()) {
        ::FillRect(dc->GetSafeHdc(), &client, static_cast<HBRUSH>(faceBrush->GetSafeHandle()));
    }
    look->FillTabsBackground(dc, this, row);

    const int border = GetTabBorderSize();
    if (!IsStripStyle() && !IsDividerStyle() && !IsButtonsStyle()) {
        CRect frame = client;
        if (!IsFlatTab()) {
            if (IsTabsOnTop()) frame.top = m_tabArea.bottom;
            else frame.bottom = m_tabArea.top;
        }
        if (border > 0 && m_drawFrame) {
            frame.DeflateRect(1, 1);
            if (m_bandFill) {
                const CRect bands[] = {
                    CRect(frame.left, frame.top, frame.left + border, frame.bottom),
                    CRect(frame.right - border - 1, frame.top, frame.right, frame.bottom),
                    CRect(frame.left, frame.top, frame.right, frame.top + border),
                    CRect(frame.left, frame.bottom - border, frame.right, frame.bottom),
                    IsTabsOnTop() ? CRect(frame.left, frame.top, frame.right, m_windowsArea.top)
                                  : CRect(frame.left, m_windowsArea.bottom, frame.right, frame.bottom),
                };
                for (const CRect& band : bands) {
                    ::FillRect(dc->GetSafeHdc(), &band, static_cast<HBRUSH>(faceBrush->GetSafeHandle()));
                }
            }
            if (GetTabsHeight() > 0) {
                look->DrawTabFrame(dc, this, frame, m_bandFill ? dark : face,
                                   IsTabsOnTop() ? &highlightPen : &blackPen);
            } else {
                dc->Draw3dRect(frame, face, face);
            }
        } else if (border > 0 && m_bandFill) {
            dc->Draw3dRect(frame, highlight, darkShadow);
            frame.DeflateRect(1, 1);
            dc->Draw3dRect(frame, light, dark);
            frame.DeflateRect(1, 1);
        } else if (border == 0) {
            if (IsTabsOnTop()) frame.top = m_tabArea.bottom - 1;
            else frame.bottom = m_tabArea.top + 1;
            dc->Draw3dRect(frame, face, face);
        }
    }

    HGDIOBJ oldFont = ::SelectObject(dc->GetSafeHdc(), GetTabFont());
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(globalData.clrBtnText);
    if (m_tabArea.Width() > kMinimumPaintedArea && m_tabArea.Height() > kMinimumPaintedArea) {
        CRect clip = m_tabArea;
        clip.InflateRect(1, border);
        CRgn region;
        region.CreateRectRgnIndirect(&clip);
        dc->SelectClipRgn(&region, RGN_AND);
        const int count = GetTabsNum();
        const BOOL ordered = static_cast<int>(m_displayOrder.size()) == count;
        for (int position = count - 1; position >= 0; --position) {
            const int tab = ordered ? m_displayOrder[position] : position;
            if (tab != m_active || IsButtonsStyle()) DrawTab(dc, tab, FALSE);
        }
        if (IsValidTab(m_active) && !IsButtonsStyle()) {
            HFONT custom = m_customFont;
            const BOOL hasCustom = CKTGlobalUtils::ValidateFontHandle(custom) && custom != nullptr;
            if (m_boldActive && !hasCustom && !m_largeFont) {
                dc->SelectObject(&globalUtils.GetBoldFont(GetSafeHwnd()));
            }
            DrawTab(dc, m_active, TRUE);
        }
    }
    ::SelectObject(dc->GetSafeHdc(), oldFont);
    dc->RestoreDC(saved);
}

void CKTTabWnd::DrawTab(CDC* dc, int tab, BOOL active)
{
    if (!IsTabVisible(tab)) return;
    CRect rect = m_tabs[tab]->m_rect;
    if (rect.IsRectEmpty()) return;
    if ((IsSlantedStyle() || IsSlantedCompactStyle() || IsOverlappedStyle()) && rect.left < m_tabArea.left) return;
    CKTVisualManager::Current()->DrawTab(dc, rect, tab, active, this);
}

void CKTTabWnd::OnPaint()
{
    CPaintDC paint(this);
    // The windows area belongs to the tabs' windows: the buffer is never
    // copied over it.
    paint.ExcludeClipRect(&m_windowsArea);
    CKTMemDC memory(paint, GetSafeHwnd());
    DrawTabsArea(&memory.GetDC());
}

LRESULT CKTTabWnd::OnPrintClient(WPARAM wParam, LPARAM lParam)
{
    CRect client;
    GetClientRect(&client);
    if ((lParam & PRF_CLIENT) == 0 || client.IsRectEmpty()) return 0;
    CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
    const int saved = dc->SaveDC();
    dc->ExcludeClipRect(&m_windowsArea);
    {
        CKTMemDC memory(*dc, client);
        DrawTabsArea(&memory.GetDC());
    }
    dc->RestoreDC(saved);
    return 0;
}

BOOL CKTTabWnd::OnEraseBkgnd(CDC* dc)
{
    CWnd* active = GetActiveTabWnd();
    if (active != nullptr && active->GetSafeHwnd() != nullptr) return TRUE;
    CRect client;
    GetClientRect(&client);
    CKTVisualManager* look = CKTVisualManager::Current();
    HBRUSH brush = look->GetControlBackgroundBrush(this);
    if (brush != nullptr) ::FillRect(dc->GetSafeHdc(), &client, brush);
    return TRUE;
}
