// The header drag window: sized from the header cell (or the caption),
// painted like the dragged cell, the pointer hidden over invalid drops.
#include "toolkit/grid/KTHeaderItemDragWnd.h"

#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/grid/KTGridColumnChooser.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/themes/KTVisualManager.h"

// Once Create has stored the grid and column, it makes a disabled, topmost popup the size of what
// OnPaint will draw. Both methods branch on the grid's group-box and chooser drag flags, so those
// flags must be set before Create and stay unchanged until the drag ends. A plain header drag has
// the grid's own column code paint the cell; the other two draw only the column name in a frame.
BEGIN_MESSAGE_MAP(CKTHeaderItemDragWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

BOOL CKTHeaderItemDragWnd::Create(CKTGridCtrl* grid, int column)
{
    m_pGrid = grid;
    m_nColumn = column;
    // The grid needs a live window here, because the rectangle conversion and the text measuring
    // below both use it.
    if (grid == nullptr || grid->GetSafeHwnd() == nullptr) return FALSE;
    CRect rect;
    grid->GetColumnRect(column, rect);
    grid->ClientToScreen(rect);
    // Only the size is replaced; the left and top edges still come from the column's rectangle.
    // The caption is measured in the grid's default font, the same one OnPaint selects, so the
    // measured width matches the drawn text.
    if (grid->m_bHeaderDragFromGroupBox || grid->m_bHeaderDragFromChooser) {
        CClientDC dc(grid);
        const HFONT old = grid->SelectDefaultFont(&dc);
        const CSize text = dc.GetTextExtent(grid->GetColumnsInfo().GetColumnName(column));
        ::SelectObject(dc.GetSafeHdc(), old);
        int width = grid->ScaleForWindow(49 + 3) + text.cx;
        if (grid->m_bHeaderDragFromChooser) {
            width = text.cx + grid->ScaleForWindow(20);
            if (grid->m_pColumnChooser != nullptr && grid->m_pColumnChooser->GetSafeHwnd() != nullptr) {
                CRect chooser;
                grid->m_pColumnChooser->GetWindowRect(chooser);
                // The chooser's width less a scroll bar is the minimum. Without scaling, a
                // 60-pixel caption gives 60 + 20 = 80, and a 200-pixel chooser with a 17-pixel
                // scroll bar raises that to 183.
                width = std::max<int>(width, chooser.Width() - ::GetSystemMetrics(SM_CXVSCROLL));
            }
        }
        rect.right = rect.left + width;
        rect.bottom = rect.top + text.cy + grid->ScaleForWindow(10);
    }
    const LPCSTR windowClass = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW),
                                                   reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, windowClass, "", WS_POPUP | WS_DISABLED, rect, nullptr, 0);
}

void CKTHeaderItemDragWnd::OnPaint()
{
    // The paint DC is made before the null check because its construction and destruction validate
    // the update region; without that, WM_PAINT would keep coming.
    CPaintDC dc(this);
    if (m_pGrid == nullptr) return;
    CRect client;
    GetClientRect(client);
    dc.FillRect(client, &globalData.brBtnFace);
    const HFONT old = m_pGrid->SelectDefaultFont(&dc);
    dc.SetTextColor(globalData.clrBtnText);
    dc.SetBkMode(TRANSPARENT);
    if (m_pGrid->m_bHeaderDragFromGroupBox || m_pGrid->m_bHeaderDragFromChooser) {
        CRect text = client;
        text.DeflateRect(5, 0);
        dc.DrawText(m_pGrid->GetColumnsInfo().GetColumnName(m_nColumn), text,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        dc.Draw3dRect(client, globalData.clrBtnLight, globalData.clrBtnDkShadow);
    } else {
        dc.SetTextColor(CKTVisualManager::Current()->GetGridHeaderTextColor(m_pGrid));
        CKTGridColumnsInfo& columns = m_pGrid->GetColumnsInfo();
        const int margin = m_pGrid->ScaleForWindow(5);
        // The flag is raised for this one call only, so ordinary header painting through the same
        // columns object does not see it.
        columns.m_bDrawingDragImage = TRUE;
        columns.DrawColumn(&dc, m_nColumn, client, margin, margin, FALSE, FALSE, FALSE);
        columns.m_bDrawingDragImage = FALSE;
    }
    ::SelectObject(dc.GetSafeHdc(), old);
}

BOOL CKTHeaderItemDragWnd::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    // Returning TRUE after removing the pointer ends the handling; the default would put the
    // class's arrow back.
    if (m_bValidDrop) return CWnd::OnSetCursor(window, hitTest, message);
    ::SetCursor(nullptr);
    return TRUE;
}
