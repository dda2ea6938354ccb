// What the class library's template-made windows share: making the window
// attached to its object, and the modal run of CDialog and CPropertySheet.
#pragma once

#include <functional>

#include "platform/afxwin/CWnd.h"

namespace marlevo::afxdlg {

// Makes a window from template bytes through the dialog manager; `object`
// is attached to it as it is created, so its message map sees
// WM_INITDIALOG. FALSE (nothing attached) when the template is refused or a
// control fails. With the control container enabled, the items that name
// controls by class id go to the object (COccDialogHost) instead, for its
// WM_INITDIALOG; an object that takes none cannot be made from them.
BOOL CreateDialogWindow(CWnd& object, const void* data, size_t size, HWND owner, HINSTANCE instance);

// The owner (GetSafeOwner of `parent`) is disabled, `create` makes the window
// with that owner, the modal loop runs (shown at its first idle, the owner
// told of idleness unless the window has DS_NOIDLEMSG) until EndModalLoop,
// then the owner is enabled and activated before the window is destroyed.
// A window ended while it was being made never enters the loop. -1 when
// `create` fails.
INT_PTR RunModalWindow(CWnd& window, CWnd* parent, HWND* top, const std::function<BOOL(HWND owner)>& create);

}  // namespace marlevo::afxdlg
