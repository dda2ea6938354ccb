// CWnd's operations: the family of a window, styles, geometry, layout of
// bars, tool hit tests, modal loops and the thin wrappers of the window
// manager's calls.
#include <algorithm>
#include <cstdlib>

#include "platform/afxgdi/TemporaryWrappers.h"
#include "platform/afxwin/CCmdUI.h"
#include "platform/afxwin/CMenu.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"
#include "platform/afxwin/HandleMaps.h"
#include "platform/afxwin/ToolInfo.h"

#ifndef DLGC_BUTTON
// Bit in a WM_GETDLGCODE reply by which a control says it is a button. The tool hit test and the
// dialog control update both test it.
#define DLGC_BUTTON 0x2000u
#endif

namespace {

// Next window up the chain: the parent for a child, the owner for anything else. GW_OWNER is asked
// directly because ::GetParent reports an owner only for windows with WS_POPUP, so an owned
// overlapped window would look like the end of the chain.
HWND ParentOrOwner(HWND window)
{
    if (::GetWindowLongA(window, GWL_STYLE) & WS_CHILD)
        return ::GetParent(window);
    return ::GetWindow(window, GW_OWNER);
}

}  // namespace

// ---- Family -------------------------------------------------------------------------------

CWnd* CWnd::GetParent() const
{
    // FromHandle can answer with a temporary wrapper when no object is attached to the window, so
    // callers should not keep the pointer beyond the current message.
    return FromHandle(::GetParent(m_hWnd));
}

// Passing null hands the window to the desktop. The result is the former parent, not the new one.
CWnd* CWnd::SetParent(CWnd* newParent)
{
    return FromHandle(::SetParent(m_hWnd, newParent ? newParent->m_hWnd : nullptr));
}

// An owner set through SetOwner wins; without one the parent stands in for it.
CWnd* CWnd::GetOwner() const
{
    return m_hWndOwner ? FromHandle(m_hWndOwner) : GetParent();
}

// Stores just the handle and leaves the window manager's own owner link alone. Null clears it, so
// GetOwner falls back to the parent again.
void CWnd::SetOwner(CWnd* owner)
{
    m_hWndOwner = owner ? owner->m_hWnd : nullptr;
}

// Climbs through parents and owners alike. A button in a dialog that is owned by a main window
// therefore yields the main window, not the dialog.
CWnd* CWnd::GetTopLevelParent() const
{
    HWND top = m_hWnd;
    for (HWND up = top ? ParentOrOwner(top) : nullptr; up; up = ParentOrOwner(up))
        top = up;
    return FromHandle(top);
}

// Follows owner links alone. A child window has no owner, so for a child the answer is the window
// itself.
CWnd* CWnd::GetTopLevelOwner() const
{
    HWND top = m_hWnd;
    for (HWND up = top ? ::GetWindow(top, GW_OWNER) : nullptr; up; up = ::GetWindow(up, GW_OWNER))
        top = up;
    return FromHandle(top);
}

// Climbs while the window is a child and stops at the first that is not. Unlike GetTopLevelParent
// it does not go on to that window's owner, so a button in an owned dialog yields the dialog.
CWnd* CWnd::GetParentOwner() const
{
    HWND top = m_hWnd;
    while (top && (::GetWindowLongA(top, GWL_STYLE) & WS_CHILD) && ::GetParent(top))
        top = ::GetParent(top);
    return FromHandle(top);
}

// GetParentFrame and GetTopLevelFrame cast whatever answers TRUE here to CFrameWnd, so an override
// may say TRUE only in a class that really is one.
BOOL CWnd::IsFrameWnd() const
{
    return FALSE;
}

