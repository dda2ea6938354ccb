// The modal run that CDialog and CPropertySheet share.
#pragma once

#include <functional>

#include "platform/afxwin/CWnd.h"

namespace marlevo::afxdlg {

// The owner (GetSafeOwner of `parent`) is disabled, `create` makes the window
// with that owner, the modal loop runs (shown at its first idle, the owner
// told of idleness unless the window has DS_NOIDLEMSG) until EndModalLoop,
// then the owner is enabled and activated before the window is destroyed.
// A window ended while it was being made never enters the loop. -1 when
// `create` fails.
INT_PTR RunModalWindow(CWnd& window, CWnd* parent, HWND* top, const std::function<BOOL(HWND owner)>& create);

}  // namespace marlevo::afxdlg
