/*
 * Shrinks an oversized top-level dialog to its monitor's work area and replaces its window
 * procedure, so that its controls can be scrolled. The per-window record hangs on a window
 * property, which the procedure, the hook and the entry function look up. One focus hook on the
 * calling thread serves the fitted dialogs; it is set with the first and removed when the last is
 * destroyed.
 */
#include "toolkit/dialogs/dialog/KTFitDialog.h"

#include <algorithm>

#include "platform/user/Hooks.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/dialog/KTContentScroller.h"
#include "toolkit/dialogs/dialog/KTDlgImpl.h"

namespace {

constexpr char kFittedProperty[] = "KTFittedDialog";

// A fitted dialog's scroller and the procedure it was subclassed from.
struct FittedDialog {
    CKTContentScroller scroller;
    WNDPROC previous = nullptr;
};

// While fitted dialogs exist, a focus hook asks the dialog that holds the
// new focus to bring it into view (Tab, a mnemonic, a click, a program).
HHOOK g_focusHook = nullptr;
int g_fittedDialogs = 0;

LRESULT CALLBACK FocusHook(int code, WPARAM wParam, LPARAM lParam)
{
    // The hook runs before the focus has moved, so the request is posted and the dialog asks for
    // the focused window when it handles it.
    if (code == HCBT_SETFOCUS && wParam != 0) {
        const HWND root = ::GetAncestor(reinterpret_cast<HWND>(wParam), GA_ROOT);
        if (root != nullptr && ::GetPropA(root, kFittedProperty) != nullptr)
            ::PostMessageA(root, VIVI_SCROLLONCHANGEFOCUS, CKTDlgImpl::kFollowFocus, 0);
    }
    return ::CallNextHookEx(g_focusHook, code, wParam, lParam);
}

LRESULT CALLBACK FittedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* fitted = static_cast<FittedDialog*>(::GetPropA(window, kFittedProperty));
    if (fitted == nullptr) return ::DefWindowProcA(window, message, wParam, lParam);
    // Copied out because the record is deleted before the last call to the old procedure.
    const WNDPROC previous = fitted->previous;
    if (message == VIVI_SCROLLONCHANGEFOCUS && wParam == CKTDlgImpl::kFollowFocus) {
        fitted->scroller.ScrollIntoView(::GetFocus());
        return 0;
    }
    LRESULT result = 0;
    // The scroller sees messages first; what it handles does not reach the dialog's own procedure.
    if (fitted->scroller.HandleMessage(message, wParam, lParam, result)) return result;
    if (message == WM_NCDESTROY) {
        ::RemovePropA(window, kFittedProperty);
        ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        delete fitted;
        if (--g_fittedDialogs == 0 && g_focusHook != nullptr) {
            ::UnhookWindowsHookEx(g_focusHook);
            g_focusHook = nullptr;
        }
        return ::CallWindowProcA(previous, window, message, wParam, lParam);
    }
    result = ::CallWindowProcA(previous, window, message, wParam, lParam);
    // The property is read again because the old procedure may have destroyed the window, and the
    // record with it, while handling the size change.
    if (message == WM_SIZE && ::GetPropA(window, kFittedProperty) == fitted) fitted->scroller.Update();
    return result;
}

}  // namespace

BOOL KTFitDialogOntoWorkArea(HWND dialog)
{
    // Child windows and dialogs already fitted are refused; a second subclassing would save
    // FittedProc as its own predecessor.
    if (dialog == nullptr || !::IsWindow(dialog) || (::GetWindowLongA(dialog, GWL_STYLE) & WS_CHILD) != 0 ||
        ::GetPropA(dialog, kFittedProperty) != nullptr)
        return FALSE;
    CRect rect;
    ::GetWindowRect(dialog, &rect);
    const CRect work = CKTGlobalUtils::GetWorkAreaOfWindow(dialog);
    if (work.IsRectEmpty() || (rect.Width() <= work.Width() && rect.Height() <= work.Height())) return FALSE;
    // What the controls need is measured while the window still has its full size.
    const CSize content = CKTContentScroller::MeasureContent(dialog, CSize(0, 0));
    // Each side is cut separately: a 1200x600 dialog on a 1024x728 work area becomes 1024x600.
    const CRect fitted(rect.TopLeft(), CSize(std::min(rect.Width(), work.Width()), std::min(rect.Height(), work.Height())));
    const CRect inside = CKTGlobalUtils::PullRectInside(fitted, work);
    auto* record = new FittedDialog;
    record->previous = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(dialog, GWLP_WNDPROC));
    ::SetPropA(dialog, kFittedProperty, record);
    ::SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FittedProc));
    if (g_fittedDialogs++ == 0)
        g_focusHook = ::SetWindowsHookExA(WH_CBT, &FocusHook, nullptr, ::GetCurrentThreadId());
    ::SetWindowPos(dialog, nullptr, inside.left, inside.top, inside.Width(), inside.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    record->scroller.Attach(dialog, content);
    return TRUE;
}
