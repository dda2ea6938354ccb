/*
 * Runs a thread's message loop: idle work while the queue is empty, then one message at a time
 * taken, offered for translation and dispatched. The current message, the pending quit with its
 * code and the temporary-map lock sit in the per-thread _AFX_THREAD_STATE, so a pump nested in a
 * handler and the outer Run see the same values. A quit met by any pump stays flagged there until
 * TakePendingQuit hands it to a loop. The routing frame is a separate per-thread pointer that
 * scope objects set and restore.
 */
#include "platform/afxwin/CWinThread.h"
#include "platform/afxwin/RoutingFrame.h"

#include "platform/afxwin/CWnd.h"
#include "platform/afxwin/HandleMaps.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

// Takes one message (waiting for it) and offers it for translation before
// dispatching it; a WM_QUIT taken here is kept pending for the loops.
BOOL PumpThroughQueue(CWinThread* thread)
{
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    if (state->m_bQuitPending)
        return FALSE;  // never wait for more once the loop is to end
    if (!::GetMessageA(&state->m_msgCur, nullptr, 0, 0)) {
        // WM_QUIT has left the queue with this call, so the flag and the code are its only trace
        // for the outer loops.
        state->m_bQuitPending = true;
        state->m_nQuitCode = int(state->m_msgCur.wParam);
        return FALSE;
    }
    MSG* msg = &state->m_msgCur;
    // This message only wakes the loop: it counts as pumped but is neither translated nor
    // dispatched.
    if (msg->message == WM_KICKIDLE)
        return TRUE;
    const BOOL translated = thread ? thread->PreTranslateMessage(msg) : CWnd::WalkPreTranslateTree(nullptr, msg);
    if (!translated) {
        ::TranslateMessage(msg);
        ::DispatchMessageA(msg);
    }
    return TRUE;
}

}  // namespace

const AFX_MSGMAP* CWinThread::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP* CWinThread::GetThisMessageMap()
{
    // The table has only its end mark; the map still links to CCmdTarget's, where a search goes
    // on.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, &entries[0]};
    return &map;
}

CWinThread::CWinThread()
{
    m_nThreadID = ::GetCurrentThreadId();
    // The newest object takes the slot from an earlier one, which is why the destructor clears it
    // only while it still names this object.
    AfxGetThreadState()->m_pThread = this;
}

CWinThread::~CWinThread()
{
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    if (state->m_pThread == this)
        state->m_pThread = nullptr;
}

CWinThread* AfxGetThread()
{
    return AfxGetThreadState()->m_pThread;
}

CWnd* CWinThread::GetMainWnd()
{
    if (m_pActiveWnd)
        return m_pActiveWnd;
    return m_pMainWnd;
}

BOOL CWinThread::InitInstance()
{
    return FALSE;
}

int CWinThread::ExitInstance()
{
    // Relies on Run having put the quit code into the current message's wParam.
    return int(AfxGetThreadState()->m_msgCur.wParam);
}

bool CWinThread::IsQuitPending()
{
    return AfxGetThreadState()->m_bQuitPending;
}

bool CWinThread::TakePendingQuit(int* exitCode)
{
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    if (!state->m_bQuitPending)
        return false;
    // Clearing the flag gives the quit to one caller; a second call answers false and leaves
    // exitCode untouched.
    state->m_bQuitPending = false;
    if (exitCode)
        *exitCode = state->m_nQuitCode;
    return true;
}

