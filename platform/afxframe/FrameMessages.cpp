// The frame's conversation with the person: captions, command prompts,
// menu-item states, activation kept in step with floating windows, and
// the context-help mode.
#include <vector>

#include "platform/afxframe/CDocTemplate.h"
#include "platform/afxframe/CDocument.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CView.h"
#include "platform/afxwin/CCmdUI.h"
#include "platform/afxwin/CMenu.h"
#include "platform/afxwin/CWeakWnd.h"
#include "platform/afxwin/CWinApp.h"

namespace {

constexpr UINT kFirstSysCommand = 0xF000;
constexpr UINT kLastSysCommand = 0xF1F0;

// The prompt string of a system command (SC_SIZE 0xF000 is AFX_IDS_SCSIZE).
UINT PromptOfSysCommand(UINT command)
{
    // System commands are 16 apart, so the shift turns them into consecutive string ids and drops
    // the low four bits: 0xF010 and 0xF012 both give AFX_IDS_SCSIZE + 1.
    return ((command - kFirstSysCommand) >> 4) + AFX_IDS_SCSIZE;
}

// Whether `window` is `ancestor` or lies below it by parents and owners.
bool IsDescendantOrOwned(HWND ancestor, HWND window)
{
    // The cap bounds the walk: 64 windows are compared, the starting one included, and anything
    // further up counts as unrelated.
    constexpr int kMaxDepth = 64;
    for (int depth = 0; window && depth < kMaxDepth; ++depth) {
        if (window == ancestor)
            return true;
        // GetParent answers an owner only for popup windows. An owned overlapped window gets null
        // from it, so GW_OWNER is asked as well.
        HWND up = ::GetParent(window);
        window = up ? up : ::GetWindow(window, GW_OWNER);
    }
    return false;
}

}  // namespace

// ---- Captions ---------------------------------------------------------------------------------

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* document = GetActiveDocument();
    if (addToTitle && document)
        UpdateFrameTitleForDocument(document->GetTitle());
    else
        UpdateFrameTitleForDocument(nullptr);
}

// With the name "Report", m_nWindow 2 and m_strTitle "App", FWS_PREFIXTITLE gives "Report:2 -
// App", and without it "App - Report:2". A null name gives "App" alone, while an empty one still
// gets the separator. The number is left out when m_nWindow is 0 or less.
void CFrameWnd::UpdateFrameTitleForDocument(LPCSTR documentName)
{
    CString documentPart;
    if (documentName) {
        documentPart = documentName;
        if (m_nWindow > 0) {
            CString number;
            number.Format(":%d", m_nWindow);
            documentPart += number;
        }
    }
    CString text;
    if (GetStyle() & FWS_PREFIXTITLE) {
        if (documentName)
            text = documentPart + " - ";
        text += m_strTitle;
    } else {
        text = m_strTitle;
        if (documentName)
            text += " - " + documentPart;
    }
    AfxSetWindowText(m_hWnd, text);
}

// The menu passed in wins, then the active document's, then m_hMenuDefault. If all are null the
// present menu stays. The comparison avoids setting a menu that is already in place.
void CFrameWnd::OnUpdateFrameMenu(HMENU menuAlt)
{
    if (!menuAlt) {
        if (CDocument* document = GetActiveDocument())
            menuAlt = document->GetDefaultMenu();
        if (!menuAlt)
            menuAlt = m_hMenuDefault;
    }
    if (menuAlt && ::GetMenu(m_hWnd) != menuAlt)
        ::SetMenu(m_hWnd, menuAlt);
}

// ---- Prompts ------------------------------------------------------------------------------------

void CFrameWnd::GetMessageString(UINT id, CString& message) const
{
    AfxExtractSubString(message, AfxLoadFrameString(id), 0);
}

CWnd* CFrameWnd::GetMessageBar()
{
    return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE);
}

void CFrameWnd::SetMessageText(LPCSTR text)
{
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(text));
}

