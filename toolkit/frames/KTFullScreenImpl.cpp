/*
 * Switches a frame into and out of full-screen mode, with Toggle choosing the direction from
 * m_bFullScreen. ShowFullScreen asks CanEnter, records the frame's rectangle and workspace state,
 * and then lets HideAllBars float, detach and hide the bars, which would spoil a layout saved any
 * later. It goes on to change the styles, create the toolbar, set the flag and size the frame.
 * RestoreState depends on the rectangle and section name recorded on entry. OnGetMinMaxInfo reads
 * the same flag and rectangle, so the flag has to change before the frame is resized in either
 * direction.
 */
#include "toolkit/frames/KTFullScreenImpl.h"

#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/res/Resource.h"
#include "platform/user/AppBar.h"
#include "platform/user/SystemMetrics.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/docking/KTAutoHideDockBar.h"
#include "toolkit/docking/KTAutoHideToolBar.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockManagerLookup.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTSlider.h"
#include "toolkit/docking/KTTabbedControlBar.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/KTFullScreenToolbar.h"
#include "toolkit/frames/mdi/KTMDIChildWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/toolbars/KTDropDownToolBar.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

constexpr UINT kCloseFullScreenString = 17025;  // "Close Full Screen"
constexpr UINT kFullScreenTitleString = 17026;  // "Full Screen"
constexpr int kAutoHideEdgeReserve = 2;
const CRect kFloatPlace(300, 200, 500, 500);
// An empty rectangle above the origin: HideAllBars floats the menu bar here, while other bars go
// to kFloatPlace.
const CRect kOffScreenPlace(0, -1024, 0, -1024);

CString FullScreenString(UINT id)
{
    // The zeroed buffer makes a string that fails to load come back as empty text; a longer one is
    // cut to 255 characters and the terminator.
    char text[256] = {};
    ::LoadStringA(KTGetResourceModule(), id, text, int(sizeof text));
    return CString(text);
}

void HideBarForFullScreen(CFrameWnd* frame, CKTBaseControlBar* bar)
{
    // A CKTFrameWnd hides the bar through its own ShowControlBar; any other frame, an MDI one
    // included, merely has the bar's window hidden.
    if (auto* toolkitFrame = dynamic_cast<CKTFrameWnd*>(frame))
        toolkitFrame->ShowControlBar(bar, FALSE, FALSE, FALSE);
    else
        bar->ShowWindow(SW_HIDE);
}

// The bars of a window and of its descendants that are toolkit bars.
void CollectBars(HWND window, std::vector<CKTBaseControlBar*>& bars)
{
    for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // FromHandlePermanent finds only windows that already have a lasting CWnd object, so plain
        // child windows yield null and are skipped, though their children are still searched.
        if (auto* bar = dynamic_cast<CKTBaseControlBar*>(CWnd::FromHandlePermanent(child))) bars.push_back(bar);
        CollectBars(child, bars);
    }
}

// Every bar of the dock manager, docked (with the panes its sliders hold)
// and floating.
std::vector<CKTBaseControlBar*> DockManagerBars(const CKTDockManager& manager)
{
    // The result is a separate list, so HideAllBars can float and detach bars while walking it
    // without disturbing the manager's own collections.
    std::vector<CKTBaseControlBar*> bars;
    for (CKTBaseControlBar* bar : manager.Bars()) {
        bars.push_back(bar);
        auto* slider = dynamic_cast<CKTSlider*>(bar);
        if (slider == nullptr || slider->GetContainerManager() == nullptr) continue;
        for (CKTDockingControlBar* pane : slider->GetContainerManager()->Panes()) bars.push_back(pane);
    }
    for (CKTMiniFrameWnd* frame : manager.MiniFrames())
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) CollectBars(frame->GetSafeHwnd(), bars);
    return bars;
}

}  // namespace

CKTFullScreenImpl::CKTFullScreenImpl(CKTFrameImpl* impl) : m_pImpl(impl) {}

CKTFullScreenImpl::~CKTFullScreenImpl()
{
    // Covers a frame that goes away while still in full-screen mode; after a normal exit the
    // pointer is already null and nothing happens.
    DestroyToolbar();
}

void CKTFullScreenImpl::Toggle()
{
    if (m_bFullScreen)
        RestoreState(m_pImpl->Frame());
    else
        ShowFullScreen(m_pImpl->Frame());
}

