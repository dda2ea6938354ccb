// CWinThread: a thread's message loop with idle processing. Run calls
// OnIdle with a growing count while nothing waits, then pumps (each
// message offered to PreTranslateMessage before it is translated and
// dispatched). A WM_QUIT that a nested PumpMessage takes (a wait that pumps)
// is kept: Run and the modal loops end with its code once control returns
// to them.
#pragma once

#include "platform/afxwin/CCmdTarget.h"

class CWnd;

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    // Becomes the calling thread's thread object.
    CWinThread();
    ~CWinThread() override;

    CWnd* m_pMainWnd = nullptr;
    CWnd* m_pActiveWnd = nullptr;
    BOOL m_bAutoDelete = TRUE;
    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;

    virtual CWnd* GetMainWnd();
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* msg);
    // FALSE when it took WM_QUIT (or one is pending from a nested pump).
    virtual BOOL PumpMessage();
    // TRUE while more idle work is wanted.
    virtual BOOL OnIdle(LONG count);
    virtual BOOL IsIdleMessage(MSG* msg);
    // ON_THREAD_MESSAGE entries for a message posted to the thread.
    BOOL DispatchThreadMessageEx(MSG* msg);

    // Whether a nested pump took WM_QUIT that no loop has acted on yet, and its code.
    static bool TakePendingQuit(int* exitCode);
    static bool IsQuitPending();

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;
};

CWinThread* AfxGetThread();
// Ends the thread's loop: WM_QUIT with the code.
void AfxPostQuitMessage(int exitCode);
// Pumps one message through the thread object (or a plain loop without one).
BOOL AfxPumpMessage();
BOOL AfxIsIdleMessage(MSG* msg);
BOOL AfxPreTranslateMessage(MSG* msg);
// Temporary objects are freed at idle only while nobody holds them.
void AfxLockTempMaps();
BOOL AfxUnlockTempMaps(BOOL deleteTemps = TRUE);