void CFrameWnd::SetMessageText(UINT id)
{
    SendMessage(WM_SETMESSAGESTRING, id);
}

// Text in lParam wins over the id in wParam, and with both zero the bar is cleared. Tracking and
// last id end up equal, so OnEnterIdle leaves the new text alone until OnMenuSelect tracks
// something else. Text given directly is recorded as id 0. The answer is the id shown before.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    const UINT previous = m_nIDLastMessage;
    m_nFlags &= ~UINT(WF_NOPOPMSG);
    if (CWnd* bar = GetMessageBar()) {
        CString message;
        if (lParam)
            message = reinterpret_cast<LPCSTR>(lParam);
        else if (wParam)
            GetMessageString(UINT(wParam), message);
        AfxSetWindowText(bar->m_hWnd, message);
        // The bar may belong to another frame (an in-place frame's container).
        if (CFrameWnd* owner = bar->GetParentFrame(); owner && owner != this) {
            // Both ids change together, or the owning frame's OnEnterIdle would see a difference
            // and overwrite the text.
            owner->m_nIDLastMessage = UINT(wParam);
            owner->m_nIDTracking = UINT(wParam);
        }
    }
    m_nIDLastMessage = UINT(wParam);
    m_nIDTracking = UINT(wParam);
    return previous;
}

// While WF_NOPOPMSG is set, a request to restore the prompt is dropped. OnSetMessageString clears
// the flag again.
LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam)
{
    if (m_nFlags & WF_NOPOPMSG)
        return 0;
    return SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
}

// Merely records which prompt the highlighted item needs. OnEnterIdle shows it once the menu waits
// for input, so running quickly through a menu does not redraw the bar for each item. Closing the
// menu is the exception and sets the prompt at once, since no menu idle follows.
void CFrameWnd::OnMenuSelect(UINT item, UINT flags, HMENU menu)
{
    CFrameWnd* top = GetTopLevelFrame();
    if (!top)
        top = this;
    if (flags == 0xFFFF && !menu) {
        // The menu closed: back to the idle prompt now.
        m_nFlags &= ~UINT(WF_NOPOPMSG);
        m_nIDTracking = top->m_bHelpMode ? AFX_IDS_HELPMODEMESSAGE : AFX_IDS_IDLEMESSAGE;
        SendMessage(WM_SETMESSAGESTRING, m_nIDTracking);
        return;
    }
    // Id 0 makes OnEnterIdle clear the bar for separators and sub-menus.
    if (item == 0 || (flags & (MF_SEPARATOR | MF_POPUP)))
        m_nIDTracking = 0;
    else if (item >= kFirstSysCommand && item < kLastSysCommand)
        m_nIDTracking = PromptOfSysCommand(item);
    else if (item >= AFX_IDM_FIRST_MDICHILD)
        m_nIDTracking = AFX_IDS_MDICHILD;
    else
        m_nIDTracking = item;
    top->m_nFlags |= WF_NOPOPMSG;
}

void CFrameWnd::OnEnterIdle(UINT reason, CWnd* who)
{
    CWnd::OnEnterIdle(reason, who);
    // The menu loop can report idle repeatedly for one item. Comparing the ids sends the prompt
    // once.
    if (reason != MSGF_MENU || m_nIDTracking == m_nIDLastMessage)
        return;
    SetMessageText(m_nIDTracking);
}

// ---- Menu items -----------------------------------------------------------------------------------

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT index, BOOL systemMenu)
{
    CWnd::OnInitMenuPopup(popup, index, systemMenu);
    if (systemMenu || !popup)
        return;
    UpdateMenuPopup(popup, index);
}