CFrameWnd* CWnd::GetParentFrame() const
{
    if (!m_hWnd)
        return nullptr;
    // The search begins above this window, so a frame does not find itself. ::GetParent gives the
    // owner for a popup, which lets the walk pass from a dialog to the frame that owns it.
    for (CWnd* parent = GetParent(); parent; parent = parent->GetParent()) {
        if (parent->IsFrameWnd())
            return reinterpret_cast<CFrameWnd*>(parent);
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    if (!m_hWnd)
        return nullptr;
    const CWnd* frame = IsFrameWnd() ? this : reinterpret_cast<const CWnd*>(GetParentFrame());
    // Each pass jumps to the next frame outward until there is none. From a view inside a child
    // frame inside a main frame, the steps are child frame, then main frame.
    while (frame) {
        const CWnd* up = reinterpret_cast<const CWnd*>(frame->GetParentFrame());
        if (!up)
            break;
        frame = up;
    }
    return reinterpret_cast<CFrameWnd*>(const_cast<CWnd*>(frame));
}

// Finds a window fit to own a dialog or message box and, if top is given, disables the top-level
// window above it for the duration. The caller must enable *top again when it is not null.
HWND CWnd::GetSafeOwner_(HWND parent, HWND* top)
{
    HWND window = parent;
    if (!window) {
        // With no parent given, the thread's main window is the starting point; without that
        // either, the result is null and nothing is disabled.
        CWnd* mainWindow = AfxGetThread() ? AfxGetThread()->GetMainWnd() : nullptr;
        window = mainWindow ? mainWindow->m_hWnd : nullptr;
    }
    // A popup cannot be owned by a child window.
    while (window && (::GetWindowLongA(window, GWL_STYLE) & WS_CHILD))
        window = ::GetParent(window);
    HWND topLevel = window;
    // The start is no longer a child, so each step here goes from a popup to its owner.
    for (HWND up = window ? ::GetParent(window) : nullptr; up; up = ::GetParent(up))
        topLevel = up;
    if (top) {
        *top = nullptr;
        // A window that was already disabled is not reported, so that the caller does not enable
        // something another party had turned off. The returned owner itself is left enabled here
        // as well.
        if (topLevel && topLevel != window && ::IsWindowEnabled(topLevel)) {
            *top = topLevel;
            ::EnableWindow(topLevel, FALSE);
        }
    }
    return window;
}

CWnd* CWnd::GetSafeOwner(CWnd* parent, HWND* top)
{
    return FromHandle(GetSafeOwner_(parent ? parent->m_hWnd : nullptr, top));
}

CWnd* CWnd::GetDlgItem(int id) const
{
    return FromHandle(::GetDlgItem(m_hWnd, id));
}

void CWnd::GetDlgItem(int id, HWND* window) const
{
    *window = ::GetDlgItem(m_hWnd, id);
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

// Returns the previous id, as SetWindowLongPtr hands back the value it replaced.
int CWnd::SetDlgCtrlID(int id)
{
    return int(::SetWindowLongPtrA(m_hWnd, GWLP_ID, id));
}

CWnd* CWnd::GetDescendantWindow(int id, BOOL onlyPermanent) const
{
    return GetDescendantWindow(m_hWnd, id, onlyPermanent);
}

CWnd* CWnd::GetDescendantWindow(HWND window, int id, BOOL onlyPermanent)
{
    // The direct child first (its own children with the same id before it), then depth first.
    if (HWND child = ::GetDlgItem(window, id)) {
        if (::GetWindow(child, GW_CHILD)) {
            if (CWnd* deeper = GetDescendantWindow(child, id, onlyPermanent))
                return deeper;
        }
        // Without onlyPermanent any window will do, so the direct child ends the search even when
        // no object is attached to it.
        if (!onlyPermanent)
            return FromHandle(child);
        // A match without a permanent object does not end the search; the loop below may still
        // find another window with the same id that has one.
        if (CWnd* permanent = FromHandlePermanent(child))
            return permanent;
    }
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (CWnd* found = GetDescendantWindow(child, id, onlyPermanent))
            return found;
    }
    return nullptr;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep, BOOL onlyPermanent)
{
    SendMessageToDescendants(m_hWnd, message, wParam, lParam, deep, onlyPermanent);
}

void CWnd::SendMessageToDescendants(HWND window, UINT message, WPARAM wParam, LPARAM lParam, BOOL deep,
                                    BOOL onlyPermanent)
{
    // The window itself does not get the message, just what lies below it. A child gets it before
    // its own children do.
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (onlyPermanent) {
            // Straight to the object: no hook or other window sees it.
            if (CWnd* object = FromHandlePermanent(child))
                AfxCallWndProc(object, child, message, wParam, lParam);
        } else {
            ::SendMessageA(child, message, wParam, lParam);
        }
        // The handler may have destroyed the child, so it is checked again before its children are
        // visited.
        if (deep && ::IsWindow(child) && ::GetWindow(child, GW_CHILD))
            SendMessageToDescendants(child, message, wParam, lParam, deep, onlyPermanent);
    }
}

