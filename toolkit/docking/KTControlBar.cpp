/*
 * Carries a bar through creation, sizing, docking and teardown. Docking runs from DockControlBar
 * through DockToBar and AttachToDockBar to ReparentToDockBar, which unhooks the bar from its old
 * row and floating frame before it changes the parent window. The bar has two rectangles: the
 * window's real one, and m_rectVirtual, the one it wants, in its parent's client coordinates.
 * Stretching compares the two, so code that moves or reparents a bar must keep m_rectVirtual in
 * step. m_recentDockInfo remembers the last place, which a double click uses to dock again.
 */
#include "toolkit/docking/KTControlBar.h"

#include <algorithm>
#include <cstdlib>

#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockBarRow.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/core/KTRegistry.h"

namespace {

// Keeps a bar from painting over its siblings and its child windows.
constexpr DWORD kClipStyles = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

// An extent below the minimum grows to it: from the window's near edge when
// the near edge stays or the far edge moves, else back from its far edge.
void GrowToMinimum(LONG& nearEdge, LONG& farEdge, LONG windowNear, LONG windowFar, LONG minimum)
{
    if (std::abs(farEdge - nearEdge) >= minimum) return;
    // With a window from 100 to 200 and a minimum of 50, a proposed 100 to 120 becomes 100 to 150,
    // while 180 to 200 becomes 150 to 200: the edge that was not dragged stays put.
    if (nearEdge == windowNear || farEdge != windowFar) {
        nearEdge = windowNear;
        farEdge = windowNear + minimum;
    } else {
        nearEdge = windowFar - minimum;
    }
}

}  // namespace

IMPLEMENT_DYNAMIC(CKTControlBar, CKTBaseControlBar)

BEGIN_MESSAGE_MAP(CKTControlBar, CKTBaseControlBar)
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CANCELMODE()
    ON_WM_CHAR()
    ON_WM_CAPTURECHANGED()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CKTControlBar::CKTControlBar() : m_recentDockInfo(this) {}
CKTControlBar::~CKTControlBar() = default;

// ---- Creation --------------------------------------------------------------------------------

BOOL CKTControlBar::CreateBar(LPCSTR className, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                              DWORD controlBarStyle)
{
    return CreateBarEx(0, className, style, rect, parent, id, controlBarStyle);
}

BOOL CKTControlBar::CreateBarEx(DWORD exStyle, LPCSTR className, DWORD style, const RECT& rect, CWnd* parent,
                                UINT id, DWORD controlBarStyle)
{
    if (className == nullptr) className = KTDocking::WindowClass("DAVIControlBar");
    // Set before the window exists, so that messages sent during creation already find the id.
    m_nID = static_cast<int>(id);
    // Virtual: a bar made from a dialog template makes its window there.
    if (!CreateEx(exStyle, className, nullptr, style | kClipStyles, rect, parent, id, controlBarStyle))
        return FALSE;
    CRect onScreen(rect);
    // The rectangle comes in the parent's client coordinates but is remembered in screen ones. An
    // empty one leaves the remembered floating place alone.
    if (parent != nullptr) parent->ClientToScreen(onScreen);
    if (!onScreen.IsRectEmpty()) m_recentDockInfo.m_rectRecentFloatingRect = onScreen;
    if (parent != nullptr) SetOwner(parent);
    RecordDockedRect();
    return TRUE;
}

void CKTControlBar::OnDestroy()
{
    EndDrag();
    if (m_pParentDockBar != nullptr) {
        // A dock bar that is itself being destroyed only forgets the bar; the ordinary removal is
        // for one that lives on.
        if (m_pParentDockBar->IsBeingDestroyed())
            m_pParentDockBar->ForgetBar(this);
        else
            m_pParentDockBar->RemoveControlBar(this);
    }
    // Cleared before the steps below, so that nothing they call can follow a pointer to the old
    // dock bar or row.
    m_pParentDockBar = nullptr;
    m_pDockBarRow = nullptr;
    CKTMiniFrameWnd::AddRemoveBarFromGlobalList(this, FALSE);
    if (CKTMiniFrameWnd* frame = GetParentMiniFrame()) frame->RemoveControlBar(this, FALSE, FALSE);
    CKTBaseControlBar::OnDestroy();
}

