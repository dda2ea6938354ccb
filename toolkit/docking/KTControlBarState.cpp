// A dockable bar's last place in the registry: its recent floating and
// docked rectangles, the edge and row it was docked to, whether it floated,
// and its floating frame's pin and maximised states. Values read back are
// checked before they are used.
#include <algorithm>

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockBarRow.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/core/KTRegistry.h"

namespace {

// A rectangle read back: normalised and kept inside the virtual screen;
// FALSE when nothing of it is left there.
BOOL BoundToVirtualScreen(CRect& rect)
{
    // IntersectRect treats a rectangle with swapped edges as empty, so the edges are put in order
    // first; otherwise a usable stored place would be thrown away.
    rect.NormalizeRect();
    // The virtual screen spans the monitors together and its origin can be negative: with a 1920
    // by 1080 monitor to the left of an equal primary one it starts at (-1920, 0) and is 3840
    // wide.
    const CRect screen(CPoint(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN)),
                       CSize(GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)));
    CRect inside;
    if (!inside.IntersectRect(rect, screen)) return FALSE;
    // The part outside is cut off rather than moved in, so the rectangle can shrink: 1800 to 2100
    // on a screen that ends at 1920 becomes 1800 to 1920.
    rect = inside;
    return TRUE;
}

}  // namespace

// Storing and restoring both build their key here, so a bar finds its values again only with the
// same profile, index and uid.
CString CKTControlBar::PlaceKey(LPCSTR profile, int index, UINT uid) const
{
    return KTDocking::BarStateKey("RUDControlBars", "DAVIControlBar", profile, *this, index, uid);
}

// Brings the recent-dock record up to date before writing it, so a store also changes what the bar
// remembers in memory. TRUE needs both this class's values and the base class's to be stored.
BOOL CKTControlBar::StoreState(LPCSTR profile, int index, UINT uid)
{
    BOOL written = FALSE;
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, FALSE);
        if (registry.CreateKey(PlaceKey(profile, index, uid))) {
            const BOOL floating = IsFloating();
            // A bar stored in a maximised frame brings its frame back maximised.
            CKTMiniFrameWnd* frame = GetParentMiniFrame();
            const BOOL maximized = frame != nullptr && frame->IsMaximized();
            if (!floating) {
                RecordRecentDockedRect();
                if (m_pParentDockBar != nullptr) {
                    // The row is kept as an index because a row pointer means nothing in a later
                    // session. A bar without a dock bar keeps the edge and row recorded earlier.
                    m_recentDockInfo.m_dwRecentAlignmentToFrame = m_pParentDockBar->GetCurrentAlignment();
                    m_recentDockInfo.m_nRecentRowIndex = m_pParentDockBar->GetRowIndex(m_pDockBarRow);
                }
            } else if (frame != nullptr) {
                // Where the frame is now (its place before a maximise), however it got there.
                frame->StoreRecentFloatingRect();
                m_recentDockInfo.m_rectRecentFloatingRect = frame->RecentFloatingRect();
            }
            // The chain stops at the first failed write: the values before it stay in the key and
            // the ones after it are not attempted.
            written = registry.Write("ID", m_nID) &&
                      registry.Write("RectRecentFloat", m_recentDockInfo.m_rectRecentFloatingRect) &&
                      registry.Write("RectRecentDocked", m_recentDockInfo.GetRecentRect(TRUE)) &&
                      registry.Write("RecentFrameAlignment",
                                     static_cast<DWORD>(m_recentDockInfo.m_dwRecentAlignmentToFrame)) &&
                      registry.Write("RecentRowIndex", m_recentDockInfo.m_nRecentRowIndex) &&
                      registry.Write("IsFloating", static_cast<int>(floating)) &&
                      registry.Write("MRUWidth", m_nMRUWidth) && registry.Write("PinState", m_nPinState) &&
                      registry.Write("IsMaximized", static_cast<int>(maximized));
        }
    }
    // Called before the results are combined, so the base class stores its part even when the
    // writes above failed.
    const BOOL base = CKTBaseControlBar::StoreState(profile, index, uid);
    return written && base;
}