int CWinThread::Run()
{
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    BOOL idle = TRUE;
    LONG idleCount = 0;
    for (;;) {
        // PM_NOREMOVE leaves the message for PumpMessage. Once OnIdle answers FALSE, idle calls
        // stop until an idle message re-arms them.
        while (idle && !state->m_bQuitPending &&
               !::PeekMessageA(&state->m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                idle = FALSE;
        }
        do {
            int exitCode = 0;
            // If this pump met WM_QUIT, the second operand is skipped and the call inside the
            // block fetches the code. If a nested pump met it, the code is fetched here and the
            // inner call changes nothing. Quit code 3 arrives as 3 either way.
            if (!PumpMessage() || TakePendingQuit(&exitCode)) {
                // The quit may have been taken by a pump nested in a handler.
                TakePendingQuit(&exitCode);
                state->m_msgCur.message = WM_QUIT;
                state->m_msgCur.wParam = WPARAM(exitCode);
                return ExitInstance();
            }
            if (IsIdleMessage(&state->m_msgCur)) {
                idle = TRUE;
                idleCount = 0;
            }
        } while (::PeekMessageA(&state->m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpMessage()
{
    return PumpThroughQueue(this);
}

BOOL CWinThread::IsIdleMessage(MSG* msg)
{
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    if (msg->message == WM_MOUSEMOVE || msg->message == WM_NCMOUSEMOVE) {
        // A move that did not move restarts nothing.
        if (state->m_ptCursorLast.x == msg->pt.x && state->m_ptCursorLast.y == msg->pt.y &&
            msg->message == state->m_nMsgLast)
            return FALSE;
        // Only moves are remembered, so a second WM_MOUSEMOVE at (10, 20) answers FALSE even after
        // a key message in between.
        state->m_ptCursorLast = msg->pt;
        state->m_nMsgLast = msg->message;
        return TRUE;
    }
    return msg->message != WM_PAINT && !::IsCaretBlinkMessage(msg);
}

BOOL CWinThread::DispatchThreadMessageEx(MSG* msg)
{
    // Goes from the most derived map to its bases; the first match wins.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nSig != AfxSig_end; ++entry) {
            // For a registered message nSig holds the address of the variable with its number,
            // which is known only at run time.
            const bool registered = entry->nMessage == 0xC000 && entry->nLastID == 1 &&
                                    *reinterpret_cast<const UINT*>(entry->nSig) == msg->message;
            const bool plain = entry->nMessage == msg->message && entry->nSig == AfxSig_v_w_l && msg->message < 0xC000;
            if (registered || plain) {
                (this->*std::bit_cast<void (CCmdTarget::*)(WPARAM, LPARAM)>(entry->pfn))(msg->wParam, msg->lParam);
                return TRUE;
            }
        }
    }
    return FALSE;
}

BOOL CWinThread::PreTranslateMessage(MSG* msg)
{
    if (!msg->hwnd && DispatchThreadMessageEx(msg))
        return TRUE;
    CWnd* mainWindow = AfxGetThread() == this ? GetMainWnd() : nullptr;
    if (CWnd::WalkPreTranslateTree(mainWindow ? mainWindow->m_hWnd : nullptr, msg))
        return TRUE;
    // A message of a window outside the main window's tree (a modeless
    // window) still gets the main window's translation (its accelerators).
    if (mainWindow && mainWindow->m_hWnd && msg->hwnd) {
        // GetParent gives the owner of an owned popup, so the climb can pass from a popup to the
        // main window.
        HWND top = msg->hwnd;
        for (HWND up = top; up; up = ::GetParent(up))
            top = up;
        if (top != mainWindow->m_hWnd)
            return mainWindow->PreTranslateMessage(msg);
    }
    return FALSE;
}

namespace {

void SendIdleUpdate(CWnd* window)
{
    AfxCallWndProc(window, window->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
    CWnd::SendMessageToDescendants(window->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
}

bool ShowsOnScreen(CWnd* window)
{
    return window && window->m_hWnd && ::IsWindowVisible(window->m_hWnd) && !::IsIconic(window->m_hWnd);
}

}  // namespace

BOOL CWinThread::OnIdle(LONG count)
{
    // Run's first call passes 0: command states are updated and the answer is FALSE, as 0 < 0
    // fails. Temporaries go only at a count of 1 or more.
    if (count <= 0) {
        CWnd* mainWindow = m_pMainWnd;
        if (ShowsOnScreen(mainWindow))
            SendIdleUpdate(mainWindow);
        if (marlevo::afxwin::HandleMaps* maps = marlevo::afxwin::CurrentHandleMaps()) {
            const std::vector<CWnd*> frames = maps->frames;  // a handler may add or remove frames
            for (CWnd* frame : frames) {
                if (frame != mainWindow && CWnd::FromHandlePermanent(frame->GetSafeHwnd()) == frame &&
                    ShowsOnScreen(frame))
                    SendIdleUpdate(frame);
            }
        }
    } else if (AfxGetThreadState()->m_nTempMapLock == 0) {
        CWnd::DeleteTempMap();
    }
    return count < 0;
}

void AfxPostQuitMessage(int exitCode)
{
    ::PostQuitMessage(exitCode);
}

namespace {

thread_local CWnd* t_pRoutingFrame = nullptr;

}  // namespace

CWnd* AfxGetRoutingFrame()
{
    return t_pRoutingFrame;
}

CPushRoutingFrame::CPushRoutingFrame(CWnd* frame) : m_pOldFrame(t_pRoutingFrame)
{
    // Scopes must end in reverse order, as each restores the frame it found.
    t_pRoutingFrame = frame;
}

CPushRoutingFrame::~CPushRoutingFrame()
{
    t_pRoutingFrame = m_pOldFrame;
}

BOOL AfxPumpMessage()
{
    CWinThread* thread = AfxGetThread();
    return thread ? thread->PumpMessage() : PumpThroughQueue(nullptr);
}

BOOL AfxIsIdleMessage(MSG* msg)
{
    if (CWinThread* thread = AfxGetThread())
        return thread->IsIdleMessage(msg);
    // Without a thread object repeated mouse moves are not filtered out.
    return msg->message != WM_PAINT && !::IsCaretBlinkMessage(msg);
}

BOOL AfxPreTranslateMessage(MSG* msg)
{
    if (CWinThread* thread = AfxGetThread())
        return thread->PreTranslateMessage(msg);
    return CWnd::WalkPreTranslateTree(nullptr, msg);
}

void AfxLockTempMaps()
{
    ++AfxGetThreadState()->m_nTempMapLock;
}

BOOL AfxUnlockTempMaps(BOOL deleteTemps)
{
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    // After two locks the first unlock answers FALSE and the second frees the temporaries; an
    // unmatched unlock never takes the count below 0.
    if (state->m_nTempMapLock > 0 && --state->m_nTempMapLock == 0) {
        if (deleteTemps)
            CWnd::DeleteTempMap();
        return TRUE;
    }
    return FALSE;
}
