/*
 * Keeps a floating frame's tree of panes, its title and its layout in step, and decides when a
 * dragged pane or frame docks into it. The panes live in m_container; the base frame knows one of
 * them through m_hHeldBar, and a global list names them too, so a change to the tree has to be
 * carried into both. Visible changes are then applied in a fixed order: sliders, captions and
 * title, layout. Panes are remembered across calls by window handle, because docking can move or
 * destroy them. The check message destroys the frame once no pane is listed. The dock manager's
 * hover test at the end leads into DockBar or DockFrame.
 */
#include "toolkit/docking/KTMultiMiniFrameWnd.h"

#include <algorithm>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CWeakWnd.h"
#include "platform/afxwin/CWinApp.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/docking/KTBarContainer.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTDockingStatics.h"

IMPLEMENT_SERIAL(CKTMultiMiniFrameWnd, CKTMiniFrameWnd, 1)

BEGIN_MESSAGE_MAP(CKTMultiMiniFrameWnd, CKTMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_SETFOCUS()
    ON_REGISTERED_MESSAGE(KTMSG_CHECKEMPTYMINIFRAME, OnCheckEmptyState)
    ON_REGISTERED_MESSAGE(VIVI_CHANGEVISUALMANAGER, OnChangeVisualManager)
END_MESSAGE_MAP()

namespace {

// SWP_FRAMECHANGED makes Windows recalculate the non-client area although size and position stay
// as they are. The zero coordinates passed with these flags are ignored.
constexpr UINT kMultiFrameChanged = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;

// Turns a remembered handle back into a pane. Only the permanent handle map is searched, so a
// window without its own C++ object gives null instead of a temporary wrapper.
CKTDockingControlBar* PaneOf(HWND window)
{
    if (window == nullptr || !::IsWindow(window)) return nullptr;
    return dynamic_cast<CKTDockingControlBar*>(CWnd::FromHandlePermanent(window));
}

// The pane of the tree a drop at the cursor goes to: over its caption or
// tabs (side 0), or within the docking sensitivity of one of its edges
// (that side). Null elsewhere.
CKTDockingControlBar* DockingPaneAt(CKTBarContainerManager& container, CPoint cursor, DWORD& side)
{
    side = 0;
    CWnd* bar = nullptr;
    BOOL tabArea = FALSE;
    BOOL caption = FALSE;
    if (!globalUtils.GetDockingBarUnderPoint(&container, cursor, bar, side, tabArea, caption)) return nullptr;
    // A hit on the caption or tabs wins over an edge. A cursor on the caption near the pane's top
    // edge thus gives side 0, not the top side.
    if (tabArea || caption) side = 0;
    return dynamic_cast<CKTDockingControlBar*>(bar);
}

}  // namespace

CKTMultiMiniFrameWnd::CKTMultiMiniFrameWnd() { m_bHostsToolbar = FALSE; }
CKTMultiMiniFrameWnd::~CKTMultiMiniFrameWnd() = default;

int CKTMultiMiniFrameWnd::OnCreate(LPCREATESTRUCT cs)
{
    // The window has to exist before the container is created on it. Returning -1 makes the window
    // creation fail.
    if (CKTMiniFrameWnd::OnCreate(cs) == -1) return -1;
    m_container.Create(this, nullptr);
    return 0;
}

// A snapshot for loops that dock, convert or message the panes: such calls can change the list
// being walked or destroy a later pane. Handles, unlike pointers, can be tested again before each
// use.
std::vector<HWND> CKTMultiMiniFrameWnd::PaneWindows() const
{
    std::vector<HWND> windows;
    for (CKTDockingControlBar* pane : m_container.Panes()) windows.push_back(pane->GetSafeHwnd());
    return windows;
}

// ---- The panes ---------------------------------------------------------------------------------

void CKTMultiMiniFrameWnd::AddControlBar(CKTBaseControlBar* bar)
{
    auto* pane = dynamic_cast<CKTDockingControlBar*>(bar);
    if (pane == nullptr) return;
    // Only the first pane enters the tree here. With a pane already listed another one is not
    // added; those come in through InsertPane or MergeFrame, which know the target and side.
    if (m_container.Panes().empty()) {
        m_container.AddControlBar(pane);
        CKTMiniFrameWnd::AddControlBar(bar);
        // Alone in the frame, the frame's caption stands for it.
        pane->EnableCaption(FALSE);
    }
    OnSetRollUpTimer();
}

// The pane leaves the tree first, so the test for an empty list already counts it as gone. An
// emptied group ends in the base class; otherwise the remaining panes are laid out again.
void CKTMultiMiniFrameWnd::RemoveControlBar(CKTBaseControlBar* bar, BOOL destroyIfEmpty, BOOL keepEmpty)
{
    auto* pane = dynamic_cast<CKTDockingControlBar*>(bar);
    if (pane != nullptr) {
        m_container.RemoveControlBar(pane);
        // Out of the frame the pane has its own caption again.
        if (pane->GetSafeHwnd() != nullptr) pane->EnableCaption(TRUE);
    }
    if (m_container.Panes().empty()) {
        // Emptied, the frame goes when its check comes, never inside the
        // caller's handling (which may still use it).
        (void)destroyIfEmpty;
        CKTMiniFrameWnd::RemoveControlBar(bar, FALSE, keepEmpty);
        return;
    }
    AddRemoveBarFromGlobalList(bar, FALSE);
    if (bar != nullptr) bar->OnRemoveFromMiniFrame(this);
    // The early return above guarantees a listed pane here. The held handle moves to the first one
    // even when the removed pane was not the held one.
    m_hHeldBar = m_container.GetFirstBar()->GetSafeHwnd();
    m_container.UpdateSliderVisibility();
    OnShowControlBar();
    AdjustLayout();
    OnKillRollUpTimer();
}

// Prefers the pane the base frame holds, then the first visible one, then the first listed one
// even if it is hidden.
CKTBaseControlBar* CKTMultiMiniFrameWnd::GetControlBar() const
{
    if (CKTBaseControlBar* held = CKTMiniFrameWnd::GetControlBar()) return held;
    if (CKTDockingControlBar* visible = m_container.GetFirstVisibleBar()) return visible;
    return m_container.GetFirstBar();
}

CKTBaseControlBar* CKTMultiMiniFrameWnd::GetFirstVisibleBar() const { return m_container.GetFirstVisibleBar(); }

// With exactly one visible pane the caption is that pane's text. With none or several it is the
// application name.
CString CKTMultiMiniFrameWnd::GetCaptionText() const
{
    CString text;
    if (GetVisibleBarCount() == 1) {
        if (CKTDockingControlBar* pane = m_container.GetFirstVisibleBar()) pane->GetWindowText(text);
        return text;
    }
    if (LPCSTR name = AfxGetAppName()) text = name;
    return text;
}

void CKTMultiMiniFrameWnd::OnShowControlBar()
{
    // A hidden frame is left alone, so a caller that shows the frame must do so before calling
    // this, as OnShowBar does.
    if (GetSafeHwnd() == nullptr || (GetStyle() & WS_VISIBLE) == 0) return;
    const BOOL single = GetVisibleBarCount() == 1;
    // Stays null with no or several visible panes, and then the loop gives every pane its caption.
    // With one of three panes visible, that one loses its caption and the two hidden ones keep
    // theirs.
    CKTDockingControlBar* only = single ? m_container.GetFirstVisibleBar() : nullptr;
    // One visible pane: the frame's caption stands for it.
    for (CKTDockingControlBar* pane : m_container.Panes()) pane->EnableCaption(pane != only);
    SetWindowText(GetCaptionText());
    SendMessage(WM_NCPAINT);
}

void CKTMultiMiniFrameWnd::AdjustLayout()
{
    if (GetSafeHwnd() == nullptr) return;
    CRect client;
    GetClientRect(client);
    // The 20 is only a starting capacity; Windows enlarges the batch when needed. Adding a window
    // can return another handle, or null on failure, so the latest value is carried on and null is
    // not passed to EndDeferWindowPos.
    HDWP batch = ::BeginDeferWindowPos(20);
    batch = m_container.ResizeBarContainers(client, batch);
    if (batch != nullptr) ::EndDeferWindowPos(batch);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CKTMultiMiniFrameWnd::OnShowBar(CKTDockingControlBar* pane, BOOL show)
{
    if (pane == nullptr || !m_container.IsListed(pane)) return;
    pane->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
    m_container.UpdateSliderVisibility();
    if (show) {
        // The frame is shown before OnShowControlBar runs, which would otherwise return at once
        // and leave captions and title as they were.
        ShowWindow(SW_SHOWNOACTIVATE);
        OnSetRollUpTimer();
    } else if (GetVisibleBarCount() == 0) {
        ShowWindow(SW_HIDE);
        OnKillRollUpTimer();
    }
    OnShowControlBar();
    AdjustLayout();
    SetWindowPos(nullptr, 0, 0, 0, 0, kMultiFrameChanged);
}

void CKTMultiMiniFrameWnd::CloseMiniFrame()
{
    // The frame is hidden before its panes, so they do not disappear one by one on the screen.
    // Closing does not destroy the window here.
    ShowWindow(SW_HIDE);
    m_container.HideAll();
}

BOOL CKTMultiMiniFrameWnd::RegisterPane(CKTDockingControlBar* pane)
{
    AddRemoveBarFromGlobalList(pane, TRUE);
    return TRUE;
}

BOOL CKTMultiMiniFrameWnd::ReplaceControlBar(CKTBaseControlBar* oldBar, CKTBaseControlBar* newBar)
{
    auto* old = dynamic_cast<CKTDockingControlBar*>(oldBar);
    auto* replacement = dynamic_cast<CKTDockingControlBar*>(newBar);
    if (old == nullptr || replacement == nullptr || old == replacement || replacement->GetSafeHwnd() == nullptr ||
        !m_container.IsListed(old))
        return FALSE;
    CWnd* oldParent = replacement->GetParent();
    // The new pane must be a child of this frame before it takes the slot. If the tree refuses it,
    // the parent is put back and nothing else has been changed yet.
    if (oldParent != this) replacement->SetParent(this);
    if (!m_container.ReplaceControlBar(old, replacement)) {
        if (oldParent != this) replacement->SetParent(oldParent);
        return FALSE;
    }
    // Without this the base frame would go on holding a pane that is no longer in the tree.
    if (m_hHeldBar == old->GetSafeHwnd()) m_hHeldBar = replacement->GetSafeHwnd();
    AddRemoveBarFromGlobalList(old, FALSE);
    replacement->SetBarStyle(replacement->GetBarStyle() | kBarFloating);
    if (oldParent != this) replacement->OnAfterChangeParent(oldParent);
    RegisterPane(replacement);
    OnShowControlBar();
    AdjustLayout();
    OnSetRollUpTimer();
    return TRUE;
}

CKTBaseControlBar* CKTMultiMiniFrameWnd::ControlBarFromPoint(CPoint point, int sensitivity, BOOL onlyVisible) const
{
    // onlyVisible is settled here against the frame itself and is not passed on; the container
    // gets a fixed TRUE.
    if (onlyVisible && !IsWindowVisible()) return nullptr;
    BOOL onTabs = FALSE;
    BOOL onCaption = FALSE;
    return m_container.ControlBarFromPoint(point, sensitivity, TRUE, onTabs, onCaption);
}

BOOL CKTMultiMiniFrameWnd::IsHeldBarResizable() const
{
    // One resizable pane is enough; an empty group gives FALSE.
    const auto& panes = m_container.Panes();
    return std::any_of(panes.begin(), panes.end(), [](CKTDockingControlBar* pane) { return pane->IsResizable(); });
}

void CKTMultiMiniFrameWnd::OnSetRollUpTimer()
{
    if (AnyPaneRollsUp()) SetRollUpTimer();
}

void CKTMultiMiniFrameWnd::OnKillRollUpTimer()
{
    // The timer is shared by the group. If two panes roll up and one leaves, the other still needs
    // it, so it is stopped only when none is left.
    if (!AnyPaneRollsUp()) KillRollUpTimer();
}

BOOL CKTMultiMiniFrameWnd::AnyPaneRollsUp() const
{
    for (CKTDockingControlBar* pane : m_container.Panes()) {
        if (pane->GetSafeHwnd() != nullptr && (pane->GetBarStyle() & kBarAutoRollUp) != 0) return TRUE;
    }
    return FALSE;
}

BOOL CKTMultiMiniFrameWnd::CanBeAcceptedBy(const CKTBaseControlBar* bar) const
{
    if (bar == nullptr) return FALSE;
    const auto& panes = m_container.Panes();
    // Both sides must agree on the same pane: one that accepts the bar but is refused by it does
    // not count. One such pane is enough, and an empty group accepts nothing.
    return std::any_of(panes.begin(), panes.end(), [bar](CKTDockingControlBar* pane) {
        return pane->CanAcceptBar(bar) && bar->CanAcceptBar(pane);
    });
}

void CKTMultiMiniFrameWnd::CalcExpectedDockedRect(CWnd* dragged, CPoint point, CRect& rect, BOOL& asTab,
                                                  CKTDockingControlBar*& target)
{
    CKTMiniFrameWnd::CalcExpectedDockedRect(dragged, point, rect, asTab, target);
    // A rolled-up frame keeps the base class's answer; its panes are not searched.
    if (IsRolledUp()) return;
    CWnd* found = nullptr;
    globalUtils.FindDockingTarget(&m_container, dragged, point, rect, asTab, found);
    // Replaces the base class's target even when the search found nothing, so target is then null.
    target = dynamic_cast<CKTDockingControlBar*>(found);
}

void CKTMultiMiniFrameWnd::RemoveNonValidBars()
{
    m_container.RemoveNonValidBars();
    CKTDockingControlBar* first = m_container.GetFirstBar();
    // Asks the base class directly. This class's own GetControlBar falls back to another pane,
    // which would hide that the held one is gone.
    if (!m_container.IsListed(dynamic_cast<CKTDockingControlBar*>(CKTMiniFrameWnd::GetControlBar())))
        m_hHeldBar = first != nullptr ? first->GetSafeHwnd() : nullptr;
}

void CKTMultiMiniFrameWnd::ConvertToTabbedDocument()
{
    // A pane's command may take the frame with it, so the frame is tested before its members are
    // used after the loop.
    const CWeakWnd self(this);
    for (HWND window : PaneWindows()) {
        if (CKTDockingControlBar* pane = PaneOf(window)) pane->OnTabbedDocumentCommand(TRUE);
    }
    if (self.IsAlive()) PostMessage(KTMSG_CHECKEMPTYMINIFRAME);
}

void CKTMultiMiniFrameWnd::StoreRecentFloatingRect()
{
    CKTMiniFrameWnd::StoreRecentFloatingRect();
    // Each pane gets its own copy of the frame's rectangle and so still has it after leaving the
    // group.
    for (CKTDockingControlBar* pane : m_container.Panes())
        pane->RecentDockInfo().m_rectRecentFloatingRect = m_rectRecentFloatingRect;
}

void CKTMultiMiniFrameWnd::RefreshPanes()
{
    for (HWND window : PaneWindows())
        ::SetWindowPos(window, nullptr, 0, 0, 0, 0, kMultiFrameChanged);
}

// ---- Docking into the frame -----------------------------------------------------------------

CKTDockingControlBar* CKTMultiMiniFrameWnd::PaneFromPoint(CPoint point) const
{
    for (CKTDockingControlBar* pane : m_container.Panes()) {
        CRect rect;
        pane->GetWindowRect(rect);
        // Tests the pane's own visible style and its whole window rectangle in screen coordinates.
        // A point on a slider between panes gives null.
        if ((pane->GetStyle() & WS_VISIBLE) != 0 && rect.PtInRect(point)) return pane;
    }
    return nullptr;
}

// Returns 0 when docked and 1 when refused, the reverse of InsertPane's result. InsertPane takes
// only a real side, so a single pane dropped on a caption or tabs (side 0) is refused.
int CKTMultiMiniFrameWnd::DockBar(CKTDockingControlBar* pane)
{
    if (pane == nullptr || pane->GetSafeHwnd() == nullptr || m_container.IsListed(pane)) return 1;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    DWORD side = 0;
    CKTDockingControlBar* target = DockingPaneAt(m_container, cursor, side);
    if (target == nullptr || target == pane) return 1;
    return InsertPane(pane, target, side) ? 0 : 1;
}

// Returns 0 when merged and 1 when refused. The first visible pane speaks for the whole group when
// its alignment is checked. A tab drop point overrides an edge side; side 0 without such a point
// is refused.
int CKTMultiMiniFrameWnd::DockFrame(CKTMultiMiniFrameWnd* other, int method)
{
    if (other == nullptr || other == this) return 1;
    auto* first = dynamic_cast<CKTDockingControlBar*>(other->GetFirstVisibleBar());
    if (first == nullptr || (first->GetEnabledAlignment() & kBarAlignAny) == 0) return 1;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    DWORD side = 0;
    CKTDockingControlBar* target = DockingPaneAt(m_container, cursor, side);
    if (target == nullptr) return 1;
    // Over the target's caption or tab row the frame's panes become its tabs.
    if (target->IsTabDropPoint(cursor))
        side = 0;
    else if (side == 0)
        return 1;
    // Taken before the merge, which moves the panes out of the other frame; afterwards the pane
    // could no longer be looked up there.
    const HWND firstWindow = first->GetSafeHwnd();
    if (MergeFrame(other, target, side) != 0) return 1;
    // Merged by the mouse: the drag goes on, now with the merged pane.
    if (method == kDockMouse) ContinueDragWith(firstWindow);
    return 0;
}

void CKTMultiMiniFrameWnd::ContinueDragWith(HWND window)
{
    // The high bit of the key state says the left button is still down. Once it is released there
    // is no drag to continue.
    if (window == nullptr || !::IsWindow(window) || (::GetKeyState(VK_LBUTTON) & 0x8000) == 0) return;
    // A docked pane is told to go on dragging (moving on floats it again);
    // any other window gets a press, which a floating pane hands to its frame.
    auto* pane = dynamic_cast<CKTDockingControlBar*>(CWnd::FromHandlePermanent(window));
    if (pane != nullptr && pane->IsDocked()) {
        pane->EnterDragMode(TRUE);
        return;
    }
    // A button message carries client coordinates, so the screen position of the cursor is
    // converted for the window that gets the press.
    CPoint point;
    ::GetCursorPos(&point);
    ::ScreenToClient(window, &point);
    ::SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
}

void CKTMultiMiniFrameWnd::DockPaneBack(CKTDockingControlBar* pane)
{
    if (pane == nullptr) return;
    // Its place here is kept for a double click that brings it back.
    BOOL left = FALSE;
    // The slot must be recorded while the pane is still in the tree. HoldsRecentPlaceOf and
    // AddRecentBar later find the way back through this record.
    if (CKTBarContainer* node = m_container.FindContainer(pane, left)) pane->RecentDockInfo().StoreDockInfo(node);
    AddRemoveBarFromGlobalList(pane, FALSE);
    pane->DockToRecentPlace();
}

void CKTMultiMiniFrameWnd::DockToRecentPos()
{
    // The size is restored first, so the rectangle handed to the panes is the one after the
    // restore.
    RestoreSize();
    StoreRecentFloatingRect();
    const CWeakWnd self(this);
    for (HWND window : PaneWindows()) {
        CKTDockingControlBar* pane = PaneOf(window);
        // A pane that may not dock at any side stays here, and the frame then stays with it.
        if (pane != nullptr && (pane->GetEnabledAlignment() & kBarAlignAny) != 0) DockPaneBack(pane);
    }
    CKTDockManager* manager = GetDockManager();
    if (manager != nullptr && manager->GetDockSite() != nullptr) manager->GetDockSite()->RecalcLayout();
    // Sent, not posted: when all panes have left, the window is destroyed before this call
    // returns.
    if (self.IsAlive()) SendMessage(KTMSG_CHECKEMPTYMINIFRAME);
}

// ---- Messages ----------------------------------------------------------------------------------

void CKTMultiMiniFrameWnd::OnSize(UINT type, int cx, int cy)
{
    // The tree fills the new client area; the caption follows.
    CWnd::OnSize(type, cx, cy);
    AdjustLayout();
    ArrangeCaptionButtons();
    SendMessage(WM_NCPAINT);
}

void CKTMultiMiniFrameWnd::OnGetMinMaxInfo(MINMAXINFO* info)
{
    CSize minimum(0, 0);
    m_container.GetMinSize(minimum);
    // The minimum size of the pane tree sets how small the user can drag the frame.
    GetMinTrackSize(minimum, info);
}

void CKTMultiMiniFrameWnd::SetLastActiveBar(CKTDockingControlBar* pane)
{
    m_hLastFocused = pane != nullptr ? pane->GetSafeHwnd() : nullptr;
}

CKTDockingControlBar* CKTMultiMiniFrameWnd::GetLastActiveBar() const
{
    CKTDockingControlBar* last = PaneOf(m_hLastFocused);
    // A live handle is not enough: the pane may since have docked elsewhere, and then it must not
    // draw the focus out of this frame.
    return last != nullptr && m_container.IsListed(last) ? last : nullptr;
}

void CKTMultiMiniFrameWnd::OnSetFocus(CWnd*)
{
    // The pane that had the focus last takes it back; one gone meanwhile
    // hands it to the first visible pane, which otherwise takes it only
    // when it wants it.
    const BOOL remembered = m_hLastFocused != nullptr;
    CKTBaseControlBar* target = GetLastActiveBar();
    if (target == nullptr) {
        CKTBaseControlBar* first = GetFirstVisibleBar();
        if (first != nullptr && first->GetSafeHwnd() != nullptr && (remembered || first->CanFocus())) target = first;
    }
    if (target != nullptr) target->SetFocus();
    // The frame the group floats over comes up behind it, still inactive.
    if (CWnd* owner = GetOwnerFrame())
        owner->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT CKTMultiMiniFrameWnd::OnChangeVisualManager(WPARAM wParam, LPARAM lParam)
{
    CKTMiniFrameWnd::OnChangeVisualManager(wParam, lParam);
    // The panes and what they hold follow the new look too.
    for (HWND window : PaneWindows()) {
        // Handling the message in one pane may have destroyed a later one of the snapshot.
        if (!::IsWindow(window)) continue;
        ::SendMessage(window, VIVI_CHANGEVISUALMANAGER, wParam, lParam);
        // The last two arguments reach nested children and also windows that have no permanent C++
        // object.
        CWnd::SendMessageToDescendants(window, VIVI_CHANGEVISUALMANAGER, wParam, lParam, TRUE, FALSE);
    }
    return 0;
}

LRESULT CKTMultiMiniFrameWnd::OnCheckEmptyState(WPARAM, LPARAM)
{
    // Containers the panes left (and no record names) go first.
    if (CKTBarContainer* root = m_container.GetRoot()) root->ReleaseEmptyContainers();
    // Judged when the message arrives, not when it was posted: a frame that has been given a pane
    // in the meantime survives, and repeated messages do no more than the state asks for.
    if (m_container.Panes().empty()) {
        OnCancelMode();
        DestroyWindow();
        return 0;
    }
    // Hidden panes keep the frame alive; it is only hidden until one of them is shown again.
    if (GetVisibleBarCount() == 0) {
        ShowWindow(SW_HIDE);
        OnCancelMode();
    }
    return 0;
}

// ---- The dock manager's side ------------------------------------------------------------------

BOOL CKTDockManager::MoveOverMultiPaneFrame(CKTMiniFrameWnd* frame, BOOL& result)
{
    // Docks a dragged frame into a multi-pane frame after the cursor has rested over it for the
    // docking delay. FALSE means this case does not apply, and result is left untouched.
    auto* pane = dynamic_cast<CKTDockingControlBar*>(frame->GetControlBar());
    // In smart docking mode the markers decide, so hovering must not dock. Leaving by this path
    // also forgets a wait already begun.
    if (pane == nullptr || (pane->GetBarStyle() & kBarFloatMulti) == 0 || (s_dockingMode & kDockModeSmart) != 0) {
        m_hMultiTarget = nullptr;
        return FALSE;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    auto* target = dynamic_cast<CKTMultiMiniFrameWnd*>(FrameFromPoint(cursor, frame));
    if (target == nullptr || target->GetDockManager() != this || target->PaneFromPoint(cursor) == nullptr) {
        m_hMultiTarget = nullptr;
        return FALSE;
    }
    const DWORD now = ::GetTickCount();
    result = TRUE;
    // Entering a frame, or changing to another one, starts the wait afresh. The timer lets the
    // delay run out even when the mouse rests and sends no moves.
    if (target->GetSafeHwnd() != m_hMultiTarget) {
        m_hMultiTarget = target->GetSafeHwnd();
        m_multiSince = now;
        frame->SetDockTimer(s_paneDockingDelay);
        return TRUE;
    }
    // With a delay of 500 and entry at tick 1000, a call at 1300 still waits and one at 1500
    // docks.
    if (now - m_multiSince < s_paneDockingDelay) return TRUE;
    // The wait is cleared before docking, because the drag may go on from inside DockFrame and
    // must then start a new one.
    m_hMultiTarget = nullptr;
    frame->KillDockTimer();
    auto* dragged = dynamic_cast<CKTMultiMiniFrameWnd*>(frame);
    // Both calls return 0 on success, so result becomes FALSE once the frame or pane has docked
    // and TRUE when it was refused.
    result = (dragged != nullptr ? target->DockFrame(dragged, kDockMouse) : target->DockBar(pane)) != 0;
    return TRUE;
}
