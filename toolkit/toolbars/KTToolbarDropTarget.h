// The drop target each toolbar owns: it admits a drag only while the bars
// are customised and only when the data carries a toolbar button, and
// hands the drag to its bar.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxole/COleDropTarget.h"

class CKTToolBar;

class CKTToolbarDropTarget : public COleDropTarget {
    DECLARE_DYNAMIC(CKTToolbarDropTarget)
public:
    CKTToolbarDropTarget() = default;

    // Registers the target for the bar's window; FALSE when that fails.
    BOOL Register(CKTToolBar* toolbar);
    CKTToolBar* Toolbar() const { return m_pOwner; }

    DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDropEx(CWnd* window, COleDataObject* data, DROPEFFECT dropDefault, DROPEFFECT dropList,
                        CPoint point) override;
    void OnDragLeave(CWnd* window) override;

    // Customising, and the data holds the toolbar-button format.
    static BOOL IsButtonDrag(COleDataObject* data);

private:
    CKTToolBar* m_pOwner = nullptr;  // not owned
};
