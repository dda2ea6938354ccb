// The outline that shows where a dragged floating frame (or bar) would end
// up: a frame-shaped marker that follows the cursor once it has left the
// press point by the system drag distance, or snaps to the place the dock
// manager would dock it at. A floating frame and every dockable bar embed
// one. While it shows, the dock manager holds its window-update lock.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

class CKTDockManager;
class CKTDockingControlBar;
class CKTSDPlaceMarkerWnd;

class CKTDragFrameImpl {
public:
    CKTDragFrameImpl() = default;
    virtual ~CKTDragFrameImpl();
    CKTDragFrameImpl(const CKTDragFrameImpl&) = delete;
    CKTDragFrameImpl& operator=(const CKTDragFrameImpl&) = delete;

    // Binds the dragged window (a floating frame or a bar) and its dock manager.
    void Init(CWnd* dragged, CKTDockManager* manager);
    // Recomputes and shows the outline for the cursor.
    virtual void MoveDragFrame(BOOL force = FALSE);
    // Shows, moves or (empty rectangle) removes the outline window.
    virtual void DrawDragFrame(const CRect& rect, int kind);
    // Hides the outline; with clear the rectangles and target are forgotten.
    virtual void EndDrawDragFrame(BOOL clear = TRUE);
    // Forgets everything of the last drag.
    void ResetState();

    BOOL IsStarted() const { return m_bDragStarted; }
    const CRect& DragRect() const { return m_rectDrag; }
    const CRect& ExpectedDockedRect() const { return m_rectExpectedDocked; }
    CPoint m_ptHot{-1, -1};        // the cursor at the last outline move (screen)
    CRect m_rectDrag;              // the outline while it follows the cursor (screen)
    CRect m_rectExpectedDocked;    // where the dragged window would dock now (screen)
    CKTDockingControlBar* m_pTargetBar = nullptr;
    CKTDockingControlBar* m_pOldTargetBar = nullptr;
    CKTSDPlaceMarkerWnd* OutlineWindow() const { return m_pOutline; }

    // The system drag distance (read once).
    static CSize DragSize();

private:
    void DestroyOutline();

    BOOL m_bDragStarted = FALSE;
    BOOL m_bLocked = FALSE;
    CKTDockManager* m_pDockManager = nullptr;
    CWnd* m_pDragged = nullptr;
    CKTSDPlaceMarkerWnd* m_pOutline = nullptr;
};
