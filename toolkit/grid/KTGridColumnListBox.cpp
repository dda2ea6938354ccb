// The chooser's list: entries drawn like header buttons, a press that
// starts dragging the column, Esc that cancels the drag.
#include "toolkit/grid/KTGridColumnListBox.h"

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/grid/KTGridColumnsInfo.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/themes/KTVisualManager.h"

BEGIN_MESSAGE_MAP(CKTGridColumnListBox, CListBox)
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CKTGridColumnListBox::CKTGridColumnListBox(CKTGridColumnsInfo& columns) : m_Columns(columns) {}

// Falls back to 16 for the font when there is no grid or window to measure with, giving 22 with
// the default extra height. The chooser multiplies this value by its line count, and MeasureItem
// reports the same one, so the two agree on the formula.
int CKTGridColumnListBox::GetLineHeight()
{
    int line = 16;
    if (m_pGrid != nullptr && GetSafeHwnd() != nullptr) {
        CClientDC dc(this);
        const HFONT old = m_pGrid->SelectDefaultFont(&dc);
        TEXTMETRICA metrics{};
        dc.GetTextMetrics(&metrics);
        line = metrics.tmHeight;
        ::SelectObject(dc.GetSafeHdc(), old);
    }
    return line + m_nExtraHeight;
}

// A themed list is filled by the look like a grid's header list.
BOOL CKTGridColumnListBox::OnEraseBkgnd(CDC* dc)
{
    if (!m_bThemed) return CListBox::OnEraseBkgnd(dc);
    CRect client;
    GetClientRect(client);
    COLORREF back = 0;
    CKTVisualManager::Current()->FillGridHeader(dc, m_pGrid, client, back);
    return TRUE;
}

void CKTGridColumnListBox::MeasureItem(LPMEASUREITEMSTRUCT measureItem) { measureItem->itemHeight = GetLineHeight(); }

void CKTGridColumnListBox::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    // An item id of -1 means the list is empty and only its focus is being drawn.
    if (drawItem->itemID == static_cast<UINT>(-1) || m_pGrid == nullptr) return;
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    CRect rect = drawItem->rcItem;
    const BOOL selected = (drawItem->itemState & ODS_SELECTED) != 0;
    const HFONT old = m_pGrid->SelectDefaultFont(dc);
    dc->SetBkMode(TRANSPARENT);
    COLORREF text = globalData.clrBtnText;
    if (m_bThemed) {
        const COLORREF look = CKTVisualManager::Current()->DrawGridColumnChooserItem(this, dc, rect, selected);
        // A result of -1 from the look keeps the standard button text colour.
        if (look != static_cast<COLORREF>(-1)) text = look;
    } else {
        dc->FillRect(rect, &globalData.brBtnFace);
        CRect frame = rect;
        // Two nested one-pixel frames, light at the top left and dark at the bottom right, give
        // the raised button edge.
        dc->Draw3dRect(frame, globalData.clrBtnHilite, globalData.clrBtnDkShadow);
        frame.DeflateRect(1, 1);
        dc->Draw3dRect(frame, globalData.clrBtnLight, globalData.clrBtnShadow);
    }
    dc->SetTextColor(text);
    CRect textRect = rect;
    textRect.DeflateRect(1, 1);
    textRect.DeflateRect(5, 0);
    // The entries hold column ids; the captions come from the column model.
    const CString caption = m_Columns.GetColumnName(static_cast<int>(drawItem->itemData));
    dc->DrawText(caption, textRect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    // Done after the text so that the caption is inverted along with the button. A themed entry is
    // skipped because the look was already told about the selection.
    if (selected && !m_bThemed) dc->InvertRect(rect);
    ::SelectObject(dc->GetSafeHdc(), old);
}

void CKTGridColumnListBox::OnLButtonDown(UINT flags, CPoint point)
{
    // Each entry's rectangle is tested, so a press below the last entry finds none and gets only
    // the default handling.
    int pressed = -1;
    for (int i = 0; i < GetCount() && pressed < 0; ++i) {
        CRect rect;
        GetItemRect(i, rect);
        if (rect.PtInRect(point)) pressed = i;
    }
    if (pressed < 0) {
        CListBox::OnLButtonDown(flags, point);
        return;
    }
    const int column = static_cast<int>(GetItemData(pressed));
    // The default handling selects the pressed entry before the drag takes over.
    CListBox::OnLButtonDown(flags, point);
    if (column < 0 || m_pGrid == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return;
    CRect rect;
    GetItemRect(pressed, rect);
    // BeginHeaderDrag is given the entry's rectangle in the grid's client coordinates, not the
    // list's.
    MapWindowPoints(m_pGrid, rect);
    m_pGrid->m_ptPress = CPoint(0, 0);
    m_pGrid->BeginHeaderDrag(column, rect, FALSE, TRUE);
}

void CKTGridColumnListBox::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // Esc is swallowed only while the grid has a dragged column; otherwise it goes on to the list
    // box.
    if (key == VK_ESCAPE && m_pGrid != nullptr && m_pGrid->m_nDraggedColumn >= 0) {
        m_pGrid->EndHeaderDrag(nullptr, FALSE);
        return;
    }
    CListBox::OnKeyDown(key, repeat, flags);
}
