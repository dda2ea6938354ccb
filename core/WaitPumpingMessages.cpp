#include "core/Utilities.h"

#include "platform/afxwin/CWinThread.h"
#include "platform/user/Messages.h"

namespace {

// Dispatches what the queue holds now. false when WM_QUIT was taken out.
// With a thread object its pump takes each message (pre-translation
// included) and keeps a WM_QUIT it takes for Run and the modal loops;
// without one the quit is posted again for the thread's own loop.
bool DispatchWaitingMessages()
{
    MSG message{};
    if (CWinThread* thread = AfxGetThread()) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!thread->PumpMessage())
                return false;
        }
        return true;
    }
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return true;
}

}  // namespace

void WaitPumpingMessages(DWORD milliseconds)
{
    const DWORD deadline = GetTickCount() + milliseconds;
    for (;;) {
        if (!DispatchWaitingMessages()) return;
        // Unsigned arithmetic: a passed deadline gives a value above the request.
        const DWORD remaining = deadline - GetTickCount();
        if (remaining == 0 || remaining > milliseconds) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, remaining, QS_ALLINPUT);
    }
}
