// The outline that shows where a dragged floating frame (or bar) would end
// up: a frame-shaped marker that follows the cursor once it has left the
// press point by the system drag distance, or snaps to the place the dock
// manager would dock it at. Over a pane that would take it as a tab it
// previews the tab instead: a preview tab at the end of a tabbed pane's
// row, else the whole pane framed. A floating frame and every dockable bar
// embed one. While it shows, the dock manager holds its window-update lock.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

class CKTBaseTabbedBar;
class CKTDockManager;
class CKTDockingControlBar;
class CKTDummyDockingControlBar;
class CKTSDPlaceMarkerWnd;
class CKTSmartDockingManager;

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

    // ---- tab previews ----
    // Frames the whole pane as a tab target, or (remove) takes that frame away.
    void DrawFrameTab(CKTDockingControlBar* pane, BOOL remove);
    // A tabbed pane whose tab row shows gets a preview tab; any other pane
    // is framed whole (when no preview shows yet).
    void PlaceTabPreDocking(CKTDockingControlBar* pane);
    void PlaceTabPreDocking(CKTBaseTabbedBar* tabbed, BOOL outlineIsNew);
    // Takes the preview off the pane (null: the pane that shows it).
    void RemoveTabPreDocking(CKTDockingControlBar* pane = nullptr);
    BOOL HasTabPreview() const { return m_nPreviewTab != -1; }
    // The pane showing the preview (null when none or gone).
    CKTDockingControlBar* PreviewOwner() const;
    // The preview tab's index in the owner's row (a whole pane framed: 1; none: -1).
    int PreviewTabIndex() const { return m_nPreviewTab; }
    BOOL IsTabOutline() const { return m_bTabOutline; }
    // The outline ended while a tab preview showed.
    BOOL EndedWithTab() const { return m_bEndedWithTab; }
    // The invisible pane that stands in a row as the preview tab (null until first used).
    CKTDummyDockingControlBar* DummyPane() const { return m_pDummy; }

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
    // The smart markers of the dock manager, when they show for this drag.
    CKTSmartDockingManager* ActiveSmartMarkers() const;
    BOOL EnsureDummyPane();
    // The dragged window vanishes behind its preview tab (smart mode).
    void HideDragged();
    // Steps of an outline move over a tab target: the preview of another
    // target goes; a tab target gets its preview. TRUE when it did (the
    // outline then stays where it is).
    BOOL ShowTabPreviewAt(BOOL asTab, BOOL& newOutline);
    // A tabbed pane's tab row shows (more than one tab when single tabs hide).
    static BOOL IsTabRowShown(CKTBaseTabbedBar* tabbed);

    BOOL m_bDragStarted = FALSE;
    BOOL m_bLocked = FALSE;
    CKTDockManager* m_pDockManager = nullptr;
    CWnd* m_pDragged = nullptr;
    CKTSDPlaceMarkerWnd* m_pOutline = nullptr;
    HWND m_hPreviewOwner = nullptr;
    int m_nPreviewTab = -1;
    BOOL m_bEndedWithTab = FALSE;
    BOOL m_bTabOutline = FALSE;
    BOOL m_bHidDragged = FALSE;  // the dragged window vanished behind a preview tab
    CKTDummyDockingControlBar* m_pDummy = nullptr;  // owned
};
