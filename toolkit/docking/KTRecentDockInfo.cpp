#include "toolkit/docking/KTRecentDockInfo.h"

void CKTRecentContainerInfo::CopyFrom(const CKTRecentContainerInfo& other)
{
    m_rect = other.m_rect;
    m_nRecentPercent = other.m_nRecentPercent;
    m_lstRecentListOfBars.RemoveAll();
    m_lstRecentListOfBars.AddTail(const_cast<CList<HWND, HWND>*>(&other.m_lstRecentListOfBars));
}

void CKTRecentDockInfo::Copy(const CKTRecentDockInfo& other)
{
    m_rectRecentFloatingRect = other.m_rectRecentFloatingRect;
    m_dwRecentAlignmentToFrame = other.m_dwRecentAlignmentToFrame;
    m_nRecentRowIndex = other.m_nRecentRowIndex;
    m_pRecentDockBar = other.m_pRecentDockBar;
    m_pRecentDockBarRow = other.m_pRecentDockBarRow;
    m_nReserved = other.m_nReserved;
    m_hRecentDefaultSlider = other.m_hRecentDefaultSlider;
    m_hRecentMiniFrame = other.m_hRecentMiniFrame;
    m_recentSliderInfo.CopyFrom(other.m_recentSliderInfo);
    m_recentSliderInfo.m_bIsRecentLeftBar = other.m_recentSliderInfo.m_bIsRecentLeftBar;
    m_recentMiniFrameInfo.CopyFrom(other.m_recentMiniFrameInfo);
    m_recentMiniFrameInfo.m_bIsRecentLeftBar = other.m_recentMiniFrameInfo.m_bIsRecentLeftBar;
}

void CKTRecentDockInfo::SetInfo(BOOL docked, const CKTRecentDockInfo& other)
{
    if (docked) {
        m_dwRecentAlignmentToFrame = other.m_dwRecentAlignmentToFrame;
        m_hRecentDefaultSlider = other.m_hRecentDefaultSlider;
        m_recentSliderInfo.CopyFrom(other.m_recentSliderInfo);
    } else {
        m_rectRecentFloatingRect = other.m_rectRecentFloatingRect;
        m_hRecentMiniFrame = other.m_hRecentMiniFrame;
        m_recentMiniFrameInfo.CopyFrom(other.m_recentMiniFrameInfo);
    }
}
