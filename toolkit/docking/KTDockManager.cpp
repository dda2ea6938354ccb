/*
 * Keeps a frame window's ordered list of bars and lays them out by cutting one bar after another
 * off the edge of the space still free. The order of the list is therefore the order of layout: an
 * entry near the front lies further out, and registering, inserting and replacing are mostly about
 * choosing that position. AdjustDockingLayout runs the pass and hands the shrinking area to
 * LayOutEntry; what remains is stored as the client and outer edge bounds. DockSideAtPoint and
 * LimitDockedRect work from those stored bounds, so their answers are as fresh as the last pass.
 * The searches by id, side or point walk the same list and go on into the containers and floating
 * frames.
 */
#include "toolkit/docking/KTDockManager.h"

#include <algorithm>

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockBarRow.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTSlider.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTReBar.h"
#include "toolkit/docking/KTSmartDockingMarker.h"
#include "toolkit/docking/KTSmartDockingManager.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Sides enabled in one call are created in this order and appended to the list, so top and bottom
// take the full width first and left and right share the height between them.
constexpr DWORD kSideOrder[] = {kBarAlignTop, kBarAlignBottom, kBarAlignLeft, kBarAlignRight};

// Pairs a dock bar id with the alignment mask that DockBarAt uses when a resizable pane is sent to
// that id.
struct DockBarIdEntry {
    UINT id;
    DWORD mask;
};
constexpr DockBarIdEntry kDockBarIds[] = {
    {kDockBarIdTop, 0x2800}, {kDockBarIdBottom, 0x8200}, {kDockBarIdLeft, 0x1400}, {kDockBarIdRight, 0x4100}};

// AdjustDockingLayout passes over such panes: their slider places them, and a layout of their own
// would cut their space off the area as well.
bool IsPlacedBySlider(CKTBaseControlBar* bar)
{
    auto* pane = dynamic_cast<CKTDockingControlBar*>(bar);
    return pane != nullptr && pane->GetDefaultSlider() != nullptr;
}

}  // namespace

IMPLEMENT_DYNCREATE(CKTDockManager, CObject)

DWORD CKTDockManager::s_dockingMode = kDockModeStandard;
int CKTDockManager::s_smartTheme = 0;
// In pixels, compared with a strict less-than: at 15, distances 0 to 14 from an edge count as
// near.
int CKTDockManager::s_dockSensitivity = 15;
UINT CKTDockManager::s_toolbarDockingDelay = 200;
UINT CKTDockManager::s_paneDockingDelay = 220;
// Percentage of the area left by the last layout that LimitDockedRect lets a docked bar take.
int CKTDockManager::s_maxDockedShare = 50;

CKTDockManager::CKTDockManager() = default;
CKTDockManager::~CKTDockManager() = default;

// Creates the manager on first use and keeps ownership. Returns null until the frame has a window.
// A call between drags may replace the object, so callers should fetch the pointer again and not
// store it.
CKTSmartDockingManager* CKTDockManager::GetSmartDockingManagerPermanent()
{
    // After a look change the markers are made again with its images and
    // colours, between drags only.
    if (CKTVisualManager::s_bRebuildSmartDocking && m_smartDocking != nullptr && !m_smartDocking->IsStarted())
        m_smartDocking.reset();
    if (m_smartDocking == nullptr && m_pParentWnd != nullptr && m_pParentWnd->GetSafeHwnd() != nullptr) {
        m_smartDocking = std::make_unique<CKTSmartDockingManager>();
        m_smartDocking->Create(m_pParentWnd);
        CKTVisualManager::s_bRebuildSmartDocking = FALSE;
    }
    return m_smartDocking.get();
}

// The mode is static and so applies to all dock managers at once. Smart mode is stored together
// with immediate mode; the theme is ignored for other modes, which are stored as given.
void CKTDockManager::SetDockingMode(DWORD mode, int smartTheme)
{
    if (mode == kDockModeSmart) {
        s_dockingMode = kDockModeSmart | kDockModeImmediate;
        s_smartTheme = smartTheme;
        return;
    }
    s_dockingMode = mode;
}

// Only records the frame. This has to come before any side is enabled, because ListNewDockBar
// passes the stored frame on as the parent.
BOOL CKTDockManager::Create(CFrameWnd* dockSite)
{
    m_pParentWnd = dockSite;
    return dockSite != nullptr;
}

