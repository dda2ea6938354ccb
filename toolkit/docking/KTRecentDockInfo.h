// Where a dockable bar was last docked and last floating, so that a double
// click, the position menu or a loaded layout can put it back.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

class CKTBarContainer;
class CKTControlBar;
class CKTDockBar;
class CKTDockBarRow;
class CKTDockingControlBar;
class CKTSlider;

// The place of a bar within a pane group (docked, or in a floating frame).
// The record holds a reference on each container it names, so a container
// outlives its group's tree for as long as a record names it.
class CKTRecentContainerInfo : public CObject {
public:
    CKTRecentContainerInfo() = default;
    ~CKTRecentContainerInfo() override;
    CKTRecentContainerInfo(const CKTRecentContainerInfo&) = delete;
    CKTRecentContainerInfo& operator=(const CKTRecentContainerInfo&) = delete;

    // Records the container that holds the bar (or its tabbed pane), the
    // bar's window rectangle and its share; answers the share. The
    // containers named before lose this record's reference.
    virtual int StoreDockInfo(CKTBarContainer* container, CKTDockingControlBar* bar,
                              CKTDockingControlBar* tabbedPane = nullptr);
    // Everything but the left-pane flag, the containers with references.
    virtual void CopyFrom(const CKTRecentContainerInfo& other);
    // Drops both containers (and their references).
    void ClearContainers();

    CKTBarContainer* m_pRecentContainer = nullptr;
    CRect m_rect{0, 0, 30, 30};  // window rect when recorded (owner's frame client coordinates)
    int m_nRecentPercent = 50;
    BOOL m_bIsRecentLeftBar = TRUE;
    CList<HWND, HWND> m_lstRecentListOfBars;
    CKTBarContainer* m_pRecentTabContainer = nullptr;

private:
    static void Assign(CKTBarContainer*& field, CKTBarContainer* container);
};

class CKTRecentDockInfo : public CObject {
public:
    explicit CKTRecentDockInfo(CKTControlBar* owner) : m_pBar(owner) {}
    CKTRecentDockInfo(const CKTRecentDockInfo&) = delete;
    CKTRecentDockInfo& operator=(const CKTRecentDockInfo&) = delete;

    // Every field but the owner; the copy takes its own references on the
    // containers, so storing it again never releases one the original names.
    void Copy(const CKTRecentDockInfo& other);
    virtual void SetInfo(BOOL docked, const CKTRecentDockInfo& other);
    // The owner (a docking pane) leaves its place: in a floating frame the
    // floating record takes the container, docked the docked record does
    // (with the default slider and its side), else the floating record
    // forgets its containers.
    virtual void StoreDockInfo(CKTBarContainer* container, CKTDockingControlBar* tabbedPane = nullptr);

    CKTRecentContainerInfo& Record(BOOL docked) { return docked ? m_recentSliderInfo : m_recentMiniFrameInfo; }
    const CKTRecentContainerInfo& Record(BOOL docked) const
    {
        return docked ? m_recentSliderInfo : m_recentMiniFrameInfo;
    }
    CKTBarContainer* GetRecentContainer(BOOL docked) const { return Record(docked).m_pRecentContainer; }
    CKTBarContainer* GetRecentTabContainer(BOOL docked) const { return Record(docked).m_pRecentTabContainer; }
    CRect& GetRecentRect(BOOL docked) { return Record(docked).m_rect; }
    int GetRecentPercent(BOOL docked) const { return Record(docked).m_nRecentPercent; }
    BOOL IsRecentLeftPane(BOOL docked) const { return Record(docked).m_bIsRecentLeftBar; }
    const CList<HWND, HWND>& GetRecentNeighbours(BOOL docked) const { return Record(docked).m_lstRecentListOfBars; }
    void SaveNeighbours(const CList<HWND, HWND>& list, BOOL docked);
    // The recent default slider while its handle still names one.
    CKTSlider* GetRecentDefaultSlider() const;

    CRect m_rectRecentFloatingRect{10, 10, 110, 110};
    DWORD m_dwRecentAlignmentToFrame = 0x1000;
    int m_nRecentRowIndex = 0;
    CKTDockBar* m_pRecentDockBar = nullptr;      // compared with live dock bars before use
    CKTDockBarRow* m_pRecentDockBarRow = nullptr;  // compared with live rows before use
    int m_nReserved = -1;
    HWND m_hRecentDefaultSlider = nullptr;
    HWND m_hRecentMiniFrame = nullptr;
    CKTRecentContainerInfo m_recentSliderInfo;
    CKTRecentContainerInfo m_recentMiniFrameInfo;
    CKTControlBar* m_pBar;
};