// ---- Sizes and places ------------------------------------------------------------------------

void CKTControlBar::RecordDockedRect()
{
    if (GetSafeHwnd() == nullptr) return;
    CRect window;
    GetWindowRect(window);
    // The size is the one the layout asks for, not the window's. A bar squeezed to 120 that wants
    // 200 records 200, and ShortfallFromVirtualSize then answers 80.
    const CSize size = CalcFixedLayout(FALSE, IsHorizontal());
    m_rectVirtual = CRect(window.TopLeft(), size);
    if (CWnd* parent = GetParent()) parent->ScreenToClient(m_rectVirtual);
}

void CKTControlBar::ResizeKeepOrigin(CSize size)
{
    // Only the wanted rectangle changes; the window itself is not resized here.
    CRect window;
    GetWindowRect(window);
    m_rectVirtual = CRect(window.TopLeft(), size);
    if (CWnd* parent = GetParent()) parent->ScreenToClient(m_rectVirtual);
}

void CKTControlBar::OffsetDockedRect(int dx, int dy)
{
    CWnd* parent = GetParent();
    // In a right-to-left parent the client x axis runs the other way, so a horizontal bar's shift
    // changes sign.
    if (parent != nullptr && (parent->GetExStyle() & WS_EX_LAYOUTRTL) != 0 && IsHorizontal()) dx = -dx;
    m_rectVirtual.OffsetRect(dx, dy);
}

void CKTControlBar::GetDockedRectOnScreen(CRect& rect) const
{
    rect = m_rectVirtual;
    if (CWnd* parent = GetParent()) parent->ClientToScreen(rect);
}

HDWP CKTControlBar::ShiftInRow(DWORD alignment, int delta, HDWP batch)
{
    int dx = 0;
    int dy = 0;
    // Rows at the left or right side are stacked across, so the shift goes along x; at the top or
    // bottom it goes along y. With no such alignment the batch comes back unused.
    if ((alignment & (kBarAlignLeft | kBarAlignRight)) != 0)
        dx = delta;
    else if ((alignment & kBarAlignHorizontal) != 0)
        dy = delta;
    else
        return batch;
    CRect window;
    GetWindowRect(window);
    if (CWnd* parent = GetParent()) parent->ScreenToClient(window);
    // The wanted rectangle moves by the same step as the window, which keeps the distance between
    // them.
    m_rectVirtual.OffsetRect(dx, dy);
    // The batch handle can change with each deferred move, so the caller must go on with the
    // returned one.
    return SetWindowPosDeferred(nullptr, window.left + dx, window.top + dy, 0, 0,
                                SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, batch);
}

BOOL CKTControlBar::IsPointBeforeBar(CPoint point, BOOL screen) const
{
    if (m_pParentDockBar == nullptr) return TRUE;
    CRect window;
    GetWindowRect(window);
    // Without screen, the point is taken to be in the dock bar's client coordinates. A point
    // exactly on the bar's near edge does not count as before it.
    if (!screen) m_pParentDockBar->ClientToScreen(&point);
    return m_pParentDockBar->IsHorizontal() ? point.x < window.left : point.y < window.top;
}

int CKTControlBar::ShortfallFromVirtualSize() const
{
    CRect window;
    GetWindowRect(window);
    const int shortfall = IsHorizontal() ? m_rectVirtual.Width() - window.Width()
                                         : m_rectVirtual.Height() - window.Height();
    // A window larger than the wanted size has no shortfall, so the answer is never negative.
    return std::max(shortfall, 0);
}

int CKTControlBar::ExcessOverMinSize() const
{
    CRect window;
    GetWindowRect(window);
    CSize minimum;
    GetMinSize(minimum);
    // Negative when the window is already below its minimum; StretchBar clamps that to 0.
    return IsHorizontal() ? window.Width() - minimum.cx : window.Height() - minimum.cy;
}