CWnd* CWnd::GetWindow(UINT command) const
{
    return FromHandle(::GetWindow(m_hWnd, command));
}

CWnd* CWnd::GetTopWindow() const
{
    return FromHandle(::GetTopWindow(m_hWnd));
}

CWnd* CWnd::ChildWindowFromPoint(POINT point) const
{
    return FromHandle(::ChildWindowFromPoint(m_hWnd, point));
}

BOOL CWnd::IsChild(const CWnd* window) const
{
    return window && ::IsChild(m_hWnd, window->m_hWnd);
}

CWnd* CWnd::GetActiveWindow()
{
    return FromHandle(::GetActiveWindow());
}
CWnd* CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}
CWnd* CWnd::GetCapture()
{
    return FromHandle(::GetCapture());
}
CWnd* CWnd::GetForegroundWindow()
{
    return FromHandle(::GetForegroundWindow());
}
CWnd* CWnd::GetDesktopWindow()
{
    return FromHandle(::GetDesktopWindow());
}
CWnd* CWnd::WindowFromPoint(POINT point)
{
    return FromHandle(::WindowFromPoint(point));
}

// Offers the message to the target window's object first, then to each parent up to and including
// stop; the first filter that returns TRUE consumes it. Windows without a permanent object are
// passed over. A thread message has a null hwnd, so nobody is asked and the result is FALSE.
BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg)
{
    for (HWND window = msg->hwnd; window; window = ::GetParent(window)) {
        if (CWnd* object = FromHandlePermanent(window)) {
            // A filter that closes its own window leaves an auto-deleting object whole until it returns.
            const marlevo::afxwin::DispatchScope running(window);
            if (object->PreTranslateMessage(msg))
                return TRUE;
        }
        // Tested after the filter has run, so that stop gets its own turn.
        if (window == stop)
            break;
    }
    return FALSE;
}

// FALSE lets WalkPreTranslateTree go on to the parent.
BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

// ---- Styles and state ------------------------------------------------------------------------

namespace {

// Shared by the four style modifiers; index selects the normal or extended style. Returns FALSE
// when nothing would change, and then flags are ignored too.
BOOL ModifyStyleAt(HWND window, int index, DWORD remove, DWORD add, UINT flags)
{
    const auto style = DWORD(::GetWindowLongA(window, index));
    // Removal comes first, so a bit named in both masks ends up set. Style 0x6 with remove 0x2 and
    // add 0x1 gives 0x4 and then 0x5.
    const DWORD changed = (style & ~remove) | add;
    if (style == changed)
        return FALSE;
    ::SetWindowLongA(window, index, LONG(changed));
    // The window manager caches frame data, so a border change shows only after a call with
    // SWP_FRAMECHANGED in flags. The fixed flags keep size, position, z-order and activation as
    // they were.
    if (flags)
        ::SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

}  // namespace

DWORD CWnd::GetStyle() const
{
    return DWORD(::GetWindowLongA(m_hWnd, GWL_STYLE));
}
DWORD CWnd::GetExStyle() const
{
    return DWORD(::GetWindowLongA(m_hWnd, GWL_EXSTYLE));
}
BOOL CWnd::ModifyStyle(HWND window, DWORD remove, DWORD add, UINT flags)
{
    return ModifyStyleAt(window, GWL_STYLE, remove, add, flags);
}
BOOL CWnd::ModifyStyleEx(HWND window, DWORD remove, DWORD add, UINT flags)
{
    return ModifyStyleAt(window, GWL_EXSTYLE, remove, add, flags);
}
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    return ModifyStyleAt(m_hWnd, GWL_STYLE, remove, add, flags);
}
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    return ModifyStyleAt(m_hWnd, GWL_EXSTYLE, remove, add, flags);
}
BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}
BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}
BOOL CWnd::IsZoomed() const
{
    return ::IsZoomed(m_hWnd);
}
BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}
BOOL CWnd::EnableWindow(BOOL enable)
{
    return ::EnableWindow(m_hWnd, enable);
}
BOOL CWnd::ShowWindow(int command)
{
    return ::ShowWindow(m_hWnd, command);
}

// ---- Geometry -------------------------------------------------------------------------------

