// The utilities' docking questions: which dock manager serves a window,
// where a dragged bar would dock, whether bars may float together, moving
// bars to a new parent, relaying out a dock site, and whether a window lies
// in the open popup menu. The docking windows answer through
// KTDockingQueries.h.
#include <array>

#include "platform/afxdlg/CDialog.h"
#include "platform/afxdlg/CPropertySheet.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTDockingQueries.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTParentFrame.h"

namespace {

// Answers where a dragged bar may dock by combining geometry worked out here with facts from a
// replaceable CKTDockingQueries object. FindDockingTarget drives the main path:
// GetDockingBarUnderPoint picks a bar, CheckSmartDockingTarget names the side through the
// smart-docking marker or edge bands, and the allowed sides of dragged and target bars then accept
// or refuse the place. The two file-level pointers are shared by the functions below, and until a
// queries object is set, the default one here answers. The parent walks are bounded, so a cycle of
// windows cannot hang them.
CKTDockingQueries g_noDocking;
CKTDockingQueries* g_docking = nullptr;
KTActivePopupMenuQuery g_activePopupMenu = nullptr;

// Floating frames may point back at each other: the search gives up after this many steps.
constexpr int kMaxSearchSteps = 64;
constexpr DWORD kFloatMulti = 0x40;  // CBRS_FLOAT_MULTI
// SWP_NOSIZE is absent on purpose: these flags serve the resize in ForceFrameRelayout, while
// kFrameChangedFlags keeps size and position and only has the frame recalculated.
constexpr UINT kRelayoutFlags = SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE;
constexpr UINT kFrameChangedFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
constexpr UINT kRedrawFlags = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW;
constexpr int kParkedSize = 100;

bool IsMiniFrame(CKTDockingQueries& docking, CWnd* window)
{
    CKTDockManager* own = nullptr;
    CWnd* owner = nullptr;
    return window != nullptr && docking.GetMiniFrameInfo(window, own, owner);
}

// The side of a band test: the band, in order, whose side is allowed and holds the point.
struct Band {
    DWORD side;
    CRect rect;
};

// Builds the four edge strips, listed in the order they are tested. The outer strips lie wholly
// outside the rectangle; the inner ones straddle its edges, with the top one deepened by the
// caption and the bottom one by the lower tabs. For edges 100 to 300 both ways, a = 15 and a
// caption of 20, the inner top strip covers y 85 to 134 and the left one x 85 to 114. The strips
// overlap at the corners, so at (90, 120) top wins, and left is taken only when top is not
// allowed.
std::array<Band, 4> BandsOf(const CRect& r, int a, int caption, int lowerTabs, BOOL outer)
{
    using U = CKTGlobalUtils;
    if (outer)
        return {{{U::kDockTop, CRect(r.left - a, r.top - a, r.right + a, r.top)},
                 {U::kDockLeft, CRect(r.left - a, r.top - a, r.left, r.bottom + a)},
                 {U::kDockBottom, CRect(r.left - a, r.bottom, r.right + a, r.bottom + a)},
                 {U::kDockRight, CRect(r.right, r.top - a, r.right + a, r.bottom + a)}}};
    return {{{U::kDockTop, CRect(r.left - a, r.top - a, r.right + a, r.top + a + caption)},
             {U::kDockLeft, CRect(r.left - a, r.top - a, r.left + a, r.bottom + a)},
             {U::kDockBottom, CRect(r.left - a, r.bottom - a - lowerTabs, r.right + a, r.bottom + a)},
             {U::kDockRight, CRect(r.right - a, r.top - a, r.right + a, r.bottom + a)}}};
}

}  // namespace

// Keeps the bare pointer without taking ownership, so the object must outlive its use here; null
// brings the default answers back.
void KTSetDockingQueries(CKTDockingQueries* queries) { g_docking = queries; }
CKTDockingQueries& KTGetDockingQueries() { return g_docking != nullptr ? *g_docking : g_noDocking; }
void KTSetActivePopupMenuQuery(KTActivePopupMenuQuery query) { g_activePopupMenu = query; }
// May return null, unlike KTGetDockingQueries, so callers must test it before calling through it.
KTActivePopupMenuQuery KTGetActivePopupMenuQuery() { return g_activePopupMenu; }

