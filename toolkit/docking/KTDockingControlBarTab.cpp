// Docking a pane onto another as a tab: into the tabbed pane the target is
// or sits in, or into a new tabbed pane that takes the target's place.
#include "toolkit/docking/KTDockingControlBar.h"

#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTMultiMiniFrameWnd.h"
#include "toolkit/docking/KTSlider.h"
#include "toolkit/docking/KTTabbedControlBar.h"

namespace {

constexpr UINT kNoZorderNoActivate = SWP_NOZORDER | SWP_NOACTIVATE;
// Tabbed panes float in multi-pane frames.
constexpr DWORD kBarMultiFrame = 0x40;

}  // namespace

CKTBaseTabbedBar* CKTDockingControlBar::GetParentTabbedPane() const
{
    CWnd* parent = GetParent();
    // A tab's parent is the tab window, whose own parent is the tabbed pane, so two levels are
    // climbed. Any other parent means the pane is not in tabs.
    if (dynamic_cast<CKTBaseTabWnd*>(parent) == nullptr) return nullptr;
    return dynamic_cast<CKTBaseTabbedBar*>(parent->GetParent());
}

CKTBaseTabbedBar* CKTDockingControlBar::CreateTabbedPane()
{
    CWnd* parent = GetParent();
    if (parent == nullptr) return nullptr;
    // The new pane is created over this one's rectangle, in the parent's client coordinates. It
    // does not yet take over the slot: ReplaceInContainer does that.
    CRect rect;
    GetWindowRect(rect);
    parent->ScreenToClient(rect);
    // The class is made from its runtime class, so a pane can be given another tabbed pane class.
    // An object of an unrelated class is deleted again and the call fails.
    CObject* made = m_pTabbedControlBarRTC != nullptr ? m_pTabbedControlBarRTC->CreateObject() : nullptr;
    auto* tabbed = dynamic_cast<CKTBaseTabbedBar*>(made);
    if (tabbed == nullptr) {
        delete made;
        return nullptr;
    }
    tabbed->SetAutoDestroy(TRUE);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | GetCurrentAlignment();
    if (!tabbed->CreatePane("", parent, rect, TRUE, static_cast<UINT>(-1), style, 0x20, 0x0F)) {
        // Without a window there is nothing for DestroyWindow to act on, so the object is deleted
        // directly.
        if (tabbed->GetSafeHwnd() == nullptr) delete tabbed;
        else tabbed->DestroyWindow();
        return nullptr;
    }
    // The floating bit is carried over, so a tabbed pane made for a floating pane counts as
    // floating from the start.
    tabbed->SetBarStyle(tabbed->GetBarStyle() | kBarMultiFrame | (GetBarStyle() & kBarFloating));
    // The tabbed pane inherits the recent floating rectangle, both recent docked rectangles and
    // the alignment, so it remembers the places of the pane it stands in for.
    CKTRecentDockInfo& info = tabbed->RecentDockInfo();
    info.m_rectRecentFloatingRect = m_recentDockInfo.m_rectRecentFloatingRect;
    info.GetRecentRect(TRUE) = m_recentDockInfo.GetRecentRect(TRUE);
    info.GetRecentRect(FALSE) = m_recentDockInfo.GetRecentRect(FALSE);
    info.m_dwRecentAlignmentToFrame = m_recentDockInfo.m_dwRecentAlignmentToFrame;
    return tabbed;
}

BOOL CKTDockingControlBar::ReplaceInContainer(CKTDockingControlBar* replacement)
{
    // Puts the replacement where this pane is, in a floating frame or in a slider's group. A pane
    // in neither gets FALSE, as does a null replacement or the pane itself.
    if (replacement == nullptr || replacement == this) return FALSE;
    if (CKTMiniFrameWnd* frame = GetParentMiniFrame()) {
        // In a multi-pane frame the replacement takes this pane's slot.
        if (auto* multi = dynamic_cast<CKTMultiMiniFrameWnd*>(frame)) return multi->ReplaceControlBar(this, replacement);
        if (frame->GetControlBar() != this) return FALSE;
        // A frame for a single pane has to let go of the old one before it is given the new one.
        frame->RemoveControlBar(this, FALSE, TRUE);
        frame->AddControlBar(replacement);
        return TRUE;
    }
    CKTSlider* slider = GetDefaultSlider();
    if (slider == nullptr || !slider->ReplaceControlBar(this, replacement)) return FALSE;
    // Cleared only after a successful swap: this pane is no longer in that slider's group, while
    // after a failure it still is.
    m_hDefaultSlider = nullptr;
    return TRUE;
}

