// The clipboard and editing keys of hosted edits.
#include "toolkit/core/KTGlobalUtils.h"

namespace {

// The high bit of GetKeyState means held down; the low bit is the toggle state and is masked away.
bool EditKeyIsDown(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

// The message a key asks of the edit, 0 for none.
UINT EditMessageForKey(UINT key, bool control, bool shift, BOOL editable)
{
    // Copying is decided before the editable test, so it also works in a read-only edit.
    if (control && (key == 'C' || key == VK_INSERT)) return WM_COPY;
    if (!editable) return 0;
    // Every path in this block returns, so Ctrl together with Shift never reaches the Shift
    // combinations below.
    if (control) {
        switch (key) {
        case 'X': return WM_CUT;
        case 'V': return WM_PASTE;
        case 'Z': return WM_UNDO;
        default: return 0;
        }
    }
    if (shift && key == VK_INSERT) return WM_PASTE;
    if (shift && key == VK_DELETE) return WM_CUT;
    if (!shift && key == VK_DELETE) return WM_CLEAR;
    return 0;
}

}  // namespace

BOOL CKTGlobalUtils::ProcessEditClipboardKeys(HWND edit, UINT key, BOOL editable)
{
    if (edit == nullptr || !::IsWindow(edit)) return FALSE;
    const UINT message = EditMessageForKey(key, EditKeyIsDown(VK_CONTROL), EditKeyIsDown(VK_SHIFT), editable);
    // Nothing is sent for other keys, and FALSE tells the caller that the key was not used.
    if (message == 0) return FALSE;
    ::SendMessageA(edit, message, 0, 0);
    return TRUE;
}