// Climbs from the window to the nearest frame above it, never answering with the window itself. A
// mini frame is left through its recorded owner, any other window through its parent. With
// childOnly the climb ends at a window without WS_CHILD, but a mini frame is not subject to that
// test.
CFrameWnd* FindParentFrameWnd(CWnd* window, BOOL childOnly)
{
    if (window == nullptr || window->GetSafeHwnd() == nullptr) return nullptr;
    CKTDockingQueries& docking = KTGetDockingQueries();
    for (int step = 0; step < kMaxSearchSteps; ++step) {
        CKTDockManager* own = nullptr;
        CWnd* owner = nullptr;
        if (docking.GetMiniFrameInfo(window, own, owner)) {
            window = owner;
        } else {
            if (childOnly && (window->GetStyle() & WS_CHILD) == 0) return nullptr;
            window = window->GetParent();
        }
        if (window == nullptr || window->GetSafeHwnd() == nullptr) return nullptr;
        if (window->IsFrameWnd()) return static_cast<CFrameWnd*>(window);
    }
    return nullptr;
}

// Not const because it can set bDialogApp on the way. A frame's answer ends the search even if the
// manager it reports is null.
CKTDockManager* CKTGlobalUtils::FindDockManager(CWnd* window)
{
    CKTDockingQueries& docking = KTGetDockingQueries();
    for (int step = 0; window != nullptr && step < kMaxSearchSteps; ++step) {
        CKTDockManager* manager = nullptr;
        if (docking.GetFrameDockManager(window, manager)) return manager;
        if (window->IsKindOf(RUNTIME_CLASS(CDialog)) || window->IsKindOf(RUNTIME_CLASS(CPropertySheet))) {
            if (AfxGetMainWnd() == window) bDialogApp = TRUE;
            return nullptr;
        }
        CWnd* owner = nullptr;
        if (!docking.GetMiniFrameInfo(window, manager, owner)) return nullptr;
        if (manager != nullptr) return manager;
        // The flag chooses the way out of a mini frame that has no manager of its own: its
        // recorded owner or its window parent.
        window = bSearchMiniFrameOwner ? owner : window->GetParent();
    }
    return nullptr;
}

// TRUE means only that there was a container to ask; bar can still be null, so callers must test
// both. side is written only when the edge test succeeds, and over a caption or tab area it keeps
// the value the caller passed in.
BOOL CKTGlobalUtils::GetDockingBarUnderPoint(CKTBarContainerManager* container, CPoint point, CWnd*& bar,
                                             DWORD& side, BOOL& tabArea, BOOL& caption)
{
    bar = nullptr;
    tabArea = caption = FALSE;
    if (container == nullptr) return FALSE;
    CKTDockingQueries& docking = KTGetDockingQueries();
    CWnd* captionBar = nullptr;
    if (const int hit = docking.FindCaptionBar(container, point, captionBar); hit != 0) {
        // Stores the query's nonzero hit value itself, so test caption for nonzero rather than
        // comparing it with TRUE.
        caption = hit;
        bar = captionBar;
        return TRUE;
    }
    bar = docking.FindBarAtPoint(container, point, kDockSensitivity, TRUE, tabArea, caption);
    if (tabArea || caption || bar == nullptr) return TRUE;
    // The middle of a bar, away from its edge strips, is no docking place, so the bar is dropped
    // there.
    if (!CheckSmartDockingTarget(point, bar, kDockSensitivity, nullptr, FALSE, side, kDockAny, nullptr)) bar = nullptr;
    return TRUE;
}

BOOL CKTGlobalUtils::CheckSmartDockingTarget(CPoint point, CWnd* target, int sensitivity, CKTDockManager* manager,
                                             BOOL outer, DWORD& side, DWORD allowed, const CRect* rect)
{
    CKTDockingQueries& docking = KTGetDockingQueries();
    // The lookup starts at the target's parent, so a target that is itself a frame is not asked
    // for its own manager.
    if (manager == nullptr && target != nullptr) manager = FindDockManager(target->GetParent());
    CRect reference;
    if (target != nullptr)
        target->GetWindowRect(reference);
    else if (rect != nullptr)
        reference = *rect;
    else
        return FALSE;

    int marker = -1;
    if (manager != nullptr && docking.GetSmartDockingMarker(manager, marker)) {
        static constexpr DWORD kMarkerSides[] = {kDockLeft, kDockRight, kDockTop, kDockBottom};
        const int first = outer ? 0 : 4;
        // Markers 0 to 3 are the outer set and 4 to 7 the inner one, each in the order left,
        // right, top, bottom. An inner test with marker 6 gives index 2, the top; marker 1 there
        // is refused. This branch does not consult the allowed mask and does not fall back to the
        // strips.
        if (marker < first || marker > first + 3) return FALSE;
        side = kMarkerSides[marker - first];
        return TRUE;
    }

    const bool pane = target != nullptr && docking.IsDockingControlBar(target);
    const int captionHeight = pane ? docking.GetCaptionHeight(target) : 0;
    const int lowerTabs = pane ? docking.GetLowerTabAreaHeight(target) : 0;
    for (const Band& band : BandsOf(reference, sensitivity, captionHeight, lowerTabs, outer)) {
        if ((band.side & allowed) != 0 && band.rect.PtInRect(point)) {
            side = band.side;
            return TRUE;
        }
    }
    return FALSE;
}

