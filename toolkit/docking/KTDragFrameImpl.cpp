/*
 * Turns the moves of a drag into visible feedback, either an outline rectangle or a preview tab in
 * the pane that would take the drop. MoveDragFrame asks the dock manager for the expected place,
 * offers the answer to ShowTabPreviewAt first and draws an outline only when no tab applies.
 * Outlines go to the smart docking manager's place marker while its markers run, otherwise to a
 * window owned here. The preview index and owner handle are shared by all tab steps, and the
 * update lock taken by a move is held until EndDrawDragFrame or the destructor releases it. Init
 * must come first, since a move without a dragged window and a manager does nothing.
 */
#include "toolkit/docking/KTDragFrameImpl.h"

#include <cstdlib>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTDragDistance.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDummyDockingControlBar.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTSDPlaceMarkerWnd.h"
#include "toolkit/docking/KTSmartDockingManager.h"

namespace {

constexpr int kOutlineOpacity = 255;
// Pixels the cursor keeps inside the outline's edge when the outline has to be brought back under
// it.
constexpr int kCursorBelowTop = 5;

}  // namespace

CKTDragFrameImpl::~CKTDragFrameImpl()
{
    // A preview tab never outlives the pane standing in for it.
    RemoveTabPreDocking();
    if (m_pDummy != nullptr) {
        if (m_pDummy->GetSafeHwnd() != nullptr) m_pDummy->DestroyWindow();
        delete m_pDummy;
    }
    DestroyOutline();
    if (m_bLocked && m_pDockManager != nullptr) m_pDockManager->LockUpdate(FALSE);
}

CSize CKTDragFrameImpl::DragSize()
{
    return CSize(KTGetDragDistance());
}

void CKTDragFrameImpl::Init(CWnd* dragged, CKTDockManager* manager)
{
    m_pDragged = dragged;
    m_pDockManager = manager;
}

// Only forgets values: it neither removes a preview tab nor releases the update lock, so
// EndDrawDragFrame has to run before it.
void CKTDragFrameImpl::ResetState()
{
    m_ptHot = CPoint(-1, -1);
    m_rectDrag.SetRectEmpty();
    m_rectExpectedDocked.SetRectEmpty();
    m_pTargetBar = nullptr;
    m_pOldTargetBar = nullptr;
    m_nPreviewTab = -1;
    m_hPreviewOwner = nullptr;
    m_bEndedWithTab = FALSE;
}

void CKTDragFrameImpl::MoveDragFrame(BOOL force)
{
    m_pOldTargetBar = nullptr;
    if (m_pDragged == nullptr || m_pDockManager == nullptr) return;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    const CSize delta = cursor - m_ptHot;
    const CSize threshold = DragSize();
    // Both axes must stay below the threshold for the move to be ignored: with 4 by 4, a delta of
    // (3, -3) does nothing and (4, 0) starts the drag. Once m_rectDrag is filled, even the
    // smallest move passes.
    if (std::abs(delta.cx) < threshold.cx && std::abs(delta.cy) < threshold.cy && m_rectDrag.IsRectEmpty() && !force)
        return;
    m_bDragStarted = TRUE;
    // EndDrawDragFrame(FALSE) gives the lock back in the middle of a drag, so a later move may
    // have to take it again.
    if (!m_bLocked) {
        m_pDockManager->LockUpdate(TRUE);
        m_bLocked = TRUE;
    }
    BOOL newOutline = m_rectDrag.IsRectEmpty();
    if (newOutline) {
        m_pDragged->GetWindowRect(m_rectDrag);
        auto* bar = dynamic_cast<CKTControlBar*>(m_pDragged);
        // A docked bar is outlined at its last floating size, which may no longer reach the press
        // point. With left 100, floating width 200 and a press at x 600, the outline 100..300
        // shifts by 495 to 595..795.
        if (bar != nullptr && bar->IsDocked()) {
            const CRect& recent = bar->RecentDockInfo().m_rectRecentFloatingRect;
            m_rectDrag.right = m_rectDrag.left + recent.Width();
            m_rectDrag.bottom = m_rectDrag.top + recent.Height();
            if (!m_rectDrag.PtInRect(m_ptHot)) m_rectDrag.OffsetRect(m_ptHot.x - m_rectDrag.left - kCursorBelowTop, 0);
        }
    }
    BOOL asTab = FALSE;
    CRect expected;
    m_pDockManager->CalcExpectedDockedRect(m_pDragged, cursor, expected, asTab, m_pTargetBar);
    // Leaving here keeps m_ptHot and m_rectDrag as they were, so the first move after the preview
    // shifts the outline by the whole distance covered meanwhile.
    if (ShowTabPreviewAt(asTab, newOutline)) return;
    m_rectDrag.OffsetRect(delta);
    m_ptHot = cursor;
    m_rectExpectedDocked = expected;
    CRect outline = m_rectExpectedDocked;
    // With no docking place the outline follows the cursor, and is recentred if the cursor fell
    // outside. A rectangle (100, 50, 300, 150) with the cursor at (400, 200) moves by (200, 145)
    // to (300, 195, 500, 295).
    if (outline.IsRectEmpty()) {
        if (!m_rectDrag.PtInRect(cursor))
            m_rectDrag.OffsetRect(cursor.x - m_rectDrag.CenterPoint().x, cursor.y - m_rectDrag.top - kCursorBelowTop);
        outline = m_rectDrag;
    }
    // The markers show no outline where nothing would dock.
    if (ActiveSmartMarkers() == nullptr || !m_rectExpectedDocked.IsRectEmpty())
        DrawDragFrame(outline, CKTSDPlaceMarkerWnd::kFrame);
}