// ---- Sides ---------------------------------------------------------------------------------

CKTDockBar* CKTDockManager::CreateDockBar(DWORD alignment) { return ListNewDockBar(new CKTDockBar, alignment); }

// Takes over the new dock bar. When its Create fails the object is disposed of here, in one of two
// ways depending on whether a window already exists, and the caller must not touch it after a null
// result.
CKTDockBar* CKTDockManager::ListNewDockBar(CKTDockBar* dockBar, DWORD alignment)
{
    if (!dockBar->Create(alignment, m_pParentWnd)) {
        if (dockBar->GetSafeHwnd() != nullptr)
            dockBar->DestroyWindow();  // deletes itself
        else
            delete dockBar;
        return nullptr;
    }
    m_bars.push_back(dockBar);
    return dockBar;
}

// Sides already enabled are skipped, so calls may repeat: asking for top and left when top exists
// creates just left. If a side fails, those created before it stay enabled and listed.
BOOL CKTDockManager::EnableDockSides(DWORD alignment)
{
    for (DWORD side : kSideOrder) {
        if ((alignment & side) == 0 || (m_dwEnabledDockBars & side) != 0) continue;
        if (CreateDockBar(side) == nullptr) return FALSE;
        m_dwEnabledDockBars |= side;
    }
    AdjustDockingLayout();
    return TRUE;
}

BOOL CKTDockManager::EnableAutoHideSides(DWORD alignment, BOOL activateOnClick)
{
    m_bAutoHideOption = activateOnClick;
    for (DWORD side : kSideOrder) {
        if ((alignment & side) == 0 || (m_dwEnabledAutoHideAlignment & side) != 0) continue;
        // An auto-hide bar needs the ordinary dock bar of its side, so that one is enabled first
        // if necessary.
        if ((m_dwEnabledDockBars & side) == 0 && !EnableDockSides(side)) return FALSE;
        if (CreateAutoHideDockBar(side) == nullptr) return FALSE;
        m_dwEnabledAutoHideAlignment |= side;
    }
    AdjustDockingLayout();
    return TRUE;
}

// ---- The bar list ------------------------------------------------------------------------------

BOOL CKTDockManager::RegisterBar(CKTBaseControlBar* bar, BOOL tail, BOOL outerEdge)
{
    // A bar may be listed once only; a second entry would be laid out again and take its space
    // twice.
    if (bar == nullptr || std::find(m_bars.begin(), m_bars.end(), bar) != m_bars.end()) return FALSE;
    if (tail) {
        m_bars.push_back(bar);
    } else if (outerEdge) {
        // The bar goes before the first float candidate, so it lies further out than that one.
        // With no candidate in the list the search yields the end and the bar is appended.
        auto first = std::find_if(m_bars.begin(), m_bars.end(),
                                  [](CKTBaseControlBar* listed) { return listed->IsFloatCandidate(); });
        m_bars.insert(first, bar);
    } else {
        m_bars.insert(m_bars.begin(), bar);
    }
    bar->SetDockSite(m_pParentWnd);
    return TRUE;
}

// Places a bar directly before or after a listed one, which puts it just outside or just inside
// that one in the layout. Nothing changes if the bar is already listed or the anchor is not.
// Unlike RegisterBar, this leaves the bar's dock site as it is.
BOOL CKTDockManager::InsertBarRelative(CKTBaseControlBar* bar, CKTBaseControlBar* anchor, BOOL after)
{
    if (std::find(m_bars.begin(), m_bars.end(), bar) != m_bars.end()) return FALSE;
    auto at = std::find(m_bars.begin(), m_bars.end(), anchor);
    if (at == m_bars.end()) return FALSE;
    m_bars.insert(after ? at + 1 : at, bar);
    return TRUE;
}