// Lets command handlers set the state of each item through one CCmdUI, reused for the whole popup.
// The index and the item count live in that object and are corrected after every update, because a
// handler may change the menu under the loop.
void CFrameWnd::UpdateMenuPopup(CMenu* popup, UINT)
{
    CCmdUI state;
    state.m_pMenu = popup;
    if (HMENU bar = ::GetMenu(m_hWnd)) {
        const int count = ::GetMenuItemCount(bar);
        for (int i = 0; i < count; ++i) {
            if (::GetSubMenu(bar, i) == popup->m_hMenu) {
                state.m_pParentMenu = CMenu::FromHandle(bar);
                break;
            }
        }
    }
    state.m_nIndexMax = UINT(popup->GetMenuItemCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = popup->GetMenuItemID(int(state.m_nIndex));
        if (state.m_nID == 0)
            continue;  // a separator
        if (state.m_nID == UINT(-1)) {
            // A sub-menu is updated by its first item and never disabled for want of a handler.
            state.m_pSubMenu = popup->GetSubMenu(int(state.m_nIndex));
            if (!state.m_pSubMenu)
                continue;
            state.m_nID = state.m_pSubMenu->GetMenuItemID(0);
            // The first item stands for the whole sub-menu, so one that starts with a separator or
            // a further sub-menu has no command to ask about and is left as it is.
            if (state.m_nID == 0 || state.m_nID == UINT(-1))
                continue;
            state.DoUpdate(this, FALSE);
        } else {
            state.m_pSubMenu = nullptr;
            // Ids from 0xF000 up are system commands, which are not disabled for lack of a command
            // handler.
            state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < kFirstSysCommand);
        }
        // A handler may have added or removed items.
        const UINT count = UINT(popup->GetMenuItemCount());
        if (count < state.m_nIndexMax) {
            // If item 4 of 8 removes itself, the count is 7 and the index goes back to 3. The
            // loop's increment then lands on 4, where the next item has moved up. For item 0 the
            // unsigned index wraps and the increment brings it back to 0.
            state.m_nIndex -= state.m_nIndexMax - count;
            while (state.m_nIndex < count && popup->GetMenuItemID(int(state.m_nIndex)) == state.m_nID)
                ++state.m_nIndex;
        }
        state.m_nIndexMax = count;
    }
}

// ---- Activation and floating windows -------------------------------------------------------------

void CFrameWnd::OnActivate(UINT state, CWnd* other, BOOL minimized)
{
    // The base call can run code that destroys this frame, so no member is touched afterwards
    // until the weak reference confirms it.
    const CWeakWnd self(this);
    CWnd::OnActivate(state, other, minimized);
    if (!self)
        return;
    CFrameWnd* top = (GetStyle() & WS_CHILD) ? this : GetTopLevelFrame();
    if (!top)
        top = this;
    // On deactivation `other` is the window taking over. It is null when that window belongs to
    // another thread, and the frame then does not stay active.
    CWnd* active = state == WA_INACTIVE ? other : this;
    bool stayActive = false;
    if (active && active->m_hWnd) {
        // Being owned is not enough to keep the caption active: the window must also answer
        // FS_SYNCACTIVE with non-zero.
        stayActive = active->m_hWnd == top->m_hWnd ||
                     (IsDescendantOrOwned(top->m_hWnd, active->m_hWnd) &&
                      ::SendMessageA(active->m_hWnd, WM_FLOATSTATUS, FS_SYNCACTIVE, 0) != 0);
    }
    // The flag must be settled before NotifyFloatingWindows, which sends WM_NCACTIVATE to the top
    // frame. OnNcActivate reads WF_STAYACTIVE there, and a stale flag would turn a deactivation
    // back into an active caption.
    top->m_nFlags &= ~UINT(WF_STAYACTIVE);
    if (stayActive)
        top->m_nFlags |= WF_STAYACTIVE;
    NotifyFloatingWindows(stayActive ? FS_ACTIVATE : FS_DEACTIVATE);
    if (state != WA_INACTIVE && !minimized) {
        if (CView* view = GetActiveView())
            view->OnActivateView(TRUE, view, view);
    }
}