// Decides before anything is changed, so a refusal needs no undoing.
BOOL CKTFullScreenImpl::CanEnter(CFrameWnd* frame) const
{
    // A toolkit frame (SDI or MDI) outside a print preview.
    CKTDockManager* manager = KTDocking::DockManagerOf(frame);
    auto* mdi = dynamic_cast<CKTMDIFrameWnd*>(frame);
    const BOOL toolkitFrame = dynamic_cast<CKTFrameWnd*>(frame) != nullptr || mdi != nullptr;
    if (!toolkitFrame || manager == nullptr || manager->IsPrintPreviewMode()) return FALSE;
    // An active child that shows nothing (no view, no pane) has nothing to show on the full screen.
    auto* child = mdi != nullptr ? dynamic_cast<CKTMDIChildWnd*>(mdi->MDIGetActive()) : nullptr;
    // With no active MDI child, or with an SDI frame, child is null and entry is allowed; an
    // active child needs a view or a content window.
    return child == nullptr || child->GetActiveView() != nullptr || child->GetContentWindow() != nullptr;
}

void CKTFullScreenImpl::ShowFullScreen(CFrameWnd* frame)
{
    if (m_nRestoreCommand == -1 || frame == nullptr) return;
    m_bMenuBarWasVisible = FALSE;
    if (!CanEnter(frame)) return;
    // For a maximised frame this is the maximised rectangle, not the normal one; both RestoreState
    // and the failure path below put it back.
    frame->GetWindowRect(m_rectSaved);
    CRect monitor;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (::GetMonitorInfoA(::MonitorFromWindow(frame->GetSafeHwnd(), MONITOR_DEFAULTTONEAREST), &info))
        monitor = info.rcMonitor;
    else
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &monitor, 0);
    // The section name is kept because the later load must read the state from where it was saved.
    // Without a workspace nothing is saved, and leaving the mode reloads no layout.
    if (CKTWorkspace* workspace = CurrentWorkspace()) {
        m_strSavedSection = workspace->GetRegistryBase();
        workspace->SaveStateFor(frame, m_strSavedSection);
    }
    // Must be read before HideAllBars, which hides the menu bar too.
    if (CKTMenuBar* menuBar = m_pImpl->GetMenuBar()) m_bMenuBarWasVisible = menuBar->IsVisible();
    const BOOL wasMaximised = frame->IsZoomed();
    HideAllBars(frame);
    m_pImpl->SetFullScreenStyles(FALSE, 3);
    m_rectFullScreen = monitor;
    // Only the frame's rectangle shrinks; the toolbar is still placed from the full monitor
    // rectangle.
    if (m_bKeepAutoHideTaskbarsReachable) ReserveAutoHideEdges(m_rectFullScreen);
    // m_bFullScreen is still FALSE here, so after a failure the next Toggle tries to enter again
    // rather than to restore.
    if (m_bShowToolbar && !CreateToolbar(frame, monitor)) {
        // The frame goes back to what it was: styles, place and bars.
        m_pImpl->SetFullScreenStyles(TRUE, 3);
        frame->SetWindowPos(nullptr, m_rectSaved.left, m_rectSaved.top, m_rectSaved.Width(), m_rectSaved.Height(),
                            SWP_NOZORDER);
        if (CKTWorkspace* workspace = CurrentWorkspace()) workspace->LoadStateFor(frame, m_strSavedSection);
        frame->RecalcLayout();
        Redraw(frame);
        return;
    }
    // Set before the frame is sized, so that OnGetMinMaxInfo already permits the full-screen size.
    m_bFullScreen = TRUE;
    // A maximised frame is first shown normal so that the rectangle applies to it, and is
    // maximised again further down, when the limits from OnGetMinMaxInfo are in force.
    if (wasMaximised) frame->ShowWindow(SW_SHOWNORMAL);
    frame->SetWindowPos(nullptr, m_rectFullScreen.left, m_rectFullScreen.top, m_rectFullScreen.Width(),
                        m_rectFullScreen.Height(), SWP_NOZORDER);
    // HideAllBars has hidden the menu bar along with the rest, so it is brought back separately if
    // m_bShowMenu asks for it.
    ShowMenuBar(frame);
    if (wasMaximised) frame->ShowWindow(SW_MAXIMIZE);
    Redraw(frame);
    frame->SetFocus();
}

