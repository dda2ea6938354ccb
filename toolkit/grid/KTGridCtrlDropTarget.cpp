/*
 * Hands every OLE drag event over the window straight to the grid and returns the grid's answer,
 * so no drag state lives here. The window argument is dropped, because the grid is reached through
 * m_grid, which must outlive this target.
 */
#include "toolkit/grid/KTGridCtrlDropTarget.h"

#include "toolkit/grid/KTGridCtrl.h"

DROPEFFECT CKTGridCtrlDropTarget::OnDragEnter(CWnd* /*window*/, COleDataObject* data, DWORD keyState, CPoint point)
{
    return m_grid.OnDragEnter(data, keyState, point);
}

DROPEFFECT CKTGridCtrlDropTarget::OnDragOver(CWnd* /*window*/, COleDataObject* data, DWORD keyState, CPoint point)
{
    return m_grid.OnDragOverEx(data, keyState, point);
}

BOOL CKTGridCtrlDropTarget::OnDrop(CWnd* /*window*/, COleDataObject* data, DROPEFFECT effect, CPoint point)
{
    return m_grid.OnDropEx(data, effect, point);
}

void CKTGridCtrlDropTarget::OnDragLeave(CWnd* /*window*/) { m_grid.OnDragLeave(); }

DROPEFFECT CKTGridCtrlDropTarget::OnDragScroll(CWnd* /*window*/, DWORD keyState, CPoint point)
{
    return m_grid.OnDragScroll(keyState, point);
}