CKTDockingControlBar* CKTDockingControlBar::DockAsTab(CKTDockingControlBar* target, int, BOOL show,
                                                      CKTBaseTabbedBar** tabbedPane)
{
    // Refusals leave the caller's pointer null. It is filled in once a tabbed pane is settled on,
    // before the tab is added, so it can be set even when the result is null.
    if (tabbedPane != nullptr) *tabbedPane = nullptr;
    if (target == nullptr || target == this || target->GetSafeHwnd() == nullptr || !CanBeTabbed() ||
        !target->CanBeTabbed())
        return nullptr;
    auto* tabbed = dynamic_cast<CKTBaseTabbedBar*>(target);
    if (tabbed == nullptr) tabbed = target->GetParentTabbedPane();
    // A pane inside tabs takes others through its tabbed pane.
    const CKTDockingControlBar* acceptor = tabbed != nullptr ? tabbed : target;
    // tabbed equals this when a tabbed pane is dropped on one of its own tabs; going on would put
    // the pane inside itself.
    if (tabbed == this || !acceptor->CanAcceptBar(this)) return nullptr;
    // Already a tab there. The null test matters: a pane outside tabs and a target without tabs
    // both give null, and that must not count as the same tabbed pane.
    if (GetParentTabbedPane() != nullptr && GetParentTabbedPane() == tabbed) return nullptr;
    CKTBaseTabbedBar* created = nullptr;
    CRect kept;
    if (tabbed == nullptr) {
        // Must come before CreateTabbedPane, which copies this information into the new pane.
        target->StoreRecentDockInfo();
        CWnd* parent = target->GetParent();
        // Measured while the target still holds its place. The new tabbed pane is put back on this
        // rectangle at the end, whatever the swap and the added tabs did to its size.
        target->GetWindowRect(kept);
        if (parent != nullptr) parent->ScreenToClient(kept);
        created = target->CreateTabbedPane();
        if (created == nullptr) return nullptr;
        // On failure the new pane is destroyed, and the pane being docked has not been touched
        // yet.
        if (!target->ReplaceInContainer(created)) {
            created->DestroyWindow();
            return nullptr;
        }
        // The new pane takes the target's permitted and current sides, then the target itself as
        // its first tab. The pane being docked follows as the second.
        created->EnableDocking(target->GetEnabledAlignment());
        created->SetBarAlignment(target->GetCurrentAlignment());
        created->AddTab(target, TRUE, TRUE, TRUE);
        tabbed = created;
    }
    if (tabbedPane != nullptr) *tabbedPane = tabbed;
    // This pane leaves its place: its group's slot or its floating frame.
    if (CKTSlider* previous = GetDefaultSlider()) previous->RemoveControlBar(this);
    // The old group must not be found again through this handle once the pane is a tab.
    m_hDefaultSlider = nullptr;
    if (CKTMiniFrameWnd* frame = GetParentMiniFrame()) {
        // The pin state belongs to the frame, so it is read before the pane leaves it.
        m_nPinState = frame->IsPinned();
        frame->RemoveControlBar(this, FALSE, FALSE);
    }
    // A tab leaves its tabbed pane for the dock site first: a tabbed pane
    // its last tab leaves may go, and must not take this pane with it.
    if (!LeaveTabbedPane()) {
        // Fallback for a pane that LeaveTabbedPane did not move out: its old tabbed pane removes
        // it directly.
        if (CKTBaseTabbedBar* old = GetParentTabbedPane()) old->RemovePane(this);
    }
    // Inside the tabs the pane neither floats nor shows a caption of its own.
    m_dwStyle &= ~kBarFloating;
    EnableCaption(FALSE);
    const BOOL added = tabbed->AddTab(this, TRUE, show, TRUE);
    if (created != nullptr) created->SetWindowPos(nullptr, kept.left, kept.top, kept.Width(), kept.Height(),
                                                  kNoZorderNoActivate);
    // Runs last, so the layout pass sees the vacated place and the new tab together.
    if (CKTDockManager* manager = DockSiteManager()) manager->AdjustDockingLayout();
    return added ? this : nullptr;
}

BOOL CKTDockingControlBar::IsTabDropPoint(CPoint screenPoint)
{
    if (GetSafeHwnd() == nullptr) return FALSE;
    // The caption of a pane accepts a tab drop, and for a tabbed pane so does either tab strip.
    // The strips are compared with the point unconverted, so both must be in screen coordinates.
    if (GetCaptionHeight() > 0 && HitTestPane(screenPoint, TRUE) == kPaneHitCaption) return TRUE;
    auto* tabbed = dynamic_cast<CKTTabbedControlBar*>(this);
    if (tabbed == nullptr) return FALSE;
    CRect top, bottom;
    tabbed->GetTabAreaRects(top, bottom);
    return top.PtInRect(screenPoint) || bottom.PtInRect(screenPoint);
}

void CKTDockingControlBar::RecordRecentTabs(CKTBaseTabbedBar* tabbed)
{
    // Window handles are kept, not pointers, because either pane may be destroyed before
    // DockToRecentTabs uses them. A null argument clears both. The partner is the first other
    // docking pane among the tabs.
    m_hRecentTabbedPane = tabbed != nullptr ? tabbed->GetSafeHwnd() : nullptr;
    m_hRecentTabPartner = nullptr;
    for (int tab = 0; tabbed != nullptr && tab < tabbed->GetTabCount(); ++tab) {
        CWnd* window = tabbed->GetTab(tab);
        if (window != this && dynamic_cast<CKTDockingControlBar*>(window) != nullptr) {
            m_hRecentTabPartner = window->GetSafeHwnd();
            return;
        }
    }
}

BOOL CKTDockingControlBar::DockToRecentTabs()
{
    // The tabbed pane is tried first, then the partner, which may meanwhile stand alone or sit in
    // other tabs.
    for (HWND handle : {m_hRecentTabbedPane, m_hRecentTabPartner}) {
        // FromHandlePermanent makes no temporary object, so the handle of a destroyed window gives
        // null here.
        auto* target = dynamic_cast<CKTDockingControlBar*>(CWnd::FromHandlePermanent(handle));
        // A hidden tabbed pane is one that gave its last tab back.
        if (handle == nullptr || !::IsWindow(handle) || target == nullptr || !target->IsWindowVisible()) continue;
        if (DockAsTab(target, kDockDoubleClick, TRUE) != nullptr) {
            // Used up by the success. If both attempts fail, the handles stay for another try.
            m_hRecentTabbedPane = m_hRecentTabPartner = nullptr;
            return TRUE;
        }
    }
    return FALSE;
}
