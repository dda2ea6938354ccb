// The drop target of a tab window: something dragged over a tab brings
// that tab to the front so that the drag can go on into its window; the
// tab row itself never takes a drop.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxole/COleDropTarget.h"

class CKTBaseTabWnd;

class CKTTabDropTarget : public COleDropTarget {
public:
    explicit CKTTabDropTarget(CKTBaseTabWnd* owner) : m_owner(owner) {}

    DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override;
    void OnDragLeave(CWnd* window) override;

private:
    CKTBaseTabWnd* m_owner;
};
