// Where a docking pane goes: floating by a caption drag, docking at the
// frame side under the cursor, and back to the side and size it was docked at.
#include "toolkit/docking/KTDockingControlBar.h"

#include <cstdlib>
#include <vector>

#include "toolkit/docking/KTBarContainer.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDragFrameImpl.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTMultiMiniFrameWnd.h"
#include "toolkit/docking/KTSlider.h"
#include "toolkit/frames/mdi/KTMDIChildWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"

// Moves a pane between its places: under the mouse, beside another pane, at a frame side, in tabs,
// floating, or as a tabbed document. A caption press arms m_bCaptionDragPending; mouse moves then
// either float the pane or drive an outline, and the drop goes through FindDockingSite and
// DockByMouse. StoreRecentDockInfo records the docked slot, and DockToRecentPlace later works back
// through that record. The record must be taken while the slider's group still holds the pane,
// since the slot is looked up there. The drag flags are cleared before the capture is released,
// because the release comes back through OnCaptureChanged.
void CKTDockingControlBar::OnMouseMove(UINT flags, CPoint point)
{
    // While a caption button holds the mouse, moves arrive here: the button
    // stops being hot (and lets the mouse go) once the cursor leaves it.
    if (m_bButtonCapture) {
        CPoint screen = point;
        ClientToScreen(&screen);
        TrackCaptionButtons(screen);
    }
    if (!m_bCaptionDragPending) {
        CKTControlBar::OnMouseMove(flags, point);
        return;
    }
    // This branch leaves m_bCaptionDragPending set, so later moves come back here until the drag
    // is ended, cancelled or loses the capture.
    if ((GetDockingMode() & kDockModeImmediate) == 0) {
        // Outline mode: the pane stays while an outline follows the cursor
        // (it shows once the cursor has gone the drag distance).
        if (!m_bOutlineDrag) {
            m_outline.Init(this, DockSiteManager());
            m_outline.ResetState();
            m_outline.m_ptHot = m_ptCaptionPress;
            m_bOutlineDrag = TRUE;
        }
        m_outline.MoveDragFrame();
        return;
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    const CSize distance = CKTDragFrameImpl::DragSize();
    // Going past the distance on one axis is enough. With a distance of 4 by 4 and a press at
    // (100, 100), the point (104, 104) still waits and (105, 100) starts the drag.
    if (std::abs(screen.x - m_ptCaptionPress.x) <= distance.cx && std::abs(screen.y - m_ptCaptionPress.y) <= distance.cy)
        return;
    // Cleared before FloatBar, so that a move handled while the pane changes its parent cannot
    // start a second float.
    m_bCaptionDragPending = FALSE;
    m_dragHotPoint = m_ptCaptionPress;
    // The press point must become client coordinates while the window is still at its docked
    // position; after FloatBar the same screen point would give another offset.
    ScreenToClient(&m_dragHotPoint);
    CRect rect;
    GetWindowRect(rect);
    // Leaves room around the pane for the frame: with m_nBorderSize 2 each side grows by 3, so 200
    // by 100 becomes 206 by 106.
    rect.InflateRect(m_nBorderSize + 1, m_nBorderSize + 1);
    if (!FloatBar(rect, kDockMouse, TRUE)) return;
    // The frame goes on with the drag (in every mode: an outline follows
    // the cursor where the frame does not).
    if (CKTMiniFrameWnd* frame = GetParentMiniFrame(); frame != nullptr && !frame->IsCaptured())
        frame->EnterDragMode();
}

// Arms the same pending drag that OnMouseMove reads, with the current cursor as the press point.
// The docked rectangle and the hot point are updated even when the pane cannot float or a drag is
// already pending.
void CKTDockingControlBar::EnterDragMode(BOOL changeHotPoint)
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    RecordDockedRect();
    if (changeHotPoint) {
        m_dragHotPoint = cursor;
        ScreenToClient(&m_dragHotPoint);
    }
    if (m_bCaptionDragPending || !CanFloat()) return;
    // Once the cursor has gone the drag distance the pane floats again.
    m_bCaptionDragPending = TRUE;
    m_ptCaptionPress = cursor;
    // Without the capture, moves outside the pane's window would not reach OnMouseMove and the
    // drag could stall at its edge.
    SetCapture();
}