void CKTDragFrameImpl::DrawDragFrame(const CRect& rect, int kind)
{
    // While the markers show, their manager's place marker is the outline.
    if (CKTSmartDockingManager* smart = ActiveSmartMarkers()) {
        smart->ShowPlaceMarker(rect);
        return;
    }
    if (m_pOutline != nullptr) {
        if (rect.IsRectEmpty())
            DestroyOutline();
        else
            m_pOutline->SetMarkerRect(rect, kind);
        return;
    }
    if (rect.IsRectEmpty()) return;
    m_pOutline = new CKTSDPlaceMarkerWnd(kind, CKTSDPlaceMarkerWnd::kDefaultColour, kOutlineOpacity);
    CWnd* owner = m_pDragged != nullptr ? m_pDragged : AfxGetMainWnd();
    // A failed creation leaves the pointer null, so the next move tries again.
    if (!m_pOutline->CreateMarker(rect, owner, FALSE)) {
        delete m_pOutline;
        m_pOutline = nullptr;
    }
}

void CKTDragFrameImpl::DestroyOutline()
{
    if (m_pOutline == nullptr) return;
    if (m_pOutline->GetSafeHwnd() != nullptr) m_pOutline->DestroyWindow();
    delete m_pOutline;
    m_pOutline = nullptr;
}

// With clear FALSE this is a step within a drag: the outline and lock go, but the rectangles,
// target and hot point stay for the next move.
void CKTDragFrameImpl::EndDrawDragFrame(BOOL clear)
{
    if (m_pDockManager == nullptr) return;
    if (CKTSmartDockingManager* smart = ActiveSmartMarkers()) smart->HidePlaceMarker();
    // Has to be noted before RemoveTabPreDocking sets the index back to -1. The flag then stays
    // until ResetState.
    if (HasTabPreview()) m_bEndedWithTab = TRUE;
    if (clear) {
        RemoveTabPreDocking();
        m_rectDrag.SetRectEmpty();
        m_rectExpectedDocked.SetRectEmpty();
        // The target remains readable here after the clear, until the next MoveDragFrame resets
        // it.
        m_pOldTargetBar = m_pTargetBar;
        m_pTargetBar = nullptr;
    }
    DestroyOutline();
    m_bDragStarted = FALSE;
    if (m_bLocked) {
        m_bLocked = FALSE;
        m_pDockManager->LockUpdate(FALSE);
    }
}

// ---- Tab previews -------------------------------------------------------------------------------

CKTSmartDockingManager* CKTDragFrameImpl::ActiveSmartMarkers() const
{
    CKTSmartDockingManager* smart = m_pDockManager != nullptr ? m_pDockManager->GetSmartDockingManager() : nullptr;
    return smart != nullptr && smart->IsStarted() ? smart : nullptr;
}

