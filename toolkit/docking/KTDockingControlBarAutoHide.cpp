// The docking pane's auto-hide: leaving its place for a strip button and
// sliding out over the client area and back in on timers.
#include <algorithm>
#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/controls/KTInplaceToolTipCtrl.h"
#include "toolkit/core/KTDockingQueries.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTAutoHideButton.h"
#include "toolkit/docking/KTAutoHideDockBar.h"
#include "toolkit/docking/KTAutoHideToolBar.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTSlider.h"

// Takes a docked pane out of the layout, gives it a slider of its own and ties both to a strip;
// leaving undoes those ties before the pane is docked again. Slide sets up a movement and starts a
// timer, and OnTimer then calls SlideStep on each tick until IsSlideFinished agrees or nothing
// moves. A finished slide-out starts a second timer that polls CheckAutoHideCondition, which
// starts the slide back in. The sliding code works only while m_bAutoHideMode is set, and the
// slider and strip are looked up again from their stored handles on each use, because either may
// vanish between two ticks.
int CKTDockingControlBar::s_slideSteps = 12;
// In milliseconds. Windows raises a shorter period than 10 ms to 10 ms, so a slide of 12 steps
// lasts at least about 120 ms.
UINT CKTDockingControlBar::s_slideTimerPeriod = 1;
// In milliseconds. The pane is polled, not told when the cursor leaves, so it may stay out for up
// to about this long afterwards.
UINT CKTDockingControlBar::s_autoHideCheckPeriod = 700;
// When set, an animated slide covers the whole distance in one step, yet still on a timer tick, so
// OnTimer finishes it as usual.
BOOL CKTDockingControlBar::s_disableAnimation = FALSE;
int CKTDockingControlBar::s_defaultSlideMode = 1;

namespace {

constexpr UINT_PTR kSlideInTimer = 1;
constexpr UINT_PTR kSlideOutTimer = 2;
constexpr UINT_PTR kAutoHideCheckTimer = 3;
constexpr UINT kPlaceFlags = SWP_NOZORDER | SWP_NOACTIVATE;
constexpr UINT kRaiseInPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
// Move mode shifts the pane at its full size past the strip's edge; resize mode keeps the pane's
// outer edge at the strip and changes its width or height.
constexpr int kSlideMove = 1;
constexpr int kSlideResize = 2;

CRect RectIn(const CWnd& window, const CWnd* in)
{
    CRect rect;
    window.GetWindowRect(rect);
    if (in != nullptr) in->ScreenToClient(rect);
    return rect;
}

// Taking its last pane may make a slider destroy itself, so only a slider
// whose window still stands is destroyed here.
void DetachAndDestroySlider(CKTSlider* slider, CKTDockingControlBar* pane)
{
    // Read before RemoveControlBar, since the slider object may be gone after that call. The check
    // below only compares the pointer with the one mapped to this handle and does not go through
    // it unless they match.
    const HWND window = slider->GetSafeHwnd();
    slider->RemoveControlBar(pane);
    if (window != nullptr && CWnd::FromHandlePermanent(window) == slider) slider->DestroyWindow();
}

}  // namespace

CKTAutoHideToolBar* CKTDockingControlBar::GetAutoHideToolBar() const
{
    // The strip is held by window handle, so one that was destroyed yields nullptr here instead of
    // a dangling pointer. The cast also turns down a handle that now belongs to another kind of
    // window.
    if (m_hAutoHideBar == nullptr || !::IsWindow(m_hAutoHideBar)) return nullptr;
    return dynamic_cast<CKTAutoHideToolBar*>(CWnd::FromHandlePermanent(m_hAutoHideBar));
}