void CKTDockManager::RemoveBar(CKTBaseControlBar* bar, BOOL destroy, BOOL adjustLayout, BOOL,
                               CKTBaseControlBar* replacement)
{
    auto at = std::find(m_bars.begin(), m_bars.end(), bar);
    if (replacement != nullptr) {
        // For a listed bar the replacement goes in right behind it and then inherits its place: A,
        // B, C becomes A, B, X, C and, after the erase, A, X, C. The insertion may move the
        // vector's storage, so the position of the old bar is worked out again from the returned
        // iterator.
        if (at == m_bars.end())
            m_bars.push_back(replacement);
        else
            at = m_bars.insert(at + 1, replacement) - 1;
    }
    if (at != m_bars.end()) m_bars.erase(at);
    // The bar has left the list before its window goes, so a layout set off by the destruction no
    // longer meets it.
    if (destroy && bar != nullptr && bar->GetSafeHwnd() != nullptr) bar->DestroyWindow();
    if (adjustLayout) AdjustDockingLayout();
}

// Compares addresses without reading the object, so it can tell whether a remembered pointer is
// still in the list.
BOOL CKTDockManager::IsDockBarListed(const CKTDockBar* dockBar) const
{
    return dockBar != nullptr && std::find(m_bars.begin(), m_bars.end(), dockBar) != m_bars.end();
}

// An id of 0 matches any dock bar and so gives the first one in the list.
CKTDockBar* CKTDockManager::DockBarWithId(UINT id) const
{
    for (CKTBaseControlBar* bar : m_bars) {
        auto* dockBar = dynamic_cast<CKTDockBar*>(bar);
        if (dockBar != nullptr && (id == 0 || dockBar->GetDockBarID() == id)) return dockBar;
    }
    return nullptr;
}

// Undocks the bar and then takes one of three ways. A bar that can neither float nor be resized is
// listed at the tail as a plain frame bar, a resizable pane goes to a frame side, and the others
// go to the first dock bar that takes them.
void CKTDockManager::DockBarAt(CKTControlBar* bar, UINT dockBarId, LPCRECT rect)
{
    if (bar == nullptr || m_bars.empty()) return;
    bar->UnDockControlBar(TRUE);
    if (!bar->CanFloat() && !bar->CanBeResized()) {
        RegisterBar(bar, TRUE);
        return;
    }
    DWORD sideMask = 0;
    if (dockBarId != 0) {
        const auto* known = std::find_if(std::begin(kDockBarIds), std::end(kDockBarIds),
                                         [&](const DockBarIdEntry& entry) { return entry.id == dockBarId; });
        if (known == std::end(kDockBarIds)) return;
        sideMask = known->mask;
    }
    // A resizable pane docks at a frame side in a group of its own, not into a dock bar.
    if (auto* pane = dynamic_cast<CKTDockingControlBar*>(bar); pane != nullptr && pane->CanBeResized()) {
        // Without an id the pane keeps to the side it last had. It is docked only if that side is
        // also among the ones enabled for it.
        const DWORD side = dockBarId == 0 ? pane->GetCurrentAlignment() : sideMask;
        if ((pane->GetEnabledAlignment() & side & kBarAlignAny) != 0) pane->DockAtFrameSide(side);
        bar->Invalidate();
        return;
    }
    // With an id of 0 the dock bars are tried in list order. Both the bar and the dock bar must
    // agree, and if docking still fails the next one gets its turn.
    for (CKTBaseControlBar* listed : m_bars) {
        auto* dockBar = dynamic_cast<CKTDockBar*>(listed);
        if (dockBar == nullptr || (dockBarId != 0 && dockBar->GetDockBarID() != dockBarId)) continue;
        if (!bar->CanBeDocked(dockBar) || !dockBar->CanAcceptBar(bar)) continue;
        if (bar->DockControlBar(dockBar, rect, kDockRect)) break;
    }
    bar->Invalidate();
}

// ---- Finding -------------------------------------------------------------------------------

CKTDockBar* CKTDockManager::FindDockBar(DWORD alignment, BOOL fromHead) const
{
    // Other alignment bits are dropped, but the remaining side must equal the dock bar's exactly,
    // so pass a single side. Searching from the head finds the outermost dock bar of that side,
    // from the tail the innermost.
    const DWORD side = alignment & kBarAlignAny;
    auto matches = [side](CKTBaseControlBar* bar) {
        auto* dockBar = dynamic_cast<CKTDockBar*>(bar);
        return dockBar != nullptr && dockBar->GetCurrentAlignment() == side;
    };
    if (fromHead) {
        auto found = std::find_if(m_bars.begin(), m_bars.end(), matches);
        return found == m_bars.end() ? nullptr : static_cast<CKTDockBar*>(*found);
    }
    auto found = std::find_if(m_bars.rbegin(), m_bars.rend(), matches);
    return found == m_bars.rend() ? nullptr : static_cast<CKTDockBar*>(*found);
}