// An empty dockRect is the sign of refusal: target may stay set after one, so it alone does not
// mean that docking is possible.
void CKTGlobalUtils::FindDockingTarget(CKTBarContainerManager* container, CWnd* dragged, CPoint point,
                                       CRect& dockRect, BOOL& tab, CWnd*& target)
{
    tab = FALSE;
    target = nullptr;
    dockRect.SetRectEmpty();
    // Stays at every side when the point is over a caption or tab area, which lets the later side
    // test pass for a bar that can dock anywhere at all.
    DWORD sides = kDockAny;
    // A negative key state means the key is down, so holding Ctrl suppresses docking during the
    // drag.
    if (::GetKeyState(VK_CONTROL) < 0) return;
    BOOL tabArea = FALSE, caption = FALSE;
    if (!GetDockingBarUnderPoint(container, point, target, sides, tabArea, caption) || target == nullptr) return;

    CKTDockingQueries& docking = KTGetDockingQueries();
    const bool draggedIsMiniFrame = IsMiniFrame(docking, dragged);
    CWnd* draggedBar = dragged;
    if (draggedIsMiniFrame) {
        // A mini frame with a single bar is judged by that bar's allowed sides.
        if (CWnd* only = docking.GetMiniFrameOnlyBar(dragged)) draggedBar = only;
    }
    if (draggedBar != nullptr && !docking.IsControlBar(draggedBar)) draggedBar = nullptr;

    const bool targetFloats = docking.GetFloatingFrame(target) != nullptr;
    const DWORD draggedSides = draggedBar != nullptr ? docking.GetAllowedDockSides(draggedBar) : 0;
    const bool sameSides = draggedBar != nullptr && docking.GetAllowedDockSides(target) == draggedSides;
    if (draggedBar != nullptr) {
        // A floating target needs exactly the same allowed sides; a docked one needs only its
        // current side among the dragged bar's. A bar allowed left and right (0x5000) is refused
        // by a target docked at the top (0x2000), as the masks share no bit.
        if (targetFloats && !sameSides) return;
        if (!targetFloats && (draggedSides & docking.GetDockSide(target)) == 0) return;
    }
    if (tabArea || caption) {
        tab = docking.IsDockingPane(target) && IsDockingPaneKind(dragged) && sameSides;
        if (!tab) return;
    }
    if ((targetFloats && !CanFloatMulti(dragged)) ||
        (dragged != nullptr && docking.IsBaseControlBar(dragged) && !docking.AcceptsBar(target, dragged))) {
        tab = FALSE;
        return;
    }
    CRect targetRect;
    target->GetWindowRect(targetRect);
    // A bar cannot dock at itself, nor a mini frame at a bar it is carrying.
    if (target == dragged || (draggedIsMiniFrame && docking.GetFloatingFrame(target) == dragged)) {
        tab = FALSE;
        return;
    }
    // Also protects the next lines: a null dragged window leaves draggedBar null and returns here
    // before it is dereferenced.
    if (draggedBar == nullptr || (sides & draggedSides) == 0) return;
    CRect draggedRect;
    dragged->GetWindowRect(draggedRect);
    // draggedRect goes in as the dragged window's present rectangle and is read back as the
    // docking rectangle.
    docking.ComputeSplitRects(container, targetRect, draggedRect, sides);
    dockRect = draggedRect;
}