BOOL CFrameWnd::OnNcActivate(BOOL active)
{
    if (m_nFlags & WF_STAYACTIVE)
        active = TRUE;  // a floating window of this frame is the active one
    // Tested last so that it overrides WF_STAYACTIVE: a disabled frame is drawn inactive even
    // while one of its floating windows is active.
    if (!IsWindowEnabled())
        active = FALSE;
    return BOOL(DefWindowProc(WM_NCACTIVATE, active, 0));
}

bool CFrameWnd::OwnsFloatingWindows() const
{
    // A floating frame's own changes come from its owner; it does not pass them on again.
    return (GetStyle() & WS_CHILD) || GetTopLevelFrame() == this;
}

void CFrameWnd::OnEnable(BOOL enable)
{
    CWnd::OnEnable(enable);
    if (OwnsFloatingWindows())
        NotifyFloatingWindows(enable ? FS_ENABLE : FS_DISABLE);
}

void CFrameWnd::OnShowWindow(BOOL show, UINT status)
{
    CWnd::OnShowWindow(show, status);
    // Status 0 means a ShowWindow call. Other values come from the system, for example when an
    // owner is minimized, and are not passed on.
    if (status == 0 && OwnsFloatingWindows())
        NotifyFloatingWindows(show ? FS_SHOW : FS_HIDE);
}

LRESULT CFrameWnd::OnActivateTopLevel(WPARAM wParam, LPARAM)
{
    if (LOWORD(wParam) == WA_INACTIVE && m_bHelpMode)
        ExitHelpMode();
    return 0;
}

void CFrameWnd::OnActivateFloating(BOOL active)
{
    m_bFloatingActive = active;
}

// For activation changes the top frame's caption is redrawn first, then the flags go to the owned
// windows. FS_DEACTIVATE wins if both activation flags are given.
void CFrameWnd::NotifyFloatingWindows(DWORD flags)
{
    CFrameWnd* top = (GetStyle() & WS_CHILD) ? this : GetTopLevelFrame();
    if (!top)
        top = this;
    if (flags & (FS_ACTIVATE | FS_DEACTIVATE)) {
        const bool activate = !(flags & FS_DEACTIVATE);
        if (activate && top->IsWindowEnabled() && top != this) {
            // SendMessage returns after the top frame has handled the message, so the flag covers
            // just this one caption change.
            m_nFlags |= WF_KEEPMINIACTIVE;
            top->SendMessage(WM_NCACTIVATE, TRUE);
            m_nFlags &= ~UINT(WF_KEEPMINIACTIVE);
        } else {
            top->SendMessage(WM_NCACTIVATE, activate && top->IsWindowEnabled());
        }
        top->OnActivateFloating(activate);
    }
    // Every top-level window the frame owns hears of it (gathered first: a handler may create or destroy windows).
    struct Gathered {
        HWND top;
        std::vector<HWND> owned;
    } gathered{top->m_hWnd, {}};
    ::EnumWindows(
        [](HWND window, LPARAM lParam) -> BOOL {
            auto* found = reinterpret_cast<Gathered*>(lParam);
            // A top-level frame turns up in the enumeration itself, and IsDescendantOrOwned is
            // true for the ancestor, so it has to be excluded by hand.
            if (window != found->top && IsDescendantOrOwned(found->top, window))
                found->owned.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&gathered));
    for (HWND window : gathered.owned) {
        if (::IsWindow(window))
            ::SendMessageA(window, WM_FLOATSTATUS, flags, 0);
    }
}

// ---- Context help ---------------------------------------------------------------------------------

BOOL CFrameWnd::CanEnterHelpMode()
{
    return ::LoadCursorA(nullptr, IDC_HELP) != nullptr;
}

void CFrameWnd::OnUpdateContextHelp(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(m_bHelpMode);
}

// Starts the mode that OnLButtonDown, Escape, lost capture or deactivation ends. The capture
// brings the next click to this frame even when it falls on a child window.
void CFrameWnd::OnContextHelp()
{
    if (m_bHelpMode || !CanEnterHelpMode())
        return;
    m_bHelpMode = TRUE;
    SetMessageText(AFX_IDS_HELPMODEMESSAGE);
    SetCapture();
    ::SetCursor(::LoadCursorA(nullptr, IDC_HELP));
}

