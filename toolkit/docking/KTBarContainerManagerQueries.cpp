// What the rest of the docking framework asks of a pane group: captions,
// tabbing, the free part of its rectangle and the pane under a point.
#include <algorithm>

#include "toolkit/docking/KTBarContainer.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTDockManagerLookup.h"
#include "toolkit/docking/KTSlider.h"
#include "toolkit/docking/KTSmartDockingManager.h"
#include "toolkit/docking/KTSmartDockingMarker.h"
#include "toolkit/docking/KTTabbedControlBar.h"

namespace {

// Tests the pane's own WS_VISIBLE style, not whether it can be seen, so a shown pane inside a
// hidden parent still counts.
bool IsShown(const CKTDockingControlBar* pane)
{
    return pane->GetSafeHwnd() != nullptr && (pane->GetStyle() & WS_VISIBLE) != 0;
}

// The central smart-docking marker highlighted during a drag over the
// parent's dock site, or -1.
int CentralMarker(CWnd* parent)
{
    CKTDockManager* manager = KTDocking::FindDockManager(parent);
    CKTSmartDockingManager* smart = manager != nullptr ? manager->GetSmartDockingManager() : nullptr;
    if (smart == nullptr || !smart->IsStarted()) return -1;
    const int marker = smart->GetHighlightedMarker();
    // The range test relies on the values from kCentralLeft to kCentre being consecutive, with
    // kCentre the highest; a highlighted marker outside them gives -1.
    return marker >= CKTSmartDockingMarker::kCentralLeft && marker <= CKTSmartDockingMarker::kCentre ? marker : -1;
}

}  // namespace

void CKTBarContainerManager::EnablePaneCaptions(BOOL enable)
{
    for (CKTDockingControlBar* pane : m_panes) pane->EnableCaption(enable);
}

BOOL CKTBarContainerManager::CanBeTabbedAll() const
{
    // An empty group gives TRUE, since all_of holds for an empty range.
    return std::all_of(m_panes.begin(), m_panes.end(),
                       [](const CKTDockingControlBar* pane) { return pane->CanBeTabbed(); });
}

// Subtracts one bounding box around the shown panes and sliders, not each window in turn.
// SubtractRect trims only when that box spans the full width or height: from a 300 x 200 root, a
// box of 200 x 200 at the left leaves the strip from 200 to 300, while one of 200 x 150 leaves the
// whole root. With nothing shown the result is the whole root; with everything covered it is
// empty.
void CKTBarContainerManager::CalcFreeRect(CRect& rect) const
{
    GetRootRect(rect);
    CRect covered;
    auto cover = [this, &covered](const CWnd* window) {
        if (window->GetSafeHwnd() == nullptr || (window->GetStyle() & WS_VISIBLE) == 0) return;
        CRect part;
        window->GetWindowRect(part);
        if (m_pParent != nullptr) m_pParent->ScreenToClient(part);
        if (covered.IsRectEmpty())
            covered = part;
        else
            covered.UnionRect(covered, part);
    };
    for (const CKTDockingControlBar* pane : m_panes) cover(pane);
    for (const CKTSlider* slider : m_sliders) cover(slider);
    if (covered.IsRectEmpty()) return;
    CRect free;
    free.SubtractRect(rect, covered);
    rect = free;
}

// Expects a screen point, as it is compared with window rectangles. The first pass takes tabs,
// captions and a band of `sensitivity` pixels inside each edge; the second takes the rectangle
// grown by that much. With a pane from 0 to 100 and a sensitivity of 10, 5 matches at once, while
// 50 and 105 match only in the second pass, so not when `exact` is set. The order matters near a
// shared edge: the pane containing the point wins over its neighbour.
CKTDockingControlBar* CKTBarContainerManager::ControlBarFromPoint(CPoint point, int sensitivity, BOOL exact,
                                                                  BOOL& onTabs, BOOL& onCaption) const
{
    onTabs = onCaption = FALSE;
    const int marker = CentralMarker(m_pParent);
    for (CKTDockingControlBar* pane : m_panes) {
        if (!IsShown(pane)) continue;
        if (auto* tabbed = dynamic_cast<CKTTabbedControlBar*>(pane)) {
            CRect top, bottom;
            tabbed->GetTabAreaRects(top, bottom);
            if (top.PtInRect(point) || bottom.PtInRect(point)) {
                onTabs = TRUE;
                return pane;
            }
        }
        if (pane->GetCaptionHeight() > 0 && pane->HitTestPane(point, TRUE) == kPaneHitCaption) {
            onCaption = TRUE;
            return pane;
        }
        CRect rect;
        pane->GetWindowRect(rect);
        if (!rect.PtInRect(point)) continue;
        // With a central marker highlighted the whole pane counts, whatever the sensitivity, and
        // the centre marker is reported as a caption hit.
        if (marker >= 0) {
            onCaption = marker == CKTSmartDockingMarker::kCentre;
            return pane;
        }
        CRect inner = rect;
        inner.DeflateRect(sensitivity, sensitivity);
        // Zero needs its own test, because `inner` then equals `rect` and would rule out every
        // point. In a pane narrower than twice the sensitivity `inner` is inverted and contains
        // nothing, so the whole pane is band.
        if (sensitivity == 0 || !inner.PtInRect(point)) return pane;
    }
    if (exact) return nullptr;
    for (CKTDockingControlBar* pane : m_panes) {
        if (!IsShown(pane)) continue;
        CRect rect;
        pane->GetWindowRect(rect);
        rect.InflateRect(sensitivity, sensitivity);
        if (rect.PtInRect(point)) return pane;
    }
    return nullptr;
}

void CKTBarContainerManager::RemoveNonValidBars()
{
    if (m_pRoot != nullptr) m_pRoot->RemoveNonValidBars();
}

// May erase from m_panes, so it must not be called while iterating over that list. The pane must
// still be a live object, even if its window is gone.
BOOL CKTBarContainerManager::CheckBar(CKTDockingControlBar* pane)
{
    if (pane == nullptr) return FALSE;
    if (pane->GetSafeHwnd() != nullptr && pane->GetDlgCtrlID() != -1) return TRUE;
    auto* tabbed = dynamic_cast<CKTBaseTabbedBar*>(pane);
    // A tabbed pane without a usable control id stays valid as long as it has a window and at
    // least one tab.
    if (tabbed != nullptr && tabbed->GetSafeHwnd() != nullptr && tabbed->GetTabCount() > 0) return TRUE;
    m_panes.erase(std::remove(m_panes.begin(), m_panes.end(), pane), m_panes.end());
    return FALSE;
}