CSize CKTControlBar::CalcSizeChange(CRect rect) const
{
    CRect window;
    GetWindowRect(window);
    CSize minimum;
    GetMinSize(minimum);
    // For a 100 by 30 window with a 50 by 20 minimum, a 40 by 60 rectangle gives a change of -50
    // and +30.
    return CSize(std::max(rect.Width(), static_cast<int>(minimum.cx)) - window.Width(),
                 std::max(rect.Height(), static_cast<int>(minimum.cy)) - window.Height());
}

CSize CKTControlBar::MoveToRect(CRect rect, BOOL noMinSize)
{
    CRect window;
    GetWindowRect(window);
    if (!noMinSize) {
        CSize minimum;
        GetMinSize(minimum);
        // Growing happens in screen coordinates, because both rectangles are still in them; the
        // conversion to the parent comes after.
        GrowToMinimum(rect.left, rect.right, window.left, window.right, minimum.cx);
        GrowToMinimum(rect.top, rect.bottom, window.top, window.bottom, minimum.cy);
    }
    const CSize change(rect.Width() - window.Width(), rect.Height() - window.Height());
    if (CWnd* parent = GetParent()) parent->ScreenToClient(rect);
    MoveWindowTo(rect, TRUE);
    return change;
}

int CKTControlBar::StretchBar(int delta)
{
    const int roomToGrow = ShortfallFromVirtualSize();
    const int roomToShrink = std::max(ExcessOverMinSize(), 0);
    // Growth stops at the wanted size and shrinking at the minimum. A bar 150 wide that wants 200
    // and may shrink to 100 turns 80 into 50 and -80 into -50. The caller must use the returned
    // delta, not the one it passed.
    if (delta > 0) delta = std::min(delta, roomToGrow);
    if (delta < 0 && -delta > roomToShrink) delta = -roomToShrink;
    CRect rect;
    GetWindowRect(rect);
    if (IsHorizontal())
        rect.right += delta;
    else
        rect.bottom += delta;
    // Called even when the clamped delta is 0, while OnAfterStretch follows only a real move. The
    // rectangle is in screen coordinates here.
    OnBeforeStretch(rect);
    if (delta != 0) {
        if (CWnd* parent = GetParent()) parent->ScreenToClient(rect);
        MoveWindowTo(rect, TRUE);
        OnAfterStretch(delta);
    }
    return delta;
}

void CKTControlBar::AdjustSizeImmediate(BOOL recalcLayout)
{
    const CSize size = CalcFixedLayout(FALSE, IsHorizontal());
    CRect window;
    GetWindowRect(window);
    if (window.Size() != size)
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_pParentDockBar == nullptr) return;
    // Renewed before the row is adjusted, so the wanted rectangle already has the new size by
    // then.
    RecordDockedRect();
    if (recalcLayout && m_pDockBarRow != nullptr) {
        m_pDockBarRow->AdjustLayout(this);
        AdjustDockingLayout();
    }
}