void CWnd::GetWindowRect(LPRECT rect) const
{
    ::GetWindowRect(m_hWnd, rect);
}
void CWnd::GetClientRect(LPRECT rect) const
{
    ::GetClientRect(m_hWnd, rect);
}
void CWnd::ClientToScreen(LPPOINT point) const
{
    ::ClientToScreen(m_hWnd, point);
}
// A RECT is laid out as two POINTs, hence the cast and the count of 2. Mapping both corners in one
// call also lets the window manager keep left below right when the window is mirrored.
void CWnd::ClientToScreen(LPRECT rect) const
{
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}
void CWnd::ScreenToClient(LPPOINT point) const
{
    ::ScreenToClient(m_hWnd, point);
}
void CWnd::ScreenToClient(LPRECT rect) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(rect), 2);
}
// A null target stands for the screen, so the points come back in screen coordinates.
void CWnd::MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const
{
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, points, count);
}
void CWnd::MapWindowPoints(CWnd* to, LPRECT rect) const
{
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
// The rectangle holds edges while the window manager wants sizes: left 10 and right 110 become a
// width of 100.
void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}
// A null insertAfter equals HWND_TOP, so the window rises to the top of the z-order unless flags
// contains SWP_NOZORDER.
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}
BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const
{
    return ::GetWindowPlacement(m_hWnd, placement);
}
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement)
{
    return ::SetWindowPlacement(m_hWnd, placement);
}
void CWnd::BringWindowToTop()
{
    ::BringWindowToTop(m_hWnd);
}

// Grows a wanted client rectangle in place to the window rectangle that surrounds it. Room for a
// menu bar is not included, because FALSE is passed for it.
void CWnd::CalcWindowRect(LPRECT clientRect, UINT adjustType)
{
    DWORD exStyle = GetExStyle();
    // For adjustBorder the sunken client edge is left out of the frame's thickness.
    if (adjustType == adjustBorder)
        exStyle &= ~WS_EX_CLIENTEDGE;
    ::AdjustWindowRectEx(clientRect, GetStyle(), FALSE, exStyle);
}

