// The dock manager's side of auto-hide: the strips at the frame edges, the
// strip bars of auto-hidden panes, the list of their sliders and the
// places panes slide from.
#include <algorithm>

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/docking/KTAutoHideDockBar.h"
#include "toolkit/docking/KTAutoHideToolBar.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTSlider.h"

namespace {

// Changes z-order only: the zero position and size passed with it are ignored, and no window gets
// activated.
constexpr UINT kToTop = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

}  // namespace

// The cast down holds because ListNewDockBar hands back the object it was given. It returns null
// when the window cannot be made, and the object is already gone then, so there is nothing to
// delete here.
CKTAutoHideDockBar* CKTDockManager::CreateAutoHideDockBar(DWORD alignment)
{
    return static_cast<CKTAutoHideDockBar*>(ListNewDockBar(new CKTAutoHideDockBar, alignment));
}

CKTAutoHideDockBar* CKTDockManager::FindAutoHideDockBar(DWORD alignment) const
{
    // Bits other than the side are masked off, then the match is exact: an alignment naming two
    // sides at once finds no strip that sits at a single side.
    const DWORD side = alignment & kBarAlignAny;
    for (auto it = m_bars.rbegin(); it != m_bars.rend(); ++it) {
        auto* dockBar = dynamic_cast<CKTAutoHideDockBar*>(*it);
        if (dockBar != nullptr && dockBar->GetCurrentAlignment() == side) return dockBar;
    }
    return nullptr;
}

// Refuses a null slider, one without a window, and one already listed, so each window appears at
// most once. The window handle is stored instead of the pointer, which lets AutoHideSliders drop
// entries whose window has gone.
BOOL CKTDockManager::RegisterAutoHideSlider(CKTSlider* slider)
{
    if (slider == nullptr || slider->GetSafeHwnd() == nullptr) return FALSE;
    const HWND window = slider->GetSafeHwnd();
    if (std::find(m_autoHideSliders.begin(), m_autoHideSliders.end(), window) != m_autoHideSliders.end()) return FALSE;
    m_autoHideSliders.push_back(window);
    slider->SetDockSite(m_pParentWnd);
    return TRUE;
}

// Matches by window handle, so call it while the slider still has its window. Without one the
// handle is null, which RegisterAutoHideSlider never stores, and nothing is removed.
void CKTDockManager::RemoveAutoHideSlider(CKTSlider* slider)
{
    if (slider == nullptr) return;
    const HWND window = slider->GetSafeHwnd();
    m_autoHideSliders.erase(std::remove(m_autoHideSliders.begin(), m_autoHideSliders.end(), window),
                            m_autoHideSliders.end());
}

std::vector<CKTSlider*> CKTDockManager::AutoHideSliders() const
{
    std::vector<CKTSlider*> sliders;
    for (HWND window : m_autoHideSliders) {
        // FromHandlePermanent yields only objects attached to a window, never a temporary wrapper,
        // and the cast rejects a handle that now belongs to another kind of window.
        auto* slider = ::IsWindow(window) ? dynamic_cast<CKTSlider*>(CWnd::FromHandlePermanent(window)) : nullptr;
        if (slider != nullptr) sliders.push_back(slider);
    }
    return sliders;
}

std::vector<CKTDockingControlBar*> CKTDockManager::AutoHidePanes() const
{
    std::vector<CKTDockingControlBar*> panes;
    for (CKTSlider* slider : AutoHideSliders()) {
        if (CKTBarContainerManager* group = slider->GetContainerManager()) {
            for (CKTDockingControlBar* pane : group->Panes()) panes.push_back(pane);
        }
    }
    return panes;
}

// The strip is looked up before anything is made, so a side without one leaves everything
// unchanged. A bar passed in is used as it is; only a bar made here gets docked into the strip,
// and only such a bar is destroyed again on failure.
CKTAutoHideToolBar* CKTDockManager::AutoHideBar(CKTDockingControlBar* pane, CKTAutoHideToolBar* bar)
{
    if (pane == nullptr) return nullptr;
    CKTAutoHideDockBar* dockBar = FindAutoHideDockBar(pane->GetCurrentAlignment());
    if (dockBar == nullptr) return nullptr;
    const BOOL made = bar == nullptr;
    if (made) {
        CRuntimeClass* barClass = m_pAutoHideToolbarRTC != nullptr ? m_pAutoHideToolbarRTC
                                                                   : RUNTIME_CLASS(CKTAutoHideToolBar);
        CObject* object = barClass->CreateObject();
        bar = dynamic_cast<CKTAutoHideToolBar*>(object);
        // Also covers CreateObject returning null, where the delete does nothing.
        if (bar == nullptr) {
            delete object;
            return nullptr;
        }
        if (!bar->CreateBar(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), m_pParentWnd, 1, 0)) {
            // Creation can fail with or without a window left behind, and the object must be freed
            // exactly once: through its window if there is one, directly otherwise.
            if (bar->GetSafeHwnd() != nullptr)
                bar->DestroyWindow();  // deletes itself
            else
                delete bar;
            return nullptr;
        }
        bar->EnableDocking(kBarAlignAny);
        bar->SetBarAlignment(pane->GetCurrentAlignment());
    }
    if (bar->AddAutoHideWindow(pane, pane->GetCurrentAlignment()) == nullptr) {
        if (made) bar->DestroyWindow();
        return nullptr;
    }
    if (made) {
        if ((dockBar->GetStyle() & WS_VISIBLE) == 0) dockBar->ShowWindow(SW_SHOWNOACTIVATE);
        dockBar->DockControlBar(bar, kDockRect, nullptr);
    }
    // Runs before the slider is aligned, because AlignAutoHideBar places it against
    // m_rectOuterEdgeBounds, which the new strip can change.
    AdjustDockingLayout();
    CKTSlider* slider = pane->GetDefaultSlider();
    RegisterAutoHideSlider(slider);
    if (slider != nullptr) {
        AlignAutoHideBar(slider, TRUE);
        // The pane is raised first and the slider second, so the slider ends up above its pane.
        pane->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, kToTop);
        slider->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, kToTop);
    }
    return bar;
}

