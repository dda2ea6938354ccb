// The window that follows the pointer while a header cell is dragged: the
// cell itself, or the caption in a flat frame for drags out of the
// group-by box or the column chooser. It hides the pointer while the drop
// would not be valid.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxwin/CWnd.h"

class CKTGridCtrl;

class CKTHeaderItemDragWnd : public CWnd {
public:
    virtual BOOL Create(CKTGridCtrl* grid, int column);
    int GetColumn() const { return m_nColumn; }
    BOOL m_bValidDrop = TRUE;

protected:
    void OnPaint();
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()

private:
    CKTGridCtrl* m_pGrid = nullptr;
    int m_nColumn = -1;
};