BOOL CKTFullScreenImpl::CreateToolbar(CFrameWnd* frame, const CRect& monitor)
{
    auto* toolbar = new CKTFullScreenToolbar;
    // On failure the object is deleted and m_pToolbar stays as it was; on success this class owns
    // the toolbar until DestroyToolbar.
    if (!toolbar->CreateToolBar(frame, CKTFrameImpl::kFrameBarStyle, kToolbarId)) {
        delete toolbar;
        return FALSE;
    }
    m_pToolbar = toolbar;
    const int side = KTGetGlobalUtils().ScaleIntForWindow(kToolbarOffset, toolbar->GetSafeHwnd());
    // The button carries the restore command, so pressing it takes the same route as any other use
    // of that command. It shows text without an image.
    auto* button = new CKTToolbarButton(UINT(m_nRestoreCommand), -1, FullScreenString(kCloseFullScreenString), FALSE, TRUE);
    button->m_bText = TRUE;
    button->m_bImage = FALSE;
    toolbar->InsertButtonObject(button);
    toolbar->EnableDocking(0);
    toolbar->SetWindowPos(nullptr, side, side, side, side, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    toolbar->SetWindowText(FullScreenString(kFullScreenTitleString));
    // The offset places the corner and also gives the size. With an offset of 100 on a monitor
    // starting at (0, 0), the rectangle runs from (100, 100) to (300, 300).
    toolbar->FloatBar(CRect(monitor.left + side, monitor.top + side, monitor.left + 3 * side, monitor.top + 3 * side),
                      kDockShow);
    return TRUE;
}

void CKTFullScreenImpl::ShowMenuBar(CFrameWnd* frame)
{
    CKTMenuBar* menuBar = m_pImpl->GetMenuBar();
    if (!m_bShowMenu || menuBar == nullptr || !::IsWindow(menuBar->GetSafeHwnd())) return;
    if (auto* toolkitFrame = dynamic_cast<CKTFrameWnd*>(frame)) {
        // HideAllBars may have floated the menu bar off the screen, so it is docked before being
        // shown. m_bDockMenuBar is not consulted for this kind of frame.
        if (menuBar->CanFloat()) toolkitFrame->DockBarAt(menuBar, 0);
        toolkitFrame->ShowControlBar(menuBar, TRUE, FALSE, FALSE);
    } else if (auto* mdi = dynamic_cast<CKTMDIFrameWnd*>(frame)) {
        // An MDI frame's menu bar is docked, or floated when the options say so.
        if (menuBar->CanFloat()) {
            mdi->DockBarAt(menuBar, 0);
            // Docking comes first even when the bar is to float, and FloatBar then moves it to a
            // visible place.
            if (!m_bDockMenuBar) menuBar->FloatBar(kFloatPlace, kDockShow);
        }
        mdi->ShowControlBar(menuBar, TRUE, FALSE, FALSE);
    }
}

void CKTFullScreenImpl::Redraw(CFrameWnd* frame)
{
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CKTFullScreenImpl::DestroyToolbar()
{
    CKTFullScreenToolbar* toolbar = m_pToolbar;
    // Cleared first, so GetToolbar returns null while the windows are being destroyed, and a
    // second call does nothing.
    m_pToolbar = nullptr;
    if (toolbar == nullptr) return;
    if (::IsWindow(toolbar->GetSafeHwnd())) {
        CKTMiniFrameWnd* floating = toolbar->GetParentMiniFrame();
        if (floating != nullptr && ::IsWindow(floating->GetSafeHwnd()))
            floating->DestroyWindow();
        // Tested again because destroying the floating frame can already have taken the toolbar's
        // window with it as a child.
        if (::IsWindow(toolbar->GetSafeHwnd())) toolbar->DestroyWindow();
    }
    delete toolbar;
}

void CKTFullScreenImpl::RestoreState(CFrameWnd* frame)
{
    // The restore command must still be set when leaving: with -1 this returns early and the mode
    // stays on.
    if (m_nRestoreCommand == -1 || frame == nullptr) return;
    DestroyToolbar();
    // Cleared before the resize, so OnGetMinMaxInfo no longer imposes the full-screen size on the
    // frame.
    m_bFullScreen = FALSE;
    frame->SetWindowPos(nullptr, m_rectSaved.left, m_rectSaved.top, m_rectSaved.Width(), m_rectSaved.Height(),
                        SWP_NOZORDER);
    CKTWorkspace* workspace = CurrentWorkspace();
    if (workspace != nullptr) {
        workspace->m_loadUserToolbars = FALSE;
        // Stays set through the load, the layout and the menu and ribbon steps, and is cleared
        // near the end; an early return added in between would leave it on.
        workspace->m_loadingForFullScreen = TRUE;
    }
    m_pImpl->SetFullScreenStyles(TRUE, 3);
    // Loaded after the styles are back, so the bars are laid out in a frame that has its normal
    // borders again.
    if (workspace != nullptr) workspace->LoadStateFor(frame, m_strSavedSection);
    frame->RecalcLayout();
    Redraw(frame);
    CKTMenuBar* menuBar = m_pImpl->GetMenuBar();
    if (menuBar != nullptr && ::IsWindow(menuBar->GetSafeHwnd())) {
        auto* toolkitFrame = dynamic_cast<CKTFrameWnd*>(frame);
        // Needed when the menu was kept hidden during the mode although it was visible before it.
        // The on-demand test below comes second, so a menu bar shown on demand ends up hidden.
        if (m_bMenuBarWasVisible && !m_bShowMenu && toolkitFrame != nullptr)
            toolkitFrame->ShowControlBar(menuBar, TRUE, FALSE, FALSE);
        if (menuBar->IsShownOnDemand() && toolkitFrame != nullptr)
            toolkitFrame->ShowControlBar(menuBar, FALSE, FALSE, FALSE);
    }
    RestoreRibbonFrame(frame);
    if (workspace != nullptr) workspace->m_loadingForFullScreen = FALSE;
    frame->SetFocus();
}

// The ribbon takes the caption back (the look and the composition state again), a hidden one
// leaves a maximised frame's borders to be computed anew; a maximised frame returns to its place.
void CKTFullScreenImpl::RestoreRibbonFrame(CFrameWnd* frame)
{
    CKTRibbonBar* ribbon = m_pImpl->GetRibbonBar();
    if (ribbon == nullptr || !::IsWindow(ribbon->GetSafeHwnd())) {
        m_pImpl->UpdateNonClientLook();
        return;
    }
    if (ribbon->IsWindowVisible() && ribbon->IsReplaceFrameCaption()) {
        m_pImpl->OnDwmCompositionChanged();
    } else {
        // The zeros are ignored because of the no-move and no-size flags; the call only makes
        // Windows recompute the non-client area.
        if (!ribbon->IsWindowVisible() && frame->IsZoomed())
            frame->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
        m_pImpl->UpdateNonClientLook();
    }
    if (frame->IsZoomed())
        frame->SetWindowPos(nullptr, m_rectSaved.left, m_rectSaved.top, m_rectSaved.Width(), m_rectSaved.Height(),
                            SWP_NOZORDER);
}

void CKTFullScreenImpl::OnGetMinMaxInfo(MINMAXINFO* info) const
{
    if (!m_bFullScreen || info == nullptr) return;
    // ptMaxSize holds a width and a height, not a position: a rectangle from (1920, 0) to (3840,
    // 1080) gives (1920, 1080).
    info->ptMaxSize = CPoint(m_rectFullScreen.Width(), m_rectFullScreen.Height());
    info->ptMaxTrackSize = info->ptMaxSize;
}

// A null pane, or one without a tab window, counts as having no hidden tab.
BOOL CKTFullScreenImpl::AnyTabHidden(const CKTBaseTabbedBar* pane)
{
    const CKTBaseTabWnd* tabs = pane != nullptr ? pane->GetTabWnd() : nullptr;
    if (tabs == nullptr) return FALSE;
    for (int tab = 0; tab < tabs->GetTabsNum(); ++tab)
        if (!tabs->IsTabVisible(tab)) return TRUE;
    return FALSE;
}

// Works tab by tab and leaves the pane itself alone. Of three tabs with the middle one already
// hidden, the first and the last are hidden here.
void CKTFullScreenImpl::HideVisibleTabs(CKTBaseTabbedBar* pane)
{
    CKTBaseTabWnd* tabs = pane != nullptr ? pane->GetTabWnd() : nullptr;
    if (tabs == nullptr) return;
    for (int tab = 0; tab < tabs->GetTabsNum(); ++tab)
        if (tabs->IsTabVisible(tab)) pane->ShowTab(tabs->GetTabWnd(tab), FALSE, FALSE, FALSE);
}

void CKTFullScreenImpl::ReserveAutoHideEdges(CRect& rect)
{
    for (UINT edge : {ABE_BOTTOM, ABE_TOP, ABE_LEFT, ABE_RIGHT}) {
        APPBARDATA data{};
        data.cbSize = sizeof data;
        data.uEdge = edge;
        // A zero answer means that no auto-hide bar sits at this edge. With one at the bottom, a
        // rectangle ending at 1080 ends at 1078, leaving a strip where the pointer can still reach
        // the bar.
        if (::SHAppBarMessage(ABM_GETAUTOHIDEBAR, &data) == 0) continue;
        switch (edge) {
        case ABE_BOTTOM: rect.bottom -= kAutoHideEdgeReserve; break;
        case ABE_TOP: rect.top += kAutoHideEdgeReserve; break;
        case ABE_LEFT: rect.left += kAutoHideEdgeReserve; break;
        default: rect.right -= kAutoHideEdgeReserve; break;
        }
    }
}

void CKTFullScreenImpl::HideAllBars(CFrameWnd* frame)
{
    CKTDockManager* manager = m_pImpl->DockManager();
    if (manager == nullptr) return;
    for (CKTBaseControlBar* bar : DockManagerBars(*manager)) {
        if (!::IsWindow(bar->GetSafeHwnd())) continue;
        // The auto-hide containers are left alone; the panes in auto-hide mode are taken out of it
        // one by one below.
        if (dynamic_cast<CKTAutoHideDockBar*>(bar) != nullptr || dynamic_cast<CKTAutoHideToolBar*>(bar) != nullptr)
            continue;
        auto* pane = dynamic_cast<CKTDockingControlBar*>(bar);
        if (pane == nullptr) {
            if (dynamic_cast<CKTControlBar*>(bar) != nullptr) HideBarForFullScreen(frame, bar);
            continue;
        }
        auto* tabbed = dynamic_cast<CKTTabbedControlBar*>(pane);
        // A group with some tabs already hidden is neither floated nor hidden as a whole; only its
        // remaining tabs are.
        if (tabbed != nullptr && AnyTabHidden(tabbed)) {
            HideVisibleTabs(tabbed);
            continue;
        }
        if (!pane->IsVisible()) continue;
        // The order matters: the pane leaves auto-hide mode, then its tab group, and only then
        // floats and hides as a bar of its own.
        if (pane->IsAutoHideMode()) pane->SetAutoHideMode(FALSE, CKTFrameImpl::kAlignAny);
        if (CKTBaseTabbedBar* group = pane->GetParentTabbedBar()) group->DetachPane(pane, kDockShow);
        if (pane->CanFloat()) pane->FloatBar(kFloatPlace, kDockShow);
        HideBarForFullScreen(frame, pane);
    }
    // A second pass over the toolkit's global toolbar list. It can hold toolbars of other frames,
    // hence the test of the top-level frame. GetNext advances the position before the body runs,
    // so continue cannot stall the loop.
    const CObList& toolbars = CKTToolBar::GetAllToolBars();
    for (POSITION at = toolbars.GetHeadPosition(); at != nullptr;) {
        auto* toolbar = dynamic_cast<CKTToolBar*>(toolbars.GetNext(at));
        if (toolbar == nullptr || !::IsWindow(toolbar->GetSafeHwnd()) || toolbar->GetTopLevelFrame() != frame ||
            !toolbar->IsVisible() || dynamic_cast<CKTDropDownToolBar*>(toolbar) != nullptr)
            continue;
        if (dynamic_cast<CKTMenuBar*>(toolbar) != nullptr) {
            if (toolbar->CanFloat()) toolbar->FloatBar(kOffScreenPlace, kDockShow);
        } else {
            CWnd* parent = toolbar->GetParent();
            // A toolbar whose parent is neither a dock bar nor a floating frame, such as one
            // embedded in a pane, stays as it is.
            if (dynamic_cast<CKTDockBar*>(parent) == nullptr && dynamic_cast<CKTMiniFrameWnd*>(parent) == nullptr)
                continue;
            if (toolbar->CanFloat()) toolbar->FloatBar(kFloatPlace, kDockShow);
        }
        HideBarForFullScreen(frame, toolbar);
    }
}
