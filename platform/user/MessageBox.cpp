// The non-blocking notifier in place of modal message boxes.
#include <atomic>
#include <cstdio>

#include "platform/base/Kernel.h"
#include "platform/user/Input.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Messages.h"
#include "platform/user/Window.h"

namespace {

std::atomic<MessageBoxNotifier> g_notifier{nullptr};

// The button a box would answer with if the operator pressed Enter.
int DefaultButton(UINT type)
{
    static const int kButtons[][3] = {
        {IDOK, IDOK, IDOK},                  // MB_OK
        {IDOK, IDCANCEL, IDCANCEL},          // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},        // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},             // MB_YESNOCANCEL
        {IDYES, IDNO, IDNO},                 // MB_YESNO
        {IDRETRY, IDCANCEL, IDCANCEL},       // MB_RETRYCANCEL
        {IDCANCEL, IDTRYAGAIN, IDCONTINUE},  // MB_CANCELTRYCONTINUE
    };
    const UINT kind = type & MB_TYPEMASK;
    const UINT button = (type & MB_DEFMASK) >> 8;
    if (kind >= sizeof kButtons / sizeof kButtons[0] || button > 2)
        return IDOK;
    return kButtons[kind][button];
}

// A box appearing ends the mode its owner (or the active window) was in, as
// disabling the owner for a modal box would: drags stop, tracking popups
// close. Only a window of the calling thread is told, so a worker thread that
// reports something never waits for the interface thread.
void CancelModeOfOwner(HWND owner)
{
    HWND target = owner && IsWindow(owner) ? owner : GetActiveWindow();
    if (target && GetWindowThreadProcessId(target, nullptr) == GetCurrentThreadId())
        SendMessageA(target, WM_CANCELMODE, 0, 0);
}

}  // namespace

void SetMessageBoxNotifier(MessageBoxNotifier notifier)
{
    g_notifier.store(notifier);
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    CancelModeOfOwner(owner);
    const char* body = text ? text : "";
    if (caption && *caption)
        std::fprintf(stderr, "[%s] %s\n", caption, body);
    else
        std::fprintf(stderr, "%s\n", body);
    if (MessageBoxNotifier notifier = g_notifier.load())
        notifier(body, caption, type);
    return DefaultButton(type);
}