// The owner is kept as a handle because its pane can be destroyed during the drag; a dead handle
// gives null instead of a dangling pointer.
CKTDockingControlBar* CKTDragFrameImpl::PreviewOwner() const
{
    if (m_hPreviewOwner == nullptr || !::IsWindow(m_hPreviewOwner)) return nullptr;
    return dynamic_cast<CKTDockingControlBar*>(CWnd::FromHandlePermanent(m_hPreviewOwner));
}

BOOL CKTDragFrameImpl::IsTabRowShown(CKTBaseTabbedBar* tabbed)
{
    if (tabbed == nullptr || tabbed->GetTabWnd() == nullptr) return FALSE;
    const int visible = tabbed->GetVisibleTabCount();
    return tabbed->GetHideSingleTab() ? visible > 1 : visible > 0;
}

// On entry newOutline tells that no earlier outline needs ending; it becomes TRUE once another
// pane's preview was removed. The result is also TRUE when the right preview already shows, and
// nothing is redrawn then.
BOOL CKTDragFrameImpl::ShowTabPreviewAt(BOOL asTab, BOOL& newOutline)
{
    CKTDockingControlBar* target = m_pTargetBar;
    CKTDockingControlBar* owner = PreviewOwner();
    // A destroyed owner comes back as null and so differs from a live target, which clears its
    // stale preview as well.
    if (HasTabPreview() && (owner != target || !asTab)) {
        RemoveTabPreDocking(owner);
        newOutline = TRUE;
    }
    // A dragged bar that cannot be resized never becomes a tab.
    auto* bar = dynamic_cast<CKTControlBar*>(m_pDragged);
    if (target == nullptr || !asTab || (bar != nullptr && !bar->IsResizable())) return FALSE;
    auto* tabbed = dynamic_cast<CKTBaseTabbedBar*>(target);
    if (tabbed != nullptr && IsTabRowShown(tabbed)) {
        PlaceTabPreDocking(tabbed, newOutline);
        return TRUE;
    }
    if (!HasTabPreview()) {
        if (!newOutline) EndDrawDragFrame(FALSE);
        DrawFrameTab(target, FALSE);
        // HasTabPreview needs just a value other than -1; m_bTabOutline tells RemoveTabPreDocking
        // which kind of preview to undo.
        m_nPreviewTab = 1;
        m_hPreviewOwner = target->GetSafeHwnd();
    }
    return TRUE;
}

void CKTDragFrameImpl::DrawFrameTab(CKTDockingControlBar* pane, BOOL remove)
{
    CKTSmartDockingManager* smart = ActiveSmartMarkers();
    // Removal does not look at the pane, so null is fine when the framed pane is already gone.
    if (remove) {
        if (smart != nullptr)
            smart->HidePlaceMarker();
        else
            DestroyOutline();
        m_bTabOutline = FALSE;
        return;
    }
    if (pane == nullptr || pane->GetSafeHwnd() == nullptr) return;
    CRect rect;
    pane->GetWindowRect(rect);
    if (smart != nullptr)
        smart->ShowTabbedPlaceMarker(rect);  // what the centre marker previews too
    else
        DrawDragFrame(rect, CKTSDPlaceMarkerWnd::kTabOutline);
    m_bTabOutline = TRUE;
}

// Serves callers that already know the pane: it sets m_pTargetBar itself instead of asking the
// dock manager, and leaves an outline already showing in place.
void CKTDragFrameImpl::PlaceTabPreDocking(CKTDockingControlBar* pane)
{
    auto* tabbed = dynamic_cast<CKTBaseTabbedBar*>(pane);
    if (tabbed != nullptr && IsTabRowShown(tabbed)) {
        m_pTargetBar = tabbed;
        PlaceTabPreDocking(tabbed, TRUE);
        return;
    }
    if (HasTabPreview() || pane == nullptr) return;
    DrawFrameTab(pane, FALSE);
    m_pTargetBar = pane;
    m_hPreviewOwner = pane->GetSafeHwnd();
    m_nPreviewTab = 1;
}

BOOL CKTDragFrameImpl::EnsureDummyPane()
{
    // One dummy serves successive previews and is rebuilt only when its window is gone. Without a
    // top-level frame, dock site or main window to parent it there is no preview.
    if (m_pDummy != nullptr && m_pDummy->GetSafeHwnd() != nullptr) return TRUE;
    CWnd* parent = CWnd::FromHandle(KTGetTopLevelFrame());
    if (parent == nullptr && m_pDockManager != nullptr) parent = m_pDockManager->GetDockSite();
    if (parent == nullptr) parent = AfxGetMainWnd();
    if (parent == nullptr) return FALSE;
    delete m_pDummy;
    m_pDummy = new CKTDummyDockingControlBar;
    if (m_pDummy->CreateDummy(parent)) return TRUE;
    delete m_pDummy;
    m_pDummy = nullptr;
    return FALSE;
}