// Works with two rectangles: around is what the window is centred on, area is what it must stay
// within. For a child both are in client coordinates, otherwise both are in screen coordinates.
void CWnd::CenterWindow(CWnd* alternateOwner)
{
    RECT area{};
    RECT around{};
    const DWORD style = GetStyle();
    HWND parent = (style & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    if (alternateOwner)
        parent = alternateOwner->m_hWnd;
    if (style & WS_CHILD) {
        ::GetClientRect(parent, &area);
        around = area;
    } else {
        // cbSize must be filled in before the call or GetMonitorInfo fails. The owner's monitor is
        // preferred, so a dialog opens on the screen where its owner is.
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        ::GetMonitorInfoA(::MonitorFromWindow(parent ? parent : m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
        area = monitor.rcWork;
        // A hidden or minimized owner has no useful place on the screen, so the work area is used
        // for centring instead.
        if (parent && ::IsWindowVisible(parent) && !::IsIconic(parent))
            ::GetWindowRect(parent, &around);
        else
            around = area;
    }
    RECT self{};
    ::GetWindowRect(m_hWnd, &self);
    if (style & WS_CHILD)
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&self), 2);
    const int width = self.right - self.left;
    const int height = self.bottom - self.top;
    // With around from 100 to 500 and a width of 200, the middle is 300 and left becomes 200.
    int left = (around.left + around.right) / 2 - width / 2;
    int top = (around.top + around.bottom) / 2 - height / 2;
    // Kept inside the work area (the parent's client area for a child).
    left = std::max<int>(area.left, std::min<int>(left, area.right - width));
    // The lower bound is applied last, so a window larger than the area keeps its top edge
    // visible. With an area of 0 to 1000 and a height of 1200, the minimum gives -200 and the
    // maximum brings it back to 0.
    top = std::max<int>(area.top, std::min<int>(top, area.bottom - height));
    ::SetWindowPos(m_hWnd, nullptr, left, top, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Moves a window to rect, given in its parent's client coordinates. Without a layout the move
// happens at once; with one it is queued in hDWP and takes effect when RepositionBars ends the
// batch.
void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* layout, HWND window, LPCRECT rect)
{
    // A null hDWP marks a query, in which nothing may move. It is also what a failed
    // DeferWindowPos leaves behind, and after that the batch must not be used again.
    if (layout && !layout->hDWP)
        return;
    RECT old{};
    ::GetWindowRect(window, &old);
    ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<LPPOINT>(&old), 2);
    // A window already in place is left out, which spares it a needless move and repaint.
    if (::EqualRect(&old, rect))
        return;
    const UINT flags = SWP_NOACTIVATE | SWP_NOZORDER;
    // DeferWindowPos may return a different handle when the batch grows, so its result has to
    // replace the stored one.
    if (layout)
        layout->hDWP = ::DeferWindowPos(layout->hDWP, window, nullptr, rect->left, rect->top,
                                        rect->right - rect->left, rect->bottom - rect->top, flags);
    else
        ::SetWindowPos(window, nullptr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                       flags);
}

// Lays out the bars with ids from first to last by passing one shared layout record to each
// through WM_SIZEPARENT, then gives the remaining rectangle to the leftOver pane. In query mode
// nothing moves and the outcome goes to param.
void CWnd::RepositionBars(UINT first, UINT last, UINT leftOver, UINT flags, LPRECT param, LPCRECT client,
                          BOOL stretch)
{
    // reposNoPosLeftOver is an option bit on top of the mode, so it is stripped before the mode is
    // compared.
    const UINT mode = flags & ~UINT(reposNoPosLeftOver);
    AFX_SIZEPARENTPARAMS layout{};
    layout.bStretch = stretch;
    if (client)
        layout.rect = *client;
    else
        ::GetClientRect(m_hWnd, &layout.rect);
    // The null handle tells AfxRepositionWindow to move nothing during a query. The 8 is just a
    // starting capacity; the batch grows if more windows are added.
    layout.hDWP = mode == reposQuery ? nullptr : ::BeginDeferWindowPos(8);
    HWND leftOverWindow = nullptr;
    // From the top of the z-order: each bar takes its strip from what is left.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // Control ids are compared as 16-bit values, so an id of -1 becomes 0xFFFF.
        const UINT id = UINT(::GetDlgCtrlID(child)) & 0xFFFF;
        if (id == leftOver)
            leftOverWindow = child;
        else if (id >= first && id <= last && FromHandlePermanent(child))
            ::SendMessageA(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }
    // With stretch the caller gets the rectangle still free; without it, the total size the bars
    // asked for, placed at the origin.
    if (mode == reposQuery) {
        if (param) {
            if (stretch)
                *param = layout.rect;
            else
                *param = RECT{0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy};
        }
        return;
    }
    if (leftOver != 0 && leftOverWindow) {
        // Here param holds margins, not a position. A free width of 0 to 100 with left 2 and right
        // 3 shrinks to 2 to 97.
        if (mode == reposExtra && param) {
            layout.rect.left += param->left;
            layout.rect.top += param->top;
            layout.rect.right -= param->right;
            layout.rect.bottom -= param->bottom;
        }
        if (!(flags & reposNoPosLeftOver)) {
            // The free rectangle is meant for the pane's client area, so it is enlarged by the
            // pane's frame before the move.
            if (CWnd* pane = FromHandle(leftOverWindow))
                pane->CalcWindowRect(&layout.rect);
            AfxRepositionWindow(&layout, leftOverWindow, &layout.rect);
        }
    }
    if (layout.hDWP)
        ::EndDeferWindowPos(layout.hDWP);  // all at once
}

// ---- Tool hit tests -----------------------------------------------------------------------

INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFO* toolInfo) const
{
    // The visible child under the point (disabled ones too, unlike WindowFromPoint).
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    // Children come from the top of the z-order down, so where two overlap the upper one is the
    // hit.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT rect{};
        ::GetWindowRect(child, &rect);
        if (!(::GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE) || !::PtInRect(&rect, screen))
            continue;
        const INT_PTR hit = ::GetDlgCtrlID(child);
        // The size test also admits callers built with the older structure that lacks the last
        // pointer member. None of the fields written below lies in that part.
        if (toolInfo && toolInfo->cbSize >= sizeof(TOOLINFO) - sizeof(void*)) {
            toolInfo->hwnd = m_hWnd;
            // The tool is identified by the child's window handle rather than a number, which
            // TTF_IDISHWND announces. The callback marker makes the tooltip ask for its text when
            // it needs it.
            toolInfo->uId = reinterpret_cast<UINT_PTR>(child);
            toolInfo->uFlags |= TTF_IDISHWND;
            toolInfo->lpszText = LPSTR_TEXTCALLBACK;
            if (!(::SendMessageA(child, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON))
                toolInfo->uFlags |= TTF_NOTBUTTON | TTF_CENTERTIP;
        }
        return hit;
    }
    // Minus one means no tool here; any other result is the child's control id.
    return -1;
}

