// What the dialog manager keeps per dialog and shares among its sources.
#pragma once

#include <functional>

#include <windows.h>

#include "platform/dialog/DialogClass.h"

namespace marlevo::dialog {

// Per dialog, from creation (or its first DefDlgProc message) to WM_NCDESTROY.
struct DialogState {
    HFONT font = nullptr;
    bool ownsFont = false;     // made from the template: deleted with the dialog
    SIZE baseUnits{};          // of the dialog's font
    int defaultId = IDOK;      // DM_GETDEFID
    HWND savedFocus = nullptr; // the control that had the focus when the dialog was deactivated
    HWND lookHolder = nullptr; // the push button drawn as the default one
    bool lookKnown = false;    // lookHolder was found (after the first full look)
    bool ended = false;        // EndDialog was called
    INT_PTR result = 0;
};

// Null for a window that never was a dialog.
DialogState* FindDialogState(HWND dialog);
DialogState& DialogStateOf(HWND dialog);
void ForgetDialogState(HWND dialog);

// Creates a dialog from template bytes; null with the last error set when
// the template is refused or a control fails (without DS_NOFAILCREATE).
HWND CreateDialogFromTemplate(HINSTANCE instance, const void* data, size_t size, HWND owner, DLGPROC procedure,
                              LPARAM param);
// The template resource's bytes and size; false when there is none.
bool FindDialogTemplate(HINSTANCE instance, LPCSTR name, const void** data, size_t* size);

// Runs a modal dialog that already exists: the owner disabled, the loop until
// EndDialog, the owner enabled and activated, the dialog destroyed. `onIdle`
// runs each time the loop has nothing left to do.
INT_PTR RunModalDialog(HWND dialog, HWND owner, const std::function<void()>& onIdle = {});

// Gives the control the focus as navigation does: an edit's text is
// selected, the default push button's look follows.
void DialogSetFocus(HWND dialog, HWND control);
// The default-button look for `focus` (a push button takes it, else the default id's button has it).
void UpdateDefaultButtonLook(HWND dialog, HWND focus);
UINT DialogCode(HWND control, const MSG* message = nullptr);
bool IsPushButton(HWND control);
// The dialog whose navigation a control takes part in (the outermost one without WS_EX_CONTROLPARENT above).
HWND NavigationRoot(HWND dialog);

}  // namespace marlevo::dialog
