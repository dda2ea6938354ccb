// The grid's drop target: OLE drag and drop over the grid window is passed
// to the grid's own drag virtuals.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxole/COleDropTarget.h"

class CKTGridCtrl;

class CKTGridCtrlDropTarget : public COleDropTarget {
public:
    explicit CKTGridCtrlDropTarget(CKTGridCtrl& grid) : m_grid(grid) {}

    DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override;
    void OnDragLeave(CWnd* window) override;
    DROPEFFECT OnDragScroll(CWnd* window, DWORD keyState, CPoint point) override;

private:
    CKTGridCtrl& m_grid;
};
