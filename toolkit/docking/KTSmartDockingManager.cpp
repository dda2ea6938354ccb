/*
 * Runs the on-screen feedback of a docking drag: four side markers and a central group that the
 * cursor can hit, plus a place marker window that previews the result. Create builds the windows,
 * Start opens a session and Stop closes it; outside a session the highlight, move and preview
 * calls change nothing on screen. HighlightMarkerAt records the marker under the cursor in
 * m_nHighlighted, and ShowPlaceMarker draws nothing while that is -1. m_bShown and
 * m_bCentralGroupShown are separate, so hiding the markers for a while does not forget that the
 * group was wanted.
 */
#include "toolkit/docking/KTSmartDockingManager.h"

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTSDCentralGroup.h"
#include "toolkit/docking/KTSmartDockingMarker.h"
#include "toolkit/docking/KTSmartDockingParams.h"

namespace {

constexpr int kPlaceMarkerAlpha = 100;
// The four dock-side bits together: 0x1000 | 0x2000 | 0x4000 | 0x8000.
constexpr DWORD kAllSides = 0xF000;

// The dock-side bits of the central markers 4 to 7.
constexpr DWORD kCentralSides[4] = {0x1000, 0x4000, 0x2000, 0x8000};

}  // namespace

CKTSmartDockingManager::CKTSmartDockingManager()
    : m_placeMarker(CKTSDPlaceMarkerWnd::kRectangle,
                    CKTSmartDockingParams::Get().useSystemColour ? globalData.clrHilite : CKTSDPlaceMarkerWnd::kDefaultColour,
                    kPlaceMarkerAlpha)
{
}

CKTSmartDockingManager::~CKTSmartDockingManager()
{
    CKTSmartDockingManager::Destroy();
    // Destroy leaves the place marker's window alive for the next Create, so it is taken down
    // here.
    if (m_placeMarker.GetSafeHwnd() != nullptr) m_placeMarker.DestroyWindow();
}

DWORD CKTSmartDockingManager::SideOf(int type)
{
    switch (type) {
    case CKTSmartDockingMarker::kLeft: return 0x1000;
    case CKTSmartDockingMarker::kRight: return 0x4000;
    case CKTSmartDockingMarker::kTop: return 0x2000;
    case CKTSmartDockingMarker::kBottom: return 0x8000;
    default: return 0;
    }
}

BOOL CKTSmartDockingManager::Create(CWnd* dockSite)
{
    // A repeated Create first ends a running drag and drops the old markers.
    Destroy();
    m_group = std::make_unique<CKTSDCentralGroup>();
    for (int i = 0; i < 4; ++i) {
        m_sides[i] = std::make_unique<CKTSmartDockingMarker>();
        m_sides[i]->Create(i, dockSite);
    }
    m_group->Create(dockSite);
    m_pDockSite = dockSite;
    if (m_placeMarker.GetSafeHwnd() == nullptr) m_placeMarker.CreateMarker(CRect(0, 0, 0, 0), dockSite, FALSE);
    m_bCreated = TRUE;
    return TRUE;
}

void CKTSmartDockingManager::Destroy()
{
    if (!m_bCreated) return;
    Stop();
    for (auto& side : m_sides) side.reset();
    m_group.reset();
    m_bCreated = FALSE;
}

CKTSmartDockingMarker* CKTSmartDockingManager::GetMarker(int type) const
{
    if (type >= 0 && type < 4) return m_sides[type].get();
    return m_group != nullptr ? m_group->GetMarker(type) : nullptr;
}

void CKTSmartDockingManager::SetOuterRect(const CRect& client)
{
    m_rectOuter = client;
    // Kept in screen coordinates, in which the markers are placed. Before a drag the rectangle is
    // just stored, and Start positions the side markers from it.
    if (m_pDockSite != nullptr && m_pDockSite->GetSafeHwnd() != nullptr) m_pDockSite->ClientToScreen(m_rectOuter);
    if (!m_bStarted) return;
    for (auto& side : m_sides) {
        side->AdjustPos(m_rectOuter);
        side->Show(TRUE);
    }
    if (m_group != nullptr) m_group->AdjustPos(m_rectOuter, -1);
}

void CKTSmartDockingManager::Start(CWnd* dragged)
{
    if (!m_bCreated || m_bStarted) return;
    m_pDragged = dragged;
    m_placeMarker.m_pWndToRefresh = dragged;
    m_nHighlighted = -1;
    m_dwEnabledSides = kAllSides;
    // A floating frame that holds a docking pane narrows the sides to that pane's alignment;
    // otherwise all four stay enabled. With 0x3000, for example, the left and top markers appear.
    if (auto* frame = dynamic_cast<CKTMiniFrameWnd*>(dragged)) {
        if (auto* pane = dynamic_cast<CKTDockingControlBar*>(frame->GetControlBar()))
            m_dwEnabledSides = pane->GetEnabledAlignment();
    }
    for (int i = 0; i < 4; ++i) {
        m_sides[i]->AdjustPos(m_rectOuter);
        if (m_dwEnabledSides & SideOf(i)) m_sides[i]->Show(TRUE);
    }
    m_bShown = TRUE;
    m_bStarted = TRUE;
}

