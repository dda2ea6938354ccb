// The dragging side's decisions: when a press becomes a drag (OnBeginDrag),
// whether the drag goes on, drops or cancels, and which cursor shows.
#pragma once

#include "platform/afxgdi/Geometry.h"
#include "platform/afxwin/CCmdTarget.h"
#include "platform/ole/DragDrop.h"

class CWnd;

class COleDropSource : public CCmdTarget {
    DECLARE_DYNAMIC(COleDropSource)
public:
    COleDropSource();

    // Holds the capture for `window` until the pointer leaves m_rectStartDrag
    // (screen coordinates) or nDragDelay passes: TRUE. A released button,
    // Esc, or the capture taken away: FALSE.
    virtual BOOL OnBeginDrag(CWnd* window);
    // Esc or the other button cancels; releasing the drag button drops.
    virtual SCODE QueryContinueDrag(BOOL escapePressed, DWORD keyState);
    // The default cursors.
    virtual SCODE GiveFeedback(DROPEFFECT effect);

    static UINT nDragMinDist;  // pixels the pointer moves before a drag starts
    static UINT nDragDelay;    // milliseconds a held button waits before a drag starts

    CRect m_rectStartDrag;
    BOOL m_bDragStarted = FALSE;
    DWORD m_dwButtonCancel = 0;  // MK_* of the button that cancels
    DWORD m_dwButtonDrop = 0;    // MK_* of the button whose release drops

    BEGIN_INTERFACE_PART(DropSource, IDropSource)
        STDMETHOD(QueryContinueDrag)(BOOL escapePressed, DWORD keyState) override;
        STDMETHOD(GiveFeedback)(DWORD effect) override;
    END_INTERFACE_PART(DropSource)
    DECLARE_INTERFACE_MAP()
};
