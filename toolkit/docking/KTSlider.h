// The thin bar between docked panes, dragged to resize them. A default
// slider stands at the inner edge of a group of panes docked at one side;
// an inner slider stands between two panes of a group. Dragging shows a
// marker window at the place the slider would go, kept inside the limits
// the slider may move within; the release moves the slider there.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/docking/KTBaseControlBar.h"

class CKTBarContainerManager;
class CKTDockingControlBar;
class CKTSDPlaceMarkerWnd;

class CKTSlider : public CKTBaseControlBar {
    DECLARE_DYNAMIC(CKTSlider)
public:
    static constexpr DWORD kHorizontal = 0x1;  // panes above and below
    static constexpr DWORD kVertical = 0x2;    // panes left and right

    static int DefaultWidth;  // thickness of sliders made between panes
    static int DragMargin;    // distance a drag keeps from its limits (96-DPI pixels)
    static int NextSliderId;  // control id of the next slider made between panes

    explicit CKTSlider(BOOL defaultSlider = FALSE, CWnd* owner = nullptr);
    ~CKTSlider() override;

    void Init(BOOL defaultSlider, CWnd* owner);

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    using CKTBaseControlBar::CreateEx;
    virtual BOOL CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Moves the slider by the offset in its parent (a vertical slider along
    // x, mirrored in a right-to-left parent; a horizontal one along y).
    virtual void MoveSlider(CSize offset);
    // Places the slider at its edge of the rectangle (screen coordinates)
    // given to it and its group by the layout pass.
    virtual HDWP RepositionBars(CRect rect, HDWP batch);
    // Ends a drag; with move the slider goes to the dragged place.
    virtual void StopTracking(BOOL move);

    BOOL IsHorizontal() const override { return (m_dwSliderStyle & kHorizontal) != 0; }
    BOOL IsAutoHideMode() const override { return m_bAutoHideMode; }
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    // Where the dragged window would dock in this group with the cursor at
    // the screen point: the rect (empty when nowhere), whether as a tab and
    // the pane it docks at; nothing changes without a group.
    void CalcExpectedDockedRect(CWnd* dragged, CPoint point, CRect& rect, BOOL& asTab,
                                CKTDockingControlBar*& target) const;
    // Assistive clients see the window itself as a slider named "Slider".
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accDescription(VARIANT child, BSTR* description) override;
    // A group counts as floating when one of its panes can float (a slider
    // without a group always does).
    BOOL IsFloatCandidate() const override;

    // The slider's archive: the bar part, then its own record. A record
    // that cannot be used (no thickness, unknown style bits, a window that
    // cannot be made) fails the load with an archive exception.
    void Serialize(CArchive& archive) override;

    int GetSliderId() const { return m_nID; }
    DWORD GetSliderStyle() const { return m_dwSliderStyle; }
    int GetThickness() const { return m_nWidth; }
    BOOL IsDefault() const { return m_bDefaultSlider; }
    BOOL IsTracking() const { return m_bCaptured; }
    void SetAutoHideMode(BOOL autoHide) { m_bAutoHideMode = autoHide; }
    // The group's manager: owned by a default slider (made with its
    // window), the one that made it for an inner slider.
    CKTBarContainerManager* GetContainerManager() const { return m_pContainerManager; }
    void SetContainerManager(CKTBarContainerManager* manager) { m_pContainerManager = manager; }
    // A default slider's group: the pane goes into the tree, or next to a
    // pane of it at a side, or leaves it; each answers as the manager does.
    void AddControlBar(CKTDockingControlBar* pane);
    BOOL InsertControlBar(CKTDockingControlBar* pane, CKTDockingControlBar* target, DWORD alignment);
    // The pane leaves the group; an emptied group that no record names, and
    // that is not the pane's recorded place, takes its slider away.
    BOOL RemoveControlBar(CKTDockingControlBar* pane);
    // The pane goes back to the container of this group its docked record
    // names; answers the pane now in the tree, null when that place is gone.
    CKTDockingControlBar* AddRecentBar(CKTDockingControlBar* pane);
    // An emptied group that no record names any more: the slider leaves
    // the frame and is destroyed (with its group). Nothing of the slider
    // is touched after this call when it went.
    void ReleaseEmptyContainer();
    BOOL IsBarRecent(const CKTDockingControlBar* pane) const;
    // Another group's tree merges next to the pane of this group (its visible
    // part copied), or into this empty group; each answers as the manager does.
    BOOL AddContainer(CKTDockingControlBar* target, DWORD alignment, CKTBarContainerManager& other);
    BOOL AddContainerManager(CKTBarContainerManager& other, BOOL outerEdge);
    // A default slider is shown while its group has a visible pane.
    BOOL CheckVisibility();
    // The new pane takes the old one's slot (and this default slider).
    BOOL ReplaceControlBar(CKTDockingControlBar* old, CKTDockingControlBar* replacement);
    // After the pane was shown or hidden: the inner sliders follow, the
    // slider shows while a pane does, and a hidden pane's space goes to
    // the other part of its container.
    void ShowControlBar(CKTDockingControlBar* pane, BOOL show);
    // The drag limits: without a manager the ones given here (the manager
    // answers them at the start of each drag otherwise).
    void SetOffsetLimits(int minOffset, int maxOffset);
    int GetMinOffset() const { return m_nMinOffset; }
    int GetMaxOffset() const { return m_nMaxOffset; }
    const CRect& DragRect() const { return m_rectDragBounds; }
    // The rect the group's visible panes cover, in the parent's client
    // coordinates; empty without a group.
    void GetRootRect(CRect& rect) const;
    const CRect& DragLimits() const { return m_rectLimits; }
    CKTSDPlaceMarkerWnd* DragMarker() const { return m_pDragMarker; }

protected:
    void DoPaint(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnCancelMode();
    void OnCaptureChanged(CWnd* gaining);
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    void OnDestroy();
    // The frame tells the bars it lists of a new look; the panes of a group
    // hear of it from their slider.
    LRESULT OnChangeVisualManager(WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    // The drag rectangle for the cursor (screen), kept inside the limits.
    CRect TrackedRect(CPoint cursor) const;
    void DestroyMarker();

    int m_nID = -1;
    DWORD m_dwSliderStyle = 0;
    int m_nWidth = 0;
    BOOL m_bCaptured = FALSE;
    BOOL m_bDefaultSlider = FALSE;
    BOOL m_bAutoHideMode = FALSE;
    int m_nMinOffset = 0;
    int m_nMaxOffset = 0;
    int m_nStep = -1;
    CRect m_rectDragBounds;
    CRect m_rectLimits;
    CKTSDPlaceMarkerWnd* m_pDragMarker = nullptr;
    CWnd* m_pOwner = nullptr;
    CKTBarContainerManager* m_pContainerManager = nullptr;
};