// Fills the recorded fields but moves no window; ApplyRecordedDockState or
// ApplyRecordedListedPlace acts on them afterwards. A value missing from the key leaves its field
// as it was.
BOOL CKTControlBar::RestoreState(LPCSTR profile, int index, UINT uid)
{
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, TRUE);
        if (!registry.Open(PlaceKey(profile, index, uid))) return FALSE;
        int value = 0;
        if (registry.Read("ID", value)) m_nID = value;
        CRect rect;
        // A floating place wholly off the screen, for instance on a monitor since unplugged, is
        // dropped and the earlier one stays.
        if (registry.Read("RectRecentFloat", rect) && BoundToVirtualScreen(rect))
            m_recentDockInfo.m_rectRecentFloatingRect = rect;
        // Not checked against the screen, because the docked rectangle is in the dock bar's client
        // coordinates. The second copy keeps the stored value for ApplyRecordedListedPlace even if
        // later docking changes the recent record.
        if (registry.Read("RectRecentDocked", rect)) {
            rect.NormalizeRect();
            m_rectRecentDockedFromRegistry = rect;
            m_recentDockInfo.GetRecentRect(TRUE) = rect;
        }
        DWORD alignment = 0;
        if (registry.Read("RecentFrameAlignment", alignment) && IsSingleAlignment(alignment))
            m_recentDockInfo.m_dwRecentAlignmentToFrame = alignment;
        else if (m_pParentDockBar != nullptr)
            m_recentDockInfo.m_dwRecentAlignmentToFrame = m_pParentDockBar->GetCurrentAlignment();  // stays where it is
        // An index that is too large is accepted here, since CKTDockBar::DockControlBar compares
        // it with the rows that exist when the bar is docked.
        if (registry.Read("RecentRowIndex", value) && value >= 0) m_recentDockInfo.m_nRecentRowIndex = value;
        if (registry.Read("IsFloating", value)) m_bRecentFloatingState = value != 0;
        if (registry.Read("MRUWidth", value)) m_nMRUWidth = value;
        if (registry.Read("PinState", value)) m_nPinState = value;
        if (registry.Read("IsMaximized", value)) m_bMaximized = value != 0;
    }
    return CKTBaseControlBar::RestoreState(profile, index, uid);
}

void CKTControlBar::ApplyRecordedDockState(CKTDockManager* manager)
{
    // A bar that floated needs no dock bar, so this comes before the manager is tested and works
    // without one.
    if (m_bRecentFloatingState) {
        ShowBar(m_bRecentVisibleState, TRUE, FALSE);
        return;
    }
    if (manager == nullptr) return;
    if (CKTDockBar* dockBar = manager->FindDockBar(m_recentDockInfo.m_dwRecentAlignmentToFrame, TRUE)) {
        // Works on a copy, so the record stays in client coordinates while the docking call gets
        // screen coordinates.
        CRect rect = m_recentDockInfo.GetRecentRect(TRUE);
        dockBar->ClientToScreen(rect);
        manager->DockBarAt(this, dockBar->GetDockBarID(), &rect);
    }
    // Tested again after docking: without a dock bar there is nothing to show the bar in, while a
    // bar that was already docked is still shown where it sits.
    if (m_pParentDockBar == nullptr) return;
    m_pParentDockBar->ShowControlBar(this, m_bRecentVisibleState, TRUE, FALSE);
    if (m_pDockBarRow != nullptr) m_pDockBarRow->StretchBars();
}

void CKTControlBar::ApplyRecordedListedPlace()
{
    if (GetSafeHwnd() == nullptr) return;
    const CRect& recorded = m_rectRecentDockedFromRegistry;
    // With no recorded rectangle the window stays where it is, but its visibility is still applied
    // below.
    if (!recorded.IsRectEmpty())
        SetWindowPos(nullptr, recorded.left, recorded.top, recorded.Width(), recorded.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(GetRecentVisibleState() ? SW_SHOWNOACTIVATE : SW_HIDE);
}