void CFrameWnd::ExitHelpMode()
{
    if (!m_bHelpMode)
        return;
    // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED at once, and
    // OnCaptureChanged would otherwise come back in here.
    m_bHelpMode = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    SetMessageText(AFX_IDS_IDLEMESSAGE);
}

BOOL CFrameWnd::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    if (m_bHelpMode) {
        ::SetCursor(::LoadCursorA(nullptr, IDC_HELP));
        return TRUE;
    }
    return CWnd::OnSetCursor(window, hitTest, message);
}

void CFrameWnd::OnCaptureChanged(CWnd* window)
{
    const CWeakWnd self(this);
    CWnd::OnCaptureChanged(window);
    if (!self)
        return;
    if (m_bHelpMode && (!window || window->m_hWnd != m_hWnd))
        ExitHelpMode();
}

void CFrameWnd::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (m_bHelpMode && key == VK_ESCAPE) {
        ExitHelpMode();
        return;
    }
    CWnd::OnKeyDown(key, repeat, flags);
}

void CFrameWnd::OnLButtonDown(UINT flags, CPoint point)
{
    if (!m_bHelpMode) {
        CWnd::OnLButtonDown(flags, point);
        return;
    }
    // The click arrives in client coordinates, but WindowFromPoint and EndHelpMode's later
    // conversions need screen coordinates.
    CPoint screen = point;
    ClientToScreen(&screen);
    EndHelpMode(CWnd::WindowFromPoint(screen), screen);
}

void CFrameWnd::EndHelpMode(CWnd* clicked, CPoint screenPoint)
{
    m_bHelpMode = FALSE;  // before the capture goes, so OnCaptureChanged leaves it
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    SetMessageText(AFX_IDS_IDLEMESSAGE);
    // Each window from the clicked one up to the frame may name the help for the point.
    DWORD context = 0;
    constexpr int kMaxDepth = 64;
    HWND window = clicked ? clicked->m_hWnd : nullptr;
    // The innermost window with a non-zero answer wins. The frame is asked as well, but nothing
    // above it.
    for (int depth = 0; window && depth < kMaxDepth && context == 0; ++depth) {
        POINT local = screenPoint;
        ::ScreenToClient(window, &local);
        // The point is converted afresh for each window, as each expects its own client
        // coordinates, packed into 16 bits apiece.
        context = DWORD(::SendMessageA(window, WM_HELPHITTEST, 0, MAKELPARAM(local.x, local.y)));
        if (window == m_hWnd)
            break;
        window = ::GetParent(window);
    }
    // Nobody named a context, so the frame's own is used: m_nIDHelp 128 gives HID_BASE_RESOURCE +
    // 128.
    if (context == 0)
        context = HID_BASE_RESOURCE + m_nIDHelp;
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(context, HELP_CONTEXT);
}

LRESULT CFrameWnd::OnHelpHitTest(WPARAM, LPARAM)
{
    // Zero tells the asking loop that this window has no help of its own.
    return m_nIDHelp ? HID_BASE_RESOURCE + m_nIDHelp : 0;
}

// The context is sought in lParam, then from the active view, then from m_nIDHelp, and the first
// non-zero one is used. FALSE means none was found and help was not opened.
LRESULT CFrameWnd::OnCommandHelp(WPARAM, LPARAM lParam)
{
    DWORD context = DWORD(lParam);
    if (context == 0) {
        if (CView* view = GetActiveView())
            context = DWORD(view->SendMessage(WM_COMMANDHELP, 0, 0));
    }
    if (context == 0 && m_nIDHelp)
        context = HID_BASE_RESOURCE + m_nIDHelp;
    if (context == 0)
        return FALSE;
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(context, HELP_CONTEXT);
    return TRUE;
}