void CKTControlBar::CalcInnerRect(CRect& rect, BOOL horizontal) const
{
    // A floating or tabbed bar loses no room to borders, even if its style has the border bits.
    if (!IsFloating() && !IsTabbed()) {
        if ((m_dwStyle & kBarBorderLeft) != 0) rect.left += 1;
        if ((m_dwStyle & kBarBorderTop) != 0) rect.top += 1;
        if ((m_dwStyle & kBarBorderRight) != 0) rect.right -= 1;
        if ((m_dwStyle & kBarBorderBottom) != 0) rect.bottom -= 1;
    }
    const int gripper = IsGripperShown() ? kGripperThickness : 0;
    if (horizontal) {
        rect.left += m_nLeftMargin;
        rect.top += m_nTopMargin;
        rect.right -= m_nRightMargin;
        rect.bottom -= m_nBottomMargin;
        const bool rightToLeft = GetSafeHwnd() != nullptr && (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
        // In a right-to-left window the gripper takes its room from the other end.
        if (rightToLeft)
            rect.right -= gripper;
        else
            rect.left += gripper;
    } else {
        // The margins turn with the bar. Margins of left 1, top 2, right 3 and bottom 4 take 2
        // from the left, 1 plus the gripper from the top, 4 from the right and 3 from the bottom.
        rect.left += m_nTopMargin;
        rect.top += m_nLeftMargin + gripper;
        rect.right -= m_nBottomMargin;
        rect.bottom -= m_nRightMargin;
    }
}

void CKTControlBar::SetMargins(int left, int top, int right, int bottom, BOOL transparent)
{
    // Only stores the values; the caller has to start a new layout if the bar is already showing.
    m_nLeftMargin = left;
    m_nTopMargin = top;
    m_nRightMargin = right;
    m_nBottomMargin = bottom;
    m_bTransparentNonClient = transparent;
}

void CKTControlBar::SetMarginsFromRect(const CRect& margins, BOOL transparent)
{
    SetMargins(margins.left, margins.top, margins.right, margins.bottom, transparent);
}

void CKTControlBar::OnHideCommand()
{
    CKTMiniFrameWnd* frame = GetParentMiniFrame();
    // Closes the whole floating frame, not this bar alone. Without a frame, or when it refuses,
    // nothing happens.
    if (frame != nullptr && frame->CanClose()) frame->CloseMiniFrame();
}

void CKTControlBar::GetBarName(CString& name) const
{
    // Without a window the caller's string is left as it was.
    if (GetSafeHwnd() != nullptr) GetWindowText(name);
}

void CKTControlBar::CopyState(CKTBaseControlBar* other)
{
    CKTBaseControlBar::CopyState(other);
    auto* bar = dynamic_cast<CKTControlBar*>(other);
    // A bar of another kind has passed on its base state by now, and there is nothing more to take
    // from it.
    if (bar == nullptr) return;
    m_bFirstInGroup = bar->m_bFirstInGroup;
    m_bLastInGroup = bar->m_bLastInGroup;
    m_bActiveInGroup = bar->m_bActiveInGroup;
    bar->GetMinSize(m_sizeMin);
    m_recentDockInfo.Copy(bar->m_recentDockInfo);
    m_rectRecentDockedFromRegistry = bar->m_rectRecentDockedFromRegistry;
    m_bRecentFloatingState = bar->m_bRecentFloatingState;
}

// ---- Docking ---------------------------------------------------------------------------------

BOOL CKTControlBar::CanBeDocked(CKTBaseControlBar* dockBar) const
{
    // One shared side is enough, as both values are bit masks.
    return dockBar != nullptr && (dockBar->GetCurrentAlignment() & m_dwEnabledAlignment) != 0;
}

BOOL CKTControlBar::DockControlBar(CKTDockBar* dockBar, LPCRECT rect, int method)
{
    CKTBaseControlBar* target = dockBar;
    // A refusal here leaves the bar where it was, since nothing has been detached yet.
    // OnDockedToBar runs only once docking has succeeded.
    if (!OnBeforeDock(&target, rect, method)) return FALSE;
    if (!DockToBar(dockBar, rect, method)) return FALSE;
    OnDockedToBar(dockBar, rect, method);
    return TRUE;
}

BOOL CKTControlBar::DockToBar(CKTDockBar* dockBar, LPCRECT rect, int method)
{
    CKTDockManager* manager = DockSiteManager();
    if (method == kDockDoubleClick) {
        // A double click ignores the dock bar passed in and returns to the remembered one.
        dockBar = m_recentDockInfo.m_pRecentDockBar;
        // The remembered pointer may outlive its dock bar, so it is looked up in the manager's
        // list before anything is called on it.
        if (manager != nullptr && !manager->IsDockBarListed(dockBar)) dockBar = nullptr;
        if (dockBar == nullptr) {
            if (manager != nullptr) manager->DockBarAt(this, 0, nullptr);
            return TRUE;
        }
    }
    if (dockBar == nullptr || !CanBeDocked(dockBar) || !dockBar->CanAcceptBar(this)) return FALSE;
    // Taken before the bar is attached, because a new parent can move the window. A mouse drop is
    // placed by where the bar was on screen, other methods by the given rectangle.
    CRect window;
    GetWindowRect(window);
    // Drawing stays off until the bar has its final place, which avoids showing the steps between.
    // Each path below must reach the call that turns it on again.
    dockBar->SetRedraw(FALSE);
    AttachToDockBar(dockBar, method);
    if (method == kDockMouse)
        dockBar->DockControlBar(this, kDockMouse, window);
    else
        dockBar->DockControlBar(this, method, rect);
    dockBar->SetRedraw(TRUE);
    return TRUE;
}

void CKTControlBar::AttachToDockBar(CKTDockBar* dockBar, int method)
{
    if (dockBar == nullptr) return;
    m_pParentDockBar = dockBar;
    ReparentToDockBar(dockBar, method);
    // The border bits come back on here because a docked bar needs them: CalcInnerRect takes its
    // border room from them.
    m_dwStyle = (m_dwStyle & ~kBarFloating) | kBarBorderAny;
    SetBarAlignment(dockBar->GetCurrentAlignment());
}

void CKTControlBar::ReparentToDockBar(CKTDockBar* dockBar, int)
{
    // The old dock bar is reached through the row, because AttachToDockBar has already pointed
    // m_pParentDockBar at the new one.
    if (m_pDockBarRow != nullptr && m_pDockBarRow->GetDockBar() != nullptr)
        m_pDockBarRow->GetDockBar()->RemoveControlBar(this);
    else
        RemoveFromDockBar();
    // A floating frame lets the bar go; an emptied one goes when its
    // posted check comes (never while it is still handling a message).
    if (CKTMiniFrameWnd* frame = GetParentMiniFrame()) {
        // Read while the bar is still in the frame, as the removal below ends that link.
        m_nPinState = frame->IsPinned();
        frame->RemoveControlBar(this, FALSE, FALSE);
    }
    CWnd* oldParent = GetParent();
    if (dockBar != nullptr && oldParent != dockBar) SetParent(dockBar);
    m_pParentDockBar = dockBar;
    // Must follow SetParent, since the rectangle is recorded in the client coordinates of the
    // current parent.
    RecordDockedRect();
    OnAfterChangeParent(oldParent);
}

void CKTControlBar::OnAfterDock(CKTBaseControlBar*, LPCRECT, int)
{
    // Being in a row decides the case: a docked bar renews its wanted rectangle, a floating one
    // has its frame laid out again.
    if (m_pDockBarRow != nullptr)
        RecordDockedRect();
    else if (CKTMiniFrameWnd* frame = GetParentMiniFrame())
        frame->AdjustLayout();
}

void CKTControlBar::UnDockControlBar(BOOL delay)
{
    if (m_pParentDockBar != nullptr) m_pParentDockBar->RemoveControlBar(this);
    // With delay the caller must adjust the layout later, which lets several bars leave with one
    // layout pass.
    if (!delay) AdjustDockingLayout();
}

void CKTControlBar::StoreRecentDockInfo()
{
    // A bar in no dock bar stores null for the dock bar, so a later double click goes to the
    // manager's DockBarAt instead. The row index then keeps its earlier value.
    m_recentDockInfo.m_pRecentDockBarRow = m_pDockBarRow;
    m_recentDockInfo.m_pRecentDockBar = m_pParentDockBar;
    if (m_pParentDockBar != nullptr)
        m_recentDockInfo.m_nRecentRowIndex = m_pParentDockBar->GetRowIndex(m_pDockBarRow);
    RecordRecentDockedRect();
}

void CKTControlBar::RecordRecentDockedRect()
{
    if (GetSafeHwnd() == nullptr) return;
    CRect window;
    GetWindowRect(window);
    // The rectangle is relative to the dock bar, or to the frame when there is none; with neither
    // it stays in screen coordinates.
    if (m_pParentDockBar != nullptr)
        m_pParentDockBar->ScreenToClient(window);
    else if (CFrameWnd* site = GetDockSite())
        site->ScreenToClient(window);
    m_recentDockInfo.GetRecentRect(TRUE) = window;
}
