// Where a dockable bar was last docked and last floating, so that a double
// click, the position menu or a loaded layout can put it back.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

class CKTControlBar;
class CKTDockBar;
class CKTDockBarRow;

// The place of a bar within a pane group (docked, or in a floating frame).
class CKTRecentContainerInfo : public CObject {
public:
    CKTRecentContainerInfo() = default;
    virtual void CopyFrom(const CKTRecentContainerInfo& other);

    CRect m_rect{0, 0, 30, 30};  // window rect when recorded (owner's frame client coordinates)
    int m_nRecentPercent = 50;
    BOOL m_bIsRecentLeftBar = TRUE;
    CList<HWND, HWND> m_lstRecentListOfBars;
};

class CKTRecentDockInfo : public CObject {
public:
    explicit CKTRecentDockInfo(CKTControlBar* owner) : m_pBar(owner) {}
    CKTRecentDockInfo(const CKTRecentDockInfo&) = delete;
    CKTRecentDockInfo& operator=(const CKTRecentDockInfo&) = delete;

    // Every field but the owner.
    void Copy(const CKTRecentDockInfo& other);
    virtual void SetInfo(BOOL docked, const CKTRecentDockInfo& other);

    CRect& GetRecentRect(BOOL docked) { return docked ? m_recentSliderInfo.m_rect : m_recentMiniFrameInfo.m_rect; }
    int GetRecentPercent(BOOL docked) const
    {
        return docked ? m_recentSliderInfo.m_nRecentPercent : m_recentMiniFrameInfo.m_nRecentPercent;
    }
    BOOL IsRecentLeftPane(BOOL docked) const
    {
        return docked ? m_recentSliderInfo.m_bIsRecentLeftBar : m_recentMiniFrameInfo.m_bIsRecentLeftBar;
    }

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