void CKTDockManager::AlignAutoHideBar(CKTSlider* slider, BOOL atStart)
{
    if (slider == nullptr || slider->GetSafeHwnd() == nullptr || m_pParentWnd == nullptr) return;
    CKTBarContainerManager* group = slider->GetContainerManager();
    CKTDockingControlBar* pane = group != nullptr && !group->Panes().empty() ? group->Panes().front() : nullptr;
    const DWORD side = slider->GetCurrentAlignment();
    CRect outer = m_rectOuterEdgeBounds;
    // Works in screen coordinates throughout: the outer edge is converted to match the slider's
    // window rectangle. Only the thickness across the side comes from CalcFixedLayout.
    if (atStart) {
        m_pParentWnd->ClientToScreen(outer);
        CRect rect;
        slider->GetWindowRect(rect);
        const CSize size = slider->CalcFixedLayout(FALSE, slider->IsHorizontal());
        if ((side & kBarAlignHorizontal) != 0)
            rect.bottom = rect.top + size.cy;
        else
            rect.right = rect.left + size.cx;
        AlignRectToEdge(outer, rect, side, slider->IsHorizontal(), TRUE);
        slider->RepositionBars(rect, nullptr);
        return;
    }
    if (pane == nullptr) return;
    CWnd* parent = slider->GetParent();
    CRect bar;
    slider->GetWindowRect(bar);
    CRect paneRect;
    pane->GetWindowRect(paneRect);
    // Brings all three rectangles into the slider's parent's coordinates, which the SetWindowPos
    // calls below need. The outer edge goes through the screen because it is held in the dock
    // site's client coordinates.
    if (parent != nullptr) {
        parent->ScreenToClient(bar);
        parent->ScreenToClient(paneRect);
        m_pParentWnd->ClientToScreen(outer);
        parent->ScreenToClient(outer);
    }
    // Stretched along the outer edge, both just behind the strip.
    CSize shift(0, 0);
    if ((side & kBarAlignHorizontal) != 0) {
        bar.left = paneRect.left = outer.left;
        bar.right = paneRect.right = outer.right;
        // Slider and pane move by the same shift, so they keep their positions relative to each
        // other. At the left with outer.left 20, a slider at 200..204 and a pane at 20..200 shift
        // by -184, to 16..20 and -164..16: the slider's inner edge meets the outer edge.
        shift.cy = side == kBarAlignTop ? outer.top - bar.bottom : outer.bottom - bar.top;
    } else {
        bar.top = paneRect.top = outer.top;
        bar.bottom = paneRect.bottom = outer.bottom;
        shift.cx = side == kBarAlignLeft ? outer.left - bar.right : outer.right - bar.left;
    }
    bar.OffsetRect(shift);
    paneRect.OffsetRect(shift);
    if ((m_pParentWnd->GetExStyle() & WS_EX_LAYOUTRTL) != 0 && (side & kBarAlignHorizontal) == 0 && parent != nullptr)
        MirrorAutoHidePlace(*parent, bar, paneRect);
    slider->SetWindowPos(nullptr, bar.left, bar.top, bar.Width(), bar.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    pane->SetWindowPos(nullptr, paneRect.left, paneRect.top, paneRect.Width(), paneRect.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    pane->RecordDockedRect();
}

void CKTDockManager::MirrorAutoHidePlace(const CWnd& parent, CRect& bar, CRect& pane)
{
    // Mirrored across the parent's client area: the slider keeps the inner
    // edge of the mirrored strip, the pane lies beyond it.
    CRect client;
    parent.GetClientRect(client);
    const auto mirror = [&client](CRect& rect) {
        // Left and right swap roles, so the width is kept and the rectangle stays normalized. In a
        // client area 800 wide, a slider at 16..20 becomes 780..784 and a pane at -164..16 becomes
        // 784..964.
        rect = CRect(client.right - (rect.right - client.left), rect.top, client.right - (rect.left - client.left),
                     rect.bottom);
    };
    mirror(bar);
    mirror(pane);
}

void CKTDockManager::HideAutoHideBars(CKTDockingControlBar* keep, BOOL immediately)
{
    // AutoHidePanes returns a copy, so a slide that changes the slider list does not disturb this
    // loop. With no pane to keep, every shown one slides in.
    for (CKTDockingControlBar* pane : AutoHidePanes()) {
        if (pane != keep && pane->GetSafeHwnd() != nullptr && (pane->GetStyle() & WS_VISIBLE) != 0)
            pane->Slide(FALSE, !immediately);
    }
}

void CKTDockManager::BringBarsToTop(DWORD alignment, BOOL skipTrailingBars)
{
    BOOL skipping = skipTrailingBars;
    // Each raised bar covers those raised before it, so going backwards leaves the earliest
    // matching bar topmost.
    for (auto it = m_bars.rbegin(); it != m_bars.rend(); ++it) {
        CKTBaseControlBar* bar = *it;
        if (skipping) {
            // Skips only the unbroken run of control bars and sliders at the list's end. Once
            // another kind of bar is met, skipping stops for good, and those further forward are
            // raised too.
            if (dynamic_cast<CKTControlBar*>(bar) != nullptr || dynamic_cast<CKTSlider*>(bar) != nullptr) continue;
            skipping = FALSE;
        }
        if (bar->GetSafeHwnd() == nullptr) continue;
        if (alignment == 0 || (bar->GetCurrentAlignment() & alignment) != 0)
            bar->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, kToTop);
    }
}

// Exact edge contact tells which strip runs through a shared corner; that strip gets the offset.
// If a left strip 24 wide starts where the top strip ends, the top strip's start offset becomes
// 24. SetOffsets takes both ends, so the untouched end is passed back as it was. Each corner is
// handled from one of its two strips only, so every strip must be visited.
void CKTDockManager::CalcAutoHideBarOffsets(CKTAutoHideDockBar* dockBar)
{
    if (dockBar == nullptr || dockBar->GetSafeHwnd() == nullptr) return;
    CRect own;
    dockBar->GetWindowRect(own);
    const DWORD side = dockBar->GetCurrentAlignment();
    for (CKTBaseControlBar* listed : m_bars) {
        auto* other = dynamic_cast<CKTAutoHideDockBar*>(listed);
        if (other == nullptr || other == dockBar || other->GetSafeHwnd() == nullptr) continue;
        CRect rect;
        other->GetWindowRect(rect);
        if (rect.IsRectEmpty()) continue;
        const DWORD across = other->GetCurrentAlignment();
        if (side == kBarAlignLeft && across == kBarAlignTop) {
            if (own.top == rect.bottom) other->SetOffsets(own.Width(), other->GetEndOffset());
            if (own.right == rect.left) dockBar->SetOffsets(rect.Height(), dockBar->GetEndOffset());
        } else if (side == kBarAlignTop && across == kBarAlignRight) {
            if (own.right == rect.left) other->SetOffsets(own.Height(), other->GetEndOffset());
            if (own.bottom == rect.top) dockBar->SetOffsets(dockBar->GetStartOffset(), rect.Width());
        } else if (side == kBarAlignRight && across == kBarAlignBottom) {
            if (own.bottom == rect.top) other->SetOffsets(other->GetStartOffset(), own.Width());
            if (own.left == rect.right) dockBar->SetOffsets(dockBar->GetStartOffset(), own.Width());
        } else if (side == kBarAlignLeft && across == kBarAlignBottom) {
            if (own.bottom == rect.top) other->SetOffsets(own.Width(), other->GetEndOffset());
            if (own.right == rect.left) dockBar->SetOffsets(dockBar->GetStartOffset(), rect.Height());
        }
    }
}

void CKTDockManager::AfterLayoutAutoHide(const CRect& oldOuterEdge)
{
    // Shown panes were placed against the old outer edge, so they slide in at once, without
    // animation, when it moves.
    if (oldOuterEdge != m_rectOuterEdgeBounds) HideAutoHideBars(nullptr, TRUE);
    std::vector<CKTAutoHideDockBar*> strips;
    for (CKTBaseControlBar* bar : m_bars) {
        if (auto* dockBar = dynamic_cast<CKTAutoHideDockBar*>(bar)) strips.push_back(dockBar);
    }
    // All offsets are cleared before any is computed, since CalcAutoHideBarOffsets also writes to
    // the other strips. Clearing and computing strip by strip would wipe values set by an earlier
    // one.
    for (CKTAutoHideDockBar* dockBar : strips) dockBar->SetOffsets(0, 0);
    for (CKTAutoHideDockBar* dockBar : strips) CalcAutoHideBarOffsets(dockBar);
    // Needs its own loop: a strip's offsets are final only after every strip has been visited
    // above.
    for (CKTAutoHideDockBar* dockBar : strips) {
        if (dockBar->GetSafeHwnd() == nullptr || dockBar->Strips().empty()) continue;
        CRect client;
        dockBar->GetClientRect(client);
        dockBar->RepositionBars(client);
    }
}
