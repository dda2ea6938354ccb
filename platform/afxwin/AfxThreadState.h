// The class library's per-thread state: the window being created, the
// message being handled, the message pump's current message and the
// window whose control notifications are locked out. Each thread has its
// own; the handle maps of that thread live beside it (HandleMaps.h).
#pragma once

#include <windows.h>

class CWnd;
class CWinThread;

struct _AFX_THREAD_STATE {
    CWnd* m_pWndInit = nullptr;              // the object the next created window attaches to
    HWND m_hLockoutNotifyWindow = nullptr;   // its control notifications are ignored (data exchange)
    MSG m_lastSentMsg{};                     // the message AfxWndProc is handling now
    MSG m_msgCur{};                          // the message the pump took last
    POINT m_ptCursorLast{-1, -1};            // idle detection: where the last mouse move was
    UINT m_nMsgLast = 0;
    CWinThread* m_pThread = nullptr;         // the thread object running on this thread
    int m_nTempMapLock = 0;                  // temporary objects are not freed while locked
    bool m_bQuitPending = false;             // a nested pump took WM_QUIT (see CWinThread)
    int m_nQuitCode = 0;
};

_AFX_THREAD_STATE* AfxGetThreadState();
// The message AfxWndProc is handling on this thread.
MSG* AfxGetCurrentMessage();