BOOL CKTGlobalUtils::CanFloatMulti(CWnd* window)
{
    CKTDockingQueries& docking = KTGetDockingQueries();
    CWnd* bar = IsMiniFrame(docking, window) ? docking.GetMiniFrameHeldBar(window) : window;
    if (bar == nullptr || !docking.IsControlBar(bar)) return FALSE;
    // A bar tabbed inside a multi mini frame already floats with others, so its own style bit is
    // not needed.
    if (docking.IsInTabs(bar)) {
        CWnd* floating = docking.GetFloatingFrame(bar);
        if (floating != nullptr && docking.IsMultiMiniFrame(floating)) return TRUE;
    }
    return (docking.GetBarStyle(bar) & kFloatMulti) != 0;
}

BOOL CKTGlobalUtils::IsDockingPaneKind(CWnd* window)
{
    CKTDockingQueries& docking = KTGetDockingQueries();
    if (window == nullptr) return FALSE;
    if (IsMiniFrame(docking, window)) return docking.MiniFrameHoldsDockingPane(window);
    return docking.IsControlBar(window) && docking.IsDockingPane(window);
}

void CKTGlobalUtils::ReparentBarsInList(const std::vector<CWnd*>& bars, CWnd* parent, BOOL visibleOnly)
{
    CKTDockingQueries& docking = KTGetDockingQueries();
    for (CWnd* bar : bars) {
        if (bar == nullptr || bar->GetSafeHwnd() == nullptr) continue;
        // Tests the bar's own style bit, so a bar under a hidden ancestor still counts as visible.
        if (visibleOnly && (bar->GetStyle() & WS_VISIBLE) == 0) continue;
        // Sliders only change parent; they are neither moved nor hidden and shown.
        if (docking.IsSlider(bar)) {
            bar->SetParent(parent);
            continue;
        }
        bar->ShowWindow(SW_HIDE);
        bar->SetParent(parent);
        CRect rect;
        bar->GetWindowRect(rect);
        // A bar of 200 by 50 is parked at (-200, -50), so its far corner just touches the origin.
        const CPoint parked(-rect.Width(), -rect.Height());
        docking.MoveBarWindow(bar, CRect(parked, CSize(kParkedSize, kParkedSize)),
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        bar->ShowWindow(SW_SHOW);
    }
}

void CKTGlobalUtils::ForceFrameRelayout(CKTDockManager* manager, BOOL force, BOOL evenIfHidden, BOOL frameChanged)
{
    CKTDockingQueries& docking = KTGetDockingQueries();
    if (manager == nullptr || (!force && !docking.IsDockRelayoutFlagSet())) return;
    CWnd* site = docking.GetDockSite(manager);
    if (site == nullptr || site->GetSafeHwnd() == nullptr) return;
    if (!evenIfHidden && !site->IsWindowVisible()) return;
    // Set before the resizes so that code running during them can read it, and cleared once they
    // are done.
    if (docking.IsMainFrame(site)) bRelayoutMaximized = (site->GetStyle() & WS_MAXIMIZE) != 0;

    site->SendMessage(WM_SETREDRAW, FALSE);
    CRect rect;
    site->GetWindowRect(rect);
    // Setting an unchanged size would bring no WM_SIZE, so the site grows by a pixel and shrinks
    // back; redraw is off meanwhile to hide the step.
    site->SetWindowPos(nullptr, 0, 0, rect.Width() + 1, rect.Height() + 1, kRelayoutFlags);
    site->SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), kRelayoutFlags);
    site->SendMessage(WM_SETREDRAW, TRUE);
    if (frameChanged) site->SetWindowPos(nullptr, 0, 0, 0, 0, kFrameChangedFlags);
    bRelayoutMaximized = FALSE;
    // Painting was suppressed during the resizes, so the site and its children are invalidated and
    // painted at once.
    site->RedrawWindow(nullptr, nullptr, kRedrawFlags);
}

BOOL CKTGlobalUtils::IsInsideActivePopupMenu(CWnd* window) const
{
    if (window == nullptr || window->GetSafeHwnd() == nullptr || g_activePopupMenu == nullptr) return FALSE;
    CWnd* menu = g_activePopupMenu();
    const HWND menuWindow = menu != nullptr ? menu->GetSafeHwnd() : nullptr;
    if (menuWindow == nullptr) return FALSE;
    int steps = 0;
    // The walk starts at the parent, so the menu's own window is not inside itself. GetParent
    // gives the owner for a popup window, so popups owned from within the menu count as inside.
    for (HWND ancestor = ::GetParent(window->GetSafeHwnd()); ancestor != nullptr && steps < kMaxSearchSteps;
         ancestor = ::GetParent(ancestor), ++steps) {
        if (ancestor == menuWindow) return TRUE;
    }
    return FALSE;
}