CKTDockBar* CKTDockManager::FindDockBarByControlBar(const CKTBaseControlBar* bar) const
{
    for (CKTBaseControlBar* listed : m_bars) {
        auto* dockBar = dynamic_cast<CKTDockBar*>(listed);
        if (dockBar != nullptr && dockBar->FindRowOfBar(bar) != nullptr) return dockBar;
    }
    return nullptr;
}

namespace {

// A frame that is not a CKTFrameWnd counts as not being in preview.
bool IsFrameInPrintPreview(CFrameWnd* site)
{
    auto* frame = KTDowncast<CKTFrameWnd>(site, RUNTIME_CLASS(CKTFrameWnd));
    return frame != nullptr && frame->m_pPrintPreviewFrame != nullptr;
}

// Accepts null and windows without a handle, so callers can hand over the result of a failed cast
// directly.
BOOL HasId(const CWnd* window, UINT id)
{
    return window != nullptr && window->GetSafeHwnd() != nullptr && static_cast<UINT>(window->GetDlgCtrlID()) == id;
}

// A toolkit bar in a band of the rebar with the id.
CKTBaseControlBar* FindBandBar(const CKTReBar& rebar, UINT id)
{
    for (int band = 0; band < rebar.GetBandCount(); ++band) {
        // Only windows with a permanent object are considered; a band child that is unknown to the
        // library gives null here, and HasId turns that down.
        auto* bar = dynamic_cast<CKTBaseControlBar*>(CWnd::FromHandlePermanent(rebar.GetBandChild(band)));
        if (HasId(bar, id)) return bar;
    }
    return nullptr;
}

}  // namespace

// The first match wins, in this order: auto-hide panes, the list with everything nested in its
// entries, hidden bars if that search is switched on, and floating frames last. A docked bar is
// thus found before a floating one with the same id.
CKTBaseControlBar* CKTDockManager::FindBarByID(UINT id, BOOL searchFloating) const
{
    for (CKTDockingControlBar* pane : AutoHidePanes()) {
        if (pane->GetSafeHwnd() != nullptr && static_cast<UINT>(pane->GetDlgCtrlID()) == id) return pane;
    }
    for (CKTBaseControlBar* listed : m_bars) {
        if (listed->GetSafeHwnd() != nullptr && static_cast<UINT>(listed->GetDlgCtrlID()) == id) return listed;
        if (auto* dockBar = dynamic_cast<CKTDockBar*>(listed)) {
            if (CKTControlBar* bar = dockBar->FindBarByID(id)) return bar;
        }
        if (auto* rebar = dynamic_cast<CKTReBar*>(listed)) {
            if (CKTBaseControlBar* bar = FindBandBar(*rebar, id)) return bar;
        }
        // The panes of a group live under its slider.
        auto* slider = dynamic_cast<CKTSlider*>(listed);
        if (slider == nullptr || slider->GetContainerManager() == nullptr) continue;
        for (CKTDockingControlBar* pane : slider->GetContainerManager()->Panes()) {
            if (pane->GetSafeHwnd() != nullptr && static_cast<UINT>(pane->GetDlgCtrlID()) == id) return pane;
            // ... and the tabs of its tabbed panes.
            auto* tabbed = dynamic_cast<CKTBaseTabbedBar*>(pane);
            if (tabbed == nullptr || tabbed->GetSafeHwnd() == nullptr) continue;
            if (auto* tab = dynamic_cast<CKTBaseControlBar*>(tabbed->FindPaneByID(id))) return tab;
        }
    }
    if (s_searchHiddenBars) {
        for (CKTDockingControlBar* pane : HiddenBars()) {
            if (static_cast<UINT>(pane->GetDlgCtrlID()) == id) return pane;
        }
    }
    // This manager's own floating frames come before the wider floating search at the end.
    if (!searchFloating) return nullptr;
    for (CKTMiniFrameWnd* frame : m_miniFrames) {
        if (frame->GetSafeHwnd() == nullptr) continue;
        CKTBaseControlBar* bar = frame->GetControlBar();
        if (HasId(bar, id)) return bar;
    }
    return CKTMiniFrameWnd::FindFloatingBarByID(id);
}

