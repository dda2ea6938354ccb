// Smart docking: while a floating pane is dragged, four side markers near the
// edges of the frame's dock area and a central group over the pane under the
// cursor; the marker under the cursor tells where a release docks the pane
// (see CKTSmartDockingMarker::Type). A place marker previews the place.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <memory>

#include "toolkit/docking/KTSDPlaceMarkerWnd.h"

class CKTSmartDockingMarker;
class CKTSDCentralGroup;

class CKTSmartDockingManager {
public:
    static constexpr int kMarkerCount = 9;

    CKTSmartDockingManager();
    virtual ~CKTSmartDockingManager();
    CKTSmartDockingManager(const CKTSmartDockingManager&) = delete;
    CKTSmartDockingManager& operator=(const CKTSmartDockingManager&) = delete;

    virtual BOOL Create(CWnd* dockSite);
    virtual void Destroy();
    // The dock area in the dock site's client coordinates.
    void SetOuterRect(const CRect& client);
    void Start(CWnd* dragged);
    void Stop();
    void HighlightMarkerAt(CPoint screen);
    void ShowMarkers(BOOL show);
    virtual void ShowCentralGroup(BOOL show, DWORD enabledSides);
    virtual void MoveCentralGroup(const CRect& paneScreen, int middle, DWORD enabledSides);
    void ShowPlaceMarker(const CRect& screen);
    void ShowTabbedPlaceMarker(const CRect& screen);
    void HidePlaceMarker();
    void CancelDrag();

    BOOL IsCreated() const { return m_bCreated; }
    BOOL IsStarted() const { return m_bStarted; }
    BOOL AreMarkersShown() const { return m_bShown; }
    // The highlighted marker's type, -1 for none.
    int GetHighlightedMarker() const { return m_nHighlighted; }
    DWORD GetEnabledSides() const { return m_dwEnabledSides; }
    const CRect& GetOuterRect() const { return m_rectOuter; }
    CKTSmartDockingMarker* GetMarker(int type) const;
    CKTSDCentralGroup* GetCentralGroup() const { return m_group.get(); }
    CKTSDPlaceMarkerWnd& GetPlaceMarker() { return m_placeMarker; }

    // The dock-side bit a side marker stands for.
    static DWORD SideOf(int type);

private:
    void EnableCentralMarkers(DWORD enabledSides);

    BOOL m_bStarted = FALSE;
    BOOL m_bCreated = FALSE;
    BOOL m_bShown = FALSE;
    BOOL m_bCentralGroupShown = FALSE;
    int m_nHighlighted = -1;
    CWnd* m_pDockSite = nullptr;
    CWnd* m_pDragged = nullptr;
    DWORD m_dwEnabledSides = 0xF000;
    CRect m_rectOuter;
    CKTSDPlaceMarkerWnd m_placeMarker;
    std::unique_ptr<CKTSmartDockingMarker> m_sides[4];
    std::unique_ptr<CKTSDCentralGroup> m_group;
};