void CKTDockingControlBar::CancelCaptionDrag()
{
    m_bCaptionDragPending = FALSE;
    if (m_bOutlineDrag) {
        m_bOutlineDrag = FALSE;
        m_outline.EndDrawDragFrame(TRUE);
    }
    // Only this window's own capture is released, and not while a caption button is pressed or
    // tracked, as the button needs it. The flags above are already clear, so the resulting
    // OnCaptureChanged finds no drag left to end.
    if (::GetCapture() == GetSafeHwnd() && m_nPressedButton == 0 && !m_bButtonCapture) ::ReleaseCapture();
}

void CKTDockingControlBar::EndOutlineDrag()
{
    // The outline's results are copied before it is ended; the choice between tab, side and
    // floating below rests on these copies.
    const BOOL started = m_outline.IsStarted();
    const CRect outline = m_outline.DragRect();
    const BOOL overSide = !m_outline.ExpectedDockedRect().IsRectEmpty();
    const BOOL asTab = m_outline.HasTabPreview();
    m_bCaptionDragPending = FALSE;
    // Must be cleared before ReleaseCapture: OnCaptureChanged runs inside that call and would
    // otherwise end the outline a second time.
    m_bOutlineDrag = FALSE;
    m_outline.EndDrawDragFrame(TRUE);
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    if (asTab) {
        // Released over the tab it previewed: the pane goes in as that tab.
        DockByMouse(nullptr);
        return;
    }
    // A press and release without a started outline leaves the pane where it is.
    if (!started) return;
    // The outline only tells that some side was previewed. DockByMouse looks the place up again
    // from the cursor, and when it refuses, the pane stays put.
    if (overSide) {
        DockByMouse(nullptr);
    } else if (!outline.IsRectEmpty()) {
        // Has to come before FloatBar, since a pane that is no longer docked records nothing.
        StoreRecentDockInfo();
        FloatBar(outline, kDockStandard, TRUE);
    }
}

void CKTDockingControlBar::OnCaptureChanged(CWnd* gaining)
{
    // A drag survives this window taking the capture again; losing it to another window, or to
    // none, ends the drag without moving the pane.
    if (gaining != this) {
        m_bCaptionDragPending = FALSE;
        if (m_bOutlineDrag) {
            m_bOutlineDrag = FALSE;
            m_outline.EndDrawDragFrame(TRUE);
        }
    }
    CKTControlBar::OnCaptureChanged(gaining);
}

void CKTDockingControlBar::OnCancelMode()
{
    CancelCaptionDrag();
    CKTControlBar::OnCancelMode();
}

void CKTDockingControlBar::OnChar(UINT character, UINT repeat, UINT flags)
{
    if (character == VK_ESCAPE) CancelCaptionDrag();
    CKTControlBar::OnChar(character, repeat, flags);
}

DWORD CKTDockingControlBar::DockingSideAt(CPoint screenPoint) const
{
    CRect rect;
    GetWindowRect(rect);
    // The caption does not count as part of the docking area: a point on it gives 0, and distances
    // to the top are measured from the caption's lower edge.
    rect.top += GetCaptionHeight();
    if (!rect.PtInRect(screenPoint)) return 0;
    const int s = CKTDockManager::GetDockSensitivity();
    const struct {
        DWORD side;
        LONG distance;
    } edges[] = {{kBarAlignLeft, screenPoint.x - rect.left},
                 {kBarAlignRight, rect.right - 1 - screenPoint.x},
                 {kBarAlignTop, screenPoint.y - rect.top},
                 {kBarAlignBottom, rect.bottom - 1 - screenPoint.y}};
    DWORD side = 0;
    LONG nearest = s;
    for (const auto& edge : edges) {
        // The strict comparison sets both limits. With a sensitivity of 20, a point 20 away from
        // an edge does not match but 19 does. On a tie the earlier entry wins, so 5 from the left
        // and 5 from the top gives left.
        if (edge.distance < nearest) {
            nearest = edge.distance;
            side = edge.side;
        }
    }
    return side;
}