// Releases text that was allocated with malloc or a relative of it. The callback marker is a
// special pointer value, not memory, and must not reach free. Clearing the field makes a second
// call do nothing.
void AfxFreeToolInfoText(TOOLINFOA* toolInfo)
{
    if (toolInfo && toolInfo->lpszText && toolInfo->lpszText != LPSTR_TEXTCALLBACK) {
        std::free(toolInfo->lpszText);
        toolInfo->lpszText = nullptr;
    }
}

// ---- Modal loops -----------------------------------------------------------------------------

int CWnd::RunModalLoop(DWORD flags)
{
    // Each turn of the loop has two phases: idle work while the queue is empty, then pumping
    // messages until it is empty again. EndModalLoop ends it by clearing WF_CONTINUEMODAL, which
    // is checked before and after each message.
    BOOL idle = TRUE;
    LONG idleCount = 0;
    // A window already visible needs no delayed showing, so the flag is then dropped.
    BOOL showAtIdle = (flags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    const HWND owner = ::GetParent(m_hWnd);
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    MSG* msg = &state->m_msgCur;
    auto show = [&] {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        showAtIdle = FALSE;
    };
    for (;;) {
        while (idle && !state->m_bQuitPending && !::PeekMessageA(msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (showAtIdle)
                show();
            // The owner is told once per idle period, while the count is still zero.
            if (!(flags & MLF_NOIDLEMSG) && owner && idleCount == 0)
                ::SendMessageA(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(m_hWnd));
            // WM_KICKIDLE carries a rising count of 0, 1, 2 and so on. A nonzero reply asks for
            // another round; zero ends idle work until a message restarts it.
            if ((flags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, idleCount++))
                idle = FALSE;
        }
        do {
            if (!ContinueModal())
                goto done;
            int exitCode = 0;
            if (!AfxPumpMessage() || CWinThread::IsQuitPending()) {
                // WM_QUIT ends the loop and goes on to the loop outside, with its code.
                CWinThread::TakePendingQuit(&exitCode);
                ::PostQuitMessage(exitCode);
                // The early return skips the shared exit below, so the flags are cleared here too.
                // The result is -1 rather than m_nModalResult, since no one ended the dialog.
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return -1;
            }
            // If the queue stays busy, idle time may not come; a caret blink or a system key then
            // shows the window anyway.
            if (showAtIdle && (IsCaretBlinkMessage(msg) || msg->message == WM_SYSKEYDOWN))
                show();
            // The message just handled may have called EndModalLoop. Checking now keeps further
            // queued messages from being handled by this loop.
            if (!ContinueModal())
                goto done;
            // Messages that do not count as activity leave idle off, so they do not start another
            // round of idle work.
            if (AfxIsIdleMessage(msg)) {
                idle = TRUE;
                idleCount = 0;
            }
        } while (::PeekMessageA(msg, nullptr, 0, 0, PM_NOREMOVE));
    }
done:
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

BOOL CWnd::ContinueModal()
{
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

// The result is stored first, as RunModalLoop returns it once the flag is seen cleared. A second
// call may still change the result but posts no further wake-up.
void CWnd::EndModalLoop(int result)
{
    m_nModalResult = result;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        PostMessage(WM_NULL);  // wakes the loop
    }
}

// ---- Messages, text, painting, timers, menus --------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}
void CWnd::SetWindowText(LPCSTR text)
{
    ::SetWindowTextA(m_hWnd, text);
}
int CWnd::GetWindowText(LPSTR buffer, int size) const
{
    return ::GetWindowTextA(m_hWnd, buffer, size);
}
// The extra character is for the terminating null. The reported length can exceed the real one, so
// the string is cut to the count actually copied.
void CWnd::GetWindowText(CString& text) const
{
    const int length = ::GetWindowTextLengthA(m_hWnd);
    const int copied = ::GetWindowTextA(m_hWnd, text.GetBuffer(length + 1), length + 1);
    text.ReleaseBuffer(copied);
}
int CWnd::GetWindowTextLength() const
{
    return ::GetWindowTextLengthA(m_hWnd);
}
// The window keeps using the handle without owning it, so the font object must outlive that use.
// Null selects the system font.
void CWnd::SetFont(CFont* font, BOOL redraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}
// Null means the window draws with the system font.
CFont* CWnd::GetFont() const
{
    auto font = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
    return font ? marlevo::afxgdi::Temporary<CFont>(font) : nullptr;
}
CWnd* CWnd::SetFocus()
{
    return FromHandle(::SetFocus(m_hWnd));
}
CWnd* CWnd::SetCapture()
{
    return FromHandle(::SetCapture(m_hWnd));
}
CWnd* CWnd::SetActiveWindow()
{
    return FromHandle(::SetActiveWindow(m_hWnd));
}
BOOL CWnd::SetForegroundWindow()
{
    return ::SetForegroundWindow(m_hWnd);
}
void CWnd::Invalidate(BOOL erase)
{
    ::InvalidateRect(m_hWnd, nullptr, erase);
}
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase)
{
    ::InvalidateRect(m_hWnd, rect, erase);
}
void CWnd::ValidateRect(LPCRECT rect)
{
    ::ValidateRect(m_hWnd, rect);
}
void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}
BOOL CWnd::RedrawWindow(LPCRECT rect, CRgn* region, UINT flags)
{
    return ::RedrawWindow(m_hWnd, rect, region ? static_cast<HRGN>(region->m_hObject) : nullptr, flags);
}
// Turning redraw back on does not repaint what changed meanwhile; the caller has to invalidate the
// window afterwards.
void CWnd::SetRedraw(BOOL redraw)
{
    SendMessage(WM_SETREDRAW, WPARAM(redraw));
}
// The device context has to be given back through ReleaseDC.
CDC* CWnd::GetDC()
{
    return CDC::FromHandle(::GetDC(m_hWnd));
}
CDC* CWnd::GetWindowDC()
{
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}
int CWnd::ReleaseDC(CDC* dc)
{
    return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0;
}
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC procedure)
{
    return ::SetTimer(m_hWnd, id, elapse, procedure);
}
BOOL CWnd::KillTimer(UINT_PTR id)
{
    return ::KillTimer(m_hWnd, id);
}
CMenu* CWnd::GetMenu() const
{
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}
BOOL CWnd::SetMenu(CMenu* menu)
{
    return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr);
}
// With revert TRUE the window's modified copy is discarded and the window manager returns a null
// menu handle.
CMenu* CWnd::GetSystemMenu(BOOL revert) const
{
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert));
}
void CWnd::DrawMenuBar()
{
    ::DrawMenuBar(m_hWnd);
}
// A null caption is replaced by the application name; the window manager would otherwise show its
// own default title.
int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type)
{
    return ::MessageBoxA(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}

// ---- Dialog controls' command UI ----------------------------------------------------------------

void CWnd::UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler)
{
    // One state object serves all children in turn, with its control and id replaced on each pass.
    CCmdUI state;
    CWnd wrapper;  // a plain wrapper per child; never attached
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wrapper.m_hWnd = child;
        state.m_pOther = &wrapper;
        state.m_nID = UINT(::GetDlgCtrlID(child)) & 0xFFFF;
        // A control may update itself (a reflected update handler)...
        if (CWnd* object = FromHandlePermanent(child)) {
            // The qualified call goes to CWnd's own routing and bypasses an override in the
            // control's class. A handled update ends the work for this child.
            if (object->CWnd::OnCmdMsg(0, int(MAKELONG(0xFFFF, WM_COMMAND + WM_REFLECT_BASE)), &state, nullptr))
                continue;
        }
        // ...or this window's handlers do...
        if (CWnd::OnCmdMsg(state.m_nID, int(CN_UPDATE_COMMAND_UI), &state, nullptr))
            continue;
        // ...else the target's; only buttons that do not toggle themselves are disabled without a handler.
        BOOL disable = disableIfNoHandler;
        if (disable) {
            if (!(::SendMessageA(child, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)) {
                disable = FALSE;
            } else {
                // The low four bits of a button's style hold its kind, and the rest are
                // independent flags that would spoil the comparison.
                const UINT kind = UINT(::GetWindowLongA(child, GWL_STYLE)) & 0x0F;
                if (kind == BS_AUTOCHECKBOX || kind == BS_AUTO3STATE || kind == BS_GROUPBOX || kind == BS_AUTORADIOBUTTON)
                    disable = FALSE;
            }
        }
        state.DoUpdate(target, disable);
    }
    // The wrapper merely borrowed the handles, so the last one is dropped before its destructor
    // runs and could act on a window it does not own.
    wrapper.m_hWnd = nullptr;
}
