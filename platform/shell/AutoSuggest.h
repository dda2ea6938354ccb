// The shell's plain auto-completion of an edit (SHAutoComplete): while the
// user types a path, a list under the edit offers the entries of the typed
// folder whose names start with the typed name (folders only with
// SHACF_FILESYS_DIRS). Up and Down highlight an entry, Tab (with
// SHACF_USETAB) or Enter takes the highlighted one, a click takes the entry
// clicked; Escape, leaving the edit or destroying it closes the list.
// Thread contract: the edit's thread only.
#pragma once

#include "platform/user/Window.h"

namespace marlevo::shell {
// Attaches (or, called again, re-flags) the suggestions to an edit;
// E_INVALIDARG for a window that is not an edit, S_OK with suggestions
// forced off (nothing attached).
HRESULT AttachAutoSuggest(HWND edit, DWORD flags);
// The suggestion list of an edit while it is shown, else null.
HWND GetAutoSuggestList(HWND edit);
}  // namespace marlevo::shell