// Returns 0 for no place, 2 for docking at a side and 3 for becoming a tab. With 2 a null target
// means the frame's side, otherwise the side of that pane. Callers must test the status first,
// because target can be set even when 0 is returned.
int CKTDockingControlBar::FindDockingSite(CPoint cursor, CKTBaseControlBar*& target)
{
    target = nullptr;
    CKTDockManager* manager = DockSiteManager();
    if (manager == nullptr) return 0;
    // Over a docked pane: beside it when near one of its edges, else nowhere.
    if (CKTDockingControlBar* pane = manager->PaneFromPoint(cursor, this)) {
        // A pane under the cursor settles the answer: when it refuses, the search does not go on
        // to the frame side behind it.
        if (!pane->CanAcceptBar(this)) return 0;
        // Tested before the edges, so a tab drop point wins over an edge that is also near.
        if (pane->IsTabDropPoint(cursor) && CanBeTabbed() && pane->CanBeTabbed()) {
            target = pane;
            return 3;
        }
        if (pane->DockingSideAt(cursor) == 0) return 0;
        target = pane;
        return 2;
    }
    // On the caption of another group frame that shows a single pane: a tab of it.
    auto* multi = dynamic_cast<CKTMultiMiniFrameWnd*>(manager->FrameFromPoint(cursor, GetParentMiniFrame()));
    if (multi != nullptr && multi->GetVisibleBarCount() == 1 && multi->HitTest(cursor, TRUE) == HTCAPTION) {
        target = multi->GetFirstVisibleBar();
        return target != nullptr && target != this ? 3 : 0;
    }
    DWORD side = 0;
    BOOL outerEdge = FALSE;
    if (!manager->DockSideAtPoint(cursor, side, outerEdge)) return 0;
    return (GetEnabledAlignment() & side) != 0 ? 2 : 0;
}

BOOL CKTDockingControlBar::DockByMouse(CKTBaseControlBar* target)
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // A null target, or one that is not a docking pane, starts a search at the cursor; a given
    // pane skips it.
    auto* pane = dynamic_cast<CKTDockingControlBar*>(target);
    if (pane == nullptr) {
        CKTBaseControlBar* found = nullptr;
        const int status = FindDockingSite(cursor, found);
        if (status == 0) return FALSE;
        pane = dynamic_cast<CKTDockingControlBar*>(found);
        if (status == 3 && pane != nullptr) return DockAsTab(pane, kDockMouse, TRUE) != nullptr;
    }
    if (pane != nullptr && pane->IsTabDropPoint(cursor)) return DockAsTab(pane, kDockMouse, TRUE) != nullptr;
    if (pane != nullptr) return DockToPane(pane, pane->DockingSideAt(cursor));
    CKTDockManager* manager = DockSiteManager();
    DWORD side = 0;
    BOOL outerEdge = FALSE;
    // FindDockingSite reports only that a frame side fits, not which one, so the side and the
    // outer or inner edge are worked out again here.
    if (manager == nullptr || !manager->DockSideAtPoint(cursor, side, outerEdge)) return FALSE;
    // Near the edge of the docked area outside the panes there, near the
    // client area's edge inside them.
    return (GetEnabledAlignment() & side) != 0 && DockAtFrameSide(side, outerEdge);
}

namespace {

// The first pane of a part of a group's tree (depth first, left parts first).
CKTDockingControlBar* FirstPaneOf(CKTBarContainer* node)
{
    // Ends the recursion and lets callers pass an empty part of a node.
    if (node == nullptr) return nullptr;
    for (BOOL left : {TRUE, FALSE}) {
        CKTDockingControlBar* pane = left ? node->GetLeftBar() : node->GetRightBar();
        if (pane != nullptr) return pane;
        if (CKTDockingControlBar* inner = FirstPaneOf(left ? node->GetLeftContainer() : node->GetRightContainer()))
            return inner;
    }
    return nullptr;
}

}  // namespace

// Puts the pane back into the very node it left. Every check down to the site test comes before
// the first change, so a FALSE from them leaves the pane untouched for the next choice in
// DockToRecentPlace.
BOOL CKTDockingControlBar::DockToRecentContainer()
{
    CKTSlider* slider = m_recentDockInfo.GetRecentDefaultSlider();
    CKTBarContainer* recent = m_recentDockInfo.GetRecentContainer(TRUE);
    CKTDockManager* manager = DockSiteManager();
    if (slider == nullptr || !slider->IsDefault() || recent == nullptr || manager == nullptr || IsDocked())
        return FALSE;
    CKTBarContainerManager* group = slider->GetContainerManager();
    CKTBarContainer* root = group != nullptr ? group->GetRoot() : nullptr;
    // The record's reference can keep a node alive after it has left the tree, so a non-null node
    // is not enough: it must still be found under the root of this slider's group.
    if (root == nullptr || root->FindContainer(recent, CKTBarContainer::kContainer) != recent) return FALSE;
    const BOOL left = m_recentDockInfo.IsRecentLeftPane(TRUE);
    // The pane's old half must be empty of both a pane and a nested container, or something else
    // has taken the place since.
    if ((left ? recent->GetLeftBar() : recent->GetRightBar()) != nullptr ||
        (left ? recent->GetLeftContainer() : recent->GetRightContainer()) != nullptr)
        return FALSE;
    CWnd* site = slider->GetParent();
    if (site == nullptr) return FALSE;
    if (CKTSlider* previous = GetDefaultSlider()) previous->RemoveControlBar(this);
    LeaveFloatingFrame(GetParentMiniFrame(), site);
    SetDefaultSlider(slider);
    const DWORD side = slider->GetCurrentAlignment();
    // When the slider does not name one single side, the recorded frame side is used.
    SetBarAlignment(IsSingleAlignment(side) ? side : m_recentDockInfo.m_dwRecentAlignmentToFrame);
    if ((GetStyle() & WS_VISIBLE) == 0) ShowWindow(SW_SHOWNOACTIVATE);
    if (slider->AddRecentBar(this) != this) {
        // The place could not be made again: the pane docks at its side instead.
        SetDefaultSlider(nullptr);
        return DockAtFrameSide(m_recentDockInfo.m_dwRecentAlignmentToFrame);
    }
    // Nothing moves or resizes here; SWP_FRAMECHANGED makes Windows recalculate the non-client
    // area for the new place.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    manager->AdjustDockingLayout();
    return TRUE;
}