CKTBaseControlBar* CKTDockManager::ControlBarFromPoint(CPoint point, int sensitivity, BOOL exact,
                                                      CRuntimeClass* barClass, BOOL mustBeVisible,
                                                      const CKTBaseControlBar* ignore) const
{
    // While a side marker is highlighted the drop goes to the frame's edge.
    if (m_smartDocking != nullptr && m_smartDocking->GetHighlightedMarker() >= 0 &&
        m_smartDocking->GetHighlightedMarker() < CKTSmartDockingMarker::kCentralLeft)
        return nullptr;
    // The frame that holds the ignored bar is left out of the hit test; otherwise a floating bar
    // being dragged would cover whatever lies under the pointer.
    const auto* ignoredBar = dynamic_cast<const CKTControlBar*>(ignore);
    const CKTMiniFrameWnd* ignoredFrame = ignoredBar != nullptr ? ignoredBar->GetParentMiniFrame() : nullptr;
    // Floating frames are asked first since they lie above the docked bars. If the frame that was
    // hit has no fitting bar, the search goes on through the list.
    if (CKTMiniFrameWnd* frame = FrameFromPoint(point, ignoredFrame)) {
        CKTBaseControlBar* bar = frame->ControlBarFromPoint(point, sensitivity, mustBeVisible);
        if (bar != nullptr && bar != ignore && (barClass == nullptr || bar->IsKindOf(barClass))) return bar;
    }
    for (CKTBaseControlBar* listed : m_bars) {
        if (barClass != nullptr && !listed->IsKindOf(barClass)) continue;
        if (listed == ignore || (mustBeVisible && !listed->IsWindowVisible())) continue;
        CRect rect;
        listed->GetWindowRect(rect);
        // The grown rectangles of neighbours can overlap, and then the earlier entry wins. With a
        // sensitivity of 10, a bar whose right edge is 200 is hit up to x = 209, as the right edge
        // itself does not count.
        if (!exact) rect.InflateRect(sensitivity, sensitivity);
        if (rect.PtInRect(point)) return listed;
    }
    return nullptr;
}

// ---- Layout ----------------------------------------------------------------------------------

void CKTDockManager::AlignRectToEdge(const CRect& area, CRect& rect, DWORD alignment, BOOL horizontal,
                                     BOOL resizable)
{
    // The bar keeps its thickness but is stretched over the full length of its side. With no side
    // in the alignment the rectangle stays as it was.
    const int width = rect.Width();
    const int height = rect.Height();
    switch (alignment & kBarAlignAny) {
    case kBarAlignLeft: rect = CRect(area.left, area.top, area.left + width, area.bottom); break;
    case kBarAlignTop: rect = CRect(area.left, area.top, area.right, area.top + height); break;
    case kBarAlignRight: rect = CRect(area.right - width, area.top, area.right, area.bottom); break;
    case kBarAlignBottom: rect = CRect(area.left, area.bottom - height, area.right, area.bottom); break;
    default: return;
    }
    // Bars of fixed size may stick out of an area that is too small. Resizable ones are cut to it
    // with the docked edge held: a top bar 140 high in an area 100 high ends at top + 100.
    if (!resizable) return;
    if (horizontal && rect.Height() > area.Height()) {
        if ((alignment & kBarAlignTop) != 0)
            rect.bottom = rect.top + area.Height();
        else
            rect.top = rect.bottom - area.Height();
    } else if (!horizontal && rect.Width() > area.Width()) {
        if ((alignment & kBarAlignLeft) != 0)
            rect.right = rect.left + area.Width();
        else
            rect.left = rect.right - area.Width();
    }
}