namespace {

// A window with a shape of its own (a region) keeps it.
bool HasWindowRegion(HWND window)
{
    HRGN probe = ::CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn returns ERROR for a window without a region; an empty region gives NULLREGION
    // and counts as a shape.
    const bool shaped = ::GetWindowRgn(window, probe) != ERROR;
    ::DeleteObject(probe);
    return shaped;
}

}  // namespace

// A window with its own region is left alone because RemoveTabPreDocking restores by setting a
// null region, which would lose that shape. The system owns the region once it is set, so it is
// not deleted here.
void CKTDragFrameImpl::HideDragged()
{
    // An empty shape hides it: hidden, the window would lose the mouse
    // capture that carries the drag.
    if (m_bHidDragged || m_pDragged == nullptr || m_pDragged->GetSafeHwnd() == nullptr ||
        HasWindowRegion(m_pDragged->GetSafeHwnd()))
        return;
    ::SetWindowRgn(m_pDragged->GetSafeHwnd(), ::CreateRectRgn(0, 0, 0, 0), TRUE);
    m_bHidDragged = TRUE;
}

void CKTDragFrameImpl::PlaceTabPreDocking(CKTBaseTabbedBar* tabbed, BOOL outlineIsNew)
{
    if (HasTabPreview() || tabbed == nullptr || tabbed->GetTabWnd() == nullptr) return;
    if (!outlineIsNew) EndDrawDragFrame(FALSE);
    // The preview tab is labelled as the tab the drop would add.
    CString label;
    auto* frame = dynamic_cast<CKTMiniFrameWnd*>(m_pDragged);
    // A floating frame lends the title of its first visible bar, or its own when it has none.
    CWnd* named = frame != nullptr && frame->GetFirstVisibleBar() != nullptr ? frame->GetFirstVisibleBar() : m_pDragged;
    if (named != nullptr) named->GetWindowText(label);
    if (!EnsureDummyPane()) return;
    CKTBaseTabWnd* tabs = tabbed->GetTabWnd();
    tabs->InsertTab(m_pDummy, label, -1, -1, TRUE);
    if (ActiveSmartMarkers() != nullptr) HideDragged();
    // Looked up after the insertion, because removal goes by this index.
    m_nPreviewTab = tabs->FindTabByWnd(m_pDummy);
    m_hPreviewOwner = tabbed->GetSafeHwnd();
    tabbed->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// The dummy is only hidden and taken out of the row, ready for the next preview. The fields at the
// end are reset even if the owner is gone, so a lost pane cannot leave a preview recorded.
void CKTDragFrameImpl::RemoveTabPreDocking(CKTDockingControlBar* pane)
{
    if (pane == nullptr) pane = PreviewOwner();
    if (HasTabPreview()) {
        auto* tabbed = dynamic_cast<CKTBaseTabbedBar*>(pane);
        if (tabbed != nullptr && !m_bTabOutline && m_pDummy != nullptr && m_pDummy->GetSafeHwnd() != nullptr) {
            m_pDummy->ShowWindow(SW_HIDE);
            CKTBaseTabWnd* tabs = tabbed->GetTabWnd();
            // A row that changed meanwhile keeps the tab now at that index.
            if (tabs != nullptr && tabs->GetTabWndNoWrapper(m_nPreviewTab) == m_pDummy) {
                tabs->RemoveTab(m_nPreviewTab);
                tabbed->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            }
        } else if (m_bTabOutline) {
            DrawFrameTab(pane, TRUE);
        }
    }
    // The dragged window shows again whether or not the markers still run.
    if (m_bHidDragged && m_pDragged != nullptr && m_pDragged->GetSafeHwnd() != nullptr)
        ::SetWindowRgn(m_pDragged->GetSafeHwnd(), nullptr, TRUE);
    m_bHidDragged = FALSE;
    m_nPreviewTab = -1;
    m_hPreviewOwner = nullptr;
}
