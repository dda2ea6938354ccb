/*
 * Passes the inner bar's row scrolling, page changes and context menus on to the toolbox that is
 * its parent; without such a parent the scrolling does nothing.
 */
#include "toolkit/panes/KTToolBoxBar.h"

#include "platform/afxwin/AfxMsg.h"
#include "toolkit/panes/KTToolBox.h"

IMPLEMENT_SERIAL(CKTToolBoxBar, CKTOutlookBar, 1)

BEGIN_MESSAGE_MAP(CKTToolBoxBar, CKTOutlookBar)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CKTToolBox* CKTToolBoxBar::ParentToolBox() const { return dynamic_cast<CKTToolBox*>(GetParent()); }

void CKTToolBoxBar::ScrollActivePage(int direction)
{
    if (CKTToolBox* toolbox = ParentToolBox()) toolbox->ScrollActivePage(direction == 1);
}

void CKTToolBoxBar::OnPageActivated(int page)
{
    CKTOutlookBar::OnPageActivated(page);
    if (CKTToolBox* toolbox = ParentToolBox()) toolbox->UpdateScrollButtons(page);
}

void CKTToolBoxBar::OnContextMenu(CWnd* window, CPoint point)
{
    CKTToolBox* toolbox = ParentToolBox();
    CRect bar;
    GetWindowRect(bar);
    // Windows reports a menu asked for by keyboard as (-1, -1), which would fail the hit test
    // below.
    const BOOL fromKeys = point.x == -1 && point.y == -1;
    if (toolbox != nullptr && (fromKeys || bar.PtInRect(point)) && toolbox->OnShowToolContextMenu(point, nullptr, -1))
        return;
    CKTOutlookBar::OnContextMenu(window, point);
}
