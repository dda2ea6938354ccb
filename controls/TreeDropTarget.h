// CTreeDropTarget: the drop target a CTreeCtrlEx embeds. It accepts only
// drags that a CTreeCtrlEx of this process started (their data object
// carries the tree's private format), expands and highlights the item under
// the pointer, scrolls the tree one line per drag-over near an edge, and on
// a drop sends UM_INPUT_DROPPED to the target tree's parent with the source
// tree (wParam) and its dragged top-level item (lParam). The answer is
// always a copy: nothing is ever removed from the source tree.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxole/COleDropTarget.h"

class CTreeCtrl;
class CTreeCtrlEx;

class CTreeDropTarget : public COleDropTarget {
    DECLARE_DYNAMIC(CTreeDropTarget)
public:
    // Pixels from an edge of the tree within which a drag-over scrolls it.
    static constexpr int kScrollMargin = 10;

    // What the data object of a tree's drag carries in the trees' private format.
    struct DragRecord {
        int process;
        HWND tree;
    };

    CTreeDropTarget() = default;

    DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override;
    void OnDragLeave(CWnd* window) override;

    CTreeCtrl* GetTargetTree() const { return m_targetTree; }
    CTreeCtrlEx* GetSourceTree() const { return m_sourceTree; }

private:
    // The tree of this process that started the drag the data belongs to; null for any other data.
    static CTreeCtrlEx* SourceOf(COleDataObject* data);
    static void ScrollNearEdges(CTreeCtrl* tree, CPoint clientPoint);

    CTreeCtrl* m_targetTree = nullptr;  // set by every drag-over and drag-leave
    CTreeCtrlEx* m_sourceTree = nullptr;  // set by the drop
};