BOOL CKTDockManager::LimitDockedRect(CRect& rect, DWORD alignment) const
{
    const CRect& area = m_rectClientAreaBounds;
    const bool rightToLeft = m_pParentWnd != nullptr && m_pParentWnd->GetSafeHwnd() != nullptr &&
                             (m_pParentWnd->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    switch (alignment & kBarAlignAny) {
    case kBarAlignTop:
    case kBarAlignBottom: {
        // With an area 600 high and a share of 50 the limit is 300: a height of 250 returns FALSE
        // untouched, while 400 is cut to 300. TRUE is also returned when the height equals the
        // limit exactly.
        const int limit = area.Height() * s_maxDockedShare / 100;
        if (rect.Height() < limit) return FALSE;
        if ((alignment & kBarAlignTop) != 0)
            rect.bottom = rect.top + limit;
        else
            rect.top = rect.bottom - limit;
        return TRUE;
    }
    case kBarAlignLeft:
    case kBarAlignRight: {
        const int limit = area.Width() * s_maxDockedShare / 100;
        if (rect.Width() < limit) return FALSE;
        // In a right-to-left frame the horizontal axis is mirrored, so the edge that stays fixed
        // changes over: a left bar then keeps its right edge.
        const bool keepLeft = ((alignment & kBarAlignLeft) != 0) != rightToLeft;
        if (keepLeft)
            rect.right = rect.left + limit;
        else
            rect.left = rect.right - limit;
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Takes a screen point and tries the outer edge bounds before the inner ones, so the outer edge
// wins where both are near. The two output arguments are written only when the result is TRUE.
BOOL CKTDockManager::DockSideAtPoint(CPoint point, DWORD& alignment, BOOL& outerEdge) const
{
    if (m_pParentWnd == nullptr || m_pParentWnd->GetSafeHwnd() == nullptr) return FALSE;
    auto sideNear = [&](CRect rect, DWORD& side) {
        m_pParentWnd->ClientToScreen(rect);
        // Points outside are rejected first, so the distances below cannot be negative and pass as
        // near by mistake.
        if (!rect.PtInRect(point)) return false;
        const int s = s_dockSensitivity;
        const struct {
            DWORD side;
            int distance;
        } edges[] = {{kBarAlignLeft, point.x - rect.left},
                     {kBarAlignRight, rect.right - point.x},
                     {kBarAlignTop, point.y - rect.top},
                     {kBarAlignBottom, rect.bottom - point.y}};
        // In a corner the order of the table decides: 3 pixels from the left and 2 from the top
        // gives left. A side that is not enabled is passed over and the next one is tested.
        for (const auto& edge : edges) {
            if (edge.distance < s && (m_dwEnabledDockBars & edge.side) != 0) {
                side = edge.side;
                return true;
            }
        }
        return false;
    };
    if (sideNear(m_rectOuterEdgeBounds, alignment)) {
        outerEdge = TRUE;
        return TRUE;
    }
    if (sideNear(m_rectClientAreaBounds, alignment)) {
        outerEdge = FALSE;
        return TRUE;
    }
    return FALSE;
}

// Places one bar and shrinks the area, which is in screen coordinates, for the bars after it. In
// an area from 0 to 600 a top bar 30 high gets 0 to 30 and leaves 30 to 600. The batch may come
// back null, and the caller must carry on with that value.
void CKTDockManager::LayOutEntry(CKTBaseControlBar* bar, CRect& area, HDWP& batch)
{
    CRect rect;
    bar->GetWindowRect(rect);
    const DWORD alignment = bar->GetCurrentAlignment();
    const BOOL horizontal = bar->IsHorizontal();
    const CSize size = bar->CalcFixedLayout(FALSE, horizontal);
    // Only the thickness comes from the fixed layout; the length is set afterwards by the
    // alignment to the edge.
    if (horizontal) {
        if ((alignment & kBarAlignTop) != 0)
            rect.bottom = rect.top + size.cy;
        else
            rect.top = rect.bottom - size.cy;
    } else {
        if ((alignment & kBarAlignLeft) != 0)
            rect.right = rect.left + size.cx;
        else
            rect.left = rect.right - size.cx;
    }
    AlignRectToEdge(area, rect, alignment, horizontal, bar->IsResizable());

    auto* dockBar = dynamic_cast<CKTDockBar*>(bar);
    // The rows are arranged for the new size before the window itself moves, in coordinates that
    // start at the dock bar's own corner. A dock bar without thickness has nothing to arrange.
    if (dockBar != nullptr && (horizontal ? rect.Height() : rect.Width()) > 0) {
        CRect local(CPoint(0, 0), rect.Size());
        dockBar->RepositionBars(local);
    }
    CRect old;
    bar->GetWindowRect(old);
    // The move needs the parent's coordinates, while the slider and the area below still need the
    // screen rectangle, hence the copy.
    CRect target = rect;
    if (CWnd* parent = bar->GetParent()) parent->ScreenToClient(target);
    // Tells a batch lost during this call from a pass that never had one and moves its windows
    // directly.
    const bool hadBatch = batch != nullptr;
    // The platform refused the batch and freed it: what it held is moved at
    // once, and so is the rest of the pass.
    auto moveHeldAtOnce = [this]() {
        for (const auto& move : m_pending)
            ::SetWindowPos(move.window, nullptr, move.rect.left, move.rect.top, move.rect.Width(), move.rect.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
        m_pending.clear();
    };
    auto* slider = dynamic_cast<CKTSlider*>(bar);
    if (slider != nullptr && slider->IsDefault()) {
        // A group's slider places itself and lays its group out beside it.
        batch = slider->RepositionBars(rect, batch);
        if (hadBatch && batch == nullptr) {
            moveHeldAtOnce();
            slider->RepositionBars(rect, nullptr);
        }
    } else {
        batch = bar->SetWindowPosDeferred(nullptr, target.left, target.top, target.Width(), target.Height(),
                                          SWP_NOZORDER | SWP_NOACTIVATE, batch);
        if (batch != nullptr) {
            // Remembered until the pass ends, because a later refusal discards the whole batch and
            // this move would be lost with it.
            m_pending.push_back({bar->GetSafeHwnd(), target});
        } else if (hadBatch) {
            moveHeldAtOnce();
        }
    }
    if (dockBar != nullptr && m_pParentWnd->GetSafeHwnd() != nullptr) {
        // Old position minus new: a bar that moved from y = 50 to y = 80 reports -30. The message
        // carries the address of a local, so it must be sent and not posted.
        POINT moved{old.left - rect.left, old.top - rect.top};
        m_pParentWnd->SendMessage(VIVI_ON_MOVE_DOCK_BAR, reinterpret_cast<WPARAM>(dockBar),
                                  reinterpret_cast<LPARAM>(&moved));
    }
    switch (alignment & kBarAlignAny) {
    case kBarAlignTop: area.top += rect.Height(); break;
    case kBarAlignBottom: area.bottom -= rect.Height(); break;
    case kBarAlignLeft: area.left += rect.Width(); break;
    default: area.right -= rect.Width(); break;
    }
}

void CKTDockManager::AdjustDockingLayout(HDWP batch)
{
    // Moving windows and sending messages can lead back here; the running flag makes such a nested
    // call return at once.
    if (KTDocking::Global().layoutSuppressed || m_bAdjustingBarLayout || m_pParentWnd == nullptr ||
        m_pParentWnd->GetSafeHwnd() == nullptr)
        return;
    CRect client;
    m_pParentWnd->GetClientRect(client);
    if (!m_rectInPlace.IsRectEmpty()) client = m_rectInPlace;
    // Until the pass completes, the whole client area stands as the bounds. It also remains so
    // when one of the checks below ends the call early.
    m_rectClientAreaBounds = client;
    if (!m_bEnableAdjustLayout || m_bars.empty()) return;
    CFrameWnd* top = m_pParentWnd->GetTopLevelFrame();
    if (top != nullptr && top->IsIconic()) return;

    m_bAdjustingBarLayout = TRUE;
    const CRect oldOuterEdge = m_rectOuterEdgeBounds;
    // A print preview moves the bars at once.
    const bool framePreview = IsFrameInPrintPreview(m_pParentWnd);
    // A batch passed in belongs to the caller and is not finished here. In a print preview none is
    // opened, and a null batch makes the bars move directly.
    const bool ownBatch = batch == nullptr && !m_bPrintPreview;
    // The count is just a starting size, so the batch may take more windows than there are
    // entries.
    if (ownBatch) batch = ::BeginDeferWindowPos(static_cast<int>(m_bars.size()));

    CRect area = client;
    m_pParentWnd->ClientToScreen(area);
    // The entry after the last dock bar is where the outer edge is taken.
    size_t boundary = m_bars.size();
    // Looks from the end for the last dock bar. For dock bar, dock bar, plain bar the boundary is
    // 2, and the outer edge is the area left after entry 1. Entry 0 is not examined; if no other
    // dock bar turns up, the outer edge is the final area.
    for (size_t i = m_bars.size(); i-- > 1;) {
        if (dynamic_cast<CKTDockBar*>(m_bars[i]) != nullptr) {
            boundary = i + 1;
            break;
        }
    }
    CRect outer;
    const std::vector<CKTBaseControlBar*> bars = m_bars;  // a bar may leave the list while laid out
    for (size_t i = 0; i < bars.size(); ++i) {
        CKTBaseControlBar* bar = bars[i];
        // one that left meanwhile (closed by a bar laid out before it) may be gone
        if (std::find(m_bars.begin(), m_bars.end(), bar) == m_bars.end()) continue;
        const bool dockBar = dynamic_cast<CKTDockBar*>(bar) != nullptr;
        // A hidden dock bar still takes part, except in a preview or while the in-place bars are
        // hidden. Other hidden bars are skipped and take no space.
        if (!bar->IsVisible() && (!dockBar || m_bPrintPreview || framePreview || m_bInPlaceBarsHidden)) continue;
        // A registered bar that was then docked into a dock bar is placed by
        // its row, not once more after the dock bars.
        if (!dockBar && bar->GetDockBarRow() != nullptr) continue;
        // A pane beside a default slider is placed by that slider alone.
        if (IsPlacedBySlider(bar)) continue;
        LayOutEntry(bar, area, batch);
        if (i + 1 == boundary) outer = area;
    }
    if (boundary >= bars.size() || framePreview) outer = area;
    m_pParentWnd->ScreenToClient(area);
    m_pParentWnd->ScreenToClient(outer);
    m_rectClientAreaBounds = area;
    // The outer edge stays empty when the entry at the boundary was skipped, and the inner area
    // then stands in for it.
    m_rectOuterEdgeBounds = outer.IsRectEmpty() ? area : outer;

    if (ownBatch && batch != nullptr) ::EndDeferWindowPos(batch);
    // Must not happen before the batch is finished, as these records are the fallback for it; they
    // hold window handles that mean nothing to the next pass.
    m_pending.clear();
    // Runs after the new bounds are stored and receives the previous outer edge to compare them
    // with.
    AfterLayoutAutoHide(oldOuterEdge);
    for (CKTBaseControlBar* bar : bars) {
        if (std::find(m_bars.begin(), m_bars.end(), bar) == m_bars.end()) continue;
        if (bar->GetCurrentAlignment() == kBarAlignRight && dynamic_cast<CKTDockBar*>(bar) != nullptr)
            bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    }
    // The preview's frame fits itself to the new layout (this pass is still running).
    if (framePreview && m_pParentWnd->GetSafeHwnd() != nullptr) m_pParentWnd->RecalcLayout(TRUE);
    m_bAdjustingBarLayout = FALSE;
}

void CKTDockManager::RecalcLayout(BOOL)
{
    if (KTDocking::Global().layoutSuppressed || m_bRecalculating || m_bDisableRecalcLayout || !m_bEnableAdjustLayout)
        return;
    // A flag separate from the one in AdjustDockingLayout: the floating frames are refitted before
    // that pass starts, and one of them may call back into this method.
    m_bRecalculating = TRUE;
    // Floating frames fit their bars again (a copy: a frame may go meanwhile).
    const std::vector<CKTMiniFrameWnd*> frames = m_miniFrames;
    for (CKTMiniFrameWnd* frame : frames) {
        if (std::find(m_miniFrames.begin(), m_miniFrames.end(), frame) != m_miniFrames.end()) frame->OnBarRecalcLayout();
    }
    AdjustDockingLayout();
    m_bRecalculating = FALSE;
}

// All rows are brought up to date first, so that a single layout pass at the end sees them in
// their final state.
void CKTDockManager::FixupVirtualRects()
{
    for (CKTBaseControlBar* bar : m_bars) {
        if (auto* dockBar = dynamic_cast<CKTDockBar*>(bar)) {
            for (CKTDockBarRow* row : dockBar->Rows()) row->FixupVirtualRects();
        }
    }
    AdjustDockingLayout();
}