void CKTDockingControlBar::OnIconChangedInAutoHide(BOOL sizeChanged)
{
    CKTAutoHideToolBar* bar = GetAutoHideToolBar();
    if (bar == nullptr || (bar->GetStyle() & WS_VISIBLE) == 0) return;
    // A new icon size changes the button's extent, so the strip row is laid out again before the
    // repaint; an icon of the same size needs the repaint alone.
    if (sizeChanged) {
        if (CKTAutoHideDockBar* strip = bar->GetAutoHideDockBar()) {
            strip->RepositionBars(CRect());
            strip->AdjustDockingLayout();
        }
    }
    bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CKTDockingControlBar::SetAutoHideParents(CKTAutoHideToolBar* bar, CKTAutoHideButton* button)
{
    // Null for both arguments is how LeaveAutoHideStrip cuts the tie. The button is a plain
    // pointer, so it has to be cleared together with the strip.
    m_hAutoHideBar = bar != nullptr ? bar->GetSafeHwnd() : nullptr;
    m_pAutoHideButton = button;
}

BOOL CKTDockingControlBar::IsSiteRightToLeft() const
{
    CFrameWnd* site = GetDockSite();
    return site != nullptr && site->GetSafeHwnd() != nullptr && (site->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
}

CKTSlider* CKTDockingControlBar::CreateDefaultSlider(DWORD alignment)
{
    // At the pane's inner edge, in the dock site (where a floating pane goes).
    CWnd* site = GetParentMiniFrame() != nullptr ? GetDockSite() : GetParent();
    if (site == nullptr) return nullptr;
    const CRect rect = RectIn(*this, site);
    const int w = CKTSlider::DefaultWidth;
    CRect strip = rect;
    // The strip of width w lies just outside the pane on the side facing the client area: a left
    // pane spanning 0 to 200 gets its slider from 200 to 200 + w, a right pane gets it ending at
    // its left edge. No side, or several at once, is refused before anything is allocated.
    switch (alignment & kBarAlignAny) {
    case kBarAlignLeft: strip.left = rect.right; strip.right = rect.right + w; break;
    case kBarAlignTop: strip.top = rect.bottom; strip.bottom = rect.bottom + w; break;
    case kBarAlignRight: strip.right = rect.left; strip.left = rect.left - w; break;
    case kBarAlignBottom: strip.bottom = rect.top; strip.top = rect.top - w; break;
    default: return nullptr;
    }
    auto* slider = new CKTSlider(TRUE, site);
    slider->SetBarAlignment(alignment & kBarAlignAny);
    const DWORD style = (alignment & kBarAlignHorizontal) != 0 ? CKTSlider::kHorizontal : CKTSlider::kVertical;
    // A group's slider has no control id of its own (-1): ids drawn from the
    // inner sliders' counter would in time meet the ids of the panes.
    if (!slider->Create(style | WS_VISIBLE, strip, site, static_cast<UINT>(-1))) {
        // A failed Create may or may not leave a window behind. Without one the object is simply
        // deleted; with one it is taken down through DestroyWindow.
        if (slider->GetSafeHwnd() == nullptr)
            delete slider;
        else
            slider->DestroyWindow();
        return nullptr;
    }
    return slider;
}

// ---- Into and out of auto-hide ------------------------------------------------------------

CKTAutoHideToolBar* CKTDockingControlBar::SetAutoHideMode(BOOL enable, DWORD alignment, CKTAutoHideToolBar* bar,
                                                          BOOL animate)
{
    if ((enable != FALSE) == (m_bAutoHideMode != FALSE)) return bar;
    if (!enable) {
        CKTAutoHideToolBar* strip = GetAutoHideToolBar();
        CKTAutoHideDockBar* dockBar = strip != nullptr ? strip->GetAutoHideDockBar() : nullptr;
        // Leaving goes through the strip's dock bar while there is one; a pane whose strip is
        // already gone restores itself at its recent place.
        if (dockBar != nullptr)
            dockBar->UnSetAutoHideMode(strip);
        else
            UnSetAutoHideMode(nullptr);
        return bar;
    }
    CKTDockManager* manager = DockSiteManager();
    CFrameWnd* site = GetDockSite();
    const DWORD side = alignment & kBarAlignAny;
    // Only a docked pane at a side that has a strip goes: anything else
    // changes nothing.
    if (manager == nullptr || site == nullptr || !IsSingleAlignment(side) || GetParentMiniFrame() != nullptr ||
        manager->FindAutoHideDockBar(side) == nullptr)
        return nullptr;
    // One tab of a tabbed pane leaves the group first, else it would stay
    // there as a tab, drawn where it was; restored, it goes back among the
    // tabs. The last tab takes the tabbed pane with it.
    CKTBaseTabbedBar* group = nullptr;
    if (CKTBaseTabbedBar* tabbed = GetParentTabbedBar()) {
        CKTBaseTabWnd* tabs = GetParentTabWnd();
        if (tabs->GetTabsNum() < 2) return tabbed->SetAutoHideMode(enable, alignment, bar, animate);
        group = tabbed;
        CRect size;
        GetWindowRect(size);
        // As a tab the pane has its size from the tab window, so that size is measured first and
        // carried over, at least 1 by 1. The slider made below is placed from this rectangle.
        LeaveTabsForSite(*tabs, site, side, CSize(std::max(size.Width(), 1), std::max(size.Height(), 1)), TRUE);
        tabbed->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    }
    // The pane's own slider comes first: when it cannot be made the pane
    // stays where it is, not auto-hidden.
    CKTSlider* slider = CreateDefaultSlider(side);
    if (slider == nullptr) {
        if (group != nullptr) {
            RecordRecentTabs(group);
            DockToRecentTabs();
        }
        return nullptr;
    }
    m_bAutoHideMode = TRUE;
    // Measured while the pane still stands in the layout; this is the area of the frame that is
    // repainted once the pane has left it.
    const CRect before = RectIn(*this, site);
    // The place must be recorded before RemoveFromDockBar, because DockToRecentPlace relies on it
    // both in the failure path below and when auto-hide ends.
    StoreRecentDockInfo();
    if (group != nullptr) {
        // Its place is the group's.
        static_cast<CKTDockingControlBar*>(group)->StoreRecentDockInfo();
        TakeRecentPlaceOf(*group);
        // Comes after TakeRecentPlaceOf, which clears the recorded tab handles.
        RecordRecentTabs(group);
    }
    RemoveFromDockBar();
    manager->AdjustDockingLayout();
    slider->SetAutoHideMode(TRUE);
    slider->AddControlBar(this);
    SetDefaultSlider(slider);
    SetBarAlignment(side);
    CKTAutoHideToolBar* strip = manager->AutoHideBar(this, bar);
    // Without a strip the pane could not be called back, so the steps are reversed: the manager
    // drops the slider before it is destroyed, the pane forgets its handle, and the mode flag is
    // cleared before the pane is docked again.
    if (strip == nullptr) {
        manager->RemoveAutoHideSlider(slider);
        m_hDefaultSlider = nullptr;
        DetachAndDestroySlider(slider, this);
        m_bAutoHideMode = FALSE;
        DockToRecentPlace();
        return nullptr;
    }
    if ((GetStyle() & WS_VISIBLE) != 0) {
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        slider->RedrawWindow(nullptr, nullptr,
                             RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        site->RedrawWindow(before, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    } else {
        // A hidden pane is shown first so that the slide starts from a visible window; without
        // animation, Slide hides it again in the same call.
        ShowWindow(SW_SHOWNOACTIVATE);
    }
    if (animate) {
        Slide(FALSE, TRUE);
        // The pane is about to be hidden, so the keyboard focus is moved to the frame and does not
        // stay in a window that disappears.
        site->SetFocus();
    } else {
        Slide(FALSE, FALSE);
    }
    // Neither moves nor resizes; SWP_FRAMECHANGED makes Windows work out the non-client area again
    // for the new state.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return strip;
}

// Cuts the pane loose from timers, strip, manager and slider but docks it nowhere; the caller has
// to give it a place. Timers and slide state are reset even when the pane is not in auto-hide.
void CKTDockingControlBar::LeaveAutoHideStrip()
{
    if (GetSafeHwnd() != nullptr) {
        if (m_nAutoHideConditionTimer != 0) KillTimer(m_nAutoHideConditionTimer);
        if (m_nSlideTimer != 0) KillTimer(m_nSlideTimer);
    }
    m_nAutoHideConditionTimer = 0;
    m_nSlideTimer = 0;
    m_bSliding = FALSE;
    m_nSlideSteps = 0;
    if (!m_bAutoHideMode) return;
    // Cleared ahead of the teardown, so a slide step or condition check that runs from here on
    // gives up at once.
    m_bAutoHideMode = FALSE;
    CKTSlider* slider = GetDefaultSlider();
    if (CKTDockManager* manager = DockSiteManager()) manager->RemoveAutoHideSlider(slider);
    if (CKTAutoHideToolBar* strip = GetAutoHideToolBar()) strip->RemoveAutoHideWindow(this);
    // Only after RemoveAutoHideWindow, since GetAutoHideToolBar finds the strip through the handle
    // cleared here.
    SetAutoHideParents(nullptr, nullptr);
    if (slider != nullptr) {
        m_hDefaultSlider = nullptr;
        DetachAndDestroySlider(slider, this);
    }
}

void CKTDockingControlBar::UnSetAutoHideMode(CKTDockingControlBar* target)
{
    // The button's visibility stands for the pane's own while it is auto-hidden. It is read before
    // LeaveAutoHideStrip drops the button, and a pane whose button was hidden comes back hidden.
    BOOL buttonVisible = TRUE;
    if (CKTAutoHideToolBar* strip = GetAutoHideToolBar()) {
        if (CKTAutoHideButton* button = strip->ButtonByPane(this)) buttonVisible = button->IsVisible();
    }
    LeaveAutoHideStrip();
    if (target != nullptr && target != this && target->GetSafeHwnd() != nullptr) {
        // The recent place is the fallback when the pane cannot become a tab of the target. If
        // that fails too, the pane is left unshown and the layout untouched.
        if (DockAsTab(target, kDockShow, buttonVisible) == nullptr && !DockToRecentPlace()) return;
    } else if (!DockToRecentPlace()) {
        return;
    }
    ShowBar(buttonVisible, FALSE, buttonVisible);
    AdjustDockingLayout();
}

void CKTDockingControlBar::OnAutoHideCommand()
{
    CKTSlider* slider = GetDefaultSlider();
    // The slider supplies the side, so a pane without one cannot be toggled from here.
    if (!CanAutoHide() || slider == nullptr) return;
    SetAutoHideMode(!m_bAutoHideMode, slider->GetCurrentAlignment(), nullptr, TRUE);
}

void CKTDockingControlBar::OnPinButton()
{
    CKTSlider* slider = GetDefaultSlider();
    CKTDockManager* manager = DockSiteManager();
    if (slider == nullptr || manager == nullptr) return;
    // The high bit of GetKeyState means the key is down. Ctrl switches the whole group; without it
    // only this pane is switched, and only at a side where the manager allows auto-hide.
    if ((::GetKeyState(VK_CONTROL) & 0x8000) != 0 && m_bEnableGroupAutoHide) {
        ToggleGroupAutoHide();
        return;
    }
    if ((manager->GetEnabledAutoHideSides() & slider->GetCurrentAlignment()) != 0) OnAutoHideCommand();
}

void CKTDockingControlBar::ToggleGroupAutoHide()
{
    if (m_bAutoHideMode) {
        CKTAutoHideToolBar* strip = GetAutoHideToolBar();
        if (CKTAutoHideDockBar* dockBar = strip != nullptr ? strip->GetAutoHideDockBar() : nullptr)
            dockBar->UnSetAutoHideMode(nullptr);
        return;
    }
    CKTSlider* slider = GetDefaultSlider();
    CKTBarContainerManager* group = slider != nullptr ? slider->GetContainerManager() : nullptr;
    if (group == nullptr) return;
    const DWORD side = slider->GetCurrentAlignment();
    // Handles are collected first because each pane that goes leaves the container, which changes
    // the list and may end the slider and the container with it. The loop then looks every pane up
    // afresh and skips those that are gone or may not hide.
    std::vector<HWND> panes;
    for (CKTDockingControlBar* pane : group->Panes()) panes.push_back(pane->GetSafeHwnd());
    for (HWND window : panes) {
        auto* pane = dynamic_cast<CKTDockingControlBar*>(CWnd::FromHandlePermanent(window));
        if (pane == nullptr || !::IsWindow(window) || !pane->IsGroupAutoHideAllowed() || !pane->CanAutoHide())
            continue;
        pane->SetAutoHideMode(TRUE, side, nullptr, FALSE);
    }
}

void CKTDockingControlBar::TakeRecentPlaceOf(const CKTDockingControlBar& other)
{
    m_recentDockInfo.Copy(other.m_recentDockInfo);
    m_hRecentNeighbour = other.m_hRecentNeighbour;
    m_dwRecentNeighbourSide = other.m_dwRecentNeighbourSide;
    // Only the place in the dock layout is taken over; tab handles recorded earlier would point to
    // some other group.
    m_hRecentTabbedPane = nullptr;
    m_hRecentTabPartner = nullptr;
}

// Turns a tab into a direct child of the site: the tab goes first, then parent and owner change,
// and the old side and floating bits give way to the one new side. The pane ends at the site's
// origin with the given size, since the final SetWindowPos does move it.
void CKTDockingControlBar::LeaveTabsForSite(CKTBaseTabWnd& tabs, CWnd* site, DWORD side, CSize size, BOOL recalcTabs)
{
    tabs.RemoveTab(tabs.FindTabByWnd(this), recalcTabs);
    CWnd* oldParent = GetParent();
    SetParent(site);
    SetOwner(site);
    SetBarStyle((GetBarStyle() & ~(kBarAlignAny | kBarFloating)) | side);
    OnAfterChangeParent(oldParent);
    EnableCaption(TRUE);
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKTDockingControlBar::ShowAutoHidden(BOOL show, BOOL delay)
{
    if (CKTAutoHideToolBar* strip = GetAutoHideToolBar()) strip->ShowAutoHideWindow(this, show, delay);
    // Hiding does not wait for an animation: Slide without it tucks the pane away and hides it in
    // this call.
    if (!show && (GetStyle() & WS_VISIBLE) != 0) Slide(FALSE, FALSE);
}

// ---- Sliding -------------------------------------------------------------------------------

BOOL CKTDockingControlBar::SetSlideMode(int mode)
{
    // Refused during a slide, because the step and the recorded full size were worked out for the
    // mode the slide began in.
    if ((mode != kSlideMove && mode != kSlideResize) || m_bSliding) return FALSE;
    m_nSlideMode = mode;
    return TRUE;
}

// With animate set, prepares the step size and z-order and leaves the movement to OnTimer. Without
// it, the pane and slider are hidden before the call returns, whatever out says.
void CKTDockingControlBar::Slide(BOOL out, BOOL animate)
{
    if (!m_bAutoHideMode || GetSafeHwnd() == nullptr) return;
    // Kept from before the reset, because a slide-out turned back halfway has only part of its
    // size. A pane 200 wide caught at 80 would otherwise record 80 as its full width.
    const BOOL wasSliding = m_bSliding;
    // Both timers stop here, so a new slide replaces a running one and the condition check cannot
    // interfere with it.
    if (m_nSlideTimer != 0) KillTimer(m_nSlideTimer);
    m_nSlideTimer = 0;
    if (m_nAutoHideConditionTimer != 0) KillTimer(m_nAutoHideConditionTimer);
    m_nAutoHideConditionTimer = 0;
    CKTSlider* slider = GetDefaultSlider();
    CKTDockManager* manager = DockSiteManager();
    CRect rect;
    GetWindowRect(rect);
    const BOOL acrossRows = (GetCurrentAlignment() & kBarAlignHorizontal) != 0;
    const BOOL resize = m_nSlideMode == kSlideResize;
    // Resize mode: a slide-in that starts afresh records the full size it
    // grows back to.
    if (resize && !out && !wasSliding && (acrossRows ? rect.Height() : rect.Width()) > 0)
        m_rectSlideCreation = RectIn(*this, GetParent());
    // Out from hidden, it grows from the strip's edge.
    if (resize && out && (GetStyle() & WS_VISIBLE) == 0 && manager != nullptr && slider != nullptr) {
        // Alignment comes before the size is recorded and the pane collapsed, so it works on the
        // pane's full rectangle.
        manager->AlignAutoHideBar(slider, FALSE);
        if (m_rectSlideCreation.IsRectEmpty()) m_rectSlideCreation = RectIn(*this, GetParent());
        CollapseAtStrip();
    }
    // In resize mode the pane may be collapsed to nothing by now, so the recorded full size sets
    // the distance and not the current one.
    const CRect& measured = resize ? m_rectSlideCreation : rect;
    const int extent = acrossRows ? measured.Height() : measured.Width();
    const BOOL stepAll = !animate || s_disableAnimation || globalData.bRemoteSession;
    if (stepAll) m_nSlideStep = std::max(1, extent);
    if (!animate) {
        m_bSliding = FALSE;
        SlideStep(FALSE);
        ShowWindow(SW_HIDE);
        if (slider != nullptr) slider->ShowWindow(SW_HIDE);
        return;
    }
    if (out && manager != nullptr && slider != nullptr) {
        manager->HideAutoHideBars(this, FALSE);
        // In resize mode a hidden pane was aligned above; doing it here would act on the rectangle
        // that CollapseAtStrip has just set.
        if (!resize) manager->AlignAutoHideBar(slider, FALSE);
    }
    if (out) {
        ShowWindow(SW_SHOWNOACTIVATE);
        if (slider != nullptr) slider->ShowWindow(SW_SHOWNOACTIVATE);
    }
    // The pane goes up first and the slider after it, which puts the slider above. In move mode
    // the bars follow last, since the pane passes across the strip's area; in resize mode it does
    // not reach into it.
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, kRaiseInPlace);
    if (slider != nullptr) slider->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, kRaiseInPlace);
    if (manager != nullptr && !resize) manager->BringBarsToTop();
    // The timer id carries the direction, which OnTimer reads back.
    m_nSlideTimer = SetTimer(out ? kSlideOutTimer : kSlideInTimer, s_slideTimerPeriod, nullptr);
    // An extent of 200 in 12 steps gives 16 a tick: 192 after twelve ticks, with the last 8 left
    // to a thirteenth. The lower bound of 1 keeps an extent below 12 from giving a step of 0,
    // which would end the slide at once.
    if (!stepAll) m_nSlideStep = std::max(1, extent / std::max(1, s_slideSteps));
    m_nSlideSteps = 0;
    m_bSliding = TRUE;
    m_bSlidingIn = !out;
}

// Gives the strip's rectangle in the client coordinates of the given window, or in screen
// coordinates and never mirrored when that is null. FALSE means the strip is gone, and callers
// then give up or treat the slide as finished.
BOOL CKTDockingControlBar::StripDockBarRect(CRect& rect, const CWnd* in) const
{
    CKTAutoHideToolBar* strip = GetAutoHideToolBar();
    CKTAutoHideDockBar* dockBar = strip != nullptr ? strip->GetAutoHideDockBar() : nullptr;
    if (dockBar == nullptr) return FALSE;
    rect = RectIn(*dockBar, in);
    const DWORD side = GetCurrentAlignment();
    if (in == nullptr || !IsSiteRightToLeft() || (side != kBarAlignLeft && side != kBarAlignRight)) return TRUE;
    // A mirrored frame slides its side panes on the mirrored side: the strip
    // counts where the mirroring puts it, so a pane comes out into the frame.
    CRect client;
    in->GetClientRect(client);
    // With a client area from 0 to 1000, a strip at 0 to 25 becomes 975 to 1000.
    rect = CRect(client.right - (rect.right - client.left), rect.top, client.right - (rect.left - client.left), rect.bottom);
    return TRUE;
}

// Out means away from the strip. With a step of 16, a left pane moves +16 going out and -16 going
// in; in a mirrored frame both signs turn round. Top and bottom panes are unaffected by mirroring.
void CKTDockingControlBar::SlideOffsetRect(CRect& rect, int step, BOOL out) const
{
    const int sign = out ? 1 : -1;
    const int mirror = IsSiteRightToLeft() ? -1 : 1;
    switch (GetCurrentAlignment()) {
    case kBarAlignLeft: rect.OffsetRect(sign * step * mirror, 0); break;
    case kBarAlignRight: rect.OffsetRect(-sign * step * mirror, 0); break;
    case kBarAlignTop: rect.OffsetRect(0, sign * step); break;
    case kBarAlignBottom: rect.OffsetRect(0, -sign * step); break;
    default: break;
    }
}

// The side as StripDockBarRect reports it: left and right swap in a mirrored frame. Comparisons
// with that rectangle must use this side and not the pane's alignment.
DWORD CKTDockingControlBar::SlideSide() const
{
    const DWORD side = GetCurrentAlignment();
    if (IsSiteRightToLeft() && (side == kBarAlignLeft || side == kBarAlignRight))
        return side == kBarAlignLeft ? kBarAlignRight : kBarAlignLeft;
    return side;
}

// Whole steps seldom add up to the exact distance. With the strip ending at 25 and the pane's left
// edge at 33, both pane and slider go back by 8, so the pane rests on the strip's edge and the
// slider stays beside it.
void CKTDockingControlBar::SlideOvershoot(CRect& pane, CRect& slider) const
{
    CRect strip;
    if (!StripDockBarRect(strip, GetParent())) return;
    CSize back(0, 0);
    switch (SlideSide()) {
    case kBarAlignLeft: if (pane.left > strip.right) back.cx = strip.right - pane.left; break;
    case kBarAlignRight: if (pane.right < strip.left) back.cx = strip.left - pane.right; break;
    case kBarAlignTop: if (pane.top > strip.bottom) back.cy = strip.bottom - pane.top; break;
    case kBarAlignBottom: if (pane.bottom < strip.top) back.cy = strip.top - pane.bottom; break;
    default: break;
    }
    pane.OffsetRect(back);
    slider.OffsetRect(back);
}

void CKTDockingControlBar::SlideResizeStep(CRect& pane, CRect& slider, BOOL out) const
{
    const BOOL acrossRows = (GetCurrentAlignment() & kBarAlignHorizontal) != 0;
    const int full = acrossRows ? m_rectSlideCreation.Height() : m_rectSlideCreation.Width();
    const int now = acrossRows ? pane.Height() : pane.Width();
    // Never past the outer edge, never beyond the full size.
    const int delta = out ? std::clamp(full - now, 0, m_nSlideStep) : -std::clamp(now, 0, m_nSlideStep);
    switch (SlideSide()) {
    // Only the edge away from the strip moves, and the slider travels with it by the same amount.
    case kBarAlignLeft: pane.right += delta; slider.OffsetRect(delta, 0); break;
    case kBarAlignRight: pane.left -= delta; slider.OffsetRect(-delta, 0); break;
    case kBarAlignTop: pane.bottom += delta; slider.OffsetRect(0, delta); break;
    case kBarAlignBottom: pane.top -= delta; slider.OffsetRect(0, -delta); break;
    default: break;
    }
}

// Gives the pane zero thickness at the strip's inner edge and puts the slider right against it, so
// the first resize step grows from there. Without a slider, parent or strip everything stays as it
// is.
void CKTDockingControlBar::CollapseAtStrip()
{
    CKTSlider* slider = GetDefaultSlider();
    CWnd* parent = GetParent();
    CRect strip;
    if (slider == nullptr || parent == nullptr || !StripDockBarRect(strip, parent)) return;
    CRect pane = RectIn(*this, parent);
    CRect bar = RectIn(*slider, parent);
    switch (SlideSide()) {
    case kBarAlignLeft:
        pane.left = pane.right = strip.right;
        bar.OffsetRect(pane.right - bar.left, 0);
        break;
    case kBarAlignRight:
        pane.left = pane.right = strip.left;
        bar.OffsetRect(pane.left - bar.right, 0);
        break;
    case kBarAlignTop:
        pane.top = pane.bottom = strip.bottom;
        bar.OffsetRect(0, pane.bottom - bar.top);
        break;
    case kBarAlignBottom:
        pane.top = pane.bottom = strip.top;
        bar.OffsetRect(0, pane.top - bar.bottom);
        break;
    default: return;
    }
    SetWindowPos(nullptr, pane.left, pane.top, pane.Width(), pane.Height(), kPlaceFlags);
    slider->SetWindowPos(nullptr, bar.left, bar.top, bar.Width(), bar.Height(), kPlaceFlags);
}

// Moves pane and slider by one step. FALSE means that nothing moved, because a participant is
// missing or no distance is left, and tells OnTimer to end the slide.
BOOL CKTDockingControlBar::SlideStep(BOOL out)
{
    CKTSlider* slider = GetDefaultSlider();
    CWnd* parent = GetParent();
    CRect strip;
    if (!m_bAutoHideMode || slider == nullptr || parent == nullptr || !StripDockBarRect(strip, parent))
        return FALSE;
    ++m_nSlideSteps;
    CRect pane = RectIn(*this, parent);
    CRect bar = RectIn(*slider, parent);
    const CRect old = pane;
    if (m_nSlideMode == kSlideResize) {
        SlideResizeStep(pane, bar, out);
    } else {
        SlideOffsetRect(pane, m_nSlideStep, out);
        SlideOffsetRect(bar, m_nSlideStep, out);
        // Only the way out needs an exact end. Going in, the pane may pass the strip's edge by
        // part of a step, as it is hidden right after.
        if (out) SlideOvershoot(pane, bar);
    }
    // In resize mode the step shrinks to 0 at either end; without this test the timer would go on
    // ticking with nothing to do.
    if (pane == old) return FALSE;
    SetWindowPos(nullptr, pane.left, pane.top, pane.Width(), pane.Height(), kPlaceFlags);
    slider->SetWindowPos(nullptr, bar.left, bar.top, bar.Width(), bar.Height(), kPlaceFlags);
    return TRUE;
}

// A lost strip or site counts as finished, so the slide is not kept waiting for an end it cannot
// reach.
BOOL CKTDockingControlBar::IsSlideFinished(BOOL out) const
{
    CFrameWnd* site = GetDockSite();
    CRect strip;
    if (!m_bAutoHideMode || site == nullptr || !StripDockBarRect(strip, site)) return TRUE;
    const CRect pane = RectIn(*this, site);
    if (m_nSlideMode == kSlideResize) {
        const BOOL acrossRows = (GetCurrentAlignment() & kBarAlignHorizontal) != 0;
        const int now = acrossRows ? pane.Height() : pane.Width();
        const int full = acrossRows ? m_rectSlideCreation.Height() : m_rectSlideCreation.Width();
        return out ? now >= full : now <= 0;
    }
    switch (SlideSide()) {
    // With the strip's right edge at 25, the pane is out once its left edge reaches 25 and in once
    // its right edge is back at 25 or less. The other sides follow the same pattern.
    case kBarAlignLeft: return out ? pane.left >= strip.right : pane.right <= strip.right;
    case kBarAlignRight: return out ? pane.right <= strip.left : pane.left >= strip.left;
    case kBarAlignTop: return out ? pane.top >= strip.bottom : pane.bottom <= strip.bottom;
    case kBarAlignBottom: return out ? pane.bottom <= strip.top : pane.top >= strip.top;
    default: return FALSE;
    }
}

// Stops the movement only; showing, hiding and the condition timer are up to OnTimer. The recorded
// full size is kept for the next slide.
void CKTDockingControlBar::EndSlide()
{
    if (m_nSlideTimer != 0 && GetSafeHwnd() != nullptr) KillTimer(m_nSlideTimer);
    m_nSlideTimer = 0;
    m_bSliding = FALSE;
    m_nSlideSteps = 0;
}

void CKTDockingControlBar::OnTimer(UINT_PTR id)
{
    if (id == kSlideInTimer || id == kSlideOutTimer) {
        const BOOL out = id == kSlideOutTimer;
        m_bSlidingIn = !out;
        // A slide that cannot go on (slider or strip gone, nothing moved)
        // ends where it is, as a finished one does.
        const BOOL moved = SlideStep(out);
        if (moved && !IsSlideFinished(out)) return;
        EndSlide();
        // The pane may have left auto-hide in the meantime; going on would hide a pane that is
        // docked again.
        if (!m_bAutoHideMode) return;
        CKTSlider* slider = GetDefaultSlider();
        if (out) {
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
            if (slider != nullptr) slider->Invalidate();
            if (m_nAutoHideConditionTimer != 0) KillTimer(m_nAutoHideConditionTimer);
            // Polling begins only once the pane is fully out, so the check cannot turn a slide-out
            // back halfway.
            m_nAutoHideConditionTimer = SetTimer(kAutoHideCheckTimer, s_autoHideCheckPeriod, nullptr);
        } else {
            ShowWindow(SW_HIDE);
            if (slider != nullptr) slider->ShowWindow(SW_HIDE);
        }
        return;
    }
    if (id == kScrollRepeatTimer) {
        RepeatScroll();
        return;
    }
    if (id == kAutoHideCheckTimer) {
        // A nonzero result means a slide-in has begun. On 0 the timer keeps running and the
        // question is asked again after the next period.
        if (!m_bAutoHideMode || CheckAutoHideCondition() != 0) {
            KillTimer(kAutoHideCheckTimer);
            m_nAutoHideConditionTimer = 0;
        }
        return;
    }
    CKTControlBar::OnTimer(id);
}

// Returns 0 for as long as something holds the pane out, and 1 after starting an animated
// slide-in. Each early return below is one such reason.
int CKTDockingControlBar::CheckAutoHideCondition()
{
    if (!m_bAutoHideMode) return 0;
    const HWND self = GetSafeHwnd();
    // GetFocus sees only this thread's windows, so it gives null while another application is in
    // use, and the focus then no longer holds the pane.
    const HWND focus = ::GetFocus();
    if (focus != nullptr && (focus == self || ::IsChild(self, focus))) return 0;
    CKTSlider* slider = GetDefaultSlider();
    // During a drag the cursor can run ahead of the slider, so tracking counts by itself, wherever
    // the cursor is.
    if (m_bHeldByContainer || (slider != nullptr && slider->IsTracking())) return 0;
    if (KTActivePopupMenuQuery query = KTGetActivePopupMenuQuery(); query != nullptr && query() != nullptr) return 0;
    // A caption button's tip is read while it shows.
    if (const HWND tip = GetTooltip(); tip != nullptr && ::IsWindowVisible(tip)) return 0;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    const HWND sliderWindow = slider != nullptr ? slider->GetSafeHwnd() : nullptr;
    // Climbs from the window under the cursor, so a control nested deep inside the pane still
    // counts. For a popup window GetParent returns the owner, which brings in popups that belong
    // to the pane.
    for (HWND under = ::WindowFromPoint(cursor); under != nullptr; under = ::GetParent(under)) {
        if (under == self || (sliderWindow != nullptr && under == sliderWindow)) return 0;
        // An item's in-place tip stands over the pane's content.
        if (dynamic_cast<CKTInplaceToolTipCtrl*>(CWnd::FromHandlePermanent(under)) != nullptr) return 0;
    }
    CRect area;
    GetWindowRect(area);
    if (slider != nullptr) {
        CRect bar;
        slider->GetWindowRect(bar);
        area.UnionRect(area, bar);
    }
    // Goes by position alone, so the pane also stays when the cursor is within its bounds but over
    // a window lying on top of it.
    if (area.PtInRect(cursor)) return 0;
    CKTAutoHideToolBar* strip = GetAutoHideToolBar();
    if (strip != nullptr && m_pAutoHideButton != nullptr) {
        // The button's rectangle is in the strip's client coordinates and is converted before it
        // is compared with the cursor's screen position. Resting on the pane's own button keeps it
        // out.
        CRect button = m_pAutoHideButton->GetRect();
        strip->ClientToScreen(button);
        if (button.PtInRect(cursor)) return 0;
    }
    Slide(FALSE, TRUE);
    return 1;
}

// Attaches the pane to a slider rebuilt from saved state, wherever it was before. It leaves
// auto-hide, tabs, its former slider and a floating frame in that order, and only then takes the
// new slider and its side. A null slider changes nothing.
void CKTDockingControlBar::TakeLoadedPlace(CKTSlider* slider)
{
    if (slider == nullptr) return;
    if (m_bAutoHideMode) UnSetAutoHideMode(nullptr);
    LeaveTabbedPane();  // a tab at the time of loading comes out of its tabs
    // Read only at this point, because leaving auto-hide docks the pane again and can give it a
    // different slider from the one it had on entry.
    CKTSlider* old = GetDefaultSlider();
    if (old != nullptr && old != slider) old->RemoveControlBar(this);
    CWnd* site = slider->GetParent();
    if (CKTMiniFrameWnd* frame = GetParentMiniFrame()) LeaveFloatingFrame(frame, site);
    SetDefaultSlider(slider);
    SetBarAlignment(slider->GetCurrentAlignment());
    // The place its own state recorded gives the group its sizes back.
    const CRect& recorded = m_rectRecentDockedFromRegistry;
    // The recorded rectangle counts only if the pane's own state was restored and it is not empty;
    // otherwise the current size stays and just the frame is recalculated.
    if (IsRestoredFromRegistry() && !recorded.IsRectEmpty()) {
        SetWindowPos(nullptr, recorded.left, recorded.top, recorded.Width(), recorded.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        return;
    }
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}