void CKTSmartDockingManager::Stop()
{
    if (!m_bStarted) return;
    m_nHighlighted = -1;
    // Unlit before hiding, so that the next drag does not begin with a marker still highlighted
    // from this one.
    for (int i = 0; i < kMarkerCount; ++i)
        if (CKTSmartDockingMarker* marker = GetMarker(i)) marker->Highlight(FALSE);
    m_placeMarker.Hide();
    for (auto& side : m_sides) side->Show(FALSE);
    if (m_group != nullptr) m_group->Show(FALSE);
    m_bCentralGroupShown = FALSE;
    m_bStarted = FALSE;
    m_pDragged = nullptr;
}

void CKTSmartDockingManager::HighlightMarkerAt(CPoint screen)
{
    if (!m_bStarted) return;
    m_nHighlighted = -1;
    const bool centreOn = m_group != nullptr && m_group->IsCentreOn();
    // Runs from the highest type down and the first hit wins, so a central marker beats a side
    // marker it overlaps: if both 4 and 0 contain the point, 4 is lit and 0 is unlit. The centre,
    // type 8, takes part only while the group has it on.
    for (int i = centreOn ? kMarkerCount - 1 : kMarkerCount - 2; i >= 0; --i) {
        CKTSmartDockingMarker* marker = GetMarker(i);
        if (marker == nullptr) continue;
        const BOOL hit = m_nHighlighted == -1 && marker->IsPtIn(screen);
        if (hit) m_nHighlighted = i;
        marker->Highlight(hit);
    }
    // The loop skipped the centre marker, so a highlight left from when it was on is cleared here.
    if (!centreOn && m_group != nullptr) m_group->GetMarker(CKTSmartDockingMarker::kCentre)->Highlight(FALSE);
}

void CKTSmartDockingManager::ShowMarkers(BOOL show)
{
    if (!m_bStarted || m_bShown == show) return;
    m_bShown = show;
    // m_bCentralGroupShown is read but not changed, so a later ShowMarkers(TRUE) brings the group
    // back if it was showing.
    if (m_bCentralGroupShown && m_group != nullptr) m_group->Show(show);
    for (int i = 0; i < 4; ++i)
        if (m_dwEnabledSides & SideOf(i)) m_sides[i]->Show(show);
    if (!show) {
        // A tab-shaped preview stays: the pane goes in as a tab whatever the markers show.
        if (m_placeMarker.GetShape() != CKTSDPlaceMarkerWnd::kTab) m_placeMarker.Hide();
        m_nHighlighted = -1;
    }
}

void CKTSmartDockingManager::EnableCentralMarkers(DWORD enabledSides)
{
    // Both callers have checked m_group. Index i pairs type 4 + i with its bit: enabledSides
    // 0x3000 enables types 4 and 6 and disables 5 and 7.
    for (int i = 0; i < 4; ++i)
        m_group->EnableMarker(CKTSmartDockingMarker::kCentralLeft + i, (enabledSides & kCentralSides[i]) != 0, TRUE);
}

void CKTSmartDockingManager::ShowCentralGroup(BOOL show, DWORD enabledSides)
{
    if (m_bStarted && m_group != nullptr && m_bShown && show != m_bCentralGroupShown) {
        EnableCentralMarkers(enabledSides);
        m_group->Show(show);
    }
    // Recorded even while the markers are hidden, so that ShowMarkers can apply it later.
    m_bCentralGroupShown = show;
}

void CKTSmartDockingManager::MoveCentralGroup(const CRect& pane, int middle, DWORD enabledSides)
{
    if ((middle == 0 && enabledSides == 0) || !m_bStarted || m_group == nullptr) return;
    CRect window;
    ::GetWindowRect(m_group->GetWindowHandle(), &window);
    if (window == pane) return;
    EnableCentralMarkers(enabledSides);
    // Forgetting the highlighted marker after a move keeps ShowPlaceMarker quiet until
    // HighlightMarkerAt finds one again.
    if (m_group->AdjustPos(pane, middle)) m_nHighlighted = -1;
}

void CKTSmartDockingManager::ShowPlaceMarker(const CRect& screen)
{
    if (m_bStarted && m_bShown && m_nHighlighted != -1) m_placeMarker.SetMarkerRect(screen, CKTSDPlaceMarkerWnd::kRectangle);
}

void CKTSmartDockingManager::ShowTabbedPlaceMarker(const CRect& screen)
{
    // Unlike the rectangular preview, this one needs neither visible markers nor a highlighted
    // one.
    if (m_bStarted) m_placeMarker.SetMarkerRect(screen, CKTSDPlaceMarkerWnd::kTab);
}

void CKTSmartDockingManager::HidePlaceMarker()
{
    if (m_bStarted) m_placeMarker.Hide();
}

void CKTSmartDockingManager::CancelDrag()
{
    // Sent rather than posted, so the dragged window has handled the message before this returns.
    if (m_bStarted && m_pDragged != nullptr && m_pDragged->GetSafeHwnd() != nullptr)
        m_pDragged->SendMessage(WM_CANCELMODE);
}
