#include "core/Utilities.h"

#include "platform/user/Messages.h"

namespace {

// Dispatches what the queue holds now. false when WM_QUIT was taken out; it
// is posted again so that the thread's own message loop still sees it.
bool DispatchWaitingMessages()
{
    MSG message{};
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