BOOL CKTDockingControlBar::DockToRecentPlace()
{
    // The choices run from the most exact place to the least: the old tabs, the old node, beside
    // the old neighbour, then the recorded frame side. The first that succeeds ends the search.
    if (DockToRecentTabs()) return TRUE;
    if (DockToRecentContainer()) return TRUE;
    const CRect recent = m_recentDockInfo.GetRecentRect(TRUE);
    // The docked size is restored before the fallbacks below; an empty recorded rectangle is
    // skipped and the pane keeps its present size.
    if (recent.Width() > 0 && recent.Height() > 0)
        SetWindowPos(nullptr, 0, 0, recent.Width(), recent.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Back beside the pane it shared its slot with, while that one is still docked.
    auto* neighbour = dynamic_cast<CKTDockingControlBar*>(CWnd::FromHandlePermanent(m_hRecentNeighbour));
    // The neighbour is remembered by window handle, not by pointer, so one destroyed in the
    // meantime is simply not found. One that floats or is auto-hidden is passed over too.
    if (neighbour != nullptr && ::IsWindow(m_hRecentNeighbour) && neighbour->IsDocked() &&
        !neighbour->IsAutoHideMode() &&
        neighbour->GetDefaultSlider() != nullptr && DockToPane(neighbour, m_dwRecentNeighbourSide))
        return TRUE;
    return DockAtFrameSide(m_recentDockInfo.m_dwRecentAlignmentToFrame);
}

void CKTDockingControlBar::RemoveFromDockBar()
{
    if (CKTSlider* slider = GetDefaultSlider()) slider->RemoveControlBar(this);
    m_hDefaultSlider = nullptr;
    CKTControlBar::RemoveFromDockBar();
}

void CKTDockingControlBar::StoreRecentDockInfo()
{
    // Only a docked pane has a docked place to remember.
    if (!IsDocked()) return;
    CKTControlBar::StoreRecentDockInfo();
    // A combined or empty alignment must not overwrite the last usable side, because
    // DockAtFrameSide gets this value as the final fallback.
    if (IsSingleAlignment(GetCurrentAlignment()))
        m_recentDockInfo.m_dwRecentAlignmentToFrame = GetCurrentAlignment();
    m_recentDockInfo.m_hRecentDefaultSlider = m_hDefaultSlider;
    // Its slot: the other part of its node and the side of it this pane takes.
    m_hRecentNeighbour = nullptr;
    m_dwRecentNeighbourSide = 0;
    CKTSlider* slider = GetDefaultSlider();
    CKTBarContainerManager* group = slider != nullptr ? slider->GetContainerManager() : nullptr;
    BOOL left = FALSE;
    CKTBarContainer* node = group != nullptr ? group->FindContainer(this, left) : nullptr;
    // The record holds the node (a reference on it) until the pane leaves another place.
    m_recentDockInfo.StoreDockInfo(node, nullptr);
    // The neighbour was cleared above, so a pane without a node cannot later return beside one
    // from an older record.
    if (node == nullptr) return;
    CKTDockingControlBar* other = left ? node->GetRightBar() : node->GetLeftBar();
    // When the other half is itself split, its first pane stands for the whole half; the pane then
    // returns beside that one pane.
    if (other == nullptr) other = FirstPaneOf(left ? node->GetRightContainer() : node->GetLeftContainer());
    if (other == nullptr || other == this) return;
    const BOOL horizontal = node->IsSliderHorizontal();
    m_hRecentNeighbour = other->GetSafeHwnd();
    // A horizontal slider separates an upper from a lower part, and the left part is the upper
    // one. A pane in the left part of such a node is recorded with kBarAlignTop, so it goes back
    // above its neighbour.
    m_dwRecentNeighbourSide = left ? (horizontal ? kBarAlignTop : kBarAlignLeft)
                                   : (horizontal ? kBarAlignBottom : kBarAlignRight);
}

void CKTDockingControlBar::LeaveFloatingFrame(CKTMiniFrameWnd* frame, CWnd* site)
{
    if (frame == nullptr) return;
    // The pin state is read before the pane is removed, and the frame is not used again after that
    // call. A null frame makes the whole method a no-op, so callers need not test for floating.
    m_nPinState = frame->IsPinned();
    frame->RemoveControlBar(this, FALSE, FALSE);
    CWnd* oldParent = GetParent();
    SetParent(site);
    m_dwStyle &= ~kBarFloating;
    OnAfterChangeParent(oldParent);
}

BOOL CKTDockingControlBar::LeaveTabbedPane()
{
    CKTBaseTabbedBar* tabbed = GetParentTabbedPane();
    CWnd* site = GetDockSite();
    if (tabbed == nullptr || site == nullptr) return FALSE;
    CWnd* oldParent = GetParent();
    // The pane moves to the dock site before RemovePane: if the emptied tabbed pane is destroyed,
    // Windows destroys its child windows with it, and this pane must no longer be one.
    SetParent(site);
    tabbed->RemovePane(this);  // a tabbed pane left empty may go with it
    m_dwStyle &= ~kBarFloating;
    OnAfterChangeParent(oldParent);
    EnableCaption(TRUE);
    return TRUE;
}

// Clears auto-hide, floating, tabs and slider in turn, each step doing nothing when it does not
// apply. Without a dock site there is no new parent to give the pane, so nothing is changed.
void CKTDockingControlBar::LeaveEveryPlace()
{
    CWnd* site = GetDockSite();
    if (site == nullptr) return;
    if (m_bAutoHideMode) SetAutoHideMode(FALSE, kBarAlignAny, nullptr, FALSE);
    if (CKTMiniFrameWnd* frame = GetParentMiniFrame()) LeaveFloatingFrame(frame, site);
    LeaveTabbedPane();
    if (CKTSlider* slider = GetDefaultSlider()) {
        // Recorded before the removal, because the group can name the pane's node and neighbour
        // only while it still holds the pane.
        StoreRecentDockInfo();
        slider->RemoveControlBar(this);
    }
    m_hDefaultSlider = nullptr;
}

void CKTDockingControlBar::ReturnFromLayoutHiding()
{
    m_bHiddenByLayout = FALSE;
    if (CKTDockManager* manager = DockSiteManager()) manager->ForgetHiddenBar(this);
    // A pane that already has a place only loses its hidden mark; docking it again would pull it
    // out of that place.
    if (GetDefaultSlider() != nullptr || GetParentMiniFrame() != nullptr || IsTabbed() || IsAutoHideMode()) return;
    if (!DockToRecentPlace()) DockAtFrameSide(GetCurrentAlignment());
}

BOOL CKTDockingControlBar::DockContainer(CKTBarContainerManager& other, DWORD alignment)
{
    CKTSlider* slider = GetDefaultSlider();
    CKTDockManager* manager = DockSiteManager();
    if (slider == nullptr || manager == nullptr || !IsDocked() || !IsSingleAlignment(alignment)) return FALSE;
    std::vector<CKTDockingControlBar*> panes;
    // The panes and their slider are read before AddContainer takes over the group's contents;
    // afterwards each listed pane is bound to the new slider, side and dock site.
    other.GetVisibleWindows(panes, nullptr);
    CKTSlider* previous = other.GetDefaultSlider();
    if (!slider->AddContainer(this, alignment, other)) return FALSE;
    for (CKTDockingControlBar* pane : panes) {
        pane->SetDefaultSlider(slider);
        pane->m_dwStyle &= ~kBarFloating;
        pane->SetBarAlignment(GetCurrentAlignment());
        pane->SetDockSite(manager->GetDockSite());
        pane->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    // A group docked at a side that gave all it showed is hidden with its slider.
    if (previous != nullptr && previous != slider) previous->CheckVisibility();
    manager->AdjustDockingLayout();
    return TRUE;
}

BOOL CKTDockingControlBar::DockToPane(CKTDockingControlBar* target, DWORD alignment)
{
    // Refusing the pane itself as target matters below, where the pane may be taken out of the
    // group before it is inserted beside the target.
    if (target == nullptr || target == this || !target->IsDocked() || target->IsAutoHideMode() ||
        !target->CanAcceptBar(this))
        return FALSE;
    CKTSlider* slider = target->GetDefaultSlider();
    CKTDockManager* manager = DockSiteManager();
    if (slider == nullptr || manager == nullptr || !IsSingleAlignment(alignment)) return FALSE;
    CKTSlider* previous = GetDefaultSlider();
    // Within one group the pane leaves its slot first and goes back to the
    // group when the new place is refused.
    if (previous == slider) slider->RemoveControlBar(this);
    if (!slider->InsertControlBar(this, target, alignment)) {
        if (previous == slider) slider->AddControlBar(this);
        return FALSE;
    }
    // Only now that the target's group holds the pane does it leave its place.
    if (previous != nullptr && previous != slider) previous->RemoveControlBar(this);
    // Done only after the insertion succeeded, so a refused pane that was floating stays in its
    // frame.
    LeaveFloatingFrame(GetParentMiniFrame(), target->GetParent());
    SetDefaultSlider(slider);
    SetBarAlignment(target->GetCurrentAlignment());
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    manager->AdjustDockingLayout();
    return TRUE;
}

void CKTDockingControlBar::OnTabbedDocumentCommand(BOOL all)
{
    auto* frame = dynamic_cast<CKTMDIFrameWnd*>(GetDockSite());
    if (IsAutoHideMode() || frame == nullptr) return;
    // Inside tabs the container carries out the command, and only there does the all flag have an
    // effect.
    if (CKTBaseTabbedBar* tabbed = GetParentTabbedPane()) {
        tabbed->OnTabbedDocumentCommand(all);
        return;
    }
    frame->CreateTabbedDocument(this);
}

void CKTDockingControlBar::BecomeTabbedDocument(CWnd* host, CKTDockManager* siteManager)
{
    if (host == nullptr) return;
    // Must come before the change of parent: it also records the docked slot that
    // DockBackFromTabbedDocument later returns to.
    LeaveEveryPlace();
    CWnd* oldParent = GetParent();
    SetParent(host);
    OnAfterChangeParent(oldParent);
    EnableCaption(FALSE);
    ShowWindow(SW_SHOW);
    SetMDITabbed(TRUE);
    m_bHiddenByLayout = FALSE;
    if (siteManager != nullptr) siteManager->ForgetHiddenBar(this);
}

// Takes the pane out of the document area without docking it: it ends hidden, marked as hidden by
// the layout and listed with the given manager. ReturnFromLayoutHiding is the step that clears the
// mark and finds it a place.
void CKTDockingControlBar::ReturnFromTabbedDocument(CKTDockManager* siteManager)
{
    CWnd* site = GetDockSite();
    if (site == nullptr) return;
    ShowWindow(SW_HIDE);
    CWnd* oldParent = GetParent();
    SetParent(site);
    OnAfterChangeParent(oldParent);
    SetMDITabbed(FALSE);
    EnableCaption(TRUE);
    m_bHiddenByLayout = TRUE;
    if (siteManager != nullptr) siteManager->AddHiddenBar(this);
}

void CKTDockingControlBar::DockBackFromTabbedDocument()
{
    ShowWindow(SW_HIDE);
    // A pane that is already a child of the site skips the change of parent and its notification.
    if (CWnd* site = GetDockSite(); site != nullptr && GetParent() != site) {
        CWnd* oldParent = GetParent();
        SetParent(site);
        OnAfterChangeParent(oldParent);
    }
    SetMDITabbed(FALSE);
    EnableCaption(TRUE);
    m_bHiddenByLayout = FALSE;
    if (CKTDockManager* manager = DockSiteManager()) manager->ForgetHiddenBar(this);
    // With no recorded place that works, the pane's current alignment chooses the frame side. It
    // is shown only after this, once it has been given its place.
    if (!DockToRecentPlace()) DockAtFrameSide(GetCurrentAlignment());
    ShowBar(TRUE, FALSE, FALSE);
}

// Each call makes a new object and hands it to the caller as a raw pointer; nothing here keeps
// track of it.
CKTMDIChildWnd* CKTDockingControlBar::CreateTabbedDocumentFrame() { return new CKTMDIChildWnd; }
