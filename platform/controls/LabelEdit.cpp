/*
 * Subclasses an "Edit" child so that Enter, Esc or losing the focus ends a label edit. The
 * previous window procedure and the owner's end function live as properties on the edit window.
 * Whichever event comes first removes the end function and calls it, so the later ones find
 * nothing to report.
 */
#include "platform/controls/LabelEdit.h"

#include <vector>

#include "platform/controls/EditMessages.h"

namespace marlevo::controls {
namespace {

constexpr char kLabelEditProcProperty[] = "marlevo.labeledit.proc";
constexpr char kEndProperty[] = "marlevo.labeledit.end";

void End(HWND edit, bool cancelled)
{
    auto end = reinterpret_cast<LabelEditEnd>(GetPropA(edit, kEndProperty));
    if (!end)
        return;
    // Removed before the call, because closing the edit inside it takes the focus away and leads
    // back here.
    RemovePropA(edit, kEndProperty);  // one end per edit
    end(GetParent(edit), cancelled);
}

LRESULT CALLBACK LabelEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Fetched before the switch, as WM_NCDESTROY removes the property yet must still be passed on.
    auto previous = reinterpret_cast<WNDPROC>(GetPropA(edit, kLabelEditProcProperty));
    switch (message) {
    // Inside a dialog this brings Enter and Esc to the edit instead of the default and cancel
    // buttons.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_HASSETSEL;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            End(edit, wParam == VK_ESCAPE);
            return 0;
        }
        break;
    case WM_CHAR:
        // The characters that follow the two handled keys are swallowed, or the single-line edit
        // would beep.
        if (wParam == '\r' || wParam == 27)
            return 0;
        break;
    case WM_KILLFOCUS: {
        // The edit's own handling comes first, since the end function may destroy the window;
        // after it only the saved result is used.
        const LRESULT result = previous ? CallWindowProcA(previous, edit, message, wParam, lParam) : 0;
        End(edit, false);
        return result;
    }
    case WM_NCDESTROY:
        RemovePropA(edit, kLabelEditProcProperty);
        RemovePropA(edit, kEndProperty);
        break;
    default: break;
    }
    return previous ? CallWindowProcA(previous, edit, message, wParam, lParam)
                    : DefWindowProcA(edit, message, wParam, lParam);
}

}  // namespace

HWND StartLabelEdit(HWND owner, const RECT& rect, const std::string& text, HFONT font, LabelEditEnd end)
{
    HWND edit = CreateWindowExA(0, "Edit", text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, owner, nullptr, nullptr, nullptr);
    if (!edit)
        return nullptr;
    SendMessageA(edit, WM_SETFONT, WPARAM(font), FALSE);
    // Both properties must be in place before the procedure is swapped, as it looks them up for
    // its messages.
    SetPropA(edit, kLabelEditProcProperty, reinterpret_cast<HANDLE>(GetWindowLongPtrA(edit, GWLP_WNDPROC)));
    SetPropA(edit, kEndProperty, reinterpret_cast<HANDLE>(end));
    SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LabelEditProc));
    SendMessageA(edit, EM_SETSEL, 0, -1);
    ShowWindow(edit, SW_SHOW);
    SetFocus(edit);
    return edit;
}

std::string LabelEditText(HWND edit)
{
    const int length = GetWindowTextLengthA(edit);
    // Zero-filled with one spare byte, so a failed or shorter read still gives a terminated
    // string.
    std::vector<char> buffer(size_t(length) + 1, '\0');
    GetWindowTextA(edit, buffer.data(), length + 1);
    return std::string(buffer.data());
}

void CloseLabelEdit(HWND owner, HWND edit)
{
    if (!IsWindow(edit))
        return;
    // Moving the focus and destroying the window can both send WM_KILLFOCUS, which would otherwise
    // report a commit.
    RemovePropA(edit, kEndProperty);
    if (GetFocus() == edit && IsWindow(owner))
        SetFocus(owner);
    DestroyWindow(edit);
}

}  // namespace marlevo::controls
